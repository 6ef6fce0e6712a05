#pragma once

#include <QSpinBox>

// The looks' spin box: values can be set without signals, and the wheel counts only over the control.
class EkvSpinBox : public QSpinBox
{
    Q_OBJECT

public:
    explicit EkvSpinBox(QWidget* parent = nullptr);
    ~EkvSpinBox() override;

    void setValueNoSignal(int value);

protected:
    void wheelEvent(QWheelEvent* event) override;
};
