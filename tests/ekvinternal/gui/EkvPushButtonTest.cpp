/*
 * Checks what the button adds to a plain push button: it takes no keyboard focus, reacts over its
 * full rectangle and has a cloaked state.
 */
#include "ekvinternal/gui/EkvPushButton.h"

#include <gtest/gtest.h>

#include <QIcon>
#include <QPixmap>

namespace
{
// The using-declarations inherit the constructors and make hitButton public, so the test can ask
// it directly without sending mouse events.
class HitProbe : public EkvPushButton
{
public:
    using EkvPushButton::EkvPushButton;
    using EkvPushButton::hitButton;
};

TEST(EkvPushButton, NoConstructorTakesKeyboardFocus)
{
    QPixmap pixmap(8, 8);
    pixmap.fill(Qt::red);
    EkvPushButton plain;
    EkvPushButton text(QStringLiteral("Record"));
    EkvPushButton icon(QIcon(pixmap), QStringLiteral("Stop"));
    for (EkvPushButton* button : {&plain, &text, &icon})
    {
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
        EXPECT_FALSE(button->isCloaked());
    }
    EXPECT_EQ(text.text(), QStringLiteral("Record"));
    EXPECT_EQ(icon.text(), QStringLiteral("Stop"));
    EXPECT_FALSE(icon.icon().isNull());
}

TEST(EkvPushButton, WholeRectangleIsTheButton)
{
    HitProbe button;
    button.resize(30, 30);
    // A 30 by 30 button covers the coordinates 0 to 29, so 29 is the last hit and 30 the first
    // miss.
    for (QPoint inside : {QPoint(0, 0), QPoint(29, 29), QPoint(0, 29), QPoint(29, 0), QPoint(15, 15)})
    {
        EXPECT_TRUE(button.hitButton(inside)) << inside.x() << "," << inside.y();
    }
    for (QPoint outside : {QPoint(-1, 0), QPoint(30, 15), QPoint(15, 30), QPoint(15, -1)})
    {
        EXPECT_FALSE(button.hitButton(outside)) << outside.x() << "," << outside.y();
    }
}

TEST(EkvPushButton, CloakedIsAProperty)
{
    EkvPushButton button;
    // setProperty returns true only for a declared property; an undeclared name would merely
    // become a dynamic one.
    EXPECT_TRUE(button.setProperty("cloaked", true));
    EXPECT_TRUE(button.isCloaked());
    button.setCloaked(false);
    EXPECT_FALSE(button.property("cloaked").toBool());
}
} // namespace
