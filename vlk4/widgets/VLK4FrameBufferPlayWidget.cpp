/*
 * Drives a displaying channel on top of the base class, adding the output frame pulse and two
 * special layouts. For a Bayer picture that needs edge pixels, the preset enlarges the frame read
 * from memory and the field addresses move back by the same margins. For 4096x2160 in a 10-bit
 * format the addresses are those of the channel's quadrant. RequiresBayerPreload is asked first in
 * the preset, the frame switch and the sequence tasks, so Bayer wins over the quadrants in all
 * three and their margins agree.
 */
#include "vlk4/widgets/VLK4FrameBufferPlayWidget.h"

#include "vlk4/common/VLK4BayerFormatInfo.h"
#include "vlk4/common/VLK4PixelFormatInfo.h"
#include "vlk4/common/VLK4VideoFormatInfo.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/widgets/VLK4FrameBufferTables.h"

namespace
{

constexpr unsigned cSMPTEFramePulse = 18;
// The pixel skip of the right-hand quadrants of a 4K 10-bit frame.
constexpr unsigned cRightQuadrantSkip = 0x8002;

} // namespace

VLK4FrameBufferPlayWidget::VLK4FrameBufferPlayWidget()
    : VLK4FrameBufferBaseWidget(VLK4_Feature_FrameBufferPlayWidget, VLK4FeatureWidget::Placement::Video,
                                VLK4_Feature_FrameBufferPlayVirtual),
      mOutputLineDelay(0)
{
}

EKVStatus VLK4FrameBufferPlayWidget::Initialize(VLK4DeviceControl* control, unsigned long instance)
{
    const EKVStatus status = InitializeChannel(control, instance);
    if (status <= 0)
    {
        return status;
    }
    // Read after the channel is initialised and kept, because both InitializeHardware and
    // WritePreset place the frame pulse by it.
    mOutputLineDelay = static_cast<unsigned>(mpDeviceFeatures->QueryInteger(VLK4_Feature_OuputLineDelays, 0));
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4FrameBufferPlayWidget::InitializeHardware()
{
    const EKVStatus status = SetRegisterSync(VLK4_RegisterSync_External);
    if (status <= 0)
    {
        return status;
    }
    return WriteField(cSMPTEFramePulse, mOutputLineDelay + 1, 0xFFFF0000, 16);
}

EKVStatus VLK4FrameBufferPlayWidget::SetEnable(bool enable)
{
    // As for capture, the switch goes through SetVideoMode so that the logical line positions are
    // carried over to the offsets of the new mode.
    return SetVideoMode(enable ? VLK4_FrameBufferVideoMode_Display : VLK4_FrameBufferVideoMode_Disable);
}

EKVStatus VLK4FrameBufferPlayWidget::GetEnable(bool& enable)
{
    VLK4FrameBufferVideoMode mode = VLK4_FrameBufferVideoMode_Unknown;
    const EKVStatus status = GetVideoMode(mode);
    if (status > 0)
    {
        // Capture mode reads as not enabled here.
        enable = mode == VLK4_FrameBufferVideoMode_Display;
    }
    return status;
}

EKVStatus VLK4FrameBufferPlayWidget::GetOutputVideoConfiguration(VLK4VideoConfiguration* configuration)
{
    return GetVideoConfiguration(configuration);
}

// Works from the configuration without touching a register. A configuration value that can't be
// read counts as no preload rather than as an error, and on that path, as for a format without
// Bayer data, the four margins stay as the caller set them; callers therefore start them at 0.
bool VLK4FrameBufferPlayWidget::RequiresBayerPreload(unsigned int& left, unsigned int& right,
                                                     unsigned int& top, unsigned int& bottom)
{
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    VLK4PixelFormat pixelFormat = VLK4_PixelFormat_Unknown;
    unsigned leftFill = 0;
    if (mConfiguration.GetVideoFormat(format) <= 0 || mConfiguration.GetPixelFormat(pixelFormat) <= 0 ||
        mConfiguration.GetChannelLeftFill(leftFill) <= 0)
    {
        return false;
    }
    const VLK4BayerFormat bayer = VLK4BayerFormatInfo::GetBayerFormat(format);
    if (bayer == 0)
    {
        return false;
    }
    return VLK4FrameBufferTables::GetBayerPreload(
        VLK4BayerFormatInfo::GetMinEdgeWidth(bayer), VLK4BayerFormatInfo::GetMinEdgeHeight(bayer), leftFill,
        VLK4PixelFormatInfo::GetPixelsPerCadencePitch(pixelFormat), VLK4BayerFormatInfo::GetImageWidth(bayer),
        left, right, top, bottom);
}

EKVStatus VLK4FrameBufferPlayWidget::WritePreset()
{
    // The base preset goes first, since the frame pulse, the size and the pixel skip below replace
    // or complete what it writes.
    EKVStatus status = VLK4FrameBufferBaseWidget::WritePreset();
    if (status <= 0)
    {
        return status;
    }
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    bool levelB = false;
    status = mConfiguration.GetVideoFormat(format);
    if (status > 0)
    {
        status = mConfiguration.GetLevelBOutputEnable(levelB);
    }
    if (status <= 0)
    {
        return status;
    }
    unsigned line = 0;
    unsigned pixel = 0;
    VLK4FrameBufferTables::GetFramePulse(mVideoStandard, VLK4VideoFormatInfo::GetFrameRate(format),
                                         mOutputLineDelay, line, pixel);
    status = SetSMPTEFramePulse(line + (levelB ? 1 : 0), pixel);
    if (status <= 0)
    {
        return status;
    }

    unsigned left = 0;
    unsigned right = 0;
    unsigned top = 0;
    unsigned bottom = 0;
    if (RequiresBayerPreload(left, right, top, bottom))
    {
        unsigned width = 0;
        unsigned height = 0;
        status = mConfiguration.GetChannelWidth(width);
        if (status > 0)
        {
            // The margins are added to the configured picture size: 1920 pixels with 6 on the left
            // and 6 on the right make a frame 1932 wide. The field addresses must move back by the
            // same top and left margins, or the picture would be displaced within the enlarged
            // frame.
            status = SetFrameWidth(width + left + right);
        }
        if (status > 0)
        {
            status = mConfiguration.GetChannelHeight(height);
        }
        if (status > 0)
        {
            status = SetFrameHeight(height + top + bottom);
        }
        return status > 0 ? EKV_STATUS_SUCCESS : status;
    }
    if (Is4k10BitMode())
    {
        VLK4VideoChannel channel = VLK4_VideoChannel_Unknown;
        status = mConfiguration.GetVideoChannel(channel);
        // Channels 2 and 4 read the right-hand quadrants; the others keep the skip count that the
        // base preset left.
        if (status > 0 && (channel == VLK4_VideoChannel_2 || channel == VLK4_VideoChannel_4))
        {
            status = SetPixelSkipCount(cRightQuadrantSkip);
        }
    }
    return status > 0 ? EKV_STATUS_SUCCESS : status;
}

// Steps back by top whole lines plus left pixels. With a pitch of 5120 bytes, 2 lines and left
// pixels that take 16 bytes, the shift is 2 * 5120 + 16 = 10256 bytes. The address is a copy, so
// the caller's own value stays that of the frame.
EKVStatus VLK4FrameBufferPlayWidget::PreloadFieldAddresses(unsigned int address, unsigned int top,
                                                           unsigned int left, unsigned int& field1,
                                                           unsigned int& field2)
{
    int pitch = 0;
    VLK4PixelFormat pixelFormat = VLK4_PixelFormat_Unknown;
    unsigned offset1 = 0;
    unsigned offset2 = 0;
    EKVStatus status = mConfiguration.GetChannelPitch(pitch);
    if (status > 0)
    {
        status = mConfiguration.GetPixelFormat(pixelFormat);
    }
    if (status > 0)
    {
        status = mConfiguration.GetChannelField1Offset(offset1);
    }
    if (status > 0)
    {
        status = mConfiguration.GetChannelField2Offset(offset2);
    }
    if (status <= 0)
    {
        return status;
    }
    // The pitch is signed and is widened before the product; multiplied directly by the unsigned
    // top, a negative pitch would turn into a huge positive one.
    const int64_t shift =
        static_cast<int64_t>(pitch) * top + VLK4PixelFormatInfo::ConvertPixelsToBytesPitch(pixelFormat, left);
    // A frame that starts nearer to 0 than the preload reaches back has nothing before it to read.
    if (shift > 0 && static_cast<int64_t>(address) >= shift)
    {
        // The test above keeps this unsigned subtraction from wrapping: with a shift of 10256, an
        // address of 4096 is left alone, while an address of exactly 10256 becomes 0.
        address -= static_cast<unsigned>(shift);
    }
    // Both fields share the one shift, and the configured field offsets are added on top of it.
    field1 = address + offset1;
    field2 = address + offset2;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4FrameBufferPlayWidget::UpdateFrameBufferNumber(unsigned int n)
{
    unsigned left = 0;
    unsigned right = 0;
    unsigned top = 0;
    unsigned bottom = 0;
    const bool preload = RequiresBayerPreload(left, right, top, bottom);
    if (!preload && !Is4k10BitMode())
    {
        return VLK4FrameBufferBaseWidget::UpdateFrameBufferNumber(n);
    }
    unsigned address = 0;
    unsigned size = 0;
    // Besides giving the address, this records n as the configuration's frame number, so it has to
    // precede the save below.
    EKVStatus status = ComputeFrameBufferAddress(n, address, size);
    if (status <= 0)
    {
        return status;
    }
    unsigned field1 = 0;
    unsigned field2 = 0;
    if (preload)
    {
        status = PreloadFieldAddresses(address, top, left, field1, field2);
    }
    else
    {
        VLK4VideoChannel channel = VLK4_VideoChannel_Unknown;
        status = mConfiguration.GetVideoChannel(channel);
        const VLK4FrameBufferTables::QuadrantOffsets& quadrant = VLK4FrameBufferTables::Quadrant(channel);
        // Playback has its own pair of quadrant offsets, separate from the capture pair.
        field1 = address + quadrant.playbackField1;
        field2 = address + quadrant.playbackField2;
    }
    // A failure in either branch ends here, before the field addresses are written or the
    // configuration is saved.
    if (status <= 0)
    {
        return status;
    }
    status = SetFieldAddressesAndSave(field1, field2);
    return status > 0 ? EKV_STATUS_SUCCESS : status;
}

EKVStatus VLK4FrameBufferPlayWidget::WriteSequenceTasks(unsigned int frame, unsigned int stage,
                                                        unsigned int& address, unsigned int& size,
                                                        _VLK4RegSequenceTask* tasks)
{
    unsigned left = 0;
    unsigned right = 0;
    unsigned top = 0;
    unsigned bottom = 0;
    // The margins are worked out anew for every frame, from the same configuration that
    // WritePreset uses for the frame size; changing the formats without writing the preset again
    // would let the two drift apart.
    const bool preload = RequiresBayerPreload(left, right, top, bottom);
    if (!preload && !Is4k10BitMode())
    {
        return VLK4FrameBufferBaseWidget::WriteSequenceTasks(frame, stage, address, size, tasks);
    }
    // Tested ahead of the address computation, so a null array leaves the frame number, address
    // and size as they were.
    if (tasks == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    EKVStatus status = ComputeFrameBufferAddress(frame, address, size);
    if (status <= 0)
    {
        return status;
    }
    unsigned field1 = 0;
    unsigned field2 = 0;
    if (preload)
    {
        // The caller keeps the frame's own address; only the tasks read from before it.
        status = PreloadFieldAddresses(address, top, left, field1, field2);
    }
    else
    {
        VLK4VideoChannel channel = VLK4_VideoChannel_Unknown;
        status = mConfiguration.GetVideoChannel(channel);
        const VLK4FrameBufferTables::QuadrantOffsets& quadrant = VLK4FrameBufferTables::Quadrant(channel);
        field1 = address + quadrant.playbackField1;
        field2 = address + quadrant.playbackField2;
    }
    if (status <= 0)
    {
        return status;
    }
    // The tasks carry the shifted or quadrant addresses, so a running sequence shows the same
    // memory as UpdateFrameBufferNumber would for this frame.
    return FillSequenceTasks(frame, stage, field1, field2, tasks);
}
