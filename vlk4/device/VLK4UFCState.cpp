/*
 * Turns a source and a destination video configuration, plus scale, position, crops and filter
 * settings, into the register values of a scaler. Setting a configuration or one of its flags runs
 * UpdateVideoFormats, which picks the processing order, frame-rate mode and colour matrix and then
 * calls CalculateTransform. The setters for scale, position, crops, freeze, gain, bias and timing
 * store their value, and the registers follow at the next CalculateTransform. Inside that call the
 * horizontal and vertical steps must precede the crops, which read the modes and first-write
 * limits they leave. Positions and crops are held in picture pixels and lines, so the
 * configurations should be set before them.
 */
#include "vlk4/device/VLK4UFCState.h"

#include "vlk4/common/VLK4InternalTransport.h"
#include "vlk4/widgets/VLK4UFCWidget.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace
{

// A scale this close below unity is unity, processed as a downscale.
constexpr double cSnapBelowUnity = 0.999999999999;
// Coefficient taps ahead of the first output: the decimation filter's, and the interpolator's.
constexpr double cFilterLead = -2.0;
constexpr double cInterpolatorLead = -7.0;
// The pipeline's start-up in the offsets of an upscale, luma and chroma.
constexpr double cUpscaleLumaLead = 20.0;
constexpr double cUpscaleChromaLead = 6.0;
constexpr double cUpscaleLineLead = 6.0;
// Interlaced destinations take a softer vertical filter.
constexpr double cInterlacedVGainFactor = 1.4;
// Crops below a quarter scale lose their closing pixel.
constexpr double cCropClosingScale = 0.25;
constexpr int cSyncLead = 100;
constexpr unsigned cCSCInputLead = 16;

// Six pixels in 16 bytes, lines in 128-byte units.
constexpr unsigned cPixelsPerGroup = 6;
constexpr unsigned cBytesPerGroup = 16;
constexpr unsigned cRowAlignment = 128;

// Frame-rate convert modes by the source's video type (rows 1 to 4, then 4 with progressive-from-
// interlace) and the destination's (columns 1 to 4); 0 chooses by the destination cadence flag between
// the two values that follow.
struct ConvertChoice
{
    // Used while mDestinationTwoFrameCadence is false; where both values are the same, the flag
    // makes no difference.
    VLK4UFCFrameRateConvertMode plain;
    VLK4UFCFrameRateConvertMode cadence;
};

constexpr VLK4UFCFrameRateConvertMode T = VLK4_UFC_FrameRateConvertMode_TrackSource;
constexpr VLK4UFCFrameRateConvertMode I = VLK4_UFC_FrameRateConvertMode_F2Increment;
constexpr VLK4UFCFrameRateConvertMode H = VLK4_UFC_FrameRateConvertMode_F2Hold;
constexpr VLK4UFCFrameRateConvertMode S = VLK4_UFC_FrameRateConvertMode_F2Swap;
constexpr VLK4UFCFrameRateConvertMode D = VLK4_UFC_FrameRateConvertMode_F2_2xTo1x;
constexpr VLK4UFCFrameRateConvertMode DH = VLK4_UFC_FrameRateConvertMode_F2_2xTo1xHold;

constexpr ConvertChoice cConvertModes[5][4] = {
    {{I, I}, {H, H}, {H, H}, {T, I}},
    {{I, I}, {H, H}, {H, H}, {T, H}},
    {{S, S}, {S, S}, {H, H}, {H, H}},
    {{T, T}, {S, S}, {H, H}, {H, H}},
    {{D, D}, {DH, DH}, {D, D}, {T, D}},
};

// Indexed by the VLK4VideoRate value, in whole frames; entry 0 also serves rates past the end of
// the table.
constexpr unsigned cFramesPerSecond[] = {30, 15, 15, 24, 24, 25, 30, 30, 48, 48, 50, 60, 60};

// Read streams of a vertical upscale with motion detection on, by de-interlace mode 1 to 5.
constexpr uint8_t cStreamsWithMotion[] = {1, 2, 3, 1, 2};

// Asks about the transport's scan, which can differ from the configuration's own IsProgressive.
// GetVideoType tells its type 2 by that very difference.
bool IsProgressiveTransport(const VLK4VideoConfiguration& configuration)
{
    return VLK4InternalTransport(&configuration).IsProgressive();
}

// The width starts at 0, and the sync timing tests for 0 before it divides by the result.
uint32_t InternalWidth(const VLK4VideoConfiguration& configuration)
{
    uint32_t width = 0;
    VLK4InternalTransport(&configuration).GetInternalWidth(width);
    return width;
}

// The values start as Unknown, so a getter that writes nothing passes on Unknown and not an
// indeterminate value.
void CopyConfiguration(const VLK4VideoConfiguration& from, VLK4VideoConfiguration& to)
{
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    VLK4VideoColorSpace colorSpace = VLK4_VideoColorSpace_Unknown;
    VLK4VideoColorRange colorRange = VLK4_VideoColorRange_Unknown;
    VLK4VideoAspectRatio aspect = VLK4_VideoAspectRatio_Unknown;
    VLK4VideoSampling sampling = VLK4_VideoSampling_Unknown;
    VLK4VideoBitDepth depth = VLK4_VideoBitDepth_Unknown;
    VLK4VideoChannel channel = VLK4_VideoChannel_Unknown;
    from.GetVideoFormat(format);
    from.GetVideoColorSpace(colorSpace);
    from.GetVideoColorRange(colorRange);
    from.GetVideoAspectRatio(aspect);
    from.GetVideoSampling(sampling);
    from.GetVideoBitDepth(depth);
    from.GetVideoChannel(channel);
    to.SetVideoFormat(format);
    to.SetVideoColorSpace(colorSpace);
    to.SetVideoColorRange(colorRange);
    to.SetVideoAspectRatio(aspect);
    to.SetVideoSampling(sampling);
    to.SetVideoBitDepth(depth);
    to.SetVideoChannel(channel);
}

// The first failure of a run of steps that all run.
void Keep(EKVStatus& first, EKVStatus status)
{
    if (EKVSucceeded(first) && !EKVSucceeded(status))
    {
        first = status;
    }
}

} // namespace

VLK4UFCState::VLK4UFCState()
    : mSourceConfiguration(VLK4_VideoFormat_1920x1080i_2997),
      mDestinationConfiguration(VLK4_VideoFormat_1920x1080i_2997)
{
    VLK4VideoConfiguration source(VLK4_VideoFormat_1920x1080i_2997);
    VLK4VideoConfiguration destination(VLK4_VideoFormat_1920x1080i_2997);
    VLK4UFCTransform2D identity;
    // Clear must come before Init, because the recomputation started by Init reads the scale,
    // crops, gains and mode switches.
    Clear();
    Init(&source, &destination, &identity);
}

VLK4UFCState::VLK4UFCState(VLK4VideoConfiguration* source, VLK4VideoConfiguration* destination)
{
    // If Init refuses a null pointer, the defaults from Clear are what the object is left with.
    Clear();
    Init(source, destination);
}

VLK4UFCState::VLK4UFCState(VLK4VideoConfiguration* source, VLK4VideoConfiguration* destination,
                           VLK4UFCTransform2D* transform)
{
    Clear();
    Init(source, destination, transform);
}

VLK4UFCState::~VLK4UFCState() = default;

// Sets the inputs and the registers to fixed starting values. The two configurations are not
// touched, and apart from the output sync phase and the matrix nothing is computed here.
void VLK4UFCState::Clear()
{
    mHScale = 1.0;
    mVScale = 1.0;
    mHPosition = 0.0;
    mVPosition = 0.0;
    mLeftCrop = 0.0;
    mRightCrop = 0.0;
    mTopCrop = 0.0;
    mBottomCrop = 0.0;
    mDestinationLeftCrop = 0.0;
    mDestinationRightCrop = 0.0;
    mDestinationTopCrop = 0.0;
    mDestinationBottomCrop = 0.0;
    mAutomaticModeSelection = true;
    mAutoScaleMode = true;
    mCentring = true;
    mCropsThroughTransform = true;
    mHOutputTiming = 0;
    mVOutputTiming = 0;
    mHFilterGain = 1.0;
    mVFilterGain = 1.0;
    mHFilterBias = 0.0;
    mVFilterBias = 0.0;
    mHFirstWriteLimit = 0;
    mVFirstWriteLimit = 0;
    mSourceProgressiveFromInterlace = false;
    mDestinationTwoFrameCadence = false;
    mProcessingOrder = VLK4_UFC_ProcessingOrder_VFirst;
    mFreeze = VLK4_UFC_Freeze_Off;
    mFreezeMode = VLK4_UFC_FreezeMode_Frame;
    mFreezeLastGoodFrame = VLK4_UFC_FreezeLastGoodFrame_On;
    mVideoIgnoreEnable = false;
    mHProcessingMode = VLK4_UFC_ProcessingMode_Upscale;
    mHFilterMode = VLK4_UFC_HFilterMode_Interpolator;
    mHFilterEdge = VLK4_UFC_FilterEdge_BlackEdge;
    mHFilterSelectValue = 1.0;
    mHIncrementY = 1.0;
    mHOffsetY = -2.0;
    mHFirstWriteY = -2;
    mHIncrementC = 1.0;
    mHOffsetC = -20.0;
    mHFirstWriteC = -2;
    mVProcessingMode = VLK4_UFC_ProcessingMode_Upscale;
    mVFilterMode = VLK4_UFC_VFilterMode_InterpolateFrame;
    mVFilterEdge = VLK4_UFC_FilterEdge_BlackEdge;
    mVFilterSelectValue = 1.0;
    mNumReadStreams = 1;
    mFrameRateConvertMode = VLK4_UFC_FrameRateConvertMode_F2Hold;
    mFilmCadenceHack = false;
    // The row size UpdateMemRowBytes gives for 1920 pixels: 320 groups of 16 bytes are 5120,
    // stored less 1.
    mVRowBytes = 5119;
    mVIncrementUpperField = 1.0;
    mVOffsetUpperField = -6.0;
    mVFirstWriteUpperField = 0;
    mVIncrementLowerField = 1.0;
    mVOffsetLowerField = -6.0;
    mVFirstWriteLowerField = 0;
    mDeinterlaceMode = VLK4_UFC_DeinterlaceMode_VVerticalAverage;
    mMotionDetectMode = VLK4_UFC_MotionDetectMode_Off;
    mDeinterlaceAltField = VLK4_UFC_DeinterlaceAltField_Next;
    mMotionThreshold = 11;
    mMotionGain = 8;
    mVerticalBias = 200;
    mCropLeftPosition = 0.0;
    mCropRightPosition = 1919.0;
    mCropTopPosition = 0.0;
    mCropBottomPosition = 1079.0;
    mColorMatrix.InitMatrix(VLK4_CSCMatrix_Preset_Unity);
    mSyncMidHPhase = 1936;
    mSyncMidVPhase = 2;
    mSyncOutHPhase = static_cast<uint16_t>(1936 + VLK4UFCWidget::GetOutputProcLength());
    mSyncOutVPhase = 1;
    mSyncFinalHPhase = 1936;
    mSyncFinalVPhase = 1;
}

// Converts with an identity transform, so a scale or position set earlier is replaced as well.
EKVStatus VLK4UFCState::Init(VLK4VideoConfiguration* source, VLK4VideoConfiguration* destination)
{
    VLK4UFCTransform2D identity;
    return Init(source, destination, &identity);
}

EKVStatus VLK4UFCState::Init(VLK4VideoConfiguration* source, VLK4VideoConfiguration* destination,
                             VLK4UFCTransform2D* transform)
{
    // The three pointers are tested together before a member changes, so a refused call leaves the
    // state as it was.
    if (source == nullptr || destination == nullptr || transform == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    // The source's recomputation runs against the old destination; only the second one, with both in
    // place, tells whether the pair can be converted.
    SetSourceVideoConfig(source, false);
    EKVStatus first = SetDestinationVideoConfig(destination, false);
    // Must follow the destination, because positions are turned into its pixels. The scale and
    // position are stored after the recomputation above, so the registers take them up at the next
    // CalculateTransform.
    Keep(first, SetTransform(transform));
    return first;
}

EKVStatus VLK4UFCState::SetSourceVideoConfig(VLK4VideoConfiguration* configuration,
                                             bool progressiveFromInterlace)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    CopyConfiguration(*configuration, mSourceConfiguration);
    // The flag is replaced along with the configuration, since FindBestFrameRateConvertMode reads
    // both.
    mSourceProgressiveFromInterlace = progressiveFromInterlace;
    return UpdateVideoFormats();
}

EKVStatus VLK4UFCState::GetSourceVideoConfig(VLK4VideoConfiguration* configuration,
                                             bool* progressiveFromInterlace)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    CopyConfiguration(mSourceConfiguration, *configuration);
    // The flag is optional: a null pointer skips it and the configuration is still returned.
    if (progressiveFromInterlace != nullptr)
    {
        *progressiveFromInterlace = mSourceProgressiveFromInterlace;
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCState::SetSourceProgressiveFromInterlaceFlag(bool flag)
{
    mSourceProgressiveFromInterlace = flag;
    // The flag moves a type 4 source to another row of cConvertModes, so the modes have to be
    // chosen again.
    return UpdateVideoFormats();
}

EKVStatus VLK4UFCState::GetSourceProgressiveFromInterlaceFlag(bool& flag)
{
    flag = mSourceProgressiveFromInterlace;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCState::SetDestinationVideoConfig(VLK4VideoConfiguration* configuration, bool twoFrameCadence)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    CopyConfiguration(*configuration, mDestinationConfiguration);
    mDestinationTwoFrameCadence = twoFrameCadence;
    return UpdateVideoFormats();
}

EKVStatus VLK4UFCState::GetDestinationVideoConfig(VLK4VideoConfiguration* configuration, bool* twoFrameCadence)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    CopyConfiguration(mDestinationConfiguration, *configuration);
    if (twoFrameCadence != nullptr)
    {
        *twoFrameCadence = mDestinationTwoFrameCadence;
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCState::SetDestinationTwoFrameCadenceFlag(bool flag)
{
    mDestinationTwoFrameCadence = flag;
    return UpdateVideoFormats();
}

EKVStatus VLK4UFCState::GetDestinationTwoFrameCadenceFlag(bool& flag)
{
    flag = mDestinationTwoFrameCadence;
    return EKV_STATUS_SUCCESS;
}

// Stores the four values without recomputing the registers. The position setters take fractions of
// the destination picture and so depend on the configuration in place at the time.
EKVStatus VLK4UFCState::SetTransform(VLK4UFCTransform2D* transform)
{
    if (transform == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    SetHScale(transform->GetHScale());
    SetVScale(transform->GetVScale());
    SetHPosition(transform->GetHPosition());
    return SetVPosition(transform->GetVPosition());
}

EKVStatus VLK4UFCState::SetHScale(double scale)
{
    // In auto scale mode this is a factor on the size ratio, so 1.0 fills the destination width;
    // otherwise it is the scale itself. A negative value also reverses the sign of the start-up
    // lead of an upscale.
    mHScale = scale;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCState::GetHScale(double& scale)
{
    scale = mHScale;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCState::SetVScale(double scale)
{
    mVScale = scale;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCState::GetVScale(double& scale)
{
    scale = mVScale;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCState::SetAutoScaleMode(bool mode)
{
    mAutoScaleMode = mode;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCState::GetAutoScaleMode(bool& mode)
{
    mode = mAutoScaleMode;
    return EKV_STATUS_SUCCESS;
}

namespace
{

// A picture without a size gives 0 and not a division by zero.
double FractionOf(double length, double size)
{
    return size == 0.0 ? 0.0 : length / size;
}

} // namespace

EKVStatus VLK4UFCState::SetHPosition(double fraction)
{
    // Stored in destination pixels: 0.25 of a 1920 pixel wide picture is 480. A later change of
    // destination keeps the 480, so the fraction read back changes.
    mHPosition = fraction * DestinationWidth();
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCState::GetHPosition(double& fraction)
{
    fraction = FractionOf(mHPosition, DestinationWidth());
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCState::SetVPosition(double fraction)
{
    // The sign is turned because lines count downwards while a positive fraction moves the picture
    // up: 0.25 of 1080 lines is stored as -270. GetVPosition turns it back.
    mVPosition = -(fraction * DestinationHeight());
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCState::GetVPosition(double& fraction)
{
    fraction = FractionOf(-mVPosition, DestinationHeight());
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCState::ClearCrops()
{
    return SetCrops(0.0, 0.0, 0.0, 0.0);
}

// The order is left, right, top, bottom, as fractions of the source picture measured inwards from
// each edge.
EKVStatus VLK4UFCState::SetCrops(double left, double right, double top, double bottom)
{
    SetLeftCrop(left);
    SetRightCrop(right);
    SetTopCrop(top);
    return SetBottomCrop(bottom);
}

EKVStatus VLK4UFCState::SetLeftCrop(double fraction)
{
    // Stored in source pixels and not rescaled later: 0.25 of 1920 is 480, which reads back as
    // 0.375 once the source is 1280 wide.
    mLeftCrop = fraction * SourceWidth();
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCState::GetLeftCrop(double& fraction)
{
    fraction = FractionOf(mLeftCrop, SourceWidth());
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCState::SetRightCrop(double fraction)
{
    mRightCrop = fraction * SourceWidth();
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCState::GetRightCrop(double& fraction)
{
    fraction = FractionOf(mRightCrop, SourceWidth());
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCState::SetTopCrop(double fraction)
{
    mTopCrop = fraction * SourceHeight();
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCState::GetTopCrop(double& fraction)
{
    fraction = FractionOf(mTopCrop, SourceHeight());
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCState::SetBottomCrop(double fraction)
{
    mBottomCrop = fraction * SourceHeight();
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCState::GetBottomCrop(double& fraction)
{
    fraction = FractionOf(mBottomCrop, SourceHeight());
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCState::ClearDestinationCrops()
{
    return SetDestinationCrops(0.0, 0.0, 0.0, 0.0);
}

// Fractions of the destination picture. These limit the output area directly and are not scaled
// with the picture, unlike the source crops.
EKVStatus VLK4UFCState::SetDestinationCrops(double left, double right, double top, double bottom)
{
    SetDestinationLeftCrop(left);
    SetDestinationRightCrop(right);
    SetDestinationTopCrop(top);
    return SetDestinationBottomCrop(bottom);
}

EKVStatus VLK4UFCState::SetDestinationLeftCrop(double fraction)
{
    mDestinationLeftCrop = fraction * DestinationWidth();
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCState::GetDestinationLeftCrop(double& fraction)
{
    fraction = FractionOf(mDestinationLeftCrop, DestinationWidth());
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCState::SetDestinationRightCrop(double fraction)
{
    mDestinationRightCrop = fraction * DestinationWidth();
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCState::GetDestinationRightCrop(double& fraction)
{
    fraction = FractionOf(mDestinationRightCrop, DestinationWidth());
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCState::SetDestinationTopCrop(double fraction)
{
    mDestinationTopCrop = fraction * DestinationHeight();
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCState::GetDestinationTopCrop(double& fraction)
{
    fraction = FractionOf(mDestinationTopCrop, DestinationHeight());
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCState::SetDestinationBottomCrop(double fraction)
{
    mDestinationBottomCrop = fraction * DestinationHeight();
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCState::GetDestinationBottomCrop(double& fraction)
{
    fraction = FractionOf(mDestinationBottomCrop, DestinationHeight());
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCState::SetFreeze(VLK4UFCFreezeSelect select)
{
    switch (select)
    {
    case VLK4_UFC_FreezeSelect_NoFreeze:
        mFreeze = VLK4_UFC_Freeze_Off;
        // The mode goes back to Frame as well, so an unfrozen state compares equal whichever
        // freeze came before it.
        mFreezeMode = VLK4_UFC_FreezeMode_Frame;
        break;
    case VLK4_UFC_FreezeSelect_FreezeFrame:
        mFreeze = VLK4_UFC_Freeze_On;
        mFreezeMode = VLK4_UFC_FreezeMode_Frame;
        break;
    case VLK4_UFC_FreezeSelect_FreezeField:
        mFreeze = VLK4_UFC_Freeze_On;
        mFreezeMode = VLK4_UFC_FreezeMode_Field;
        break;
    default:
        // An unknown selection leaves the current freeze in force.
        return EKV_STATUS_OUT_OF_RANGE;
    }
    return EKV_STATUS_SUCCESS;
}

// The mode counts while the freeze is on; a mode that is neither field nor frame gives 0.
EKVStatus VLK4UFCState::GetFreeze(VLK4UFCFreezeSelect& select)
{
    if (mFreeze == VLK4_UFC_Freeze_Off)
    {
        select = VLK4_UFC_FreezeSelect_NoFreeze;
    }
    else if (mFreezeMode == VLK4_UFC_FreezeMode_Field)
    {
        select = VLK4_UFC_FreezeSelect_FreezeField;
    }
    else if (mFreezeMode == VLK4_UFC_FreezeMode_Frame)
    {
        select = VLK4_UFC_FreezeSelect_FreezeFrame;
    }
    else
    {
        select = static_cast<VLK4UFCFreezeSelect>(0);
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCState::SetFreezeLastGoodFrame(VLK4UFCFreezeLastGoodFrame value)
{
    mFreezeLastGoodFrame = value;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCState::GetFreezeLastGoodFrame(VLK4UFCFreezeLastGoodFrame& value)
{
    value = mFreezeLastGoodFrame;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCState::SetVideoIgnoreEnable(bool enable)
{
    mVideoIgnoreEnable = enable;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCState::GetVideoIgnoreEnable(bool& enable)
{
    enable = mVideoIgnoreEnable;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCState::SetFilmCadenceHack(bool hack)
{
    mFilmCadenceHack = hack;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCState::GetFilmCadenceHack(bool& hack)
{
    hack = mFilmCadenceHack;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCState::SetHOutputTiming(int timing)
{
    // Counted in pixel clocks, since CalculateSyncGenTiming adds it straight to its clock offset.
    mHOutputTiming = timing;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCState::GetHOutputTiming(int& timing)
{
    timing = mHOutputTiming;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCState::SetVOutputTiming(int timing)
{
    // Counted in lines: CalculateSyncGenTiming multiplies it by the clocks of a destination line.
    mVOutputTiming = timing;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCState::GetVOutputTiming(int& timing)
{
    timing = mVOutputTiming;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCState::SetHFilterGain(double gain)
{
    mHFilterGain = gain;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCState::GetHFilterGain(double& gain)
{
    gain = mHFilterGain;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCState::SetVFilterGain(double gain)
{
    mVFilterGain = gain;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCState::GetVFilterGain(double& gain)
{
    gain = mVFilterGain;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCState::SetHFilterBias(double bias)
{
    mHFilterBias = bias;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCState::GetHFilterBias(double& bias)
{
    bias = mHFilterBias;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCState::SetVFilterBias(double bias)
{
    mVFilterBias = bias;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCState::GetVFilterBias(double& bias)
{
    bias = mVFilterBias;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCState::SetProcessingOrder(VLK4UFCProcessingOrder order)
{
    mProcessingOrder = order;
    // The order decides whether rows are as wide as the source or the destination, so the row size
    // must follow at once. The middle sync phases also depend on it and follow at the next
    // CalculateSyncGenTiming. The next UpdateVideoFormats replaces the order with its own choice.
    return UpdateMemRowBytes();
}

EKVStatus VLK4UFCState::GetProcessingOrder(VLK4UFCProcessingOrder& order)
{
    order = mProcessingOrder;
    return EKV_STATUS_SUCCESS;
}

// Compares settings and not the registers computed from them, so equal states can still differ in
// registers until both are recalculated. The doubles are compared exactly, and two scales that
// differ by a rounding error make the states unequal.
bool VLK4UFCState::operator==(const VLK4UFCState& other) const
{
    return !(mSourceConfiguration != other.mSourceConfiguration) &&
           !(mDestinationConfiguration != other.mDestinationConfiguration) &&
           mSourceProgressiveFromInterlace == other.mSourceProgressiveFromInterlace &&
           mDestinationTwoFrameCadence == other.mDestinationTwoFrameCadence && mHScale == other.mHScale &&
           mVScale == other.mVScale && mHPosition == other.mHPosition && mVPosition == other.mVPosition &&
           mLeftCrop == other.mLeftCrop && mRightCrop == other.mRightCrop && mTopCrop == other.mTopCrop &&
           mBottomCrop == other.mBottomCrop && mDestinationLeftCrop == other.mDestinationLeftCrop &&
           mDestinationRightCrop == other.mDestinationRightCrop &&
           mDestinationTopCrop == other.mDestinationTopCrop &&
           mDestinationBottomCrop == other.mDestinationBottomCrop &&
           mAutomaticModeSelection == other.mAutomaticModeSelection && mAutoScaleMode == other.mAutoScaleMode &&
           mCentring == other.mCentring && mCropsThroughTransform == other.mCropsThroughTransform &&
           mHOutputTiming == other.mHOutputTiming && mVOutputTiming == other.mVOutputTiming &&
           mHFilterGain == other.mHFilterGain && mVFilterGain == other.mVFilterGain &&
           mHFilterBias == other.mHFilterBias && mVFilterBias == other.mVFilterBias &&
           mFreeze == other.mFreeze && mFreezeMode == other.mFreezeMode &&
           mVideoIgnoreEnable == other.mVideoIgnoreEnable && mFilmCadenceHack == other.mFilmCadenceHack;
}

bool VLK4UFCState::operator!=(const VLK4UFCState& other) const
{
    return !(*this == other);
}

void VLK4UFCState::GetPictureSize(const VLK4VideoConfiguration& configuration, unsigned& width,
                                  unsigned& height) const
{
    // Zeroed first, so a size the configuration does not write reads as 0, the case FractionOf and
    // UpdateMemRowBytes allow for.
    width = 0;
    height = 0;
    configuration.GetPictureWidth(width);
    configuration.GetPictureHeight(height);
}

double VLK4UFCState::SourceWidth() const
{
    unsigned width = 0;
    unsigned height = 0;
    GetPictureSize(mSourceConfiguration, width, height);
    return width;
}

double VLK4UFCState::SourceHeight() const
{
    unsigned width = 0;
    unsigned height = 0;
    GetPictureSize(mSourceConfiguration, width, height);
    return height;
}

double VLK4UFCState::DestinationWidth() const
{
    unsigned width = 0;
    unsigned height = 0;
    GetPictureSize(mDestinationConfiguration, width, height);
    return width;
}

double VLK4UFCState::DestinationHeight() const
{
    unsigned width = 0;
    unsigned height = 0;
    GetPictureSize(mDestinationConfiguration, width, height);
    return height;
}

// Compares the distances between first and last pixel, not the pixel counts, so that both end
// pixels map onto each other: 1280 to 1920 gives 1919 / 1279, about 1.5004. A source of one pixel
// has no such distance and gives 1.0. The ok flag is cleared on that failure but not set on
// success, so callers must start it as true.
double VLK4UFCState::SizeRatio(double toward, double from, bool& ok)
{
    if (from == 1.0)
    {
        ok = false;
        return 1.0;
    }
    return (toward - 1.0) / (from - 1.0);
}

// ---- the register computation ----

EKVStatus VLK4UFCState::UpdateVideoFormats()
{
    // Vertical first is taken whenever it is possible; the call also brings mVRowBytes up to date.
    EKVStatus first = SetProcessingOrder(CanDoVFirst() ? VLK4_UFC_ProcessingOrder_VFirst
                                                       : VLK4_UFC_ProcessingOrder_HFirst);
    mFrameRateConvertMode = FindBestFrameRateConvertMode();
    const bool sourceSD = VLK4InternalTransport(&mSourceConfiguration).IsVideoPixelRateSD();
    const bool destinationSD = VLK4InternalTransport(&mDestinationConfiguration).IsVideoPixelRateSD();
    // The matrix changes between the 601 and 709 colour encodings when one side runs at the SD
    // pixel rate and the other does not. Two sides of the same kind need no conversion and get
    // unity.
    if (sourceSD && !destinationSD)
    {
        mColorMatrix.InitMatrix(VLK4_CSCMatrix_Preset_YCbCr601ToYCbCr709);
    }
    else if (destinationSD && !sourceSD)
    {
        mColorMatrix.InitMatrix(VLK4_CSCMatrix_Preset_YCbCr709ToYCbCr601);
    }
    else
    {
        mColorMatrix.InitMatrix(VLK4_CSCMatrix_Preset_Unity);
    }
    // The registers are computed even if the step above failed, and the first failure is the one
    // returned.
    Keep(first, CalculateTransform());
    return first;
}

EKVStatus VLK4UFCState::CalculateTransform()
{
    EKVStatus first = EKV_STATUS_SUCCESS;
    // Goes first along with the vertical step, because the crop step reads the processing modes
    // and first-write limits that the two set. A failure does not stop the later steps.
    Keep(first, CalculateHTransformRegisters());
    Keep(first, CalculateVTransformRegisters());
    Keep(first, CalculateCropRegisters());
    Keep(first, CalculateSyncGenTiming());
    return first;
}

bool VLK4UFCState::CanDoVFirst()
{
    // In this order the vertical stage handles lines as wide as the source, so a destination line,
    // counted by its internal width, must have room for one. A 1920 pixel source into an internal
    // width of 1716 has to go horizontal first.
    return InternalWidth(mDestinationConfiguration) >= SourceWidth();
}

// The result lies between 1 and 4, and FindBestFrameRateConvertMode relies on that range for its
// table indices.
unsigned VLK4UFCState::GetVideoType(const VLK4VideoConfiguration& configuration)
{
    const VLK4InternalTransport transport(&configuration);
    VLK4VideoRate rate = VLK4_VideoRate_Unknown;
    transport.GetVideoFrameRate(rate);
    // Tested before the scan, so at these rates progressive and interlaced transports are both
    // type 4.
    if (rate == VLK4_VideoRate_5000 || rate == VLK4_VideoRate_5994 || rate == VLK4_VideoRate_6000)
    {
        return 4;
    }
    if (transport.IsProgressive())
    {
        return 3;
    }
    // The transport is interlaced at this point: 2 is a progressive configuration carried on it, 1
    // an interlaced one.
    return configuration.IsProgressive() ? 2 : 1;
}

VLK4UFCFrameRateConvertMode VLK4UFCState::FindBestFrameRateConvertMode()
{
    const unsigned source = GetVideoType(mSourceConfiguration);
    const unsigned destination = GetVideoType(mDestinationConfiguration);
    const unsigned row = (source == 4 && mSourceProgressiveFromInterlace) ? 4 : source - 1;
    const ConvertChoice& choice = cConvertModes[row][destination - 1];
    return mDestinationTwoFrameCadence ? choice.cadence : choice.plain;
}

EKVStatus VLK4UFCState::UpdateMemRowBytes()
{
    // Rows are as wide as the picture at the point where the vertical stage handles it: the source
    // width before horizontal scaling, the destination width after it.
    const double width = mProcessingOrder == VLK4_UFC_ProcessingOrder_VFirst ? SourceWidth() : DestinationWidth();
    // Both divisions round up. A width of 1280 needs 214 groups, or 3424 bytes, which becomes 27
    // units of 128 = 3456 and is stored as 3455.
    const unsigned groups = (static_cast<unsigned>(width) + cPixelsPerGroup - 1) / cPixelsPerGroup;
    const unsigned bytes = groups * cBytesPerGroup;
    const unsigned aligned = (bytes + cRowAlignment - 1) / cRowAlignment * cRowAlignment;
    // A picture without a size still gives the smallest row rather than wrapping below 0.
    mVRowBytes = aligned == 0 ? 0 : aligned - 1;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCState::SetHProcessingMode(VLK4UFCProcessingMode mode, double value)
{
    mHProcessingMode = mode;
    // With automatic selection off, the filter mode and its select value stay as they were set.
    if (!mAutomaticModeSelection)
    {
        return EKV_STATUS_SUCCESS;
    }
    return SetHFilterMode(
        mode == VLK4_UFC_ProcessingMode_Upscale ? VLK4_UFC_HFilterMode_Interpolator : VLK4_UFC_HFilterMode_Filter,
        value);
}

EKVStatus VLK4UFCState::SetHFilterMode(VLK4UFCHFilterMode mode, double value)
{
    mHFilterMode = mode;
    // The gain scales the distance from unity and the bias shifts the result: a value of 0.6 with
    // gain 0.5 and bias 0 gives 1 - 0.4 * 0.5 = 0.8. In manual mode the value is ignored and the
    // bias alone counts.
    mHFilterSelectValue = mAutomaticModeSelection ? 1.0 - (1.0 - value) * mHFilterGain - mHFilterBias
                                                  : 1.0 - mHFilterBias;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCState::SetVProcessingMode(VLK4UFCProcessingMode mode, double value)
{
    // Stored before the calls below, because UpdateStreamCount reads it when the de-interlace and
    // motion modes are set.
    mVProcessingMode = mode;
    if (!mAutomaticModeSelection)
    {
        return EKV_STATUS_SUCCESS;
    }
    if (mode == VLK4_UFC_ProcessingMode_Upscale)
    {
        SetVFilterMode(VLK4_UFC_VFilterMode_InterpolateFrame, value);
        // Asks the configuration and not the transport, so a progressive picture on an interlaced
        // transport needs no motion detection here. The downscale path below asks the transport.
        if (mSourceConfiguration.IsProgressive())
        {
            SetDeinterlaceMode(VLK4_UFC_DeinterlaceMode_VVerticalAverage);
            return SetMotionDetectMode(VLK4_UFC_MotionDetectMode_Off);
        }
        SetDeinterlaceMode(VLK4_UFC_DeinterlaceMode_DVerticalAverage);
        // The motion mode is set last, so the stream count is worked out from both new modes; the
        // count made after the de-interlace mode still used the old motion mode.
        return SetMotionDetectMode(VLK4_UFC_MotionDetectMode_FourField);
    }
    SetVFilterMode(VLK4_UFC_VFilterMode_Filter, value);
    SetDeinterlaceMode(VLK4_UFC_DeinterlaceMode_VVerticalAverage);
    return SetMotionDetectMode(IsProgressiveTransport(mSourceConfiguration) ? VLK4_UFC_MotionDetectMode_Off
                                                                            : VLK4_UFC_MotionDetectMode_On);
}

EKVStatus VLK4UFCState::SetVFilterMode(VLK4UFCVFilterMode mode, double value)
{
    mVFilterMode = mode;
    if (mAutomaticModeSelection)
    {
        // With a gain of 1, no bias and a value of 0.5, a progressive destination gives 0.5 and an
        // interlaced one 1 - 0.5 * 1.4 = 0.3.
        const double gain = IsProgressiveTransport(mDestinationConfiguration)
                                ? mVFilterGain
                                : mVFilterGain * cInterlacedVGainFactor;
        mVFilterSelectValue = 1.0 - (1.0 - value) * gain - mVFilterBias;
    }
    else
    {
        mVFilterSelectValue = 1.0 - mVFilterBias;
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCState::SetDeinterlaceMode(VLK4UFCDeinterlaceMode mode)
{
    mDeinterlaceMode = mode;
    return UpdateStreamCount();
}

EKVStatus VLK4UFCState::SetMotionDetectMode(VLK4UFCMotionDetectMode mode)
{
    mMotionDetectMode = mode;
    return UpdateStreamCount();
}

// The count depends on the vertical processing mode, the motion mode, and either the source's scan
// or the de-interlace mode, so a change to one of them needs this call again.
EKVStatus VLK4UFCState::UpdateStreamCount()
{
    if (mVProcessingMode != VLK4_UFC_ProcessingMode_Upscale)
    {
        // A downscale reads two streams from a progressive transport with motion detection off and
        // one otherwise; the de-interlace mode plays no part.
        mNumReadStreams =
            (IsProgressiveTransport(mSourceConfiguration) && mMotionDetectMode == VLK4_UFC_MotionDetectMode_Off)
                ? 2
                : 1;
        return EKV_STATUS_SUCCESS;
    }
    switch (mMotionDetectMode)
    {
    case VLK4_UFC_MotionDetectMode_Off:
        mNumReadStreams = (mDeinterlaceMode == VLK4_UFC_DeinterlaceMode_VTemporalMedian ||
                           mDeinterlaceMode == VLK4_UFC_DeinterlaceMode_DTemporalMedian)
                              ? 3
                              : 2;
        break;
    case VLK4_UFC_MotionDetectMode_FourField:
        mNumReadStreams = 4;
        break;
    case VLK4_UFC_MotionDetectMode_On:
        // The range test guards the table index, which counts modes from 1: mode 3 reads entry 2
        // and gives 3 streams. Modes outside the range also give 3.
        mNumReadStreams = (mDeinterlaceMode >= 1 && mDeinterlaceMode <= 5)
                              ? cStreamsWithMotion[mDeinterlaceMode - 1]
                              : 3;
        break;
    default:
        mNumReadStreams = 3;
        break;
    }
    return EKV_STATUS_SUCCESS;
}

// Sets the step, start position and first written pixel for luma and chroma. The output pixel of a
// source pixel x is x * s + oY, and the registers hold the inverse, from output back to source.
EKVStatus VLK4UFCState::CalculateHTransformRegisters()
{
    const double ws = SourceWidth();
    const double wd = DestinationWidth();
    bool ok = true;
    double h = mHScale;
    if (mAutoScaleMode)
    {
        h *= SizeRatio(wd, ws, ok);
    }
    // A ratio a rounding error below 1 is treated as exactly 1 but still takes the downscale path,
    // while a scale of exactly 1.0 takes the upscale path.
    const bool snapped = h >= cSnapBelowUnity && h < 1.0;
    const double s = snapped ? 1.0 : h;
    if (mAutomaticModeSelection)
    {
        // Runs before the offsets are worked out, because they depend on the processing and filter
        // modes it sets.
        SetHProcessingMode((s < 1.0 || snapped) ? VLK4_UFC_ProcessingMode_Downscale
                                                : VLK4_UFC_ProcessingMode_Upscale,
                           s);
    }
    double oY = mHPosition;
    // Chroma has half as many samples across as luma, so its position and centring are halved.
    double oC = oY / 2.0;
    if (mCentring)
    {
        // Puts the middle of the source on the middle of the destination. At a scale of 1, a 1280
        // pixel picture in 1920 gets 959.5 - 639.5 = 320; at the full size ratio this comes to 0.
        const double c = (wd - 1.0) / 2.0 - (ws - 1.0) / 2.0 * s;
        oY += c;
        oC += c / 2.0;
    }
    // The source step for one output pixel, so a scale of 0.5 steps by 2. The same value suits
    // chroma, which is halved on both sides.
    mHIncrementY = 1.0 / s;
    mHIncrementC = 1.0 / s;
    if (mHProcessingMode == VLK4_UFC_ProcessingMode_Upscale)
    {
        // The lead points against the reading direction, which a negative scale reverses. With oY
        // = 320 and s = 1, luma starts at -320 - 20 = -340 and chroma at -160 - 6 = -166.
        const double sign = mHScale >= 0.0 ? -1.0 : 1.0;
        mHOffsetY = -oY / s + sign * cUpscaleLumaLead;
        mHOffsetC = -oC / s + sign * cUpscaleChromaLead;
        mHFirstWriteY = 0;
        mHFirstWriteC = 0;
    }
    else
    {
        const double k = mHFilterMode == VLK4_UFC_HFilterMode_Filter ? cFilterLead : cInterpolatorLead;
        // The first output pixel whose source position is not before the filter's lead. For 1920
        // to 1920 at half scale, oY is 479.75 and the filter lead of -2 gives ceil(478.75) = 479.
        const int firstY = static_cast<int>(std::ceil(k * s + oY));
        const int firstC = static_cast<int>(std::ceil(k * 0.5 * s + oC));
        mHFirstWriteY = static_cast<int16_t>(firstY);
        mHFirstWriteC = static_cast<int16_t>(firstC);
        // Kept as a full int for CalculateCropRegisters, apart from the 16-bit register. An
        // upscale leaves it alone, and the crops do not read it then.
        mHFirstWriteLimit = firstY;
        // The source position of that first pixel, which takes up what the rounding added: (479 -
        // 479.75) / 0.5 = -1.5.
        mHOffsetY = (firstY - oY) / s;
        mHOffsetC = (firstC - oC) / s;
    }
    // On a failed size ratio the registers have still been written, using a ratio of 1.0.
    return ok ? EKV_STATUS_SUCCESS : EKV_STATUS_BAD_PARAMETER;
}

// Follows the horizontal step, but has to place two fields as well. Positions are worked out in
// frame lines and turned into field lines where the source or destination is interlaced.
EKVStatus VLK4UFCState::CalculateVTransformRegisters()
{
    const double hs = SourceHeight();
    const double hd = DestinationHeight();
    const VLK4InternalTransport source(&mSourceConfiguration);
    const VLK4InternalTransport destination(&mDestinationConfiguration);
    const bool sourceProgressive = source.IsProgressive();
    const bool destinationProgressive = destination.IsProgressive();
    bool ok = true;
    double v = mVScale;
    if (mAutoScaleMode)
    {
        v *= SizeRatio(hd, hs, ok);
    }
    const bool snapped = v >= cSnapBelowUnity && v < 1.0;
    const double s = snapped ? 1.0 : v;
    if (mAutomaticModeSelection)
    {
        // Interlaced to progressive builds the missing field's lines, which doubles the lines a downscale
        // must first fall below.
        const bool deinterlacing = !sourceProgressive && destinationProgressive;
        const double threshold = deinterlacing ? 0.5 : 1.0;
        // A scale of 0.7 is therefore an upscale from interlaced to progressive and a downscale
        // otherwise. In the de-interlacing case a scale snapped to 1 stays an upscale.
        if (s < threshold || (!deinterlacing && snapped))
        {
            // An interlaced source passes 1.5 times the scale to the filter choice, so 0.4 selects
            // as 0.6; the increments below still use the true scale.
            SetVProcessingMode(VLK4_UFC_ProcessingMode_Downscale, sourceProgressive ? s : 1.5 * s);
        }
        else
        {
            SetVProcessingMode(VLK4_UFC_ProcessingMode_Upscale, s);
        }
    }
    double y = mVPosition;
    if (mCentring)
    {
        y += (hd - 1.0) / 2.0 - (hs - 1.0) / 2.0 * s;
    }
    const double inc = 1.0 / s;
    if (mVProcessingMode == VLK4_UFC_ProcessingMode_Upscale)
    {
        // A line of an interlaced destination is two frame lines from the next in its field, so at
        // a scale of 1 the step is 2 there and 1 for a progressive one.
        const double incF = destinationProgressive ? inc : 2.0 * inc;
        mVIncrementUpperField = incF;
        mVIncrementLowerField = incF;
        const double upper = -y / s;
        const bool frozenField = mFreeze == VLK4_UFC_Freeze_On && mFreezeMode == VLK4_UFC_FreezeMode_Field;
        // The lower field starts half a step later, which for an interlaced destination is one
        // frame line. With a field freeze both fields start at the same place and so read the same
        // lines.
        const double lower = frozenField ? upper : upper + incF / 2.0;
        // As with the horizontal lead, a negative scale turns the sign because lines are then read
        // in the opposite direction.
        const double lead = mVScale >= 0.0 ? -cUpscaleLineLead : cUpscaleLineLead;
        mVOffsetUpperField = upper + lead;
        mVOffsetLowerField = lower + lead;
        mVFirstWriteUpperField = 0;
        mVFirstWriteLowerField = 0;
        return ok ? EKV_STATUS_SUCCESS : EKV_STATUS_BAD_PARAMETER;
    }
    mVIncrementUpperField = inc;
    mVIncrementLowerField = inc;
    // True when both sides are interlaced and start with different fields; the first written lines
    // are then rounded on the other field's grid.
    const bool flip = (sourceProgressive || destinationProgressive)
                          ? false
                          : source.IsTopFieldFirst() != destination.IsTopFieldFirst();
    // A progressive source counts frame lines for both fields, an interlaced one the lines within
    // each field.
    const VLK4_UFC_NativeSpaceType upperSpace =
        sourceProgressive ? VLK4_UFC_NativeSpace_Frame : VLK4_UFC_NativeSpace_UpperField;
    const VLK4_UFC_NativeSpaceType lowerSpace =
        sourceProgressive ? VLK4_UFC_NativeSpace_Frame : VLK4_UFC_NativeSpace_LowerField;
    const double k = mVFilterMode == VLK4_UFC_VFilterMode_Filter ? cFilterLead : cInterpolatorLead;
    // The filter's lead line, carried through the transform into destination frame lines. For
    // 1080i to 1080i at half scale, y is 269.75 and the lead of -2 is frame line -4 or -3, giving
    // 267.75 for the upper field and 268.25 for the lower.
    const double f0 = ConvertNativeSpaceToFrameSpace(upperSpace, k) * s + y;
    const double f1 = ConvertNativeSpaceToFrameSpace(lowerSpace, k) * s + y;
    VLK4_UFC_NativeSpaceType upperRounding = upperSpace;
    VLK4_UFC_NativeSpaceType lowerRounding = lowerSpace;
    if (flip)
    {
        std::swap(upperRounding, lowerRounding);
    }
    // Rounding up is done in field lines so that the result is a line the field really has. In the
    // same example 133.875 and 133.625 both become 134.
    const int firstUpper = static_cast<int>(std::ceil(ConvertFrameSpaceToNativeSpace(upperRounding, f0)));
    const int firstLower = static_cast<int>(std::ceil(ConvertFrameSpaceToNativeSpace(lowerRounding, f1)));
    mVFirstWriteUpperField = static_cast<int16_t>(firstUpper);
    mVFirstWriteLowerField = static_cast<int16_t>(firstLower);
    // Back in frame lines the two starts are 268 and 269, the positions the offsets and the crop
    // limit are taken from.
    const double h0 = ConvertNativeSpaceToFrameSpace(upperRounding, firstUpper);
    const double h1 = ConvertNativeSpaceToFrameSpace(lowerRounding, firstLower);
    // The earlier of the two fields, in frame lines, since the crop positions also count frame
    // lines.
    mVFirstWriteLimit = static_cast<int>(std::trunc(std::min(h0, h1)));
    // The source line under the first written one, in the source's own field lines: (268 - 269.75)
    // / 0.5 = -3.5 is upper field line -1.75. A zero scale has no inverse and gives 0.
    mVOffsetUpperField = s == 0.0 ? 0.0 : ConvertFrameSpaceToNativeSpace(upperSpace, (h0 - y) / s);
    mVOffsetLowerField = s == 0.0 ? 0.0 : ConvertFrameSpaceToNativeSpace(lowerSpace, (h1 - y) / s);
    return ok ? EKV_STATUS_SUCCESS : EKV_STATUS_BAD_PARAMETER;
}

// Places the visible window in destination pixels, as the overlap of the scaled source crop, the
// destination crop and, for a downscale, the area written from the first output onwards.
EKVStatus VLK4UFCState::CalculateCropRegisters()
{
    const double ws = SourceWidth();
    const double hs = SourceHeight();
    const double wd = DestinationWidth();
    const double hd = DestinationHeight();
    bool ok = true;
    double h = mHScale;
    double v = mVScale;
    if (mAutoScaleMode)
    {
        // The ratios in single precision, as the crop rectangle has always been placed.
        bool hOk = true;
        bool vOk = true;
        // Called for the flags; the double-precision ratio it returns is not used.
        SizeRatio(wd, ws, hOk);
        SizeRatio(hd, hs, vOk);
        const float hRatio = hOk ? static_cast<float>(wd - 1.0) / static_cast<float>(ws - 1.0) : 1.0f;
        const float vRatio = vOk ? static_cast<float>(hd - 1.0) / static_cast<float>(hs - 1.0) : 1.0f;
        h *= hRatio;
        v *= vRatio;
        ok = hOk && vOk;
    }
    double lx = 0.0;
    double rx = 0.0;
    double ty = 0.0;
    double by = 0.0;
    if (mCropsThroughTransform && mCentring)
    {
        // The same centring and position as in the transform, so the crop edges stay fixed to the
        // picture. At half scale from 1920 to 1920, a left crop of 100 lands at 50 + 479.75 =
        // 529.75.
        const double cx = (wd - 1.0) / 2.0 - (ws - 1.0) / 2.0 * h + mHPosition;
        const double cy = (hd - 1.0) / 2.0 - (hs - 1.0) / 2.0 * v + mVPosition;
        lx = mLeftCrop * h + cx;
        rx = (ws - 1.0 - mRightCrop) * h + cx;
        ty = mTopCrop * v + cy;
        by = (hs - 1.0 - mBottomCrop) * v + cy;
    }
    else
    {
        // Without that mapping the crops are measured inwards from the destination's edges. They
        // are scaled, but neither centring nor position moves them.
        lx = mLeftCrop * h;
        rx = wd - 1.0 - mRightCrop * h;
        ty = mTopCrop * v;
        by = hd - 1.0 - mBottomCrop * v;
    }
    // The larger of the two left edges is the tighter one; the right and bottom edges take the
    // smaller value for the same reason.
    double left = std::max(mDestinationLeftCrop, lx);
    if (mHProcessingMode == VLK4_UFC_ProcessingMode_Downscale)
    {
        // A downscale writes nothing before its first pixel, so the window must not open earlier.
        left = std::max(left, static_cast<double>(mHFirstWriteLimit));
    }
    double top = std::max(mDestinationTopCrop, ty);
    if (mVProcessingMode == VLK4_UFC_ProcessingMode_Downscale)
    {
        top = std::max(top, static_cast<double>(mVFirstWriteLimit));
    }
    // The added 1 turns the last pixel into an end position, so an uncropped 1920 pixel picture at
    // scale 1 ends at 1919 + 1 = 1920.
    double right = std::min(wd - 1.0 - mDestinationRightCrop, rx) + (h > cCropClosingScale ? 1.0 : 0.0);
    double bottom = std::min(hd - 1.0 - mDestinationBottomCrop, by) + (v > cCropClosingScale ? 1.0 : 0.0);
    auto limit = [](double value, double most) { return std::min(std::max(value, 0.0), most); };
    // The limits are applied last, so that a picture moved partly or wholly off the screen still
    // gives positions from 0 to the destination size.
    mCropLeftPosition = limit(left, wd);
    mCropRightPosition = limit(right, wd);
    mCropTopPosition = limit(top, hd);
    mCropBottomPosition = limit(bottom, hd);
    return ok ? EKV_STATUS_SUCCESS : EKV_STATUS_BAD_PARAMETER;
}

// Works out one clock offset for the final output and derives the sync phases from it. It reads
// the timings, the processing order and the configurations, but no scale or crop.
EKVStatus VLK4UFCState::CalculateSyncGenTiming()
{
    const int td = static_cast<int>(InternalWidth(mDestinationConfiguration));
    // The width is the divisor when the offset is split into lines and clocks, so 0 is refused
    // before a phase changes.
    if (td == 0)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    VLK4VideoStandard standard = VLK4_VideoStandard_Unknown;
    VLK4InternalTransport(&mDestinationConfiguration).GetVideoStandard(standard);
    const int firstLine = VLK4UFCWidget::ConvertSmpteLineNumberToUFCLineNumber(1, standard);
    const int wd = static_cast<int>(DestinationWidth());
    // Offsets are in pixel clocks, with whole lines multiplied by td. With td 2200, a width of
    // 1920, firstLine 1 and no timing shift, this is 2200 - 100 - 1920 = 180.
    const int offset = mHOutputTiming + (mVOutputTiming + 1) * td - cSyncLead - wd + (firstLine - 1) * td;
    EKVStatus first = ConvertPixelClockOffsetToPresetValues(offset, mSyncFinalHPhase, mSyncFinalVPhase);
    // The same offset moved later by the length of the output processing.
    Keep(first, ConvertPixelClockOffsetToPresetValues(
                    offset + static_cast<int>(VLK4UFCWidget::GetOutputProcLength()), mSyncOutHPhase,
                    mSyncOutVPhase));
    if (mProcessingOrder == VLK4_UFC_ProcessingOrder_VFirst)
    {
        // Vertical first: the middle stage takes the clock of the output stage, one line later. It
        // reads mSyncOutHPhase and mSyncOutVPhase, so the conversion above must have run.
        mSyncMidHPhase = mSyncOutHPhase;
        mSyncMidVPhase = static_cast<uint16_t>(mSyncOutVPhase + 1);
    }
    else
    {
        // Horizontal first: the middle stage follows the source width and stays on the output
        // stage's line.
        mSyncMidHPhase = static_cast<uint16_t>(SourceWidth() + cCSCInputLead);
        mSyncMidVPhase = mSyncOutVPhase;
    }
    return first;
}

// Splits a clock offset into a clock within the line and a line within the frame, both counted
// from 1. An offset of 180 with td 2200 and a width of 1920 gives h = 180 + 1920 + 1 = 2101 and v
// = 1.
EKVStatus VLK4UFCState::ConvertPixelClockOffsetToPresetValues(int offset, unsigned short& h, unsigned short& v)
{
    const int td = static_cast<int>(InternalWidth(mDestinationConfiguration));
    if (td == 0)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    uint32_t lines = 0;
    VLK4InternalTransport(&mDestinationConfiguration).GetVideoHeight(lines);
    int q = offset / td;
    int r = offset - q * td;
    // Integer division rounds towards 0, so a negative offset leaves a negative remainder: -300
    // gives q = 0 and r = -300, put right here to q = -1 and r = 1900.
    if (r < 0)
    {
        q -= 1;
        r += td;
    }
    r += static_cast<int>(DestinationWidth());
    // The clock wraps within its line and the line count stays as it is: 1900 + 1920 becomes 1620.
    if (r >= td)
    {
        r -= td;
    }
    // A line before the frame is counted from its end: of 1125 lines, -1 becomes 1124 and v is
    // 1125. One frame is added, so the offset must not reach further back than that.
    if (q < 0)
    {
        q += static_cast<int>(lines);
    }
    h = static_cast<unsigned short>(r + 1);
    v = static_cast<unsigned short>(q + 1);
    return EKV_STATUS_SUCCESS;
}

double VLK4UFCState::ConvertNativeSpaceToFrameSpace(VLK4_UFC_NativeSpaceType space, double x)
{
    switch (space)
    {
    case VLK4_UFC_NativeSpace_Frame:
        return x;
    case VLK4_UFC_NativeSpace_UpperField:
        return 2.0 * x;
    case VLK4_UFC_NativeSpace_LowerField:
        return 2.0 * x + 1.0;
    }
    return 0.0;
}

double VLK4UFCState::ConvertFrameSpaceToNativeSpace(VLK4_UFC_NativeSpaceType space, double x)
{
    switch (space)
    {
    case VLK4_UFC_NativeSpace_Frame:
        return x;
    case VLK4_UFC_NativeSpace_UpperField:
        return x / 2.0;
    case VLK4_UFC_NativeSpace_LowerField:
        return (x - 1.0) / 2.0;
    }
    return 0.0;
}

double VLK4UFCState::ForwardTransform(double x, double scale, double offset)
{
    return x * scale + offset;
}

double VLK4UFCState::ReverseTransform(double x, double scale, double offset)
{
    // Undoes ForwardTransform with the same scale and offset; a zero scale cannot be undone and
    // gives 0.
    return scale == 0.0 ? 0.0 : (x - offset) / scale;
}

unsigned VLK4UFCState::GetFPS(VLK4VideoRate rate)
{
    return rate < std::size(cFramesPerSecond) ? cFramesPerSecond[rate] : cFramesPerSecond[0];
}

unsigned short VLK4UFCState::Modulo1(int value, unsigned count)
{
    if (count == 0)
    {
        // With nothing to count, the first position is returned and no modulo by 0 is attempted.
        return 1;
    }
    // ModuloPos works from 0, so the value is moved down by 1 and the result back up: positions
    // here start at 1, like the sync phases.
    return static_cast<unsigned short>(ModuloPos(value - 1, count) + 1);
}

unsigned VLK4UFCState::ModuloPos(int value, unsigned count)
{
    return VLK4UFCWidget::ModuloPos(value, count);
}
