#pragma once

#include "vlk4/common/VLK4LUTData.h"
#include "vlk4/common/VLK4VideoLut.h"

#include <cstdint>

// One channel of a LUT configuration: its curve parameters and the 4096-entry table built from them.
class VLK4LUTChannel
{
public:
    // The unity state: power 1, high 4095, low 0, offset 0, knee at 2047.5 both ways and off; checksum 0.
    VLK4LUTChannel();
    ~VLK4LUTChannel();

    // The six parameters, the knee flag and the checksum. SetData ignores a null pointer.
    virtual void SetData(const VLK4LUTData* data);
    virtual void GetData(VLK4LUTData& data) const;
    // The parameters of the unity state; the table and the checksum are left alone.
    virtual void SetUnity();
    // Rebuilds the table over inputs 0..4095 from the parameters.
    virtual EKVStatus ConstructTable();
    // A checksum of the parameters as 32-bit floats, plus the knee flag: 0x8B090F78 for the unity state.
    virtual uint32_t GenerateChecksum() const;
    virtual void SetChecksum(uint32_t checksum);
    virtual uint32_t GetChecksum() const;

    // x unchanged outside [low, high], else shaped by the power between them.
    double GetPowerFunction(double x) const;
    // x clamped to [0, 4095].
    double Limit(double x) const;
    // Rotated left by one bit.
    static uint32_t Rotate(uint32_t x);

    VLK4VideoLut& GetTable();

    // The parameters and the knee flag; neither the checksum nor the table.
    bool operator==(const VLK4LUTChannel& other) const;
    bool operator!=(const VLK4LUTChannel& other) const;

private:
    VLK4LUTData mData;
    VLK4VideoLut mTable;
};
