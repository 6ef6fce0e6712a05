#pragma once

#include "ekvstuff/system/EKVLock.h"
#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/device/VLK4DeviceMessage.h"
#include "vlk4/device/VLK4RegisterSync.h"

#include <cstdint>
#include <map>

class VLK4BaseIO;
class VLK4BaseMessage;

// The one path by which blocks read and write device registers. Every access names a register, a bit
// mask (0 means all 32 bits) and a shift (0xFFFFFFFF means the position of the mask's lowest set bit).
// Behind it sits an optional cache of records, one per register touched: with read caching on, a
// register is read once and later reads are served from its record; with write caching on, writes
// gather in the record and reach the device on commit, one register at a time or all records in one
// register-cache message that the driver executes. Both switches are off after Initialize, and then
// every access is one register message.
//
// The lock guards the lookup and growth of the records only: cached accesses to one cache come from
// one thread at a time; uncached ones touch no record.
class VLK4RegisterCache
{
public:
    // Record flags; the record array is the payload of a register-cache message, so they are the
    // driver's too.
    static constexpr uint64_t cReadValid = 0x01;
    static constexpr uint64_t cWritePending = 0x02;
    static constexpr uint64_t cReadOnly = 0x04;  // commits refused; never set here, honoured
    static constexpr uint64_t cWriteOnly = 0x08; // updates refused; never set here, honoured
    static constexpr uint64_t cReadCache = 0x10;
    static constexpr uint64_t cWriteCache = 0x20;
    static constexpr uint32_t cGrowth = 256;

    VLK4RegisterCache();
    virtual ~VLK4RegisterCache();

    VLK4RegisterCache(const VLK4RegisterCache&) = delete;
    VLK4RegisterCache& operator=(const VLK4RegisterCache&) = delete;

    // The transport is not owned; the cache makes and owns its own message object. -2 without a
    // transport.
    virtual EKVStatus Initialize(VLK4BaseIO* baseIO);
    virtual EKVStatus RegisterRead(unsigned int reg, unsigned int* value, unsigned int mask,
                                   unsigned int shift);
    virtual EKVStatus RegisterWrite(unsigned int reg, unsigned int value, unsigned int mask,
                                    unsigned int shift);

    virtual EKVStatus CacheReadEnable(bool enable);
    virtual bool IsCacheReadEnabled();
    // The per-register switches find or create the register's record.
    virtual EKVStatus CacheReadEnable(unsigned int reg, bool enable);
    virtual bool IsCacheReadEnabled(unsigned int reg);
    virtual EKVStatus CacheWriteEnable(bool enable);
    virtual bool IsCacheWriteEnabled();
    virtual EKVStatus CacheWriteEnable(unsigned int reg, bool enable);
    virtual bool IsCacheWriteEnabled(unsigned int reg);

    // Reads the cached registers: every record (one message), or one register (-15 for a write-only
    // record). 2 without a message while read caching is off.
    virtual EKVStatus CacheUpdate(VLK4RegisterSync sync);
    virtual EKVStatus CacheUpdate(unsigned int reg);
    // Writes the pending bits: every record (one message), or one register (-14 for a read-only
    // record). 2 without a message while write caching is off.
    virtual EKVStatus CacheCommit(VLK4RegisterSync sync);
    virtual EKVStatus CacheCommit(unsigned int reg);
    // Commits, then updates, every record in one message, each part while its switch is on.
    virtual EKVStatus CacheCommitUpdate(VLK4RegisterSync sync);
    // Drops read values and pending writes.
    virtual EKVStatus CacheInvalidate();
    virtual EKVStatus CacheInvalidate(unsigned int reg);

    // Both switches off and no records; CacheRelease also frees the record array.
    virtual EKVStatus CacheInitialize();
    virtual EKVStatus CacheRelease();
    // The register's record, created when there is none; null only when memory runs out. The record
    // stays valid until the next record is added.
    virtual _VLK4RegisterCacheData* CacheFindRegisterData(unsigned int reg);
    virtual _VLK4RegisterCacheData* CacheAddRegisterData(unsigned int reg);

    // Mask 0 becomes all bits; shift 0xFFFFFFFF becomes the position of the mask's lowest set bit.
    virtual void AutoMaskShift(unsigned int& mask, unsigned int& shift);

protected:
    VLK4BaseIO* mpBaseIO;
    VLK4BaseMessage* mpMessage;
    std::map<unsigned int, uint32_t> mRegisterIndex;
    _VLK4RegisterCacheData* mpCacheData;
    uint32_t mCacheCount;
    uint32_t mCacheSize;
    uint32_t mCacheGrowth;
    bool mCacheReadEnable;
    bool mCacheWriteEnable;
    EKVLock mLock;

private:
    // The bulk operations: one register-cache message over every record.
    EKVStatus CacheTransfer(bool commit, bool update);
    // The record of one register to pass on in a direction: null, with *status the answer, when there is
    // nothing to pass (the direction is off, the register is not cached in it) or it cannot be passed (no
    // transport, no record, or the register refuses the direction).
    _VLK4RegisterCacheData* CacheRecordToPass(unsigned int reg, bool enabled, uint64_t cachedFlag,
                                              uint64_t refusingFlag, EKVStatus refused, EKVStatus* status);
    // Empties the map and frees the record array.
    void CacheFree();
};
