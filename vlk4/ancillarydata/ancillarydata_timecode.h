#pragma once

#include "ekvstuff/common/EKVTimeBase.h"
#include "ekvstuff/common/EKVTimeCode.h"
#include "vlk4/ancillarydata/ancillarydata.h"

// The frame-rate family of a timecode, which decides where its flags sit and which frames it takes:
// 0 none, 1 60, 2 50, 3 48, 4 30, 5 25, 6 24. The 50 family (2 and 5) places the field identification
// and binary group flags apart from the others; 1 to 3 count frame pairs, with the field identification
// flag holding the low bit of the frame.
typedef uint32_t VLK4AncillaryData_Timecode_Format;

// The SMPTE 12M time address and binary groups as eight time nibbles (frame units first) and eight
// binary-group nibbles, each in its own 8-bit cell; the base of the ATC and VITC packets.
class VLK4AncillaryData_Timecode : public VLK4AncillaryData
{
public:
    VLK4AncillaryData_Timecode();
    VLK4AncillaryData_Timecode(const VLK4AncillaryData_Timecode& other);
    explicit VLK4AncillaryData_Timecode(const VLK4AncillaryData_Timecode* other);
    explicit VLK4AncillaryData_Timecode(const VLK4AncillaryData* other);
    ~VLK4AncillaryData_Timecode() override;

    EKVStatus Clear() override;
    VLK4AncillaryData* Clone() const override;
    EKVStatus ParsePayloadData() override;
    EKVStatus GeneratePayloadData() override;

    virtual VLK4AncillaryData_Timecode& operator=(const VLK4AncillaryData_Timecode& other);
    // cell = (cell & ~mask) | (value & mask); an index above 7 gives -4.
    virtual EKVStatus SetTimeHexValue(uint32_t index, uint8_t value, uint8_t mask);
    virtual EKVStatus GetTimeHexValue(uint32_t index, uint8_t& value, uint8_t mask) const;
    // The digits only; the flag bits that share their cells are kept.
    virtual EKVStatus SetTimeDigits(uint8_t hoursTens, uint8_t hoursUnits, uint8_t minutesTens,
                                    uint8_t minutesUnits, uint8_t secondsTens, uint8_t secondsUnits,
                                    uint8_t framesTens, uint8_t framesUnits);
    virtual EKVStatus GetTimeDigits(uint8_t& hoursTens, uint8_t& hoursUnits, uint8_t& minutesTens,
                                    uint8_t& minutesUnits, uint8_t& secondsTens, uint8_t& secondsUnits,
                                    uint8_t& framesTens, uint8_t& framesUnits) const;
    // -4 for a time, frame or format out of range, with nothing changed.
    virtual EKVStatus SetTime(VLK4AncillaryData_Timecode_Format format, uint32_t hours, uint32_t minutes,
                              uint32_t seconds, uint32_t frames);
    virtual EKVStatus GetTime(VLK4AncillaryData_Timecode_Format format, uint32_t& hours, uint32_t& minutes,
                              uint32_t& seconds, uint32_t& frames) const;
    // Always 2.
    virtual EKVStatus SetTimecode(const EKVTimeCode& timecode, const EKVTimeBase& timeBase, bool dropFrame);
    virtual EKVStatus GetTimecode(EKVTimeCode& timecode, const EKVTimeBase& timeBase) const;
    virtual EKVStatus SetBinaryGroupHexValue(uint32_t index, uint8_t value, uint8_t mask);
    virtual EKVStatus GetBinaryGroupHexValue(uint32_t index, uint8_t& value, uint8_t mask) const;
    // Binary group 8 first, group 1 last.
    virtual EKVStatus SetBinaryGroups(uint8_t bg8, uint8_t bg7, uint8_t bg6, uint8_t bg5, uint8_t bg4,
                                      uint8_t bg3, uint8_t bg2, uint8_t bg1);
    virtual EKVStatus GetBinaryGroups(uint8_t& bg8, uint8_t& bg7, uint8_t& bg6, uint8_t& bg5, uint8_t& bg4,
                                      uint8_t& bg3, uint8_t& bg2, uint8_t& bg1) const;
    // The flags at the places of the format's family; a format above 6 gives -4.
    virtual EKVStatus SetFieldIdFlag(bool flag, VLK4AncillaryData_Timecode_Format format);
    virtual EKVStatus GetFieldIdFlag(bool& flag, VLK4AncillaryData_Timecode_Format format) const;
    virtual EKVStatus SetDropFrameFlag(bool flag, VLK4AncillaryData_Timecode_Format format);
    virtual EKVStatus GetDropFrameFlag(bool& flag, VLK4AncillaryData_Timecode_Format format) const;
    virtual EKVStatus SetColorFrameFlag(bool flag, VLK4AncillaryData_Timecode_Format format);
    virtual EKVStatus GetColorFrameFlag(bool& flag, VLK4AncillaryData_Timecode_Format format) const;
    // Bits 0 to 2 of the value are binary group flags 0 to 2.
    virtual EKVStatus SetBinaryGroupFlag(uint8_t value, VLK4AncillaryData_Timecode_Format format);
    virtual EKVStatus GetBinaryGroupFlag(uint8_t& value, VLK4AncillaryData_Timecode_Format format) const;

    static VLK4AncillaryData_Timecode_Format GetTimecodeFormatFromTimeBase(const EKVTimeBase& timeBase);
    static VLK4AncillaryDataType RecognizeThisAncillaryData(const VLK4AncillaryData* packet);

    void Init();

protected:
    static constexpr uint32_t cCells = 8;

    uint8_t mTime[cCells];
    uint8_t mBinaryGroups[cCells];
};
