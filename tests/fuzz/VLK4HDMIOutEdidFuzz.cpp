// The HD HDMI output's EDID reader over arbitrary EDID bytes: the first 256 bytes of the input are the
// base block and its first extension (missing bytes read 0); the bytes after them pick the arguments of
// the lookups. Every byte the reader reads must lie in blocks 0 and 1 at offsets 0 to 127, and every walk
// must end: an input that makes the reader read more bytes than any bounded walk could is a runaway.

#include "vlk4/widgets/VLK4HDMIOutWidget.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{

// Well above what the longest search (254 vendor blocks, each walking at most 124 headers) reads.
constexpr unsigned long kMostReads = 2000000;

class EdidOnBytes : public VLK4HDMIOutWidget
{
public:
    explicit EdidOnBytes(const uint8_t* bytes) : mBytes(bytes) {}

    EKVStatus GetEdidRegister(unsigned char block, unsigned char offset, unsigned char& byte) override
    {
        if (block > 1 || offset > 127)
        {
            // The product's own refusal, which reads nothing.
            return VLK4HDMIOutWidget::GetEdidRegister(block, offset, byte);
        }
        if (++mReads > kMostReads)
        {
            std::abort();
        }
        byte = mBytes[block * 128 + offset];
        return 2;
    }

private:
    const uint8_t* mBytes;
    unsigned long mReads = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    uint8_t edid[256];
    std::memset(edid, 0, sizeof(edid));
    if (size > 0)
    {
        std::memcpy(edid, data, size < sizeof(edid) ? size : sizeof(edid));
    }
    const uint8_t* arguments = size > sizeof(edid) ? data + sizeof(edid) : nullptr;
    const size_t argumentCount = size > sizeof(edid) ? size - sizeof(edid) : 0;
    auto argument = [&](size_t i) -> unsigned char { return i < argumentCount ? arguments[i] : 0; };

    EdidOnBytes reader(edid);
    VLK4HDMIOutEDIDSinkVideoStatus video;
    reader.GetEDIDSinkDeviceVideoInfo(video);
    VLK4HDMIOutEDIDSinkAudioStatus audio;
    reader.GetEDIDSinkDeviceAudioInfo(audio);

    unsigned char offset = 0;
    unsigned char length = 0;
    reader.GetCEA861IndexForDataBlock(argument(0), static_cast<VLK4_CEA861_DataBlockTag>(argument(1) & 7),
                                      static_cast<VLK4_CEA861_DataBlockExtendedTag>(argument(2)), argument(3),
                                      offset, length);
    VLK4HDMIOutEDIDAudioFormatDescriptor descriptor;
    reader.GetCEA861ShortAudioDescriptor(static_cast<VLK4_CEA861_AudioFormat>(argument(4) & 15), argument(5),
                                         descriptor, argument(6));
    bool flags[4] = {};
    reader.GetCEA861DeepColorStatus(flags[0], flags[1], flags[2], flags[3], argument(7));
    reader.GetCEA861IndexForHDMIVendorSpecificDataBlock(argument(8), offset);
    VLK4_CEA861_DataBlockTag tag = VLK4_CEA861_DataBlockTag_Any;
    VLK4_CEA861_DataBlockExtendedTag extended = VLK4_CEA861_DataBlockExtendedTag_None;
    reader.GetCEA861DataBlockHeader(argument(9), argument(10), tag, extended, length);
    unsigned char bytes[256];
    reader.ReadEDIDRegisters(argument(11), argument(12), argument(13), bytes);
    return 0;
}
