/*
 * Drives a capturing channel on top of the base class, which does the whole job except for
 * 4096x2160 pictures in 10-bit formats. There a frame is stored as four quadrants that overlap at
 * the middle, so the preset, the frame switch and the sequence tasks correct what the base gives
 * according to the channel number. Initialize has to succeed before anything that touches
 * registers. A status above 0 means success, and each chain of steps stops at its first failure.
 */
#include "vlk4/widgets/VLK4FrameBufferCaptureWidget.h"

#include "vlk4/widgets/VLK4FrameBufferTables.h"

namespace
{

// A 4K 10-bit quadrant: the left ones carry the picture's left edge whole, the right ones start four
// pixels in.
constexpr unsigned cLeftQuadrantBytes = 5472;
// Both sizes hold whole groups of 6 pixels in 16 bytes: 2052 / 6 * 16 = 5472 and 2046 / 6 * 16 =
// 5456. The left width is half of 4096 plus the four pixels that the right channels skip.
constexpr unsigned cLeftQuadrantWidth = 2052;
constexpr unsigned cRightQuadrantBytes = 5456;
constexpr unsigned cRightQuadrantWidth = 2046;
constexpr unsigned cRightQuadrantShift = 4;

// "LinePitch Length" and "ROISize H".
constexpr unsigned cLinePitch = 0;
constexpr unsigned cROISize = 1;

} // namespace

VLK4FrameBufferCaptureWidget::VLK4FrameBufferCaptureWidget()
    : VLK4FrameBufferBaseWidget(VLK4_Feature_FrameBufferCaptureWidget, VLK4FeatureWidget::Placement::Video,
                                VLK4_Feature_FrameBufferCaptureVirtual)
{
}

EKVStatus VLK4FrameBufferCaptureWidget::Initialize(VLK4DeviceControl* control, unsigned long instance)
{
    return InitializeChannel(control, instance);
}

EKVStatus VLK4FrameBufferCaptureWidget::InitializeHardware()
{
    return SetRegisterSync(VLK4_RegisterSync_Frame);
}

EKVStatus VLK4FrameBufferCaptureWidget::SetEnable(bool enable)
{
    // Going through SetVideoMode matters because capture counts lines with other offsets than the
    // disabled mode; it rewrites the line positions so that their logical values survive the
    // switch.
    return SetVideoMode(enable ? VLK4_FrameBufferVideoMode_Capture : VLK4_FrameBufferVideoMode_Disable);
}

EKVStatus VLK4FrameBufferCaptureWidget::GetEnable(bool& enable)
{
    VLK4FrameBufferVideoMode mode = VLK4_FrameBufferVideoMode_Unknown;
    const EKVStatus status = GetVideoMode(mode);
    if (status > 0)
    {
        // A channel in display mode also reads as not enabled, and on a failed read the caller's
        // value is left alone.
        enable = mode == VLK4_FrameBufferVideoMode_Capture;
    }
    return status;
}

EKVStatus VLK4FrameBufferCaptureWidget::SetVideoSource(VLK4VideoSource source, bool sync)
{
    if (!sync)
    {
        return SetVideoSource(source);
    }
    // The sync in force is read first because it is put back after the switch: a channel on frame
    // sync goes to immediate, takes the source, and returns to frame.
    VLK4RegisterSync previous = VLK4_RegisterSync_None;
    EKVStatus status = GetRegisterSync(previous);
    if (status > 0)
    {
        status = SetRegisterSync(VLK4_RegisterSync_Immediate);
    }
    if (status > 0)
    {
        status = SetVideoSource(source);
    }
    if (status > 0)
    {
        status = SetRegisterSync(previous);
    }
    return status > 0 ? EKV_STATUS_SUCCESS : status;
}

EKVStatus VLK4FrameBufferCaptureWidget::GetInputVideoConfiguration(VLK4VideoConfiguration* configuration)
{
    return GetVideoConfiguration(configuration);
}

EKVStatus VLK4FrameBufferCaptureWidget::WritePreset()
{
    // The base preset has to come first: the steps below overwrite its pixel type, line length and
    // width, and move the field positions it has written.
    EKVStatus status = VLK4FrameBufferBaseWidget::WritePreset();
    if (status <= 0 || !Is4k10BitMode())
    {
        return status;
    }
    VLK4VideoChannel channel = VLK4_VideoChannel_Unknown;
    VLK4PixelFormat pixelFormat = VLK4_PixelFormat_Unknown;
    status = mConfiguration.GetVideoChannel(channel);
    if (status > 0)
    {
        status = mConfiguration.GetPixelFormat(pixelFormat);
    }
    if (status <= 0)
    {
        return status;
    }
    unsigned bytes = 0;
    unsigned width = 0;
    // Channels 1 and 3 hold the left quadrants; any other channel is handled as a right one.
    if (channel == VLK4_VideoChannel_1 || channel == VLK4_VideoChannel_3)
    {
        // Is4k10BitMode lets through YCbCr 10-bit and DPX formats, so whatever is not YCbCr10 here
        // is DPX.
        status = SetPixelType(pixelFormat == VLK4_PixelFormat_YCbCr10 ? VLK4_PixelFormat_YCbCr10_4K_LQ
                                                                      : VLK4_PixelFormat_YCbCr_DPX_4K_LQ);
        bytes = cLeftQuadrantBytes;
        width = cLeftQuadrantWidth;
    }
    else
    {
        unsigned pixel = 0;
        unsigned line = 0;
        // The positions are read back and moved right by four pixels, so 100 becomes 104. The line
        // passes through unchanged, since the getter removes the offset that the setter adds
        // again.
        status = GetVideoField1Position(pixel, line);
        if (status > 0)
        {
            status = SetVideoField1Position(pixel + cRightQuadrantShift, line);
        }
        if (status > 0)
        {
            status = GetVideoField2Position(pixel, line);
        }
        if (status > 0)
        {
            status = SetVideoField2Position(pixel + cRightQuadrantShift, line);
        }
        bytes = cRightQuadrantBytes;
        width = cRightQuadrantWidth;
    }
    if (status > 0)
    {
        // The mask confines the write to the upper half of the word, so the pitch beside it is
        // kept.
        status = WriteField(cLinePitch, bytes, 0xFFFF0000, 16);
    }
    if (status > 0)
    {
        status = WriteField(cROISize, width, 0x0000FFFF, 0);
    }
    return status > 0 ? EKV_STATUS_SUCCESS : status;
}

EKVStatus VLK4FrameBufferCaptureWidget::UpdateFrameBufferNumber(unsigned int n)
{
    if (!Is4k10BitMode())
    {
        const EKVStatus status = VLK4FrameBufferBaseWidget::UpdateFrameBufferNumber(n);
        return status > 0 ? EKV_STATUS_SUCCESS : status;
    }
    unsigned address = 0;
    unsigned size = 0;
    // This also makes n the configuration's frame number, which the save at the end then stores
    // along with the addresses.
    EKVStatus status = ComputeFrameBufferAddress(n, address, size);
    VLK4VideoChannel channel = VLK4_VideoChannel_Unknown;
    if (status > 0)
    {
        status = mConfiguration.GetVideoChannel(channel);
    }
    if (status <= 0)
    {
        return status;
    }
    const VLK4FrameBufferTables::QuadrantOffsets& quadrant = VLK4FrameBufferTables::Quadrant(channel);
    status = SetFieldAddressesAndSave(address + quadrant.captureField1, address + quadrant.captureField2);
    return status > 0 ? EKV_STATUS_SUCCESS : status;
}

EKVStatus VLK4FrameBufferCaptureWidget::WriteSequenceTasks(unsigned int frame, unsigned int stage,
                                                           unsigned int& address, unsigned int& size,
                                                           _VLK4RegSequenceTask* tasks)
{
    if (!Is4k10BitMode())
    {
        return VLK4FrameBufferBaseWidget::WriteSequenceTasks(frame, stage, address, size, tasks);
    }
    // Checked before the address is computed, so a null array changes neither the configuration's
    // frame number nor the caller's address and size.
    if (tasks == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    EKVStatus status = ComputeFrameBufferAddress(frame, address, size);
    VLK4VideoChannel channel = VLK4_VideoChannel_Unknown;
    if (status > 0)
    {
        status = mConfiguration.GetVideoChannel(channel);
    }
    if (status <= 0)
    {
        return status;
    }
    const VLK4FrameBufferTables::QuadrantOffsets& quadrant = VLK4FrameBufferTables::Quadrant(channel);
    // The offsets go into the tasks alone; the caller gets the start and size of the whole frame,
    // not those of the quadrant.
    return FillSequenceTasks(frame, stage, address + quadrant.captureField1, address + quadrant.captureField2,
                             tasks);
}
