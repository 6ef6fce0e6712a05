// The window on a machine without devices (EKV_SIM_DEVICES set and empty): its controls, settings, record
// folders, disk-space guard, keys and boxes. The engine runs, finds nothing and says so.

#include "applications/skirvandel/SkirvandelAbout.h"
#include "ekvinternal/gui/EKVPreviewWidget.h"
#include "tests/applications/skirvandel/SkirvandelTestTools.h"
#include "tests/ekvstuff/EKVTestDirectory.h"
#include "vlk4/utility/VLK4FileWriterRaw.h"

#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>

#include <memory>
#include <thread>

using namespace SkirvandelTest;

namespace
{
// The fixture gives each test its own message capture and its own folders, and starts it from
// empty settings. A window reads the settings as it is built, so a test stores what it needs first
// and builds the window after.
class SkirvandelWindow : public testing::Test
{
protected:
    // Runs before the test body. A fatal failure here keeps the body from running, so a wrong
    // environment shows up as one clear message and not as many odd ones.
    void SetUp() override
    {
        ASSERT_EQ(SimulatedDevices(), "") << "these tests run with no simulated device";
        // Settings outlive a window, since a later window reads back what an earlier one saved.
        // Without this, the folders and choices of one test would turn up in the next.
        ClearSettings();
        // Several tests expect an exact count of one logged line, which lines left from an earlier
        // test would upset.
        DebugLines::Clear();
    }

    // Makes the folder under the test's own directory and returns its path. Asking twice for the
    // same name gives the same folder, because mkpath also succeeds on one that exists.
    QString Folder(const std::string& name)
    {
        const QString path = QString::fromStdString(mFolders.File(name));
        QDir().mkpath(path);
        return path;
    }

    // A window whose destination is a fresh folder, recording when asked: with no device the engine has
    // no file writer and the window would refuse, so the engine, once it has given up, is given one that
    // writes nothing.
    std::unique_ptr<Window> WindowWithFolder(QString& folder)
    {
        // The path goes back through the parameter, because the return value is the window. It is
        // stored as the sole folder with index 0 before the window is built, so the window comes
        // up with it chosen.
        folder = Folder("record");
        StoreFolders({folder}, 0);
        auto window = std::make_unique<Window>();
        // The engine must have finished before its writer is replaced, or its run could still be
        // using that member. The checks in this helper are EXPECT and not ASSERT because a fatal
        // googletest assertion can stand only in a function that returns void.
        EXPECT_TRUE(WaitFor([&] { return window->mpEngine->isFinished(); }, 60000));
        window->mpEngine->mFileWriter = new VLK4FileWriterRaw(false, 2);
        // The engine's report that it found no device stands in the free-space label until a Record.
        QCoreApplication::sendPostedEvents();
        // The queued report has just been delivered, so this Record clears it. In the other order
        // the report would arrive later and overwrite the label in the middle of a test. The Stop
        // leaves the window idle, with its status at previewing.
        EXPECT_TRUE(window->Invoke("Record"));
        EXPECT_TRUE(window->Invoke("Stop"));
        return window;
    }

    // A window as WindowWithFolder leaves it, with 120 GB free, recording; the writer it records with.
    std::unique_ptr<Window> RecordingWindow(VLK4FileWriterRaw*& writer)
    {
        // The path is of no use here. The folder itself belongs to the fixture and stays after
        // this local is gone.
        QString folder;
        auto window = WindowWithFolder(folder);
        // Set before Record, so that the free space of the machine running the tests has no say in
        // whether the recording goes on.
        window->fakeFreeSpace = 120.0;
        // The pointer is handed out for emitting the writer's signals and gives the caller no
        // ownership. Callers check it for null before they use it.
        writer = window->EngineFileWriter();
        EXPECT_TRUE(window->Invoke("Record"));
        return window;
    }

    // The tests read the captured lines through static functions and do not name this object. As a
    // member it lives from before SetUp until after the test body.
    DebugLines mDebug;
    // The folders made by Folder() lie in this directory, which outlives the windows, since those
    // are locals of the test bodies.
    EKVTestDirectory mFolders;
};
} // namespace

// Looks at the window straight after construction, without waiting for the engine, so these are
// the values the constructor leaves.
TEST_F(SkirvandelWindow, StartsWithItsControlsInPlaceAndSaysThatThereIsNoDevice)
{
    Window window;
    // With no device to preview, the status says so from the start, and Record waits for a device; with
    // nothing recording there is nothing to stop.
    EXPECT_EQ(window.StatusText(), QStringLiteral("<font color=\"#888888\">No Device Present</font>"));
    EXPECT_FALSE(window.mpRecordButton->isEnabled());
    EXPECT_FALSE(window.mpStopButton->isEnabled());
    EXPECT_EQ(window.mpTimecodeLabel->text(), QStringLiteral("00:00:00:00"));
    EXPECT_EQ(window.mpDurationLabel->text(), QStringLiteral("00:00:00:00"));
    EXPECT_EQ(window.mpDurationLabel->objectName(), QStringLiteral("yellowText"));
    EXPECT_EQ(window.mpVideoFormatLabel->text(), QString());
    // The label is still empty but already has the colour of a format that may be recorded. A
    // refused format turns it to rgb(152,29,29).
    EXPECT_EQ(window.mpVideoFormatLabel->styleSheet(), QStringLiteral("color:rgb(221,186,7)"));
    // The widgets are looked up by object name because style sheets select by it, as
    // QFrame#statusLabelFrame does below. Renaming one would drop its styling without a compile
    // error.
    for (const char* name : {"transport", "statusLabelFrame", "timecode", "controlsFrame", "recordButton",
                             "stopButton", "plusButton", "minusButton"})
    {
        EXPECT_NE(window.findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
    }
    // The text is compared exactly, so even the runs of spaces inside the style sheet count. The
    // literals are joined by the compiler into one string.
    EXPECT_EQ(
        window.mpStatusFrame->styleSheet(),
        QStringLiteral("QFrame#statusLabelFrame {border-image:  none;border-left:   1px solid "
                       "rgb(24,24,24);border-right:  1px solid rgb(24,24,24);border-top:    1px solid "
                       "rgb(24,24,24);border-bottom: 1px solid rgb(25,25,25);border-radius: "
                       "4px;background-color:   qlineargradient(x1:0, y1:0, x2:0, y2:1,stop:0 rgb(34,34,34), "
                       "stop:1 rgb(23,23,23));}"));
    EXPECT_TRUE(window.mpControlsFrame->styleSheet().contains(QStringLiteral("background-color: qlinear")));
    EXPECT_EQ(window.Entries(window.mpAudioFileType), QStringList{QStringLiteral("WAV")});
    EXPECT_EQ(window.mpRecordButton->toolTip(), QStringLiteral("Record"));
    // Without focus the button cannot be pressed by accident with the space bar.
    EXPECT_EQ(window.mpRecordButton->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(window.mpStopButton->toolTip(), QStringLiteral("Stop"));
    // The hidden debug group is also out of the layout, where indexOf gives -1 for a widget it
    // does not hold. The Ctrl+Shift+D test depends on this starting state.
    EXPECT_TRUE(window.mpDebugGroup->isHidden());
    EXPECT_EQ(window.mpCentralLayout->indexOf(window.mpDebugGroup), -1);
    EXPECT_TRUE(window.isVisible());

    const QList<QAction*> menus = window.menuBar()->actions();
    // The sizes are asserted before indexing, so a missing menu ends the test here and does not
    // read past the end of the list.
    ASSERT_EQ(menus.size(), 1);
    EXPECT_EQ(menus[0]->text(), QStringLiteral("&Help"));
    ASSERT_NE(menus[0]->menu(), nullptr);
    ASSERT_EQ(menus[0]->menu()->actions().size(), 1);
    EXPECT_EQ(menus[0]->menu()->actions()[0]->text(), QStringLiteral("About Skirvandel"));
}

// The first checks cover what the constructor settles at once. The engine's own report comes later
// from its run, so that one is waited for.
TEST_F(SkirvandelWindow, WithoutDevicesTheListIsEmptyAndTheEngineReportsZeroLocalDevice)
{
    Window window;
    EXPECT_EQ(window.mpDeviceList->count(), 0);
    EXPECT_EQ(window.mDeviceKind, Skirvandel::kDeviceOther);
    EXPECT_EQ(window.mDeviceIndex, 0);
    EXPECT_EQ(window.Entries(window.mpCameraControlChoice), QStringList{QStringLiteral("None")});
    EXPECT_EQ(window.mpVideoFileType->count(), 0);
    // isHidden tells whether the label itself was hidden, whatever the state of its parents.
    EXPECT_TRUE(window.mpTimecodeLabel->isHidden());
    EXPECT_EQ(window.mpDeviceNameField->text(), QString());
    ASSERT_NE(window.mpEngine, nullptr) << "the engine is started whether or not a device was listed";

    // The inner quotes belong to the logged line, since QDebug puts a QString in quotes when it
    // prints it. The expected texts in the other tests are written the same way.
    const QString report = QStringLiteral("\"Zero Local Device\" ->Error Number 2");
    EXPECT_TRUE(WaitFor([&] { return DebugLines::Count(report) == 1; }, 60000))
        << DebugLines::All().join('\n').toStdString();
}

// The status decides first and the list second. With status 2 the list is turned into entries, and
// with a failing status the list is ignored.
TEST(SkirvandelDeviceList, EntriesNameEachDeviceOrSayThatNoneCouldBeListed)
{
    const std::vector<NamedInstanceType> devices = {{"Pemto", 0, "127.0.0.1", "localhost"},
                                                    {"ZefraQuad", 3, "127.0.0.1", "localhost"}};
    EXPECT_EQ(Skirvandel::DeviceListEntries(2, devices),
              (QStringList{QStringLiteral("Pemto:0    localhost:127.0.0.1"),
                           QStringLiteral("ZefraQuad:3    localhost:127.0.0.1")}));
    // A good status with no devices gives an empty list and not the "No Boards Installed" line.
    // The status is not a count either, as 2 is passed here with two, none and one device.
    EXPECT_EQ(Skirvandel::DeviceListEntries(2, {}), QStringList());
    // Zero and 1 count as failures just as the negative values do, even though two devices are
    // passed along.
    for (EKVStatus failure : {-2, -16, 0, 1})
    {
        EXPECT_EQ(Skirvandel::DeviceListEntries(failure, devices),
                  QStringList{QStringLiteral("No Boards Installed")})
            << failure;
    }
    // Placeholders in a device's name are the name's own text.
    EXPECT_EQ(Skirvandel::DeviceListEntries(2, {{"X%1", 1, "a%2", "h%3"}}),
              QStringList{QStringLiteral("X%1:1    h%3:a%2")});
}

// The match is on the text and is case sensitive: "Pemto" and "DAVU" make a camera and "Zefra" a
// recorder, while the same words in lower case give kDeviceOther. Longer names such as "PemtoPPC"
// still match, and text that fits nothing, empty text included, is kDeviceOther.
TEST(SkirvandelDeviceList, TheKindComesFromTheEntryText)
{
    const std::pair<const char*, int32_t> cases[] = {
        {"Pemto:0    localhost:127.0.0.1", Skirvandel::kDeviceCamera},
        {"PemtoPPC:1    localhost:127.0.0.1", Skirvandel::kDeviceCamera},
        {"DAVU", Skirvandel::kDeviceCamera},
        {"ZefraQuad:0    localhost:127.0.0.1", Skirvandel::kDeviceRecorder},
        {"ZefraRack:0    localhost:127.0.0.1", Skirvandel::kDeviceRecorder},
        {"TrivakUltra:0    localhost:127.0.0.1", Skirvandel::kDeviceOther},
        {"pemto davu zefra", Skirvandel::kDeviceOther},
        {"No Boards Installed", Skirvandel::kDeviceOther},
        {"", Skirvandel::kDeviceOther},
    };
    for (const auto& [entry, kind] : cases)
    {
        EXPECT_EQ(Skirvandel::DeviceKindOf(QString::fromLatin1(entry)), kind) << entry;
    }
}

// Two windows in turn share the same settings: the first changes the folders and is destroyed, the
// second must come up as the first was left.
TEST_F(SkirvandelWindow, RecordFoldersAreAddedChosenAndRemembered)
{
    const QString first = Folder("first");
    const QString second = Folder("second");
    const QString third = Folder("third");
    {
        // This window lives in a scope of its own, so it is gone, and what it saves on its way out
        // is stored, before the settings are read below.
        Window window;
        // The closer must exist before the click, because the click does not return until the
        // modal dialog has been closed. Its function returns true once it has dealt with a dialog
        // and false for one it does not know.
        ModalCloser closer(
            [&](QWidget* modal)
            {
                auto* dialog = qobject_cast<QFileDialog*>(modal);
                if (dialog == nullptr)
                {
                    return false;
                }
                dialog->setDirectory(first);
                // The cast is needed because accept() is protected in QFileDialog but public in
                // QDialog. The call is virtual, so the file dialog's own accept still runs.
                static_cast<QDialog*>(dialog)->accept();
                return true;
            });
        // Connected after construction, so signals sent while the window was being built are not
        // in the spy.
        QSignalSpy told(&window, &Skirvandel::SetCaptureDirectory);
        window.mpAddFolderButton->click();
        ASSERT_EQ(closer.seen().size(), 1u);
        EXPECT_EQ(closer.seen()[0].title, QStringLiteral("Open Directory"));
        // The other two folders skip the dialog and go in directly, behind the one the dialog
        // added.
        window.AddFolder(second);
        window.AddFolder(third);
        EXPECT_EQ(window.Entries(window.mpDestinationChoice), (QStringList{first, second, third}));
        EXPECT_EQ(window.mpDestinationChoice->currentIndex(), 2) << "the folder added last is chosen";
        // The choice stands at 2, so this is a real change. A combo box set to the index it
        // already has emits no change signal, and nothing would be told.
        window.mpDestinationChoice->setCurrentIndex(0);
        ASSERT_FALSE(told.isEmpty());
        EXPECT_EQ(told.last().at(0).toString(), first) << "the engine is told the chosen folder";

        // Index 2 is the third folder, and removing it leaves first and second. Index 1 is then
        // picked explicitly, so the stored count must be 2 and the stored index 1, whatever the
        // box chose by itself after the removal.
        window.mpDestinationChoice->setCurrentIndex(2);
        window.mpRemoveFolderButton->click();
        window.mpDestinationChoice->setCurrentIndex(1);
        window.mpStopOnDrop->setChecked(true);
    }

    QSettings settings = Settings();
    // The count is of the folders that remain, not of the three that were added.
    EXPECT_EQ(settings.value(QStringLiteral("NumRecordWorkingFolders")).toUInt(), 2u);
    EXPECT_EQ(settings.value(QStringLiteral("CurrentRecordFolderIndex")).toInt(), 1);
    EXPECT_EQ(settings.value(QStringLiteral("StopOnDrop")).toBool(), true);
    EXPECT_EQ(settings.value(QStringLiteral("CameraControlIndex")).toInt(), 0);
    EXPECT_EQ(StoredFolders(), (QStringList{first, second}));

    // Built on the settings just checked, without clearing them, so its folders, choice and check
    // box can come from nowhere else.
    Window again;
    EXPECT_EQ(again.Entries(again.mpDestinationChoice), (QStringList{first, second}));
    EXPECT_EQ(again.mpDestinationChoice->currentIndex(), 1);
    EXPECT_TRUE(again.mpStopOnDrop->isChecked());
    // Both getters must give the path of the chosen entry, index 1, and not of the first in the
    // list.
    EXPECT_EQ(again.GetCurrentRecordDirectoryQString(), second);
    EXPECT_EQ(again.GetCurrentRecordDirectoryStdString(), second.toStdString());
}

// The stored count rules over the stored paths in one direction, and the limit rules over the
// count in the other.
TEST_F(SkirvandelWindow, TheStoredCountSaysHowManyFoldersThereAreUpToFifteen)
{
    const QString a = Folder("a");
    const QString b = Folder("b");
    // The third argument overrides the count: 3 are announced but two paths are stored. The
    // missing one is read as an empty string and becomes an empty entry.
    StoreFolders({a, b}, 0, 3);
    {
        // This window has to be gone before the next StoreFolders, or what it saves on its way out
        // would overwrite the new list.
        Window window;
        EXPECT_EQ(window.Entries(window.mpDestinationChoice), (QStringList{a, b, QString()}));
    }
    QStringList many;
    // Twenty folders exceed the limit, so the window must keep those at the front, in order, and
    // leave out the rest.
    for (int i = 0; i < 20; ++i)
    {
        many << Folder("many" + std::to_string(i));
    }
    StoreFolders(many, 0);
    Window window;
    EXPECT_EQ(window.Entries(window.mpDestinationChoice), many.mid(0, Skirvandel::kMaxRecordFolders));
}

// The stored index 4 lies past the single folder at index 0. The window then chooses nothing and
// does not fall back to the folder that exists.
TEST_F(SkirvandelWindow, ANonExistentCurrentFolderLeavesNoDestinationAndNoRecording)
{
    StoreFolders({Folder("only")}, 4);
    Window window;
    EXPECT_EQ(window.mpDestinationChoice->currentIndex(), -1);
    // The slot is called by hand, so the test need not wait for the timer's interval. It is named
    // by a string, so a renamed slot is noticed when the test runs and not when it compiles.
    ASSERT_TRUE(window.Invoke("UpdateTimer"));
    EXPECT_EQ(window.mpFreeSpaceLabel->text(),
              QStringLiteral("<font color=\"#B53931\">warning: no capture destination set!</font>"));

    ModalCloser closer;
    // The destination is checked before the device. There is no device here either, yet the answer
    // is the box about the folder and not the label's "no device present".
    ASSERT_TRUE(window.Invoke("Record"));
    ASSERT_EQ(closer.seen().size(), 1u);
    EXPECT_EQ(closer.seen()[0].title, QStringLiteral("Capture Destination Not Found"));
    EXPECT_EQ(
        closer.seen()[0].text,
        QStringLiteral("The specified capture destination can not be found or written to. Please select a "
                       "new capture destination and try capture again."));
    EXPECT_FALSE(window.EngineRecording());
    // The refused start leaves the status as it was, without passing through recording or
    // previewing.
    EXPECT_EQ(window.StatusText(), QStringLiteral("<font color=\"#888888\">No Device Present</font>"));
}

// The button and the camera take different ways in, Record and Stop against SetCaptureState, and
// both must end in the same engine flag.
TEST_F(SkirvandelWindow, RecordAndStopSetTheEngineFlagAndTheStatus)
{
    QString folder;
    auto window = WindowWithFolder(folder);
    ASSERT_TRUE(window->Invoke("Record"));
    EXPECT_TRUE(window->EngineRecording());
    EXPECT_EQ(window->StatusText(), cRecordingText);
    ASSERT_TRUE(window->Invoke("Stop"));
    EXPECT_FALSE(window->EngineRecording());
    EXPECT_EQ(window->StatusText(), cPreviewingText);

    ASSERT_TRUE(window->Invoke("SetCaptureState", Q_ARG(bool, true)));
    EXPECT_TRUE(window->EngineRecording()) << "the camera's start records";
    ASSERT_TRUE(window->Invoke("SetCaptureState", Q_ARG(bool, false)));
    EXPECT_FALSE(window->EngineRecording()) << "the camera's stop stops";
}

// Drives the guard through UpdateTimer with made-up amounts of free space. With no device there is
// no data rate, so the window uses fixed limits of 31.8 GB for two minutes and 15.9 GB for one.
TEST_F(SkirvandelWindow, DiskSpaceGuardTextsAndTheStopBelowOneGigabyte)
{
    // One step of the guard: the free space, whether a recording runs when the timer fires, the
    // label expected, and whether the recording is still running afterwards.
    struct Case
    {
        double freeSpace;
        bool recording;
        const char* text;
        bool stillRecording;
    };
    // The limits are strict: 31.8 gives no warning and 31.7 does, 15.9 is still "under 2 minutes",
    // and 1.0 goes on while 0.9 stops. The wording is "remaining" during a recording and
    // "available" otherwise. 120.04 shows the rounding to one decimal. The order of the rows
    // matters, since the last one expects the stop message left by the one before.
    const Case cases[] = {
        {120.04, false, "120.0 GB free for capture", false},
        {31.8, true, "31.8 GB free for capture", true},
        {31.7, false, "31.7 GB free for capture <font color=\"#B53931\"> [under 2 minutes available]</font>",
         false},
        {15.9, true, "15.9 GB free for capture <font color=\"#B53931\"> [under 2 minutes remaining]</font>",
         true},
        {15.0, true, "15.0 GB free for capture <font color=\"#B53931\"> [under 1 minute remaining]</font>",
         true},
        {1.0, false, "1.0 GB free for capture <font color=\"#B53931\"> [under 1 minute available]</font>",
         false},
        {0.9, false, "only 0.9 GB free for capture <font color=\"#B53931\">not enough space</font>", false},
        // The stop stands in the label until the next Record, after the guard's warning.
        {0.9, true,
         "only 0.9 GB free for capture <font color=\"#B53931\">not enough space</font><font "
         "color=\"#B53931\">; recording stopped: disk full</font>",
         false},
        {50.0, false, "<font color=\"#B53931\">recording stopped: disk full</font>", false},
    };
    QString folder;
    auto window = WindowWithFolder(folder);
    for (const Case& c : cases)
    {
        // The free space is still that of the previous row at this point. In the second 0.9 row
        // Record therefore starts with 0.9 GB free and succeeds, because it is the timer that
        // stops a recording for lack of space.
        ASSERT_TRUE(window->Invoke(c.recording ? "Record" : "Stop"));
        ASSERT_EQ(window->EngineRecording(), c.recording);
        window->fakeFreeSpace = c.freeSpace;
        ASSERT_TRUE(window->Invoke("UpdateTimer"));
        EXPECT_EQ(window->mpFreeSpaceLabel->text(), QString::fromLatin1(c.text)) << c.freeSpace;
        EXPECT_EQ(window->EngineRecording(), c.stillRecording) << c.freeSpace;
        EXPECT_EQ(window->StatusText(), c.stillRecording ? cRecordingText : cPreviewingText) << c.freeSpace;
    }

    // A volume that cannot be asked leaves the last text standing.
    ASSERT_TRUE(window->Invoke("Record"));
    // The Record before this has cleared the "disk full" message, so the label can show the 20.0
    // GB text that has to survive the failing query.
    window->fakeFreeSpace = 20.0;
    ASSERT_TRUE(window->Invoke("UpdateTimer"));
    window->failFreeSpace = true;
    ASSERT_TRUE(window->Invoke("UpdateTimer"));
    EXPECT_EQ(window->mpFreeSpaceLabel->text(),
              QStringLiteral(
                  "20.0 GB free for capture <font color=\"#B53931\"> [under 2 minutes remaining]</font>"));

    // The real volume: some number of gigabytes with one decimal.
    window->failFreeSpace = false;
    window->fakeFreeSpace.reset();
    ASSERT_TRUE(window->Invoke("Stop"));
    ASSERT_TRUE(window->Invoke("UpdateTimer"));
    // The number depends on the machine, so just its form is checked. "only" is optional for a
    // disk with under a gigabyte free, and the pattern is open at its end because a warning may
    // follow.
    EXPECT_TRUE(window->mpFreeSpaceLabel->text().contains(
        QRegularExpression(QStringLiteral("^(only )?[0-9]+\\.[0-9] GB free for capture"))))
        << window->mpFreeSpaceLabel->text().toStdString();
}

// The folder is removed behind the window's back, and a single tick of the timer must bring it
// back, without a box and without a Record.
TEST_F(SkirvandelWindow, AVanishedDestinationIsMadeAgainByTheTimer)
{
    QString folder;
    auto window = WindowWithFolder(folder);
    ASSERT_TRUE(QDir(folder).removeRecursively());
    // Without this check a removal that did nothing would let the test pass.
    ASSERT_FALSE(QFileInfo::exists(folder));
    ASSERT_TRUE(window->Invoke("UpdateTimer"));
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

// The key is pressed twice, first with nothing recording and then during a recording, so that the
// stop can be told from a mere change of text.
TEST_F(SkirvandelWindow, EscapeStopsARecordingAndBeforeOneChangesNothing)
{
    QString folder;
    auto window = WindowWithFolder(folder);
    window->activateWindow();
    // Keys bound as shortcuts act in the active window, and activation is asynchronous on most
    // platforms, so the test waits for it before sending keys.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

    // The helper's Record and Stop have left the status at previewing, and an Escape with nothing
    // to stop must leave it there.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(window->EngineRecording());
    EXPECT_TRUE(window->StatusText().contains(QStringLiteral("Previewing")));

    ASSERT_TRUE(window->Invoke("Record"));
    ASSERT_TRUE(window->EngineRecording());
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(window->EngineRecording());
    EXPECT_EQ(window->StatusText(), cPreviewingText);
}

// Showing the group adds it to the central layout and hiding it takes it out again, so both its
// visibility and its place are checked.
TEST_F(SkirvandelWindow, CtrlShiftDShowsAndHidesTheDebugGroup)
{
    Window window;
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Serves as the count without the group and also as the index the group must get: positions
    // start at zero, so an item added at the end has the old count as its index.
    const int items = window.mpCentralLayout->count();

    QTest::keyClick(&window, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(window.mpDebugGroup->isVisible());
    EXPECT_EQ(window.mpCentralLayout->count(), items + 1);
    EXPECT_EQ(window.mpCentralLayout->indexOf(window.mpDebugGroup), items);

    QTest::keyClick(&window, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(window.mpDebugGroup->isVisible());
    EXPECT_EQ(window.mpCentralLayout->count(), items);
    EXPECT_EQ(window.mpCentralLayout->indexOf(window.mpDebugGroup), -1);

    // Run while the group is hidden, so a shortcut that ignored Shift would make it appear.
    QTest::keyClick(&window, Qt::Key_D, Qt::ControlModifier);
    EXPECT_FALSE(window.mpDebugGroup->isVisible()) << "without Shift the key does nothing";
}

// This window offers the single entry "None" at index 0, so the three stored values are just past
// the end, far past it and negative. They all have to end at 0.
TEST_F(SkirvandelWindow, AStoredCameraControlThatThisDeviceLacksFallsBackToNone)
{
    for (int stored : {1, 7, -3})
    {
        // Cleared in each round, because the window of the round before saved its own settings
        // when it was destroyed.
        ClearSettings();
        // A temporary object is enough here: QSettings objects for the same store in one process
        // see each other's changes at once.
        Settings().setValue(QStringLiteral("CameraControlIndex"), stored);
        Window window;
        EXPECT_EQ(window.mpCameraControlChoice->currentIndex(), 0) << stored;
        EXPECT_FALSE(window.mpStopButton->isEnabled()) << stored << ": nothing records, nothing to stop";
        EXPECT_FALSE(window.mpRecordButton->isEnabled()) << stored << ": no device to record from";
    }
}

// The signal carries true when the camera is in control and false for "None".
TEST_F(SkirvandelWindow, CameraControlChoiceEnablesTheButtonsOnlyForNone)
{
    Window window;
    QSignalSpy told(&window, &Skirvandel::SetCameraControl);
    // Added by hand, since without a device the list holds nothing but "None" and there would be
    // no second entry to choose.
    window.mpCameraControlChoice->addItem(QStringLiteral("Camera"));
    window.mpCameraControlChoice->setCurrentIndex(1);
    EXPECT_FALSE(window.mpRecordButton->isEnabled());
    EXPECT_FALSE(window.mpStopButton->isEnabled());
    ASSERT_FALSE(told.isEmpty());
    EXPECT_TRUE(told.last().at(0).toBool());
    // The signal must go back to false, but the buttons stay disabled for reasons of their own,
    // which the messages name.
    window.mpCameraControlChoice->setCurrentIndex(0);
    EXPECT_FALSE(window.mpStopButton->isEnabled()) << "nothing records, nothing to stop";
    EXPECT_FALSE(window.mpRecordButton->isEnabled()) << "no device to record from";
    EXPECT_FALSE(told.last().at(0).toBool());
}

// The kind is set by hand to camera, which makes the window apply the camera's limits although no
// device is there.
TEST_F(SkirvandelWindow, AnUnsupportedCameraFormatWarnsOnceAndRefusesCapture)
{
    Window window;
    window.mDeviceKind = Skirvandel::kDeviceCamera;
    ModalCloser closer;
    const QString refused = QStringLiteral("1920x1080p 23.98");
    ASSERT_TRUE(window.Invoke("SetDeviceCaptureVideoFormat", Q_ARG(QString, refused)));
    // The device may report the same format again and again. The second report must not open
    // another box.
    ASSERT_TRUE(window.Invoke("SetDeviceCaptureVideoFormat", Q_ARG(QString, refused)));
    ASSERT_EQ(closer.seen().size(), 1u) << "the same format is warned about once";
    EXPECT_EQ(closer.seen()[0].title, QStringLiteral("Unsupported Format"));
    EXPECT_EQ(
        closer.seen()[0].text,
        QStringLiteral("Skirvandel does not support 1920x1080p 23.98 format with EKV DAVU at this time.\n\n"
                       "Supported formats are 4K/UHD geometries and frame rates at 30 FPS or less."));
    EXPECT_EQ(window.mpVideoFormatLabel->text(), refused);
    EXPECT_EQ(window.mpVideoFormatLabel->styleSheet(), QStringLiteral("color:rgb(152,29,29)"));
    EXPECT_FALSE(window.mpRecordButton->isEnabled());
    EXPECT_FALSE(window.mpStopButton->isEnabled());

    // A format needs both the size and the rate. "4096x2160p 59.94" fails on its rate and
    // "2048x1080p 24.00" on its size, while a psf format at 25.00 passes like a progressive one.
    const std::pair<const char*, bool> formats[] = {
        {"4096x2160p 23.98", true},  {"3840x2160p 29.97", true},   {"4096x2160p 30.00", true},
        {"4096x2160p 59.94", false}, {"3840x2160psf 25.00", true}, {"2048x1080p 24.00", false},
    };
    for (const auto& [format, allowed] : formats)
    {
        ASSERT_TRUE(
            window.Invoke("SetDeviceCaptureVideoFormat", Q_ARG(QString, QString::fromLatin1(format))));
        EXPECT_EQ(window.mCaptureAllowed, allowed) << format;
        EXPECT_FALSE(window.mpStopButton->isEnabled()) << format << ": nothing records, nothing to stop";
        EXPECT_FALSE(window.mpRecordButton->isEnabled()) << format << ": no device to record from";
    }
    // One box for the first format, one for 59.94 and one for 2048x1080 make three. The accepted
    // formats added none.
    EXPECT_EQ(closer.seen().size(), 3u);

    // On any other device every format records.
    window.mDeviceKind = Skirvandel::kDeviceRecorder;
    // It is the format refused at the start, so the kind alone makes the difference. The label's
    // colour returns to normal, and the box count stays at three.
    ASSERT_TRUE(window.Invoke("SetDeviceCaptureVideoFormat", Q_ARG(QString, refused)));
    EXPECT_TRUE(window.mCaptureAllowed);
    EXPECT_EQ(window.mpVideoFormatLabel->styleSheet(), QStringLiteral("color:rgb(221,186,7)"));
    EXPECT_EQ(closer.seen().size(), 3u);
}

// Calls the slots that the device's reports arrive at, and checks that each value lands in its own
// field.
TEST_F(SkirvandelWindow, StatusSlotsFillTheirFields)
{
    Window window;
    ASSERT_TRUE(window.Invoke("SetDeviceCaptureUnitName", Q_ARG(QString, QStringLiteral("Unit 7"))));
    // The clip's name goes to the field called mpFolderNameField.
    ASSERT_TRUE(window.Invoke("SetDeviceCaptureCurrentClipName", Q_ARG(QString, QStringLiteral("A001C002"))));
    ASSERT_TRUE(window.Invoke("SetDeviceCaptureTimeCode", Q_ARG(QString, QStringLiteral("01:02:03:04"))));
    ASSERT_TRUE(
        window.Invoke("SetDeviceCaptureRecordDuration", Q_ARG(QString, QStringLiteral("00:00:01:02"))));
    ASSERT_TRUE(window.Invoke("SetDeviceCaptureBufferLevel", Q_ARG(int, 12)));
    EXPECT_EQ(window.mpDeviceNameField->text(), QStringLiteral("Unit 7"));
    EXPECT_EQ(window.mpFolderNameField->text(), QStringLiteral("A001C002"));
    EXPECT_EQ(window.mpTimecodeLabel->text(), QStringLiteral("01:02:03:04"));
    EXPECT_EQ(window.mpDurationLabel->text(), QStringLiteral("00:00:01:02"));
    EXPECT_EQ(window.mpBufferLevelLabel->text(), QStringLiteral("Buffer Level 12"));
}

// Error number 0 stands for a dropped frame. It is logged either way, and the check box decides
// whether it also stops the recording.
TEST_F(SkirvandelWindow, ADroppedFrameStopsOnlyWhenAsked)
{
    QString folder;
    auto window = WindowWithFolder(folder);
    const QString drop = QStringLiteral("Frame Dropped after 5 Frames Written");
    ASSERT_TRUE(window->Invoke("Record"));
    ASSERT_TRUE(window->Invoke("SetDeviceCaptureError", Q_ARG(int, 0), Q_ARG(QString, drop)));
    // The box is not ticked yet, so the recording goes on and the log line is the trace checked
    // here.
    EXPECT_TRUE(window->EngineRecording());
    EXPECT_EQ(DebugLines::Count(QStringLiteral("\"Frame Dropped after 5 Frames Written\" ->Error Number 0")),
              1);

    window->mpStopOnDrop->setChecked(true);
    ASSERT_TRUE(window->Invoke("SetDeviceCaptureError", Q_ARG(int, 0), Q_ARG(QString, drop)));
    EXPECT_FALSE(window->EngineRecording());

    // Other numbers are only written down.
    ASSERT_TRUE(window->Invoke("Record"));
    // "Stop on drop" is still ticked, so this shows that the box applies to number 0 and not to
    // errors in general. The log prints 0x10000 in decimal, as 65536.
    ASSERT_TRUE(window->Invoke("SetDeviceCaptureError", Q_ARG(int, 0x10000),
                               Q_ARG(QString, QStringLiteral("Video DMA Failure"))));
    EXPECT_TRUE(window->EngineRecording());
    EXPECT_EQ(DebugLines::Count(QStringLiteral("\"Video DMA Failure\" ->Error Number 65536")), 1);
}

// Error number 6 ends the program: a box opens, its button quits the event loop, and the window's
// destruction saves the settings. Both kinds go through the same steps with different texts.
TEST_F(SkirvandelWindow, ALostDeviceShowsItsBoxQuitsAndTheSettingsAreSaved)
{
    // The device kind chosen by hand and the two texts its box must show.
    struct Case
    {
        int32_t kind;
        const char* text;
        const char* informative;
    };
    const Case cases[] = {
        {Skirvandel::kDeviceRecorder, "Device has been disconnected.\n",
         "Make sure Thunderbolt cable is connected.\n\nThen relauch Skirvandel.\n"},
        {Skirvandel::kDeviceCamera, "EKV DAVU has been disconnected or put into playback mode.\n",
         "Make sure your Thunderbolt cable is connected and the camera is NOT set to playback mode.\n\nThen "
         "relaunch Skirvandel.\n"},
    };
    for (const Case& c : cases)
    {
        ClearSettings();
        // A folder named after the kind, so the list saved in one round cannot be mistaken for
        // that of the other.
        const QString folder = Folder("lost" + std::to_string(c.kind));
        StoreFolders({folder}, 0);
        // Neither 0, the expected quit, nor 99, the guard's code, so a value that was not set
        // stands out.
        int exitCode = -1;
        // Declared outside the window's scope, because what it saw is checked after the window is
        // gone.
        ModalCloser closer;
        {
            Window window;
            window.mDeviceKind = c.kind;
            window.mpStopOnDrop->setChecked(true);
            // A timer of zero fires once exec() is running. The error has to come from inside the
            // loop, as quitting before exec() has no loop to end. With the window as context the
            // call is dropped if the window is destroyed first.
            QTimer::singleShot(0, &window,
                               [&window]
                               {
                                   window.Invoke(
                                       "SetDeviceCaptureError", Q_ARG(int, 6),
                                       Q_ARG(QString, QStringLiteral("Device connection terminated")));
                               });
            // Only keeps a broken quit from hanging the test.
            QTimer guard;
            guard.setSingleShot(true);
            QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
            guard.start(60000);
            // Returns when the box's button quits or when the guard fires. The scope then ends and
            // destroys the window, and the settings are read after that.
            exitCode = QApplication::exec();
        }
        EXPECT_EQ(exitCode, 0) << "the box's button quits the program";
        ASSERT_EQ(closer.seen().size(), 1u);
        const ModalCloser::Seen& box = closer.seen()[0];
        EXPECT_EQ(box.title, QStringLiteral("EKV Device Disconnected"));
        EXPECT_EQ(box.text, QString::fromLatin1(c.text));
        EXPECT_EQ(box.informativeText, QString::fromLatin1(c.informative));
        EXPECT_EQ(box.buttons, QStringList{QStringLiteral("Quit Skirvandel")});
        EXPECT_TRUE(Settings().value(QStringLiteral("StopOnDrop")).toBool())
            << "the window saved on the way out";
        EXPECT_EQ(StoredFolders(), QStringList{folder});
    }
}

// The values are copied while the box is open and checked after it has closed, when the dialog may
// no longer exist.
TEST_F(SkirvandelWindow, TheAboutBoxShowsIconNameAndVersion)
{
    Window window;
    // Starts as a text the box does not have. The empty title expected below then proves that the
    // function ran and read it.
    QString title = QStringLiteral("unseen");
    QStringList texts;
    QSize size;
    Qt::WindowFlags flags;
    bool icon = false;
    ModalCloser closer(
        [&](QWidget* modal)
        {
            if (qobject_cast<SkirvandelAbout*>(modal) == nullptr)
            {
                return false;
            }
            title = modal->windowTitle();
            size = modal->size();
            flags = modal->windowFlags();
            for (QLabel* label : modal->findChildren<QLabel*>())
            {
                // The labels are sorted by content: one with a picture is the icon, the others
                // carry text. Text and style are joined with a bar, so that one search checks both
                // on the same label.
                if (!label->pixmap().isNull())
                {
                    icon = label->pixmap().width() == 128;
                }
                else
                {
                    texts << label->text() + QStringLiteral("|") + label->styleSheet();
                }
            }
            // Lets the menu action below return, since it waits for the box to close.
            static_cast<QDialog*>(modal)->reject();
            return true;
        });
    const QList<QAction*> menus = window.menuBar()->actions();
    ASSERT_EQ(menus.size(), 1);
    // The action is triggered directly, without opening the menu on the screen.
    menus[0]->menu()->actions()[0]->trigger();
    ASSERT_EQ(closer.seen().size(), 1u);
    EXPECT_EQ(closer.seen()[0].className, QStringLiteral("SkirvandelAbout"));
    EXPECT_EQ(title, QString());
    EXPECT_EQ(size, QSize(350, 250));
    EXPECT_TRUE(flags.testFlag(Qt::Tool));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(icon) << "the application icon scaled to 128 pixels wide";
    EXPECT_TRUE(texts.contains(QStringLiteral("Skirvandel|font-weight: bold;font-size: 16px;")))
        << texts.join(',').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("2.0|font-size: 13px;"))) << texts.join(',').toStdString();
    // Two of the four texts are checked in full above. The count catches a label that is added or
    // lost.
    EXPECT_EQ(texts.size(), 4);
}

// The centre is taken from right() and bottom(), which in QRect are left + width - 1 and top +
// height - 1. The results are thus one less than halving the width and height would suggest.
TEST(SkirvandelPlacement, WidgetsAreCentredInARectangleOrOnlyWhenOutsideIt)
{
    QWidget widget;
    // Half of this size, 100 and 50, is what the expected positions subtract from the centre.
    widget.resize(200, 100);
    const QRect rect(0, 0, 1000, 800);
    // The right edge is 999 and the bottom 799, so the centre is (499, 399) after integer division
    // and the widget goes to (399, 349).
    ASSERT_TRUE(centerWidgetInRect(rect, &widget));
    EXPECT_EQ(widget.pos(), QPoint(499 - 100, 399 - 50)) << "right and bottom are the inclusive edges";

    // A rectangle that does not start at the origin: its right edge is 310 and its bottom 120, the
    // centre is (160, 70), and the widget goes to (60, 20). Leaving out the offset would show
    // here.
    ASSERT_TRUE(centerWidgetInRect(QRect(10, 20, 301, 101), &widget));
    EXPECT_EQ(widget.pos(), QPoint((10 + 310) / 2 - 100, (20 + 120) / 2 - 50));

    widget.move(30, 40);
    ASSERT_TRUE(centerWidgetInRectIfOutside(rect, &widget));
    EXPECT_EQ(widget.pos(), QPoint(30, 40)) << "inside: left alone";
    // Beyond the right edge of 999, so the widget is brought back to the same centred place as in
    // the first case.
    widget.move(5000, 40);
    ASSERT_TRUE(centerWidgetInRectIfOutside(rect, &widget));
    EXPECT_EQ(widget.pos(), QPoint(399, 349));

    // The four helpers take a null widget as a plain failure and return false without touching it.
    EXPECT_FALSE(centerWidgetInRect(rect, nullptr));
    EXPECT_FALSE(centerWidgetInRectIfOutside(rect, nullptr));
    EXPECT_FALSE(forceWindowOntoMainScreenIfOff(nullptr));
    EXPECT_FALSE(centerWindowInDesktop(nullptr));

    // The available area leaves out task bars and the like, so its left and top need not be zero.
    // The expected position therefore uses all four edges.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_TRUE(centerWindowInDesktop(&widget));
    EXPECT_EQ(widget.pos(),
              QPoint((screen.left() + screen.right()) / 2 - 100, (screen.top() + screen.bottom()) / 2 - 50));
}

TEST(SkirvandelPlacement, DirectoryHelpers)
{
    EKVTestDirectory directory;
    const QString path = QString::fromStdString(directory.Path());
    EXPECT_TRUE(doesDirectoryExist(path));
    EXPECT_TRUE(isDirectoryEmpty(path));
    // The stream is a temporary, closed at the end of this statement, so the file is on disk
    // before the next check. Its name starts with a dot, which a plain QDir listing would leave
    // out, yet the directory must count as not empty.
    std::ofstream(directory.File(".hidden")) << "x";
    EXPECT_FALSE(isDirectoryEmpty(path));
    EXPECT_FALSE(doesDirectoryExist(path + QStringLiteral("/missing")));
}

// A valid folder is stored, so the box about the destination does not come up and the refusal is
// about the device alone.
TEST_F(SkirvandelWindow, RecordWithNoDeviceIsRefusedAndTheFreeSpaceLabelSaysWhy)
{
    StoreFolders({Folder("record")}, 0);
    Window window;
    // The engine's report is waited for and delivered first, so it cannot replace the refusal
    // later in the test.
    ASSERT_TRUE(WaitFor([&] { return window.mpEngine->isFinished(); }, 60000));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(window.mpFreeSpaceLabel->text(),
              QStringLiteral("<font color=\"#B53931\">Zero Local Device</font>"));
    const QString refused = QStringLiteral("<font color=\"#B53931\">no device present: cannot record</font>");
    // The button's slot and the camera's must refuse alike. SCOPED_TRACE adds the slot's name to a
    // failure inside the loop.
    for (const char* start : {"Record", "SetCaptureState"})
    {
        SCOPED_TRACE(start);
        ASSERT_TRUE(std::string(start) == "Record" ? window.Invoke(start)
                                                   : window.Invoke(start, Q_ARG(bool, true)));
        EXPECT_FALSE(window.EngineRecording());
        EXPECT_NE(window.StatusText(), cRecordingText);
        EXPECT_EQ(window.mpFreeSpaceLabel->text(), refused);
        // With this much space the timer would normally write "120.0 GB free for capture", so a
        // refusal still in the label shows that it takes precedence.
        window.fakeFreeSpace = 120.0;
        ASSERT_TRUE(window.Invoke("UpdateTimer"));
        EXPECT_EQ(window.mpFreeSpaceLabel->text(), refused) << "the timer leaves the reason standing";
    }
}

// Errors of the engine and of the writer reach the same label, but a write failure of the running
// clip also stops the recording.
TEST_F(SkirvandelWindow, AWriteFailureStopsTheRecordingAndErrorsStandInTheFreeSpaceLabelUntilRecord)
{
    VLK4FileWriterRaw* writer = nullptr;
    auto window = RecordingWindow(writer);
    ASSERT_NE(writer, nullptr);

    // An engine error while recording is shown; the recording goes on.
    ASSERT_TRUE(window->Invoke("SetDeviceCaptureError", Q_ARG(int, 0x10000),
                               Q_ARG(QString, QStringLiteral("Video DMA Failure"))));
    EXPECT_TRUE(window->EngineRecording());
    EXPECT_EQ(window->mpFreeSpaceLabel->text(),
              QStringLiteral("<font color=\"#B53931\">Video DMA Failure</font>"));

    // The writer's failure of the clip being recorded stops it, as the low-disk guard would; both are the
    // clip's and stand together.
    const QString failure = QStringLiteral("Frame File Write Failure /record/A001C001/00000004.RMF");
    // Tells the writer that clip 1 is being recorded. The signal below names clip 1 as well, and
    // this match is what makes the failure stop the recording.
    writer->SetRecordingClip(1);
    // Emitted on the window's own thread, so it is handled before emit returns and the checks
    // below need no waiting.
    emit writer->clipOops(1, VLK4FileWriterRaw::kOopsWriteFailure, failure);
    EXPECT_FALSE(window->EngineRecording());
    EXPECT_EQ(window->StatusText(), cPreviewingText);
    // Errors of one clip are joined with "; " in the order they came, so the earlier DMA error
    // stays in front.
    const QString shown = QStringLiteral("<font color=\"#B53931\">Video DMA Failure; %1</font>").arg(failure);
    EXPECT_EQ(window->mpFreeSpaceLabel->text(), shown);
    EXPECT_EQ(DebugLines::Count(QStringLiteral("\"%1\" ->Error Number 65536").arg(failure)), 1);
    ASSERT_TRUE(window->Invoke("UpdateTimer"));
    EXPECT_EQ(window->mpFreeSpaceLabel->text(), shown);

    // The next Record clears it.
    ASSERT_TRUE(window->Invoke("Record"));
    // Record empties the label's errors and the timer writes the free space again, so both calls
    // are needed for the text below.
    ASSERT_TRUE(window->Invoke("UpdateTimer"));
    EXPECT_EQ(window->mpFreeSpaceLabel->text(), QStringLiteral("120.0 GB free for capture"));
    EXPECT_TRUE(window->EngineRecording());
}

// The number sent with a failure is compared with the clip being recorded. Clip 1 failing while
// clip 2 runs leaves the recording alone, and clip 2 failing stops it.
TEST_F(SkirvandelWindow, AFailureOfAClipThatHasEndedLeavesTheNextRecordingRunning)
{
    VLK4FileWriterRaw* writer = nullptr;
    auto window = RecordingWindow(writer);
    ASSERT_NE(writer, nullptr);

    // The writer writes behind the recording: a failure of the last clip arrives, on the writer's thread,
    // once the device records the next one. It is shown and logged, and the new recording goes on.
    writer->SetRecordingClip(2);
    const QString late = QStringLiteral("Can't Write /record/A001C001/CLIPINFO.XML: No space left on device");
    // From another thread the signal is queued for the window's thread, so the effect is waited
    // for. The join comes first because the lambda uses locals by reference.
    std::thread([&] { emit writer->clipOops(1, VLK4FileWriterRaw::kOopsWriteFailure, late); }).join();
    ASSERT_TRUE(WaitFor([&] { return window->mpFreeSpaceLabel->text().contains(late); }, 10000))
        << window->mpFreeSpaceLabel->text().toStdString();
    EXPECT_EQ(DebugLines::Count(QStringLiteral("\"%1\" ->Error Number 65536").arg(late)), 1);
    EXPECT_TRUE(window->EngineRecording());
    EXPECT_EQ(window->mpFreeSpaceLabel->text(),
              QStringLiteral("<font color=\"#B53931\">previous clip: %1</font>").arg(late))
        << "it reads as not this clip's";

    // Nor does a frame that clip lost stop it, with "Stop on Dropped Frame".
    window->mpStopOnDrop->setChecked(true);
    const QString gap = QStringLiteral("Frame Dropped after 7 Frames Written");
    // Number 0 is the dropped frame that the ticked box would act on, but it belongs to clip 1
    // while clip 2 is recording.
    std::thread([&] { emit writer->clipOops(1, 0, gap); }).join();
    // The log line is what tells that the report has been handled. Checking the recording earlier
    // would pass even if the stop were still on its way.
    ASSERT_TRUE(WaitFor(
        [&] { return DebugLines::Count(QStringLiteral("\"%1\" ->Error Number 0").arg(gap)) == 1; }, 10000));
    EXPECT_TRUE(window->EngineRecording());
    // Unticked again, so the stop expected next can come from the write failure alone.
    window->mpStopOnDrop->setChecked(false);

    // A failure of the clip being recorded, from the same thread, stops it.
    const QString now = QStringLiteral("Frame File Write Failure /record/A001C002/00000004.RMF");
    std::thread([&] { emit writer->clipOops(2, VLK4FileWriterRaw::kOopsWriteFailure, now); }).join();
    ASSERT_TRUE(WaitFor([&] { return !window->EngineRecording(); }, 10000));
    EXPECT_TRUE(window->mpFreeSpaceLabel->text().contains(now));
}

TEST(SkirvandelDeviceList, TheDataRateIsTheFramesAtTheFormatsRateAndTheAudio)
{
    // Camera: 4096 x 2160 samples of 12 bits, 13,271,040 bytes a frame. Recorder: 65,536 + 11,209,440 =
    // 11,274,976 bytes a frame. Audio: 48,000 x 2 x 2 = 192,000 bytes a second.
    const struct
    {
        int32_t kind;
        const char* format;
        double bytesPerSecond;
    } cases[] = {
        {Skirvandel::kDeviceCamera, "4096x2160p 30.00", 398323200.0},
        {Skirvandel::kDeviceCamera, "3840x2160p 23.98", 318431539.2},
        {Skirvandel::kDeviceRecorder, "4096x2160p 23.98", 270565924.48},
        {Skirvandel::kDeviceOther, "4096x2160p 30.00", 0.0},
        {Skirvandel::kDeviceCamera, "", 0.0},
        {Skirvandel::kDeviceCamera, "4096x2160p", 0.0},
    };
    for (const auto& c : cases)
    {
        // The products with 23.98 are not exact in binary, so a hundredth of a byte is allowed.
        EXPECT_NEAR(Skirvandel::CaptureBytesPerSecond(c.kind, QString::fromLatin1(c.format)),
                    c.bytesPerSecond, 0.01)
            << c.format;
    }
}

// A gigabyte is 10^9 bytes here: 398,323,200 x 120 seconds is 47.80 GB. The table steps just above
// and just below each limit, so 47.9 has no warning and 47.7 is under two minutes.
TEST_F(SkirvandelWindow, TheMinutesLeftComeFromTheDevicesDataRate)
{
    // Two and one minutes of the camera at 30 fps are 47.80 and 23.90 GB; of the recorder at 23.98 fps
    // 32.47 and 16.23 GB.
    struct Case
    {
        int32_t kind;
        const char* format;
        double freeSpace;
        // Null means that no warning is expected.
        const char* under;
    };
    const Case cases[] = {
        {Skirvandel::kDeviceCamera, "4096x2160p 30.00", 47.9, nullptr},
        {Skirvandel::kDeviceCamera, "4096x2160p 30.00", 47.7, "2 minutes"},
        {Skirvandel::kDeviceCamera, "4096x2160p 30.00", 24.0, "2 minutes"},
        {Skirvandel::kDeviceCamera, "4096x2160p 30.00", 23.8, "1 minute"},
        {Skirvandel::kDeviceRecorder, "4096x2160p 23.98", 32.5, nullptr},
        {Skirvandel::kDeviceRecorder, "4096x2160p 23.98", 32.4, "2 minutes"},
        {Skirvandel::kDeviceRecorder, "4096x2160p 23.98", 16.3, "2 minutes"},
        {Skirvandel::kDeviceRecorder, "4096x2160p 23.98", 16.2, "1 minute"},
    };
    QString folder;
    auto window = WindowWithFolder(folder);
    for (const Case& c : cases)
    {
        // The kind goes in before the format, so the format is judged, and the rate worked out,
        // for the right device. The camera's format here is a supported one, so no box opens.
        window->mDeviceKind = c.kind;
        ASSERT_TRUE(
            window->Invoke("SetDeviceCaptureVideoFormat", Q_ARG(QString, QString::fromLatin1(c.format))));
        window->fakeFreeSpace = c.freeSpace;
        ASSERT_TRUE(window->Invoke("UpdateTimer"));
        const QString amount = QString::number(c.freeSpace, 'f', 1);
        // Nothing is recording in this test, so the warnings say "available".
        const QString expected =
            c.under == nullptr
                ? QStringLiteral("%1 GB free for capture").arg(amount)
                : QStringLiteral(
                      "%1 GB free for capture <font color=\"#B53931\"> [under %2 available]</font>")
                      .arg(amount, QString::fromLatin1(c.under));
        EXPECT_EQ(window->mpFreeSpaceLabel->text(), expected) << c.format << " " << c.freeSpace;
    }
}

// The number of lost frames is read from the engine's counter, not taken from the text of the drop
// report.
TEST_F(SkirvandelWindow, TheClipsLostFramesStandWithTheErrorsAndTheDiskGuardsWarningUntilTheNextRecord)
{
    QString folder;
    auto window = WindowWithFolder(folder);
    window->fakeFreeSpace = 120.0;
    const QString drop = QStringLiteral("Frame Dropped after 5 Frames Written");
    ASSERT_TRUE(window->Invoke("Record"));
    ASSERT_TRUE(window->Invoke("UpdateTimer"));

    // Each row adds to the clip: the lost frames as counted, an error of the clip, the free space. The
    // clip's errors stand together on a line of their own; the disk guard's warning keeps its place in
    // front of the lost frames (no device: the guard's minutes are 31.8 and 15.9 GB).
    const struct
    {
        uint32_t lost;
        const char* error;
        double freeSpace;
        const char* shown;
    } cases[] = {
        {0, nullptr, 120.0, "120.0 GB free for capture"},
        {1, nullptr, 120.0, "<font color=\"#B53931\">1 frame dropped</font>"},
        {29, nullptr, 120.0, "<font color=\"#B53931\">29 frames dropped</font>"},
        {29, nullptr, 20.0,
         "20.0 GB free for capture <font color=\"#B53931\"> [under 2 minutes remaining]</font><font "
         "color=\"#B53931\">; 29 frames dropped</font>"},
        {29, "Video DMA Failure", 10.0,
         "<div>10.0 GB free for capture <font color=\"#B53931\"> [under 1 minute remaining]</font><font "
         "color=\"#B53931\">; 29 frames dropped</font></div><div><font color=\"#B53931\">Video DMA "
         "Failure</font></div>"},
        {29, "Video DMA Failure", 120.0,
         "<div><font color=\"#B53931\">29 frames dropped</font></div><div><font color=\"#B53931\">Video DMA "
         "Failure</font></div>"},
        // A path is shown as it is, not read as markup.
        {2, "Can't Write /a<b>&c/CLIPINFO.XML", 120.0,
         "<div><font color=\"#B53931\">2 frames dropped</font></div><div><font color=\"#B53931\">Video DMA "
         "Failure; Can't Write /a&lt;b&gt;&amp;c/CLIPINFO.XML</font></div>"},
    };
    for (const auto& c : cases)
    {
        // Written straight into the engine's counter, in place of a device that loses frames.
        window->mpEngine->mClipFramesDropped = c.lost;
        window->fakeFreeSpace = c.freeSpace;
        ASSERT_TRUE(window->Invoke("UpdateTimer"));
        if (c.error != nullptr)
        {
            ASSERT_TRUE(window->Invoke("SetDeviceCaptureError", Q_ARG(int, 0x10000),
                                       Q_ARG(QString, QString::fromLatin1(c.error))));
        }
        // The report makes the label take up the new count. Its own text, "Frame Dropped after 5
        // Frames Written", must not appear, and with a count of 0 the label stays as it was.
        ASSERT_TRUE(window->Invoke("SetDeviceCaptureError", Q_ARG(int, 0), Q_ARG(QString, drop)));
        EXPECT_EQ(window->mpFreeSpaceLabel->text(), QString::fromLatin1(c.shown)) << c.lost;
        EXPECT_EQ(window->mpFreeSpaceLabel->toolTip(), QString::fromLatin1(c.shown)) << c.lost;
        // A second tick with the same values must not add anything again or drop what stands.
        ASSERT_TRUE(window->Invoke("UpdateTimer"));
        EXPECT_EQ(window->mpFreeSpaceLabel->text(), QString::fromLatin1(c.shown)) << c.lost;
    }
    // After the stop the count stands; the next Record starts the clip's count again.
    ASSERT_TRUE(window->Invoke("Stop"));
    ASSERT_TRUE(window->Invoke("UpdateTimer"));
    EXPECT_TRUE(window->mpFreeSpaceLabel->text().contains(QStringLiteral("2 frames dropped")));
    ASSERT_TRUE(window->Invoke("Record"));
    // Record itself resets the counter, before the timer has had a chance to look at it.
    EXPECT_EQ(window->mpEngine->mClipFramesDropped.load(), 0u);
    ASSERT_TRUE(window->Invoke("UpdateTimer"));
    EXPECT_EQ(window->mpFreeSpaceLabel->text(), QStringLiteral("120.0 GB free for capture"));
    ASSERT_TRUE(window->Invoke("Stop"));
}

// Follows one clip from its failure to the next Record: its errors are collected, later ones are
// kept apart, and long lists are cut short.
TEST_F(SkirvandelWindow, TheClipsFailuresStandUntilTheNextRecordAndALaterErrorIsShownApart)
{
    VLK4FileWriterRaw* writer = nullptr;
    auto window = RecordingWindow(writer);
    ASSERT_NE(writer, nullptr);
    // Set after the recording has started, because Record puts the counter back to 0.
    window->mpEngine->mClipFramesDropped = 2;

    // The clip runs out of space: its frame file fails, which stops it, and its description, which the
    // writer completes after the stop.
    const QString frame =
        QStringLiteral("Can't Create Frame File /record/A001C001/00000031.RMF: No space left on device");
    writer->SetRecordingClip(1);
    emit writer->clipOops(1, VLK4FileWriterRaw::kOopsWriteFailure, frame);
    ASSERT_FALSE(window->EngineRecording());
    const QString description =
        QStringLiteral("Can't Write /record/A001C001/CLIPINFO.XML: No space left on device");
    std::thread(
        [&]
        {
            // No clip is being recorded any more, but the failure still names clip 1, the latest
            // one. It joins that clip's errors and does not get the "previous clip" mark.
            writer->SetRecordingClip(0);
            emit writer->clipOops(1, VLK4FileWriterRaw::kOopsWriteFailure, description);
        })
        .join();
    // Left without its closing tags on purpose, so that the checks below can add the rest of the
    // line and close it.
    const QString clips =
        QStringLiteral("<div><font color=\"#B53931\">2 frames dropped</font></div><div><font "
                       "color=\"#B53931\">%1; %2")
            .arg(frame, description);
    ASSERT_TRUE(WaitFor([&] { return window->mpFreeSpaceLabel->text().contains(description); }, 10000));
    EXPECT_EQ(window->mpFreeSpaceLabel->text(), clips + QStringLiteral("</font></div>"));

    // The engine's errors while previewing come after the clip: they stand after its own, each in place of
    // the one before, and say so.
    for (const char* later : {"Video DMA Failure", "ANC DMA Failure"})
    {
        ASSERT_TRUE(window->Invoke("SetDeviceCaptureError", Q_ARG(int, 0x10000),
                                   Q_ARG(QString, QString::fromLatin1(later))));
        ASSERT_TRUE(window->Invoke("UpdateTimer"));
        EXPECT_EQ(window->mpFreeSpaceLabel->text(),
                  QStringLiteral("%1; after the clip: %2</font></div>").arg(clips, later));
    }
    EXPECT_FALSE(window->EngineRecording());
    EXPECT_EQ(DebugLines::Count(QStringLiteral("\"Video DMA Failure\" ->Error Number 65536")), 1);

    // The next Record clears them all.
    ASSERT_TRUE(window->Invoke("Record"));
    ASSERT_TRUE(window->Invoke("UpdateTimer"));
    EXPECT_EQ(window->mpFreeSpaceLabel->text(), QStringLiteral("120.0 GB free for capture"));

    // A failure that repeats is shown once; past five the rest are counted (the console has them all).
    QStringList shown;
    // Seven different failures, each sent twice, make fourteen calls. The repeats are dropped, the
    // first five stand in the label and the other two become "2 more errors".
    for (int frame = 1; frame <= 7; ++frame)
    {
        const QString failure = QStringLiteral("Frame File Write Failure /record/A001C002/%1.RMF").arg(frame);
        for (int again = 0; again < 2; ++again)
        {
            ASSERT_TRUE(
                window->Invoke("SetDeviceCaptureError", Q_ARG(int, 0x10000), Q_ARG(QString, failure)));
        }
        shown << failure;
    }
    // The new clip has lost no frames, so the errors stand alone, without the div lines.
    EXPECT_EQ(
        window->mpFreeSpaceLabel->text(),
        QStringLiteral("<font color=\"#B53931\">%1; 2 more errors</font>").arg(shown.mid(0, 5).join("; ")));
    ASSERT_TRUE(window->Invoke("Stop"));
}

// The label shortens its text to fit. The parts a user needs must stay in view, and a long text
// must not widen the window.
TEST_F(SkirvandelWindow, TheCauseOfAFailureIsInViewAtTheWindowsDefaultWidth)
{
    VLK4FileWriterRaw* writer = nullptr;
    auto window = RecordingWindow(writer);
    ASSERT_NE(writer, nullptr);
    // Layout work is done through posted events. They are run now so that the width noted next is
    // the settled one.
    QCoreApplication::sendPostedEvents();
    QApplication::processEvents();
    const int width = window->width();

    // A record folder of a real volume's depth, a clip that lost frames on a disk that is nearly full.
    const QString recordFolder = QStringLiteral("/media/recordings/Skirvandel Project/Day 03/Camera A");
    const QString failure =
        QStringLiteral("DNG Write Failure %1/BARCLIP/00000012.dng: No space left on device")
            .arg(recordFolder);
    // Set after the recording has started, as Record would clear it. The free space below adds the
    // guard's warning, which makes the text as long as it gets here.
    window->mpEngine->mClipFramesDropped = 3;
    window->fakeFreeSpace = 20.0;
    writer->SetRecordingClip(1);
    emit writer->clipOops(1, VLK4FileWriterRaw::kOopsWriteFailure, failure);
    ASSERT_FALSE(window->EngineRecording());
    // The failure has already stopped the recording, so the guard's text says "available" in the
    // check below.
    ASSERT_TRUE(window->Invoke("UpdateTimer"));
    QCoreApplication::sendPostedEvents();
    QApplication::processEvents();

    EXPECT_EQ(window->width(), width) << "the window keeps its width";
    auto* label = window->mpFreeSpaceLabel;
    // In view: the disk guard's warning, the clip's loss, the failure and its cause; the file's path is
    // what gives way, in its middle.
    const QString shown = label->shownText();
    // The last two parts stand on either side of the cut: the error with the start of its path,
    // and the file's name with the cause.
    for (const char* part : {"20.0 GB free for capture", "[under 2 minutes available]", "3 frames dropped",
                             "DNG Write Failure /", "/00000012.dng: No space left on device"})
    {
        EXPECT_TRUE(shown.contains(QString::fromLatin1(part)))
            << part << " not in view: " << shown.toStdString() << " (" << label->width() << " px)";
    }
    // Without this the test would also pass with a label wide enough to show everything.
    EXPECT_TRUE(label->isElided());
    // The whole text stays in the tool tip and on the console.
    EXPECT_TRUE(label->toolTip().contains(failure.toHtmlEscaped()));
    // The console line has the plain text, with neither escaping nor shortening.
    EXPECT_EQ(DebugLines::Count(QStringLiteral("\"%1\" ->Error Number 65536").arg(failure)), 1);
}

// Toggles the group with too little room and with plenty. When room is short, the preview's
// minimum height gives way and comes back once the group is hidden.
TEST_F(SkirvandelWindow, TheDebugGroupNeverGrowsTheWindowPastItsScreen)
{
    Window window;
    QCoreApplication::sendPostedEvents();
    QApplication::processEvents();
    // The frame's height is used, title bar included, since that is what has to fit on the screen.
    const int height = window.frameGeometry().height();
    // Kept to compare with: the preview must end up at exactly this value again.
    const int previewHeight = window.mpPreview->minimumHeight();

    // A screen with a little room below the window, less than the debug group takes.
    window.fakeScreenHeight = height + 20;
    // The slot is called directly, so the window need not be active as it must be for a key.
    window.Invoke("ToggleDebugGroupBox");
    QCoreApplication::sendPostedEvents();
    QApplication::processEvents();
    EXPECT_TRUE(window.mpDebugGroup->isVisible());
    // The group takes more than the 20 pixels that are free, so the window could not have fitted
    // without the preview giving way.
    EXPECT_GT(window.mpDebugGroup->height(), 20);
    EXPECT_LE(window.frameGeometry().height(), height + 20) << "the window grew past its screen";
    EXPECT_LT(window.mpPreview->minimumHeight(), previewHeight) << "the preview gave the room";

    // Hidden again, the preview has its own minimum back.
    window.Invoke("ToggleDebugGroupBox");
    // The posted layout requests are handled first and then the events that follow from them, so
    // the sizes below are the final ones.
    QCoreApplication::sendPostedEvents();
    QApplication::processEvents();
    EXPECT_FALSE(window.mpDebugGroup->isVisible());
    EXPECT_EQ(window.mpPreview->minimumHeight(), previewHeight);
    EXPECT_LE(window.frameGeometry().height(), height + 20);

    // With room enough the window grows for the group as it did, and the preview keeps its minimum.
    window.fakeScreenHeight = height + 1000;
    window.Invoke("ToggleDebugGroupBox");
    QCoreApplication::sendPostedEvents();
    QApplication::processEvents();
    EXPECT_TRUE(window.mpDebugGroup->isVisible());
    // Growing the window is preferred: with 1000 pixels to spare the preview gives up nothing.
    EXPECT_EQ(window.mpPreview->minimumHeight(), previewHeight);
    window.Invoke("ToggleDebugGroupBox");
}
