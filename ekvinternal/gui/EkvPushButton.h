#pragma once

#include <QIcon>
#include <QPushButton>
#include <QString>

// The looks' push button: no keyboard focus, and a press anywhere inside its rectangle counts.
class EkvPushButton : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(bool cloaked READ isCloaked WRITE setCloaked)

public:
    explicit EkvPushButton(QWidget* parent = nullptr);
    EkvPushButton(const QString& text, QWidget* parent = nullptr);
    EkvPushButton(const QIcon& icon, const QString& text, QWidget* parent = nullptr);
    ~EkvPushButton() override;

    bool isCloaked() const { return mCloaked; }
    void setCloaked(bool cloaked);

protected:
    bool hitButton(const QPoint& pos) const override;

private:
    bool mCloaked;
};
