/*
 * Turns a video format and quality into the register settings of a ProRes encoder block, sets up
 * the colour converter ahead of it, and supplies the two tasks of each capture slot.
 * SetInputVideoConfiguration has the widest reach: it sends the format through SetConfiguration,
 * which looks up sizes and matrices by standard and quality, then picks a converter preset from a
 * table. That path reuses the stored quality, so a configuration with one must be in place first.
 * Single-field setters and getters go through the register cache, with enumerations translated by
 * code tables. A status above zero means success, and multi-step methods stop at the first that is
 * not.
 */
#include "vlk4/widgets/VLK4ProResEncoderWidget.h"

#include "vlk4/common/VLK4InternalTransport.h"
#include "vlk4/common/VLK4ProResStandardInfo.h"
#include "vlk4/device/VLK4RegisterCache.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"
#include "vlk4/widgets/VLK4CSCCoefficient.h"
#include "vlk4/widgets/VLK4CSCMatrixFields.h"
#include "vlk4/widgets/VLK4ProResCodecRegisters.h"
#include "vlk4/widgets/VLK4VideoSourceField.h"

#include <cstdint>
#include <iterator>

using namespace VLK4ProResCodecRegisters;

namespace
{

constexpr uint32_t cAllBits = 0xFFFFFFFF;
constexpr uint32_t cTaskRead = 2;

// Each field is a word offset from the block's register base, a lowest bit and a width in bits.
// This capability is bit 24 of word 0 and cRequiresSDM is bit 28 of the same word; both are only
// read here.
constexpr VLK4RegisterField cCanDoSD = {0, 24, 1};
constexpr VLK4RegisterField cRequiresSDM = {0, 28, 1};
// Quality takes bits 16 to 18 of the control word, the video mode bits 20 and 21, and the field
// order bit 24. A new field in this word has to keep clear of those bits and of the other fields
// defined on it.
constexpr VLK4RegisterField cEncodeQuality = {cControlWord, 16, 3};
constexpr VLK4RegisterField cVideoMode = {cControlWord, 20, 2};
constexpr VLK4RegisterField cLowerFieldFirst = {cControlWord, 24, 1};
constexpr VLK4RegisterField cActiveWidth = {11, 0, 12};
constexpr VLK4RegisterField cCSCInputPixelFormat = {12, 0, 2};
constexpr VLK4RegisterField cCSCOutputPixelFormat = {12, 4, 2};
constexpr VLK4RegisterField cCSCChromaFilterEdge = {12, 8, 1};
constexpr VLK4RegisterField cCSCChromaFilter = {12, 12, 2};
constexpr VLK4RegisterField cCSCBypass = {12, 24, 1};
// Each group of three 16-bit fields puts two in one word and the third in the low half of the
// next, as with word 13 low, word 13 high and word 14 low.
constexpr VLK4CSCMatrixFields cMatrixFields = {
    {{13, 0, 16}, {13, 16, 16}, {14, 0, 16}}, 15, {{24, 0, 16}, {24, 16, 16}, {25, 0, 16}}};
// Target, maximum and coded frame sizes are each 23 bits wide, so 8388607 is the largest value
// they can carry.
constexpr VLK4RegisterField cTargetFrame = {26, 0, 23};
constexpr VLK4RegisterField cMaximumFrame = {27, 0, 23};
// The widths bound what can be programmed: a slice count up to 8191 here, and in word 29 an
// average slice size up to 4095 beside a fifth-slice size up to 1023.
constexpr VLK4RegisterField cSliceCount = {28, 0, 13};
constexpr VLK4RegisterField cAverageSliceSize = {29, 0, 12};
constexpr VLK4RegisterField cFifthAverageSliceSize = {29, 16, 10};
constexpr VLK4RegisterField cRasterWidth = {30, 0, 13};
constexpr VLK4RegisterField cRasterHeight = {30, 16, 12};
constexpr VLK4RegisterField cEncodeStatus = {31, 0, 23};
// One byte of this word selects the source of each channel, from bits 0 to 7 for channel 0 up to
// bits 24 to 31 for channel 3.
constexpr unsigned cInputSelectWord = 32;
constexpr VLK4RegisterField cSDMFrameAddress = VLK4WholeRegister(34);
// With one value to a register, the 32 header words fill 64 to 95 and the 64 encode words fill 128
// to 191, so the two ranges stay apart.
constexpr unsigned cHeaderMatrixWord = 64;
constexpr unsigned cEncodeMatrixWord = 128;

// Virtual registers, from the block's virtual base.
constexpr unsigned cCSCPresetWord = 16;

// Register codes of each enumeration, by value from 1.
constexpr unsigned cQualityCodes[] = {2, 3, 1, 0, 4};
constexpr unsigned cVideoModeCodes[] = {0, 1, 2};
constexpr unsigned cPixelFormatCodes[] = {0, 1, 2};
constexpr unsigned cChromaFilterCodes[] = {0, 1, 2};
constexpr unsigned cChromaFilterEdgeCodes[] = {0, 1};
// The table is indexed by quality minus one, so it depends on the enumeration's order. These
// checks stop the build if 444 is no longer the fifth value or Proxy no longer the fourth, which
// would otherwise silently program the code of another quality.
static_assert(std::size(cQualityCodes) == VLK4_ProResQuality_444);
static_assert(cQualityCodes[VLK4_ProResQuality_Proxy - 1] == 0 &&
              cQualityCodes[VLK4_ProResQuality_444 - 1] == 4);

// How the converter in front of the encoder is set for what arrives.
enum class RangeRule
{
    Any,
    Full,
    // Takes in an unknown range too, since the test is only whether the range equals Full.
    NotFull,
};

// One row of the converter table: the first three members are the key, the last two the result.
struct CSCChoice
{
    VLK4VideoColorSpace colorSpace;
    RangeRule range;
    bool sd;
    // Names the matrix to load when the converter is used; a row that ends in bypass never loads
    // it.
    VLK4CSCMatrix_Preset preset;
    // The converter stays out of the way when it would not change the pixel format.
    bool bypassWhenFormatsMatch;
};

constexpr CSCChoice cCSCChoices[] = {
    {VLK4_VideoColorSpace_RGB, RangeRule::Full, false, VLK4_CSCMatrix_Preset_RGBFullToYCbCr709, false},
    {VLK4_VideoColorSpace_RGB, RangeRule::Full, true, VLK4_CSCMatrix_Preset_RGBFullToYCbCr601, false},
    {VLK4_VideoColorSpace_RGB, RangeRule::NotFull, false, VLK4_CSCMatrix_Preset_RGBSMPTEToYCbCr709, false},
    {VLK4_VideoColorSpace_RGB, RangeRule::NotFull, true, VLK4_CSCMatrix_Preset_RGBSMPTEToYCbCr601, false},
    {VLK4_VideoColorSpace_YUV601, RangeRule::Any, false, VLK4_CSCMatrix_Preset_YCbCr601ToYCbCr709, false},
    {VLK4_VideoColorSpace_YUV601, RangeRule::Any, true, VLK4_CSCMatrix_Preset_Unity, true},
    {VLK4_VideoColorSpace_YUV709, RangeRule::Any, false, VLK4_CSCMatrix_Preset_Unity, true},
    {VLK4_VideoColorSpace_YUV709, RangeRule::Any, true, VLK4_CSCMatrix_Preset_YCbCr709ToYCbCr601, false},
};
// RGB needs four rows, two range rules by two raster sizes, and YUV601 and YUV709 need two each.
// No two rows match the same input, so their order does not matter. A new colour space needs a row
// for both values of sd, or its input falls through to bypass.
static_assert(std::size(cCSCChoices) == 8);

// Finds the row for an input, or null for a colour space the table does not list. RGB that is not
// full range on an HD raster passes over the two Full rows and stops at the third,
// RGBSMPTEToYCbCr709.
const CSCChoice* FindCSCChoice(VLK4VideoColorSpace colorSpace, VLK4VideoColorRange range, bool sd)
{
    for (const CSCChoice& choice : cCSCChoices)
    {
        // Comparing the two tests with each other covers both rules at once: a Full row needs a
        // full-range input, and a NotFull row needs anything else.
        const bool rangeMatches = choice.range == RangeRule::Any ||
                                  (choice.range == RangeRule::Full) == (range == VLK4_VideoColorRange_Full);
        if (choice.colorSpace == colorSpace && choice.sd == sd && rangeMatches)
        {
            return &choice;
        }
    }
    return nullptr;
}

// Translates a 1-based enumeration value to its register code and writes it. Quad, value 3,
// becomes cVideoModeCodes[2], which is 2.
template <size_t N>
EKVStatus WriteCode(VLK4RegisterCache* cache, unsigned long base, const VLK4RegisterField& field,
                    unsigned value, const unsigned (&codes)[N])
{
    // Zero would index before the table. A negative value arrives here as a very large unsigned
    // one, so the upper bound rejects it as well.
    if (value < 1 || value > N)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    return field.Write(cache, base, codes[value - 1]);
}

// The enumeration's value of the code read; -2 for a code outside its list, leaving the value alone.
template <typename Enum, size_t N>
EKVStatus ReadCode(VLK4RegisterCache* cache, unsigned long base, const VLK4RegisterField& field, Enum& value,
                   const unsigned (&codes)[N])
{
    unsigned code = 0;
    const EKVStatus status = field.Read(cache, base, code);
    if (status <= 0)
    {
        return status;
    }
    // The reverse of WriteCode. The codes within each table are distinct, so at most one entry
    // matches: quality code 3 is found at index 1 and gives value 2.
    for (size_t i = 0; i < N; i++)
    {
        if (codes[i] == code)
        {
            value = static_cast<Enum>(i + 1);
            return status;
        }
    }
    // A field can hold codes its table lacks: the 3-bit quality field goes up to 7 while the table
    // ends at 4, and the 2-bit fields can hold 3.
    return EKV_STATUS_FAILED;
}

// The standards of the 720-wide rasters.
bool IsSDStandard(VLK4ProResStandard standard)
{
    return standard == VLK4_ProResStandard_486 || standard == VLK4_ProResStandard_576;
}

} // namespace

VLK4ProResEncoderWidget::VLK4ProResEncoderWidget()
    : VLK4ProResCodecWidget(VLK4_Feature_ProResEncoderWidget, VLK4_Feature_ProResEncoderVirtual)
{
}

EKVStatus VLK4ProResEncoderWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4ProResEncoderRegisterIndex);
}

// Programs the encoder for the configuration's format and quality, and keeps a copy that
// SetInputVideoConfiguration later builds on. Every check on the format comes before the first
// write. After that the steps form a chain in which each runs only if the one before succeeded; a
// failure ends it, and registers already written keep their new values. The colour converter is
// not touched here.
EKVStatus VLK4ProResEncoderWidget::SetConfiguration(VLK4ProResCodecConfiguration* configuration)
{
    VLK4ProResStandard standard = VLK4_ProResStandard_Unknown;
    VLK4InternalTransport transport;
    unsigned channels = 0;
    // Yields the standard, transport and channel count that the rest depends on. It also turns
    // away a null pointer, which is what makes the dereference further down valid.
    EKVStatus status = FindStandard(configuration, standard, transport, channels);
    if (status <= 0)
    {
        return status;
    }
    VLK4ProResEncoderVideoMode mode = VLK4_ProResEncoderVideoMode_Single;
    // Only one and four channels have a mode here. Dual can be set through SetEncodeVideoMode, but
    // this mapping never produces it, so a two-channel format fails.
    if (channels == 4)
    {
        mode = VLK4_ProResEncoderVideoMode_Quad;
    }
    else if (channels != 1)
    {
        return EKV_STATUS_FAILED;
    }

    mCodecConfiguration = *configuration;
    VLK4ProResQuality quality = VLK4_ProResQuality_Unknown;
    mCodecConfiguration.GetCodecQuality(quality);
    // Comes ahead of the size and matrix lookups, which are keyed by the same quality: a value
    // outside 1 to 5 is refused here and the lookups are not reached.
    status = SetEncodeQuality(quality);
    if (status > 0)
    {
        status = SetEncodeVideoMode(mode);
    }
    if (status > 0)
    {
        status = SetEncodeProgressive(transport.IsProgressive());
    }
    if (status > 0)
    {
        // Field order has meaning only for interlaced video, so a progressive format clears the
        // flag whatever its transport reports.
        status = SetEncodeLowerFieldFirst(!transport.IsProgressive() && transport.IsBottomFieldFirst());
    }
    if (status > 0)
    {
        status = WriteDCTLayout(standard);
    }
    uint32_t activeWidth = 0;
    if (status > 0)
    {
        status = transport.GetActiveWidth(activeWidth);
    }
    using Info = VLK4ProResStandardInfo;
    if (status > 0)
    {
        status = SetActiveWidth(activeWidth);
    }
    if (status > 0)
    {
        status = SetNumSlices(Info::GetNumSlices(standard));
    }
    if (status > 0)
    {
        status = SetFrameRasterHSize(Info::GetRasterHSize(standard));
    }
    if (status > 0)
    {
        status = SetFrameRasterVSize(Info::GetRasterVSize(standard));
    }
    if (status > 0)
    {
        status = SetTargetFrameSize(Info::GetTargetFrameSize(standard, quality));
    }
    if (status > 0)
    {
        status = SetMaximumFrameSize(Info::GetMaximumFrameSize(standard, quality));
    }
    if (status > 0)
    {
        status = SetAverageSliceSize(Info::GetAverageSliceSize(standard, quality));
    }
    if (status > 0)
    {
        status = SetFifthAverageSliceSize(Info::GetFifthSliceSize(standard, quality));
    }
    if (status > 0)
    {
        status = SetHeaderQuantizationMatrix(Info::GetHeaderQuantizationMatrix(quality),
                                             Info::GetHeaderQuantizationMatrixSize());
    }
    if (status > 0)
    {
        // The encode matrix depends on the scan type as well as the quality, whereas the header
        // matrix is chosen by quality alone.
        status =
            SetEncodeQuantizationMatrix(Info::GetEncodeQuantizationMatrix(quality, transport.IsProgressive()),
                                        Info::GetEncodeQuantizationMatrixSize());
    }
    if (status <= 0)
    {
        return status;
    }
    // Stays 0 if the configuration does not supply a number. This is the last step, and its status
    // becomes the result of the whole method.
    uint32_t number = 0;
    mCodecConfiguration.GetFrameBufferNumber(number);
    return UpdateFrameBufferNumber(number);
}

// Configures the encoder for an incoming signal in two stages: first the format, through
// SetConfiguration, then the colour converter. The second stage runs only when the first has
// succeeded, because it takes the quality from the configuration stored there.
EKVStatus VLK4ProResEncoderWidget::SetInputVideoConfiguration(VLK4VideoConfiguration* input)
{
    if (input == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    input->GetVideoFormat(format);
    const VLK4ProResStandard standard = VLK4ProResStandardInfo::GetProResStandard(format);
    if (standard == VLK4_ProResStandard_Unknown)
    {
        return EKV_STATUS_FAILED;
    }
    // Only the format changes; quality and the other settings carry over from the last
    // configuration. Working on a copy leaves the stored one intact if SetConfiguration turns the
    // format down, for instance over its channel count.
    VLK4ProResCodecConfiguration configuration = mCodecConfiguration;
    configuration.SetVideoFormat(format);
    EKVStatus status = SetConfiguration(&configuration);
    if (status <= 0)
    {
        return status;
    }

    VLK4VideoColorSpace colorSpace = VLK4_VideoColorSpace_Unknown;
    VLK4VideoColorRange range = VLK4_VideoColorRange_Unknown;
    VLK4VideoSampling sampling = VLK4_VideoSampling_Unknown;
    VLK4ProResQuality quality = VLK4_ProResQuality_Unknown;
    input->GetVideoColorSpace(colorSpace);
    input->GetVideoColorRange(range);
    input->GetVideoSampling(sampling);
    mCodecConfiguration.GetCodecQuality(quality);
    // The quality decides what the encoder is fed: 4:4:4 YCbCr for the 444 quality, 4:2:2 for each
    // of the others.
    const VLK4ProResEncoderCSCPixelFormat outputFormat = quality == VLK4_ProResQuality_444
                                                             ? VLK4_ProResEncoderCSCPixelFormat_YCbCr444
                                                             : VLK4_ProResEncoderCSCPixelFormat_YC422;
    // Any sampling other than 4:2:2, including an unknown one, counts as 4:4:4. RGB overrides this
    // just below, whatever sampling was reported.
    VLK4ProResEncoderCSCPixelFormat inputFormat = sampling == VLK4_VideoSampling_422
                                                      ? VLK4_ProResEncoderCSCPixelFormat_YC422
                                                      : VLK4_ProResEncoderCSCPixelFormat_YCbCr444;
    if (colorSpace == VLK4_VideoColorSpace_RGB)
    {
        inputFormat = VLK4_ProResEncoderCSCPixelFormat_RGB444;
    }
    const CSCChoice* choice = FindCSCChoice(colorSpace, range, IsSDStandard(standard));
    // A unity row is bypassed only if the chroma layout also stays the same. YUV709 4:2:2 on an HD
    // raster goes straight through at a 4:2:2 quality, but at the 444 quality the output is
    // YCbCr444, so the converter runs with the unity matrix to change the pixel format alone. An
    // unlisted colour space is bypassed without comparing formats.
    if (choice == nullptr || (choice->bypassWhenFormatsMatch && inputFormat == outputFormat))
    {
        // The converter's formats, matrix and filter registers are left as they were, so reading
        // them back under bypass can give settings from an earlier input.
        status = SetCSCBypass(true);
        // Folds any positive status into plain success, so callers see one success value from
        // either branch.
        return status <= 0 ? status : EKV_STATUS_SUCCESS;
    }
    // A named object is needed because SetCSCMatrix takes a non-const reference.
    VLK4CSCMatrix matrix(choice->preset);
    status = SetCSCBypass(false);
    if (status > 0)
    {
        status = SetCSCInputPixelFormat(inputFormat);
    }
    if (status > 0)
    {
        status = SetCSCOutputPixelFormat(outputFormat);
    }
    if (status > 0)
    {
        status = SetCSCMatrix(matrix);
    }
    if (status > 0)
    {
        status = SetCSCChromaFilter(VLK4_ProResEncoderCSCChromaFilter_Full);
    }
    if (status > 0)
    {
        status = SetCSCChromaFilterEdgeMode(VLK4_ProResEncoderCSCChromaFilterEdge_Extend);
    }
    return status <= 0 ? status : EKV_STATUS_SUCCESS;
}

// Encoding is switched through the codec memories handled by the base class. SetConfiguration does
// not call this itself, so enabling is a separate step for the caller.
EKVStatus VLK4ProResEncoderWidget::SetEncodeEnable(bool enable)
{
    return SetMemoriesEnable(enable);
}

EKVStatus VLK4ProResEncoderWidget::GetEncodeEnable(bool& enable)
{
    return GetMemoriesEnable(enable);
}

bool VLK4ProResEncoderWidget::CanDoSD()
{
    return Capability(cCanDoSD);
}

// The size is either the fixed cSDMMemorySize or 0, depending on the block's SDM flag. If the flag
// cannot be read, size keeps the caller's value, so check the status first.
EKVStatus VLK4ProResEncoderWidget::GetSDMMemorySize(unsigned& size)
{
    bool required = false;
    const EKVStatus status = ReadFlag(cRequiresSDM, required);
    if (status > 0)
    {
        size = required ? cSDMMemorySize : 0;
    }
    return status;
}

EKVStatus VLK4ProResEncoderWidget::SetSDMFrameAddress(unsigned address)
{
    return cSDMFrameAddress.Write(mpRegisterCache, mRegisterOffset, address);
}

EKVStatus VLK4ProResEncoderWidget::GetSDMFrameAddress(unsigned& address)
{
    return cSDMFrameAddress.Read(mpRegisterCache, mRegisterOffset, address);
}

// Shared by the four lettered setters, which pass channels 0 to 3. The channel picks the byte, so
// channel 2 uses bits 16 to 23; a channel of 4 would start at bit 32, outside the register. The
// source map translates between the source and the code in that byte.
EKVStatus VLK4ProResEncoderWidget::SetVideoSource(unsigned channel, VLK4VideoSource source)
{
    return VLK4VideoSourceField{{cInputSelectWord, 8 * channel, 8}}.Write(mpRegisterCache, mRegisterOffset,
                                                                          mpVideoSourceMap, mBus, source);
}

EKVStatus VLK4ProResEncoderWidget::GetVideoSource(unsigned channel, VLK4VideoSource& source)
{
    return VLK4VideoSourceField{{cInputSelectWord, 8 * channel, 8}}.Read(mpRegisterCache, mRegisterOffset,
                                                                         mpVideoSourceMap, source);
}

EKVStatus VLK4ProResEncoderWidget::SetVideoSourceA(VLK4VideoSource source)
{
    return SetVideoSource(0, source);
}

EKVStatus VLK4ProResEncoderWidget::GetVideoSourceA(VLK4VideoSource& source)
{
    return GetVideoSource(0, source);
}

EKVStatus VLK4ProResEncoderWidget::SetVideoSourceB(VLK4VideoSource source)
{
    return SetVideoSource(1, source);
}

EKVStatus VLK4ProResEncoderWidget::GetVideoSourceB(VLK4VideoSource& source)
{
    return GetVideoSource(1, source);
}

EKVStatus VLK4ProResEncoderWidget::SetVideoSourceC(VLK4VideoSource source)
{
    return SetVideoSource(2, source);
}

EKVStatus VLK4ProResEncoderWidget::GetVideoSourceC(VLK4VideoSource& source)
{
    return GetVideoSource(2, source);
}

EKVStatus VLK4ProResEncoderWidget::SetVideoSourceD(VLK4VideoSource source)
{
    return SetVideoSource(3, source);
}

EKVStatus VLK4ProResEncoderWidget::GetVideoSourceD(VLK4VideoSource& source)
{
    return GetVideoSource(3, source);
}

EKVStatus VLK4ProResEncoderWidget::SetEncodeEngineMemoryEnable(bool enable)
{
    return WriteFlag(cEngineMemoryEnable, enable);
}

EKVStatus VLK4ProResEncoderWidget::GetEncodeEngineMemoryEnable(bool& enable)
{
    return ReadFlag(cEngineMemoryEnable, enable);
}

EKVStatus VLK4ProResEncoderWidget::SetEncodeProgressive(bool progressive)
{
    return WriteFlag(cProgressive, progressive);
}

EKVStatus VLK4ProResEncoderWidget::GetEncodeProgressive(bool& progressive)
{
    return ReadFlag(cProgressive, progressive);
}

// Goes through a table because register codes do not follow the enumeration's order: Proxy is
// value 4 but code 0, and 444 is value 5 and code 4.
EKVStatus VLK4ProResEncoderWidget::SetEncodeQuality(VLK4ProResQuality quality)
{
    return WriteCode(mpRegisterCache, mRegisterOffset, cEncodeQuality, quality, cQualityCodes);
}

EKVStatus VLK4ProResEncoderWidget::GetEncodeQuality(VLK4ProResQuality& quality)
{
    return ReadCode(mpRegisterCache, mRegisterOffset, cEncodeQuality, quality, cQualityCodes);
}

EKVStatus VLK4ProResEncoderWidget::SetEncodeVideoMode(VLK4ProResEncoderVideoMode mode)
{
    return WriteCode(mpRegisterCache, mRegisterOffset, cVideoMode, static_cast<unsigned>(mode),
                     cVideoModeCodes);
}

EKVStatus VLK4ProResEncoderWidget::GetEncodeVideoMode(VLK4ProResEncoderVideoMode& mode)
{
    return ReadCode(mpRegisterCache, mRegisterOffset, cVideoMode, mode, cVideoModeCodes);
}

EKVStatus VLK4ProResEncoderWidget::SetEncodeLowerFieldFirst(bool lowerFirst)
{
    return WriteFlag(cLowerFieldFirst, lowerFirst);
}

EKVStatus VLK4ProResEncoderWidget::GetEncodeLowerFieldFirst(bool& lowerFirst)
{
    return ReadFlag(cLowerFieldFirst, lowerFirst);
}

EKVStatus VLK4ProResEncoderWidget::SetActiveWidth(unsigned width)
{
    return cActiveWidth.Write(mpRegisterCache, mRegisterOffset, width);
}

EKVStatus VLK4ProResEncoderWidget::GetActiveWidth(unsigned& width)
{
    return cActiveWidth.Read(mpRegisterCache, mRegisterOffset, width);
}

EKVStatus VLK4ProResEncoderWidget::SetCSCBypass(bool bypass)
{
    return WriteFlag(cCSCBypass, bypass);
}

EKVStatus VLK4ProResEncoderWidget::GetCSCBypass(bool& bypass)
{
    return ReadFlag(cCSCBypass, bypass);
}

EKVStatus VLK4ProResEncoderWidget::SetCSCInputPixelFormat(VLK4ProResEncoderCSCPixelFormat format)
{
    return WriteCode(mpRegisterCache, mRegisterOffset, cCSCInputPixelFormat, static_cast<unsigned>(format),
                     cPixelFormatCodes);
}

EKVStatus VLK4ProResEncoderWidget::GetCSCInputPixelFormat(VLK4ProResEncoderCSCPixelFormat& format)
{
    return ReadCode(mpRegisterCache, mRegisterOffset, cCSCInputPixelFormat, format, cPixelFormatCodes);
}

// Uses the same code table as the input format, in its own bits of word 12, so YC422, value 3, is
// code 2 in either field.
EKVStatus VLK4ProResEncoderWidget::SetCSCOutputPixelFormat(VLK4ProResEncoderCSCPixelFormat format)
{
    return WriteCode(mpRegisterCache, mRegisterOffset, cCSCOutputPixelFormat, static_cast<unsigned>(format),
                     cPixelFormatCodes);
}

EKVStatus VLK4ProResEncoderWidget::GetCSCOutputPixelFormat(VLK4ProResEncoderCSCPixelFormat& format)
{
    return ReadCode(mpRegisterCache, mRegisterOffset, cCSCOutputPixelFormat, format, cPixelFormatCodes);
}

EKVStatus VLK4ProResEncoderWidget::SetCSCChromaFilter(VLK4ProResEncoderCSCChromaFilter filter)
{
    return WriteCode(mpRegisterCache, mRegisterOffset, cCSCChromaFilter, static_cast<unsigned>(filter),
                     cChromaFilterCodes);
}

EKVStatus VLK4ProResEncoderWidget::GetCSCChromaFilter(VLK4ProResEncoderCSCChromaFilter& filter)
{
    return ReadCode(mpRegisterCache, mRegisterOffset, cCSCChromaFilter, filter, cChromaFilterCodes);
}

EKVStatus VLK4ProResEncoderWidget::SetCSCChromaFilterEdgeMode(VLK4ProResEncoderCSCChromaFilterEdge mode)
{
    return WriteCode(mpRegisterCache, mRegisterOffset, cCSCChromaFilterEdge, static_cast<unsigned>(mode),
                     cChromaFilterEdgeCodes);
}

EKVStatus VLK4ProResEncoderWidget::GetCSCChromaFilterEdgeMode(VLK4ProResEncoderCSCChromaFilterEdge& mode)
{
    return ReadCode(mpRegisterCache, mRegisterOffset, cCSCChromaFilterEdge, mode, cChromaFilterEdgeCodes);
}

// Writes the coefficients first and records the preset only once they are in, so a failed
// coefficient write does not leave the new preset's name on record. The preset has no hardware
// field among the matrix fields and is kept in a virtual register.
EKVStatus VLK4ProResEncoderWidget::SetCSCMatrix(VLK4CSCMatrix& matrix)
{
    EKVStatus status = cMatrixFields.Write(mpRegisterCache, mRegisterOffset, matrix);
    if (status > 0)
    {
        status = WriteVirtualWord(cCSCPresetWord, static_cast<unsigned>(matrix.mPreset));
    }
    return status <= 0 ? status : EKV_STATUS_SUCCESS;
}

// Rebuilds the matrix from two places, the coefficients from hardware fields and the preset from
// the virtual word. The preset is assigned only if both reads succeed, so after a failure the
// matrix may hold new coefficients beside its old preset.
EKVStatus VLK4ProResEncoderWidget::GetCSCMatrix(VLK4CSCMatrix& matrix)
{
    EKVStatus status = cMatrixFields.Read(mpRegisterCache, mRegisterOffset, matrix);
    unsigned preset = 0;
    if (status > 0)
    {
        status = ReadVirtualWord(cCSCPresetWord, preset);
    }
    if (status <= 0)
    {
        return status;
    }
    matrix.mPreset = static_cast<VLK4CSCMatrix_Preset>(preset);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4ProResEncoderWidget::SetTargetFrameSize(unsigned size)
{
    return cTargetFrame.Write(mpRegisterCache, mRegisterOffset, size);
}

EKVStatus VLK4ProResEncoderWidget::GetTargetFrameSize(unsigned& size)
{
    return cTargetFrame.Read(mpRegisterCache, mRegisterOffset, size);
}

EKVStatus VLK4ProResEncoderWidget::SetMaximumFrameSize(unsigned size)
{
    return cMaximumFrame.Write(mpRegisterCache, mRegisterOffset, size);
}

EKVStatus VLK4ProResEncoderWidget::GetMaximumFrameSize(unsigned& size)
{
    return cMaximumFrame.Read(mpRegisterCache, mRegisterOffset, size);
}

EKVStatus VLK4ProResEncoderWidget::SetNumSlices(unsigned count)
{
    return cSliceCount.Write(mpRegisterCache, mRegisterOffset, count);
}

EKVStatus VLK4ProResEncoderWidget::GetNumSlices(unsigned& count)
{
    return cSliceCount.Read(mpRegisterCache, mRegisterOffset, count);
}

EKVStatus VLK4ProResEncoderWidget::SetAverageSliceSize(unsigned size)
{
    return cAverageSliceSize.Write(mpRegisterCache, mRegisterOffset, size);
}

EKVStatus VLK4ProResEncoderWidget::GetAverageSliceSize(unsigned& size)
{
    return cAverageSliceSize.Read(mpRegisterCache, mRegisterOffset, size);
}

EKVStatus VLK4ProResEncoderWidget::SetFifthAverageSliceSize(unsigned size)
{
    return cFifthAverageSliceSize.Write(mpRegisterCache, mRegisterOffset, size);
}

EKVStatus VLK4ProResEncoderWidget::GetFifthAverageSliceSize(unsigned& size)
{
    return cFifthAverageSliceSize.Read(mpRegisterCache, mRegisterOffset, size);
}

EKVStatus VLK4ProResEncoderWidget::SetFrameRasterHSize(unsigned size)
{
    return cRasterWidth.Write(mpRegisterCache, mRegisterOffset, size);
}

EKVStatus VLK4ProResEncoderWidget::GetFrameRasterHSize(unsigned& size)
{
    return cRasterWidth.Read(mpRegisterCache, mRegisterOffset, size);
}

EKVStatus VLK4ProResEncoderWidget::SetFrameRasterVSize(unsigned size)
{
    return cRasterHeight.Write(mpRegisterCache, mRegisterOffset, size);
}

EKVStatus VLK4ProResEncoderWidget::GetFrameRasterVSize(unsigned& size)
{
    return cRasterHeight.Read(mpRegisterCache, mRegisterOffset, size);
}

// Reads the live status word, masked to the size field. A capture sequence gets the same word
// through its second task instead.
EKVStatus VLK4ProResEncoderWidget::GetEncodedFrameSize(unsigned& size)
{
    return cEncodeStatus.Read(mpRegisterCache, mRegisterOffset, size);
}

// Writes values to consecutive registers, one each, starting at firstWord. The count must equal
// the expected size exactly, so a short array is never read past its end nor a long one cut off,
// provided the caller states its count truthfully.
EKVStatus VLK4ProResEncoderWidget::WriteMatrix(unsigned firstWord, unsigned count, unsigned expected,
                                               const unsigned* values)
{
    if (values == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    if (count != expected)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    EKVStatus status = EKV_STATUS_SUCCESS;
    // Stops at the first failed write, leaving the entries before it in place and the later
    // registers with their old values.
    for (unsigned i = 0; i < count && status > 0; i++)
    {
        status = VLK4WholeRegister(firstWord + i).Write(mpRegisterCache, mRegisterOffset, values[i]);
    }
    return status;
}

// Mirrors WriteMatrix with the same checks. If a read fails partway, the earlier entries of the
// array have already been filled.
EKVStatus VLK4ProResEncoderWidget::ReadMatrix(unsigned firstWord, unsigned count, unsigned expected,
                                              unsigned* values)
{
    if (values == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    if (count != expected)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    EKVStatus status = EKV_STATUS_SUCCESS;
    for (unsigned i = 0; i < count && status > 0; i++)
    {
        status = VLK4WholeRegister(firstWord + i).Read(mpRegisterCache, mRegisterOffset, values[i]);
    }
    return status;
}

EKVStatus VLK4ProResEncoderWidget::SetHeaderQuantizationMatrix(const unsigned* values, unsigned count)
{
    return WriteMatrix(cHeaderMatrixWord, count, VLK4ProResStandardInfo::GetHeaderQuantizationMatrixSize(),
                       values);
}

EKVStatus VLK4ProResEncoderWidget::GetHeaderQuantizationMatrix(unsigned* values, unsigned count)
{
    return ReadMatrix(cHeaderMatrixWord, count, VLK4ProResStandardInfo::GetHeaderQuantizationMatrixSize(),
                      values);
}

EKVStatus VLK4ProResEncoderWidget::SetEncodeQuantizationMatrix(const unsigned* values, unsigned count)
{
    return WriteMatrix(cEncodeMatrixWord, count, VLK4ProResStandardInfo::GetEncodeQuantizationMatrixSize(),
                       values);
}

EKVStatus VLK4ProResEncoderWidget::GetEncodeQuantizationMatrix(unsigned* values, unsigned count)
{
    return ReadMatrix(cEncodeMatrixWord, count, VLK4ProResStandardInfo::GetEncodeQuantizationMatrixSize(),
                      values);
}

// Accepts capture and refuses playback. Nothing is set aside for the sequence, so setup and
// numSlots are ignored, and ReleaseSequence has nothing to give back.
EKVStatus VLK4ProResEncoderWidget::PrepareSequence(bool capture, bool setup, unsigned numSlots)
{
    return capture ? EKV_STATUS_SUCCESS : EKV_STATUS_FAILED;
}

EKVStatus VLK4ProResEncoderWidget::ReleaseSequence(bool capture, bool setup, unsigned numSlots)
{
    return capture ? EKV_STATUS_SUCCESS : EKV_STATUS_FAILED;
}

// Sizes the array the other sequence methods index: entry 0 sets the frame address and entry 1
// reads the coded size. Changing the count means changing both of those methods.
EKVStatus VLK4ProResEncoderWidget::GetSequenceNumTasks(unsigned& count)
{
    count = cSequenceTasks;
    return EKV_STATUS_SUCCESS;
}

// Fills a slot's two tasks. The address task is built first, and if that fails the read task is
// left as it was.
EKVStatus VLK4ProResEncoderWidget::InitializeSequenceTasks(unsigned slot, unsigned trackAdvance,
                                                           _VLK4RegSequenceTask* tasks)
{
    if (tasks == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    const EKVStatus status = FrameAddressTask(slot, trackAdvance, tasks[0]);
    if (status <= 0)
    {
        return status;
    }
    // The coded size is read once the slot's frame has gone by.
    tasks[1] = {cTaskRead,
                cAllBits,
                cAllBits,
                static_cast<int32_t>(trackAdvance) - 1,
                static_cast<uint32_t>(mRegisterOffset) + cEncodeStatus.word,
                0,
                cAllBits,
                tasks[1].readBack};
    return EKV_STATUS_SUCCESS;
}

// Extracts the result of a slot's tasks after they have run. Only the read task matters, so slot
// and trackAdvance are unused, and both offsets and the second size are zero.
EKVStatus VLK4ProResEncoderWidget::ReadSequenceTasks(unsigned slot, unsigned trackAdvance,
                                                     unsigned& dataOffset1, unsigned& dataOffset2,
                                                     unsigned& dataSize1, unsigned& dataSize2,
                                                     _VLK4RegSequenceTask* tasks)
{
    if (tasks == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    dataOffset1 = 0;
    dataOffset2 = 0;
    // The status word's upper bits are not part of the size.
    dataSize1 = tasks[1].readBack & cEncodeStatus.Mask();
    dataSize2 = 0;
    return EKV_STATUS_SUCCESS;
}

// This and the two methods below expose the shared coefficient arithmetic as virtual methods, and
// a change to the number format belongs in VLK4CSCCoefficient.
int VLK4ProResEncoderWidget::CSCConvertFloatToInt(double value)
{
    return VLK4CSCCoefficient::FloatToInt(value);
}

double VLK4ProResEncoderWidget::CSCConvertIntToFloat(int value)
{
    return VLK4CSCCoefficient::IntToFloat(value);
}

int VLK4ProResEncoderWidget::CSCHardwareLimit(int value)
{
    return VLK4CSCCoefficient::HardwareLimit(value);
}
