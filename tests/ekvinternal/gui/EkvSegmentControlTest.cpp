/*
 * Exercises a row of buttons of which one at a time is current. Appending a segment creates its
 * button, and the control names the buttons by position so that a style sheet can shape the ends
 * and the middle differently. Changes are announced by two overloads of one signal, by index and
 * by text, which the tests record with spies. Where a spy is created relative to the first append
 * decides whether the automatic first choice is counted.
 */
#include "ekvinternal/gui/EkvSegmentControl.h"
#include "ekvinternal/gui/EkvPushButton.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace
{
TEST(EkvSegmentControl, FirstSegmentBecomesCurrentAtOnce)
{
    EkvSegmentControl control(nullptr, 60);
    // The spies must exist before the first append, since that call itself emits. qOverload is
    // needed to pick one of the two signals sharing the name.
    QSignalSpy byIndex(&control, qOverload<int>(&EkvSegmentControl::currentSegmentChanged));
    QSignalSpy byText(&control, qOverload<QString>(&EkvSegmentControl::currentSegmentChanged));
    EXPECT_EQ(control.currentSegment(), -1);
    EXPECT_EQ(control.count(), 0);
    control.appendSegment(QStringLiteral("Audio"));
    ASSERT_EQ(control.count(), 1);
    EkvPushButton* button = control.buttonAtIndex(0);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->objectName(), QStringLiteral("segmentedControlStart"));
    EXPECT_TRUE(button->isChecked());
    EXPECT_TRUE(button->isCheckable());
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
    // Equal minimum and maximum fix the button at the width given to the constructor.
    EXPECT_EQ(button->minimumWidth(), 60);
    EXPECT_EQ(button->maximumWidth(), 60);
    EXPECT_EQ(control.currentSegment(), 0);
    ASSERT_EQ(byIndex.count(), 1);
    EXPECT_EQ(byIndex.at(0).at(0).toInt(), 0);
    ASSERT_EQ(byText.count(), 1);
    EXPECT_EQ(byText.at(0).at(0).toString(), QStringLiteral("Audio"));
}

TEST(EkvSegmentControl, ButtonsAreNamedByPosition)
{
    // Row n holds the names after n + 1 appends. Appending renames earlier buttons: the second is
    // the end in row 1 but an inner one from row 2 on.
    const std::vector<std::vector<const char*>> expected = {
        {"segmentedControlStart"},
        {"segmentedControlStart", "segmentedControlEnd"},
        {"segmentedControlStart", "segmentedControlWithin", "segmentedControlEnd"},
        {"segmentedControlStart", "segmentedControlWithin", "segmentedControlWithin", "segmentedControlEnd"},
    };
    EkvSegmentControl control(nullptr, 50);
    for (std::size_t n = 0; n < expected.size(); ++n)
    {
        // Only the third segment brings its own width of 80; -1 stands for the control's width of
        // 50.
        control.appendSegment(QStringLiteral("S%1").arg(n), n == 2 ? 80 : -1);
        ASSERT_EQ(control.count(), static_cast<int>(n + 1));
        for (std::size_t i = 0; i <= n; ++i)
        {
            EXPECT_EQ(control.buttonAtIndex(static_cast<int>(i))->objectName(), QLatin1String(expected[n][i]))
                << n << i;
        }
    }
    EXPECT_EQ(control.buttonAtIndex(2)->width(), 80);
    EXPECT_EQ(control.buttonAtIndex(1)->maximumWidth(), 50);
    EXPECT_EQ(control.currentSegment(), 0);
    // With four segments, 4 is the first index past the end.
    EXPECT_EQ(control.buttonAtIndex(4), nullptr);
    EXPECT_EQ(control.buttonAtIndex(-1), nullptr);
    EXPECT_EQ(control.indexOfButton(control.buttonAtIndex(3)), 3);
    EkvPushButton stranger;
    EXPECT_EQ(control.indexOfButton(&stranger), -1);
    EXPECT_EQ(control.indexOfButton(nullptr), -1);
}

TEST(EkvSegmentControl, ChoosingSegments)
{
    EkvSegmentControl control(nullptr, 50);
    for (const char* text : {"Video", "Audio", "Both"})
    {
        control.appendSegment(QLatin1String(text));
    }
    // Created after the appends, so the choice of the first segment is not in the counts.
    QSignalSpy byIndex(&control, qOverload<int>(&EkvSegmentControl::currentSegmentChanged));
    QSignalSpy byText(&control, qOverload<QString>(&EkvSegmentControl::currentSegmentChanged));

    control.setCurrentSegment(2);
    EXPECT_EQ(control.currentSegment(), 2);
    EXPECT_FALSE(control.buttonAtIndex(0)->isChecked());
    EXPECT_TRUE(control.buttonAtIndex(2)->isChecked());
    ASSERT_EQ(byIndex.count(), 1);
    EXPECT_EQ(byIndex.at(0).at(0).toInt(), 2);
    EXPECT_EQ(byText.at(0).at(0).toString(), QStringLiteral("Both"));

    // An index outside 0 to 2 is ignored: the choice stays and no signal is sent. 3 is the first
    // one too high.
    for (int outside : {-1, 3, 100})
    {
        control.setCurrentSegment(outside);
    }
    EXPECT_EQ(control.currentSegment(), 2);
    EXPECT_EQ(byIndex.count(), 1);

    // A press on another segment chooses it; a press on the current one changes nothing.
    control.buttonAtIndex(1)->click();
    EXPECT_EQ(control.currentSegment(), 1);
    EXPECT_TRUE(control.buttonAtIndex(1)->isChecked());
    EXPECT_FALSE(control.buttonAtIndex(2)->isChecked());
    EXPECT_EQ(byIndex.count(), 2);
    EXPECT_EQ(byText.at(1).at(0).toString(), QStringLiteral("Audio"));
    // A lone checkable button would switch off on a second press; here the current one has to stay
    // down, and neither signal may repeat.
    control.buttonAtIndex(1)->click();
    EXPECT_TRUE(control.buttonAtIndex(1)->isChecked());
    EXPECT_EQ(byIndex.count(), 2);
    EXPECT_EQ(byText.count(), 2);
}

TEST(EkvSegmentControl, EnablingSingleSegments)
{
    EkvSegmentControl control(nullptr, 50);
    control.appendSegment(QStringLiteral("A"));
    control.appendSegment(QStringLiteral("B"));
    control.setEnabled(false, 1);
    EXPECT_FALSE(control.isEnabled(1));
    EXPECT_TRUE(control.isEnabled(0));
    // An index without a segment reads as disabled, and setting it has no effect.
    EXPECT_FALSE(control.isEnabled(5));
    control.setEnabled(false, 5); // ignored
    control.setEnabled(true, 1);
    EXPECT_TRUE(control.isEnabled(1));
    // The control as a whole still enables like any widget.
    control.setEnabled(false);
    EXPECT_FALSE(control.isEnabled());
    // Segment 0 was never switched off by itself, yet it reports disabled while the whole control
    // is.
    EXPECT_FALSE(control.isEnabled(0));
}
} // namespace
