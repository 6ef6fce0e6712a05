// The window on a real X display (run under xvfb-run) with the simulated camera: once the camera streams,
// the status fields are filled, and a picture of the screen is left in the build tree's artefacts.

#include "tests/applications/skirvandel/SkirvandelTestTools.h"
#include "tests/ekvstuff/EKVTestDirectory.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

using namespace SkirvandelTest;

TEST(SkirvandelScreenshot, TheStatusFieldsFillFromTheCamera)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "runs on an X display";
    ASSERT_EQ(SimulatedDevices(), "Pemto");
    ClearSettings();
    EKVTestDirectory folders;
    StoreFolders({QString::fromStdString(folders.Path())}, 0);

    Window window;
    const bool filled = WaitFor(
        [&]
        {
            const QString name = window.mpDeviceNameField->text();
            return !name.isEmpty() && name != QStringLiteral("EKV DAVU") &&
                   !window.mpVideoFormatLabel->text().isEmpty() &&
                   window.mpTimecodeLabel->text() != QStringLiteral("00:00:00:00") &&
                   window.mpBufferLevelLabel->text().startsWith(QStringLiteral("Buffer Level "));
        },
        120000);

    // Let the window paint what it now holds before the screen is taken.
    window.repaint();
    QTest::qWait(500);
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QPixmap shot = screen->grabWindow(0);
    const QString path = QStringLiteral(EKV_ARTEFACT_DIR) + QStringLiteral("/skirvandel-window.png");
    QDir().mkpath(QStringLiteral(EKV_ARTEFACT_DIR));
    ASSERT_TRUE(shot.save(path, "PNG")) << path.toStdString();
    EXPECT_FALSE(QImage(path).isNull());

    ASSERT_TRUE(filled) << "device '" << window.mpDeviceNameField->text().toStdString() << "' format '"
                        << window.mpVideoFormatLabel->text().toStdString() << "' timecode '"
                        << window.mpTimecodeLabel->text().toStdString() << "'";
    EXPECT_EQ(window.mpVideoFormatLabel->text(), QStringLiteral("4096x2160p 23.98"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d[:;]\\d\\d$"))
                    .match(window.mpTimecodeLabel->text())
                    .hasMatch())
        << window.mpTimecodeLabel->text().toStdString();
}
