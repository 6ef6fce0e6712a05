#pragma once

// A stand-in for the driver object in tests of the portable core: a work loop with its command gate,
// and register accessors over plain memory that can play a device pulled from the bus.

#include "ekvdriver/vlk4/driver/mac/driver/VLK4MacDriverServices.h"
#include "platform/iokit/kernel/IOCommandGate.h"
#include "platform/iokit/kernel/IOWorkLoop.h"

#include <atomic>
#include <cstdint>
#include <utility>

class VLK4TestDriver : public VLK4MacDriverServices
{
public:
    VLK4TestDriver()
    {
        mOwner = new GateOwner;
        mWorkLoop = IOWorkLoop::workLoop();
        mGate = IOCommandGate::commandGate(mOwner);
        mWorkLoop->addEventSource(mGate);
        spMacDriver = this;
    }

    ~VLK4TestDriver() override
    {
        spMacDriver = nullptr;
        mWorkLoop->removeEventSource(mGate);
        mGate->release();
        mWorkLoop->release();
        mOwner->release();
    }

    VLK4TestDriver(const VLK4TestDriver&) = delete;
    VLK4TestDriver& operator=(const VLK4TestDriver&) = delete;

    IOCommandGate* GetCommandGate() override { return mGate; }

    // Runs the callable on the command gate, as the provider runs every message.
    template <class Function> void RunOnGate(Function function)
    {
        mGate->runAction(
            [](OSObject*, void* arg0, void* arg1, void*, void*) -> IOReturn
            {
                auto* inGate = static_cast<std::atomic<int>*>(arg1);
                inGate->fetch_add(1);
                (*static_cast<Function*>(arg0))();
                inGate->fetch_sub(1);
                return kIOReturnSuccess;
            },
            &function, &mInGate);
    }

    // Callables now running on the gate, those asleep in it included.
    int InGate() const { return mInGate.load(); }

    // While unplugged the device reads all ones and ignores writes.
    void SetPresent(bool present) { mPresent = present; }
    uint64_t Accesses() const { return mAccesses.load(); }

    void IOWriteLittleInt32(volatile void* address, uint32_t value) override { Store(address, value); }
    void IOWriteLittleInt16(volatile void* address, uint16_t value) override { Store(address, value); }
    void IOWriteBigInt32(volatile void* address, uint32_t value) override { Store(address, Swap(value)); }
    void IOWriteBigInt16(volatile void* address, uint16_t value) override { Store(address, Swap(value)); }
    void IOWriteInt8(volatile void* address, uint8_t value) override { Store(address, value); }
    uint32_t IOReadLittleInt32(volatile void* address) override { return Load<uint32_t>(address); }
    uint16_t IOReadLittleInt16(volatile void* address) override { return Load<uint16_t>(address); }
    uint32_t IOReadBigInt32(volatile void* address) override { return Swap(Load<uint32_t>(address)); }
    uint16_t IOReadBigInt16(volatile void* address) override { return Swap(Load<uint16_t>(address)); }
    uint8_t IOReadInt8(volatile void* address) override { return Load<uint8_t>(address); }

private:
    class GateOwner : public OSObject
    {
    };

    static uint32_t Swap(uint32_t value) { return __builtin_bswap32(value); }
    static uint16_t Swap(uint16_t value) { return __builtin_bswap16(value); }

    template <class T> void Store(volatile void* address, T value)
    {
        mAccesses++;
        if (mPresent)
        {
            *static_cast<volatile T*>(address) = value;
        }
    }

    template <class T> T Load(volatile void* address)
    {
        mAccesses++;
        return mPresent ? *static_cast<volatile T*>(address) : static_cast<T>(~T{0});
    }

    OSObject* mOwner;
    IOWorkLoop* mWorkLoop;
    IOCommandGate* mGate;
    std::atomic<bool> mPresent{true};
    std::atomic<uint64_t> mAccesses{0};
    std::atomic<int> mInGate{0};
};
