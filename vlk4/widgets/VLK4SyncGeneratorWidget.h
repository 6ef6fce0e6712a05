#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/common/VLK4SDITransport.h"
#include "vlk4/common/VLK4VideoConfiguration.h"
#include "vlk4/common/VLK4VideoFormat.h"
#include "vlk4/common/VLK4VideoRate.h"
#include "vlk4/widgets/VLK4FeatureWidget.h"
#include "vlk4/widgets/VLK4RegisterField.h"
#include "vlk4/widgets/VLK4SyncGeneratorEnums.h"

#include <array>
#include <cstdint>

// The device's sync generator: follows a chosen reference (or runs free), times the input and output
// sides at a frame-rate code, holds the frame-buffer and video output delays, and reports the reference it
// sees and the format it is locked to. The configuration it was last given is kept in its virtual
// registers, not in the object. Later generations derive from it.
class VLK4SyncGeneratorWidget : public VLK4FeatureWidget
{
public:
    // The hardware frame-rate code of each rate, indexed by rate; 0 for a rate the block cannot run.
    static const std::array<uint32_t, cVLK4VideoRateCount> frameRateToRegister;
    // The device feature whose value is the reference code of each source; 0 for none.
    static const std::array<_VLK4Feature, cVLK4SyncGeneratorReferenceSourceCount> widgetToFeature;

    VLK4SyncGeneratorWidget();
    ~VLK4SyncGeneratorWidget() override;

    // -12 when the device lists no sync generator of this instance.
    EKVStatus Initialize(VLK4DeviceControl* control, unsigned long instance) override;
    // Frame-buffer delay 0, video delay 512, and a default configuration and transport saved.
    EKVStatus InitializeHardware() override;
    EKVStatus BuildRegisterIndex() override;

    // -4 for a source past the enumeration, -12 for one the device lacks.
    virtual EKVStatus SetReferenceSource(VLK4SyncGeneratorReferenceSource source);
    // Where two sources share a code, the one listed first (the SDI input before the fibre input).
    virtual EKVStatus GetReferenceSource(VLK4SyncGeneratorReferenceSource& source);
    // Without a transport, the configuration's format on a single link. The flag is the later
    // generations' E-to-E timing.
    virtual EKVStatus SetConfiguration(VLK4VideoConfiguration* configuration, VLK4SDITransport* transport,
                                       bool flag);
    virtual EKVStatus GetVideoConfiguration(VLK4VideoConfiguration* configuration);
    virtual EKVStatus SetVideoFormat(VLK4VideoFormat format);
    virtual EKVStatus GetVideoFormat(VLK4VideoFormat& format);
    // -11 for a rate past the enumeration.
    virtual EKVStatus SetFrameRate(VLK4VideoRate rate);
    // -2 for a code no rate has.
    virtual EKVStatus GetFrameRate(VLK4VideoRate& rate);
    virtual EKVStatus SetProgressiveMode(bool progressive);
    virtual EKVStatus GetProgressiveMode(bool& progressive);
    virtual EKVStatus SetOutputFrameRate(VLK4VideoRate rate);
    virtual EKVStatus GetOutputFrameRate(VLK4VideoRate& rate);
    virtual EKVStatus SetOutputProgressiveMode(bool progressive);
    virtual EKVStatus GetOutputProgressiveMode(bool& progressive);
    virtual EKVStatus SetFrameBufferOutputDelay(unsigned delay);
    virtual EKVStatus GetFrameBufferOutputDelay(unsigned& delay);
    virtual EKVStatus SetVideoOutputDelay(unsigned delay);
    virtual EKVStatus GetFrameVideoOutputDelay(unsigned& delay);
    // -4 above 148.5 MHz.
    virtual EKVStatus SetSystemSourceClock(VLK4SyncGeneratorSystemSourceClock clock);
    virtual EKVStatus GetSystemSourceClock(VLK4SyncGeneratorSystemSourceClock& clock);
    // All four clock locks; false when the status cannot be read.
    virtual bool IsLocked();
    virtual EKVStatus GetLockConfiguration(VLK4VideoConfiguration* configuration);
    virtual EKVStatus GetLockFormat(VLK4VideoFormat& format);
    virtual EKVStatus GetReferenceInputConfiguration(VLK4VideoConfiguration* configuration);
    virtual EKVStatus GetReferenceInputFormat(VLK4VideoFormat& format);
    // -2 here: this generation has no output timing of its own.
    virtual EKVStatus SetEtoEModeTiming(bool enable);
    virtual EKVStatus GetEtoEModeTiming(bool& enable);
    virtual EKVStatus SetOutputDelay(int lines, int pixels);
    virtual EKVStatus GetOutputDelay(int& lines, int& pixels);
    virtual EKVStatus DisableI2C();

protected:
    // The virtual words of the saved configuration and transport.
    static constexpr unsigned cConfigurationWord = 0;
    static constexpr unsigned cTransportWord = 16;

    EKVStatus ReadField(const VLK4RegisterField& field, unsigned& value);
    EKVStatus WriteField(const VLK4RegisterField& field, unsigned value);
    EKVStatus ReadVirtualWord(unsigned word, unsigned& value);
    EKVStatus WriteVirtualWord(unsigned word, unsigned value);
    EKVStatus SaveConfiguration(VLK4VideoConfiguration& configuration, VLK4SDITransport& transport);
    EKVStatus ReadConfiguration(VLK4VideoConfiguration& configuration);
    EKVStatus ReadTransport(VLK4SDITransport& transport);

    uint32_t mRegisterBase;
    uint32_t mVirtualRegisterBase;

private:
    EKVStatus SetRate(const VLK4RegisterField& field, VLK4VideoRate rate);
    EKVStatus GetRate(const VLK4RegisterField& field, VLK4VideoRate& rate);
};
