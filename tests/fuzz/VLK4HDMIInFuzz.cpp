// The HDMI input block over arbitrary receiver register files: the first 256 bytes of the input are the
// chip's registers behind port A, the next 256 those behind port B, the next 12 the FPGA's measurement words
// 9 to 11 (little-endian; missing bytes read 0), and the bytes after them pick how often the block polls and
// the arguments of the register dumps. Each input runs PeriodicUpdate and every getter on a Kelpo's block
// over a register transport that plays the block's two I2C masters. Nothing may divide by zero, read out of
// bounds or report a frequency that is not finite with success.

#include "vlk4/device/VLK4BaseIO.h"
#include "vlk4/device/VLK4DeviceControl.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4DeviceMessage.h"
#include "vlk4/widgets/VLK4HDMIInWidget.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>

namespace
{

// The Kelpo's table places the block here.
constexpr uint32_t kBlock = 1024;
constexpr uint32_t kPortB = kBlock + 16;
constexpr uint32_t kSetUp = 0x10000;
constexpr uint32_t kEndOfRun = 0xFF;

// One I2C master over a chip's register file: a control word with the set-up bit clear is a read cycle
// that latches the byte, a data byte written while it is set is a write cycle. Never busy.
struct Master
{
    uint8_t* chip;
    uint32_t control = 0;
    uint8_t latched = 0;

    void WriteControl(uint32_t value)
    {
        control = value & 0x101FFFF;
        const uint32_t sub = control & 0xFF;
        if ((control & kSetUp) == 0 && sub != kEndOfRun)
        {
            latched = chip[sub];
        }
    }
    void WriteData(uint32_t value)
    {
        if ((control & kSetUp) != 0)
        {
            chip[control & 0xFF] = static_cast<uint8_t>(value);
        }
    }
};

class ReceiverIO : public VLK4BaseIO
{
public:
    ReceiverIO(uint8_t* portA, uint8_t* portB, const uint32_t* words) : mA{portA}, mB{portB}
    {
        mRegisters[kBlock + 9] = words[0];
        mRegisters[kBlock + 10] = words[1];
        mRegisters[kBlock + 11] = words[2];
    }

    EKVStatus SendVLK4Message(_VLK4MessageHeader* message) override
    {
        if (message->type != VLK4_MessageType_RegisterIO)
        {
            return EKV_STATUS_FAILED;
        }
        auto* io = reinterpret_cast<_VLK4RegisterIOMessage*>(message);
        const uint32_t reg = static_cast<uint32_t>(io->registerNumber);
        const uint32_t mask = io->mask == 0 ? 0xFFFFFFFFu : static_cast<uint32_t>(io->mask);
        const uint32_t shift = io->shift == 0xFFFFFFFF ? static_cast<uint32_t>(std::countr_zero(mask))
                                                       : static_cast<uint32_t>(io->shift);
        message->status = EKV_STATUS_SUCCESS;
        if ((message->flags & 1) != 0)
        {
            const uint32_t value = static_cast<uint32_t>(io->value) << shift;
            Write(reg, (Read(reg) & ~mask) | (value & mask));
        }
        else
        {
            io->value = (Read(reg) & mask) >> shift;
        }
        return EKV_STATUS_SUCCESS;
    }

private:
    uint32_t Read(uint32_t reg)
    {
        if (reg == kBlock || reg == kPortB)
        {
            return (reg == kBlock ? mA : mB).control;
        }
        if (reg == kBlock + 1 || reg == kPortB + 1)
        {
            return static_cast<uint32_t>((reg == kBlock + 1 ? mA : mB).latched) << 8;
        }
        return mRegisters[reg];
    }

    void Write(uint32_t reg, uint32_t value)
    {
        if (reg == kBlock || reg == kPortB)
        {
            (reg == kBlock ? mA : mB).WriteControl(value);
        }
        else if (reg == kBlock + 1 || reg == kPortB + 1)
        {
            (reg == kBlock + 1 ? mA : mB).WriteData(value);
        }
        else
        {
            mRegisters[reg] = value;
        }
    }

    Master mA;
    Master mB;
    std::map<uint32_t, uint32_t> mRegisters;
};

void CheckFinite(EKVStatus status, double value)
{
    if (status > 0 && !std::isfinite(value))
    {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::array<uint8_t, 256> portA{};
    std::array<uint8_t, 256> portB{};
    std::array<uint8_t, 12> wordBytes{};
    size_t at = 0;
    for (auto* part : {portA.data(), portB.data()})
    {
        for (size_t i = 0; i < 256 && at < size; i++, at++)
        {
            part[i] = data[at];
        }
    }
    for (size_t i = 0; i < wordBytes.size() && at < size; i++, at++)
    {
        wordBytes[i] = data[at];
    }
    uint32_t words[3];
    for (size_t w = 0; w < 3; w++)
    {
        words[w] = static_cast<uint32_t>(wordBytes[4 * w]) |
                   static_cast<uint32_t>(wordBytes[4 * w + 1]) << 8 |
                   static_cast<uint32_t>(wordBytes[4 * w + 2]) << 16 |
                   static_cast<uint32_t>(wordBytes[4 * w + 3]) << 24;
    }
    auto argument = [&](size_t i) -> unsigned { return at + i < size ? data[at + i] : 0; };

    ReceiverIO io(portA.data(), portB.data(), words);
    VLK4DeviceControl control;
    if (control.Initialize(&io, "Kelpo", 1) != EKV_STATUS_SUCCESS ||
        control.GetDeviceFeatures()->AddTable(VLK4_FeatureTable_Kelpo, 0) != EKV_STATUS_SUCCESS)
    {
        std::abort();
    }
    VLK4HDMIInWidget block;
    if (block.Initialize(&control, 0) != EKV_STATUS_SUCCESS)
    {
        std::abort();
    }
    bool changed = false;
    const unsigned polls = 1 + argument(0) % 4;
    for (unsigned i = 0; i < polls; i++)
    {
        block.PeriodicUpdate(changed);
    }

    double value = 0;
    CheckFinite(block.GetDetectedFrameRate(value), value);
    CheckFinite(block.GetDetectedPixelFrequency(value), value);
    CheckFinite(block.GetFPGADetectedPixelFrequency(value), value);
    CheckFinite(block.GetDetectedHFrequency(value), value);
    CheckFinite(block.GetDetectedVFrequency(value), value);
    CheckFinite(block.GetDetectedStandardizedVFrequency(value), value);
    VLK4VesaConfiguration vesa;
    block.GetDetectedVesaConfig(vesa);
    VLK4VideoRate rate = VLK4_VideoRate_Unknown;
    block.GetDetectedFrameRate(rate);
    block.GetFrameRate(rate);
    VLK4VideoConfiguration configuration;
    block.GetVideoConfiguration(&configuration);
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    block.GetVideoFormat(format);
    VLK4HDMIInAudioMode mode = VLK4_HDMIInAudioMode_Unknown;
    block.GetAudioMode(mode);
    VLK4HDMIInAudioLayout layout = VLK4_HDMIInAudioLayout_Unknown;
    block.GetAudioLayout(layout);
    VLK4HDMIInDeepColorStatus deep = VLK4_HDMIInDeepColorStatus_NoInput;
    block.GetDetectedDeepColor(deep);
    VLK4HDMIInColorDepth depth = VLK4_HDMIInColorDepth_Unknown;
    block.GetDetectedColorDepth(depth);
    VLK4HDMIInColorspace colorspace = VLK4_HDMIInColorspace_Unknown;
    block.GetDetectedColorspace(colorspace);
    block.GetInputColorspace(colorspace);
    VLK4VesaRGBQuantization quantization = VLK4_VesaRGBQuantization_Unknown;
    block.GetDetectedRGBQuantization(quantization, argument(1) & 1);
    VLK4VesaColorimetry colorimetry = VLK4_VesaColorimetry_Unknown;
    block.GetDetectedColorimetry(colorimetry, argument(1) & 2);
    VLK4HDMIInVideoFormatType type = VLK4_HDMIInVideoFormatType_Unknown;
    block.GetDetectedVideoFormatType(type);
    VLK4VideoStandard standard = VLK4_VideoStandard_Unknown;
    block.GetVideoStandard(standard);
    bool flag = false;
    block.GetHVLocked(flag);
    block.GetInputDetected(flag);
    VLK4HDMIInHD74vs27Mhz clock = VLK4_HDMIInHD74vs27Mhz_Unknown;
    block.GetHD74vs27Mhz(clock);
    unsigned total = 0;
    unsigned active = 0;
    unsigned front = 0;
    unsigned sync = 0;
    unsigned back = 0;
    block.GetDetectedHTiming(total, active, front, sync, back);
    block.GetDetectedVTiming(total, active, front, sync);
    block.GetDetectedVTotalLines(total, true);
    block.GetDetectedVSyncPlusBackPorchLines(total, true);
    block.GetDetectedPixelRepetition(total);
    unsigned char vic = 0;
    block.GetDetectedHdmiVICCode(vic);

    // The dumps write at most 17 bytes, wherever the arguments point.
    unsigned char buffer[17];
    block.ReadAVIInfoFrameData(buffer, argument(2), argument(3) | argument(4) << 8);
    block.ReadInputVideoDetectRegisters(buffer, argument(5), argument(6) | argument(7) << 8);
    unsigned char vendor[9];
    unsigned char product[17];
    unsigned char source = 0;
    block.ReadSPDInfoFrameData(vendor, product, source);
    if (vendor[8] != 0 || product[16] != 0)
    {
        std::abort();
    }
    return 0;
}
