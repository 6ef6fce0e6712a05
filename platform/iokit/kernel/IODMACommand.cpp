/*
 * Splits a prepared range of a retained memory descriptor into address and length pairs that fit a
 * device's address width and maximum segment size. withSpecification fixes the limits and the
 * output function, setMemoryDescriptor attaches the memory, prepare fixes the range,
 * gen64IOVMSegments walks it and complete gives the prepare back. Generation depends on the
 * prepare count, so it is refused before the first prepare and after the last complete.
 */
#include "platform/iokit/kernel/IODMACommand.h"

#include "platform/iokit/kernel/IOMemoryDescriptor.h"

#include <algorithm>
#include <new>

IODMACommand::IODMACommand()
    : mOutput(nullptr), mAddressBits(0), mMaxSegmentSize(0), mDescriptor(nullptr), mPrepareCount(0),
      mPreparedOffset(0), mPreparedLength(0)
{
}

bool IODMACommand::OutputHost64(IODMACommand* target, Segment64 segment, void* segments, UInt32 segmentIndex)
{
    static_cast<Segment64*>(segments)[segmentIndex] = segment;
    return true;
}

IODMACommand* IODMACommand::withSpecification(SegmentFunction outSegFunc, UInt8 numAddressBits,
                                              UInt64 maxSegmentSize, MappingOptions mappingOptions,
                                              UInt64 maxTransferSize, UInt32 alignment, IOMapper* mapper,
                                              void* refCon)
{
    if (outSegFunc == nullptr || numAddressBits == 0 || numAddressBits > 64)
    {
        return nullptr;
    }
    auto* command = new (std::nothrow) IODMACommand;
    if (command != nullptr)
    {
        command->mOutput = outSegFunc;
        command->mAddressBits = numAddressBits;
        command->mMaxSegmentSize = maxSegmentSize;
    }
    return command;
}

void IODMACommand::free()
{
    clearMemoryDescriptor(true);
    OSObject::free();
}

IOReturn IODMACommand::setMemoryDescriptor(const IOMemoryDescriptor* mem, bool autoPrepare)
{
    // Setting the same descriptor again keeps its reference and its prepares; the prepare below
    // then nests, and succeeds only if the part already prepared is the whole descriptor.
    if (mem != mDescriptor)
    {
        clearMemoryDescriptor(true);
        if (mem != nullptr)
        {
            mem->retain();
        }
        mDescriptor = mem;
    }
    if (mem != nullptr && autoPrepare)
    {
        return prepare();
    }
    return kIOReturnSuccess;
}

IOReturn IODMACommand::clearMemoryDescriptor(bool autoComplete)
{
    if (mPrepareCount > 0 && !autoComplete)
    {
        return kIOReturnBusy;
    }
    mPrepareCount = 0;
    mPreparedOffset = 0;
    mPreparedLength = 0;
    if (mDescriptor != nullptr)
    {
        mDescriptor->release();
        mDescriptor = nullptr;
    }
    return kIOReturnSuccess;
}

const IOMemoryDescriptor* IODMACommand::getMemoryDescriptor() const
{
    return mDescriptor;
}

IOReturn IODMACommand::prepare(UInt64 offset, UInt64 length, bool flushCache, bool synchronize)
{
    if (mDescriptor == nullptr)
    {
        return kIOReturnNotReady;
    }
    const UInt64 total = mDescriptor->getLength();
    if (offset > total)
    {
        return kIOReturnBadArgument;
    }
    if (length == 0)
    {
        length = total - offset;
    }
    // Comparing with what is left after the offset avoids an overflow in offset + length: with a
    // total of 0x3000 and an offset of 0x1000, up to 0x2000 passes.
    if (length > total - offset)
    {
        return kIOReturnBadArgument;
    }
    if (mPrepareCount > 0 && (offset != mPreparedOffset || length != mPreparedLength))
    {
        // A nested prepare must name the part already prepared.
        return kIOReturnBusy;
    }
    mPreparedOffset = offset;
    mPreparedLength = length;
    mPrepareCount++;
    return kIOReturnSuccess;
}

IOReturn IODMACommand::complete(bool invalidateCache, bool synchronize)
{
    if (mPrepareCount == 0)
    {
        return kIOReturnNotReady;
    }
    mPrepareCount--;
    return kIOReturnSuccess;
}

IOReturn IODMACommand::gen64IOVMSegments(UInt64* offset, Segment64* segments, UInt32* numSegments)
{
    if (offset == nullptr || segments == nullptr || numSegments == nullptr)
    {
        return kIOReturnBadArgument;
    }
    if (mPrepareCount == 0 || mDescriptor == nullptr)
    {
        return kIOReturnNotReady;
    }
    const UInt64 end = mPreparedOffset + mPreparedLength;
    if (*offset < mPreparedOffset || *offset > end)
    {
        return kIOReturnOverrun;
    }
    // A shift by 64 is undefined, so the full width is a case of its own; 32 bits give 0xFFFFFFFF.
    const UInt64 limit = mAddressBits >= 64 ? ~UInt64{0} : (UInt64{1} << mAddressBits) - 1;
    const auto base = static_cast<UInt64>(mDescriptor->getAddress());
    UInt32 made = 0;
    while (made < *numSegments && *offset < end)
    {
        UInt64 length = end - *offset;
        if (mMaxSegmentSize != 0)
        {
            // With a maximum of 0x1000, a range of 0x2800 bytes comes out as 0x1000, 0x1000 and
            // 0x800.
            length = std::min(length, mMaxSegmentSize);
        }
        const Segment64 segment = {base + *offset, length};
        // Tests the last byte without forming an end address that could wrap: under a 32-bit
        // limit, 0x1000 bytes at 0xFFFFF000 pass and 0x1001 do not. The loop condition keeps
        // length at 1 or more.
        if (segment.fIOVMAddr > limit || length - 1 > limit - segment.fIOVMAddr)
        {
            *numSegments = made;
            return kIOReturnNotPermitted;
        }
        // A refused segment is not counted and the offset stays on it, so the next call starts
        // there; the result is still success.
        if (!mOutput(this, segment, segments, made))
        {
            break;
        }
        made++;
        *offset += length;
    }
    *numSegments = made;
    return kIOReturnSuccess;
}
