#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/device/NamedInstanceType.h"
#include "vlk4/utility/VLK4TrivakUltraSetupUtility.h"

#include <QMainWindow>
#include <QMetaObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>
#include <vector>

class EKVPreviewWidget;
class EkvElidedLabel;
class EkvComboBox;
class EkvPushButton;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTimer;
class QVBoxLayout;
class VLK4FileWriterRaw;
class VLK4RecordRAW;

// The recorder's only window. It lists the local devices, starts the recording engine for the first one,
// shows the engine's preview frames and status, keeps the record folders, watches the free disk space,
// and starts and stops recording by hand or leaves that to the camera.
class Skirvandel : public QMainWindow
{
    Q_OBJECT

public:
    // Device kinds, taken from the text of the device list's entry.
    static constexpr int32_t kDeviceOther = 0;
    static constexpr int32_t kDeviceCamera = 1;
    static constexpr int32_t kDeviceRecorder = 2;
    // The destination choice keeps no more folders than this.
    static constexpr int kMaxRecordFolders = 15;
    // How long quitting waits for the engine to close a clip in progress before it stops the engine.
    static constexpr int kClipCloseWaitMs = 5000;

    explicit Skirvandel(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~Skirvandel() override;

    Skirvandel(const Skirvandel&) = delete;
    Skirvandel& operator=(const Skirvandel&) = delete;

    // The entries of the device list for a listing's result: one per device, or "No Boards Installed"
    // when the listing failed.
    static QStringList DeviceListEntries(EKVStatus listing, const std::vector<NamedInstanceType>& devices);
    // The device kind that an entry's text names.
    static int32_t DeviceKindOf(const QString& entry);
    // Bytes a second that a recording of the device kind in that video format puts on the disk: its frame
    // files at the format's frame rate and the clip's audio. 0 when the kind or the rate is not known.
    static double CaptureBytesPerSecond(int32_t deviceKind, const QString& videoFormat);

    QString GetCurrentRecordDirectoryQString();
    std::string GetCurrentRecordDirectoryStdString();
    void StopRecordThread();
    void SetupStyleSheetSettings();

signals:
    void SetCameraControl(bool cameraControl);
    void SetCaptureDirectory(QString path);

private slots:
    void NewBoardChoice(int boardIndex);
    void NewCameraControlChoice(int cameraChoiceIndex);
    void NewRecordFolderChoice(int folderIndex);
    void UpdateTimer();
    void SetCaptureState(bool recording);
    void Record();
    void Stop();
    void AddRecordFolder();
    void DeleteCurrentRecordFolder();
    void SetDeviceCaptureUnitName(QString unitName);
    void SetDeviceCaptureCurrentClipName(QString clipName);
    void SetDeviceCaptureVideoFormat(QString state);
    void SetDeviceCaptureTimeCode(QString state);
    void SetDeviceCaptureRecordDuration(QString recordDuration);
    void SetDeviceCaptureBufferLevel(int bufferLevel);
    void SetDeviceCaptureError(int errorNumber, QString errorString);
    void ToggleDebugGroupBox();
    void OpenAbout();

protected:
    // The free space of the volume that holds the folder, in units of 1,000,000,000 bytes; false when it
    // cannot be had. Tests put their own numbers here.
    virtual bool QueryFreeSpace(const QString& path, double& freeSpace);

    void AddVideoPreviewAndStatusGroupBox();
    void AddTransportControls();
    void AddFolderGroupBox();
    void AddFileSettingsGroupBox();
    void AddDebugGroupBox();
    void AddItemsToLayoutManager();
    void UpdateBoardEnumerator();
    void AddSignalsAndSlots();
    void RecallSettings();
    void StartRecordThread();
    void SaveSettings();
    void UpdateUiForDevice();
    void SetEnableCapture(bool enable);
    void UpdateCaptureStateUi(bool recording);
    bool CheckIfPathExists(QString path, bool create, bool warn);
    void AddRecordFolder(QString path);
    // The engine's file writer as the engine's thread last published it; null without one.
    VLK4FileWriterRaw* EngineFileWriter() const;
    void ConnectFileWriter();
    void DisconnectFileWriter();
    // After a stop, lets the engine's writer close the clip it was writing, for at most the given time.
    void WaitForClipClosed(int milliseconds);
    // The free space as the timer worked it out; a warning (too little space, no destination) is shown
    // beside whatever stands until the next Record, plain free space only when nothing stands.
    void SetFreeSpaceText(const QString& text, bool warning);
    // An error of the clip being recorded, or of the clip last recorded: it stands until the next Record,
    // beside the clip's others.
    void ShowClipError(const QString& text);
    // An error that is not the clip's (it came while previewing, or belongs to a clip before it): it stands
    // after the clip's own until the next Record or the next such error, saying whose it is.
    void ShowOtherError(const QString& text, const QString& whose);
    // What stands in the free-space label until the next Record, each empty when nothing stands: the
    // clip's data loss (its lost frames, a stop for want of space), and the errors (the clip's, then any
    // other).
    QString StandingLoss() const;
    QString StandingErrors() const;
    void RefreshFreeSpaceLabel();
    // No device to record from: none was listed, or the engine could not set up the one it opened, and it
    // has no file writer.
    bool NoDevice() const;
    // Record is clickable when the user drives recording, the format can be captured and there is a device
    // to record from; without a device to record from nothing records, and Stop is not clickable either.
    void UpdateRecordButton();
    // A Record that is refused also ends a recording the camera started in the engine.
    void RefuseRecord();
    // An error of the engine or its writer. A write failure of the clip being recorded stops the recording,
    // since every further frame would be lost too; one of a clip that has ended does not, as it may arrive
    // once the next recording has begun. The engine's own errors belong to the clip while it records.
    void HandleCaptureError(int errorNumber, const QString& errorString, bool failsTheRecording,
                            bool ofTheEngine = false);
    // The engine cannot write the clip being recorded: the recording stops, as on a write failure.
    void RecordingFailed();
    // The debug group is shown only as far as the screen lets the window grow for it.
    void FitDebugGroupOnScreen();
    // The height the window may take on its screen, its frame included; 0 when there is no screen.
    virtual int AvailableScreenHeight() const;

    int32_t mDeviceKind;
    int32_t mDeviceIndex;
    int32_t mCameraControlType;
    QString mLastVideoFormat;
    bool mCaptureAllowed;
    bool mReady;
    VLK4RecordRAW* mpEngine;
    // What the window last told the engine through setPreview; the engine starts with previews on.
    bool mEnginePreview;
    // The errors of the clip being or last recorded, in the order they came, each once.
    QStringList mClipErrors;
    // The last error that is not the clip's, with whose it is ("after the clip", "previous clip"); empty
    // when none stands.
    QString mOtherError;
    QString mOtherErrorWhose;
    // A recording began since the last Record: errors while previewing come after its clip.
    bool mClipRecorded;
    // The free-space guard stopped the last recording.
    bool mStoppedForSpace;
    // The free space as the timer last worked it out, and whether it warns.
    QString mFreeSpaceText;
    bool mFreeSpaceWarns;
    // The device listing found a device; the engine reported that it could not set one up; and that
    // failure was of a device that is there, which the engine cannot record from.
    bool mDevicesListed;
    bool mDeviceSetupFailed;
    bool mDeviceUnrecordable;
    // The preview's own minimum height, which the debug group may borrow from on a small screen.
    int mPreviewMinimumHeight;
    VLK4TrivakUltraSetupUtility mSetupUtility;
    // The writer whose reports the window hears, and that connection; null once that writer is gone.
    QPointer<VLK4FileWriterRaw> mpReportingWriter;
    QMetaObject::Connection mWriterReports;

    QWidget* mpCentralWidget;
    QVBoxLayout* mpCentralLayout;
    QTimer* mpTimer;

    QGroupBox* mpPreviewGroup;
    EKVPreviewWidget* mpPreview;
    QFrame* mpTransportFrame;
    QFrame* mpStatusFrame;
    QLabel* mpStatusIcon;
    QLabel* mpStatusText;
    QFrame* mpTimecodeFrame;
    QLabel* mpFormatCaption;
    QLabel* mpDurationCaption;
    QLabel* mpTimecodeLabel;
    QLabel* mpDurationLabel;
    QLabel* mpVideoFormatLabel;

    QGroupBox* mpTransportGroup;
    QLabel* mpCameraControlCaption;
    EkvComboBox* mpCameraControlChoice;
    QCheckBox* mpStopOnDrop;
    QLabel* mpCrashCaptureCaption;
    QFrame* mpControlsFrame;
    EkvPushButton* mpRecordButton;
    EkvPushButton* mpStopButton;

    QGroupBox* mpFolderGroup;
    QLabel* mpDestinationCaption;
    EkvComboBox* mpDestinationChoice;
    EkvPushButton* mpAddFolderButton;
    EkvPushButton* mpRemoveFolderButton;
    EkvElidedLabel* mpFreeSpaceLabel;

    QGroupBox* mpFileSettingsGroup;
    QLineEdit* mpDeviceNameField;
    QLineEdit* mpFolderNameField;
    EkvComboBox* mpVideoFileType;
    EkvComboBox* mpAudioFileType;

    QGroupBox* mpDebugGroup;
    EkvComboBox* mpDeviceList;
    QLabel* mpBufferLevelLabel;
    QLabel* mpDebugLabel;
};

// Window placement on the primary screen. Each returns false for a null widget or when there is no screen.
bool centerWidgetInRect(QRect rect, QWidget* widget);
bool centerWidgetInRectIfOutside(QRect rect, QWidget* widget);
bool forceWindowOntoMainScreenIfOff(QWidget* widget);
bool centerWindowInDesktop(QWidget* widget);
bool isDirectoryEmpty(QString path);
bool doesDirectoryExist(QString path);
