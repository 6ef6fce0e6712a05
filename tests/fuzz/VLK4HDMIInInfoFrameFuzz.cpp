// The HDMI receiver's InfoFrame decoders and measurements over arbitrary receiver contents. The input
// gives the FPGA's VideoStatus word (its first four bytes, little-endian), then the receiver's maps in
// the order InfoFrame, HDMI, IO, CEC, CP, Repeater, EDID, DPLL, 256 bytes each (missing bytes read 0).
// The block runs against a register model of its I2C engine that answers every read cycle from those
// bytes at once: every read must address one of the eight maps, and every update must end within a
// bounded number of register accesses.

#include "vlk4/device/VLK4I2cIo.h"
#include "vlk4/device/VLK4RegisterCache.h"
#include "vlk4/widgets/VLK4HDMIInAdv7619Widget.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{

constexpr unsigned kMaps = 8;
constexpr uint8_t kMapAddresses[kMaps] = {
    VLK4HDMIInAdv7619Widget::cInfoFrameMap, VLK4HDMIInAdv7619Widget::cHDMIMap,
    VLK4HDMIInAdv7619Widget::cIOMap,        VLK4HDMIInAdv7619Widget::cCECMap,
    VLK4HDMIInAdv7619Widget::cCPMap,        VLK4HDMIInAdv7619Widget::cRepeaterMap,
    VLK4HDMIInAdv7619Widget::cEDIDMap,      VLK4HDMIInAdv7619Widget::cDPLLMap,
};
// Far above what the start-up and a few updates take (the EDID load is the longest run).
constexpr unsigned long kMostAccesses = 200000;

// The block's words: the engine's control word 0 with the map copy always ready, its data word 1, and
// the rest as plain storage, VideoStatus (word 9) from the input.
class EngineModel : public VLK4RegisterCache
{
public:
    EngineModel(uint32_t videoStatus, const std::array<std::array<uint8_t, 256>, kMaps>& maps)
        : mMaps(maps)
    {
        mWords.fill(0);
        mWords[9] = videoStatus;
    }

    EKVStatus RegisterRead(unsigned int reg, unsigned int* value, unsigned int mask, unsigned int shift) override
    {
        Count();
        if (reg >= mWords.size())
        {
            std::abort();
        }
        uint32_t word = mWords[reg];
        if (reg == 0)
        {
            word |= cRamDataReady;
        }
        *value = (word & mask) >> shift;
        return 2;
    }

    EKVStatus RegisterWrite(unsigned int reg, unsigned int value, unsigned int mask, unsigned int shift) override
    {
        Count();
        if (reg >= mWords.size())
        {
            std::abort();
        }
        if (reg == 9)
        {
            return 2; // read-only
        }
        mWords[reg] = (mWords[reg] & ~mask) | ((value << shift) & mask);
        if (reg == 0 && (mWords[0] & cSetUp) == 0)
        {
            // A read cycle: the byte of the addressed map.
            const uint8_t address = static_cast<uint8_t>((mWords[0] >> 8) & 0x7F);
            const uint8_t subAddress = static_cast<uint8_t>(mWords[0] & 0xFF);
            unsigned map = 0;
            while (map < kMaps && kMapAddresses[map] != address)
            {
                map++;
            }
            if (map == kMaps)
            {
                std::abort();
            }
            mWords[1] = (mWords[1] & 0xFFu) | static_cast<uint32_t>(mMaps[map][subAddress]) << 8;
        }
        return 2;
    }

private:
    static constexpr uint32_t cSetUp = 0x10000;
    static constexpr uint32_t cRamDataReady = 0x10000000;

    void Count()
    {
        if (++mAccesses > kMostAccesses)
        {
            std::abort();
        }
    }

    std::array<uint32_t, 32> mWords;
    const std::array<std::array<uint8_t, 256>, kMaps>& mMaps;
    unsigned long mAccesses = 0;
};

// The block on the model, without a device: the register base is 0.
class ReceiverOnModel : public VLK4HDMIInAdv7619Widget
{
public:
    explicit ReceiverOnModel(VLK4RegisterCache* cache)
    {
        mpRegisterCache = cache;
        mRegisterOffset = 0;
        mpI2cIo = std::make_unique<VLK4I2cIo>();
        mpI2cIo->Initialize(cache, 0, cInfoFrameMap);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    uint32_t videoStatus = 0;
    if (size > 0)
    {
        std::memcpy(&videoStatus, data, size < sizeof(videoStatus) ? size : sizeof(videoStatus));
    }
    std::array<std::array<uint8_t, 256>, kMaps> maps{};
    for (size_t i = sizeof(videoStatus); i < size && i - sizeof(videoStatus) < kMaps * 256; i++)
    {
        const size_t at = i - sizeof(videoStatus);
        maps[at / 256][at % 256] = data[i];
    }

    EngineModel model(videoStatus, maps);
    ReceiverOnModel receiver(&model);
    // The decoders straight on the InfoFrame map.
    VLK4VesaFormat vesa = VLK4_VesaFormat_Unknown;
    VLK4_HDMI_AVI_Params params;
    receiver.ReadAVIInfoFrameData(vesa, params);
    VLK4HDMI_3D_FORMAT format3D = VLK4_HDMI_3D_FORMAT_Unknown;
    VLK4HDMI4KStatus status4K = VLK4_HDMI4KStatus_Unknown;
    receiver.ReadVSIInfoFrameData(format3D, status4K);
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    receiver.PollForVideoFormat(format, static_cast<VLK4VideoRate>(videoStatus & 0xFF), vesa, format3D,
                                status4K);
    // Whole updates, twice: the second one sees the first one's state.
    bool changed = false;
    receiver.PeriodicUpdate(changed);
    receiver.PeriodicUpdate(changed);
    receiver.GetVideoFormat(format);
    VLK4VideoRate rate = VLK4_VideoRate_Unknown;
    receiver.GetFrameRate(rate);
    receiver.VideoFormatChanged(static_cast<VLK4VideoFormat>(videoStatus >> 24));
    return 0;
}
