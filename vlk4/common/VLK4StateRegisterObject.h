#pragma once

#include <cstdint>

// The base of every configuration record. A block keeps its records in driver-held virtual registers,
// one 32-bit word per field, and writes and reads them as a run of words: word i goes to register
// first + i. The contract every record keeps:
// - words run from 0 to GetStateSize() - 1, one per field in the record's field order;
// - an index without a field (the tail, or beyond the run) saves as 0 and is ignored on restore;
// - a field saves as its 32-bit value and restores exactly as read, without check or clamp, and restoring
//   word i touches the field of word i only;
// - a derived record keeps its base's words first and appends its own after them, asking the base for
//   its size rather than repeating the number.
class VLK4StateRegisterObject
{
public:
    virtual ~VLK4StateRegisterObject() = default;

    // Number of 32-bit words of the record: a constant of the class.
    virtual int GetStateSize() const = 0;
    virtual uint32_t SaveState(unsigned index) const = 0;
    virtual void RestoreState(unsigned index, uint32_t word) = 0;

protected:
    VLK4StateRegisterObject() = default;
    VLK4StateRegisterObject(const VLK4StateRegisterObject&) = default;
    VLK4StateRegisterObject& operator=(const VLK4StateRegisterObject&) = default;
};
