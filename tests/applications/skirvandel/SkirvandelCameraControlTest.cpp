// The camera drives the recording (EKV_SIM_DEVICES=Pemto:record=1-3, camera control given to the camera
// in the settings): a clip is recorded with no one at the keyboard.

#include "tests/applications/skirvandel/SkirvandelTestTools.h"
#include "tests/ekvstuff/EKVTestDirectory.h"

using namespace SkirvandelTest;

TEST(SkirvandelCameraControl, TheCameraStartsAndStopsAClipByItself)
{
    ASSERT_EQ(SimulatedDevices(), "Pemto:record=1-3");
    ClearSettings();
    EKVTestDirectory folders;
    const QString recordFolder = QString::fromStdString(folders.File("record"));
    QDir().mkpath(recordFolder);
    StoreFolders({recordFolder}, 0);
    Settings().setValue(QStringLiteral("CameraControlIndex"), 1);

    Window window;
    ASSERT_EQ(window.mpCameraControlChoice->currentIndex(), 1);
    EXPECT_FALSE(window.mpRecordButton->isEnabled());

    // The camera's transport goes to recording one second after its first frame and back two seconds later.
    bool sawRecording = false;
    ASSERT_TRUE(WaitFor(
        [&]
        {
            sawRecording = sawRecording || window.StatusText() == cRecordingText;
            return sawRecording && window.StatusText() == cPreviewingText;
        },
        120000))
        << "recording seen: " << sawRecording;
    EXPECT_FALSE(window.EngineRecording());

    const QStringList clips = ClipFolders(recordFolder);
    ASSERT_EQ(clips.size(), 1);
    ASSERT_TRUE(WaitForCompleteWav(clips[0], 60000));
    ExpectCompleteWav(clips[0]);
    EXPECT_GE(CountFiles(clips[0], QStringLiteral("*.dng")), 2);
    EXPECT_TRUE(QFileInfo(clips[0] + QStringLiteral("/00000001.dng")).isFile());
}
