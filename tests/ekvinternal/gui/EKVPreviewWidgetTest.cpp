/*
 * Checks EKVPreviewWidget from the outside. Frames, status texts and regions go in through its
 * update calls, the widget is rendered to an image, and the place of the coloured pixels is
 * compared with rectangles worked out by hand. Input takes the other way: made-up mouse, wheel and
 * drop events go to the view, and signal spies record what it emits. PreviewView holds the 400 x
 * 225 view that all expected coordinates rest on, and PreviewDrops adds a temporary folder for
 * files to drop. Presses and drags are reported in the scale of the image set last, so the tests
 * set an image before they expect scaled positions.
 */
#include "ekvinternal/gui/EKVPreviewWidget.h"

#include "EkvGuiTestTools.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <QWheelEvent>

#include <cmath>

namespace
{
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);

QImage Filled(int width, int height, const QColor& color)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// The limits are loose so that pixels slightly blended by scaling or by a pen's edge still count,
// while black frames and the blue of the regions do not. (230, 20, 20) is red here, (128, 0, 0) is
// not.
bool IsRed(QColor c)
{
    return c.red() > 200 && c.green() < 60 && c.blue() < 60;
}

bool IsBlue(QColor c)
{
    return c.blue() > 200 && c.red() < 60 && c.green() < 60;
}

// Drops are handed to the view as the toolkit's drag machinery would hand them on; it passes a drop only
// to the widget under a drag of its own, which a test has none of.
class DropTarget : public EKVPreviewWidget
{
public:
    using EKVPreviewWidget::dropEvent;
};

// A view of 400 x 225 as the window has it: no border image of its own.
class PreviewView : public testing::Test
{
protected:
    void SetUp() override
    {
        mView.setStyleSheet(QStringLiteral("QFrame {border-image: none;}"));
        mView.resize(400, 225);
    }

    // A move names no changed button; the buttons held during a drag go into the separate mask.
    // sendEvent delivers at once, so whatever the view emits has reached the spies when this
    // returns.
    void Move(int x, int y, Qt::MouseButtons buttons = Qt::NoButton)
    {
        QMouseEvent event(QEvent::MouseMove, QPointF(x, y), mView.mapToGlobal(QPointF(x, y)), Qt::NoButton,
                          buttons, Qt::NoModifier);
        QApplication::sendEvent(&mView, &event);
    }

    void Press(int x, int y, Qt::MouseButton button)
    {
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(x, y), mView.mapToGlobal(QPointF(x, y)), button,
                          button, Qt::NoModifier);
        QApplication::sendEvent(&mView, &event);
    }

    // The released button is the changed one, and the mask of held buttons is already empty, as Qt
    // reports a release.
    void Release(int x, int y, Qt::MouseButton button)
    {
        QMouseEvent event(QEvent::MouseButtonRelease, QPointF(x, y), mView.mapToGlobal(QPointF(x, y)), button,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&mView, &event);
    }

    DropTarget mView;
};

// The picture rectangle may reach beyond the view; the test clips it before comparing.
struct ScaleCase
{
    QSize image;
    QRect picture; // where the picture lands in the view
};

TEST_F(PreviewView, ScalesDownAndCentres)
{
    // Heights follow the width's factor and odd gaps round down: 800 x 300 at half size is 400 x
    // 150, and (225 - 150) / 2 = 37.5 gives 37. For 401 x 100 the height 99.75 becomes 100, and
    // 62.5 gives 62.
    const ScaleCase cases[] = {
        {QSize(400, 225), QRect(0, 0, 400, 225)}, // exactly the view: unscaled at (0, 0)
        {QSize(800, 300),
         QRect(0, 37, 400, 150)}, // wider proportions: to the view's width, centred vertically
        {QSize(800, 600), QRect(0, 0, 400, 300)},   // taller proportions: to the width only, from the top
        {QSize(200, 450), QRect(150, 0, 100, 225)}, // narrower but taller: to the view's height, centred
        {QSize(100, 50), QRect(150, 87, 100, 50)},  // smaller: as it is, centred
        {QSize(401, 100), QRect(0, 62, 400, 100)},  // one pixel too wide
    };
    for (const ScaleCase& c : cases)
    {
        mView.updateFrame(Filled(c.image.width(), c.image.height(), kRed), true);
        const QImage shown = EkvGuiTest::Render(mView);
        // The 400 x 300 picture is cut to the view's 225 rows here, because pixels below the view
        // cannot be seen in the rendering.
        EXPECT_EQ(EkvGuiTest::BoundingBox(shown, IsRed), c.picture.intersected(mView.rect()))
            << c.image.width() << "x" << c.image.height();
    }
}

TEST_F(PreviewView, StatusTextIsDrawnInWhiteAtItsCorner)
{
    // The frame is black, so white pixels can only come from the status text.
    mView.updateFrameWithStatus(Filled(800, 450, QColor(0, 0, 0)), QStringLiteral("Previewing"), false);
    const QImage shown = EkvGuiTest::Render(mView);
    shown.save(EkvGuiTest::ArtefactDir() + QStringLiteral("/preview-status.png"), "PNG");
    // A limit of 250 skips the grey edge pixels of smoothed letters, so the box is that of the
    // solid strokes.
    const auto white = [](QColor c) { return c.red() >= 250 && c.green() >= 250 && c.blue() >= 250; };
    const QRect text = EkvGuiTest::BoundingBox(shown, white);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_GE(text.left(), 30);
    EXPECT_LE(text.left(), 34);
    EXPECT_LE(text.bottom(), 47); // the baseline is at 40; nothing but descenders below it
    EXPECT_GE(text.bottom(), 38);
    EXPECT_LE(text.top(), 24); // 18-point capitals reach well above the baseline

    // A new status text waits for the next paint, then shows.
    mView.updateFrameWithStatus(Filled(800, 450, QColor(0, 0, 0)), QString(), false);
    // The empty status replaces the earlier text, which gives a known blank start for the next
    // check.
    EXPECT_TRUE(EkvGuiTest::BoundingBox(EkvGuiTest::Render(mView), white).isEmpty());
    mView.updateStatusString(QStringLiteral("Recording"));
    EXPECT_FALSE(EkvGuiTest::BoundingBox(EkvGuiTest::Render(mView), white).isEmpty());
}

TEST_F(PreviewView, StatusFrameIsScaledLikeAnyOther)
{
    // The expected rectangle is the one of the 800 x 300 row in ScalesDownAndCentres.
    mView.updateFrameWithStatus(Filled(800, 300, kRed), QString(), true);
    EXPECT_EQ(EkvGuiTest::BoundingBox(EkvGuiTest::Render(mView), IsRed), QRect(0, 37, 400, 150));
}

// Gives nested braces their type. The values of a region are used as visible, x, y, width, height
// and colour, with the position in source pixels.
ROIRectList Regions(std::initializer_list<ROIStruct> regions)
{
    return ROIRectList(regions);
}

TEST_F(PreviewView, RegionsAreOutlinedInPictureCoordinates)
{
    // 800 x 450 shown at 400 x 225: half scale, no offset.
    mView.updateFrameWithROI(Filled(800, 450, QColor(0, 0, 0)), Regions({{true, 100, 100, 200, 100, kBlue}}),
                             true);
    const QImage shown = EkvGuiTest::Render(mView);
    // Half of the pen lies outside the rectangle: the left edge at 50 starts at 48, and the right
    // edge at 50 + 100 = 150 ends with pixel 151.
    const QRect outline = EkvGuiTest::BoundingBox(shown, IsBlue);
    // A 4-pixel pen centred on the rectangle (50, 50, 100, 50).
    EXPECT_NEAR(outline.left(), 48, 1);
    EXPECT_NEAR(outline.top(), 48, 1);
    EXPECT_NEAR(outline.right(), 151, 1);
    EXPECT_NEAR(outline.bottom(), 101, 1);
    EXPECT_FALSE(IsBlue(shown.pixelColor(100, 75))); // outline only
}

TEST_F(PreviewView, RegionsFollowTheCentredPicture)
{
    // 100 x 50 unscaled, centred at (150, 87).
    mView.updateFrameWithROI(Filled(100, 50, QColor(0, 0, 0)), Regions({{true, 10, 10, 40, 20, kBlue}}),
                             true);
    // Source position 10 lands at 150 + 10 = 160 and 87 + 10 = 97; two pixels of pen width outside
    // give 158 and 95.
    const QRect outline = EkvGuiTest::BoundingBox(EkvGuiTest::Render(mView), IsBlue);
    EXPECT_NEAR(outline.left(), 158, 1);
    EXPECT_NEAR(outline.top(), 95, 1);
}

TEST_F(PreviewView, InvisibleRegionsDrawNothing)
{
    mView.updateFrameWithROI(Filled(800, 450, QColor(0, 0, 0)),
                             Regions({{false, 100, 100, 200, 100, kBlue}, {false, 0, 0, 50, 50, kBlue}}),
                             true);
    EXPECT_TRUE(EkvGuiTest::BoundingBox(EkvGuiTest::Render(mView), IsBlue).isEmpty());
}

TEST_F(PreviewView, UpdateROIRepaintsWithTheNewList)
{
    mView.updateFrame(Filled(800, 450, QColor(0, 0, 0)), true);
    // Without this check, blue left over from elsewhere could pass for the new region below.
    EXPECT_TRUE(EkvGuiTest::BoundingBox(EkvGuiTest::Render(mView), IsBlue).isEmpty());
    mView.updateROI(Regions({{true, 0, 0, 100, 100, kBlue}}));
    EXPECT_FALSE(EkvGuiTest::BoundingBox(EkvGuiTest::Render(mView), IsBlue).isEmpty());
}

TEST_F(PreviewView, RegionListsTravelThroughQueuedCalls)
{
    // A queued call copies its arguments through the meta-type system, so both types must be found
    // by name.
    EXPECT_TRUE(QMetaType::fromName("ROIRectList").isValid());
    EXPECT_TRUE(QMetaType::fromName("QImage").isValid());
    mView.updateFrame(Filled(800, 450, QColor(0, 0, 0)), true);
    const ROIRectList regions = Regions({{true, 0, 0, 100, 100, kBlue}});
    // invokeMethod looks the slot up by name and argument types and returns false when nothing
    // matches. The call itself waits in the event queue until processEvents.
    ASSERT_TRUE(
        QMetaObject::invokeMethod(&mView, "updateROI", Qt::QueuedConnection, Q_ARG(ROIRectList, regions)));
    ASSERT_TRUE(QMetaObject::invokeMethod(&mView, "updateStatusString", Qt::QueuedConnection,
                                          Q_ARG(QString, QStringLiteral("queued"))));
    QApplication::processEvents();
    EXPECT_FALSE(EkvGuiTest::BoundingBox(EkvGuiTest::Render(mView), IsBlue).isEmpty());
}

bool Finite(const QList<QVariant>& arguments)
{
    for (const QVariant& argument : arguments)
    {
        if (!std::isfinite(argument.toDouble()))
        {
            return false;
        }
    }
    return true;
}

TEST_F(PreviewView, RegionPositionsBeforeAnyImageAreFinite)
{
    QSignalSpy set(&mView, &EKVPreviewWidget::setROI);
    QSignalSpy move(&mView, &EKVPreviewWidget::moveROI);
    (void)EkvGuiTest::Render(mView);
    Move(10, 20);
    Press(10, 20, Qt::LeftButton);
    Move(30, 50, Qt::LeftButton);
    Release(30, 50, Qt::LeftButton);
    // The counts are asserted, not just expected, because reading entry 0 of an empty spy would be
    // out of range. One moveROI also shows that the move without a button reported nothing.
    ASSERT_EQ(set.count(), 1);
    ASSERT_EQ(move.count(), 1);
    EXPECT_TRUE(Finite(set.at(0)));
    EXPECT_TRUE(Finite(move.at(0)));
    // With no image to scale by, view positions count one to one.
    EXPECT_DOUBLE_EQ(set.at(0).at(0).toDouble(), 20.0);
    // Both signals still carry the factor two: the press at (10, 20) gives (20, 40), and the drag
    // by (20, 30) gives (40, 60).
    EXPECT_DOUBLE_EQ(set.at(0).at(1).toDouble(), 40.0);
    EXPECT_DOUBLE_EQ(move.at(0).at(0).toDouble(), 40.0);
    EXPECT_DOUBLE_EQ(move.at(0).at(1).toDouble(), 60.0);
}

TEST_F(PreviewView, RegionPositionsWithAnEmptyImageAreFinite)
{
    QSignalSpy set(&mView, &EKVPreviewWidget::setROI);
    QSignalSpy move(&mView, &EKVPreviewWidget::moveROI);
    // Both images are null, since a QImage of 0 x 0 holds no pixels. The press at (300, 200) is
    // far from the region at (10, 10), so it has to report a new position each time round.
    for (const QImage& image : {QImage(), Filled(0, 0, kRed)})
    {
        mView.updateFrameWithROI(image, Regions({{true, 10, 10, 20, 20, kBlue}}), true);
        (void)EkvGuiTest::Render(mView);
        Move(300, 200);
        Press(300, 200, Qt::LeftButton);
        Move(310, 210, Qt::LeftButton);
        Release(310, 210, Qt::LeftButton);
    }
    ASSERT_EQ(set.count(), 2);
    ASSERT_EQ(move.count(), 2);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_TRUE(Finite(set.at(i)));
        EXPECT_TRUE(Finite(move.at(i)));
    }
}

TEST_F(PreviewView, PressesAndDragsReportSourcePixelsTimesTwo)
{
    mView.updateFrameWithROI(Filled(800, 450, QColor(0, 0, 0)), Regions({{true, 100, 100, 200, 100, kBlue}}),
                             true);
    (void)EkvGuiTest::Render(mView);
    QSignalSpy set(&mView, &EKVPreviewWidget::setROI);
    QSignalSpy move(&mView, &EKVPreviewWidget::moveROI);

    // Outside the region: a new region position, at half scale.
    Move(10, 10);
    // View position 10 is source pixel 20 at half scale, and doubled it is reported as 40.
    Press(10, 10, Qt::LeftButton);
    ASSERT_EQ(set.count(), 1);
    EXPECT_DOUBLE_EQ(set.at(0).at(0).toDouble(), 40.0);
    EXPECT_DOUBLE_EQ(set.at(0).at(1).toDouble(), 40.0);
    Move(20, 30, Qt::LeftButton);
    Move(25, 30, Qt::LeftButton);
    // A drag reports the step since the last move, not since the press: (10, 10) to (20, 30) is
    // (10, 20), reported as (40, 80), and the next step of (5, 0) becomes (20, 0).
    ASSERT_EQ(move.count(), 2);
    EXPECT_DOUBLE_EQ(move.at(0).at(0).toDouble(), 40.0);
    EXPECT_DOUBLE_EQ(move.at(0).at(1).toDouble(), 80.0);
    EXPECT_DOUBLE_EQ(move.at(1).at(0).toDouble(), 20.0);
    EXPECT_DOUBLE_EQ(move.at(1).at(1).toDouble(), 0.0);
    Release(25, 30, Qt::LeftButton);
    // With the button up, a move must not report anything, so the count stays at 2.
    Move(40, 40);
    EXPECT_EQ(move.count(), 2);

    // Inside the region drawn at (50, 50, 100, 50): dragging it, no new position.
    Move(80, 70);
    Press(80, 70, Qt::LeftButton);
    EXPECT_EQ(set.count(), 1);
    Move(90, 70, Qt::LeftButton);
    ASSERT_EQ(move.count(), 3);
    // Ten view pixels are 20 source pixels, reported as 40, the same factor as for a drag that
    // starts outside a region.
    EXPECT_DOUBLE_EQ(move.at(2).at(0).toDouble(), 40.0);
    Release(90, 70, Qt::LeftButton);
}

TEST_F(PreviewView, RightPressAndWheel)
{
    QSignalSpy right(&mView, &EKVPreviewWidget::rightClick);
    QSignalSpy set(&mView, &EKVPreviewWidget::setROI);
    QSignalSpy wheel(&mView, &EKVPreviewWidget::wheelDelta);
    Press(5, 5, Qt::RightButton);
    EXPECT_EQ(right.count(), 1);
    EXPECT_EQ(set.count(), 0);
    for (int delta : {120, -240})
    {
        // Only the angle delta is filled in; the pixel delta stays empty. The signal must pass the
        // vertical value on with its sign and size unchanged.
        QWheelEvent event(QPointF(10, 10), mView.mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&mView, &event);
    }
    ASSERT_EQ(wheel.count(), 2);
    EXPECT_EQ(wheel.at(0).at(0).toInt(), 120);
    EXPECT_EQ(wheel.at(1).at(0).toInt(), -240);
}

class PreviewDrops : public PreviewView
{
protected:
    // The accepted flag is cleared first, so a true result can only come from the view's handling
    // of the event. The event merely points to the data, which must outlive the call.
    bool Enter(QMimeData& data)
    {
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        enter.setAccepted(false);
        QApplication::sendEvent(&mView, &enter);
        return enter.isAccepted();
    }

    void Drop(QMimeData& data)
    {
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        mView.dropEvent(&drop);
    }

    // Made afresh for each test and deleted with its contents when the fixture goes.
    QTemporaryDir mDir;
};

TEST_F(PreviewDrops, OnlyFileListsAreAccepted)
{
    EXPECT_TRUE(mView.acceptDrops());
    QMimeData files;
    // The file a.png is never written: a file link is enough to be accepted, whether or not the
    // file exists.
    files.setUrls({QUrl::fromLocalFile(mDir.filePath(QStringLiteral("a.png")))});
    EXPECT_TRUE(Enter(files));
    QMimeData text;
    text.setText(QStringLiteral("not a file"));
    EXPECT_FALSE(Enter(text));
}

TEST_F(PreviewDrops, ImageReplacesThePictureOtherFilesAreReported)
{
    ASSERT_TRUE(mDir.isValid());
    const QString picture = mDir.filePath(QStringLiteral("frame.png"));
    ASSERT_TRUE(Filled(100, 50, kRed).save(picture, "PNG"));
    const QString notes = mDir.filePath(QStringLiteral("notes.txt"));
    {
        QFile file(notes);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not an image\n");
    }
    // A black frame covers the whole view, so red seen after the drop can only be the dropped
    // picture.
    mView.updateFrame(Filled(400, 225, QColor(0, 0, 0)), true);
    QSignalSpy dropped(&mView, &EKVPreviewWidget::droppedFile);

    QMimeData image;
    image.setUrls({QUrl::fromLocalFile(picture)});
    Drop(image);
    EXPECT_EQ(dropped.count(), 0);
    // The dropped image goes through the usual placing: 100 x 50 is smaller than the view and is
    // centred unscaled.
    EXPECT_EQ(EkvGuiTest::BoundingBox(EkvGuiTest::Render(mView), IsRed), QRect(150, 87, 100, 50));

    QMimeData text;
    text.setUrls({QUrl::fromLocalFile(notes)});
    Drop(text);
    ASSERT_EQ(dropped.count(), 1);
    EXPECT_EQ(dropped.at(0).at(0).toString(), notes);

    // A link that is no local file does nothing.
    QMimeData remote;
    remote.setUrls({QUrl(QStringLiteral("http://example.invalid/x.png"))});
    Drop(remote);
    EXPECT_EQ(dropped.count(), 1);
    // The count still at 1 and the red picture still in place show that neither path was taken for
    // the remote link.
    EXPECT_EQ(EkvGuiTest::BoundingBox(EkvGuiTest::Render(mView), IsRed), QRect(150, 87, 100, 50));
}
} // namespace
