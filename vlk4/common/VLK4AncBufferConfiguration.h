#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/common/VLK4StateRegisterObject.h"

#include <cstdint>

// An ancillary-data buffer in device memory with a region for each field. Saved as 16 words: base address,
// size, number, field-1 offset, field-1 size, field-2 offset, field-2 size, then nine words that save as 0.
class VLK4AncBufferConfiguration : public VLK4StateRegisterObject
{
public:
    // A field value never set: saved and restored as it stands, resolved only by the getters.
    static constexpr uint32_t cUnset = 0xFFFFFFFF;

    // Base, size and number 0; the four field values unset.
    VLK4AncBufferConfiguration();
    ~VLK4AncBufferConfiguration() override;

    int GetStateSize() const override;
    uint32_t SaveState(unsigned index) const override;
    void RestoreState(unsigned index, uint32_t word) override;

    // Setters store the value as it stands; everything returns 2.
    virtual EKVStatus SetBufferBaseAddress(uint32_t address);
    virtual EKVStatus GetBufferBaseAddress(uint32_t& address) const;
    virtual EKVStatus SetBufferSize(uint32_t size);
    virtual EKVStatus GetBufferSize(uint32_t& size) const;
    virtual EKVStatus SetBufferNumber(uint32_t number);
    virtual EKVStatus GetBufferNumber(uint32_t& number) const;
    // An unset field value reads as the buffer split in two halves: field 1 in the first, field 2 in the
    // second.
    virtual EKVStatus SetField1Offset(uint32_t offset);
    virtual EKVStatus GetField1Offset(uint32_t& offset) const;
    virtual EKVStatus SetField1Size(uint32_t size);
    virtual EKVStatus GetField1Size(uint32_t& size) const;
    virtual EKVStatus SetField2Offset(uint32_t offset);
    virtual EKVStatus GetField2Offset(uint32_t& offset) const;
    virtual EKVStatus SetField2Size(uint32_t size);
    virtual EKVStatus GetField2Size(uint32_t& size) const;

private:
    uint32_t mBaseAddress;
    uint32_t mSize;
    uint32_t mNumber;
    uint32_t mField1Offset;
    uint32_t mField1Size;
    uint32_t mField2Offset;
    uint32_t mField2Size;
};
