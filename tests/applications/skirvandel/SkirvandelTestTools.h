#pragma once

#include "applications/skirvandel/Skirvandel.h"
#include "ekvinternal/gui/EkvComboBox.h"
#include "ekvinternal/gui/EkvElidedLabel.h"
#include "ekvinternal/gui/EkvPushButton.h"
#include "tests/ekvstuff/EKVTestTool.h"
#include "vlk4/utility/VLK4RecordRAW.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QSettings>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace SkirvandelTest
{
// The window with its parts in reach of the tests, and the free space of its destination under the test's
// control when the test sets one.
class Window : public Skirvandel
{
public:
    Window() : Skirvandel(nullptr, Qt::WindowFlags()) {}

    using Skirvandel::mCaptureAllowed;
    using Skirvandel::mDeviceIndex;
    using Skirvandel::mDeviceKind;
    using Skirvandel::mpAddFolderButton;
    using Skirvandel::mpAudioFileType;
    using Skirvandel::mpBufferLevelLabel;
    using Skirvandel::mpCameraControlChoice;
    using Skirvandel::mpCentralLayout;
    using Skirvandel::mpControlsFrame;
    using Skirvandel::mpDebugGroup;
    using Skirvandel::mpDestinationChoice;
    using Skirvandel::mpDeviceList;
    using Skirvandel::mpDeviceNameField;
    using Skirvandel::mpDurationLabel;
    using Skirvandel::mpEngine;
    using Skirvandel::mpFolderNameField;
    using Skirvandel::mpFreeSpaceLabel;
    using Skirvandel::mpPreview;
    using Skirvandel::mpRecordButton;
    using Skirvandel::mpRemoveFolderButton;
    using Skirvandel::mpStatusFrame;
    using Skirvandel::mpStatusText;
    using Skirvandel::mpStopButton;
    using Skirvandel::mpStopOnDrop;
    using Skirvandel::mpTimecodeLabel;
    using Skirvandel::mpVideoFileType;
    using Skirvandel::mpVideoFormatLabel;
    void AddFolder(const QString& path) { Skirvandel::AddRecordFolder(path); }
    using Skirvandel::EngineFileWriter;

    // Runs one of the window's slots by name, as a connection would.
    bool Invoke(const char* slot) { return QMetaObject::invokeMethod(this, slot, Qt::DirectConnection); }
    template <typename... Arguments> bool Invoke(const char* slot, Arguments... arguments)
    {
        return QMetaObject::invokeMethod(this, slot, Qt::DirectConnection, arguments...);
    }

    bool EngineRecording() const { return mpEngine != nullptr && mpEngine->mRecord.load(); }
    QString StatusText() const { return mpStatusText->text(); }
    QStringList Entries(const QComboBox* choice) const
    {
        QStringList entries;
        for (int i = 0; i < choice->count(); ++i)
        {
            entries << choice->itemText(i);
        }
        return entries;
    }

    std::optional<double> fakeFreeSpace;
    bool failFreeSpace = false;
    // The height of the screen the window is on, as the test sets it.
    std::optional<int> fakeScreenHeight;

protected:
    int AvailableScreenHeight() const override
    {
        return fakeScreenHeight ? *fakeScreenHeight : Skirvandel::AvailableScreenHeight();
    }

    bool QueryFreeSpace(const QString& path, double& freeSpace) override
    {
        if (failFreeSpace)
        {
            return false;
        }
        if (fakeFreeSpace)
        {
            freeSpace = *fakeFreeSpace;
            return true;
        }
        return Skirvandel::QueryFreeSpace(path, freeSpace);
    }
};

inline const QString cRecordingText = QStringLiteral("<font color=\"#B53931\">Recording</font>");
inline const QString cPreviewingText = QStringLiteral("<font color=\"#888888\">Previewing</font>");

// Answers every modal box and dialog that opens while it lives, so that nothing waits for a click: it
// notes the box's title and text and closes it, or hands the dialog to the test's own answer.
class ModalCloser : public QObject
{
public:
    struct Seen
    {
        QString className;
        QString title;
        QString text;
        QString informativeText;
        QStringList buttons;
    };

    explicit ModalCloser(std::function<bool(QWidget*)> answer = nullptr) : mAnswer(std::move(answer))
    {
        connect(&mTimer, &QTimer::timeout, this, &ModalCloser::Poll);
        mTimer.start(20);
    }

    const std::vector<Seen>& seen() const { return mSeen; }
    QStringList Titles() const
    {
        QStringList titles;
        for (const Seen& box : mSeen)
        {
            titles << box.title;
        }
        return titles;
    }

private:
    void Poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal == mLast)
        {
            return;
        }
        mLast = modal;
        Seen seen;
        seen.className = QString::fromLatin1(modal->metaObject()->className());
        seen.title = modal->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(modal))
        {
            seen.text = box->text();
            seen.informativeText = box->informativeText();
            for (QAbstractButton* button : box->buttons())
            {
                seen.buttons << button->text();
            }
        }
        mSeen.push_back(seen);
        if (mAnswer && mAnswer(modal))
        {
            return;
        }
        if (auto* box = qobject_cast<QMessageBox*>(modal); box != nullptr && box->defaultButton() != nullptr)
        {
            box->defaultButton()->click();
            return;
        }
        if (auto* dialog = qobject_cast<QDialog*>(modal))
        {
            dialog->reject();
            return;
        }
        modal->close();
    }

    std::function<bool(QWidget*)> mAnswer;
    QTimer mTimer;
    QPointer<QWidget> mLast;
    std::vector<Seen> mSeen;
};

// Collects the lines that the program writes to Qt's debug output.
class DebugLines
{
public:
    DebugLines() { sPrevious = qInstallMessageHandler(&DebugLines::Handler); }
    ~DebugLines() { qInstallMessageHandler(sPrevious); }

    static void Clear()
    {
        std::lock_guard<std::mutex> guard(Lock());
        Lines().clear();
    }
    static int Count(const QString& line)
    {
        std::lock_guard<std::mutex> guard(Lock());
        return static_cast<int>(Lines().count(line));
    }
    static QStringList All()
    {
        std::lock_guard<std::mutex> guard(Lock());
        return Lines();
    }

private:
    static void Handler(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (type == QtDebugMsg)
        {
            std::lock_guard<std::mutex> guard(Lock());
            Lines() << message;
        }
        if (sPrevious != nullptr)
        {
            sPrevious(type, context, message);
        }
    }
    static std::mutex& Lock()
    {
        static std::mutex lock;
        return lock;
    }
    static QStringList& Lines()
    {
        static QStringList lines;
        return lines;
    }

    static inline QtMessageHandler sPrevious = nullptr;
};

// The window's settings, emptied or filled before a window reads them.
inline QSettings Settings()
{
    return QSettings(QStringLiteral("ekv"), QStringLiteral("Skirvandel"));
}

// The record folders as the settings hold them, in list order.
inline QStringList StoredFolders()
{
    QSettings settings(QStringLiteral("ekv"), QStringLiteral("Skirvandel"));
    QStringList folders;
    const int count = settings.beginReadArray(QStringLiteral("RecordFolders"));
    for (int i = 0; i < count; ++i)
    {
        settings.setArrayIndex(i);
        folders << settings.value(QStringLiteral("RecordFolderName")).toString();
    }
    settings.endArray();
    return folders;
}

inline void ClearSettings()
{
    QSettings settings(QStringLiteral("ekv"), QStringLiteral("Skirvandel"));
    settings.clear();
    settings.sync();
}

inline void StoreFolders(const QStringList& folders, int current, int count = -1)
{
    QSettings settings(QStringLiteral("ekv"), QStringLiteral("Skirvandel"));
    settings.setValue(QStringLiteral("NumRecordWorkingFolders"), count < 0 ? folders.size() : count);
    settings.beginWriteArray(QStringLiteral("RecordFolders"));
    for (int i = 0; i < folders.size(); ++i)
    {
        settings.setArrayIndex(i);
        settings.setValue(QStringLiteral("RecordFolderName"), folders[i]);
    }
    settings.endArray();
    settings.setValue(QStringLiteral("CurrentRecordFolderIndex"), current);
    settings.sync();
}

// Runs the event loop until the condition holds or the time is up. The bound only keeps a broken program
// from hanging the test; nothing is measured.
inline bool WaitFor(const std::function<bool()>& condition, int milliseconds)
{
    return QTest::qWaitFor(condition, milliseconds);
}

// The clip folders made under a record folder.
inline QStringList ClipFolders(const QString& recordFolder)
{
    QStringList folders;
    for (const QFileInfo& entry :
         QDir(recordFolder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
    {
        folders << entry.absoluteFilePath();
    }
    return folders;
}

inline int CountFiles(const QString& folder, const QString& pattern)
{
    return static_cast<int>(QDir(folder).entryList({pattern}, QDir::Files).size());
}

// What a WAV file's header says against what the file holds.
struct WavCheck
{
    bool readable = false;
    uint32_t riffSize = 0;
    uint64_t fileSize = 0;
    uint32_t dataSize = 0;
    uint64_t dataOffset = 0;
};

inline uint32_t LittleU32(const std::string& bytes, size_t at)
{
    return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3])) << 24;
}

inline WavCheck ReadWav(const std::string& path)
{
    WavCheck check;
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    check.fileSize = bytes.size();
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
    {
        return check;
    }
    check.riffSize = LittleU32(bytes, 4);
    size_t at = 12;
    while (at + 8 <= bytes.size())
    {
        const uint32_t size = LittleU32(bytes, at + 4);
        if (bytes.compare(at, 4, "data") == 0)
        {
            check.dataSize = size;
            check.dataOffset = at + 8;
            check.readable = true;
            return check;
        }
        at += 8 + size + (size & 1u);
    }
    return check;
}

// A complete WAV file: its header counts every byte that follows it, and sox reads it as 48 kHz 16-bit
// stereo with audio in it.
inline void ExpectCompleteWav(const QString& clipFolder)
{
    const std::string path = (clipFolder + QStringLiteral("/00000001.wav")).toStdString();
    const WavCheck wav = ReadWav(path);
    ASSERT_TRUE(wav.readable) << path;
    EXPECT_GT(wav.dataSize, 0u) << path;
    EXPECT_EQ(wav.dataOffset + wav.dataSize, wav.fileSize) << "the data chunk's size must cover the file";
    EXPECT_EQ(static_cast<uint64_t>(wav.riffSize) + 8u, wav.fileSize) << "the RIFF size must cover the file";

    const EKVTestTool::Result info =
        EKVTestTool::Run({"sox", "--i", "00000001.wav"}, clipFolder.toStdString());
    ASSERT_TRUE(info.started) << info.problem;
    EXPECT_EQ(info.exitCode, 0) << info.err;
    EXPECT_EQ(EKVTestTool::Value(info.out, "Channels", ':'), "2");
    EXPECT_EQ(EKVTestTool::Value(info.out, "Sample Rate", ':'), "48000");
    EXPECT_EQ(EKVTestTool::Value(info.out, "Precision", ':'), "16-bit");
    const std::string samples = std::to_string(wav.dataSize / 4) + " samples";
    EXPECT_NE(EKVTestTool::Value(info.out, "Duration", ':').find(samples), std::string::npos) << info.out;
}

// The clip's description is well-formed XML, read by xmllint.
inline void ExpectWellFormedClipInfo(const QString& clipFolder)
{
    const EKVTestTool::Result lint =
        EKVTestTool::Run({"xmllint", "--noout", "CLIPINFO.XML"}, clipFolder.toStdString());
    ASSERT_TRUE(lint.started) << lint.problem;
    EXPECT_EQ(lint.exitCode, 0) << lint.err;
}

// The clip's description is well-formed and counts that many frame files, read by xmllint.
inline void ExpectClipInfoCountsFrames(const QString& clipFolder, qsizetype frames)
{
    ASSERT_NO_FATAL_FAILURE(ExpectWellFormedClipInfo(clipFolder));
    const EKVTestTool::Result count = EKVTestTool::Run(
        {"xmllint", "--xpath", "string(/*[local-name()='VideoClip']//*[local-name()='VideoFileCount'])",
         "CLIPINFO.XML"},
        clipFolder.toStdString());
    EXPECT_EQ(count.out.substr(0, count.out.find_first_of("\r\n")), std::to_string(frames));
}

// Waits until the clip's WAV file says in its header how long it is: the writer completes the header when
// the clip closes.
inline bool WaitForCompleteWav(const QString& clipFolder, int milliseconds)
{
    const std::string path = (clipFolder + QStringLiteral("/00000001.wav")).toStdString();
    return WaitFor(
        [&]
        {
            const WavCheck wav = ReadWav(path);
            return wav.readable && wav.dataSize > 0 && wav.dataOffset + wav.dataSize == wav.fileSize &&
                   static_cast<uint64_t>(wav.riffSize) + 8u == wav.fileSize;
        },
        milliseconds);
}

// Waits until one clip folder under the record folder holds at least that many files of the pattern, and
// gives that folder.
inline QString WaitForClip(const QString& recordFolder, const QString& pattern, int files, int milliseconds)
{
    QString found;
    WaitFor(
        [&]
        {
            for (const QString& clip : ClipFolders(recordFolder))
            {
                if (CountFiles(clip, pattern) >= files)
                {
                    found = clip;
                    return true;
                }
            }
            return false;
        },
        milliseconds);
    return found;
}

// The simulated devices of this test process, as the test's CTest entry set them.
inline std::string SimulatedDevices()
{
    const char* devices = std::getenv("EKV_SIM_DEVICES");
    return devices != nullptr ? devices : "(unset)";
}
} // namespace SkirvandelTest
