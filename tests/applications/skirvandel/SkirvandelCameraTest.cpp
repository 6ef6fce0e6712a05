// The window with the simulated camera (EKV_SIM_DEVICES=Pemto): the device list, the camera's controls,
// the writer's reports, clips recorded by hand and completed when the program quits mid-clip, and a clip
// that cannot be written.

#include "tests/applications/skirvandel/PemtoRecordTest.h"
#include "tests/applications/skirvandel/SkirvandelTestTools.h"
#include "tests/ekvstuff/EKVTestDirectory.h"
#include "vlk4/utility/VLK4FileWriterRaw.h"

#include <algorithm>
#include <memory>

using namespace SkirvandelTest;

namespace
{
// Generous: the engine opens the device and the simulated camera streams in real time, under the
// sanitizers. Nothing is measured against these bounds.
constexpr int cDeviceWaitMs = 60000;
constexpr int cClipWaitMs = 120000;

class SkirvandelCamera : public PemtoRecordTest
{
};

// A folder under the base whose path is exactly that many characters long.
QString FolderOfLength(const QString& base, qsizetype length)
{
    QString path = base;
    while (path.size() < length)
    {
        // Components of at most 200 characters, the last one what is left; never one of nothing.
        qsizetype component = std::min<qsizetype>(200, length - path.size() - 1);
        if (length - path.size() - 1 - component == 1)
        {
            component -= 1;
        }
        path += QLatin1Char('/') + QString(component, QLatin1Char('d'));
    }
    return path;
}
} // namespace

TEST_F(SkirvandelCamera, ListsTheCameraAndOffersItsControls)
{
    Window window;
    EXPECT_EQ(window.Entries(window.mpDeviceList),
              QStringList{QStringLiteral("Pemto:0    localhost:127.0.0.1")});
    EXPECT_EQ(window.mDeviceKind, Skirvandel::kDeviceCamera);
    EXPECT_EQ(window.Entries(window.mpCameraControlChoice),
              (QStringList{QStringLiteral("None"), QStringLiteral("EKV DAVU")}));
    EXPECT_EQ(window.mpCameraControlChoice->currentIndex(), 0);
    EXPECT_EQ(window.Entries(window.mpVideoFileType), QStringList{QStringLiteral("EKV DNG")});
    EXPECT_FALSE(window.mpTimecodeLabel->isHidden());
    EXPECT_TRUE(window.mpRecordButton->isEnabled());

    // The device answers the engine's system-information request with its name.
    EXPECT_TRUE(WaitFor(
        [&]
        {
            const QString name = window.mpDeviceNameField->text();
            return !name.isEmpty() && name != QStringLiteral("EKV DAVU");
        },
        cDeviceWaitMs))
        << window.mpDeviceNameField->text().toStdString();
    EXPECT_EQ(DebugLines::Count(QStringLiteral("\"Zero Local Device\" ->Error Number 2")), 0);
}

TEST_F(SkirvandelCamera, AStoredCameraControlHandsRecordingToTheCamera)
{
    Settings().setValue(QStringLiteral("CameraControlIndex"), 1);
    Window window;
    EXPECT_EQ(window.mpCameraControlChoice->currentIndex(), 1);
    EXPECT_FALSE(window.mpRecordButton->isEnabled());
    EXPECT_FALSE(window.mpStopButton->isEnabled());
}

TEST_F(SkirvandelCamera, TheWritersReportsArriveOnceHoweverOftenRecordRunsItsErrorsAlsoAfterTheStop)
{
    Window window;
    ASSERT_TRUE(WaitFor([&] { return window.EngineFileWriter() != nullptr; }, cDeviceWaitMs))
        << "the engine sets up its file writer once the camera is open";
    VLK4FileWriterRaw* writer = window.EngineFileWriter();
    const QString probe = QStringLiteral("\"probe\" ->Error Number 65536");

    ASSERT_TRUE(window.Invoke("Record"));
    ASSERT_TRUE(window.Invoke("Record"));
    ASSERT_TRUE(window.Invoke("SetCaptureState", Q_ARG(bool, true)));
    emit writer->clipOops(writer->RecordingClip(), VLK4FileWriterRaw::kOopsWriteFailure,
                          QStringLiteral("probe"));
    EXPECT_EQ(DebugLines::Count(probe), 1) << "three starts, one connection";

    // Whether the window still listens to the writer's timecode or duration; a connection found is cut.
    const auto listened = [&window, writer](const char* signal, const char* slot)
    { return QObject::disconnect(writer, signal, &window, slot); };
    const char* timeCode = SIGNAL(currentTimeCode(QString));
    const char* duration = SIGNAL(recordDuration(QString));
    const char* timeCodeSlot = SLOT(SetDeviceCaptureTimeCode(QString));
    const char* durationSlot = SLOT(SetDeviceCaptureRecordDuration(QString));

    // A stop lets go of the writer's timecode and duration; its errors are still heard, since it completes
    // the clip's audio and description after the stop.
    ASSERT_TRUE(window.Invoke("Stop"));
    DebugLines::Clear();
    emit writer->clipOops(writer->RecordingClip(), VLK4FileWriterRaw::kOopsWriteFailure,
                          QStringLiteral("probe"));
    EXPECT_EQ(DebugLines::Count(probe), 1) << "a failure after the stop is still reported";
    EXPECT_FALSE(listened(timeCode, timeCodeSlot));
    EXPECT_FALSE(listened(duration, durationSlot));

    // A start that finds no destination connects nothing.
    window.mpDestinationChoice->setCurrentIndex(-1);
    ModalCloser closer;
    ASSERT_TRUE(window.Invoke("Record"));
    EXPECT_EQ(closer.Titles(), QStringList{QStringLiteral("Capture Destination Not Found")});
    EXPECT_FALSE(listened(timeCode, timeCodeSlot));
    EXPECT_FALSE(listened(duration, durationSlot));
    DebugLines::Clear();
    emit writer->clipOops(writer->RecordingClip(), VLK4FileWriterRaw::kOopsWriteFailure,
                          QStringLiteral("probe"));
    EXPECT_EQ(DebugLines::Count(probe), 1) << "once, however often Record ran";
}

TEST_F(SkirvandelCamera, RecordThenStopWritesAClipFromTheCamera)
{
    Window window;
    ASSERT_TRUE(WaitFor([&] { return window.EngineFileWriter() != nullptr; }, cDeviceWaitMs));
    ASSERT_TRUE(window.Invoke("Record"));
    const QString clip = WaitForClip(mRecordFolder, QStringLiteral("*.dng"), 3, cClipWaitMs);
    ASSERT_FALSE(clip.isEmpty()) << "no clip of three frames from the camera";
    ASSERT_TRUE(window.Invoke("Stop"));
    EXPECT_EQ(window.StatusText(), cPreviewingText);

    ASSERT_TRUE(WaitForCompleteWav(clip, cClipWaitMs));
    ExpectCompleteWav(clip);
    EXPECT_TRUE(QFileInfo(clip + QStringLiteral("/00000001.dng")).isFile());
    EXPECT_TRUE(WaitFor([&] { return window.mpFolderNameField->text() == QFileInfo(clip).fileName(); },
                        cDeviceWaitMs))
        << "the folder name field shows the clip";
    EXPECT_EQ(ClipFolders(mRecordFolder).size(), 1);
}

TEST_F(SkirvandelCamera, QuittingDuringARecordingCompletesTheClip)
{
    auto window = std::make_unique<Window>();
    ASSERT_TRUE(WaitFor([&] { return window->EngineFileWriter() != nullptr; }, cDeviceWaitMs));
    ASSERT_TRUE(window->Invoke("Record"));
    const QString clip = WaitForClip(mRecordFolder, QStringLiteral("*.dng"), 3, cClipWaitMs);
    ASSERT_FALSE(clip.isEmpty()) << "no clip of three frames from the camera";

    window.reset();

    // Nothing runs any more: whatever the files say now is what the user keeps.
    ExpectCompleteWav(clip);
    EXPECT_EQ(StoredFolders(), QStringList{mRecordFolder}) << "the settings were saved on the way out";
}

// The warning about a format waits for the user's click in an event loop of its own, in which the camera's
// next format report arrives: whatever the user answers, the format that came last decides.
TEST_F(SkirvandelCamera, AFormatReportedWhileTheWarningIsOpenDecidesWhetherRecordIsOffered)
{
    Window window;
    ASSERT_TRUE(WaitFor([&] { return window.EngineFileWriter() != nullptr; }, cDeviceWaitMs));
    const QString supported = QStringLiteral("4096x2160p 30.00");
    bool reported = false;
    ModalCloser closer(
        [&](QWidget* modal)
        {
            if (modal->windowTitle() != QStringLiteral("Unsupported Format") || reported)
            {
                return false;
            }
            reported = true;
            // Delivered inside the box's loop, as the engine's queued report would be.
            EXPECT_TRUE(window.Invoke("SetDeviceCaptureVideoFormat", Q_ARG(QString, supported)));
            return false;
        });
    ASSERT_TRUE(
        window.Invoke("SetDeviceCaptureVideoFormat", Q_ARG(QString, QStringLiteral("1920x1080p 23.98"))));
    ASSERT_TRUE(reported);
    EXPECT_EQ(closer.Titles(), QStringList{QStringLiteral("Unsupported Format")});
    EXPECT_EQ(window.mpVideoFormatLabel->text(), supported);
    EXPECT_TRUE(window.mCaptureAllowed);
    EXPECT_TRUE(window.mpRecordButton->isEnabled());
    EXPECT_EQ(window.mpVideoFormatLabel->styleSheet().toStdString(), "color:rgb(221,186,7)");

    // The same supported format again changes nothing, and a refused one is still refused.
    ASSERT_TRUE(window.Invoke("SetDeviceCaptureVideoFormat", Q_ARG(QString, supported)));
    EXPECT_TRUE(window.mpRecordButton->isEnabled());
    ASSERT_TRUE(
        window.Invoke("SetDeviceCaptureVideoFormat", Q_ARG(QString, QStringLiteral("2048x1080p 24.00"))));
    EXPECT_FALSE(window.mCaptureAllowed);
    EXPECT_FALSE(window.mpRecordButton->isEnabled());
}

TEST_F(SkirvandelCamera, RecordFollowsTheFormatsAllowanceAndTheCameraControlWithTheCameraThere)
{
    Window window;
    ASSERT_TRUE(WaitFor([&] { return window.EngineFileWriter() != nullptr; }, cDeviceWaitMs));
    ModalCloser closer;
    EXPECT_TRUE(window.mpRecordButton->isEnabled());
    EXPECT_TRUE(window.mpStopButton->isEnabled());

    // Recording by hand is offered for the camera's formats only, and only while the user drives it.
    ASSERT_TRUE(
        window.Invoke("SetDeviceCaptureVideoFormat", Q_ARG(QString, QStringLiteral("1920x1080p 23.98"))));
    EXPECT_EQ(closer.Titles(), QStringList{QStringLiteral("Unsupported Format")});
    EXPECT_FALSE(window.mpRecordButton->isEnabled());
    EXPECT_FALSE(window.mpStopButton->isEnabled());
    ASSERT_TRUE(
        window.Invoke("SetDeviceCaptureVideoFormat", Q_ARG(QString, QStringLiteral("3840x2160p 29.97"))));
    EXPECT_TRUE(window.mpRecordButton->isEnabled());
    EXPECT_TRUE(window.mpStopButton->isEnabled());

    window.mpCameraControlChoice->setCurrentIndex(1);
    EXPECT_FALSE(window.mpRecordButton->isEnabled());
    EXPECT_FALSE(window.mpStopButton->isEnabled());
    window.mpCameraControlChoice->setCurrentIndex(0);
    EXPECT_TRUE(window.mpRecordButton->isEnabled());
    EXPECT_TRUE(window.mpStopButton->isEnabled());
}

TEST_F(SkirvandelCamera, AClipWhoseFolderCannotBeMadeStopsTheRecording)
{
    // A record folder so deep that no clip folder's path fits under it: the system refuses every name the
    // engine tries, to root as to anyone.
    const QString deep = FolderOfLength(mRecordFolder, 4094);
    ASSERT_EQ(deep.size(), 4094);
    ASSERT_TRUE(QDir().mkpath(deep));
    StoreFolders({deep}, 0);

    Window window;
    window.fakeFreeSpace = 500.0;
    ASSERT_TRUE(WaitFor([&] { return window.EngineFileWriter() != nullptr; }, cDeviceWaitMs));
    ASSERT_TRUE(window.Invoke("Record"));
    ASSERT_EQ(window.StatusText(), cRecordingText);

    // The window does not say Recording while nothing is written: the recording stops and the failure
    // stands.
    ASSERT_TRUE(WaitFor([&] { return window.StatusText() == cPreviewingText; }, cClipWaitMs))
        << "still " << window.StatusText().toStdString() << ", "
        << window.mpFreeSpaceLabel->toolTip().toStdString();
    EXPECT_FALSE(window.EngineRecording());
    const QStringList reports =
        DebugLines::All().filter(QStringLiteral("\"Cannot Create Clip Folder %1/").arg(deep));
    EXPECT_EQ(reports.size(), 1) << DebugLines::All().join('\n').toStdString();
    EXPECT_TRUE(window.mpFreeSpaceLabel->toolTip().contains(
        QStringLiteral("Cannot Create Clip Folder %1/").arg(deep)));
    ASSERT_TRUE(window.Invoke("UpdateTimer"));
    EXPECT_TRUE(window.mpFreeSpaceLabel->toolTip().contains(QStringLiteral("Cannot Create Clip Folder")));
    EXPECT_TRUE(ClipFolders(deep).isEmpty());
}
