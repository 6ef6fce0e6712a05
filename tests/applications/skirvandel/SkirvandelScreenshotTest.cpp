// The window in its look on a real X display (run under xvfb-run), previewing the simulated device its
// CTest entry names: once the device streams, the status fields are filled and the preview view shows the
// device's picture in place of the splash image. A picture of the screen is left in the build tree's
// artefacts, one per device.

#include "ekvinternal/gui/EKVPreviewWidget.h"
#include "tests/applications/skirvandel/SkirvandelTestTools.h"
#include "tests/ekvstuff/EKVTestDirectory.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cstdlib>
#include <string>

using namespace SkirvandelTest;

namespace
{

// The share of pixels that differ between two pictures of the same size.
double ChangedShare(const QImage& before, const QImage& after)
{
    if (before.size() != after.size() || before.isNull())
    {
        return 1.0;
    }
    const QImage a = before.convertToFormat(QImage::Format_RGB32);
    const QImage b = after.convertToFormat(QImage::Format_RGB32);
    qint64 changed = 0;
    for (int y = 0; y < a.height(); y++)
    {
        const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); x++)
        {
            if (rowA[x] != rowB[x])
            {
                changed++;
            }
        }
    }
    return static_cast<double>(changed) / (static_cast<double>(a.width()) * a.height());
}

} // namespace

TEST(SkirvandelScreenshot, TheWindowPreviewsTheSimulatedDevice)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "runs on an X display";
    const std::string device = SimulatedDevices();
    ASSERT_TRUE(device == "Pemto" || device == "ZefraQuad") << device;
    ClearSettings();
    EKVTestDirectory folders;
    StoreFolders({QString::fromStdString(folders.Path())}, 0);

    Window window;
    window.show();
    // What the preview view shows before the first frame: the splash image. Frames reach the view through
    // the event loop, which has not run yet.
    const QImage splash = window.mpPreview->grab().toImage();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const bool filled = WaitFor(
        [&]
        {
            const QString name = window.mpDeviceNameField->text();
            return !name.isEmpty() && name != QStringLiteral("EKV DAVU") &&
                   !window.mpVideoFormatLabel->text().isEmpty() &&
                   window.mpTimecodeLabel->text() != QStringLiteral("00:00:00:00") &&
                   window.mpBufferLevelLabel->text().startsWith(QStringLiteral("Buffer Level ")) &&
                   // The engine tells the preview's timecode before its picture reaches the view.
                   ChangedShare(splash, window.mpPreview->grab().toImage()) > 0.5;
        },
        120000);

    // The window paints what it now holds and sends it to the display before the screen is taken: the
    // display answers the grab after the picture it was sent first.
    window.repaint();
    const QImage preview = window.mpPreview->grab().toImage();
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QPixmap shot = screen->grabWindow(0);
    const QString path = QStringLiteral(EKV_ARTEFACT_DIR) + QStringLiteral("/skirvandel-window-") +
                         QString::fromStdString(device) + QStringLiteral(".png");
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
    // The device's picture replaced the splash image over most of the view.
    EXPECT_EQ(splash.size(), preview.size());
    EXPECT_GT(ChangedShare(splash, preview), 0.5);
}
