#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/common/VLK4VesaColorimetry.h"
#include "vlk4/common/VLK4VesaConfiguration.h"
#include "vlk4/common/VLK4VesaRGBQuantization.h"
#include "vlk4/common/VLK4VesaSyncPolarity.h"
#include "vlk4/common/VLK4VideoConfiguration.h"
#include "vlk4/common/VLK4VideoFormat.h"
#include "vlk4/common/VLK4VideoRate.h"
#include "vlk4/common/VLK4VideoStandard.h"
#include "vlk4/widgets/VLK4FeatureWidget.h"
#include "vlk4/widgets/VLK4HDMIInEnums.h"
#include "vlk4/widgets/VLK4RegisterField.h"

#include <memory>

class VLK4I2cIo;

// An HDMI input: a receiver chip reached through two I2C masters of the block (port A on words 0 and 1 at
// device address 0x30, port B on words 16 and 17 at 0x34), and FPGA registers of the same block that
// measure the incoming timing and take the parameters of the recognised format. The block loads the chip,
// recognises the raster by matching the chip's timing-detect registers against compiled-in patterns,
// programs the FPGA for it and the chip's colour conversion and pixel repetition, and decodes the chip's
// status and InfoFrames. Found through its block feature; see the list in VLK4FeatureWidget.h.
//
// A caller polls PeriodicUpdate; a change of standard is handled alone in one call, the format and the
// colour space in the following ones. Port A is written only with port B's read cycle off, and every
// operation that turns it off turns it on again, also when a write fails. Without an input, whatever would
// divide by a measured count of 0 gives -2 and no result. No threads: a caller polling from several
// threads serialises the calls itself. Every operation gives -2 before Initialize has made the ports.
class VLK4HDMIInWidget : public VLK4FeatureWidget
{
public:
    static constexpr unsigned char cPortAAddress = 0x30;
    static constexpr unsigned char cPortBAddress = 0x34;
    static constexpr unsigned cPortBWord = 16;
    // The highest index the register dumps read.
    static constexpr unsigned cAVIInfoFrameLast = 16;
    static constexpr unsigned cDetectLast = 14;

    VLK4HDMIInWidget();
    ~VLK4HDMIInWidget() override;

    // The base's, -12 for an instance the device lacks, then the two ports.
    EKVStatus Initialize(VLK4DeviceControl* control, unsigned long instance) override;
    // Loads the chip's initialisation table.
    EKVStatus InitializeHardware() override;
    EKVStatus BuildRegisterIndex() override;

    // -2 while the FPGA's measurement is not valid, before the chip is polled.
    virtual EKVStatus PeriodicUpdate(bool& changed);
    virtual EKVStatus GetVideoConfiguration(VLK4VideoConfiguration* configuration);
    virtual EKVStatus GetVideoFormat(VLK4VideoFormat& format);
    // -4 for a code without a mode.
    virtual EKVStatus GetAudioMode(VLK4HDMIInAudioMode& mode);
    virtual EKVStatus GetAudioLayout(VLK4HDMIInAudioLayout& layout);
    virtual EKVStatus GetInputDetected(bool& detected);
    virtual EKVStatus GetDVIvsHDMI(VLK4HDMIInDVIvsHDMI& kind);
    virtual EKVStatus GetDetectedDeepColor(VLK4HDMIInDeepColorStatus& status);
    virtual EKVStatus GetDetectedColorDepth(VLK4HDMIInColorDepth& depth);
    virtual EKVStatus GetDetectedColorspace(VLK4HDMIInColorspace& colorspace);
    virtual EKVStatus GetDetectedRGBQuantization(VLK4VesaRGBQuantization& quantization, bool useDefault);
    virtual EKVStatus GetDetectedColorimetry(VLK4VesaColorimetry& colorimetry, bool useDefault);
    virtual EKVStatus GetDetectedVideoFormatType(VLK4HDMIInVideoFormatType& type);
    // The colour conversion the chip holds.
    virtual EKVStatus GetInputColorspace(VLK4HDMIInColorspace& colorspace);
    // The FPGA's measured rate; 0 with 2 while the measurement is not valid.
    virtual EKVStatus GetFrameRate(VLK4VideoRate& rate);
    virtual EKVStatus GetDetectedFrameRate(VLK4VideoRate& rate);
    // Hertz from the measured frame period; -2 without one.
    virtual EKVStatus GetDetectedFrameRate(double& rate);
    virtual EKVStatus GetVideoStandard(VLK4VideoStandard& standard);
    virtual EKVStatus GetHVLocked(bool& locked);
    virtual EKVStatus GetHD74vs27Mhz(VLK4HDMIInHD74vs27Mhz& clock);
    virtual EKVStatus IsProgressiveTransport(bool& progressive);
    // Reads indexes first to first + count - 1 of the AVI InfoFrame, stopping at index 16, into buffer[0]
    // on (the register between the header and the data bytes is skipped). -6 without a buffer, -4 for a
    // first index past 16.
    virtual EKVStatus ReadAVIInfoFrameData(unsigned char* buffer, unsigned int first, unsigned int count);
    // vendor holds 9 bytes and product 17, both cleared first and left empty when the SPD InfoFrame's
    // header is not the one expected. -6 without them.
    virtual EKVStatus ReadSPDInfoFrameData(unsigned char* vendor, unsigned char* product,
                                           unsigned char& source);
    // As ReadAVIInfoFrameData over the timing-detect registers, stopping at index 14.
    virtual EKVStatus ReadInputVideoDetectRegisters(unsigned char* buffer, unsigned int first,
                                                    unsigned int count);
    virtual EKVStatus GetDetectedVesaConfig(VLK4VesaConfiguration& configuration);
    virtual EKVStatus GetDetectedSyncPolarity(VLK4VesaSyncPolarity& h, VLK4VesaSyncPolarity& v);
    virtual EKVStatus GetDetectedHTiming(unsigned int& total, unsigned int& active, unsigned int& frontPorch,
                                         unsigned int& sync, unsigned int& backPorch);
    virtual EKVStatus GetDetectedVTiming(unsigned int& total, unsigned int& active, unsigned int& frontPorch,
                                         unsigned int& syncPlusBackPorch);
    virtual EKVStatus GetDetectedHTotalPixels(unsigned int& pixels);
    virtual EKVStatus GetDetectedHActivePixels(unsigned int& pixels);
    virtual EKVStatus GetDetectedHFrontPorchPixels(unsigned int& pixels);
    virtual EKVStatus GetDetectedHSyncWidthPixels(unsigned int& pixels);
    virtual EKVStatus GetDetectedVTotalLines(unsigned int& lines, bool secondField);
    virtual EKVStatus GetDetectedVActiveLines(unsigned int& lines);
    virtual EKVStatus GetDetectedVFrontPorchLines(unsigned int& lines, bool secondField);
    virtual EKVStatus GetDetectedVSyncPlusBackPorchLines(unsigned int& lines, bool secondField);
    // -2 without a pixel-clock measure.
    virtual EKVStatus GetDetectedPixelFrequency(double& mHz);
    virtual EKVStatus GetFPGADetectedPixelFrequency(double& mHz);
    virtual EKVStatus GetDetectedPixelRepetition(unsigned int& repetition);
    // -2 without an H total (and V total).
    virtual EKVStatus GetDetectedHFrequency(double& kHz);
    virtual EKVStatus GetDetectedVFrequency(double& hz);
    // The nominal frequency of the known timing the raster is taken for, else the measured one.
    virtual EKVStatus GetDetectedStandardizedVFrequency(double& hz);
    virtual EKVStatus GetDetectedHdmiVICCode(unsigned char& vic);

    EKVStatus PollForVideoFormat(VLK4VideoFormat& format, bool& detected);
    // Programs the FPGA side for the format.
    EKVStatus VideoFormatChanged(VLK4VideoFormat format);
    EKVStatus SetProgressiveDetected(bool progressive);
    EKVStatus GetAudioSpdifError(bool& error);
    void ResetAudioSpdifError();
    // Repeated pixels for the standard-definition interlaced standards, normal ones for the others.
    EKVStatus SetInputPixelDuplication(VLK4VideoStandard& standard);
    EKVStatus GetInputClockPresent(bool& present);
    void ResetInputDetection();
    // -4 for a colour space outside 1 to 4, which writes nothing.
    EKVStatus SetInputColorspace(VLK4HDMIInColorspace colorspace, bool sd);

private:
    EKVStatus ReadA(unsigned char reg, unsigned char& value);
    EKVStatus ReadB(unsigned char reg, unsigned char& value);
    // A chip register of port A, or the FPGA's measurement word, turned into a result when the read
    // succeeds.
    template <class T, class Decode> EKVStatus DecodeA(unsigned char reg, T& result, Decode decode);
    template <class T, class Decode> EKVStatus DecodeMeasurement(T& result, Decode decode);
    EKVStatus ReadField(const VLK4RegisterField& field, unsigned& value);
    EKVStatus WriteField(const VLK4RegisterField& field, unsigned value);
    // A low byte and the masked high byte of a chip count.
    EKVStatus ReadCount(unsigned char low, unsigned char high, unsigned highMask, unsigned int& count);
    EKVStatus ReadDump(VLK4I2cIo* port, unsigned char* buffer, unsigned int first, unsigned int count,
                       unsigned bound, unsigned char (*registerOf)(unsigned index));
    double DividedByRepetition(double frequency);
    // A 6-bit vertical count and, on an interlaced input, the field's active lines (0 on a progressive one).
    EKVStatus ReadVerticalCount(unsigned char reg, unsigned int& count, unsigned int& fieldActive);
    // Writes the reset register's pair with port B's reads off; a failing step ends it.
    void PulseReset(unsigned char value);
    EKVStatus DisablePortBReads();
    EKVStatus EnablePortBReads();

    std::unique_ptr<VLK4I2cIo> mpPortA;
    std::unique_ptr<VLK4I2cIo> mpPortB;
    VLK4VideoFormat mCurrentFormat;
    VLK4HDMIInColorspace mCurrentColorspace;
    bool mCurrentSD;
    VLK4VideoStandard mCurrentStandard;
    bool mInputDetected;
};
