// The sink reader over arbitrary EDID bytes: the first 256 bytes of the input are the base block and
// its first extension (missing bytes read 0); the bytes after them pick the arguments of the lookups.
// Every read the reader asks for must lie in blocks 0 and 1 at offsets 0 to 127, and every call must
// return.

#include "vlk4/common/VLK4DisplayID.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{

struct Edid
{
    uint8_t bytes[256];
};

EKVStatus ReadByte(void* context, unsigned char block, unsigned char offset, unsigned char& byte)
{
    if (block > 1 || offset > 127)
    {
        // A read the reader's own range check should have refused.
        std::abort();
    }
    byte = static_cast<const Edid*>(context)->bytes[block * 128 + offset];
    return 2;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Edid edid;
    std::memset(edid.bytes, 0, sizeof(edid.bytes));
    std::memcpy(edid.bytes, data, size < sizeof(edid.bytes) ? size : sizeof(edid.bytes));
    const uint8_t* arguments = size > sizeof(edid.bytes) ? data + sizeof(edid.bytes) : nullptr;
    const size_t argumentCount = size > sizeof(edid.bytes) ? size - sizeof(edid.bytes) : 0;
    auto argument = [&](size_t i) -> unsigned char { return i < argumentCount ? arguments[i] : 0; };

    VLK4DisplayID reader;
    reader.SetRegisterCallback(&ReadByte, &edid);
    reader.UpdateStatus();

    unsigned char offset = 0;
    unsigned char length = 0;
    unsigned char bytes[256];
    reader.GetCEA861IndexForDataBlock(argument(0), static_cast<VLK4_CEA861_DataBlockTag>(argument(1) & 7),
                                      static_cast<VLK4_CEA861_DataBlockExtendedTag>(argument(2)), argument(3),
                                      offset, length);
    VLK4DisplayIDAudioFormatDescriptor descriptor;
    reader.GetCEA861ShortAudioDescriptor(static_cast<VLK4_CEA861_AudioFormat>(argument(4) & 15), argument(5),
                                         descriptor, argument(6));
    VLK4DisplayIDSinkVideoStatus video;
    reader.GetCEA861HDMIStatus(video, argument(7));
    VLK4_CEA861_DataBlockTag tag = VLK4_CEA861_DataBlockTag_Any;
    VLK4_CEA861_DataBlockExtendedTag extended = VLK4_CEA861_DataBlockExtendedTag_None;
    reader.GetCEA861DataBlockHeader(argument(8), argument(9), tag, extended, length);
    reader.ReadEDIDRegisters(argument(10), argument(11), argument(12), bytes);
    return 0;
}
