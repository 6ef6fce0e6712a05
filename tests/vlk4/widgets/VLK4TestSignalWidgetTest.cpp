// The test signal generator on the simulated Zefra boards, through the program's transport and the
// driver: the raster from a configuration, the relative line registers, and the lines of mattes and
// colour bars it draws, logged from the line buffer's pixel word.

#include "vlk4/widgets/VLK4TestSignalWidget.h"
#include "platform/sim/SimRegisterSpace.h"
#include "tests/vlk4/widgets/VLK4BlockOnBoardTest.h"
#include "vlk4/device/VLK4DeviceControl.h"
#include "vlk4/device/VLK4RegisterCache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <vector>

namespace
{

// The first virtual word. A block that took a missing virtual offset for 0 would write here, which
// the Zefra Rack test checks.
constexpr uint32_t kVirtualBase = 0x8000000;

// One written pixel: the three 10-bit components as packed.
struct Pixel
{
    unsigned c1;
    // In 4:2:2 this carries Cb on even columns and Cr on odd ones, with c1 the luma and c3 zero.
    unsigned c2;
    unsigned c3;
    bool operator==(const Pixel&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Pixel;
// without it a failed comparison prints raw bytes.
void PrintTo(const Pixel& p, std::ostream* os)
{
    *os << "(" << p.c1 << ", " << p.c2 << ", " << p.c3 << ")";
}

// A generator drawing to widths no video format has.
class VLK4NarrowTestSignalWidget : public VLK4TestSignalWidget
{
public:
    // Static, so shared by every instance and kept from one test to the next. A test has to set
    // both widths before it draws.
    static inline unsigned sPicture = 0;
    static inline unsigned sVideo = 0;

protected:
    // The picture width divided by eight gives the width of a bar; the video width is the number
    // of pixels this generator draws. In a quad picture split over two generators they differ,
    // 3840 against 1920.
    EKVStatus GetPatternWidths(unsigned& picture, unsigned& video) override
    {
        picture = sPicture;
        video = sVideo;
        return 2;
    }
};

// Each test opens the board with the table and generators it draws with; Word takes whole register
// numbers.
class VLK4TestSignalWidgetTest : public VLK4BlockOnBoardTest<VLK4TestSignalWidget>
{
protected:
    VLK4TestSignalWidgetTest()
        : VLK4BlockOnBoardTest("ZefraQuad", VLK4_FeatureTable_ZefraQuad, VLK4_WidgetType_TestSignal, 0)
    {
    }

    // Left empty so that the board is not opened before the test has chosen its table; Open runs
    // the base class's SetUp instead.
    void SetUp() override {}

    // Places the table, opens the board and then fetches the blocks, in that order. Instances
    // index mSignal, so only 0 and 1 are valid.
    void Open(_VLK4FeatureTable table, std::initializer_list<unsigned long> instances, uint32_t base)
    {
        mBase = base;
        Place(table, 0, instances);
        // A fatal assertion returns only from the function it stands in. Without this wrapper Open
        // would go on to fetch blocks from a board that failed to open.
        ASSERT_NO_FATAL_FAILURE(VLK4BlockOnBoardTest::SetUp());
        for (unsigned long i : instances)
        {
            mSignal[i] = GetBlock(i);
        }
    }

    // Picks the class when the block is created, so mNarrow has to be set before Open.
    VLK4TestSignalWidget* NewBlock(unsigned long) override
    {
        return mNarrow ? new VLK4NarrowTestSignalWidget : new VLK4TestSignalWidget;
    }

    // Logs every pixel written into a generator's line buffer.
    void LogLine(uint32_t base, std::vector<Pixel>& line)
    {
        // The hook stays in place after the call and holds the vector by reference. The vector
        // must outlive the drawing, and it keeps growing until the test clears it.
        Registers().SetWriteHook(
            base + 2, 1,
            [this, &line](uint32_t, uint32_t value)
            {
                std::lock_guard<std::mutex> lock(mLogLock);
                // Every pixel word must have bit 31 set and bit 30 clear. Luma 64 with Cb 512
                // arrives as 0x84080000.
                EXPECT_EQ(0x80000000u, value & 0xC0000000u);
                line.push_back({(value >> 20) & 0x3FF, (value >> 10) & 0x3FF, value & 0x3FF});
            });
    }

    VLK4TestSignalWidget* mSignal[2] = {nullptr, nullptr};
    uint32_t mBase = 0;
    bool mNarrow = false;
    std::mutex mLogLock;
};

VLK4VideoConfiguration Configuration(VLK4VideoFormat format, VLK4VideoColorSpace space,
                                     VLK4VideoSampling sampling)
{
    // The constructor takes the format; colour space and sampling are then set explicitly so that
    // the tests do not depend on its defaults.
    VLK4VideoConfiguration configuration(format);
    configuration.SetVideoColorSpace(space);
    configuration.SetVideoSampling(sampling);
    return configuration;
}

TEST_F(VLK4TestSignalWidgetTest, HdBarsAt75PercentIn422)
{
    ASSERT_NO_FATAL_FAILURE(Open(VLK4_FeatureTable_ZefraQuad, {0}, 0xA40));
    VLK4VideoConfiguration hd =
        Configuration(VLK4_VideoFormat_1920x1080p_2500, VLK4_VideoColorSpace_YUV709, VLK4_VideoSampling_422);
    ASSERT_EQ(2, mSignal[0]->SetVideoConfiguration(&hd));
    std::vector<Pixel> line;
    LogLine(mBase, line);
    // Eight bars over 1920 pixels are 240 columns each. The flag selects the 75 percent levels.
    ASSERT_EQ(2, mSignal[0]->WriteColorBars(0, true));
    ASSERT_EQ(1920u, line.size());
    // Edges are ramped over eight pixels, with pixel n weighing the new bar n/8. Pixel 0 still
    // shows the old level, and the first bar rises from black.
    EXPECT_EQ((Pixel{64, 512, 0}), line[0]);  // black level with Cb
    EXPECT_EQ((Pixel{638, 512, 0}), line[7]); // (720 x 7 + 64) >> 3, Cr
    for (unsigned x = 8; x < 240; x++)
    {
        // Stops at the first wrong pixel instead of reporting the whole bar.
        ASSERT_EQ((Pixel{720, 512, 0}), line[x]) << x;
    }
    // Yellow from column 240: Cb 176 on even columns, Cr 543 on odd ones once the edge is past.
    EXPECT_EQ((Pixel{674, 176, 0}), line[248]);
    // Column 248 is the first past the eight-pixel ramp that begins at 240. Luma stays at 674
    // while the chroma alternates.
    EXPECT_EQ((Pixel{674, 543, 0}), line[249]);
    EXPECT_EQ((Pixel{64, 512, 0}), line[1918]);
}

TEST_F(VLK4TestSignalWidgetTest, TwoGeneratorsDrawTheirHalvesOfAQuadPicture)
{
    ASSERT_NO_FATAL_FAILURE(Open(VLK4_FeatureTable_ZefraQuad, {0, 1}, 0xA40));
    VLK4VideoConfiguration quad = Configuration(VLK4_VideoFormat_3840x2160p_2398_Quad,
                                                VLK4_VideoColorSpace_YUV709, VLK4_VideoSampling_422);
    // Both generators get the whole quad configuration; the number given to WriteColorBars decides
    // which half each one draws.
    ASSERT_EQ(2, mSignal[0]->SetVideoConfiguration(&quad));
    ASSERT_EQ(2, mSignal[1]->SetVideoConfiguration(&quad));
    std::vector<Pixel> left, right;
    LogLine(0xA40, left);
    LogLine(0xCC0, right);
    ASSERT_EQ(2, mSignal[0]->WriteColorBars(0, true));
    ASSERT_EQ(2, mSignal[1]->WriteColorBars(1, true));
    ASSERT_EQ(1920u, left.size());
    ASSERT_EQ(1920u, right.size());
    // Bars are 480 wide: the left half ends inside green, the right one starts on the green-to-magenta edge.
    EXPECT_EQ((Pixel{534, 207, 0}), left[1919]);
    // Picture column 1920, where the new bar has weight 0: still green's luma and, the column
    // being even, green's Cb of 253. The 207 on the odd column before it is green's Cr.
    EXPECT_EQ((Pixel{534, 253, 0}), right[0]);
    EXPECT_EQ((Pixel{286, 740, 0}), right[7]); // (251 x 7 + 534) >> 3, (817 x 7 + 207) >> 3
    EXPECT_EQ((Pixel{251, 771, 0}), right[8]);
    EXPECT_EQ((Pixel{64, 512, 0}), right[1919]);
}

TEST_F(VLK4TestSignalWidgetTest, MattesFollowColourSpaceAndSampling)
{
    ASSERT_NO_FATAL_FAILURE(Open(VLK4_FeatureTable_ZefraQuad, {0}, 0xA40));
    std::vector<Pixel> line;
    LogLine(mBase, line);
    VLK4VideoConfiguration rgb =
        Configuration(VLK4_VideoFormat_1920x1080p_2500, VLK4_VideoColorSpace_RGB, VLK4_VideoSampling_444);
    // Must precede SetVideoConfiguration, which takes the alpha fill and the black level from the
    // range.
    rgb.SetVideoColorRange(VLK4_VideoColorRange_Full);
    ASSERT_EQ(2, mSignal[0]->SetVideoConfiguration(&rgb));
    EXPECT_EQ((1023u << 10) | 64u, Word(mBase + 4)); // alpha fill 1023 at full range
    ASSERT_EQ(2, mSignal[0]->WriteBlackMatte());
    ASSERT_EQ(1920u, line.size());
    // Full-range black is 0 in all three components, not 64.
    EXPECT_EQ((Pixel{0, 0, 0}), line[1919]);

    // The hook is still logging into this vector, so the first matte has to go before the second
    // is counted.
    line.clear();
    VLK4VideoConfiguration yuv =
        Configuration(VLK4_VideoFormat_1920x1080p_2500, VLK4_VideoColorSpace_YUV709, VLK4_VideoSampling_422);
    ASSERT_EQ(2, mSignal[0]->SetVideoConfiguration(&yuv));
    EXPECT_EQ((940u << 10) | 64u, Word(mBase + 4));
    ASSERT_EQ(2, mSignal[0]->WriteColorMatte(500, 300, 700));
    ASSERT_EQ(1920u, line.size());
    // The arguments are luma, Cb and Cr: in 4:2:2 both pixels of a pair carry 500, the first with
    // 300 and the second with 700.
    EXPECT_EQ((Pixel{500, 300, 0}), line[0]);
    EXPECT_EQ((Pixel{500, 700, 0}), line[1]);
    EXPECT_EQ(0x10000000u, Word(mBase + 1) & 0x10000000u); // address reset before the line
}

TEST_F(VLK4TestSignalWidgetTest, OddWidthMatteIn422LeavesTheUnpairedPixelOutAndNarrowBarsAreRefused)
{
    // Set before Open, which creates the block.
    mNarrow = true;
    ASSERT_NO_FATAL_FAILURE(Open(VLK4_FeatureTable_ZefraQuad, {0}, 0xA40));
    std::vector<Pixel> line;
    LogLine(mBase, line);
    VLK4VideoConfiguration yuv =
        Configuration(VLK4_VideoFormat_1920x1080p_2500, VLK4_VideoColorSpace_YUV709, VLK4_VideoSampling_422);
    ASSERT_EQ(2, mSignal[0]->SetVideoConfiguration(&yuv));
    VLK4NarrowTestSignalWidget::sPicture = 1919;
    VLK4NarrowTestSignalWidget::sVideo = 1919;
    ASSERT_EQ(2, mSignal[0]->WriteColorMatte(500, 300, 700));
    // 1919 pixels make 959 whole Cb/Cr pairs, so 1918 are written and the last pair lies at 1916
    // and 1917.
    ASSERT_EQ(1918u, line.size());
    EXPECT_EQ((Pixel{500, 300, 0}), line[1916]);
    EXPECT_EQ((Pixel{500, 700, 0}), line[1917]);

    // In 4:4:4 every pixel of an odd width is drawn.
    line.clear();
    VLK4VideoConfiguration rgb =
        Configuration(VLK4_VideoFormat_1920x1080p_2500, VLK4_VideoColorSpace_RGB, VLK4_VideoSampling_444);
    ASSERT_EQ(2, mSignal[0]->SetVideoConfiguration(&rgb));
    VLK4NarrowTestSignalWidget::sVideo = 7;
    ASSERT_EQ(2, mSignal[0]->WriteColorMatte(1, 2, 3));
    EXPECT_EQ(7u, line.size());

    // Bars narrower than a pixel each: refused before the line address is touched.
    line.clear();
    // 1/8 and 7/8 are both 0 in integer division, so a bar would have no width.
    for (unsigned picture : {1u, 7u})
    {
        VLK4NarrowTestSignalWidget::sPicture = picture;
        // The mattes above left the address reset bit set. It is cleared here so that finding it
        // clear afterwards proves the refused call wrote nothing.
        Registers().Poke(mBase + 1, 0);
        EXPECT_EQ(-11, mSignal[0]->WriteColorBars(0, true)) << picture;
        EXPECT_EQ(0u, Word(mBase + 1) & 0x10000000u);
    }
    EXPECT_TRUE(line.empty());
    // The smallest width accepted, with one pixel for each bar.
    VLK4NarrowTestSignalWidget::sPicture = 8;
    VLK4NarrowTestSignalWidget::sVideo = 8;
    ASSERT_EQ(2, mSignal[0]->WriteColorBars(0, true));
    EXPECT_EQ(8u, line.size());
}

TEST_F(VLK4TestSignalWidgetTest, ConfigurationProgramsTheRasterAndRoundTrips)
{
    ASSERT_NO_FATAL_FAILURE(Open(VLK4_FeatureTable_ZefraQuad, {0}, 0xA40));
    VLK4VideoConfiguration hd =
        Configuration(VLK4_VideoFormat_1920x1080i_2500, VLK4_VideoColorSpace_YUV709, VLK4_VideoSampling_422);
    ASSERT_EQ(2, mSignal[0]->SetVideoConfiguration(&hd));
    unsigned value = 0;
    EXPECT_EQ(2, mSignal[0]->GetVideoHeight(value));
    // The height is the total line count with blanking, 1125, whereas the width below is the
    // active one.
    EXPECT_EQ(1125u, value);
    EXPECT_EQ(2, mSignal[0]->GetActiveWidth(value));
    EXPECT_EQ(1920u, value);
    bool progressive = true;
    EXPECT_EQ(2, mSignal[0]->GetProgressive(progressive));
    EXPECT_FALSE(progressive);
    // The fill level is video black: luma 64 with both colour differences at their midpoint of
    // 512.
    EXPECT_EQ(((64u << 20) | (512u << 10) | 512u), Word(mBase + 3));
    VLK4VideoConfiguration back;
    EXPECT_EQ(2, mSignal[0]->GetVideoConfiguration(&back));
    EXPECT_TRUE(back == hd);
    EXPECT_EQ(-6, mSignal[0]->SetVideoConfiguration(nullptr));
    EXPECT_EQ(-6, mSignal[0]->GetVideoConfiguration(nullptr));
}

TEST_F(VLK4TestSignalWidgetTest, LineRegistersCountFromTheField1BlankStart)
{
    ASSERT_NO_FATAL_FAILURE(Open(VLK4_FeatureTable_ZefraQuad, {0}, 0xA40));
    // Set first, because positions that pass the end of the frame wrap at this height.
    ASSERT_EQ(2, mSignal[0]->SetVideoHeight(1125));
    ASSERT_EQ(2, mSignal[0]->SetField1BlankLineStart(0));
    ASSERT_EQ(2, mSignal[0]->SetField2BlankLineStart(20));
    EXPECT_EQ(21u, Word(mBase + 15) & 0xFFFF);
    unsigned line = 0;
    EXPECT_EQ(2, mSignal[0]->GetField2BlankLineStart(line));
    EXPECT_EQ(20u, line);
    // From start line 1121 line 20 lies 25 lines on.
    ASSERT_EQ(2, mSignal[0]->SetField1BlankLineStart(1121));
    ASSERT_EQ(2, mSignal[0]->SetFIDTransitionLineLow(20));
    EXPECT_EQ(25u, Word(mBase + 17) >> 16);
    EXPECT_EQ(2, mSignal[0]->GetFIDTransitionLineLow(line));
    EXPECT_EQ(20u, line);
}

// The Zefra Rack places no virtual registers for the block: the configuration stays in the object and
// the device's first virtual word is left alone.
TEST_F(VLK4TestSignalWidgetTest, WithoutVirtualRegistersTheConfigurationIsKeptInTheObject)
{
    ASSERT_NO_FATAL_FAILURE(Open(VLK4_FeatureTable_ZefraRack, {0}, 0x280));
    VLK4RegisterCache* cache = mDevice.GetDeviceControl()->GetRegisterCache();
    // A marker in the word that must survive SetVideoConfiguration.
    ASSERT_EQ(2, cache->RegisterWrite(kVirtualBase, 0x5A5A, 0xFFFFFFFF, 0));
    VLK4VideoConfiguration hd =
        Configuration(VLK4_VideoFormat_1920x1080p_2500, VLK4_VideoColorSpace_YUV709, VLK4_VideoSampling_422);
    ASSERT_EQ(2, mSignal[0]->SetVideoConfiguration(&hd));
    unsigned value = 0;
    ASSERT_EQ(2, cache->RegisterRead(kVirtualBase, &value, 0xFFFFFFFF, 0));
    EXPECT_EQ(0x5A5Au, value);
    VLK4VideoConfiguration back;
    EXPECT_EQ(2, mSignal[0]->GetVideoConfiguration(&back));
    EXPECT_TRUE(back == hd);
}

// The YCbCr bars against the BT.601 and BT.709 luma and colour-difference formulas at 10 bits.
TEST(VLK4TestSignalBarsTest, TablesMatchTheLevelFormulas)
{
    struct Table
    {
        const VLK4TestSignalWidget::BarTable* bars;
        // The weights of red and blue in luma, with green taking the rest. The RGB rows leave both
        // at 0, as they never use them.
        double kr;
        double kb;
        double level;
        bool yuv;
        // Chooses the RGB range: 64 to 940 when set, 0 to 1023 when not. The YCbCr formulas do not
        // read it.
        bool smpte;
    } const tables[] = {
        {&VLK4TestSignalWidget::cYUVBarsSD75, 0.299, 0.114, 0.75, true, true},
        {&VLK4TestSignalWidget::cYUVBarsSD100, 0.299, 0.114, 1.0, true, true},
        {&VLK4TestSignalWidget::cYUVBarsHD75, 0.2126, 0.0722, 0.75, true, true},
        {&VLK4TestSignalWidget::cYUVBarsHD100, 0.2126, 0.0722, 1.0, true, true},
        {&VLK4TestSignalWidget::cRGBBarsSMPTE75, 0, 0, 0.75, false, true},
        {&VLK4TestSignalWidget::cRGBBarsSMPTE100, 0, 0, 1.0, false, true},
        {&VLK4TestSignalWidget::cRGBBarsFull75, 0, 0, 0.75, false, false},
        {&VLK4TestSignalWidget::cRGBBarsFull100, 0, 0, 1.0, false, false},
    };
    // Which of red, green, blue each bar lights.
    const bool lit[8][3] = {{1, 1, 1}, {1, 1, 0}, {0, 1, 1}, {0, 1, 0},
                            {1, 0, 1}, {1, 0, 0}, {0, 0, 1}, {0, 0, 0}};
    for (const Table& t : tables)
    {
        for (unsigned bar = 0; bar < 8; bar++)
        {
            const double r = lit[bar][0] * t.level, g = lit[bar][1] * t.level, b = lit[bar][2] * t.level;
            double expected[3];
            if (t.yuv)
            {
                // HD yellow at 75 percent has red and green at 0.75 and blue at 0, so y is 0.75 x
                // (1 - 0.0722) = 0.69585 and the luma level about 673.6.
                const double y = t.kr * r + (1 - t.kr - t.kb) * g + t.kb * b;
                expected[0] = 64 + 876 * y;
                // For that yellow, -0.69585 / 1.8556 is -0.375, and 512 - 336 gives 176. The
                // divisor keeps the difference within half a unit either way.
                expected[1] = 512 + 896 * (b - y) / (2 * (1 - t.kb));
                expected[2] = 512 + 896 * (r - y) / (2 * (1 - t.kr));
            }
            else
            {
                const double scale = t.smpte ? 876 : 1023, offset = t.smpte ? 64 : 0;
                // The tables keep RGB bars in the order green, blue, red.
                expected[0] = offset + scale * g;
                expected[1] = offset + scale * b;
                expected[2] = offset + scale * r;
            }
            for (unsigned k = 0; k < 3; k++)
            {
                // The tables hold whole numbers that may differ from the formula by one: 75
                // percent white works out at 721, while the bars carry 720.
                EXPECT_NEAR(expected[k], (*t.bars)[bar][k], 1.5) << "bar " << bar << " component " << k;
            }
        }
    }
}

} // namespace
