#pragma once

#include "vlk4/widgets/VLK4AncRegisterField.h"
#include "vlk4/widgets/VLK4FeatureWidget.h"

class VLK4SDITransport;

// What both generations of the ancillary data inserter do alike: the block inserts packets read from one
// region of device memory per field into an outgoing raster, with the SMPTE 352 payload identifier on its
// lines and the chroma of chosen lines blanked. Operations return the first failing register access.
class VLK4AncInserterBaseWidget : public VLK4FeatureWidget
{
public:
    // 0 field 1, 1 field 2.
    enum VLK4AncInsertField : unsigned
    {
        VLK4_AncInsertField_1 = 0,
        VLK4_AncInsertField_2 = 1,
    };

    VLK4AncInserterBaseWidget(_VLK4Feature virtualFeature);

    // All four insertion spaces on, memory reads off, no payload identifier.
    EKVStatus InitializeHardware() override;

    virtual EKVStatus SetupMemInsertion(unsigned field1Bytes, unsigned field1Start, unsigned field2Bytes,
                                        unsigned field2Start);
    virtual EKVStatus SetField1MemInsertion(unsigned bytes, unsigned start);
    virtual EKVStatus GetField1MemInsertion(unsigned& bytes, unsigned& start);
    virtual EKVStatus SetField2MemInsertion(unsigned bytes, unsigned start);
    virtual EKVStatus GetField2MemInsertion(unsigned& bytes, unsigned& start);

    virtual EKVStatus SetHancYEnable(bool enable);
    virtual EKVStatus GetHancYEnable(bool& enable);
    virtual EKVStatus SetVancYEnable(bool enable);
    virtual EKVStatus GetVancYEnable(bool& enable);
    virtual EKVStatus SetHancCEnable(bool enable);
    virtual EKVStatus GetHancCEnable(bool& enable);
    virtual EKVStatus SetVancCEnable(bool enable);
    virtual EKVStatus GetVancCEnable(bool& enable);
    virtual EKVStatus SetMemInsertionEnable(bool enable);
    virtual EKVStatus GetMemInsertionEnable(bool& enable);
    virtual EKVStatus SetPayloadIDYEnable(bool enable);
    virtual EKVStatus GetPayloadIDYEnable(bool& enable);
    virtual EKVStatus SetPayloadIDCEnable(bool enable);
    virtual EKVStatus GetPayloadIDCEnable(bool& enable);
    virtual EKVStatus SetPayloadIDField1Enable(bool enable);
    virtual EKVStatus GetPayloadIDField1Enable(bool& enable);
    virtual EKVStatus SetPayloadIDField2Enable(bool enable);
    virtual EKVStatus GetPayloadIDField2Enable(bool& enable);
    virtual EKVStatus SetProgressiveMode(bool progressive);
    virtual EKVStatus GetProgressiveMode(bool& progressive);
    virtual EKVStatus SetHancFrontPorch(unsigned samples);
    virtual EKVStatus GetHancFrontPorch(unsigned& samples);
    virtual EKVStatus SetVancFrontPorch(unsigned samples);
    virtual EKVStatus GetVancFrontPorch(unsigned& samples);
    virtual EKVStatus SetField1ActiveStart(unsigned line);
    virtual EKVStatus GetField1ActiveStart(unsigned& line);
    virtual EKVStatus SetField2ActiveStart(unsigned line);
    virtual EKVStatus GetField2ActiveStart(unsigned& line);
    virtual EKVStatus SetActiveH(unsigned samples);
    virtual EKVStatus GetActiveH(unsigned& samples);
    virtual EKVStatus SetTotalH(unsigned samples);
    virtual EKVStatus GetTotalH(unsigned& samples);
    virtual EKVStatus SetTotalLines(unsigned lines);
    virtual EKVStatus GetTotalLines(unsigned& lines);
    virtual EKVStatus SetFieldIDHighLine(unsigned line);
    virtual EKVStatus GetFieldIDHighLine(unsigned& line);
    virtual EKVStatus SetFieldIDLowLine(unsigned line);
    virtual EKVStatus GetFieldIDLowLine(unsigned& line);
    virtual EKVStatus SetPayloadIDField1Line(unsigned line);
    virtual EKVStatus GetPayloadIDField1Line(unsigned& line);
    virtual EKVStatus SetPayloadIDField2Line(unsigned line);
    virtual EKVStatus GetPayloadIDField2Line(unsigned& line);
    // Byte 1 to 4 of the payload identifier; -4 for another byte number.
    virtual EKVStatus SetPayloadIDByte(unsigned byte, unsigned value);
    virtual EKVStatus GetPayloadIDByte(unsigned byte, unsigned& value);
    virtual EKVStatus SetCBlankStartField1Line(unsigned line);
    virtual EKVStatus GetCBlankStartField1Line(unsigned& line);
    virtual EKVStatus SetCBlankStartField2Line(unsigned line);
    virtual EKVStatus GetCBlankStartField2Line(unsigned& line);
    // Lines first to last (last 0: first alone) of the field's 32-line window replace its blanking word,
    // are added to it or removed from it; lines outside the window change nothing. -4 for last below first
    // or a field other than 0 and 1.
    virtual EKVStatus SetChromaBlankingLines(unsigned field, unsigned first, unsigned last);
    virtual EKVStatus AddChromaBlankingLines(unsigned field, unsigned first, unsigned last);
    virtual EKVStatus RemoveChromaBlankingLines(unsigned field, unsigned first, unsigned last);
    virtual EKVStatus SetCBlankField1Lines(unsigned mask);
    virtual EKVStatus GetCBlankField1Lines(unsigned& mask);
    virtual EKVStatus SetCBlankField2Lines(unsigned mask);
    virtual EKVStatus GetCBlankField2Lines(unsigned& mask);

    // The blanking word of the field's lines first to last within its window; 0 for another field or an
    // unreadable start line.
    virtual unsigned MakeChromaBlankingEnables(unsigned field, unsigned first, unsigned last);

protected:
    EKVStatus WriteField(const VLK4AncRegisterField& field, unsigned value);
    EKVStatus ReadField(const VLK4AncRegisterField& field, unsigned& value);
    EKVStatus WriteFlag(const VLK4AncRegisterField& field, bool value);
    EKVStatus ReadFlag(const VLK4AncRegisterField& field, bool& value);
    // The porches, active starts, line sizes, total lines, field-ID lines and scan of the transport. The
    // first generation stops at any status other than 2, the second at a failure.
    EKVStatus WriteRasterTiming(const VLK4SDITransport& transport, bool strict);
    // The payload identifier's lines and streams, then the chroma blanking window (whose results do not
    // count).
    EKVStatus WriteRasterLines(const VLK4SDITransport& transport, bool strict);
    // The four payload bytes, byte 1 lowest.
    EKVStatus WritePayloadBytes(uint32_t id);
    EKVStatus ChangeChromaBlankingLines(unsigned field, unsigned first, unsigned last, int how);
};
