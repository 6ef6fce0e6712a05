#pragma once

// Turns a prepared memory descriptor into the segments a device is given: address and length of each
// run of the range as the device reaches it. The stand-in maps by identity, so a range is one run; it is
// cut only where the command's maximum segment size says.

#include "platform/iokit/kernel/IOKernelTypes.h"
#include "platform/iokit/kernel/OSObject.h"

class IOMapper;
class IOMemoryDescriptor;

class IODMACommand : public OSObject
{
public:
    struct Segment64
    {
        UInt64 fIOVMAddr;
        UInt64 fLength;
    };

    // Stores one generated segment into the caller's array; false stops the generation.
    typedef bool (*SegmentFunction)(IODMACommand* target, Segment64 segment, void* segments,
                                    UInt32 segmentIndex);
    // 64-bit segments in the host's byte order.
    static bool OutputHost64(IODMACommand* target, Segment64 segment, void* segments, UInt32 segmentIndex);

    enum MappingOptions
    {
        kMapped = 0x00000000,
        kBypassed = 0x00000001,
        kNonCoherent = 0x00000002,
        kTypeMask = 0x0000000f,
    };

    // numAddressBits: the device's address width (up to 64); maxSegmentSize 0: no limit. The stand-in's
    // devices reach every byte by identity, so the alignment asks for nothing further and no mapper is
    // used. Null for a missing output function or an address width of 0.
    static IODMACommand* withSpecification(SegmentFunction outSegFunc, UInt8 numAddressBits,
                                           UInt64 maxSegmentSize, MappingOptions mappingOptions = kMapped,
                                           UInt64 maxTransferSize = 0, UInt32 alignment = 1,
                                           IOMapper* mapper = nullptr, void* refCon = nullptr);

    // Takes a reference on the descriptor, which its owner has prepared; a descriptor set before is let go
    // first. With autoPrepare the whole descriptor is prepared at once.
    IOReturn setMemoryDescriptor(const IOMemoryDescriptor* mem, bool autoPrepare = true);
    IOReturn clearMemoryDescriptor(bool autoComplete = true);
    const IOMemoryDescriptor* getMemoryDescriptor() const;

    // Prepares the part [offset, offset + length) of the descriptor (length 0: to its end) for segment
    // generation; each prepare is matched by a complete.
    IOReturn prepare(UInt64 offset = 0, UInt64 length = 0, bool flushCache = true, bool synchronize = true);
    IOReturn complete(bool invalidateCache = true, bool synchronize = true);

    // Up to *numSegments segments from *offset on (an offset into the descriptor); on return *numSegments
    // says how many were made and *offset where the next would start. At the end of the prepared part no
    // segment is made; past it the result is kIOReturnOverrun. kIOReturnNotReady while not prepared;
    // kIOReturnNotPermitted for a segment beyond the device's address width.
    IOReturn gen64IOVMSegments(UInt64* offset, Segment64* segments, UInt32* numSegments);

protected:
    IODMACommand();
    void free() override;

private:
    SegmentFunction mOutput;
    UInt8 mAddressBits;
    UInt64 mMaxSegmentSize;
    const IOMemoryDescriptor* mDescriptor; // retained while set
    UInt32 mPrepareCount;
    UInt64 mPreparedOffset;
    UInt64 mPreparedLength;
};
