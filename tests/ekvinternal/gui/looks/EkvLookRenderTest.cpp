/*
 * Builds a window of typical controls, renders it to images and checks chosen pixels and pixel
 * counts against the look in use. main() settles gLook before the application is built; the tests
 * read it to choose their expectations, and LookName() turns it into part of the picture names.
 * Each test gets its own panel from ShownPanel(), which shows the window and lets Qt process
 * events before anything is measured.
 */
#include "ekvinternal/gui/EkvApplication.h"
#include "ekvinternal/gui/EkvComboBox.h"
#include "ekvinternal/gui/EkvPushButton.h"
#include "ekvinternal/gui/EkvSegmentControl.h"
#include "ekvinternal/gui/EkvSlider.h"
#include "ekvinternal/gui/EkvSpinBox.h"
#include "ekvinternal/gui/EkvStyle.h"

#include "../EkvGuiTestTools.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QVBoxLayout>

#include <memory>

// A look dresses the window's kinds of controls; the pictures are kept as artefacts of the build.
namespace
{
// Only root owns anything. The other pointers refer to widgets inside its tree and must not be
// used once root is gone.
struct Panel
{
    std::unique_ptr<QWidget> root;
    QGroupBox* group = nullptr;
    QLabel* yellow = nullptr;
    EkvPushButton* record = nullptr;
};

Panel BuildPanel()
{
    Panel panel;
    // The controls sit in a main window's central widget, as in the program's window.
    std::unique_ptr<QMainWindow> window = std::make_unique<QMainWindow>();
    // Widgets made with plain new get their owner when they enter the window: setCentralWidget()
    // and the layouts reparent them, so deleting the window deletes them all.
    QWidget* central = new QWidget;
    window->setCentralWidget(central);
    QVBoxLayout* column = new QVBoxLayout(central);

    panel.group = new QGroupBox(QStringLiteral("Transport"));
    QGridLayout* grid = new QGridLayout(panel.group);
    EkvComboBox* choice = new EkvComboBox;
    choice->addItem(QStringLiteral("None"));
    choice->addItem(QStringLiteral("Canon C500"));
    grid->addWidget(new QLabel(QStringLiteral("Camera Control")), 0, 0);
    grid->addWidget(choice, 0, 1);
    QCheckBox* check = new QCheckBox(QStringLiteral("Stop on Dropped Frame"));
    check->setChecked(true);
    grid->addWidget(check, 1, 0, 1, 2);

    QFrame* controls = new QFrame;
    // Qt style sheets can select a widget by object name, as in QLabel#yellowText, so renaming a
    // control here can silently change how it is drawn.
    controls->setObjectName(QStringLiteral("controlsFrame"));
    QHBoxLayout* buttons = new QHBoxLayout(controls);
    panel.record = new EkvPushButton;
    panel.record->setObjectName(QStringLiteral("recordButton"));
    // On a button that is not checkable setChecked(true) does nothing, and the idle and recording
    // pictures would be the same.
    panel.record->setCheckable(true);
    EkvPushButton* stop = new EkvPushButton;
    stop->setObjectName(QStringLiteral("stopButton"));
    EkvPushButton* plus = new EkvPushButton;
    plus->setObjectName(QStringLiteral("plusButton"));
    EkvPushButton* minus = new EkvPushButton;
    minus->setObjectName(QStringLiteral("minusButton"));
    EkvPushButton* plain = new EkvPushButton(QStringLiteral("Choose"));
    for (QWidget* button :
         {static_cast<QWidget*>(panel.record), static_cast<QWidget*>(stop), static_cast<QWidget*>(plus),
          static_cast<QWidget*>(minus), static_cast<QWidget*>(plain)})
    {
        buttons->addWidget(button);
    }
    grid->addWidget(controls, 2, 0, 1, 2);
    column->addWidget(panel.group);

    QFrame* timecode = new QFrame;
    timecode->setObjectName(QStringLiteral("timecode"));
    QHBoxLayout* times = new QHBoxLayout(timecode);
    times->addWidget(new QLabel(QStringLiteral("FORMAT")));
    times->addWidget(new QLabel(QStringLiteral("00:00:00:00")));
    panel.yellow = new QLabel(QStringLiteral("00:00:12:05"));
    panel.yellow->setObjectName(QStringLiteral("yellowText"));
    // Large bold strokes leave pixels in the full text colour; thin text would be mostly blended
    // edges, which the yellow count could miss.
    panel.yellow->setFont(QFont(QStringLiteral("DejaVu Sans"), 14, QFont::Bold));
    times->addWidget(panel.yellow);
    column->addWidget(timecode);

    QLineEdit* name = new QLineEdit(QStringLiteral("A001C003"));
    name->setReadOnly(true);
    column->addWidget(name);
    EkvSlider* slider = new EkvSlider(Qt::Horizontal);
    slider->setRange(0, 100);
    slider->setTickInterval(25);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setValue(30);
    column->addWidget(slider);
    EkvSpinBox* spin = new EkvSpinBox;
    spin->setValue(3);
    column->addWidget(spin);
    EkvSegmentControl* segments = new EkvSegmentControl(nullptr, 70);
    segments->appendSegment(QStringLiteral("Video"));
    segments->appendSegment(QStringLiteral("Audio"));
    segments->appendSegment(QStringLiteral("Both"));
    column->addWidget(segments);

    window->resize(420, 440);
    // Only the pointer moves, not the window, so group, yellow and record stay valid. Deleting
    // through QWidget works because its destructor is virtual.
    panel.root = std::move(window);
    return panel;
}

// Stays slate when no --look argument is given.
EkvStyleLook gLook = EkvStyleLook_Slate;

const char* LookName()
{
    switch (gLook)
    {
    case EkvStyleLook_Grey:
        return "grey";
    case EkvStyleLook_Dark:
        return "dark";
    default:
        return "slate";
    }
}

Panel ShownPanel()
{
    Panel panel = BuildPanel();
    panel.root->show();
    // Sizes and positions are read right after this, so pending show and layout events have to be
    // handled first.
    QApplication::processEvents();
    return panel;
}

TEST(EkvLook, DressesTheControls)
{
    Panel panel = ShownPanel();
    const QImage image = EkvGuiTest::Render(*panel.root);
    // The pixel checks below make no sense on a null image, so the test stops here.
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image.save(
        EkvGuiTest::ArtefactDir() + QStringLiteral("/look-%1.png").arg(QLatin1String(LookName())), "PNG"));

    // Slate group boxes are rgb(30,30,30); a spot of the group box away from its controls shows it.
    const QPoint inGroup =
        panel.group->mapTo(panel.root.get(), QPoint(panel.group->width() - 4, panel.group->height() - 4));
    // The image is addressed in the window's coordinates, so the label's corner is mapped from its
    // own (0,0) to the root before its pixels are counted.
    const QRect yellow(panel.yellow->mapTo(panel.root.get(), QPoint(0, 0)), panel.yellow->size());
    const int yellowPixels = EkvGuiTest::CountPixels(
        image, yellow, [](QColor c) { return EkvGuiTest::Near(c, QColor(221, 186, 7), 8); });
    if (gLook == EkvStyleLook_Slate)
    {
        EXPECT_EQ(image.pixelColor(inGroup), QColor(30, 30, 30));
        // The duration label is written in the slate yellow, and the Record button is a 30 x 30 picture.
        EXPECT_GT(yellowPixels, 10);
        EXPECT_EQ(panel.record->size(), QSize(30, 30));
    }
    else
    {
        // The other looks must show neither slate sign: not its group box colour and not a single
        // pixel of its yellow.
        EXPECT_NE(image.pixelColor(inGroup), QColor(30, 30, 30));
        EXPECT_EQ(yellowPixels, 0);
    }
    if (gLook == EkvStyleLook_Dark)
    {
        // Dark group boxes run from (46,52,56) at the top to (28,33,37) at the bottom.
        const QColor low = image.pixelColor(inGroup);
        // The spot lies 4 pixels above the bottom edge, so the gradient has almost ended. In an
        // even gradient over 200 pixels, red, which falls by 18 in all, would have 18 x 4 / 200 =
        // 0.36 left; the tolerance of 6 covers that.
        EXPECT_TRUE(EkvGuiTest::Near(low, QColor(28, 33, 37), 6)) << qPrintable(low.name());
    }
}

TEST(EkvLook, RecordButtonStates)
{
    Panel panel = ShownPanel();
    const QImage idle = EkvGuiTest::Render(*panel.record);
    panel.record->setChecked(true);
    const QImage recording = EkvGuiTest::Render(*panel.record);
    // The button stays checked while disabled, so the last two pictures differ in the enabled
    // state alone.
    panel.record->setEnabled(false);
    const QImage disabled = EkvGuiTest::Render(*panel.record);
    const QString dir = EkvGuiTest::ArtefactDir();
    const QString look = QLatin1String(LookName());
    idle.save(dir + QStringLiteral("/%1-record-idle.png").arg(look), "PNG");
    recording.save(dir + QStringLiteral("/%1-record-checked.png").arg(look), "PNG");
    disabled.save(dir + QStringLiteral("/%1-record-disabled.png").arg(look), "PNG");
    // QImage compares contents, so one differing pixel is enough to pass.
    EXPECT_NE(idle, recording);
    EXPECT_NE(recording, disabled);
    if (gLook == EkvStyleLook_Slate)
    {
        // The checked image is the brighter red.
        const auto red = [](QColor c) { return c.red() > 200 && c.green() < 120 && c.blue() < 120; };
        // Counting over the whole picture avoids depending on where the red sits. A pixel of
        // (220,40,40) counts, while (190,30,30) does not, since red must be above 200.
        EXPECT_GT(EkvGuiTest::CountPixels(recording, recording.rect(), red),
                  EkvGuiTest::CountPixels(idle, idle.rect(), red));
    }
}
} // namespace

// Each run dresses the application in one look, as the program does at its start.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    {
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    }
    // GoogleTest removes its own flags from argv here, leaving the rest to the loop. Unknown
    // arguments are ignored, and the last --look wins.
    testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i)
    {
        const QByteArray argument(argv[i]);
        if (argument == "--look=grey")
        {
            gLook = EkvStyleLook_Grey;
        }
        else if (argument == "--look=dark")
        {
            gLook = EkvStyleLook_Dark;
        }
        else if (argument == "--look=slate")
        {
            gLook = EkvStyleLook_Slate;
        }
    }
    // gLook must be final by now: the application takes its look from it, and the tests later
    // judge the pictures by the same variable.
    EkvApplication application(argc, argv, gLook);
    return RUN_ALL_TESTS();
}
