/*
 * Supplies fixed 10-bit colour codes for test patterns: one of eight bars, or plain black and
 * white, in full-range RGB, narrow-range RGB (64 to 940) and Y, Cb, Cr. Each bar getter hands its
 * table and the caller's bar index to Copy, while the black and white getters write their
 * constants through Set. No state is kept, so calls can come in any order. The black and white
 * levels repeat the last and first rows of the tables, so a changed level has to be changed in
 * both places.
 */
#include "vlk4/common/VLK4ColorBarInfo.h"

namespace
{

// Both the row count of every table and the limit Copy clamps to, so one more bar needs one more
// row in each table.
constexpr uint32_t cBars = 8;

using BarTable = uint32_t[cBars][3];

// Bars: white, yellow, cyan, green, magenta, red, blue, black. RGB tables hold G, B, R.
constexpr BarTable cRGBBarsFull100 = {{1023, 1023, 1023}, {1023, 0, 1023}, {1023, 1023, 0}, {1023, 0, 0},
                                      {0, 1023, 1023},    {0, 0, 1023},    {0, 1023, 0},    {0, 0, 0}};
// 75% of 1023 is 767.25, stored as 767.
constexpr BarTable cRGBBarsFull75 = {{767, 767, 767}, {767, 0, 767}, {767, 767, 0}, {767, 0, 0},
                                     {0, 767, 767},   {0, 0, 767},   {0, 767, 0},   {0, 0, 0}};
constexpr BarTable cRGBBarsSMPTE100 = {{940, 940, 940}, {940, 64, 940}, {940, 940, 64}, {940, 64, 64},
                                       {64, 940, 940},  {64, 64, 940},  {64, 940, 64},  {64, 64, 64}};
// The 75% level is taken above black, not above zero: at 8 bits 16 + 0.75 x 219 is about 180, and
// 180 x 4 = 720.
constexpr BarTable cRGBBarsSMPTE75 = {{720, 720, 720}, {720, 64, 720}, {720, 720, 64}, {720, 64, 64},
                                      {64, 720, 720},  {64, 64, 720},  {64, 720, 64},  {64, 64, 64}};
// YUV tables hold Y, Cb, Cr.
constexpr BarTable cYUVBarsHD100 = {{940, 512, 512}, {877, 64, 553},  {754, 615, 64},  {690, 167, 105},
                                    {314, 857, 919}, {250, 409, 960}, {127, 960, 472}, {64, 512, 512}};
// Chroma shrinks towards its zero at 512: yellow's Cb of 64 lies 448 below it at 100%, and 75% of
// that is 336, which gives 176.
constexpr BarTable cYUVBarsHD75 = {{720, 512, 512}, {674, 176, 543}, {581, 589, 176}, {534, 253, 207},
                                   {251, 771, 817}, {204, 435, 848}, {111, 848, 481}, {64, 512, 512}};
// The SD and HD matrices weigh the primaries differently, so the same bar has other codes: green
// has Y 578 here and 690 in the HD table. White and black have no colour and are equal in both.
constexpr BarTable cYUVBarsSD100 = {{940, 512, 512}, {840, 64, 585},  {678, 663, 64},  {578, 215, 137},
                                    {426, 809, 887}, {326, 361, 960}, {164, 960, 439}, {64, 512, 512}};
constexpr BarTable cYUVBarsSD75 = {{720, 512, 512}, {646, 176, 567}, {525, 625, 176}, {450, 289, 231},
                                   {335, 735, 793}, {260, 399, 848}, {139, 848, 457}, {64, 512, 512}};

void Copy(const BarTable& table, uint32_t bar, uint32_t& first, uint32_t& second, uint32_t& third)
{
    // An index of 8 or more picks row 7, so no index reads outside the table.
    const uint32_t* row = table[bar < cBars ? bar : cBars - 1];
    first = row[0];
    second = row[1];
    third = row[2];
}

void Set(uint32_t& first, uint32_t& second, uint32_t& third, uint32_t a, uint32_t b, uint32_t c)
{
    first = a;
    second = b;
    third = c;
}

} // namespace

uint32_t VLK4ColorBarInfo::GetNumBars()
{
    return cBars;
}

void VLK4ColorBarInfo::GetRGBBarsFull100(uint32_t bar, uint32_t& g, uint32_t& b, uint32_t& r)
{
    Copy(cRGBBarsFull100, bar, g, b, r);
}

void VLK4ColorBarInfo::GetRGBBarsFull75(uint32_t bar, uint32_t& g, uint32_t& b, uint32_t& r)
{
    Copy(cRGBBarsFull75, bar, g, b, r);
}

void VLK4ColorBarInfo::GetRGBBarsSMPTE100(uint32_t bar, uint32_t& g, uint32_t& b, uint32_t& r)
{
    Copy(cRGBBarsSMPTE100, bar, g, b, r);
}

void VLK4ColorBarInfo::GetRGBBarsSMPTE75(uint32_t bar, uint32_t& g, uint32_t& b, uint32_t& r)
{
    Copy(cRGBBarsSMPTE75, bar, g, b, r);
}

void VLK4ColorBarInfo::GetYUVBarsHD100(uint32_t bar, uint32_t& y, uint32_t& cb, uint32_t& cr)
{
    Copy(cYUVBarsHD100, bar, y, cb, cr);
}

void VLK4ColorBarInfo::GetYUVBarsHD75(uint32_t bar, uint32_t& y, uint32_t& cb, uint32_t& cr)
{
    Copy(cYUVBarsHD75, bar, y, cb, cr);
}

void VLK4ColorBarInfo::GetYUVBarsSD100(uint32_t bar, uint32_t& y, uint32_t& cb, uint32_t& cr)
{
    Copy(cYUVBarsSD100, bar, y, cb, cr);
}

void VLK4ColorBarInfo::GetYUVBarsSD75(uint32_t bar, uint32_t& y, uint32_t& cb, uint32_t& cr)
{
    Copy(cYUVBarsSD75, bar, y, cb, cr);
}

void VLK4ColorBarInfo::GetRGBBlackFull(uint32_t& g, uint32_t& b, uint32_t& r)
{
    Set(g, b, r, 0, 0, 0);
}

void VLK4ColorBarInfo::GetRGBWhiteFull100(uint32_t& g, uint32_t& b, uint32_t& r)
{
    Set(g, b, r, 1023, 1023, 1023);
}

void VLK4ColorBarInfo::GetRGBWhiteFull75(uint32_t& g, uint32_t& b, uint32_t& r)
{
    Set(g, b, r, 767, 767, 767);
}

void VLK4ColorBarInfo::GetRGBBlackSMPTE(uint32_t& g, uint32_t& b, uint32_t& r)
{
    Set(g, b, r, 64, 64, 64);
}

void VLK4ColorBarInfo::GetRGBWhiteSMPTE100(uint32_t& g, uint32_t& b, uint32_t& r)
{
    Set(g, b, r, 940, 940, 940);
}

void VLK4ColorBarInfo::GetRGBWhiteSMPTE75(uint32_t& g, uint32_t& b, uint32_t& r)
{
    Set(g, b, r, 720, 720, 720);
}

// Without colour both chroma values sit at 512 whatever the matrix, so one getter serves HD and
// SD.
void VLK4ColorBarInfo::GetYUVBlack(uint32_t& y, uint32_t& cb, uint32_t& cr)
{
    Set(y, cb, cr, 64, 512, 512);
}

void VLK4ColorBarInfo::GetYUVWhite100(uint32_t& y, uint32_t& cb, uint32_t& cr)
{
    Set(y, cb, cr, 940, 512, 512);
}

void VLK4ColorBarInfo::GetYUVWhite75(uint32_t& y, uint32_t& cb, uint32_t& cr)
{
    Set(y, cb, cr, 720, 512, 512);
}
