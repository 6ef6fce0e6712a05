/*
 * Extends the slider with a style sheet property, silent value changes, a signal for right presses
 * and ticks of its own. Mouse events are passed on to QSlider after the extra handling, so
 * dragging works as usual. Painting lets QSlider draw first and then puts the ticks on top.
 */
#include "ekvinternal/gui/EkvSlider.h"

#include "ekvinternal/gui/EkvStyle.h"

#include <QDebug>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

EkvSlider::EkvSlider(QWidget* parent) : QSlider(parent), mPressed(false), mBigThumbMode(0) {}

EkvSlider::EkvSlider(Qt::Orientation orientation, QWidget* parent)
    : QSlider(orientation, parent), mPressed(false), mBigThumbMode(0)
{
}

EkvSlider::~EkvSlider() = default;

void EkvSlider::setBigThumbMode(int mode)
{
    if (mode == mBigThumbMode)
    {
        return;
    }
    mBigThumbMode = mode;
    // Style sheets select on this property; they are only looked at again when the control is polished.
    style()->unpolish(this);
    // Polishing again applies the sheet's rules for the new mode; an unchanged mode returns
    // earlier and saves this work.
    style()->polish(this);
    update();
}

void EkvSlider::setValueNoSignal(int value)
{
    const bool wasBlocked = blockSignals(true);
    setValue(value);
    // Restores the earlier state instead of unblocking, so a caller's own block survives.
    blockSignals(wasBlocked);
}

void EkvSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton)
    {
        emit rightClick();
    }
    else if (event->button() == Qt::LeftButton)
    {
        mPressed = true;
        qDebug("EKVSlider Press");
    }
    QSlider::mousePressEvent(event);
}

void EkvSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
    {
        mPressed = false;
        qDebug("EKVSlider Release");
    }
    QSlider::mouseReleaseEvent(event);
}

void EkvSlider::paintEvent(QPaintEvent* event)
{
    QSlider::paintEvent(event);
    if (orientation() != Qt::Horizontal || tickPosition() == QSlider::NoTicks)
    {
        return;
    }
    const int range = maximum() - minimum();
    const int interval = tickInterval();
    if (interval <= 0)
    {
        // An interval of 0, QSlider's default, would divide by zero below; such a slider keeps
        // just the style's ticks.
        return;
    }
    // As many ticks are drawn as there are whole intervals: a range of 100 with interval 10 gives
    // 10.
    const int intervals = range / interval;
    if (intervals <= 0)
    {
        return;
    }

    const QRect contents = contentsRect();
    const int width = contents.width();
    // With a width of 207 and 10 intervals the step is 21: ticks at 7, 28 and so on to 175, then
    // the last at 199.
    const int step = width / intervals + 1;

    QPainter painter(this);
    painter.setPen(isEnabled() ? EkvStyle::correctGamma(QColor(55, 60, 64))
                               : EkvStyle::correctGamma(QColor(27, 32, 36, 100)));
    // The last tick sits against the right end whatever the rounding of the step left over.
    for (int tick = 0; tick < intervals; ++tick)
    {
        const int x = tick == intervals - 1 ? width - 8 : 7 + tick * step;
        painter.drawLine(x, contents.bottom() - 10, x, contents.bottom() - 5);
    }
}
