/*
 * Presents one simulated board as a PCI function, with a configuration space and two memory
 * windows, and owns the parts behind them. Window 0 leads to the DMA registers and window 1 to the
 * board's registers, where hooks connect accesses to the clock and the interrupt controller. Every
 * configuration or window access checks presence first: an absent board reads all ones and ignores
 * writes. StepFrame moves device time on by one frame, raises the output interrupt and then has
 * the processor, if there is one, produce a frame.
 */
#include "platform/sim/SimPCIFunction.h"

#include "ekvdriver/vlk4/driver/mac/device/VLK4PCIIds.h"
#include "platform/iokit/kernel/IOPCIDevice.h"
#include "platform/sim/SimDeviceModel.h"

#include <cstring>

namespace
{
constexpr uint16_t kCommandWritable = 0x0007 | 0x0400; // I/O, memory, bus master, interrupt disable
constexpr uint16_t kStatusCapabilities = 0x0010;
constexpr uint8_t kCapabilityMessage = 0x05;
constexpr uint16_t kMessageEnable = 0x0001;
constexpr uint16_t kMessage64Bit = 0x0080;

// Bus addresses: each function gets a 64 MiB slice, window 0 at its start, window 1 32 MiB above, so
// that each window is aligned to its size.
constexpr uint64_t kBusBase = 0x80000000;
// Sixteen slices of 64 MiB span 0x80000000 to 0xBFFFFFFF, so each address fits a 32-bit base
// address register.
constexpr uint64_t kBusSlice = 0x4000000;
constexpr uint64_t kWindow1Offset = 0x2000000;
constexpr uint64_t kBusSlices = 16;

// Shared by every function in the process. The count wraps at 16, so the seventeenth function gets
// the same addresses as the first.
std::atomic<uint64_t> sNextSlice{0};

uint32_t WidthMask(unsigned width)
{
    // Width 1 gives 0xFF and width 2 gives 0xFFFF. Four bytes are handled apart because shifting a
    // 32-bit value by 32 is undefined.
    return width >= 4 ? 0xFFFFFFFFu : (1u << (8 * width)) - 1;
}

void Store16(uint8_t* space, uint8_t offset, uint16_t value)
{
    std::memcpy(&space[offset], &value, sizeof(value));
}

void Store32(uint8_t* space, uint8_t offset, uint32_t value)
{
    std::memcpy(&space[offset], &value, sizeof(value));
}
} // namespace

// The configuration must have a model, as it is dereferenced here; SimMachine skips those without
// one. Window lengths are in bytes and the register spaces count 32-bit registers, hence the
// division by 4.
SimPCIFunction::SimPCIFunction(const SimDeviceConfig& config, bool manualClock)
    : mConfig(config), mModel(*config.model), mPresent(true), mConfigSpace{}, mBusAddress{},
      mDma(static_cast<uint32_t>(config.model->window0Length / 4)),
      mRegisters(static_cast<uint32_t>(config.model->window1Length / 4)),
      mClock(config.model->deviceTimeFrequency, manualClock), mInterrupts(*config.model, mRegisters, mDma),
      mFrameRemainder(0),
      mSequenceClock(mInterrupts, mClock, config.rateNumerator, config.rateDenominator, manualClock)
{
    // The first function gets 0x80000000 with window 1 at 0x82000000, the second 0x84000000 and
    // 0x86000000.
    const uint64_t slice = kBusBase + (sNextSlice.fetch_add(1) % kBusSlices) * kBusSlice;
    mBusAddress[0] = slice;
    mBusAddress[1] = slice + kWindow1Offset;

    Store16(mConfigSpace, kIOPCIConfigVendorID, cVLK4PCIVendorID);
    Store16(mConfigSpace, kIOPCIConfigDeviceID, mModel.deviceID);
    mConfigSpace[0x08] = 0x01; // revision
    mConfigSpace[0x0A] = 0x80; // class: multimedia, other
    mConfigSpace[0x0B] = 0x04;
    // The low four bits of both addresses are zero, which marks the windows as 32-bit,
    // non-prefetchable memory.
    Store32(mConfigSpace, kIOPCIConfigBaseAddress0, static_cast<uint32_t>(mBusAddress[0]));
    Store32(mConfigSpace, kIOPCIConfigBaseAddress1, static_cast<uint32_t>(mBusAddress[1]));
    Store16(mConfigSpace, 0x2C, cVLK4PCIVendorID);
    Store16(mConfigSpace, 0x2E, mModel.deviceID);
    mConfigSpace[0x3D] = 0x01; // INTA
    // Software finds the capability by following the status flag to the pointer at 0x34 and then
    // to the capability's ID. The next-pointer byte stays zero, which ends the list, and message
    // signalling starts disabled.
    if (mModel.messageSignalled)
    {
        Store16(mConfigSpace, 0x06, kStatusCapabilities);
        mConfigSpace[0x34] = kMessageCapability;
        mConfigSpace[kMessageCapability] = kCapabilityMessage;
        Store16(mConfigSpace, kMessageCapability + 2, kMessage64Bit);
    }

    for (unsigned engine = 0; engine < 8; engine++)
    {
        // One bit per engine sets its direction: a mask of 0x05 would make engines 0 and 2
        // card-to-system and the rest the other way.
        const bool cardToSystem = (mModel.dmaCardToSystem & (1u << engine)) != 0;
        mDmaEngines.push_back(std::make_unique<SimDmaEngine>(engine, cardToSystem, mModel.dmaEngines[engine],
                                                             mDma, mCardMemory, mInterrupts));
    }

    // Each half takes its own reading of the clock; reading one does not latch the other.
    mRegisters.SetReadHook(mModel.deviceTimeLow, 1,
                           [this](uint32_t) { return static_cast<uint32_t>(mClock.Ticks()); });
    mRegisters.SetReadHook(mModel.deviceTimeHigh, 1,
                           [this](uint32_t) { return static_cast<uint32_t>(mClock.Ticks() >> 32); });
    if (const SimMailboxModel* mailbox = SimFindMailboxModel(mModel.name))
    {
        SimFrameSource::Kind kind = SimFrameSource::Kind::Camera;
        // The frame source has to exist before the processor, which takes a raw pointer to it. For
        // a board that streams no frames that pointer is null.
        if (SimFrameSource::FindKind(mModel.name, kind))
        {
            mFrames = std::make_unique<SimFrameSource>(mConfig, kind, mCardMemory);
        }
        // The processor names itself after the board and answers on its link-local address.
        mProcessor = std::make_unique<SimDeviceProcessor>(*mailbox, mRegisters, mInterrupts, mModel.name,
                                                          "169.254.7.1", mFrames.get(), manualClock);
    }
}

uint32_t SimPCIFunction::ConfigRead(uint8_t offset, unsigned width)
{
    // Accepted accesses are aligned to their width, so even a four-byte read at the highest
    // offset, 252, ends inside the 256 bytes an 8-bit offset can reach.
    if (!mPresent || (width != 1 && width != 2 && width != 4) || offset % width != 0)
    {
        return WidthMask(width);
    }
    std::lock_guard<std::mutex> lock(mConfigLock);
    uint32_t value = 0;
    std::memcpy(&value, &mConfigSpace[offset], width);
    return value;
}

void SimPCIFunction::ConfigWrite(uint8_t offset, unsigned width, uint32_t value)
{
    if (!mPresent || (width != 1 && width != 2 && width != 4) || offset % width != 0)
    {
        return;
    }
    bool messageChanged = false;
    bool messageEnabled = false;
    {
        std::lock_guard<std::mutex> lock(mConfigLock);
        // Byte by byte, so that each register keeps its own read-only bits whatever the access width.
        for (unsigned i = 0; i < width; i++)
        {
            // Bytes that match none of the cases below, such as the IDs and the class code, are
            // read-only and the write to them is dropped.
            const unsigned at = offset + i;
            const auto byte = static_cast<uint8_t>(value >> (8 * i));
            if (at == kIOPCIConfigCommand || at == kIOPCIConfigCommand + 1u)
            {
                // The writable mask is 0x0407, so the low command byte takes its bits from 0x07
                // and the high byte from 0x04.
                const auto mask = static_cast<uint8_t>(kCommandWritable >> (8 * (at - kIOPCIConfigCommand)));
                mConfigSpace[at] = static_cast<uint8_t>((mConfigSpace[at] & ~mask) | (byte & mask));
            }
            else if (at == 0x0C || at == kIOPCIConfigLatencyTimer || at == 0x3C)
            {
                // Cache line size, latency timer and interrupt line are plain storage here.
                mConfigSpace[at] = byte;
            }
            else if (at >= kIOPCIConfigBaseAddress0 && at < kIOPCIConfigBaseAddress0 + 4 * kWindowCount)
            {
                // A window's address bits below its size read as zero, which is how software sizes it.
                const unsigned window = (at - kIOPCIConfigBaseAddress0) / 4;
                // The length must be a power of two for this to be a mask. A window of 0x10000
                // bytes gives 0xFFFF0000, so writing all ones reads back 0xFFFF0000. The write
                // changes what the register reads, not mBusAddress.
                const uint32_t sizeMask = static_cast<uint32_t>(~(mModel.window0Length - 1));
                const uint32_t windowMask =
                    window == 0 ? sizeMask : static_cast<uint32_t>(~(mModel.window1Length - 1));
                const auto mask =
                    static_cast<uint8_t>(windowMask >> (8 * ((at - kIOPCIConfigBaseAddress0) % 4)));
                mConfigSpace[at] = byte & mask;
            }
            else if (mModel.messageSignalled && at == kMessageCapability + 2u)
            {
                // The enable bit is in the low byte of the control word. The other bits of that
                // byte, including the 64-bit flag, are kept, and the high byte cannot be written.
                const bool enable = (byte & kMessageEnable) != 0;
                messageChanged = true;
                messageEnabled = enable;
                mConfigSpace[at] =
                    static_cast<uint8_t>((mConfigSpace[at] & ~kMessageEnable) | (enable ? 1 : 0));
            }
        }
    }
    // Passed on after mConfigLock is released, because the controller may call the sink, and a
    // sink that then reads configuration space would otherwise deadlock.
    if (messageChanged)
    {
        mInterrupts.SetMessageSignalled(messageEnabled);
    }
}

uint64_t SimPCIFunction::WindowLength(unsigned index)
{
    return index == 0 ? mModel.window0Length : index == 1 ? mModel.window1Length : 0;
}

uint64_t SimPCIFunction::WindowBusAddress(unsigned index)
{
    return index < kWindowCount ? mBusAddress[index] : 0;
}

SimRegisterSpace* SimPCIFunction::Window(unsigned index)
{
    return index == 0 ? &mDma : index == 1 ? &mRegisters : nullptr;
}

uint32_t SimPCIFunction::WindowRead(unsigned index, uint64_t offset, unsigned width)
{
    SimRegisterSpace* window = Window(index);
    if (!mPresent || window == nullptr)
    {
        return WidthMask(width);
    }
    // The whole register is read and the wanted bytes are cut out: offset 6 with width 2 reads
    // register 1 and returns its upper 16 bits. A narrow access has to lie within one register.
    const uint32_t value = window->Read(static_cast<uint32_t>(offset / 4));
    return (value >> (8 * (offset % 4))) & WidthMask(width);
}

void SimPCIFunction::WindowWrite(unsigned index, uint64_t offset, unsigned width, uint32_t value)
{
    SimRegisterSpace* window = Window(index);
    if (!mPresent || window == nullptr)
    {
        return;
    }
    const auto reg = static_cast<uint32_t>(offset / 4);
    if (width >= 4)
    {
        window->Write(reg, value);
        return;
    }
    // A narrow store changes its bytes of the register and leaves the others as stored.
    const unsigned shift = 8 * (offset % 4);
    // Storing byte 0xAB at offset 5 goes to register 1 with shift 8 and mask 0xFF00. The merged
    // 32-bit value is then written, so a write hook is handed a full register.
    const uint32_t mask = WidthMask(width) << shift;
    window->Write(reg, (window->Peek(reg) & ~mask) | ((value << shift) & mask));
}

bool SimPCIFunction::HasMessageSignalledInterrupts()
{
    return mModel.messageSignalled;
}

void SimPCIFunction::SetMessageSignalled(bool enable)
{
    if (!mModel.messageSignalled)
    {
        return;
    }
    // Going through ConfigWrite keeps the capability's enable bit and the controller's mode in
    // step, and makes the call do nothing once the board is unplugged.
    ConfigWrite(kMessageCapability + 2, 2, (enable ? kMessageEnable : 0) | kMessage64Bit);
}

void SimPCIFunction::SetInterruptSink(IOPCIInterruptSink* sink)
{
    mInterrupts.SetSink(sink);
}

const SimDeviceModel& SimPCIFunction::Model() const
{
    return mModel;
}

const SimDeviceConfig& SimPCIFunction::Config() const
{
    return mConfig;
}

SimRegisterSpace& SimPCIFunction::DmaRegisters()
{
    return mDma;
}

SimRegisterSpace& SimPCIFunction::Registers()
{
    return mRegisters;
}

SimInterruptController& SimPCIFunction::Interrupts()
{
    return mInterrupts;
}

SimDeviceClock& SimPCIFunction::Clock()
{
    return mClock;
}

SimCardMemory& SimPCIFunction::CardMemory()
{
    return mCardMemory;
}

unsigned SimPCIFunction::DmaEngineCount() const
{
    return static_cast<unsigned>(mDmaEngines.size());
}

SimDmaEngine& SimPCIFunction::DmaEngine(unsigned index)
{
    return *mDmaEngines.at(index);
}

SimSequenceClock& SimPCIFunction::SequenceClock()
{
    return mSequenceClock;
}

SimDeviceProcessor* SimPCIFunction::Processor()
{
    // Null for a model that has no mailbox.
    return mProcessor.get();
}

SimFrameSource* SimPCIFunction::Frames()
{
    // Null unless the model has a mailbox and FindKind accepts its name.
    return mFrames.get();
}

void SimPCIFunction::StepFrame()
{
    {
        // Ticks per frame = frequency x denominator / numerator, carried exactly over the frames.
        std::lock_guard<std::mutex> lock(mFrameLock);
        // At 1,000,000 ticks per second and 30000/1001 frames per second, one frame is 33,366.67
        // ticks. The calls advance by 33366, 33367 and 33367 with remainders 20000, 10000 and 0,
        // which makes exactly 100,100 ticks over three frames. The numerator must not be zero.
        const uint64_t scaled = mClock.Frequency() * mConfig.rateDenominator + mFrameRemainder;
        mClock.Advance(scaled / mConfig.rateNumerator);
        mFrameRemainder = scaled % mConfig.rateNumerator;
    }
    // Raised after the clock has moved, so a handler that reads device time sees that of the new
    // frame. The frame lock is already free, so the sink does not run under it.
    mInterrupts.Raise(cSimInterruptVideoOutput);
    if (mProcessor && mPresent)
    {
        mProcessor->ProduceFrame();
    }
}

void SimPCIFunction::Unplug()
{
    // Presence goes first, so that new accesses fail at once. The controller follows, which lowers
    // a raised line and drops any completion an engine still reports before it is halted below.
    mPresent = false;
    mInterrupts.SetPresent(false);
    if (mProcessor)
    {
        mProcessor->Unplug();
    }
    for (const std::unique_ptr<SimDmaEngine>& engine : mDmaEngines)
    {
        engine->Halt();
    }
}

bool SimPCIFunction::IsPresent() const
{
    return mPresent;
}
