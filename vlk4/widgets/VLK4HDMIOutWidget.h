#pragma once

#include "vlk4/common/VLK4CEA861.h"
#include "vlk4/common/VLK4VideoConfiguration.h"
#include "vlk4/common/VLK4VideoRate.h"
#include "vlk4/device/VLK4VideoSource.h"
#include "vlk4/device/VLK4_I2cIoRegisterLoadItem.h"
#include "vlk4/widgets/VLK4FeatureWidget.h"
#include "vlk4/widgets/VLK4HDMIOutAudioConfiguration.h"
#include "vlk4/widgets/VLK4HDMIOutEDIDAudioFormatDescriptor.h"
#include "vlk4/widgets/VLK4HDMIOutEDIDSinkAudioStatus.h"
#include "vlk4/widgets/VLK4HDMIOutEDIDSinkVideoStatus.h"
#include "vlk4/widgets/VLK4HDMIOutPixelFormat.h"
#include "vlk4/widgets/VLK4HDMIOutProtocol.h"

#include <memory>

class VLK4I2cIo;

// The HD HDMI output: an FPGA raster generator with two I2C masters, one on the transmitter chip's register
// map (word 0, device 61) and one on the transmitter's copy of the sink's EDID (word 16, device 63). It tells
// programs the transmitter from fixed register loads chosen by pixel rate, frame rate, pixel format, audio
// layout and protocol, writes the raster timing of the format, tells hot plug and sink power, debounces
// hot-plug events before it re-reads the sink, and reads the sink's capabilities itself, byte by byte, from
// the first two EDID blocks (the base block and the first extension). Found through its block feature; see
// the list in VLK4FeatureWidget.h.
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

    // The base's, then both I2C masters: -12 without the instance. The source format becomes 1080i 29.97
    // and the pixel format YCbCr 4:2:2.
    EKVStatus Initialize(VLK4DeviceControl* control, unsigned long instance) override;
    // Loads the transmitter for a plain sink and, with a powered sink attached, reads the sink.
    EKVStatus InitializeHardware() override;
    EKVStatus BuildRegisterIndex() override;

    // The raster and the transmitter for the configuration's format: -6 for null, -11 for a format without
    // a timing row or a frame rate without a transmitter code, before anything is written.
    virtual EKVStatus SetSourceConfiguration(VLK4VideoConfiguration* configuration);
    // The first format whose codes match the registers; format 0 and -2 when none does.
    virtual EKVStatus GetSourceConfiguration(VLK4VideoConfiguration* configuration);
    virtual EKVStatus SetVideoFormat(VLK4VideoFormat format);
    virtual EKVStatus GetVideoFormat(VLK4VideoFormat& format);
    virtual EKVStatus SetOutputPixelFormat(VLK4HDMIOutPixelFormat format);
    virtual EKVStatus GetOutputPixelFormat(VLK4HDMIOutPixelFormat& format);
    // -11 for a value other than the two; the EDID master's read cycle is enabled again whatever happens.
    virtual EKVStatus SetAudioConfiguration(VLK4HDMIOutAudioConfiguration configuration);
    virtual EKVStatus GetAudioConfiguration(VLK4HDMIOutAudioConfiguration& configuration);
    virtual EKVStatus SetOutputProtocol(VLK4HDMIOutProtocol protocol);
    virtual EKVStatus GetOutputProtocol(VLK4HDMIOutProtocol& protocol);
    // The raster generator does not report these: -12.
    virtual EKVStatus GetHorizontalActiveValue(unsigned& value);
    virtual EKVStatus GetHorizontalBlankingValue(unsigned& value);

    virtual EKVStatus GetHotPlugStatus(bool& detected);
    virtual EKVStatus GetHotPlugEventCount(unsigned& count);
    // Follows the sink: reloads a powered-down transmitter and reads a new sink once its hot-plug count has
    // settled. The status of the read of the sink's presence.
    virtual EKVStatus PeriodicUpdate();
    // The debounce: true once a new hot-plug count has been seen in four calls in a row.
    virtual bool SinkEdidInfoNeedsUpdate();
    // Reads both sink statuses between two reads of the hot-plug count; -2 with the cache kept when the
    // count moved in between.
    virtual EKVStatus UpdateSinkEdidInfo();
    virtual EKVStatus GetLocalEDIDSinkDeviceVideoInfo(VLK4HDMIOutEDIDSinkVideoStatus& status);
    virtual EKVStatus GetLocalEDIDSinkDeviceAudioInfo(VLK4HDMIOutEDIDSinkAudioStatus& status);
    // Devices without a source map take the fixed crosspoint codes of their four sources (-11 for another
    // source; -4 for another code read back).
    virtual EKVStatus SetVideoSource(VLK4VideoSource source);
    virtual EKVStatus GetVideoSource(VLK4VideoSource& source);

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
    // The transmitter's load for a plain sink, then the stored audio layout and protocol.
    EKVStatus SetupForVanillaSinkDevice();
    // The transmitter's loads for the source format and pixel format: -2 without a source format, -11 for a
    // frame rate without a code, before anything is written.
    EKVStatus I2cUpdate();
    // The transmitter's code for a frame rate (register 0xFB); -11 for a rate without one.
    static EKVStatus SetFrameRateSelect(VLK4_I2cIoRegisterLoadItem* item, VLK4VideoRate rate);

private:
    // Block 0 replaced by the CEA-861 block's number (0 when there is none).
    EKVStatus ResolveBlock(unsigned char& block);
    // A run of the transmitter's loads with the EDID master's read cycle off; the read cycle is enabled
    // again however the run ends, and the run's failure comes first.
    template <class Run> EKVStatus WithEdidReadsPaused(Run run);
    EKVStatus WriteWord(unsigned word, unsigned value, unsigned mask, unsigned shift);
    EKVStatus ReadWord(unsigned word, unsigned& value, unsigned mask, unsigned shift);
    EKVStatus ReadTransmitter(unsigned char reg, unsigned char& value);

    std::unique_ptr<VLK4I2cIo> mpTransmitter;
    std::unique_ptr<VLK4I2cIo> mpEdid;
    VLK4VideoConfiguration mSourceConfiguration;
    VLK4HDMIOutPixelFormat mPixelFormat;
    VLK4HDMIOutAudioConfiguration mAudioConfiguration;
    VLK4HDMIOutProtocol mProtocol;
    unsigned mLastReadCount;
    unsigned mCandidateCount;
    int mDebounceCountdown;
    VLK4HDMIOutEDIDSinkVideoStatus mSinkVideo;
    VLK4HDMIOutEDIDSinkAudioStatus mSinkAudio;
    bool mNoSourceMapping;
};
