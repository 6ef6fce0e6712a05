// The window with the simulated recorder carrying a Canon camera (EKV_SIM_DEVICES=ZefraQuad): quitting
// in the middle of a clip leaves the clip description and the audio complete.

#include "tests/applications/skirvandel/SkirvandelTestTools.h"
#include "tests/ekvstuff/EKVTestDirectory.h"

#include <memory>

using namespace SkirvandelTest;

namespace
{
constexpr int cDeviceWaitMs = 60000;
constexpr int cClipWaitMs = 120000;
} // namespace

TEST(SkirvandelRecorder, QuittingDuringARecordingCompletesTheClipDescriptionAndTheAudio)
{
    ASSERT_EQ(SimulatedDevices(), "ZefraQuad");
    ClearSettings();
    EKVTestDirectory folders;
    const QString recordFolder = QString::fromStdString(folders.File("record"));
    QDir().mkpath(recordFolder);
    StoreFolders({recordFolder}, 0);

    auto window = std::make_unique<Window>();
    EXPECT_EQ(window->mDeviceKind, Skirvandel::kDeviceRecorder);
    EXPECT_EQ(window->Entries(window->mpCameraControlChoice),
              (QStringList{QStringLiteral("None"), QStringLiteral("Canon C500")}));
    EXPECT_EQ(window->Entries(window->mpVideoFileType), QStringList{QStringLiteral("Canon RMF")});
    ASSERT_TRUE(WaitFor([&] { return window->EngineFileWriter() != nullptr; }, cDeviceWaitMs));
    ASSERT_TRUE(window->Invoke("Record"));
    const QString clip = WaitForClip(recordFolder, QStringLiteral("*.RMF"), 3, cClipWaitMs);
    ASSERT_FALSE(clip.isEmpty()) << "no clip of three frames from the recorder";
    EXPECT_FALSE(QFileInfo::exists(clip + QStringLiteral("/CLIPINFO.XML"))) << "written when the clip ends";

    window.reset();

    ExpectCompleteWav(clip);
    QFile description(clip + QStringLiteral("/CLIPINFO.XML"));
    ASSERT_TRUE(description.open(QIODevice::ReadOnly));
    const QByteArray xml = description.readAll();
    EXPECT_TRUE(xml.trimmed().endsWith('>')) << xml.right(200).toStdString();
    const EKVTestTool::Result lint =
        EKVTestTool::Run({"xmllint", "--noout", "CLIPINFO.XML"}, clip.toStdString());
    ASSERT_TRUE(lint.started) << lint.problem;
    EXPECT_EQ(lint.exitCode, 0) << lint.err;
}
