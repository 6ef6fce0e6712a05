#pragma once

#include <QString>
#include <QWidget>

class EkvPushButton;
class QHBoxLayout;

// A row of checkable buttons of which exactly one is current, centred between two stretches.
class EkvSegmentControl : public QWidget
{
    Q_OBJECT

public:
    EkvSegmentControl(QWidget* parent, int defaultSegmentWidth);
    ~EkvSegmentControl() override;

    // Appends a segment; a width of -1 means the default segment width.
    void appendSegment(QString text, int width = -1);

    using QWidget::isEnabled;
    using QWidget::setEnabled;
    void setEnabled(bool enabled, int index);
    bool isEnabled(int index) const;

    EkvPushButton* buttonAtIndex(int index) const;
    int indexOfButton(EkvPushButton* button) const;

signals:
    void currentSegmentChanged(int index);
    void currentSegmentChanged(QString text);

public slots:
    void setCurrentSegment(int index);
    int currentSegment();
    int count();

protected slots:
    void toggleSegment(bool checked);

private:
    int mDefaultSegmentWidth;
    int mCurrentSegment;
    QHBoxLayout* mpLayout; // owned by the control
};
