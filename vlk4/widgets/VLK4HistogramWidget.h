/*
 * Declares the control interface of a histogram widget: which video source is counted, how its
 * colours are converted first and where the counts go. Most settings come as a setter and getter
 * pair; a getter hands its value back through a reference or pointer, which leaves the return
 * value free for the EKVStatus. Initialize comes first, since it settles the register placement
 * and turns down a device without virtual registers. The buffer configuration, source
 * configuration and colour range are held by value as private members.
 */
#pragma once

#include "vlk4/common/VLK4CSCMatrix.h"
#include "vlk4/common/VLK4HistogramBufferConfiguration.h"
#include "vlk4/common/VLK4VideoColorRange.h"
#include "vlk4/common/VLK4VideoConfiguration.h"
#include "vlk4/device/VLK4VideoSource.h"
#include "vlk4/widgets/VLK4FeatureWidget.h"

// Numbering starts at 1 here and in the two enums below, so a zeroed variable matches none of the
// enumerators.
enum VLK4HistogramCSCPixelFormat
{
    VLK4_HistogramCSCPixelFormat_RGB444 = 1,
    VLK4_HistogramCSCPixelFormat_YCbCr444 = 2,
    VLK4_HistogramCSCPixelFormat_YC422 = 3,
};

enum VLK4HistogramCSCChromaFilterEdge
{
    VLK4_HistogramCSCChromaFilterEdge_Black = 1,
    VLK4_HistogramCSCChromaFilterEdge_Extend = 2,
};

enum VLK4HistogramCSCChromaFilterSelect
{
    VLK4_HistogramCSCChromaFilterSelect_Full = 1,
    VLK4_HistogramCSCChromaFilterSelect_Simple = 2,
    VLK4_HistogramCSCChromaFilterSelect_None = 3,
};

// Counts a source's pixel values into 2 to 1024 buckets a frame and writes the counts round a ring of
// buffers in frame memory. Its own converter brings RGB and YCbCr sources to one form first.
class VLK4HistogramWidget : public VLK4FeatureWidget
{
public:
    VLK4HistogramWidget();

    // The base's placement, and -12 as well when the device does not place the virtual registers.
    EKVStatus Initialize(VLK4DeviceControl* control, unsigned long instance) override;
    EKVStatus InitializeHardware() override;
    EKVStatus BuildRegisterIndex() override;

    virtual EKVStatus SetConfiguration(VLK4HistogramBufferConfiguration* configuration);
    virtual EKVStatus GetConfiguration(VLK4HistogramBufferConfiguration* configuration);
    virtual EKVStatus UpdateBufferNumber(unsigned number);
    virtual EKVStatus SetSourceConfiguration(VLK4VideoConfiguration* configuration);
    virtual EKVStatus GetSourceConfiguration(VLK4VideoConfiguration* configuration);
    virtual EKVStatus SetHistogramColorRange(VLK4VideoColorRange range);
    virtual EKVStatus GetHistogramColorRange(VLK4VideoColorRange& range);
    // The bucket count is passed as its base-2 logarithm: 2 to 1024 buckets are the values 1 to
    // 10, and 256 buckets is 8, not 256.
    virtual EKVStatus SetBucketsLog(unsigned log2Buckets);
    virtual EKVStatus GetBucketsLog(unsigned& log2Buckets);
    virtual EKVStatus SetLittleEndian(bool enable);
    virtual EKVStatus GetLittleEndian(bool& enable);
    virtual EKVStatus SetWriteEnable(bool enable);
    virtual EKVStatus GetWriteEnable(bool& enable);
    virtual EKVStatus GetFrameCount(unsigned& count);
    virtual EKVStatus SetResetCSC(bool reset);
    virtual EKVStatus GetResetCSC(bool& reset);
    virtual EKVStatus SetResetNonCSC(bool reset);
    virtual EKVStatus GetResetNonCSC(bool& reset);
    virtual EKVStatus SetWriteAddress(unsigned address);
    virtual EKVStatus GetWriteAddress(unsigned& address);
    virtual EKVStatus SetUnityCSC();
    virtual EKVStatus ConfigureCSC(VLK4VideoConfiguration* configuration, VLK4VideoColorRange range);
    virtual EKVStatus SetInputPixelFormat(VLK4HistogramCSCPixelFormat format);
    virtual EKVStatus GetInputPixelFormat(VLK4HistogramCSCPixelFormat& format);
    virtual EKVStatus SetOutputPixelFormat(VLK4HistogramCSCPixelFormat format);
    virtual EKVStatus GetOutputPixelFormat(VLK4HistogramCSCPixelFormat& format);
    virtual EKVStatus SetChromaFilterEdgeMode(VLK4HistogramCSCChromaFilterEdge mode);
    virtual EKVStatus GetChromaFilterEdgeMode(VLK4HistogramCSCChromaFilterEdge& mode);
    virtual EKVStatus SetChromaFilterSelect(VLK4HistogramCSCChromaFilterSelect select);
    virtual EKVStatus GetChromaFilterSelect(VLK4HistogramCSCChromaFilterSelect& select);
    // The matrix is taken by non-const reference, so a temporary or a const matrix does not
    // compile here; pass a named, modifiable one.
    virtual EKVStatus SetCSCMatrix(VLK4CSCMatrix& matrix);
    virtual EKVStatus GetCSCMatrix(VLK4CSCMatrix& matrix);
    virtual EKVStatus SetCSC_InputSelect(VLK4VideoSource source);
    virtual EKVStatus GetCSC_InputSelect(VLK4VideoSource& source);
    // These three return the converted number itself, not an EKVStatus, so a caller gets no error
    // code for a value that does not fit.
    virtual int CSCConvertFloatToInt(double value);
    virtual double CSCConvertIntToFloat(int value);
    virtual int CSCHardwareLimit(int value);

    // The ring's buffer n: n buffer sizes past the base, a size of 0 counting as 1 MiB.
    EKVStatus ComputeFrameBufferAddress(unsigned number, unsigned& address, unsigned& size);

private:
    // The bit helpers take a shift but no register number, so the choice of register is not the
    // caller's.
    EKVStatus WriteBit(unsigned shift, bool value);
    EKVStatus ReadBit(unsigned shift, bool& value);
    // The virtual registers need their own placement, the one whose absence makes Initialize
    // return -12, so these two depend on it having succeeded.
    EKVStatus WriteVirtualWord(unsigned word, unsigned value);
    EKVStatus ReadVirtualWord(unsigned word, unsigned& value);

    VLK4HistogramBufferConfiguration mBufferConfiguration;
    VLK4VideoConfiguration mSourceConfiguration;
    VLK4VideoColorRange mColorRange;
};
