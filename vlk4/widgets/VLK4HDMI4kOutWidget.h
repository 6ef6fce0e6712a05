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

// The first generation of the 4K HDMI output: HD rasters up to 2048x1080 at 60 Hz, whose raster timing
// the block itself is given, with the same transmitter command queue as the second generation. Setters
// write the values directly (no pending set) and apply them unless the step machine is on.
class VLK4HDMI4kOutWidget : public VLK4FeatureWidget
{
public:
    VLK4HDMI4kOutWidget();
    ~VLK4HDMI4kOutWidget() override;

    EKVStatus Initialize(VLK4DeviceControl* control, unsigned long instance) override;
    EKVStatus BuildRegisterIndex() override;

    virtual EKVStatus SetSourceConfiguration(VLK4VideoConfiguration* configuration);
    virtual EKVStatus GetSourceConfiguration(VLK4VideoConfiguration* configuration);
    virtual EKVStatus SetSinkConfiguration(VLK4HDMIConfiguration* configuration);
    virtual EKVStatus GetSinkConfiguration(VLK4HDMIConfiguration* configuration);
    virtual EKVStatus SetSourceAudioMode(VLK4AudioFormat format);
    virtual EKVStatus GetSourceAudioMode(VLK4AudioFormat& format);
    virtual EKVStatus SetSinkAudioMode(VLK4HDMI4kAudioMode mode);
    virtual EKVStatus GetSinkAudioMode(VLK4HDMI4kAudioMode& mode);
    virtual EKVStatus UpdateConfiguration();
    virtual EKVStatus ResetConfiguration();
    virtual EKVStatus DisableOutput();
    virtual EKVStatus SetDynamicMode(bool on);
    virtual EKVStatus GetDynamicMode(bool& on);
    virtual EKVStatus Set2kCenterCut(bool centerCut);
    virtual EKVStatus Get2kCenterCut(bool& centerCut);
    virtual EKVStatus SetVideoSourceA(VLK4VideoSource source);
    virtual EKVStatus GetVideoSourceA(VLK4VideoSource& source);
    virtual EKVStatus SetAudioMute(bool mute);
    virtual EKVStatus GetAudioMute(bool& mute);
    virtual int VendorNameSize();
    virtual EKVStatus SetVendorName(const char* name);
    virtual EKVStatus GetVendorName(char* name);
    virtual int ProductNameSize();
    virtual EKVStatus SetProductName(const char* name);
    virtual EKVStatus GetProductName(char* name);
    virtual EKVStatus GetVideoSinkStatus(VLK4DisplayIDSinkVideoStatus& status);
    virtual EKVStatus GetAudioSinkStatus(VLK4DisplayIDSinkAudioStatus& status);
    virtual EKVStatus UpdateSinkStatus(unsigned timeout_ms);
    virtual bool IsNewHotPlugEvent();
    virtual bool IsSinkPresent();
    virtual bool IsConfigWriteActive();
    virtual bool IsSinkReadActive();
    virtual EKVStatus UpdateDynamicConfiguration(unsigned timeout_ms);
    // When the queue does not drain in time: -3, with the changes kept for the next call, as for any other
    // failure but one: a source format the transmitter has no program for is -2 with nothing written, and
    // that change is not tried again.
    virtual EKVStatus UpdateConfiguration(unsigned timeout_ms);
    virtual EKVStatus ReadSinkData(unsigned timeout_ms);
    virtual EKVStatus ParseSinkData(unsigned timeout_ms);
    virtual EKVStatus UpdateSinkData(unsigned timeout_ms);
    virtual EKVStatus SetVideoConfiguration(VLK4VideoConfiguration* source, VLK4DisplayIDSinkVideoStatus* status,
                                            VLK4HDMIConfiguration* sink);
    virtual EKVStatus SetAudioConfiguration(VLK4AudioFormat format, VLK4DisplayIDSinkAudioStatus* status,
                                            VLK4HDMI4kAudioMode& mode);
    virtual EKVStatus OpineHDMIVideo(VLK4VideoConfiguration* source, VLK4DisplayIDSinkVideoStatus* status,
                                     VLK4HDMIConfiguration* result);
    virtual EKVStatus OpineHDMIAudio(VLK4AudioFormat format, VLK4DisplayIDSinkAudioStatus* status,
                                     VLK4HDMI4kAudioMode& mode);
    virtual EKVStatus ConfigureHDMIVideo(VLK4VideoConfiguration* source, VLK4HDMIConfiguration* sink);
    virtual EKVStatus ConfigureHDMIAudio(VLK4HDMI4kAudioMode mode, bool mute);
    virtual EKVStatus ConfigureHDMIName(char* vendor, char* product);
    virtual EKVStatus WriteI2C(unsigned short device, unsigned short* program);
    virtual EKVStatus WaitForI2CWrite(unsigned level, unsigned timeout_ms);
    virtual EKVStatus WaitForSinkRead(unsigned timeout_ms);
    virtual EKVStatus WriteState();
    virtual EKVStatus ReadState();

    static EKVStatus ReadEDIDRegister(void* context, unsigned char block, unsigned char offset,
                                      unsigned char& byte);
    int GetDynamicState() const;

protected:
    // The step machine's clock in milliseconds; a seam so the machine can be driven without waiting.
    virtual uint64_t StepClockMilliseconds();

    uint32_t mRegisterBase;
    uint32_t mVirtualBase;
    uint16_t mTransmitterAddress;
    uint16_t mEDIDAddress;
    bool mCenterCut;
    bool mAudioMute;
    VLK4VideoConfiguration mSource;
    VLK4HDMIConfiguration mSink;
    VLK4AudioFormat mSourceAudio;
    VLK4HDMI4kAudioMode mSinkAudio;
    bool mSourceChanged;
    bool mSinkChanged;
    bool mSourceAudioChanged;
    bool mSinkAudioChanged;
    bool mSinkGiven;
    bool mSinkAudioGiven;
    VLK4DisplayID mDisplayID;
    VLK4HDMI4kNames mNames;
    EKVLock mStateLock;
    EKVLock mHardwareLock;
    EKVLock mDynamicLock;
    int mDynamicState;
    VLK4HDMI4kTransmitterLink mLink;

private:
    EKVStatus ApplyIfChanged(bool changed);
    void RestartStep();
    bool StepWaiting(uint64_t t);
    bool SourceHasProgram();
    bool ChangesPending();

    bool mStepRunning = false;
    uint64_t mStepStart = 0;
};
