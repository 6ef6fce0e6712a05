/*
 * Keeps a fixed list of register and value pairs for one scaler pass and computes the values in
 * software; nothing here touches hardware. The constructor fills the list with defaults at the
 * given base, the setup methods overwrite entries through Set, and a caller takes the finished
 * list from GetPairs. RasterSetup and ModifyRasterOutputs write the same four blank and active
 * width registers, so the one called last decides them. SetBoxMapping touches only the scaler
 * section and can come before or after either.
 */
#include "vlk4/widgets/ScalerElementDvr.h"

#include "vlk4/common/VLK4DoubleToInteger.h"

#include <cmath>

namespace
{

// Registers relative to WIM1, in pair order.
enum : unsigned
{
    cWim1CropStartColumn = 0,
    cWim1CropEndColumn = 1,
    cWim1CropStartRow = 2,
    cWim1CropEndRow = 3,
    cWim1BufferPointer = 4,
    cWim2CropStartColumn = 8,
    cWim2CropEndColumn = 9,
    cWim2CropStartRow = 10,
    cWim2CropEndRow = 11,
    cWim2BufferPointer = 12,
    cRsmInitialRow = 16,
    cRsmLastRow = 17,
    cRsmInitialColumn = 18,
    cRsmLastColumn = 19,
    cRsmHSBlankWidth = 24,
    cRsmHSActiveWidth = 25,
    cRsmLSBlankWidth = 26,
    cRsmLSActiveWidth = 27,
    cScalingRatio = 32,
    cInputStart = 33,
    cInputStop = 34,
    cOutputStart = 35,
    cOutputStop = 36,
};

// Offsets and starting values in the order GetPairs hands them out. Set finds entries by register,
// so an offset has to be listed here to be changeable later.
constexpr struct
{
    unsigned offset;
    uint32_t value;
} cInitialPairs[ScalerElementDvr::cPairCount] = {
    {cWim1CropStartColumn, 0},  {cWim1CropEndColumn, 8191}, {cWim1CropStartRow, 0},
    {cWim1CropEndRow, 8191},    {cWim1BufferPointer, 0},    {cWim2CropStartColumn, 0},
    {cWim2CropEndColumn, 8191}, {cWim2CropStartRow, 0},     {cWim2CropEndRow, 8191},
    {cWim2BufferPointer, 0},    {cRsmInitialRow, 0},        {cRsmLastRow, 0},
    {cRsmInitialColumn, 0},     {cRsmLastColumn, 0},        {cRsmHSBlankWidth, 0},
    {cRsmHSActiveWidth, 0},     {cRsmLSBlankWidth, 0},      {cRsmLSActiveWidth, 0},
    {cScalingRatio, 0x100000},  {cInputStart, 0},           {cInputStop, 0},
    {cOutputStart, 0},          {cOutputStop, 0},
};

constexpr unsigned cMinimumBlankWidth = 128;
// Buffer pointers advance by 4096 for each row.
constexpr unsigned cBufferRowShift = 12;
constexpr int cRatioFractionBits = 20;
constexpr int cStartFractionBits = 5;

// The fixed output raster of the 4K scaler's horizontal elements.
constexpr uint32_t cBlank720p50 = 5360;
constexpr uint32_t cBlankOther = 4040;
constexpr uint32_t cOutputActiveWidth = 2560;
constexpr uint32_t cOutputLSBlank = 30;
constexpr uint32_t cOutputLSActive = 720;

// Through a 64-bit integer, keeping the low 32 bits.
uint32_t Low32(double value)
{
    return static_cast<uint32_t>(static_cast<uint64_t>(VLK4TruncateDouble<int64_t>(value)));
}

} // namespace

ScalerElementDvr::ScalerElementDvr(unsigned base) : mBase(base), mMinimumBlankWidth(cMinimumBlankWidth)
{
    for (unsigned i = 0; i < cPairCount; i++)
    {
        mPairs[i] = {base + cInitialPairs[i].offset, cInitialPairs[i].value};
    }
}

ScalerElementDvr::~ScalerElementDvr() = default;

EKVStatus ScalerElementDvr::RasterSetup(unsigned total, unsigned length, unsigned crossTotal,
                                        unsigned crossActive, unsigned lsBlank)
{
    if (crossTotal < crossActive)
    {
        // The blank width would wrap into a 16-bit field the raster machine cannot run.
        return EKV_STATUS_OUT_OF_RANGE;
    }
    // The cross direction is counted double here and in the row and active width below. With 1125
    // total and 1080 active, blank is 90 and gets raised to 128, the last row is 2159 and the
    // active width 2160.
    const unsigned blank = 2 * (crossTotal - crossActive);
    Set(cWim1BufferPointer, 0);
    // The second memory's data starts right after crossActive rows of the first: 1080 rows give
    // 0x438000.
    Set(cWim2BufferPointer, crossActive << cBufferRowShift);
    Set(cRsmInitialRow, 0);
    Set(cRsmLastRow, 2 * crossActive - 1);
    Set(cRsmInitialColumn, 0);
    Set(cRsmLastColumn, length - 1);
    Set(cRsmHSBlankWidth, blank > mMinimumBlankWidth ? blank : mMinimumBlankWidth);
    Set(cRsmHSActiveWidth, 2 * crossActive);
    Set(cRsmLSBlankWidth, lsBlank);
    Set(cRsmLSActiveWidth, length);
    return EKV_STATUS_SUCCESS;
}

void ScalerElementDvr::ModifyRasterOutputs(VLK4VideoFormat format)
{
    Set(cRsmHSBlankWidth, format == VLK4_VideoFormat_1280x720p_5000 ? cBlank720p50 : cBlankOther);
    Set(cRsmHSActiveWidth, cOutputActiveWidth);
    Set(cRsmLSBlankWidth, cOutputLSBlank);
    Set(cRsmLSActiveWidth, cOutputLSActive);
}

void ScalerElementDvr::SetBoxMapping(double inStart, double inEnd, double outStart, double outEnd)
{
    // An end below its start collapses the span to one sample, which keeps both spans at least 1
    // and the divisor below away from zero.
    const double inStop = inStart > inEnd ? inStart : inEnd;
    const double outStop = outStart > outEnd ? outStart : outEnd;
    // Both ends are inclusive, hence the + 1. Mapping 0..1919 onto 0..1279 gives 1920 / 1280 =
    // 1.5, stored as 0x180000.
    Set(cScalingRatio,
        Low32(std::ldexp((inStop - inStart + 1) / (outStop - outStart + 1), cRatioFractionBits)));
    // Only the input start keeps a fraction: 10.5 is stored as 336.
    Set(cInputStart, Low32(std::ldexp(inStart, cStartFractionBits)));
    Set(cInputStop, Low32(inStop));
    // Floor differs from plain truncation below zero: -0.5 becomes -1, not 0.
    Set(cOutputStart, Low32(std::floor(outStart)));
    Set(cOutputStop, Low32(std::floor(outStop)));
}

const ScalerElementDvr::Pair* ScalerElementDvr::GetPairs() const
{
    return mPairs;
}

uint32_t ScalerElementDvr::GetValue(uint32_t reg) const
{
    for (const Pair& pair : mPairs)
    {
        if (pair.reg == reg)
        {
            return pair.value;
        }
    }
    return 0;
}

unsigned ScalerElementDvr::GetBase() const
{
    return mBase;
}

unsigned ScalerElementDvr::GetMinimumBlankWidth() const
{
    return mMinimumBlankWidth;
}

// An offset that is not in the list is ignored without a report.
void ScalerElementDvr::Set(unsigned offset, uint32_t value)
{
    for (Pair& pair : mPairs)
    {
        if (pair.reg == mBase + offset)
        {
            pair.value = value;
            return;
        }
    }
}
