/*
 * Detects the input by matching measured line timing against a format table, then lets a
 * consistent payload identifier replace the result. The status read feeds what it found into
 * SetVideoConfiguration, which writes the expected line count, rate and blanking and retunes the
 * interrupt control, if this instance has one. Detection and programming are separate steps, so
 * InitializeHardware can fall back to a default timing when nothing is detected. The receiver also
 * reads time code, directly or through three sequence tasks whose order the setup and the
 * read-back share.
 */
#include "vlk4/widgets/VLK4SDIInputV3Widget.h"

#include "vlk4/common/VLK4InternalTransport.h"
#include "vlk4/common/VLK4SDIPayload.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"
#include "vlk4/sequencer/VLK4TimeCodeReadTrackData.h"
#include "vlk4/widgets/VLK4InterruptControlWidget.h"

#include <iterator>

namespace
{
// The prefix must be pasted on: 1920x1080p_2398 by itself is no identifier, but joined to
// VLK4_VideoFormat_ it becomes one. Both macros are undefined after the table because such short
// names would clash easily.
#define F(name) VLK4_VideoFormat_##name
#define S(name) VLK4_VideoStandard_##name

// {format, standard, map, lines code, rate code, RXMode, LevelB, active width, total width, interlaced,
// RXm}. The first matching row wins: rows 47-54 sit behind 39-46, row 57 behind 55, 69-70 behind 67-68.
// clang-format off
constexpr VLK4FormatDetectV3 cFormats[] = {
    {F(1920x1080p_2398), S(1080p), 7, 4, 7, 2, 0, 3840, 5500, 0, 1}, // 1
    {F(1920x1080p_2400), S(1080p), 7, 4, 6, 2, 0, 3840, 5500, 0, 0}, // 2
    {F(1920x1080p_2500), S(1080p), 7, 4, 5, 2, 0, 3840, 5280, 0, -1}, // 3
    {F(1920x1080p_2997), S(1080p), 7, 4, 4, 2, 0, 3840, 4400, 0, 1}, // 4
    {F(1920x1080p_3000), S(1080p), 7, 4, 3, 2, 0, 3840, 4400, 0, 0}, // 5
    {F(1920x1080psf_2398), S(1080i), 7, 4, 7, 2, 0, 3840, 5500, 1, 1}, // 6
    {F(1920x1080psf_2400), S(1080i), 7, 4, 6, 2, 0, 3840, 5500, 1, 0}, // 7
    {F(1920x1080i_2500), S(1080i), 7, 4, 5, 2, 0, 3840, 5280, 1, -1}, // 8
    {F(1920x1080i_2997), S(1080i), 7, 4, 4, 2, 0, 3840, 4400, 1, 1}, // 9
    {F(1920x1080i_3000), S(1080i), 7, 4, 3, 2, 0, 3840, 4400, 1, 0}, // 10
    {F(1920x1080p_4795), S(1080p), 6, 4, 10, 2, 0, 1920, 2750, 0, 1}, // 11
    {F(1920x1080p_4800), S(1080p), 6, 4, 9, 2, 0, 1920, 2750, 0, 0}, // 12
    {F(1920x1080p_5000), S(1080p), 6, 4, 8, 2, 0, 1920, 2640, 0, -1}, // 13
    {F(1920x1080p_5994), S(1080p), 6, 4, 2, 2, 0, 1920, 2200, 0, 1}, // 14
    {F(1920x1080p_6000), S(1080p), 6, 4, 1, 2, 0, 1920, 2200, 0, 0}, // 15
    {F(2048x1080p_2398), S(2k1080p), 7, 4, 7, 2, 0, 4096, 5500, 0, 1}, // 16
    {F(2048x1080p_2400), S(2k1080p), 7, 4, 6, 2, 0, 4096, 5500, 0, 0}, // 17
    {F(2048x1080p_2500), S(2k1080p), 7, 4, 5, 2, 0, 4096, 5280, 0, -1}, // 18
    {F(2048x1080p_2997), S(2k1080p), 7, 4, 4, 2, 0, 4096, 4400, 0, 1}, // 19
    {F(2048x1080p_3000), S(2k1080p), 7, 4, 3, 2, 0, 4096, 4400, 0, 0}, // 20
    {F(2048x1080psf_2398), S(2k1080i), 7, 4, 7, 2, 0, 4096, 5500, 1, 1}, // 21
    {F(2048x1080psf_2400), S(2k1080i), 7, 4, 6, 2, 0, 4096, 5500, 1, 0}, // 22
    {F(2048x1080i_2500), S(2k1080i), 7, 4, 5, 2, 0, 4096, 5280, 1, -1}, // 23
    {F(2048x1080i_2997), S(2k1080i), 7, 4, 4, 2, 0, 4096, 4400, 1, 1}, // 24
    {F(2048x1080i_3000), S(2k1080i), 7, 4, 3, 2, 0, 4096, 4400, 1, 0}, // 25
    {F(2048x1080p_4795), S(2k1080p), 6, 4, 10, 2, 0, 2048, 2750, 0, 1}, // 26
    {F(2048x1080p_4800), S(2k1080p), 6, 4, 9, 2, 0, 2048, 2750, 0, 0}, // 27
    {F(2048x1080p_5000), S(2k1080p), 6, 4, 8, 2, 0, 2048, 2640, 0, -1}, // 28
    {F(2048x1080p_5994), S(2k1080p), 6, 4, 2, 2, 0, 2048, 2200, 0, 1}, // 29
    {F(2048x1080p_6000), S(2k1080p), 6, 4, 1, 2, 0, 2048, 2200, 0, 0}, // 30
    {F(1280x720p_2398), S(720p), 12, 3, 7, 2, 0, 1280, 4125, 0, 1}, // 31
    {F(1280x720p_2400), S(720p), 12, 3, 6, 2, 0, 1280, 4125, 0, 0}, // 32
    {F(1280x720p_2500), S(720p), 12, 3, 5, 2, 0, 1280, 3960, 0, -1}, // 33
    {F(1280x720p_2997), S(720p), 12, 3, 4, 2, 0, 1280, 3300, 0, 1}, // 34
    {F(1280x720p_3000), S(720p), 12, 3, 3, 2, 0, 1280, 3300, 0, 0}, // 35
    {F(1280x720p_5000), S(720p), 12, 3, 8, 2, 0, 1280, 1980, 0, -1}, // 36
    {F(1280x720p_5994), S(720p), 12, 3, 2, 2, 0, 1280, 1650, 0, 1}, // 37
    {F(1280x720p_6000), S(720p), 12, 3, 1, 2, 0, 1280, 1650, 0, 0}, // 38
    {F(1280x720p_2398), S(720p), 10, 3, 7, 2, 1, 1280, 4125, 0, 1}, // 39
    {F(1280x720p_2400), S(720p), 10, 3, 6, 2, 1, 1280, 4125, 0, 0}, // 40
    {F(1280x720p_2500), S(720p), 10, 3, 5, 2, 1, 1280, 3960, 0, -1}, // 41
    {F(1280x720p_2997), S(720p), 10, 3, 4, 2, 1, 1280, 3300, 0, 1}, // 42
    {F(1280x720p_3000), S(720p), 10, 3, 3, 2, 1, 1280, 3300, 0, 0}, // 43
    {F(1280x720p_5000), S(720p), 10, 3, 8, 2, 1, 1280, 1980, 0, -1}, // 44
    {F(1280x720p_5994), S(720p), 10, 3, 2, 2, 1, 1280, 1650, 0, 1}, // 45
    {F(1280x720p_6000), S(720p), 10, 3, 1, 2, 1, 1280, 1650, 0, 0}, // 46
    {F(1280x720p_2398), S(720p), 12, 3, 7, 2, 1, 1280, 4125, 0, 1}, // 47
    {F(1280x720p_2400), S(720p), 12, 3, 6, 2, 1, 1280, 4125, 0, 0}, // 48
    {F(1280x720p_2500), S(720p), 12, 3, 5, 2, 1, 1280, 3960, 0, -1}, // 49
    {F(1280x720p_2997), S(720p), 12, 3, 4, 2, 1, 1280, 3300, 0, 1}, // 50
    {F(1280x720p_3000), S(720p), 12, 3, 3, 2, 1, 1280, 3300, 0, 0}, // 51
    {F(1280x720p_5000), S(720p), 12, 3, 8, 2, 1, 1280, 1980, 0, -1}, // 52
    {F(1280x720p_5994), S(720p), 12, 3, 2, 2, 1, 1280, 1650, 0, 1}, // 53
    {F(1280x720p_6000), S(720p), 12, 3, 1, 2, 1, 1280, 1650, 0, 0}, // 54
    {F(1920x1080psf_2398), S(1080i), 12, 4, 7, 2, 1, 1920, 2750, 1, 1}, // 55
    {F(1920x1080psf_2400), S(1080i), 12, 4, 6, 2, 1, 1920, 2750, 1, 0}, // 56
    {F(1920x1080p_4795), S(1080i), 11, 4, 7, 2, 1, 1920, 2750, 1, 1}, // 57
    {F(1920x1080p_4800), S(1080i), 11, 4, 6, 2, 1, 1920, 2750, 1, 0}, // 58
    {F(1920x1080p_5000), S(1080i), 11, 4, 5, 2, 1, 1920, 2640, 1, -1}, // 59
    {F(1920x1080p_5994), S(1080i), 11, 4, 4, 2, 1, 1920, 2200, 1, 1}, // 60
    {F(1920x1080p_6000), S(1080i), 11, 4, 3, 2, 1, 1920, 2200, 1, 0}, // 61
    {F(1920x1080p_2398), S(1080p), 12, 4, 7, 2, 1, 1920, 2750, 0, 1}, // 62
    {F(1920x1080p_2400), S(1080p), 12, 4, 6, 2, 1, 1920, 2750, 0, 0}, // 63
    {F(1920x1080p_2500), S(1080p), 12, 4, 5, 2, 1, 1920, 2640, 0, -1}, // 64
    {F(1920x1080p_2997), S(1080p), 12, 4, 4, 2, 1, 1920, 2200, 0, 1}, // 65
    {F(1920x1080p_3000), S(1080p), 12, 4, 3, 2, 1, 1920, 2200, 0, 0}, // 66
    {F(2048x1080psf_2398), S(2k1080i), 12, 4, 7, 2, 1, 2048, 2750, 1, 1}, // 67
    {F(2048x1080psf_2400), S(2k1080i), 12, 4, 6, 2, 1, 2048, 2750, 1, 0}, // 68
    {F(2048x1080p_4795), S(2k1080i), 11, 4, 7, 2, 1, 2048, 2750, 1, 1}, // 69
    {F(2048x1080p_4800), S(2k1080i), 11, 4, 6, 2, 1, 2048, 2750, 1, 0}, // 70
    {F(2048x1080p_5000), S(2k1080i), 11, 4, 5, 2, 1, 2048, 2640, 1, -1}, // 71
    {F(2048x1080p_5994), S(2k1080i), 11, 4, 4, 2, 1, 2048, 2200, 1, 1}, // 72
    {F(2048x1080p_6000), S(2k1080i), 11, 4, 3, 2, 1, 2048, 2200, 1, 0}, // 73
    {F(2048x1080p_2398), S(2k1080p), 12, 4, 7, 2, 1, 2048, 2750, 0, 1}, // 74
    {F(2048x1080p_2400), S(2k1080p), 12, 4, 6, 2, 1, 2048, 2750, 0, 0}, // 75
    {F(2048x1080p_2500), S(2k1080p), 12, 4, 5, 2, 1, 2048, 2640, 0, -1}, // 76
    {F(2048x1080p_2997), S(2k1080p), 12, 4, 4, 2, 1, 2048, 2200, 0, 1}, // 77
    {F(2048x1080p_3000), S(2k1080p), 12, 4, 3, 2, 1, 2048, 2200, 0, 0}, // 78
    {F(1280x720p_2398), S(720p), 1, 3, 7, 0, -1, 1280, 4125, 0, 1}, // 79
    {F(1280x720p_2400), S(720p), 1, 3, 6, 0, -1, 1280, 4125, 0, 0}, // 80
    {F(1280x720p_2500), S(720p), 1, 3, 5, 0, -1, 1280, 3960, 0, -1}, // 81
    {F(1280x720p_2997), S(720p), 1, 3, 4, 0, -1, 1280, 3300, 0, 1}, // 82
    {F(1280x720p_3000), S(720p), 1, 3, 3, 0, -1, 1280, 3300, 0, 0}, // 83
    {F(1280x720p_5000), S(720p), 1, 3, 8, 0, -1, 1280, 1980, 0, -1}, // 84
    {F(1280x720p_5994), S(720p), 1, 3, 2, 0, -1, 1280, 1650, 0, 1}, // 85
    {F(1280x720p_6000), S(720p), 1, 3, 1, 0, -1, 1280, 1650, 0, 0}, // 86
    {F(1920x1080psf_2398), S(1080i), 1, 4, 7, 0, -1, 1920, 2750, 1, 1}, // 87
    {F(1920x1080psf_2400), S(1080i), 1, 4, 6, 0, -1, 1920, 2750, 1, 0}, // 88
    {F(1920x1080i_2500), S(1080i), 1, 4, 5, 0, -1, 1920, 2640, 1, -1}, // 89
    {F(1920x1080i_2997), S(1080i), 1, 4, 4, 0, -1, 1920, 2200, 1, 1}, // 90
    {F(1920x1080i_3000), S(1080i), 1, 4, 3, 0, -1, 1920, 2200, 1, 0}, // 91
    {F(1920x1080p_2398), S(1080p), 1, 4, 7, 0, -1, 1920, 2750, 0, 1}, // 92
    {F(1920x1080p_2400), S(1080p), 1, 4, 6, 0, -1, 1920, 2750, 0, 0}, // 93
    {F(1920x1080p_2500), S(1080p), 1, 4, 5, 0, -1, 1920, 2640, 0, -1}, // 94
    {F(1920x1080p_2997), S(1080p), 1, 4, 4, 0, -1, 1920, 2200, 0, 1}, // 95
    {F(1920x1080p_3000), S(1080p), 1, 4, 3, 0, -1, 1920, 2200, 0, 0}, // 96
    {F(2048x1080psf_2398), S(2k1080i), 1, 4, 7, 0, -1, 2048, 2750, 1, 1}, // 97
    {F(2048x1080psf_2400), S(2k1080i), 1, 4, 6, 0, -1, 2048, 2750, 1, 0}, // 98
    {F(2048x1080psf_2500), S(2k1080i), 1, 4, 5, 0, -1, 2048, 2640, 1, -1}, // 99
    {F(2048x1080psf_2997), S(2k1080i), 1, 4, 4, 0, -1, 2048, 2200, 1, 1}, // 100
    {F(2048x1080psf_3000), S(2k1080i), 1, 4, 3, 0, -1, 2048, 2200, 1, 0}, // 101
    {F(2048x1080p_2398), S(2k1080p), 1, 4, 7, 0, -1, 2048, 2750, 0, 1}, // 102
    {F(2048x1080p_2400), S(2k1080p), 1, 4, 6, 0, -1, 2048, 2750, 0, 0}, // 103
    {F(2048x1080p_2500), S(2k1080p), 1, 4, 5, 0, -1, 2048, 2640, 0, -1}, // 104
    {F(2048x1080p_2997), S(2k1080p), 1, 4, 4, 0, -1, 2048, 2200, 0, 1}, // 105
    {F(2048x1080p_3000), S(2k1080p), 1, 4, 3, 0, -1, 2048, 2200, 0, 0}, // 106
    {F(720x486i_2997), S(486i), 1, 1, 4, 1, -1, 1440, 1716, 1, -1}, // 107
    {F(720x576i_2500), S(576i), 1, 2, 5, 1, -1, 1440, 1728, 1, -1}, // 108
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};
// clang-format on

#undef F
#undef S

// 108 rows plus the end row. Detection has no other bound than the zero format, so a table without
// it would be read past its end.
static_assert(std::size(cFormats) == 109 && cFormats[108].format == 0);

// Reads 1 for an interlaced picture and 0 for a progressive one, the same sense as the table's
// interlaced column.
constexpr VLK4RegisterField cRXIntProgNot = {16, 0, 1};
// Word 17 holds two measurements: the total width in its low half and the active width in its high
// half.
constexpr VLK4RegisterField cLineWidth = {17, 0, 16};
constexpr VLK4RegisterField cActiveWidth = {17, 16, 16};
constexpr VLK4RegisterField cFrameLength = {18, 0, 16};
// Holds the lines code of the table, 1 to 4, as SetVideoStandard writes it.
constexpr VLK4RegisterField cLinesPerFrame = {23, 16, 3};
constexpr VLK4RegisterField cExtractSelect = {36, 0, 8};
constexpr unsigned cTimeCodeLowWord = 37;
constexpr unsigned cTimeCodeHighWord = 38;
constexpr unsigned cTimeCodeStatusWord = 39;
// Bits 16 and 17 of the status word are presence flags; the 16 bits below them carry the two DBB
// bytes that GetTimeCodeDBB returns.
constexpr unsigned cPresentSelectBit = 17;
constexpr unsigned cPresentAnyBit = 16;
constexpr unsigned cTaskCount = 3;

constexpr unsigned cTaskRead = 2;
} // namespace

// Exposed as a plain pointer, so the length is lost and whoever walks it must stop at the row with
// format 0.
const VLK4FormatDetectV3* const VLK4SDIInputV3Widget::sHardwareFormat = cFormats;

// Status in word 16, measured line in 17 and 18, identifiers in 20 and 21, control in 22, the expected
// rate in 23, blanking sizes in 24 and the crop window in 41; no mode-valid, CRC, standard or raster
// register.
const VLK4SDIInputWidget::Layout VLK4SDIInputV3Widget::cThirdLayout = {
    .clrErrors = {22, 0, 1},
    .rxReset = {22, 28, 1},
    .frameRate = {23, 0, 4},
    .vidStd = cAbsent,
    .rxm = {16, 16, 1},
    .rxLocked = {16, 17, 1},
    .modeLocked = cAbsent,
    .gtxPllLocked = {16, 17, 1},
    .rxMode = {16, 20, 2},
    .levelB = {16, 22, 1},
    .vpidAValid = {16, 24, 1},
    .vpidBValid = {16, 25, 1},
    .crcError = cAbsent,
    .badField = {16, 28, 1},
    .vpidA = {20, 0, 32},
    .vpidB = {21, 0, 32},
    .hPhase = cAbsent,
    .vPhase = cAbsent,
    .hCadence = cAbsent,
    .totalWidth = cAbsent,
    .activeWidth = cAbsent,
    .totalHeight = cAbsent,
    .field2BlankStart = cAbsent,
    .field2BlankEnd = cAbsent,
    .field1BlankEnd = cAbsent,
    .fidLow = cAbsent,
    .fidHigh = cAbsent,
    .cropControlWord = 41,
    .vBlankSizeWord = 24,
    .rateExtras = VLK4HardwareRateCode::cSDIExtras,
};

VLK4SDIInputV3Widget::VLK4SDIInputV3Widget()
    : mFrameLength(0), mProgressive(false), mInterruptEnable(false), mInterruptControl(nullptr),
      mInterruptOffset(0)
{
    // The inherited accessors find their registers through mpLayout, so this assignment is what
    // points them at this receiver's words. It has to be in place before the first register
    // access.
    mpLayout = &cThirdLayout;
}

VLK4SDIInputV3Widget::~VLK4SDIInputV3Widget()
{
    // The interrupt control is owned here; it is null when the instance has none, and deleting
    // null does nothing.
    delete mInterruptControl;
}

EKVStatus VLK4SDIInputV3Widget::Initialize(VLK4DeviceControl* control, unsigned long instance)
{
    const EKVStatus status = VLK4SDIInputV2Widget::Initialize(control, instance);
    if (status < 1)
    {
        return status;
    }
    // An instance takes part in interrupts only when the device lists both an index and an offset
    // for it. Otherwise mInterruptControl stays null and SetupInterrupt has nothing to do.
    if (instance < mpDeviceFeatures->QueryNumValues(VLK4_Feature_SDIInputWidgetInterruptIndex) &&
        instance < mpDeviceFeatures->QueryNumValues(VLK4_Feature_SDIInputWidgetInterruptOffset))
    {
        // Frees the control of an earlier Initialize before it is replaced.
        delete mInterruptControl;
        mInterruptControl = new VLK4InterruptControlWidget;
        const uint32_t index = static_cast<uint32_t>(instance);
        const EKVStatus made =
            mInterruptControl->Initialize(control, static_cast<unsigned long>(mpDeviceFeatures->QueryInteger(
                                                       VLK4_Feature_SDIInputWidgetInterruptIndex, index)));
        if (made < 1)
        {
            return made;
        }
        mInterruptOffset = static_cast<uint32_t>(
            mpDeviceFeatures->QueryInteger(VLK4_Feature_SDIInputWidgetInterruptOffset, index));
        // Switched on after the control is initialized and its offset known; SetupInterrupt passes
        // this flag on each time it runs.
        mInterruptEnable = true;
    }
    return EKV_STATUS_SUCCESS;
}

// Calls ProcessInputStatus rather than GetInputStatus so that it can tell a detected input from
// none and choose the timing itself. The results of programming are not passed on, so start-up
// succeeds with no signal connected.
EKVStatus VLK4SDIInputV3Widget::InitializeHardware()
{
    VLK4SDIInputStatus status;
    if (ProcessInputStatus(status) > 0 && status.mHardwareFormatFound)
    {
        SetVideoConfiguration(&status.mVideoConfiguration, &status.mSDITransport);
    }
    else
    {
        // Without an input, the interrupt control is still given a raster to work with. The
        // receiver's own line, rate and blanking registers are left alone in this case.
        VLK4VideoConfiguration configuration(VLK4_VideoFormat_1920x1080i_2997);
        VLK4SDITransport transport(&configuration, VLK4_TransportMap_Automatic, VLK4_TransportLink_1);
        SetupInterrupt(&configuration, &transport);
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SDIInputV3Widget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4SDIInputV3RegisterIndex);
}

// The read reports the outcome of detection alone: the result of programming the hardware is
// dropped, so a usable status is not lost to a failed register write. The V2 method returns that
// result instead.
EKVStatus VLK4SDIInputV3Widget::GetInputStatus(VLK4SDIInputStatus& status)
{
    const EKVStatus result = ProcessInputStatus(status);
    if (result < 1)
    {
        return result;
    }
    if (status.mHardwareFormatFound || status.mVpidUsed)
    {
        SetVideoConfiguration(&status.mVideoConfiguration, &status.mSDITransport);
    }
    return EKV_STATUS_SUCCESS;
}

// Works in three stages: DetectInputStatus picks a table row, SetupConfigFromHardware fills the
// status from it, and ProcessVpid may then replace the configuration and transport. The order
// matters, because the identifier is checked against the row's standard and the row's values must
// already stand when it is rejected.
EKVStatus VLK4SDIInputV3Widget::ProcessInputStatus(VLK4SDIInputStatus& status)
{
    // Everything is cleared first, so a status object that is used again carries nothing over when
    // detection stops early.
    status.mVideoConfiguration.SetVideoFormat(VLK4_VideoFormat_Unknown);
    status.mSDITransport.SetVideoStandard(VLK4_VideoStandard_Unknown);
    status.mInputLocked = false;
    status.mHardwareFormatFound = false;
    status.mVpidFound = false;
    status.mVpidUsed = false;
    unsigned row = 0;
    const EKVStatus result = DetectInputStatus(status, row);
    if (result < 1)
    {
        return result;
    }
    const VLK4FormatDetectV3* detected = &sHardwareFormat[row];
    SetupConfigFromHardware(detected, status);
    return ProcessVpid(status, static_cast<VLK4VideoFormat>(detected->format),
                       static_cast<VLK4VideoStandard>(detected->standard));
}

// Returns in row the index of the first table row that fits; the value has meaning only on
// success.
EKVStatus VLK4SDIInputV3Widget::DetectInputStatus(VLK4SDIInputStatus& status, unsigned& row)
{
    unsigned locked = 0;
    unsigned badField = 0;
    EKVStatus result = ReadField(mpLayout->rxLocked, locked);
    if (result > 0)
    {
        result = ReadField(mpLayout->badField, badField);
    }
    if (result < 1)
    {
        return result;
    }
    // A bad field counts as no input even while the receiver is locked, and mInputLocked stays
    // false then.
    if (locked != 1 || badField != 0)
    {
        return EKV_STATUS_NO_INPUT;
    }
    // Set before the timing is matched, so a locked signal of unknown timing ends with no input
    // but with this flag true.
    status.mInputLocked = true;
    unsigned rxMode = 0;
    unsigned levelB = 0;
    unsigned interlaced = 0;
    unsigned rxm = 0;
    unsigned activeWidth = 0;
    unsigned lineWidth = 0;
    unsigned frameLength = 0;
    // The two arrays run in parallel, so an entry added or moved in one must be added or moved in
    // the other.
    const VLK4RegisterField* const fields[] = {&mpLayout->rxMode, &mpLayout->levelB, &cRXIntProgNot,
                                               &mpLayout->rxm,    &cActiveWidth,     &cLineWidth,
                                               &cFrameLength};
    unsigned* const values[] = {&rxMode, &levelB, &interlaced, &rxm, &activeWidth, &lineWidth, &frameLength};
    for (std::size_t i = 0; i < std::size(fields); i++)
    {
        result = ReadField(*fields[i], *values[i]);
        if (result < 1)
        {
            return result;
        }
    }
    // Both are kept even when no row matches. The frame length is only recorded; it plays no part
    // in the match.
    mProgressive = interlaced == 0;
    mFrameLength = frameLength;
    // Mode 0, active width 1920, total width 2200, interlaced 1 and rxm 1 stop at row 90,
    // 1920x1080i_2997. With rxm 0 the same timing falls through to row 91, 1920x1080i_3000.
    for (row = 0; sHardwareFormat[row].format != 0; row++)
    {
        const VLK4FormatDetectV3& candidate = sHardwareFormat[row];
        // A -1 in the row matches either bit value: level B outside 3G, and rxm for the 25 and 50
        // Hz rows and the two SD rows. Widths are compared as measured, not in pixels, so the
        // 720-pixel SD rows ask for 1440 and the 1920-pixel rows with map 7 for 3840.
        if (candidate.rxMode == static_cast<int32_t>(rxMode) &&
            (candidate.levelB == -1 || candidate.levelB == static_cast<int32_t>(levelB)) &&
            candidate.activeWidth == static_cast<int32_t>(activeWidth) &&
            candidate.totalWidth == static_cast<int32_t>(lineWidth) &&
            candidate.interlaced == static_cast<int32_t>(interlaced) &&
            (candidate.rxm == -1 || candidate.rxm == static_cast<int32_t>(rxm)))
        {
            return EKV_STATUS_SUCCESS;
        }
    }
    return EKV_STATUS_NO_INPUT;
}

EKVStatus VLK4SDIInputV3Widget::SetupConfigFromHardware(const VLK4FormatDetectV3* row,
                                                        VLK4SDIInputStatus& status)
{
    // Refuses the end row as well as null, so a search that ran out cannot be turned into a
    // configuration.
    if (row == nullptr || row->format == 0)
    {
        return EKV_STATUS_MISSING;
    }
    VLK4VideoConfiguration configuration;
    VLK4SDITransport transport;
    // Format and standard are taken separately because a level B row may pair a progressive format
    // with an interlaced standard: row 61 is 1920x1080p_6000 on 1080i.
    configuration.SetVideoFormat(static_cast<VLK4VideoFormat>(row->format));
    transport.SetVideoStandard(static_cast<VLK4VideoStandard>(row->standard));
    // A row with -1 is treated as a whole rate, so 25 and 50 Hz get the undivided pixel rate.
    const bool fractional = row->rxm == 1;
    VLK4PixelRate pixelRate = VLK4_PixelRate_Unknown;
    // SD runs at 13.5 MHz. HD and 3G level B use 74.25 MHz, since level B carries two streams of
    // that rate, and level A uses 148.5 MHz. The table gives each mode-2 row a level of 0 or 1, so
    // the -1 of other modes does not reach the level test.
    if (row->rxMode == 1)
    {
        pixelRate = VLK4_PixelRate_13_5;
    }
    else if (row->rxMode == 0 || (row->rxMode == 2 && row->levelB != 0))
    {
        pixelRate = fractional ? VLK4_PixelRate_74_25_1001 : VLK4_PixelRate_74_25;
    }
    else if (row->rxMode == 2)
    {
        pixelRate = fractional ? VLK4_PixelRate_148_5_1001 : VLK4_PixelRate_148_5;
    }
    transport.SetVideoPixelRate(pixelRate);
    // Decodes the same rate code that SetVideoRate later writes as the expected rate; code 4, for
    // instance, appears on the 29.97 rows.
    transport.SetVideoFrameRate(
        VLK4HardwareRateCode::ToRate(static_cast<unsigned>(row->rateCode), VLK4HardwareRateCode::cSDIExtras));
    const VLK4TransportMap map = static_cast<VLK4TransportMap>(row->transportMap);
    transport.SetTransportMap(map);
    ApplyColour(configuration, pixelRate, map, VLK4_VideoColorRange_SMPTE);
    configuration.SetVideoChannel(VLK4_VideoChannel_1);
    transport.SetTransportLink(VLK4_TransportLink_1);
    // Built in local objects and copied once complete, so settings from an earlier detection do
    // not survive in the status.
    status.mVideoConfiguration = configuration;
    status.mSDITransport = transport;
    status.mHardwareFormatFound = true;
    return EKV_STATUS_SUCCESS;
}

// Uses the payload identifier when it is readable and agrees with the hardware. In the cases that
// return success without setting mVpidUsed, the configuration found by timing stands.
EKVStatus VLK4SDIInputV3Widget::ProcessVpid(VLK4SDIInputStatus& status, VLK4VideoFormat,
                                            VLK4VideoStandard standard)
{
    unsigned vpidA = 0;
    unsigned vpidB = 0;
    EKVStatus result = ReadPayloadIDs(vpidA, vpidB);
    if (result < 1)
    {
        return result;
    }
    // Many signals carry no identifier, so zero is an ordinary case and not an error.
    if (vpidA == 0)
    {
        return EKV_STATUS_SUCCESS;
    }
    status.mVpidFound = true;
    VLK4SDIPayload payloadA;
    // An identifier that cannot be set ends the call with its status, whereas one that sets but
    // gives no configuration or transport merely leaves the hardware result in place.
    result = payloadA.SetPayloadID(vpidA);
    if (result < 1)
    {
        return result;
    }
    VLK4VideoConfiguration configurationA;
    VLK4SDITransport transportA;
    if (payloadA.GetVideoConfiguration(&configurationA) < 1 || payloadA.GetSDITransport(&transportA) < 1)
    {
        return EKV_STATUS_SUCCESS;
    }
    VLK4VideoFormat formatA = VLK4_VideoFormat_Unknown;
    VLK4VideoStandard standardA = VLK4_VideoStandard_Unknown;
    configurationA.GetVideoFormat(formatA);
    transportA.GetVideoStandard(standardA);
    if (formatA == VLK4_VideoFormat_Unknown || standardA == VLK4_VideoStandard_Unknown)
    {
        return EKV_STATUS_SUCCESS;
    }
    // An identifier whose standard contradicts the measured raster is ignored: if the timing says
    // 720p and the identifier 1080i, the timing wins.
    if (standard != VLK4_VideoStandard_Unknown && standard != standardA)
    {
        return EKV_STATUS_SUCCESS;
    }
    // A second identifier must name the same format and transport map as the first; when it is
    // zero, the first is used alone. Unlike the first, a second one that cannot be set counts as
    // disagreement and not as a failure.
    if (vpidB != 0)
    {
        VLK4SDIPayload payloadB;
        VLK4VideoConfiguration configurationB;
        VLK4SDITransport transportB;
        VLK4VideoFormat formatB = VLK4_VideoFormat_Unknown;
        VLK4TransportMap mapA = VLK4_TransportMap_Automatic;
        VLK4TransportMap mapB = VLK4_TransportMap_Automatic;
        if (payloadB.SetPayloadID(vpidB) < 1 || payloadB.GetVideoConfiguration(&configurationB) < 1 ||
            payloadB.GetSDITransport(&transportB) < 1)
        {
            return EKV_STATUS_SUCCESS;
        }
        configurationB.GetVideoFormat(formatB);
        transportA.GetTransportMap(mapA);
        transportB.GetTransportMap(mapB);
        if (formatB != formatA || mapB != mapA)
        {
            return EKV_STATUS_SUCCESS;
        }
    }
    // Replaces the configuration and transport together, from the first identifier.
    // mHardwareFormatFound stays true beside mVpidUsed, so the two flags do not exclude each
    // other.
    status.mVideoConfiguration = configurationA;
    status.mSDITransport = transportA;
    status.mVpidUsed = true;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SDIInputV3Widget::GetDetectedMode(VLK4SDIIOMode& mode)
{
    unsigned value = 0;
    const EKVStatus status = ReadField(mpLayout->rxMode, value);
    // Set before the read is judged, so the caller gets a defined mode on failure too.
    mode = VLK4_SDIIOMode_NotDetermined;
    if (status == EKV_STATUS_SUCCESS && value < 3)
    {
        // The register counts from 0 while the enum keeps 0 for unknown: 0 becomes HD, 1 SD and 2
        // 3G. The remaining value of the two-bit field, 3, stays not determined.
        mode = static_cast<VLK4SDIIOMode>(value + 1);
    }
    return status;
}

// Unlike the V2 method this one needs a configuration, since the format is read from it. It leaves
// the crop alone; here Set2kVideoCropMode writes that word itself.
EKVStatus VLK4SDIInputV3Widget::SetVideoConfiguration(VLK4VideoConfiguration* configuration,
                                                      VLK4SDITransport* transport)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    const VLK4SDITransport derived(configuration, VLK4_TransportMap_Automatic, VLK4_TransportLink_1);
    const VLK4SDITransport& given = transport != nullptr ? *transport : derived;
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    EKVStatus status = configuration->GetVideoFormat(format);
    if (status < 1)
    {
        return status;
    }
    // Standard and rate are taken from the internal transport and not from the one passed in, and
    // the interrupt control below is given the same object, so both work from one timing.
    VLK4InternalTransport internal(format, &given);
    VLK4VideoStandard standard = VLK4_VideoStandard_Unknown;
    VLK4VideoRate rate = VLK4_VideoRate_Unknown;
    internal.GetVideoStandard(standard);
    internal.GetVideoFrameRate(rate);
    // A rate the receiver cannot expect is refused before the line count is written.
    if (rate < VLK4_VideoRate_2398 || rate > VLK4_VideoRate_6000)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    status = SetVideoStandard(standard);
    if (status < 1)
    {
        return status;
    }
    status = SetVideoRate(rate);
    if (status < 1)
    {
        return status;
    }
    // A standard not listed keeps both sizes at 0 and the call goes on, where the V2 method fails.
    unsigned field1 = 0;
    unsigned field2 = 0;
    switch (standard)
    {
    case VLK4_VideoStandard_486i:
        field1 = 20;
        field2 = 19;
        break;
    case VLK4_VideoStandard_576i:
        field1 = 24;
        field2 = 25;
        break;
    case VLK4_VideoStandard_720p:
        field1 = 30;
        break;
    case VLK4_VideoStandard_1080i:
    case VLK4_VideoStandard_2k1080i:
        field1 = 22;
        field2 = 23;
        break;
    case VLK4_VideoStandard_1080p:
    case VLK4_VideoStandard_2k1080p:
        field1 = 45;
        break;
    default:
        break;
    }
    status = SetVBlankSize(field1, field2);
    if (status < 1)
    {
        return status;
    }
    // Comes last, so the interrupt is not retuned when one of the register writes before it
    // failed.
    status = SetupInterrupt(configuration, &internal);
    return status < 1 ? status : EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SDIInputV3Widget::Set2kVideoCropMode(VLK4VideoCropMode mode)
{
    mCropMode = mode;
    // Word 0 is the one the inherited Get2kVideoCropMode reads, so the mode can be read back
    // through it.
    EKVStatus status = WriteVirtualWord(0, mode);
    if (status < 1)
    {
        return status;
    }
    // The window takes effect at once, whatever the current format is. Center writes 0x804007BF:
    // the enable bit, first pixel 64 and last pixel 1983.
    status = WriteWord(mpLayout->cropControlWord, CropControl(mode));
    return status < 1 ? status : EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SDIInputV3Widget::SetTimeCodeSelect(unsigned select)
{
    return WriteField(cExtractSelect, select);
}

EKVStatus VLK4SDIInputV3Widget::GetTimeCodeSelect(unsigned& select)
{
    return ReadField(cExtractSelect, select);
}

EKVStatus VLK4SDIInputV3Widget::GetTimeCodeDetect(bool& presentAny, bool& presentSelect)
{
    unsigned word = 0;
    const EKVStatus status = ReadWord(cTimeCodeStatusWord, word);
    // On a failed read neither flag is touched, so a caller should give them starting values.
    if (status > 0)
    {
        presentAny = (word >> cPresentAnyBit & 1) != 0;
        presentSelect = (word >> cPresentSelectBit & 1) != 0;
    }
    return status;
}

EKVStatus VLK4SDIInputV3Widget::GetTimeCodeData(unsigned& low, unsigned& high)
{
    // The words are read one after the other, and low may already be replaced when reading the
    // high word fails.
    EKVStatus status = ReadWord(cTimeCodeLowWord, low);
    if (status > 0)
    {
        status = ReadWord(cTimeCodeHighWord, high);
    }
    return status < 1 ? status : EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SDIInputV3Widget::GetTimeCodeDBB(unsigned& dbb1, unsigned& dbb2)
{
    unsigned word = 0;
    const EKVStatus status = ReadWord(cTimeCodeStatusWord, word);
    if (status < 1)
    {
        return status;
    }
    // A status word of 0x00030201 gives 1 and 2, and its two upper bits are the presence flags
    // that GetTimeCodeDetect returns.
    dbb1 = word & 0xFF;
    dbb2 = word >> 8 & 0xFF;
    return EKV_STATUS_SUCCESS;
}

// Serves also as a test for interrupt support: it fails, leaving the index as it was, when
// Initialize found no control for this instance.
EKVStatus VLK4SDIInputV3Widget::GetInterruptControlIndex(unsigned long& index)
{
    if (mInterruptControl == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    index = mInterruptControl->GetIndex();
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SDIInputV3Widget::SetVideoStandard(VLK4VideoStandard standard)
{
    // Standards not named in the switch take code 4, the code of the 1080-line rows in the format
    // table.
    unsigned lines = 4;
    switch (standard)
    {
    case VLK4_VideoStandard_486i:
    case VLK4_VideoStandard_486p:
        lines = 1;
        break;
    case VLK4_VideoStandard_576i:
    case VLK4_VideoStandard_576p:
        lines = 2;
        break;
    case VLK4_VideoStandard_720p:
        lines = 3;
        break;
    default:
        break;
    }
    return WriteField(cLinesPerFrame, lines);
}

EKVStatus VLK4SDIInputV3Widget::SetVideoRate(VLK4VideoRate rate)
{
    // Checked here as well as in SetVideoConfiguration, so a direct call cannot pass an unlisted
    // rate to the code conversion.
    if (rate < VLK4_VideoRate_2398 || rate > VLK4_VideoRate_6000)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    return WriteField(mpLayout->frameRate, VLK4HardwareRateCode::ToCode(rate, mpLayout->rateExtras));
}

EKVStatus VLK4SDIInputV3Widget::SetupInterrupt(VLK4VideoConfiguration* configuration,
                                               VLK4VideoTransport* transport)
{
    // Having no interrupt control is a normal setup, so it must not make SetVideoConfiguration
    // fail.
    if (mInterruptControl == nullptr)
    {
        return EKV_STATUS_SUCCESS;
    }
    const EKVStatus status = mInterruptControl->SetConfiguration(configuration, transport, mInterruptOffset);
    // A timing the control rejects as a bad parameter is tolerated, and the enable is still
    // written after it. Other failures stop here and leave the enable as it was.
    if (status < 1 && status != EKV_STATUS_BAD_PARAMETER)
    {
        return status;
    }
    const EKVStatus enabled = mInterruptControl->SetInterruptEnable(mInterruptEnable);
    return enabled < 1 ? enabled : EKV_STATUS_SUCCESS;
}

// The tasks of this widget only read, so a request for synchronized writing is refused.
EKVStatus VLK4SDIInputV3Widget::PrepareSequence(bool syncWrite, bool, unsigned, bool)
{
    return syncWrite ? EKV_STATUS_FAILED : EKV_STATUS_SUCCESS;
}

// PrepareSequence claims nothing, so there is nothing to give back.
EKVStatus VLK4SDIInputV3Widget::ReleaseSequence(bool, bool, unsigned, bool)
{
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SDIInputV3Widget::GetSequencePipelineDepth(bool, bool, unsigned, unsigned advance,
                                                         unsigned& depth)
{
    // The depth follows the requested advance directly, with no fixed share added by the receiver.
    depth = advance;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SDIInputV3Widget::GetSequenceNumTasks(bool, bool, unsigned, unsigned& count)
{
    // Must match the number of tasks InitializeSequenceTasks fills, as the caller's array has to
    // hold that many.
    count = cTaskCount;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SDIInputV3Widget::InitializeSequenceTasks(bool, bool, unsigned, unsigned, unsigned advance,
                                                        _VLK4RegSequenceTask* tasks)
{
    if (tasks == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    // The status first, so that the flag and the words belong to one frame.
    const unsigned words[cTaskCount] = {cTimeCodeStatusWord, cTimeCodeLowWord, cTimeCodeHighWord};
    for (unsigned i = 0; i < cTaskCount; i++)
    {
        // The advance becomes signed before 1 is taken off, so an advance of 0 gives -1 instead of
        // wrapping to a huge number. The address is absolute: the receiver's base plus the word.
        tasks[i] = {
            cTaskRead, 0xFFFFFFFF, 0xFFFFFFFF, static_cast<int32_t>(advance) - 1, mRegisterBase + words[i],
            0,         0,          0};
    }
    return EKV_STATUS_SUCCESS;
}

// Takes the read-back values by position, in the order InitializeSequenceTasks laid them down:
// status, low, high. Changing one method means changing the other.
EKVStatus VLK4SDIInputV3Widget::ReadSequenceTasks(bool, bool, unsigned, unsigned, unsigned,
                                                  _VLK4RegSequenceTask* tasks, VLK4RegisterTrackData* data)
{
    auto* timeCode = dynamic_cast<VLK4TimeCodeReadTrackData*>(data);
    // Track data of another type, or none, is skipped with success, since the cast gives null for
    // both.
    if (timeCode == nullptr || tasks == nullptr)
    {
        return EKV_STATUS_SUCCESS;
    }
    // Validity follows the flag for the selected time code, not the one for any time code. The two
    // words are stored either way, so check mTimeCodeValid before using them.
    timeCode->mTimeCodeValid = (tasks[0].readBack >> cPresentSelectBit & 1) != 0;
    timeCode->mTimeCodeLow = tasks[1].readBack;
    timeCode->mTimeCodeHigh = tasks[2].readBack;
    return EKV_STATUS_SUCCESS;
}
