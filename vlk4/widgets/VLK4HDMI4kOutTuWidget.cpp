/*
 * Adds to the general 4K output the extra steps around the same programming. SetVideoConfiguration
 * runs the base version first, which calls back into ConfigureHDMIVideo of this class, and then
 * sets the expansion stage, the clock inversion and the delay words. The expansion object is
 * created in Initialize and owned here; it and the output must agree on whether the picture is
 * quad. A failing write ends the sequence and its status is returned.
 */
#include "vlk4/widgets/VLK4HDMI4kOutTuWidget.h"

#include "vlk4/widgets/VLK4RegisterField.h"

#include <array>

namespace
{
constexpr VLK4RegisterField cClockInvert = {2, 24, 1};
constexpr VLK4RegisterField cPllReset = {2, 12, 1};
constexpr unsigned cDelay0 = 45;

// Delay0 to Delay6 whole: quad frames load 16 on the data taps, 20 on SDR0-SDR5 and 16 on DE, VS and HS;
// other frames 31 everywhere; the clock tap 0 and the load bit set in both.
constexpr std::array<uint32_t, 7> cQuadDelays = {0x90101000, 0x10101010, 0x10101010, 0x10101010,
                                                 0x14101010, 0x14141414, 0x10101014};
// The top byte of the first word is the load bit plus a delay: 0x90 is 0x80 + 16 above, 0x9F is
// 0x80 + 31 here.
constexpr std::array<uint32_t, 7> cOtherDelays = {0x9F1F1F00, 0x1F1F1F1F, 0x1F1F1F1F, 0x1F1F1F1F,
                                                  0x1F1F1F1F, 0x1F1F1F1F, 0x1F1F1F1F};
} // namespace

VLK4HDMI4kOutTuWidget::VLK4HDMI4kOutTuWidget() : mpExpansion(nullptr)
{
}

VLK4HDMI4kOutTuWidget::~VLK4HDMI4kOutTuWidget()
{
    delete mpExpansion;
}

VLK4HDMI4kOutExpWidget* VLK4HDMI4kOutTuWidget::CreateExpansion()
{
    return new VLK4HDMI4kOutExpWidget;
}

EKVStatus VLK4HDMI4kOutTuWidget::Initialize(VLK4DeviceControl* control, unsigned long instance)
{
    const EKVStatus status = VLK4HDMI4kOutV2Widget::Initialize(control, instance);
    if (status <= 0)
    {
        return status;
    }
    // A repeated Initialize keeps the stage made by the first one; replacing the pointer here
    // would leak it.
    if (mpExpansion != nullptr)
    {
        return EKV_STATUS_SUCCESS;
    }
    VLK4HDMI4kOutExpWidget* expansion = CreateExpansion();
    // The member is set only once the stage has initialised, so SetVideoConfiguration cannot drive
    // a half-made one.
    if (expansion == nullptr || expansion->Initialize(control, instance) <= 0)
    {
        delete expansion;
        return EKV_STATUS_FAILED;
    }
    mpExpansion = expansion;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4HDMI4kOutTuWidget::SetVideoConfiguration(VLK4VideoConfiguration* source, VLK4HDMIConfiguration* sink,
                                                       bool centerCut)
{
    if (source == nullptr || sink == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    EKVStatus status = VLK4HDMI4kOutV2Widget::SetVideoConfiguration(source, sink, centerCut);
    if (status <= 0)
    {
        return status;
    }
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    status = source->GetVideoFormat(format);
    if (status <= 0)
    {
        return status;
    }
    if (format == VLK4_VideoFormat_Unknown)
    {
        return EKV_STATUS_FAILED;
    }
    const bool quad = IsQuadFormat(format);
    if (mpExpansion != nullptr)
    {
        VLK4VideoSampling sampling = VLK4_VideoSampling_Unknown;
        VLK4VideoBitDepth depth = VLK4_VideoBitDepth_Unknown;
        source->GetVideoSampling(sampling);
        source->GetVideoBitDepth(depth);
        VLK4HDMI4kVideoMap map = VLK4_HDMI4kVideoMap_422_10Bit;
        // 4:4:4 gets the 10-bit map whatever its depth. Depth decides only for the rest: 12-bit
        // 4:2:2 takes the 12-bit map, 8-bit 4:2:2 falls to the 10-bit one.
        if (sampling == VLK4_VideoSampling_444 || sampling == VLK4_VideoSampling_4444)
        {
            map = VLK4_HDMI4kVideoMap_444_10Bit;
        }
        else if (depth == VLK4_VideoBitDepth_12Bit)
        {
            map = VLK4_HDMI4kVideoMap_422_12Bit;
        }
        // A stage left in the wrong mode shows a broken picture: its failures are the caller's.
        status = mpExpansion->SetQuadMode(quad);
        if (status <= 0)
        {
            return status;
        }
        status = mpExpansion->SetVideoMap(map);
        if (status <= 0)
        {
            return status;
        }
    }
    status = cClockInvert.Write(mpRegisterCache, mRegisterBase, 1);
    if (status <= 0)
    {
        return status;
    }
    const std::array<uint32_t, 7>& delays = quad ? cQuadDelays : cOtherDelays;
    // Seven whole words go to registers 45 to 51, so no bit of an earlier delay setting survives.
    for (unsigned i = 0; i < delays.size(); i++)
    {
        status = VLK4WholeRegister(cDelay0 + i).Write(mpRegisterCache, mRegisterBase, delays[i]);
        if (status <= 0)
        {
            return status;
        }
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4HDMI4kOutTuWidget::ConfigureHDMIVideo(VLK4VideoConfiguration* source, VLK4HDMIConfiguration* sink)
{
    EKVStatus status = VLK4HDMI4kOutV2Widget::ConfigureHDMIVideo(source, sink);
    if (status <= 0)
    {
        return status;
    }
    // The PLL is held in reset for 1 ms after the base has written the transmitter program; the
    // second write releases it.
    status = cPllReset.Write(mpRegisterCache, mRegisterBase, 1);
    if (status <= 0)
    {
        return status;
    }
    Pause(1);
    status = cPllReset.Write(mpRegisterCache, mRegisterBase, 0);
    return status <= 0 ? status : EKV_STATUS_SUCCESS;
}
