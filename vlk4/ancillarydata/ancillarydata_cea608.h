#pragma once

#include "vlk4/ancillarydata/ancillarydata.h"

// A CEA-608 caption byte pair, each byte with its odd-parity bit 7: the base of the line-21 and VANC
// carriers. Both bytes default to 0x80, a null character with its parity bit.
class VLK4AncillaryData_Cea608 : public VLK4AncillaryData
{
public:
    VLK4AncillaryData_Cea608();
    VLK4AncillaryData_Cea608(const VLK4AncillaryData_Cea608& other);
    explicit VLK4AncillaryData_Cea608(const VLK4AncillaryData_Cea608* other);
    // Copies the base part of any packet, then applies this class's defaults.
    explicit VLK4AncillaryData_Cea608(const VLK4AncillaryData* other);
    ~VLK4AncillaryData_Cea608() override;

    EKVStatus Clear() override;
    VLK4AncillaryData* Clone() const override;
    EKVStatus ParsePayloadData() override;
    EKVStatus GeneratePayloadData() override;

    virtual VLK4AncillaryData_Cea608& operator=(const VLK4AncillaryData_Cea608& other);
    // Stored as they are, parity bits included.
    virtual EKVStatus SetCEA608Bytes(uint8_t first, uint8_t second);
    virtual EKVStatus GetCEA608Bytes(uint8_t& first, uint8_t& second, bool& valid) const;
    // Stored with odd parity added.
    virtual EKVStatus SetCEA608Characters(uint8_t first, uint8_t second);
    // The stored bytes without their parity bits; parity is not checked.
    virtual EKVStatus GetCEA608Characters(uint8_t& first, uint8_t& second, bool& valid) const;
    virtual uint8_t AddOddParity(uint8_t byte) const;

    static VLK4AncillaryDataType RecognizeThisAncillaryData(const VLK4AncillaryData* packet);

    void Init();

protected:
    uint8_t mFirst;
    uint8_t mSecond;
};
