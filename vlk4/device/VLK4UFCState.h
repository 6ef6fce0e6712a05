#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/common/VLK4CSCMatrix.h"
#include "vlk4/common/VLK4VideoConfiguration.h"
#include "vlk4/common/VLK4VideoRate.h"
#include "vlk4/device/VLK4UFCTransform2D.h"
#include "vlk4/widgets/VLK4UFCTypes.h"

#include <cstdint>

class VLK4UFCWidget;

// One up/down/cross conversion, independent of any device: the source and destination configurations, the
// user's scale, position, crops, filter shaping, freeze and de-interlace choices, and every register value
// of the converter block derived from them. Setting a configuration or one of the two flags recomputes
// every register value; the scale, position and crop setters do not, CalculateTransform does.
//
// Positions and crops are kept in pixels and lines of their picture and handed out as fractions of it.
// A configuration whose format has no picture size counts as 0 x 0: fractions of it store 0 and read 0.
//
// A source picture of one pixel or one line, or a destination raster without an internal width, leaves
// nothing to divide by: the computation takes such a ratio as 1.0, goes on, and reports -11.
class VLK4UFCState
{
    friend class VLK4UFCWidget;

public:
    // 1920 x 1080 interlaced 29.97 in and out, the identity transform.
    VLK4UFCState();
    VLK4UFCState(VLK4VideoConfiguration* source, VLK4VideoConfiguration* destination);
    VLK4UFCState(VLK4VideoConfiguration* source, VLK4VideoConfiguration* destination,
                 VLK4UFCTransform2D* transform);
    virtual ~VLK4UFCState();

    VLK4UFCState(const VLK4UFCState&) = default;
    VLK4UFCState& operator=(const VLK4UFCState&) = default;

    // Every member to its default, the configurations excepted.
    virtual void Clear();
    virtual EKVStatus Init(VLK4VideoConfiguration* source, VLK4VideoConfiguration* destination);
    virtual EKVStatus Init(VLK4VideoConfiguration* source, VLK4VideoConfiguration* destination,
                           VLK4UFCTransform2D* transform);

    // The flag tells a progressive picture made from an interlaced one.
    virtual EKVStatus SetSourceVideoConfig(VLK4VideoConfiguration* configuration, bool progressiveFromInterlace);
    virtual EKVStatus GetSourceVideoConfig(VLK4VideoConfiguration* configuration, bool* progressiveFromInterlace);
    virtual EKVStatus SetSourceProgressiveFromInterlaceFlag(bool flag);
    virtual EKVStatus GetSourceProgressiveFromInterlaceFlag(bool& flag);
    // The flag makes a progressive destination a two-frame cadence.
    virtual EKVStatus SetDestinationVideoConfig(VLK4VideoConfiguration* configuration, bool twoFrameCadence);
    virtual EKVStatus GetDestinationVideoConfig(VLK4VideoConfiguration* configuration, bool* twoFrameCadence);
    virtual EKVStatus SetDestinationTwoFrameCadenceFlag(bool flag);
    virtual EKVStatus GetDestinationTwoFrameCadenceFlag(bool& flag);

    // The transform's scales, and its positions as fractions of the destination picture.
    virtual EKVStatus SetTransform(VLK4UFCTransform2D* transform);
    virtual EKVStatus SetHScale(double scale);
    virtual EKVStatus GetHScale(double& scale);
    virtual EKVStatus SetVScale(double scale);
    virtual EKVStatus GetVScale(double& scale);
    // Scales relative to the picture sizes rather than to pixels.
    virtual EKVStatus SetAutoScaleMode(bool mode);
    virtual EKVStatus GetAutoScaleMode(bool& mode);
    // Fractions of the destination picture; a positive vertical position moves the picture up.
    virtual EKVStatus SetHPosition(double fraction);
    virtual EKVStatus GetHPosition(double& fraction);
    virtual EKVStatus SetVPosition(double fraction);
    virtual EKVStatus GetVPosition(double& fraction);

    // Source crops, fractions of the source picture. SetCrops returns the last setter's status.
    virtual EKVStatus ClearCrops();
    virtual EKVStatus SetCrops(double left, double right, double top, double bottom);
    virtual EKVStatus SetLeftCrop(double fraction);
    virtual EKVStatus GetLeftCrop(double& fraction);
    virtual EKVStatus SetRightCrop(double fraction);
    virtual EKVStatus GetRightCrop(double& fraction);
    virtual EKVStatus SetTopCrop(double fraction);
    virtual EKVStatus GetTopCrop(double& fraction);
    virtual EKVStatus SetBottomCrop(double fraction);
    virtual EKVStatus GetBottomCrop(double& fraction);
    // Destination crops, fractions of the destination picture.
    virtual EKVStatus ClearDestinationCrops();
    virtual EKVStatus SetDestinationCrops(double left, double right, double top, double bottom);
    virtual EKVStatus SetDestinationLeftCrop(double fraction);
    virtual EKVStatus GetDestinationLeftCrop(double& fraction);
    virtual EKVStatus SetDestinationRightCrop(double fraction);
    virtual EKVStatus GetDestinationRightCrop(double& fraction);
    virtual EKVStatus SetDestinationTopCrop(double fraction);
    virtual EKVStatus GetDestinationTopCrop(double& fraction);
    virtual EKVStatus SetDestinationBottomCrop(double fraction);
    virtual EKVStatus GetDestinationBottomCrop(double& fraction);

    // -4 for a value outside the selection, nothing changed.
    virtual EKVStatus SetFreeze(VLK4UFCFreezeSelect select);
    virtual EKVStatus GetFreeze(VLK4UFCFreezeSelect& select);
    virtual EKVStatus SetFreezeLastGoodFrame(VLK4UFCFreezeLastGoodFrame value);
    virtual EKVStatus GetFreezeLastGoodFrame(VLK4UFCFreezeLastGoodFrame& value);
    virtual EKVStatus SetVideoIgnoreEnable(bool enable);
    virtual EKVStatus GetVideoIgnoreEnable(bool& enable);
    virtual EKVStatus SetFilmCadenceHack(bool hack);
    virtual EKVStatus GetFilmCadenceHack(bool& hack);
    // Pixel clocks and lines added to the output timing.
    virtual EKVStatus SetHOutputTiming(int timing);
    virtual EKVStatus GetHOutputTiming(int& timing);
    virtual EKVStatus SetVOutputTiming(int timing);
    virtual EKVStatus GetVOutputTiming(int& timing);
    // How far the filter cutoff follows the scale (gain) and is lowered (bias).
    virtual EKVStatus SetHFilterGain(double gain);
    virtual EKVStatus GetHFilterGain(double& gain);
    virtual EKVStatus SetVFilterGain(double gain);
    virtual EKVStatus GetVFilterGain(double& gain);
    virtual EKVStatus SetHFilterBias(double bias);
    virtual EKVStatus GetHFilterBias(double& bias);
    virtual EKVStatus SetVFilterBias(double bias);
    virtual EKVStatus GetVFilterBias(double& bias);

    // The register values: increments, offsets and first writes of both directions, the crop rectangle
    // and the sync phases, in this order. The first failure is returned; every step runs.
    virtual EKVStatus CalculateTransform();
    virtual EKVStatus CalculateSyncGenTiming();
    // Also sizes the line memory for the order.
    virtual EKVStatus SetProcessingOrder(VLK4UFCProcessingOrder order);
    virtual EKVStatus GetProcessingOrder(VLK4UFCProcessingOrder& order);
    // Each stores its mode and derives what follows from it; value is the scale the filter follows.
    virtual EKVStatus SetHProcessingMode(VLK4UFCProcessingMode mode, double value);
    virtual EKVStatus SetHFilterMode(VLK4UFCHFilterMode mode, double value);
    virtual EKVStatus SetVProcessingMode(VLK4UFCProcessingMode mode, double value);
    virtual EKVStatus SetVFilterMode(VLK4UFCVFilterMode mode, double value);
    virtual EKVStatus SetDeinterlaceMode(VLK4UFCDeinterlaceMode mode);
    virtual EKVStatus SetMotionDetectMode(VLK4UFCMotionDetectMode mode);
    // Whole frames per second of a rate; 30 for none.
    virtual unsigned GetFPS(VLK4VideoRate rate);
    // Vertical processing first needs a destination line that holds a source line.
    virtual bool CanDoVFirst();
    virtual EKVStatus UpdateMemRowBytes();
    virtual EKVStatus UpdateStreamCount();
    // Everything that follows from the configurations and their flags.
    virtual EKVStatus UpdateVideoFormats();
    virtual EKVStatus CalculateHTransformRegisters();
    virtual EKVStatus CalculateVTransformRegisters();
    virtual EKVStatus CalculateCropRegisters();
    // A line of a space as a frame line and back; 0 for any other space.
    virtual double ConvertNativeSpaceToFrameSpace(VLK4_UFC_NativeSpaceType space, double x);
    virtual double ConvertFrameSpaceToNativeSpace(VLK4_UFC_NativeSpaceType space, double x);
    virtual double ForwardTransform(double x, double scale, double offset);
    // 0 when scale is 0.
    virtual double ReverseTransform(double x, double scale, double offset);
    // A pixel-clock offset from the start of the destination raster as the sync generator's line and
    // pixel, both from 1. -11, h and v untouched, without a destination internal width.
    virtual EKVStatus ConvertPixelClockOffsetToPresetValues(int offset, unsigned short& h, unsigned short& v);
    // value brought into 1 to count (1 when count is 0).
    virtual unsigned short Modulo1(int value, unsigned count);
    // value brought into 0 to count - 1 (0 when count is 0).
    virtual unsigned ModuloPos(int value, unsigned count);

    VLK4UFCFrameRateConvertMode FindBestFrameRateConvertMode();
    // 4 at 50, 59.94 and 60 frames per second; else 3 for a progressive raster; else 2 for progressive
    // pictures in an interlaced raster; else 1.
    static unsigned GetVideoType(const VLK4VideoConfiguration& configuration);

    // Over the configurations, their flags and the user's parameters; the derived register values, the
    // freeze-last-good-frame choice and the colour matrix are not compared.
    bool operator==(const VLK4UFCState& other) const;
    bool operator!=(const VLK4UFCState& other) const;

protected:
    // The picture size of a configuration; 0 x 0 when its format has none.
    virtual void GetPictureSize(const VLK4VideoConfiguration& configuration, unsigned& width,
                                unsigned& height) const;

    double SourceWidth() const;
    double SourceHeight() const;
    double DestinationWidth() const;
    double DestinationHeight() const;
    // (toward - 1) / (from - 1), or 1.0 with ok false when from is 1.
    static double SizeRatio(double toward, double from, bool& ok);

    double mHScale;
    double mVScale;
    double mHPosition;
    // Destination lines, negated.
    double mVPosition;
    double mLeftCrop;
    double mRightCrop;
    double mTopCrop;
    double mBottomCrop;
    double mDestinationLeftCrop;
    double mDestinationRightCrop;
    double mDestinationTopCrop;
    double mDestinationBottomCrop;
    bool mAutomaticModeSelection;
    bool mAutoScaleMode;
    bool mCentring;
    bool mCropsThroughTransform;
    int mHOutputTiming;
    int mVOutputTiming;
    double mHFilterGain;
    double mVFilterGain;
    double mHFilterBias;
    double mVFilterBias;
    int mHFirstWriteLimit;
    int mVFirstWriteLimit;
    VLK4VideoConfiguration mSourceConfiguration;
    bool mSourceProgressiveFromInterlace;
    VLK4VideoConfiguration mDestinationConfiguration;
    bool mDestinationTwoFrameCadence;
    VLK4UFCProcessingOrder mProcessingOrder;
    VLK4UFCFreeze mFreeze;
    VLK4UFCFreezeMode mFreezeMode;
    VLK4UFCFreezeLastGoodFrame mFreezeLastGoodFrame;
    bool mVideoIgnoreEnable;
    VLK4UFCProcessingMode mHProcessingMode;
    VLK4UFCHFilterMode mHFilterMode;
    VLK4UFCFilterEdge mHFilterEdge;
    double mHFilterSelectValue;
    double mHIncrementY;
    double mHOffsetY;
    int16_t mHFirstWriteY;
    double mHIncrementC;
    double mHOffsetC;
    int16_t mHFirstWriteC;
    VLK4UFCProcessingMode mVProcessingMode;
    VLK4UFCVFilterMode mVFilterMode;
    VLK4UFCFilterEdge mVFilterEdge;
    double mVFilterSelectValue;
    uint8_t mNumReadStreams;
    VLK4UFCFrameRateConvertMode mFrameRateConvertMode;
    bool mFilmCadenceHack;
    uint32_t mVRowBytes;
    double mVIncrementUpperField;
    double mVOffsetUpperField;
    int16_t mVFirstWriteUpperField;
    double mVIncrementLowerField;
    double mVOffsetLowerField;
    int16_t mVFirstWriteLowerField;
    VLK4UFCDeinterlaceMode mDeinterlaceMode;
    VLK4UFCMotionDetectMode mMotionDetectMode;
    VLK4UFCDeinterlaceAltField mDeinterlaceAltField;
    uint8_t mMotionThreshold;
    uint8_t mMotionGain;
    uint8_t mVerticalBias;
    double mCropLeftPosition;
    double mCropRightPosition;
    double mCropTopPosition;
    double mCropBottomPosition;
    VLK4CSCMatrix mColorMatrix;
    uint16_t mSyncMidHPhase;
    uint16_t mSyncMidVPhase;
    uint16_t mSyncOutHPhase;
    uint16_t mSyncOutVPhase;
    uint16_t mSyncFinalHPhase;
    uint16_t mSyncFinalVPhase;
};
