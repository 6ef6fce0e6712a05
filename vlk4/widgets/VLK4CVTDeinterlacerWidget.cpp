/*
 * Configures a de-interlacer core through a register cache and reads back what it detects. Words 0
 * and 1 belong to the block itself and hold bypass, packing, the video format, pulldown removal
 * and the cadence debug view; words 16 to 31 are the core's sixteen registers. The named accessors
 * reach core registers through fixed bit fields, while GetCVTRegister and SetCVTRegister address
 * the same words by number, so both routes change the same state. Several settings share a word,
 * which is why writes are confined to a field or mask. A status above zero means success.
 */
#include "vlk4/widgets/VLK4CVTDeinterlacerWidget.h"

#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"
#include "vlk4/widgets/VLK4RegisterField.h"

namespace
{

constexpr VLK4RegisterField cBypass = {0, 0, 1};
constexpr VLK4RegisterField cSDPack = {0, 1, 1};
constexpr VLK4RegisterField cPulldownRemoval = {1, 0, 1};
constexpr VLK4RegisterField cCadenceDebugMode = {1, 8, 2};
constexpr VLK4RegisterField cDisableFilmMode = {20, 15, 1};
// Sits directly below the film mode bit in word 20: film mode disabled with the multiplexer on
// Auto makes the top four bits 0xF.
constexpr VLK4RegisterField cOutputMux = {20, 12, 3};
constexpr VLK4RegisterField cFilmModeEnables = {23, 0, 16};
constexpr VLK4RegisterField cIPVersion = {26, 8, 8};
constexpr VLK4RegisterField cOutputStandard = {26, 4, 4};
constexpr VLK4RegisterField cDetectedInputStandard = {26, 0, 4};
// The four motion fields fill the low sixteen bits of word 30. Gain 5, vertical filter 2, VLPF 1
// and clamp 0x40 together make 0x5940.
constexpr VLK4RegisterField cMotionGain = {30, 12, 4};
constexpr VLK4RegisterField cMotionVerticalFilter = {30, 10, 2};
constexpr VLK4RegisterField cMotionVLPF = {30, 8, 2};
constexpr VLK4RegisterField cMotionClamp = {30, 0, 8};
constexpr VLK4RegisterField cLowAngleMotionDetect = {31, 8, 8};

// "FrameRate" and "Standard" of word 0 together.
constexpr unsigned cFormatWord = 0;
// Covers bits 4 to 10, which leaves the bypass and packing bits at the bottom of the word out of a
// format write.
constexpr unsigned cFormatMask = 0x7F0;
constexpr unsigned cFormat1080i30 = 0x30;
constexpr unsigned cFormat1080i25 = 0x50;

// The core's registers follow the block's own sixteen.
constexpr unsigned cCoreRegisterWord = 16;
// Register 15 is word 31 of the block, the last one reachable by number.
constexpr unsigned char cLastCoreRegister = 15;

// The value is already in its place within the word, so it is written with a shift of 0.
struct FormatCode
{
    VLK4VideoFormat format;
    unsigned value;
};

// Only formats that differ from the default need a row. The 23.98 and 24 PsF formats share the
// value of 1080i 25.
constexpr FormatCode cFormatCodes[] = {
    {VLK4_VideoFormat_720x486i_2997, 0x240},
    {VLK4_VideoFormat_720x576i_2500, 0x350},
    {VLK4_VideoFormat_1920x1080i_2500, cFormat1080i25},
    {VLK4_VideoFormat_1920x1080psf_2398, cFormat1080i25},
    {VLK4_VideoFormat_1920x1080psf_2400, cFormat1080i25},
    {VLK4_VideoFormat_2048x1080i_2500, cFormat1080i25},
    {VLK4_VideoFormat_2048x1080psf_2398, cFormat1080i25},
    {VLK4_VideoFormat_2048x1080psf_2400, cFormat1080i25},
};

// Pairs a four-bit code with a format; the input and the output standard use the same codes.
struct StandardCode
{
    unsigned code;
    VLK4VideoFormat format;
};

// The standard codes the core reports; the others are reserved.
constexpr StandardCode cStandardCodes[] = {
    {2, VLK4_VideoFormat_1920x1080i_2997},  {3, VLK4_VideoFormat_1920x1080i_2500},
    {8, VLK4_VideoFormat_720x486i_2997},    {9, VLK4_VideoFormat_720x576i_2500},
    {10, VLK4_VideoFormat_720x486p_5994},   {11, VLK4_VideoFormat_720x576p_5000},
    {14, VLK4_VideoFormat_1920x1080p_5994}, {15, VLK4_VideoFormat_1920x1080p_5000},
};

// Locates one four-bit weight. The mask is in register position, and the shift brings the weight
// down to 0 to 15.
struct RegionPlace
{
    unsigned word;
    unsigned mask;
    unsigned shift;
};

// Indexed by region number, so the order matters. Regions 0 to 3 fill word 16 from the top nibble
// down, and 4 to 6 continue in word 17, whose lowest nibble belongs to no region.
constexpr RegionPlace cRegionPlaces[] = {
    {16, 0xF000, 12}, {16, 0xF00, 8}, {16, 0xF0, 4}, {16, 0xF, 0},
    {17, 0xF000, 12}, {17, 0xF00, 8}, {17, 0xF0, 4},
};

constexpr unsigned cDebugModeCount = 4;

} // namespace

VLK4CVTDeinterlacerWidget::VLK4CVTDeinterlacerWidget()
    : VLK4FeatureWidget(VLK4_Feature_CVTDeinterlacerWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}

EKVStatus VLK4CVTDeinterlacerWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4CVTDeinterlacerRegisterIndex);
}

// Refuses every call: the argument is ignored and no register is touched. The F2 variant behaves
// the same way.
EKVStatus VLK4CVTDeinterlacerWidget::SetInputVideoNumLinesExtraBlankingF1(int)
{
    return EKV_STATUS_FAILED;
}

EKVStatus VLK4CVTDeinterlacerWidget::SetInputVideoNumLinesExtraBlankingF2(int)
{
    return EKV_STATUS_FAILED;
}

// Only switches the block to bypass. Format, film mode, multiplexer and motion settings keep their
// values and apply again once bypass is turned off.
EKVStatus VLK4CVTDeinterlacerWidget::Reset()
{
    return BypassDeinterlacer(true);
}

EKVStatus VLK4CVTDeinterlacerWidget::BypassDeinterlacer(bool bypass)
{
    return cBypass.Write(mpRegisterCache, mRegisterOffset, bypass ? 1u : 0u);
}

EKVStatus VLK4CVTDeinterlacerWidget::GetBypassDeinterlacer(bool& bypass)
{
    return ReadFlag(cBypass.word, cBypass.shift, bypass);
}

EKVStatus VLK4CVTDeinterlacerWidget::SDPack(bool pack)
{
    return cSDPack.Write(mpRegisterCache, mRegisterOffset, pack ? 1u : 0u);
}

EKVStatus VLK4CVTDeinterlacerWidget::GetSDPack(bool& pack)
{
    return ReadFlag(cSDPack.word, cSDPack.shift, pack);
}

EKVStatus VLK4CVTDeinterlacerWidget::PulldownRemoval(bool enable)
{
    return cPulldownRemoval.Write(mpRegisterCache, mRegisterOffset, enable ? 1u : 0u);
}

EKVStatus VLK4CVTDeinterlacerWidget::GetPulldownRemoval(bool& enable)
{
    return ReadFlag(cPulldownRemoval.word, cPulldownRemoval.shift, enable);
}

// The enum is one higher than the register code, so CadenceDetect, 3, is written as 2.
EKVStatus VLK4CVTDeinterlacerWidget::SetCadenceDebugMode(VLK4CVTDeinterlacerDebugMode mode)
{
    // None and values above 4 fall back to field 0, so setting None reads back as Off. The lower
    // bound also keeps mode - 1 from wrapping around at zero.
    const unsigned field = (mode >= 1 && mode <= cDebugModeCount) ? mode - 1 : 0;
    return cCadenceDebugMode.Write(mpRegisterCache, mRegisterOffset, field);
}

EKVStatus VLK4CVTDeinterlacerWidget::GetCadenceDebugMode(VLK4CVTDeinterlacerDebugMode& mode)
{
    unsigned field = 0;
    const EKVStatus status = cCadenceDebugMode.Read(mpRegisterCache, mRegisterOffset, field);
    if (status > 0)
    {
        // Adds back the one that the setter takes off: field 3 becomes FlywheelStatus.
        mode = field < cDebugModeCount ? static_cast<VLK4CVTDeinterlacerDebugMode>(field + 1)
                                       : VLK4_CVTDeinterlacerDebugMode_None;
    }
    return status;
}

// Does not reject a format: one without a row, including 1080i 29.97, gets the 1080i 30 value. The
// status therefore tells only whether the write worked, not whether the format was listed.
EKVStatus VLK4CVTDeinterlacerWidget::SetVideoFormat(VLK4VideoFormat format)
{
    unsigned value = cFormat1080i30;
    for (const FormatCode& row : cFormatCodes)
    {
        if (row.format == format)
        {
            value = row.value;
            break;
        }
    }
    return mpRegisterCache->RegisterWrite(static_cast<unsigned>(mRegisterOffset) + cFormatWord, value,
                                          cFormatMask, 0);
}

// Maps register 0 to 15 to block word 16 to 31; register 4, for example, is word 20 with the film
// mode and multiplexer bits. An invalid number returns before value is touched.
EKVStatus VLK4CVTDeinterlacerWidget::GetCVTRegister(unsigned char reg, unsigned short* value, unsigned mask,
                                                    unsigned shift)
{
    if (reg > cLastCoreRegister)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    unsigned read = 0;
    // The mask is limited to sixteen bits so that the result fits the unsigned short handed back.
    const EKVStatus status = mpRegisterCache->RegisterRead(
        static_cast<unsigned>(mRegisterOffset) + cCoreRegisterWord + reg, &read, mask & 0xFFFF, shift);
    // A null value is allowed and simply discards the data. Otherwise value is assigned even after
    // a failed read, so check the status first.
    if (value != nullptr)
    {
        *value = static_cast<unsigned short>(read);
    }
    return status;
}

// Changes only the bits in mask. Writes here can alter settings that the named accessors also
// control, such as the motion fields in register 14.
EKVStatus VLK4CVTDeinterlacerWidget::SetCVTRegister(unsigned char reg, unsigned short value, unsigned mask,
                                                    unsigned shift)
{
    if (reg > cLastCoreRegister)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    return mpRegisterCache->RegisterWrite(static_cast<unsigned>(mRegisterOffset) + cCoreRegisterWord + reg,
                                          value, mask, shift);
}

// The weight is passed unshifted, from 0 to 15. For region 5 it goes to bits 8 to 11 of word 17.
EKVStatus VLK4CVTDeinterlacerWidget::SetCVT_LowAngleRegionWeight(VLK4CVTDeinterlacerLowAngleRegion region,
                                                                 unsigned weight)
{
    unsigned word = 0;
    unsigned mask = 0;
    unsigned shift = 0;
    const EKVStatus status = GetLowAngleRegionRegister(region, word, mask, shift);
    // Stops an unknown region here, since word and mask would still be 0 and point at the block's
    // format word.
    if (status <= 0)
    {
        return status;
    }
    return mpRegisterCache->RegisterWrite(static_cast<unsigned>(mRegisterOffset) + word, weight, mask, shift);
}

EKVStatus VLK4CVTDeinterlacerWidget::GetCVT_LowAngleRegionWeight(VLK4CVTDeinterlacerLowAngleRegion region,
                                                                 unsigned& weight)
{
    unsigned word = 0;
    unsigned mask = 0;
    unsigned shift = 0;
    const EKVStatus status = GetLowAngleRegionRegister(region, word, mask, shift);
    if (status <= 0)
    {
        return status;
    }
    return mpRegisterCache->RegisterRead(static_cast<unsigned>(mRegisterOffset) + word, &weight, mask, shift);
}

EKVStatus VLK4CVTDeinterlacerWidget::SetCVT_DisableFilmMode(bool disable)
{
    return cDisableFilmMode.Write(mpRegisterCache, mRegisterOffset, disable ? 1u : 0u);
}

EKVStatus VLK4CVTDeinterlacerWidget::GetCVT_DisableFilmMode(bool& disable)
{
    return ReadFlag(cDisableFilmMode.word, cDisableFilmMode.shift, disable);
}

// Invalid is a read-back value only and is refused: its code, 8, would not fit the three-bit
// field.
EKVStatus VLK4CVTDeinterlacerWidget::SetCVT_OutputMUXSelect(VLK4CVTDeinterlacerOutputMuxSelect select)
{
    if (select > VLK4_CVTDeinterlacerOutputMuxSelect_Auto)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    return cOutputMux.Write(mpRegisterCache, mRegisterOffset, select);
}

EKVStatus VLK4CVTDeinterlacerWidget::GetCVT_OutputMUXSelect(VLK4CVTDeinterlacerOutputMuxSelect& select)
{
    unsigned field = 0;
    const EKVStatus status = cOutputMux.Read(mpRegisterCache, mRegisterOffset, field);
    if (status > 0)
    {
        // The enum values equal the register codes, so a code up to 7 needs no translation.
        select = field <= VLK4_CVTDeinterlacerOutputMuxSelect_Auto
                     ? static_cast<VLK4CVTDeinterlacerOutputMuxSelect>(field)
                     : VLK4_CVTDeinterlacerOutputMuxSelect_Invalid;
    }
    return status;
}

// Takes the sixteen enable bits as one value; changing a single bit means reading them with the
// getter first and writing all of them back.
EKVStatus VLK4CVTDeinterlacerWidget::SetCVT_FilmModeEnables(unsigned enables)
{
    return cFilmModeEnables.Write(mpRegisterCache, mRegisterOffset, enables);
}

EKVStatus VLK4CVTDeinterlacerWidget::GetCVT_FilmModeEnables(unsigned& enables)
{
    return cFilmModeEnables.Read(mpRegisterCache, mRegisterOffset, enables);
}

EKVStatus VLK4CVTDeinterlacerWidget::GetIPVersion(unsigned char& version)
{
    unsigned field = 0;
    const EKVStatus status = cIPVersion.Read(mpRegisterCache, mRegisterOffset, field);
    if (status > 0)
    {
        version = static_cast<unsigned char>(field);
    }
    return status;
}

// The output and the detected input standard are neighbouring nibbles of word 26. A low byte of
// 0xE3 means output code 14, 1080p 59.94, and input code 3, 1080i 25.
EKVStatus VLK4CVTDeinterlacerWidget::GetOutputStandard(VLK4VideoFormat& format)
{
    return ReadStandard(cOutputStandard.shift, format);
}

EKVStatus VLK4CVTDeinterlacerWidget::GetInputStandard(VLK4VideoFormat& format)
{
    return ReadStandard(cDetectedInputStandard.shift, format);
}

// Four bits, so 0 to 15. The other motion setters write their own bits of the same word and can be
// called in any order.
EKVStatus VLK4CVTDeinterlacerWidget::SetCVT_MotionGain(unsigned gain)
{
    return cMotionGain.Write(mpRegisterCache, mRegisterOffset, gain);
}

EKVStatus VLK4CVTDeinterlacerWidget::GetCVT_MotionGain(unsigned& gain)
{
    return cMotionGain.Read(mpRegisterCache, mRegisterOffset, gain);
}

// A two-bit selection, 0 to 3, as is the VLPF control below.
EKVStatus VLK4CVTDeinterlacerWidget::SetCVT_MotionVerticalFilterSelect(unsigned select)
{
    return cMotionVerticalFilter.Write(mpRegisterCache, mRegisterOffset, select);
}

EKVStatus VLK4CVTDeinterlacerWidget::GetCVT_MotionVerticalFilterSelect(unsigned& select)
{
    return cMotionVerticalFilter.Read(mpRegisterCache, mRegisterOffset, select);
}

EKVStatus VLK4CVTDeinterlacerWidget::SetCVT_MotionVLPF_Control(unsigned control)
{
    return cMotionVLPF.Write(mpRegisterCache, mRegisterOffset, control);
}

EKVStatus VLK4CVTDeinterlacerWidget::GetCVT_MotionVLPF_Control(unsigned& control)
{
    return cMotionVLPF.Read(mpRegisterCache, mRegisterOffset, control);
}

// Eight bits, so 0 to 255, in the low byte of the motion word.
EKVStatus VLK4CVTDeinterlacerWidget::SetCVT_MotionClamp(unsigned clamp)
{
    return cMotionClamp.Write(mpRegisterCache, mRegisterOffset, clamp);
}

EKVStatus VLK4CVTDeinterlacerWidget::GetCVT_MotionClamp(unsigned& clamp)
{
    return cMotionClamp.Read(mpRegisterCache, mRegisterOffset, clamp);
}

// Lives in the upper byte of word 31, apart from the other motion settings.
EKVStatus VLK4CVTDeinterlacerWidget::SetCVT_MotionLowAngleMotionDetect(unsigned detect)
{
    return cLowAngleMotionDetect.Write(mpRegisterCache, mRegisterOffset, detect);
}

EKVStatus VLK4CVTDeinterlacerWidget::GetCVT_MotionLowAngleMotionDetect(unsigned& detect)
{
    return cLowAngleMotionDetect.Read(mpRegisterCache, mRegisterOffset, detect);
}

// Turns a region into the place of its weight for both the setter and the getter. The outputs are
// assigned only on success.
EKVStatus VLK4CVTDeinterlacerWidget::GetLowAngleRegionRegister(VLK4CVTDeinterlacerLowAngleRegion region,
                                                               unsigned& word, unsigned& mask,
                                                               unsigned& shift)
{
    // The enum is unsigned, so this one comparison also catches a negative number cast to it.
    if (region >= sizeof(cRegionPlaces) / sizeof(cRegionPlaces[0]))
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    word = cRegionPlaces[region].word;
    mask = cRegionPlaces[region].mask;
    shift = cRegionPlaces[region].shift;
    return EKV_STATUS_SUCCESS;
}

// Reads one bit as a bool; flag is left alone when the read fails.
EKVStatus VLK4CVTDeinterlacerWidget::ReadFlag(unsigned word, unsigned shift, bool& flag)
{
    unsigned field = 0;
    const EKVStatus status = VLK4RegisterField{word, shift, 1}.Read(mpRegisterCache, mRegisterOffset, field);
    if (status > 0)
    {
        flag = field != 0;
    }
    return status;
}

// The shift picks the nibble of word 26, 4 for the output and 0 for the input. After a failed
// read, format keeps the caller's value.
EKVStatus VLK4CVTDeinterlacerWidget::ReadStandard(unsigned shift, VLK4VideoFormat& format)
{
    unsigned code = 0;
    const EKVStatus status =
        VLK4RegisterField{cOutputStandard.word, shift, 4}.Read(mpRegisterCache, mRegisterOffset, code);
    if (status > 0)
    {
        // Set before the search so that a reserved code, such as 5, comes out as Unknown.
        format = VLK4_VideoFormat_Unknown;
        for (const StandardCode& row : cStandardCodes)
        {
            // Each code appears once in the table, so running on after a match cannot change the
            // result.
            if (row.code == code)
            {
                format = row.format;
            }
        }
    }
    return status;
}
