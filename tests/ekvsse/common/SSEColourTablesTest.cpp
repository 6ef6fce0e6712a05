/*
 * Checks the lookup tables behind the colour conversions directly, without running a conversion.
 * Each table is indexed by a component code and yields four floats, that component's share of the
 * output, so a pixel's result is the sum of one entry per component. Forward tables are compared
 * with code times matrix factor, inverse tables with the shares of blue, green and red. The
 * fixture builds the tables first, because these tests read them with no conversion to trigger
 * that.
 */
#include "ekvsse/common/SSEColourTables.h"
#include "ekvsse/common/SSEFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace
{

class SSEColourTablesTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(SSE_Initialize()); }
};

// The tolerance covers float storage and the rounded factors in the tests. Failures are reported
// at these lines, so the traces in the callers' loops are what tells the codes apart.
void ExpectEntry(const float (&entry)[4], double lane0, double lane1, double lane2, double lane3)
{
    EXPECT_NEAR(entry[0], lane0, 1e-3);
    EXPECT_NEAR(entry[1], lane1, 1e-3);
    EXPECT_NEAR(entry[2], lane2, 1e-3);
    EXPECT_NEAR(entry[3], lane3, 1e-3);
}

TEST_F(SSEColourTablesTest, ForwardTablesHoldCodeTimesCoefficient)
{
    // Y, Cb, Cr per unit code of each component (BT.601 and BT.709 studio range).
    struct Case
    {
        const float (*cby0crx)[4];
        const float (*xxxy1)[4];
        int code;
        double y;
        double cb;
        double cr;
    };
    // Ten-bit tables use the same factor per code as eight-bit ones, so their values grow with the
    // code: red 1023 gives Y 262.69, red 255 gives 65.48.
    const Case cases[] = {
        {r_0_255_To_cby0crx_601_Table, r_0_255_To_xxxy1_601_Table, 255, 0.2567882, -0.1482235, 0.4392157},
        {g_0_255_To_cby0crx_601_Table, g_0_255_To_xxxy1_601_Table, 100, 0.5041294, -0.2909922, -0.3677882},
        {b_0_255_To_cby0crx_601_Table, b_0_255_To_xxxy1_601_Table, 1, 0.0979059, 0.4392157, -0.0714275},
        {r_0_255_To_cby0crx_709_Table, r_0_255_To_xxxy1_709_Table, 200, 0.18258432, -0.10064314, 0.4392157},
        {g_0_255_To_cby0crx_709_Table, g_0_255_To_xxxy1_709_Table, 255, 0.61423135, -0.33857256, -0.3989412},
        {b_0_255_To_cby0crx_709_Table, b_0_255_To_xxxy1_709_Table, 37, 0.06200784, 0.4392157, -0.04027451},
        {r_0_1023_To_cby0crx_601_Table, r_0_1023_To_xxxy1_601_Table, 1023, 0.2567882, -0.1482235, 0.4392157},
        {g_0_1023_To_cby0crx_601_Table, g_0_1023_To_xxxy1_601_Table, 512, 0.5041294, -0.2909922, -0.3677882},
        {b_0_1023_To_cby0crx_601_Table, b_0_1023_To_xxxy1_601_Table, 940, 0.0979059, 0.4392157, -0.0714275},
        {r_0_1023_To_cby0crx_709_Table, r_0_1023_To_xxxy1_709_Table, 64, 0.18258432, -0.10064314, 0.4392157},
        {g_0_1023_To_cby0crx_709_Table, g_0_1023_To_xxxy1_709_Table, 1023, 0.61423135, -0.33857256,
         -0.3989412},
        {b_0_1023_To_cby0crx_709_Table, b_0_1023_To_xxxy1_709_Table, 700, 0.06200784, 0.4392157, -0.04027451},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.code);
        const double n = c.code;
        // Red 255 in BT.601 gives lanes 0, 112.0, 65.48, -37.80. Lane 0 stays empty here and is
        // the sole lane used by the other table, so adding both kinds of entry mixes no
        // components.
        ExpectEntry(c.cby0crx[c.code], 0.0, n * c.cr, n * c.y, n * c.cb);
        ExpectEntry(c.xxxy1[c.code], n * c.y, 0.0, 0.0, 0.0);
        // Code 0 must add nothing: the offsets 16 and 128 are not part of the tables, as a sum
        // over three components would count them three times.
        ExpectEntry(c.cby0crx[0], 0.0, 0.0, 0.0, 0.0);
    }
    // The Y contributions of full-scale white sum to 219, the studio range above black.
    EXPECT_NEAR(r_0_255_To_xxxy1_601_Table[255][0] + g_0_255_To_xxxy1_601_Table[255][0] +
                    b_0_255_To_xxxy1_601_Table[255][0],
                219.0, 1e-3);
    EXPECT_NEAR(r_0_255_To_xxxy1_709_Table[255][0] + g_0_255_To_xxxy1_709_Table[255][0] +
                    b_0_255_To_xxxy1_709_Table[255][0],
                219.0, 1e-3);
}

TEST_F(SSEColourTablesTest, EightBitInverseTables)
{
    // Lanes: 0 alpha, 1 blue, 2 green, 3 red.
    ExpectEntry(y_0_255_To_rgba8_601_Table[16], 0, 0, 0, 0);
    ExpectEntry(y_0_255_To_rgba8_601_Table[235], 0, 255.0, 255.0, 255.0);
    // Codes outside the studio range are not clamped at eight bits: 0 gives -16 x 1.1643835, below
    // black.
    ExpectEntry(y_0_255_To_rgba8_601_Table[0], 0, -18.630136, -18.630136, -18.630136);
    ExpectEntry(cb_0_255_To_rgba8_601_Table[128], 0, 0, 0, 0);
    // Cb 240 is +112 on the chroma scale: blue 112 x 2.017..., green -112 x 0.3917...
    ExpectEntry(cb_0_255_To_rgba8_601_Table[240], 0, 225.9300, -43.8774, 0);
    ExpectEntry(cb_0_255_To_rgba8_601_Table[0], 0, -258.2057, 50.1456, 0);
    ExpectEntry(cr_0_255_To_rgba8_601_Table[240], 0, 0, -91.0524, 178.7550);
    ExpectEntry(cr_0_255_To_rgba8_601_Table[16], 0, 0, 91.0524, -178.7550);
}

TEST_F(SSEColourTablesTest, TenBitInverseTablesClampToTheStudioRange)
{
    struct Case
    {
        // Luma is limited to 64-940 and chroma to 64-960, so 940 is full luma but only (940 - 512)
        // / 4 = 107 of chroma. Luma 512 gives 448 x 255 / 876 = 130.41.
        int code;
        double luma;
        double chroma;
    };
    const Case cases[] = {
        {0, 0.0, -112.0},    {64, 0.0, -112.0},   {512, 130.4108736, 0.0},
        {940, 255.0, 107.0}, {960, 255.0, 112.0}, {1023, 255.0, 112.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.code);
        const double y = c.luma;
        const double k = c.chroma;
        ExpectEntry(y_0_1023_To_rgba8_709_Table[c.code], 0, y, y, y);
        // Chroma is already divided down to the eight-bit scale, so eight-bit factors apply: Cb
        // 960 gives blue 2.115 x 112 = 236.88 and green -23.86.
        ExpectEntry(cb_0_1023_To_rgba8_709_Table[c.code], 0, 2.115 * k, -0.213 * k, 0);
        ExpectEntry(cr_0_1023_To_rgba8_709_Table[c.code], 0, 0, -0.534 * k, 1.793 * k);
        // BT.601 at ten bits matches the eight-bit BT.601 factors.
        ExpectEntry(y_0_1023_To_rgba8_601_Table[c.code], 0, y, y, y);
        ExpectEntry(cb_0_1023_To_rgba8_601_Table[c.code], 0, 2.0172320 * k, -0.3917622 * k, 0);
        ExpectEntry(cr_0_1023_To_rgba8_601_Table[c.code], 0, 0, -0.8129676 * k, 1.5960267 * k);
    }
}

TEST_F(SSEColourTablesTest, TablesAreSixteenByteAligned)
{
    // Aligned SSE loads fault on other addresses. An entry is 16 bytes long, so an aligned table
    // start keeps each of its entries aligned.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(r_0_255_To_cby0crx_601_Table) % 16, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(b_0_1023_To_xxxy1_709_Table) % 16, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(cr_0_1023_To_rgba8_601_Table) % 16, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(y_0_255_To_rgba8_601_Table) % 16, 0u);
}

} // namespace
