/*
 * Reads and writes device registers through one message object and keeps, when asked, a record per
 * register with the last value read and the bits waiting to be written. RegisterRead and
 * RegisterWrite find the record with CacheFindRegisterData, which adds a missing one, and turn to
 * the device when the direction is not cached. Pending bits leave through CacheCommit, for one
 * register or with the whole record array in a single message from CacheTransfer. Initialize comes
 * first: until it has made the message object, register accesses answer
 * EKV_STATUS_NOT_INITIALISED.
 */
#include "vlk4/device/VLK4RegisterCache.h"

#include "ekvstuff/system/EKVAutoLock.h"
#include "ekvstuff/system/EKVDebug.h"
#include "vlk4/device/VLK4BaseIO.h"
#include "vlk4/device/VLK4LocalMessage.h"
#include "vlk4/device/network/VLK4NetworkMessage.h"

#include <bit>
#include <cstring>
#include <new>

namespace
{
constexpr int32_t cDebugGroup = 6;
constexpr int32_t cSeverityError = 3;
constexpr unsigned int cAllBits = 0xFFFFFFFFu;

// A shift of 32 or more moves every bit out, as the driver treats it, instead of reaching an undefined
// shift.
unsigned int ShiftLeft(unsigned int value, unsigned int shift)
{
    return shift < 32 ? value << shift : 0;
}

unsigned int ShiftRight(unsigned int value, unsigned int shift)
{
    return shift < 32 ? value >> shift : 0;
}

// Empties a record but keeps its register number, its two caching switches and its read-only and
// write-only marks. The next cached read asks the device again, and a commit finds nothing
// pending.
void DropContents(_VLK4RegisterCacheData& record)
{
    record.readValue = 0;
    record.writeValue = 0;
    record.writeMask = 0;
    record.flags &= ~(VLK4RegisterCache::cReadValid | VLK4RegisterCache::cWritePending);
}
} // namespace

VLK4RegisterCache::VLK4RegisterCache()
    : mpBaseIO(nullptr), mpMessage(nullptr), mpCacheData(nullptr), mCacheCount(0), mCacheSize(0),
      mCacheGrowth(cGrowth), mCacheReadEnable(false), mCacheWriteEnable(false)
{
}

VLK4RegisterCache::~VLK4RegisterCache()
{
    CacheRelease();
    delete mpMessage;
}

EKVStatus VLK4RegisterCache::Initialize(VLK4BaseIO* baseIO)
{
    if (baseIO == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    mpBaseIO = baseIO;
    // The kind of message is settled on the first call. The object is kept even when its own
    // Initialize fails, so a second attempt takes the other branch.
    if (mpMessage == nullptr)
    {
        if (baseIO->IsNetwork())
        {
            mpMessage = new VLK4NetworkMessage;
        }
        else
        {
            mpMessage = new VLK4LocalMessage;
        }
        const EKVStatus status = mpMessage->Initialize(baseIO);
        if (status < 1)
        {
            return status;
        }
    }
    else
    {
        // The message object goes where the cache goes.
        const EKVStatus status = mpMessage->Initialize(baseIO);
        if (status < 1)
        {
            return status;
        }
    }
    // Reached only once the message has accepted the transport; after a failure above, records and
    // switches stay as they were.
    CacheInitialize();
    return EKV_STATUS_SUCCESS;
}

void VLK4RegisterCache::AutoMaskShift(unsigned int& mask, unsigned int& shift)
{
    // The mask is settled first because the shift is derived from it: 0x00FF0000 gives 16, and
    // mask 0 becomes 0xFFFFFFFF and gives 0. Without this order countr_zero would see 0 and return
    // 32.
    if (mask == 0)
    {
        mask = cAllBits;
    }
    if (shift == cAllBits)
    {
        shift = static_cast<unsigned int>(std::countr_zero(mask));
    }
}

EKVStatus VLK4RegisterCache::RegisterWrite(unsigned int reg, unsigned int value, unsigned int mask,
                                           unsigned int shift)
{
    if (mpMessage == nullptr)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }

    _VLK4RegisterCacheData* record = nullptr;
    if (mCacheWriteEnable)
    {
        record = CacheFindRegisterData(reg);
        if (record == nullptr)
        {
            return EKV_STATUS_FAILED;
        }
        if (record->flags & cWriteCache)
        {
            // The caller's mask is tested before AutoMaskShift changes it: an explicit 0xFFFFFFFF
            // ignores the shift, while mask 0 takes the other branch and has its shift applied.
            if (mask == cAllBits)
            {
                // A whole word: the shift does not apply.
                record->writeValue = value;
                record->writeMask = cAllBits;
            }
            else
            {
                // Later writes overlay earlier ones bit by bit. With 0x34 pending under mask 0xFF,
                // writing 0x12 under mask 0x00FF0000 with an automatic shift gives writeValue
                // 0x00120034 and writeMask 0x00FF00FF, so one commit carries both.
                AutoMaskShift(mask, shift);
                record->writeValue = (record->writeValue & ~mask) | (ShiftLeft(value, shift) & mask);
                record->writeMask |= mask;
            }
            record->flags |= cWritePending;
            return EKV_STATUS_SUCCESS;
        }
    }

    if (mCacheReadEnable)
    {
        if (record == nullptr)
        {
            record = CacheFindRegisterData(reg);
            if (record == nullptr)
            {
                return EKV_STATUS_FAILED;
            }
        }
        // The device is about to change: what was read of it is no longer known.
        if (record->flags & cReadCache)
        {
            record->flags &= ~cReadValid;
            record->readValue = 0;
        }
    }

    // With read caching on, the record was invalidated before the message goes out, so even a
    // write that fails makes the next cached read ask the device.
    AutoMaskShift(mask, shift);
    return mpMessage->RegisterIOWrite(reg, value, mask, shift, 0);
}

// A cache miss fetches the whole register whatever the mask, so later reads of other bits are
// served from the same record. Pending writes are not merged in: until a commit, a cached read
// gives the value last read from the device.
EKVStatus VLK4RegisterCache::RegisterRead(unsigned int reg, unsigned int* value, unsigned int mask,
                                          unsigned int shift)
{
    if (mpMessage == nullptr)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    AutoMaskShift(mask, shift);

    if (mCacheReadEnable)
    {
        _VLK4RegisterCacheData* record = CacheFindRegisterData(reg);
        if (record == nullptr)
        {
            return EKV_STATUS_FAILED;
        }
        if (record->flags & cReadCache)
        {
            if (!(record->flags & cReadValid))
            {
                const EKVStatus status = mpMessage->RegisterIORead(reg, &record->readValue, cAllBits, 0, 0);
                if (status <= 0)
                {
                    return status;
                }
                record->flags |= cReadValid;
            }
            // Checked after the fetch, so a null pointer still leaves the record filled. Otherwise
            // a record of 0xAB12CD34 with mask 0x00FF0000 and shift 16 yields 0x12.
            if (value == nullptr)
            {
                return EKV_STATUS_MISSING;
            }
            *value = ShiftRight(record->readValue & mask, shift);
            return EKV_STATUS_SUCCESS;
        }
    }

    return mpMessage->RegisterIORead(reg, value, mask, shift, 0);
}

EKVStatus VLK4RegisterCache::CacheReadEnable(bool enable)
{
    mCacheReadEnable = enable;
    return EKV_STATUS_SUCCESS;
}

bool VLK4RegisterCache::IsCacheReadEnabled()
{
    return mCacheReadEnable;
}

EKVStatus VLK4RegisterCache::CacheReadEnable(unsigned int reg, bool enable)
{
    _VLK4RegisterCacheData* record = CacheFindRegisterData(reg);
    if (record == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    record->flags = enable ? (record->flags | cReadCache) : (record->flags & ~cReadCache);
    return EKV_STATUS_SUCCESS;
}

bool VLK4RegisterCache::IsCacheReadEnabled(unsigned int reg)
{
    // The lookup creates a record for a register not seen before, with both caching flags set, so
    // such a register answers true. The global switch is not consulted.
    const _VLK4RegisterCacheData* record = CacheFindRegisterData(reg);
    return record != nullptr && (record->flags & cReadCache) != 0;
}

EKVStatus VLK4RegisterCache::CacheWriteEnable(bool enable)
{
    // Switching off sends nothing: pending bits stay in their records until they are committed
    // with the switch on again, or dropped.
    mCacheWriteEnable = enable;
    return EKV_STATUS_SUCCESS;
}

bool VLK4RegisterCache::IsCacheWriteEnabled()
{
    return mCacheWriteEnable;
}

EKVStatus VLK4RegisterCache::CacheWriteEnable(unsigned int reg, bool enable)
{
    _VLK4RegisterCacheData* record = CacheFindRegisterData(reg);
    if (record == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    record->flags = enable ? (record->flags | cWriteCache) : (record->flags & ~cWriteCache);
    return EKV_STATUS_SUCCESS;
}

bool VLK4RegisterCache::IsCacheWriteEnabled(unsigned int reg)
{
    const _VLK4RegisterCacheData* record = CacheFindRegisterData(reg);
    return record != nullptr && (record->flags & cWriteCache) != 0;
}

EKVStatus VLK4RegisterCache::CacheUpdate(VLK4RegisterSync sync)
{
    if (!mCacheReadEnable)
    {
        return EKV_STATUS_SUCCESS;
    }
    return CacheTransfer(false, true);
}

_VLK4RegisterCacheData* VLK4RegisterCache::CacheRecordToPass(unsigned int reg, bool enabled,
                                                             uint64_t cachedFlag, uint64_t refusingFlag,
                                                             EKVStatus refused, EKVStatus* status)
{
    *status = EKV_STATUS_SUCCESS;
    // The order of the checks decides the answer. A direction that is off reports success even
    // without a transport, and a register not cached in it reports success before its refusing
    // flag is looked at. A null return alone is therefore no failure; callers return *status.
    if (!enabled)
    {
        return nullptr;
    }
    if (mpMessage == nullptr)
    {
        *status = EKV_STATUS_NOT_INITIALISED;
        return nullptr;
    }
    _VLK4RegisterCacheData* record = CacheFindRegisterData(reg);
    if (record == nullptr)
    {
        *status = EKV_STATUS_FAILED;
        return nullptr;
    }
    if (!(record->flags & cachedFlag))
    {
        return nullptr;
    }
    if (record->flags & refusingFlag)
    {
        *status = refused;
        return nullptr;
    }
    return record;
}

EKVStatus VLK4RegisterCache::CacheUpdate(unsigned int reg)
{
    EKVStatus status = EKV_STATUS_SUCCESS;
    _VLK4RegisterCacheData* record =
        CacheRecordToPass(reg, mCacheReadEnable, cReadCache, cWriteOnly, EKV_STATUS_UPDATE_REFUSED, &status);
    if (record == nullptr)
    {
        return status;
    }
    // Fetches even when the record is already valid, unlike a cached read, and leaves pending
    // write bits alone.
    status = mpMessage->RegisterIORead(reg, &record->readValue, cAllBits, 0, 0);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    record->flags |= cReadValid;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4RegisterCache::CacheCommit(VLK4RegisterSync sync)
{
    if (!mCacheWriteEnable)
    {
        return EKV_STATUS_SUCCESS;
    }
    return CacheTransfer(true, false);
}

EKVStatus VLK4RegisterCache::CacheCommit(unsigned int reg)
{
    EKVStatus status = EKV_STATUS_SUCCESS;
    _VLK4RegisterCacheData* record =
        CacheRecordToPass(reg, mCacheWriteEnable, cWriteCache, cReadOnly, EKV_STATUS_COMMIT_REFUSED, &status);
    if (record == nullptr || !(record->flags & cWritePending))
    {
        return status;
    }
    // The pending bits are already in register position, hence the shift of 0. With 0x12 pending
    // in bits 16 to 23, a write-only register gets 0x00120000 under the full mask, another
    // register gets it under mask 0x00FF0000.
    if (record->flags & cWriteOnly)
    {
        // Nothing can be read back to merge with: the bits outside the pending ones are written as 0.
        status = mpMessage->RegisterIOWrite(reg, record->writeValue & record->writeMask, cAllBits, 0, 0);
    }
    else
    {
        status = mpMessage->RegisterIOWrite(reg, record->writeValue, record->writeMask, 0, 0);
    }
    if (status <= 0)
    {
        return status;
    }
    // Dropped only after the write succeeded, so a failed commit keeps its bits for another try.
    // The read value goes too, since it may predate the write.
    DropContents(*record);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4RegisterCache::CacheCommitUpdate(VLK4RegisterSync sync)
{
    if (!mCacheReadEnable && !mCacheWriteEnable)
    {
        return EKV_STATUS_SUCCESS;
    }
    return CacheTransfer(mCacheWriteEnable, mCacheReadEnable);
}

EKVStatus VLK4RegisterCache::CacheTransfer(bool commit, bool update)
{
    if (mpMessage == nullptr)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    // The driver reads and rewrites the records in place.
    return mpMessage->RegisterCache(mpCacheData, mCacheCount, commit, update);
}

EKVStatus VLK4RegisterCache::CacheInvalidate()
{
    EKVAutoLock hold(&mLock);
    for (uint32_t i = 0; i < mCacheCount; ++i)
    {
        DropContents(mpCacheData[i]);
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4RegisterCache::CacheInvalidate(unsigned int reg)
{
    _VLK4RegisterCacheData* record = CacheFindRegisterData(reg);
    if (record == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    DropContents(*record);
    return EKV_STATUS_SUCCESS;
}

void VLK4RegisterCache::CacheFree()
{
    EKVAutoLock hold(&mLock);
    // The index holds positions in the array, so both are emptied together.
    mRegisterIndex.clear();
    delete[] mpCacheData;
    mpCacheData = nullptr;
    mCacheCount = 0;
    mCacheSize = 0;
}

EKVStatus VLK4RegisterCache::CacheInitialize()
{
    mCacheReadEnable = false;
    mCacheWriteEnable = false;
    // A cache initialised again starts empty rather than leaving the records of before behind.
    CacheFree();
    mCacheGrowth = cGrowth;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4RegisterCache::CacheRelease()
{
    mCacheReadEnable = false;
    mCacheWriteEnable = false;
    CacheFree();
    return EKV_STATUS_SUCCESS;
}

_VLK4RegisterCacheData* VLK4RegisterCache::CacheFindRegisterData(unsigned int reg)
{
    EKVAutoLock hold(&mLock);
    const auto found = mRegisterIndex.find(reg);
    if (found != mRegisterIndex.end())
    {
        return &mpCacheData[found->second];
    }
    // CacheAddRegisterData takes mLock again while it is held here, so the lock has to admit its
    // own holder a second time.
    return CacheAddRegisterData(reg);
}

_VLK4RegisterCacheData* VLK4RegisterCache::CacheAddRegisterData(unsigned int reg)
{
    // No search for an existing record happens here: a direct call for a register that has one
    // adds a second and points the index at it.
    EKVAutoLock hold(&mLock);
    if (mCacheCount >= mCacheSize)
    {
        // The array grows in steps of mCacheGrowth: the 257th register takes it from 256 to 512.
        // The trailing () zeroes the new records, so each starts without values or pending bits.
        // The old array is released only after the allocation succeeded, which keeps the existing
        // records when memory runs out.
        const uint32_t size = mCacheSize + mCacheGrowth;
        auto* grown = new (std::nothrow) _VLK4RegisterCacheData[size]();
        if (grown == nullptr)
        {
            EKVDebug::Report(cDebugGroup, cSeverityError, __FILE__, __LINE__,
                             "VLK4RegisterCache::%s: no memory for %u records", "CacheAddRegisterData", size);
            return nullptr;
        }
        if (mpCacheData != nullptr)
        {
            // A plain byte copy, so the record type must stay trivially copyable. Since the
            // records move, the index stores positions and not pointers.
            std::memcpy(grown, mpCacheData, sizeof(_VLK4RegisterCacheData) * mCacheCount);
        }
        delete[] mpCacheData;
        mpCacheData = grown;
        mCacheSize = size;
    }

    _VLK4RegisterCacheData& record = mpCacheData[mCacheCount];
    record.registerNumber = reg;
    record.flags = cReadCache | cWriteCache;
    mRegisterIndex[reg] = mCacheCount;
    ++mCacheCount;
    return &record;
}
