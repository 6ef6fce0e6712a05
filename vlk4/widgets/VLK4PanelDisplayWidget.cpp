/*
 * Controls the panel through registers addressed from mRegisterOffset: one control word holds the
 * switches, format codes and page requests, and others hold the graphics base address, the status
 * and the input select. Setters turn their argument into a code and pass it to writeBits with a
 * mask; getters come back through readBits or readFlag and decode. Two things live at
 * mVirtualRegisterOffset instead: the last whole video configuration and the panel's frame-rate
 * code. The scaler switch and the frame rate are coupled, since the scaler state decides whether
 * the rate code also stands in the control word.
 */
#include "vlk4/widgets/VLK4PanelDisplayWidget.h"

#include "vlk4/common/VLK4VideoFormatInfo.h"
#include "vlk4/device/VLK4RegisterCache.h"
#include "vlk4/device/VLK4VideoSourceMap.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include <cstdint>

namespace
{
constexpr unsigned cAllBits = 0xFFFFFFFF;
constexpr unsigned cDisplayControl = 1;
constexpr unsigned cBaseAddress = 2;
constexpr unsigned cDisplayStatus = 4;
constexpr unsigned cInputSelect = 63;
// Virtual words.
constexpr unsigned cPanelRate = 16;

// The standard code takes bits 0 to 2 of the control word, so codes run from 0 to 7.
constexpr unsigned cStandardMask = 0x7;
constexpr unsigned cInputBlack = 3;
constexpr unsigned cSampling = 4;
constexpr unsigned cColorSpace = 5;
constexpr unsigned cScalerEnable = 6;
constexpr unsigned cPanelEnable = 7;
constexpr unsigned cColorBarEnable = 8;
constexpr unsigned cGraphicDisable = 9;
constexpr unsigned cScalerPage = 10;
constexpr unsigned cGraphicPage = 11;
constexpr unsigned cFrameRateShift = 12;
// Covers bits 12 to 15, the same four bits that cFrameRateShift points at; the two must change
// together.
constexpr unsigned cFrameRateMask = 0xF000;
constexpr unsigned cFreeRun = 16;
// The frame-rate bits and the scaler bit in one mask: 0xF000 | (1 << 6) = 0xF040.
constexpr unsigned cScalerWithRate = 0xF040;

// One page is 320 * 240 * 4 = 307200 bytes, and the two pages together make the 614400.
constexpr VLK4PanelDisplayInfo cDisplayInfo = {320, 240, 320 * 240 * 4, 0, 2, 614400, 2};

// The panel's standard codes; code 5 stands for none.
struct StandardCode
{
    VLK4VideoStandard standard;
    unsigned code;
};
constexpr StandardCode cStandards[] = {
    {VLK4_VideoStandard_1080i, 0},   {VLK4_VideoStandard_720p, 1},  {VLK4_VideoStandard_486i, 2},
    {VLK4_VideoStandard_576i, 3},    {VLK4_VideoStandard_1080p, 4}, {VLK4_VideoStandard_2k1080p, 6},
    {VLK4_VideoStandard_2k1080i, 7},
};
// Written for a standard missing from the table. It equals the 1080p code, so such a standard
// reads back as 1080p.
constexpr unsigned cOtherStandard = 4;

// The panel's frame-rate codes; 0 is free running, every rate not listed included.
constexpr VLK4VideoRate cRates[] = {
    VLK4_VideoRate_Unknown, VLK4_VideoRate_6000, VLK4_VideoRate_5994,
    VLK4_VideoRate_3000,    VLK4_VideoRate_2997, VLK4_VideoRate_2500,
    VLK4_VideoRate_2400,    VLK4_VideoRate_2398, VLK4_VideoRate_5000,
};
// Nine entries, so valid codes are 0 to 8.
constexpr unsigned cRateCodes = sizeof(cRates) / sizeof(cRates[0]);

// The position in cRates is the hardware code, so the order of that table must not change. A rate
// of 2500 sits at index 5 and returns 5.
unsigned RateCode(VLK4VideoRate rate)
{
    // Starts at 1 because entry 0 is the Unknown placeholder; Unknown and unlisted rates both fall
    // through to 0.
    for (unsigned code = 1; code < cRateCodes; code++)
    {
        if (cRates[code] == rate)
        {
            return code;
        }
    }
    return 0;
}
} // namespace

VLK4PanelDisplayWidget::VLK4PanelDisplayWidget()
    : VLK4FeatureWidget(VLK4_Feature_PanelDisplayWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_PanelDisplayVirtual)
{
    // The kept rate code and the saved configuration are both addressed from
    // mVirtualRegisterOffset.
    NeedVirtualRegisters();
}

EKVStatus VLK4PanelDisplayWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4PanelDisplayRegisterIndex);
}

// Takes the value unshifted together with its shift, or already in place with shift 0. Folds any
// positive cache status into EKV_STATUS_SUCCESS, while zero and negative ones pass through
// unchanged.
EKVStatus VLK4PanelDisplayWidget::writeBits(unsigned word, unsigned mask, unsigned shift, unsigned value)
{
    const EKVStatus status =
        mpRegisterCache->RegisterWrite(static_cast<unsigned>(mRegisterOffset) + word, value, mask, shift);
    return status > 0 ? EKV_STATUS_SUCCESS : status;
}

EKVStatus VLK4PanelDisplayWidget::readBits(unsigned word, unsigned mask, unsigned shift, unsigned& value)
{
    // Reads into a local so that the caller's value stays as it was when the read fails.
    unsigned read = 0;
    const EKVStatus status =
        mpRegisterCache->RegisterRead(static_cast<unsigned>(mRegisterOffset) + word, &read, mask, shift);
    if (status <= 0)
    {
        return status;
    }
    value = read;
    return EKV_STATUS_SUCCESS;
}

// Decodes one control-word bit. whenTrue is the bit value that means true: 1 for most switches, 0
// for the graphics layer, whose bit is a disable bit. The flag is left alone on failure.
EKVStatus VLK4PanelDisplayWidget::readFlag(unsigned mask, unsigned shift, bool& flag, unsigned whenTrue)
{
    unsigned value = 0;
    const EKVStatus status = readBits(cDisplayControl, mask, shift, value);
    if (status > 0)
    {
        flag = value == whenTrue;
    }
    return status;
}

EKVStatus VLK4PanelDisplayWidget::GetDisplayInfo(VLK4PanelDisplayInfo& info)
{
    info = cDisplayInfo;
    return EKV_STATUS_SUCCESS;
}

// Applies standard, frame rate, colour space and sampling in turn and stops at the first failure.
// Fields written before that point stay written, but the saved configuration is replaced only once
// all four have been accepted.
EKVStatus VLK4PanelDisplayWidget::SetVideoConfiguration(VLK4VideoConfiguration* configuration)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    VLK4VideoFormat format{};
    EKVStatus status = configuration->GetVideoFormat(format);
    if (status <= 0)
    {
        return status;
    }
    VLK4VideoColorSpace colorSpace{};
    VLK4VideoSampling sampling{};
    // The || chain runs left to right, so each getter fills its local before the setter that uses
    // it, and status keeps the result that ended the chain.
    if ((status = SetVideoStandard(VLK4VideoFormatInfo::GetVideoStandard(format))) <= 0 ||
        (status = SetVideoFrameRate(VLK4VideoFormatInfo::GetFrameRate(format))) <= 0 ||
        (status = configuration->GetVideoColorSpace(colorSpace)) <= 0 ||
        (status = SetVideoColorSpace(colorSpace)) <= 0 ||
        (status = configuration->GetVideoSampling(sampling)) <= 0 ||
        (status = SetVideoSampling(sampling)) <= 0)
    {
        return status;
    }
    // The member must take the new configuration first, because WriteVirtualState saves from it.
    mVideoConfiguration = *configuration;
    status = WriteVirtualState(&mVideoConfiguration, static_cast<unsigned>(mVirtualRegisterOffset));
    return status > 0 ? EKV_STATUS_SUCCESS : status;
}

// Reloads the member from the virtual registers and copies it out. The result is what
// SetVideoConfiguration last saved; the single setters, such as SetVideoStandard, do not update
// it.
EKVStatus VLK4PanelDisplayWidget::GetVideoConfiguration(VLK4VideoConfiguration* configuration)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    const EKVStatus status =
        ReadVirtualState(&mVideoConfiguration, static_cast<unsigned>(mVirtualRegisterOffset));
    if (status <= 0)
    {
        return status;
    }
    *configuration = mVideoConfiguration;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4PanelDisplayWidget::SetFrameBufferAddress(unsigned address)
{
    // The address fills the whole register and is written as given, with no scaling or alignment.
    return writeBits(cBaseAddress, cAllBits, 0, address);
}

EKVStatus VLK4PanelDisplayWidget::GetFrameBufferAddress(unsigned& address)
{
    return readBits(cBaseAddress, cAllBits, 0, address);
}

// Changes the scaler bit and the rate code in a single write, so the control word does not pass
// through a state with one updated and the other not. With a kept code of 5, switching on writes
// 0x5000 | 0x40 = 0x5040; switching off writes 0 to the same bits.
EKVStatus VLK4PanelDisplayWidget::SetScalerEnable(bool enable)
{
    // Stays 0 when switching off, which is the free-running code; the kept code in the virtual
    // register is not touched.
    unsigned rate = 0;
    if (enable)
    {
        const EKVStatus status = mpRegisterCache->RegisterRead(
            static_cast<unsigned>(mVirtualRegisterOffset) + cPanelRate, &rate, cAllBits, 0);
        if (status <= 0)
        {
            return status;
        }
    }
    // The kept word is 32 bits wide, so it is cut to the four bits the field can hold. Both parts
    // are already in position, hence the shift of 0 in the write.
    const unsigned value = ((rate & 0xF) << cFrameRateShift) | ((enable ? 1u : 0u) << cScalerEnable);
    return writeBits(cDisplayControl, cScalerWithRate, 0, value);
}

EKVStatus VLK4PanelDisplayWidget::GetScalerEnable(bool& enable)
{
    return readFlag(1u << cScalerEnable, cScalerEnable, enable, 1);
}

EKVStatus VLK4PanelDisplayWidget::SetGraphicEnable(bool enable)
{
    // The hardware bit disables the layer, so the sense is inverted here and again in
    // GetGraphicEnable.
    return writeBits(cDisplayControl, 1u << cGraphicDisable, cGraphicDisable, enable ? 0u : 1u);
}

EKVStatus VLK4PanelDisplayWidget::GetGraphicEnable(bool& enable)
{
    return readFlag(1u << cGraphicDisable, cGraphicDisable, enable, 0);
}

EKVStatus VLK4PanelDisplayWidget::SetInputBlackEnable(bool enable)
{
    return writeBits(cDisplayControl, 1u << cInputBlack, cInputBlack, enable ? 1u : 0u);
}

EKVStatus VLK4PanelDisplayWidget::GetInputBlackEnable(bool& enable)
{
    return readFlag(1u << cInputBlack, cInputBlack, enable, 1);
}

EKVStatus VLK4PanelDisplayWidget::SetPanelEnable(bool enable)
{
    return writeBits(cDisplayControl, 1u << cPanelEnable, cPanelEnable, enable ? 1u : 0u);
}

EKVStatus VLK4PanelDisplayWidget::GetPanelEnable(bool& enable)
{
    return readFlag(1u << cPanelEnable, cPanelEnable, enable, 1);
}

EKVStatus VLK4PanelDisplayWidget::SetColorBarEnable(bool enable)
{
    return writeBits(cDisplayControl, 1u << cColorBarEnable, cColorBarEnable, enable ? 1u : 0u);
}

EKVStatus VLK4PanelDisplayWidget::GetColorBarEnable(bool& enable)
{
    return readFlag(1u << cColorBarEnable, cColorBarEnable, enable, 1);
}

EKVStatus VLK4PanelDisplayWidget::SetFreeRunEnable(bool enable)
{
    return writeBits(cDisplayControl, 1u << cFreeRun, cFreeRun, enable ? 1u : 0u);
}

EKVStatus VLK4PanelDisplayWidget::GetFreeRunEnable(bool& enable)
{
    return readFlag(1u << cFreeRun, cFreeRun, enable, 1);
}

EKVStatus VLK4PanelDisplayWidget::SetScalerBufferIndex(unsigned index)
{
    // There are two pages, so only the lowest bit counts: index 2 selects page 0 and index 3 page
    // 1.
    return writeBits(cDisplayControl, 1u << cScalerPage, cScalerPage, index & 1);
}

EKVStatus VLK4PanelDisplayWidget::GetScalerBufferIndex(unsigned& index)
{
    return readBits(cDisplayControl, 1u << cScalerPage, cScalerPage, index);
}

EKVStatus VLK4PanelDisplayWidget::GetActiveScalerBufferIndex(unsigned& index)
{
    // Bit 1 of the status word, not the control-word bit that SetScalerBufferIndex writes.
    return readBits(cDisplayStatus, 0x2, 1, index);
}

EKVStatus VLK4PanelDisplayWidget::SetGraphicsBufferIndex(unsigned index)
{
    return writeBits(cDisplayControl, 1u << cGraphicPage, cGraphicPage, index & 1);
}

EKVStatus VLK4PanelDisplayWidget::GetGraphicsBufferIndex(unsigned& index)
{
    return readBits(cDisplayControl, 1u << cGraphicPage, cGraphicPage, index);
}

EKVStatus VLK4PanelDisplayWidget::GetActiveGraphicsBufferIndex(unsigned& index)
{
    // Bit 0 of the status word; the requested page is in the control word.
    return readBits(cDisplayStatus, 0x1, 0, index);
}

// Translates the source to the input-select code for this widget's mBus. If the mapping returns
// anything but EKV_STATUS_SUCCESS, the register is left as it was.
EKVStatus VLK4PanelDisplayWidget::SetVideoSource(VLK4VideoSource source)
{
    uint32_t code = 0;
    const EKVStatus status = mpVideoSourceMap->MapVideoSource(source, mBus, code);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    return writeBits(cInputSelect, 0xFF, 0, code);
}

EKVStatus VLK4PanelDisplayWidget::GetVideoSource(VLK4VideoSource& source)
{
    unsigned code = 0;
    EKVStatus status = readBits(cInputSelect, 0xFF, 0, code);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    // The reverse mapping goes to a local, so source changes only when both the read and the
    // mapping succeed.
    VLK4VideoSource mapped = VLK4_VideoSource_Unused;
    status = mpVideoSourceMap->MapVideoSource(static_cast<uint32_t>(code), mapped);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    source = mapped;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4PanelDisplayWidget::SetVideoStandard(VLK4VideoStandard standard)
{
    // Stands unless an entry matches: 576i ends as 3, while an unlisted standard keeps 4 and is
    // not reported as an error.
    unsigned code = cOtherStandard;
    for (const StandardCode& entry : cStandards)
    {
        if (entry.standard == standard)
        {
            code = entry.code;
        }
    }
    return writeBits(cDisplayControl, cStandardMask, 0, code);
}

EKVStatus VLK4PanelDisplayWidget::GetVideoStandard(VLK4VideoStandard& standard)
{
    unsigned code = 0;
    const EKVStatus status = readBits(cDisplayControl, cStandardMask, 0, code);
    if (status <= 0)
    {
        return status;
    }
    for (const StandardCode& entry : cStandards)
    {
        if (entry.code == code)
        {
            standard = entry.standard;
            return EKV_STATUS_SUCCESS;
        }
    }
    // Reached for code 5, the one three-bit value without an entry; standard is not written.
    return EKV_STATUS_FAILED;
}

// Writes the hardware code first when the scaler is on, then the kept code. A failed hardware
// write returns before the kept code changes. With the scaler off, the code waits in the virtual
// register until SetScalerEnable puts it in place.
EKVStatus VLK4PanelDisplayWidget::SetVideoFrameRate(VLK4VideoRate rate)
{
    const unsigned code = RateCode(rate);
    bool scaler = false;
    EKVStatus status = GetScalerEnable(scaler);
    if (status <= 0)
    {
        return status;
    }
    // The && keeps the hardware write from running while the scaler is off, so the control word's
    // rate bits stay as they are.
    if (scaler && (status = writeBits(cDisplayControl, cFrameRateMask, cFrameRateShift, code)) <= 0)
    {
        return status;
    }
    status = mpRegisterCache->RegisterWrite(static_cast<unsigned>(mVirtualRegisterOffset) + cPanelRate, code,
                                            cAllBits, 0);
    return status > 0 ? EKV_STATUS_SUCCESS : status;
}

// Reads from wherever the code is in force: the control word with the scaler on, the virtual
// register with it off.
EKVStatus VLK4PanelDisplayWidget::GetVideoFrameRate(VLK4VideoRate& rate)
{
    bool scaler = false;
    EKVStatus status = GetScalerEnable(scaler);
    if (status <= 0)
    {
        return status;
    }
    unsigned code = 0;
    if (scaler)
    {
        status = readBits(cDisplayControl, cFrameRateMask, cFrameRateShift, code);
    }
    else
    {
        status = mpRegisterCache->RegisterRead(static_cast<unsigned>(mVirtualRegisterOffset) + cPanelRate,
                                               &code, cAllBits, 0);
    }
    if (status <= 0)
    {
        return status;
    }
    // The hardware field can hold up to 15 and the virtual word any 32-bit value, while cRates
    // ends at 8; this check keeps the index inside the table.
    if (code >= cRateCodes)
    {
        return EKV_STATUS_FAILED;
    }
    rate = cRates[code];
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4PanelDisplayWidget::SetVideoColorSpace(VLK4VideoColorSpace colorSpace)
{
    // One bit can tell two colour spaces apart, so others are refused before the register is
    // touched.
    if (colorSpace != VLK4_VideoColorSpace_YUV709 && colorSpace != VLK4_VideoColorSpace_RGB)
    {
        return EKV_STATUS_FAILED;
    }
    return writeBits(cDisplayControl, 1u << cColorSpace, cColorSpace,
                     colorSpace == VLK4_VideoColorSpace_RGB ? 1u : 0u);
}

EKVStatus VLK4PanelDisplayWidget::GetVideoColorSpace(VLK4VideoColorSpace& colorSpace)
{
    unsigned value = 0;
    const EKVStatus status = readBits(cDisplayControl, 1u << cColorSpace, cColorSpace, value);
    if (status > 0)
    {
        colorSpace = value == 1 ? VLK4_VideoColorSpace_RGB : VLK4_VideoColorSpace_YUV709;
    }
    return status;
}

EKVStatus VLK4PanelDisplayWidget::SetVideoSampling(VLK4VideoSampling sampling)
{
    // Relies on the enumerators from 422 to 4444 being contiguous and in that order.
    if (sampling < VLK4_VideoSampling_422 || sampling > VLK4_VideoSampling_4444)
    {
        return EKV_STATUS_FAILED;
    }
    // The bit tells full chroma from the rest, so 4444 is stored like 444 and GetVideoSampling
    // returns it as 444.
    const bool full = sampling == VLK4_VideoSampling_444 || sampling == VLK4_VideoSampling_4444;
    return writeBits(cDisplayControl, 1u << cSampling, cSampling, full ? 1u : 0u);
}

EKVStatus VLK4PanelDisplayWidget::GetVideoSampling(VLK4VideoSampling& sampling)
{
    unsigned value = 0;
    const EKVStatus status = readBits(cDisplayControl, 1u << cSampling, cSampling, value);
    if (status > 0)
    {
        sampling = value == 1 ? VLK4_VideoSampling_444 : VLK4_VideoSampling_422;
    }
    return status;
}
