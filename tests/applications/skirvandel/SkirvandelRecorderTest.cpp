// The window with the simulated recorder carrying a Canon camera (EKV_SIM_DEVICES=ZefraQuad): quitting
// in the middle of a clip leaves the clip description and the audio complete.

#include "platform/sim/SimMachine.h"
#include "tests/applications/skirvandel/SkirvandelTestTools.h"
#include "tests/ekvstuff/EKVTestDirectory.h"

#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>

using namespace SkirvandelTest;

namespace
{
constexpr int cDeviceWaitMs = 60000;
constexpr int cClipWaitMs = 120000;

// A file system of its own, of a few frames' room, mounted over a folder while it lives.
class SmallFileSystem
{
public:
    // With "size=..." or any other tmpfs options ("size=...,nr_inodes=...").
    SmallFileSystem(const std::string& folder, const char* size) : mFolder(folder)
    {
        const std::string options = std::string(size).find('=') != std::string::npos
                                        ? std::string(size)
                                        : std::string("size=") + size;
        mMounted = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
        mProblem = mMounted ? std::string() : std::strerror(errno);
    }
    ~SmallFileSystem()
    {
        if (mMounted)
        {
            ::umount2(mFolder.c_str(), MNT_DETACH);
        }
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return mMounted; }
    const std::string& problem() const { return mProblem; }

private:
    std::string mFolder;
    bool mMounted = false;
    std::string mProblem;
};

// The recorder's tests: no settings left from another test, and a record folder of the test's own. A
// test that records onto a small file system of its own mounts it over the folder before it stores it.
class SkirvandelRecorder : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(SimulatedDevices(), "ZefraQuad");
        ClearSettings();
        QDir().mkpath(mRecordFolder);
    }

    // Mounts a small file system (SmallFileSystem's options) over the record folder until the test ends.
    bool MountSmallFileSystem(const char* size)
    {
        mDisk = std::make_unique<SmallFileSystem>(mRecordFolder.toStdString(), size);
        return mDisk->mounted();
    }

    // Opens a window and starts a recording, collecting the window's debug lines from here on. The
    // window's own stop below 1 GB would come first: here the disk fills faster than it looks.
    void RecordOntoTheSmallFileSystem(std::unique_ptr<Window>& window)
    {
        mDebug.emplace();
        DebugLines::Clear();
        window = std::make_unique<Window>();
        window->fakeFreeSpace = 500.0;
        ASSERT_TRUE(WaitFor([&] { return window->EngineFileWriter() != nullptr; }, cDeviceWaitMs));
        ASSERT_TRUE(window->Invoke("Record"));
    }

    EKVTestDirectory mFolders;
    const QString mRecordFolder = QString::fromStdString(mFolders.File("record"));
    std::unique_ptr<SmallFileSystem> mDisk;
    std::optional<DebugLines> mDebug;
};
} // namespace

TEST_F(SkirvandelRecorder, QuittingDuringARecordingCompletesTheClipDescriptionAndTheAudio)
{
    StoreFolders({mRecordFolder}, 0);

    auto window = std::make_unique<Window>();
    EXPECT_EQ(window->mDeviceKind, Skirvandel::kDeviceRecorder);
    EXPECT_EQ(window->Entries(window->mpCameraControlChoice),
              (QStringList{QStringLiteral("None"), QStringLiteral("Canon C500")}));
    EXPECT_EQ(window->Entries(window->mpVideoFileType), QStringList{QStringLiteral("Canon RMF")});
    ASSERT_TRUE(WaitFor([&] { return window->EngineFileWriter() != nullptr; }, cDeviceWaitMs));
    ASSERT_TRUE(window->Invoke("Record"));
    const QString clip = WaitForClip(mRecordFolder, QStringLiteral("*.RMF"), 3, cClipWaitMs);
    ASSERT_FALSE(clip.isEmpty()) << "no clip of three frames from the recorder";
    EXPECT_FALSE(QFileInfo::exists(clip + QStringLiteral("/CLIPINFO.XML"))) << "written when the clip ends";

    window.reset();

    ExpectCompleteWav(clip);
    QFile description(clip + QStringLiteral("/CLIPINFO.XML"));
    ASSERT_TRUE(description.open(QIODevice::ReadOnly));
    const QByteArray xml = description.readAll();
    EXPECT_TRUE(xml.trimmed().endsWith('>')) << xml.right(200).toStdString();
    ASSERT_NO_FATAL_FAILURE(ExpectWellFormedClipInfo(clip));
}

// The recorder is powered down in the middle of a clip: the engine reports the device lost, the window
// shows its box and quits, and the clip is closed.
TEST_F(SkirvandelRecorder, ARecorderPoweredDownMidClipIsReportedLostAndTheClipIsClosed)
{
    StoreFolders({mRecordFolder}, 0);

    int exitCode = -1;
    QString clip;
    ModalCloser closer;
    {
        Window window;
        ASSERT_TRUE(WaitFor([&] { return window.EngineFileWriter() != nullptr; }, cDeviceWaitMs));
        ASSERT_TRUE(window.Invoke("Record"));
        clip = WaitForClip(mRecordFolder, QStringLiteral("*.RMF"), 3, cClipWaitMs);
        ASSERT_FALSE(clip.isEmpty()) << "no clip of three frames from the recorder";
        SimMachine* machine = SimMachine::ProcessMachine();
        ASSERT_NE(machine, nullptr);
        ASSERT_TRUE(machine->PowerDown(0));
        // Only keeps a broken quit from hanging the test.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        guard.start(cClipWaitMs);
        exitCode = QApplication::exec();
    }
    EXPECT_EQ(exitCode, 0) << "the box's button quits the program";
    ASSERT_EQ(closer.seen().size(), 1u);
    const ModalCloser::Seen& box = closer.seen()[0];
    EXPECT_EQ(box.title, QStringLiteral("EKV Device Disconnected"));
    EXPECT_EQ(box.text, QStringLiteral("Device has been disconnected.\n"));
    EXPECT_EQ(box.buttons, QStringList{QStringLiteral("Quit Skirvandel")});

    ExpectCompleteWav(clip);
    ASSERT_NO_FATAL_FAILURE(ExpectWellFormedClipInfo(clip));
    SimMachine::ProcessMachine()->PowerUp(0);
}

TEST_F(SkirvandelRecorder, AFileSystemThatRunsOutOfSpaceStopsTheRecordingAndKeepsWhatWasWritten)
{
    // Room for four of the recorder's frames (11 MB each) and the clip's audio and description.
    if (!MountSmallFileSystem("48m"))
    {
        GTEST_SKIP() << "cannot mount a size-limited tmpfs here: " << mDisk->problem();
    }
    std::cout << "[ info ] recording onto a 48 MB tmpfs that runs out of space (ENOSPC)\n";
    StoreFolders({mRecordFolder}, 0);

    std::unique_ptr<Window> window;
    ASSERT_NO_FATAL_FAILURE(RecordOntoTheSmallFileSystem(window));
    ASSERT_TRUE(WaitFor([&] { return window->StatusText() == cPreviewingText; }, cClipWaitMs))
        << "the recording went on when no frame could be written";
    EXPECT_FALSE(window->EngineRecording());
    const QString label = window->mpFreeSpaceLabel->text();
    EXPECT_TRUE(label.contains(QStringLiteral("<font color=\"#B53931\">")) &&
                label.contains(QStringLiteral("Failure")))
        << label.toStdString();
    ASSERT_TRUE(window->Invoke("UpdateTimer"));
    EXPECT_EQ(window->mpFreeSpaceLabel->text(), label) << "the error stands until the next Record";

    const QStringList clips = ClipFolders(mRecordFolder);
    ASSERT_EQ(clips.size(), 1);
    const QString clip = clips[0];
    ASSERT_TRUE(
        WaitFor([&] { return QFileInfo::exists(clip + QStringLiteral("/CLIPINFO.XML")); }, cClipWaitMs));
    window.reset();

    // Every frame file left is whole and read as a DPX frame; the description counts them.
    const QStringList frames = QDir(clip).entryList({QStringLiteral("*.RMF")}, QDir::Files, QDir::Name);
    ASSERT_GE(frames.size(), 1);
    EXPECT_LE(frames.size(), 4);
    std::vector<std::string> arguments = {"exiftool", "-T", "-FileType"};
    for (int i = 0; i < frames.size(); ++i)
    {
        EXPECT_EQ(frames[i], QStringLiteral("%1.RMF").arg(i + 1, 8, 10, QLatin1Char('0')));
        EXPECT_EQ(QFileInfo(clip + "/" + frames[i]).size(), 65536 + 11209440) << frames[i].toStdString();
        arguments.push_back(frames[i].toStdString());
    }
    const EKVTestTool::Result exif = EKVTestTool::Run(arguments, clip.toStdString());
    ASSERT_TRUE(exif.started) << exif.problem;
    EXPECT_EQ(exif.exitCode, 0) << exif.err;
    std::string rows;
    for (int i = 0; i < frames.size(); ++i)
    {
        rows += "DPX\n";
    }
    EXPECT_EQ(exif.out, rows);

    ASSERT_NO_FATAL_FAILURE(ExpectClipInfoCountsFrames(clip, frames.size()));
    ExpectCompleteWav(clip);
}

TEST_F(SkirvandelRecorder, AClipDescriptionThatCannotBeWrittenIsShownAndLogged)
{
    // Room enough for the frames; few file entries, which the test then uses up while the clip runs.
    if (!MountSmallFileSystem("size=1g,nr_inodes=64"))
    {
        GTEST_SKIP() << "cannot mount a tmpfs of few file entries here: " << mDisk->problem();
    }
    StoreFolders({mRecordFolder}, 0);

    std::unique_ptr<Window> window;
    ASSERT_NO_FATAL_FAILURE(RecordOntoTheSmallFileSystem(window));
    const QString clip = WaitForClip(mRecordFolder, QStringLiteral("*.RMF"), 2, cClipWaitMs);
    ASSERT_FALSE(clip.isEmpty()) << "no clip of two frames from the recorder";

    // Every file entry left goes: the next frame file cannot be made, which stops the recording, and then
    // neither can the clip's description.
    int filled = 0;
    for (; filled < 100000; ++filled)
    {
        QFile entry(mRecordFolder + QStringLiteral("/entry%1").arg(filled));
        if (!entry.open(QIODevice::WriteOnly))
        {
            break;
        }
    }
    ASSERT_LT(filled, 100000);
    ASSERT_TRUE(WaitFor([&] { return window->StatusText() == cPreviewingText; }, cClipWaitMs));
    const QString description = clip + QStringLiteral("/CLIPINFO.XML");
    const QString failure = QStringLiteral("Can't Write %1: No space left on device").arg(description);
    ASSERT_TRUE(WaitFor([&] { return window->mpFreeSpaceLabel->text().contains(failure); }, cClipWaitMs))
        << window->mpFreeSpaceLabel->text().toStdString();
    EXPECT_TRUE(window->mpFreeSpaceLabel->text().contains(
        QStringLiteral("<font color=\"#B53931\">Can't Create Frame File")))
        << "the clip's first failure leads its line";
    EXPECT_EQ(DebugLines::Count(QStringLiteral("\"%1\" ->Error Number 65536").arg(failure)), 1);
    EXPECT_FALSE(QFileInfo::exists(description));

    // The frame file that could not be made says why.
    const QStringList frameFailures =
        DebugLines::All().filter(QStringLiteral("\"Can't Create Frame File %1/").arg(clip));
    ASSERT_GE(frameFailures.size(), 1) << DebugLines::All().join('\n').toStdString();
    for (const QString& line : frameFailures)
    {
        EXPECT_TRUE(line.endsWith(QStringLiteral(".RMF: No space left on device\" ->Error Number 65536")))
            << line.toStdString();
    }

    // It stands until the next Record.
    ASSERT_TRUE(window->Invoke("UpdateTimer"));
    EXPECT_TRUE(window->mpFreeSpaceLabel->text().contains(failure));
    window.reset();
    // The readers of the audio need file entries of their own.
    for (int i = 0; i < filled; ++i)
    {
        QFile::remove(mRecordFolder + QStringLiteral("/entry%1").arg(i));
    }
    ExpectCompleteWav(clip);
}
