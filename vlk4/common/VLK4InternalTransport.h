#pragma once

#include "vlk4/common/VLK4SDITransport.h"
#include "vlk4/common/VLK4VideoTransport.h"

// A transport and the clock of the device's internal pipeline. Saved as 12 words: the 8 of the
// transport, the internal pixel rate, then three words that save as 0.
class VLK4InternalTransport : public VLK4VideoTransport
{
public:
    // Internal pixel rate 0.
    VLK4InternalTransport();
    explicit VLK4InternalTransport(VLK4VideoFormat format);
    // Stored without a check.
    VLK4InternalTransport(VLK4VideoStandard standard, VLK4VideoRate rate, VLK4PixelRate pixelRate,
                          VLK4PixelRate internalPixelRate);
    // All 0, then the configuration's format when it has one, internal clock included.
    explicit VLK4InternalTransport(const VLK4VideoConfiguration* configuration);
    // The internal clock follows the format; standard, frame rate and pixel rate follow the SDI
    // transport (those of the format when it is null).
    VLK4InternalTransport(VLK4VideoFormat format, const VLK4SDITransport* sdiTransport);
    ~VLK4InternalTransport() override;

    int GetStateSize() const override;
    uint32_t SaveState(unsigned index) const override;
    void RestoreState(unsigned index, uint32_t word) override;

    // The transport's, then the internal clock: 148.5 MHz, or 148.5/1.001 MHz at a 1/1.001 frame rate.
    // Always 2.
    EKVStatus SetDefaultFormat(VLK4VideoFormat format) override;

    // Past the enumeration gives -2 and changes nothing.
    virtual EKVStatus SetInternalPixelRate(VLK4PixelRate pixelRate);
    virtual EKVStatus GetInternalPixelRate(VLK4PixelRate& pixelRate) const;
    // Samples per line on the internal clock; -2 with the output untouched when there is nothing to
    // divide by.
    virtual EKVStatus GetInternalWidth(uint32_t& width) const;
    virtual uint64_t GetInternalPixelRateScale() const;
    virtual uint64_t GetInternalPixelRateDuration() const;

    bool operator==(const VLK4InternalTransport& other) const;
    bool operator!=(const VLK4InternalTransport& other) const;

private:
    VLK4PixelRate mInternalPixelRate;
};
