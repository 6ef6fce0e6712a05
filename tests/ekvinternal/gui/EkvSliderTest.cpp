/*
 * Tests the slider and the spin box by their visible effects. Ticks are checked by rendering the
 * slider and looking for columns of the exact tick colour, so a change of colour, height or
 * position shows as a different column list. The remaining tests set values, or send mouse and
 * wheel events directly to the widget, and then read values and signal counts.
 */
#include "ekvinternal/gui/EkvSlider.h"
#include "ekvinternal/gui/EkvSpinBox.h"

#include "EkvGuiTestTools.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QWheelEvent>

#include <vector>

namespace
{
const QColor kTick(55, 60, 64);

// The match is exact, so a blended or paler pixel is not a tick.
bool IsTick(QColor c)
{
    return c == kTick;
}

// The columns of the slider's picture that hold a tick's colour from five to ten pixels above the bottom.
std::vector<int> TickColumns(EkvSlider& slider)
{
    const QImage image = EkvGuiTest::Render(slider);
    // bottom() is the last row inside the rectangle. If that is row 39, the rows 29 to 34 are
    // examined.
    const int bottom = slider.contentsRect().bottom();
    std::vector<int> columns;
    for (int x = 0; x < image.width(); ++x)
    {
        // One pixel of another colour among the six rows rules the column out, which keeps stray
        // pixels from counting.
        bool tick = true;
        for (int y = bottom - 10; y <= bottom - 5; ++y)
        {
            tick = tick && IsTick(image.pixelColor(x, y));
        }
        if (tick)
        {
            columns.push_back(x);
        }
    }
    return columns;
}

struct TickCase
{
    int minimum;
    int maximum;
    int interval;
    int width;
    std::vector<int> columns;
};

TEST(EkvSlider, TicksSpreadOverTheWidthWithTheLastAtTheEnd)
{
    // The number of ticks is the range divided by the interval, rounded down: 100 / 25 gives four,
    // not five. They start at column 7 and stand 51 apart at 7, 58 and 109, but the last is put 8
    // short of the width, 200 - 8 = 192. A single tick takes that last place, 120 - 8 = 112.
    const TickCase cases[] = {
        {0, 100, 25, 200, {7, 58, 109, 192}},
        {0, 100, 50, 200, {7, 192}},
        {0, 10, 10, 120, {112}},
        {-50, 50, 20, 300, {7, 68, 129, 190, 292}},
        {0, 100, 0, 200, {}}, // no interval
        {0, 10, 20, 200, {}}, // no whole interval
    };
    for (const TickCase& c : cases)
    {
        EkvSlider slider(Qt::Horizontal);
        slider.setRange(c.minimum, c.maximum);
        slider.setTickInterval(c.interval);
        slider.setTickPosition(QSlider::TicksBelow);
        slider.resize(c.width, 40);
        EXPECT_EQ(TickColumns(slider), c.columns) << c.minimum << ".." << c.maximum << " by " << c.interval;
    }
}

TEST(EkvSlider, NoOwnTicksWithoutTickMarksOrUpright)
{
    EkvSlider flat(Qt::Horizontal);
    flat.setRange(0, 100);
    flat.setTickInterval(25);
    flat.resize(200, 40);
    EXPECT_TRUE(TickColumns(flat).empty());

    EkvSlider upright(Qt::Vertical);
    upright.setRange(0, 100);
    upright.setTickInterval(25);
    upright.setTickPosition(QSlider::TicksBelow);
    // The same size as the horizontal slider, so that the same rows are searched.
    upright.resize(200, 40);
    EXPECT_TRUE(TickColumns(upright).empty());
}

TEST(EkvSlider, DisabledTicksAreFaint)
{
    EkvSlider slider(Qt::Horizontal);
    slider.setRange(0, 100);
    slider.setTickInterval(25);
    slider.setTickPosition(QSlider::TicksBelow);
    slider.resize(200, 40);
    slider.setEnabled(false);
    // Empty because the disabled colour differs from kTick; what is drawn instead is not examined.
    EXPECT_TRUE(TickColumns(slider).empty());
}

TEST(EkvSlider, ValueWithoutSignalAndProperties)
{
    EkvSlider slider(Qt::Horizontal);
    slider.setRange(0, 100);
    QSignalSpy changed(&slider, &QSlider::valueChanged);
    slider.setValueNoSignal(40);
    EXPECT_EQ(slider.value(), 40);
    EXPECT_EQ(changed.count(), 0);
    // Signals must not stay blocked after the silent change, or the next setValue would go
    // unnoticed.
    EXPECT_FALSE(slider.signalsBlocked());
    slider.setValue(50);
    EXPECT_EQ(changed.count(), 1);

    EXPECT_EQ(slider.getBigTumbMode(), 0);
    EXPECT_TRUE(slider.setProperty("bigThumbMode", 1));
    EXPECT_EQ(slider.getBigTumbMode(), 1);
}

TEST(EkvSlider, RightPressIsReported)
{
    EkvSlider slider(Qt::Horizontal);
    slider.resize(200, 30);
    QSignalSpy right(&slider, &EkvSlider::rightClick);
    // Both buttons get a full press and release, but only the right one may add to the count.
    for (Qt::MouseButton button : {Qt::RightButton, Qt::LeftButton})
    {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 15), slider.mapToGlobal(QPointF(20, 15)),
                          button, button, Qt::NoModifier);
        QApplication::sendEvent(&slider, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(20, 15), slider.mapToGlobal(QPointF(20, 15)),
                            button, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&slider, &release);
    }
    EXPECT_EQ(right.count(), 1);
}

TEST(EkvSpinBox, ValueWithoutSignalAndWheelOnlyOverIt)
{
    EkvSpinBox box;
    box.setRange(0, 10);
    box.resize(80, 24);
    QSignalSpy changed(&box, &QSpinBox::valueChanged);
    box.setValueNoSignal(5);
    EXPECT_EQ(box.value(), 5);
    EXPECT_EQ(changed.count(), 0);

    const auto wheel = [&box](QPointF at)
    {
        QWheelEvent event(at, box.mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // Cleared first, so that the result tells whether the event was taken during delivery.
        event.setAccepted(false);
        QApplication::sendEvent(&box, &event);
        return event.isAccepted();
    };
    // Outside the 80 by 24 box the wheel event is accepted but changes nothing; inside, one notch
    // of 120 raises 5 to 6.
    EXPECT_TRUE(wheel(QPointF(-10, 200)));
    EXPECT_EQ(box.value(), 5);
    wheel(QPointF(10, 10));
    EXPECT_EQ(box.value(), 6);
}
} // namespace
