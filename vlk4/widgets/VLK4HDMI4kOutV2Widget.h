#pragma once

#include "ekvstuff/system/EKVLock.h"
#include "vlk4/common/VLK4AudioFormat.h"
#include "vlk4/common/VLK4DisplayID.h"
#include "vlk4/common/VLK4HDMIConfiguration.h"
#include "vlk4/common/VLK4VideoConfiguration.h"
#include "vlk4/device/VLK4VideoSource.h"
#include "vlk4/widgets/VLK4FeatureWidget.h"
#include "vlk4/widgets/VLK4HDMI4kAudioMode.h"
#include "vlk4/widgets/VLK4HDMI4kNames.h"
#include "vlk4/widgets/VLK4HDMI4kTransmitterLink.h"

#include <cstdint>

// The 4K HDMI output: an HDMI transmitter programmed through the block's I2C command queue, and the
// sink's EDID fetched into the block. Setters store pending values; an update applies them at once
// (synchronous mode) or through a step machine that the client drives by calling UpdateConfiguration
// (dynamic mode). The applied values live in the driver's virtual registers so every client of the
// device sees them. Locks are always taken in the order dynamic, hardware, state.
class VLK4HDMI4kOutV2Widget : public VLK4FeatureWidget
{
public:
    VLK4HDMI4kOutV2Widget();
    ~VLK4HDMI4kOutV2Widget() override;

    // -12 without the block's registers or its virtual registers for the instance. Touches no register.
    EKVStatus Initialize(VLK4DeviceControl* control, unsigned long instance) override;
    EKVStatus BuildRegisterIndex() override;

    virtual EKVStatus SetSourceConfiguration(VLK4VideoConfiguration* configuration);
    virtual EKVStatus GetSourceConfiguration(VLK4VideoConfiguration* configuration);
    virtual bool CanDoSourceConfiguration(VLK4VideoConfiguration* configuration, bool centerCut);
    virtual bool IsQuadConfiguration();
    virtual bool HasSinkStatusChanged();
    virtual EKVStatus SetSourceAudioMode(VLK4AudioFormat format);
    virtual EKVStatus GetSourceAudioMode(VLK4AudioFormat& format);
    virtual EKVStatus SetIgnoreEDID(bool ignore);
    virtual EKVStatus GetIgnoreEDID(bool& ignore);
    // With the dynamic mode on, one step of the machine. Else the synchronous update, whose result is
    // above 0 only when everything was programmed and the output clock is valid: 0 means programmed
    // but the transmitter reports no valid output clock, so a caller must treat 0 as not done.
    virtual EKVStatus UpdateConfiguration(unsigned timeout_ms);
    virtual EKVStatus ResetConfiguration();
    virtual EKVStatus DisableOutput();
    virtual EKVStatus SetDynamicMode(bool on);
    virtual EKVStatus GetDynamicMode(bool& on);
    virtual EKVStatus SetCenterCut(bool centerCut);
    virtual EKVStatus GetCenterCut(bool& centerCut);
    virtual EKVStatus SetVideoSourceA(VLK4VideoSource source);
    virtual EKVStatus GetVideoSource(VLK4VideoSource& source);
    virtual EKVStatus SetAudioMute(bool mute);
    virtual EKVStatus GetAudioMute(bool& mute);
    virtual int VendorNameSize();
    virtual EKVStatus SetVendorName(const char* name);
    // The buffer holds VendorNameSize() + 1 bytes.
    virtual EKVStatus GetVendorName(char* name);
    virtual int ProductNameSize();
    virtual EKVStatus SetProductName(const char* name);
    virtual EKVStatus GetProductName(char* name);
    virtual EKVStatus GetVideoSinkStatus(VLK4DisplayIDSinkVideoStatus& status);
    virtual EKVStatus GetAudioSinkStatus(VLK4DisplayIDSinkAudioStatus& status);
    virtual EKVStatus UpdateSinkStatus(unsigned timeout_ms);
    virtual bool IsSinkPresent();
    // A record of format 0 returns the sink configuration to automatic (resolved from the EDID).
    virtual EKVStatus SetSinkConfiguration(VLK4HDMIConfiguration* configuration);
    virtual EKVStatus GetSinkConfiguration(VLK4HDMIConfiguration* configuration);
    // Mode 0 returns the sink audio mode to automatic.
    virtual EKVStatus SetSinkAudioMode(VLK4HDMI4kAudioMode mode);
    virtual EKVStatus GetSinkAudioMode(VLK4HDMI4kAudioMode& mode);
    virtual EKVStatus SetVideoConfiguration(VLK4VideoConfiguration* source, VLK4HDMIConfiguration* sink,
                                            bool centerCut);
    virtual EKVStatus ConfigureHDMIVideo(VLK4VideoConfiguration* source, VLK4HDMIConfiguration* sink);

    // The sink reader's callback: one byte of the EDID the last request fetched.
    static EKVStatus ReadEDIDRegister(void* context, unsigned char block, unsigned char offset,
                                      unsigned char& byte);
    static bool IsQuadFormat(VLK4VideoFormat format);

    EKVStatus ResolveHDMIVideo(VLK4VideoConfiguration* source, VLK4DisplayIDSinkVideoStatus* sink,
                               VLK4HDMIConfiguration* result, bool centerCut);
    EKVStatus ResolveHDMIAudio(VLK4AudioFormat format, VLK4DisplayIDSinkAudioStatus* sink,
                               VLK4HDMI4kAudioMode& mode);
    EKVStatus ConfigureHDMIAudio(VLK4AudioFormat format, VLK4HDMI4kAudioMode mode, bool mute);
    EKVStatus SetAudioConfiguration(VLK4AudioFormat format, VLK4HDMI4kAudioMode& mode, bool mute);
    EKVStatus ConfigureHDMIName(char* vendor, char* product);
    EKVStatus ResetHDMI(bool pulse, bool level);
    EKVStatus ConfigureTermination(bool full, bool begin);
    // 1 valid, 0 invalid, -2 bad read-back, or a failure.
    EKVStatus CheckOutputClock(bool full, bool begin);
    EKVStatus WaitForI2CWrite(unsigned level, unsigned timeout_ms);
    EKVStatus WaitForSinkRead(unsigned timeout_ms);
    EKVStatus WriteI2C(unsigned short device, unsigned short* program);
    bool IsSinkReadActive();
    bool IsConfigWriteActive();
    bool IsNewHotPlugEvent();
    EKVStatus ReadSinkData(unsigned timeout_ms);
    // fetchWait_ms bounds the wait for the EDID fetch that the last request started; 0 does not wait,
    // and a fetch still running then gives -3.
    EKVStatus ParseSinkData(unsigned fetchWait_ms = cSinkReadTimeout);
    EKVStatus ConfigureHardware(unsigned timeout_ms);
    EKVStatus UpdateDynamicConfiguration();
    int GetDynamicState() const;

    // How long a bounded EDID fetch may take before the parse gives up.
    static constexpr unsigned cSinkReadTimeout = 1000;
    // The longest wait for the command queue to drain when a caller asks for no queue wait
    // (0xFFFFFFFF, as the setters do): a queue that never drains gives -3 after it.
    static constexpr unsigned cQueueDrainLimit = 1000;

protected:
    // The step machine's clock in milliseconds; a seam so the machine can be driven without waiting.
    virtual uint64_t StepClockMilliseconds();
    // Sleeps of the synchronous paths.
    virtual void Pause(int milliseconds);

    EKVStatus ReadState();
    EKVStatus WriteState();

    uint32_t mRegisterBase;
    uint32_t mVirtualBase;
    uint16_t mTransmitterAddress;
    uint16_t mEDIDAddress;

    VLK4VideoConfiguration mSource;
    VLK4HDMIConfiguration mSink;
    VLK4AudioFormat mSourceAudio;
    VLK4HDMI4kAudioMode mSinkAudio;
    bool mCenterCut;
    bool mAudioMute;
    bool mSinkFixed;
    bool mSinkAudioFixed;

    VLK4VideoConfiguration mPendingSource;
    VLK4HDMIConfiguration mPendingSink;
    VLK4AudioFormat mPendingSourceAudio;
    VLK4HDMI4kAudioMode mPendingSinkAudio;
    bool mPendingCenterCut;
    bool mPendingAudioMute;
    bool mPendingSinkFixed;
    bool mPendingSinkAudioFixed;

    bool mSourceChanged;
    bool mSinkChanged;
    bool mSourceAudioChanged;
    bool mSinkAudioChanged;
    bool mCenterCutChanged;
    bool mAudioMuteChanged;
    bool mSinkStatusChanged;
    bool mIgnoreEDID;
    bool mForceReconfiguration;

    VLK4DisplayID mDisplayID;
    VLK4HDMI4kNames mNames;
    EKVLock mStateLock;
    EKVLock mHardwareLock;
    EKVLock mDynamicLock;
    int mDynamicState;

    VLK4HDMI4kTransmitterLink mLink;

private:
    // The step timer on the seam's clock.
    void RestartStep();
    void StopStep();
    // Running and not yet at t ms.
    bool StepWaiting(uint64_t t);
    EKVStatus FailStep(EKVStatus status, const char* what);

    bool mStepRunning = false;
    uint64_t mStepStart = 0;
};
