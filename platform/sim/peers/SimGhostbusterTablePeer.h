#pragma once

// The ghost-busting table port of a 3D post-processor block: 96 entries of 15 bits behind word 3, at the
// address in word 2 bits 0-6. With "auto increment" (word 2 bit 8) on, every data write moves the address
// on by one; reads do not.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class SimRegisterSpace;

class SimGhostbusterTablePeer
{
public:
    static constexpr uint32_t cEntries = 96;

    static std::shared_ptr<SimGhostbusterTablePeer> Install(SimRegisterSpace& registers, uint32_t base);

    uint32_t Entry(uint32_t address) const;
    void SetEntry(uint32_t address, uint32_t value);
    unsigned DataWrites() const;

private:
    mutable std::mutex mLock;
    std::vector<uint32_t> mEntries = std::vector<uint32_t>(cEntries, 0);
    unsigned mDataWrites = 0;
};
