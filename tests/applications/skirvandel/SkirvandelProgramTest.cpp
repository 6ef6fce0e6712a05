// The program itself, started as a process on its own virtual X server with the simulated recorder,
// whose camera starts a clip by itself: a termination signal in the middle of the clip ends the program
// as closing its window does.

#include "tests/applications/skirvandel/SkirvandelTestTools.h"
#include "tests/ekvstuff/EKVTestDirectory.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <csignal>
#include <string>
#include <unistd.h>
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

// A home of the session's own: its record folder, and the settings the session starts from there, the
// user's record folder and the camera in control; nothing else is stored yet.
struct SessionHome
{
    SessionHome()
    {
        QDir().mkpath(recordFolder);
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

    EKVTestDirectory home;
    const QString recordFolder = QString::fromStdString(home.File("record"));
    const QString configHome = QString::fromStdString(home.File("config"));
    const QString settingsFile = configHome + QStringLiteral("/ekv/Skirvandel.conf");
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
        const SessionHome session;

        QProcess recorder;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display.display());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), session.configHome);
        environment.insert(QStringLiteral("HOME"), QString::fromStdString(session.home.Path()));
        environment.insert(QStringLiteral("EKV_SIM_DEVICES"), QStringLiteral("ZefraQuad:record=1-600"));
        recorder.setProcessEnvironment(environment);
        recorder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        recorder.setStandardOutputFile(QProcess::nullDevice());
        recorder.start(QString::fromLocal8Bit(program), {});
        ASSERT_TRUE(recorder.waitForStarted(cStartMs));

        const QString clip = WaitForClip(session.recordFolder, QStringLiteral("*.RMF"), 3, cClipWaitMs);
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
        QSettings saved(session.settingsFile, QSettings::IniFormat);
        EXPECT_TRUE(saved.contains(QStringLiteral("StopOnDrop")));
        EXPECT_EQ(saved.value(QStringLiteral("CameraControlIndex")).toInt(), 1);
        EXPECT_EQ(saved.value(QStringLiteral("NumRecordWorkingFolders")).toInt(), 1);
        EXPECT_EQ(saved.value(QStringLiteral("RecordFolders/1/RecordFolderName")).toString(),
                  session.recordFolder);
    }
}

namespace
{
// Every process that carries the mark in its environment: the launch script, the program and the X server
// the script started.
QStringList MarkedProcesses(const QByteArray& mark)
{
    QStringList found;
    for (const QFileInfo& entry :
         QDir(QStringLiteral("/proc")).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
    {
        bool isNumber = false;
        entry.fileName().toInt(&isNumber);
        if (!isNumber)
        {
            continue;
        }
        QFile environ(entry.absoluteFilePath() + QStringLiteral("/environ"));
        if (!environ.open(QIODevice::ReadOnly))
        {
            continue;
        }
        if (environ.readAll().split('\0').contains(mark))
        {
            QFile command(entry.absoluteFilePath() + QStringLiteral("/cmdline"));
            command.open(QIODevice::ReadOnly);
            found << entry.fileName() + QStringLiteral(" ") +
                         QString::fromLocal8Bit(command.readAll()).replace(QChar(0), QChar(' '));
        }
    }
    return found;
}
} // namespace

// scripts/run builds the program and hands it to scripts/launch, which runs it on a virtual X server of
// its own when there is no display: Ctrl+C (SIGINT to the script's process group) and a kill of the script
// (SIGTERM) both end the program as closing its window does, and then the X server.
TEST(SkirvandelLaunch, InterruptOrTerminationClosesTheClipSavesTheSettingsAndLeavesNoProcess)
{
    const char* program = std::getenv("SKIRVANDEL_PROGRAM");
    const char* launch = std::getenv("SKIRVANDEL_LAUNCH");
    ASSERT_NE(program, nullptr) << "the test's CTest entry names the program";
    ASSERT_NE(launch, nullptr) << "the test's CTest entry names the launch script";

    struct Way
    {
        const char* name;
        bool toGroup;
        int signalNumber;
    };
    for (const Way& way : {Way{"Ctrl+C", true, SIGINT}, Way{"kill", false, SIGTERM}})
    {
        SCOPED_TRACE(way.name);
        const SessionHome session;
        const QByteArray mark = QByteArrayLiteral("SKIRVANDEL_LAUNCH_TEST=") +
                                QFileInfo(session.configHome).absoluteFilePath().toLocal8Bit();

        QProcess launcher;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), session.configHome);
        environment.insert(QStringLiteral("HOME"), QString::fromStdString(session.home.Path()));
        environment.insert(QStringLiteral("EKV_SIM_DEVICES"), QStringLiteral("ZefraQuad:record=1-600"));
        const int equals = mark.indexOf('=');
        environment.insert(QString::fromLocal8Bit(mark.left(equals)),
                           QString::fromLocal8Bit(mark.mid(equals + 1)));
        launcher.setProcessEnvironment(environment);
        launcher.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        launcher.setStandardOutputFile(QProcess::nullDevice());
        // A process group of its own, as a shell gives a command it starts: the terminal's Ctrl+C goes to
        // that group.
        launcher.setChildProcessModifier([] { ::setpgid(0, 0); });
        launcher.start(QString::fromLocal8Bit(launch), {QString::fromLocal8Bit(program)});
        ASSERT_TRUE(launcher.waitForStarted(cStartMs));
        const pid_t script = static_cast<pid_t>(launcher.processId());

        const QString clip = WaitForClip(session.recordFolder, QStringLiteral("*.RMF"), 3, cClipWaitMs);
        if (clip.isEmpty())
        {
            ::kill(-script, SIGKILL);
            launcher.waitForFinished(cStartMs);
            FAIL() << "the camera's clip did not start";
        }
        ASSERT_EQ(::kill(way.toGroup ? -script : script, way.signalNumber), 0);
        ASSERT_TRUE(launcher.waitForFinished(cClipWaitMs)) << "the script did not end";
        EXPECT_EQ(launcher.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(launcher.exitCode(), 0);

        // No process of the run is left: not the program, not its X server.
        QStringList left;
        EXPECT_TRUE(WaitFor(
            [&]
            {
                left = MarkedProcesses(mark);
                return left.isEmpty();
            },
            cStartMs))
            << left.join(QStringLiteral("\n")).toStdString();
        // Whatever was left is the test's own to end, so that it cannot record on after the test.
        for (const QString& process : left)
        {
            ::kill(static_cast<pid_t>(process.section(QLatin1Char(' '), 0, 0).toInt()), SIGKILL);
        }

        // The clip is closed: its description counts the frame files and the audio lasts as long as they do.
        const QStringList frames = QDir(clip).entryList({QStringLiteral("*.RMF")}, QDir::Files, QDir::Name);
        ASSERT_GE(frames.size(), 3);
        ASSERT_NO_FATAL_FAILURE(ExpectClipInfoCountsFrames(clip, frames.size()));
        ExpectCompleteWav(clip);
        const EKVTestTool::Result soxi = EKVTestTool::Run({"soxi", "-s", "00000001.wav"}, clip.toStdString());
        ASSERT_TRUE(soxi.started) << soxi.problem;
        EXPECT_EQ(soxi.out.substr(0, soxi.out.find_first_of("\r\n")),
                  std::to_string(frames.size() * cSamplesPerFrame));

        // The settings were saved on the way out, the session's choices with them.
        QSettings saved(session.settingsFile, QSettings::IniFormat);
        EXPECT_TRUE(saved.contains(QStringLiteral("StopOnDrop"))) << "written only when the window saves";
        EXPECT_EQ(saved.value(QStringLiteral("CameraControlIndex")).toInt(), 1);
        EXPECT_EQ(saved.value(QStringLiteral("RecordFolders/1/RecordFolderName")).toString(),
                  session.recordFolder);
    }
}

namespace
{
// scripts/launch with a stand-in X server and program of the test's own, so that what the script does
// about signals and its temporary files is seen whatever the program does. The stand-ins note in the log
// that they started, and run until they are ended; the server first gives the script the signal its
// environment names, if any, as a signal that comes while the server starts.
class LaunchScriptRun
{
public:
    LaunchScriptRun()
    {
        QDir().mkpath(bin());
        QDir().mkpath(temporary());
        WriteProgram(bin() + QStringLiteral("/Xvfb"), "echo server >>\"$LAUNCH_TEST_LOG\"\n"
                                                      "if [ -n \"${LAUNCH_TEST_SIGNAL:-}\" ]; then\n"
                                                      "  kill -s \"$LAUNCH_TEST_SIGNAL\" \"$PPID\"\n"
                                                      "fi\n"
                                                      "echo 99 >&3\n"
                                                      "exec 3>&-\n"
                                                      "exec sleep infinity\n");
        WriteProgram(program(), "echo program >>\"$LAUNCH_TEST_LOG\"\n"
                                "exec sleep infinity\n");
    }

    // Runs the script on the stand-in program until it ends; false if it did not end.
    bool Run(const QString& signalName, const QString& temporaryBase)
    {
        const char* launch = std::getenv("SKIRVANDEL_LAUNCH");
        EXPECT_NE(launch, nullptr) << "the test's CTest entry names the launch script";
        if (launch == nullptr)
        {
            return false;
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.insert(QStringLiteral("PATH"), bin() + QStringLiteral(":") + environment.value("PATH"));
        environment.insert(QStringLiteral("TMPDIR"), temporaryBase);
        environment.insert(QStringLiteral("LAUNCH_TEST_LOG"), log());
        environment.insert(QStringLiteral("LAUNCH_TEST_SIGNAL"), signalName);
        environment.insert(QString::fromLocal8Bit(mark.left(mark.indexOf('='))),
                           QString::fromLocal8Bit(mark.mid(mark.indexOf('=') + 1)));
        launcher.setProcessEnvironment(environment);
        launcher.setChildProcessModifier([] { ::setpgid(0, 0); });
        launcher.start(QString::fromLocal8Bit(launch), {program()});
        if (!launcher.waitForStarted(cStartMs))
        {
            return false;
        }
        if (launcher.waitForFinished(cStartMs))
        {
            return true;
        }
        ::kill(-static_cast<pid_t>(launcher.processId()), SIGKILL);
        launcher.waitForFinished(cStartMs);
        return false;
    }

    // The stand-ins that started, in the order they did.
    QStringList Started() const
    {
        QFile file(log());
        if (!file.open(QIODevice::ReadOnly))
        {
            return {};
        }
        return QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Every process of the run still there (none should be), ended here so that none outlives the test.
    QStringList Left() const
    {
        QStringList left;
        WaitFor(
            [&]
            {
                left = MarkedProcesses(mark);
                return left.isEmpty();
            },
            cStartMs);
        for (const QString& process : left)
        {
            ::kill(static_cast<pid_t>(process.section(QLatin1Char(' '), 0, 0).toInt()), SIGKILL);
        }
        return left;
    }

    QString temporary() const { return QString::fromStdString(directory.File("tmp")); }

    EKVTestDirectory directory;
    QProcess launcher;

private:
    static void WriteProgram(const QString& path, const char* body)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(QByteArrayLiteral("#!/bin/sh\n") + body);
        file.close();
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                            QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                            QFileDevice::ExeOther);
    }
    QString bin() const { return QString::fromStdString(directory.File("bin")); }
    QString program() const { return bin() + QStringLiteral("/program"); }
    QString log() const { return QString::fromStdString(directory.File("started")); }

    const QByteArray mark = QByteArrayLiteral("SKIRVANDEL_LAUNCH_TEST=") + directory.Path().c_str();
};
} // namespace

// A signal that comes before the program is running (here while the X server starts) is kept until the
// program has started and then handed on to it: the program ends by it, and only then does the X server
// end, rather than the script ending at once and the X server with it while the program starts.
TEST(SkirvandelLaunchScript, ASignalBeforeTheProgramRunsIsHandedOnOnceItHas)
{
    for (const auto& [name, signalNumber] :
         {std::pair{"INT", SIGINT}, std::pair{"TERM", SIGTERM}, std::pair{"HUP", SIGHUP}})
    {
        SCOPED_TRACE(name);
        LaunchScriptRun run;
        ASSERT_TRUE(run.Run(QString::fromLatin1(name), run.temporary())) << "the script did not end";
        EXPECT_EQ(run.launcher.exitStatus(), QProcess::NormalExit) << "the script ended by the signal itself";
        EXPECT_EQ(run.launcher.exitCode(), 128 + signalNumber) << "the program's end by the signal";
        EXPECT_EQ(run.Started().value(0), QStringLiteral("server"));
        EXPECT_EQ(run.Left(), QStringList());
        EXPECT_EQ(QDir(run.temporary()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList())
            << "the script's temporary files are removed";
    }
}

// Without its temporary directory the script starts neither the X server nor the program, and says why:
// the paths it would make there would otherwise name the file system's root.
TEST(SkirvandelLaunchScript, WithoutItsTemporaryDirectoryNothingStarts)
{
    LaunchScriptRun run;
    ASSERT_TRUE(run.Run(QString(), run.temporary() + QStringLiteral("/missing"))) << "the script did not end";
    EXPECT_EQ(run.launcher.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(run.launcher.exitCode(), 0);
    EXPECT_EQ(run.Started(), QStringList());
    EXPECT_TRUE(run.launcher.readAllStandardError().contains("temporary directory"));
    EXPECT_EQ(run.Left(), QStringList());
}
