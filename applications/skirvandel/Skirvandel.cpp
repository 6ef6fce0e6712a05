#include "applications/skirvandel/Skirvandel.h"

#include "applications/skirvandel/SkirvandelAbout.h"
#include "ekvinternal/gui/EKVPreviewWidget.h"
#include "ekvinternal/gui/EkvComboBox.h"
#include "ekvinternal/gui/EkvElidedLabel.h"
#include "ekvinternal/gui/EkvPushButton.h"
#include "ekvstuff/system/EKVDiskStatus.h"
#include "vlk4/device/VLK4DeviceFactory.h"
#include "vlk4/utility/VLK4FileWriterRaw.h"
#include "vlk4/utility/VLK4RecordRAW.h"

#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <type_traits>

namespace
{
const char* const cSettingsOrganisation = "ekv";
const char* const cSettingsApplication = "Skirvandel";
const char* const cKeyStopOnDrop = "StopOnDrop";
const char* const cKeyCurrentFolder = "CurrentRecordFolderIndex";
const char* const cKeyFolderCount = "NumRecordWorkingFolders";
const char* const cKeyFolders = "RecordFolders";
const char* const cKeyFolderName = "RecordFolderName";
const char* const cKeyCameraControl = "CameraControlIndex";

const char* const cCaptureIcon = ":/ekvapp/media/slate/capture.png";
const char* const cCapturePressedIcon = ":/ekvapp/media/slate/capture-pressed.png";
const char* const cSplashImage = ":/resources/media/splash.png";

const char* const cStatusFrameSheet =
    "QFrame#statusLabelFrame {border-image:  none;border-left:   1px solid rgb(24,24,24);border-right:  1px "
    "solid rgb(24,24,24);border-top:    1px solid rgb(24,24,24);border-bottom: 1px solid "
    "rgb(25,25,25);border-radius: 4px;background-color:   qlineargradient(x1:0, y1:0, x2:0, y2:1,stop:0 "
    "rgb(34,34,34), stop:1 rgb(23,23,23));}";
const char* const cControlsFrameSheet =
    "QFrame#controlsFrame {border-image:  none;border-left:   1px solid rgb(24,24,24);border-right:  1px "
    "solid rgb(24,24,24);border-top:    1px solid rgb(24,24,24);border-bottom: 1px solid "
    "rgb(25,25,25);border-radius: 4px;background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1,stop:0 "
    "rgb(34,34,34), stop:1 rgb(23,23,23));}";
const char* const cReadOnlyFieldSheet = "QLineEdit:read-only, QLineEdit:disabled {color: rgb(255,255,255);}";
const char* const cFormatAllowedSheet = "color:rgb(221,186,7)";
const char* const cFormatRefusedSheet = "color:rgb(152,29,29)";

const char* const cDestinationMissingTitle = "Capture Destination Not Found";
// The colour of the free-space label's warnings.
const char* const cWarningText = "<font color=\"#B53931\">%1</font>";
const char* const cNoDevice = "no device present: cannot record";
const char* const cUnrecordable = "this device cannot be recorded from";
const char* const cDiskFullStop = "recording stopped: disk full";
const char* const cNoDeviceStatus = "<font color=\"#888888\">No Device Present</font>";
const char* const cUnrecordableStatus = "<font color=\"#888888\">Cannot Record From This Device</font>";
// Whose an error is that is not the clip's: one that came while previewing after a clip, and one of a
// clip before the one being recorded.
const char* const cAfterTheClip = "after the clip";
const char* const cPreviousClip = "previous clip";
// The clip's errors shown; the others are counted (the console has every one).
constexpr qsizetype cKeptClipErrors = 5;
// The characters of a record folder that its choice asks room for.
constexpr int cDestinationCharacters = 8;
// The oops numbers of a device set-up that failed; the engine found no device at all.
constexpr int cFirstSetupFailure = 1;
constexpr int cLastSetupFailure = 4;
constexpr int cNoDeviceFound = 2;

// The free-space thresholds are single-precision numbers compared with the double result; they stand
// while the device's data rate is not known.
const double cTwoMinutesOfSpace = static_cast<double>(31.8f);
const double cOneMinuteOfSpace = static_cast<double>(15.9f);
const double cTooLittleSpace = 1.0;
constexpr double cBytesPerGigabyte = 1e9;

// The disk space of one frame of each device kind: the camera's DNG file holds its 4096 x 2160 frame of
// 12-bit packed samples, the recorder's RMF file a 65,536-byte header and its 11,209,440-byte Canon RAW
// frame. The clip's audio is 48 kHz 16-bit stereo.
struct FrameBytes
{
    int32_t deviceKind;
    double bytes;
};
constexpr FrameBytes cFrameBytes[] = {
    {Skirvandel::kDeviceCamera, 4096.0 * 2160.0 * 12.0 / 8.0},
    {Skirvandel::kDeviceRecorder, 65536.0 + 11209440.0},
};
constexpr double cAudioBytesPerSecond = 48000.0 * 2.0 * 2.0;

// The camera records only 4K and UHD pictures at 30 frames per second or less.
const char* const cCameraGeometries[] = {"4096", "3840"};
const char* const cCameraRates[] = {"23.98", "24.00", "25.00", "29.97", "30.00"};

QHBoxLayout* CaptionedRow(const QString& caption, QWidget* field, QWidget* parent)
{
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(caption, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(label);
    row->addSpacing(5);
    row->addWidget(field, 1);
    return row;
}

// The path in an error's text, which may be shortened in the middle to keep the rest in view: from its
// first "/" after a blank (or at the start) to the ": " that gives the cause, or to the end. Empty when
// there is none.
QString PathIn(const QString& error)
{
    qsizetype start = error.startsWith(QLatin1Char('/')) ? 0 : error.indexOf(QLatin1String(" /"));
    if (start < 0)
    {
        return QString();
    }
    if (error.at(start) == QLatin1Char(' '))
    {
        ++start;
    }
    const qsizetype cause = error.indexOf(QLatin1String(": "), start);
    return error.mid(start, cause < 0 ? -1 : cause - start);
}

QScreen* MainScreen()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr
               ? QGuiApplication::primaryScreen()
               : nullptr;
}
} // namespace

Skirvandel::Skirvandel(QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags), mDeviceKind(kDeviceOther), mDeviceIndex(0), mCameraControlType(0),
      mCaptureAllowed(true), mReady(false), mpEngine(nullptr), mEnginePreview(true), mClipRecorded(false),
      mStoppedForSpace(false), mFreeSpaceText(QStringLiteral("free space here")), mFreeSpaceWarns(false),
      mDevicesListed(false), mDeviceSetupFailed(false), mDeviceUnrecordable(false),
      mPreviewMinimumHeight(450), mpCentralWidget(nullptr), mpCentralLayout(nullptr), mpTimer(nullptr)
{
    AddVideoPreviewAndStatusGroupBox();
    AddTransportControls();
    AddFolderGroupBox();
    AddFileSettingsGroupBox();
    AddDebugGroupBox();
    AddItemsToLayoutManager();

    UpdateBoardEnumerator();
    NewBoardChoice(0);

    AddSignalsAndSlots();
    RecallSettings();
    Stop();

    mpPreview->updateFrame(QImage(QString::fromLatin1(cSplashImage)), true);

    mReady = true;
    StartRecordThread();
    // Without a device the window says so at once, and Record waits for one.
    UpdateCaptureStateUi(false);
    UpdateRecordButton();

    show();
    forceWindowOntoMainScreenIfOff(this);
    centerWindowInDesktop(this);

    NewCameraControlChoice(mpCameraControlChoice->currentIndex());
}

Skirvandel::~Skirvandel()
{
    const bool recording = mpEngine != nullptr && mpEngine->mRecord.load();
    Stop();
    if (recording)
    {
        WaitForClipClosed(kClipCloseWaitMs);
    }
    SaveSettings();
    // Left running, the engine's threads would outlive the window and meet the process's teardown in the
    // middle of a transfer; the engine's own stop closes whatever clip is still open.
    StopRecordThread();
    // The choices empty themselves as the widgets go, after this part of the window is gone.
    for (QObject* choice : {static_cast<QObject*>(mpDeviceList), static_cast<QObject*>(mpCameraControlChoice),
                            static_cast<QObject*>(mpDestinationChoice)})
    {
        disconnect(choice, nullptr, this, nullptr);
    }
}

QStringList Skirvandel::DeviceListEntries(EKVStatus listing, const std::vector<NamedInstanceType>& devices)
{
    QStringList entries;
    if (listing != EKV_STATUS_SUCCESS)
    {
        entries << QStringLiteral("No Boards Installed");
        return entries;
    }
    for (const NamedInstanceType& device : devices)
    {
        entries << QStringLiteral("%1:%2    %3:%4")
                       .arg(QString::fromStdString(device.name), QString::number(device.instance),
                            QString::fromStdString(device.host), QString::fromStdString(device.address));
    }
    return entries;
}

int32_t Skirvandel::DeviceKindOf(const QString& entry)
{
    if (entry.contains(QLatin1String("Pemto"), Qt::CaseSensitive) ||
        entry.contains(QLatin1String("DAVU"), Qt::CaseSensitive))
    {
        return kDeviceCamera;
    }
    if (entry.contains(QLatin1String("Zefra"), Qt::CaseSensitive))
    {
        return kDeviceRecorder;
    }
    return kDeviceOther;
}

void Skirvandel::AddVideoPreviewAndStatusGroupBox()
{
    mpPreviewGroup = new QGroupBox(this);

    mpPreview = new EKVPreviewWidget(mpPreviewGroup);
    mpPreview->setStyleSheet(QStringLiteral("QFrame {border-image: none;}"));
    mpPreview->setMinimumSize(800, mPreviewMinimumHeight);

    mpTransportFrame = new QFrame(mpPreviewGroup);
    mpTransportFrame->setObjectName(QStringLiteral("transport"));
    mpTransportFrame->setFixedHeight(60);

    mpStatusFrame = new QFrame(mpTransportFrame);
    mpStatusFrame->setObjectName(QStringLiteral("statusLabelFrame"));
    mpStatusFrame->setStyleSheet(QString::fromLatin1(cStatusFrameSheet));
    mpStatusIcon = new QLabel(mpStatusFrame);
    mpStatusIcon->setPixmap(QPixmap(QString::fromLatin1(cCaptureIcon)));
    mpStatusText = new QLabel(QStringLiteral("Previewing"), mpStatusFrame);
    auto* statusRow = new QHBoxLayout(mpStatusFrame);
    statusRow->addWidget(mpStatusIcon);
    statusRow->addSpacing(5);
    statusRow->addWidget(mpStatusText);

    auto* transportRow = new QHBoxLayout(mpTransportFrame);
    transportRow->addStretch();
    transportRow->addWidget(mpStatusFrame);
    transportRow->addStretch();

    mpTimecodeFrame = new QFrame(mpPreviewGroup);
    mpTimecodeFrame->setObjectName(QStringLiteral("timecode"));
    mpFormatCaption = new QLabel(QStringLiteral("FORMAT"), mpTimecodeFrame);
    mpFormatCaption->setFixedWidth(120);
    mpFormatCaption->setAlignment(Qt::AlignHCenter);
    mpDurationCaption = new QLabel(QStringLiteral("DURATION"), mpTimecodeFrame);
    mpDurationCaption->setFixedWidth(120);
    mpDurationCaption->setAlignment(Qt::AlignHCenter);
    mpTimecodeLabel = new QLabel(QStringLiteral("00:00:00:00"), mpTimecodeFrame);
    mpDurationLabel = new QLabel(QStringLiteral("00:00:00:00"), mpTimecodeFrame);
    mpDurationLabel->setObjectName(QStringLiteral("yellowText"));
    mpVideoFormatLabel = new QLabel(mpTimecodeFrame);
    mpVideoFormatLabel->setStyleSheet(QString::fromLatin1(cFormatAllowedSheet));

    auto* grid = new QGridLayout(mpTimecodeFrame);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(0, 1);
    grid->addWidget(mpFormatCaption, 0, 0, Qt::AlignCenter);
    grid->addWidget(mpTimecodeLabel, 0, 1, Qt::AlignCenter);
    grid->addWidget(mpDurationCaption, 0, 2, Qt::AlignCenter);
    grid->addWidget(mpVideoFormatLabel, 1, 0, Qt::AlignCenter);
    grid->addWidget(mpDurationLabel, 1, 2, Qt::AlignCenter);

    auto* column = new QVBoxLayout(mpPreviewGroup);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(mpPreview, 1);
    column->addWidget(mpTransportFrame);
    column->addWidget(mpTimecodeFrame);
}

void Skirvandel::AddTransportControls()
{
    mpTransportGroup = new QGroupBox(this);

    mpCameraControlCaption = new QLabel(QStringLiteral("Camera Control"), mpTransportGroup);
    mpCameraControlCaption->setToolTip(QStringLiteral("Set Camera Control to None"));
    mpCameraControlCaption->setMinimumWidth(95);
    mpCameraControlCaption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    mpCameraControlChoice = new EkvComboBox(mpTransportGroup);
    mpCameraControlChoice->setMinimumWidth(120);
    mpCameraControlChoice->setMaximumWidth(150);
    mpCameraControlChoice->addItem(QStringLiteral("None"));
    mpStopOnDrop = new QCheckBox(QStringLiteral("Stop on Dropped Frame"), mpTransportGroup);

    mpCrashCaptureCaption = new QLabel(QStringLiteral("Crash Capture Control"), mpTransportGroup);
    mpCrashCaptureCaption->setAlignment(Qt::AlignHCenter);

    mpControlsFrame = new QFrame(mpTransportGroup);
    mpControlsFrame->setObjectName(QStringLiteral("controlsFrame"));
    mpControlsFrame->setStyleSheet(QString::fromLatin1(cControlsFrameSheet));
    mpControlsFrame->setContentsMargins(2, 2, 2, 2);

    mpRecordButton = new EkvPushButton(mpControlsFrame);
    mpRecordButton->setObjectName(QStringLiteral("recordButton"));
    mpRecordButton->setToolTip(QStringLiteral("Record"));
    mpRecordButton->setFocusPolicy(Qt::NoFocus);
    mpRecordButton->setMaximumWidth(40);
    mpStopButton = new EkvPushButton(mpControlsFrame);
    mpStopButton->setObjectName(QStringLiteral("stopButton"));
    mpStopButton->setToolTip(QStringLiteral("Stop"));
    mpStopButton->setFocusPolicy(Qt::NoFocus);
    mpStopButton->setMaximumWidth(40);

    auto* buttons = new QHBoxLayout(mpControlsFrame);
    const std::pair<EkvPushButton*, const char*> columns[] = {{mpRecordButton, "Record"},
                                                              {mpStopButton, "Stop"}};
    for (const auto& [button, caption] : columns)
    {
        auto* column = new QVBoxLayout;
        column->addWidget(button, 0, Qt::AlignHCenter);
        auto* label = new QLabel(QString::fromLatin1(caption), mpControlsFrame);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        column->addWidget(label);
        buttons->addLayout(column);
    }

    auto* cameraRow = new QHBoxLayout;
    cameraRow->setSpacing(0);
    cameraRow->addWidget(mpCameraControlCaption);
    cameraRow->addSpacing(5);
    cameraRow->addWidget(mpCameraControlChoice);

    auto* left = new QVBoxLayout;
    left->setContentsMargins(0, 0, 0, 0);
    left->addLayout(cameraRow);
    left->addWidget(mpStopOnDrop);
    left->addStretch();

    auto* right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->addWidget(mpCrashCaptureCaption);
    right->addWidget(mpControlsFrame);
    right->addStretch();

    auto* row = new QHBoxLayout(mpTransportGroup);
    row->addLayout(left);
    row->addStretch();
    row->addLayout(right);
}

void Skirvandel::AddFolderGroupBox()
{
    mpFolderGroup = new QGroupBox(this);

    mpDestinationCaption = new QLabel(QStringLiteral("Destination"), mpFolderGroup);
    mpDestinationCaption->setMinimumWidth(75);
    mpDestinationChoice = new EkvComboBox(mpFolderGroup);
    mpDestinationChoice->setMaxCount(kMaxRecordFolders);
    // A long folder must not take the room of what stands in the free-space label, nor widen the window:
    // the choice asks for a few characters' width and takes what the row leaves.
    mpDestinationChoice->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    mpDestinationChoice->setMinimumContentsLength(cDestinationCharacters);
    mpAddFolderButton = new EkvPushButton(QString(), mpFolderGroup);
    mpAddFolderButton->setObjectName(QStringLiteral("plusButton"));
    mpRemoveFolderButton = new EkvPushButton(QString(), mpFolderGroup);
    mpRemoveFolderButton->setObjectName(QStringLiteral("minusButton"));
    // A long error must not widen the window: the label cuts what does not fit, the tool tip has it all.
    mpFreeSpaceLabel = new EkvElidedLabel(QStringLiteral("free space here"), mpFolderGroup);

    auto* destination = new QHBoxLayout;
    destination->addWidget(mpDestinationCaption);
    destination->addWidget(mpDestinationChoice, 1);
    destination->addWidget(mpAddFolderButton);
    destination->addWidget(mpRemoveFolderButton);

    auto* row = new QHBoxLayout(mpFolderGroup);
    row->addLayout(destination);
    row->addSpacing(80);
    row->addWidget(mpFreeSpaceLabel);
    row->addSpacing(20);
}

void Skirvandel::AddFileSettingsGroupBox()
{
    mpFileSettingsGroup = new QGroupBox(this);

    mpDeviceNameField = new QLineEdit(mpFileSettingsGroup);
    mpDeviceNameField->setReadOnly(true);
    mpDeviceNameField->setMinimumWidth(300);
    mpDeviceNameField->setStyleSheet(QString::fromLatin1(cReadOnlyFieldSheet));
    mpFolderNameField = new QLineEdit(mpFileSettingsGroup);
    mpFolderNameField->setReadOnly(true);
    mpFolderNameField->setMinimumWidth(300);
    mpFolderNameField->setStyleSheet(QString::fromLatin1(cReadOnlyFieldSheet));
    mpVideoFileType = new EkvComboBox(mpFileSettingsGroup);
    mpVideoFileType->setMinimumWidth(150);
    mpVideoFileType->setMaximumWidth(200);
    mpAudioFileType = new EkvComboBox(mpFileSettingsGroup);
    mpAudioFileType->setMinimumWidth(150);
    mpAudioFileType->setMaximumWidth(200);
    mpAudioFileType->addItem(QStringLiteral("WAV"));

    auto* grid = new QGridLayout(mpFileSettingsGroup);
    grid->setColumnStretch(1, 1);
    grid->addLayout(CaptionedRow(QStringLiteral("Device Name"), mpDeviceNameField, mpFileSettingsGroup), 0,
                    0);
    grid->addLayout(CaptionedRow(QStringLiteral("Video File type"), mpVideoFileType, mpFileSettingsGroup), 0,
                    2, Qt::AlignRight);
    grid->addLayout(CaptionedRow(QStringLiteral("Folder Name"), mpFolderNameField, mpFileSettingsGroup), 1,
                    0);
    grid->addLayout(CaptionedRow(QStringLiteral("Audio File type"), mpAudioFileType, mpFileSettingsGroup), 1,
                    2, Qt::AlignRight);
}

void Skirvandel::AddDebugGroupBox()
{
    mpDebugGroup = new QGroupBox(this);

    auto* caption = new QLabel(QStringLiteral("Host/Board"), mpDebugGroup);
    mpDeviceList = new EkvComboBox(mpDebugGroup);
    mpBufferLevelLabel = new QLabel(mpDebugGroup);
    mpDebugLabel = new QLabel(mpDebugGroup);

    auto* deviceRow = new QHBoxLayout;
    deviceRow->addWidget(caption);
    deviceRow->addWidget(mpDeviceList, 1);

    auto* column = new QVBoxLayout(mpDebugGroup);
    column->addLayout(deviceRow);
    column->addWidget(mpBufferLevelLabel);
    column->addWidget(mpDebugLabel);
    mpDebugGroup->hide();
}

void Skirvandel::AddItemsToLayoutManager()
{
    mpCentralWidget = new QWidget(this);
    mpCentralLayout = new QVBoxLayout(mpCentralWidget);
    mpCentralLayout->addWidget(mpPreviewGroup, 1);
    mpCentralLayout->addWidget(mpTransportGroup, 0);
    mpCentralLayout->addWidget(mpFolderGroup, 0);
    mpCentralLayout->addWidget(mpFileSettingsGroup, 0);
    // The debug group belongs to the central widget whether or not the layout shows it.
    mpDebugGroup->setParent(mpCentralWidget);
    mpDebugGroup->hide();
    setCentralWidget(mpCentralWidget);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->addAction(QStringLiteral("About Skirvandel"), this, &Skirvandel::OpenAbout);
}

void Skirvandel::UpdateBoardEnumerator()
{
    VLK4DeviceFactory factory;
    mpDeviceList->clear();
    std::vector<NamedInstanceType> devices;
    // A listing that could not be made is as much a failure as a list that cannot be read.
    EKVStatus status = factory.FindLocalDevices();
    if (status > 0)
    {
        status = factory.GetAllDevices(devices);
    }
    mDevicesListed = status == EKV_STATUS_SUCCESS && !devices.empty();
    mpDeviceList->addItems(DeviceListEntries(status, devices));
}

void Skirvandel::AddSignalsAndSlots()
{
    connect(mpDeviceList, &QComboBox::currentIndexChanged, this, &Skirvandel::NewBoardChoice);
    connect(mpAddFolderButton, &QPushButton::clicked, this, qOverload<>(&Skirvandel::AddRecordFolder));
    connect(mpRemoveFolderButton, &QPushButton::clicked, this, &Skirvandel::DeleteCurrentRecordFolder);
    connect(mpCameraControlChoice, &QComboBox::currentIndexChanged, this,
            &Skirvandel::NewCameraControlChoice);
    connect(mpStopButton, &QPushButton::clicked, this, &Skirvandel::Stop);
    connect(mpRecordButton, &QPushButton::clicked, this, &Skirvandel::Record);
    connect(mpDestinationChoice, &QComboBox::currentIndexChanged, this, &Skirvandel::NewRecordFolderChoice);

    auto* debugShortcut = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+D")), this);
    debugShortcut->setContext(Qt::WindowShortcut);
    connect(debugShortcut, &QShortcut::activated, this, &Skirvandel::ToggleDebugGroupBox);
    auto* escapeShortcut = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escapeShortcut->setContext(Qt::WindowShortcut);
    connect(escapeShortcut, &QShortcut::activated, this, &Skirvandel::Stop);

    mpTimer = new QTimer(this);
    connect(mpTimer, &QTimer::timeout, this, &Skirvandel::UpdateTimer);
    mpTimer->start(200);
}

void Skirvandel::RecallSettings()
{
    QSettings settings(QString::fromLatin1(cSettingsOrganisation), QString::fromLatin1(cSettingsApplication));
    if (settings.value(QLatin1String(cKeyStopOnDrop), false).toBool())
    {
        mpStopOnDrop->setChecked(true);
    }
    // The stored count, not the array's own size, says how many entries there are; the choice keeps no
    // more than its maximum, so reading further would only be thrown away.
    const int count = qBound(0, settings.value(QLatin1String(cKeyFolderCount), 0).toInt(), kMaxRecordFolders);
    settings.beginReadArray(QLatin1String(cKeyFolders));
    for (int i = 0; i < count; ++i)
    {
        settings.setArrayIndex(i);
        mpDestinationChoice->addItem(settings.value(QLatin1String(cKeyFolderName)).toString());
    }
    settings.endArray();
    mpDestinationChoice->setCurrentIndex(settings.value(QLatin1String(cKeyCurrentFolder), 0).toInt());

    // A stored choice that this device does not offer leaves the buttons with the user, not the camera.
    int cameraControl = settings.value(QLatin1String(cKeyCameraControl), 0).toInt();
    if (cameraControl < 0 || cameraControl >= mpCameraControlChoice->count())
    {
        cameraControl = 0;
    }
    mpCameraControlChoice->setCurrentIndex(cameraControl);
}

void Skirvandel::SaveSettings()
{
    QSettings settings(QString::fromLatin1(cSettingsOrganisation), QString::fromLatin1(cSettingsApplication));
    settings.setValue(QLatin1String(cKeyStopOnDrop), mpStopOnDrop->isChecked());
    settings.setValue(QLatin1String(cKeyCurrentFolder), mpDestinationChoice->currentIndex());
    settings.setValue(QLatin1String(cKeyFolderCount),
                      static_cast<unsigned int>(mpDestinationChoice->count()));
    settings.beginWriteArray(QLatin1String(cKeyFolders));
    for (int i = 0; i < mpDestinationChoice->count(); ++i)
    {
        settings.setArrayIndex(i);
        settings.setValue(QLatin1String(cKeyFolderName), mpDestinationChoice->itemText(i));
    }
    settings.endArray();
    settings.setValue(QLatin1String(cKeyCameraControl), mpCameraControlChoice->currentIndex());
}

void Skirvandel::StartRecordThread()
{
    mpEngine = new VLK4RecordRAW(mDeviceIndex, mpDestinationChoice->currentText(), true,
                                 static_cast<VandelControlType>(mCameraControlType));
    mEnginePreview = true;
    qRegisterMetaType<QImage>("QImage");

    connect(mpEngine, &VLK4Record::newFrameSignal, mpPreview, &EKVPreviewWidget::updateFrame);
    connect(mpEngine, &VLK4Record::newStatusString, mpPreview, &EKVPreviewWidget::updateStatusString);
    connect(mpEngine, &VLK4RecordRAW::captureState, this, &Skirvandel::SetCaptureState);
    connect(mpEngine, &VLK4RecordRAW::unitName, this, &Skirvandel::SetDeviceCaptureUnitName);
    connect(mpEngine, &VLK4RecordRAW::clipName, this, &Skirvandel::SetDeviceCaptureCurrentClipName);
    connect(mpEngine, &VLK4RecordRAW::videoFormat, this, &Skirvandel::SetDeviceCaptureVideoFormat);
    connect(mpEngine, &VLK4RecordRAW::currentTimeCode, this, &Skirvandel::SetDeviceCaptureTimeCode);
    connect(mpEngine, &VLK4RecordRAW::recordDuration, this, &Skirvandel::SetDeviceCaptureRecordDuration);
    connect(mpEngine, &VLK4RecordRAW::currentbufferLevel, this, &Skirvandel::SetDeviceCaptureBufferLevel);
    connect(mpEngine, &VLK4RecordRAW::oops, this, &Skirvandel::SetDeviceCaptureError);
    connect(mpEngine, &VLK4RecordRAW::recordingFailed, this, &Skirvandel::RecordingFailed);
    connect(this, &Skirvandel::SetCameraControl, mpEngine, &VLK4RecordRAW::SetCameraControl);
    connect(this, &Skirvandel::SetCaptureDirectory, mpEngine, &VLK4RecordRAW::SetCaptureDirectory);

    mpEngine->start(QThread::InheritPriority);
}

void Skirvandel::StopRecordThread()
{
    delete mpEngine;
    mpEngine = nullptr;
}

void Skirvandel::SetupStyleSheetSettings() {}

QString Skirvandel::GetCurrentRecordDirectoryQString()
{
    return mpDestinationChoice->currentText();
}

std::string Skirvandel::GetCurrentRecordDirectoryStdString()
{
    return mpDestinationChoice->currentText().toStdString();
}

VLK4FileWriterRaw* Skirvandel::EngineFileWriter() const
{
    return mpEngine != nullptr ? mpEngine->mFileWriter.load() : nullptr;
}

void Skirvandel::ConnectFileWriter()
{
    VLK4FileWriterRaw* writer = EngineFileWriter();
    if (writer == nullptr)
    {
        return;
    }
    // Record runs again for every camera start and every click; the writer's reports must still arrive
    // once each.
    connect(writer, &VLK4FileWriterRaw::currentTimeCode, this, &Skirvandel::SetDeviceCaptureTimeCode,
            Qt::UniqueConnection);
    connect(writer, &VLK4FileWriterRaw::recordDuration, this, &Skirvandel::SetDeviceCaptureRecordDuration,
            Qt::UniqueConnection);
    if (mpReportingWriter.data() == writer)
    {
        return;
    }
    disconnect(mWriterReports);
    mpReportingWriter = writer;
    // Every report names its clip, which may have ended long before the report arrives: the writer writes
    // behind the recording. Only a failure of the clip the device records now stops the recording.
    mWriterReports =
        connect(writer, &VLK4FileWriterRaw::clipOops, this,
                [this](quint32 clip, int errorNumber, QString errorString)
                {
                    const VLK4FileWriterRaw* current = mpReportingWriter.data();
                    const bool ofRecording = current != nullptr && current->RecordingClip() == clip;
                    if (errorNumber == 0 && !ofRecording)
                    {
                        // A gap of a clip that has ended stops nothing recorded since.
                        qDebug().noquote()
                            << QStringLiteral("\"%1\" ->Error Number %2").arg(errorString).arg(errorNumber);
                        return;
                    }
                    HandleCaptureError(errorNumber, errorString, ofRecording);
                });
}

void Skirvandel::DisconnectFileWriter()
{
    VLK4FileWriterRaw* writer = EngineFileWriter();
    if (writer == nullptr)
    {
        return;
    }
    // Its errors are still heard: the writer completes the clip's audio and description after the stop.
    disconnect(writer, &VLK4FileWriterRaw::currentTimeCode, this, &Skirvandel::SetDeviceCaptureTimeCode);
    disconnect(writer, &VLK4FileWriterRaw::recordDuration, this, &Skirvandel::SetDeviceCaptureRecordDuration);
}

void Skirvandel::WaitForClipClosed(int milliseconds)
{
    if (mpEngine == nullptr)
    {
        return;
    }
    // The writer thread sees the cleared recording flag at its next frame, completes the clip's files and
    // only then sets its frame count back to 0.
    QDeadlineTimer deadline(milliseconds);
    while (mpEngine->getFramesWritten() != 0 && mpEngine->isRunning() && !deadline.hasExpired())
    {
        QThread::msleep(10);
    }
}

void Skirvandel::NewBoardChoice(int boardIndex)
{
    mDeviceIndex = boardIndex;
    mDeviceKind = DeviceKindOf(mpDeviceList->itemText(boardIndex));
    UpdateUiForDevice();
}

void Skirvandel::UpdateUiForDevice()
{
    mpCameraControlChoice->clear();
    mpVideoFileType->clear();
    switch (mDeviceKind)
    {
    case kDeviceCamera:
        mpCameraControlChoice->addItem(QStringLiteral("None"));
        mpCameraControlChoice->addItem(QStringLiteral("EKV DAVU"));
        mpCameraControlChoice->setCurrentIndex(0);
        mpVideoFileType->addItem(QStringLiteral("EKV DNG"));
        mpTimecodeLabel->show();
        mpDeviceNameField->setText(QStringLiteral("EKV DAVU"));
        break;
    case kDeviceRecorder:
        mpCameraControlChoice->addItem(QStringLiteral("None"));
        mpCameraControlChoice->addItem(QStringLiteral("Canon C500"));
        mpVideoFileType->addItem(QStringLiteral("Canon RMF"));
        mpTimecodeLabel->show();
        mpDeviceNameField->clear();
        break;
    default:
        mpCameraControlChoice->addItem(QStringLiteral("None"));
        mpTimecodeLabel->hide();
        mpDeviceNameField->clear();
        break;
    }
}

void Skirvandel::NewCameraControlChoice(int cameraChoiceIndex)
{
    if (mpEngine != nullptr)
    {
        mpEngine->setPreview(true);
        mEnginePreview = true;
    }
    const bool byHand = cameraChoiceIndex == 0;
    mpRecordButton->setEnabled(byHand && !NoDevice());
    mpStopButton->setEnabled(byHand && !NoDevice());
    emit SetCameraControl(cameraChoiceIndex != 0);
}

void Skirvandel::NewRecordFolderChoice(int folderIndex)
{
    const QString folder = mpDestinationChoice->currentText();
    CheckIfPathExists(folder, true, true);
    emit SetCaptureDirectory(folder);
}

bool Skirvandel::CheckIfPathExists(QString path, bool create, bool warn)
{
    if (QDir(path).exists())
    {
        return true;
    }
    if (create && !path.isEmpty() && QDir().mkpath(path))
    {
        return true;
    }
    if (warn)
    {
        QMessageBox::warning(this, QString::fromLatin1(cDestinationMissingTitle),
                             QStringLiteral("The specified capture destination can not be found or created. "
                                            "Please select a new capture destination."),
                             QMessageBox::Ok);
    }
    return false;
}

void Skirvandel::UpdateTimer()
{
    const QString folder = mpDestinationChoice->currentText();
    CheckIfPathExists(folder, true, false);
    if (mpDestinationChoice->currentIndex() < 0)
    {
        SetFreeSpaceText(
            QStringLiteral("<font color=\"#B53931\">warning: no capture destination set!</font>"), true);
        return;
    }
    double freeSpace = 0.0;
    if (!QueryFreeSpace(folder, freeSpace))
    {
        // The free space keeps its last text; the clip's lost frames still count on.
        RefreshFreeSpaceLabel();
        return;
    }
    // What the engine's write-behind buffer still holds is as good as written.
    if (mpEngine != nullptr)
    {
        freeSpace =
            std::max(0.0, freeSpace - static_cast<double>(mpEngine->WriteBehindBytes()) / cBytesPerGigabyte);
    }
    const bool recording = mpEngine != nullptr && !mEnginePreview;
    const QString amount = QString::number(freeSpace, 'f', 1);
    // Minutes of the device's own data rate, once its format is known.
    double twoMinutes = cTwoMinutesOfSpace;
    double oneMinute = cOneMinuteOfSpace;
    const double bytesPerSecond = CaptureBytesPerSecond(mDeviceKind, mLastVideoFormat);
    if (bytesPerSecond > 0.0)
    {
        twoMinutes = bytesPerSecond * 120.0 / cBytesPerGigabyte;
        oneMinute = bytesPerSecond * 60.0 / cBytesPerGigabyte;
    }
    if (freeSpace < cTooLittleSpace)
    {
        if (recording)
        {
            Stop();
            mStoppedForSpace = true;
        }
        SetFreeSpaceText(
            QStringLiteral("only %1 GB free for capture <font color=\"#B53931\">not enough space</font>")
                .arg(amount),
            true);
    }
    else if (freeSpace < twoMinutes)
    {
        const bool underOne = freeSpace < oneMinute;
        SetFreeSpaceText(
            QStringLiteral("%1 GB free for capture <font color=\"#B53931\"> [under %2 %3 %4]</font>")
                .arg(amount, underOne ? QStringLiteral("1") : QStringLiteral("2"),
                     underOne ? QStringLiteral("minute") : QStringLiteral("minutes"),
                     recording ? QStringLiteral("remaining") : QStringLiteral("available")),
            true);
    }
    else
    {
        SetFreeSpaceText(QStringLiteral("%1 GB free for capture").arg(amount), false);
    }
}

void Skirvandel::SetFreeSpaceText(const QString& text, bool warning)
{
    mFreeSpaceText = text;
    mFreeSpaceWarns = warning;
    RefreshFreeSpaceLabel();
}

void Skirvandel::ShowClipError(const QString& text)
{
    // A failure that repeats with every frame is one failure.
    if (!mClipErrors.contains(text))
    {
        mClipErrors << text;
    }
    RefreshFreeSpaceLabel();
}

void Skirvandel::ShowOtherError(const QString& text, const QString& whose)
{
    mOtherError = text;
    mOtherErrorWhose = whose;
    RefreshFreeSpaceLabel();
}

QString Skirvandel::StandingLoss() const
{
    QStringList loss;
    const uint32_t dropped = mpEngine != nullptr ? mpEngine->mClipFramesDropped.load() : 0;
    if (dropped == 1)
    {
        loss << QStringLiteral("1 frame dropped");
    }
    else if (dropped > 1)
    {
        loss << QStringLiteral("%1 frames dropped").arg(dropped);
    }
    if (mStoppedForSpace)
    {
        loss << QString::fromLatin1(cDiskFullStop);
    }
    return loss.join(QStringLiteral("; "));
}

QString Skirvandel::StandingErrors() const
{
    QStringList errors = mClipErrors.mid(0, cKeptClipErrors);
    const qsizetype more = mClipErrors.size() - errors.size();
    if (more == 1)
    {
        errors << QStringLiteral("1 more error");
    }
    else if (more > 1)
    {
        errors << QStringLiteral("%1 more errors").arg(more);
    }
    if (!mOtherError.isEmpty())
    {
        errors << (mOtherErrorWhose.isEmpty() ? mOtherError
                                              : QStringLiteral("%1: %2").arg(mOtherErrorWhose, mOtherError));
    }
    return errors.join(QStringLiteral("; "));
}

void Skirvandel::RefreshFreeSpaceLabel()
{
    // The error texts carry paths, which may hold anything: they are shown as they are, not read as markup.
    const auto warning = [](const QString& text)
    { return QString::fromLatin1(cWarningText).arg(text.toHtmlEscaped()); };
    const QString loss = StandingLoss();
    const QString errors = StandingErrors();
    // The first line: the disk guard's warning and the clip's data loss; the second: the errors, the
    // clip's first, each with its cause. Plain free space gives way to what stands.
    QStringList lines;
    if (mFreeSpaceWarns && !(loss.isEmpty() && errors.isEmpty()))
    {
        lines << mFreeSpaceText + (loss.isEmpty() ? QString() : warning(QStringLiteral("; ") + loss));
    }
    else if (!loss.isEmpty())
    {
        lines << warning(loss);
    }
    if (!errors.isEmpty())
    {
        lines << warning(errors);
    }
    QString text = mFreeSpaceText;
    if (lines.size() == 1)
    {
        text = lines.first();
    }
    else if (lines.size() > 1)
    {
        text = QStringLiteral("<div>%1</div>").arg(lines.join(QStringLiteral("</div><div>")));
    }
    // The paths give way before the causes that follow them.
    QStringList paths;
    QStringList shown = mClipErrors.mid(0, cKeptClipErrors);
    shown << mOtherError;
    for (const QString& error : shown)
    {
        const QString path = PathIn(error);
        if (!path.isEmpty())
        {
            paths << path;
        }
    }
    mpFreeSpaceLabel->setShortenable(paths);
    if (mpFreeSpaceLabel->text() != text)
    {
        mpFreeSpaceLabel->setText(text);
        mpFreeSpaceLabel->setToolTip(text);
    }
}

bool Skirvandel::NoDevice() const
{
    return EngineFileWriter() == nullptr && (!mDevicesListed || mDeviceSetupFailed);
}

void Skirvandel::UpdateRecordButton()
{
    const bool byHand = mpCameraControlChoice->currentIndex() == 0;
    mpRecordButton->setEnabled(mCaptureAllowed && byHand && !NoDevice());
    // Nothing records without a device, so there is nothing to stop.
    if (NoDevice())
    {
        mpStopButton->setEnabled(false);
    }
}

double Skirvandel::CaptureBytesPerSecond(int32_t deviceKind, const QString& videoFormat)
{
    // The rate is the format text's last word: "4096x2160p 23.98".
    bool isNumber = false;
    const double framesPerSecond = videoFormat.section(QLatin1Char(' '), -1).toDouble(&isNumber);
    if (!isNumber || framesPerSecond <= 0.0)
    {
        return 0.0;
    }
    for (const FrameBytes& frame : cFrameBytes)
    {
        if (frame.deviceKind == deviceKind)
        {
            return frame.bytes * framesPerSecond + cAudioBytesPerSecond;
        }
    }
    return 0.0;
}

void Skirvandel::RefuseRecord()
{
    if (mpEngine != nullptr && mpEngine->mRecord.load())
    {
        Stop();
    }
}

bool Skirvandel::QueryFreeSpace(const QString& path, double& freeSpace)
{
    double totalSpace = 0.0;
    const QByteArray localPath = path.toLocal8Bit();
    return EKVDiskStatus::GetFreeAndTotalSpace(localPath.constData(), freeSpace, totalSpace,
                                               EKVDiskStatusUnitType_Gigabytes);
}

void Skirvandel::SetCaptureState(bool recording)
{
    if (recording)
    {
        Record();
    }
    else
    {
        Stop();
    }
}

void Skirvandel::Record()
{
    if (!mReady)
    {
        return;
    }
    mClipErrors.clear();
    mOtherError.clear();
    mOtherErrorWhose.clear();
    mClipRecorded = false;
    mStoppedForSpace = false;
    const QString folder = mpDestinationChoice->currentText();
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.isDir() || !info.isWritable())
    {
        RefuseRecord();
        QMessageBox::warning(
            this, QString::fromLatin1(cDestinationMissingTitle),
            QStringLiteral("The specified capture destination can not be found or written to. "
                           "Please select a new capture destination and try capture again."),
            QMessageBox::Ok);
        return;
    }
    // Without a device the engine has no writer: a recording would only look like one.
    if (EngineFileWriter() == nullptr)
    {
        ShowOtherError(QString::fromLatin1(mDeviceUnrecordable ? cUnrecordable : cNoDevice), QString());
        RefuseRecord();
        return;
    }
    // Only a recording that starts listens to the writer: to its timecode and duration until the stop, to
    // its errors from then on too, as it completes the clip after the stop.
    ConnectFileWriter();
    if (mpEngine != nullptr)
    {
        // With the camera in control the engine has started already, on the camera's own frame; this start
        // may come late and must not outlive the camera's stop.
        if (mpCameraControlChoice->currentIndex() == 0)
        {
            // The lost frames shown are this clip's from now on; the writer starts its count again too,
            // once it opens the clip.
            if (!mpEngine->mRecord.load())
            {
                mpEngine->mClipFramesDropped = 0;
            }
            mpEngine->mRecord = true;
        }
        mpEngine->setPreview(false);
        mEnginePreview = false;
    }
    mClipRecorded = true;
    UpdateCaptureStateUi(true);
    RefreshFreeSpaceLabel();
}

void Skirvandel::Stop()
{
    if (!mReady)
    {
        return;
    }
    mpRecordButton->setChecked(false);
    if (mpEngine != nullptr)
    {
        mpEngine->mRecord = false;
        mpEngine->setPreview(true);
        mEnginePreview = true;
        DisconnectFileWriter();
    }
    UpdateCaptureStateUi(false);
}

void Skirvandel::UpdateCaptureStateUi(bool recording)
{
    if (recording)
    {
        mpStatusIcon->setPixmap(QPixmap(QString::fromLatin1(cCapturePressedIcon)));
        mpStatusText->setText(QStringLiteral("<font color=\"#B53931\">Recording</font>"));
    }
    else
    {
        mpStatusIcon->setPixmap(QPixmap(QString::fromLatin1(cCaptureIcon)));
        QString status = QStringLiteral("<font color=\"#888888\">Previewing</font>");
        if (NoDevice())
        {
            status = QString::fromLatin1(mDeviceUnrecordable ? cUnrecordableStatus : cNoDeviceStatus);
        }
        mpStatusText->setText(status);
    }
}

void Skirvandel::AddRecordFolder()
{
    Stop();
    const QString folder = QFileDialog::getExistingDirectory(
        this, QStringLiteral("Open Directory"), mpDestinationChoice->currentText(),
        QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    if (!folder.isEmpty())
    {
        AddRecordFolder(folder);
    }
}

void Skirvandel::AddRecordFolder(QString path)
{
    mpDestinationChoice->addItem(path);
    mpDestinationChoice->setCurrentIndex(mpDestinationChoice->count() - 1);
}

void Skirvandel::DeleteCurrentRecordFolder()
{
    const int current = mpDestinationChoice->currentIndex();
    if (current >= 0)
    {
        mpDestinationChoice->removeItem(current);
    }
}

void Skirvandel::SetDeviceCaptureUnitName(QString unitName)
{
    mpDeviceNameField->setText(unitName);
}

void Skirvandel::SetDeviceCaptureCurrentClipName(QString clipName)
{
    mpFolderNameField->setText(clipName);
}

void Skirvandel::SetDeviceCaptureVideoFormat(QString state)
{
    mpVideoFormatLabel->setText(state);
    if (state == mLastVideoFormat)
    {
        return;
    }
    mLastVideoFormat = state;

    bool allowed = true;
    if (mDeviceKind == kDeviceCamera)
    {
        bool geometry = false;
        for (const char* size : cCameraGeometries)
        {
            geometry = geometry || state.contains(QLatin1String(size), Qt::CaseSensitive);
        }
        bool rate = false;
        for (const char* framesPerSecond : cCameraRates)
        {
            rate = rate || state.contains(QLatin1String(framesPerSecond), Qt::CaseSensitive);
        }
        allowed = geometry && rate;
    }
    // Decided before the warning: the box waits for its click in an event loop of its own, where the next
    // format report may come and decide in turn, and nothing after the box may undo that.
    SetEnableCapture(allowed);
    if (!allowed)
    {
        QMessageBox::warning(this, QStringLiteral("Unsupported Format"),
                             QStringLiteral("Skirvandel does not support %1 format with EKV DAVU at this "
                                            "time.\n\nSupported formats are 4K/UHD geometries and frame "
                                            "rates at 30 FPS or less.")
                                 .arg(state),
                             QMessageBox::Ok);
    }
}

void Skirvandel::SetEnableCapture(bool enable)
{
    mCaptureAllowed = enable;
    mpVideoFormatLabel->setStyleSheet(
        QString::fromLatin1(enable ? cFormatAllowedSheet : cFormatRefusedSheet));
    const bool buttons = enable && mpCameraControlChoice->currentIndex() == 0;
    mpRecordButton->setEnabled(buttons && !NoDevice());
    mpStopButton->setEnabled(buttons && !NoDevice());
}

void Skirvandel::SetDeviceCaptureTimeCode(QString state)
{
    mpTimecodeLabel->setText(state);
}

void Skirvandel::SetDeviceCaptureRecordDuration(QString recordDuration)
{
    mpDurationLabel->setText(recordDuration);
}

void Skirvandel::SetDeviceCaptureBufferLevel(int bufferLevel)
{
    mpBufferLevelLabel->setText(QStringLiteral("Buffer Level %1").arg(bufferLevel));
}

void Skirvandel::SetDeviceCaptureError(int errorNumber, QString errorString)
{
    HandleCaptureError(errorNumber, errorString, false, true);
}

void Skirvandel::RecordingFailed()
{
    if (mpEngine != nullptr && !mEnginePreview)
    {
        Stop();
    }
}

void Skirvandel::HandleCaptureError(int errorNumber, const QString& errorString, bool failsTheRecording,
                                    bool ofTheEngine)
{
    qDebug().noquote() << QStringLiteral("\"%1\" ->Error Number %2").arg(errorString).arg(errorNumber);
    if (errorNumber == 0)
    {
        if (mpStopOnDrop->isChecked())
        {
            Stop();
        }
        RefreshFreeSpaceLabel();
        return;
    }
    if (errorNumber >= cFirstSetupFailure && errorNumber <= cLastSetupFailure)
    {
        // The engine opens one device once: without it there is nothing to record until the next start. A
        // device that is there and fails its set-up is one the engine cannot record from.
        mDeviceSetupFailed = true;
        mDeviceUnrecordable = mDevicesListed && errorNumber != cNoDeviceFound;
        if (mpEngine == nullptr || mEnginePreview)
        {
            UpdateCaptureStateUi(false);
        }
        UpdateRecordButton();
    }
    if (errorNumber != 6)
    {
        const bool recording = mpEngine != nullptr && !mEnginePreview;
        // The engine's errors are the clip's while it records; the writer's are of the clip it writes, or
        // of the one it completes after the stop, unless another recording has begun since.
        const bool ofTheClip = ofTheEngine ? recording : failsTheRecording || !recording;
        if (ofTheClip)
        {
            ShowClipError(errorString);
        }
        else if (ofTheEngine)
        {
            ShowOtherError(errorString, mClipRecorded ? QString::fromLatin1(cAfterTheClip) : QString());
        }
        else
        {
            // The writer completing a clip that ended before this recording began.
            ShowOtherError(errorString, QString::fromLatin1(cPreviousClip));
        }
        // A writer that cannot write makes every further frame a loss too: the recording stops, as it does
        // when the disk runs low.
        if (recording && errorNumber == VLK4FileWriterRaw::kOopsWriteFailure && failsTheRecording)
        {
            Stop();
        }
        return;
    }
    QMessageBox box(this);
    box.setWindowTitle(QStringLiteral("EKV Device Disconnected"));
    box.setIcon(QMessageBox::Critical);
    QPushButton* quit = box.addButton(QStringLiteral("Quit Skirvandel"), QMessageBox::NoRole);
    box.setDefaultButton(quit);
    if (mDeviceKind == kDeviceCamera)
    {
        box.setText(QStringLiteral("EKV DAVU has been disconnected or put into playback mode.\n"));
        box.setInformativeText(
            QStringLiteral("Make sure your Thunderbolt cable is connected and the camera is "
                           "NOT set to playback mode.\n\nThen relaunch Skirvandel.\n"));
    }
    else
    {
        box.setText(QStringLiteral("Device has been disconnected.\n"));
        box.setInformativeText(QStringLiteral("Make sure Thunderbolt cable is connected.\n\nThen relauch "
                                              "Skirvandel.\n"));
    }
    box.exec();
    QCoreApplication::quit();
}

void Skirvandel::ToggleDebugGroupBox()
{
    if (mpCentralLayout->indexOf(mpDebugGroup) < 0)
    {
        // Before the group is shown: showing it lays the window out at once.
        FitDebugGroupOnScreen();
        mpCentralLayout->addWidget(mpDebugGroup, 0);
        mpDebugGroup->show();
    }
    else
    {
        delete mpCentralLayout->takeAt(mpCentralLayout->count() - 1);
        mpDebugGroup->hide();
        mpPreview->setMinimumHeight(mPreviewMinimumHeight);
    }
}

void Skirvandel::FitDebugGroupOnScreen()
{
    const int available = AvailableScreenHeight();
    if (available <= 0)
    {
        return;
    }
    // The window grows to the height its layout needs with the group below the others; what that would put
    // past the screen, or past the window's height where that already is more, comes off the preview, which
    // scales its picture to whatever it is given.
    const int group = mpDebugGroup->minimumSizeHint().height() + std::max(0, mpCentralLayout->spacing());
    const int growth = mpCentralLayout->totalMinimumSize().height() + group - mpCentralWidget->height();
    const int wanted = frameGeometry().height() + std::max(0, growth);
    const int over = wanted - std::max(available, frameGeometry().height());
    if (over > 0)
    {
        mpPreview->setMinimumHeight(std::max(0, mPreviewMinimumHeight - over));
    }
}

int Skirvandel::AvailableScreenHeight() const
{
    QScreen* shownOn = screen();
    return shownOn != nullptr ? shownOn->availableGeometry().height() : 0;
}

void Skirvandel::OpenAbout()
{
    SkirvandelAbout about(this);
    about.exec();
}

bool centerWidgetInRect(QRect rect, QWidget* widget)
{
    if (widget == nullptr || MainScreen() == nullptr)
    {
        return false;
    }
    const int x = (rect.left() + rect.right()) / 2 - widget->width() / 2;
    const int y = (rect.top() + rect.bottom()) / 2 - widget->height() / 2;
    widget->move(x, y);
    return true;
}

bool centerWidgetInRectIfOutside(QRect rect, QWidget* widget)
{
    if (widget == nullptr || MainScreen() == nullptr)
    {
        return false;
    }
    if (!rect.contains(widget->pos()))
    {
        return centerWidgetInRect(rect, widget);
    }
    return true;
}

bool forceWindowOntoMainScreenIfOff(QWidget* widget)
{
    QScreen* screen = MainScreen();
    if (widget == nullptr || screen == nullptr)
    {
        return false;
    }
    return centerWidgetInRectIfOutside(screen->availableGeometry(), widget);
}

bool centerWindowInDesktop(QWidget* widget)
{
    QScreen* screen = MainScreen();
    if (widget == nullptr || screen == nullptr)
    {
        return false;
    }
    return centerWidgetInRect(screen->availableGeometry(), widget);
}

bool isDirectoryEmpty(QString path)
{
    return QDir(path).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

bool doesDirectoryExist(QString path)
{
    return QDir(path).exists();
}
