#pragma once

#include "vlk4/widgets/VLK4AncRegisterField.h"
#include "vlk4/widgets/VLK4FeatureWidget.h"

class VLK4VideoTransport;

// What both generations of the ancillary data extractor do alike: the block copies the ancillary packets
// (HANC and VANC, luma and chroma) and raw samples of chosen analog lines out of an incoming raster into
// one region of device memory per field. Operations return the first failing register access.
class VLK4AncExtractorBaseWidget : public VLK4FeatureWidget
{
public:
    // 0 luma field 1, 1 chroma field 1, 2 luma field 2, 3 chroma field 2.
    enum VLK4AncExtractAnalogChannel : unsigned
    {
        VLK4_AncExtractAnalogChannel_YField1 = 0,
        VLK4_AncExtractAnalogChannel_CField1 = 1,
        VLK4_AncExtractAnalogChannel_YField2 = 2,
        VLK4_AncExtractAnalogChannel_CField2 = 3,
    };

    VLK4AncExtractorBaseWidget(_VLK4Feature virtualFeature);

    virtual EKVStatus SetHancYEnable(bool enable);
    virtual EKVStatus GetHancYEnable(bool& enable);
    virtual EKVStatus SetVancYEnable(bool enable);
    virtual EKVStatus GetVancYEnable(bool& enable);
    virtual EKVStatus SetHancCEnable(bool enable);
    virtual EKVStatus GetHancCEnable(bool& enable);
    virtual EKVStatus SetVancCEnable(bool enable);
    virtual EKVStatus GetVancCEnable(bool& enable);
    virtual EKVStatus SetProgressiveMode(bool progressive);
    virtual EKVStatus GetProgressiveMode(bool& progressive);

    // The first line of a field's 32-line analog capture window; -4 below line 2.
    virtual EKVStatus SetAnalogStartLineField1(unsigned line);
    virtual EKVStatus GetAnalogStartLineField1(unsigned& line);
    virtual EKVStatus SetAnalogStartLineField2(unsigned line);
    virtual EKVStatus GetAnalogStartLineField2(unsigned& line);
    // Lines first to last (last 0: first alone) of the channel's window replace its capture word, or are
    // added to it; lines outside the window are dropped. -4 for last below first or a channel above 3, and
    // for adding from line 1.
    virtual EKVStatus SetAnalogCaptureLines(unsigned channel, unsigned first, unsigned last);
    virtual EKVStatus AddAnalogCaptureLines(unsigned channel, unsigned first, unsigned last);
    virtual EKVStatus SetAnalogYCaptureField1(unsigned mask);
    virtual EKVStatus GetAnalogYCaptureField1(unsigned& mask);
    virtual EKVStatus SetAnalogCCaptureField1(unsigned mask);
    virtual EKVStatus GetAnalogCCaptureField1(unsigned& mask);
    virtual EKVStatus SetAnalogYCaptureField2(unsigned mask);
    virtual EKVStatus GetAnalogYCaptureField2(unsigned& mask);
    virtual EKVStatus SetAnalogCCaptureField2(unsigned mask);
    virtual EKVStatus GetAnalogCCaptureField2(unsigned& mask);

    // The line at which extraction stops in each field.
    virtual EKVStatus SetCutoffLineField1(unsigned line);
    virtual EKVStatus GetCutoffLineField1(unsigned& line);
    virtual EKVStatus SetCutoffLineField2(unsigned line);
    virtual EKVStatus GetCutoffLineField2(unsigned& line);

    // The 20 data identifiers left out of the buffer; -6 for a null array.
    virtual EKVStatus GetDefaultPacketIgnoreDIDsSD(unsigned char* dids);
    virtual EKVStatus GetDefaultPacketIgnoreDIDsHD(unsigned char* dids);
    virtual EKVStatus SetPacketIgnoreDIDs(const unsigned char* dids);
    virtual EKVStatus GetPacketIgnoreDIDs(unsigned char* dids);

    // A field's region: its first byte and its size. A size of 0 leaves an empty region (its last byte
    // below its first, or both 0 at address 0, never a region that wraps round the address space).
    virtual EKVStatus SetExtractionBufferField1(unsigned size, unsigned start);
    virtual EKVStatus GetExtractionBufferField1(unsigned& size, unsigned& start);
    virtual EKVStatus SetExtractionBufferField2(unsigned size, unsigned start);
    virtual EKVStatus GetExtractionBufferField2(unsigned& size, unsigned& start);
    virtual EKVStatus SetExtractionEnable(bool enable);
    virtual EKVStatus GetExtractionEnable(bool& enable);
    virtual EKVStatus GetByteCountCurrent(unsigned& bytes, bool& overflow);
    virtual EKVStatus GetByteCountField1(unsigned& bytes, bool& overflow);
    virtual EKVStatus GetByteCountField2(unsigned& bytes, bool& overflow);
    virtual EKVStatus SignalTwoFrameCadence_1stFrame();
    virtual EKVStatus SignalTwoFrameCadence_2ndFrame();
    virtual EKVStatus SetSoftwareDebugReg(unsigned value);
    virtual EKVStatus GetSoftwareDebugReg(unsigned& value);

    // The capture word of the channel's lines first to last within its field's window; 0 for a channel
    // above 3 or an unreadable start line.
    virtual unsigned MakeAnalogCaptureEnables(unsigned channel, unsigned first, unsigned last);

    // The last byte of a region; a region of no bytes at address 0 ends at 0 rather than wrapping.
    static unsigned RegionEnd(unsigned start, unsigned size);

protected:
    EKVStatus WriteField(const VLK4AncRegisterField& field, unsigned value);
    EKVStatus ReadField(const VLK4AncRegisterField& field, unsigned& value);
    EKVStatus WriteFlag(const VLK4AncRegisterField& field, bool value);
    EKVStatus ReadFlag(const VLK4AncRegisterField& field, bool& value);
    // The raster of the transport into the blanking, total, field-ID, scan and cut-off registers, then
    // the analog window (whose results do not count).
    EKVStatus WriteRaster(const VLK4VideoTransport& transport);
    EKVStatus SetExtractionBuffer(const VLK4AncRegisterField& startField,
                                  const VLK4AncRegisterField& endField, unsigned size, unsigned start);
    EKVStatus GetExtractionBuffer(const VLK4AncRegisterField& startField,
                                  const VLK4AncRegisterField& endField, unsigned& size, unsigned& start);
    EKVStatus GetByteCount(const VLK4AncRegisterField& bytesField, const VLK4AncRegisterField& overflowField,
                           unsigned& bytes, bool& overflow);
    EKVStatus ChangeAnalogCaptureLines(unsigned channel, unsigned first, unsigned last, bool add);
};
