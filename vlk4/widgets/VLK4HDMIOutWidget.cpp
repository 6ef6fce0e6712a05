#include "vlk4/widgets/VLK4HDMIOutWidget.h"

#include "vlk4/device/VLK4I2cIo.h"
#include "vlk4/device/VLK4RegisterCache.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

namespace
{
// Words of the block.
constexpr unsigned cTransmitterWord = 0;
constexpr unsigned cEdidWord = 16;
constexpr unsigned cHotPlugWord = 18;
constexpr unsigned cHotPlugCountMask = 0xFFF;
constexpr unsigned cHotPlugDetect = 0x8000;
constexpr unsigned cHotPlugDetectShift = 15;

// The transmitter's registers.
constexpr unsigned char cSinkStatus = 0x42; // bit 6: a sink is connected
constexpr unsigned char cPower = 0x41;      // bit 6: powered down
constexpr unsigned char cBit6 = 0x40;

// The EDID: two blocks of 128 bytes.
constexpr unsigned cBlockBytes = 128;
constexpr unsigned char cLastOffset = 127;
constexpr unsigned char cExtensionCount = 126;
constexpr unsigned char cChecksum = 127;
constexpr unsigned char cNoBlock = 255;
// The CEA-861 block: byte 2 is where the detailed timings begin (0 counts as 126), byte 3 the global
// support flags, the data block collection starts at byte 4.
constexpr unsigned char cTimingsStart = 2;
constexpr unsigned char cNoTimingsStart = 126;
constexpr unsigned char cGlobalSupport = 3;
constexpr unsigned char cCollectionStart = 4;
constexpr unsigned char cShortestCollectionEnd = 5;
// A header byte: tag in bits 5-7, length in bits 0-4; a failed read is reported with a length no block
// has.
constexpr unsigned char cFailedLength = 128;
// The HDMI vendor-specific data block: the IEEE identifier after the header and, from a length of 6 on,
// the deep-colour flags in its byte 6.
constexpr unsigned char cHdmiIeee[3] = {0x03, 0x0C, 0x00};
constexpr unsigned char cDeepColourByte = 6;
constexpr unsigned cMaxVendorBlocks = 254;
constexpr unsigned char cDescriptorBytes = 3;

bool Bit(unsigned char byte, unsigned bit)
{
    return ((byte >> bit) & 1) != 0;
}
} // namespace

VLK4HDMIOutWidget::VLK4HDMIOutWidget()
    : VLK4FeatureWidget(VLK4_Feature_HDMIOutWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature),
      mLastReadCount(0), mCandidateCount(0), mDebounceCountdown(0)
{
    mSinkAudio.maxLPCMChannels = 0;
}

VLK4HDMIOutWidget::~VLK4HDMIOutWidget() = default;

EKVStatus VLK4HDMIOutWidget::Initialize(VLK4DeviceControl* control, unsigned long instance)
{
    EKVStatus status = VLK4FeatureWidget::Initialize(control, instance);
    if (status <= 0)
    {
        return status;
    }
    const auto base = static_cast<unsigned>(mRegisterOffset);
    mpTransmitter = std::make_unique<VLK4I2cIo>();
    status = mpTransmitter->Initialize(mpRegisterCache, base + cTransmitterWord, cTransmitterAddress);
    if (status <= 0)
    {
        return status;
    }
    mpEdid = std::make_unique<VLK4I2cIo>();
    return mpEdid->Initialize(mpRegisterCache, base + cEdidWord, cEdidAddress);
}

EKVStatus VLK4HDMIOutWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4HDMIOutRegisterIndex);
}

EKVStatus VLK4HDMIOutWidget::GetHotPlugStatus(bool& detected)
{
    unsigned value = 0;
    const EKVStatus status = mpRegisterCache->RegisterRead(
        static_cast<unsigned>(mRegisterOffset) + cHotPlugWord, &value, cHotPlugDetect, cHotPlugDetectShift);
    if (status > 0)
    {
        detected = value != 0;
    }
    return status;
}

EKVStatus VLK4HDMIOutWidget::GetHotPlugEventCount(unsigned& count)
{
    unsigned value = 0;
    const EKVStatus status = mpRegisterCache->RegisterRead(
        static_cast<unsigned>(mRegisterOffset) + cHotPlugWord, &value, cHotPlugCountMask, 0);
    if (status > 0)
    {
        count = value;
    }
    return status;
}

EKVStatus VLK4HDMIOutWidget::GetSinkDeviceIsConnected(bool& connected)
{
    if (!mpTransmitter)
    {
        return EKV_STATUS_FAILED;
    }
    unsigned char value = 0;
    const EKVStatus status = mpTransmitter->RegisterRead(cSinkStatus, value);
    if (status > 0)
    {
        connected = (value & cBit6) != 0;
    }
    return status;
}

EKVStatus VLK4HDMIOutWidget::GetOutputIsPoweredUp(bool& poweredUp)
{
    if (!mpTransmitter)
    {
        return EKV_STATUS_FAILED;
    }
    unsigned char value = 0;
    const EKVStatus status = mpTransmitter->RegisterRead(cPower, value);
    if (status > 0)
    {
        poweredUp = (value & cBit6) == 0;
    }
    return status;
}

bool VLK4HDMIOutWidget::SinkEdidInfoNeedsUpdate()
{
    unsigned count = 0;
    if (GetHotPlugEventCount(count) <= 0 || count == mLastReadCount)
    {
        return false;
    }
    if (mDebounceCountdown != 0 && count == mCandidateCount)
    {
        mDebounceCountdown--;
        return mDebounceCountdown == 0;
    }
    mCandidateCount = count;
    mDebounceCountdown = cDebouncePolls;
    return false;
}

EKVStatus VLK4HDMIOutWidget::UpdateSinkEdidInfo()
{
    unsigned before = 0;
    unsigned after = 0;
    VLK4HDMIOutEDIDSinkVideoStatus video;
    VLK4HDMIOutEDIDSinkAudioStatus audio;
    EKVStatus status = GetHotPlugEventCount(before);
    if (status <= 0 || (status = GetEDIDSinkDeviceVideoInfo(video)) <= 0 ||
        (status = GetEDIDSinkDeviceAudioInfo(audio)) <= 0 || (status = GetHotPlugEventCount(after)) <= 0)
    {
        return status;
    }
    if (before != after)
    {
        // The sink changed while it was read: what was read may mix two sinks.
        return EKV_STATUS_FAILED;
    }
    mSinkVideo = video;
    mSinkAudio = audio;
    mLastReadCount = after;
    mCandidateCount = after;
    mDebounceCountdown = 0;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4HDMIOutWidget::GetLocalEDIDSinkDeviceVideoInfo(VLK4HDMIOutEDIDSinkVideoStatus& status)
{
    status = mSinkVideo;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4HDMIOutWidget::GetLocalEDIDSinkDeviceAudioInfo(VLK4HDMIOutEDIDSinkAudioStatus& status)
{
    status = mSinkAudio;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4HDMIOutWidget::GetEDIDSinkDeviceVideoInfo(VLK4HDMIOutEDIDSinkVideoStatus& status)
{
    status = VLK4HDMIOutEDIDSinkVideoStatus{};
    status.protocol = VLK4_HDMIOutProtocol_DVI;
    unsigned char block = 0;
    EKVStatus result = GetBlockNumberForExtension(VLK4_EDID_ExtensionTag_CEA861, block);
    if (result <= 0 || block == 0 || block == cNoBlock)
    {
        return result;
    }
    status.protocol = VLK4_HDMIOutProtocol_HDMI;
    bool basicAudio = false;
    result =
        GetCEA861GlobalSupportStatus(status.underscan, basicAudio, status.ycbcr444, status.ycbcr422, block);
    if (result <= 0)
    {
        return result;
    }
    return GetCEA861DeepColorStatus(status.deepColor48, status.deepColor36, status.deepColor30,
                                    status.deepColorYCbCr444, block);
}

EKVStatus VLK4HDMIOutWidget::GetEDIDSinkDeviceAudioInfo(VLK4HDMIOutEDIDSinkAudioStatus& status)
{
    status = VLK4HDMIOutEDIDSinkAudioStatus{};
    status.protocol = VLK4_HDMIOutProtocol_DVI;
    unsigned char block = 0;
    EKVStatus result = GetBlockNumberForExtension(VLK4_EDID_ExtensionTag_CEA861, block);
    if (result <= 0 || block == 0 || block == cNoBlock)
    {
        return result;
    }
    status.protocol = VLK4_HDMIOutProtocol_HDMI;
    bool underscan = false;
    bool ycbcr444 = false;
    bool ycbcr422 = false;
    result = GetCEA861GlobalSupportStatus(underscan, status.basicAudio, ycbcr444, ycbcr422, block);
    if (result <= 0 || !status.basicAudio)
    {
        return result;
    }
    // Basic audio is two channels of linear PCM; the descriptors may list more.
    status.maxLPCMChannels = 2;
    for (unsigned n = 0; n <= 0xFF; n++)
    {
        VLK4HDMIOutEDIDAudioFormatDescriptor descriptor;
        result = GetCEA861ShortAudioDescriptor(VLK4_CEA861_AudioFormat_LPCM, static_cast<unsigned char>(n),
                                               descriptor, block);
        if (result <= 0 || descriptor.formatCode != VLK4_CEA861_AudioFormat_LPCM)
        {
            break;
        }
        if (descriptor.channels > status.maxLPCMChannels)
        {
            status.maxLPCMChannels = descriptor.channels;
        }
    }
    return result;
}

EKVStatus VLK4HDMIOutWidget::GetEdidSinkProtocol(VLK4HDMIOutProtocol& protocol)
{
    unsigned char block = 0;
    const EKVStatus status = GetBlockNumberForExtension(VLK4_EDID_ExtensionTag_CEA861, block);
    protocol = block != 0 && block != cNoBlock ? VLK4_HDMIOutProtocol_HDMI : VLK4_HDMIOutProtocol_DVI;
    return status;
}

EKVStatus VLK4HDMIOutWidget::GetEdidNumExtensions(unsigned char& count)
{
    return GetEdidRegister(0, cExtensionCount, count);
}

EKVStatus VLK4HDMIOutWidget::GetBlockNumberForExtension(VLK4_EDID_ExtensionTag tag, unsigned char& block)
{
    unsigned char count = 0;
    if (GetEdidNumExtensions(count) <= 0 || count == 0)
    {
        block = 0;
        return EKV_STATUS_SUCCESS;
    }
    unsigned char found = 0;
    const EKVStatus status = GetEdidRegister(1, 0, found);
    if (status <= 0)
    {
        return status;
    }
    block = found == tag ? 1 : 0;
    return status;
}

EKVStatus VLK4HDMIOutWidget::GetEdidExtensionTag(unsigned char block, unsigned char& tag)
{
    if (block == 0 || block == cNoBlock)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    return GetEdidRegister(block, 0, tag);
}

EKVStatus VLK4HDMIOutWidget::GetEdidExtensionRevision(unsigned char block, unsigned char& revision)
{
    if (block == 0 || block == cNoBlock)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    return GetEdidRegister(block, 1, revision);
}

EKVStatus VLK4HDMIOutWidget::GetEdidExtensionChecksumReg(unsigned char block, unsigned char& checksum)
{
    if (block == cNoBlock)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    return GetEdidRegister(block, cChecksum, checksum);
}

EKVStatus VLK4HDMIOutWidget::ResolveBlock(unsigned char& block)
{
    if (block != 0)
    {
        return EKV_STATUS_SUCCESS;
    }
    return GetBlockNumberForExtension(VLK4_EDID_ExtensionTag_CEA861, block);
}

EKVStatus VLK4HDMIOutWidget::GetCEA861GlobalSupportStatus(bool& underscan, bool& basicAudio, bool& ycbcr444,
                                                          bool& ycbcr422, unsigned char block)
{
    underscan = basicAudio = ycbcr444 = ycbcr422 = false;
    EKVStatus status = ResolveBlock(block);
    if (status <= 0 || block == 0 || block == cNoBlock)
    {
        return status;
    }
    unsigned char flags = 0;
    status = GetEdidRegister(block, cGlobalSupport, flags);
    if (status <= 0)
    {
        return status;
    }
    underscan = Bit(flags, 7);
    basicAudio = Bit(flags, 6);
    ycbcr444 = Bit(flags, 5);
    ycbcr422 = Bit(flags, 4);
    return status;
}

EKVStatus VLK4HDMIOutWidget::GetCEA861DeepColorStatus(bool& deepColor48, bool& deepColor36, bool& deepColor30,
                                                      bool& deepColorYCbCr444, unsigned char block)
{
    deepColor48 = deepColor36 = deepColor30 = deepColorYCbCr444 = false;
    EKVStatus status = ResolveBlock(block);
    if (status <= 0 || block == 0 || block == cNoBlock)
    {
        return status;
    }
    unsigned char offset = 0;
    status = GetCEA861IndexForHDMIVendorSpecificDataBlock(block, offset);
    if (status <= 0 || offset == 0)
    {
        return status;
    }
    VLK4_CEA861_DataBlockTag tag = VLK4_CEA861_DataBlockTag_Any;
    VLK4_CEA861_DataBlockExtendedTag extended = VLK4_CEA861_DataBlockExtendedTag_None;
    unsigned char length = 0;
    status = GetCEA861DataBlockHeader(block, offset, tag, extended, length);
    // A shorter block has no deep-colour byte: byte 6 would belong to the next block.
    if (status <= 0 || length < cDeepColourByte || offset + cDeepColourByte > cLastOffset)
    {
        return status;
    }
    unsigned char flags = 0;
    status = GetEdidRegister(block, static_cast<unsigned char>(offset + cDeepColourByte), flags);
    if (status <= 0)
    {
        return status;
    }
    deepColor48 = Bit(flags, 6);
    deepColor36 = Bit(flags, 5);
    deepColor30 = Bit(flags, 4);
    deepColorYCbCr444 = Bit(flags, 3);
    return status;
}

EKVStatus VLK4HDMIOutWidget::GetCEA861ShortAudioDescriptor(VLK4_CEA861_AudioFormat format, unsigned char n,
                                                           VLK4HDMIOutEDIDAudioFormatDescriptor& descriptor,
                                                           unsigned char block)
{
    descriptor = VLK4HDMIOutEDIDAudioFormatDescriptor{};
    EKVStatus status = ResolveBlock(block);
    if (status <= 0 || block == 0 || block == cNoBlock)
    {
        return status;
    }
    unsigned char offset = 0;
    status = GetCEA861IndexForShortAudioDescriptor(block, format, n, offset);
    if (status <= 0 || offset == 0)
    {
        return status;
    }
    unsigned char bytes[cDescriptorBytes] = {};
    status = ReadEDIDRegisters(block, offset, cDescriptorBytes, bytes);
    if (status <= 0)
    {
        return status;
    }
    descriptor.formatCode = (bytes[0] >> 3) & 0x0F;
    descriptor.channels = static_cast<unsigned char>((bytes[0] & 0x07) + 1);
    descriptor.rate192 = Bit(bytes[1], 6);
    descriptor.rate176 = Bit(bytes[1], 5);
    descriptor.rate96 = Bit(bytes[1], 4);
    descriptor.rate88 = Bit(bytes[1], 3);
    descriptor.rate48 = Bit(bytes[1], 2);
    descriptor.rate44 = Bit(bytes[1], 1);
    descriptor.rate32 = Bit(bytes[1], 0);
    if (descriptor.formatCode == VLK4_CEA861_AudioFormat_LPCM)
    {
        descriptor.size24 = Bit(bytes[2], 2);
        descriptor.size20 = Bit(bytes[2], 1);
        descriptor.size16 = Bit(bytes[2], 0);
    }
    descriptor.byte3 = bytes[2];
    return status;
}

EKVStatus VLK4HDMIOutWidget::GetCEA861IndexForShortAudioDescriptor(unsigned char block,
                                                                   VLK4_CEA861_AudioFormat format,
                                                                   unsigned char n, unsigned char& offset)
{
    offset = 0;
    if (block == 0 || block == cNoBlock)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    unsigned remaining = n;
    EKVStatus status = EKV_STATUS_SUCCESS;
    // Each audio block is found afresh by its number, so the count of blocks bounds the search.
    for (unsigned k = 0; k <= 0xFF; k++)
    {
        unsigned char found = 0;
        unsigned char length = 0;
        status = GetCEA861IndexForDataBlock(block, VLK4_CEA861_DataBlockTag_Audio,
                                            VLK4_CEA861_DataBlockExtendedTag_None,
                                            static_cast<unsigned char>(k), found, length);
        if (status <= 0 || found == 0)
        {
            return status;
        }
        for (unsigned d = 0; d < length / cDescriptorBytes; d++)
        {
            const unsigned at = found + 1u + d * cDescriptorBytes;
            if (at > cLastOffset)
            {
                break;
            }
            if (format != VLK4_CEA861_AudioFormat_Any)
            {
                unsigned char first = 0;
                status = GetEdidRegister(block, static_cast<unsigned char>(at), first);
                if (status <= 0)
                {
                    return status;
                }
                if (((first >> 3) & 0x0F) != format)
                {
                    continue;
                }
            }
            if (remaining == 0)
            {
                offset = static_cast<unsigned char>(at);
                return EKV_STATUS_SUCCESS;
            }
            remaining--;
        }
    }
    return status;
}

EKVStatus VLK4HDMIOutWidget::GetCEA861IndexForHDMIVendorSpecificDataBlock(unsigned char block,
                                                                          unsigned char& offset)
{
    offset = 0;
    if (block == 0 || block == cNoBlock)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    EKVStatus status = EKV_STATUS_SUCCESS;
    for (unsigned k = 0; k < cMaxVendorBlocks; k++)
    {
        unsigned char found = 0;
        unsigned char length = 0;
        status = GetCEA861IndexForDataBlock(block, VLK4_CEA861_DataBlockTag_VendorSpecific,
                                            VLK4_CEA861_DataBlockExtendedTag_None,
                                            static_cast<unsigned char>(k), found, length);
        if (status <= 0 || found == 0)
        {
            offset = 0;
            return status;
        }
        unsigned char ieee[3] = {0xFF, 0xFF, 0xFF};
        status = ReadEDIDRegisters(block, static_cast<unsigned char>(found + 1), 3, ieee);
        if (status <= 0)
        {
            return status;
        }
        if (found + 3u <= cLastOffset && ieee[0] == cHdmiIeee[0] && ieee[1] == cHdmiIeee[1] &&
            ieee[2] == cHdmiIeee[2])
        {
            offset = found;
            return EKV_STATUS_SUCCESS;
        }
    }
    return status;
}

EKVStatus VLK4HDMIOutWidget::GetCEA861IndexForDataBlock(unsigned char block, VLK4_CEA861_DataBlockTag tag,
                                                        VLK4_CEA861_DataBlockExtendedTag extended,
                                                        unsigned char n, unsigned char& offset,
                                                        unsigned char& length)
{
    // Written first so that a walk that finds nothing, or fails, reports none.
    offset = 0;
    length = 0;
    unsigned char end = 0;
    EKVStatus status = GetEdidRegister(block, cTimingsStart, end);
    if (status <= 0)
    {
        return status;
    }
    if (end == 0)
    {
        end = cNoTimingsStart;
    }
    if (end < cShortestCollectionEnd)
    {
        return status;
    }
    unsigned matches = 0;
    // Every step moves forward by at least the header byte, and the walk stops at byte 2's value or past
    // the block's last byte, whichever comes first.
    for (unsigned at = cCollectionStart; at < end && at <= cLastOffset;)
    {
        VLK4_CEA861_DataBlockTag foundTag = VLK4_CEA861_DataBlockTag_Any;
        VLK4_CEA861_DataBlockExtendedTag foundExtended = VLK4_CEA861_DataBlockExtendedTag_None;
        unsigned char foundLength = 0;
        status = GetCEA861DataBlockHeader(block, static_cast<unsigned char>(at), foundTag, foundExtended,
                                          foundLength);
        if (status <= 0)
        {
            return status;
        }
        if (foundTag == VLK4_CEA861_DataBlockTag_Any && foundLength == 0)
        {
            return status;
        }
        const bool match =
            tag == VLK4_CEA861_DataBlockTag_Any ||
            (tag == foundTag && (tag != VLK4_CEA861_DataBlockTag_Extended || extended == foundExtended));
        if (match)
        {
            if (matches == n)
            {
                offset = static_cast<unsigned char>(at);
                length = foundLength;
                return status;
            }
            matches++;
        }
        at += foundLength + 1u;
    }
    return status;
}

EKVStatus VLK4HDMIOutWidget::GetCEA861DataBlockHeader(unsigned char block, unsigned char offset,
                                                      VLK4_CEA861_DataBlockTag& tag,
                                                      VLK4_CEA861_DataBlockExtendedTag& extended,
                                                      unsigned char& length)
{
    unsigned char header = 0;
    EKVStatus status = GetEdidRegister(block, offset, header);
    if (status <= 0)
    {
        tag = VLK4_CEA861_DataBlockTag_Any;
        extended = VLK4_CEA861_DataBlockExtendedTag_None;
        length = cFailedLength;
        return status;
    }
    tag = static_cast<VLK4_CEA861_DataBlockTag>(header >> 5);
    length = header & 0x1F;
    extended = VLK4_CEA861_DataBlockExtendedTag_None;
    if (tag == VLK4_CEA861_DataBlockTag_Extended && length > 0)
    {
        unsigned char next = 0;
        status = GetEdidRegister(block, static_cast<unsigned char>(offset + 1), next);
        if (status <= 0)
        {
            tag = VLK4_CEA861_DataBlockTag_Any;
            length = cFailedLength;
            return status;
        }
        extended = static_cast<VLK4_CEA861_DataBlockExtendedTag>(next);
    }
    return status;
}

EKVStatus VLK4HDMIOutWidget::GetEdidRegister(unsigned char block, unsigned char offset, unsigned char& byte)
{
    if (block > 1 || offset >= cBlockBytes)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    if (!mpEdid)
    {
        return EKV_STATUS_FAILED;
    }
    return mpEdid->RegisterRead(static_cast<unsigned char>(block * cBlockBytes + offset), byte);
}

EKVStatus VLK4HDMIOutWidget::ReadEDIDRegisters(unsigned char block, unsigned char offset, unsigned int count,
                                               unsigned char* buffer)
{
    if (buffer == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    if (count == 0)
    {
        return EKV_STATUS_SUCCESS;
    }
    const unsigned first = offset > cLastOffset ? cLastOffset : offset;
    const unsigned last = count - 1 > cLastOffset - first ? cLastOffset : first + count - 1;
    for (unsigned at = first; at <= last; at++)
    {
        const EKVStatus status = GetEdidRegister(block, static_cast<unsigned char>(at), buffer[at - first]);
        if (status <= 0)
        {
            return status;
        }
    }
    return EKV_STATUS_SUCCESS;
}
