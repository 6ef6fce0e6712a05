// The program itself, started as a process on its own virtual X server with the simulated recorder,
// whose camera starts a clip by itself: a termination signal in the middle of the clip ends the program
// as closing its window does.

#include "tests/applications/skirvandel/SkirvandelTestTools.h"
#include "tests/ekvstuff/EKVTestDirectory.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <csignal>
#include <string>
#include <vector>

using namespace SkirvandelTest;

namespace
{
constexpr int cStartMs = 60000;
constexpr int cClipWaitMs = 180000;
constexpr qint64 cRmfFrameBytes = 65536 + 11209440;
// Sample frames of audio a frame at 23.98 frames a second.
constexpr uint32_t cSamplesPerFrame = 2002;

// A virtual X server on a display of its choosing, stopped with the object.
class VirtualDisplay
{
public:
    VirtualDisplay()
    {
        mServer.start(QStringLiteral("Xvfb"),
                      {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                       QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                       QStringLiteral("tcp")});
        if (!mServer.waitForStarted(cStartMs))
        {
            return;
        }
        // The server writes its display number once it accepts clients.
        WaitFor([&] { return mServer.canReadLine() || mServer.state() != QProcess::Running; }, cStartMs);
        const QByteArray line = mServer.readLine().trimmed();
        if (!line.isEmpty())
        {
            mDisplay = QStringLiteral(":") + QString::fromLatin1(line);
        }
    }
    ~VirtualDisplay()
    {
        mServer.terminate();
        mServer.waitForFinished(cStartMs);
    }
    const QString& display() const { return mDisplay; }

private:
    QProcess mServer;
    QString mDisplay;
};
} // namespace

TEST(SkirvandelProgram, ATerminationSignalEndsTheProgramAsClosingTheWindowDoes)
{
    const char* program = std::getenv("SKIRVANDEL_PROGRAM");
    ASSERT_NE(program, nullptr) << "the test's CTest entry names the program";
    VirtualDisplay display;
    ASSERT_FALSE(display.display().isEmpty()) << "no virtual X server";

    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP})
    {
        SCOPED_TRACE(signalNumber);
        EKVTestDirectory home;
        const QString recordFolder = QString::fromStdString(home.File("record"));
        const QString configHome = QString::fromStdString(home.File("config"));
        QDir().mkpath(recordFolder);
        const QString settingsFile = configHome + QStringLiteral("/ekv/Skirvandel.conf");
        {
            // The user's record folder and the camera in control; nothing else is stored yet.
            QSettings settings(settingsFile, QSettings::IniFormat);
            settings.setValue(QStringLiteral("NumRecordWorkingFolders"), 1);
            settings.beginWriteArray(QStringLiteral("RecordFolders"));
            settings.setArrayIndex(0);
            settings.setValue(QStringLiteral("RecordFolderName"), recordFolder);
            settings.endArray();
            settings.setValue(QStringLiteral("CurrentRecordFolderIndex"), 0);
            settings.setValue(QStringLiteral("CameraControlIndex"), 1);
            settings.sync();
        }

        QProcess recorder;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display.display());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
        environment.insert(QStringLiteral("HOME"), QString::fromStdString(home.Path()));
        environment.insert(QStringLiteral("EKV_SIM_DEVICES"), QStringLiteral("ZefraQuad:record=1-600"));
        recorder.setProcessEnvironment(environment);
        recorder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        recorder.setStandardOutputFile(QProcess::nullDevice());
        recorder.start(QString::fromLocal8Bit(program), {});
        ASSERT_TRUE(recorder.waitForStarted(cStartMs));

        const QString clip = WaitForClip(recordFolder, QStringLiteral("*.RMF"), 3, cClipWaitMs);
        if (clip.isEmpty())
        {
            recorder.kill();
            recorder.waitForFinished(cStartMs);
            FAIL() << "the camera's clip did not start";
        }
        ASSERT_EQ(::kill(static_cast<pid_t>(recorder.processId()), signalNumber), 0);
        ASSERT_TRUE(recorder.waitForFinished(cClipWaitMs)) << "the program did not end";
        EXPECT_EQ(recorder.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(recorder.exitCode(), 0);

        // Every frame file is whole, the description counts them and the audio lasts as long as they do.
        const QStringList frames = QDir(clip).entryList({QStringLiteral("*.RMF")}, QDir::Files, QDir::Name);
        ASSERT_GE(frames.size(), 3);
        for (const QString& frame : frames)
        {
            EXPECT_EQ(QFileInfo(clip + "/" + frame).size(), cRmfFrameBytes) << frame.toStdString();
        }
        ASSERT_NO_FATAL_FAILURE(ExpectClipInfoCountsFrames(clip, frames.size()));
        ExpectCompleteWav(clip);
        const EKVTestTool::Result sox = EKVTestTool::Run({"sox", "--i", "00000001.wav"}, clip.toStdString());
        EXPECT_NE(EKVTestTool::Value(sox.out, "Duration", ':')
                      .find(std::to_string(frames.size() * cSamplesPerFrame) + " samples"),
                  std::string::npos)
            << sox.out;

        // The settings were saved on the way out: what the session chose, and what it left as it was.
        QSettings saved(settingsFile, QSettings::IniFormat);
        EXPECT_TRUE(saved.contains(QStringLiteral("StopOnDrop")));
        EXPECT_EQ(saved.value(QStringLiteral("CameraControlIndex")).toInt(), 1);
        EXPECT_EQ(saved.value(QStringLiteral("NumRecordWorkingFolders")).toInt(), 1);
        EXPECT_EQ(saved.value(QStringLiteral("RecordFolders/1/RecordFolderName")).toString(), recordFolder);
    }
}
