// The window with a simulated device that the engine cannot record from (EKV_SIM_DEVICES=TrivakUltra: a
// board without the mailbox and the DMA block the engine needs): the window says so and offers no
// recording.

#include "tests/applications/skirvandel/SkirvandelTestTools.h"
#include "tests/ekvstuff/EKVTestDirectory.h"

using namespace SkirvandelTest;

namespace
{
constexpr int cDeviceWaitMs = 60000;
} // namespace

TEST(SkirvandelUnrecordable, TheWindowSaysTheDeviceCannotBeRecordedFromAndOffersNoRecording)
{
    ASSERT_EQ(SimulatedDevices(), "TrivakUltra");
    ClearSettings();
    DebugLines debug;
    DebugLines::Clear();
    EKVTestDirectory folders;
    const QString recordFolder = QString::fromStdString(folders.File("record"));
    QDir().mkpath(recordFolder);
    StoreFolders({recordFolder}, 0);

    Window window;
    window.fakeFreeSpace = 500.0;
    ASSERT_EQ(window.mpDeviceList->count(), 1) << "the device is listed";
    ASSERT_TRUE(WaitFor([&] { return window.mpEngine->isFinished(); }, cDeviceWaitMs));
    QCoreApplication::sendPostedEvents();

    // The engine's own words stand, and the window says what they mean for the user.
    EXPECT_EQ(DebugLines::Count(QStringLiteral("\"Can't Get needed Widgets\" ->Error Number 4")), 1)
        << DebugLines::All().join('\n').toStdString();
    const QString unrecordable =
        QStringLiteral("<font color=\"#888888\">Cannot Record From This Device</font>");
    EXPECT_EQ(window.StatusText(), unrecordable);
    EXPECT_EQ(window.mpFreeSpaceLabel->text(),
              QStringLiteral("<font color=\"#B53931\">Can't Get needed Widgets</font>"));
    EXPECT_FALSE(window.mpRecordButton->isEnabled());
    EXPECT_FALSE(window.mpStopButton->isEnabled());

    // A start asked for anyway (as the camera's own would ask) is refused, and says why.
    ASSERT_TRUE(window.Invoke("SetCaptureState", Q_ARG(bool, true)));
    EXPECT_FALSE(window.EngineRecording());
    EXPECT_EQ(window.StatusText(), unrecordable);
    EXPECT_EQ(window.mpFreeSpaceLabel->text(),
              QStringLiteral("<font color=\"#B53931\">this device cannot be recorded from</font>"));
    ASSERT_TRUE(window.Invoke("UpdateTimer"));
    EXPECT_EQ(window.mpFreeSpaceLabel->text(),
              QStringLiteral("<font color=\"#B53931\">this device cannot be recorded from</font>"));
}
