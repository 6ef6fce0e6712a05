#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/common/VLK4CEA861.h"
#include "vlk4/common/VLK4DisplayIDAudioFormatDescriptor.h"
#include "vlk4/common/VLK4DisplayIDProtocol.h"
#include "vlk4/common/VLK4DisplayIDSinkAudioStatus.h"
#include "vlk4/common/VLK4DisplayIDSinkVideoStatus.h"
#include "vlk4/common/VLK4StateRegisterObject.h"

#include <cstdint>

// One byte of the sink's EDID: block 0 is the base block, block 1 the first extension; offset 0..127.
// A status above 0 with the byte set, or a failure.
typedef EKVStatus (*VLK4DisplayIDRegisterCallback)(void* context, unsigned char block, unsigned char offset,
                                                   unsigned char& byte);

// What an attached HDMI sink can take, read from its EDID (the base block and its first, CEA-861,
// extension) one byte at a time through the owning output block's callback. The EDID comes from
// whatever is plugged in, so every read is kept to blocks 0 and 1 and offsets 0..127 whatever its
// lengths and offsets say. The cached summary of the last update is what the record saves: 16 words,
// 12 used (see the source).
class VLK4DisplayID : public VLK4StateRegisterObject
{
public:
    // No callback, both statuses cleared.
    VLK4DisplayID();
    ~VLK4DisplayID() override;

    int GetStateSize() const override;
    uint32_t SaveState(unsigned index) const override;
    void RestoreState(unsigned index, uint32_t word) override;

    virtual EKVStatus GetVideoStatus(VLK4DisplayIDSinkVideoStatus& status);
    virtual EKVStatus GetAudioStatus(VLK4DisplayIDSinkAudioStatus& status);
    virtual EKVStatus SetRegisterCallback(VLK4DisplayIDRegisterCallback callback, void* context);
    virtual EKVStatus GetRegisterCallback(VLK4DisplayIDRegisterCallback& callback, void*& context);
    // Rebuilds both cached statuses from the EDID; without a callback clears them and gives -2. A
    // failure of the video part is returned before the audio part runs.
    virtual EKVStatus UpdateStatus();
    virtual EKVStatus ClearStatus();
    // Clear the given status and fill it from the EDID.
    virtual EKVStatus GetSinkDeviceVideoInfo(VLK4DisplayIDSinkVideoStatus& status);
    virtual EKVStatus GetSinkDeviceAudioInfo(VLK4DisplayIDSinkAudioStatus& status);

    virtual EKVStatus GetEDIDSinkProtocol(VLK4DisplayIDProtocol& protocol);
    virtual EKVStatus GetEDIDNumExtensions(unsigned char& count);
    // Block 1 when the first extension carries the tag, else 0; only the first extension is examined.
    virtual EKVStatus GetBlockNumberForExtension(VLK4_EDID_ExtensionTag tag, unsigned char& block);
    virtual EKVStatus GetEDIDExtensionTag(unsigned char block, unsigned char& tag);
    virtual EKVStatus GetEDIDExtensionRevision(unsigned char block, unsigned char& revision);
    virtual EKVStatus GetEDIDExtensionChecksumReg(unsigned char block, unsigned char& checksum);

    // Block 0 asks for the CEA-861 block to be looked up first.
    virtual EKVStatus GetCEA861GlobalVideoSupportStatus(VLK4DisplayIDSinkVideoStatus& status,
                                                        unsigned char block);
    virtual EKVStatus GetCEA861HDMIStatus(VLK4DisplayIDSinkVideoStatus& status, unsigned char block);
    virtual EKVStatus GetCEA861GlobalAudioSupportStatus(VLK4DisplayIDSinkAudioStatus& status,
                                                        unsigned char block);
    virtual EKVStatus GetCEA861ShortAudioDescriptor(VLK4_CEA861_AudioFormat format, unsigned char index,
                                                    VLK4DisplayIDAudioFormatDescriptor& descriptor,
                                                    unsigned char block);

    // Offsets within the CEA-861 block; 0 means none found.
    virtual EKVStatus GetCEA861IndexForShortAudioDescriptor(unsigned char block,
                                                            VLK4_CEA861_AudioFormat format,
                                                            unsigned char index, unsigned char& offset);
    virtual EKVStatus GetCEA861IndexForHDMIVendorSpecificDataBlock(unsigned char block,
                                                                   unsigned char& offset);
    // The data block numbered n (from 0) among those that match the tag (and, for tag 7, the extended
    // tag); its length is written only when one is found.
    virtual EKVStatus GetCEA861IndexForDataBlock(unsigned char block, VLK4_CEA861_DataBlockTag tag,
                                                 VLK4_CEA861_DataBlockExtendedTag extendedTag,
                                                 unsigned char n, unsigned char& offset,
                                                 unsigned char& length);
    virtual EKVStatus GetCEA861DataBlockHeader(unsigned char block, unsigned char offset,
                                               VLK4_CEA861_DataBlockTag& tag,
                                               VLK4_CEA861_DataBlockExtendedTag& extendedTag,
                                               unsigned char& length);

    // -11 outside block 0..1 or offset 0..127; -2 without a callback; else the callback's result.
    virtual EKVStatus GetEDIDRegister(unsigned char block, unsigned char offset, unsigned char& byte);
    // Reads count bytes from offset (127 when it is beyond the block) up to offset 127 at most, in
    // ascending order; the first failure ends it (the bytes before it stay written). -6 without bytes.
    virtual EKVStatus ReadEDIDRegisters(unsigned char block, unsigned char offset, unsigned count,
                                        unsigned char* bytes);

private:
    // The byte at an offset computed from EDID contents, which may lie anywhere: -11 outside the block.
    EKVStatus ReadByte(unsigned char block, int offset, unsigned char& byte);
    // The CEA-861 block when block is 0, else block itself.
    EKVStatus ResolveBlock(unsigned char& block);

    VLK4DisplayIDSinkVideoStatus mVideoStatus;
    VLK4DisplayIDSinkAudioStatus mAudioStatus;
    VLK4DisplayIDRegisterCallback mpCallback;
    void* mpContext;
};
