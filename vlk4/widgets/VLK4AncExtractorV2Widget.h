#pragma once

#include "vlk4/common/VLK4AncBufferConfiguration.h"
#include "vlk4/common/VLK4SDITransport.h"
#include "vlk4/common/VLK4VideoConfiguration.h"
#include "vlk4/sequencer/VLK4FrameTrackWidget.h"
#include "vlk4/widgets/VLK4AncExtractorBaseWidget.h"

// The second generation of the ancillary data extractor (the Trivak Ultra's and the Zefra Quad's). It keeps
// its buffer layout, source configuration and SDI transport as records in its virtual registers, places
// the field regions by buffer number, and serves a frame track: six register tasks per frame slot that
// place the regions and read the byte counts back.
class VLK4AncExtractorV2Widget : public VLK4AncExtractorBaseWidget, public VLK4FrameTrackWidget
{
public:
    VLK4AncExtractorV2Widget();

    // -12 unless the device also places the block's virtual registers for the instance.
    EKVStatus Initialize(VLK4DeviceControl* control, unsigned long instance) override;
    EKVStatus BuildRegisterIndex() override;

    // -6 for a null record. Setting places the regions of the record's buffer number.
    virtual EKVStatus SetConfiguration(VLK4AncBufferConfiguration* configuration);
    virtual EKVStatus GetConfiguration(VLK4AncBufferConfiguration* configuration);
    // The regions of buffer n: a progressive buffer is field 1 whole and an empty field 2.
    virtual EKVStatus UpdateBufferNumber(unsigned number);
    // -6 for a null configuration. Without a transport the format's own (map and link 0) is used.
    virtual EKVStatus SetSourceConfiguration(VLK4VideoConfiguration* configuration,
                                             VLK4SDITransport* transport);
    // The stored records into whichever pointer is not null.
    virtual EKVStatus GetSourceConfiguration(VLK4VideoConfiguration* configuration,
                                             VLK4SDITransport* transport);
    virtual EKVStatus EnableExtraction();
    virtual EKVStatus DisableExtraction();
    virtual EKVStatus SetTimeCodeSelect(unsigned select);
    virtual EKVStatus GetTimeCodeSelect(unsigned& select);
    virtual EKVStatus GetTimeCodeDetect(bool& presentAny, bool& presentSelect);
    virtual EKVStatus GetTimeCodeData(unsigned& low, unsigned& high);
    virtual EKVStatus GetTimeCodeDBB(unsigned& dbb1, unsigned& dbb2);
    // Analog samples into the buffer's most significant bits.
    virtual EKVStatus SetAnalogCaptureToMSB(bool msb);
    virtual EKVStatus ClearPacketIgnoreDIDs();

    // The lists of this generation leave out C1 as well.
    EKVStatus GetDefaultPacketIgnoreDIDsSD(unsigned char* dids) override;
    EKVStatus GetDefaultPacketIgnoreDIDsHD(unsigned char* dids) override;

    // The frame track: capture only.
    EKVStatus PrepareSequence(bool capture, bool setup, unsigned numSlots) override;
    EKVStatus ReleaseSequence(bool capture, bool setup, unsigned numSlots) override;
    EKVStatus GetSequenceNumTasks(unsigned& count) override;
    EKVStatus GetSequencePipelineDepth(unsigned trackAdvance, unsigned& depth) override;
    // Four writes placing the slot's regions a stage after the track's, and two reads of the field byte
    // counts a stage before it. -6 for null tasks.
    EKVStatus InitializeSequenceTasks(unsigned slot, unsigned trackAdvance,
                                      _VLK4RegSequenceTask* tasks) override;
    // The regions and byte counts the slot's tasks carried; -2 when either count overflowed (everything is
    // stored all the same).
    EKVStatus ReadSequenceTasks(unsigned slot, unsigned trackAdvance, unsigned& dataOffset1,
                                unsigned& dataOffset2, unsigned& dataSize1, unsigned& dataSize2,
                                _VLK4RegSequenceTask* tasks) override;
    // -11 for a channel other than 0.
    EKVStatus GetSequenceFrameBuffer(unsigned slot, unsigned index, unsigned& address,
                                     unsigned& size) override;

    static constexpr unsigned cSequenceTasks = 6;
    // The records' places in the virtual registers.
    static constexpr unsigned cBufferRecordWord = 0;
    static constexpr unsigned cVideoRecordWord = 16;
    static constexpr unsigned cTransportRecordWord = 32;

private:
    // Where buffer n's fields lie, from the buffer record.
    struct Regions
    {
        unsigned frameAddress;
        unsigned start1, size1;
        unsigned start2, size2;
    };
    EKVStatus FindRegions(unsigned number, Regions& regions);
    EKVStatus WriteDefaultIgnoreList();

    VLK4AncBufferConfiguration mBufferConfiguration;
    VLK4VideoConfiguration mVideoConfiguration;
    VLK4SDITransport mTransport;
};
