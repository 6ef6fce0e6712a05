#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/common/VLK4VideoFormat.h"
#include "vlk4/device/VLK4C763ParamID.h"
#include "vlk4/device/VLK4C763Types.h"
#include "vlk4/device/VLK4UFCRect2D.h"
#include "vlk4/device/VLK4UFCTransform2D.h"

#include <cstdint>
#include <map>
#include <memory>

class VLK4VesaConfiguration;
class VLK4VideoConfiguration;

// The software image of a complete C763 configuration: the user-level settings (source and destination
// geometry, scaler transform, crop, pulldown, de-interlacing, edge enhancement, noise reduction, mattes,
// video processing, gamma, keystone) and the chip parameters they imply, by id. A setter stores its
// setting and, unless told to defer, recomputes the parameters that depend on it (setters return 2
// whatever the computation answers); the register file block downloads the stored parameters in
// ascending id order. A state never touches hardware. Computations on a mode outside its range give -4
// and store nothing; geometry the scaler cannot divide by (a width or line count below 2) gives -11.
class VLK4C763State
{
public:
    static constexpr unsigned cAllBits = 0xFFFFFFFF;
    static constexpr unsigned cPresetEntries = 726;
    static constexpr unsigned cPresetParameters = 725;

    VLK4C763State();
    explicit VLK4C763State(VLK4_C763Preset preset);
    virtual ~VLK4C763State();

    VLK4C763State(const VLK4C763State&) = delete;
    VLK4C763State& operator=(const VLK4C763State&) = delete;

    // The settings, not the auto-transform mode, work rectangles, gamma table contents or parameters.
    bool operator==(const VLK4C763State& other) const;
    bool operator!=(const VLK4C763State& other) const;

    // Empties the parameters and sets every mode to the first value past its range; the specs stay.
    virtual EKVStatus Clear();
    // A preset's settings and its 725 parameters; what the preset does not cover keeps its value.
    virtual EKVStatus Init(VLK4_C763Preset preset);
    // Stores each entry's whole value. -6 for null.
    virtual EKVStatus Init(const VLK4_C763PresetParam* params, unsigned count);
    virtual EKVStatus FreeGammaLutMemory();
    // A new table of count entries (not initialised), owned by the state; null for mode or count 0.
    virtual unsigned short* AllocGammaLutMemory(VLK4_C763VidProcGammaMode mode, unsigned count);

    virtual EKVStatus SetSourceVideoConfig(VLK4VideoFormat format, bool defer);
    // -6 for null; else the status of reading the configuration's format.
    virtual EKVStatus SetSourceVideoConfig(VLK4VideoConfiguration* config, bool defer);
    virtual EKVStatus GetSourceVideoConfig(VLK4VideoConfiguration* config);
    virtual EKVStatus SetSourceVesaConfig(VLK4VesaConfiguration* vesa, bool defer);
    virtual EKVStatus SetVideoSourceSpecs(VLK4_C763InputVideoSpecs& specs, VLK4VideoFormat format,
                                          bool defer);
    virtual EKVStatus GetVideoSourceSpecs(VLK4_C763InputVideoSpecs& specs, VLK4VideoFormat* format);
    // 1080i at 59.94 fields with the chip's usual offsets.
    virtual EKVStatus InitVideoSourceSpecs(VLK4_C763InputVideoSpecs& specs);
    virtual EKVStatus SetDestinationVideoConfig(VLK4VideoFormat format, bool defer);
    virtual EKVStatus SetDestinationVideoConfig(VLK4VideoConfiguration* config, bool defer);
    virtual EKVStatus GetDestinationVideoConfig(VLK4VideoConfiguration* config);
    virtual EKVStatus SetVideoDestinationSpecs(VLK4_C763OutputVideoSpecs& specs, VLK4VideoFormat format,
                                               bool defer);
    virtual EKVStatus GetVideoDestinationSpecs(VLK4_C763OutputVideoSpecs& specs, VLK4VideoFormat* format);
    // 1080p with the chip's usual offsets.
    virtual EKVStatus InitVideoDestinationSpecs(VLK4_C763OutputVideoSpecs& specs);

    // The user transform acts in normalised destination coordinates (-1 to 1, y upwards).
    virtual EKVStatus SetScalerTransform(VLK4UFCTransform2D& transform, bool defer);
    virtual EKVStatus GetScalerTransform(VLK4UFCTransform2D& transform);
    virtual EKVStatus SetAutoTransformMode(VLK4_C763AutoTransformMode mode, bool defer);
    virtual EKVStatus GetAutoTransformMode(VLK4_C763AutoTransformMode& mode);
    // The crop fractions are shares of the source's active width or height.
    virtual EKVStatus SetBorderCropMode(VLK4_C763CropBorderMode mode, bool defer);
    virtual EKVStatus GetBorderCropMode(VLK4_C763CropBorderMode& mode);
    virtual EKVStatus SetBorderCropLeft(double left, bool defer);
    virtual EKVStatus GetBorderCropLeft(double& left);
    virtual EKVStatus SetBorderCropRight(double right, bool defer);
    virtual EKVStatus GetBorderCropRight(double& right);
    virtual EKVStatus SetBorderCropTop(double top, bool defer);
    virtual EKVStatus GetBorderCropTop(double& top);
    virtual EKVStatus SetBorderCropBottom(double bottom, bool defer);
    virtual EKVStatus GetBorderCropBottom(double& bottom);
    virtual EKVStatus SetBorderCrop(VLK4_C763CropBorderMode mode, double left, double right, double top,
                                    double bottom, bool defer);
    virtual EKVStatus GetBorderCrop(VLK4_C763CropBorderMode& mode, double& left, double& right, double& top,
                                    double& bottom);
    virtual EKVStatus SetPulldownMode(VLK4_C763PulldownMode mode, bool defer);
    virtual EKVStatus GetPulldownMode(VLK4_C763PulldownMode& mode);
    virtual EKVStatus SetDeinterlaceCombMode(VLK4_C763DeinterlaceCombMode mode, bool defer);
    virtual EKVStatus GetDeinterlaceCombMode(VLK4_C763DeinterlaceCombMode& mode);
    virtual EKVStatus SetDeinterlaceDiagFilter(VLK4_C763DeinterlaceDiagFilter filter, bool defer);
    virtual EKVStatus GetDeinterlaceDiagFilter(VLK4_C763DeinterlaceDiagFilter& filter);
    // The filter is stored as 0 while the mode is off.
    virtual EKVStatus SetHEdgeEnhance(VLK4_C763HEdgeEnhanceMode mode, double gain,
                                      VLK4_C763HEdgeFilter filter, bool defer);
    virtual EKVStatus GetHEdgeEnhance(VLK4_C763HEdgeEnhanceMode& mode, double& gain,
                                      VLK4_C763HEdgeFilter& filter);
    virtual EKVStatus SetHEdgeFilter(VLK4_C763HEdgeFilter filter, bool defer);
    virtual EKVStatus GetHEdgeFilter(VLK4_C763HEdgeFilter& filter);
    virtual EKVStatus SetVEdgeEnhance(VLK4_C763VEdgeEnhanceMode mode, double gain, bool defer);
    virtual EKVStatus GetVEdgeEnhance(VLK4_C763VEdgeEnhanceMode& mode, double& gain);
    virtual EKVStatus SetBlockNoiseReduceMode(VLK4_C763BlockNoiseReduceMode mode, bool defer);
    virtual EKVStatus GetBlockNoiseReduceMode(VLK4_C763BlockNoiseReduceMode& mode);
    virtual EKVStatus SetTemporalNoiseReduceMode(VLK4_C763TemporalNoiseReduceMode mode, bool defer);
    virtual EKVStatus GetTemporalNoiseReduceMode(VLK4_C763TemporalNoiseReduceMode& mode);
    virtual EKVStatus SetMosquitoNoiseReduceMode(VLK4_C763MosquitoNoiseReduceMode mode, bool defer);
    virtual EKVStatus GetMosquitoNoiseReduceMode(VLK4_C763MosquitoNoiseReduceMode& mode);
    virtual EKVStatus SetBackgroundMatte_YC(unsigned char luma, unsigned char chroma, bool defer);
    virtual EKVStatus GetBackgroundMatte_YC(unsigned char& luma, unsigned char& chroma);
    virtual EKVStatus SetBorderMatte_YCbCr(unsigned char y, unsigned char cb, unsigned char cr, bool defer);
    virtual EKVStatus GetBorderMatte_YCbCr(unsigned char& y, unsigned char& cb, unsigned char& cr);
    virtual EKVStatus SetInputFillMatte_YCbCr(unsigned char y, unsigned char cb, unsigned char cr,
                                              bool defer);
    virtual EKVStatus GetInputFillMatte_YCbCr(unsigned char& y, unsigned char& cb, unsigned char& cr);
    virtual EKVStatus SetInputFillMatteEnable(bool enable, bool defer);
    virtual EKVStatus GetInputFillMatteEnable(bool& enable);
    virtual EKVStatus SetOutputFillMatte_YCbCr(unsigned char y, unsigned char cb, unsigned char cr,
                                               bool defer);
    virtual EKVStatus GetOutputFillMatte_YCbCr(unsigned char& y, unsigned char& cb, unsigned char& cr);
    virtual EKVStatus SetOutputFillMatteEnable(bool enable, bool defer);
    virtual EKVStatus GetOutputFillMatteEnable(bool& enable);
    virtual EKVStatus SetVidProcEnable(bool enable, bool defer);
    virtual EKVStatus GetVidProcEnable(bool& enable);
    virtual EKVStatus SetVidProcYGain(double gain, bool defer);
    virtual EKVStatus GetVidProcYGain(double& gain);
    // Both chroma gains.
    virtual EKVStatus SetVidProcCGain(double gain, bool defer);
    // The Cb gain.
    virtual EKVStatus GetVidProcCGain(double& gain);
    virtual EKVStatus SetVidProcCGain(double cb, double cr, bool defer);
    virtual EKVStatus GetVidProcCGain(double& cb, double& cr);
    virtual EKVStatus SetVidProcYOffset(double offset, bool defer);
    virtual EKVStatus GetVidProcYOffset(double& offset);
    virtual EKVStatus SetVidProcCOffset(double cb, double cr, bool defer);
    virtual EKVStatus GetVidProcCOffset(double& cb, double& cr);
    // Gamma 0 drops the table; any other value draws a new full table, alternating between the chip's
    // two so that the one playing is not the one written. -6 when the table cannot be had.
    virtual EKVStatus SetVidProcGamma(double gamma, bool defer);
    virtual EKVStatus GetVidProcGamma(double& gamma);
    // The table while video processing is enabled, else none (0, 0, null).
    virtual EKVStatus GetGammaLutInfo(VLK4_C763VidProcGammaMode& mode, unsigned& count,
                                      unsigned short*& table);
    virtual EKVStatus SetKeystoneEnable(bool enable, bool defer);
    virtual EKVStatus GetKeystoneEnable(bool& enable);
    virtual EKVStatus SetKeystoneAngle(double angle, bool defer);
    virtual EKVStatus GetKeystoneAngle(double& angle);

    // Every computation in one pass; the first of the checked ones to fail is returned.
    virtual EKVStatus CalculateC763Registers();

    // The store: a mask of all ones with shift 0 is the whole value, otherwise the stored bits outside the
    // mask (0 when the id is not stored) are kept. -4 for an id outside 0 to 776; -2 when reading an id
    // never stored.
    virtual EKVStatus SetParameter(VLK4_C763ParamID id, unsigned value, unsigned mask, unsigned shift);
    virtual EKVStatus GetParameter(VLK4_C763ParamID id, unsigned& value, unsigned mask, unsigned shift);
    // The number of stored ids; starts the download at the lowest.
    virtual EKVStatus GetNumDownloadParameters(unsigned& count);
    // The next stored id in ascending order; -4 past the last.
    virtual EKVStatus GetNextDownloadParameter(VLK4_C763ParamID& id, unsigned& value);

    // The computations behind the setters.
    EKVStatus CalculateSourceVideoRegisters();
    EKVStatus CalculateDeinterlacerRegisters();
    EKVStatus CalculatePulldownModeRegisters();
    EKVStatus CalculateDestinationVideoRegisters();
    EKVStatus CalculateScalerTransformRegisters();
    EKVStatus MakeAutoTransform(VLK4UFCTransform2D& transform);
    EKVStatus CalculateHScalerTransformRegisters();
    EKVStatus CalculateVScalerTransformRegisters();
    EKVStatus SetHScaleRegisters(double scale);
    EKVStatus SetVScaleRegisters(double scale);
    EKVStatus CalculateBorderCropRegisters();
    EKVStatus CalculateKeystoneRegisters();
    EKVStatus CalculateDeinterlaceCombModeRegisters();
    EKVStatus CalculateDeinterlaceDiagFilterRegisters();
    EKVStatus CalculateHEdgeEnhanceRegisters();
    EKVStatus CalculateHEdgeFilterRegisters();
    EKVStatus CalculateVEdgeEnhanceRegisters();
    EKVStatus CalculateBlockNoiseReduceModeRegisters();
    EKVStatus CalculateTemporalNoiseReduceModeRegisters();
    EKVStatus CalculateMosquitoNoiseReduceModeRegisters();
    EKVStatus CalculateBackgroundMatteRegisters();
    EKVStatus CalculateBorderMatteRegisters();
    EKVStatus CalculateInputFillMatteRegisters();
    EKVStatus CalculateOutputFillMatteRegisters();
    EKVStatus CalculateVidProcRegisters();

    // The chip's stored scaler coefficient set nearest the two keys.
    static int FindBestROMScalerFilterMatch(int first, int second);
    // An eight-phase low-pass filter of 24 (CalcLUT6) or 32 (CalcLUT8) 8-bit taps from a windowed sinc of
    // cutoff a and window slope b, every phase summing to 64.
    static EKVStatus CalcLUT6(double a, double b, int* coefficients);
    static EKVStatus CalcLUT8(double a, double b, int* coefficients);

    // Use the chip's stored scaler coefficient sets instead of computed ones. Nothing else sets it.
    void SetROMFilter(bool rom);
    bool GetROMFilter() const;

private:
    EKVStatus Store(VLK4_C763ParamID id, unsigned value, unsigned mask = cAllBits, unsigned shift = 0);
    void ClearSettings();
    bool GeometryDivides() const;

    VLK4VideoFormat mSourceFormat;
    VLK4_C763InputVideoSpecs mSourceSpecs;
    VLK4VideoFormat mDestinationFormat;
    VLK4_C763OutputVideoSpecs mDestinationSpecs;
    VLK4_C763AutoTransformMode mAutoTransformMode;
    VLK4UFCTransform2D mUserTransform;
    VLK4UFCTransform2D mTransform;
    bool mROMFilter;
    VLK4_C763CropBorderMode mCropMode;
    double mCropLeft;
    double mCropRight;
    double mCropTop;
    double mCropBottom;
    VLK4_C763PulldownMode mPulldownMode;
    VLK4_C763DeinterlaceCombMode mCombMode;
    VLK4_C763DeinterlaceDiagFilter mDiagFilter;
    VLK4_C763HEdgeEnhanceMode mHEdgeMode;
    double mHEdgeGain;
    VLK4_C763HEdgeFilter mHEdgeFilter;
    VLK4_C763VEdgeEnhanceMode mVEdgeMode;
    double mVEdgeGain;
    VLK4_C763BlockNoiseReduceMode mBlockNoiseMode;
    VLK4_C763TemporalNoiseReduceMode mTemporalNoiseMode;
    VLK4_C763MosquitoNoiseReduceMode mMosquitoNoiseMode;
    unsigned char mBackgroundLuma;
    unsigned char mBackgroundChroma;
    unsigned char mBorderY;
    unsigned char mBorderCb;
    unsigned char mBorderCr;
    unsigned char mInputFillEnable;
    unsigned char mInputFillY;
    unsigned char mInputFillCb;
    unsigned char mInputFillCr;
    unsigned char mOutputFillEnable;
    unsigned char mOutputFillY;
    unsigned char mOutputFillCb;
    unsigned char mOutputFillCr;
    unsigned char mVidProcEnable;
    double mYGain;
    double mCbGain;
    double mCrGain;
    double mYOffset;
    double mCbOffset;
    double mCrOffset;
    double mGamma;
    VLK4_C763VidProcGammaMode mGammaMode;
    uint32_t mGammaToggle;
    uint32_t mGammaCount;
    std::unique_ptr<unsigned short[]> mGammaTable;
    bool mKeystoneEnable;
    double mKeystoneAngle;
    VLK4UFCRect2D mSourceArea;
    VLK4UFCRect2D mDestinationArea;
    VLK4UFCRect2D mSourceCopy;
    VLK4UFCRect2D mTransformedSource;
    VLK4UFCRect2D mSourceOfDestination;
    VLK4UFCRect2D mVisibleSource;
    std::map<int32_t, uint32_t> mParameters;
    std::map<int32_t, uint32_t>::const_iterator mCursor;
};
