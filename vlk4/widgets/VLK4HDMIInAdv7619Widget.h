#pragma once

#include "vlk4/common/VLK4VesaFormat.h"
#include "vlk4/common/VLK4VideoFormat.h"
#include "vlk4/common/VLK4VideoRate.h"
#include "vlk4/widgets/VLK4FeatureWidget.h"
#include "vlk4/widgets/VLK4HDMI4KStatus.h"
#include "vlk4/widgets/VLK4HDMI_3D_FORMAT.h"
#include "vlk4/widgets/VLK4_HDMI_AVI_Params.h"

#include <array>
#include <cstdint>
#include <memory>

class VLK4I2cIo;
class VLK4VideoConfiguration;

// The Oskel's HDMI input: an ADV7619 receiver behind the block's I2C engine, and the FPGA's video set-up
// and measurement words that mirror what the receiver detects. The receiver's register maps are reached
// one at a time: selecting a map points the I2C object at its device address, and the engine's read cycle
// keeps a copy of the selected map that "1RamDataStatus" says is filled.
//
// Start-up resets the receiver and loads it into non-4K operation with the EDID it presents to sources;
// PeriodicUpdate then follows the source's InfoFrames, the FPGA's detected rate and the receiver's
// measurements, and reprograms the FPGA when the format changes.
//
// No lock of its own: each receiver access is serialised by the I2C object, but a sequence of them (select,
// disable, write) is not, so one caller at a time. Found through its block feature; see the list in
// VLK4FeatureWidget.h.
class VLK4HDMIInAdv7619Widget : public VLK4FeatureWidget
{
public:
    // The receiver's maps by 7-bit device address.
    static constexpr unsigned char cIOMap = 76;
    static constexpr unsigned char cHDMIMap = 52;
    static constexpr unsigned char cCECMap = 64;
    static constexpr unsigned char cCPMap = 34;
    static constexpr unsigned char cRepeaterMap = 50;
    static constexpr unsigned char cEDIDMap = 54;
    static constexpr unsigned char cDPLLMap = 38;
    static constexpr unsigned char cInfoFrameMap = 62;

    // The EDID the receiver presents: a base block and a CEA-861 extension.
    static constexpr unsigned cEdidSize = 256;
    static const std::array<uint8_t, cEdidSize>& PresentedEdid();

    // The receiver's reset settles this long; PeriodicUpdate waits this long at most for each map copy,
    // polling this often.
    static constexpr int cResetMilliseconds = 50;
    static constexpr unsigned cRamDataTimeoutMilliseconds = 200;
    static constexpr unsigned cRamDataIntervalMilliseconds = 10;

    VLK4HDMIInAdv7619Widget();
    ~VLK4HDMIInAdv7619Widget() override;

    // The base's, then the I2C object on the block's engine with the IO map selected; -12 past the
    // device's instances.
    EKVStatus Initialize(VLK4DeviceControl* control, unsigned long instance) override;
    // InitializeADV7619.
    EKVStatus InitializeHardware() override;
    EKVStatus BuildRegisterIndex() override;

    // Resets the receiver and runs every load of its start-up, map by map; the first failure, else the
    // status of the last read-cycle disable.
    virtual EKVStatus InitializeADV7619();
    // One round of monitoring; changed tells whether the format, rate, 3D or 4K state or the VESA
    // timing moved, or a lost input clock reset them. Swallows every failure: always 2.
    virtual EKVStatus PeriodicUpdate(bool& changed);
    virtual EKVStatus GetVideoConfiguration(VLK4VideoConfiguration* configuration);
    virtual EKVStatus GetVideoFormat(VLK4VideoFormat& format);
    virtual EKVStatus Get3DFormat(VLK4HDMI_3D_FORMAT& format);
    // The FPGA's detected rate; -8 when VideoStatus cannot be read or holds no valid identification.
    virtual EKVStatus GetFrameRate(VLK4VideoRate& rate);
    virtual EKVStatus GetHVLocked(bool& locked);
    virtual EKVStatus IsProgressiveTransport(bool& progressive);
    // The InfoFrame readers read whichever map is selected, which must be the InfoFrame map: -8 when a
    // read fails, -11 (with "3Dstatus" cleared) for a packet of the wrong type or version.
    virtual EKVStatus ReadVSIInfoFrameData(VLK4HDMI_3D_FORMAT& format, VLK4HDMI4KStatus& status);
    virtual EKVStatus ReadAVIInfoFrameData(VLK4VesaFormat& vesa, VLK4_HDMI_AVI_Params& params);
    // The horizontal measurements into the FPGA, with the blanking as their sum; the sync getter's status.
    virtual EKVStatus GetDetectedHTiming();
    // Each measurement getter reads the selected HDMI map, sets the value (0 when the receiver says it is
    // not valid) and writes it to its FPGA field.
    virtual EKVStatus GetDetectedHTotalPixelsPerLine(unsigned& pixels);
    virtual EKVStatus GetDetectedHActivePixelsPerLine(unsigned& pixels);
    virtual EKVStatus GetDetectedHSyncPixels(unsigned& pixels);
    virtual EKVStatus GetDetectedHFrontPorchPixels(unsigned& pixels);
    virtual EKVStatus GetDetectedHBackPorchPixels(unsigned& pixels);
    virtual EKVStatus SetHBlankingPixels(unsigned& pixels);
    // Waits for the engine's copy of the selected map: 2 once "1RamDataStatus" reads 1, -3 once timeout
    // milliseconds have passed, polling every interval milliseconds.
    virtual EKVStatus ReadRamDataReady(unsigned& timeout, unsigned& interval);
    virtual EKVStatus GetDetectedVTotalLinesField0(unsigned& lines);
    virtual EKVStatus GetDetectedVActiveLinesField0(unsigned& lines);
    virtual EKVStatus GetDetectedVTotalLinesField1(unsigned& lines);
    virtual EKVStatus GetDetectedVActiveLinesField1(unsigned& lines);
    virtual EKVStatus TestValidVParameters(bool& valid);
    // The vertical measurements into the FPGA; the first failure, else the last result.
    virtual EKVStatus GetDetectedVTiming();
    virtual EKVStatus DetermineInterlacedInput(bool& interlaced);
    virtual EKVStatus GetVesaFormat(VLK4VesaFormat& vesa);
    virtual EKVStatus GetAVIframeData(VLK4_HDMI_AVI_Params& params);
    // Copies every field of source that differs into target.
    virtual EKVStatus CompareAVIframeData(const VLK4_HDMI_AVI_Params& source, VLK4_HDMI_AVI_Params& target);

    // The format of a VESA timing at a frame rate; the last two arguments are not consulted.
    EKVStatus PollForVideoFormat(VLK4VideoFormat& format, VLK4VideoRate rate, VLK4VesaFormat& vesa,
                                 VLK4HDMI_3D_FORMAT& format3D, VLK4HDMI4KStatus& status);
    // Programs the FPGA's set-up and timing words for a format; -11 for a value past the formats, before
    // any write.
    EKVStatus VideoFormatChanged(VLK4VideoFormat format);
    // Switches the receiver between 4K and non-4K operation; any other status does nothing.
    EKVStatus SetMode_4K_Non4K(VLK4HDMI4KStatus& status);
    // Loads the receiver's pixel-clock settings for a format (one set for standard definition).
    EKVStatus SetPixelClock(VLK4VideoFormat& format);
    EKVStatus SetProgressiveDetected(bool& progressive);
    // IO map register 0x6A bit 4; the selected map must be the IO map.
    EKVStatus GetInputClockPresent(bool& present);
    EKVStatus TestValidHParameters(bool& valid);
    EKVStatus RegisterWrite(unsigned offset, unsigned value, unsigned mask, unsigned shift);
    EKVStatus RegisterRead(unsigned offset, unsigned* value, unsigned mask, unsigned shift);

protected:
    // The receiver's engine; a map is selected by pointing it at the map's address.
    std::unique_ptr<VLK4I2cIo> mpI2cIo;

private:
    struct Measurement;

    EKVStatus Select(unsigned char map);
    EKVStatus Disable();
    EKVStatus Enable();
    EKVStatus Write(unsigned char reg, unsigned char value);
    EKVStatus Read(unsigned char reg, unsigned char& value);
    EKVStatus Measure(const Measurement& measurement, unsigned& value);
    EKVStatus Set3DStatus(unsigned value);
    // Whether a map's copy became ready, with the update's timeout and interval.
    bool MapReady();

    VLK4VideoFormat mVideoFormat;
    VLK4VesaFormat mVesaFormat;
    VLK4VideoRate mFrameRate;
    VLK4HDMI4KStatus m4KStatus;
    VLK4HDMI_3D_FORMAT m3DFormat;
    VLK4_HDMI_AVI_Params mAVIParams;
};
