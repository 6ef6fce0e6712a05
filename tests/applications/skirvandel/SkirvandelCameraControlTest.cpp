// The camera drives the recording (EKV_SIM_DEVICES=Pemto:record=1-3, camera control given to the camera
// in the settings): a clip is recorded with no one at the keyboard.

#include "tests/applications/skirvandel/SkirvandelTestTools.h"
#include "tests/ekvstuff/EKVTestDirectory.h"

#include <chrono>
#include <cstdio>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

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

namespace
{
// The time code of frame n (from 1) of the camera at 23.98 frames a second, as exiftool shows it.
std::string CameraTimeCode(uint32_t n)
{
    const uint32_t index = n - 1;
    char text[16];
    std::snprintf(text, sizeof(text), "%02u:%02u:%02u.%02u", 1 + index / 24 / 3600, index / 24 / 60 % 60,
                  index / 24 % 60, index % 24);
    return text;
}
} // namespace

TEST(SkirvandelCameraControl, TheCamerasClipHasEveryFrameOfItsScheduleWhileTheWindowThreadIsLate)
{
    ASSERT_EQ(SimulatedDevices(), "Pemto:record=1-3");
    ClearSettings();
    EKVTestDirectory folders;
    const QString recordFolder = QString::fromStdString(folders.File("record"));
    QDir().mkpath(recordFolder);
    StoreFolders({recordFolder}, 0);
    Settings().setValue(QStringLiteral("CameraControlIndex"), 1);

    testing::internal::CaptureStdout();
    Window window;
    // The window thread handles no event until the clip is closed: the camera's start and stop reach it
    // only afterwards. The wait watches the files; its bound only keeps a broken program from hanging.
    QString clip;
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    while (std::chrono::steady_clock::now() < end)
    {
        const QStringList clips = ClipFolders(recordFolder);
        // The engine's writer has closed the clip when the camera's stop has cleared the recording flag
        // and its frame count is back at 0.
        if (clips.size() == 1 && !window.mpEngine->mRecord.load() && window.mpEngine->getFramesWritten() == 0)
        {
            const WavCheck wav = ReadWav((clips[0] + QStringLiteral("/00000001.wav")).toStdString());
            if (wav.readable && wav.dataSize > 0 && wav.dataOffset + wav.dataSize == wav.fileSize)
            {
                clip = clips[0];
                break;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_FALSE(clip.isEmpty()) << "no complete clip while the window thread was busy";
    EXPECT_NE(window.StatusText(), cRecordingText) << "nothing reached the window yet";

    // Frames 25 to 72 lie from one to three seconds after the first; a frame the device dropped because
    // the host was late to empty its mailbox, or whose transfer failed, is reported by the engine and is
    // rightly missing.
    std::set<uint32_t> dropped;
    const std::regex failedLine("Frame ([0-9]+) dropped: its DMA failed");
    for (std::sregex_iterator it(printed.begin(), printed.end(), failedLine), last; it != last; ++it)
    {
        dropped.insert(static_cast<uint32_t>(std::stoul((*it)[1])));
    }
    const std::regex dropLine("([0-9]+) frames dropped, current frame: ([0-9]+)");
    for (std::sregex_iterator it(printed.begin(), printed.end(), dropLine), last; it != last; ++it)
    {
        const uint32_t count = static_cast<uint32_t>(std::stoul((*it)[1]));
        const uint32_t current = static_cast<uint32_t>(std::stoul((*it)[2]));
        for (uint32_t n = current - count; n < current; ++n)
        {
            dropped.insert(n);
        }
    }
    std::string expected;
    size_t scheduled = 0;
    for (uint32_t n = 25; n <= 72; ++n)
    {
        if (dropped.count(n) == 0)
        {
            expected += CameraTimeCode(n) + "\n";
            ++scheduled;
        }
    }
    const QStringList files = QDir(clip).entryList({QStringLiteral("*.dng")}, QDir::Files, QDir::Name);
    std::vector<std::string> arguments = {"exiftool", "-T", "-TimeCodes"};
    for (const QString& file : files)
    {
        arguments.push_back(file.toStdString());
    }
    const EKVTestTool::Result exif = EKVTestTool::Run(arguments, clip.toStdString());
    ASSERT_TRUE(exif.started) << exif.problem;
    EXPECT_EQ(exif.out, expected) << 48 - scheduled << " frames of the clip dropped by the device\n"
                                  << printed;
    EXPECT_EQ(static_cast<size_t>(files.size()), scheduled);
}
