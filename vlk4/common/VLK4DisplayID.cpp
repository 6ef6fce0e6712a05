/*
 * Reads a display's EDID one byte at a time through a registered callback and decodes what the
 * sink can do: its protocol, colour formats, deep colour, clock limit, latencies, 4K formats and
 * audio channels. UpdateStatus drives the work: the video and audio passes each find the CEA-861
 * extension, derive the protocol from its revision and, for HDMI, walk its data blocks. The
 * results stay in mVideoStatus and mAudioStatus, which the getters copy out and SaveState and
 * RestoreState turn into words and back. A callback has to be set before UpdateStatus. Throughout,
 * a status of 0 or less is a failure, and an offset or block of 0 with a positive status means
 * nothing was found.
 */
#include "vlk4/common/VLK4DisplayID.h"

#include <algorithm>

namespace
{

// More than the twelve words in use: words 12 to 15 are saved as 0 and ignored on restore.
constexpr int cStateWords = 16;

// The numbers are the layout of a saved state. Renumbering them makes states saved earlier restore
// into the wrong fields.
enum : unsigned
{
    cWordVideoProtocol = 0,
    cWordVideoFlags = 1,
    cWordMaxTMDSClock = 2,
    cWordContentTypes = 3,
    cWordVideoLatency = 4,
    cWordAudioLatency = 5,
    cWordInterlacedVideoLatency = 6,
    cWordInterlacedAudioLatency = 7,
    cWordFormats4k = 8,
    cWordAudioProtocol = 9,
    cWordAudioFlags = 10,
    cWordMaxLPCMChannels = 11,
};

// EDID blocks are 128 bytes; the reader reaches the base block and the first extension.
constexpr unsigned char cLastBlock = 1;
constexpr int cBlockBytes = 128;
// Offsets run from 0 to 127; a larger one is refused by the single-byte readers and clamped by
// ReadEDIDRegisters.
constexpr int cLastOffset = cBlockBytes - 1;
// Refused as an extension number together with 0, which is the base block and also stands for "no
// such extension".
constexpr unsigned char cNoBlock = 255;

// Base block.
constexpr unsigned char cExtensionCount = 126;

// Extension block.
constexpr unsigned char cExtensionTagByte = 0;
constexpr unsigned char cRevisionByte = 1;
constexpr unsigned char cTimingOffsetByte = 2;
constexpr unsigned char cSupportByte = 3;
constexpr unsigned char cChecksumByte = 127;
// Bytes 0 to 3 hold the tag, the revision, the start of the timings and the support flags, so data
// blocks can start at 4.
constexpr int cFirstDataBlock = 4;
// Where the data blocks end when the block has no detailed timings.
constexpr int cNoTimingsEnd = 126;

// Byte 3 of a CEA-861 block.
constexpr unsigned char cUnderscan = 0x80;
constexpr unsigned char cBasicAudio = 0x40;
constexpr unsigned char cYCbCr444 = 0x20;
constexpr unsigned char cYCbCr422 = 0x10;

// The HDMI vendor-specific data block, by its offset from the header.
constexpr unsigned char cHDMIIdentifier[3] = {0x03, 0x0C, 0x00}; // least significant byte first
// Out of reach in practice: headers lie at offsets 4 to 126, so a block holds at most 123 of them.
constexpr int cMaxVendorBlocks = 254;
// Counted from the header byte, so a field at offset k is present exactly when the block's length
// is at least k.
constexpr int cDeepColorByte = 6;
constexpr int cTMDSClockByte = 7;
constexpr int cFlagsByte = 8;
// A byte of 68 stands for 340 MHz.
constexpr int cTMDSClockStep = 5; // MHz
constexpr unsigned char cDeepColor48 = 0x40;
constexpr unsigned char cDeepColor36 = 0x20;
constexpr unsigned char cDeepColor30 = 0x10;
constexpr unsigned char cDeepColorY444 = 0x08;
constexpr unsigned char cContentGraphics = 0x01;
constexpr unsigned char cContentPhoto = 0x02;
constexpr unsigned char cContentCinema = 0x04;
constexpr unsigned char cContentGame = 0x08;
// The top bits of the flags byte tell which optional fields follow it, and so shift the position
// of the later ones.
constexpr unsigned char cLatencyPresent = 0x80;
constexpr unsigned char cInterlacedLatencyPresent = 0x40;
constexpr unsigned char cHDMIVideoPresent = 0x20;

// A short audio descriptor.
constexpr int cDescriptorBytes = 3;

// The low five bits of a header are the payload length and the top three the tag: 0x67 is tag 3
// with 7 bytes.
constexpr unsigned char cHeaderLengthMask = 0x1F;

// Turns the coded latency into milliseconds: 1 gives 0, 26 gives 50. A byte of 0 would give -2, so
// callers have to leave it out first.
int Latency(unsigned char byte)
{
    return byte * 2 - 2;
}

// Packs flags from bit 0 upwards in list order: {true, false, true} gives 5. The order of each
// list in SaveState has to match the bit numbers in RestoreState, and a word has room for 32
// flags.
uint32_t Bits(std::initializer_list<bool> flags)
{
    uint32_t word = 0;
    uint32_t bit = 1;
    for (bool flag : flags)
    {
        word |= flag ? bit : 0;
        bit <<= 1;
    }
    return word;
}

bool Bit(uint32_t word, unsigned bit)
{
    return ((word >> bit) & 1u) != 0;
}

} // namespace

VLK4DisplayID::VLK4DisplayID() : mpCallback(nullptr), mpContext(nullptr) {}

VLK4DisplayID::~VLK4DisplayID() = default;

// Tells a caller how many indexes to pass to SaveState and RestoreState, counting from 0.
int VLK4DisplayID::GetStateSize() const
{
    return cStateWords;
}

// Works on the stored results alone and reads nothing from the display. The callback and its
// context are not part of the state.
uint32_t VLK4DisplayID::SaveState(unsigned index) const
{
    const VLK4DisplayIDSinkVideoStatus& v = mVideoStatus;
    switch (index)
    {
    case cWordVideoProtocol:
        return static_cast<uint32_t>(v.protocol);
    case cWordVideoFlags:
        return Bits({v.underscan, v.ycbcr444, v.ycbcr422, v.deepColor48, v.deepColor36, v.deepColor30,
                     v.deepColorYCbCr444});
    case cWordMaxTMDSClock:
        // A negative number goes through the unsigned word and comes back unchanged in
        // RestoreState.
        return static_cast<uint32_t>(v.maxTMDSClock);
    case cWordContentTypes:
        return Bits({v.contentGraphics, v.contentPhoto, v.contentCinema, v.contentGame});
    case cWordVideoLatency:
        return static_cast<uint32_t>(v.videoLatency);
    case cWordAudioLatency:
        return static_cast<uint32_t>(v.audioLatency);
    case cWordInterlacedVideoLatency:
        return static_cast<uint32_t>(v.interlacedVideoLatency);
    case cWordInterlacedAudioLatency:
        return static_cast<uint32_t>(v.interlacedAudioLatency);
    case cWordFormats4k:
        return Bits({v.format4k[0], v.format4k[1], v.format4k[2], v.format4k[3]});
    case cWordAudioProtocol:
        return static_cast<uint32_t>(mAudioStatus.protocol);
    case cWordAudioFlags:
        return Bits({mAudioStatus.basicAudio});
    case cWordMaxLPCMChannels:
        return static_cast<uint32_t>(mAudioStatus.maxLPCMChannels);
    default:
        return 0;
    }
}

// The mirror of SaveState, one word per call and in any order. Values are taken as they come,
// without a range check, and fields of words not passed keep their contents.
void VLK4DisplayID::RestoreState(unsigned index, uint32_t word)
{
    VLK4DisplayIDSinkVideoStatus& v = mVideoStatus;
    switch (index)
    {
    case cWordVideoProtocol:
        v.protocol = static_cast<VLK4DisplayIDProtocol>(word);
        break;
    case cWordVideoFlags:
        v.underscan = Bit(word, 0);
        v.ycbcr444 = Bit(word, 1);
        v.ycbcr422 = Bit(word, 2);
        v.deepColor48 = Bit(word, 3);
        v.deepColor36 = Bit(word, 4);
        v.deepColor30 = Bit(word, 5);
        v.deepColorYCbCr444 = Bit(word, 6);
        break;
    case cWordMaxTMDSClock:
        v.maxTMDSClock = static_cast<int>(word);
        break;
    case cWordContentTypes:
        v.contentGraphics = Bit(word, 0);
        v.contentPhoto = Bit(word, 1);
        v.contentCinema = Bit(word, 2);
        v.contentGame = Bit(word, 3);
        break;
    case cWordVideoLatency:
        v.videoLatency = static_cast<int>(word);
        break;
    case cWordAudioLatency:
        v.audioLatency = static_cast<int>(word);
        break;
    case cWordInterlacedVideoLatency:
        v.interlacedVideoLatency = static_cast<int>(word);
        break;
    case cWordInterlacedAudioLatency:
        v.interlacedAudioLatency = static_cast<int>(word);
        break;
    case cWordFormats4k:
        for (unsigned i = 0; i < 4; i++)
        {
            // Bit i belongs to format code i + 1, as GetCEA861HDMIStatus stores it.
            v.format4k[i] = Bit(word, i);
        }
        break;
    case cWordAudioProtocol:
        mAudioStatus.protocol = static_cast<VLK4DisplayIDProtocol>(word);
        break;
    case cWordAudioFlags:
        mAudioStatus.basicAudio = Bit(word, 0);
        break;
    case cWordMaxLPCMChannels:
        mAudioStatus.maxLPCMChannels = static_cast<int>(word);
        break;
    default:
        break;
    }
}

// Copies the result of the last update or restore; the display is not read here.
EKVStatus VLK4DisplayID::GetVideoStatus(VLK4DisplayIDSinkVideoStatus& status)
{
    status = mVideoStatus;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4DisplayID::GetAudioStatus(VLK4DisplayIDSinkAudioStatus& status)
{
    status = mAudioStatus;
    return EKV_STATUS_SUCCESS;
}

// The context is kept as a bare pointer and handed back on each read, so it has to stay valid
// while the callback is set. A null callback switches reading off; the stored status stays until
// the next UpdateStatus.
EKVStatus VLK4DisplayID::SetRegisterCallback(VLK4DisplayIDRegisterCallback callback, void* context)
{
    mpCallback = callback;
    mpContext = context;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4DisplayID::GetRegisterCallback(VLK4DisplayIDRegisterCallback& callback, void*& context)
{
    callback = mpCallback;
    context = mpContext;
    return EKV_STATUS_SUCCESS;
}

// Refreshes both statuses, video first. If the video pass fails, the audio pass is not run and
// mAudioStatus keeps its earlier contents.
EKVStatus VLK4DisplayID::UpdateStatus()
{
    if (mpCallback == nullptr)
    {
        // With nothing to read from, old results are dropped so that they do not pass for those of
        // a connected display.
        ClearStatus();
        return EKV_STATUS_FAILED;
    }
    EKVStatus status = GetSinkDeviceVideoInfo(mVideoStatus);
    if (status <= 0)
    {
        return status;
    }
    status = GetSinkDeviceAudioInfo(mAudioStatus);
    if (status <= 0)
    {
        return status;
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4DisplayID::ClearStatus()
{
    mVideoStatus = VLK4DisplayIDSinkVideoStatus();
    mAudioStatus = VLK4DisplayIDSinkAudioStatus();
    return EKV_STATUS_SUCCESS;
}

// Starts from a default status, so nothing of an earlier display survives, and fills it in stages.
// A failure part of the way leaves the fields decoded so far.
EKVStatus VLK4DisplayID::GetSinkDeviceVideoInfo(VLK4DisplayIDSinkVideoStatus& status)
{
    status = VLK4DisplayIDSinkVideoStatus();
    EKVStatus result = GetEDIDSinkProtocol(status.protocol);
    // A DVI or CEA-861 sink ends here with the result of the protocol lookup, usually success, and
    // has only its protocol filled in.
    if (result <= 0 || status.protocol != VLK4_DisplayIDProtocol_HDMI)
    {
        return result;
    }
    unsigned char block = 0;
    // The HDMI protocol is given only when this lookup finds the extension, so block is normally 1
    // from here on.
    result = GetBlockNumberForExtension(VLK4_EDID_ExtensionTag_CEA861, block);
    if (result <= 0)
    {
        return result;
    }
    result = GetCEA861GlobalVideoSupportStatus(status, block);
    if (result <= 0)
    {
        return result;
    }
    return GetCEA861HDMIStatus(status, block);
}

// Takes the same first steps as the video pass, then finds the largest LPCM channel count among
// the audio descriptors.
EKVStatus VLK4DisplayID::GetSinkDeviceAudioInfo(VLK4DisplayIDSinkAudioStatus& status)
{
    status = VLK4DisplayIDSinkAudioStatus();
    EKVStatus result = GetEDIDSinkProtocol(status.protocol);
    if (result <= 0 || status.protocol != VLK4_DisplayIDProtocol_HDMI)
    {
        return result;
    }
    unsigned char block = 0;
    result = GetBlockNumberForExtension(VLK4_EDID_ExtensionTag_CEA861, block);
    if (result <= 0)
    {
        return result;
    }
    result = GetCEA861GlobalAudioSupportStatus(status, block);
    // Without basic audio the descriptors are not looked at and the channel count keeps its
    // default.
    if (result <= 0 || !status.basicAudio)
    {
        return result;
    }
    // Basic audio means stereo LPCM, so 2 is the floor and the descriptors can only raise it.
    status.maxLPCMChannels = 2;
    // The index is a byte: the walk ends at its last value at the latest.
    for (unsigned index = 0; index <= 255; index++)
    {
        VLK4DisplayIDAudioFormatDescriptor descriptor;
        // Each call walks the data blocks again from the start, so the number of register reads
        // grows with the index.
        const EKVStatus read = GetCEA861ShortAudioDescriptor(
            VLK4_CEA861_AudioFormat_LPCM, static_cast<unsigned char>(index), descriptor, block);
        // Running out of descriptors and a failed read both just end the search. The channels
        // found so far are kept and the method still returns the earlier good result.
        if (read <= 0 || descriptor.formatCode != VLK4_CEA861_AudioFormat_LPCM)
        {
            break;
        }
        status.maxLPCMChannels = std::max(status.maxLPCMChannels, static_cast<int>(descriptor.channels));
    }
    return result;
}

// Judges the sink by the CEA-861 extension alone: none or revision 0 gives DVI, revision 1
// CEA-861, and 2 or more HDMI. The HDMI vendor block is not consulted. On failure protocol is left
// as it was.
EKVStatus VLK4DisplayID::GetEDIDSinkProtocol(VLK4DisplayIDProtocol& protocol)
{
    unsigned char block = 0;
    EKVStatus status = GetBlockNumberForExtension(VLK4_EDID_ExtensionTag_CEA861, block);
    if (status <= 0)
    {
        return status;
    }
    if (block == 0 || block == cNoBlock)
    {
        protocol = VLK4_DisplayIDProtocol_DVI;
        return status;
    }
    unsigned char revision = 0;
    status = GetEDIDExtensionRevision(block, revision);
    if (status <= 0)
    {
        return status;
    }
    protocol = revision == 0   ? VLK4_DisplayIDProtocol_DVI
               : revision == 1 ? VLK4_DisplayIDProtocol_CEA861
                               : VLK4_DisplayIDProtocol_HDMI;
    return status;
}

EKVStatus VLK4DisplayID::GetEDIDNumExtensions(unsigned char& count)
{
    return GetEDIDRegister(0, cExtensionCount, count);
}

// Gives 1 when the first extension carries the tag and 0 when it does not. Later extensions are
// not searched, however many the base block announces, so callers have to test block as well as
// the status.
EKVStatus VLK4DisplayID::GetBlockNumberForExtension(VLK4_EDID_ExtensionTag tag, unsigned char& block)
{
    block = 0;
    unsigned char count = 0;
    // An unreadable count is treated as no extension, so the result is success with block 0 and
    // GetEDIDSinkProtocol reports DVI.
    if (GetEDIDNumExtensions(count) <= 0)
    {
        count = 0;
    }
    if (count == 0)
    {
        return EKV_STATUS_SUCCESS;
    }
    unsigned char found = 0;
    const EKVStatus status = GetEDIDRegister(1, cExtensionTagByte, found);
    if (status <= 0)
    {
        return status;
    }
    block = found == tag ? 1 : 0;
    return status;
}

// The base block has no tag byte, so block 0 is refused here instead of returning a byte of other
// meaning.
EKVStatus VLK4DisplayID::GetEDIDExtensionTag(unsigned char block, unsigned char& tag)
{
    if (block == 0 || block == cNoBlock)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    return GetEDIDRegister(block, cExtensionTagByte, tag);
}

EKVStatus VLK4DisplayID::GetEDIDExtensionRevision(unsigned char block, unsigned char& revision)
{
    if (block == 0 || block == cNoBlock)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    return GetEDIDRegister(block, cRevisionByte, revision);
}

// Unlike tag and revision, the checksum exists in the base block too, so block 0 is accepted. The
// byte is returned as stored, with no sum made.
EKVStatus VLK4DisplayID::GetEDIDExtensionChecksumReg(unsigned char block, unsigned char& checksum)
{
    if (block == cNoBlock)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    return GetEDIDRegister(block, cChecksumByte, checksum);
}

// Lets callers pass 0 for "find the CEA-861 block"; any other number is used as given. Callers
// pass their own copy, so the number found does not reach the outside.
EKVStatus VLK4DisplayID::ResolveBlock(unsigned char& block)
{
    if (block != 0)
    {
        return EKV_STATUS_SUCCESS;
    }
    return GetBlockNumberForExtension(VLK4_EDID_ExtensionTag_CEA861, block);
}

EKVStatus VLK4DisplayID::GetCEA861GlobalVideoSupportStatus(VLK4DisplayIDSinkVideoStatus& status,
                                                           unsigned char block)
{
    EKVStatus result = ResolveBlock(block);
    // No extension is not an error: the lookup's success goes back and the status fields stay
    // untouched.
    if (result <= 0 || block == 0 || block == cNoBlock)
    {
        return result;
    }
    unsigned char byte = 0;
    result = GetEDIDRegister(block, cSupportByte, byte);
    if (result <= 0)
    {
        return result;
    }
    // For example 0xB0 sets all three, and 0x40 sets none of them because that bit belongs to
    // audio.
    status.underscan = (byte & cUnderscan) != 0;
    status.ycbcr444 = (byte & cYCbCr444) != 0;
    status.ycbcr422 = (byte & cYCbCr422) != 0;
    return result;
}

// Decodes the audio bit of the same support byte that the video method reads.
EKVStatus VLK4DisplayID::GetCEA861GlobalAudioSupportStatus(VLK4DisplayIDSinkAudioStatus& status,
                                                           unsigned char block)
{
    EKVStatus result = ResolveBlock(block);
    if (result <= 0 || block == 0 || block == cNoBlock)
    {
        return result;
    }
    unsigned char byte = 0;
    result = GetEDIDRegister(block, cSupportByte, byte);
    if (result <= 0)
    {
        return result;
    }
    status.basicAudio = (byte & cBasicAudio) != 0;
    return result;
}

// Decodes the HDMI vendor block in the order of its bytes, as each later field depends on the
// length and flags before it. A failed read stops the decoding, except among the 4K codes, and
// leaves the earlier fields set.
EKVStatus VLK4DisplayID::GetCEA861HDMIStatus(VLK4DisplayIDSinkVideoStatus& status, unsigned char block)
{
    EKVStatus result = ResolveBlock(block);
    if (result <= 0 && block == 0)
    {
        return result;
    }
    unsigned char v = 0;
    result = GetCEA861IndexForHDMIVendorSpecificDataBlock(block, v);
    // An offset of 0 covers both a missing HDMI block and a failed lookup; the returned status
    // tells them apart.
    if (v == 0)
    {
        return result;
    }
    unsigned char header = 0;
    result = ReadByte(block, v, header);
    if (result <= 0)
    {
        return result;
    }
    // Fields the block's length does not cover are left alone, not read.
    const int length = header & cHeaderLengthMask;
    unsigned char byte = 0;
    // A block of length 5 ends before this byte, so the deep colour fields, the clock and
    // everything after them keep their defaults.
    if (cDeepColorByte <= length)
    {
        result = ReadByte(block, v + cDeepColorByte, byte);
        if (result <= 0)
        {
            return result;
        }
        status.deepColor48 = (byte & cDeepColor48) != 0;
        status.deepColor36 = (byte & cDeepColor36) != 0;
        status.deepColor30 = (byte & cDeepColor30) != 0;
        status.deepColorYCbCr444 = (byte & cDeepColorY444) != 0;
    }
    if (cTMDSClockByte <= length)
    {
        result = ReadByte(block, v + cTMDSClockByte, byte);
        if (result <= 0)
        {
            return result;
        }
        // A byte of 45 gives 225 MHz; the largest, 255, gives 1275 and fits easily.
        status.maxTMDSClock = byte * cTMDSClockStep;
    }
    // All that follows is announced by the flags byte, so a block too short for it is finished
    // here, with success.
    if (cFlagsByte > length)
    {
        return result;
    }
    unsigned char flags = 0;
    result = ReadByte(block, v + cFlagsByte, flags);
    if (result <= 0)
    {
        return result;
    }
    status.contentGraphics = (flags & cContentGraphics) != 0;
    status.contentPhoto = (flags & cContentPhoto) != 0;
    status.contentCinema = (flags & cContentCinema) != 0;
    status.contentGame = (flags & cContentGame) != 0;

    // One latency byte: used when covered and not 0.
    auto latency = [&](int k, int& field) -> EKVStatus
    {
        // Success, not failure, so that a short block does not stop the decoding of the fields
        // that are there.
        if (k > length)
        {
            return EKV_STATUS_SUCCESS;
        }
        unsigned char value = 0;
        const EKVStatus read = ReadByte(block, v + k, value);
        // A zero byte carries no latency and leaves the field at its default.
        if (read > 0 && value != 0)
        {
            field = Latency(value);
        }
        return read;
    };
    // p is the offset of the last byte before the HDMI video fields: 8 without latencies, 10 with
    // one pair and 12 with two. The 4K count then lies at p + 2 and the first code at p + 3.
    int p = cFlagsByte;
    if (flags & cLatencyPresent)
    {
        EKVStatus read = latency(9, status.videoLatency);
        if (read > 0)
        {
            read = latency(10, status.audioLatency);
        }
        if (read <= 0)
        {
            return read;
        }
        p = 10;
        // The interlaced pair counts only together with the first pair, because it is stored
        // behind it.
        if (flags & cInterlacedLatencyPresent)
        {
            read = latency(11, status.interlacedVideoLatency);
            if (read > 0)
            {
                read = latency(12, status.interlacedAudioLatency);
            }
            if (read <= 0)
            {
                return read;
            }
            p = 12;
        }
        else
        {
            // With no pair of its own, interlaced video takes the latencies just read. The order
            // matters: the first pair has to be decoded before it is copied.
            status.interlacedVideoLatency = status.videoLatency;
            status.interlacedAudioLatency = status.audioLatency;
        }
    }
    // With p at 8, the block must be at least 10 long to hold the count byte.
    if (!(flags & cHDMIVideoPresent) || p + 2 > length)
    {
        return result;
    }
    unsigned char lengths = 0;
    result = ReadByte(block, v + p + 2, lengths);
    if (result <= 0)
    {
        return result;
    }
    // The number of 4K codes is in the top three bits: 0x60 gives 3, which with p at 10 lie at
    // offsets 13, 14 and 15.
    const int formats = lengths >> 5;
    // Both limits are needed, as the announced count may be larger than what the block's length
    // covers.
    for (int i = 0; i < formats && p + 3 + i <= length; i++)
    {
        unsigned char code = 0;
        // A failed read or a code outside 1 to 4 is skipped and the next one is tried. The range
        // check also keeps code - 1 inside the four-element array.
        if (ReadByte(block, v + p + 3 + i, code) > 0 && code >= 1 && code <= 4)
        {
            status.format4k[code - 1] = true;
        }
    }
    return result;
}

// Finds a descriptor's offset, reads its three bytes and splits them into fields. When there is
// none, the descriptor stays at its defaults and the status is still success, so callers have to
// look at formatCode.
EKVStatus VLK4DisplayID::GetCEA861ShortAudioDescriptor(VLK4_CEA861_AudioFormat format, unsigned char index,
                                                       VLK4DisplayIDAudioFormatDescriptor& descriptor,
                                                       unsigned char block)
{
    descriptor = VLK4DisplayIDAudioFormatDescriptor();
    EKVStatus result = ResolveBlock(block);
    if (result <= 0)
    {
        return result;
    }
    unsigned char offset = 0;
    result = GetCEA861IndexForShortAudioDescriptor(block, format, index, offset);
    if (result <= 0 || offset == 0)
    {
        return result;
    }
    // Bytes past the end of the block are not read and stay 0.
    unsigned char bytes[cDescriptorBytes] = {0, 0, 0};
    result = ReadEDIDRegisters(block, offset, cDescriptorBytes, bytes);
    if (result <= 0)
    {
        return result;
    }
    // Bits 3 to 6 are the format and bits 0 to 2 the channels less one: 0x0F gives format 1 with 8
    // channels.
    descriptor.formatCode = (bytes[0] >> 3) & 0x0F;
    descriptor.channels = static_cast<unsigned char>((bytes[0] & 0x07) + 1);
    descriptor.rate192 = (bytes[1] & 0x40) != 0;
    descriptor.rate176 = (bytes[1] & 0x20) != 0;
    descriptor.rate96 = (bytes[1] & 0x10) != 0;
    descriptor.rate88 = (bytes[1] & 0x08) != 0;
    descriptor.rate48 = (bytes[1] & 0x04) != 0;
    descriptor.rate44 = (bytes[1] & 0x02) != 0;
    descriptor.rate32 = (bytes[1] & 0x01) != 0;
    // The third byte lists sample sizes only for LPCM. Its meaning depends on the format, so for
    // the others it is passed on just as the raw byte3.
    if (descriptor.formatCode == VLK4_CEA861_AudioFormat_LPCM)
    {
        descriptor.size24 = (bytes[2] & 0x04) != 0;
        descriptor.size20 = (bytes[2] & 0x02) != 0;
        descriptor.size16 = (bytes[2] & 0x01) != 0;
    }
    descriptor.byte3 = bytes[2];
    return result;
}

EKVStatus VLK4DisplayID::GetCEA861IndexForShortAudioDescriptor(unsigned char block,
                                                               VLK4_CEA861_AudioFormat format,
                                                               unsigned char index, unsigned char& offset)
{
    offset = 0;
    if (block == 0 || block == cNoBlock)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    EKVStatus status = EKV_STATUS_SUCCESS;
    // Asks for the audio data blocks one after another until none is found; a CEA-861 extension
    // may have several.
    for (int n = 0; n <= 255; n++)
    {
        unsigned char found = 0;
        unsigned char length = 0;
        status = GetCEA861IndexForDataBlock(block, VLK4_CEA861_DataBlockTag_Audio,
                                            VLK4_CEA861_DataBlockExtendedTag_None,
                                            static_cast<unsigned char>(n), found, length);
        if (status <= 0 || found == 0)
        {
            return status;
        }
        int count = 0;
        // Whole descriptors only: a length of 7 gives two, and the odd byte is ignored.
        for (int d = 0; d < length / cDescriptorBytes; d++)
        {
            // The 1 steps over the header: in a data block at 4, the second descriptor starts at 4
            // + 1 + 3 = 8.
            const int at = found + 1 + d * cDescriptorBytes;
            // For any format, each descriptor counts and its first byte need not be read.
            if (format != VLK4_CEA861_AudioFormat_Any)
            {
                unsigned char first = 0;
                status = ReadByte(block, at, first);
                if (status <= 0)
                {
                    return status;
                }
                if (((first >> 3) & 0x0F) != format)
                {
                    continue;
                }
            }
            if (count == index)
            {
                // Within the block: the walk only finds headers below offset 127.
                if (at > cLastOffset)
                {
                    return EKV_STATUS_BAD_PARAMETER;
                }
                offset = static_cast<unsigned char>(at);
                return status;
            }
            count++;
        }
    }
    return status;
}

// Several makers may have vendor blocks in one extension, so each is checked for the HDMI
// identifier. The offset returned is that of the header, which the field offsets in
// GetCEA861HDMIStatus count from.
EKVStatus VLK4DisplayID::GetCEA861IndexForHDMIVendorSpecificDataBlock(unsigned char block,
                                                                      unsigned char& offset)
{
    offset = 0;
    if (block == 0 || block == cNoBlock)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    for (int n = 0; n < cMaxVendorBlocks; n++)
    {
        unsigned char found = 0;
        unsigned char length = 0;
        EKVStatus status = GetCEA861IndexForDataBlock(block, VLK4_CEA861_DataBlockTag_VendorSpecific,
                                                      VLK4_CEA861_DataBlockExtendedTag_None,
                                                      static_cast<unsigned char>(n), found, length);
        if (status <= 0 || found == 0)
        {
            return status;
        }
        // A read cut short by the end of the block leaves bytes that never match.
        unsigned char identifier[3] = {0xFF, 0xFF, 0xFF};
        // The header lies at 126 at most, so found + 1 still fits the block and the byte type.
        status = ReadEDIDRegisters(block, static_cast<unsigned char>(found + 1), 3, identifier);
        if (status <= 0)
        {
            return status;
        }
        if (std::equal(identifier, identifier + 3, cHDMIIdentifier))
        {
            offset = found;
            return status;
        }
    }
    return EKV_STATUS_SUCCESS;
}

// Walks the data blocks from header to header and returns the one with number n, counted from 0,
// among those that match. Not found gives offset 0 with a positive status; length is written only
// on a match.
EKVStatus VLK4DisplayID::GetCEA861IndexForDataBlock(unsigned char block, VLK4_CEA861_DataBlockTag tag,
                                                    VLK4_CEA861_DataBlockExtendedTag extendedTag,
                                                    unsigned char n, unsigned char& offset,
                                                    unsigned char& length)
{
    unsigned char timings = 0;
    EKVStatus status = GetEDIDRegister(block, cTimingOffsetByte, timings);
    if (status <= 0)
    {
        offset = 0;
        return status;
    }
    // The walk stays below the detailed timings and inside the block whatever the lengths say.
    const int end = std::min(timings == 0 ? cNoTimingsEnd : static_cast<int>(timings), cLastOffset);
    int matches = 0;
    for (int at = cFirstDataBlock; at < end;)
    {
        VLK4_CEA861_DataBlockTag foundTag = VLK4_CEA861_DataBlockTag_Any;
        VLK4_CEA861_DataBlockExtendedTag foundExtended = VLK4_CEA861_DataBlockExtendedTag_None;
        unsigned char foundLength = 0;
        status = GetCEA861DataBlockHeader(block, static_cast<unsigned char>(at), foundTag, foundExtended,
                                          foundLength);
        if (status <= 0)
        {
            offset = 0;
            return status;
        }
        // An empty header of this tag is taken as filler after the last data block, so the walk
        // ends before the limit.
        if (foundTag == VLK4_CEA861_DataBlockTag_Any && foundLength == 0)
        {
            break;
        }
        // The extended tag matters only when extended blocks are sought; for other tags the
        // argument is ignored.
        const bool match =
            tag == VLK4_CEA861_DataBlockTag_Any ||
            (foundTag == tag && (tag != VLK4_CEA861_DataBlockTag_Extended || foundExtended == extendedTag));
        // The count goes up only on a match, because && skips the right side otherwise. With n = 1
        // the first match is passed over and the second returned.
        if (match && matches++ == n)
        {
            offset = static_cast<unsigned char>(at);
            length = foundLength;
            return status;
        }
        // The payload plus its header: from 4 with length 7 the next header is at 12. The step is
        // at least 1, so the walk ends even with empty blocks.
        at += foundLength + 1;
    }
    offset = 0;
    return status;
}

// Splits a header into tag and length, and for extended blocks also reads the second byte, where
// the real tag is.
EKVStatus VLK4DisplayID::GetCEA861DataBlockHeader(unsigned char block, unsigned char offset,
                                                  VLK4_CEA861_DataBlockTag& tag,
                                                  VLK4_CEA861_DataBlockExtendedTag& extendedTag,
                                                  unsigned char& length)
{
    unsigned char header = 0;
    EKVStatus status = GetEDIDRegister(block, offset, header);
    unsigned char extended = VLK4_CEA861_DataBlockExtendedTag_None;
    // An extended block of length 0 has no second byte; reading on would take the next block's
    // header for its tag.
    if (status > 0 && (header >> 5) == VLK4_CEA861_DataBlockTag_Extended && (header & cHeaderLengthMask) != 0)
    {
        status = ReadByte(block, offset + 1, extended);
    }
    if (status <= 0)
    {
        tag = VLK4_CEA861_DataBlockTag_Any;
        extendedTag = VLK4_CEA861_DataBlockExtendedTag_None;
        // On failure the length is a whole block, so a walk that added it would land past the end.
        length = cBlockBytes;
        return status;
    }
    tag = static_cast<VLK4_CEA861_DataBlockTag>(header >> 5);
    extendedTag = static_cast<VLK4_CEA861_DataBlockExtendedTag>(extended);
    length = header & cHeaderLengthMask;
    return status;
}

// The one place that calls the callback. The checks come first, so it is asked only for blocks 0
// and 1 and offsets 0 to 127, and its status is returned unchanged.
EKVStatus VLK4DisplayID::GetEDIDRegister(unsigned char block, unsigned char offset, unsigned char& byte)
{
    if (block > cLastBlock || offset > cLastOffset)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    if (mpCallback == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    return mpCallback(mpContext, block, offset, byte);
}

// Reads consecutive bytes with one callback each and stops at the end of the block: offset 126
// with count 3 fills two bytes, leaves the third alone and still succeeds. Callers therefore
// preset their buffers.
EKVStatus VLK4DisplayID::ReadEDIDRegisters(unsigned char block, unsigned char offset, unsigned count,
                                           unsigned char* bytes)
{
    if (bytes == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    if (count == 0)
    {
        return EKV_STATUS_SUCCESS;
    }
    const int first = std::min(static_cast<int>(offset), cLastOffset);
    // 64 bits keep the sum from overflowing for a huge count, and count is at least 1 here, so
    // count - 1 cannot wrap.
    const int last = static_cast<int>(std::min<int64_t>(int64_t{first} + count - 1, cLastOffset));
    EKVStatus status = EKV_STATUS_SUCCESS;
    for (int at = first; at <= last; at++)
    {
        status = GetEDIDRegister(block, static_cast<unsigned char>(at), bytes[at - first]);
        // Bytes read before the failure stay in the buffer.
        if (status <= 0)
        {
            return status;
        }
    }
    return status;
}

// Takes the offset as an int so that sums of a header position and a field offset are checked
// before they are narrowed to a byte. With a header at 120, field 9 would be at 129 and is
// refused.
EKVStatus VLK4DisplayID::ReadByte(unsigned char block, int offset, unsigned char& byte)
{
    if (offset < 0 || offset > cLastOffset)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    return GetEDIDRegister(block, static_cast<unsigned char>(offset), byte);
}
