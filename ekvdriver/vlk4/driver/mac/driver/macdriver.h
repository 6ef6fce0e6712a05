#pragma once

// The driver base: the one driver object of the kernel's OS services (spMacDriver), with its work loop
// and the command gate that serialises every device message, the driver information, the open count of
// its clients and its power word. The PCI provider derives from it; in the base the device operations do
// nothing.

#include "ekvdriver/vlk4/driver/VLK4OS.h"
#include "ekvdriver/vlk4/driver/VLK4Root.h"
#include "ekvdriver/vlk4/driver/mac/driver/VLK4MacDriverServices.h"
#include "platform/iokit/kernel/IOService.h"
#include "vlk4/device/VLK4DeviceMessage.h"

#include <atomic>
#include <cstdint>

class IOCommandGate;
class IOWorkLoop;

class macdriver : public IOService, public VLK4MacDriverServices
{
public:
    // Succeeds only while no other driver object exists: one driver serves one device.
    bool init() override;
    bool start(IOService* provider) override;
    void stop(IOService* provider) override;

    IOService* probe(IOService* provider, SInt32* score) override;
    bool terminate(IOOptionBits options = 0) override;
    bool requestTerminate(IOService* provider, IOOptionBits options) override;
    bool didTerminate(IOService* provider, IOOptionBits options, bool* defer) override;
    bool finalize(IOOptionBits options) override;
    IOReturn message(UInt32 type, IOService* provider, void* argument = nullptr) override;
    bool attach(IOService* provider) override;
    void detach(IOService* provider) override;

    IOCommandGate* GetCommandGate() override;
    bool IsPoweredDown() override;

    virtual bool OpenProvider();
    virtual void CloseProvider();
    virtual bool IsOnline();
    void IOWriteLittleInt32(volatile void* address, uint32_t value) override;
    void IOWriteLittleInt16(volatile void* address, uint16_t value) override;
    void IOWriteBigInt32(volatile void* address, uint32_t value) override;
    void IOWriteBigInt16(volatile void* address, uint16_t value) override;
    void IOWriteInt8(volatile void* address, uint8_t value) override;
    uint32_t IOReadLittleInt32(volatile void* address) override;
    uint16_t IOReadLittleInt16(volatile void* address) override;
    uint32_t IOReadBigInt32(volatile void* address) override;
    uint16_t IOReadBigInt16(volatile void* address) override;
    uint8_t IOReadInt8(volatile void* address) override;
    // A register I/O message with the mask and shift normalised; flags = the write flag.
    virtual EKVStatus RegisterPrepare(uint32_t reg, uint32_t mask, uint32_t shift, uint64_t write,
                                      _VLK4RegisterIOMessage* message);
    virtual EKVStatus RegisterWriteGated(uint32_t reg, uint32_t value, uint32_t mask, uint32_t shift);
    virtual EKVStatus RegisterWrite(uint32_t reg, uint32_t value, uint32_t mask, uint32_t shift);
    virtual EKVStatus RegisterReadGated(uint32_t reg, uint32_t* value, uint32_t mask, uint32_t shift);
    virtual EKVStatus RegisterRead(uint32_t reg, uint32_t* value, uint32_t mask, uint32_t shift);
    // Runs the message on the command gate: 0 when the root returned 2, kIOReturnError otherwise or
    // without a gate.
    virtual IOReturn SendVLK4Message(_VLK4MessageHeader* message);
    // Runs the message on the calling thread.
    virtual EKVStatus SendVLK4MessageImmediate(_VLK4MessageHeader* message);

    VLK4Root* GetRoot() const;
    uint32_t GetPowerState() const;
    // Messages now executing on the gate, those asleep in it (waits) included.
    uint32_t MessagesInFlight() const;

protected:
    macdriver();
    void free() override;

    // Runs the callable on the command gate; false without a gate.
    template <class Function> bool RunOnGate(Function function);

    IOWorkLoop* mWorkLoop;
    IOCommandGate* mCommandGate;
    _VLK4DriverInfo mDriverInfo;
    std::atomic<uint8_t> mTerminating;
    std::atomic<VLK4Root*> mRoot;
    uint32_t mDriverStarted;
    volatile int32_t mOpenCount;
    std::atomic<uint32_t> mPowerState;

private:
    bool mRegistered; // this object is spMacDriver
    std::atomic<uint32_t> mInFlight;
};

template <class Function> bool macdriver::RunOnGate(Function function)
{
    if (mCommandGate == nullptr)
    {
        return false;
    }
    return mCommandGate->runAction(
               [](OSObject*, void* arg0, void*, void*, void*) -> IOReturn
               {
                   (*static_cast<Function*>(arg0))();
                   return kIOReturnSuccess;
               },
               &function) == kIOReturnSuccess;
}
