/*
 * Keeps a row of checkable buttons in step with one current index. The layout itself is the list
 * of segments, with a stretch at each end, so the count and every index are derived from it. A
 * click arrives through toggled at toggleSegment, which finds the button's index and passes it to
 * setCurrentSegment; that sets all check marks and reports a change.
 */
#include "ekvinternal/gui/EkvSegmentControl.h"

#include "ekvinternal/gui/EkvPushButton.h"

#include <QHBoxLayout>

EkvSegmentControl::EkvSegmentControl(QWidget* parent, int defaultSegmentWidth)
    : QWidget(parent), mDefaultSegmentWidth(defaultSegmentWidth), mCurrentSegment(-1),
      mpLayout(new QHBoxLayout(this))
{
    mpLayout->setSpacing(0);
    mpLayout->setContentsMargins(0, 0, 0, 0);
    mpLayout->addStretch();
    mpLayout->addStretch();
}

EkvSegmentControl::~EkvSegmentControl() = default;

void EkvSegmentControl::appendSegment(QString text, int width)
{
    EkvPushButton* button = new EkvPushButton(text, this);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCheckable(true);
    button->setFixedWidth(width == -1 ? mDefaultSegmentWidth : width);
    connect(button, &EkvPushButton::toggled, this, &EkvSegmentControl::toggleSegment);
    // Goes in just before the trailing stretch: with only the two stretches present, at position
    // 1.
    mpLayout->insertWidget(mpLayout->count() - 1, button);

    // The looks draw the two ends of the row differently from the segments between them.
    const int segments = count();
    // Every name is set again, since the former last segment now lies within the row. A single
    // segment counts as the start.
    for (int index = 0; index < segments; ++index)
    {
        QString name = QStringLiteral("segmentedControlWithin");
        if (index == 0)
        {
            name = QStringLiteral("segmentedControlStart");
        }
        else if (index == segments - 1)
        {
            name = QStringLiteral("segmentedControlEnd");
        }
        buttonAtIndex(index)->setObjectName(name);
    }

    // The first segment appended becomes current at once, and both signals are emitted for it.
    if (mCurrentSegment == -1)
    {
        setCurrentSegment(0);
    }
}

void EkvSegmentControl::setEnabled(bool enabled, int index)
{
    if (EkvPushButton* button = buttonAtIndex(index))
    {
        button->setEnabled(enabled);
    }
}

bool EkvSegmentControl::isEnabled(int index) const
{
    EkvPushButton* button = buttonAtIndex(index);
    return button != nullptr && button->isEnabled();
}

EkvPushButton* EkvSegmentControl::buttonAtIndex(int index) const
{
    // Item 0 of the layout is the leading stretch, the last one the trailing stretch.
    if (index < 0 || index >= mpLayout->count() - 2)
    {
        return nullptr;
    }
    return qobject_cast<EkvPushButton*>(mpLayout->itemAt(index + 1)->widget());
}

int EkvSegmentControl::indexOfButton(EkvPushButton* button) const
{
    const int segments = mpLayout->count() - 2;
    for (int index = 0; index < segments; ++index)
    {
        if (button != nullptr && buttonAtIndex(index) == button)
        {
            return index;
        }
    }
    return -1;
}

void EkvSegmentControl::setCurrentSegment(int index)
{
    // Also catches the -1 that indexOfButton gives for an unknown button.
    if (index < 0 || index > count() - 1)
    {
        return;
    }
    for (int segment = 0; segment < count(); ++segment)
    {
        EkvPushButton* button = buttonAtIndex(segment);
        // Without the block, setChecked would emit toggled and come back here through
        // toggleSegment.
        const bool wasBlocked = button->blockSignals(true);
        // A click on the current segment unchecks it; this checks it again, and no change is
        // reported.
        button->setChecked(segment == index);
        button->blockSignals(wasBlocked);
    }
    if (index != mCurrentSegment)
    {
        // Stored before the signals, so that slots asking for currentSegment() get the new index.
        mCurrentSegment = index;
        emit currentSegmentChanged(index);
        emit currentSegmentChanged(buttonAtIndex(index)->text());
    }
}

int EkvSegmentControl::currentSegment()
{
    return mCurrentSegment;
}

int EkvSegmentControl::count()
{
    return mpLayout->count() - 2;
}

void EkvSegmentControl::toggleSegment(bool /*checked*/)
{
    // The new state does not matter: whichever way a button was toggled, it becomes current.
    // Outside a signal sender() is null, and nothing changes.
    setCurrentSegment(indexOfButton(qobject_cast<EkvPushButton*>(sender())));
}
