/*
 * Programs one frame buffer channel: picture geometry, memory addresses, transport timing, pixel
 * handling and mode, together with a configuration record kept in virtual registers. WritePreset
 * is the main path, saving the record and deriving the register values from its formats and buffer
 * number. Line positions and field-ID transitions are stored shifted by offsets that depend on the
 * mode in the hardware and on mVideoStandard, so SetVideoMode has to read them before a change and
 * write them back after it. For a running sequence, PrepareSequence sets the mode,
 * WriteSequenceTasks describes the register writes of each frame, and ReleaseSequence stops a
 * capture.
 */
#include "vlk4/widgets/VLK4FrameBufferBaseWidget.h"

#include "vlk4/common/VLK4BayerFormatInfo.h"
#include "vlk4/common/VLK4PixelFormatInfo.h"
#include "vlk4/common/VLK4VideoFormatInfo.h"
#include "vlk4/common/VLK4VideoStandardInfo.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4RegisterCache.h"
#include "vlk4/device/VLK4VideoSourceMap.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"
#include "vlk4/widgets/VLK4FrameBufferTables.h"

#include <algorithm>

namespace
{

constexpr unsigned cAllBits = 0xFFFFFFFF;
// Several words hold two 16-bit values; each half is accessed with its own mask, and the upper one
// with a shift of 16.
constexpr unsigned cLow = 0x0000FFFF;
constexpr unsigned cHigh = 0xFFFF0000;

// Register words from the block's base.
enum : unsigned
{
    cLinePitch = 0,
    cROISize = 1,
    cROIField1StartAddress = 2,
    cROIField2StartAddress = 3,
    cROIField1Offset = 4,
    cROIField2Offset = 5,
    cVideoH = 6,
    cVideoFID = 7,
    cField1Active = 8,
    cField2Active = 9,
    cControl = 10,
    cPixelSkip = 11,
    cVideoFillA = 12,
    cVideoFillB = 13,
    cROIFillAlpha = 14,
    cTimingPreset = 16,
    cVTotal = 17,
    cSMPTEFramePulse = 18,
    cInputSelect = 63,
};

// Fields of "Control".
constexpr unsigned cModeMask = 0x3;
// Each mask of this word is used together with a shift equal to its lowest set bit, for example
// 0xFF00 with 8 and 0x70000 with 16. A field that moves needs both changed, here and at its setter
// and getter.
constexpr unsigned cDoubleMask = 0x4;
constexpr unsigned cFillBitMask = 0x8;
constexpr unsigned cDitherMask = 0x10;
constexpr unsigned cConvertMask = 0x20;
constexpr unsigned cProgressiveMask = 0x40;
constexpr unsigned cPixelFormatMask = 0xFF00;
constexpr unsigned cPixelClockMask = 0x70000;
constexpr unsigned cRegSyncMask = 0x300000;
// This one belongs to the timing preset word, not to the control word, and spans its low 24 bits.
constexpr unsigned cTimingOffsetMask = 0xFFFFFF;

// "Mode" codes.
constexpr unsigned cModeDisplay = 0;
constexpr unsigned cModeCapture = 1;
// The field has two bits, so it can also read as 3, which stands for no mode here.
constexpr unsigned cModeDisable = 2;

// Is4k10BitMode tests for a range between these two, so it relies on the quad formats being
// consecutive in the enumeration.
constexpr VLK4VideoFormat cFirst4kQuad = VLK4_VideoFormat_4096x2160psf_2398_Quad;
constexpr VLK4VideoFormat cLast4kQuad = VLK4_VideoFormat_4096x2160p_6000_Quad;

// The two-valued settings: 1 is field code 0, 2 field code 1.
bool TwoValueCode(uint32_t value, unsigned& code)
{
    // Anything else, 0 included, is refused and leaves code as it was. The getters undo the
    // mapping by adding 1 to the bit.
    if (value != 1 && value != 2)
    {
        return false;
    }
    code = value - 1;
    return true;
}

// The "PixelClock" codes by pixel rate; -1 where the rate has none.
constexpr int32_t cPixelClockCodes[cVLK4PixelRateCount] = {-1, 0, -1, 1, 2, 3, 4, -1, -1};

// A field-ID transition line moved by off, kept within 1 to the standard's total lines; 0 means none.
unsigned MoveTransitionLine(unsigned line, int32_t off, uint32_t total)
{
    // A missing transition stays missing instead of being moved onto a real line.
    if (line == 0)
    {
        return 0;
    }
    // Signed 64-bit arithmetic lets the sum go below 0 without wrapping as an unsigned value
    // would.
    int64_t v = static_cast<int64_t>(line) + off;
    if (v <= 0)
    {
        v += total;
    }
    if (v > static_cast<int64_t>(total))
    {
        v -= total;
    }
    return static_cast<unsigned>(v);
}

// Image positions do not go round as the transition lines do: a result below 0 becomes 0.
unsigned ClampedLine(unsigned line, int64_t off)
{
    return static_cast<unsigned>(std::max<int64_t>(static_cast<int64_t>(line) + off, 0));
}

} // namespace

// The offset tables hold zeros until InitOffsets fills them, and the standard stays unknown until
// WritePreset derives it from a format.
VLK4FrameBufferBaseWidget::VLK4FrameBufferBaseWidget(_VLK4Feature blockFeature, Placement placement,
                                                     _VLK4Feature virtualFeature)
    : VLK4FeatureWidget(blockFeature, placement, virtualFeature), mVideoStandard(VLK4_VideoStandard_Unknown),
      mCaptureLineOffsets{}, mDisplayLineOffsets{}, mCaptureFieldIDOffsets{}, mDisplayFieldIDOffsets{},
      mPixelAccurateROI(false)
{
}

VLK4FrameBufferBaseWidget::~VLK4FrameBufferBaseWidget() = default;

// The base cannot be started through this method: it fails whatever the arguments are. The real
// start is InitializeChannel, for an override to call.
EKVStatus VLK4FrameBufferBaseWidget::Initialize(VLK4DeviceControl*, unsigned long)
{
    return EKV_STATUS_FAILED;
}

EKVStatus VLK4FrameBufferBaseWidget::InitializeChannel(VLK4DeviceControl* control, unsigned long instance)
{
    const EKVStatus status = VLK4FeatureWidget::Initialize(control, instance);
    if (status < 1)
    {
        return status;
    }
    unsigned long virtualBase = 0;
    // The general start tolerates a device without virtual registers and would leave the offset at
    // 0. The channel's record is stored there, so the lookup is repeated and a failure now ends
    // the start.
    const EKVStatus found = FindVirtualRegisterBase(mVirtualFeature, virtualBase);
    if (found < 1)
    {
        return found;
    }
    mVirtualRegisterOffset = virtualBase;
    return InitOffsets();
}

// Gives the channel its own copies of the offset tables, which are indexed by video standard.
// InitializeChannel calls this last, once both register bases are known.
EKVStatus VLK4FrameBufferBaseWidget::InitOffsets()
{
    mCaptureLineOffsets = VLK4FrameBufferTables::cCaptureLineOffsets;
    mDisplayLineOffsets = VLK4FrameBufferTables::cDisplayLineOffsets;
    mCaptureFieldIDOffsets = VLK4FrameBufferTables::cCaptureFieldIDOffsets;
    mDisplayFieldIDOffsets = VLK4FrameBufferTables::cDisplayFieldIDOffsets;
    return EKV_STATUS_SUCCESS;
}

// Only the flag changes here; the registers follow at the next SetFrameWidth, which WritePreset
// also calls.
void VLK4FrameBufferBaseWidget::SetEnablePixelAccurateROI(bool enable)
{
    mPixelAccurateROI = enable;
}

bool VLK4FrameBufferBaseWidget::GetEnablePixelAccurateROI() const
{
    return mPixelAccurateROI;
}

// Judges by the record in memory, not by the registers. If either format cannot be read from the
// record, the answer is false.
bool VLK4FrameBufferBaseWidget::Is4k10BitMode()
{
    VLK4PixelFormat pixelFormat = VLK4_PixelFormat_Unknown;
    VLK4VideoFormat videoFormat = VLK4_VideoFormat_Unknown;
    if (mConfiguration.GetPixelFormat(pixelFormat) <= 0 || mConfiguration.GetVideoFormat(videoFormat) <= 0)
    {
        return false;
    }
    return (pixelFormat == VLK4_PixelFormat_YCbCr10 || pixelFormat == VLK4_PixelFormat_YCbCr_DPX) &&
           videoFormat >= cFirst4kQuad && videoFormat <= cLast4kQuad;
}

EKVStatus VLK4FrameBufferBaseWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4FrameBufferBaseRegisterIndex);
}

// The word counts from the block's base and the value is passed unshifted, as in code 2 with mask
// 0x300000 and shift 20. Without a register cache nothing is written and the call fails.
EKVStatus VLK4FrameBufferBaseWidget::WriteField(unsigned int word, unsigned int value, unsigned int mask,
                                                unsigned int shift)
{
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    return mpRegisterCache->RegisterWrite(static_cast<unsigned>(mRegisterOffset) + word, value, mask, shift);
}

EKVStatus VLK4FrameBufferBaseWidget::ReadField(unsigned int word, unsigned int& value, unsigned int mask,
                                               unsigned int shift)
{
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    // The read goes into a local, so the caller's value stays as it was on a failure. The getters
    // that pass their own argument straight through depend on this.
    unsigned int read = 0;
    const EKVStatus status =
        mpRegisterCache->RegisterRead(static_cast<unsigned>(mRegisterOffset) + word, &read, mask, shift);
    if (status > 0)
    {
        value = read;
    }
    return status;
}

// Writes the whole record to the virtual registers and no hardware register, so it can follow a
// change of any of its fields.
EKVStatus VLK4FrameBufferBaseWidget::SaveConfiguration()
{
    return WriteVirtualState(&mConfiguration, static_cast<unsigned>(mVirtualRegisterOffset));
}

// Configuration record.

EKVStatus VLK4FrameBufferBaseWidget::SetFrameBufferConfiguration(VLK4FrameBufferConfiguration* configuration)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    // The record is replaced before the registers are written. If the preset then fails, the new
    // record stays in memory and the registers hold the values written up to the failing step.
    mConfiguration = *configuration;
    const EKVStatus status = WritePreset();
    // Other positive statuses are reported as plain success, while zero and negative ones pass
    // through.
    return status > 0 ? EKV_STATUS_SUCCESS : status;
}

EKVStatus VLK4FrameBufferBaseWidget::GetFrameBufferConfiguration(VLK4FrameBufferConfiguration* configuration)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    // The record is read again from the virtual registers and replaces the one in memory. Changes
    // made through setters such as SetVideoFormat are lost here unless they were saved before.
    const EKVStatus status = ReadPreset();
    if (status <= 0)
    {
        return status;
    }
    *configuration = mConfiguration;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4FrameBufferBaseWidget::SetInputVideoConfiguration(VLK4VideoConfiguration* configuration)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    EKVStatus status = configuration->GetVideoFormat(format);
    if (status <= 0)
    {
        return status;
    }
    VLK4VideoChannel channel = VLK4_VideoChannel_Unknown;
    status = configuration->GetVideoChannel(channel);
    if (status <= 0)
    {
        return status;
    }
    // The changes are tried on a copy, so a format or channel that the record refuses leaves the
    // current one intact. The pixel format, buffer number and other fields carry over.
    VLK4FrameBufferConfiguration copy = mConfiguration;
    status = copy.SetVideoFormat(format);
    if (status <= 0)
    {
        return status;
    }
    status = copy.SetVideoChannel(channel);
    if (status <= 0)
    {
        return status;
    }
    return SetFrameBufferConfiguration(&copy);
}

EKVStatus VLK4FrameBufferBaseWidget::GetVideoConfiguration(VLK4VideoConfiguration* configuration)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    VLK4PixelFormat pixelFormat = VLK4_PixelFormat_Unknown;
    VLK4VideoChannel channel = VLK4_VideoChannel_Unknown;
    EKVStatus status = mConfiguration.GetVideoFormat(format);
    if (status > 0)
    {
        status = mConfiguration.GetPixelFormat(pixelFormat);
    }
    if (status > 0)
    {
        status = mConfiguration.GetVideoChannel(channel);
    }
    if (status <= 0)
    {
        return status;
    }
    // A pixel format beyond the table gets value-initialized properties instead of an access past
    // its end.
    const VLK4FrameBufferTables::VideoProperties properties =
        pixelFormat < cVLK4PixelFormatCount ? VLK4FrameBufferTables::cVideoProperties[pixelFormat]
                                            : VLK4FrameBufferTables::VideoProperties{};
    // Only the two standard-definition formats named here are 4:3; each other format counts as
    // 16:9.
    const VLK4VideoAspectRatio aspect =
        format == VLK4_VideoFormat_720x486i_2997 || format == VLK4_VideoFormat_720x576i_2500
            ? VLK4_VideoAspectRatio_4x3
            : VLK4_VideoAspectRatio_16x9;
    VLK4VideoConfiguration video;
    // The defaults have to come first, because the calls after it replace single settings of the
    // default format. The result is built in a local and copied out only when every step
    // succeeded.
    status = video.SetDefaultFormat(format);
    if (status > 0)
    {
        status = video.SetVideoColorSpace(properties.space);
    }
    if (status > 0)
    {
        status = video.SetVideoColorRange(properties.range);
    }
    if (status > 0)
    {
        status = video.SetVideoAspectRatio(aspect);
    }
    if (status > 0)
    {
        status = video.SetVideoSampling(properties.sampling);
    }
    if (status > 0)
    {
        status = video.SetVideoBitDepth(properties.depth);
    }
    if (status > 0)
    {
        status = video.SetVideoChannel(channel);
    }
    if (status <= 0)
    {
        return status;
    }
    *configuration = video;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4FrameBufferBaseWidget::ReadPreset()
{
    // Fills mConfiguration only; mVideoStandard and the hardware registers keep their values, so
    // the line offsets still follow the last preset written.
    const EKVStatus status = ReadVirtualState(&mConfiguration, static_cast<unsigned>(mVirtualRegisterOffset));
    return status > 0 ? EKV_STATUS_SUCCESS : status;
}

// Brings the hardware into line with mConfiguration. The steps run in order and the first failure
// ends them, leaving the earlier registers already changed.
EKVStatus VLK4FrameBufferBaseWidget::WritePreset()
{
    EKVStatus status = SaveConfiguration();
    if (status <= 0)
    {
        return status;
    }
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    VLK4PixelFormat pixelFormat = VLK4_PixelFormat_Unknown;
    unsigned number = 0;
    status = mConfiguration.GetVideoFormat(format);
    if (status > 0)
    {
        status = mConfiguration.GetPixelFormat(pixelFormat);
    }
    if (status > 0)
    {
        status = mConfiguration.GetFrameBufferNumber(number);
    }
    if (status <= 0)
    {
        return status;
    }
    // This has to be set before the positions and the field-ID transitions are written, because
    // their offsets are looked up by this member.
    mVideoStandard = VLK4VideoFormatInfo::GetVideoStandard(format);
    const VLK4VideoStandard standard = mVideoStandard;

    status = SetPixelSkipCount(0);
    if (status > 0)
    {
        status = SetTimingOffset(1);
    }
    if (status > 0)
    {
        // Besides the two field addresses this saves the record a second time, with the buffer
        // number just applied.
        status = UpdateFrameBufferNumber(number);
    }
    if (status <= 0)
    {
        return status;
    }

    unsigned width = 0;
    status = mConfiguration.GetChannelWidth(width);
    if (status > 0)
    {
        // Width, height and pitch come from the channel's part of the picture, not from the whole
        // frame, so a record set to one channel of several programs only that part.
        status = SetFrameWidth(width);
    }
    unsigned height = 0;
    if (status > 0)
    {
        status = mConfiguration.GetChannelHeight(height);
    }
    if (status > 0)
    {
        status = SetFrameHeight(height);
    }
    int pitch = 0;
    if (status > 0)
    {
        status = mConfiguration.GetChannelPitch(pitch);
    }
    if (status > 0)
    {
        status = SetFramePitch(pitch);
    }
    if (status <= 0)
    {
        return status;
    }

    const unsigned pixelStart = VLK4VideoFormatInfo::GetImagePixelStart(format);
    // The start lines are passed as the format defines them; the setter adds the offset of the
    // mode now in the hardware. A later change of mode through SetVideoMode converts them.
    status = SetVideoField1Position(pixelStart, VLK4VideoFormatInfo::GetImageField1LineStart(format));
    if (status > 0)
    {
        status = SetVideoField2Position(pixelStart, VLK4VideoFormatInfo::GetImageField2LineStart(format));
    }
    if (status > 0)
    {
        status = SetPixelType(pixelFormat);
    }
    if (status > 0)
    {
        // The bit describes how the standard transports the picture, which may differ from the
        // scan of the picture itself, as with segmented frames.
        status = SetProgressive(VLK4VideoStandardInfo::IsTransportProgressive(standard));
    }
    if (status > 0)
    {
        // The total width needs the rate as well as the standard: a line of 1920 active pixels in
        // 1080-line video is 2200 long at 30 frames a second but 2640 at 25.
        status = SetTransportWidth(
            VLK4VideoStandardInfo::GetActiveWidth(standard),
            VLK4VideoStandardInfo::GetTotalWidth(standard, VLK4VideoFormatInfo::GetFrameRate(format),
                                                 VLK4VideoFormatInfo::GetPixelRate(format)));
    }
    if (status > 0)
    {
        // The setter also needs the total lines of mVideoStandard to wrap the moved lines, one
        // more reason why the standard is set at the start.
        status = SetTransportFIDTransition(VLK4VideoStandardInfo::GetFIDTransitionLineHigh(standard),
                                           VLK4VideoStandardInfo::GetFIDTransitionLineLow(standard));
    }
    if (status > 0)
    {
        status = SetTransportField1Active(VLK4VideoStandardInfo::GetField1ActiveLineStart(standard),
                                          VLK4VideoStandardInfo::GetField1ActiveLineEnd(standard));
    }
    if (status > 0)
    {
        status = SetTransportField2Active(VLK4VideoStandardInfo::GetField2ActiveLineStart(standard),
                                          VLK4VideoStandardInfo::GetField2ActiveLineEnd(standard));
    }
    if (status > 0)
    {
        status = SetTransportPixelRate(VLK4VideoFormatInfo::GetPixelRate(format));
    }
    if (status > 0)
    {
        status = SetTotalLines(VLK4VideoStandardInfo::GetTotalHeight(standard));
    }
    return status > 0 ? EKV_STATUS_SUCCESS : status;
}

// Frame addresses.

EKVStatus VLK4FrameBufferBaseWidget::ComputeFrameBufferAddress(unsigned int n, unsigned int& address,
                                                               unsigned int& size)
{
    // As a side effect the record in memory now names buffer n, because the record's own getters
    // below are asked about that buffer. A caller that only wants the address has to put the old
    // number back.
    EKVStatus status = mConfiguration.SetFrameBufferNumber(n);
    if (status <= 0)
    {
        return status;
    }
    unsigned stride = 0;
    status = mConfiguration.GetFrameBufferSize(stride);
    // A buffer size of 0 means that none was set; the buffers then follow each other at the size
    // of one picture.
    if (status > 0 && stride == 0)
    {
        status = mConfiguration.GetPictureSize(stride);
    }
    unsigned base = 0;
    if (status > 0)
    {
        status = mConfiguration.GetFrameBufferBaseAddress(base);
    }
    if (status <= 0)
    {
        return status;
    }
    // The outputs are set only after every step succeeded. For example base 0x10000000, a stride
    // of 0x800000 and buffer 3 give 0x11800000.
    size = stride;
    // Device addresses are 32 bits wide.
    address = base + n * stride;
    return EKV_STATUS_SUCCESS;
}

// Uses the buffer number of the record in memory, which may not yet have been written to the
// hardware.
EKVStatus VLK4FrameBufferBaseWidget::GetFrameBufferAddress(unsigned int& address)
{
    unsigned number = 0;
    const EKVStatus status = mConfiguration.GetFrameBufferNumber(number);
    if (status <= 0)
    {
        return status;
    }
    return GetFrameBufferAddress(number, address);
}

// A query without lasting effect: the buffer number is remembered first and put back after the
// calculation.
EKVStatus VLK4FrameBufferBaseWidget::GetFrameBufferAddress(unsigned int n, unsigned int& address)
{
    unsigned current = 0;
    EKVStatus status = mConfiguration.GetFrameBufferNumber(current);
    if (status <= 0)
    {
        return status;
    }
    unsigned size = 0;
    status = ComputeFrameBufferAddress(n, address, size);
    // This runs on failure too, since ComputeFrameBufferAddress may already have changed the
    // number before it failed.
    mConfiguration.SetFrameBufferNumber(current);
    return status;
}

// The record is saved only after both addresses were written, so the stored buffer number does not
// run ahead of the hardware.
EKVStatus VLK4FrameBufferBaseWidget::SetFieldAddressesAndSave(unsigned int field1, unsigned int field2)
{
    EKVStatus status = SetFrameField1Address(field1);
    if (status > 0)
    {
        status = SetFrameField2Address(field2);
    }
    if (status <= 0)
    {
        return status;
    }
    return SaveConfiguration();
}

// Switches the channel to buffer n: the address calculation puts n into the record, the two field
// registers are written, and the record is saved. If a step before the writes fails, n may remain
// in memory without being saved.
EKVStatus VLK4FrameBufferBaseWidget::UpdateFrameBufferNumber(unsigned int n)
{
    unsigned address = 0;
    unsigned size = 0;
    EKVStatus status = ComputeFrameBufferAddress(n, address, size);
    unsigned field1 = 0;
    unsigned field2 = 0;
    if (status > 0)
    {
        status = mConfiguration.GetChannelField1Offset(field1);
    }
    if (status > 0)
    {
        status = mConfiguration.GetChannelField2Offset(field2);
    }
    if (status <= 0)
    {
        return status;
    }
    // The offsets are counted from the start of the buffer and select this channel's share of it
    // for each field, so both addresses point into the same buffer.
    return SetFieldAddressesAndSave(address + field1, address + field2);
}

// Mode and line offsets.

EKVStatus VLK4FrameBufferBaseWidget::SetVideoMode(VLK4FrameBufferVideoMode mode)
{
    // The logical values under the mode in force, to be written back under the new one.
    unsigned pixel1 = 0;
    unsigned line1 = 0;
    unsigned pixel2 = 0;
    unsigned line2 = 0;
    unsigned high = 0;
    unsigned low = 0;
    VLK4RegisterSync sync = VLK4_RegisterSync_None;
    // The getters remove the offsets of the old mode. This has to happen before the mode is
    // written, since afterwards they would subtract those of the new one.
    EKVStatus status = GetVideoField1Position(pixel1, line1);
    if (status > 0)
    {
        status = GetVideoField2Position(pixel2, line2);
    }
    if (status > 0)
    {
        status = GetTransportFIDTransition(high, low);
    }
    if (status > 0)
    {
        status = GetRegisterSync(sync);
    }
    if (status <= 0)
    {
        return status;
    }
    unsigned code = 0;
    switch (mode)
    {
    case VLK4_FrameBufferVideoMode_Disable:
        code = cModeDisable;
        break;
    case VLK4_FrameBufferVideoMode_Capture:
        code = cModeCapture;
        break;
    case VLK4_FrameBufferVideoMode_Display:
        code = cModeDisplay;
        break;
    default:
        // An unknown mode is refused before anything has been written.
        return EKV_STATUS_UNSUPPORTED;
    }
    // The mode goes first because the three setters below read it back from the register to choose
    // their offsets.
    status = WriteField(cControl, code, cModeMask, 0);
    if (status > 0)
    {
        status = SetVideoField1Position(pixel1, line1);
    }
    if (status > 0)
    {
        status = SetVideoField2Position(pixel2, line2);
    }
    if (status > 0)
    {
        status = SetTransportFIDTransition(high, low);
    }
    if (status > 0 && mode == VLK4_FrameBufferVideoMode_Capture)
    {
        // The new mode takes effect at once; the channel then returns to the sync it had.
        status = SetRegisterSync(VLK4_RegisterSync_Immediate);
        if (status > 0)
        {
            status = SetRegisterSync(sync);
        }
    }
    return status > 0 ? EKV_STATUS_SUCCESS : status;
}

EKVStatus VLK4FrameBufferBaseWidget::GetVideoMode(VLK4FrameBufferVideoMode& mode)
{
    unsigned code = 0;
    const EKVStatus status = ReadField(cControl, code, cModeMask, 0);
    // The mode is left alone on a failure, so callers check the status before they use it.
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    switch (code)
    {
    case cModeDisplay:
        mode = VLK4_FrameBufferVideoMode_Display;
        return EKV_STATUS_SUCCESS;
    case cModeCapture:
        mode = VLK4_FrameBufferVideoMode_Capture;
        return EKV_STATUS_SUCCESS;
    case cModeDisable:
        mode = VLK4_FrameBufferVideoMode_Disable;
        return EKV_STATUS_SUCCESS;
    default:
        // This is code 3. The offset lookups pass the status on, so the methods built on them do
        // not go ahead with a guessed mode.
        return EKV_STATUS_UNSUPPORTED;
    }
}

// The amount to add to a logical line before it is stored. The mode is read from the hardware on
// each call, so the result is right even directly after the mode was written.
EKVStatus VLK4FrameBufferBaseWidget::GetLineOffset(int32_t& offset)
{
    VLK4FrameBufferVideoMode mode = VLK4_FrameBufferVideoMode_Unknown;
    const EKVStatus status = GetVideoMode(mode);
    if (status <= 0)
    {
        return status;
    }
    // A standard beyond the tables uses entry 0 rather than reading past their end.
    const uint32_t standard =
        mVideoStandard < cVLK4VideoStandardCount ? static_cast<uint32_t>(mVideoStandard) : 0u;
    // A disabled channel takes the display offsets, since only capture has a table of its own.
    offset = mode == VLK4_FrameBufferVideoMode_Capture ? mCaptureLineOffsets[standard]
                                                       : mDisplayLineOffsets[standard];
    return EKV_STATUS_SUCCESS;
}

// Chooses as GetLineOffset does, but from the tables for the field-ID transitions, which may be
// shifted by another amount than the image lines.
EKVStatus VLK4FrameBufferBaseWidget::GetFieldIDOffset(int32_t& offset)
{
    VLK4FrameBufferVideoMode mode = VLK4_FrameBufferVideoMode_Unknown;
    const EKVStatus status = GetVideoMode(mode);
    if (status <= 0)
    {
        return status;
    }
    const uint32_t standard =
        mVideoStandard < cVLK4VideoStandardCount ? static_cast<uint32_t>(mVideoStandard) : 0u;
    offset = mode == VLK4_FrameBufferVideoMode_Capture ? mCaptureFieldIDOffsets[standard]
                                                       : mDisplayFieldIDOffsets[standard];
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4FrameBufferBaseWidget::SetFieldPosition(unsigned int word, unsigned int pixel,
                                                      unsigned int line)
{
    int32_t offset = 0;
    // The offset is fetched first, so nothing is written when the mode cannot be read.
    EKVStatus status = GetLineOffset(offset);
    if (status <= 0)
    {
        return status;
    }
    status = WriteField(word, pixel, cLow, 0);
    if (status <= 0)
    {
        return status;
    }
    // Only the line is shifted; the pixel in the lower half was stored as given.
    return WriteField(word, ClampedLine(line, offset), cHigh, 16);
}

EKVStatus VLK4FrameBufferBaseWidget::GetFieldPosition(unsigned int word, unsigned int& pixel,
                                                      unsigned int& line)
{
    int32_t offset = 0;
    EKVStatus status = GetLineOffset(offset);
    if (status <= 0)
    {
        return status;
    }
    unsigned readPixel = 0;
    unsigned readLine = 0;
    status = ReadField(word, readPixel, cLow, 0);
    if (status > 0)
    {
        status = ReadField(word, readLine, cHigh, 16);
    }
    if (status <= 0)
    {
        return status;
    }
    pixel = readPixel;
    line = ClampedLine(readLine, -static_cast<int64_t>(offset));
    return status;
}

EKVStatus VLK4FrameBufferBaseWidget::SetVideoField1Position(unsigned int pixel, unsigned int line)
{
    return SetFieldPosition(cROIField1Offset, pixel, line);
}

EKVStatus VLK4FrameBufferBaseWidget::GetVideoField1Position(unsigned int& pixel, unsigned int& line)
{
    return GetFieldPosition(cROIField1Offset, pixel, line);
}

EKVStatus VLK4FrameBufferBaseWidget::SetVideoField2Position(unsigned int pixel, unsigned int line)
{
    return SetFieldPosition(cROIField2Offset, pixel, line);
}

EKVStatus VLK4FrameBufferBaseWidget::GetVideoField2Position(unsigned int& pixel, unsigned int& line)
{
    return GetFieldPosition(cROIField2Offset, pixel, line);
}

EKVStatus VLK4FrameBufferBaseWidget::SetTransportFIDTransition(unsigned int high, unsigned int low)
{
    int32_t offset = 0;
    const EKVStatus status = GetFieldIDOffset(offset);
    if (status <= 0)
    {
        return status;
    }
    // The moved lines wrap at the total of the standard set by the last preset, not at the value
    // in the total lines register.
    const uint32_t total = VLK4VideoStandardInfo::GetTotalHeight(mVideoStandard);
    // The high transition goes into the lower half of the word and the low one into the upper
    // half; the names tell the transitions apart, not the halves.
    return SetPair(cVideoFID, MoveTransitionLine(high, offset, total),
                   MoveTransitionLine(low, offset, total));
}

EKVStatus VLK4FrameBufferBaseWidget::GetTransportFIDTransition(unsigned int& high, unsigned int& low)
{
    int32_t offset = 0;
    EKVStatus status = GetFieldIDOffset(offset);
    if (status <= 0)
    {
        return status;
    }
    unsigned storedHigh = 0;
    unsigned storedLow = 0;
    status = GetPair(cVideoFID, storedHigh, storedLow);
    if (status <= 0)
    {
        return status;
    }
    const uint32_t total = VLK4VideoStandardInfo::GetTotalHeight(mVideoStandard);
    high = MoveTransitionLine(storedHigh, -offset, total);
    low = MoveTransitionLine(storedLow, -offset, total);
    return status;
}

// Pairs of 16-bit halves.

EKVStatus VLK4FrameBufferBaseWidget::SetPair(unsigned int word, unsigned int low, unsigned int high)
{
    // The halves are written separately, lower half first. If the second write fails, the word
    // holds the new lower and the old upper value.
    const EKVStatus status = WriteField(word, low, cLow, 0);
    if (status <= 0)
    {
        return status;
    }
    return WriteField(word, high, cHigh, 16);
}

EKVStatus VLK4FrameBufferBaseWidget::GetPair(unsigned int word, unsigned int& low, unsigned int& high)
{
    unsigned first = 0;
    unsigned second = 0;
    EKVStatus status = ReadField(word, first, cLow, 0);
    if (status > 0)
    {
        status = ReadField(word, second, cHigh, 16);
    }
    // Both values are handed over or neither, so a caller never gets half of a new pair.
    if (status > 0)
    {
        low = first;
        high = second;
    }
    return status;
}

EKVStatus VLK4FrameBufferBaseWidget::SetTransportWidth(unsigned int active, unsigned int total)
{
    // The active width sits in the lower half and the total width, blanking included, in the upper
    // one.
    return SetPair(cVideoH, active, total);
}

EKVStatus VLK4FrameBufferBaseWidget::GetTransportWidth(unsigned int& active, unsigned int& total)
{
    return GetPair(cVideoH, active, total);
}

EKVStatus VLK4FrameBufferBaseWidget::SetTransportField1Active(unsigned int start, unsigned int end)
{
    // The start line is in the lower half and the end line in the upper, as in the word of field
    // 2. No mode offset is applied to these lines, so SetVideoMode need not rewrite them.
    return SetPair(cField1Active, start, end);
}

EKVStatus VLK4FrameBufferBaseWidget::GetTransportField1Active(unsigned int& start, unsigned int& end)
{
    return GetPair(cField1Active, start, end);
}

EKVStatus VLK4FrameBufferBaseWidget::SetTransportField2Active(unsigned int start, unsigned int end)
{
    return SetPair(cField2Active, start, end);
}

EKVStatus VLK4FrameBufferBaseWidget::GetTransportField2Active(unsigned int& start, unsigned int& end)
{
    return GetPair(cField2Active, start, end);
}

EKVStatus VLK4FrameBufferBaseWidget::SetVideoFill(unsigned int blue, unsigned int green, unsigned int red,
                                                  unsigned int alpha)
{
    // The four components take two words, blue and green in the first, red and alpha in the
    // second, each with 16 bits.
    const EKVStatus status = SetPair(cVideoFillA, blue, green);
    if (status <= 0)
    {
        return status;
    }
    return SetPair(cVideoFillB, red, alpha);
}

EKVStatus VLK4FrameBufferBaseWidget::GetVideoFill(unsigned int& blue, unsigned int& green, unsigned int& red,
                                                  unsigned int& alpha)
{
    const EKVStatus status = GetPair(cVideoFillA, blue, green);
    if (status <= 0)
    {
        return status;
    }
    // Blue and green have already been handed over when this second read fails, so the status has
    // to be checked before any of the four is used.
    return GetPair(cVideoFillB, red, alpha);
}

EKVStatus VLK4FrameBufferBaseWidget::SetSMPTEFramePulse(unsigned int line, unsigned int pixel)
{
    // The line is the upper half here, so it is written first with the upper mask.
    const EKVStatus status = WriteField(cSMPTEFramePulse, line, cHigh, 16);
    if (status <= 0)
    {
        return status;
    }
    return WriteField(cSMPTEFramePulse, pixel, cLow, 0);
}

EKVStatus VLK4FrameBufferBaseWidget::GetSMPTEFramePulse(unsigned int& line, unsigned int& pixel)
{
    // GetPair takes the lower half first, hence the pixel before the line.
    return GetPair(cSMPTEFramePulse, pixel, line);
}

// Single fields.

EKVStatus VLK4FrameBufferBaseWidget::SetPixelSkipCount(unsigned int count)
{
    return WriteField(cPixelSkip, count, cLow, 0);
}

EKVStatus VLK4FrameBufferBaseWidget::GetPixelSkipCount(unsigned int& count)
{
    return ReadField(cPixelSkip, count, cLow, 0);
}

EKVStatus VLK4FrameBufferBaseWidget::SetPixelCaptureConvert(VLK4FrameBufferPixelCaptureConvert convert)
{
    unsigned code = 0;
    if (!TwoValueCode(convert, code))
    {
        return EKV_STATUS_UNSUPPORTED;
    }
    // Capture and display conversion share this one bit, so setting either also changes what the
    // getter of the other returns.
    return WriteField(cControl, code, cConvertMask, 5);
}

EKVStatus VLK4FrameBufferBaseWidget::GetPixelCaptureConvert(VLK4FrameBufferPixelCaptureConvert& convert)
{
    unsigned code = 0;
    const EKVStatus status = ReadField(cControl, code, cConvertMask, 5);
    if (status > 0)
    {
        // A one-bit field reads as 0 or 1, so the result is always one of the two values that the
        // setter accepts.
        convert = static_cast<VLK4FrameBufferPixelCaptureConvert>(code + 1);
    }
    return status;
}

EKVStatus VLK4FrameBufferBaseWidget::SetPixelDisplayConvert(VLK4FrameBufferPixelDisplayConvert convert)
{
    unsigned code = 0;
    if (!TwoValueCode(convert, code))
    {
        return EKV_STATUS_UNSUPPORTED;
    }
    // This is the same bit that SetPixelCaptureConvert writes; the last of the two calls counts.
    return WriteField(cControl, code, cConvertMask, 5);
}

EKVStatus VLK4FrameBufferBaseWidget::GetPixelDisplayConvert(VLK4FrameBufferPixelDisplayConvert& convert)
{
    unsigned code = 0;
    const EKVStatus status = ReadField(cControl, code, cConvertMask, 5);
    if (status > 0)
    {
        convert = static_cast<VLK4FrameBufferPixelDisplayConvert>(code + 1);
    }
    return status;
}

EKVStatus VLK4FrameBufferBaseWidget::SetPixelDisplayDither(VLK4FrameBufferPixelDisplayDither dither)
{
    unsigned code = 0;
    if (!TwoValueCode(dither, code))
    {
        return EKV_STATUS_UNSUPPORTED;
    }
    // The bit lies in the control word next to the mode and the pixel format; the mask keeps the
    // write to this bit alone.
    return WriteField(cControl, code, cDitherMask, 4);
}

EKVStatus VLK4FrameBufferBaseWidget::GetPixelDisplayDither(VLK4FrameBufferPixelDisplayDither& dither)
{
    unsigned code = 0;
    const EKVStatus status = ReadField(cControl, code, cDitherMask, 4);
    if (status > 0)
    {
        dither = static_cast<VLK4FrameBufferPixelDisplayDither>(code + 1);
    }
    return status;
}

EKVStatus VLK4FrameBufferBaseWidget::SetPixelDisplayDouble(VLK4FrameBufferPixelDisplayDouble pixelDouble)
{
    unsigned code = 0;
    if (!TwoValueCode(pixelDouble, code))
    {
        return EKV_STATUS_UNSUPPORTED;
    }
    return WriteField(cControl, code, cDoubleMask, 2);
}

EKVStatus VLK4FrameBufferBaseWidget::GetPixelDisplayDouble(VLK4FrameBufferPixelDisplayDouble& pixelDouble)
{
    unsigned code = 0;
    const EKVStatus status = ReadField(cControl, code, cDoubleMask, 2);
    if (status > 0)
    {
        pixelDouble = static_cast<VLK4FrameBufferPixelDisplayDouble>(code + 1);
    }
    return status;
}

EKVStatus VLK4FrameBufferBaseWidget::SetROIAlpha(unsigned int alpha)
{
    return WriteField(cROIFillAlpha, alpha, cLow, 0);
}

EKVStatus VLK4FrameBufferBaseWidget::GetROIAlpha(unsigned int& alpha)
{
    return ReadField(cROIFillAlpha, alpha, cLow, 0);
}

EKVStatus VLK4FrameBufferBaseWidget::SetPixelCaptureFill(unsigned int fill)
{
    // The value goes in as the raw bit, 0 or 1, without the step from 1 and 2 that the
    // neighbouring settings use.
    return WriteField(cControl, fill, cFillBitMask, 3);
}

EKVStatus VLK4FrameBufferBaseWidget::GetPixelCaptureFill(unsigned int& fill)
{
    return ReadField(cControl, fill, cFillBitMask, 3);
}

EKVStatus VLK4FrameBufferBaseWidget::SetRegisterSync(VLK4RegisterSync sync)
{
    unsigned code = 0;
    switch (sync)
    {
    case VLK4_RegisterSync_Field:
        code = 1;
        break;
    case VLK4_RegisterSync_Immediate:
        code = 2;
        break;
    case VLK4_RegisterSync_External:
        code = 3;
        break;
    default:
        // Frame has no case of its own and takes code 0, and so does None or any other value.
        // Setting None is therefore the same to the hardware as setting Frame.
        code = 0;
        break;
    }
    const EKVStatus status = WriteField(cControl, code, cRegSyncMask, 20);
    return status > 0 ? EKV_STATUS_SUCCESS : status;
}

EKVStatus VLK4FrameBufferBaseWidget::GetRegisterSync(VLK4RegisterSync& sync)
{
    unsigned code = 0;
    const EKVStatus status = ReadField(cControl, code, cRegSyncMask, 20);
    if (status <= 0)
    {
        // Unlike most getters here, this one replaces the caller's value on failure too, with
        // None.
        sync = VLK4_RegisterSync_None;
        return status;
    }
    // The codes follow the order of the enumeration, one lower than its values, so the two have to
    // stay in step. Code 0 is read as the value 1, never as None.
    sync = code <= 3 ? static_cast<VLK4RegisterSync>(code + 1) : VLK4_RegisterSync_None;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4FrameBufferBaseWidget::SetTotalLines(unsigned int lines)
{
    return WriteField(cVTotal, lines, cAllBits, 0);
}

EKVStatus VLK4FrameBufferBaseWidget::GetTotalLines(unsigned int& lines)
{
    return ReadField(cVTotal, lines, cAllBits, 0);
}

EKVStatus VLK4FrameBufferBaseWidget::SetPixelType(VLK4PixelFormat format)
{
    // The range is tested before the table is indexed. A negative entry marks a pixel format that
    // the hardware has no code for; nothing is written then.
    if (format >= cVLK4PixelFormatCount || VLK4FrameBufferTables::cPixelTypeCodes[format] < 0)
    {
        return EKV_STATUS_UNSUPPORTED;
    }
    return WriteField(cControl, static_cast<unsigned>(VLK4FrameBufferTables::cPixelTypeCodes[format]),
                      cPixelFormatMask, 8);
}

EKVStatus VLK4FrameBufferBaseWidget::GetPixelType(VLK4PixelFormat& format)
{
    unsigned code = 0;
    const EKVStatus status = ReadField(cControl, code, cPixelFormatMask, 8);
    if (status <= 0)
    {
        return status;
    }
    // The table is searched backwards from code to format. If two formats had the same code, the
    // lower one would be returned, so a format does not have to come back as it was set.
    for (uint32_t p = 0; p < cVLK4PixelFormatCount; p++)
    {
        if (VLK4FrameBufferTables::cPixelTypeCodes[p] == static_cast<int32_t>(code))
        {
            format = static_cast<VLK4PixelFormat>(p);
            return status;
        }
    }
    // No format has this code; the caller's variable has not been touched.
    return EKV_STATUS_UNSUPPORTED;
}

EKVStatus VLK4FrameBufferBaseWidget::SetProgressive(bool progressive)
{
    return WriteField(cControl, progressive ? 1 : 0, cProgressiveMask, 6);
}

EKVStatus VLK4FrameBufferBaseWidget::IsProgressive(bool& progressive)
{
    unsigned word = 0;
    // The whole word is read without a shift, so the bit is tested in its place by the mask.
    const EKVStatus status = ReadField(cControl, word, cAllBits, 0);
    if (status > 0)
    {
        progressive = (word & cProgressiveMask) != 0;
    }
    return status;
}

EKVStatus VLK4FrameBufferBaseWidget::SetFrameField1Address(unsigned int address)
{
    // Writes the register alone. The buffer number in the record does not follow, which is why
    // UpdateFrameBufferNumber sets addresses and record together.
    return WriteField(cROIField1StartAddress, address, cAllBits, 0);
}

EKVStatus VLK4FrameBufferBaseWidget::GetFrameField1Address(unsigned int& address)
{
    return ReadField(cROIField1StartAddress, address, cAllBits, 0);
}

EKVStatus VLK4FrameBufferBaseWidget::SetFrameField2Address(unsigned int address)
{
    return WriteField(cROIField2StartAddress, address, cAllBits, 0);
}

EKVStatus VLK4FrameBufferBaseWidget::GetFrameField2Address(unsigned int& address)
{
    return ReadField(cROIField2StartAddress, address, cAllBits, 0);
}

// Sets two values from one width: the bytes of a line, in the upper half of the pitch word, and
// the pixels of a line, in the lower half of the size word. Both depend on the formats in the
// record, so those have to be set before the call.
EKVStatus VLK4FrameBufferBaseWidget::SetFrameWidth(unsigned int width)
{
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    VLK4PixelFormat pixelFormat = VLK4_PixelFormat_Unknown;
    EKVStatus status = mConfiguration.GetVideoFormat(format);
    if (status > 0)
    {
        status = mConfiguration.GetPixelFormat(pixelFormat);
    }
    if (status <= 0)
    {
        return status;
    }
    // In this mode the pixel count is stored exactly as given, and only the byte count is rounded
    // up.
    if (mPixelAccurateROI)
    {
        const uint64_t pixels = VLK4PixelFormatInfo::GetPixelsPerCadenceWidth(pixelFormat);
        if (pixels == 0)
        {
            // Nothing to size the line by.
            return EKV_STATUS_UNSUPPORTED;
        }
        // Pixels come in groups that fill a fixed number of bytes, and a started byte counts as a
        // whole one. With 6 pixels in 16 bytes, 1280 pixels need 20480 / 6, rounded up to 3414
        // bytes. The product is formed in 64 bits so that it cannot overflow.
        const uint64_t bytes =
            (static_cast<uint64_t>(width) * VLK4PixelFormatInfo::GetBytesPerCadenceWidth(pixelFormat) +
             pixels - 1) /
            pixels;
        status = WriteField(cLinePitch, static_cast<unsigned>(bytes), cHigh, 16);
        if (status <= 0)
        {
            return status;
        }
        status = WriteField(cROISize, width, cLow, 0);
        return status > 0 ? EKV_STATUS_SUCCESS : status;
    }
    const VLK4BayerFormat bayer = VLK4BayerFormatInfo::GetBayerFormat(format);
    // Without the exact mode the line is first turned into bytes for the pixel format, and the
    // pixel count is later derived from these bytes, so the two registers agree with each other.
    const uint32_t roundedBytes = VLK4PixelFormatInfo::ConvertPixelsToBytesWidth(pixelFormat, width);
    uint32_t bytes = roundedBytes;
    const uint32_t components = VLK4PixelFormatInfo::GetComponentsPerPixel(pixelFormat);
    // For a Bayer format the line's bytes are divided by the number of components, for example
    // 12288 by 3 to 4096. Counts of 0 and 1 are left out: one would divide by zero, the other
    // changes nothing.
    if (bayer != 0 && components >= 2)
    {
        bytes /= components;
    }
    status = WriteField(cLinePitch, bytes, cHigh, 16);
    if (status <= 0)
    {
        return status;
    }
    // This uses the undivided byte count; the one reduced for Bayer above would give too few
    // pixels.
    uint32_t pixels = VLK4PixelFormatInfo::ConvertBytesToPixelsWidth(pixelFormat, roundedBytes);
    if (bayer != 0)
    {
        const uint32_t perClock = VLK4BayerFormatInfo::GetPixelsPerClock(bayer);
        // The register is given the width divided by the pixels per clock for Bayer formats, so
        // 4096 pixels at 2 per clock are stored as 2048. The test also keeps a count of 0 from
        // being a divisor.
        if (perClock >= 2)
        {
            pixels /= perClock;
        }
    }
    status = WriteField(cROISize, pixels, cLow, 0);
    return status > 0 ? EKV_STATUS_SUCCESS : status;
}

// Stores both values as the caller worked them out, without regard to the formats or to the exact
// mode.
EKVStatus VLK4FrameBufferBaseWidget::SetFrameWidth(unsigned int width, unsigned int bytes)
{
    const EKVStatus status = WriteField(cROISize, width, cLow, 0);
    if (status <= 0)
    {
        return status;
    }
    return WriteField(cLinePitch, bytes, cHigh, 16);
}

EKVStatus VLK4FrameBufferBaseWidget::GetFrameWidth(unsigned int& width)
{
    // This is the stored count. It can differ from the width passed to SetFrameWidth, which may
    // have rounded it or divided it for a Bayer format.
    return ReadField(cROISize, width, cLow, 0);
}

EKVStatus VLK4FrameBufferBaseWidget::GetFrameWidthSize(unsigned int& bytes)
{
    return ReadField(cLinePitch, bytes, cHigh, 16);
}

EKVStatus VLK4FrameBufferBaseWidget::SetFrameHeight(unsigned int height)
{
    // Shares its word with the width, in the other half, so either can be changed alone.
    return WriteField(cROISize, height, cHigh, 16);
}

EKVStatus VLK4FrameBufferBaseWidget::GetFrameHeight(unsigned int& height)
{
    return ReadField(cROISize, height, cHigh, 16);
}

EKVStatus VLK4FrameBufferBaseWidget::SetFramePitch(int pitch)
{
    // The pitch has the lower half of the word whose upper half is the byte count of a line; the
    // mask lets SetFrameWidth and this method run in either order.
    return WriteField(cLinePitch, static_cast<unsigned>(pitch), cLow, 0);
}

EKVStatus VLK4FrameBufferBaseWidget::GetFramePitch(int& pitch)
{
    unsigned value = 0;
    const EKVStatus status = ReadField(cLinePitch, value, cLow, 0);
    if (status > 0)
    {
        pitch = static_cast<int>(value);
    }
    return status;
}

EKVStatus VLK4FrameBufferBaseWidget::SetTransportPixelRate(VLK4PixelRate rate)
{
    // The range is tested before the table is indexed, and -1 marks a rate without a code. For
    // example rate 3 is written as code 1, while rate 2 is refused.
    if (rate >= cVLK4PixelRateCount || cPixelClockCodes[rate] < 0)
    {
        return EKV_STATUS_UNSUPPORTED;
    }
    return WriteField(cControl, static_cast<unsigned>(cPixelClockCodes[rate]), cPixelClockMask, 16);
}

EKVStatus VLK4FrameBufferBaseWidget::GetTransportPixelRate(VLK4PixelRate& rate)
{
    unsigned code = 0;
    const EKVStatus status = ReadField(cControl, code, cPixelClockMask, 16);
    if (status <= 0)
    {
        return status;
    }
    // The codes in the table differ, so a match is unique. The entries of -1 cannot match, as the
    // three-bit field reads 0 to 7, and the codes 5 to 7 end in the unsupported status below.
    for (uint32_t r = 0; r < cVLK4PixelRateCount; r++)
    {
        if (cPixelClockCodes[r] == static_cast<int32_t>(code))
        {
            rate = static_cast<VLK4PixelRate>(r);
            return status;
        }
    }
    return EKV_STATUS_UNSUPPORTED;
}

EKVStatus VLK4FrameBufferBaseWidget::SetTimingOffset(unsigned int offset)
{
    return WriteField(cTimingPreset, offset, cTimingOffsetMask, 0);
}

EKVStatus VLK4FrameBufferBaseWidget::GetTimingOffset(unsigned int& offset)
{
    return ReadField(cTimingPreset, offset, cTimingOffsetMask, 0);
}

// Video source.

EKVStatus VLK4FrameBufferBaseWidget::SetVideoSource(VLK4VideoSource source)
{
    if (mpVideoSourceMap == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    uint32_t code = 0;
    // The code of a source depends on the bus that this channel belongs to. A source that cannot
    // be mapped leaves the register as it is.
    const EKVStatus status = mpVideoSourceMap->MapVideoSource(source, mBus, code);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    return WriteField(cInputSelect, code, cAllBits, 0);
}

EKVStatus VLK4FrameBufferBaseWidget::GetVideoSource(VLK4VideoSource& source)
{
    if (mpVideoSourceMap == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    unsigned code = 0;
    const EKVStatus status = ReadField(cInputSelect, code, cAllBits, 0);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    // The way back needs no bus: the code from the register is enough for the map to name the
    // source.
    return mpVideoSourceMap->MapVideoSource(code, source);
}

// The configuration's fields.

EKVStatus VLK4FrameBufferBaseWidget::SetVideoFormat(VLK4VideoFormat format)
{
    // This and the setters after it, up to the buffer number, change only the record in memory.
    // WritePreset, SaveConfiguration or another method that saves has to follow, and ReadPreset
    // discards what was not saved.
    return mConfiguration.SetVideoFormat(format);
}

EKVStatus VLK4FrameBufferBaseWidget::GetVideoFormat(VLK4VideoFormat& format)
{
    return mConfiguration.GetVideoFormat(format);
}

EKVStatus VLK4FrameBufferBaseWidget::SetPixelFormat(VLK4PixelFormat format)
{
    return mConfiguration.SetPixelFormat(format);
}

EKVStatus VLK4FrameBufferBaseWidget::GetPixelFormat(VLK4PixelFormat& format)
{
    return mConfiguration.GetPixelFormat(format);
}

EKVStatus VLK4FrameBufferBaseWidget::SetFrameFormat(VLK4FrameFormat format)
{
    return mConfiguration.SetFrameFormat(format);
}

EKVStatus VLK4FrameBufferBaseWidget::GetFrameFormat(VLK4FrameFormat& format)
{
    return mConfiguration.GetFrameFormat(format);
}

EKVStatus VLK4FrameBufferBaseWidget::SetFieldFormat(VLK4FieldFormat format)
{
    return mConfiguration.SetFieldFormat(format);
}

EKVStatus VLK4FrameBufferBaseWidget::GetFieldFormat(VLK4FieldFormat& format)
{
    return mConfiguration.GetFieldFormat(format);
}

EKVStatus VLK4FrameBufferBaseWidget::SetVideoChannel(VLK4VideoChannel channel)
{
    return mConfiguration.SetVideoChannel(channel);
}

EKVStatus VLK4FrameBufferBaseWidget::GetVideoChannel(VLK4VideoChannel& channel)
{
    return mConfiguration.GetVideoChannel(channel);
}

EKVStatus VLK4FrameBufferBaseWidget::SetFrameBufferBaseAddress(unsigned int address)
{
    return mConfiguration.SetFrameBufferBaseAddress(address);
}

EKVStatus VLK4FrameBufferBaseWidget::GetFrameBufferBaseAddress(unsigned int& address)
{
    uint32_t value = 0;
    const EKVStatus status = mConfiguration.GetFrameBufferBaseAddress(value);
    // The value is assigned whatever the status, so the caller's variable is overwritten on a
    // failure too.
    address = value;
    return status;
}

EKVStatus VLK4FrameBufferBaseWidget::SetFrameBufferSize(unsigned int size)
{
    return mConfiguration.SetFrameBufferSize(size);
}

EKVStatus VLK4FrameBufferBaseWidget::GetFrameBufferSize(unsigned int& size)
{
    uint32_t value = 0;
    const EKVStatus status = mConfiguration.GetFrameBufferSize(value);
    size = value;
    return status;
}

EKVStatus VLK4FrameBufferBaseWidget::SetFrameBufferNumber(unsigned int number)
{
    // The field addresses do not move with this; UpdateFrameBufferNumber is the method that also
    // switches the hardware.
    return mConfiguration.SetFrameBufferNumber(number);
}

EKVStatus VLK4FrameBufferBaseWidget::GetFrameBufferNumber(unsigned int& number)
{
    uint32_t value = 0;
    const EKVStatus status = mConfiguration.GetFrameBufferNumber(value);
    number = value;
    return status;
}

// Video track.

EKVStatus VLK4FrameBufferBaseWidget::GetSequenceNumTasks(unsigned int& count)
{
    // The two field addresses and the frame number, matching the three entries that
    // FillSequenceTasks writes. The caller's array needs room for all of them.
    count = 3;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4FrameBufferBaseWidget::GetSequencePipelineDepth(unsigned int depth, unsigned int& channelDepth)
{
    // The field addresses take effect at the frame after they are written.
    channelDepth = depth + 1;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4FrameBufferBaseWidget::PrepareSequence(bool capture, bool take)
{
    // The mode and the sync are read even when nothing is to be changed, so a channel whose
    // registers do not answer is reported before the sequence starts.
    VLK4FrameBufferVideoMode mode = VLK4_FrameBufferVideoMode_Unknown;
    EKVStatus status = GetVideoMode(mode);
    if (status <= 0)
    {
        return status;
    }
    VLK4RegisterSync sync = VLK4_RegisterSync_None;
    status = GetRegisterSync(sync);
    // Without take this ends as a check only: the channel keeps its mode and its sync.
    if (status <= 0 || !take)
    {
        return status;
    }
    // The mode goes before the sync, because for capture SetVideoMode switches to immediate sync
    // and then restores the old one, which would undo a frame sync set earlier.
    status = SetVideoMode(capture ? VLK4_FrameBufferVideoMode_Capture : VLK4_FrameBufferVideoMode_Display);
    if (status <= 0)
    {
        return status;
    }
    // With frame sync the addresses written during a frame are taken over together at a frame
    // boundary, so the two fields do not come from different buffers.
    return SetRegisterSync(VLK4_RegisterSync_Frame);
}

EKVStatus VLK4FrameBufferBaseWidget::ReleaseSequence(bool, bool take)
{
    // PrepareSequence changed nothing without take, so there is nothing to undo.
    if (!take)
    {
        return EKV_STATUS_SUCCESS;
    }
    VLK4FrameBufferVideoMode mode = VLK4_FrameBufferVideoMode_Unknown;
    const EKVStatus status = GetVideoMode(mode);
    // A display is left running and goes on showing its last buffer; only a capture is stopped,
    // since it would go on writing into memory.
    if (status <= 0 || mode != VLK4_FrameBufferVideoMode_Capture)
    {
        return status;
    }
    return SetVideoMode(VLK4_FrameBufferVideoMode_Disable);
}

EKVStatus VLK4FrameBufferBaseWidget::FillSequenceTasks(unsigned int frame, unsigned int stage,
                                                       unsigned int field1, unsigned int field2,
                                                       _VLK4RegSequenceTask* tasks)
{
    const unsigned base = static_cast<unsigned>(mRegisterOffset);
    // The third register is virtual: it is the word of the record that holds the buffer number.
    // Writing it along with the addresses keeps the saved record in step with the buffer in use
    // while the sequence runs.
    const uint32_t registers[3] = {base + cROIField1StartAddress, base + cROIField2StartAddress,
                                   static_cast<unsigned>(mVirtualRegisterOffset) +
                                       mConfiguration.GetFrameNumberRegOffset()};
    // The order has to match that of the registers above, since both arrays are read with the same
    // index.
    const uint32_t values[3] = {field1, field2, frame};
    for (int i = 0; i < 3; i++)
    {
        _VLK4RegSequenceTask& task = tasks[i];
        task.flags = 1;
        task.stateMask = cAllBits;
        task.phaseMask = cAllBits;
        task.stage = static_cast<int32_t>(stage + 1);
        task.registerNumber = registers[i];
        task.value = values[i];
        // Each task replaces its whole register, as the addresses and the frame number fill a full
        // word.
        task.mask = cAllBits;
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4FrameBufferBaseWidget::WriteSequenceTasks(unsigned int frame, unsigned int stage,
                                                        unsigned int& address, unsigned int& size,
                                                        _VLK4RegSequenceTask* tasks)
{
    // Tested before the calculation, so a call without an array does not change the buffer number
    // in the record.
    if (tasks == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    // This also makes frame the buffer number in memory. It is not saved here; the third task
    // brings it to the virtual registers when it runs.
    EKVStatus status = ComputeFrameBufferAddress(frame, address, size);
    unsigned field1 = 0;
    unsigned field2 = 0;
    if (status > 0)
    {
        status = mConfiguration.GetChannelField1Offset(field1);
    }
    if (status > 0)
    {
        status = mConfiguration.GetChannelField2Offset(field2);
    }
    if (status <= 0)
    {
        return status;
    }
    // The caller gets the start of the buffer and its size, while the tasks carry that start with
    // the offset of each field added. No register is written by this call.
    return FillSequenceTasks(frame, stage, address + field1, address + field2, tasks);
}
