// Every row routine on rows allocated to exactly the bytes its pixel count takes, for every remainder of
// its vector steps and groups: under the address sanitizer a read or write of one byte beyond a row fails.

#include "ekvsse/common/SSECbYCrY8.h"
#include "ekvsse/common/SSEDpxRgb.h"
#include "ekvsse/common/SSERgbPacking.h"
#include "ekvsse/common/SSEV210.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{

// The destination comes first, then the source, then the pixel count. One shared signature lets a
// single loop call each entry of the table through a pointer.
typedef void (*RowRoutine)(void*, const void*, int32_t);
typedef size_t (*RowBytes)(int count);

template <int kBytesPerPixel> size_t PerPixel(int count)
{
    return static_cast<size_t>(kBytesPerPixel) * static_cast<size_t>(count);
}

// Two pixels share four bytes, and the integer division drops an odd last pixel: 7 pixels take 12
// bytes, and 1 pixel takes none.
size_t Pairs(int count)
{
    return 4 * static_cast<size_t>(count / 2);
}

size_t PairsAsRgb(int count)
{
    return 8 * static_cast<size_t>(count / 2);
}

// Four output pixels of four bytes for each eight source pixels; a remainder adds nothing. 15
// pixels give 16 bytes and 7 give 0, so the source can hold bytes while the destination is empty.
size_t HalfDpx(int count)
{
    return 16 * static_cast<size_t>(count / 8);
}

size_t V210(int count)
{
    // Bytes of the incomplete last group, indexed by its pixel count. Sizes step by whole
    // four-byte words, so 2 and 3 pixels both take 8; 11 pixels are 16 + partial[5] = 28.
    static const size_t partial[6] = {0, 4, 8, 8, 12, 12};
    return 16 * static_cast<size_t>(count / 6) + partial[count % 6];
}

// One four-byte pixel for every two of the source, rounded up, unlike the pair sizes above: 7
// pixels give 16 bytes and 1 gives 4.
size_t HalfV210(int count)
{
    return 4 * static_cast<size_t>((count + 1) / 2);
}

// The two size functions are the expectation under test. One that returns too little makes a
// correct routine fail, and one that returns too much hides an overrun.
struct Routine
{
    const char* name;
    RowRoutine routine;
    RowBytes src;
    RowBytes dst;
};

#define ROW_ROUTINE(name, src, dst)                                                                          \
    {                                                                                                        \
#name, name, src, dst                                                                                \
    }

// Sizes are listed source first, the reverse of the routine's parameter order, and swapping them
// still compiles. A new routine needs only a line here.
const Routine kRoutines[] = {
    ROW_ROUTINE(SSE_BGRA8_To_ARGB8, PerPixel<4>, PerPixel<4>),
    ROW_ROUTINE(SSE_BGRA8_To_RGBA8, PerPixel<4>, PerPixel<4>),
    ROW_ROUTINE(SSE_ARGB8_To_BGRA8, PerPixel<4>, PerPixel<4>),
    ROW_ROUTINE(SSE_ARGB8_To_RGBA8, PerPixel<4>, PerPixel<4>),
    ROW_ROUTINE(SSE_RGBA8_To_BGRA8, PerPixel<4>, PerPixel<4>),
    ROW_ROUTINE(SSE_RGBA8_To_ARGB8, PerPixel<4>, PerPixel<4>),
    ROW_ROUTINE(SSE_B64A_To_ARGB8, PerPixel<8>, PerPixel<4>),
    ROW_ROUTINE(SSE_B64A_To_RGBA8, PerPixel<8>, PerPixel<4>),
    ROW_ROUTINE(SSE_B64A_To_BGRA8, PerPixel<8>, PerPixel<4>),
    ROW_ROUTINE(SSE_A64B_To_ARGB8, PerPixel<8>, PerPixel<4>),
    ROW_ROUTINE(SSE_A64B_To_RGBA8, PerPixel<8>, PerPixel<4>),
    ROW_ROUTINE(SSE_A64B_To_BGRA8, PerPixel<8>, PerPixel<4>),
    ROW_ROUTINE(SSE_BGRF_To_ARGB8, PerPixel<16>, PerPixel<4>),
    ROW_ROUTINE(SSE_BGRF_To_RGBA8, PerPixel<16>, PerPixel<4>),
    ROW_ROUTINE(SSE_BGRF_To_BGRA8, PerPixel<16>, PerPixel<4>),
    ROW_ROUTINE(SSE_FRGB_To_ARGB8, PerPixel<16>, PerPixel<4>),
    ROW_ROUTINE(SSE_FRGB_To_RGBA8, PerPixel<16>, PerPixel<4>),
    ROW_ROUTINE(SSE_FRGB_To_BGRA8, PerPixel<16>, PerPixel<4>),
    ROW_ROUTINE(SSE_RGB48_LE_To_BGRA8, PerPixel<6>, PerPixel<4>),
    ROW_ROUTINE(SSE_BGRA8_To_DPX_LE, PerPixel<4>, PerPixel<4>),
    ROW_ROUTINE(SSE_BGRA8_To_DPX_BE, PerPixel<4>, PerPixel<4>),
    ROW_ROUTINE(SSE_ARGB8_To_DPX_LE, PerPixel<4>, PerPixel<4>),
    ROW_ROUTINE(SSE_ARGB8_To_DPX_BE, PerPixel<4>, PerPixel<4>),
    ROW_ROUTINE(SSE_RGBA8_To_DPX_LE, PerPixel<4>, PerPixel<4>),
    ROW_ROUTINE(SSE_RGBA8_To_DPX_BE, PerPixel<4>, PerPixel<4>),
    ROW_ROUTINE(SSE_B64A_To_DPX_LE, PerPixel<8>, PerPixel<4>),
    ROW_ROUTINE(SSE_B64A_To_DPX_BE, PerPixel<8>, PerPixel<4>),
    ROW_ROUTINE(SSE_A64B_To_DPX_LE, PerPixel<8>, PerPixel<4>),
    ROW_ROUTINE(SSE_A64B_To_DPX_BE, PerPixel<8>, PerPixel<4>),
    ROW_ROUTINE(SSE_BGRF_To_DPX_LE, PerPixel<16>, PerPixel<4>),
    ROW_ROUTINE(SSE_BGRF_To_DPX_BE, PerPixel<16>, PerPixel<4>),
    ROW_ROUTINE(SSE_FRGB_To_DPX_LE, PerPixel<16>, PerPixel<4>),
    ROW_ROUTINE(SSE_FRGB_To_DPX_BE, PerPixel<16>, PerPixel<4>),
    ROW_ROUTINE(SSE_DPX_BGRA8_LE, PerPixel<4>, PerPixel<4>),
    ROW_ROUTINE(SSE_DPX_BGRA8_BE, PerPixel<4>, PerPixel<4>),
    ROW_ROUTINE(SSE_DPX_LE_To_BGRA8_HalfRes, PerPixel<4>, HalfDpx),
    ROW_ROUTINE(SSE_DPX_BE_To_BGRA8_HalfRes, PerPixel<4>, HalfDpx),
    ROW_ROUTINE(SSE_BGRA8_To_CbYCrY8_601, PerPixel<4>, Pairs),
    ROW_ROUTINE(SSE_BGRA8_To_CbYCrY8_709, PerPixel<4>, Pairs),
    ROW_ROUTINE(SSE_RGBA8_To_CbYCrY8_601, PerPixel<4>, Pairs),
    ROW_ROUTINE(SSE_RGBA8_To_CbYCrY8_709, PerPixel<4>, Pairs),
    ROW_ROUTINE(SSE_ARGB8_To_CbYCrY8_601, PerPixel<4>, Pairs),
    ROW_ROUTINE(SSE_ARGB8_To_CbYCrY8_709, PerPixel<4>, Pairs),
    ROW_ROUTINE(SSE_B64A_To_CbYCrY8_601, PerPixel<8>, Pairs),
    ROW_ROUTINE(SSE_B64A_To_CbYCrY8_709, PerPixel<8>, Pairs),
    ROW_ROUTINE(SSE_A64B_To_CbYCrY8_601, PerPixel<8>, Pairs),
    ROW_ROUTINE(SSE_A64B_To_CbYCrY8_709, PerPixel<8>, Pairs),
    ROW_ROUTINE(SSE_BGRF_To_CbYCrY8_601, PerPixel<16>, Pairs),
    ROW_ROUTINE(SSE_BGRF_To_CbYCrY8_709, PerPixel<16>, Pairs),
    ROW_ROUTINE(SSE_FRGB_To_CbYCrY8_601, PerPixel<16>, Pairs),
    ROW_ROUTINE(SSE_FRGB_To_CbYCrY8_709, PerPixel<16>, Pairs),
    ROW_ROUTINE(SSE_DPX_LE_To_CbYCrY8_601, PerPixel<4>, Pairs),
    ROW_ROUTINE(SSE_DPX_LE_To_CbYCrY8_709, PerPixel<4>, Pairs),
    ROW_ROUTINE(SSE_DPX_BE_To_CbYCrY8_601, PerPixel<4>, Pairs),
    ROW_ROUTINE(SSE_DPX_BE_To_CbYCrY8_709, PerPixel<4>, Pairs),
    ROW_ROUTINE(SSE_RGB48_LE_To_CbYCrY8601, PerPixel<6>, Pairs),
    ROW_ROUTINE(SSE_RGB48_LE_To_CbYCrY8709, PerPixel<6>, Pairs),
    ROW_ROUTINE(SSE_CbYCrY8_601_To_RGBA8, Pairs, PairsAsRgb),
    ROW_ROUTINE(SSE_CbYCrY8_601_To_BGRA8, Pairs, PairsAsRgb),
    ROW_ROUTINE(SSE_BGRA8_To_v210_601, PerPixel<4>, V210),
    ROW_ROUTINE(SSE_BGRA8_To_v210_709, PerPixel<4>, V210),
    ROW_ROUTINE(SSE_RGBA8_To_v210_601, PerPixel<4>, V210),
    ROW_ROUTINE(SSE_RGBA8_To_v210_709, PerPixel<4>, V210),
    ROW_ROUTINE(SSE_ARGB8_To_v210_601, PerPixel<4>, V210),
    ROW_ROUTINE(SSE_ARGB8_To_v210_709, PerPixel<4>, V210),
    ROW_ROUTINE(SSE_B64A_To_v210_601, PerPixel<8>, V210),
    ROW_ROUTINE(SSE_B64A_To_v210_709, PerPixel<8>, V210),
    ROW_ROUTINE(SSE_A64B_To_v210_601, PerPixel<8>, V210),
    ROW_ROUTINE(SSE_A64B_To_v210_709, PerPixel<8>, V210),
    ROW_ROUTINE(SSE_BGRF_To_v210_601, PerPixel<16>, V210),
    ROW_ROUTINE(SSE_BGRF_To_v210_709, PerPixel<16>, V210),
    ROW_ROUTINE(SSE_FRGB_To_v210_601, PerPixel<16>, V210),
    ROW_ROUTINE(SSE_FRGB_To_v210_709, PerPixel<16>, V210),
    ROW_ROUTINE(SSE_DPX_LE_To_v210_709, PerPixel<4>, V210),
    ROW_ROUTINE(SSE_RGB48_LE_To_v210_709, PerPixel<6>, V210),
    ROW_ROUTINE(SSE_CbYCrY8_To_v210, Pairs, V210),
    ROW_ROUTINE(SSE_v210_601_To_RGBA8, V210, PerPixel<4>),
    ROW_ROUTINE(SSE_v210_601_To_BGRA8, V210, PerPixel<4>),
    ROW_ROUTINE(SSE_v210_601_To_ARGB8, V210, PerPixel<4>),
    ROW_ROUTINE(SSE_v210_709_To_RGBA8, V210, PerPixel<4>),
    ROW_ROUTINE(SSE_v210_709_To_BGRA8, V210, PerPixel<4>),
    ROW_ROUTINE(SSE_v210_709_To_ARGB8, V210, PerPixel<4>),
    ROW_ROUTINE(SSE_DPX_LE_CbYCrY10_709_To_BGRA8, V210, PerPixel<4>),
    ROW_ROUTINE(SSE_DPX_BE_CbYCrY10_709_To_BGRA8, V210, PerPixel<4>),
    ROW_ROUTINE(SSE_DPX_LE_CbYCrY10_709_To_BGRA8_HalfRes, V210, HalfV210),
    ROW_ROUTINE(SSE_DPX_BE_CbYCrY10_709_To_BGRA8_HalfRes, V210, HalfV210),
    ROW_ROUTINE(SSE_v210_709_To_DPX_LE, V210, PerPixel<4>),
    ROW_ROUTINE(SSE_v210_709_To_DPX_BE, V210, PerPixel<4>),
};

// Nothing here checks the converted values: the test passes if no call crashes or trips the
// sanitizer, so it has to run in a sanitized build to mean much.
TEST(SSERowBoundsTest, EveryRoutineStaysInsideExactlySizedRows)
{
    // A fixed start makes each run see the same bytes. The state carries on from row to row, so
    // reordering the table changes the noise a given routine gets.
    uint32_t seed = 0x9E3779B9u;
    for (const Routine& r : kRoutines)
    {
        SCOPED_TRACE(r.name);
        // These 27 counts go through every remainder of 2, 6 and 8, the group sizes in the
        // functions above, at least three times, starting with rows too short for one group.
        for (int count = 0; count <= 26; ++count)
        {
            SCOPED_TRACE(count);
            // Every byte of the source is noise: out-of-range 16-bit words, NaN floats and v210 fields of any
            // code included. An empty row gets no allocation at all.
            std::vector<uint8_t> src(r.src(count));
            for (uint8_t& byte : src)
            {
                // The product wraps modulo 2^32, which is defined for unsigned arithmetic. The
                // next line takes the top byte because the low bits of such a generator repeat
                // after short cycles.
                seed = seed * 1664525u + 1013904223u;
                byte = static_cast<uint8_t>(seed >> 24);
            }
            // Constructed at its size instead of grown, since growth could leave spare capacity
            // behind the row where a stray write would land in the vector's own block.
            std::vector<uint8_t> dst(r.dst(count));
            // Each pointer is chosen on its own: a single BGRA pixel going to CbYCrY8 has a
            // four-byte source and a null destination, so the routine must cope with a count too
            // small for any output.
            r.routine(dst.empty() ? nullptr : dst.data(), src.empty() ? nullptr : src.data(), count);
        }
    }
}

} // namespace
