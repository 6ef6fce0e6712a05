/*
 * Sets values with signals blocked, restoring the earlier blocking state, and accepts wheel events
 * outside the rectangle without acting on them or passing them on.
 */
#include "ekvinternal/gui/EkvSpinBox.h"

#include <QWheelEvent>

EkvSpinBox::EkvSpinBox(QWidget* parent) : QSpinBox(parent) {}

EkvSpinBox::~EkvSpinBox() = default;

void EkvSpinBox::setValueNoSignal(int value)
{
    const bool wasBlocked = blockSignals(true);
    setValue(value);
    blockSignals(wasBlocked);
}

void EkvSpinBox::wheelEvent(QWheelEvent* event)
{
    if (rect().contains(event->position().toPoint()))
    {
        QSpinBox::wheelEvent(event);
        return;
    }
    event->accept();
}
