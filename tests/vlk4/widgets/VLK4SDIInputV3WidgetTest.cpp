// The third SDI receiver over plain registers, with the Trivak Ultra's features: the geometry table row
// for row with its first-match order, the identifiers, the operations of the earlier receivers on this
// register map, the expected rate and blanking, and the timecode read tasks.

#include "vlk4/widgets/VLK4SDIInputV3Widget.h"

#include "tests/vlk4/widgets/VLK4RegisterMemoryIO.h"
#include "vlk4/common/VLK4SDIPayload.h"
#include "vlk4/device/VLK4DeviceControl.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/sequencer/VLK4TimeCodeReadTrackData.h"
#include "vlk4/sequencer/VLK4TimeCodeWriteTrackData.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{

// The tests drive the block over an in-memory register file: some load register words and check
// what the block decodes, others call it and check the words it wrote. Board joins the register
// file, the device control and the block, and a test confirms its initialized flag before using
// the block. Board::Signal writes the words of a received line, and the row test takes its
// expectations from cRows by way of FirstMatch and RateOfCode. Registers are counted from this
// base for instance 0, and instance 1 lies 64 registers higher. Result 2 is what the tests accept
// as success.
constexpr uint32_t cBase = 512; // the Trivak Ultra's first input
// Status word. The tests put interlace at bit 0, the fractional-rate flag at bit 16, lock at bit
// 17, the receive mode at bits 20 and 21, level B at bit 22, the identifier-valid flags of links A
// and B at bits 24 and 25, and the bad field at bit 28. The first receiver has its bad field at
// bit 27 instead, so a status word cannot be carried over from one test file to the other.
constexpr uint32_t cStatus = cBase + 16;

// The order of the members matters. C++ destroys them in reverse, so the block goes before the
// control it was given and the control before the register file it was given. Keep io first and
// block after control when adding members.
struct Board
{
    explicit Board(unsigned long instance = 0)
    {
        // The chain stops at the first step that does not return 2. The block comes last because
        // it is handed the control, which by then has its register access and its feature table. A
        // constructor has no result to return, so the outcome is kept in initialized for the test
        // to assert on.
        initialized = control.Initialize(&io, "TrivakUltra", 1) == 2 &&
                      control.GetDeviceFeatures()->AddTable(VLK4_FeatureTable_TrivakUltraMain, 0) == 2 &&
                      block.Initialize(&control, instance) == 2;
    }

    // A locked receiver measuring a line.
    void Signal(uint32_t rxMode, uint32_t levelB, uint32_t activeWidth, uint32_t totalWidth,
                uint32_t interlaced, uint32_t rxm, uint32_t extra = 0)
    {
        // Lock is always set here, so a test of an unlocked input has to write the status word
        // itself. Row 14 with RXm 1 gives 1 << 16 | 1 << 17 | 2 << 20, which is 0x230000. The
        // arguments are not masked: a mode above 3 would spill into the level bit. The extra bits
        // are used for the identifier-valid flags.
        io.registers[cStatus] = interlaced | rxm << 16 | 1u << 17 | rxMode << 20 | levelB << 22 | extra;
        // Active width in the upper half, total width in the lower: 1920 of 2200 is 0x07800898.
        io.registers[cBase + 17] = activeWidth << 16 | totalWidth;
        // The same height is written for every row, the 720p, 576i and 486i ones too, and they are
        // still found. A row is therefore recognised without its height, from the status bits and
        // the two widths.
        io.registers[cBase + 18] = 1125;
    }

    VLK4RegisterMemoryIO io;
    VLK4DeviceControl control;
    VLK4SDIInputV3Widget block;
    bool initialized = false;
};

// One geometry row: the first fields, up to rxm, are the keys a signal is matched on, and the rest
// is what the receiver must report for it.
struct Row
{
    // Counts from 1, while DetectInputStatus reports an index from 0, so row 14 is found as 13. It
    // must equal the row's position in cRows, because the test indexes the array with it.
    unsigned number;
    uint32_t rxMode;
    // 0 or 1 must match the level bit; -1 means that the row matches with either.
    int32_t levelB;
    uint32_t activeWidth;
    uint32_t totalWidth;
    uint32_t interlaced;
    // 0 or 1 must match the RXm bit, and -1 takes both. The -1 stands on the 25 and 50 frame rows,
    // where there is no 1/1.001 variant to tell apart, and on the two SD rows.
    int32_t rxm;
    VLK4VideoFormat format;
    // The standard carried on the link, which can differ from the one the format suggests. Row 60
    // reports 1080p 59.94 as its format but 1080i as its transport standard.
    VLK4VideoStandard standard;
    // Compared with the numeric value of the reported transport map.
    uint32_t map;
    // Frame rate on the link, as an index into RateOfCode. For the map 11 rows it is half the rate
    // of the format: row 60 is a 59.94 format with code 4, which is 29.97.
    uint32_t rateCode;
};

// The geometry table as the hardware documents it, numbered from 1.
// clang-format off
const Row cRows[] = {
    {1, 2, 0, 3840, 5500, 0, 1, VLK4_VideoFormat_1920x1080p_2398, VLK4_VideoStandard_1080p, 7, 7},
    {2, 2, 0, 3840, 5500, 0, 0, VLK4_VideoFormat_1920x1080p_2400, VLK4_VideoStandard_1080p, 7, 6},
    {3, 2, 0, 3840, 5280, 0, -1, VLK4_VideoFormat_1920x1080p_2500, VLK4_VideoStandard_1080p, 7, 5},
    {4, 2, 0, 3840, 4400, 0, 1, VLK4_VideoFormat_1920x1080p_2997, VLK4_VideoStandard_1080p, 7, 4},
    {5, 2, 0, 3840, 4400, 0, 0, VLK4_VideoFormat_1920x1080p_3000, VLK4_VideoStandard_1080p, 7, 3},
    {6, 2, 0, 3840, 5500, 1, 1, VLK4_VideoFormat_1920x1080psf_2398, VLK4_VideoStandard_1080i, 7, 7},
    {7, 2, 0, 3840, 5500, 1, 0, VLK4_VideoFormat_1920x1080psf_2400, VLK4_VideoStandard_1080i, 7, 6},
    {8, 2, 0, 3840, 5280, 1, -1, VLK4_VideoFormat_1920x1080i_2500, VLK4_VideoStandard_1080i, 7, 5},
    {9, 2, 0, 3840, 4400, 1, 1, VLK4_VideoFormat_1920x1080i_2997, VLK4_VideoStandard_1080i, 7, 4},
    {10, 2, 0, 3840, 4400, 1, 0, VLK4_VideoFormat_1920x1080i_3000, VLK4_VideoStandard_1080i, 7, 3},
    {11, 2, 0, 1920, 2750, 0, 1, VLK4_VideoFormat_1920x1080p_4795, VLK4_VideoStandard_1080p, 6, 10},
    {12, 2, 0, 1920, 2750, 0, 0, VLK4_VideoFormat_1920x1080p_4800, VLK4_VideoStandard_1080p, 6, 9},
    {13, 2, 0, 1920, 2640, 0, -1, VLK4_VideoFormat_1920x1080p_5000, VLK4_VideoStandard_1080p, 6, 8},
    {14, 2, 0, 1920, 2200, 0, 1, VLK4_VideoFormat_1920x1080p_5994, VLK4_VideoStandard_1080p, 6, 2},
    {15, 2, 0, 1920, 2200, 0, 0, VLK4_VideoFormat_1920x1080p_6000, VLK4_VideoStandard_1080p, 6, 1},
    {16, 2, 0, 4096, 5500, 0, 1, VLK4_VideoFormat_2048x1080p_2398, VLK4_VideoStandard_2k1080p, 7, 7},
    {17, 2, 0, 4096, 5500, 0, 0, VLK4_VideoFormat_2048x1080p_2400, VLK4_VideoStandard_2k1080p, 7, 6},
    {18, 2, 0, 4096, 5280, 0, -1, VLK4_VideoFormat_2048x1080p_2500, VLK4_VideoStandard_2k1080p, 7, 5},
    {19, 2, 0, 4096, 4400, 0, 1, VLK4_VideoFormat_2048x1080p_2997, VLK4_VideoStandard_2k1080p, 7, 4},
    {20, 2, 0, 4096, 4400, 0, 0, VLK4_VideoFormat_2048x1080p_3000, VLK4_VideoStandard_2k1080p, 7, 3},
    {21, 2, 0, 4096, 5500, 1, 1, VLK4_VideoFormat_2048x1080psf_2398, VLK4_VideoStandard_2k1080i, 7, 7},
    {22, 2, 0, 4096, 5500, 1, 0, VLK4_VideoFormat_2048x1080psf_2400, VLK4_VideoStandard_2k1080i, 7, 6},
    {23, 2, 0, 4096, 5280, 1, -1, VLK4_VideoFormat_2048x1080i_2500, VLK4_VideoStandard_2k1080i, 7, 5},
    {24, 2, 0, 4096, 4400, 1, 1, VLK4_VideoFormat_2048x1080i_2997, VLK4_VideoStandard_2k1080i, 7, 4},
    {25, 2, 0, 4096, 4400, 1, 0, VLK4_VideoFormat_2048x1080i_3000, VLK4_VideoStandard_2k1080i, 7, 3},
    {26, 2, 0, 2048, 2750, 0, 1, VLK4_VideoFormat_2048x1080p_4795, VLK4_VideoStandard_2k1080p, 6, 10},
    {27, 2, 0, 2048, 2750, 0, 0, VLK4_VideoFormat_2048x1080p_4800, VLK4_VideoStandard_2k1080p, 6, 9},
    {28, 2, 0, 2048, 2640, 0, -1, VLK4_VideoFormat_2048x1080p_5000, VLK4_VideoStandard_2k1080p, 6, 8},
    {29, 2, 0, 2048, 2200, 0, 1, VLK4_VideoFormat_2048x1080p_5994, VLK4_VideoStandard_2k1080p, 6, 2},
    {30, 2, 0, 2048, 2200, 0, 0, VLK4_VideoFormat_2048x1080p_6000, VLK4_VideoStandard_2k1080p, 6, 1},
    {31, 2, 0, 1280, 4125, 0, 1, VLK4_VideoFormat_1280x720p_2398, VLK4_VideoStandard_720p, 12, 7},
    {32, 2, 0, 1280, 4125, 0, 0, VLK4_VideoFormat_1280x720p_2400, VLK4_VideoStandard_720p, 12, 6},
    {33, 2, 0, 1280, 3960, 0, -1, VLK4_VideoFormat_1280x720p_2500, VLK4_VideoStandard_720p, 12, 5},
    {34, 2, 0, 1280, 3300, 0, 1, VLK4_VideoFormat_1280x720p_2997, VLK4_VideoStandard_720p, 12, 4},
    {35, 2, 0, 1280, 3300, 0, 0, VLK4_VideoFormat_1280x720p_3000, VLK4_VideoStandard_720p, 12, 3},
    {36, 2, 0, 1280, 1980, 0, -1, VLK4_VideoFormat_1280x720p_5000, VLK4_VideoStandard_720p, 12, 8},
    {37, 2, 0, 1280, 1650, 0, 1, VLK4_VideoFormat_1280x720p_5994, VLK4_VideoStandard_720p, 12, 2},
    {38, 2, 0, 1280, 1650, 0, 0, VLK4_VideoFormat_1280x720p_6000, VLK4_VideoStandard_720p, 12, 1},
    {39, 2, 1, 1280, 4125, 0, 1, VLK4_VideoFormat_1280x720p_2398, VLK4_VideoStandard_720p, 10, 7},
    {40, 2, 1, 1280, 4125, 0, 0, VLK4_VideoFormat_1280x720p_2400, VLK4_VideoStandard_720p, 10, 6},
    {41, 2, 1, 1280, 3960, 0, -1, VLK4_VideoFormat_1280x720p_2500, VLK4_VideoStandard_720p, 10, 5},
    {42, 2, 1, 1280, 3300, 0, 1, VLK4_VideoFormat_1280x720p_2997, VLK4_VideoStandard_720p, 10, 4},
    {43, 2, 1, 1280, 3300, 0, 0, VLK4_VideoFormat_1280x720p_3000, VLK4_VideoStandard_720p, 10, 3},
    {44, 2, 1, 1280, 1980, 0, -1, VLK4_VideoFormat_1280x720p_5000, VLK4_VideoStandard_720p, 10, 8},
    {45, 2, 1, 1280, 1650, 0, 1, VLK4_VideoFormat_1280x720p_5994, VLK4_VideoStandard_720p, 10, 2},
    {46, 2, 1, 1280, 1650, 0, 0, VLK4_VideoFormat_1280x720p_6000, VLK4_VideoStandard_720p, 10, 1},
    {47, 2, 1, 1280, 4125, 0, 1, VLK4_VideoFormat_1280x720p_2398, VLK4_VideoStandard_720p, 12, 7},
    {48, 2, 1, 1280, 4125, 0, 0, VLK4_VideoFormat_1280x720p_2400, VLK4_VideoStandard_720p, 12, 6},
    {49, 2, 1, 1280, 3960, 0, -1, VLK4_VideoFormat_1280x720p_2500, VLK4_VideoStandard_720p, 12, 5},
    {50, 2, 1, 1280, 3300, 0, 1, VLK4_VideoFormat_1280x720p_2997, VLK4_VideoStandard_720p, 12, 4},
    {51, 2, 1, 1280, 3300, 0, 0, VLK4_VideoFormat_1280x720p_3000, VLK4_VideoStandard_720p, 12, 3},
    {52, 2, 1, 1280, 1980, 0, -1, VLK4_VideoFormat_1280x720p_5000, VLK4_VideoStandard_720p, 12, 8},
    {53, 2, 1, 1280, 1650, 0, 1, VLK4_VideoFormat_1280x720p_5994, VLK4_VideoStandard_720p, 12, 2},
    {54, 2, 1, 1280, 1650, 0, 0, VLK4_VideoFormat_1280x720p_6000, VLK4_VideoStandard_720p, 12, 1},
    {55, 2, 1, 1920, 2750, 1, 1, VLK4_VideoFormat_1920x1080psf_2398, VLK4_VideoStandard_1080i, 12, 7},
    {56, 2, 1, 1920, 2750, 1, 0, VLK4_VideoFormat_1920x1080psf_2400, VLK4_VideoStandard_1080i, 12, 6},
    {57, 2, 1, 1920, 2750, 1, 1, VLK4_VideoFormat_1920x1080p_4795, VLK4_VideoStandard_1080i, 11, 7},
    {58, 2, 1, 1920, 2750, 1, 0, VLK4_VideoFormat_1920x1080p_4800, VLK4_VideoStandard_1080i, 11, 6},
    {59, 2, 1, 1920, 2640, 1, -1, VLK4_VideoFormat_1920x1080p_5000, VLK4_VideoStandard_1080i, 11, 5},
    {60, 2, 1, 1920, 2200, 1, 1, VLK4_VideoFormat_1920x1080p_5994, VLK4_VideoStandard_1080i, 11, 4},
    {61, 2, 1, 1920, 2200, 1, 0, VLK4_VideoFormat_1920x1080p_6000, VLK4_VideoStandard_1080i, 11, 3},
    {62, 2, 1, 1920, 2750, 0, 1, VLK4_VideoFormat_1920x1080p_2398, VLK4_VideoStandard_1080p, 12, 7},
    {63, 2, 1, 1920, 2750, 0, 0, VLK4_VideoFormat_1920x1080p_2400, VLK4_VideoStandard_1080p, 12, 6},
    {64, 2, 1, 1920, 2640, 0, -1, VLK4_VideoFormat_1920x1080p_2500, VLK4_VideoStandard_1080p, 12, 5},
    {65, 2, 1, 1920, 2200, 0, 1, VLK4_VideoFormat_1920x1080p_2997, VLK4_VideoStandard_1080p, 12, 4},
    {66, 2, 1, 1920, 2200, 0, 0, VLK4_VideoFormat_1920x1080p_3000, VLK4_VideoStandard_1080p, 12, 3},
    {67, 2, 1, 2048, 2750, 1, 1, VLK4_VideoFormat_2048x1080psf_2398, VLK4_VideoStandard_2k1080i, 12, 7},
    {68, 2, 1, 2048, 2750, 1, 0, VLK4_VideoFormat_2048x1080psf_2400, VLK4_VideoStandard_2k1080i, 12, 6},
    {69, 2, 1, 2048, 2750, 1, 1, VLK4_VideoFormat_2048x1080p_4795, VLK4_VideoStandard_2k1080i, 11, 7},
    {70, 2, 1, 2048, 2750, 1, 0, VLK4_VideoFormat_2048x1080p_4800, VLK4_VideoStandard_2k1080i, 11, 6},
    {71, 2, 1, 2048, 2640, 1, -1, VLK4_VideoFormat_2048x1080p_5000, VLK4_VideoStandard_2k1080i, 11, 5},
    {72, 2, 1, 2048, 2200, 1, 1, VLK4_VideoFormat_2048x1080p_5994, VLK4_VideoStandard_2k1080i, 11, 4},
    {73, 2, 1, 2048, 2200, 1, 0, VLK4_VideoFormat_2048x1080p_6000, VLK4_VideoStandard_2k1080i, 11, 3},
    {74, 2, 1, 2048, 2750, 0, 1, VLK4_VideoFormat_2048x1080p_2398, VLK4_VideoStandard_2k1080p, 12, 7},
    {75, 2, 1, 2048, 2750, 0, 0, VLK4_VideoFormat_2048x1080p_2400, VLK4_VideoStandard_2k1080p, 12, 6},
    {76, 2, 1, 2048, 2640, 0, -1, VLK4_VideoFormat_2048x1080p_2500, VLK4_VideoStandard_2k1080p, 12, 5},
    {77, 2, 1, 2048, 2200, 0, 1, VLK4_VideoFormat_2048x1080p_2997, VLK4_VideoStandard_2k1080p, 12, 4},
    {78, 2, 1, 2048, 2200, 0, 0, VLK4_VideoFormat_2048x1080p_3000, VLK4_VideoStandard_2k1080p, 12, 3},
    {79, 0, -1, 1280, 4125, 0, 1, VLK4_VideoFormat_1280x720p_2398, VLK4_VideoStandard_720p, 1, 7},
    {80, 0, -1, 1280, 4125, 0, 0, VLK4_VideoFormat_1280x720p_2400, VLK4_VideoStandard_720p, 1, 6},
    {81, 0, -1, 1280, 3960, 0, -1, VLK4_VideoFormat_1280x720p_2500, VLK4_VideoStandard_720p, 1, 5},
    {82, 0, -1, 1280, 3300, 0, 1, VLK4_VideoFormat_1280x720p_2997, VLK4_VideoStandard_720p, 1, 4},
    {83, 0, -1, 1280, 3300, 0, 0, VLK4_VideoFormat_1280x720p_3000, VLK4_VideoStandard_720p, 1, 3},
    {84, 0, -1, 1280, 1980, 0, -1, VLK4_VideoFormat_1280x720p_5000, VLK4_VideoStandard_720p, 1, 8},
    {85, 0, -1, 1280, 1650, 0, 1, VLK4_VideoFormat_1280x720p_5994, VLK4_VideoStandard_720p, 1, 2},
    {86, 0, -1, 1280, 1650, 0, 0, VLK4_VideoFormat_1280x720p_6000, VLK4_VideoStandard_720p, 1, 1},
    {87, 0, -1, 1920, 2750, 1, 1, VLK4_VideoFormat_1920x1080psf_2398, VLK4_VideoStandard_1080i, 1, 7},
    {88, 0, -1, 1920, 2750, 1, 0, VLK4_VideoFormat_1920x1080psf_2400, VLK4_VideoStandard_1080i, 1, 6},
    {89, 0, -1, 1920, 2640, 1, -1, VLK4_VideoFormat_1920x1080i_2500, VLK4_VideoStandard_1080i, 1, 5},
    {90, 0, -1, 1920, 2200, 1, 1, VLK4_VideoFormat_1920x1080i_2997, VLK4_VideoStandard_1080i, 1, 4},
    {91, 0, -1, 1920, 2200, 1, 0, VLK4_VideoFormat_1920x1080i_3000, VLK4_VideoStandard_1080i, 1, 3},
    {92, 0, -1, 1920, 2750, 0, 1, VLK4_VideoFormat_1920x1080p_2398, VLK4_VideoStandard_1080p, 1, 7},
    {93, 0, -1, 1920, 2750, 0, 0, VLK4_VideoFormat_1920x1080p_2400, VLK4_VideoStandard_1080p, 1, 6},
    {94, 0, -1, 1920, 2640, 0, -1, VLK4_VideoFormat_1920x1080p_2500, VLK4_VideoStandard_1080p, 1, 5},
    {95, 0, -1, 1920, 2200, 0, 1, VLK4_VideoFormat_1920x1080p_2997, VLK4_VideoStandard_1080p, 1, 4},
    {96, 0, -1, 1920, 2200, 0, 0, VLK4_VideoFormat_1920x1080p_3000, VLK4_VideoStandard_1080p, 1, 3},
    {97, 0, -1, 2048, 2750, 1, 1, VLK4_VideoFormat_2048x1080psf_2398, VLK4_VideoStandard_2k1080i, 1, 7},
    {98, 0, -1, 2048, 2750, 1, 0, VLK4_VideoFormat_2048x1080psf_2400, VLK4_VideoStandard_2k1080i, 1, 6},
    {99, 0, -1, 2048, 2640, 1, -1, VLK4_VideoFormat_2048x1080psf_2500, VLK4_VideoStandard_2k1080i, 1, 5},
    {100, 0, -1, 2048, 2200, 1, 1, VLK4_VideoFormat_2048x1080psf_2997, VLK4_VideoStandard_2k1080i, 1, 4},
    {101, 0, -1, 2048, 2200, 1, 0, VLK4_VideoFormat_2048x1080psf_3000, VLK4_VideoStandard_2k1080i, 1, 3},
    {102, 0, -1, 2048, 2750, 0, 1, VLK4_VideoFormat_2048x1080p_2398, VLK4_VideoStandard_2k1080p, 1, 7},
    {103, 0, -1, 2048, 2750, 0, 0, VLK4_VideoFormat_2048x1080p_2400, VLK4_VideoStandard_2k1080p, 1, 6},
    {104, 0, -1, 2048, 2640, 0, -1, VLK4_VideoFormat_2048x1080p_2500, VLK4_VideoStandard_2k1080p, 1, 5},
    {105, 0, -1, 2048, 2200, 0, 1, VLK4_VideoFormat_2048x1080p_2997, VLK4_VideoStandard_2k1080p, 1, 4},
    {106, 0, -1, 2048, 2200, 0, 0, VLK4_VideoFormat_2048x1080p_3000, VLK4_VideoStandard_2k1080p, 1, 3},
    {107, 1, -1, 1440, 1716, 1, -1, VLK4_VideoFormat_720x486i_2997, VLK4_VideoStandard_486i, 1, 4},
    {108, 1, -1, 1440, 1728, 1, -1, VLK4_VideoFormat_720x576i_2500, VLK4_VideoStandard_576i, 1, 5},
};
// clang-format on

// The rows that an earlier row with the same keys hides.
unsigned FirstMatch(unsigned number)
{
    // Level B 720p is listed twice with equal keys, first with map 10 and then with map 12. Row 47
    // has the keys of row 39, so a signal built from row 47 must be reported as row 39 with map
    // 10. The offset of 8 is the length of that block of rows.
    if (number >= 47 && number <= 54)
    {
        return number - 8;
    }
    // Rows 57 and 58 share their keys with 55 and 56: level B, 1920 of 2750, interlaced. The
    // segmented frames at 23.98 and 24 with map 12 therefore win over 47.95 and 48 with map 11.
    if (number == 57 || number == 58)
    {
        return number - 2;
    }
    // The same overlap for the 2048-wide rows: 69 and 70 are hidden by 67 and 68. If rows are
    // added, moved or removed, these numbers and offsets have to be worked out again.
    if (number == 69 || number == 70)
    {
        return number - 2;
    }
    return number;
}

// The frame-rate codes as this receiver reads them.
VLK4VideoRate RateOfCode(uint32_t code)
{
    // The position in this list is the code. The codes do not follow the size of the rate: 1 is
    // 60, 7 is 23.98, 8 jumps back up to 50, and 9 and 10 are 48 and 47.95.
    const VLK4VideoRate rates[] = {VLK4_VideoRate_Unknown, VLK4_VideoRate_6000, VLK4_VideoRate_5994,
                                   VLK4_VideoRate_3000,    VLK4_VideoRate_2997, VLK4_VideoRate_2500,
                                   VLK4_VideoRate_2400,    VLK4_VideoRate_2398, VLK4_VideoRate_5000,
                                   VLK4_VideoRate_4800,    VLK4_VideoRate_4795};
    // There is no range check, so the code must lie between 0 and 10. The rows of cRows use 1 to
    // 10.
    return rates[code];
}

// Builds the signal of each row, lets the block find it, and compares both the index found and the
// decoded status with the first row that has the same keys. This fixes the search order as well as
// the contents: reordering rows with equal keys would change the reported map.
TEST(VLK4SDIInputV3WidgetTest, EveryRowOfTheGeometryTableInTableOrder)
{
    // Stops the build if a row is lost or added, which would also shift the row numbers that
    // FirstMatch relies on.
    static_assert(std::size(cRows) == 108);
    Board board;
    ASSERT_TRUE(board.initialized);
    for (const Row& row : cRows)
    {
        for (uint32_t rxm : {0u, 1u})
        {
            for (uint32_t level : {0u, 1u})
            {
                // Skips the bit combinations that belong to another row. A row with one -1 key is
                // tried twice and a row with two, such as row 84, four times. Row 14 has both keys
                // fixed and is tried once.
                if ((row.rxm != -1 && static_cast<uint32_t>(row.rxm) != rxm) ||
                    (row.levelB != -1 && static_cast<uint32_t>(row.levelB) != level))
                {
                    continue;
                }
                // The signal is built from the row itself but judged by the row that hides it, if
                // there is one. The - 1 turns the row number into an array index.
                const Row& expected = cRows[FirstMatch(row.number) - 1];
                SCOPED_TRACE(testing::Message()
                             << "row " << row.number << ", RXm " << rxm << ", level " << level);
                board.Signal(row.rxMode, level, row.activeWidth, row.totalWidth, row.interlaced, rxm);
                VLK4SDIInputStatus status;
                // A value no row can have, since the indexes end at 107. If the call succeeded
                // without setting it, the comparison below would fail.
                unsigned found = 999;
                ASSERT_EQ(2, board.block.DetectInputStatus(status, found));
                EXPECT_EQ(expected.number - 1, found);
                // Decodes the same registers into the full status. It does not need the detection
                // call before it, as the next test calls it on its own.
                ASSERT_EQ(2, board.block.ProcessInputStatus(status));
                EXPECT_TRUE(status.mInputLocked);
                EXPECT_TRUE(status.mHardwareFormatFound);
                // The starting values are the neutral ones, so a getter that wrote nothing shows
                // up as a mismatch instead of passing by chance.
                VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
                VLK4VideoStandard standard = VLK4_VideoStandard_Unknown;
                VLK4TransportMap map = VLK4_TransportMap_Automatic;
                VLK4VideoRate rate = VLK4_VideoRate_Unknown;
                status.mVideoConfiguration.GetVideoFormat(format);
                status.mSDITransport.GetVideoStandard(standard);
                status.mSDITransport.GetTransportMap(map);
                status.mSDITransport.GetVideoFrameRate(rate);
                EXPECT_EQ(expected.format, format);
                EXPECT_EQ(expected.standard, standard);
                EXPECT_EQ(expected.map, static_cast<uint32_t>(map));
                // Checks the rate of the link and not that of the format, so row 61 expects 30
                // here although its format is 1080p 60.
                EXPECT_EQ(RateOfCode(expected.rateCode), rate);
            }
        }
    }
}

// Checks the values that are derived from a row and do not stand in cRows: pixel clock, colour
// space, range and sampling. One case is taken from each kind of signal.
TEST(VLK4SDIInputV3WidgetTest, ClockAndColourOfDetectedRows)
{
    struct Case
    {
        uint32_t rxMode;
        uint32_t levelB;
        uint32_t activeWidth;
        uint32_t totalWidth;
        uint32_t interlaced;
        uint32_t rxm;
        VLK4PixelRate pixelRate;
        VLK4VideoColorSpace space;
        VLK4VideoColorRange range;
        VLK4VideoSampling sampling;
    };
    // The clock follows the frame rate as well as the RXm bit. The 1080i 25 case sets RXm to 1 and
    // still expects the undivided 74.25, while the 59.94 and 23.98 cases expect the clock divided
    // by 1.001. Two values differ from the first receiver's test, which expects 27 MHz for 486i
    // and the full range for 1080p 23.98 RGB.
    const Case cases[] = {
        // 1080i 25 (row 89): a whole HD clock either way of RXm.
        {0, 0, 1920, 2640, 1, 1, VLK4_PixelRate_74_25, VLK4_VideoColorSpace_YUV709,
         VLK4_VideoColorRange_SMPTE, VLK4_VideoSampling_422},
        // 1080p 59.94 level A (row 14).
        {2, 0, 1920, 2200, 0, 1, VLK4_PixelRate_148_5_1001, VLK4_VideoColorSpace_YUV709,
         VLK4_VideoColorRange_SMPTE, VLK4_VideoSampling_422},
        // 720p 59.94 level B (row 45).
        {2, 1, 1280, 1650, 0, 1, VLK4_PixelRate_74_25_1001, VLK4_VideoColorSpace_YUV709,
         VLK4_VideoColorRange_SMPTE, VLK4_VideoSampling_422},
        // 1080p 23.98 RGB level A (row 1, map 7): this receiver keeps the SMPTE range.
        {2, 0, 3840, 5500, 0, 1, VLK4_PixelRate_148_5_1001, VLK4_VideoColorSpace_RGB,
         VLK4_VideoColorRange_SMPTE, VLK4_VideoSampling_4444},
        // 486i (row 107): 13.5 MHz, 601 colour.
        {1, 0, 1440, 1716, 1, 0, VLK4_PixelRate_13_5, VLK4_VideoColorSpace_YUV601, VLK4_VideoColorRange_SMPTE,
         VLK4_VideoSampling_422},
    };
    Board board;
    ASSERT_TRUE(board.initialized);
    for (const Case& c : cases)
    {
        board.Signal(c.rxMode, c.levelB, c.activeWidth, c.totalWidth, c.interlaced, c.rxm);
        VLK4SDIInputStatus status;
        ASSERT_EQ(2, board.block.ProcessInputStatus(status));
        VLK4PixelRate pixelRate = VLK4_PixelRate_Unknown;
        VLK4VideoColorSpace space = VLK4_VideoColorSpace_Unknown;
        VLK4VideoColorRange range = VLK4_VideoColorRange_Unknown;
        VLK4VideoSampling sampling = VLK4_VideoSampling_Unknown;
        status.mSDITransport.GetVideoPixelRate(pixelRate);
        status.mVideoConfiguration.GetVideoColorSpace(space);
        status.mVideoConfiguration.GetVideoColorRange(range);
        status.mVideoConfiguration.GetVideoSampling(sampling);
        EXPECT_EQ(c.pixelRate, pixelRate);
        EXPECT_EQ(c.space, space);
        EXPECT_EQ(c.range, range);
        EXPECT_EQ(c.sampling, sampling);
    }
}

// Without a usable format this receiver answers -19, where the first receiver returns 2 with an
// unknown format. Callers that handle both must check the result here and the format there.
TEST(VLK4SDIInputV3WidgetTest, NoSignalBadFieldsAndUnknownGeometryGiveNoInput)
{
    Board board;
    ASSERT_TRUE(board.initialized);
    struct Case
    {
        uint32_t status;
        uint32_t line;
        bool locked;
    };
    // Each case is one step away from a good signal. With only the lock bit set, 1920 of 2200
    // would be row 96, 1080p 30. The first case lacks the lock bit, the second adds a bad field,
    // and the third changes the total width. A bad field counts as not locked, while an unmatched
    // geometry still reports the lock.
    const Case cases[] = {
        {0, 1920u << 16 | 2200, false},
        {1u << 17 | 1u << 28, 1920u << 16 | 2200, false},
        // Locked, but no row measures 1920 of 2300.
        {1u << 17, 1920u << 16 | 2300, true},
    };
    for (const Case& c : cases)
    {
        board.io.registers[cStatus] = c.status;
        board.io.registers[cBase + 17] = c.line;
        VLK4SDIInputStatus status;
        // Filled with a real format beforehand, to show that a failing call clears it and does not
        // leave the previous signal's format behind.
        status.mVideoConfiguration.SetVideoFormat(VLK4_VideoFormat_1920x1080i_2500);
        EXPECT_EQ(-19, board.block.GetInputStatus(status));
        VLK4VideoFormat format = VLK4_VideoFormat_1920x1080i_2500;
        status.mVideoConfiguration.GetVideoFormat(format);
        EXPECT_EQ(VLK4_VideoFormat_Unknown, format);
        EXPECT_EQ(c.locked, status.mInputLocked);
        EXPECT_FALSE(status.mHardwareFormatFound);
        // The short form gives the same result as the full status call.
        EXPECT_EQ(-19, board.block.GetVideoFormat(format));
    }
}

uint32_t PayloadOf(VLK4VideoFormat format)
{
    // Builds the identifier with the payload class itself, so the test holds no hand-made
    // identifier words. The transport is a single link, which suits the HD signals it is used
    // with.
    VLK4VideoConfiguration configuration(format);
    configuration.SetVideoSampling(VLK4_VideoSampling_422);
    configuration.SetVideoColorSpace(VLK4_VideoColorSpace_YUV709);
    VLK4SDITransport transport(format, VLK4_TransportMap_SingleLink, VLK4_TransportLink_1);
    VLK4SDIPayload payload;
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and can only be
    // used in a function returning void.
    EXPECT_EQ(2, payload.ConfigurePayload(&configuration, &transport, false));
    uint32_t id = 0;
    payload.GetPayloadID(id);
    return id;
}

// The identifier may override the format found by geometry if its standard agrees with the row.
// The rate need not agree, unlike in the first receiver, which rejects an identifier with another
// rate.
TEST(VLK4SDIInputV3WidgetTest, AnIdentifierOfTheRowsStandardIsUsedWhateverItsRate)
{
    Board board;
    ASSERT_TRUE(board.initialized);
    // 1080p 23.98 on HD (row 92), the identifier says 24.
    board.Signal(0, 0, 1920, 2750, 0, 1, 1u << 24);
    // The identifier of link A is at offset 20 and that of link B at 21. Bits 24 and 25 of the
    // status word say which of them are valid.
    board.io.registers[cBase + 20] = PayloadOf(VLK4_VideoFormat_1920x1080p_2400);
    VLK4SDIInputStatus status;
    ASSERT_EQ(2, board.block.GetInputStatus(status));
    EXPECT_TRUE(status.mVpidUsed);
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    status.mVideoConfiguration.GetVideoFormat(format);
    EXPECT_EQ(VLK4_VideoFormat_1920x1080p_2400, format);
    // A 720p identifier is not.
    board.io.registers[cBase + 20] = PayloadOf(VLK4_VideoFormat_1280x720p_2400);
    // The status word is unchanged, so only the new identifier can cause the difference. It is
    // still reported as found, but the format falls back to the row's own 23.98. That also shows
    // that the second call replaces what the first left in status.
    ASSERT_EQ(2, board.block.GetInputStatus(status));
    EXPECT_TRUE(status.mVpidFound);
    EXPECT_FALSE(status.mVpidUsed);
    status.mVideoConfiguration.GetVideoFormat(format);
    EXPECT_EQ(VLK4_VideoFormat_1920x1080p_2398, format);
    // Nor one whose link B names another format.
    board.Signal(0, 0, 1920, 2750, 0, 1, 1u << 24 | 1u << 25);
    board.io.registers[cBase + 20] = PayloadOf(VLK4_VideoFormat_1920x1080p_2400);
    board.io.registers[cBase + 21] = PayloadOf(VLK4_VideoFormat_1920x1080p_2500);
    // Link A alone was accepted at the start of this test. Adding a valid link B that says 25
    // where link A says 24 is enough to have the identifiers rejected.
    ASSERT_EQ(2, board.block.GetInputStatus(status));
    EXPECT_FALSE(status.mVpidUsed);
}

// Covers the operations shared with the earlier receivers. Those without a register here must
// answer -12 and touch nothing; the others must use this receiver's own bits and offsets.
TEST(VLK4SDIInputV3WidgetTest, EarlierOperationsUseThisRegisterMapOrAnswerAbsent)
{
    Board board;
    ASSERT_TRUE(board.initialized);
    // Locked, bad field, mode 2, level B. The word stays in place for the whole test, and the
    // getters in the second half read it.
    board.io.registers[cStatus] = 1u << 17 | 1u << 28 | 2u << 20 | 1u << 22;
    // The absent operations must leave this count as it is, which shows that they are refused
    // before any register is read or written.
    const unsigned before = board.io.accesses;
    VLK4SDIInRxModeValid modeValid = VLK4_SDIInRxModeValid_Valid;
    EXPECT_EQ(-12, board.block.GetModeValid(modeValid));
    EXPECT_EQ(VLK4_SDIInRxModeValid_Unknown, modeValid);
    VLK4SDIInRxCRCError crc = VLK4_SDIInRxCRCError_None;
    EXPECT_EQ(-12, board.block.GetCRCErrorState(crc));
    VLK4VideoStandard standard = VLK4_VideoStandard_1080i;
    EXPECT_EQ(-12, board.block.GetVideoStandard(standard));
    EXPECT_EQ(-12, board.block.SetVideoHeight(1125));
    EXPECT_EQ(-12, board.block.SetVideoWidth(2200));
    EXPECT_EQ(-12, board.block.SetField2BlankLineStart(564));
    EXPECT_EQ(-12, board.block.SetVideoTimingVPhase(3));
    unsigned value = 5;
    EXPECT_EQ(-12, board.block.GetVideoHeight(value));
    // The refused getter leaves the caller's value alone, whereas GetModeValid above sets its
    // output to unknown. Callers have to go by the result and not by the output.
    EXPECT_EQ(5u, value);
    EXPECT_EQ(before, board.io.accesses);
    // Asks with count(), so that looking does not itself create the entry. Offset 21 holds the
    // link B identifier and 22 the control word here, so a stray write to either would do harm.
    EXPECT_EQ(0u, board.io.registers.count(cBase + 21));
    EXPECT_EQ(0u, board.io.registers.count(cBase + 22));

    VLK4SDIInRxValid valid = VLK4_SDIInRxValid_Unknown;
    ASSERT_EQ(2, board.block.GetFormatValid(valid));
    EXPECT_EQ(VLK4_SDIInRxValid_Valid, valid);
    VLK4SDIInFieldIntegrity integrity = VLK4_SDIInFieldIntegrity_Unknown;
    ASSERT_EQ(2, board.block.GetDetectedBadField(integrity));
    EXPECT_EQ(VLK4_SDIInFieldIntegrity_BadField, integrity);
    VLK4SDIIO3GLevel level = VLK4_SDIIO3GLevel_Not3G;
    // Level B is reported although bit 18 is clear. The first receiver needs that bit for its mode
    // and level; this one does not.
    ASSERT_EQ(2, board.block.GetDetected3GLevel(level));
    EXPECT_EQ(VLK4_SDIIO3GLevel_B, level);
    VLK4SDIInPllLocked pll = VLK4_SDIInPllLocked_Unknown;
    // Bit 19, where the first receiver's test sets its PLL flag, is clear in this word, yet the
    // answer is locked. The state comes from other bits on this register map.
    ASSERT_EQ(2, board.block.GetGtxPllLocked(pll));
    EXPECT_EQ(VLK4_SDIInPllLocked_Locked, pll);
    ASSERT_EQ(2, board.block.ClearErrors());
    ASSERT_EQ(2, board.block.Reset());
    // The whole word is compared, so ClearErrors followed by Reset may leave nothing but bit 28
    // set. The reset bit stays set after the call.
    EXPECT_EQ(1u << 28, board.io.registers[cBase + 22]);
    // The expected rate is read from the control word, with this receiver's own codes.
    board.io.registers[cBase + 23] = 10;
    VLK4VideoRate rate = VLK4_VideoRate_Unknown;
    ASSERT_EQ(2, board.block.GetFrameRate(rate));
    EXPECT_EQ(VLK4_VideoRate_4795, rate);
}

// Runs on instance 1, so the offsets also prove that the block adds 64 registers for its instance.
// One board serves all formats in turn, so each one has to replace the fields of the one before.
TEST(VLK4SDIInputV3WidgetTest, AConfigurationProgramsExpectedRateLinesAndBlanking)
{
    struct Case
    {
        VLK4VideoFormat format;
        uint32_t rateCode;
        uint32_t lines;
        uint32_t blanking;
    };
    // Interlaced formats split their blanking over the two halves of the word, and progressive
    // ones give a single count in the lower half. 1080i has 23 + 22 = 45 blank lines, which is
    // 1125 - 1080, and 576i has 25 + 24 = 49, which is 625 - 576. The line code is 4 for 1080, 3
    // for 720, 2 for 576 and 1 for 486 lines, while 486p is expected with no blanking at all.
    const Case cases[] = {
        {VLK4_VideoFormat_1920x1080i_2997, 4, 4, 23u << 16 | 22u},
        {VLK4_VideoFormat_1920x1080p_4795, 10, 4, 45},
        {VLK4_VideoFormat_2048x1080p_4800, 9, 4, 45},
        {VLK4_VideoFormat_1280x720p_5000, 8, 3, 30},
        {VLK4_VideoFormat_720x576i_2500, 5, 2, 25u << 16 | 24u},
        {VLK4_VideoFormat_720x486i_2997, 4, 1, 19u << 16 | 20u},
        {VLK4_VideoFormat_720x486p_5994, 2, 1, 0},
    };
    Board board(1);
    ASSERT_TRUE(board.initialized);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "format " << c.format);
        VLK4VideoConfiguration configuration(c.format);
        // The transport may be null here; the configuration may not, as the check after the loop
        // shows.
        ASSERT_EQ(2, board.block.SetVideoConfiguration(&configuration, nullptr));
        // The rate code is in the low four bits and the line code in bits 16 to 18 of the same
        // word, so each is masked out before comparing. For 720p 50 they are 8 and 3.
        EXPECT_EQ(c.rateCode, board.io.registers[cBase + 64 + 23] & 0xF);
        EXPECT_EQ(c.lines, board.io.registers[cBase + 64 + 23] >> 16 & 7);
        EXPECT_EQ(c.blanking, board.io.registers[cBase + 64 + 24]);
    }
    // Bad arguments are rejected before any access: -6 for a missing configuration and -11 for a
    // rate without a code. Neither 15 nor 120 frames has a place among the codes 0 to 10, and the
    // registers keep the last accepted setup.
    const unsigned before = board.io.accesses;
    EXPECT_EQ(-6, board.block.SetVideoConfiguration(nullptr, nullptr));
    VLK4VideoConfiguration slow(VLK4_VideoFormat_2048x1556psf_1500);
    EXPECT_EQ(-11, board.block.SetVideoConfiguration(&slow, nullptr));
    EXPECT_EQ(-11, board.block.SetVideoRate(VLK4_VideoRate_1500));
    EXPECT_EQ(-11, board.block.SetVideoRate(VLK4_VideoRate_12000));
    EXPECT_EQ(before, board.io.accesses);

    // The crop window is written whatever the format.
    ASSERT_EQ(2, board.block.Set2kVideoCropMode(VLK4_VideoCropMode_Center));
    // The window keeps 1920 of 2048 columns: (2048 - 1920) / 2 = 64 is the first and 64 + 1920 - 1
    // = 1983 the last. The first column goes in the upper half, the last in the lower, and the top
    // bit is set as well. The format configured last was 486p.
    EXPECT_EQ(0x80000000u | 64u << 16 | 1983u, board.io.registers[cBase + 64 + 41]);
}

// Asking for the interrupt control of the second input is an error, but setting up its interrupt
// is not. Callers can run the same setup on every input.
TEST(VLK4SDIInputV3WidgetTest, OnlyTheFirstInputHasAnInterruptControl)
{
    Board first(0);
    ASSERT_TRUE(first.initialized);
    unsigned long index = 9;
    ASSERT_EQ(2, first.block.GetInterruptControlIndex(index));
    EXPECT_EQ(0u, index);
    Board second(1);
    ASSERT_TRUE(second.initialized);
    EXPECT_EQ(-2, second.block.GetInterruptControlIndex(index));
    // The call returns 2 without a single register access, so the success means only that there
    // was nothing to do.
    const unsigned before = second.io.accesses;
    VLK4VideoConfiguration configuration(VLK4_VideoFormat_1920x1080i_2997);
    EXPECT_EQ(2, second.block.SetupInterrupt(&configuration, nullptr));
    EXPECT_EQ(before, second.io.accesses);
    // The first one programs its interrupt control (3904 + 2, the first instance's configuration
    // register) and enables it, also for a transport without a raster.
    VLK4VideoTransport none;
    EXPECT_EQ(2, first.block.SetupInterrupt(&configuration, &none));
    // Bit 28 of the configuration register is the enable. The two boards have separate register
    // files, so this write can only come from the first block.
    EXPECT_EQ(1u, first.io.registers[3904 + 2] >> 28 & 1);
}

// First the direct timecode getters, then the same registers read through sequence tasks: the
// block describes the reads, the test fills in the results by hand, and the block turns them into
// track data.
TEST(VLK4SDIInputV3WidgetTest, TimecodeRegistersAndReadTasks)
{
    Board board;
    ASSERT_TRUE(board.initialized);
    ASSERT_EQ(2, board.block.SetTimeCodeSelect(0x5A));
    unsigned select = 0;
    ASSERT_EQ(2, board.block.GetTimeCodeSelect(select));
    EXPECT_EQ(0x5Au, select);
    board.io.registers[cBase + 37] = 0x01020304;
    board.io.registers[cBase + 38] = 0x05060708;
    // Bit 17 and the two DBB bytes share this word: 0x2211 gives 0x11 as DBB1 from the low byte
    // and 0x22 as DBB2 from the next.
    board.io.registers[cBase + 39] = 1u << 17 | 0x2211;
    // Both flags start at the opposite of what is expected, so the call has to write both. Bit 17
    // alone sets the second and leaves the first false.
    bool any = true;
    bool selected = false;
    ASSERT_EQ(2, board.block.GetTimeCodeDetect(any, selected));
    EXPECT_FALSE(any);
    EXPECT_TRUE(selected);
    unsigned low = 0;
    unsigned high = 0;
    ASSERT_EQ(2, board.block.GetTimeCodeData(low, high));
    EXPECT_EQ(0x01020304u, low);
    EXPECT_EQ(0x05060708u, high);
    unsigned dbb1 = 0;
    unsigned dbb2 = 0;
    ASSERT_EQ(2, board.block.GetTimeCodeDBB(dbb1, dbb2));
    EXPECT_EQ(0x11u, dbb1);
    EXPECT_EQ(0x22u, dbb2);

    // The sequence calls go through the base class from here on. The pair of flags true, false is
    // refused and false, true accepted, so the calls below all use the second pair.
    VLK4RegisterTrackWidget& track = board.block;
    EXPECT_EQ(-2, track.PrepareSequence(true, false, 0, true));
    EXPECT_EQ(2, track.PrepareSequence(false, true, 0, true));
    unsigned count = 0;
    ASSERT_EQ(2, track.GetSequenceNumTasks(false, true, 4, count));
    EXPECT_EQ(3u, count);
    unsigned depth = 0;
    ASSERT_EQ(2, track.GetSequencePipelineDepth(false, true, 4, 2, depth));
    EXPECT_EQ(2u, depth);
    // Three entries, as GetSequenceNumTasks reported. The caller provides the array, and it must
    // have room for that many tasks.
    _VLK4RegSequenceTask tasks[3] = {};
    ASSERT_EQ(2, track.InitializeSequenceTasks(false, true, 4, 1, 2, tasks));
    // The status word is read first, then the low and the high timecode word. ReadSequenceTasks
    // finds its values by this position in the array, so the order must stay the same in both
    // calls.
    const uint32_t registers[] = {cBase + 39, cBase + 37, cBase + 38};
    for (unsigned i = 0; i < 3; i++)
    {
        EXPECT_EQ(2u, tasks[i].flags);
        EXPECT_EQ(0xFFFFFFFFu, tasks[i].stateMask);
        EXPECT_EQ(0xFFFFFFFFu, tasks[i].phaseMask);
        EXPECT_EQ(1, tasks[i].stage);
        EXPECT_EQ(registers[i], tasks[i].registerNumber);
        EXPECT_EQ(0u, tasks[i].value);
        EXPECT_EQ(0u, tasks[i].mask);
        EXPECT_EQ(0u, tasks[i].readBack);
    }
    // Plays the part of the hardware: bit 17 in the status word makes the timecode valid, and the
    // next two words are the timecode itself.
    tasks[0].readBack = 1u << 17;
    tasks[1].readBack = 0x11223344;
    tasks[2].readBack = 0x55667788;
    VLK4TimeCodeReadTrackData data;
    ASSERT_EQ(2, track.ReadSequenceTasks(false, true, 4, 1, 2, tasks, &data));
    EXPECT_TRUE(data.mTimeCodeValid);
    EXPECT_EQ(0x11223344u, data.mTimeCodeLow);
    EXPECT_EQ(0x55667788u, data.mTimeCodeHigh);
    // Bit 16 alone does not make it valid. The same data object is used again, so the flag left
    // true by the previous call has to be cleared.
    tasks[0].readBack = 1u << 16;
    ASSERT_EQ(2, track.ReadSequenceTasks(false, true, 4, 1, 2, tasks, &data));
    EXPECT_FALSE(data.mTimeCodeValid);
    // Data of another kind is left alone.
    VLK4TimeCodeWriteTrackData other;
    // Track data of the wrong type, or none at all as in the last call, is not an error: the call
    // returns 2 and writes nothing.
    ASSERT_EQ(2, track.ReadSequenceTasks(false, true, 4, 1, 2, tasks, &other));
    EXPECT_EQ(0u, other.mTimeCodeLow);
    ASSERT_EQ(2, track.ReadSequenceTasks(false, true, 4, 1, 2, tasks, nullptr));
}

} // namespace
