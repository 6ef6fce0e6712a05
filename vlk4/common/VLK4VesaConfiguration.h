#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/common/VLK4VesaColorimetry.h"
#include "vlk4/common/VLK4VesaFormat.h"
#include "vlk4/common/VLK4VesaProtocol.h"
#include "vlk4/common/VLK4VesaRGBQuantization.h"
#include "vlk4/common/VLK4VesaSyncPolarity.h"
#include "vlk4/common/VLK4VideoScan.h"

#include <cstdint>

// A computer or HDMI display timing: totals, active sizes, porches, sync widths and polarities,
// frequencies, pixel repetition (clocks per pixel), protocol, colorimetry and quantisation. The object
// starts from a row of the constant table of known timings and may then be changed field by field; the
// static getters read the table itself, where a format past the table reads the unknown row 0.
//
// Vertical counts are per field. The vertical getters' field flag (false field 1, true field 2) matters
// only for interlaced scans, whose second field has one line more.
class VLK4VesaConfiguration
{
public:
    VLK4VesaConfiguration();
    explicit VLK4VesaConfiguration(VLK4VesaFormat format);
    virtual ~VLK4VesaConfiguration() = default;

    // Copies every field of the format's row; -4 for a format past the table, which changes nothing.
    virtual EKVStatus SetDefaultVesaFormat(VLK4VesaFormat format);
    // Stores the format number alone; -4 past the table.
    virtual EKVStatus SetVesaFormat(VLK4VesaFormat format);
    virtual EKVStatus GetVesaFormat(VLK4VesaFormat& format);
    // The first known timing of the same active size whose vertical frequency rounds to this one's;
    // 0 when none.
    virtual EKVStatus GetBestMatchingVesaFormat(VLK4VesaFormat& format);

    // The Clocks forms give clocks per pixel times the pixels.
    virtual EKVStatus SetHTotalPixels(uint32_t pixels);
    virtual EKVStatus GetHTotalPixels(uint32_t& pixels);
    virtual EKVStatus GetHTotalClocks(uint32_t& clocks);
    virtual EKVStatus SetHActivePixels(uint32_t pixels);
    virtual EKVStatus GetHActivePixels(uint32_t& pixels);
    virtual EKVStatus GetHActiveClocks(uint32_t& clocks);
    virtual EKVStatus SetHFrontPorchPixels(uint32_t pixels);
    virtual EKVStatus GetHFrontPorchPixels(uint32_t& pixels);
    virtual EKVStatus GetHFrontPorchClocks(uint32_t& clocks);
    virtual EKVStatus SetHSyncPixels(uint32_t pixels);
    virtual EKVStatus GetHSyncPixels(uint32_t& pixels);
    virtual EKVStatus GetHSyncClocks(uint32_t& clocks);
    // Total - active - front porch - sync; 0 and -2 when the others leave no room.
    virtual EKVStatus GetHBackPorchPixels(uint32_t& pixels);
    virtual EKVStatus GetHBackPorchClocks(uint32_t& clocks);
    // Total - active; 0 and -2 when negative.
    virtual EKVStatus GetHBlankingPixels(uint32_t& pixels);
    virtual EKVStatus GetHBlankingClocks(uint32_t& clocks);
    virtual EKVStatus SetHSyncPolarity(VLK4VesaSyncPolarity polarity);
    virtual EKVStatus GetHSyncPolarity(VLK4VesaSyncPolarity& polarity);
    // Kilohertz.
    virtual EKVStatus SetHFrequency(double kHz);
    virtual EKVStatus GetHFrequency(double& kHz);
    virtual EKVStatus GetQuantizedHFrequency(uint32_t& kHz);

    virtual EKVStatus SetVTotalLines(uint32_t lines);
    virtual EKVStatus GetVTotalLines(uint32_t& lines, bool field2);
    virtual EKVStatus GetFrameTotalLines(uint32_t& lines);
    virtual EKVStatus SetVActiveLines(uint32_t lines);
    virtual EKVStatus GetVActiveLines(uint32_t& lines, bool field2);
    virtual EKVStatus GetFrameActiveLines(uint32_t& lines);
    virtual EKVStatus SetVFrontPorchLines(uint32_t lines);
    virtual EKVStatus GetVFrontPorchLines(uint32_t& lines, bool field2);
    virtual EKVStatus SetVSyncLines(uint32_t lines);
    virtual EKVStatus GetVSyncLines(uint32_t& lines, bool field2);
    // Total - active - front porch - sync, and total - active; 0 and -2 when negative.
    virtual EKVStatus GetVBackPorchLines(uint32_t& lines, bool field2);
    virtual EKVStatus GetVBlankingLines(uint32_t& lines, bool field2);
    virtual EKVStatus GetFrameBlankingLines(uint32_t& lines);
    virtual EKVStatus SetVSyncPolarity(VLK4VesaSyncPolarity polarity);
    virtual EKVStatus GetVSyncPolarity(VLK4VesaSyncPolarity& polarity);
    virtual EKVStatus SetVideoScan(VLK4VideoScan scan);
    virtual EKVStatus GetVideoScan(VLK4VideoScan& scan);
    // Hertz.
    virtual EKVStatus SetVFrequency(double hz);
    virtual EKVStatus GetVFrequency(double& hz);
    virtual EKVStatus GetQuantizedVFrequency(uint32_t& hz);
    // Megahertz.
    virtual EKVStatus SetPixelFrequency(double mHz);
    virtual EKVStatus GetPixelFrequency(double& mHz);
    virtual EKVStatus GetQuantizedPixelFrequency(uint32_t& mHz);
    virtual EKVStatus SetClocksPerPixel(uint32_t clocks);
    virtual EKVStatus GetClocksPerPixel(uint32_t& clocks);
    virtual EKVStatus SetProtocol(VLK4VesaProtocol protocol);
    virtual EKVStatus GetProtocol(VLK4VesaProtocol& protocol);
    virtual EKVStatus SetPixelAspectRatio(double ratio);
    virtual EKVStatus GetPixelAspectRatio(double& ratio);
    virtual EKVStatus SetColorimetry(VLK4VesaColorimetry colorimetry);
    virtual EKVStatus GetColorimetry(VLK4VesaColorimetry& colorimetry);
    virtual EKVStatus SetRGBQuantization(VLK4VesaRGBQuantization quantization);
    virtual EKVStatus GetRGBQuantization(VLK4VesaRGBQuantization& quantization);

    // Equal in every field, the frequencies compared as rounded to whole units.
    bool operator==(const VLK4VesaConfiguration& other) const;
    bool operator!=(const VLK4VesaConfiguration& other) const { return !(*this == other); }

    // The table's columns.
    static uint32_t GetHTotalPixels(VLK4VesaFormat format);
    static uint32_t GetHActivePixels(VLK4VesaFormat format);
    static uint32_t GetHFrontPorchPixels(VLK4VesaFormat format);
    static uint32_t GetHSyncPixels(VLK4VesaFormat format);
    static VLK4VesaSyncPolarity GetHSyncPolarity(VLK4VesaFormat format);
    static uint32_t GetVActiveLines(VLK4VesaFormat format, bool field2);
    static uint32_t GetVFrontPorchLines(VLK4VesaFormat format, bool field2);
    static uint32_t GetVSyncLines(VLK4VesaFormat format, bool field2);
    static VLK4VesaSyncPolarity GetVSyncPolarity(VLK4VesaFormat format);
    static VLK4VideoScan GetVideoScan(VLK4VesaFormat format);
    static uint32_t GetClocksPerPixel(VLK4VesaFormat format);
    static VLK4VesaProtocol GetProtocol(VLK4VesaFormat format);
    static VLK4VesaColorimetry GetColorimetry(VLK4VesaFormat format);
    static VLK4VesaRGBQuantization GetRGBQuantization(VLK4VesaFormat format);
    static double GetHFrequency(VLK4VesaFormat format);
    static double GetVFrequency(VLK4VesaFormat format);
    static double GetPixelFrequency(VLK4VesaFormat format);
    static double GetPixelAspectRatio(VLK4VesaFormat format);

    // Derived from the columns.
    static uint32_t GetHTotalClocks(VLK4VesaFormat format);
    static uint32_t GetHActiveClocks(VLK4VesaFormat format);
    static uint32_t GetHFrontPorchClocks(VLK4VesaFormat format);
    static uint32_t GetHSyncClocks(VLK4VesaFormat format);
    // 0 when negative.
    static uint32_t GetHBackPorchPixels(VLK4VesaFormat format);
    static uint32_t GetHBackPorchClocks(VLK4VesaFormat format);
    static uint32_t GetQuantizedHFrequency(VLK4VesaFormat format);
    static uint32_t GetQuantizedVFrequency(VLK4VesaFormat format);
    static uint32_t GetQuantizedPixelFrequency(VLK4VesaFormat format);
    static uint32_t GetVTotalLines(VLK4VesaFormat format, bool field2);
    static uint32_t GetFrameTotalLines(VLK4VesaFormat format);
    static uint32_t GetFrameActiveLines(VLK4VesaFormat format);
    // 0 when negative.
    static uint32_t GetVBackPorchLines(VLK4VesaFormat format, bool field2);
    static uint32_t GetVBlankingLines(VLK4VesaFormat format, bool field2);
    static uint32_t GetFrameBlankingLines(VLK4VesaFormat format);

    // The identification table: DMT code, EDID standard-timing code, CVT code (three bytes), CEA-861
    // video identification code, reduced blanking, label.
    static uint8_t GetDMTCode(VLK4VesaFormat format);
    static uint16_t GetSTDCode(VLK4VesaFormat format);
    static uint32_t GetCVTCode(VLK4VesaFormat format);
    static uint8_t GetVICCode(VLK4VesaFormat format);
    static bool UsesReducedBlanking(VLK4VesaFormat format);
    static const char* GetLabelString(VLK4VesaFormat format);

private:
    bool IsInterlaced() const;

    VLK4VesaFormat mVesaFormat;
    uint32_t mHTotalPixels;
    uint32_t mHActivePixels;
    uint32_t mHFrontPorchPixels;
    uint32_t mHSyncPixels;
    VLK4VesaSyncPolarity mHSyncPolarity;
    double mHFrequency;
    uint32_t mVTotalLines;
    uint32_t mVActiveLines;
    uint32_t mVFrontPorchLines;
    uint32_t mVSyncLines;
    VLK4VesaSyncPolarity mVSyncPolarity;
    VLK4VideoScan mVideoScan;
    double mVFrequency;
    double mPixelFrequency;
    uint32_t mClocksPerPixel;
    VLK4VesaProtocol mProtocol;
    double mPixelAspectRatio;
    VLK4VesaColorimetry mColorimetry;
    VLK4VesaRGBQuantization mRGBQuantization;
};
