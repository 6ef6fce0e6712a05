/*
 * Drives an up/down/cross converter block through cached registers. Each setting is a row of one
 * field table; enumerations pass through code tables, increments and coefficients through
 * fixed-point conversions. On these accessors rest the loading of the coefficient RAM, the choice
 * of filter by scale, and the translation between a video configuration and the raster registers;
 * SetUFCState runs them in sequence for a whole state. SetFilterCoefsType belongs before
 * InitUFCFilters, because that one member decides both which filters are loaded and how
 * SelectForScale later picks among them.
 */
#include "vlk4/widgets/VLK4UFCWidget.h"

#include "vlk4/common/VLK4InternalTransport.h"
#include "vlk4/device/VLK4RegisterCache.h"
#include "vlk4/device/VLK4UFCState.h"
#include "vlk4/device/VLK4VideoSourceMap.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace
{

// Sizes the table, and the constructor asserts that it equals the field list's Count. A row left
// out would pass that check, because std::array fills its tail with value-initialised rows, so a
// row and its enumerator have to be added together and at the same position.
constexpr unsigned cFieldCount = 114;

// Word, lowest bit and width of every field, in the order of the widget's field list.
constexpr std::array<VLK4RegisterField, cFieldCount> cFields = {{
    {0, 0, 1},    // ProcessingOrder
    {0, 4, 1},    // Freeze
    {0, 8, 1},    // FreezeMode
    {0, 12, 1},   // FreezeLastGoodFrame
    {0, 20, 1},   // VideoIgnoreEnable
    {0, 28, 1},   // FilterCoefficientMemoryType
    {1, 0, 2},    // NumHardwareChannels
    {1, 4, 4},    // FrameOffset
    {2, 0, 1},    // HProcessingMode
    {2, 4, 1},    // HFilterMode
    {2, 8, 1},    // HFilterEdge
    {2, 12, 6},   // HFilterSelect
    {2, 28, 1},   // HActiveCoefBank
    {3, 0, 32},   // HIncrementY
    {4, 0, 32},   // HOffsetY
    {5, 0, 12},   // HFirstWriteY
    {6, 0, 32},   // HIncrementC
    {7, 0, 32},   // HOffsetC
    {8, 0, 12},   // HFirstWriteC
    {9, 0, 1},    // VProcessingMode
    {9, 4, 2},    // VFilterMode
    {9, 8, 1},    // VFilterEdge
    {9, 12, 6},   // VFilterSelect
    {9, 20, 2},   // VNumReadStreams
    {9, 24, 3},   // VFrameRateConvertMode
    {9, 27, 1},   // FilmCadenceHack
    {9, 28, 1},   // VActiveCoefBank
    {10, 0, 13},  // VRowBytes
    {11, 0, 32},  // VIncrementUpper
    {12, 0, 32},  // VOffsetUpper
    {13, 0, 12},  // VFirstWriteUpper
    {14, 0, 32},  // VIncrementLower
    {15, 0, 32},  // VOffsetLower
    {16, 0, 12},  // VFirstWriteLower
    {17, 0, 3},   // DeinterlaceMode
    {17, 4, 3},   // MotionDetectMode
    {17, 8, 1},   // DeinterlaceAltField
    {18, 0, 8},   // MotionThreshold
    {18, 8, 8},   // MotionGain
    {18, 16, 8},  // VerticalBias
    {20, 0, 16},  // CropRight
    {20, 16, 16}, // CropLeft
    {21, 0, 16},  // CropBottom
    {21, 16, 16}, // CropTop
    {22, 0, 1},   // CSCBypass
    {23, 0, 32},  // CSCYCb
    {24, 0, 32},  // CSCYCr
    {25, 0, 32},  // CSCCbCb
    {26, 0, 32},  // CSCCbCr
    {27, 0, 32},  // CSCCrCb
    {28, 0, 32},  // CSCCrCr
    {29, 0, 14},  // SyncGenMidH
    {29, 16, 12}, // SyncGenMidV
    {30, 0, 14},  // SyncGenOutH
    {30, 16, 12}, // SyncGenOutV
    {31, 0, 14},  // SyncGenFinalH
    {31, 16, 12}, // SyncGenFinalV
    {32, 0, 1},   // SourceFieldDominance
    {32, 4, 1},   // SourceContent
    {32, 8, 2},   // SourceScan
    {32, 12, 3},  // SourceHCadence
    {32, 16, 3},  // SourceExtraBlankingF2
    {32, 20, 3},  // SourceExtraBlankingF1
    {33, 0, 14},  // SourceTotalHClocks
    {33, 16, 14}, // SourceActivePixels
    {34, 0, 12},  // SourceTotalLines
    {34, 16, 12}, // SourceActiveLines
    {35, 0, 12},  // SourceBlankingStartF2
    {35, 16, 12}, // SourceBlankingStartF1
    {36, 0, 12},  // SourceBlankingEndF2
    {36, 16, 12}, // SourceBlankingEndF1
    {37, 0, 12},  // SourcePrefillF2
    {37, 16, 12}, // SourcePrefillF1
    {38, 0, 12},  // SourceFieldIDF2
    {38, 16, 12}, // SourceFieldIDF1
    {39, 0, 1},   // DestinationFieldDominance
    {39, 4, 1},   // DestinationContent
    {39, 8, 2},   // DestinationScan
    {39, 12, 3},  // DestinationHCadence
    {40, 0, 14},  // DestinationTotalHClocks
    {40, 16, 14}, // DestinationActivePixels
    {41, 0, 12},  // DestinationTotalLines
    {41, 16, 12}, // DestinationActiveLines
    {42, 0, 12},  // DestinationBlankingStartF2
    {42, 16, 12}, // DestinationBlankingStartF1
    {43, 0, 12},  // DestinationBlankingEndF2
    {43, 16, 12}, // DestinationBlankingEndF1
    {44, 0, 12},  // DestinationPrefillF2
    {44, 16, 12}, // DestinationPrefillF1
    {45, 0, 12},  // DestinationFieldIDF2
    {45, 16, 12}, // DestinationFieldIDF1
    {47, 0, 32},  // FilterCoefficientData
    {48, 0, 5},   // WriteFieldIndex
    {48, 8, 5},   // ReadFieldIndex
    {48, 16, 5},  // MaxFieldIndex
    {48, 24, 1},  // SourceFieldID
    {48, 25, 1},  // DestinationFieldID
    {48, 28, 1},  // UIFreezeStatus
    {48, 29, 1},  // BadVideoFreezeStatus
    {49, 0, 5},   // CurrentReadFrame
    {49, 8, 5},   // PreviousReadFrame
    {49, 16, 5},  // CurrentWriteFrame
    {49, 24, 5},  // PreviousWriteFrame
    {50, 0, 15},  // MeasuredDelay
    {50, 15, 1},  // DelayCoasting
    {50, 16, 12}, // DelayOffset
    {50, 28, 2},  // DelayMeasureMode
    {59, 0, 1},   // CaptionEnable
    {59, 4, 1},   // CaptionSetupLevel
    {59, 8, 1},   // CaptionDataPresent
    {59, 12, 1},  // CaptionHardwarePresent
    {60, 0, 32},  // Debug
    {63, 0, 8},   // InputSelect
    {46, 0, 17},  // FilterCoefficientAddress: processor bit 16, filter bits 8-13, coefficient bits 0-3
}};

// The field value of each enumeration value, from 1 on.
constexpr std::array<unsigned, 2> cProcessingOrderCodes = {0, 1};
// In the two-entry tables the code is simply the value minus 1. They still exist as tables so that
// WriteEnum and ReadEnum can take their range from the array's size.
constexpr std::array<unsigned, 2> cFreezeCodes = {0, 1};
constexpr std::array<unsigned, 2> cFreezeModeCodes = {0, 1};
constexpr std::array<unsigned, 2> cFreezeLastGoodFrameCodes = {0, 1};
constexpr std::array<unsigned, 2> cFilterCoefficientMemoryTypeCodes = {0, 1};
constexpr std::array<unsigned, 2> cProcessingModeCodes = {0, 1};
constexpr std::array<unsigned, 2> cHFilterModeCodes = {0, 1};
constexpr std::array<unsigned, 2> cFilterEdgeCodes = {0, 1};
constexpr std::array<unsigned, 2> cRAMCoefficientBankCodes = {0, 1};
constexpr std::array<unsigned, 3> cVFilterModeCodes = {0, 1, 2};
// The eight codes use up the three-bit field, so each value read from the hardware has an
// enumerator.
constexpr std::array<unsigned, 8> cFrameRateConvertModeCodes = {0, 1, 2, 3, 4, 5, 6, 7};
// The field has three bits but only six codes are named; a 6 or 7 found in the register reads back
// as 0, which is no enumerator.
constexpr std::array<unsigned, 6> cDeinterlaceModeCodes = {0, 1, 2, 3, 4, 5};
// Not the value minus 1 throughout: the fourth mode is written as 7, and codes 3 to 6 have no mode
// and read back as 0.
constexpr std::array<unsigned, 4> cMotionDetectModeCodes = {0, 1, 2, 7};
constexpr std::array<unsigned, 2> cDeinterlaceAltFieldCodes = {0, 1};
constexpr std::array<unsigned, 2> cCSCBypassCodes = {0, 1};
constexpr std::array<unsigned, 2> cFieldDominanceCodes = {0, 1};
constexpr std::array<unsigned, 2> cVideoContentCodes = {0, 1};
// The third scan is code 3, not 2. With scan 3 the lookup gives codes[2] = 3, and a register
// holding 2 reads back as 0.
constexpr std::array<unsigned, 3> cVideoScanCodes = {0, 1, 3};
constexpr std::array<unsigned, 3> cVideoDelayMeasureModeCodes = {0, 1, 2};
constexpr std::array<unsigned, 2> cCaptionDownconvertSetupCodes = {0, 1};

// Counts are stored minus 1 in two-bit fields, so 3 is the largest code and 4 the largest count.
constexpr unsigned cLargestCount = 3;

// Rows are numbered across both banks: 0 to 31 are bank A and 32 to 63 bank B, which is what the
// six filter bits of the address can hold.
constexpr unsigned cLastFilter = 63;
// A row holds 16 coefficients, addressed by four bits.
constexpr unsigned cLastCoefficient = 15;
constexpr unsigned cBankBOffset = 32;
// Splits each bank: rows 0 to 15 hold the upscale interpolator, one phase per row, and rows 16 to
// 31 hold the downscale filters.
constexpr unsigned cFirstDownscaleFilter = 16;
constexpr unsigned cLastDownscaleFilter = 31;
// Also the number of downscale rows in a bank and the number of cutoffs loaded per bank, so the
// loops over those use it too.
constexpr unsigned cPhases = 16;
// With the first coefficient at 2 these taps occupy positions 2 to 15, the rest of the row.
constexpr unsigned cUpscaleTaps = 14;
constexpr unsigned cDownscaleTaps = 4;
// A 19-tap windowed sinc is symmetric, so its first ten taps, up to and including the centre, fix
// the other nine. Only those ten are written.
constexpr unsigned cStoredDecimationTaps = 10;
constexpr unsigned cDecimationTaps = 19;
constexpr unsigned cUpscaleFirstCoefficient = 2;
// A downscale row is shared: the decimation taps take positions 2 to 11 and the interpolator taps
// 12 to 15. The two loads can therefore run in either order without overwriting each other.
constexpr unsigned cDecimationFirstCoefficient = 2;
constexpr unsigned cDownscaleFirstCoefficient = 12;

// The block's interpolators: 14 taps x 16 phases, Kaiser window with β 7.0, full band and a softer one
// for vertical upscaling of interlaced pictures.
constexpr double cInterpolatorBeta = 7.0;
// Used twice, and the two uses must agree: as the cutoff of the interpolator loaded into vertical
// bank B, and as the scale at or below which SelectForScale switches to it.
constexpr double cSoftInterpolatorCutoff = 0.75;
// Its decimation filters: 19 taps, Kaiser window with β 4.5, cutoffs in steps of 1/32.
constexpr double cDecimationBeta = 4.5;
// Equals 1/32. Sixteen steps down from 1.0 fill bank A, ending at 0.53125, and sixteen down from
// 0.5 fill bank B, ending at 0.03125.
constexpr double cCutoffStep = 0.5 * 0.0625;

// BankFilter treats whatever is not bank B as bank A, so the loaders ask here first and turn away
// values that name neither bank.
bool IsBank(unsigned bank)
{
    return bank == VLK4_UFC_RAMCoefficientBank_BankA || bank == VLK4_UFC_RAMCoefficientBank_BankB;
}

// Turns a row within a bank into the row number the address register takes: row 16 of bank B
// becomes 48, row 16 of bank A stays 16.
unsigned BankFilter(unsigned bank, unsigned filter)
{
    return bank == VLK4_UFC_RAMCoefficientBank_BankB ? filter + cBankBOffset : filter;
}

// One step of a fixed-set table: the row to select for a scale under the limit.
struct Threshold
{
    // Exclusive: a scale equal to the limit moves on to the next entry.
    double below;
    // A row number of a downscale filter, not an index into the table.
    unsigned select;
};

// Fixed-set choices by downscale ratio, tested in order; the last applies to everything above.
constexpr Threshold cHorizontalFixed[] = {{0.4, 22},  {0.46, 21}, {0.53, 20}, {0.6, 18},
                                          {0.65, 19}, {0.72, 23}, {0.9, 17}};
// The limits must rise, because the first match wins. A scale of 0.5 passes 0.48 and stops at
// 0.52, so row 28 is selected; the horizontal table gives row 20 for the same scale. The row
// numbers themselves are in no order, and together they name the rows 17 to 30 that the fixed set
// loads.
constexpr Threshold cVerticalFixed[] = {{0.36, 25}, {0.392, 19}, {0.425, 21}, {0.455, 22}, {0.48, 27},
                                        {0.52, 28}, {0.555, 20}, {0.59, 24},  {0.637, 26}, {0.682, 30},
                                        {0.72, 23}, {0.775, 29}, {0.83, 17},  {0.93, 18}};
constexpr unsigned cUnitySelect = 16;

// One standard's entry for turning its own line numbers into the block's.
struct LineNumbering
{
    VLK4VideoStandard standard;
    unsigned total;
    // Subtracted from the standard's line number before wrapping into the total.
    int offset;
};

// Each standard's lines and how far its own numbering is from the block's.
constexpr LineNumbering cLineNumbering[] = {
    {VLK4_VideoStandard_486i, 525, 0},        {VLK4_VideoStandard_486p, 525, 0},
    {VLK4_VideoStandard_576i, 625, 623},      {VLK4_VideoStandard_576p, 625, 620},
    {VLK4_VideoStandard_720p, 750, 745},      {VLK4_VideoStandard_1080i, 1125, 1123},
    {VLK4_VideoStandard_1080p, 1125, 1121},   {VLK4_VideoStandard_2k1080i, 1125, 1123},
    {VLK4_VideoStandard_2k1080p, 1125, 1121},
};
// Used for a standard that has no row: lines are left unshifted and wrapped at 525.
constexpr LineNumbering cOtherNumbering = {VLK4_VideoStandard_Unknown, 525, 0};

// Formats by raster: the total H clocks that tell the rates apart, then the fallback.
struct RasterFormat
{
    // Compared exactly with the register's value; within one raster size no two rows share a
    // total.
    unsigned short totalHClocks;
    VLK4VideoFormat progressive; // scan 2
    // Picture content is progressive although the scan is not, as with segmented frames.
    VLK4VideoFormat segmented;   // content 2
    VLK4VideoFormat interlaced;
};

// The formats of one picture size. The size picks the entry, the total H clocks pick the row, and
// scan and content pick the column.
struct RasterFormats
{
    unsigned short width;
    unsigned short height;
    RasterFormat rows[4];
    // Limits the search to the filled rows. The rest of the array is zero-filled, and a total of 0
    // read from an unprogrammed block would match such a row.
    unsigned rowCount;
    // The answer when the size matches but the total matches no row; this is how the 59.94 formats
    // of the larger rasters are recognised.
    VLK4VideoFormat otherwise;
};

constexpr RasterFormats cRasterFormats[] = {
    {720,
     486,
     {{4714, VLK4_VideoFormat_720x486p_5994, VLK4_VideoFormat_720x486p_5994, VLK4_VideoFormat_720x486p_5994}},
     1,
     VLK4_VideoFormat_720x486i_2997},
    {720,
     576,
     {{4752, VLK4_VideoFormat_720x576p_5000, VLK4_VideoFormat_720x576p_5000, VLK4_VideoFormat_720x576p_5000}},
     1,
     VLK4_VideoFormat_720x576i_2500},
    {1280,
     720,
     {{3960, VLK4_VideoFormat_1280x720p_5000, VLK4_VideoFormat_1280x720p_5000,
       VLK4_VideoFormat_1280x720p_5000},
      {6600, VLK4_VideoFormat_1280x720p_2997, VLK4_VideoFormat_1280x720p_2997,
       VLK4_VideoFormat_1280x720p_2997},
      {7920, VLK4_VideoFormat_1280x720p_2500, VLK4_VideoFormat_1280x720p_2500,
       VLK4_VideoFormat_1280x720p_2500},
      {8250, VLK4_VideoFormat_1280x720p_2398, VLK4_VideoFormat_1280x720p_2398,
       VLK4_VideoFormat_1280x720p_2398}},
     4,
     VLK4_VideoFormat_1280x720p_5994},
    {1920,
     1080,
     {{2640, VLK4_VideoFormat_1920x1080p_5000, VLK4_VideoFormat_1920x1080p_5000,
       VLK4_VideoFormat_1920x1080p_5000},
      {4400, VLK4_VideoFormat_1920x1080p_2997, VLK4_VideoFormat_1920x1080psf_2997,
       VLK4_VideoFormat_1920x1080i_2997},
      {5280, VLK4_VideoFormat_1920x1080p_2500, VLK4_VideoFormat_1920x1080psf_2500,
       VLK4_VideoFormat_1920x1080i_2500},
      {5500, VLK4_VideoFormat_1920x1080p_2398, VLK4_VideoFormat_1920x1080psf_2398,
       VLK4_VideoFormat_1920x1080psf_2398}},
     4,
     VLK4_VideoFormat_1920x1080p_5994},
    {2048,
     1080,
     {{2640, VLK4_VideoFormat_2048x1080p_5000, VLK4_VideoFormat_2048x1080p_5000,
       VLK4_VideoFormat_2048x1080p_5000},
      {4400, VLK4_VideoFormat_2048x1080p_2997, VLK4_VideoFormat_2048x1080psf_2997,
       VLK4_VideoFormat_2048x1080i_2997},
      {5280, VLK4_VideoFormat_2048x1080p_2500, VLK4_VideoFormat_2048x1080psf_2500,
       VLK4_VideoFormat_2048x1080i_2500},
      {5500, VLK4_VideoFormat_2048x1080p_2398, VLK4_VideoFormat_2048x1080psf_2398,
       VLK4_VideoFormat_2048x1080psf_2398}},
     4,
     VLK4_VideoFormat_2048x1080p_5994},
};

// The line offset of a configuration's raster by standard: without and with the two-frame cadence.
struct RasterOffset
{
    VLK4VideoStandard standard;
    // The same shift as the numbering table uses for this standard.
    int plain;
    // For the progressive standards with a shift it is the plain offset plus one frame's lines:
    // 1121 + 1125 = 2246 for 1080p and 745 + 750 = 1495 for 720p. SetRaster adds a frame to the
    // last active line in this case, and the larger offset takes it out again.
    int cadence;
};

constexpr RasterOffset cRasterOffsets[] = {
    {VLK4_VideoStandard_486i, 0, 0},          {VLK4_VideoStandard_486p, 0, 0},
    {VLK4_VideoStandard_576i, 623, 623},      {VLK4_VideoStandard_576p, 620, 1245},
    {VLK4_VideoStandard_720p, 745, 1495},     {VLK4_VideoStandard_1080i, 1123, 1123},
    {VLK4_VideoStandard_2k1080i, 1123, 1123}, {VLK4_VideoStandard_1080p, 1121, 2246},
    {VLK4_VideoStandard_2k1080p, 1121, 2246},
};
// A standard without a row still gets its raster written. Subtracting -1 then moves each line up
// by one.
constexpr int cUnknownRasterOffset = -1;
// Written to the second field's three line registers when a progressive raster has no second
// field. It is larger than the 12-bit fields, so it stands apart from the line numbers that
// ModuloLines yields for a real raster.
constexpr unsigned cNoField2Line = 0xFFFF;

// Compares enumerator positions, not frequencies, so it relies on the rates from 47.95 to 60
// standing together in the enumeration. A slower rate inserted between the two ends would count as
// doubled.
bool IsDoubleRate(VLK4VideoRate rate)
{
    return rate >= VLK4_VideoRate_4795 && rate <= VLK4_VideoRate_6000;
}

// Groups rates whose frames run in step at one or two times each other. A member also covers the
// doubled rates of its family, so 59.94 and 60 are Ntsc as well.
enum class RateFamily
{
    Film, // 23.98, 24
    Pal,  // 25
    Ntsc, // 29.97, 30
    Other,
};

RateFamily FamilyOf(VLK4VideoRate rate, bool& doubled)
{
    // Set for rates of no family too, because it does not depend on the switch below.
    doubled = IsDoubleRate(rate);
    switch (rate)
    {
    case VLK4_VideoRate_2398:
    case VLK4_VideoRate_2400:
    case VLK4_VideoRate_4795:
    case VLK4_VideoRate_4800:
        return RateFamily::Film;
    case VLK4_VideoRate_2500:
    case VLK4_VideoRate_5000:
        return RateFamily::Pal;
    case VLK4_VideoRate_2997:
    case VLK4_VideoRate_3000:
    case VLK4_VideoRate_5994:
    case VLK4_VideoRate_6000:
        return RateFamily::Ntsc;
    default:
        return RateFamily::Other;
    }
}

// Expects a scale already limited to 0 to 1. The table's length comes from the template argument,
// so horizontal and vertical tables of different sizes share the loop. Scale 0 takes the first
// entry.
template <std::size_t N> unsigned FixedSelect(const Threshold (&table)[N], double scale)
{
    for (const Threshold& t : table)
    {
        if (scale < t.below)
        {
            return t.select;
        }
    }
    return cUnitySelect;
}

// Values past what an int holds saturate instead of being undefined.
int TruncateToInt(double value)
{
    // Written as a negated comparison so that NaN lands here too: a plain "value <= limit" would
    // be false for NaN and let it reach the cast.
    if (!(value > -2147483648.0))
    {
        // Only NaN differs from itself, and it becomes 0; real values this low become the smallest
        // int.
        return value != value ? 0 : INT32_MIN;
    }
    if (value >= 2147483647.0)
    {
        return INT32_MAX;
    }
    // The cast drops the fraction towards zero, so 2.7 gives 2 and -2.7 gives -2. Callers that
    // want rounding add 0.5 beforehand.
    return static_cast<int>(value);
}
// The sign bit of a 12-bit value; when it is set, the extension below fills the bits above it.
constexpr unsigned cSigned12Bit = 0x800;
constexpr unsigned cSigned12Extension = 0xFFFFF000;

} // namespace

// Registers as a video block without a virtual counterpart. Until told otherwise it works with the
// windowed-sinc sets, and preset 0 means that no matrix has been set as a whole.
VLK4UFCWidget::VLK4UFCWidget()
    : VLK4FeatureWidget(VLK4_Feature_UFCWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature),
      mCSCPreset(0), mFilterCoefsType(VLK4_UFC_FilterCoefsType_WindowedSincSets)
{
    // Field values are used directly as indexes into the table, so the two lengths have to agree
    // at compile time.
    static_assert(static_cast<unsigned>(Field::Count) == cFieldCount, "one row per field");
}

VLK4UFCWidget::~VLK4UFCWidget() = default;

EKVStatus VLK4UFCWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4UFCRegisterIndex);
}

// 16 fraction bits: 1.5 becomes 98304. With round set, half a unit is added before truncation,
// which gives the nearest step for values from 0 up. Values beyond the range of an int saturate in
// TruncateToInt.
int VLK4UFCWidget::ConvertFloatToInt_s15p16(double value, bool round)
{
    return TruncateToInt(value * 65536.0 + (round ? 0.5 : 0.0));
}

double VLK4UFCWidget::ConvertInt_s15p16ToFloat(int value)
{
    return static_cast<double>(value) / 65536.0;
}

// 4 fraction bits, so the step is 1/16: 1919.5 becomes 30712.
short VLK4UFCWidget::ConvertFloatToInt_s11p4(double value, bool round)
{
    const int whole = TruncateToInt(value * 16.0 + (round ? 0.5 : 0.0));
    // Keeps the low 16 bits instead of saturating, so the argument has to stay under 2048: 2048.0
    // gives 32768, and those bits read as -32768.
    return static_cast<short>(static_cast<uint16_t>(static_cast<unsigned>(whole) & 0xFFFFu));
}

double VLK4UFCWidget::ConvertInt_s11p4ToFloat(short value)
{
    return static_cast<double>(value) / 16.0;
}

// 24 fraction bits leave a range of -128 up to but not including 128. There is no rounding choice
// here: 0.1 is 1677721.6 steps and becomes 1677721.
int VLK4UFCWidget::ConvertFloatToInt_s7p24(double value)
{
    return TruncateToInt(value * 16777216.0);
}

double VLK4UFCWidget::ConvertInt_s7p24ToFloat(int value)
{
    return static_cast<double>(value) / 16777216.0;
}

// The single way from a setter to the hardware: the row supplies word, position and width, and the
// block's base is added at the access, so nothing above this level deals in register numbers.
EKVStatus VLK4UFCWidget::WriteField(Field field, unsigned value)
{
    return cFields[static_cast<unsigned>(field)].Write(mpRegisterCache, mRegisterOffset, value);
}

EKVStatus VLK4UFCWidget::ReadField(Field field, unsigned& value)
{
    return cFields[static_cast<unsigned>(field)].Read(mpRegisterCache, mRegisterOffset, value);
}

// Builds the access from the row itself and hands the caller's variable straight to the cache,
// with no local in between. The status bits and the measured delay are read this way.
EKVStatus VLK4UFCWidget::ReadFieldDirect(Field field, unsigned& value)
{
    const VLK4RegisterField& row = cFields[static_cast<unsigned>(field)];
    return mpRegisterCache->RegisterRead(static_cast<unsigned>(mRegisterOffset) + row.word, &value,
                                         row.Mask(), row.shift);
}

template <std::size_t N>
EKVStatus VLK4UFCWidget::WriteEnum(Field field, unsigned value, const std::array<unsigned, N>& codes)
{
    // The parameter is unsigned, so a 0 or a negative number cast to an enumeration is caught here
    // as well, before it could index outside the table.
    if (value < 1 || value > N)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    // Values count from 1 and the array from 0: motion detect mode 4 takes codes[3] and writes 7.
    return WriteField(field, codes[value - 1]);
}

// The inverse of WriteEnum by linear search. A code that the table lacks still counts as a
// successful read but yields 0, so a caller of an enumeration getter has to be ready for a value
// outside the enumeration.
template <std::size_t N>
EKVStatus VLK4UFCWidget::ReadEnum(Field field, unsigned& value, const std::array<unsigned, N>& codes)
{
    unsigned code = 0;
    const EKVStatus status = ReadField(field, code);
    if (status > 0)
    {
        // Cleared only after a successful read; a failed one leaves the caller's value alone.
        value = 0;
        for (std::size_t i = 0; i < N; ++i)
        {
            if (codes[i] == code)
            {
                value = static_cast<unsigned>(i + 1);
            }
        }
    }
    return status;
}

// Takes a count and never rejects one: 0 is stored like 1, and anything above 4 like 4. A count of
// 3 is stored as 2.
EKVStatus VLK4UFCWidget::WriteCount(Field field, unsigned char n)
{
    // The test for 0 comes first because 0 - 1u would wrap to the largest unsigned and then clamp
    // to four instead of one.
    const unsigned code = n == 0 ? 0 : n - 1u;
    return WriteField(field, code > cLargestCount ? cLargestCount : code);
}

// Adds back the 1 that WriteCount took off, so the result is 1 to 4 and never 0.
EKVStatus VLK4UFCWidget::ReadCount(Field field, unsigned char& n)
{
    unsigned code = 0;
    const EKVStatus status = ReadField(field, code);
    if (status > 0)
    {
        n = static_cast<unsigned char>(code + 1);
    }
    return status;
}

// Restores the sign of a 12-bit position: 0xFFE has bit 11 set, is extended to 0xFFFFFFFE and
// becomes -2, while 0x7FF stays 2047. The first-write positions depend on it, since their setters
// accept negative numbers.
EKVStatus VLK4UFCWidget::ReadSigned12(Field field, short& value)
{
    unsigned code = 0;
    const EKVStatus status = ReadField(field, code);
    if (status > 0)
    {
        value = static_cast<short>(
            static_cast<int>((code & cSigned12Bit) != 0 ? code | cSigned12Extension : code));
    }
    return status;
}

// The pattern of the enumeration setters: WriteEnum rejects a value outside the list as out of
// range before anything is written.
EKVStatus VLK4UFCWidget::SetProcessingOrder(VLK4UFCProcessingOrder value)
{
    return WriteEnum(Field::ProcessingOrder, value, cProcessingOrderCodes);
}

EKVStatus VLK4UFCWidget::GetProcessingOrder(VLK4UFCProcessingOrder& value)
{
    // ReadEnum works on plain unsigned values, so the result is cast to the enumeration afterwards
    // and only on success.
    unsigned read = 0;
    const EKVStatus status = ReadEnum(Field::ProcessingOrder, read, cProcessingOrderCodes);
    if (status > 0)
    {
        value = static_cast<VLK4UFCProcessingOrder>(read);
    }
    return status;
}

EKVStatus VLK4UFCWidget::SetFreeze(VLK4UFCFreeze value)
{
    return WriteEnum(Field::Freeze, value, cFreezeCodes);
}

EKVStatus VLK4UFCWidget::GetFreeze(VLK4UFCFreeze& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadEnum(Field::Freeze, read, cFreezeCodes);
    if (status > 0)
    {
        value = static_cast<VLK4UFCFreeze>(read);
    }
    return status;
}

EKVStatus VLK4UFCWidget::SetFreezeMode(VLK4UFCFreezeMode value)
{
    return WriteEnum(Field::FreezeMode, value, cFreezeModeCodes);
}

EKVStatus VLK4UFCWidget::GetFreezeMode(VLK4UFCFreezeMode& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadEnum(Field::FreezeMode, read, cFreezeModeCodes);
    if (status > 0)
    {
        value = static_cast<VLK4UFCFreezeMode>(read);
    }
    return status;
}

EKVStatus VLK4UFCWidget::SetFreezeLastGoodFrame(VLK4UFCFreezeLastGoodFrame value)
{
    return WriteEnum(Field::FreezeLastGoodFrame, value, cFreezeLastGoodFrameCodes);
}

EKVStatus VLK4UFCWidget::GetFreezeLastGoodFrame(VLK4UFCFreezeLastGoodFrame& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadEnum(Field::FreezeLastGoodFrame, read, cFreezeLastGoodFrameCodes);
    if (status > 0)
    {
        value = static_cast<VLK4UFCFreezeLastGoodFrame>(read);
    }
    return status;
}

EKVStatus VLK4UFCWidget::SetVideoIgnoreEnable(bool value)
{
    // One-bit settings skip the code tables: true is written as 1 and false as 0.
    return WriteField(Field::VideoIgnoreEnable, value ? 1u : 0u);
}

EKVStatus VLK4UFCWidget::GetVideoIgnoreEnable(bool& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::VideoIgnoreEnable, read);
    if (status > 0)
    {
        value = read == 1;
    }
    return status;
}

// InitUFCFilters asks this first and loads nothing unless the answer is RAM.
EKVStatus VLK4UFCWidget::GetFilterCoefficientMemoryType(VLK4UFCFilterCoefficientMemoryType& value)
{
    unsigned read = 0;
    const EKVStatus status =
        ReadEnum(Field::FilterCoefficientMemoryType, read, cFilterCoefficientMemoryTypeCodes);
    if (status > 0)
    {
        value = static_cast<VLK4UFCFilterCoefficientMemoryType>(read);
    }
    return status;
}

EKVStatus VLK4UFCWidget::SetNumHardwareChannels(unsigned char n)
{
    return WriteCount(Field::NumHardwareChannels, n);
}

EKVStatus VLK4UFCWidget::GetNumHardwareChannels(unsigned char& n)
{
    return ReadCount(Field::NumHardwareChannels, n);
}

// Clamps instead of failing: an offset above the device's largest is written as that largest and
// the caller still gets the write's status. Code that needs to know about the limit has to ask
// GetFrameOffsetForTotal1xFrameDelay.
EKVStatus VLK4UFCWidget::SetFrameOffset(unsigned char offset)
{
    const unsigned largest = GetMaxNumFrameOffset();
    return WriteField(Field::FrameOffset, offset > largest ? largest : offset);
}

EKVStatus VLK4UFCWidget::GetFrameOffset(unsigned char& offset)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::FrameOffset, read);
    if (status > 0)
    {
        offset = static_cast<unsigned char>(read);
    }
    return status;
}

EKVStatus VLK4UFCWidget::SetHProcessingMode(VLK4UFCProcessingMode value)
{
    return WriteEnum(Field::HProcessingMode, value, cProcessingModeCodes);
}

EKVStatus VLK4UFCWidget::GetHProcessingMode(VLK4UFCProcessingMode& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadEnum(Field::HProcessingMode, read, cProcessingModeCodes);
    if (status > 0)
    {
        value = static_cast<VLK4UFCProcessingMode>(read);
    }
    return status;
}

EKVStatus VLK4UFCWidget::SetHFilterMode(VLK4UFCHFilterMode value)
{
    return WriteEnum(Field::HFilterMode, value, cHFilterModeCodes);
}

EKVStatus VLK4UFCWidget::GetHFilterMode(VLK4UFCHFilterMode& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadEnum(Field::HFilterMode, read, cHFilterModeCodes);
    if (status > 0)
    {
        value = static_cast<VLK4UFCHFilterMode>(read);
    }
    return status;
}

EKVStatus VLK4UFCWidget::SetHFilterEdgeMode(VLK4UFCFilterEdge value)
{
    return WriteEnum(Field::HFilterEdge, value, cFilterEdgeCodes);
}

EKVStatus VLK4UFCWidget::GetHFilterEdgeMode(VLK4UFCFilterEdge& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadEnum(Field::HFilterEdge, read, cFilterEdgeCodes);
    if (status > 0)
    {
        value = static_cast<VLK4UFCFilterEdge>(read);
    }
    return status;
}

// Takes a row number across both banks, 0 to 63, and leaves the active bank as it is. The overload
// with a mode and a scale works out the row, switches the bank where needed and ends here.
EKVStatus VLK4UFCWidget::SetHFilterSelect(unsigned value)
{
    return WriteField(Field::HFilterSelect, value);
}

EKVStatus VLK4UFCWidget::GetHFilterSelect(unsigned& value)
{
    return ReadField(Field::HFilterSelect, value);
}

// Decides which half of the coefficient RAM the horizontal processor uses; the vertical processor
// has its own switch.
EKVStatus VLK4UFCWidget::SetActiveHFilterCoefBank(VLK4UFCRAMCoefficientBank value)
{
    return WriteEnum(Field::HActiveCoefBank, value, cRAMCoefficientBankCodes);
}

EKVStatus VLK4UFCWidget::GetActiveHFilterCoefBank(VLK4UFCRAMCoefficientBank& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadEnum(Field::HActiveCoefBank, read, cRAMCoefficientBankCodes);
    if (status > 0)
    {
        value = static_cast<VLK4UFCRAMCoefficientBank>(read);
    }
    return status;
}

// Horizontal increments and offsets are rounded to the nearest 1/65536, unlike the vertical ones,
// which are truncated. The conversion done, the int overload writes the value.
EKVStatus VLK4UFCWidget::SetHIncrement_Y(double value)
{
    return SetHIncrement_Y(ConvertFloatToInt_s15p16(value, true));
}

// The cast keeps the two's complement bits, so a negative step survives the trip through the
// unsigned register and the getter's cast restores it.
EKVStatus VLK4UFCWidget::SetHIncrement_Y(int value)
{
    return WriteField(Field::HIncrementY, static_cast<unsigned>(value));
}

// The double getters store in every case: if the read fails, raw is still 0 and the caller
// receives 0.0. The int overload below leaves its argument alone, so the status has to be checked
// before the value is used.
EKVStatus VLK4UFCWidget::GetHIncrement_Y(double& value)
{
    int raw = 0;
    const EKVStatus status = GetHIncrement_Y(raw);
    value = ConvertInt_s15p16ToFloat(raw);
    return status;
}

EKVStatus VLK4UFCWidget::GetHIncrement_Y(int& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::HIncrementY, read);
    if (status > 0)
    {
        value = static_cast<int>(read);
    }
    return status;
}

EKVStatus VLK4UFCWidget::SetHOffset_Y(double value)
{
    return SetHOffset_Y(ConvertFloatToInt_s15p16(value, true));
}

// The int form is the raw register value: 65536 stands for an offset of 1.0.
EKVStatus VLK4UFCWidget::SetHOffset_Y(int value)
{
    return WriteField(Field::HOffsetY, static_cast<unsigned>(value));
}

EKVStatus VLK4UFCWidget::GetHOffset_Y(double& value)
{
    int raw = 0;
    const EKVStatus status = GetHOffset_Y(raw);
    value = ConvertInt_s15p16ToFloat(raw);
    return status;
}

EKVStatus VLK4UFCWidget::GetHOffset_Y(int& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::HOffsetY, read);
    if (status > 0)
    {
        value = static_cast<int>(read);
    }
    return status;
}

// A negative position is sign-extended by the cast, -2 becoming 0xFFFFFFFE, and its low 12 bits
// are what ReadSigned12 turns back. Positions therefore have to lie between -2048 and 2047.
EKVStatus VLK4UFCWidget::SetHFirstWrite_Y(short position)
{
    return WriteField(Field::HFirstWriteY, static_cast<unsigned>(position));
}

EKVStatus VLK4UFCWidget::GetHFirstWrite_Y(short& position)
{
    return ReadSigned12(Field::HFirstWriteY, position);
}

// The C registers in words 6 to 8 are separate from the Y registers in words 3 to 5. Nothing here
// derives one from the other, so a change of horizontal scale has to set both groups.
EKVStatus VLK4UFCWidget::SetHIncrement_C(double value)
{
    return SetHIncrement_C(ConvertFloatToInt_s15p16(value, true));
}

EKVStatus VLK4UFCWidget::SetHIncrement_C(int value)
{
    return WriteField(Field::HIncrementC, static_cast<unsigned>(value));
}

EKVStatus VLK4UFCWidget::GetHIncrement_C(double& value)
{
    int raw = 0;
    const EKVStatus status = GetHIncrement_C(raw);
    value = ConvertInt_s15p16ToFloat(raw);
    return status;
}

EKVStatus VLK4UFCWidget::GetHIncrement_C(int& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::HIncrementC, read);
    if (status > 0)
    {
        value = static_cast<int>(read);
    }
    return status;
}

// Rounded like its Y counterpart; an offset of 0.5 is written as 32768.
EKVStatus VLK4UFCWidget::SetHOffset_C(double value)
{
    return SetHOffset_C(ConvertFloatToInt_s15p16(value, true));
}

EKVStatus VLK4UFCWidget::SetHOffset_C(int value)
{
    return WriteField(Field::HOffsetC, static_cast<unsigned>(value));
}

EKVStatus VLK4UFCWidget::GetHOffset_C(double& value)
{
    int raw = 0;
    const EKVStatus status = GetHOffset_C(raw);
    value = ConvertInt_s15p16ToFloat(raw);
    return status;
}

EKVStatus VLK4UFCWidget::GetHOffset_C(int& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::HOffsetC, read);
    if (status > 0)
    {
        value = static_cast<int>(read);
    }
    return status;
}

EKVStatus VLK4UFCWidget::SetHFirstWrite_C(short position)
{
    return WriteField(Field::HFirstWriteC, static_cast<unsigned>(position));
}

EKVStatus VLK4UFCWidget::GetHFirstWrite_C(short& position)
{
    return ReadSigned12(Field::HFirstWriteC, position);
}

EKVStatus VLK4UFCWidget::SetVProcessingMode(VLK4UFCProcessingMode value)
{
    return WriteEnum(Field::VProcessingMode, value, cProcessingModeCodes);
}

EKVStatus VLK4UFCWidget::GetVProcessingMode(VLK4UFCProcessingMode& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadEnum(Field::VProcessingMode, read, cProcessingModeCodes);
    if (status > 0)
    {
        value = static_cast<VLK4UFCProcessingMode>(read);
    }
    return status;
}

// Shares no table with the horizontal filter mode: the vertical processor has a third mode, and
// its field is two bits wide.
EKVStatus VLK4UFCWidget::SetVFilterMode(VLK4UFCVFilterMode value)
{
    return WriteEnum(Field::VFilterMode, value, cVFilterModeCodes);
}

EKVStatus VLK4UFCWidget::GetVFilterMode(VLK4UFCVFilterMode& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadEnum(Field::VFilterMode, read, cVFilterModeCodes);
    if (status > 0)
    {
        value = static_cast<VLK4UFCVFilterMode>(read);
    }
    return status;
}

EKVStatus VLK4UFCWidget::SetVFilterEdgeMode(VLK4UFCFilterEdge value)
{
    return WriteEnum(Field::VFilterEdge, value, cFilterEdgeCodes);
}

EKVStatus VLK4UFCWidget::GetVFilterEdgeMode(VLK4UFCFilterEdge& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadEnum(Field::VFilterEdge, read, cFilterEdgeCodes);
    if (status > 0)
    {
        value = static_cast<VLK4UFCFilterEdge>(read);
    }
    return status;
}

// As with the horizontal select, the row number alone is written. SelectForScale gives rows from
// 32 up for bank B with the windowed sets, so this number and the active bank have to be kept
// consistent by the caller.
EKVStatus VLK4UFCWidget::SetVFilterSelect(unsigned value)
{
    return WriteField(Field::VFilterSelect, value);
}

EKVStatus VLK4UFCWidget::GetVFilterSelect(unsigned& value)
{
    return ReadField(Field::VFilterSelect, value);
}

// A count from 1 to 4 held minus 1; other counts are clamped by WriteCount.
EKVStatus VLK4UFCWidget::SetNumReadStreams(unsigned char n)
{
    return WriteCount(Field::VNumReadStreams, n);
}

EKVStatus VLK4UFCWidget::GetNumReadStreams(unsigned char& n)
{
    return ReadCount(Field::VNumReadStreams, n);
}

EKVStatus VLK4UFCWidget::SetFrameRateConvertMode(VLK4UFCFrameRateConvertMode value)
{
    return WriteEnum(Field::VFrameRateConvertMode, value, cFrameRateConvertModeCodes);
}

EKVStatus VLK4UFCWidget::GetFrameRateConvertMode(VLK4UFCFrameRateConvertMode& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadEnum(Field::VFrameRateConvertMode, read, cFrameRateConvertModeCodes);
    if (status > 0)
    {
        value = static_cast<VLK4UFCFrameRateConvertMode>(read);
    }
    return status;
}

EKVStatus VLK4UFCWidget::SetFilmCadenceHack(bool value)
{
    return WriteField(Field::FilmCadenceHack, value ? 1u : 0u);
}

EKVStatus VLK4UFCWidget::GetFilmCadenceHack(bool& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::FilmCadenceHack, read);
    if (status > 0)
    {
        // Compares with 1 because the field is a single bit; the same form serves the other on/off
        // settings.
        value = read == 1;
    }
    return status;
}

EKVStatus VLK4UFCWidget::SetActiveVFilterCoefBank(VLK4UFCRAMCoefficientBank value)
{
    return WriteEnum(Field::VActiveCoefBank, value, cRAMCoefficientBankCodes);
}

EKVStatus VLK4UFCWidget::GetActiveVFilterCoefBank(VLK4UFCRAMCoefficientBank& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadEnum(Field::VActiveCoefBank, read, cRAMCoefficientBankCodes);
    if (status > 0)
    {
        value = static_cast<VLK4UFCRAMCoefficientBank>(read);
    }
    return status;
}

// The field is 13 bits wide, so row lengths up to 8191 bytes fit. The value is passed on without a
// check.
EKVStatus VLK4UFCWidget::SetVRowBytes(unsigned value)
{
    return WriteField(Field::VRowBytes, value);
}

EKVStatus VLK4UFCWidget::GetVRowBytes(unsigned& value)
{
    return ReadField(Field::VRowBytes, value);
}

// Truncates where the horizontal setter rounds: 1.00001 is 65536.66 steps and is written as 65536,
// where rounding would give 65537. Because the block adds the increment line after line, changing
// this would move the sampling positions down the picture.
EKVStatus VLK4UFCWidget::SetVIncrement_UpperField(double value)
{
    return SetVIncrement_UpperField(ConvertFloatToInt_s15p16(value, false));
}

EKVStatus VLK4UFCWidget::SetVIncrement_UpperField(int value)
{
    return WriteField(Field::VIncrementUpper, static_cast<unsigned>(value));
}

// A failed read gives 0.0, and an increment of 0.0 is not a usable step, so the status matters
// here.
EKVStatus VLK4UFCWidget::GetVIncrement_UpperField(double& value)
{
    int raw = 0;
    const EKVStatus status = GetVIncrement_UpperField(raw);
    value = ConvertInt_s15p16ToFloat(raw);
    return status;
}

EKVStatus VLK4UFCWidget::GetVIncrement_UpperField(int& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::VIncrementUpper, read);
    if (status > 0)
    {
        value = static_cast<int>(read);
    }
    return status;
}

// The offset is truncated in the same way as the increment; -0.25 is exactly -16384 steps and
// loses nothing.
EKVStatus VLK4UFCWidget::SetVOffset_UpperField(double value)
{
    return SetVOffset_UpperField(ConvertFloatToInt_s15p16(value, false));
}

EKVStatus VLK4UFCWidget::SetVOffset_UpperField(int value)
{
    return WriteField(Field::VOffsetUpper, static_cast<unsigned>(value));
}

EKVStatus VLK4UFCWidget::GetVOffset_UpperField(double& value)
{
    int raw = 0;
    const EKVStatus status = GetVOffset_UpperField(raw);
    value = ConvertInt_s15p16ToFloat(raw);
    return status;
}

EKVStatus VLK4UFCWidget::GetVOffset_UpperField(int& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::VOffsetUpper, read);
    if (status > 0)
    {
        value = static_cast<int>(read);
    }
    return status;
}

// Signed like the horizontal first-write positions and subject to the same 12-bit range.
EKVStatus VLK4UFCWidget::SetVFirstWrite_UpperField(short position)
{
    return WriteField(Field::VFirstWriteUpper, static_cast<unsigned>(position));
}

EKVStatus VLK4UFCWidget::GetVFirstWrite_UpperField(short& position)
{
    return ReadSigned12(Field::VFirstWriteUpper, position);
}

// The lower field has its own increment, offset and first write in words 14 to 16, since its lines
// start elsewhere in the frame. SetUFCState writes both fields' groups.
EKVStatus VLK4UFCWidget::SetVIncrement_LowerField(double value)
{
    return SetVIncrement_LowerField(ConvertFloatToInt_s15p16(value, false));
}

EKVStatus VLK4UFCWidget::SetVIncrement_LowerField(int value)
{
    return WriteField(Field::VIncrementLower, static_cast<unsigned>(value));
}

EKVStatus VLK4UFCWidget::GetVIncrement_LowerField(double& value)
{
    int raw = 0;
    const EKVStatus status = GetVIncrement_LowerField(raw);
    value = ConvertInt_s15p16ToFloat(raw);
    return status;
}

EKVStatus VLK4UFCWidget::GetVIncrement_LowerField(int& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::VIncrementLower, read);
    if (status > 0)
    {
        value = static_cast<int>(read);
    }
    return status;
}

EKVStatus VLK4UFCWidget::SetVOffset_LowerField(double value)
{
    return SetVOffset_LowerField(ConvertFloatToInt_s15p16(value, false));
}

// Raw form of the lower field's offset, in steps of 1/65536 like the upper field's.
EKVStatus VLK4UFCWidget::SetVOffset_LowerField(int value)
{
    return WriteField(Field::VOffsetLower, static_cast<unsigned>(value));
}

EKVStatus VLK4UFCWidget::GetVOffset_LowerField(double& value)
{
    int raw = 0;
    const EKVStatus status = GetVOffset_LowerField(raw);
    value = ConvertInt_s15p16ToFloat(raw);
    return status;
}

EKVStatus VLK4UFCWidget::GetVOffset_LowerField(int& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::VOffsetLower, read);
    if (status > 0)
    {
        value = static_cast<int>(read);
    }
    return status;
}

EKVStatus VLK4UFCWidget::SetVFirstWrite_LowerField(short position)
{
    return WriteField(Field::VFirstWriteLower, static_cast<unsigned>(position));
}

EKVStatus VLK4UFCWidget::GetVFirstWrite_LowerField(short& position)
{
    return ReadSigned12(Field::VFirstWriteLower, position);
}

EKVStatus VLK4UFCWidget::SetDeinterlaceMode(VLK4UFCDeinterlaceMode value)
{
    return WriteEnum(Field::DeinterlaceMode, value, cDeinterlaceModeCodes);
}

EKVStatus VLK4UFCWidget::GetDeinterlaceMode(VLK4UFCDeinterlaceMode& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadEnum(Field::DeinterlaceMode, read, cDeinterlaceModeCodes);
    if (status > 0)
    {
        value = static_cast<VLK4UFCDeinterlaceMode>(read);
    }
    return status;
}

EKVStatus VLK4UFCWidget::SetMotionDetectMode(VLK4UFCMotionDetectMode value)
{
    return WriteEnum(Field::MotionDetectMode, value, cMotionDetectModeCodes);
}

// A register holding one of the codes 3 to 6 reads successfully as 0, since only 0, 1, 2 and 7
// have a mode.
EKVStatus VLK4UFCWidget::GetMotionDetectMode(VLK4UFCMotionDetectMode& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadEnum(Field::MotionDetectMode, read, cMotionDetectModeCodes);
    if (status > 0)
    {
        value = static_cast<VLK4UFCMotionDetectMode>(read);
    }
    return status;
}

EKVStatus VLK4UFCWidget::SetDeinterlaceAltFieldMode(VLK4UFCDeinterlaceAltField value)
{
    return WriteEnum(Field::DeinterlaceAltField, value, cDeinterlaceAltFieldCodes);
}

EKVStatus VLK4UFCWidget::GetDeinterlaceAltFieldMode(VLK4UFCDeinterlaceAltField& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadEnum(Field::DeinterlaceAltField, read, cDeinterlaceAltFieldCodes);
    if (status > 0)
    {
        value = static_cast<VLK4UFCDeinterlaceAltField>(read);
    }
    return status;
}

// The threshold, the gain and the vertical bias are full bytes of word 18, so each value of the
// argument type fits and no range check is needed.
EKVStatus VLK4UFCWidget::SetDeinterlaceMotionThreshold(unsigned char value)
{
    return WriteField(Field::MotionThreshold, value);
}

EKVStatus VLK4UFCWidget::GetDeinterlaceMotionThreshold(unsigned char& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::MotionThreshold, read);
    if (status > 0)
    {
        value = static_cast<unsigned char>(read);
    }
    return status;
}

EKVStatus VLK4UFCWidget::SetDeinterlaceMotionGain(unsigned char value)
{
    return WriteField(Field::MotionGain, value);
}

EKVStatus VLK4UFCWidget::GetDeinterlaceMotionGain(unsigned char& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::MotionGain, read);
    if (status > 0)
    {
        value = static_cast<unsigned char>(read);
    }
    return status;
}

EKVStatus VLK4UFCWidget::SetDeinterlaceVerticalBias(unsigned char value)
{
    return WriteField(Field::VerticalBias, value);
}

EKVStatus VLK4UFCWidget::GetDeinterlaceVerticalBias(unsigned char& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::VerticalBias, read);
    if (status > 0)
    {
        value = static_cast<unsigned char>(read);
    }
    return status;
}

// Crop positions are in sixteenths, rounded to the nearest: 100.03 is 1600.48 steps and becomes
// 1600, which is 100.0.
EKVStatus VLK4UFCWidget::SetCropRightPosition(double position)
{
    return SetCropRightPosition(ConvertFloatToInt_s11p4(position, true));
}

EKVStatus VLK4UFCWidget::SetCropRightPosition(short position)
{
    // Two positions share a word. Going through uint16_t keeps a negative position to its own 16
    // bits; a direct cast to unsigned would carry sign bits into the half that holds the left
    // edge.
    return WriteField(Field::CropRight, static_cast<uint16_t>(position));
}

EKVStatus VLK4UFCWidget::GetCropRightPosition(double& position)
{
    short raw = 0;
    const EKVStatus status = GetCropRightPosition(raw);
    position = ConvertInt_s11p4ToFloat(raw);
    return status;
}

EKVStatus VLK4UFCWidget::GetCropRightPosition(short& position)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::CropRight, read);
    if (status > 0)
    {
        // The 16-bit step on the way back makes bit 15 the sign again, so a stored 0xFFF0 is -16,
        // which is -1.0.
        position = static_cast<short>(static_cast<uint16_t>(read));
    }
    return status;
}

// Held in the upper half of the word whose lower half is the right edge. Each edge is written
// through its own field, so they can be set in either order.
EKVStatus VLK4UFCWidget::SetCropLeftPosition(double position)
{
    return SetCropLeftPosition(ConvertFloatToInt_s11p4(position, true));
}

EKVStatus VLK4UFCWidget::SetCropLeftPosition(short position)
{
    return WriteField(Field::CropLeft, static_cast<uint16_t>(position));
}

EKVStatus VLK4UFCWidget::GetCropLeftPosition(double& position)
{
    short raw = 0;
    const EKVStatus status = GetCropLeftPosition(raw);
    position = ConvertInt_s11p4ToFloat(raw);
    return status;
}

EKVStatus VLK4UFCWidget::GetCropLeftPosition(short& position)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::CropLeft, read);
    if (status > 0)
    {
        position = static_cast<short>(static_cast<uint16_t>(read));
    }
    return status;
}

// Bottom and top share word 21 in the same way as right and left share word 20.
EKVStatus VLK4UFCWidget::SetCropBottomPosition(double position)
{
    return SetCropBottomPosition(ConvertFloatToInt_s11p4(position, true));
}

EKVStatus VLK4UFCWidget::SetCropBottomPosition(short position)
{
    return WriteField(Field::CropBottom, static_cast<uint16_t>(position));
}

EKVStatus VLK4UFCWidget::GetCropBottomPosition(double& position)
{
    short raw = 0;
    const EKVStatus status = GetCropBottomPosition(raw);
    position = ConvertInt_s11p4ToFloat(raw);
    return status;
}

EKVStatus VLK4UFCWidget::GetCropBottomPosition(short& position)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::CropBottom, read);
    if (status > 0)
    {
        position = static_cast<short>(static_cast<uint16_t>(read));
    }
    return status;
}

EKVStatus VLK4UFCWidget::SetCropTopPosition(double position)
{
    return SetCropTopPosition(ConvertFloatToInt_s11p4(position, true));
}

EKVStatus VLK4UFCWidget::SetCropTopPosition(short position)
{
    return WriteField(Field::CropTop, static_cast<uint16_t>(position));
}

EKVStatus VLK4UFCWidget::GetCropTopPosition(double& position)
{
    // 0 is what the conversion sees when the read fails, so the caller then gets 0.0 and has only
    // the status to tell it from an edge at the top.
    short raw = 0;
    const EKVStatus status = GetCropTopPosition(raw);
    position = ConvertInt_s11p4ToFloat(raw);
    return status;
}

EKVStatus VLK4UFCWidget::GetCropTopPosition(short& position)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::CropTop, read);
    if (status > 0)
    {
        position = static_cast<short>(static_cast<uint16_t>(read));
    }
    return status;
}

// The coefficients stay in their registers whichever way this is set. SetUFCState writes the
// matrix first and then bypasses the converter when the matrix is the unity matrix.
EKVStatus VLK4UFCWidget::SetColorSpaceConverterBypass(VLK4UFCCSCBypass value)
{
    return WriteEnum(Field::CSCBypass, value, cCSCBypassCodes);
}

EKVStatus VLK4UFCWidget::GetColorSpaceConverterBypass(VLK4UFCCSCBypass& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadEnum(Field::CSCBypass, read, cCSCBypassCodes);
    if (status > 0)
    {
        value = static_cast<VLK4UFCCSCBypass>(read);
    }
    return status;
}

// Truncated to steps of 2 to the power of -24, so a coefficient read back as a double can be
// slightly nearer to 0 than the one written.
EKVStatus VLK4UFCWidget::SetCSC_Y_Cb_Coefficient(double value)
{
    return SetCSC_Y_Cb_Coefficient(ConvertFloatToInt_s7p24(value));
}

EKVStatus VLK4UFCWidget::SetCSC_Y_Cb_Coefficient(int value)
{
    // A coefficient changed on its own means the registers no longer hold a known preset, so the
    // remembered preset is dropped. It happens before the write and thus even if the write fails.
    // SetCSC relies on running after this, setting its preset once all six are in.
    mCSCPreset = 0;
    return WriteField(Field::CSCYCb, static_cast<unsigned>(value));
}

// Gives 0.0 when the read fails; GetCSC stops at that status instead of using the number.
EKVStatus VLK4UFCWidget::GetCSC_Y_Cb_Coefficient(double& value)
{
    int raw = 0;
    const EKVStatus status = GetCSC_Y_Cb_Coefficient(raw);
    value = ConvertInt_s7p24ToFloat(raw);
    return status;
}

EKVStatus VLK4UFCWidget::GetCSC_Y_Cb_Coefficient(int& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::CSCYCb, read);
    if (status > 0)
    {
        value = static_cast<int>(read);
    }
    return status;
}

EKVStatus VLK4UFCWidget::SetCSC_Y_Cr_Coefficient(double value)
{
    return SetCSC_Y_Cr_Coefficient(ConvertFloatToInt_s7p24(value));
}

EKVStatus VLK4UFCWidget::SetCSC_Y_Cr_Coefficient(int value)
{
    mCSCPreset = 0;
    return WriteField(Field::CSCYCr, static_cast<unsigned>(value));
}

EKVStatus VLK4UFCWidget::GetCSC_Y_Cr_Coefficient(double& value)
{
    int raw = 0;
    const EKVStatus status = GetCSC_Y_Cr_Coefficient(raw);
    value = ConvertInt_s7p24ToFloat(raw);
    return status;
}

EKVStatus VLK4UFCWidget::GetCSC_Y_Cr_Coefficient(int& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::CSCYCr, read);
    if (status > 0)
    {
        value = static_cast<int>(read);
    }
    return status;
}

EKVStatus VLK4UFCWidget::SetCSC_Cb_Cb_Coefficient(double value)
{
    return SetCSC_Cb_Cb_Coefficient(ConvertFloatToInt_s7p24(value));
}

// The raw form, with 16777216 standing for 1.0. It forgets the preset like the other five
// coefficient setters.
EKVStatus VLK4UFCWidget::SetCSC_Cb_Cb_Coefficient(int value)
{
    mCSCPreset = 0;
    return WriteField(Field::CSCCbCb, static_cast<unsigned>(value));
}

EKVStatus VLK4UFCWidget::GetCSC_Cb_Cb_Coefficient(double& value)
{
    int raw = 0;
    const EKVStatus status = GetCSC_Cb_Cb_Coefficient(raw);
    value = ConvertInt_s7p24ToFloat(raw);
    return status;
}

EKVStatus VLK4UFCWidget::GetCSC_Cb_Cb_Coefficient(int& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::CSCCbCb, read);
    if (status > 0)
    {
        value = static_cast<int>(read);
    }
    return status;
}

EKVStatus VLK4UFCWidget::SetCSC_Cb_Cr_Coefficient(double value)
{
    return SetCSC_Cb_Cr_Coefficient(ConvertFloatToInt_s7p24(value));
}

EKVStatus VLK4UFCWidget::SetCSC_Cb_Cr_Coefficient(int value)
{
    mCSCPreset = 0;
    return WriteField(Field::CSCCbCr, static_cast<unsigned>(value));
}

EKVStatus VLK4UFCWidget::GetCSC_Cb_Cr_Coefficient(double& value)
{
    int raw = 0;
    const EKVStatus status = GetCSC_Cb_Cr_Coefficient(raw);
    value = ConvertInt_s7p24ToFloat(raw);
    return status;
}

EKVStatus VLK4UFCWidget::GetCSC_Cb_Cr_Coefficient(int& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::CSCCbCr, read);
    if (status > 0)
    {
        value = static_cast<int>(read);
    }
    return status;
}

EKVStatus VLK4UFCWidget::SetCSC_Cr_Cb_Coefficient(double value)
{
    return SetCSC_Cr_Cb_Coefficient(ConvertFloatToInt_s7p24(value));
}

EKVStatus VLK4UFCWidget::SetCSC_Cr_Cb_Coefficient(int value)
{
    mCSCPreset = 0;
    return WriteField(Field::CSCCrCb, static_cast<unsigned>(value));
}

EKVStatus VLK4UFCWidget::GetCSC_Cr_Cb_Coefficient(double& value)
{
    int raw = 0;
    const EKVStatus status = GetCSC_Cr_Cb_Coefficient(raw);
    value = ConvertInt_s7p24ToFloat(raw);
    return status;
}

EKVStatus VLK4UFCWidget::GetCSC_Cr_Cb_Coefficient(int& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::CSCCrCb, read);
    if (status > 0)
    {
        value = static_cast<int>(read);
    }
    return status;
}

EKVStatus VLK4UFCWidget::SetCSC_Cr_Cr_Coefficient(double value)
{
    return SetCSC_Cr_Cr_Coefficient(ConvertFloatToInt_s7p24(value));
}

EKVStatus VLK4UFCWidget::SetCSC_Cr_Cr_Coefficient(int value)
{
    mCSCPreset = 0;
    return WriteField(Field::CSCCrCr, static_cast<unsigned>(value));
}

EKVStatus VLK4UFCWidget::GetCSC_Cr_Cr_Coefficient(double& value)
{
    int raw = 0;
    const EKVStatus status = GetCSC_Cr_Cr_Coefficient(raw);
    value = ConvertInt_s7p24ToFloat(raw);
    return status;
}

EKVStatus VLK4UFCWidget::GetCSC_Cr_Cr_Coefficient(int& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::CSCCrCr, read);
    if (status > 0)
    {
        value = static_cast<int>(read);
    }
    return status;
}

// The horizontal phases of the sync generators have 14 bits and the vertical ones 12, so values
// over 16383 and 4095 do not fit. No check is made here.
EKVStatus VLK4UFCWidget::SetSyncGenerator_Mid_HPhase(unsigned short value)
{
    return WriteField(Field::SyncGenMidH, value);
}

EKVStatus VLK4UFCWidget::GetSyncGenerator_Mid_HPhase(unsigned short& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::SyncGenMidH, read);
    if (status > 0)
    {
        value = static_cast<unsigned short>(read);
    }
    return status;
}

EKVStatus VLK4UFCWidget::SetSyncGenerator_Mid_VPhase(unsigned short value)
{
    return WriteField(Field::SyncGenMidV, value);
}

EKVStatus VLK4UFCWidget::GetSyncGenerator_Mid_VPhase(unsigned short& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::SyncGenMidV, read);
    if (status > 0)
    {
        value = static_cast<unsigned short>(read);
    }
    return status;
}

// The mid, out and final generators have one word each, with H in the low half and V from bit 16;
// setting one phase leaves its partner in the word alone.
EKVStatus VLK4UFCWidget::SetSyncGenerator_Out_HPhase(unsigned short value)
{
    return WriteField(Field::SyncGenOutH, value);
}

EKVStatus VLK4UFCWidget::GetSyncGenerator_Out_HPhase(unsigned short& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::SyncGenOutH, read);
    if (status > 0)
    {
        value = static_cast<unsigned short>(read);
    }
    return status;
}

EKVStatus VLK4UFCWidget::SetSyncGenerator_Out_VPhase(unsigned short value)
{
    return WriteField(Field::SyncGenOutV, value);
}

EKVStatus VLK4UFCWidget::GetSyncGenerator_Out_VPhase(unsigned short& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::SyncGenOutV, read);
    if (status > 0)
    {
        value = static_cast<unsigned short>(read);
    }
    return status;
}

EKVStatus VLK4UFCWidget::SetSyncGenerator_Final_HPhase(unsigned short value)
{
    return WriteField(Field::SyncGenFinalH, value);
}

EKVStatus VLK4UFCWidget::GetSyncGenerator_Final_HPhase(unsigned short& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::SyncGenFinalH, read);
    if (status > 0)
    {
        value = static_cast<unsigned short>(read);
    }
    return status;
}

EKVStatus VLK4UFCWidget::SetSyncGenerator_Final_VPhase(unsigned short value)
{
    return WriteField(Field::SyncGenFinalV, value);
}

EKVStatus VLK4UFCWidget::GetSyncGenerator_Final_VPhase(unsigned short& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::SyncGenFinalV, read);
    if (status > 0)
    {
        value = static_cast<unsigned short>(read);
    }
    return status;
}

// From here on the source raster's registers. SetRaster writes most of them together in one
// consistent set, so setting one alone can leave the line numbers at odds with the scan.
EKVStatus VLK4UFCWidget::SetSourceVideoFieldDominance(VLK4UFCFieldDominance value)
{
    return WriteEnum(Field::SourceFieldDominance, value, cFieldDominanceCodes);
}

EKVStatus VLK4UFCWidget::GetSourceVideoFieldDominance(VLK4UFCFieldDominance& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadEnum(Field::SourceFieldDominance, read, cFieldDominanceCodes);
    if (status > 0)
    {
        value = static_cast<VLK4UFCFieldDominance>(read);
    }
    return status;
}

// Separate from the scan: progressive content on an interlaced scan describes a segmented frame,
// and GetVideoFormat uses both to tell the cases apart.
EKVStatus VLK4UFCWidget::SetSourceVideoContent(VLK4UFCVideoContent value)
{
    return WriteEnum(Field::SourceContent, value, cVideoContentCodes);
}

EKVStatus VLK4UFCWidget::GetSourceVideoContent(VLK4UFCVideoContent& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadEnum(Field::SourceContent, read, cVideoContentCodes);
    if (status > 0)
    {
        value = static_cast<VLK4UFCVideoContent>(read);
    }
    return status;
}

// The two-frame cadence goes out as code 3. In that mode the total lines and the second field's
// registers describe a pair of frames, so SetRaster sets them together.
EKVStatus VLK4UFCWidget::SetSourceVideoScan(VLK4UFCVideoScan value)
{
    return WriteEnum(Field::SourceScan, value, cVideoScanCodes);
}

EKVStatus VLK4UFCWidget::GetSourceVideoScan(VLK4UFCVideoScan& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadEnum(Field::SourceScan, read, cVideoScanCodes);
    if (status > 0)
    {
        value = static_cast<VLK4UFCVideoScan>(read);
    }
    return status;
}

// Written as a plain three-bit number without a table; SetRaster uses 2, 4, 5 and 6 for the
// 486-line standards and 0 otherwise.
EKVStatus VLK4UFCWidget::SetSourceVideoHCadence(unsigned char value)
{
    return WriteField(Field::SourceHCadence, value);
}

EKVStatus VLK4UFCWidget::GetSourceVideoHCadence(unsigned char& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::SourceHCadence, read);
    if (status > 0)
    {
        value = static_cast<unsigned char>(read);
    }
    return status;
}

// Neither SetRaster nor SetUFCState touches the extra blanking, so a value set here stays when the
// source format changes.
EKVStatus VLK4UFCWidget::SetSourceVideoNumLinesExtraBlankingF2(unsigned char value)
{
    return WriteField(Field::SourceExtraBlankingF2, value);
}

EKVStatus VLK4UFCWidget::GetSourceVideoNumLinesExtraBlankingF2(unsigned char& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::SourceExtraBlankingF2, read);
    if (status > 0)
    {
        value = static_cast<unsigned char>(read);
    }
    return status;
}

EKVStatus VLK4UFCWidget::SetSourceVideoNumLinesExtraBlankingF1(unsigned char value)
{
    return WriteField(Field::SourceExtraBlankingF1, value);
}

EKVStatus VLK4UFCWidget::GetSourceVideoNumLinesExtraBlankingF1(unsigned char& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::SourceExtraBlankingF1, read);
    if (status > 0)
    {
        value = static_cast<unsigned char>(read);
    }
    return status;
}

// Besides describing the line, this is the number by which GetVideoFormat tells the frame rates of
// one picture size apart.
EKVStatus VLK4UFCWidget::SetSourceVideoTotalHClocks(unsigned short value)
{
    return WriteField(Field::SourceTotalHClocks, value);
}

EKVStatus VLK4UFCWidget::GetSourceVideoTotalHClocks(unsigned short& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::SourceTotalHClocks, read);
    if (status > 0)
    {
        value = static_cast<unsigned short>(read);
    }
    return status;
}

EKVStatus VLK4UFCWidget::SetSourceVideoActivePixels(unsigned short value)
{
    return WriteField(Field::SourceActivePixels, value);
}

EKVStatus VLK4UFCWidget::GetSourceVideoActivePixels(unsigned short& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::SourceActivePixels, read);
    if (status > 0)
    {
        value = static_cast<unsigned short>(read);
    }
    return status;
}

// Counts the lines of the whole cadence: with two-frame cadence SetRaster writes double the
// frame's lines, 2250 for a 1125-line frame.
EKVStatus VLK4UFCWidget::SetSourceVideoTotalLines(unsigned short value)
{
    return WriteField(Field::SourceTotalLines, value);
}

EKVStatus VLK4UFCWidget::GetSourceVideoTotalLines(unsigned short& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::SourceTotalLines, read);
    if (status > 0)
    {
        value = static_cast<unsigned short>(read);
    }
    return status;
}

// The picture's height in one frame; it is not doubled for the two-frame cadence, which is why
// GetRaster can look up the format with it unchanged.
EKVStatus VLK4UFCWidget::SetSourceVideoActiveLines(unsigned short value)
{
    return WriteField(Field::SourceActiveLines, value);
}

EKVStatus VLK4UFCWidget::GetSourceVideoActiveLines(unsigned short& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::SourceActiveLines, read);
    if (status > 0)
    {
        value = static_cast<unsigned short>(read);
    }
    return status;
}

// Line registers hold the block's own numbering, which starts at 1, not the standard's. F2 is the
// second field, or the second frame of a two-frame cadence.
EKVStatus VLK4UFCWidget::SetSourceVideoBlankingStartF2(unsigned short value)
{
    return WriteField(Field::SourceBlankingStartF2, value);
}

EKVStatus VLK4UFCWidget::GetSourceVideoBlankingStartF2(unsigned short& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::SourceBlankingStartF2, read);
    if (status > 0)
    {
        value = static_cast<unsigned short>(read);
    }
    return status;
}

EKVStatus VLK4UFCWidget::SetSourceVideoBlankingStartF1(unsigned short value)
{
    return WriteField(Field::SourceBlankingStartF1, value);
}

EKVStatus VLK4UFCWidget::GetSourceVideoBlankingStartF1(unsigned short& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::SourceBlankingStartF1, read);
    if (status > 0)
    {
        value = static_cast<unsigned short>(read);
    }
    return status;
}

EKVStatus VLK4UFCWidget::SetSourceVideoBlankingEndF2(unsigned short value)
{
    return WriteField(Field::SourceBlankingEndF2, value);
}

EKVStatus VLK4UFCWidget::GetSourceVideoBlankingEndF2(unsigned short& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::SourceBlankingEndF2, read);
    if (status > 0)
    {
        value = static_cast<unsigned short>(read);
    }
    return status;
}

EKVStatus VLK4UFCWidget::SetSourceVideoBlankingEndF1(unsigned short value)
{
    return WriteField(Field::SourceBlankingEndF1, value);
}

EKVStatus VLK4UFCWidget::GetSourceVideoBlankingEndF1(unsigned short& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::SourceBlankingEndF1, read);
    if (status > 0)
    {
        value = static_cast<unsigned short>(read);
    }
    return status;
}

// The prefill lines are not part of the raster that SetRaster writes, so they have to be set
// separately when a format needs them.
EKVStatus VLK4UFCWidget::SetSourceVideoPrefillLineF2(unsigned short value)
{
    return WriteField(Field::SourcePrefillF2, value);
}

EKVStatus VLK4UFCWidget::GetSourceVideoPrefillLineF2(unsigned short& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::SourcePrefillF2, read);
    if (status > 0)
    {
        value = static_cast<unsigned short>(read);
    }
    return status;
}

EKVStatus VLK4UFCWidget::SetSourceVideoPrefillLineF1(unsigned short value)
{
    return WriteField(Field::SourcePrefillF1, value);
}

EKVStatus VLK4UFCWidget::GetSourceVideoPrefillLineF1(unsigned short& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::SourcePrefillF1, read);
    if (status > 0)
    {
        value = static_cast<unsigned short>(read);
    }
    return status;
}

// The line at which the block starts to count the second field; it has to lie within the total
// lines.
EKVStatus VLK4UFCWidget::SetSourceVideoFieldIDStartLineF2(unsigned short value)
{
    return WriteField(Field::SourceFieldIDF2, value);
}

EKVStatus VLK4UFCWidget::GetSourceVideoFieldIDStartLineF2(unsigned short& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::SourceFieldIDF2, read);
    if (status > 0)
    {
        value = static_cast<unsigned short>(read);
    }
    return status;
}

EKVStatus VLK4UFCWidget::SetSourceVideoFieldIDStartLineF1(unsigned short value)
{
    return WriteField(Field::SourceFieldIDF1, value);
}

EKVStatus VLK4UFCWidget::GetSourceVideoFieldIDStartLineF1(unsigned short& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::SourceFieldIDF1, read);
    if (status > 0)
    {
        value = static_cast<unsigned short>(read);
    }
    return status;
}

// The destination's registers repeat the source's layout from word 39 on with the same code
// tables, apart from the extra blanking, which only the source has. Values read from one side can
// be written to the other.
EKVStatus VLK4UFCWidget::SetDestinationVideoFieldDominance(VLK4UFCFieldDominance value)
{
    return WriteEnum(Field::DestinationFieldDominance, value, cFieldDominanceCodes);
}

EKVStatus VLK4UFCWidget::GetDestinationVideoFieldDominance(VLK4UFCFieldDominance& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadEnum(Field::DestinationFieldDominance, read, cFieldDominanceCodes);
    if (status > 0)
    {
        value = static_cast<VLK4UFCFieldDominance>(read);
    }
    return status;
}

EKVStatus VLK4UFCWidget::SetDestinationVideoContent(VLK4UFCVideoContent value)
{
    return WriteEnum(Field::DestinationContent, value, cVideoContentCodes);
}

EKVStatus VLK4UFCWidget::GetDestinationVideoContent(VLK4UFCVideoContent& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadEnum(Field::DestinationContent, read, cVideoContentCodes);
    if (status > 0)
    {
        value = static_cast<VLK4UFCVideoContent>(read);
    }
    return status;
}

// Takes the same three scans as the source, independently of it, so a conversion can change the
// scan.
EKVStatus VLK4UFCWidget::SetDestinationVideoScan(VLK4UFCVideoScan value)
{
    return WriteEnum(Field::DestinationScan, value, cVideoScanCodes);
}

EKVStatus VLK4UFCWidget::GetDestinationVideoScan(VLK4UFCVideoScan& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadEnum(Field::DestinationScan, read, cVideoScanCodes);
    if (status > 0)
    {
        value = static_cast<VLK4UFCVideoScan>(read);
    }
    return status;
}

EKVStatus VLK4UFCWidget::SetDestinationVideoHCadence(unsigned char value)
{
    return WriteField(Field::DestinationHCadence, value);
}

EKVStatus VLK4UFCWidget::GetDestinationVideoHCadence(unsigned char& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::DestinationHCadence, read);
    if (status > 0)
    {
        value = static_cast<unsigned char>(read);
    }
    return status;
}

// The destination's format is recognised from this total just as the source's is.
EKVStatus VLK4UFCWidget::SetDestinationVideoTotalHClocks(unsigned short value)
{
    return WriteField(Field::DestinationTotalHClocks, value);
}

EKVStatus VLK4UFCWidget::GetDestinationVideoTotalHClocks(unsigned short& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::DestinationTotalHClocks, read);
    if (status > 0)
    {
        value = static_cast<unsigned short>(read);
    }
    return status;
}

EKVStatus VLK4UFCWidget::SetDestinationVideoActivePixels(unsigned short value)
{
    return WriteField(Field::DestinationActivePixels, value);
}

EKVStatus VLK4UFCWidget::GetDestinationVideoActivePixels(unsigned short& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::DestinationActivePixels, read);
    if (status > 0)
    {
        value = static_cast<unsigned short>(read);
    }
    return status;
}

EKVStatus VLK4UFCWidget::SetDestinationVideoTotalLines(unsigned short value)
{
    return WriteField(Field::DestinationTotalLines, value);
}

EKVStatus VLK4UFCWidget::GetDestinationVideoTotalLines(unsigned short& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::DestinationTotalLines, read);
    if (status > 0)
    {
        value = static_cast<unsigned short>(read);
    }
    return status;
}

// Height of one frame, also when the total lines cover two.
EKVStatus VLK4UFCWidget::SetDestinationVideoActiveLines(unsigned short value)
{
    return WriteField(Field::DestinationActiveLines, value);
}

EKVStatus VLK4UFCWidget::GetDestinationVideoActiveLines(unsigned short& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::DestinationActiveLines, read);
    if (status > 0)
    {
        value = static_cast<unsigned short>(read);
    }
    return status;
}

EKVStatus VLK4UFCWidget::SetDestinationVideoBlankingStartF2(unsigned short value)
{
    return WriteField(Field::DestinationBlankingStartF2, value);
}

EKVStatus VLK4UFCWidget::GetDestinationVideoBlankingStartF2(unsigned short& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::DestinationBlankingStartF2, read);
    if (status > 0)
    {
        value = static_cast<unsigned short>(read);
    }
    return status;
}

EKVStatus VLK4UFCWidget::SetDestinationVideoBlankingStartF1(unsigned short value)
{
    return WriteField(Field::DestinationBlankingStartF1, value);
}

EKVStatus VLK4UFCWidget::GetDestinationVideoBlankingStartF1(unsigned short& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::DestinationBlankingStartF1, read);
    if (status > 0)
    {
        value = static_cast<unsigned short>(read);
    }
    return status;
}

// Blanking end is the last blanked line: SetRaster computes it as the first active line minus 1.
EKVStatus VLK4UFCWidget::SetDestinationVideoBlankingEndF2(unsigned short value)
{
    return WriteField(Field::DestinationBlankingEndF2, value);
}

EKVStatus VLK4UFCWidget::GetDestinationVideoBlankingEndF2(unsigned short& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::DestinationBlankingEndF2, read);
    if (status > 0)
    {
        value = static_cast<unsigned short>(read);
    }
    return status;
}

EKVStatus VLK4UFCWidget::SetDestinationVideoBlankingEndF1(unsigned short value)
{
    return WriteField(Field::DestinationBlankingEndF1, value);
}

EKVStatus VLK4UFCWidget::GetDestinationVideoBlankingEndF1(unsigned short& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::DestinationBlankingEndF1, read);
    if (status > 0)
    {
        value = static_cast<unsigned short>(read);
    }
    return status;
}

EKVStatus VLK4UFCWidget::SetDestinationVideoPrefillLineF2(unsigned short value)
{
    return WriteField(Field::DestinationPrefillF2, value);
}

EKVStatus VLK4UFCWidget::GetDestinationVideoPrefillLineF2(unsigned short& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::DestinationPrefillF2, read);
    if (status > 0)
    {
        value = static_cast<unsigned short>(read);
    }
    return status;
}

EKVStatus VLK4UFCWidget::SetDestinationVideoPrefillLineF1(unsigned short value)
{
    return WriteField(Field::DestinationPrefillF1, value);
}

EKVStatus VLK4UFCWidget::GetDestinationVideoPrefillLineF1(unsigned short& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::DestinationPrefillF1, read);
    if (status > 0)
    {
        value = static_cast<unsigned short>(read);
    }
    return status;
}

EKVStatus VLK4UFCWidget::SetDestinationVideoFieldIDStartLineF2(unsigned short value)
{
    return WriteField(Field::DestinationFieldIDF2, value);
}

EKVStatus VLK4UFCWidget::GetDestinationVideoFieldIDStartLineF2(unsigned short& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::DestinationFieldIDF2, read);
    if (status > 0)
    {
        value = static_cast<unsigned short>(read);
    }
    return status;
}

EKVStatus VLK4UFCWidget::SetDestinationVideoFieldIDStartLineF1(unsigned short value)
{
    return WriteField(Field::DestinationFieldIDF1, value);
}

EKVStatus VLK4UFCWidget::GetDestinationVideoFieldIDStartLineF1(unsigned short& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::DestinationFieldIDF1, read);
    if (status > 0)
    {
        value = static_cast<unsigned short>(read);
    }
    return status;
}

// Goes to whichever coefficient the address register points at, so an address has to be set
// beforehand. Coefficients are rounded to the nearest 1/65536.
EKVStatus VLK4UFCWidget::SetFilterCoefficientData(double value)
{
    return SetFilterCoefficientData(ConvertFloatToInt_s15p16(value, true));
}

EKVStatus VLK4UFCWidget::SetFilterCoefficientData(int value)
{
    return WriteField(Field::FilterCoefficientData, static_cast<unsigned>(value));
}

EKVStatus VLK4UFCWidget::GetFilterCoefficientData(double& value)
{
    int raw = 0;
    const EKVStatus status = GetFilterCoefficientData(raw);
    value = ConvertInt_s15p16ToFloat(raw);
    return status;
}

// Reads the coefficient at the current address; GetFilterCoefficient sets the address and then
// calls this.
EKVStatus VLK4UFCWidget::GetFilterCoefficientData(int& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::FilterCoefficientData, read);
    if (status > 0)
    {
        value = static_cast<int>(read);
    }
    return status;
}

// The buffer indexes and frame numbers are five-bit status values that the hardware moves on by
// itself, so two getters called in turn can see different moments.
EKVStatus VLK4UFCWidget::GetUFC_CurrentWriteFieldIndex(unsigned char& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::WriteFieldIndex, read);
    if (status > 0)
    {
        value = static_cast<unsigned char>(read);
    }
    return status;
}

EKVStatus VLK4UFCWidget::GetUFC_CurrentReadFieldIndex(unsigned char& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::ReadFieldIndex, read);
    if (status > 0)
    {
        value = static_cast<unsigned char>(read);
    }
    return status;
}

EKVStatus VLK4UFCWidget::GetUFC_MaxVBuffFieldIndex(unsigned char& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::MaxFieldIndex, read);
    if (status > 0)
    {
        value = static_cast<unsigned char>(read);
    }
    return status;
}

// Stays an unsigned 0 or 1 instead of becoming a field enumeration, and takes the direct path past
// the code tables.
EKVStatus VLK4UFCWidget::GetUFC_SourceFieldID(unsigned& value)
{
    return ReadFieldDirect(Field::SourceFieldID, value);
}

EKVStatus VLK4UFCWidget::GetUFC_DestinationFieldID(unsigned& value)
{
    return ReadFieldDirect(Field::DestinationFieldID, value);
}

EKVStatus VLK4UFCWidget::GetUIFreezeStatus(unsigned& value)
{
    return ReadFieldDirect(Field::UIFreezeStatus, value);
}

EKVStatus VLK4UFCWidget::GetBadVideoFreezeStatus(unsigned& value)
{
    return ReadFieldDirect(Field::BadVideoFreezeStatus, value);
}

EKVStatus VLK4UFCWidget::GetCurrentReadFrameIndex(unsigned char& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::CurrentReadFrame, read);
    if (status > 0)
    {
        value = static_cast<unsigned char>(read);
    }
    return status;
}

EKVStatus VLK4UFCWidget::GetPreviousReadFrameIndex(unsigned char& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::PreviousReadFrame, read);
    if (status > 0)
    {
        value = static_cast<unsigned char>(read);
    }
    return status;
}

EKVStatus VLK4UFCWidget::GetCurrentWriteFrameIndex(unsigned char& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::CurrentWriteFrame, read);
    if (status > 0)
    {
        value = static_cast<unsigned char>(read);
    }
    return status;
}

EKVStatus VLK4UFCWidget::GetPreviousWriteFrameIndex(unsigned char& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::PreviousWriteFrame, read);
    if (status > 0)
    {
        value = static_cast<unsigned char>(read);
    }
    return status;
}

// Bits 0 to 14 of the delay word; bit 15 tells through GetVideoDelayMeasureCoasting whether the
// measurement is coasting. The two are separate reads of the same word.
EKVStatus VLK4UFCWidget::GetMeasuredVideoDelay(unsigned& value)
{
    return ReadFieldDirect(Field::MeasuredDelay, value);
}

EKVStatus VLK4UFCWidget::GetVideoDelayMeasureCoasting(unsigned& value)
{
    return ReadFieldDirect(Field::DelayCoasting, value);
}

// Shares its word with the measured delay and the mode. The field is 12 bits wide and the value is
// not checked.
EKVStatus VLK4UFCWidget::SetVideoDelayMeasureOffset(unsigned value)
{
    return WriteField(Field::DelayOffset, value);
}

EKVStatus VLK4UFCWidget::GetVideoDelayMeasureOffset(unsigned& value)
{
    return ReadField(Field::DelayOffset, value);
}

// Sets a mode already decided on; the overload that takes two configurations chooses one from
// their rates and finishes with this call.
EKVStatus VLK4UFCWidget::SetVideoDelayMeasureMode(VLK4UFCVideoDelayMeasureMode value)
{
    return WriteEnum(Field::DelayMeasureMode, value, cVideoDelayMeasureModeCodes);
}

EKVStatus VLK4UFCWidget::GetVideoDelayMeasureMode(VLK4UFCVideoDelayMeasureMode& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadEnum(Field::DelayMeasureMode, read, cVideoDelayMeasureModeCodes);
    if (status > 0)
    {
        value = static_cast<VLK4UFCVideoDelayMeasureMode>(read);
    }
    return status;
}

EKVStatus VLK4UFCWidget::SetCaptionDownconvertEnable(bool value)
{
    return WriteField(Field::CaptionEnable, value ? 1u : 0u);
}

EKVStatus VLK4UFCWidget::GetCaptionDownconvertEnable(bool& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::CaptionEnable, read);
    if (status > 0)
    {
        value = read == 1;
    }
    return status;
}

// Independent of the enable bit: the level can be set while caption conversion is off.
EKVStatus VLK4UFCWidget::SetCaptionDownconvertSetupLevel(VLK4UFCCaptionDownconvertSetup value)
{
    return WriteEnum(Field::CaptionSetupLevel, value, cCaptionDownconvertSetupCodes);
}

EKVStatus VLK4UFCWidget::GetCaptionDownconvertSetupLevel(VLK4UFCCaptionDownconvertSetup& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadEnum(Field::CaptionSetupLevel, read, cCaptionDownconvertSetupCodes);
    if (status > 0)
    {
        value = static_cast<VLK4UFCCaptionDownconvertSetup>(read);
    }
    return status;
}

EKVStatus VLK4UFCWidget::GetCaptionDownconvertInputDataPresent(bool& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::CaptionDataPresent, read);
    if (status > 0)
    {
        value = read == 1;
    }
    return status;
}

EKVStatus VLK4UFCWidget::GetCaptionDownconvertHardwarePresent(bool& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::CaptionHardwarePresent, read);
    if (status > 0)
    {
        value = read == 1;
    }
    return status;
}

// The whole 32-bit word is written and read unaltered.
EKVStatus VLK4UFCWidget::SetUFC_DebugRegister(unsigned value)
{
    return WriteField(Field::Debug, value);
}

EKVStatus VLK4UFCWidget::GetUFC_DebugRegister(unsigned& value)
{
    return ReadField(Field::Debug, value);
}

// Takes the raw input code. SetVideoSource is the way in for callers who have a video source,
// since it translates the source first.
EKVStatus VLK4UFCWidget::SetUFC_InputSelect(unsigned char value)
{
    return WriteField(Field::InputSelect, value);
}

EKVStatus VLK4UFCWidget::GetUFC_InputSelect(unsigned char& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(Field::InputSelect, read);
    if (status > 0)
    {
        value = static_cast<unsigned char>(read);
    }
    return status;
}

// Writes the six coefficients that have registers, through a table that pairs each setter with its
// row and column. It stops at the first that does not return plain success, which leaves the
// earlier ones changed and the remembered preset at 0.
EKVStatus VLK4UFCWidget::SetCSC(VLK4CSCMatrix& matrix)
{
    using Setter = EKVStatus (VLK4UFCWidget::*)(double);
    struct Step
    {
        // A member pointer with a double argument, so the table picks the double overload of each
        // setter.
        Setter set;
        int row;
        int column;
    };
    // Column 0 is left out because the block has no register for it: it acts as 1 for the first
    // row and 0 for the others, as GetCSC fills in.
    const Step steps[] = {
        {&VLK4UFCWidget::SetCSC_Y_Cb_Coefficient, 0, 1},  {&VLK4UFCWidget::SetCSC_Y_Cr_Coefficient, 0, 2},
        {&VLK4UFCWidget::SetCSC_Cb_Cb_Coefficient, 1, 1}, {&VLK4UFCWidget::SetCSC_Cb_Cr_Coefficient, 1, 2},
        {&VLK4UFCWidget::SetCSC_Cr_Cb_Coefficient, 2, 1}, {&VLK4UFCWidget::SetCSC_Cr_Cr_Coefficient, 2, 2},
    };
    for (const Step& step : steps)
    {
        const EKVStatus status = (this->*step.set)(matrix.mCoef[step.row][step.column]);
        if (status != EKV_STATUS_SUCCESS)
        {
            return status;
        }
    }
    // Has to come after the loop, since each setter above clears the preset. The value is only
    // remembered here, not written to a register.
    mCSCPreset = static_cast<int>(matrix.mPreset);
    return EKV_STATUS_SUCCESS;
}

// Rebuilds a full matrix from six registers and fixed parts. The matrix is filled as it goes, so
// after a failure the earlier entries are already overwritten.
EKVStatus VLK4UFCWidget::GetCSC(VLK4CSCMatrix& matrix)
{
    using Getter = EKVStatus (VLK4UFCWidget::*)(double&);
    struct Step
    {
        Getter get;
        int row;
        int column;
    };
    const Step steps[] = {
        {&VLK4UFCWidget::GetCSC_Y_Cb_Coefficient, 0, 1},  {&VLK4UFCWidget::GetCSC_Y_Cr_Coefficient, 0, 2},
        {&VLK4UFCWidget::GetCSC_Cb_Cb_Coefficient, 1, 1}, {&VLK4UFCWidget::GetCSC_Cb_Cr_Coefficient, 1, 2},
        {&VLK4UFCWidget::GetCSC_Cr_Cb_Coefficient, 2, 1}, {&VLK4UFCWidget::GetCSC_Cr_Cr_Coefficient, 2, 2},
    };
    matrix.SetPreOffsets(0, 0, 0);
    for (const Step& step : steps)
    {
        // Each row has two entries in the table; testing for column 1 makes the fixed first column
        // be filled once per row.
        if (step.column == 1)
        {
            matrix.mCoef[step.row][0] = step.row == 0 ? 1.0 : 0.0;
        }
        const EKVStatus status = (this->*step.get)(matrix.mCoef[step.row][step.column]);
        if (status != EKV_STATUS_SUCCESS)
        {
            return status;
        }
    }
    matrix.SetPostOffsets(0, 0, 0);
    // Comes from this object's memory, so it is 0 unless the last change of the coefficients was a
    // complete SetCSC through the same widget.
    matrix.mPreset = static_cast<VLK4CSCMatrix_Preset>(mCSCPreset);
    return EKV_STATUS_SUCCESS;
}

// The map translates for this block's bus, as the same source can have different codes on
// different buses. Without a mapping the selection in the hardware stays as it was.
EKVStatus VLK4UFCWidget::SetVideoSource(VLK4VideoSource source)
{
    uint32_t code = 0;
    const EKVStatus status = mpVideoSourceMap->MapVideoSource(source, mBus, code);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    // The input field is eight bits wide, so only the low byte of the code is used.
    return SetUFC_InputSelect(static_cast<unsigned char>(code & 0xFFu));
}

EKVStatus VLK4UFCWidget::GetVideoSource(VLK4VideoSource& source)
{
    unsigned char code = 0;
    EKVStatus status = GetUFC_InputSelect(code);
    if (status < 1)
    {
        return status;
    }
    // The lookup works on a local, so a code that the map does not know leaves the caller's source
    // unchanged.
    VLK4VideoSource mapped = VLK4_VideoSource_Unused;
    status = mpVideoSourceMap->MapVideoSource(static_cast<uint32_t>(code), mapped);
    if (status == EKV_STATUS_SUCCESS)
    {
        source = mapped;
    }
    return status;
}

// Packs the three parts into one word. Vertical processor, row 48, coefficient 2 gives 1 << 16, 48
// << 8 and 2, that is 0x13002.
EKVStatus VLK4UFCWidget::SetFilterCoefficientAddress(VLK4UFCVideoProcessor processor, unsigned char filter,
                                                     unsigned char coefficient)
{
    // Checked before packing because a part that is too large would run into the bits of the next
    // and address another row or processor.
    if ((processor != VLK4_UFC_VideoProcessor_Horizontal && processor != VLK4_UFC_VideoProcessor_Vertical) ||
        filter > cLastFilter || coefficient > cLastCoefficient)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    const unsigned address = ((processor - 1u) << 16) | (static_cast<unsigned>(filter) << 8) | coefficient;
    return WriteField(Field::FilterCoefficientAddress, address);
}

EKVStatus VLK4UFCWidget::GetFilterCoefficientAddress(VLK4UFCVideoProcessor& processor, unsigned char& filter,
                                                     unsigned char& coefficient)
{
    unsigned address = 0;
    const EKVStatus status = ReadField(Field::FilterCoefficientAddress, address);
    if (status > 0)
    {
        // Reverses the packing; adding 1 to the single processor bit gives back an enumerator in
        // both cases.
        processor = static_cast<VLK4UFCVideoProcessor>(((address >> 16) & 1u) + 1u);
        filter = static_cast<unsigned char>((address >> 8) & 0x3Fu);
        coefficient = static_cast<unsigned char>(address & 0xFu);
    }
    return status;
}

EKVStatus VLK4UFCWidget::SetFilterCoefficient(VLK4UFCVideoProcessor processor, unsigned char filter,
                                              unsigned char coefficient, double value)
{
    return SetFilterCoefficient(processor, filter, coefficient, ConvertFloatToInt_s15p16(value, true));
}

// Access to the RAM takes two steps: the address, then the data. The pair has to stay together,
// because another change of the address in between would put the value into a different
// coefficient.
EKVStatus VLK4UFCWidget::SetFilterCoefficient(VLK4UFCVideoProcessor processor, unsigned char filter,
                                              unsigned char coefficient, int value)
{
    const EKVStatus status = SetFilterCoefficientAddress(processor, filter, coefficient);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    return SetFilterCoefficientData(value);
}

// Reading also moves the address register, so a sequence of data writes begun earlier cannot be
// continued after it.
EKVStatus VLK4UFCWidget::GetFilterCoefficient(VLK4UFCVideoProcessor processor, unsigned char filter,
                                              unsigned char coefficient, double& value)
{
    const EKVStatus status = SetFilterCoefficientAddress(processor, filter, coefficient);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    return GetFilterCoefficientData(value);
}

EKVStatus VLK4UFCWidget::GetFilterCoefficient(VLK4UFCVideoProcessor processor, unsigned char filter,
                                              unsigned char coefficient, int& value)
{
    const EKVStatus status = SetFilterCoefficientAddress(processor, filter, coefficient);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    return GetFilterCoefficientData(value);
}

// Sets the address once and then writes the data one after another, so it relies on the block
// stepping to the next coefficient after each data write. Another address or coefficient access in
// the middle would break the run.
EKVStatus VLK4UFCWidget::WriteCoefficients(VLK4UFCVideoProcessor processor, unsigned filter,
                                           unsigned firstCoefficient, const double* coefficients,
                                           unsigned count)
{
    EKVStatus status = SetFilterCoefficientAddress(processor, static_cast<unsigned char>(filter),
                                                   static_cast<unsigned char>(firstCoefficient));
    // The loop condition carries the status: a failed address means no data is written, and a
    // failed write ends the run there, with the row partly loaded.
    for (unsigned i = 0; i < count && status == EKV_STATUS_SUCCESS; ++i)
    {
        status = SetFilterCoefficientData(coefficients[i]);
    }
    return status;
}

// Loads one phase, with filter being the phase number 0 to 15. Bank and row are checked before the
// pointer, so a bad row is reported as out of range even when the pointer is null.
EKVStatus VLK4UFCWidget::LoadUpscaleInterpolatorFilter(VLK4UFCVideoProcessor processor,
                                                       VLK4UFCRAMCoefficientBank bank, unsigned char filter,
                                                       const double* coefficients)
{
    if (!IsBank(bank) || filter >= cFirstDownscaleFilter)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    if (coefficients == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    return WriteCoefficients(processor, BankFilter(bank, filter), cUpscaleFirstCoefficient, coefficients,
                             cUpscaleTaps);
}

// Expects 16 phases of 14 taps in one block, phase after phase, 224 values in all. Loading stops
// at the first phase that fails.
EKVStatus VLK4UFCWidget::LoadUpscaleInterpolator(VLK4UFCVideoProcessor processor,
                                                 VLK4UFCRAMCoefficientBank bank, const double* coefficients)
{
    EKVStatus status = EKV_STATUS_SUCCESS;
    for (unsigned f = 0; f < cPhases && status == EKV_STATUS_SUCCESS; ++f)
    {
        // A null pointer is passed on as null rather than moved forward, so the first call can
        // report it. Otherwise phase 3 starts at value 42.
        status = LoadUpscaleInterpolatorFilter(processor, bank, static_cast<unsigned char>(f),
                                               coefficients == nullptr ? nullptr
                                                                       : coefficients + f * cUpscaleTaps);
    }
    return status;
}

EKVStatus VLK4UFCWidget::LoadUpscaleInterpolator(VLK4UFCVideoProcessor processor,
                                                 VLK4UFCRAMCoefficientBank bank,
                                                 VLK4UFCInterpolator* interpolator)
{
    if (interpolator == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    unsigned taps = 0;
    unsigned phases = 0;
    double* coefficients = nullptr;
    // The shape is compared with the RAM's layout because the loop below trusts it: fewer taps or
    // phases would make it read past the end of the interpolator's array. A failed query and a
    // wrong shape give the same status.
    if (interpolator->GetCoefficients(taps, phases, coefficients) != EKV_STATUS_SUCCESS ||
        taps != cUpscaleTaps || phases != cPhases || coefficients == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    return LoadUpscaleInterpolator(processor, bank, static_cast<const double*>(coefficients));
}

// The row is numbered within the bank, 16 to 31, not by phase from 0. Only positions 12 to 15 are
// written, which leaves the decimation taps in the same row intact.
EKVStatus VLK4UFCWidget::LoadDownscaleInterpolatorFilter(VLK4UFCVideoProcessor processor,
                                                         VLK4UFCRAMCoefficientBank bank, unsigned char filter,
                                                         const double* coefficients)
{
    if (!IsBank(bank) || filter < cFirstDownscaleFilter || filter > cLastDownscaleFilter)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    if (coefficients == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    return WriteCoefficients(processor, BankFilter(bank, filter), cDownscaleFirstCoefficient, coefficients,
                             cDownscaleTaps);
}

EKVStatus VLK4UFCWidget::LoadDownscaleInterpolator(VLK4UFCVideoProcessor processor,
                                                   VLK4UFCRAMCoefficientBank bank, const double* coefficients)
{
    EKVStatus status = EKV_STATUS_SUCCESS;
    for (unsigned f = cFirstDownscaleFilter; f <= cLastDownscaleFilter && status == EKV_STATUS_SUCCESS; ++f)
    {
        // Data begins at phase 0 while rows begin at 16, hence the subtraction: row 18 takes the
        // four values from index 8.
        status = LoadDownscaleInterpolatorFilter(
            processor, bank, static_cast<unsigned char>(f),
            coefficients == nullptr ? nullptr : coefficients + (f - cFirstDownscaleFilter) * cDownscaleTaps);
    }
    return status;
}

EKVStatus VLK4UFCWidget::LoadDownscaleInterpolator(VLK4UFCVideoProcessor processor,
                                                   VLK4UFCRAMCoefficientBank bank,
                                                   VLK4UFCInterpolator* interpolator)
{
    if (interpolator == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    unsigned taps = 0;
    unsigned phases = 0;
    double* coefficients = nullptr;
    // Same test as for the upscale interpolator but for four taps; an interpolator made for
    // upscaling is refused here.
    if (interpolator->GetCoefficients(taps, phases, coefficients) != EKV_STATUS_SUCCESS ||
        taps != cDownscaleTaps || phases != cPhases || coefficients == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    return LoadDownscaleInterpolator(processor, bank, static_cast<const double*>(coefficients));
}

// Takes the first ten taps of a filter and puts them at positions 2 to 11. The array has to hold
// at least ten values.
EKVStatus VLK4UFCWidget::LoadDownscaleDecimationFilter(VLK4UFCVideoProcessor processor,
                                                       VLK4UFCRAMCoefficientBank bank, unsigned char filter,
                                                       const double* coefficients)
{
    if (!IsBank(bank) || filter < cFirstDownscaleFilter || filter > cLastDownscaleFilter)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    if (coefficients == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    return WriteCoefficients(processor, BankFilter(bank, filter), cDecimationFirstCoefficient, coefficients,
                             cStoredDecimationTaps);
}

// Unlike the interpolator overloads it hands back the filter's own status when the coefficients
// cannot be had, and reports a wrong length as out of range.
EKVStatus VLK4UFCWidget::LoadDownscaleDecimationFilter(VLK4UFCVideoProcessor processor,
                                                       VLK4UFCRAMCoefficientBank bank, unsigned char filter,
                                                       VLK4UFCFilter* decimation)
{
    if (decimation == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    unsigned count = 0;
    double* coefficients = nullptr;
    const EKVStatus status = decimation->GetCoefficients(count, coefficients);
    if (status < 1)
    {
        return status;
    }
    // Ten taps are stored, yet the full length is required: only in a 19-tap filter is the tenth
    // tap the centre.
    if (count != cDecimationTaps)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    return LoadDownscaleDecimationFilter(processor, bank, filter, static_cast<const double*>(coefficients));
}

// Only remembers the type; the RAM stays as it is. InitUFCFilters has to run afterwards, or the
// rows that SelectForScale picks will hold filters of the previous type. The type is not checked
// here, and an unknown one is refused when a downscale filter is selected.
EKVStatus VLK4UFCWidget::SetFilterCoefsType(VLK4UFCFilterCoefsType type)
{
    mFilterCoefsType = type;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCWidget::GetFilterCoefsType(VLK4UFCFilterCoefsType& type)
{
    type = mFilterCoefsType;
    return EKV_STATUS_SUCCESS;
}

// Fills both banks for both processors: upscale rows first, then decimation taps, then the
// downscale interpolator. It stops at the first load that fails, leaving the rows before it
// already replaced.
EKVStatus VLK4UFCWidget::InitUFCFilters()
{
    VLK4UFCFilterCoefficientMemoryType memory = VLK4_UFC_FilterCoefficientMemoryType_ROM;
    // With ROM coefficients there is nothing to load, which counts as success. A memory type that
    // cannot be read is treated the same way.
    if (GetFilterCoefficientMemoryType(memory) < 1 || memory != VLK4_UFC_FilterCoefficientMemoryType_RAM)
    {
        return EKV_STATUS_SUCCESS;
    }
    VLK4UFCRAMCoefficientBank hBank = VLK4_UFC_RAMCoefficientBank_BankA;
    VLK4UFCRAMCoefficientBank vBank = VLK4_UFC_RAMCoefficientBank_BankA;
    // The active banks are read before anything is loaded, so a failure here leaves the RAM
    // untouched.
    EKVStatus status = GetActiveHFilterCoefBank(hBank);
    if (status < 1)
    {
        return status;
    }
    status = GetActiveVFilterCoefBank(vBank);
    if (status < 1)
    {
        return status;
    }
    constexpr VLK4UFCVideoProcessor h = VLK4_UFC_VideoProcessor_Horizontal;
    constexpr VLK4UFCVideoProcessor v = VLK4_UFC_VideoProcessor_Vertical;
    constexpr VLK4UFCRAMCoefficientBank a = VLK4_UFC_RAMCoefficientBank_BankA;
    constexpr VLK4UFCRAMCoefficientBank b = VLK4_UFC_RAMCoefficientBank_BankB;

    // Full-band interpolator, created once and loaded into three places below.
    VLK4UFCInterpolator full;
    status = full.CreateWindowedSincInterpolator(1.0, cUpscaleTaps, cPhases,
                                                 VLK4_UFC_InterpolatorWindowType_Kaiser, cInterpolatorBeta);
    if (status < 1)
    {
        return status;
    }
    // Vertical bank B is absent on purpose: it gets the softer interpolator, and SelectForScale
    // counts on finding the full-band one in vertical bank A.
    const std::pair<VLK4UFCVideoProcessor, VLK4UFCRAMCoefficientBank> fullTargets[] = {
        {h, a}, {h, b}, {v, a}};
    for (const auto& target : fullTargets)
    {
        status = LoadUpscaleInterpolator(target.first, target.second, &full);
        if (status < 1)
        {
            return status;
        }
    }
    VLK4UFCInterpolator soft;
    status = soft.CreateWindowedSincInterpolator(cSoftInterpolatorCutoff, cUpscaleTaps, cPhases,
                                                 VLK4_UFC_InterpolatorWindowType_Kaiser, cInterpolatorBeta);
    if (status < 1)
    {
        return status;
    }
    status = LoadUpscaleInterpolator(v, b, &soft);
    if (status < 1)
    {
        return status;
    }
    // The two designed types take the windowed-sinc sets as well. They give the rows usable
    // contents until SelectForScale designs a filter for a particular scale.
    status = mFilterCoefsType == VLK4_UFC_FilterCoefsType_Fixed
                 ? InitDownscaleDecimationFiltersWithOriginalUDCFilters()
                 : InitDownscaleDecimationFilters();
    if (status < 1)
    {
        return status;
    }
    // A single four-tap interpolator serves the downscale rows of both processors and banks. It
    // goes to the last four positions of each row, behind the decimation taps just loaded.
    VLK4UFCInterpolator catmullRom(VLK4_UFC_DownscaleInterpolatorCoefs_CatmullRom, cDownscaleTaps, cPhases);
    const std::pair<VLK4UFCVideoProcessor, VLK4UFCRAMCoefficientBank> downTargets[] = {
        {h, a}, {h, b}, {v, a}, {v, b}};
    for (const auto& target : downTargets)
    {
        status = LoadDownscaleInterpolator(target.first, target.second, &catmullRom);
        if (status < 1)
        {
            return status;
        }
    }
    // The loads address rows of either bank directly and do not switch banks; these writes
    // reinstate the selection read at the start.
    SetActiveHFilterCoefBank(hBank);
    SetActiveVFilterCoefBank(vBank);
    return status;
}

// Spreads 32 cutoffs over the two banks, the same for both processors: bank A from 1.0 down to
// 0.53125, bank B from 0.5 down to 0.03125. SelectForScale depends on this order when it turns a
// scale into a row.
EKVStatus VLK4UFCWidget::InitDownscaleDecimationFilters()
{
    VLK4UFCFilter filter;
    for (unsigned i = 0; i < cPhases; ++i)
    {
        // For i = 4 the cutoff is 1.0 - 4/32 = 0.875 and the filter goes to row 20 of bank A. The
        // one filter object is redesigned on each pass.
        filter.CreateWindowedSincLowPassFilter(1.0 - i * cCutoffStep, cDecimationTaps,
                                               VLK4_UFC_DownscaleFilterWindowType_Kaiser, cDecimationBeta);
        const unsigned char number = static_cast<unsigned char>(cFirstDownscaleFilter + i);
        EKVStatus status = LoadDownscaleDecimationFilter(VLK4_UFC_VideoProcessor_Horizontal,
                                                         VLK4_UFC_RAMCoefficientBank_BankA, number, &filter);
        if (status < 1)
        {
            return status;
        }
        status = LoadDownscaleDecimationFilter(VLK4_UFC_VideoProcessor_Vertical,
                                               VLK4_UFC_RAMCoefficientBank_BankA, number, &filter);
        if (status < 1)
        {
            return status;
        }
        if (status != EKV_STATUS_SUCCESS)
        {
            break;
        }
    }
    for (unsigned j = 0; j < cPhases; ++j)
    {
        // Continues where bank A ended: j = 0 gives 0.5 for row 16 and j = 15 gives 0.03125 for
        // row 31.
        filter.CreateWindowedSincLowPassFilter(0.5 - j * cCutoffStep, cDecimationTaps,
                                               VLK4_UFC_DownscaleFilterWindowType_Kaiser, cDecimationBeta);
        const unsigned char number = static_cast<unsigned char>(cFirstDownscaleFilter + j);
        EKVStatus status = LoadDownscaleDecimationFilter(VLK4_UFC_VideoProcessor_Horizontal,
                                                         VLK4_UFC_RAMCoefficientBank_BankB, number, &filter);
        if (status < 1)
        {
            return status;
        }
        status = LoadDownscaleDecimationFilter(VLK4_UFC_VideoProcessor_Vertical,
                                               VLK4_UFC_RAMCoefficientBank_BankB, number, &filter);
        if (status != EKV_STATUS_SUCCESS)
        {
            return status;
        }
    }
    return EKV_STATUS_SUCCESS;
}

// Loads the fixed filters, built from a type number instead of a cutoff. The rows are listed first
// and then loaded in one loop, and they have to match the row numbers in the two fixed threshold
// tables.
EKVStatus VLK4UFCWidget::InitDownscaleDecimationFiltersWithOriginalUDCFilters()
{
    // One row to fill: which processor, which row within a bank, and which built-in filter.
    struct Load
    {
        VLK4UFCVideoProcessor processor;
        unsigned filter;
        VLK4UFCDownscaleFilterType type;
    };
    std::vector<Load> loads;
    // Eight horizontal filters go to rows 16 to 23 with types 1 to 8, so the types must stay
    // consecutive and in this order.
    for (unsigned k = 0; k < 8; ++k)
    {
        loads.push_back({VLK4_UFC_VideoProcessor_Horizontal, cFirstDownscaleFilter + k,
                         static_cast<VLK4UFCDownscaleFilterType>(1 + k)});
    }
    // The vertical unity filter is added by itself because its type does not directly precede the
    // run below by arithmetic that the loop uses.
    loads.push_back(
        {VLK4_UFC_VideoProcessor_Vertical, cFirstDownscaleFilter, VLK4_UFC_DownscaleFilterCoefs_Unity});
    // Fourteen vertical filters fill rows 17 to 30, counting types up from V0p75. Row 31 gets no
    // fixed filter, and no vertical threshold selects it.
    for (unsigned k = 0; k < 14; ++k)
    {
        loads.push_back({VLK4_UFC_VideoProcessor_Vertical, cFirstDownscaleFilter + 1 + k,
                         static_cast<VLK4UFCDownscaleFilterType>(VLK4_UFC_DownscaleFilterCoefs_V0p75 + k)});
    }
    EKVStatus status = EKV_STATUS_SUCCESS;
    for (const Load& load : loads)
    {
        VLK4UFCFilter filter(load.type);
        // Both banks get the same filter, because the fixed choice for downscaling sets a row but
        // never a bank.
        for (VLK4UFCRAMCoefficientBank bank :
             {VLK4_UFC_RAMCoefficientBank_BankA, VLK4_UFC_RAMCoefficientBank_BankB})
        {
            status = LoadDownscaleDecimationFilter(load.processor, bank,
                                                   static_cast<unsigned char>(load.filter), &filter);
            if (status < 1)
            {
                return status;
            }
        }
    }
    return status;
}

// Turns a scale into a filter for one processor: depending on the type it looks up a row, computes
// one, or designs a filter and loads it. Bank switches come before the final row write, and a load
// always comes before the switch to the bank it filled.
EKVStatus VLK4UFCWidget::SelectForScale(VLK4UFCVideoProcessor processor, VLK4UFCProcessingMode mode,
                                        double scale)
{
    const bool horizontal = processor == VLK4_UFC_VideoProcessor_Horizontal;
    // The lambdas hide which processor's bank register is meant, so the selection below is written
    // once for both directions.
    auto getBank = [this, horizontal](VLK4UFCRAMCoefficientBank& bank)
    { return horizontal ? GetActiveHFilterCoefBank(bank) : GetActiveVFilterCoefBank(bank); };
    auto setBank = [this, horizontal](VLK4UFCRAMCoefficientBank bank)
    { return horizontal ? SetActiveHFilterCoefBank(bank) : SetActiveVFilterCoefBank(bank); };
    auto inactiveBank = [&getBank]()
    {
        // If the read fails the bank is taken to be A, so the answer is then bank B.
        VLK4UFCRAMCoefficientBank active = VLK4_UFC_RAMCoefficientBank_BankA;
        getBank(active);
        return active == VLK4_UFC_RAMCoefficientBank_BankA ? VLK4_UFC_RAMCoefficientBank_BankB
                                                           : VLK4_UFC_RAMCoefficientBank_BankA;
    };

    unsigned select = 0;
    if (mode == VLK4_UFC_ProcessingMode_Downscale)
    {
        // Limited to 0 to 1; NaN counts as 0.
        const double s = scale > 1.0 ? 1.0 : (scale > 0.0 ? scale : 0.0);
        switch (mFilterCoefsType)
        {
        case VLK4_UFC_FilterCoefsType_DesignedDecimation:
        case VLK4_UFC_FilterCoefsType_DesignedDecimationAndInterpolation:
        {
            VLK4UFCFilter filter;
            // The scale itself is the cutoff: shrinking to 0.4 needs a filter that passes 0.4 of
            // the band, to keep what lies above from aliasing.
            filter.CreateWindowedSincLowPassFilter(
                s, cDecimationTaps, VLK4_UFC_DownscaleFilterWindowType_Kaiser, cDecimationBeta);
            // The new filter is loaded into the bank that is not in use, so the picture keeps its
            // present filter until the load is complete. Loading into the active bank would show
            // half-written coefficients.
            const VLK4UFCRAMCoefficientBank target = inactiveBank();
            const EKVStatus status = LoadDownscaleDecimationFilter(
                processor, target, static_cast<unsigned char>(cFirstDownscaleFilter), &filter);
            if (status < 1)
            {
                return status;
            }
            // Reached only after a successful load; on failure the old bank stays active and the
            // row is not changed.
            setBank(target);
            select = cFirstDownscaleFilter;
            break;
        }
        case VLK4_UFC_FilterCoefsType_WindowedSincSets:
        {
            // Rounds the scale to one of 32 steps, 0 for full size: 0.75 gives 8.25 and so step 8,
            // whose cutoff is 1.0 - 8/32 = 0.75. Scale 0 gives 31.5 and so step 31, the last one.
            const unsigned n = static_cast<unsigned>((1.0 - s) * 31.0 + 0.5);
            if (n <= 15)
            {
                // Steps 0 to 15 are bank A's rows 16 to 31, so step 8 selects row 24.
                setBank(VLK4_UFC_RAMCoefficientBank_BankA);
                select = n + cFirstDownscaleFilter;
            }
            else
            {
                // Steps 16 to 31 already include the 16 upscale rows to be skipped, so only the
                // bank offset is added: scale 0.5 gives step 16 and row 48, which is row 16 of
                // bank B with cutoff 0.5.
                setBank(VLK4_UFC_RAMCoefficientBank_BankB);
                select = n + cBankBOffset;
            }
            break;
        }
        case VLK4_UFC_FilterCoefsType_Fixed:
            // The bank is left as it is, which works because the fixed decimation filters are the
            // same in both.
            select = horizontal ? FixedSelect(cHorizontalFixed, s) : FixedSelect(cVerticalFixed, s);
            break;
        default:
            // Reached when the type is none of the four. Nothing has been written by then.
            return EKV_STATUS_OUT_OF_RANGE;
        }
    }
    else if (mode == VLK4_UFC_ProcessingMode_Upscale)
    {
        if (mFilterCoefsType == VLK4_UFC_FilterCoefsType_DesignedDecimationAndInterpolation)
        {
            VLK4UFCInterpolator interpolator;
            // The cutoff follows the scale but is held to the full band: a scale of 2.0 still
            // designs with 1.0.
            interpolator.CreateWindowedSincInterpolator(std::min(scale, 1.0), cUpscaleTaps, cPhases,
                                                        VLK4_UFC_InterpolatorWindowType_Kaiser,
                                                        cInterpolatorBeta);
            const VLK4UFCRAMCoefficientBank target = inactiveBank();
            // Replaces the upscale rows of the inactive bank, 16 phases in all, and the switch
            // follows only if the load succeeds.
            const EKVStatus status = LoadUpscaleInterpolator(processor, target, &interpolator);
            if (status < 1)
            {
                return status;
            }
            setBank(target);
            select = 0;
        }
        else if (horizontal)
        {
            // Both horizontal banks were loaded with the same full-band interpolator, so row 0
            // serves without a look at the bank.
            select = 0;
        }
        else if (mFilterCoefsType == VLK4_UFC_FilterCoefsType_WindowedSincSets)
        {
            // Bank B's interpolator is the softer one loaded for vertical enlargement.
            if (scale > cSoftInterpolatorCutoff)
            {
                // Above 0.75 the full-band interpolator in bank A is kept; exactly 0.75 already
                // goes to the softer one.
                setBank(VLK4_UFC_RAMCoefficientBank_BankA);
                select = 0;
            }
            else
            {
                setBank(VLK4_UFC_RAMCoefficientBank_BankB);
                select = cBankBOffset;
            }
        }
        else if (mFilterCoefsType == VLK4_UFC_FilterCoefsType_Fixed)
        {
            // Bank A has to be chosen explicitly here, since vertical bank B holds the softer
            // interpolator and may still be active from an earlier choice.
            setBank(VLK4_UFC_RAMCoefficientBank_BankA);
            select = 0;
        }
        else
        {
            // The hardware's own rule for the other types: the unity decimation row, banks as they are.
            select = cUnitySelect;
        }
    }
    else
    {
        // A mode that is neither downscale nor upscale, such as the 0 that ReadEnum gives for an
        // unknown code.
        return EKV_STATUS_OUT_OF_RANGE;
    }
    // The row is written last, once its bank has been loaded and switched. Only this write's
    // status is returned for the paths that merely switch banks.
    return horizontal ? SetHFilterSelect(select) : SetVFilterSelect(select);
}

EKVStatus VLK4UFCWidget::SetHFilterSelect(VLK4UFCProcessingMode mode, double scale)
{
    return SelectForScale(VLK4_UFC_VideoProcessor_Horizontal, mode, scale);
}

EKVStatus VLK4UFCWidget::SetVFilterSelect(VLK4UFCProcessingMode mode, double scale)
{
    return SelectForScale(VLK4_UFC_VideoProcessor_Vertical, mode, scale);
}

// Wraps a line number into 1 to count, as lines are numbered from 1. With 1125 lines, 1126 gives
// 1, 1125 stays, 0 gives 1125 and -3 gives 1122.
unsigned short VLK4UFCWidget::ModuloLines(int value, unsigned count)
{
    if (count == 0)
    {
        // Avoids a division by zero and still gives a valid first line.
        return 1;
    }
    // Both operands become signed 64-bit numbers. Mixing the int with the unsigned count would
    // turn a negative line into a huge positive one.
    const long long x = value;
    const long long l = count;
    // Subtracting 1 before the division keeps an exact multiple of the count at the last line
    // instead of 0. For values up to 0 the division truncates towards zero, so one more count is
    // added.
    const long long wrapped = x > 0 ? x - ((x - 1) / l) * l : x - (x / l - 1) * l;
    return static_cast<unsigned short>(wrapped);
}

// The counterpart for positions counted from 0: the result is 0 to count - 1, and a count of 0
// gives 0.
unsigned VLK4UFCWidget::ModuloPos(int value, unsigned count)
{
    if (count == 0)
    {
        return 0;
    }
    const long long x = value;
    const long long c = count;
    if (x >= 0)
    {
        return static_cast<unsigned>(x % c);
    }
    // The % operator would keep the sign of a negative value. With a count of 8, -1 gives 7, -8
    // gives 0 and -9 gives 7.
    return static_cast<unsigned>(x - ((x + 1) / c - 1) * c);
}

unsigned short VLK4UFCWidget::ConvertSmpteLineNumberToUFCLineNumber(unsigned short line,
                                                                    VLK4VideoStandard standard)
{
    // The default stays in place when the loop finds no row for the standard.
    LineNumbering numbering = cOtherNumbering;
    for (const LineNumbering& row : cLineNumbering)
    {
        if (row.standard == standard)
        {
            numbering = row;
        }
    }
    // Narrowed to 16 bits before wrapping, like the lines in SetRaster, so that both treat the
    // same input alike.
    const int16_t shifted = static_cast<int16_t>(static_cast<int>(line) - numbering.offset);
    return ModuloLines(shifted, numbering.total);
}

// Identifies a format from what the raster registers hold. A two-frame cadence has to be passed as
// plain progressive, because any scan other than progressive is taken to the segmented or
// interlaced column.
VLK4VideoFormat VLK4UFCWidget::GetVideoFormat(unsigned short activePixels, unsigned short activeLines,
                                              unsigned short totalHClocks, VLK4UFCVideoScan scan,
                                              VLK4UFCVideoContent content)
{
    for (const RasterFormats& raster : cRasterFormats)
    {
        if (raster.width != activePixels || raster.height != activeLines)
        {
            continue;
        }
        for (unsigned i = 0; i < raster.rowCount; ++i)
        {
            const RasterFormat& row = raster.rows[i];
            if (row.totalHClocks == totalHClocks)
            {
                // Scan is tested before content, so a progressive scan decides by itself and
                // content only separates segmented from interlaced.
                if (scan == VLK4_UFC_VideoScan_Progressive)
                {
                    return row.progressive;
                }
                return content == VLK4_UFC_VideoContent_Progressive ? row.segmented : row.interlaced;
            }
        }
        // The size is known but the total is not listed: 1920 by 1080 with 2200 clocks ends here
        // as 1080p 59.94. Scan and content are not considered in this case.
        return raster.otherwise;
    }
    // No entry has this picture size.
    return VLK4_VideoFormat_Unknown;
}

// Converts a wanted total delay, counted in frames of the single rate, into the frame offset
// register's value. The offset is always stored: when the delay cannot be reached, it is the
// nearest possible one and the status is a failure, so a caller may still use it.
EKVStatus VLK4UFCWidget::GetFrameOffsetForTotal1xFrameDelay(VLK4VideoConfiguration* source,
                                                            bool sourceCadence,
                                                            VLK4VideoConfiguration* destination,
                                                            bool destinationCadence, unsigned char delay,
                                                            unsigned char& offset)
{
    if (source == nullptr || destination == nullptr)
    {
        offset = 0;
        return EKV_STATUS_MISSING;
    }
    const unsigned largest = GetMaxNumFrameOffset();
    VLK4VideoRate sourceRate = VLK4_VideoRate_Unknown;
    VLK4InternalTransport(source).GetVideoFrameRate(sourceRate);
    // A single-rate source counts in whole frames and one frame of delay is there already, so a
    // delay of 3 needs an offset of 2. A delay of 0 cannot be reached.
    if (!IsDoubleRate(sourceRate))
    {
        if (delay == 0)
        {
            offset = 0;
            return EKV_STATUS_FAILED;
        }
        // The limit is one more than the largest offset because of that built-in frame.
        if (delay > largest + 1)
        {
            offset = static_cast<unsigned char>(largest);
            return EKV_STATUS_FAILED;
        }
        offset = static_cast<unsigned char>(delay - 1);
        return EKV_STATUS_SUCCESS;
    }
    VLK4VideoRate destinationRate = VLK4_VideoRate_Unknown;
    VLK4InternalTransport(destination).GetVideoFrameRate(destinationRate);
    // The delay that exists without an offset, in frames of the doubled rate: one, or two with a
    // cadence. The destination's cadence counts when the destination is doubled too, the source's
    // otherwise.
    const int c = IsDoubleRate(destinationRate) ? (destinationCadence ? 2 : 1) : (sourceCadence ? 2 : 1);
    // In frames of the 2x rate; an int, so that long delays clamp instead of wrapping.
    const int frames = 2 * static_cast<int>(delay);
    // Less than the built-in delay was asked for. As frames is even, this happens only for a delay
    // of 0.
    if (frames < c)
    {
        offset = 0;
        return EKV_STATUS_FAILED;
    }
    if (frames - c > static_cast<int>(largest))
    {
        offset = static_cast<unsigned char>(largest);
        return EKV_STATUS_FAILED;
    }
    // For a delay of 3 and no cadence this is 6 - 1 = 5; with a cadence it is 6 - 2 = 4.
    offset = static_cast<unsigned char>(frames - c);
    return EKV_STATUS_SUCCESS;
}

// Chooses how the delay is measured from the relation of the two frame rates and then sets it.
// Both rates have to be readable; otherwise neither the mode nor the register changes.
EKVStatus VLK4UFCWidget::SetVideoDelayMeasureMode(VLK4VideoConfiguration* source,
                                                  VLK4VideoConfiguration* destination,
                                                  VLK4UFCVideoDelayMeasureMode& mode)
{
    if (source == nullptr || destination == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    VLK4VideoRate sourceRate = VLK4_VideoRate_Unknown;
    EKVStatus status = source->GetVideoFrameRate(sourceRate);
    if (status < 1)
    {
        return status;
    }
    VLK4VideoRate destinationRate = VLK4_VideoRate_Unknown;
    status = destination->GetVideoFrameRate(destinationRate);
    if (status < 1)
    {
        return status;
    }
    bool sourceDoubled = false;
    bool destinationDoubled = false;
    const RateFamily from = FamilyOf(sourceRate, sourceDoubled);
    const RateFamily to = FamilyOf(destinationRate, destinationDoubled);
    // The default for rates that do not run in step, such as 25 to 29.97, and for rates of no
    // family: two of those count as unrelated even if they are equal.
    VLK4UFCVideoDelayMeasureMode chosen = VLK4_UFC_VideoDelayMeasureMode_Constant;
    if (from != RateFamily::Other && from == to)
    {
        // Normal covers equal speeds and a doubled source going to a single rate; only a single
        // rate going to a doubled one, as 29.97 to 59.94, takes the other mode.
        if (sourceDoubled || !destinationDoubled)
        {
            chosen = VLK4_UFC_VideoDelayMeasureMode_Normal;
        }
        else
        {
            chosen = VLK4_UFC_VideoDelayMeasureMode_OneXToTwoX;
        }
    }
    // Stored before the register write, so the caller learns the choice even if that write fails.
    mode = chosen;
    return SetVideoDelayMeasureMode(chosen);
}

EKVStatus VLK4UFCWidget::SetSourceConfiguration(VLK4VideoConfiguration* configuration, bool cadence)
{
    return SetRaster(true, configuration, cadence);
}

EKVStatus VLK4UFCWidget::SetDestinationConfiguration(VLK4VideoConfiguration* configuration, bool cadence)
{
    return SetRaster(false, configuration, cadence);
}

// Translates a configuration into the block's raster registers for either side. It first settles
// the standard and its line offset, then content and scan, then the line and frame sizes, and last
// the blanking and field lines, which need the line count and offset from before. The registers
// written ahead of a failing step keep their new values.
EKVStatus VLK4UFCWidget::SetRaster(bool source, VLK4VideoConfiguration* configuration, bool cadence)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    // Both rasters stop at the first step that fails and hand its status back: a value that could not be
    // read is never written as 0, and the caller learns that the raster was not written.
    EKVStatus last = EKV_STATUS_SUCCESS;
    // Records the status and tells whether to go on, so each step can be both the write and the
    // test. The value in last is therefore always that of the step that failed.
    auto step = [&](EKVStatus status)
    {
        last = status;
        return status >= 1;
    };

    const VLK4InternalTransport transport(configuration);
    VLK4VideoStandard standard = VLK4_VideoStandard_Unknown;
    if (!step(transport.GetVideoStandard(standard)))
    {
        return last;
    }
    int offset = cUnknownRasterOffset;
    for (const RasterOffset& row : cRasterOffsets)
    {
        if (row.standard == standard)
        {
            // The larger offset applies to a cadence only; it matches the extra frame added to the
            // last active line further down.
            offset = cadence ? row.cadence : row.plain;
        }
    }
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    // Only the status matters: a configuration whose format cannot be read stops here, before the
    // first register is written.
    if (!step(configuration->GetVideoFormat(format)))
    {
        return last;
    }

    // Content comes from the configuration and scan from the transport. A segmented format thus
    // gets progressive content with an interlaced scan, the pair that GetVideoFormat reads back as
    // segmented.
    const VLK4UFCVideoContent content =
        configuration->IsProgressive() ? VLK4_UFC_VideoContent_Progressive : VLK4_UFC_VideoContent_Interlaced;
    if (!step(source ? SetSourceVideoContent(content) : SetDestinationVideoContent(content)))
    {
        return last;
    }
    VLK4VideoScan transportScan = VLK4_VideoScan_Unknown;
    transport.GetVideoScan(transportScan);
    // Interlaced is the default, and the cadence flag has an effect on the scan only when the
    // transport is progressive.
    VLK4UFCVideoScan scan = VLK4_UFC_VideoScan_Interlaced;
    if (transportScan == VLK4_VideoScan_Progressive)
    {
        scan = cadence ? VLK4_UFC_VideoScan_ProgressiveTwoFrameCadence : VLK4_UFC_VideoScan_Progressive;
    }
    if (!step(source ? SetSourceVideoScan(scan) : SetDestinationVideoScan(scan)))
    {
        return last;
    }
    // Field order has a meaning only for an interlaced scan; progressive ones are set to upper
    // whatever the transport says.
    const VLK4UFCFieldDominance dominance =
        (scan == VLK4_UFC_VideoScan_Interlaced && !transport.IsTopFieldFirst())
            ? VLK4_UFC_FieldDominance_Lower
            : VLK4_UFC_FieldDominance_Upper;
    if (!step(source ? SetSourceVideoFieldDominance(dominance)
                     : SetDestinationVideoFieldDominance(dominance)))
    {
        return last;
    }
    VLK4VideoRate rate = VLK4_VideoRate_Unknown;
    transport.GetVideoFrameRate(rate);
    // Standards other than the two 486-line ones keep 0. Of those, 486p takes 6 at 47.95 and 2
    // otherwise, and 486i takes 5 at 23.98 and 4 otherwise.
    unsigned char hCadence = 0;
    if (standard == VLK4_VideoStandard_486p)
    {
        hCadence = rate == VLK4_VideoRate_4795 ? 6 : 2;
    }
    else if (standard == VLK4_VideoStandard_486i)
    {
        hCadence = rate == VLK4_VideoRate_2398 ? 5 : 4;
    }
    if (!step(source ? SetSourceVideoHCadence(hCadence) : SetDestinationVideoHCadence(hCadence)))
    {
        return last;
    }
    uint32_t width = 0;
    // The transport's internal width is the whole line including blanking, unlike the picture
    // width read further down.
    if (!step(transport.GetInternalWidth(width)))
    {
        return last;
    }
    const unsigned short totalH = static_cast<unsigned short>(width & 0xFFFFu);
    if (!step(source ? SetSourceVideoTotalHClocks(totalH) : SetDestinationVideoTotalHClocks(totalH)))
    {
        return last;
    }
    unsigned pictureWidth = 0;
    if (!step(configuration->GetPictureWidth(pictureWidth)))
    {
        return last;
    }
    const unsigned short activePixels = static_cast<unsigned short>(pictureWidth);
    if (!step(source ? SetSourceVideoActivePixels(activePixels)
                     : SetDestinationVideoActivePixels(activePixels)))
    {
        return last;
    }
    uint32_t frameLines = 0;
    if (!step(transport.GetVideoHeight(frameLines)))
    {
        return last;
    }
    // Taken from the chosen scan, not from the cadence flag, so the flag has no influence on these
    // line counts for an interlaced raster.
    const bool twoFrame = scan == VLK4_UFC_VideoScan_ProgressiveTwoFrameCadence;
    // Two progressive frames are treated as one raster: 1125 lines become 2250, and the second
    // frame takes the place of a second field.
    const unsigned lineCount = twoFrame ? frameLines * 2 : frameLines;
    if (!step(source ? SetSourceVideoTotalLines(static_cast<unsigned short>(lineCount))
                     : SetDestinationVideoTotalLines(static_cast<unsigned short>(lineCount))))
    {
        return last;
    }
    unsigned pictureHeight = 0;
    if (!step(configuration->GetPictureHeight(pictureHeight)))
    {
        return last;
    }
    if (!step(source ? SetSourceVideoActiveLines(static_cast<unsigned short>(pictureHeight))
                     : SetDestinationVideoActiveLines(static_cast<unsigned short>(pictureHeight))))
    {
        return last;
    }
    // Every line register is wrapped into the line count just written.
    auto wrap = [lineCount](int x) { return ModuloLines(static_cast<int16_t>(x), lineCount); };
    // Moves the last active line into the second frame of the pair; the cadence offset includes
    // the same frame.
    const int extra = twoFrame ? static_cast<int>(frameLines) : 0;

    uint32_t lastActive = 0;
    // The first field's blanking begins after the last active line of the frame, which lies in
    // field 2 when interlaced and in field 1 when progressive.
    if (!step(scan == VLK4_UFC_VideoScan_Interlaced ? transport.GetField2ActiveLineEnd(lastActive)
                                                    : transport.GetField1ActiveLineEnd(lastActive)))
    {
        return last;
    }
    const int e = static_cast<int>(lastActive) + extra;
    // First blanked line in the block's numbering. For 1080p with 1121 as the last active line
    // this is 1121 + 1 - 1121 = 1; with the cadence it is 2246 + 1 - 2246 = 1 again. The block's
    // frame thus starts with the blanking.
    if (!step(source ? SetSourceVideoBlankingStartF1(wrap(e + 1 - offset))
                     : SetDestinationVideoBlankingStartF1(wrap(e + 1 - offset))))
    {
        return last;
    }
    uint32_t firstActive = 0;
    if (!step(transport.GetField1ActiveLineStart(firstActive)))
    {
        return last;
    }
    // 486i starts one line later than the transport reports.
    const int s1 = static_cast<int>(firstActive) + (standard == VLK4_VideoStandard_486i ? 1 : 0);
    if (!step(source ? SetSourceVideoBlankingEndF1(wrap(s1 - 1 - offset))
                     : SetDestinationVideoBlankingEndF1(wrap(s1 - 1 - offset))))
    {
        return last;
    }
    unsigned short fieldId1 = wrap(1);
    if (scan == VLK4_UFC_VideoScan_Interlaced)
    {
        uint32_t low = 0;
        if (!step(transport.GetFIDTransitionLineLow(low)))
        {
            return last;
        }
        // An interlaced raster changes its field identifier where the transport says, converted
        // like the other lines.
        fieldId1 = wrap(static_cast<int>(low) - offset);
    }
    if (!step(source ? SetSourceVideoFieldIDStartLineF1(fieldId1)
                     : SetDestinationVideoFieldIDStartLineF1(fieldId1)))
    {
        return last;
    }

    // The values for a single progressive frame, which has no second field; the two branches below
    // replace them otherwise.
    unsigned short blankStart2 = static_cast<unsigned short>(cNoField2Line);
    unsigned short blankEnd2 = static_cast<unsigned short>(cNoField2Line);
    unsigned short fieldId2 = static_cast<unsigned short>(cNoField2Line);
    if (twoFrame)
    {
        // The second frame repeats the first one frame later. For 1080p this gives 1 + 1125 = 1126
        // as blanking start, 45 + 1125 = 1170 as its end and 1126 as the field line.
        const int h = static_cast<int>(frameLines);
        blankStart2 = wrap(e + 1 - offset + h);
        blankEnd2 = wrap(s1 - 1 - offset + h);
        fieldId2 = wrap(1 + h);
    }
    else if (scan == VLK4_UFC_VideoScan_Interlaced)
    {
        uint32_t e1 = 0;
        transport.GetField1ActiveLineEnd(e1);
        blankStart2 = wrap(static_cast<int>(e1) + 1 - offset);
        uint32_t s2 = 0;
        if (!step(transport.GetField2ActiveLineStart(s2)))
        {
            return last;
        }
        blankEnd2 = wrap(static_cast<int>(s2) - 1 - offset);
        uint32_t high = 0;
        if (!step(transport.GetFIDTransitionLineHigh(high)))
        {
            return last;
        }
        fieldId2 = wrap(static_cast<int>(high) - offset);
    }
    // The || stops at the first write that fails, so last holds that write's status.
    if (!step(source ? SetSourceVideoBlankingStartF2(blankStart2)
                     : SetDestinationVideoBlankingStartF2(blankStart2)) ||
        !step(source ? SetSourceVideoBlankingEndF2(blankEnd2)
                     : SetDestinationVideoBlankingEndF2(blankEnd2)) ||
        !step(source ? SetSourceVideoFieldIDStartLineF2(fieldId2)
                     : SetDestinationVideoFieldIDStartLineF2(fieldId2)))
    {
        return last;
    }
    return last;
}

EKVStatus VLK4UFCWidget::GetSourceConfiguration(VLK4VideoConfiguration* configuration, bool* cadence)
{
    return GetRaster(true, configuration, cadence);
}

EKVStatus VLK4UFCWidget::GetDestinationConfiguration(VLK4VideoConfiguration* configuration, bool* cadence)
{
    return GetRaster(false, configuration, cadence);
}

// Works out the format from the registers that SetRaster wrote. Totals, picture size and scan must
// be readable, or the configuration is left alone. The blanking and field lines are not read,
// since size, clocks, scan and content are enough for the lookup.
EKVStatus VLK4UFCWidget::GetRaster(bool source, VLK4VideoConfiguration* configuration, bool* cadence)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    unsigned short totalH = 0;
    unsigned short activePixels = 0;
    unsigned short activeLines = 0;
    EKVStatus status = source ? GetSourceVideoTotalHClocks(totalH) : GetDestinationVideoTotalHClocks(totalH);
    if (status < 1)
    {
        return status;
    }
    status =
        source ? GetSourceVideoActivePixels(activePixels) : GetDestinationVideoActivePixels(activePixels);
    if (status < 1)
    {
        return status;
    }
    status = source ? GetSourceVideoActiveLines(activeLines) : GetDestinationVideoActiveLines(activeLines);
    if (status < 1)
    {
        return status;
    }
    // A failed read of the content does not end the function: progressive stays as the assumption,
    // and it matters only for scans that are not progressive.
    VLK4UFCVideoContent content = VLK4_UFC_VideoContent_Progressive;
    if (source)
    {
        GetSourceVideoContent(content);
    }
    else
    {
        GetDestinationVideoContent(content);
    }
    VLK4UFCVideoScan scan = VLK4_UFC_VideoScan_Progressive;
    const EKVStatus scanStatus = source ? GetSourceVideoScan(scan) : GetDestinationVideoScan(scan);
    if (scanStatus < 1)
    {
        return scanStatus;
    }
    bool twoFrame = false;
    // The cadence is taken out before the lookup and reported separately, because GetVideoFormat
    // knows only the plain progressive scan.
    if (scan == VLK4_UFC_VideoScan_ProgressiveTwoFrameCadence)
    {
        scan = VLK4_UFC_VideoScan_Progressive;
        twoFrame = true;
    }
    const VLK4VideoFormat format = GetVideoFormat(activePixels, activeLines, totalH, scan, content);
    if (format != VLK4_VideoFormat_Unknown)
    {
        // A recognised format resets the configuration to that format's defaults; an unrecognised
        // one is recorded as unknown, and the function still succeeds.
        configuration->SetDefaultFormat(format);
    }
    else
    {
        configuration->SetVideoFormat(VLK4_VideoFormat_Unknown);
    }
    // Callers that do not need the cadence may pass null.
    if (cadence != nullptr)
    {
        *cadence = twoFrame;
    }
    return scanStatus;
}

// Programs the rasters, processing, filters, geometry, deinterlacing, crop, colour matrix and sync
// phases from one state. The state is not changed into registers at once: each value takes effect
// as it is written. Settings that the state does not cover here, such as the input select and the
// prefill lines, stay as they are.
EKVStatus VLK4UFCWidget::SetUFCState(VLK4UFCState* state)
{
    if (state == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    // A failed step must not leave the block half-programmed from there on: every step runs, and the
    // first failure is what the caller hears of.
    EKVStatus first = EKV_STATUS_SUCCESS;
    // The setter in the argument has already run when this is entered, so a kept failure never
    // prevents a later step. Later failures are dropped in favour of the first.
    auto run = [&first](EKVStatus status)
    {
        if (EKVSucceeded(first) && !EKVSucceeded(status))
        {
            first = status;
        }
    };
    VLK4UFCState& s = *state;
    // The flags are the cadences: they decide whether a progressive raster is written as a pair of
    // frames.
    run(SetSourceConfiguration(&s.mSourceConfiguration, s.mSourceProgressiveFromInterlace));
    run(SetDestinationConfiguration(&s.mDestinationConfiguration, s.mDestinationTwoFrameCadence));

    run(SetProcessingOrder(s.mProcessingOrder));
    run(SetFreeze(s.mFreeze));
    run(SetFreezeMode(s.mFreezeMode));
    run(SetFreezeLastGoodFrame(s.mFreezeLastGoodFrame));
    run(SetVideoIgnoreEnable(s.mVideoIgnoreEnable));

    run(SetHProcessingMode(s.mHProcessingMode));
    run(SetHFilterMode(s.mHFilterMode));
    run(SetHFilterEdgeMode(s.mHFilterEdge));
    // The overload with mode and scale, so this step can load a newly designed filter and switch
    // banks. It needs the filters of InitUFCFilters in place and follows the type set by
    // SetFilterCoefsType.
    run(SetHFilterSelect(s.mHProcessingMode, s.mHFilterSelectValue));

    run(SetHIncrement_Y(s.mHIncrementY));
    run(SetHOffset_Y(s.mHOffsetY));
    run(SetHFirstWrite_Y(s.mHFirstWriteY));
    run(SetHIncrement_C(s.mHIncrementC));
    run(SetHOffset_C(s.mHOffsetC));
    run(SetHFirstWrite_C(s.mHFirstWriteC));

    run(SetVProcessingMode(s.mVProcessingMode));
    run(SetVFilterMode(s.mVFilterMode));
    run(SetVFilterEdgeMode(s.mVFilterEdge));
    // Chosen from the state's mode, not from the register written above, and independent of the
    // horizontal choice.
    run(SetVFilterSelect(s.mVProcessingMode, s.mVFilterSelectValue));

    run(SetNumReadStreams(s.mNumReadStreams));
    run(SetFrameRateConvertMode(s.mFrameRateConvertMode));
    run(SetFilmCadenceHack(s.mFilmCadenceHack));
    run(SetVRowBytes(s.mVRowBytes));

    // Both fields' values are written for each scan, also for a progressive one.
    run(SetVIncrement_UpperField(s.mVIncrementUpperField));
    run(SetVOffset_UpperField(s.mVOffsetUpperField));
    run(SetVFirstWrite_UpperField(s.mVFirstWriteUpperField));
    run(SetVIncrement_LowerField(s.mVIncrementLowerField));
    run(SetVOffset_LowerField(s.mVOffsetLowerField));
    run(SetVFirstWrite_LowerField(s.mVFirstWriteLowerField));

    run(SetDeinterlaceMode(s.mDeinterlaceMode));
    run(SetMotionDetectMode(s.mMotionDetectMode));
    run(SetDeinterlaceAltFieldMode(s.mDeinterlaceAltField));
    run(SetDeinterlaceMotionThreshold(s.mMotionThreshold));
    run(SetDeinterlaceMotionGain(s.mMotionGain));
    run(SetDeinterlaceVerticalBias(s.mVerticalBias));

    run(SetCropLeftPosition(s.mCropLeftPosition));
    run(SetCropRightPosition(s.mCropRightPosition));
    run(SetCropTopPosition(s.mCropTopPosition));
    run(SetCropBottomPosition(s.mCropBottomPosition));

    // The matrix is written even when it is the unity matrix, so that GetCSC gives it back; the
    // bypass below then switches the converter out.
    run(SetCSC(s.mColorMatrix));
    run(SetColorSpaceConverterBypass(s.mColorMatrix.IsUnityMatrix() ? VLK4_UFC_CSCBypass_Bypassed
                                                                    : VLK4_UFC_CSCBypass_ConverterOn));

    run(SetSyncGenerator_Mid_HPhase(s.mSyncMidHPhase));
    run(SetSyncGenerator_Mid_VPhase(s.mSyncMidVPhase));
    run(SetSyncGenerator_Out_HPhase(s.mSyncOutHPhase));
    run(SetSyncGenerator_Out_VPhase(s.mSyncOutVPhase));
    run(SetSyncGenerator_Final_HPhase(s.mSyncFinalHPhase));
    run(SetSyncGenerator_Final_VPhase(s.mSyncFinalVPhase));
    return first;
}

// Reads only the two rasters from the hardware and lets the state work out the rest from them.
// Filters, crop, matrix and the other settings are not read back from the registers.
EKVStatus VLK4UFCWidget::GetUFCState(VLK4UFCState* state)
{
    if (state == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    EKVStatus first = EKV_STATUS_SUCCESS;
    auto run = [&first](EKVStatus status)
    {
        if (EKVSucceeded(first) && !EKVSucceeded(status))
        {
            first = status;
        }
    };
    // Local configurations: if a raster cannot be read, its configuration is handed on as
    // constructed, and the failed status is what tells the caller.
    VLK4VideoConfiguration source;
    bool cadence = false;
    run(GetSourceConfiguration(&source, &cadence));
    // The source's recomputation runs against the state's old destination; the destination's, with both
    // in place, is the one that counts.
    state->SetSourceVideoConfig(&source, cadence);
    VLK4VideoConfiguration destination;
    run(GetDestinationConfiguration(&destination, nullptr));
    // Last, because this recomputation needs the source set just before. Its status counts, but an
    // earlier failure takes precedence.
    run(state->SetDestinationVideoConfig(&destination, false));
    return first;
}
