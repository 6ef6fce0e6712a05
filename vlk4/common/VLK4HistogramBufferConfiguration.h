#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/common/VLK4StateRegisterObject.h"

#include <cstdint>

// A histogram result buffer in device memory. Saved as 8 words: base address, size, number, then five
// words that save as 0.
class VLK4HistogramBufferConfiguration : public VLK4StateRegisterObject
{
public:
    // All 0.
    VLK4HistogramBufferConfiguration();
    ~VLK4HistogramBufferConfiguration() override;

    int GetStateSize() const override;
    uint32_t SaveState(unsigned index) const override;
    void RestoreState(unsigned index, uint32_t word) override;

    // Stored and returned without a check; always 2.
    virtual EKVStatus SetBufferBaseAddress(uint32_t address);
    virtual EKVStatus GetBufferBaseAddress(uint32_t& address) const;
    virtual EKVStatus SetBufferSize(uint32_t size);
    virtual EKVStatus GetBufferSize(uint32_t& size) const;
    virtual EKVStatus SetBufferNumber(uint32_t number);
    virtual EKVStatus GetBufferNumber(uint32_t& number) const;

private:
    uint32_t mBaseAddress;
    uint32_t mSize;
    uint32_t mNumber;
};
