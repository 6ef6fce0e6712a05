#pragma once

#include "vlk4/common/VLK4CEA861.h"
#include "vlk4/widgets/VLK4FeatureWidget.h"
#include "vlk4/widgets/VLK4HDMIOutEDIDAudioFormatDescriptor.h"
#include "vlk4/widgets/VLK4HDMIOutEDIDSinkAudioStatus.h"
#include "vlk4/widgets/VLK4HDMIOutEDIDSinkVideoStatus.h"
#include "vlk4/widgets/VLK4HDMIOutProtocol.h"

#include <memory>

class VLK4I2cIo;

// The HD HDMI output: an FPGA raster generator with two I2C masters, one on the transmitter chip's register
// map (word 0, device 61) and one on the transmitter's copy of the sink's EDID (word 16, device 63). It tells
// hot plug and sink power, debounces hot-plug events before it re-reads the sink, and reads the sink's
// capabilities itself, byte by byte, from the first two EDID blocks (the base block and the first
// extension). Found through its block feature; see the list in VLK4FeatureWidget.h.
//
// The EDID comes from whatever is plugged in: every read is kept to blocks 0 and 1 and offsets 0 to 127,
// and every walk over the CEA-861 data blocks moves forward and ends, whatever the lengths say.
class VLK4HDMIOutWidget : public VLK4FeatureWidget
{
public:
    static constexpr unsigned char cTransmitterAddress = 61;
    static constexpr unsigned char cEdidAddress = 63;
    // A new hot-plug count must be seen unchanged this many more times before the sink is read.
    static constexpr int cDebouncePolls = 3;

    VLK4HDMIOutWidget();
    ~VLK4HDMIOutWidget() override;

    // The base's, then both I2C masters: -12 without the instance.
    EKVStatus Initialize(VLK4DeviceControl* control, unsigned long instance) override;
    EKVStatus BuildRegisterIndex() override;

    virtual EKVStatus GetHotPlugStatus(bool& detected);
    virtual EKVStatus GetHotPlugEventCount(unsigned& count);
    // The debounce: true once a new hot-plug count has been seen in four calls in a row.
    virtual bool SinkEdidInfoNeedsUpdate();
    // Reads both sink statuses between two reads of the hot-plug count; -2 with the cache kept when the
    // count moved in between.
    virtual EKVStatus UpdateSinkEdidInfo();
    virtual EKVStatus GetLocalEDIDSinkDeviceVideoInfo(VLK4HDMIOutEDIDSinkVideoStatus& status);
    virtual EKVStatus GetLocalEDIDSinkDeviceAudioInfo(VLK4HDMIOutEDIDSinkAudioStatus& status);

    // The sink's EDID. Searches that find nothing succeed with offset 0 or the record's format 0.
    virtual EKVStatus GetEDIDSinkDeviceVideoInfo(VLK4HDMIOutEDIDSinkVideoStatus& status);
    virtual EKVStatus GetEDIDSinkDeviceAudioInfo(VLK4HDMIOutEDIDSinkAudioStatus& status);
    virtual EKVStatus GetEdidSinkProtocol(VLK4HDMIOutProtocol& protocol);
    virtual EKVStatus GetEdidNumExtensions(unsigned char& count);
    // Block 1 when the first extension carries the tag, else 0; only the first extension is examined.
    virtual EKVStatus GetBlockNumberForExtension(VLK4_EDID_ExtensionTag tag, unsigned char& block);
    virtual EKVStatus GetEdidExtensionTag(unsigned char block, unsigned char& tag);
    virtual EKVStatus GetEdidExtensionRevision(unsigned char block, unsigned char& revision);
    virtual EKVStatus GetEdidExtensionChecksumReg(unsigned char block, unsigned char& checksum);
    // Block 0 asks for the CEA-861 block to be looked up first (in these three).
    virtual EKVStatus GetCEA861GlobalSupportStatus(bool& underscan, bool& basicAudio, bool& ycbcr444,
                                                   bool& ycbcr422, unsigned char block);
    virtual EKVStatus GetCEA861DeepColorStatus(bool& deepColor48, bool& deepColor36, bool& deepColor30,
                                               bool& deepColorYCbCr444, unsigned char block);
    virtual EKVStatus GetCEA861ShortAudioDescriptor(VLK4_CEA861_AudioFormat format, unsigned char n,
                                                    VLK4HDMIOutEDIDAudioFormatDescriptor& descriptor,
                                                    unsigned char block);
    virtual EKVStatus GetCEA861IndexForShortAudioDescriptor(unsigned char block,
                                                            VLK4_CEA861_AudioFormat format, unsigned char n,
                                                            unsigned char& offset);
    virtual EKVStatus GetCEA861IndexForHDMIVendorSpecificDataBlock(unsigned char block,
                                                                   unsigned char& offset);
    // The n-th (from 0) data block that matches; offset 0 and length 0 when none does.
    virtual EKVStatus GetCEA861IndexForDataBlock(unsigned char block, VLK4_CEA861_DataBlockTag tag,
                                                 VLK4_CEA861_DataBlockExtendedTag extended, unsigned char n,
                                                 unsigned char& offset, unsigned char& length);
    virtual EKVStatus GetCEA861DataBlockHeader(unsigned char block, unsigned char offset,
                                               VLK4_CEA861_DataBlockTag& tag,
                                               VLK4_CEA861_DataBlockExtendedTag& extended,
                                               unsigned char& length);
    // One byte: -11 for a block above 1 or an offset of 128 or more.
    virtual EKVStatus GetEdidRegister(unsigned char block, unsigned char offset, unsigned char& byte);
    // The bytes from offset on, never past offset 127 of the block; -6 for a null buffer.
    virtual EKVStatus ReadEDIDRegisters(unsigned char block, unsigned char offset, unsigned int count,
                                        unsigned char* buffer);

    // The transmitter's view of the sink: connected (0x42 bit 6) and powered up (0x41 bit 6 clear).
    EKVStatus GetSinkDeviceIsConnected(bool& connected);
    EKVStatus GetOutputIsPoweredUp(bool& poweredUp);

private:
    // Block 0 replaced by the CEA-861 block's number (0 when there is none).
    EKVStatus ResolveBlock(unsigned char& block);

    std::unique_ptr<VLK4I2cIo> mpTransmitter;
    std::unique_ptr<VLK4I2cIo> mpEdid;
    unsigned mLastReadCount;
    unsigned mCandidateCount;
    int mDebounceCountdown;
    VLK4HDMIOutEDIDSinkVideoStatus mSinkVideo;
    VLK4HDMIOutEDIDSinkAudioStatus mSinkAudio;
};
