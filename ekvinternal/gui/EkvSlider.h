#pragma once

#include <QSlider>

// The looks' slider: values can be set without signals, a right press is reported, and a horizontal
// slider with tick marks gets the looks' own ticks over the style's.
class EkvSlider : public QSlider
{
    Q_OBJECT
    Q_PROPERTY(int bigThumbMode READ getBigTumbMode WRITE setBigThumbMode)

public:
    explicit EkvSlider(QWidget* parent = nullptr);
    EkvSlider(Qt::Orientation orientation, QWidget* parent = nullptr);
    ~EkvSlider() override;

    int getBigTumbMode() const { return mBigThumbMode; }
    void setBigThumbMode(int mode);

    void setValueNoSignal(int value);

signals:
    void rightClick();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool mPressed;
    int mBigThumbMode;
};
