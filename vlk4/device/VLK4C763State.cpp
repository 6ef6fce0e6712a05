/*
 * Turns the settings of a picture conversion into a map of chip parameters. Setters store a
 * setting and, unless told to defer, run the matching Calculate method, which writes the map
 * through Store; after a batch of deferred calls CalculateC763Registers works out everything in
 * order. That order matters: the scaler step overwrites start and size parameters that the source
 * and destination steps wrote, and it fills the rectangles and the transform the crop step reads.
 * The finished map is walked with GetNumDownloadParameters and then GetNextDownloadParameter.
 */
#include "vlk4/device/VLK4C763State.h"

#include "vlk4/common/VLK4DoubleToInteger.h"
#include "vlk4/common/VLK4VesaConfiguration.h"
#include "vlk4/common/VLK4VideoConfiguration.h"
#include "vlk4/common/VLK4VideoLut.h"
#include "vlk4/common/VLK4VideoTransport.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <new>

namespace
{

using Param = VLK4_C763PresetParam;

// The presets: one fixed configuration per conversion. Every id from 0 to 732 but the second names 146
// to 153, in ascending order, then an end entry {0, 0} that is not read. The five share their values
// but for the ones listed by conversion; what neither list names is 0.
constexpr Param cPresetCommon[] = {
    {4, 128},        {5, 5},          {6, 25},         {8, 48},          {14, 32},        {19, 1},
    {67, 189},       {69, 255},       {88, 4},         {97, 8421504},    {98, 8392832},   {99, 8392832},
    {102, 512},      {103, 512},      {104, 512},      {108, 64},        {109, 64},       {110, 64},
    {117, 512},      {118, 512},      {119, 512},      {133, 606348324}, {134, 1},        {136, 11},
    {140, 65},       {141, 10},       {142, 7},        {143, 2},         {154, 20},       {156, 7},
    {220, 1},        {221, 3},        {222, 5},        {223, 5},         {224, 5},        {225, 4},
    {226, 2},        {228, 253},      {229, 250},      {230, 247},       {231, 245},      {232, 245},
    {233, 247},      {234, 250},      {236, 8},        {237, 17},        {238, 27},       {239, 38},
    {240, 47},       {241, 55},       {242, 62},       {243, 64},        {244, 1},        {245, 3},
    {246, 5},        {247, 5},        {248, 5},        {249, 4},         {250, 2},        {252, 253},
    {253, 250},      {254, 247},      {255, 245},      {256, 245},       {257, 247},      {258, 250},
    {260, 8},        {261, 17},       {262, 27},       {263, 38},        {264, 47},       {265, 55},
    {266, 62},       {267, 64},       {388, 1},        {389, 6},         {399, 52},       {401, 9},
    {404, 8},        {405, 8421504},  {406, 64},       {407, 64},        {408, 64},       {438, 1},
    {442, 254},      {443, 253},      {444, 251},      {445, 250},       {446, 250},      {447, 250},
    {448, 253},      {450, 4},        {451, 10},       {452, 19},        {453, 28},       {454, 37},
    {455, 48},       {456, 53},       {457, 57},       {458, 60},        {462, 1},        {466, 254},
    {467, 253},      {468, 251},      {469, 250},      {470, 250},       {471, 250},      {472, 253},
    {474, 4},        {475, 10},       {476, 19},       {477, 28},        {478, 37},       {479, 48},
    {480, 53},       {481, 57},       {482, 60},       {540, 4095},      {541, 16},       {542, 16},
    {544, 4},        {546, 23},       {547, 1},        {548, 1},         {549, 2},        {550, 8},
    {551, 8},        {552, 8},        {553, 16},       {554, 24},        {555, 8},        {556, 8},
    {557, 16},       {558, 24},       {560, 1},        {561, 63},        {562, 16384},    {567, 8},
    {573, 33},       {575, 1},        {576, 20},       {577, 128},       {578, 57},       {579, 127},
    {580, 119},      {582, 9},        {583, 16},       {584, 1},         {585, 8},        {586, 10},
    {587, 16},       {588, 4},        {589, 4},        {590, 2},         {591, 2},        {592, 16},
    {593, 50},       {601, 8912896},  {603, 8912896},  {605, 8912896},   {607, 8912896},  {608, 32},
    {609, 32},       {610, 17825792}, {611, 23953408}, {612, 17831424},  {613, 17825792}, {614, 23959040},
    {615, 23953408}, {616, 75},       {617, 30081024}, {618, 177},       {619, 31195136}, {620, 32352512},
};

// One parameter whose value depends on the preset. The argument of MakePreset selects the column,
// so the column order has to match the five MakePreset calls below. A parameter listed here may
// not stand in cPresetCommon too; PresetSourcesFit stops the build if it does.
struct PresetOverride
{
    VLK4_C763ParamID id;
    uint32_t values[5]; // 525i, 625i, 1080i24, 1080i25, 1080i30
};

constexpr PresetOverride cPresetOverrides[] = {
    {VLK4_C763_MCT, {59, 59, 123, 123, 123}},
    {VLK4_C763_OHCYCL, {856, 862, 2198, 2198, 2198}},
    {VLK4_C763_OVCYCL, {523, 623, 1123, 1123, 1123}},
    {VLK4_C763_OHSCT, {30, 31, 149, 149, 149}},
    {VLK4_C763_OVSCT, {5, 4, 20, 20, 20}},
    {VLK4_C763_FLDDLY, {42, 50, 91, 91, 91}},
    {VLK4_C763_CPUDT, {92, 199, 196, 196, 196}},
    {VLK4_C763_OAOI0HST, {117, 127, 187, 187, 187}},
    {VLK4_C763_OAOI0HEND, {837, 847, 2107, 2107, 2107}},
    {VLK4_C763_OAOI0VST, {35, 43, 40, 40, 40}},
    {VLK4_C763_OAOI0VEND, {515, 619, 1120, 1120, 1120}},
    {VLK4_C763_POREFDIV, {0, 0, 3, 3, 3}},
    {VLK4_C763_POFBDIV, {1, 1, 15, 15, 15}},
    {VLK4_C763_OACTHW, {720, 720, 1920, 1920, 1920}},
    {VLK4_C763_OACTVW, {487, 577, 1081, 1081, 1081}},
    {VLK4_C763_FCGDT, {15, 15, 2, 2, 2}},
    {VLK4_C763_IACTHW, {720, 720, 1920, 1920, 1920}},
    {VLK4_C763_IACTVW, {243, 288, 542, 542, 542}},
    {VLK4_C763_IPOHCYCL, {2572, 2590, 3000, 2880, 2400}},
    {VLK4_C763_IPOACTHW, {720, 720, 1920, 1920, 1920}},
    {VLK4_C763_IPOACTVW, {486, 578, 1082, 1082, 1082}},
    {VLK4_C763_IPADJCT, {0, 1, 0, 0, 0}},
    {VLK4_C763_PDCTRL1, {254, 127, 223, 223, 223}},
    {VLK4_C763_PDMV22TH, {15, 13, 32, 32, 32}},
    {VLK4_C763_PDMV23TH, {22, 0, 40, 40, 40}},
    {VLK4_C763_PDSQTH, {65, 17, 65, 65, 65}},
    {VLK4_C763_MVACCSEL, {53, 69, 142, 142, 142}},
    {VLK4_C763_PDACTSEL, {131, 3, 3, 3, 3}},
    {VLK4_C763_PD23RSTTH, {56, 0, 96, 96, 96}},
};

// These bounds fix the table size: ids 0 to 732 are 733, less the eight from 146 to 153, plus the
// end entry, makes 726. The last static_assert of this group compares that with cPresetEntries.
constexpr uint32_t cPresetLastId = 732;
constexpr uint32_t cAliasFirst = 146;
constexpr uint32_t cAliasLast = 153;

// Expands the two sparse lists into one full preset at compile time. Each id starts at 0, takes
// the common value if there is one, then the override of the chosen column. Id 4 thus becomes 128
// in each preset, while VLK4_C763_OHCYCL becomes 856 for column 0 and 2198 for column 2. A column
// past 4 would not compile, as the results initialise constexpr variables.
constexpr std::array<Param, VLK4C763State::cPresetEntries> MakePreset(unsigned column)
{
    std::array<Param, VLK4C763State::cPresetEntries> table{};
    unsigned n = 0;
    for (uint32_t id = 0; id <= cPresetLastId; id++)
    {
        if (id >= cAliasFirst && id <= cAliasLast)
        {
            continue;
        }
        uint32_t value = 0;
        for (const Param& common : cPresetCommon)
        {
            if (common.id == id)
            {
                value = common.value;
            }
        }
        for (const PresetOverride& row : cPresetOverrides)
        {
            if (static_cast<uint32_t>(row.id) == id)
            {
                value = row.values[column];
            }
        }
        table[n++] = {id, value};
    }
    // n has reached 725 here, the last index of the 726 entries.
    table[n] = {0, 0};
    return table;
}

// Checks at compile time that the two lists can be merged without one value silently hiding
// another.
consteval bool PresetSourcesFit()
{
    uint32_t last = 0;
    for (const Param& common : cPresetCommon)
    {
        // last is still 0 at the first row, so that id passes. From then on an equal or smaller id
        // fails, which catches duplicates as well as disorder.
        if (common.id <= last && last != 0)
        {
            return false;
        }
        last = common.id;
        if (common.id > cPresetLastId || (common.id >= cAliasFirst && common.id <= cAliasLast))
        {
            return false;
        }
        for (const PresetOverride& row : cPresetOverrides)
        {
            if (static_cast<uint32_t>(row.id) == common.id)
            {
                return false;
            }
        }
    }
    return true;
}
static_assert(sizeof(cPresetCommon) / sizeof(cPresetCommon[0]) == 174, "the common preset values");
static_assert(sizeof(cPresetOverrides) / sizeof(cPresetOverrides[0]) == 29,
              "the presets differ in 29 values");
static_assert(PresetSourcesFit(), "common values ascend, lie in the preset range and are not overridden");
static_assert((cPresetLastId + 1) - (cAliasLast - cAliasFirst + 1) + 1 == VLK4C763State::cPresetEntries);

// The tables are constexpr objects at namespace scope, so their data pointers are constants that
// the conversion rows below can hold and that stay valid for the whole run.
constexpr auto c763_preset_525i_to_525p = MakePreset(0);
constexpr auto c763_preset_625i_to_625p = MakePreset(1);
constexpr auto c763_preset_1080i24_to_1080p48 = MakePreset(2);
constexpr auto c763_preset_1080i25_to_1080p50 = MakePreset(3);
constexpr auto c763_preset_1080i30_to_1080p60 = MakePreset(4);

// Each preset's values and the formats of its conversion, which doubles its source's field rate into
// frames. The format table has no 1080-line interlaced format at 24 frames: the two fields of a 24-frame
// picture on the 1125-line interlaced transport, which the 24 Hz preset's input timing is made for, are
// the segmented-frame format at 24. The last row serves any other preset value.
struct PresetConversion
{
    VLK4_C763Preset preset;
    const Param* table;
    VLK4VideoFormat source;
    VLK4VideoFormat destination;
};
constexpr PresetConversion cPresetConversions[] = {
    {VLK4_C763Preset_525i_to_525p, c763_preset_525i_to_525p.data(), VLK4_VideoFormat_720x486i_2997,
     VLK4_VideoFormat_720x486p_5994},
    {VLK4_C763Preset_625i_to_625p, c763_preset_625i_to_625p.data(), VLK4_VideoFormat_720x576i_2500,
     VLK4_VideoFormat_720x576p_5000},
    {VLK4_C763Preset_1080i24_to_1080p48, c763_preset_1080i24_to_1080p48.data(),
     VLK4_VideoFormat_1920x1080psf_2400, VLK4_VideoFormat_1920x1080p_4800},
    {VLK4_C763Preset_1080i25_to_1080p50, c763_preset_1080i25_to_1080p50.data(),
     VLK4_VideoFormat_1920x1080i_2500, VLK4_VideoFormat_1920x1080p_5000},
    {VLK4_C763Preset_1080i30_to_1080p60, c763_preset_1080i30_to_1080p60.data(),
     VLK4_VideoFormat_1920x1080i_2997, VLK4_VideoFormat_1920x1080p_5994},
};

// The chip's stored scaler coefficient sets: {set, first key, second key}.
constexpr VLK4_C763_LUTset cLUTSets[64] = {
    {0, 20, 0},     {1, 20, 50},    {2, 30, 0},     {3, 30, 50},    {4, 40, 0},     {5, 40, 50},
    {6, 50, 0},     {7, 50, 50},    {8, 60, 0},     {9, 60, 25},    {10, 60, 50},   {11, 60, 75},
    {12, 70, 0},    {13, 70, 25},   {14, 70, 50},   {15, 70, 75},   {16, 70, 100},  {17, 75, 0},
    {18, 75, 25},   {19, 75, 50},   {20, 75, 75},   {21, 75, 100},  {22, 80, 0},    {23, 80, 25},
    {24, 80, 50},   {25, 80, 75},   {26, 80, 100},  {27, 85, 0},    {28, 85, 25},   {29, 85, 50},
    {30, 85, 75},   {31, 85, 100},  {32, 90, 0},    {33, 90, 40},   {34, 90, 80},   {35, 90, 120},
    {36, 90, 160},  {37, 90, 200},  {38, 95, 0},    {39, 95, 40},   {40, 95, 80},   {41, 95, 120},
    {42, 95, 160},  {43, 95, 200},  {44, 100, 40},  {45, 100, 80},  {46, 100, 120}, {47, 100, 160},
    {48, 100, 200}, {49, 110, 40},  {50, 110, 80},  {51, 110, 120}, {52, 110, 160}, {53, 110, 200},
    {54, 120, 40},  {55, 120, 80},  {56, 120, 120}, {57, 120, 160}, {58, 120, 200}, {59, 130, 40},
    {60, 130, 80},  {61, 130, 120}, {62, 130, 160}, {63, 130, 200}};

// FindBestROMScalerFilterMatch returns the set field, not the position in the table, and falls
// back to the literal 44. This check keeps number and position the same, so that a row inserted in
// the middle stops the build.
consteval bool LUTSetsNumbered()
{
    for (int i = 0; i < 64; i++)
    {
        if (cLUTSets[i].set != i)
        {
            return false;
        }
    }
    return true;
}
static_assert(LUTSetsNumbered(), "the stored sets are numbered 0 to 63 in order");

// The pulldown parameters by the source standard: 486i, 576i, any other.
struct PulldownRow
{
    VLK4_C763ParamID id;
    uint32_t values[3];
};
// The same three columns index cAdjust and cControl1 in CalculatePulldownModeRegisters, so a
// further standard needs a new column in all three places.
constexpr PulldownRow cPulldownRows[] = {
    {VLK4_C763_PDMV22TH, {13, 13, 32}}, {VLK4_C763_PDMV23TH, {22, 0, 40}},
    {VLK4_C763_PDSQTH, {65, 17, 65}},   {VLK4_C763_MVACCSEL, {53, 69, 142}},
    {VLK4_C763_PDACTSEL, {131, 3, 3}},  {VLK4_C763_PD22RSTCT, {33, 33, 33}},
    {VLK4_C763_PD23RSTTH, {56, 0, 96}},
};

// The diagonal filter's parameters from "DIAGCT_1" on, by filter 0 to 3.
constexpr uint32_t cDiagRows[][4] = {
    {0, 55, 57, 59}, {0, 255, 127, 127}, {0, 119, 119, 118}, {0, 0, 0, 0},    {0, 6, 9, 9}, {0, 16, 16, 16},
    {0, 1, 1, 3},    {0, 8, 8, 8},       {0, 5, 10, 10},     {0, 8, 16, 20},  {0, 4, 4, 4}, {0, 4, 4, 4},
    {0, 4, 4, 2},    {0, 9, 4, 2},       {0, 16, 16, 16},    {0, 50, 50, 50},
};
// The rows carry no ids: CalculateDeinterlaceDiagFilterRegisters pairs row i with the id
// VLK4_C763_DIAGCT_1 + i. A missing or extra row would shift later values onto the wrong
// parameter, hence the check on the count.
static_assert(sizeof(cDiagRows) / sizeof(cDiagRows[0]) == VLK4_C763_DIAGTH_12 - VLK4_C763_DIAGCT_1 + 1);

// Block noise by mode 0 to 4, in the order written; the progressive-dependent rows come apart below.
struct ModeRow
{
    VLK4_C763ParamID id;
    uint32_t values[5];
};
// The largest real value in cBlockRows is 178, so this number cannot be mistaken for one.
constexpr uint32_t cBlockProgressive = 0xFFFFFFFF; // marks a row the source's scan decides

// The mode number is the column. Column 0 is zero throughout, so mode 0 clears each parameter
// listed. Modes 3 and 4 have equal values in this table and are told apart only by cBlockControl.
constexpr ModeRow cBlockRows[] = {
    {VLK4_C763_BNEGTH0, {0, 64, 64, 64, 64}},
    {VLK4_C763_BNEGTH1, {0, 80, 80, 80, 80}},
    {VLK4_C763_BNEGTH2, {0, 96, 96, 96, 96}},
    {VLK4_C763_BNEGTH3, {0, 128, 128, 128, 128}},
    {VLK4_C763_BNAEGTH, {0, 64, 64, 64, 64}},
    {VLK4_C763_BNHPOS, {0, 0, 0, 0, 0}},
    {VLK4_C763_BNVPOS, {0, 0, 0, 0, 0}},
    {VLK4_C763_BNDETCT, {0, 0, 0, 0, 0}},
    {VLK4_C763_BNLFCYCL, {0, 4, 4, 4, 4}},
    {VLK4_C763_BNHMTHHC, {0, 64, 64, 64, 64}},
    {VLK4_C763_BNHMTHLC, {0, 16, 16, 16, 16}},
    {VLK4_C763_BNHMTHS, {0, 16, 16, 16, 16}},
    {VLK4_C763_BNHMCNTTH, {0, 64, 64, 64, 64}},
    {VLK4_C763_BNHMCNTOFF, {0, 16, 16, 16, 16}},
    {VLK4_C763_BNVMTHHC, {0, 64, 64, 64, 64}},
    {VLK4_C763_BNVMTHLC, {0, cBlockProgressive, cBlockProgressive, cBlockProgressive, cBlockProgressive}},
    {VLK4_C763_BNVMTHS, {0, 16, 16, 16, 16}},
    {VLK4_C763_BNVMCNTTH, {0, cBlockProgressive, cBlockProgressive, cBlockProgressive, cBlockProgressive}},
    {VLK4_C763_BNVMCNTOFF, {0, 16, 16, 16, 16}},
    {VLK4_C763_BNTEST, {0, 146, 162, 178, 178}},
    {VLK4_C763_BNRABLCF0, {0, 0, 0, 0, 0}},
    {VLK4_C763_BNRABLCF1, {0, 2, 1, 1, 1}},
    {VLK4_C763_BNRABLCF2, {0, 4, 2, 2, 2}},
    {VLK4_C763_BNRABLCF3, {0, 8, 4, 4, 4}},
    {VLK4_C763_BNLPCF0, {0, 1, 3, 3, 3}},
    {VLK4_C763_BNLPCF1, {0, 4, 3, 3, 3}},
    {VLK4_C763_BNLPCF2, {0, 6, 4, 4, 4}},
    {VLK4_C763_BNLPCF3, {0, 4, 3, 3, 3}},
    {VLK4_C763_BNLPCF4, {0, 1, 3, 3, 3}},
    {VLK4_C763_BNAMVTH, {0, 16, 16, 4, 4}},
};
// "BNVMTHLC" and "BNVMCNTTH" for a progressive and an interlaced source; "BNRCT" likewise by mode.
constexpr uint32_t cBlockVMThresholdLow[2] = {16, 20};
constexpr uint32_t cBlockVMCountThreshold[2] = {64, 128};
// For modes 1 to 4 the two rows differ in bit 15 alone, as in 0x2297 and 0xA297. Between modes 3
// and 4 the difference is bit 2, 0x0C97 against 0x0C93.
constexpr uint32_t cBlockControl[2][5] = {{0, 0x2297, 0x2297, 0x0C97, 0x0C93},
                                          {0, 0xA297, 0xA297, 0x8C97, 0x8C93}};

// Modes 1 to 4 share the four thresholds and the control value; only the eight factors change.
// From mode 1 to mode 4 no factor rises, and the first goes 16, 16, 4, 0.
constexpr ModeRow cTemporalRows[] = {
    {VLK4_C763_TPXNRTH1, {0, 49, 49, 49, 49}},     {VLK4_C763_TPXNRTH2, {0, 117, 117, 117, 117}},
    {VLK4_C763_TPXNRTH3, {0, 185, 185, 185, 185}}, {VLK4_C763_TPXNRTH4, {0, 253, 253, 253, 253}},
    {VLK4_C763_TPXNRCF1, {0, 16, 16, 4, 0}},       {VLK4_C763_TPXNRCF2, {0, 20, 18, 8, 4}},
    {VLK4_C763_TPXNRCF3, {0, 24, 20, 12, 8}},      {VLK4_C763_TPXNRCF4, {0, 27, 22, 16, 12}},
    {VLK4_C763_TPXNRCF5, {0, 28, 24, 20, 16}},     {VLK4_C763_TPXNRCF6, {0, 29, 26, 24, 16}},
    {VLK4_C763_TPXNRCF7, {0, 30, 28, 28, 16}},     {VLK4_C763_TPXNRCF8, {0, 31, 31, 31, 16}},
    {VLK4_C763_TMPPXNRCT, {0, 3, 3, 3, 3}},
};

// Mosquito noise, "MSQLPF5H0" to "MSQYSUB7" in ascending order, then "MSQEN".
constexpr ModeRow cMosquitoRows[] = {
    {VLK4_C763_MSQLPF5H0, {0, 128, 128, 128, 128}},
    {VLK4_C763_MSQLPF5H1, {0, 56, 56, 56, 48}},
    {VLK4_C763_MSQLPF5H2, {0, 8, 8, 8, 16}},
    {VLK4_C763_MSQLPF5V0, {0, 128, 128, 128, 128}},
    {VLK4_C763_MSQLPF5V1, {0, 56, 56, 56, 48}},
    {VLK4_C763_MSQLPF5V2, {0, 8, 8, 8, 16}},
    {VLK4_C763_MSQVEDGLPF0, {0, 63, 127, 127, 127}},
    {VLK4_C763_MSQVEDGLPF1, {0, 63, 127, 127, 127}},
    {VLK4_C763_MSQVEDGLPF2, {0, 127, 127, 127, 127}},
    {VLK4_C763_MSQVEDGLPF3, {0, 127, 127, 127, 127}},
    {VLK4_C763_MSQVEDGLPF4, {0, 127, 127, 127, 127}},
    {VLK4_C763_MSQVEDGLPF5, {0, 127, 127, 127, 127}},
    {VLK4_C763_MSQHEDGLPF0, {0, 63, 127, 127, 127}},
    {VLK4_C763_MSQHEDGLPF1, {0, 63, 127, 127, 127}},
    {VLK4_C763_MSQHEDGLPF2, {0, 127, 127, 127, 127}},
    {VLK4_C763_MSQHEDGLPF3, {0, 127, 127, 127, 127}},
    {VLK4_C763_MSQHEDGLPF4, {0, 127, 127, 127, 127}},
    {VLK4_C763_MSQHEDGLPF5, {0, 127, 127, 127, 127}},
    {VLK4_C763_BLENDBIAS, {0, 252, 252, 252, 253}},
    {VLK4_C763_BLENDGAIN, {0, 32, 63, 255, 255}},
    {VLK4_C763_MSQMAXBIAS, {0, 213, 217, 217, 240}},
    {VLK4_C763_MSQSUBGAIN, {0, 127, 255, 111, 80}},
    {VLK4_C763_MSQYTH0, {0, 24, 24, 0, 0}},
    {VLK4_C763_MSQYTH1, {0, 36, 0, 0, 0}},
    {VLK4_C763_MSQYTH2, {0, 0, 0, 0, 0}},
    {VLK4_C763_MSQYTH3, {0, 0, 0, 0, 0}},
    {VLK4_C763_MSQYTH4, {0, 0, 0, 0, 0}},
    {VLK4_C763_MSQYTH5, {0, 0, 0, 0, 0}},
    {VLK4_C763_MSQYTH6, {0, 0, 0, 0, 0}},
    {VLK4_C763_MSQYTH7, {0, 0, 0, 0, 0}},
    {VLK4_C763_MSQYSUB0, {0, 64, 64, 0, 0}},
    {VLK4_C763_MSQYSUB1, {0, 81, 0, 0, 0}},
    {VLK4_C763_MSQYSUB2, {0, 0, 0, 0, 0}},
    {VLK4_C763_MSQYSUB3, {0, 0, 0, 0, 0}},
    {VLK4_C763_MSQYSUB4, {0, 0, 0, 0, 0}},
    {VLK4_C763_MSQYSUB5, {0, 0, 0, 0, 0}},
    {VLK4_C763_MSQYSUB6, {0, 0, 0, 0, 0}},
    {VLK4_C763_MSQYSUB7, {0, 0, 0, 0, 0}},
    {VLK4_C763_MSQEN, {0, 1, 1, 1, 1}},
};

// Each row is stored under its own id, so order is not needed for the writes; the check is there
// to show up a row left out or entered twice. The bound i + 2 leaves the last row,
// VLK4_C763_MSQEN, out of the chain because its id need not follow on.
consteval bool MosquitoRowsAscend()
{
    for (size_t i = 0; i + 2 < sizeof(cMosquitoRows) / sizeof(cMosquitoRows[0]); i++)
    {
        if (cMosquitoRows[i].id + 1 != cMosquitoRows[i + 1].id)
        {
            return false;
        }
    }
    return true;
}
static_assert(MosquitoRowsAscend(), "the mosquito parameters run without a gap");

// The highest valid number of each mode. The Calculate methods refuse anything above it before
// they index a table with it, and one more than it marks a mode that has not been set.
constexpr unsigned cMaxEnhance = 3;
constexpr unsigned cMaxHEdgeFilter = 2;
constexpr unsigned cMaxDiagFilter = 3;
constexpr unsigned cMaxNoise = 4;
constexpr unsigned cMaxPulldown = 2;

// The first value past each range: what a cleared state holds.
constexpr VLK4_C763CropBorderMode cClearedCrop = static_cast<VLK4_C763CropBorderMode>(3);
constexpr VLK4_C763PulldownMode cClearedPulldown = static_cast<VLK4_C763PulldownMode>(cMaxPulldown + 1);
constexpr VLK4_C763DeinterlaceCombMode cClearedComb = static_cast<VLK4_C763DeinterlaceCombMode>(2);

// Callers that want the nearest whole number add 0.5 before they call, so the argument already
// carries the rounding.
int64_t Trunc(double value)
{
    return VLK4TruncateDouble<int64_t>(value);
}

// Gives a signed ten-bit field: the value is held to -512 to 511 and its low ten bits are kept, so
// -1 becomes 1023 and 600 becomes 511. Masking without the limit would turn 600 into a negative
// number for the chip.
unsigned Limit10Bit(double value)
{
    const int64_t limited = std::clamp<int64_t>(Trunc(value), -512, 511);
    return static_cast<unsigned>(limited) & 0x3FFu;
}

// A product taken as unsigned and limited to 2047: a negative one wraps past the limit.
unsigned LimitGain(double value)
{
    // A gain of 1.0 arrives as 512.5 and gives 512. A gain of 4.0 gives 2048 and is held at 2047,
    // the same result a negative gain gets after wrapping.
    const uint32_t raw = static_cast<uint32_t>(Trunc(value));
    return std::min<uint32_t>(raw, 2047);
}

// Puts cr in bits 0 to 7, y in bits 8 to 15 and cb in bits 16 to 23, an order that differs from
// the argument order. Black, 16, 128, 128, packs to 0x801080.
unsigned PackMatte(unsigned char y, unsigned char cb, unsigned char cr)
{
    return static_cast<unsigned>(cr) | (static_cast<unsigned>(y) << 8) | (static_cast<unsigned>(cb) << 16);
}

// The comparison is exact, without a tolerance. NaN equals nothing, itself included, so a state
// that holds one is unequal even to its own copy.
bool DoublesEqual(double a, double b)
{
    return !std::isnan(a) && !std::isnan(b) && a == b;
}

bool SpecsEqual(const VLK4_C763InputVideoSpecs& a, const VLK4_C763InputVideoSpecs& b)
{
    return a.hStart == b.hStart && a.activeWidth == b.activeWidth && a.vStart == b.vStart &&
           a.linesPerField == b.linesPerField && a.activeLines == b.activeLines &&
           a.totalLines == b.totalLines && a.scan == b.scan && DoublesEqual(a.fieldRate, b.fieldRate) &&
           a.hSyncPolarity == b.hSyncPolarity && a.vSyncPolarity == b.vSyncPolarity && a.video == b.video;
}

// The eight-phase filter of CalcLUT6 and CalcLUT8: taps t[0..N] stand at positions -N..0 of a symmetric
// filter of 2N + 1 taps.
EKVStatus DesignLUT(int taps, double a, double slope, int* coefficients)
{
    // The buffer must hold at least as many values as there are taps, 24 or 32. The callers in
    // this class pass one of 32 for both filters.
    if (coefficients == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    constexpr int cPhases = 8;
    std::array<double, 33> t{};
    for (int i = 0; i <= taps; i++)
    {
        const double x = i == taps ? 0.0001 : static_cast<double>(static_cast<float>(i - taps));
        double h = std::sin(x * 0.392699 * a) / x / 3.141592 / a;
        // The outermost tap is forced to zero because the result has no room for it: the copy at
        // the end starts at index 1.
        if (i == 0)
        {
            h = 0.0;
        }
        // A straight-line window: 1 at the centre, falling by slope for each position outwards.
        // With 24 taps and a slope of 0.5 / 24 it is still 0.5 at the far end. Weights under 0.01,
        // negative ones included, count as zero.
        double w = 1.0 - (taps - i) * slope;
        if (w < 0.01)
        {
            w = 0.0;
        }
        t[static_cast<size_t>(i)] = w * h;
    }
    // The tap at position p is t[N - |p|]; a phase gathers the positions congruent modulo 8.
    auto tapIndex = [taps](int position) { return static_cast<size_t>(taps - std::abs(position)); };
    // The remainder of a negative number is negative in C++, so 8 is added and the remainder taken
    // again: position -3 belongs to phase 5.
    auto phaseOf = [](int position) { return ((position % cPhases) + cPhases) % cPhases; };
    std::array<double, cPhases> sums{};
    for (int p = -taps; p <= taps; p++)
    {
        sums[static_cast<size_t>(phaseOf(p))] += t[tapIndex(p)];
    }
    std::array<int, 33> q{};
    for (int i = 0; i <= taps; i++)
    {
        // Index i stands at position i - taps, and taps is a multiple of 8, so i % 8 is the phase
        // of that position. Each tap is scaled to make its phase add up to 64. A phase whose sum
        // is exactly zero gets zeros instead of a division by zero.
        const double sum = sums[static_cast<size_t>(i % cPhases)];
        q[static_cast<size_t>(i)] =
            sum == 0.0 ? 0 : static_cast<int>(Trunc(t[static_cast<size_t>(i)] * 64.0 / sum));
    }
    // Adds up a phase again from the whole-number taps, which shows how much the conversion to
    // integers has lost.
    auto phaseSum = [&](int phase)
    {
        int sum = 0;
        for (int p = -taps; p <= taps; p++)
        {
            if (phaseOf(p) == phase)
            {
                sum += q[tapIndex(p)];
            }
        }
        return sum;
    };
    const size_t n = static_cast<size_t>(taps);
    // The taps lost their fractions above, so a phase may miss 64 by a little, and the tap nearest
    // the centre takes the difference. Phases 5, 6 and 7 need no step of their own: the filter is
    // symmetric, so they use the same taps as phases 3, 2 and 1. For a of 1 phase 0 ends as 64 at
    // the centre and 0 elsewhere.
    for (int phase = 0; phase < 4; phase++)
    {
        q[n - static_cast<size_t>(phase)] += 64 - phaseSum(phase);
    }
    // Phase 4's taps come in equal pairs (+4 and -4, and so on): the one nearest the centre takes half.
    int half = 0;
    for (int i = 4; i <= taps - 12; i += cPhases)
    {
        half += q[static_cast<size_t>(i)];
    }
    // With 24 taps the loop has added the taps at distances 20 and 12, and the one at distance 4
    // gets what is missing from 32. Each of them counts twice in the phase, which makes 64.
    q[n - 4] = 32 - half;
    for (int i = 0; i < taps; i++)
    {
        // Negative taps are stored as eight-bit two's complement, so -3 becomes 253. Starting at
        // q[1] drops the outermost tap, which is zero.
        coefficients[i] = q[static_cast<size_t>(i + 1)] & 0xFF;
    }
    return EKV_STATUS_SUCCESS;
}

} // namespace

VLK4C763State::VLK4C763State()
    : mSourceFormat(VLK4_VideoFormat_Unknown), mSourceSpecs(), mDestinationFormat(VLK4_VideoFormat_Unknown),
      mDestinationSpecs(), mAutoTransformMode(VLK4_C763AutoTransform_None), mROMFilter(false),
      mGammaMode(VLK4_C763VidProcGamma_None), mGammaToggle(0), mGammaCount(0)
{
    // The specs are not set by Clear; a new state starts from the chip's 1080i-to-1080p timing.
    InitVideoSourceSpecs(mSourceSpecs);
    InitVideoDestinationSpecs(mDestinationSpecs);
    VLK4C763State::Clear();
}

// Runs the plain constructor first, so the members that Init leaves alone, such as the timing
// specs and the auto transform mode, already hold defined values.
VLK4C763State::VLK4C763State(VLK4_C763Preset preset) : VLK4C763State()
{
    VLK4C763State::Init(preset);
}

VLK4C763State::~VLK4C763State() = default;

// Puts the plain settings to neutral values for both Clear and Init. The modes are not touched, as
// those two callers want different ones. Both free the gamma table beforehand, which fits the
// gamma of 0 set here.
void VLK4C763State::ClearSettings()
{
    mCropLeft = 0.0;
    mCropRight = 0.0;
    mCropTop = 0.0;
    mCropBottom = 0.0;
    // 16 and 128 are black and colourless in eight-bit video levels. The fill mattes further down
    // use 128 for all three components, a mid grey.
    mBackgroundLuma = 16;
    mBackgroundChroma = 128;
    mBorderY = 16;
    mBorderCb = 128;
    mBorderCr = 128;
    mInputFillEnable = 0;
    mInputFillY = 128;
    mInputFillCb = 128;
    mInputFillCr = 128;
    mOutputFillEnable = 0;
    mOutputFillY = 128;
    mOutputFillCb = 128;
    mOutputFillCr = 128;
    mVidProcEnable = 0;
    mYGain = 1.0;
    mCbGain = 1.0;
    mCrGain = 1.0;
    mYOffset = 0.0;
    mCbOffset = 0.0;
    mCrOffset = 0.0;
    mGamma = 0.0;
    mKeystoneEnable = false;
    mKeystoneAngle = 0.0;
}

// Returns to a state with nothing chosen and an empty parameter map, in which GetParameter fails
// for each id. The source and destination timing specs keep their values, so a caller that wants
// others has to set them.
EKVStatus VLK4C763State::Clear()
{
    FreeGammaLutMemory();
    mParameters.clear();
    // Clearing the map invalidates iterators into it, so the download cursor has to be set again
    // at once.
    mCursor = mParameters.end();
    mSourceFormat = VLK4_VideoFormat_Unknown;
    mDestinationFormat = VLK4_VideoFormat_Unknown;
    mAutoTransformMode = VLK4_C763AutoTransform_None;
    mUserTransform.Clear();
    mTransform.Clear();
    mROMFilter = false;
    // These values are out of range on purpose. Until a real mode is set, the mode's Calculate
    // method returns EKV_STATUS_OUT_OF_RANGE, or, for the crop mode, leaves the border bit as it
    // is.
    mCropMode = cClearedCrop;
    mPulldownMode = cClearedPulldown;
    mCombMode = cClearedComb;
    mDiagFilter = static_cast<VLK4_C763DeinterlaceDiagFilter>(cMaxDiagFilter + 1);
    mHEdgeMode = static_cast<VLK4_C763HEdgeEnhanceMode>(cMaxEnhance + 1);
    mHEdgeGain = 0.0;
    mHEdgeFilter = static_cast<VLK4_C763HEdgeFilter>(cMaxHEdgeFilter + 1);
    mVEdgeMode = static_cast<VLK4_C763VEdgeEnhanceMode>(cMaxEnhance + 1);
    mVEdgeGain = 0.0;
    mBlockNoiseMode = static_cast<VLK4_C763BlockNoiseReduceMode>(cMaxNoise + 1);
    mTemporalNoiseMode = static_cast<VLK4_C763TemporalNoiseReduceMode>(cMaxNoise + 1);
    mMosquitoNoiseMode = static_cast<VLK4_C763MosquitoNoiseReduceMode>(cMaxNoise + 1);
    ClearSettings();
    return EKV_STATUS_SUCCESS;
}

// Loads the parameters of a preset and sets the members to go with them. Existing map entries are
// overwritten, not cleared first, so parameters outside the preset range survive. The timing
// specs, the auto transform mode and the ROM filter choice are left alone; a later Calculate call
// works from those and not from the preset, so set the source and destination first.
EKVStatus VLK4C763State::Init(VLK4_C763Preset preset)
{
    FreeGammaLutMemory();
    // Starting from the last row makes it the answer when no row matches.
    const PresetConversion* conversion = std::end(cPresetConversions) - 1;
    for (const PresetConversion& row : cPresetConversions)
    {
        conversion = row.preset == preset ? &row : conversion;
    }
    mSourceFormat = conversion->source;
    mDestinationFormat = conversion->destination;
    mUserTransform.Clear();
    mTransform.Clear();
    mCropMode = VLK4_C763CropBorder_None;
    mPulldownMode = static_cast<VLK4_C763PulldownMode>(1);
    mCombMode = VLK4_C763DeinterlaceComb_On;
    mDiagFilter = static_cast<VLK4_C763DeinterlaceDiagFilter>(2);
    mHEdgeMode = VLK4_C763HEdgeEnhance_Off;
    mHEdgeGain = 0.0;
    mHEdgeFilter = VLK4_C763HEdgeFilter_Off;
    mVEdgeMode = VLK4_C763VEdgeEnhance_Off;
    mVEdgeGain = 0.0;
    mBlockNoiseMode = VLK4_C763BlockNoiseReduce_Off;
    mTemporalNoiseMode = VLK4_C763TemporalNoiseReduce_Off;
    mMosquitoNoiseMode = VLK4_C763MosquitoNoiseReduce_Off;
    ClearSettings();
    // The count leaves out the end entry; reading it would write 0 into parameter 0.
    return Init(conversion->table, cPresetParameters);
}

EKVStatus VLK4C763State::Init(const VLK4_C763PresetParam* params, unsigned count)
{
    if (params == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    // The status of each write is not looked at: an entry with an id out of range is dropped and
    // the rest are still stored. The array has to hold at least count entries, as nothing marks
    // its end.
    for (unsigned i = 0; i < count; i++)
    {
        SetParameter(static_cast<VLK4_C763ParamID>(params[i].id), params[i].value, cAllBits, 0);
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::FreeGammaLutMemory()
{
    mGammaTable.reset();
    mGammaMode = VLK4_C763VidProcGamma_None;
    // AllocGammaLutMemory comes through here too, so a caller that alternates tables has to read
    // the toggle before it allocates and write it back afterwards.
    mGammaToggle = 0;
    mGammaCount = 0;
    return EKV_STATUS_SUCCESS;
}

// The old table is freed before the new one is requested, so after a failure there is no table and
// the mode is None. The entries of a new table are not initialised, and the caller has to fill all
// of them. The state owns the memory: the pointer ends with the next allocation, Clear or preset
// Init.
unsigned short* VLK4C763State::AllocGammaLutMemory(VLK4_C763VidProcGammaMode mode, unsigned count)
{
    FreeGammaLutMemory();
    if (mode == VLK4_C763VidProcGamma_None || count == 0)
    {
        return nullptr;
    }
    mGammaTable.reset(new (std::nothrow) unsigned short[count]);
    if (mGammaTable == nullptr)
    {
        return nullptr;
    }
    mGammaMode = mode;
    mGammaCount = count;
    return mGammaTable.get();
}

// Compares settings, not results: the parameter map, the download cursor, the auto transform mode
// and the contents of the gamma table take no part. The gamma toggle does, so two states with the
// same gamma can be unequal if it was set a different number of times.
bool VLK4C763State::operator==(const VLK4C763State& o) const
{
    return mSourceFormat == o.mSourceFormat && SpecsEqual(mSourceSpecs, o.mSourceSpecs) &&
           mDestinationFormat == o.mDestinationFormat && mDestinationSpecs == o.mDestinationSpecs &&
           mUserTransform == o.mUserTransform && mTransform == o.mTransform && mROMFilter == o.mROMFilter &&
           mCropMode == o.mCropMode && DoublesEqual(mCropLeft, o.mCropLeft) &&
           DoublesEqual(mCropRight, o.mCropRight) && DoublesEqual(mCropTop, o.mCropTop) &&
           DoublesEqual(mCropBottom, o.mCropBottom) && mPulldownMode == o.mPulldownMode &&
           mCombMode == o.mCombMode && mDiagFilter == o.mDiagFilter && mHEdgeMode == o.mHEdgeMode &&
           DoublesEqual(mHEdgeGain, o.mHEdgeGain) && mHEdgeFilter == o.mHEdgeFilter &&
           mVEdgeMode == o.mVEdgeMode && DoublesEqual(mVEdgeGain, o.mVEdgeGain) &&
           mBlockNoiseMode == o.mBlockNoiseMode && mTemporalNoiseMode == o.mTemporalNoiseMode &&
           mMosquitoNoiseMode == o.mMosquitoNoiseMode && mBackgroundLuma == o.mBackgroundLuma &&
           mBackgroundChroma == o.mBackgroundChroma && mBorderY == o.mBorderY && mBorderCb == o.mBorderCb &&
           mBorderCr == o.mBorderCr && mInputFillEnable == o.mInputFillEnable &&
           mInputFillY == o.mInputFillY && mInputFillCb == o.mInputFillCb && mInputFillCr == o.mInputFillCr &&
           mOutputFillEnable == o.mOutputFillEnable && mOutputFillY == o.mOutputFillY &&
           mOutputFillCb == o.mOutputFillCb && mOutputFillCr == o.mOutputFillCr &&
           mVidProcEnable == o.mVidProcEnable && DoublesEqual(mYGain, o.mYGain) &&
           DoublesEqual(mCbGain, o.mCbGain) && DoublesEqual(mCrGain, o.mCrGain) &&
           DoublesEqual(mYOffset, o.mYOffset) && DoublesEqual(mCbOffset, o.mCbOffset) &&
           DoublesEqual(mCrOffset, o.mCrOffset) && DoublesEqual(mGamma, o.mGamma) &&
           mGammaMode == o.mGammaMode && mGammaToggle == o.mGammaToggle && mGammaCount == o.mGammaCount &&
           mKeystoneEnable == o.mKeystoneEnable && DoublesEqual(mKeystoneAngle, o.mKeystoneAngle);
}

bool VLK4C763State::operator!=(const VLK4C763State& other) const
{
    return !(*this == other);
}

// Parameter store.

EKVStatus VLK4C763State::SetParameter(VLK4_C763ParamID id, unsigned value, unsigned mask, unsigned shift)
{
    // The id is checked before the map is touched, so a bad one cannot create an entry.
    if (id < 0 || id >= cVLK4C763ParamCount)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    // A partial mask merges a field into the stored value, so several methods can share one
    // parameter. If VLK4_C763_ISYCT holds 2, writing 1 with mask 0x8 and shift 3 makes it 10. A
    // parameter not stored yet counts as 0. The shift is cut to 31 because shifting by the full
    // width of the type is undefined.
    if (mask != cAllBits || shift != 0)
    {
        const auto found = mParameters.find(id);
        const unsigned current = found == mParameters.end() ? 0u : found->second;
        value = (current & ~mask) | ((value << (shift & 31u)) & mask);
    }
    mParameters[id] = value;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::GetParameter(VLK4_C763ParamID id, unsigned& value, unsigned mask, unsigned shift)
{
    if (id < 0 || id >= cVLK4C763ParamCount)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    const auto found = mParameters.find(id);
    // A parameter that was not stored is reported as a failure and not as 0, and the caller's
    // value stays as it was.
    if (found == mParameters.end())
    {
        return EKV_STATUS_FAILED;
    }
    // The reverse of the merge in SetParameter: a stored 10 read with mask 0x8 and shift 3 gives
    // 1.
    value = (mask != cAllBits || shift != 0) ? (found->second & mask) >> (shift & 31u) : found->second;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::GetNumDownloadParameters(unsigned& count)
{
    // Counting also puts the cursor back to the start, so this call has to come before a walk with
    // GetNextDownloadParameter and again before each further walk.
    count = static_cast<unsigned>(mParameters.size());
    mCursor = mParameters.begin();
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::GetNextDownloadParameter(VLK4_C763ParamID& id, unsigned& value)
{
    // The out-of-range status doubles as the end of the list; id and value are not written then.
    if (mCursor == mParameters.end())
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    id = static_cast<VLK4_C763ParamID>(mCursor->first);
    value = mCursor->second;
    ++mCursor;
    return EKV_STATUS_SUCCESS;
}

// The one way by which the Calculate methods write the map. Most of them ignore the status, as
// they pass ids of known parameters.
EKVStatus VLK4C763State::Store(VLK4_C763ParamID id, unsigned value, unsigned mask, unsigned shift)
{
    return SetParameter(id, value, mask, shift);
}

void VLK4C763State::SetROMFilter(bool rom)
{
    // Nothing is recalculated here; the choice takes effect when the scaler parameters are next
    // worked out.
    mROMFilter = rom;
}

bool VLK4C763State::GetROMFilter() const
{
    return mROMFilter;
}

// Source and destination geometry.

EKVStatus VLK4C763State::SetSourceVideoConfig(VLK4VideoFormat format, bool defer)
{
    VLK4VideoConfiguration config(format);
    return SetSourceVideoConfig(&config, defer);
}

EKVStatus VLK4C763State::SetSourceVideoConfig(VLK4VideoConfiguration* config, bool defer)
{
    if (config == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    // A failure here does not stop the method: the specs are still filled from the transport and
    // the status is returned at the end.
    const EKVStatus status = config->GetVideoFormat(mSourceFormat);
    const VLK4VideoTransport transport(config);
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t total = 0;
    VLK4VideoScan scan = VLK4_VideoScan_Unknown;
    transport.GetActiveWidth(width);
    transport.GetActiveHeight(height);
    transport.GetVideoScan(scan);
    transport.GetVideoHeight(total);
    const uint32_t duration = transport.GetVideoFrameRateDuration();
    // A duration of 0 gives a rate of 0, which CalculateDeinterlacerRegisters answers with a
    // default number of clocks.
    double rate = duration == 0 ? 0.0
                                : static_cast<double>(transport.GetVideoFrameRateScale()) /
                                      static_cast<double>(duration);
    const bool interlaced =
        scan == VLK4_VideoScan_Interlaced_UpperFirst || scan == VLK4_VideoScan_Interlaced_LowerFirst;
    mSourceSpecs.activeWidth = width;
    mSourceSpecs.activeLines = height;
    mSourceSpecs.scan = scan;
    mSourceSpecs.totalLines = total;
    // For interlaced scans the picture is counted in fields: 1080 lines at a rate of 25 become 540
    // lines per field and a field rate of 50. Any other scan keeps the frame's own numbers.
    mSourceSpecs.linesPerField = interlaced ? height >> 1 : height;
    mSourceSpecs.fieldRate = interlaced ? rate * 2.0 : rate;
    mSourceSpecs.hStart = 42;
    mSourceSpecs.vStart = 9;
    // Decides the AUTOFLD bit later on. The sync polarities are not set here and keep their
    // earlier values.
    mSourceSpecs.video = true;
    if (!defer)
    {
        // This writes the start and size parameters for the full picture. If a scaler transform is
        // in use, CalculateScalerTransformRegisters has to run afterwards to put its own values
        // back.
        CalculateSourceVideoRegisters();
    }
    return status;
}

EKVStatus VLK4C763State::GetSourceVideoConfig(VLK4VideoConfiguration* config)
{
    if (config == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    // Only the format is handed over, not timing specs that were set apart from it. After
    // SetSourceVesaConfig the format is unknown.
    return config->SetDefaultFormat(mSourceFormat);
}

EKVStatus VLK4C763State::SetSourceVesaConfig(VLK4VesaConfiguration* vesa, bool defer)
{
    if (vesa == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    VLK4_C763InputVideoSpecs specs{};
    // The defaults go in first because scan and rate are read back as starting values for their
    // getters below, in case a getter leaves its argument untouched.
    InitVideoSourceSpecs(specs);
    uint32_t sync = 0;
    uint32_t porch = 0;
    uint32_t value = 0;
    vesa->GetHSyncPixels(sync);
    vesa->GetHBackPorchPixels(porch);
    // The active picture begins after the sync pulse and the back porch: 40 and 60 pixels give a
    // start of 100. The vertical start is made the same way from lines.
    specs.hStart = sync + porch;
    vesa->GetHActivePixels(value);
    specs.activeWidth = value;
    sync = 0;
    porch = 0;
    vesa->GetVSyncLines(sync, false);
    vesa->GetVBackPorchLines(porch, false);
    specs.vStart = sync + porch;
    value = 0;
    vesa->GetVActiveLines(value, false);
    specs.linesPerField = value;
    value = 0;
    vesa->GetFrameActiveLines(value);
    specs.activeLines = value;
    value = 0;
    vesa->GetFrameTotalLines(value);
    specs.totalLines = value;
    VLK4VideoScan scan = specs.scan;
    vesa->GetVideoScan(scan);
    specs.scan = scan;
    double rate = specs.fieldRate;
    vesa->GetVFrequency(rate);
    specs.fieldRate = rate;
    VLK4VesaSyncPolarity polarity = VLK4_VesaSyncPolarity_Negative;
    vesa->GetHSyncPolarity(polarity);
    specs.hSyncPolarity = polarity;
    // Set back to negative so that the vertical reading does not inherit the horizontal one.
    polarity = VLK4_VesaSyncPolarity_Negative;
    vesa->GetVSyncPolarity(polarity);
    specs.vSyncPolarity = polarity;
    specs.video = false;
    // The format is passed as unknown, so steps that look at the format instead of the specs, such
    // as pulldown and block noise reduction, cannot see this timing.
    return SetVideoSourceSpecs(specs, VLK4_VideoFormat_Unknown, defer);
}

EKVStatus VLK4C763State::SetVideoSourceSpecs(VLK4_C763InputVideoSpecs& specs, VLK4VideoFormat format,
                                             bool defer)
{
    mSourceSpecs = specs;
    mSourceFormat = format;
    if (!defer)
    {
        CalculateSourceVideoRegisters();
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::GetVideoSourceSpecs(VLK4_C763InputVideoSpecs& specs, VLK4VideoFormat* format)
{
    specs = mSourceSpecs;
    if (format != nullptr)
    {
        *format = mSourceFormat;
    }
    return EKV_STATUS_SUCCESS;
}

// Fills the caller's structure with 1080-line interlaced timing at 59.94 fields, 540 lines in
// each. Only the constructor hands in the member itself; elsewhere the state changes when the
// result is passed to SetVideoSourceSpecs.
EKVStatus VLK4C763State::InitVideoSourceSpecs(VLK4_C763InputVideoSpecs& specs)
{
    specs.hStart = 42;
    specs.activeWidth = 1920;
    specs.vStart = 9;
    specs.linesPerField = 540;
    specs.activeLines = 1080;
    specs.totalLines = 1125;
    specs.scan = VLK4_VideoScan_Interlaced_UpperFirst;
    specs.fieldRate = 59.94;
    specs.hSyncPolarity = 1;
    specs.vSyncPolarity = 1;
    specs.video = false;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::SetDestinationVideoConfig(VLK4VideoFormat format, bool defer)
{
    VLK4VideoConfiguration config(format);
    return SetDestinationVideoConfig(&config, defer);
}

EKVStatus VLK4C763State::SetDestinationVideoConfig(VLK4VideoConfiguration* config, bool defer)
{
    if (config == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    const EKVStatus status = config->GetVideoFormat(mDestinationFormat);
    const VLK4VideoTransport transport(config);
    uint32_t width = 0;
    uint32_t height = 0;
    VLK4VideoScan scan = VLK4_VideoScan_Unknown;
    transport.GetActiveWidth(width);
    transport.GetActiveHeight(height);
    transport.GetVideoScan(scan);
    const bool interlaced =
        scan == VLK4_VideoScan_Interlaced_UpperFirst || scan == VLK4_VideoScan_Interlaced_LowerFirst;
    mDestinationSpecs.activeWidth = width;
    mDestinationSpecs.activeLines = height;
    mDestinationSpecs.scan = scan;
    mDestinationSpecs.linesPerField = interlaced ? height >> 1 : height;
    // With no scaling, 157 turns into 20 in VLK4_C763_OACTHST, as 137 is subtracted, and the 8
    // below turns into 7 in VLK4_C763_OACTVST.
    mDestinationSpecs.hStart = 157;
    mDestinationSpecs.vStart = 8;
    if (!defer)
    {
        CalculateDestinationVideoRegisters();
    }
    return status;
}

EKVStatus VLK4C763State::GetDestinationVideoConfig(VLK4VideoConfiguration* config)
{
    if (config == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    return config->SetDefaultFormat(mDestinationFormat);
}

EKVStatus VLK4C763State::SetVideoDestinationSpecs(VLK4_C763OutputVideoSpecs& specs, VLK4VideoFormat format,
                                                  bool defer)
{
    mDestinationSpecs = specs;
    mDestinationFormat = format;
    if (!defer)
    {
        CalculateDestinationVideoRegisters();
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::GetVideoDestinationSpecs(VLK4_C763OutputVideoSpecs& specs, VLK4VideoFormat* format)
{
    specs = mDestinationSpecs;
    if (format != nullptr)
    {
        *format = mDestinationFormat;
    }
    return EKV_STATUS_SUCCESS;
}

// A progressive picture has no fields, so linesPerField is the full 1080 and not half of it.
EKVStatus VLK4C763State::InitVideoDestinationSpecs(VLK4_C763OutputVideoSpecs& specs)
{
    specs.hStart = 157;
    specs.vStart = 8;
    specs.activeWidth = 1920;
    specs.linesPerField = 1080;
    specs.activeLines = 1080;
    specs.scan = VLK4_VideoScan_Progressive;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::CalculateSourceVideoRegisters()
{
    const VLK4_C763InputVideoSpecs& s = mSourceSpecs;
    const bool progressive = s.scan == VLK4_VideoScan_Progressive;
    // A progressive source gets 3 whatever its width; the width of 720 matters only for the other
    // scans.
    Store(VLK4_C763_MCT, progressive ? 3u : (s.activeWidth == 720 ? 59u : 123u));
    // ISYCT is put together from three masked writes, so bits other than 0, 1, 3 and 4 keep what
    // they held. A source that is not progressive and has both polarities at 1 ends with 2 in
    // these bits, and with 10 if only the horizontal polarity differs.
    Store(VLK4_C763_ISYCT, progressive ? 1u : 2u, 0x3, 0);
    Store(VLK4_C763_AUTOFLD, s.video ? 0u : 1u, 0x80, 7);
    Store(VLK4_C763_ISYCT, s.hSyncPolarity != 1 ? 1u : 0u, 0x8, 3);
    Store(VLK4_C763_ISYCT, s.vSyncPolarity != 1 ? 1u : 0u, 0x10, 4);
    Store(VLK4_C763_IACTHST, s.hStart + 10);
    // Bit 0 says whether the start is an odd pixel. ICOLORCT also carries the input fill switch in
    // bit 4, which is why these writes are masked.
    Store(VLK4_C763_ICOLORCT, s.hStart & 1u, 0x1, 0);
    Store(VLK4_C763_ICOLORCT, 1, 0x8, 3);
    Store(VLK4_C763_IACTHW, s.activeWidth);
    Store(VLK4_C763_IACTVST, s.vStart + 1);
    // A vertical shrink needs one line more, 541 instead of 540. The scale comes from the
    // transform as it stands now; CalculateVScalerTransformRegisters writes this parameter again
    // when the transform has been rebuilt.
    Store(VLK4_C763_IACTVW, s.linesPerField + (mTransform.GetVScale() < 1.0 ? 1u : 0u));
    CalculateDeinterlacerRegisters();
    // Pulldown has to come after the de-interlacer, because both write VLK4_C763_IPADJCT and the
    // pulldown value should stand. Its status is the status of this method, so a pulldown mode
    // that is not set makes the source step fail after its own values are stored.
    return CalculatePulldownModeRegisters();
}

EKVStatus VLK4C763State::CalculateDeinterlacerRegisters()
{
    const VLK4_C763InputVideoSpecs& s = mSourceSpecs;
    Store(VLK4_C763_IPPLLCT, 1);
    Store(VLK4_C763_IPREFDIV, 0);
    Store(VLK4_C763_IPFBDIV, 11);
    // Clocks per source line at the 162 MHz de-interlacer clock.
    uint32_t cycles = 2700000;
    // The start value is 162 MHz over 60 and serves for a rate of zero, below zero or so small
    // that it rounds to zero. Rounding makes 59.94 count as 60.
    if (s.fieldRate > 0.0)
    {
        const uint32_t rounded = static_cast<uint32_t>(Trunc(s.fieldRate + 0.5));
        cycles = rounded == 0 ? cycles : 162000000u / rounded;
    }
    // For 1125 lines at 60 fields this gives 2700000 / 1125 = 2400. Without a line count the shift
    // divides by 1024 instead, which avoids a division by zero.
    cycles = s.totalLines != 0 ? cycles / s.totalLines : cycles >> 10;
    if (s.totalLines < 626)
    {
        cycles >>= 1;
    }
    // 625 lines at 50 fields: 162000000 / 50 / 625 = 5184, halved to 2592 for the short frame,
    // stored as 2590. That is also the value in the 625i preset.
    Store(VLK4_C763_IPOHCYCL, cycles - 2);
    Store(VLK4_C763_IPOVCYCL, 4095);
    Store(VLK4_C763_IPSYRDLY, 16);
    Store(VLK4_C763_IPOACTHST, 16);
    Store(VLK4_C763_IPOACTHW, s.activeWidth);
    Store(VLK4_C763_IPOACTVST, 4);
    Store(VLK4_C763_IPOACTVW, s.activeLines);
    Store(VLK4_C763_IPADJCT, s.totalLines == 625 ? 1u : 0u);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::CalculatePulldownModeRegisters()
{
    // Off clears the two controls and the adjustment but leaves the thresholds as they are, and it
    // replaces the adjustment that the de-interlacer step may just have set for 625 lines.
    if (mPulldownMode == VLK4_C763Pulldown_Off)
    {
        Store(VLK4_C763_IPADJCT, 0);
        Store(VLK4_C763_PDCTRL1, 0);
        Store(VLK4_C763_PDCTRL2, 0);
        return EKV_STATUS_SUCCESS;
    }
    if (mPulldownMode > cMaxPulldown)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    VLK4VideoStandard standard = VLK4_VideoStandard_Unknown;
    VLK4VideoTransport(mSourceFormat).GetVideoStandard(standard);
    // The standard starts as unknown, so a source whose format names neither of these two falls
    // into the last column.
    const size_t column = standard == VLK4_VideoStandard_486i   ? 0
                          : standard == VLK4_VideoStandard_576i ? 1
                                                                : 2;
    constexpr uint32_t cAdjust[3] = {0, 1, 0};
    constexpr uint32_t cControl1[3] = {254, 127, 223};
    Store(VLK4_C763_IPADJCT, cAdjust[column]);
    Store(VLK4_C763_PDCTRL1, cControl1[column]);
    // The control is all that separates mode 1 from mode 2; the thresholds below depend on the
    // source alone.
    Store(VLK4_C763_PDCTRL2, mPulldownMode == 2 ? 24u : 8u);
    for (const PulldownRow& row : cPulldownRows)
    {
        Store(row.id, row.values[column]);
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::CalculateDestinationVideoRegisters()
{
    const VLK4_C763OutputVideoSpecs& d = mDestinationSpecs;
    // An enlarged picture starts two lines earlier and has two lines more. With a start of 8 and
    // 1080 lines the pair is 7 and 1081 without enlargement and 5 and 1083 with it.
    // CalculateVScalerTransformRegisters applies the same margins through its own constant, so the
    // two have to change together.
    const unsigned f = mTransform.GetVScale() > 1.0 ? 1u : 0u;
    Store(VLK4_C763_OACTHST, d.hStart - 137);
    Store(VLK4_C763_OACTHW, d.activeWidth);
    Store(VLK4_C763_OACTVST, d.vStart - 1 - 2 * f);
    Store(VLK4_C763_OACTVW, d.linesPerField + 1 + 2 * f);
    return Store(VLK4_C763_OINTCT, d.scan != VLK4_VideoScan_Progressive ? 1u : 0u, 0x1, 0);
}

EKVStatus VLK4C763State::SetPulldownMode(VLK4_C763PulldownMode mode, bool defer)
{
    mPulldownMode = mode;
    if (!defer)
    {
        // As in the other setters, the status of the calculation is not passed on. A mode out of
        // range is stored, the setter reports success, and the error appears only from the
        // Calculate method itself.
        CalculatePulldownModeRegisters();
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::GetPulldownMode(VLK4_C763PulldownMode& mode)
{
    mode = mPulldownMode;
    return EKV_STATUS_SUCCESS;
}

// Scaler, crop and keystone.

bool VLK4C763State::GeometryDivides() const
{
    // Sizes of at least 2 keep the divisors of the scale ratios, a size less one, at 1 or more.
    // The fields are unsigned sizes, so without this test a 0 less one could also turn into a huge
    // number.
    return mSourceSpecs.activeWidth >= 2 && mSourceSpecs.activeLines >= 2 &&
           mDestinationSpecs.activeWidth >= 2 && mDestinationSpecs.linesPerField >= 2 &&
           mDestinationSpecs.activeLines >= 2;
}

EKVStatus VLK4C763State::SetScalerTransform(VLK4UFCTransform2D& transform, bool defer)
{
    // The caller's transform is kept by itself because mTransform is rebuilt from it at each
    // calculation. Were only the result kept, every recalculation would apply the change once
    // more.
    mUserTransform = transform;
    mTransform = transform;
    if (!defer)
    {
        CalculateScalerTransformRegisters();
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::GetScalerTransform(VLK4UFCTransform2D& transform)
{
    transform = mUserTransform;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::SetAutoTransformMode(VLK4_C763AutoTransformMode mode, bool defer)
{
    mAutoTransformMode = mode;
    if (!defer)
    {
        CalculateScalerTransformRegisters();
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::GetAutoTransformMode(VLK4_C763AutoTransformMode& mode)
{
    mode = mAutoTransformMode;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::SetBorderCropMode(VLK4_C763CropBorderMode mode, bool defer)
{
    mCropMode = mode;
    if (!defer)
    {
        CalculateBorderCropRegisters();
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::GetBorderCropMode(VLK4_C763CropBorderMode& mode)
{
    mode = mCropMode;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::SetBorderCropLeft(double left, bool defer)
{
    // A fraction of the source width, not pixels: 0.1 of 1920 takes off 192 pixels. The other
    // three sides work the same way.
    mCropLeft = left;
    if (!defer)
    {
        CalculateBorderCropRegisters();
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::GetBorderCropLeft(double& left)
{
    left = mCropLeft;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::SetBorderCropRight(double right, bool defer)
{
    mCropRight = right;
    if (!defer)
    {
        CalculateBorderCropRegisters();
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::GetBorderCropRight(double& right)
{
    right = mCropRight;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::SetBorderCropTop(double top, bool defer)
{
    mCropTop = top;
    if (!defer)
    {
        CalculateBorderCropRegisters();
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::GetBorderCropTop(double& top)
{
    top = mCropTop;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::SetBorderCropBottom(double bottom, bool defer)
{
    mCropBottom = bottom;
    if (!defer)
    {
        CalculateBorderCropRegisters();
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::GetBorderCropBottom(double& bottom)
{
    bottom = mCropBottom;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::SetBorderCrop(VLK4_C763CropBorderMode mode, double left, double right, double top,
                                       double bottom, bool defer)
{
    // The single setters are told to defer so that the parameters are calculated once, when all
    // five values are in place, and not from a half-changed crop.
    SetBorderCropMode(mode, true);
    SetBorderCropLeft(left, true);
    SetBorderCropRight(right, true);
    SetBorderCropTop(top, true);
    SetBorderCropBottom(bottom, true);
    if (!defer)
    {
        CalculateBorderCropRegisters();
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::GetBorderCrop(VLK4_C763CropBorderMode& mode, double& left, double& right,
                                       double& top, double& bottom)
{
    GetBorderCropMode(mode);
    GetBorderCropLeft(left);
    GetBorderCropRight(right);
    GetBorderCropTop(top);
    GetBorderCropBottom(bottom);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::SetKeystoneEnable(bool enable, bool defer)
{
    mKeystoneEnable = enable;
    if (!defer)
    {
        CalculateKeystoneRegisters();
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::GetKeystoneEnable(bool& enable)
{
    enable = mKeystoneEnable;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::SetKeystoneAngle(double angle, bool defer)
{
    mKeystoneAngle = angle;
    if (!defer)
    {
        CalculateKeystoneRegisters();
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::GetKeystoneAngle(double& angle)
{
    angle = mKeystoneAngle;
    return EKV_STATUS_SUCCESS;
}

// Rebuilds the map from all settings. It stops at the first failing step and leaves what earlier
// steps wrote, so after a failure the map is a mix of new and old values.
EKVStatus VLK4C763State::CalculateC763Registers()
{
    using Step = EKVStatus (VLK4C763State::*)();
    // The order carries meaning: the source and destination steps write full-picture sizes, which
    // the scaler step then replaces where it crops or moves the picture. Border and crop have no
    // entry of their own because the scaler step ends with them.
    static constexpr Step cChecked[] = {
        &VLK4C763State::CalculateSourceVideoRegisters,
        &VLK4C763State::CalculateDestinationVideoRegisters,
        &VLK4C763State::CalculateScalerTransformRegisters,
        &VLK4C763State::CalculatePulldownModeRegisters,
        &VLK4C763State::CalculateDeinterlaceCombModeRegisters,
        &VLK4C763State::CalculateDeinterlaceDiagFilterRegisters,
        &VLK4C763State::CalculateHEdgeEnhanceRegisters,
        &VLK4C763State::CalculateHEdgeFilterRegisters,
        &VLK4C763State::CalculateVEdgeEnhanceRegisters,
        &VLK4C763State::CalculateBlockNoiseReduceModeRegisters,
        &VLK4C763State::CalculateTemporalNoiseReduceModeRegisters,
        &VLK4C763State::CalculateMosquitoNoiseReduceModeRegisters,
    };
    for (Step step : cChecked)
    {
        const EKVStatus status = (this->*step)();
        // Statuses above zero are success and all others stop the run.
        if (status <= 0)
        {
            return status;
        }
    }
    // From here on the statuses are not tested. These steps only store known ids, and the size
    // check inside the keystone step is already covered by the stricter one in the scaler step.
    CalculateBackgroundMatteRegisters();
    CalculateBorderMatteRegisters();
    CalculateInputFillMatteRegisters();
    CalculateOutputFillMatteRegisters();
    CalculateVidProcRegisters();
    CalculateKeystoneRegisters();
    return EKV_STATUS_SUCCESS;
}

// Works out the scale and position that bring the source onto the destination. The transform has
// to arrive cleared, as the shrink-only case may set one axis or none. A mode outside the known
// range means no automatic scaling and gives a cleared transform, even when the sizes are
// unusable.
EKVStatus VLK4C763State::MakeAutoTransform(VLK4UFCTransform2D& t)
{
    if (mAutoTransformMode < VLK4_C763AutoTransform_Fill ||
        mAutoTransformMode > VLK4_C763AutoTransform_ShrinkOnly)
    {
        return t.Clear();
    }
    if (!GeometryDivides())
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    const double sourceWidth = mSourceSpecs.activeWidth;
    const double sourceLines = mSourceSpecs.activeLines;
    const double destinationWidth = mDestinationSpecs.activeWidth;
    const double destinationLines = mDestinationSpecs.linesPerField;
    // The ratio is taken between last positions, not between sizes, so the last source pixel falls
    // on the last destination pixel: 720 to 1920 wide is 1919 / 719, about 2.669.
    const double h = (destinationWidth - 1.0) / (sourceWidth - 1.0);
    const double v = (destinationLines - 1.0) / (sourceLines - 1.0);
    switch (mAutoTransformMode)
    {
    case VLK4_C763AutoTransform_ShrinkOnly:
        if (h < 1.0)
        {
            t.SetHScale(h);
        }
        if (v < 1.0)
        {
            t.SetVScale(v);
        }
        break;
    case VLK4_C763AutoTransform_Fit:
        // The smaller ratio is used on both axes, so the whole picture fits, and the other axis is
        // centred. For 720 by 576 into 1920 by 1080 the ratios are 2.669 and 1.877; the second
        // wins and the picture starts at (1920 - 720 * 1.8765) / 2, about 284 pixels in.
        if (v > h)
        {
            t.SetScale(h, h);
            t.SetVPosition((destinationLines - sourceLines * h) * 0.5);
        }
        else
        {
            t.SetScale(v, v);
            t.SetHPosition((destinationWidth - sourceWidth * v) * 0.5);
        }
        break;
    default:
        // Fill comes here: each axis gets its own ratio, so the proportions of the picture may
        // change.
        t.SetScale(h, v);
        break;
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::CalculateScalerTransformRegisters()
{
    // The ratios below divide by the widths and line counts less one and by the destination's size.
    if (!GeometryDivides())
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    // The automatic part is made first and the user's part is appended to it, so the user's
    // transform acts on a picture that is already in place on the destination.
    mTransform.Clear();
    EKVStatus status = MakeAutoTransform(mTransform);
    if (status <= 0)
    {
        return status;
    }
    const double destinationWidth = mDestinationSpecs.activeWidth;
    const double destinationLines = mDestinationSpecs.linesPerField;
    // Destination pixels to a square from -1 to 1 with y upwards, where the user transform acts.
    VLK4UFCTransform2D normalise;
    normalise.SetScale(2.0 / destinationWidth, -2.0 / mDestinationSpecs.activeLines);
    normalise.SetPosition(-1.0, 1.0);
    // As this is the inverse of the step before it, the two cancel when the user transform changes
    // nothing, and only the automatic part remains.
    VLK4UFCTransform2D denormalise;
    normalise.GetInverse(&denormalise);
    mTransform.Append(&normalise);
    mTransform.Append(&mUserTransform);
    mTransform.Append(&denormalise);

    // These rectangles are shared by the steps that follow. mTransformedSource is where the whole
    // source lands on the destination, mVisibleSource is the part of that inside the destination,
    // and mSourceOfDestination is the source area that the destination looks at. All have to be
    // filled before the two axis steps run.
    mSourceArea.Set(0.0, 0.0, mSourceSpecs.activeWidth, mSourceSpecs.activeLines);
    mDestinationArea.Set(0.0, 0.0, destinationWidth, destinationLines);
    mSourceCopy.Set(mSourceArea);
    mTransform.Transform(mSourceCopy, mTransformedSource);
    mVisibleSource.Set(mTransformedSource);
    mVisibleSource.ClipRect(mDestinationArea);
    mTransform.InverseTransform(mDestinationArea, mSourceOfDestination);

    status = CalculateHScalerTransformRegisters();
    if (status <= 0)
    {
        return status;
    }
    status = CalculateVScalerTransformRegisters();
    if (status <= 0)
    {
        return status;
    }
    // Comes last because it reads the finished mTransform and mSourceArea.
    CalculateBorderCropRegisters();
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::CalculateHScalerTransformRegisters()
{
    // The floor keeps zero and negative scales out of the divisions by s below and in
    // SetHScaleRegisters.
    const double s = std::max(mTransform.GetHScale(), 0.0001);
    EKVStatus status = SetHScaleRegisters(s);
    if (status <= 0)
    {
        return status;
    }
    VLK4UFCPoint2D first;
    VLK4UFCPoint2D second;
    mSourceOfDestination.GetPt0(first);
    // Source pixels to the left of what is shown are not read in at all. If a 1920-wide source is
    // doubled about its centre, the destination sees 480 to 1440, so 480 are skipped and the start
    // is 42 + 480 + 10 = 532. A source that begins inside the destination has nothing to skip.
    const int64_t skip = std::max<int64_t>(Trunc(first.X()), 0);
    Store(VLK4_C763_IACTHST, static_cast<unsigned>(mSourceSpecs.hStart + skip + 10));
    const int64_t visibleWidth = Trunc(mVisibleSource.width());
    // When shrinking, the width is counted after scaling; otherwise it is the source width less
    // the skipped part, 1920 - 480 = 1440 in the doubled example.
    const int64_t inputWidth = s < 1.0 ? visibleWidth : Trunc(mSourceCopy.width()) - skip;
    mVisibleSource.GetPt0(first);
    // Clearing the lowest bit keeps the start on an even pixel, so 285 becomes 284. The result is
    // held to at least 4 after the offset is taken off.
    const int64_t x0 = Trunc(first.X()) & ~int64_t{1};
    const int64_t outputStart = std::max<int64_t>(int64_t{mDestinationSpecs.hStart} + x0 - 137, 4);
    status = Store(VLK4_C763_OACTHST, static_cast<unsigned>(outputStart));
    const int64_t destinationWidth = mDestinationSpecs.activeWidth;
    int64_t outputWidth = 0;
    if (x0 < destinationWidth)
    {
        mTransformedSource.GetPt1(second);
        // How far the scaled picture runs past the right edge. For an enlarged picture the excess
        // is divided by s to get back to source pixels: doubled, the picture ends at 2880, is 960
        // too wide, and the output width is 1440 - 480 = 960. A picture that starts beyond the
        // right edge keeps the width of 0.
        const int64_t over = Trunc(second.X()) - destinationWidth;
        if (over <= 0)
        {
            outputWidth = inputWidth;
        }
        else
        {
            outputWidth = s >= 1.0 ? inputWidth - Trunc(static_cast<double>(over) / s) : visibleWidth;
        }
    }
    Store(VLK4_C763_IACTHW, static_cast<unsigned>(inputWidth));
    Store(VLK4_C763_OACTHW, static_cast<unsigned>(outputWidth));
    Store(VLK4_C763_IPOACTHW, static_cast<unsigned>(inputWidth));
    Store(VLK4_C763_OAOI0HST, static_cast<unsigned>(outputStart));
    Store(VLK4_C763_OAOI0HEND, static_cast<unsigned>(outputStart + visibleWidth));
    return status;
}

EKVStatus VLK4C763State::CalculateVScalerTransformRegisters()
{
    const double s = std::max(mTransform.GetVScale(), 0.0001);
    EKVStatus status = SetVScaleRegisters(s);
    if (status <= 0)
    {
        return status;
    }
    VLK4UFCPoint2D first;
    mSourceOfDestination.GetPt0(first);
    double skipLines = first.Y();
    if (mSourceSpecs.scan != VLK4_VideoScan_Progressive)
    {
        // The rectangles count the lines of a whole frame, while the input of a source that is not
        // progressive arrives in fields, so half as many lines are skipped. Doubling 1080 lines
        // about the centre hides 270 lines above, which is 135 of each field.
        skipLines *= 0.5;
    }
    const int64_t skip = std::max<int64_t>(Trunc(skipLines), 0);
    Store(VLK4_C763_IACTVST, static_cast<unsigned>(mSourceSpecs.vStart + skip + 1));
    // In that example 540 - 135 = 405 lines are read, and a shrinking picture gets one extra.
    Store(VLK4_C763_IACTVW, static_cast<unsigned>(mSourceSpecs.linesPerField - skip + (s < 1.0 ? 1 : 0)));
    const int64_t h = Trunc(mVisibleSource.height());
    mVisibleSource.GetPt0(first);
    const int64_t y0 = Trunc(first.Y());
    // The extra lines around the output: 3 when enlarging, 1 otherwise. The start moves up by this
    // number and the height grows by it, so both uses have to stay the same.
    const int64_t a = s > 1.0 ? 3 : 1;
    const int64_t outputStart = std::max<int64_t>(int64_t{mDestinationSpecs.vStart} + y0 - a, 4);
    Store(VLK4_C763_OACTVST, static_cast<unsigned>(outputStart));
    const int64_t destinationLines = mDestinationSpecs.linesPerField;
    int64_t outputLines = 0;
    // A picture that starts below the last line gets no lines of its own, only the margin;
    // otherwise the part past the bottom is taken off.
    if (y0 < destinationLines)
    {
        outputLines = h - std::max<int64_t>(y0 + h - destinationLines, 0);
    }
    status = Store(VLK4_C763_OACTVW, static_cast<unsigned>(outputLines + a));
    Store(VLK4_C763_OAOI0VST, static_cast<unsigned>(outputStart));
    Store(VLK4_C763_OAOI0VEND, static_cast<unsigned>(outputStart + h));
    return status;
}

// Chooses between shrinking, passing through and enlarging, and clears the parameters of the
// unused path so that only one of the two scalers is on. s should be positive; the caller makes
// sure it is at least 0.0001. The status is that of the filter design, or success when no filter
// is designed.
EKVStatus VLK4C763State::SetHScaleRegisters(double s)
{
    EKVStatus status = EKV_STATUS_SUCCESS;
    int coefficients[32] = {};
    if (s < 1.0)
    {
        Store(VLK4_C763_HZOOMCT, 0);
        Store(VLK4_C763_HZSCL, 0);
        Store(VLK4_C763_HZOOMCT, 0);
        // The scale as a 16-bit fraction, rounded: 0.5 gives 32768.
        const unsigned k = static_cast<unsigned>(Trunc(s * 65536.0 + 0.5));
        if (mROMFilter)
        {
            const int m = static_cast<int>(Trunc(s * 100.0 + 0.5));
            Store(VLK4_C763_SELCOEFSET_HSHRINK, static_cast<unsigned>(FindBestROMScalerFilterMatch(m, m)));
            Store(VLK4_C763_SELLUT_HSHRINK, 131);
        }
        else
        {
            status = CalcLUT6(s, 0.5, coefficients);
            for (int i = 0; i < 24; i++)
            {
                Store(static_cast<VLK4_C763ParamID>(VLK4_C763_HSLUT_0 + i),
                      static_cast<unsigned>(coefficients[i]));
            }
        }
        Store(VLK4_C763_HSSCL, k);
        // About 64 divided by the scale, in whole numbers: for 0.5 it is 6553600 / 32768 = 200,
        // times 64, over 100, which is 128. The inner division drops its fraction first, so 0.75
        // gives 133 and then 85. The test for 0 protects the division if a tiny scale rounds to
        // nothing.
        Store(VLK4_C763_IHSHCMP, k == 0 ? 0u : ((6553600u / k) * 64u) / 100u);
        Store(VLK4_C763_SHRNKADJ, 2);
        // 71 is 7 with bit 6 added; that bit goes with the use of a stored coefficient set.
        Store(VLK4_C763_HSHRNKCT, mROMFilter ? 71u : 7u);
        return status;
    }
    Store(VLK4_C763_HSHRNKCT, 0);
    Store(VLK4_C763_HSSCL, 0);
    Store(VLK4_C763_IHSHCMP, 0);
    Store(VLK4_C763_HSHRNKCT, 0);
    // Only an exact 1.0 bypasses both scalers; a scale a hair to either side still runs through a
    // filter.
    if (s == 1.0)
    {
        Store(VLK4_C763_HZOOMCT, 0);
        Store(VLK4_C763_HZSCL, 0);
        return status;
    }
    // Enlarging stores the step through the source, the reciprocal of the scale, so doubling gives
    // 32768 just as halving does on the other path.
    const unsigned k = static_cast<unsigned>(Trunc(65536.0 / s + 0.5));
    if (mROMFilter)
    {
        // The second key is the midpoint between 100 and the scale in percent. A scale of 2 asks
        // for 100 and 150; the nearest second key is 160, so set 47 is taken.
        Store(VLK4_C763_SELCOEFSET_HZOOM, static_cast<unsigned>(FindBestROMScalerFilterMatch(
                                              100, static_cast<int>(Trunc(s * 50.0 + 50.5)))));
        Store(VLK4_C763_SELLUT_HZOOM, 129);
    }
    else
    {
        // Up to 1.2 the scale itself shapes the filter, and beyond that it is fixed at 1.0. The
        // window is flatter than for shrinking, 0.3 against 0.5.
        status = CalcLUT8(s > 1.2 ? 1.0 : s, 0.3, coefficients);
        for (int i = 0; i < 32; i++)
        {
            Store(static_cast<VLK4_C763ParamID>(VLK4_C763_HZLUT_0 + i),
                  static_cast<unsigned>(coefficients[i]));
        }
    }
    Store(VLK4_C763_HZSCL, k);
    Store(VLK4_C763_HZOOMCT, mROMFilter ? 71u : 7u);
    return status;
}

// The vertical twin of SetHScaleRegisters: the same three cases, fractions and rounding with the
// vertical parameters, so a change to one usually belongs in the other. Both write
// VLK4_C763_SHRNKADJ when shrinking, with the same value.
EKVStatus VLK4C763State::SetVScaleRegisters(double s)
{
    EKVStatus status = EKV_STATUS_SUCCESS;
    int coefficients[32] = {};
    if (s < 1.0)
    {
        Store(VLK4_C763_VZOOMCT, 0);
        Store(VLK4_C763_VZSCL, 0);
        Store(VLK4_C763_VZOOMCT, 0);
        const unsigned k = static_cast<unsigned>(Trunc(s * 65536.0 + 0.5));
        if (mROMFilter)
        {
            const int m = static_cast<int>(Trunc(s * 100.0 + 0.5));
            Store(VLK4_C763_SELCOEFSET_VSHRINK, static_cast<unsigned>(FindBestROMScalerFilterMatch(m, m)));
            Store(VLK4_C763_SELLUT_VSHRINK, 130);
        }
        else
        {
            status = CalcLUT6(s, 0.5, coefficients);
            for (int i = 0; i < 24; i++)
            {
                Store(static_cast<VLK4_C763ParamID>(VLK4_C763_VSLUT_0 + i),
                      static_cast<unsigned>(coefficients[i]));
            }
        }
        Store(VLK4_C763_VSSCL, k);
        // For 1080 lines onto 720 the scale is 719 / 1079, k is 43670, and the result is 150 * 64
        // / 100 = 96.
        Store(VLK4_C763_IVSHCMP, k == 0 ? 0u : ((6553600u / k) * 64u) / 100u);
        Store(VLK4_C763_SHRNKADJ, 2);
        Store(VLK4_C763_VSHRNKCT, mROMFilter ? 71u : 7u);
        return status;
    }
    Store(VLK4_C763_VSHRNKCT, 0);
    Store(VLK4_C763_VSSCL, 0);
    Store(VLK4_C763_IVSHCMP, 0);
    Store(VLK4_C763_VSHRNKCT, 0);
    if (s == 1.0)
    {
        Store(VLK4_C763_VZOOMCT, 0);
        Store(VLK4_C763_VZSCL, 0);
        return status;
    }
    const unsigned k = static_cast<unsigned>(Trunc(65536.0 / s + 0.5));
    if (mROMFilter)
    {
        Store(VLK4_C763_SELCOEFSET_VZOOM, static_cast<unsigned>(FindBestROMScalerFilterMatch(
                                              100, static_cast<int>(Trunc(s * 50.0 + 50.5)))));
        Store(VLK4_C763_SELLUT_VZOOM, 128);
    }
    else
    {
        // The vertical zoom filter has 24 taps, not the horizontal one's 32.
        status = CalcLUT6(s > 1.2 ? 1.0 : s, 0.3, coefficients);
        for (int i = 0; i < 24; i++)
        {
            Store(static_cast<VLK4_C763ParamID>(VLK4_C763_VZLUT_0 + i),
                  static_cast<unsigned>(coefficients[i]));
        }
    }
    Store(VLK4_C763_VZSCL, k);
    Store(VLK4_C763_VZOOMCT, mROMFilter ? 71u : 7u);
    return status;
}

// Finds the nearest stored set in two passes, first by the first key and then by the second key
// among the sets that share it. A request of 67 and 67 picks first key 70, then second key 75,
// which is set 15. The second pass does not revisit the first choice, so a set with another first
// key is not considered even if it is nearer overall.
int VLK4C763State::FindBestROMScalerFilterMatch(int first, int second)
{
    int bestFirst = 100;
    int bestDistance = 1000;
    for (const VLK4_C763_LUTset& entry : cLUTSets)
    {
        const int d = std::abs(first - entry.firstKey);
        // A tie keeps the earlier row, so 65 goes to key 60 and not to 70.
        if (d < bestDistance)
        {
            bestFirst = entry.firstKey;
        }
        bestDistance = std::min(bestDistance, d);
    }
    // Without this cap a large enlargement would find nothing: a scale of 30 asks for 1550, which
    // is 1350 away from 200 and so over the starting distance of 1000, and the fallback 44 would
    // be returned in place of 48.
    const int wanted = std::min(second, 200);
    int result = 44;
    bestDistance = 1000;
    for (const VLK4_C763_LUTset& entry : cLUTSets)
    {
        if (entry.firstKey != bestFirst)
        {
            continue;
        }
        const int d = std::abs(wanted - entry.secondKey);
        if (d < bestDistance)
        {
            result = entry.set;
            bestDistance = d;
        }
    }
    return result;
}

// b says how much the window has fallen at the farthest position, so it is spread over the 24
// taps; CalcLUT8 does the same over 32. The buffer receives 24 values here and 32 there.
EKVStatus VLK4C763State::CalcLUT6(double a, double b, int* coefficients)
{
    return DesignLUT(24, a, b / 24.0, coefficients);
}

EKVStatus VLK4C763State::CalcLUT8(double a, double b, int* coefficients)
{
    return DesignLUT(32, a, b * 0.03125, coefficients);
}

EKVStatus VLK4C763State::CalculateBorderCropRegisters()
{
    // Only bit 1 of OIMGCT is written, because bit 0 is the output fill switch. A crop mode that
    // is not set matches neither test and leaves the bit alone.
    if (mCropMode == VLK4_C763CropBorder_Background || mCropMode == VLK4_C763CropBorder_Matte)
    {
        Store(VLK4_C763_OIMGCT, 1, 0x2, 1);
    }
    else if (mCropMode == VLK4_C763CropBorder_None)
    {
        Store(VLK4_C763_OIMGCT, 0, 0x2, 1);
    }
    // The border colour depends on the crop mode, so it has to be chosen again whenever the mode
    // may have changed.
    CalculateBorderMatteRegisters();
    const double sourceWidth = mSourceSpecs.activeWidth;
    const double sourceLines = mSourceSpecs.activeLines;
    // Starts from the source rectangle of the last scaler calculation, so that calculation has to
    // run once before the crop makes sense. The left and top edges move inwards by their fractions
    // and the right and bottom edges move back by theirs.
    VLK4UFCRect2D crop(mSourceArea);
    crop.AddOffset(mCropLeft * sourceWidth, mCropTop * sourceLines, -mCropRight * sourceWidth,
                   -mCropBottom * sourceLines);
    VLK4UFCRect2D shown;
    mTransform.Transform(crop, shown);
    VLK4UFCRect2D destination(0.0, 0.0, mDestinationSpecs.activeWidth, mDestinationSpecs.linesPerField);
    // Limits the window to the destination, as an enlarged picture can reach outside it.
    shown.ClipRect(destination);
    VLK4UFCPoint2D first;
    shown.GetPt0(first);
    const int64_t hStart = int64_t{mDestinationSpecs.hStart} + Trunc(first.X()) - 137;
    const int64_t vStart = int64_t{mDestinationSpecs.vStart} + Trunc(first.Y()) - 1;
    Store(VLK4_C763_OAOI1HST, static_cast<unsigned>(hStart));
    Store(VLK4_C763_OAOI1HEND, static_cast<unsigned>(hStart + Trunc(shown.width())));
    Store(VLK4_C763_OAOI1VST, static_cast<unsigned>(vStart));
    // The last line belongs to the window, hence the 1 taken off: with a start of 8 an uncropped
    // 1080-line picture runs from 7 to 1086. The horizontal end has no such step and runs from 20
    // to 1940 for a width of 1920.
    Store(VLK4_C763_OAOI1VEND, static_cast<unsigned>(vStart + Trunc(shown.height()) - 1));
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::CalculateKeystoneRegisters()
{
    const double angle = mKeystoneAngle;
    // An angle of exactly 0 is treated like a disabled correction, whatever the switch says.
    if (!mKeystoneEnable || angle == 0.0)
    {
        for (VLK4_C763ParamID id : {VLK4_C763_KCTRL, VLK4_C763_KSCL, VLK4_C763_KDLY, VLK4_C763_KST,
                                    VLK4_C763_KDST, VLK4_C763_KGAIN, VLK4_C763_KVCOEFF})
        {
            Store(id, 0);
        }
        for (int i = VLK4_C763_KLUT_0; i <= VLK4_C763_KLUT_15; i++)
        {
            Store(static_cast<VLK4_C763ParamID>(i), 0);
        }
        return EKV_STATUS_SUCCESS;
    }
    // The correction divides by the destination's width and lines.
    if (mDestinationSpecs.activeWidth < 2 || mDestinationSpecs.linesPerField < 2)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    // The narrowing at each side is ten pixels per unit of angle, so 12 gives 120; c is the same
    // without its sign, for the branch with negative angles.
    const int64_t b = Trunc(10.0 * angle);
    const int64_t c = b < 0 ? -b : b;
    const double w = mDestinationSpecs.activeWidth;
    const double h = mDestinationSpecs.linesPerField;
    if (angle > 0.0)
    {
        // The ratio of the narrowest line to the full width. For 120 pixels on each side of 1920
        // it is 1680 / 1920 = 0.875, which is stored as 3584 in units of 1 / 4096.
        const double r = (w - 2.0 * static_cast<double>(b)) / w;
        Store(VLK4_C763_KSCL, static_cast<unsigned>(Trunc(r * 4096.0)));
        Store(VLK4_C763_KDLY, 511);
        Store(VLK4_C763_KST, static_cast<unsigned>(b));
        // The start moves back a little on each line, and adding 131072 wraps that negative step
        // into 17 bits. With 120 pixels over 1080 lines the step is about -7281.8, stored as
        // 123790.
        Store(VLK4_C763_KDST, static_cast<unsigned>(Trunc(static_cast<double>(b) / h * -65536.0 + 131072.0)));
        Store(VLK4_C763_KDSCL, static_cast<unsigned>(Trunc((1.0 - r) / h * 4194304.0)));
    }
    else
    {
        const double r = (w - 2.0 * static_cast<double>(c)) / w;
        Store(VLK4_C763_KSCL, 0);
        Store(VLK4_C763_KDLY, 511);
        Store(VLK4_C763_KST, 0);
        // The mirror case: the picture widens in the other direction, so the starting values are 0
        // and the step is positive, 7281 for an angle of -12. Here it is the change of scale that
        // is negative and wrapped, by adding 8388608.
        Store(VLK4_C763_KDST, static_cast<unsigned>(Trunc(static_cast<double>(c) / h * 65536.0)));
        Store(VLK4_C763_KDSCL, static_cast<unsigned>(Trunc((1.0 - r) / h * -4194304.0 + 8388608.0)));
    }
    Store(VLK4_C763_KVCOEFF, 6);
    Store(VLK4_C763_KCTRL, 152);
    return EKV_STATUS_SUCCESS;
}

// Enhancement, noise reduction, mattes and video processing.

EKVStatus VLK4C763State::SetDeinterlaceCombMode(VLK4_C763DeinterlaceCombMode mode, bool defer)
{
    mCombMode = mode;
    if (!defer)
    {
        CalculateDeinterlaceCombModeRegisters();
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::GetDeinterlaceCombMode(VLK4_C763DeinterlaceCombMode& mode)
{
    mode = mCombMode;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::SetDeinterlaceDiagFilter(VLK4_C763DeinterlaceDiagFilter filter, bool defer)
{
    mDiagFilter = filter;
    if (!defer)
    {
        CalculateDeinterlaceDiagFilterRegisters();
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::GetDeinterlaceDiagFilter(VLK4_C763DeinterlaceDiagFilter& filter)
{
    filter = mDiagFilter;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::SetHEdgeEnhance(VLK4_C763HEdgeEnhanceMode mode, double gain,
                                         VLK4_C763HEdgeFilter filter, bool defer)
{
    mHEdgeMode = mode;
    mHEdgeGain = gain;
    // Without enhancement the filter is forced off too, and GetHEdgeEnhance then reports it as off
    // instead of returning what was passed in. The call defers because
    // CalculateHEdgeEnhanceRegisters runs the filter step itself.
    SetHEdgeFilter(mode != VLK4_C763HEdgeEnhance_Off ? filter : VLK4_C763HEdgeFilter_Off, true);
    if (!defer)
    {
        CalculateHEdgeEnhanceRegisters();
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::GetHEdgeEnhance(VLK4_C763HEdgeEnhanceMode& mode, double& gain,
                                         VLK4_C763HEdgeFilter& filter)
{
    mode = mHEdgeMode;
    gain = mHEdgeGain;
    return GetHEdgeFilter(filter);
}

EKVStatus VLK4C763State::SetHEdgeFilter(VLK4_C763HEdgeFilter filter, bool defer)
{
    mHEdgeFilter = filter;
    if (!defer)
    {
        CalculateHEdgeFilterRegisters();
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::GetHEdgeFilter(VLK4_C763HEdgeFilter& filter)
{
    filter = mHEdgeFilter;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::SetVEdgeEnhance(VLK4_C763VEdgeEnhanceMode mode, double gain, bool defer)
{
    mVEdgeMode = mode;
    mVEdgeGain = gain;
    if (!defer)
    {
        CalculateVEdgeEnhanceRegisters();
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::GetVEdgeEnhance(VLK4_C763VEdgeEnhanceMode& mode, double& gain)
{
    mode = mVEdgeMode;
    gain = mVEdgeGain;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::SetBlockNoiseReduceMode(VLK4_C763BlockNoiseReduceMode mode, bool defer)
{
    mBlockNoiseMode = mode;
    if (!defer)
    {
        CalculateBlockNoiseReduceModeRegisters();
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::GetBlockNoiseReduceMode(VLK4_C763BlockNoiseReduceMode& mode)
{
    mode = mBlockNoiseMode;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::SetTemporalNoiseReduceMode(VLK4_C763TemporalNoiseReduceMode mode, bool defer)
{
    mTemporalNoiseMode = mode;
    if (!defer)
    {
        CalculateTemporalNoiseReduceModeRegisters();
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::GetTemporalNoiseReduceMode(VLK4_C763TemporalNoiseReduceMode& mode)
{
    mode = mTemporalNoiseMode;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::SetMosquitoNoiseReduceMode(VLK4_C763MosquitoNoiseReduceMode mode, bool defer)
{
    mMosquitoNoiseMode = mode;
    if (!defer)
    {
        CalculateMosquitoNoiseReduceModeRegisters();
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::GetMosquitoNoiseReduceMode(VLK4_C763MosquitoNoiseReduceMode& mode)
{
    mode = mMosquitoNoiseMode;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::SetBackgroundMatte_YC(unsigned char luma, unsigned char chroma, bool defer)
{
    // One chroma value serves for both colour components here, unlike the other mattes, which have
    // two.
    mBackgroundLuma = luma;
    mBackgroundChroma = chroma;
    if (!defer)
    {
        CalculateBackgroundMatteRegisters();
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::GetBackgroundMatte_YC(unsigned char& luma, unsigned char& chroma)
{
    luma = mBackgroundLuma;
    chroma = mBackgroundChroma;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::SetBorderMatte_YCbCr(unsigned char y, unsigned char cb, unsigned char cr, bool defer)
{
    mBorderY = y;
    mBorderCb = cb;
    mBorderCr = cr;
    if (!defer)
    {
        CalculateBorderMatteRegisters();
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::GetBorderMatte_YCbCr(unsigned char& y, unsigned char& cb, unsigned char& cr)
{
    y = mBorderY;
    cb = mBorderCb;
    cr = mBorderCr;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::SetInputFillMatte_YCbCr(unsigned char y, unsigned char cb, unsigned char cr,
                                                 bool defer)
{
    mInputFillY = y;
    mInputFillCb = cb;
    mInputFillCr = cr;
    if (!defer)
    {
        CalculateInputFillMatteRegisters();
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::GetInputFillMatte_YCbCr(unsigned char& y, unsigned char& cb, unsigned char& cr)
{
    y = mInputFillY;
    cb = mInputFillCb;
    cr = mInputFillCr;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::SetInputFillMatteEnable(bool enable, bool defer)
{
    // Held as 1 or 0 because the number goes straight into a one-bit field.
    mInputFillEnable = enable ? 1 : 0;
    if (!defer)
    {
        CalculateInputFillMatteRegisters();
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::GetInputFillMatteEnable(bool& enable)
{
    enable = mInputFillEnable != 0;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::SetOutputFillMatte_YCbCr(unsigned char y, unsigned char cb, unsigned char cr,
                                                  bool defer)
{
    mOutputFillY = y;
    mOutputFillCb = cb;
    mOutputFillCr = cr;
    if (!defer)
    {
        CalculateOutputFillMatteRegisters();
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::GetOutputFillMatte_YCbCr(unsigned char& y, unsigned char& cb, unsigned char& cr)
{
    y = mOutputFillY;
    cb = mOutputFillCb;
    cr = mOutputFillCr;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::SetOutputFillMatteEnable(bool enable, bool defer)
{
    mOutputFillEnable = enable ? 1 : 0;
    if (!defer)
    {
        CalculateOutputFillMatteRegisters();
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::GetOutputFillMatteEnable(bool& enable)
{
    enable = mOutputFillEnable != 0;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::SetVidProcEnable(bool enable, bool defer)
{
    mVidProcEnable = enable ? 1 : 0;
    if (!defer)
    {
        CalculateVidProcRegisters();
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::GetVidProcEnable(bool& enable)
{
    enable = mVidProcEnable != 0;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::SetVidProcYGain(double gain, bool defer)
{
    mYGain = gain;
    if (!defer)
    {
        CalculateVidProcRegisters();
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::GetVidProcYGain(double& gain)
{
    gain = mYGain;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::SetVidProcCGain(double gain, bool defer)
{
    return SetVidProcCGain(gain, gain, defer);
}

EKVStatus VLK4C763State::GetVidProcCGain(double& gain)
{
    // Reports the first of the two gains only; if they were set apart, the form with two arguments
    // is needed to see both.
    gain = mCbGain;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::SetVidProcCGain(double cb, double cr, bool defer)
{
    mCbGain = cb;
    mCrGain = cr;
    if (!defer)
    {
        CalculateVidProcRegisters();
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::GetVidProcCGain(double& cb, double& cr)
{
    cb = mCbGain;
    cr = mCrGain;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::SetVidProcYOffset(double offset, bool defer)
{
    mYOffset = offset;
    if (!defer)
    {
        CalculateVidProcRegisters();
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::GetVidProcYOffset(double& offset)
{
    offset = mYOffset;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::SetVidProcCOffset(double cb, double cr, bool defer)
{
    mCbOffset = cb;
    mCrOffset = cr;
    if (!defer)
    {
        CalculateVidProcRegisters();
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::GetVidProcCOffset(double& cb, double& cr)
{
    cb = mCbOffset;
    cr = mCrOffset;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::SetVidProcGamma(double gamma, bool defer)
{
    // The value is stored before the table is built. If the allocation fails, the new gamma is
    // kept, there is no table, and the video processing parameters are not recalculated.
    mGamma = gamma;
    EKVStatus status = EKV_STATUS_SUCCESS;
    if (gamma == 0.0)
    {
        FreeGammaLutMemory();
    }
    else
    {
        // Alternate between the chip's two full tables: the one being written is not the one playing.
        const uint32_t toggle = mGammaToggle & 1u;
        // The first call after a reset finds the toggle at 0 and uses Full2, the second uses
        // Full1, and so on. Setting gamma to 0 frees the table and starts the sequence again.
        unsigned short* table =
            AllocGammaLutMemory(toggle == 0 ? VLK4_C763VidProcGamma_Full2 : VLK4_C763VidProcGamma_Full1, 256);
        if (table == nullptr)
        {
            return EKV_STATUS_MISSING;
        }
        // Has to follow the allocation, which resets the toggle to 0 on its way. Written earlier
        // it would be lost, and each call would use the same table.
        mGammaToggle = toggle ^ 1u;
        VLK4VideoLut lut;
        lut.Init(1023, 0);
        lut.SetBlackWhiteInputLevel(0, 1023);
        // The stored gamma is an offset from 1: 0.5 means a power of 1.5. A gamma of 0 would be a
        // power of 1, a straight line, so that case keeps no table.
        lut.GenerateLut(VLK4_VideoLut_Preset_Power, gamma + 1.0, 0.0);
        for (int i = 0; i < 256; i++)
        {
            int value = 0;
            // The lookup has 1024 levels and the chip's table 256 entries, so every fourth level
            // is taken; entry 255 comes from level 1020.
            lut.GetLUTValueForInputLevel(4 * i, value);
            table[i] = static_cast<unsigned short>(static_cast<unsigned>(value) & 0xFFFFu);
        }
    }
    if (!defer)
    {
        CalculateVidProcRegisters();
    }
    return status;
}

EKVStatus VLK4C763State::GetVidProcGamma(double& gamma)
{
    gamma = mGamma;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::GetGammaLutInfo(VLK4_C763VidProcGammaMode& mode, unsigned& count,
                                         unsigned short*& table)
{
    // With processing switched off the caller is told there is no table, though the state may
    // still hold one and reports it again once enabled. The pointer is lent: it is invalid after
    // the next SetVidProcGamma, Clear or preset Init.
    if (mVidProcEnable != 0)
    {
        mode = mGammaMode;
        count = mGammaCount;
        table = mGammaTable.get();
    }
    else
    {
        mode = VLK4_C763VidProcGamma_None;
        count = 0;
        table = nullptr;
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::CalculateDeinterlaceCombModeRegisters()
{
    // Tested before anything is stored, so a mode that is not set leaves the parameters as they
    // were. The other mode steps below follow the same pattern.
    if (mCombMode > VLK4_C763DeinterlaceComb_On)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    const bool on = mCombMode == VLK4_C763DeinterlaceComb_On;
    Store(VLK4_C763_COMBCT, on ? 1u : 0u);
    Store(VLK4_C763_COMBLTH, on ? 20u : 0u);
    Store(VLK4_C763_COMBHTH, on ? 128u : 0u);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::CalculateDeinterlaceDiagFilterRegisters()
{
    if (mDiagFilter > cMaxDiagFilter)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    // Row i belongs to the i-th parameter after VLK4_C763_DIAGCT_1, and the filter number picks
    // the column.
    for (int i = 0; i <= VLK4_C763_DIAGTH_12 - VLK4_C763_DIAGCT_1; i++)
    {
        Store(static_cast<VLK4_C763ParamID>(VLK4_C763_DIAGCT_1 + i), cDiagRows[i][mDiagFilter]);
    }
    return EKV_STATUS_SUCCESS;
}

namespace
{

// The eight edge-enhancement levels of a mode 1 to 3.
std::array<unsigned, 8> EdgeLevels(unsigned mode)
{
    // Mode 1 gives 16, 48, 80, 112, 144, 176, 208, 208: steps of 32 with the last level repeated.
    // Mode 3 starts at 63 and ends at 255 twice, the most that eight bits hold. Mode 0 must not
    // come here; it would be treated like mode 3.
    const unsigned d = mode == 1 ? 16u : mode == 2 ? 32u : 63u;
    const unsigned e = d | 0x40u;
    return {d, d + 32, e, e + 32, e + 64, e + 96, d | 0xC0u, d | 0xC0u};
}

} // namespace

EKVStatus VLK4C763State::CalculateHEdgeEnhanceRegisters()
{
    if (mHEdgeMode > cMaxEnhance)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    const bool on = mHEdgeMode != VLK4_C763HEdgeEnhance_Off;
    Store(VLK4_C763_HEGCRLL, on ? 196u : 0u);
    Store(VLK4_C763_HEGCRUL, on ? 208u : 0u);
    // The filter status is not looked at, so a filter that is not set leaves its four coefficients
    // alone while the enhancement is still written.
    CalculateHEdgeFilterRegisters();
    const std::array<unsigned, 8> levels = on ? EdgeLevels(mHEdgeMode) : std::array<unsigned, 8>{};
    for (int i = 0; i < 8; i++)
    {
        Store(static_cast<VLK4_C763ParamID>(VLK4_C763_HEGVAL_0 + i), levels[static_cast<size_t>(i)]);
    }
    Store(VLK4_C763_HEGACT, on ? 16u : 0u);
    unsigned control = 0;
    if (on)
    {
        // The gain is counted in sixteenths and limited to six bits, with bit 7 as a fixed part:
        // 1.5 gives 24 and then 152. From 4.0 upwards the result is 191. A negative gain wraps to
        // a large unsigned number and gives 191 too.
        const uint32_t g = static_cast<uint32_t>(Trunc(mHEdgeGain * 16.0));
        control = g <= 63 ? ((g & 0x3Fu) | 0x80u) : 191u;
    }
    Store(VLK4_C763_HEGCT, control);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::CalculateHEdgeFilterRegisters()
{
    if (mHEdgeFilter > cMaxHEdgeFilter)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    constexpr unsigned cFilters[3][4] = {{0, 0, 0, 0}, {32, 0, 0, 0}, {56, 56, 56, 56}};
    // One row per filter: zeros for filter 0, a single coefficient for filter 1 and four equal
    // ones for filter 2.
    for (int i = 0; i < 4; i++)
    {
        Store(static_cast<VLK4_C763ParamID>(VLK4_C763_HEGCOEF0 + i), cFilters[mHEdgeFilter][i]);
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::CalculateVEdgeEnhanceRegisters()
{
    if (mVEdgeMode > cMaxEnhance)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    const bool on = mVEdgeMode != VLK4_C763VEdgeEnhance_Off;
    Store(VLK4_C763_VEGCRL, on ? 196u : 0u);
    Store(VLK4_C763_VEGCRH, on ? 208u : 0u);
    const std::array<unsigned, 8> levels = on ? EdgeLevels(mVEdgeMode) : std::array<unsigned, 8>{};
    for (int i = 0; i < 8; i++)
    {
        Store(static_cast<VLK4_C763ParamID>(VLK4_C763_VEGVAL_0 + i), levels[static_cast<size_t>(i)]);
    }
    unsigned control = 0;
    if (on)
    {
        // The vertical gain has only four bits below the fixed upper four, so it reaches its limit
        // much earlier than the horizontal one: 0.5 gives 8 and then 248, and 1.0 or more gives
        // 255.
        const uint32_t g = static_cast<uint32_t>(Trunc(mVEdgeGain * 16.0));
        control = g < 16 ? ((g & 0xFu) | 0xF0u) : 255u;
    }
    Store(VLK4_C763_VEGCT, control);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::CalculateBlockNoiseReduceModeRegisters()
{
    if (mBlockNoiseMode > cMaxNoise)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    // The scan is taken from the source format and not from mSourceSpecs, so specs set with an
    // unknown format do not influence it.
    const size_t progressive = VLK4VideoConfiguration(mSourceFormat).IsProgressive() ? 1 : 0;
    for (const ModeRow& row : cBlockRows)
    {
        uint32_t value = row.values[mBlockNoiseMode];
        if (value == cBlockProgressive)
        {
            // Only two rows carry the marker, so whatever is not VLK4_C763_BNVMTHLC must be
            // VLK4_C763_BNVMCNTTH. A third marked row would need a branch of its own.
            value = row.id == VLK4_C763_BNVMTHLC ? cBlockVMThresholdLow[progressive]
                                                 : cBlockVMCountThreshold[progressive];
        }
        Store(row.id, value);
    }
    Store(VLK4_C763_BNRCT, cBlockControl[progressive][mBlockNoiseMode]);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::CalculateTemporalNoiseReduceModeRegisters()
{
    if (mTemporalNoiseMode > cMaxNoise)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    for (const ModeRow& row : cTemporalRows)
    {
        Store(row.id, row.values[mTemporalNoiseMode]);
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::CalculateMosquitoNoiseReduceModeRegisters()
{
    if (mMosquitoNoiseMode > cMaxNoise)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    // Mode 0 runs through the same loop and stores the zero column, the switch in the last row
    // included.
    for (const ModeRow& row : cMosquitoRows)
    {
        Store(row.id, row.values[mMosquitoNoiseMode]);
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::CalculateBackgroundMatteRegisters()
{
    // Chroma in the low byte and luma above it: 128 and 16 make 0x1080. There is no third
    // component, so PackMatte is not used.
    return Store(VLK4_C763_OBKGD0,
                 static_cast<unsigned>(mBackgroundChroma) | (static_cast<unsigned>(mBackgroundLuma) << 8));
}

EKVStatus VLK4C763State::CalculateBorderMatteRegisters()
{
    // The border has its own colour only in matte mode. In the other modes it repeats the
    // background, whose single chroma value stands in for both components.
    const unsigned value = mCropMode == VLK4_C763CropBorder_Matte
                               ? PackMatte(mBorderY, mBorderCb, mBorderCr)
                               : PackMatte(mBackgroundLuma, mBackgroundChroma, mBackgroundChroma);
    Store(VLK4_C763_OBKGD1, value);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::CalculateInputFillMatteRegisters()
{
    Store(VLK4_C763_IFILL, PackMatte(mInputFillY, mInputFillCb, mInputFillCr));
    // Bit 4 alone; the source step keeps bits 0 and 3 of the same parameter.
    Store(VLK4_C763_ICOLORCT, mInputFillEnable, 0x10, 4);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::CalculateOutputFillMatteRegisters()
{
    Store(VLK4_C763_OFILL, PackMatte(mOutputFillY, mOutputFillCb, mOutputFillCr));
    // Bit 0 alone; bit 1 of OIMGCT belongs to the border crop.
    Store(VLK4_C763_OIMGCT, mOutputFillEnable, 0x1, 0);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4C763State::CalculateVidProcRegisters()
{
    const bool enabled = mVidProcEnable != 0;
    Store(VLK4_C763_BGCT, enabled ? 1u : 0u, 0x10, 4);
    // The gains are written even when processing is off, while the corrections below become 0. 512
    // stands for a gain of 1.
    Store(VLK4_C763_CONTG, LimitGain(mYGain * 512.0 + 0.5));
    Store(VLK4_C763_CONTB, LimitGain(mCbGain * 512.0 + 0.5));
    Store(VLK4_C763_CONTR, LimitGain(mCrGain * 512.0 + 0.5));
    // The compensations keep the black level (64 of 10 bits) and the chroma zero (512) in place.
    Store(VLK4_C763_BRGTG, enabled ? Limit10Bit((1.0 - mYGain) * 64.0 + 0.5) : 0u);
    // A gain of 0.5 would pull the chroma zero from 512 down to 256, so 256 is added back; for
    // luma the same gain adds 32 to restore 64. A chroma gain of 0 asks for 512 and is held at
    // 511, the top of the signed field.
    Store(VLK4_C763_BRGTB, enabled ? Limit10Bit((1.0 - mCbGain) * 512.0 + 0.5) : 0u);
    Store(VLK4_C763_BRGTR, enabled ? Limit10Bit((1.0 - mCrGain) * 512.0 + 0.5) : 0u);
    Store(VLK4_C763_BIASG, enabled ? Limit10Bit(mYOffset + 0.5) : 0u);
    Store(VLK4_C763_BIASB, enabled ? Limit10Bit(mCbOffset + 0.5) : 0u);
    Store(VLK4_C763_BIASR, enabled ? Limit10Bit(mCrOffset + 0.5) : 0u);
    // Mask 0x301 covers bits 0, 8 and 9, so each table kind replaces the whole selection of the
    // kind before it. Only the interpolated kind uses the toggle as a bank number; SetVidProcGamma
    // makes the two full kinds, where the selection sits in GMCT itself.
    if (enabled && mGammaMode == VLK4_C763VidProcGamma_Interpolated)
    {
        Store(VLK4_C763_GMBNKSEL, mGammaToggle, 0x7, 0);
        Store(VLK4_C763_GMCT, 0x301, 0x301, 0);
    }
    else if (enabled && mGammaMode == VLK4_C763VidProcGamma_Full2)
    {
        Store(VLK4_C763_GMCT, 0x101, 0x301, 0);
    }
    else if (enabled && mGammaMode == VLK4_C763VidProcGamma_Full1)
    {
        Store(VLK4_C763_GMCT, 0x1, 0x301, 0);
    }
    else
    {
        // Switching off clears bit 0 only; the selection in bits 8 and 9 stays as it was.
        Store(VLK4_C763_GMCT, 0, 0x1, 0);
    }
    return EKV_STATUS_SUCCESS;
}
