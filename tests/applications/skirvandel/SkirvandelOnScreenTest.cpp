// The window on a real (virtual) X server, as a user meets it: the lost frames of a clip are shown, a long
// error cannot push Record off the screen, and without a device the window says so and Record waits.
// SkirvandelOnScreenCamera runs with the simulated camera (EKV_SIM_DEVICES=Pemto), SkirvandelOnScreenNoDevice
// with no device at all; both under xvfb-run on the xcb platform.

#include "ekvinternal/gui/EkvElidedLabel.h"
#include "platform/sim/SimDeviceProcessor.h"
#include "platform/sim/SimMachine.h"
#include "platform/sim/SimPCIFunction.h"
#include "tests/applications/skirvandel/PemtoRecordTest.h"
#include "tests/applications/skirvandel/SkirvandelTestTools.h"
#include "tests/ekvstuff/EKVTestDirectory.h"

#include <QMutexLocker>
#include <QScreen>

#include <string>
#include <vector>

using namespace SkirvandelTest;

namespace
{
// Generous: the engine opens the device and the simulated camera streams in real time, under the
// sanitizers. Nothing is measured against these bounds.
constexpr int cDeviceWaitMs = 60000;
constexpr int cClipWaitMs = 120000;

// The engine's lock of its shared strings: holding it keeps the engine's thread from the next frame
// notice, as a host too busy to empty its mailbox would.
struct EngineLock : VLK4RecordRAW
{
    static QMutex VLK4RecordRAW::*Member() { return &EngineLock::mStringLock; }
};

// Lets the window system and the layouts catch up with what the test did.
void Settle()
{
    for (int i = 0; i < 3; ++i)
    {
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
    }
}

// The Record button can be clicked: shown, enabled, inside the window and on the screen, and the window's
// own widget at its centre.
testing::AssertionResult RecordReachable(Window& window)
{
    QWidget* button = window.mpRecordButton;
    if (!button->isVisible() || !button->isEnabled())
    {
        return testing::AssertionFailure()
               << "visible " << button->isVisible() << ", enabled " << button->isEnabled();
    }
    const QPoint centre = button->rect().center();
    const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
    const QRect screen = window.screen()->geometry();
    if (!screen.contains(onScreen) || !window.frameGeometry().contains(onScreen.center()))
    {
        return testing::AssertionFailure() << "the button lies off the screen or the window";
    }
    QWidget* hit = window.childAt(button->mapTo(&window, centre));
    if (hit != button)
    {
        return testing::AssertionFailure() << "another widget covers the button";
    }
    return testing::AssertionSuccess();
}

class SkirvandelOnScreenCamera : public PemtoRecordTest
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "these tests want an X server";
        PemtoRecordTest::SetUp();
    }
};

// The frame number of the camera's timecode as exiftool shows it ("01:00:02.05"): frame 1 is one hour
// exactly, at 24 frames a second of timecode.
uint32_t CameraFrameOf(const std::string& timeCode)
{
    const unsigned hours = std::stoul(timeCode.substr(0, 2));
    const unsigned minutes = std::stoul(timeCode.substr(3, 2));
    const unsigned seconds = std::stoul(timeCode.substr(6, 2));
    const unsigned frames = std::stoul(timeCode.substr(9, 2));
    return 1 + ((hours - 1) * 3600 + minutes * 60 + seconds) * 24 + frames;
}
} // namespace

TEST_F(SkirvandelOnScreenCamera, ALongErrorLeavesTheWindowNoWiderAndRecordClickable)
{
    Window window;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(WaitFor([&] { return window.EngineFileWriter() != nullptr; }, cDeviceWaitMs));
    window.fakeFreeSpace = 500.0;
    Settle();
    const int width = window.width();
    const QRect screen = window.screen()->availableGeometry();
    ASSERT_LE(window.frameGeometry().width(), screen.width());

    // A path deep enough to make the text 300 characters long.
    const QString prefix = QStringLiteral("DNG Write Failure ");
    const QString suffix = QStringLiteral(": TIFFOpen: No space left on device");
    QString path = QStringLiteral("/record");
    while (prefix.size() + path.size() + suffix.size() < 300)
    {
        path += QStringLiteral("/deeper");
    }
    const QString error = (prefix + path + suffix).left(300 - suffix.size()) + suffix;
    ASSERT_EQ(error.size(), 300);
    ASSERT_TRUE(window.Invoke("SetDeviceCaptureError", Q_ARG(int, 0x10000), Q_ARG(QString, error)));
    Settle();

    EXPECT_LE(window.minimumWidth(), width) << "the message made the window wider";
    EXPECT_EQ(window.width(), width);
    EXPECT_LE(window.frameGeometry().width(), screen.width());
    auto* label = window.mpFreeSpaceLabel;
    EXPECT_EQ(label->toolTip(), QStringLiteral("<font color=\"#B53931\">%1</font>").arg(error));
    EXPECT_TRUE(label->isElided());
    // The path gives way in its middle; the cause that follows it stays in view.
    const QString shown = label->shownText();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("DNG Write Failure /"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(suffix)) << shown.toStdString();
    EXPECT_LE(label->geometry().right(), window.centralWidget()->width());

    ASSERT_TRUE(RecordReachable(window));
    QTest::mouseClick(window.mpRecordButton, Qt::LeftButton);
    EXPECT_TRUE(window.EngineRecording()) << "the click reached Record";
    EXPECT_EQ(window.StatusText(), cRecordingText);
    ASSERT_TRUE(window.Invoke("Stop"));
}

TEST_F(SkirvandelOnScreenCamera, AClipThatLostFramesShowsHowManyUntilTheNextRecord)
{
    Window window;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(WaitFor([&] { return window.EngineFileWriter() != nullptr; }, cDeviceWaitMs));
    window.fakeFreeSpace = 500.0;
    SimMachine* machine = SimMachine::ProcessMachine();
    ASSERT_NE(machine, nullptr);
    ASSERT_EQ(machine->DeviceCount(), 1u);
    SimDeviceProcessor* camera = machine->Device(0).Processor();
    ASSERT_NE(camera, nullptr);

    ASSERT_TRUE(RecordReachable(window));
    QTest::mouseClick(window.mpRecordButton, Qt::LeftButton);
    ASSERT_TRUE(window.EngineRecording());
    const QString clip = WaitForClip(mRecordFolder, QStringLiteral("*.dng"), 2, cClipWaitMs);
    ASSERT_FALSE(clip.isEmpty()) << "no clip of two frames from the camera";

    // The engine is kept from its mailbox until the camera has dropped frames of the clip.
    const uint64_t droppedBefore = camera->FramesDropped();
    {
        QMutexLocker hold(&(window.mpEngine->*EngineLock::Member()));
        ASSERT_TRUE(WaitFor([&] { return camera->FramesDropped() >= droppedBefore + 3; }, cClipWaitMs));
    }
    const int written = CountFiles(clip, QStringLiteral("*.dng"));
    ASSERT_FALSE(WaitForClip(mRecordFolder, QStringLiteral("*.dng"), written + 3, cClipWaitMs).isEmpty());
    QTest::mouseClick(window.mpStopButton, Qt::LeftButton);
    ASSERT_FALSE(window.EngineRecording());
    ASSERT_TRUE(WaitForCompleteWav(clip, cClipWaitMs));
    ASSERT_TRUE(WaitFor([&] { return window.mpEngine->getFramesWritten() == 0; }, cClipWaitMs));

    // The frames the clip lost are the device's frame numbers that its files skip, read from their
    // timecodes.
    const QStringList files = QDir(clip).entryList({QStringLiteral("*.dng")}, QDir::Files, QDir::Name);
    std::vector<std::string> arguments = {"exiftool", "-T", "-TimeCodes", files.first().toStdString(),
                                          files.last().toStdString()};
    const EKVTestTool::Result exif = EKVTestTool::Run(arguments, clip.toStdString());
    ASSERT_TRUE(exif.started) << exif.problem;
    ASSERT_EQ(exif.exitCode, 0) << exif.err;
    const size_t lineEnd = exif.out.find('\n');
    ASSERT_NE(lineEnd, std::string::npos) << exif.out;
    const uint32_t first = CameraFrameOf(exif.out.substr(0, lineEnd));
    const uint32_t last = CameraFrameOf(exif.out.substr(lineEnd + 1));
    const uint32_t lost = last - first + 1 - static_cast<uint32_t>(files.size());
    ASSERT_GE(lost, 1u) << exif.out;

    const QString shown = QStringLiteral("<font color=\"#B53931\">%1 frame%2 dropped</font>")
                              .arg(lost)
                              .arg(lost == 1 ? QString() : QStringLiteral("s"));
    ASSERT_TRUE(window.Invoke("UpdateTimer"));
    EXPECT_EQ(window.mpFreeSpaceLabel->text(), shown);
    // The console line stays as it was.
    EXPECT_GE(DebugLines::All().filter(QStringLiteral("Frame Dropped after")).size(), 1);

    // The disk guard's warning is shown with the count, in front of it: 30 GB are under two minutes of the
    // camera at any of its rates, and over one.
    window.fakeFreeSpace = 30.0;
    ASSERT_TRUE(window.Invoke("UpdateTimer"));
    EXPECT_EQ(
        window.mpFreeSpaceLabel->text(),
        QStringLiteral("30.0 GB free for capture <font color=\"#B53931\"> [under 2 minutes available]</font>"
                       "<font color=\"#B53931\">; %1 frame%2 dropped</font>")
            .arg(lost)
            .arg(lost == 1 ? QString() : QStringLiteral("s")));
    Settle();
    EXPECT_TRUE(
        window.mpFreeSpaceLabel->shownText().contains(QStringLiteral("[under 2 minutes available]; ")))
        << window.mpFreeSpaceLabel->shownText().toStdString() << " in " << window.mpFreeSpaceLabel->width()
        << " px beside a choice of " << window.mpDestinationChoice->width() << " px";
    window.fakeFreeSpace = 500.0;

    // The count stands while previewing, and goes with the next Record.
    ASSERT_TRUE(window.Invoke("UpdateTimer"));
    EXPECT_EQ(window.mpFreeSpaceLabel->text(), shown);
    QTest::mouseClick(window.mpRecordButton, Qt::LeftButton);
    ASSERT_TRUE(window.Invoke("UpdateTimer"));
    EXPECT_EQ(window.mpFreeSpaceLabel->text(), QStringLiteral("500.0 GB free for capture"));
    ASSERT_TRUE(window.Invoke("Stop"));
}

TEST(SkirvandelOnScreenNoDevice, WithoutADeviceRecordIsDisabledAndTheStatusSaysSo)
{
    ASSERT_EQ(SimulatedDevices(), "");
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ClearSettings();
    EKVTestDirectory folders;
    const QString recordFolder = QString::fromStdString(folders.File("record"));
    QDir().mkpath(recordFolder);
    StoreFolders({recordFolder}, 0);

    Window window;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QString noDevice = QStringLiteral("<font color=\"#888888\">No Device Present</font>");
    EXPECT_EQ(window.StatusText(), noDevice);
    EXPECT_FALSE(window.mpRecordButton->isEnabled());
    EXPECT_FALSE(window.mpStopButton->isEnabled()) << "nothing records, nothing to stop";
    QTest::mouseClick(window.mpRecordButton, Qt::LeftButton);
    EXPECT_FALSE(window.EngineRecording());

    // The engine's own report changes nothing of that.
    ASSERT_TRUE(WaitFor([&] { return window.mpEngine->isFinished(); }, cDeviceWaitMs));
    Settle();
    EXPECT_EQ(window.StatusText(), noDevice);
    EXPECT_FALSE(window.mpRecordButton->isEnabled());
    EXPECT_FALSE(window.mpStopButton->isEnabled());
    ASSERT_TRUE(window.Invoke("Stop"));
    EXPECT_EQ(window.StatusText(), noDevice);
    EXPECT_FALSE(window.mpRecordButton->isEnabled());
}
