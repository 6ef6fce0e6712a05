#pragma once

#include "vlk4/common/VLK4CSCMatrix.h"
#include "vlk4/common/VLK4ProResQuality.h"
#include "vlk4/common/VLK4VideoConfiguration.h"
#include "vlk4/device/VLK4VideoSource.h"
#include "vlk4/widgets/VLK4ProResCodecWidget.h"

enum VLK4ProResEncoderVideoMode
{
    VLK4_ProResEncoderVideoMode_Single = 1,
    VLK4_ProResEncoderVideoMode_Dual = 2,
    VLK4_ProResEncoderVideoMode_Quad = 3,
};

enum VLK4ProResEncoderCSCPixelFormat
{
    VLK4_ProResEncoderCSCPixelFormat_RGB444 = 1,
    VLK4_ProResEncoderCSCPixelFormat_YCbCr444 = 2,
    VLK4_ProResEncoderCSCPixelFormat_YC422 = 3,
};

enum VLK4ProResEncoderCSCChromaFilter
{
    VLK4_ProResEncoderCSCChromaFilter_Full = 1,
    VLK4_ProResEncoderCSCChromaFilter_Simple = 2,
    VLK4_ProResEncoderCSCChromaFilter_None = 3,
};

enum VLK4ProResEncoderCSCChromaFilterEdge
{
    VLK4_ProResEncoderCSCChromaFilterEdge_Black = 1,
    VLK4_ProResEncoderCSCChromaFilterEdge_Extend = 2,
};

// The ProRes encoder: reads frames from the video path through its own colour-space converter, codes
// them with four DCT engines into a ring of frame buffers in device memory and reports each coded frame's
// size. In a capture sequence each slot points the encoder at its buffer and reads the size back.
class VLK4ProResEncoderWidget : public VLK4ProResCodecWidget
{
public:
    // The 72 MiB of SDM memory a block that needs it has.
    static constexpr unsigned cSDMMemorySize = 0x4800000;

    VLK4ProResEncoderWidget();

    EKVStatus BuildRegisterIndex() override;

    // -6 for null, -2 for a format without a ProRes standard or one of neither one nor four channels;
    // nothing is written then.
    virtual EKVStatus SetConfiguration(VLK4ProResCodecConfiguration* configuration);
    // What arrives: the configuration for its format, and the converter for its colours.
    virtual EKVStatus SetInputVideoConfiguration(VLK4VideoConfiguration* input);
    virtual EKVStatus SetEncodeEnable(bool enable);
    virtual EKVStatus GetEncodeEnable(bool& enable);
    bool CanDoSD() override;
    virtual EKVStatus GetSDMMemorySize(unsigned& size);
    virtual EKVStatus SetSDMFrameAddress(unsigned address);
    virtual EKVStatus GetSDMFrameAddress(unsigned& address);
    virtual EKVStatus SetVideoSourceA(VLK4VideoSource source);
    virtual EKVStatus GetVideoSourceA(VLK4VideoSource& source);
    virtual EKVStatus SetVideoSourceB(VLK4VideoSource source);
    virtual EKVStatus GetVideoSourceB(VLK4VideoSource& source);
    virtual EKVStatus SetVideoSourceC(VLK4VideoSource source);
    virtual EKVStatus GetVideoSourceC(VLK4VideoSource& source);
    virtual EKVStatus SetVideoSourceD(VLK4VideoSource source);
    virtual EKVStatus GetVideoSourceD(VLK4VideoSource& source);
    virtual EKVStatus SetEncodeEngineMemoryEnable(bool enable);
    virtual EKVStatus GetEncodeEngineMemoryEnable(bool& enable);
    virtual EKVStatus SetEncodeProgressive(bool progressive);
    virtual EKVStatus GetEncodeProgressive(bool& progressive);
    // -11 for a value outside the enumeration; a getter gives -2 for a code it does not know.
    virtual EKVStatus SetEncodeQuality(VLK4ProResQuality quality);
    virtual EKVStatus GetEncodeQuality(VLK4ProResQuality& quality);
    virtual EKVStatus SetEncodeVideoMode(VLK4ProResEncoderVideoMode mode);
    virtual EKVStatus GetEncodeVideoMode(VLK4ProResEncoderVideoMode& mode);
    virtual EKVStatus SetEncodeLowerFieldFirst(bool lowerFirst);
    virtual EKVStatus GetEncodeLowerFieldFirst(bool& lowerFirst);
    virtual EKVStatus SetActiveWidth(unsigned width);
    virtual EKVStatus GetActiveWidth(unsigned& width);
    virtual EKVStatus SetCSCBypass(bool bypass);
    virtual EKVStatus GetCSCBypass(bool& bypass);
    virtual EKVStatus SetCSCInputPixelFormat(VLK4ProResEncoderCSCPixelFormat format);
    virtual EKVStatus GetCSCInputPixelFormat(VLK4ProResEncoderCSCPixelFormat& format);
    virtual EKVStatus SetCSCOutputPixelFormat(VLK4ProResEncoderCSCPixelFormat format);
    virtual EKVStatus GetCSCOutputPixelFormat(VLK4ProResEncoderCSCPixelFormat& format);
    virtual EKVStatus SetCSCChromaFilter(VLK4ProResEncoderCSCChromaFilter filter);
    virtual EKVStatus GetCSCChromaFilter(VLK4ProResEncoderCSCChromaFilter& filter);
    virtual EKVStatus SetCSCChromaFilterEdgeMode(VLK4ProResEncoderCSCChromaFilterEdge mode);
    virtual EKVStatus GetCSCChromaFilterEdgeMode(VLK4ProResEncoderCSCChromaFilterEdge& mode);
    virtual EKVStatus SetCSCMatrix(VLK4CSCMatrix& matrix);
    virtual EKVStatus GetCSCMatrix(VLK4CSCMatrix& matrix);
    virtual EKVStatus SetTargetFrameSize(unsigned size);
    virtual EKVStatus GetTargetFrameSize(unsigned& size);
    virtual EKVStatus SetMaximumFrameSize(unsigned size);
    virtual EKVStatus GetMaximumFrameSize(unsigned& size);
    virtual EKVStatus SetNumSlices(unsigned count);
    virtual EKVStatus GetNumSlices(unsigned& count);
    virtual EKVStatus SetAverageSliceSize(unsigned size);
    virtual EKVStatus GetAverageSliceSize(unsigned& size);
    virtual EKVStatus SetFifthAverageSliceSize(unsigned size);
    virtual EKVStatus GetFifthAverageSliceSize(unsigned& size);
    virtual EKVStatus SetFrameRasterHSize(unsigned size);
    virtual EKVStatus GetFrameRasterHSize(unsigned& size);
    virtual EKVStatus SetFrameRasterVSize(unsigned size);
    virtual EKVStatus GetFrameRasterVSize(unsigned& size);
    virtual EKVStatus GetEncodedFrameSize(unsigned& size);
    // -6 for a null array, -11 for a count other than the matrix's (32 header, 64 encode words); nothing
    // is written then.
    virtual EKVStatus SetHeaderQuantizationMatrix(const unsigned* values, unsigned count);
    virtual EKVStatus GetHeaderQuantizationMatrix(unsigned* values, unsigned count);
    virtual EKVStatus SetEncodeQuantizationMatrix(const unsigned* values, unsigned count);
    virtual EKVStatus GetEncodeQuantizationMatrix(unsigned* values, unsigned count);

    // The frame track: capture only, two tasks a slot.
    EKVStatus PrepareSequence(bool capture, bool setup, unsigned numSlots) override;
    EKVStatus ReleaseSequence(bool capture, bool setup, unsigned numSlots) override;
    EKVStatus GetSequenceNumTasks(unsigned& count) override;
    // The slot's buffer address written a stage after the track's, the coded size read a stage before.
    EKVStatus InitializeSequenceTasks(unsigned slot, unsigned trackAdvance,
                                      _VLK4RegSequenceTask* tasks) override;
    // The coded frame's size is dataSize1; the rest 0.
    EKVStatus ReadSequenceTasks(unsigned slot, unsigned trackAdvance, unsigned& dataOffset1,
                                unsigned& dataOffset2, unsigned& dataSize1, unsigned& dataSize2,
                                _VLK4RegSequenceTask* tasks) override;

    virtual int CSCConvertFloatToInt(double value);
    virtual double CSCConvertIntToFloat(int value);
    virtual int CSCHardwareLimit(int value);

    static constexpr unsigned cSequenceTasks = 2;

private:
    EKVStatus SetVideoSource(unsigned channel, VLK4VideoSource source);
    EKVStatus GetVideoSource(unsigned channel, VLK4VideoSource& source);
    EKVStatus WriteMatrix(unsigned firstWord, unsigned count, unsigned expected, const unsigned* values);
    EKVStatus ReadMatrix(unsigned firstWord, unsigned count, unsigned expected, unsigned* values);
};
