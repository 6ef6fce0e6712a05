/*
 * Fills the lookup tables that turn the code of one colour component into its share of a converted
 * pixel, so that a reader adds three entries instead of multiplying by a matrix. Forward shares
 * are the code times a coefficient; inverse shares first take off black or the chroma midpoint and
 * then scale. BuildForward reaches its tables through pointer arrays that share the index order of
 * kForwardCoefficients. SSE_EnsureColourTables runs SSE_BuildColourTables once per process and has
 * to come before the first read, because an unbuilt table yields zeros.
 */
#include "ekvsse/common/SSEColourTables.h"

#include <algorithm>
#include <mutex>

// An entry is 16 bytes, so aligning the array aligns each entry for vector loads. A 256-code table
// takes 4 KB and a 1024-code table 16 KB.
alignas(16) float r_0_255_To_cby0crx_601_Table[256][4] = {};
alignas(16) float g_0_255_To_cby0crx_601_Table[256][4] = {};
alignas(16) float b_0_255_To_cby0crx_601_Table[256][4] = {};
alignas(16) float r_0_255_To_cby0crx_709_Table[256][4] = {};
alignas(16) float g_0_255_To_cby0crx_709_Table[256][4] = {};
alignas(16) float b_0_255_To_cby0crx_709_Table[256][4] = {};
alignas(16) float r_0_255_To_xxxy1_601_Table[256][4] = {};
alignas(16) float g_0_255_To_xxxy1_601_Table[256][4] = {};
alignas(16) float b_0_255_To_xxxy1_601_Table[256][4] = {};
alignas(16) float r_0_255_To_xxxy1_709_Table[256][4] = {};
alignas(16) float g_0_255_To_xxxy1_709_Table[256][4] = {};
alignas(16) float b_0_255_To_xxxy1_709_Table[256][4] = {};
alignas(16) float r_0_1023_To_cby0crx_601_Table[1024][4] = {};
alignas(16) float g_0_1023_To_cby0crx_601_Table[1024][4] = {};
alignas(16) float b_0_1023_To_cby0crx_601_Table[1024][4] = {};
alignas(16) float r_0_1023_To_cby0crx_709_Table[1024][4] = {};
alignas(16) float g_0_1023_To_cby0crx_709_Table[1024][4] = {};
alignas(16) float b_0_1023_To_cby0crx_709_Table[1024][4] = {};
alignas(16) float r_0_1023_To_xxxy1_601_Table[1024][4] = {};
alignas(16) float g_0_1023_To_xxxy1_601_Table[1024][4] = {};
alignas(16) float b_0_1023_To_xxxy1_601_Table[1024][4] = {};
alignas(16) float r_0_1023_To_xxxy1_709_Table[1024][4] = {};
alignas(16) float g_0_1023_To_xxxy1_709_Table[1024][4] = {};
alignas(16) float b_0_1023_To_xxxy1_709_Table[1024][4] = {};
alignas(16) float y_0_255_To_rgba8_601_Table[256][4] = {};
alignas(16) float cb_0_255_To_rgba8_601_Table[256][4] = {};
alignas(16) float cr_0_255_To_rgba8_601_Table[256][4] = {};
alignas(16) float y_0_1023_To_rgba8_709_Table[1024][4] = {};
alignas(16) float cb_0_1023_To_rgba8_709_Table[1024][4] = {};
alignas(16) float cr_0_1023_To_rgba8_709_Table[1024][4] = {};
alignas(16) float y_0_1023_To_rgba8_601_Table[1024][4] = {};
alignas(16) float cb_0_1023_To_rgba8_601_Table[1024][4] = {};
alignas(16) float cr_0_1023_To_rgba8_601_Table[1024][4] = {};

namespace
{

typedef float SSEColourEntry[4];

// Contributions of one RGB component to Y, Cb and Cr per unit of code, for each standard.
struct SSEForwardCoefficients
{
    // The three luma factors of a standard add up to about 0.8588, which is 219 / 255: full white
    // spans the studio luma range.
    double y;
    // The Cb factors of a standard cancel out, as do the Cr factors, so equal red, green and blue
    // give practically no chroma.
    double cb;
    double cr;
};

// Rows: BT.601 red, green, blue, then BT.709 red, green, blue.
constexpr SSEForwardCoefficients kForwardCoefficients[2][3] = {
    {{0.2567882, -0.1482235, 0.4392157},
     {0.5041294, -0.2909922, -0.3677882},
     {0.0979059, 0.4392157, -0.0714275}},
    {{0.18258432, -0.10064314, 0.4392157},
     {0.61423135, -0.33857256, -0.3989412},
     {0.06200784, 0.4392157, -0.04027451}},
};

// The forward tables in the order of kForwardCoefficients: [standard][component].
SSEColourEntry* const kCby0crx8[2][3] = {
    {r_0_255_To_cby0crx_601_Table, g_0_255_To_cby0crx_601_Table, b_0_255_To_cby0crx_601_Table},
    {r_0_255_To_cby0crx_709_Table, g_0_255_To_cby0crx_709_Table, b_0_255_To_cby0crx_709_Table},
};
// BuildForward uses one pair of indexes for this array and the cby0crx one, so a swapped pointer
// here would give second pixels the luma of another component.
SSEColourEntry* const kXxxy18[2][3] = {
    {r_0_255_To_xxxy1_601_Table, g_0_255_To_xxxy1_601_Table, b_0_255_To_xxxy1_601_Table},
    {r_0_255_To_xxxy1_709_Table, g_0_255_To_xxxy1_709_Table, b_0_255_To_xxxy1_709_Table},
};
SSEColourEntry* const kCby0crx10[2][3] = {
    {r_0_1023_To_cby0crx_601_Table, g_0_1023_To_cby0crx_601_Table, b_0_1023_To_cby0crx_601_Table},
    {r_0_1023_To_cby0crx_709_Table, g_0_1023_To_cby0crx_709_Table, b_0_1023_To_cby0crx_709_Table},
};
SSEColourEntry* const kXxxy110[2][3] = {
    {r_0_1023_To_xxxy1_601_Table, g_0_1023_To_xxxy1_601_Table, b_0_1023_To_xxxy1_601_Table},
    {r_0_1023_To_xxxy1_709_Table, g_0_1023_To_xxxy1_709_Table, b_0_1023_To_xxxy1_709_Table},
};

// Studio-range YCbCr to RGB. The 8-bit BT.601 factors are kept in the form the tables have always used
// (chroma gain times the luma-free part of each primary); the 10-bit tables use the direct matrix factors.
constexpr double kLumaGain601 = 1.1643835;
// Stretches the 112 chroma steps on either side of the midpoint to 255: 255 / 112 is about
// 2.27679.
constexpr double kChromaGain601 = 2.2767856;
// 0.886 is 1 - 0.114, the part of blue that luma does not carry, which makes the factor about
// 2.0172.
constexpr double kCbToBlue601 = kChromaGain601 * 0.886;
// 0.1942 is 0.114 / 0.587, the blue luma weight over the green one. The minus sign is part of the
// factor so that readers only ever add.
constexpr double kCbToGreen601 = -kChromaGain601 * 0.886 * 0.19420783;
constexpr double kCrToRed601 = kChromaGain601 * 0.701;
// 0.5094 is 0.299 / 0.587, the red luma weight over the green one.
constexpr double kCrToGreen601 = -kChromaGain601 * 0.701 * 0.5093697;

// The factors apply to differences on the 8-bit scale, so BuildInverse10 divides its 10-bit
// differences by four before using them.
struct SSEInverseCoefficients10
{
    double lumaGain;
    double cbToBlue;
    double cbToGreen;
    double crToRed;
    double crToGreen;
};

constexpr SSEInverseCoefficients10 kInverse709 = {1.1643828, 2.115, -0.213, 1.793, -0.534};
// The 10-bit BT.601 tables share the factors of the 8-bit BT.601 tables so both readers agree.
constexpr SSEInverseCoefficients10 kInverse601 = {1.1643828, kCbToBlue601, kCbToGreen601, kCrToRed601,
                                                  kCrToGreen601};

// The products are worked out in double and narrowed to float once, here.
void SetEntry(SSEColourEntry& entry, double lane0, double lane1, double lane2, double lane3)
{
    entry[0] = static_cast<float>(lane0);
    entry[1] = static_cast<float>(lane1);
    entry[2] = static_cast<float>(lane2);
    entry[3] = static_cast<float>(lane3);
}

void BuildForward(SSEColourEntry* const (&cby0crx)[2][3], SSEColourEntry* const (&xxxy1)[2][3], int codes)
{
    for (int standard = 0; standard < 2; ++standard)
    {
        for (int component = 0; component < 3; ++component)
        {
            const SSEForwardCoefficients& k = kForwardCoefficients[standard][component];
            for (int n = 0; n < codes; ++n)
            {
                SetEntry(cby0crx[standard][component][n], 0.0, n * k.cr, n * k.y, n * k.cb);
                SetEntry(xxxy1[standard][component][n], n * k.y, 0.0, 0.0, 0.0);
            }
        }
    }
}

// Codes outside the studio range are clamped before scaling, so luma runs from 0 at 64 to just
// under 255 at 940, and chroma differences from -112 at 64 to 112 at 960, with 0 at 512.
void BuildInverse10(SSEColourEntry* yTable, SSEColourEntry* cbTable, SSEColourEntry* crTable,
                    const SSEInverseCoefficients10& k)
{
    for (int n = 0; n < 1024; ++n)
    {
        const double luma = (std::clamp(n, 64, 940) - 64) * 0.25 * k.lumaGain;
        const double chroma = (std::clamp(n, 64, 960) - 512) * 0.25;
        SetEntry(yTable[n], 0.0, luma, luma, luma);
        SetEntry(cbTable[n], 0.0, k.cbToBlue * chroma, k.cbToGreen * chroma, 0.0);
        SetEntry(crTable[n], 0.0, 0.0, k.crToGreen * chroma, k.crToRed * chroma);
    }
}

} // namespace

void SSE_BuildColourTables()
{
    BuildForward(kCby0crx8, kXxxy18, 256);
    BuildForward(kCby0crx10, kXxxy110, 1024);

    for (int n = 0; n < 256; ++n)
    {
        // There is no clamp here, unlike in BuildInverse10: code 235 gives 255, but code 0 gives
        // about -18.6 and code 255 about 278, so sums can leave the 8-bit range.
        const double luma = (n - 16) * kLumaGain601;
        const double chroma = n - 128;
        SetEntry(y_0_255_To_rgba8_601_Table[n], 0.0, luma, luma, luma);
        SetEntry(cb_0_255_To_rgba8_601_Table[n], 0.0, chroma * kCbToBlue601, chroma * kCbToGreen601, 0.0);
        SetEntry(cr_0_255_To_rgba8_601_Table[n], 0.0, 0.0, chroma * kCrToGreen601, chroma * kCrToRed601);
    }

    BuildInverse10(y_0_1023_To_rgba8_709_Table, cb_0_1023_To_rgba8_709_Table, cr_0_1023_To_rgba8_709_Table,
                   kInverse709);
    BuildInverse10(y_0_1023_To_rgba8_601_Table, cb_0_1023_To_rgba8_601_Table, cr_0_1023_To_rgba8_601_Table,
                   kInverse601);
}

void SSE_EnsureColourTables()
{
    static std::once_flag built;
    // Threads that arrive during the build wait for it to end, and call_once makes the finished
    // entries visible to them.
    std::call_once(built, SSE_BuildColourTables);
}
