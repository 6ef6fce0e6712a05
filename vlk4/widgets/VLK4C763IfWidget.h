#pragma once

#include "vlk4/common/VLK4VideoFormat.h"
#include "vlk4/device/VLK4VideoSource.h"
#include "vlk4/widgets/VLK4FeatureWidget.h"

#include <cstdint>

class VLK4VideoConfiguration;

// The FPGA's side of the C763 video-processor link: the pixel format, scan and blanking of the video
// sent into the chip, the timing of the video taken back, whether the chip is bypassed, whether its
// output is locked or free-running, and which source feeds it. Found through its block feature; see the
// list in VLK4FeatureWidget.h.

// Each enumeration's 0 and anything past its last value is refused (-4).
enum VLK4C763IfPixelFormat : uint32_t
{
    VLK4_C763IfPixelFormat_Unknown = 0,
    VLK4_C763IfPixelFormat_YC422 = 1,
    VLK4_C763IfPixelFormat_GBR444 = 2,
    VLK4_C763IfPixelFormat_YCbCr444 = 3,
};

enum VLK4C763IfInputVideoMode : uint32_t
{
    VLK4_C763IfInputVideoMode_Unknown = 0,
    VLK4_C763IfInputVideoMode_Not525i = 1,
    VLK4_C763IfInputVideoMode_525i = 2,
};

enum VLK4C763IfInputVideoSource : uint32_t
{
    VLK4_C763IfInputVideoSource_Unknown = 0,
    VLK4_C763IfInputVideoSource_Video = 1,
    VLK4_C763IfInputVideoSource_HDMI = 2,
};

enum VLK4C763IfHDMIClockRate : uint32_t
{
    VLK4_C763IfHDMIClockRate_Unknown = 0,
    VLK4_C763IfHDMIClockRate_Single = 1,
    VLK4_C763IfHDMIClockRate_Double = 2,
};

enum VLK4C763IfOutputBypass : uint32_t
{
    VLK4_C763IfOutputBypass_Unknown = 0,
    VLK4_C763IfOutputBypass_Normal = 1,
    VLK4_C763IfOutputBypass_Bypass = 2,
};

enum VLK4C763IfOutputSyncMode : uint32_t
{
    VLK4_C763IfOutputSyncMode_Unknown = 0,
    VLK4_C763IfOutputSyncMode_Locked = 1,
    VLK4_C763IfOutputSyncMode_FreeRun = 2,
};

class VLK4C763IfWidget : public VLK4FeatureWidget
{
public:
    VLK4C763IfWidget();

    EKVStatus BuildRegisterIndex() override;

    // The enumerated fields: a setter writes the value less one; a getter gives the field plus one (a
    // pixel-format field of 3 reads as 0, unknown) and leaves its output alone when the read fails.
    virtual EKVStatus SetInputPixelFormat(VLK4C763IfPixelFormat format);
    virtual EKVStatus GetInputPixelFormat(VLK4C763IfPixelFormat& format);
    virtual EKVStatus SetInputVideoMode(VLK4C763IfInputVideoMode mode);
    virtual EKVStatus GetInputVideoMode(VLK4C763IfInputVideoMode& mode);
    virtual EKVStatus SetInputVideoSource(VLK4C763IfInputVideoSource source);
    virtual EKVStatus GetInputVideoSource(VLK4C763IfInputVideoSource& source);
    virtual EKVStatus SetHDMIInputClockRate(VLK4C763IfHDMIClockRate rate);
    virtual EKVStatus GetHDMIInputClockRate(VLK4C763IfHDMIClockRate& rate);
    virtual EKVStatus SetVBlankingWidthField1(unsigned lines);
    virtual EKVStatus GetVBlankingWidthField1(unsigned& lines);
    virtual EKVStatus SetInputVideoNumLinesExtraBlankingF1(unsigned char lines);
    virtual EKVStatus GetInputVideoNumLinesExtraBlankingF1(unsigned char& lines);
    virtual EKVStatus SetVBlankingWidthField2(unsigned lines);
    virtual EKVStatus GetVBlankingWidthField2(unsigned& lines);
    virtual EKVStatus SetInputVideoNumLinesExtraBlankingF2(unsigned char lines);
    virtual EKVStatus GetInputVideoNumLinesExtraBlankingF2(unsigned char& lines);
    virtual EKVStatus SetInputConfiguration(VLK4VideoFormat format);
    // The scan and the field blanking widths of the format's standard. The block has no input
    // total-lines field: the total goes to the output's, which an output configuration overwrites. -6
    // for null; the first failing write.
    virtual EKVStatus SetInputConfiguration(VLK4VideoConfiguration* configuration);
    virtual EKVStatus SetOutputPixelFormat(VLK4C763IfPixelFormat format);
    virtual EKVStatus GetOutputPixelFormat(VLK4C763IfPixelFormat& format);
    virtual EKVStatus SetOutputBypass(VLK4C763IfOutputBypass bypass);
    virtual EKVStatus GetOutputBypass(VLK4C763IfOutputBypass& bypass);
    virtual EKVStatus SetOutputSyncMode(VLK4C763IfOutputSyncMode mode);
    virtual EKVStatus GetOutputSyncMode(VLK4C763IfOutputSyncMode& mode);
    virtual EKVStatus SetOutputHTotalClocks(unsigned clocks);
    virtual EKVStatus GetOutputHTotalClocks(unsigned& clocks);
    virtual EKVStatus SetOutputConfiguration(VLK4VideoFormat format);
    // The line and frame timing of the format at the internal pixel rate, with the horizontal cadence
    // of the standard-definition rasters. -6 for null; the first failing write.
    virtual EKVStatus SetOutputConfiguration(VLK4VideoConfiguration* configuration);
    virtual EKVStatus SetOutputHActivePixels(unsigned pixels);
    virtual EKVStatus GetOutputHActivePixels(unsigned& pixels);
    virtual EKVStatus SetOutputVTotalLines(unsigned lines);
    virtual EKVStatus GetOutputVTotalLines(unsigned& lines);
    virtual EKVStatus SetOutputVBlankingLines(unsigned lines);
    virtual EKVStatus GetOutputVBlankingLines(unsigned& lines);
    virtual EKVStatus SetOutputHOffset(unsigned offset);
    virtual EKVStatus GetOutputHOffset(unsigned& offset);
    virtual EKVStatus SetOutputHCadence(unsigned char cadence);
    virtual EKVStatus GetOutputHCadence(unsigned char& cadence);
    // The crosspoint code of the source feeding the chip.
    virtual EKVStatus SetSourceSelect(unsigned char code);
    // The source's code on this block's bus; a source without one gives the map's status, nothing written.
    virtual EKVStatus SetC763_InputSelect(VLK4VideoSource source);
    virtual EKVStatus GetSourceSelect(unsigned char& code);
    virtual EKVStatus GetC763_InputSelect(VLK4VideoSource& source);

    // A field of the register map: word from the block's base, mask and shift.
    struct Field
    {
        unsigned word;
        unsigned mask;
        unsigned shift;
    };

protected:
    EKVStatus WriteField(const Field& field, unsigned value);
    EKVStatus ReadField(const Field& field, unsigned& value);
    // Writes value - 1 of an enumeration whose values run from 1 to count.
    EKVStatus WriteEnum(const Field& field, uint32_t value, uint32_t count);
};
