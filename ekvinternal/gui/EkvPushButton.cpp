#include "ekvinternal/gui/EkvPushButton.h"

#include <QStyle>

EkvPushButton::EkvPushButton(QWidget* parent) : QPushButton(parent), mCloaked(false)
{
    setFocusPolicy(Qt::NoFocus);
}

EkvPushButton::EkvPushButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent), mCloaked(false)
{
    setFocusPolicy(Qt::NoFocus);
}

EkvPushButton::EkvPushButton(const QIcon& icon, const QString& text, QWidget* parent)
    : QPushButton(icon, text, parent), mCloaked(false)
{
    setFocusPolicy(Qt::NoFocus);
}

EkvPushButton::~EkvPushButton() = default;

void EkvPushButton::setCloaked(bool cloaked)
{
    if (cloaked == mCloaked)
    {
        return;
    }
    mCloaked = cloaked;
    // Style sheets select on this property; they are only looked at again when the control is polished.
    style()->unpolish(this);
    style()->polish(this);
    update();
}

bool EkvPushButton::hitButton(const QPoint& pos) const
{
    return rect().contains(pos);
}
