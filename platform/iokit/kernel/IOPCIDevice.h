#pragma once

// The kernel's nub for one PCI function: configuration access, mapping of its memory windows, and its
// interrupt sources (index 0 the level line; index 1 the message-signalled source of a function that has
// one). Registering the nub offers it to the loaded drivers whose personalities match its vendor and
// device id; the first whose driver starts takes it.
//
// Interrupts are delivered on the nub's own thread, which stands for primary interrupt context: a level
// source is called again and again while its line stays asserted, a message source once per message.

#include "platform/iokit/kernel/IOPCIInterruptSink.h"
#include "platform/iokit/kernel/IOService.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

class IOMemoryMap;
class IOPCIFunction;

// Configuration registers the drivers use.
constexpr uint8_t kIOPCIConfigVendorID = 0x00;
constexpr uint8_t kIOPCIConfigDeviceID = 0x02;
constexpr uint8_t kIOPCIConfigCommand = 0x04;
constexpr uint8_t kIOPCIConfigLatencyTimer = 0x0D;
constexpr uint8_t kIOPCIConfigBaseAddress0 = 0x10;
constexpr uint8_t kIOPCIConfigBaseAddress1 = 0x14;
constexpr uint8_t kIOPCIConfigBaseAddress2 = 0x18;
constexpr uint8_t kIOPCIConfigBaseAddress3 = 0x1C;
constexpr uint8_t kIOPCIConfigBaseAddress4 = 0x20;
constexpr uint8_t kIOPCIConfigBaseAddress5 = 0x24;

// Command register bits.
constexpr uint16_t kIOPCICommandMemorySpace = 0x0002;
constexpr uint16_t kIOPCICommandBusMaster = 0x0004;

class IOPCIDevice : public IOService, private IOPCIInterruptSink
{
public:
    // A nub for the function, known in the registry. The function must outlive the nub.
    static IOPCIDevice* withFunction(IOPCIFunction* function, std::shared_ptr<IORegistry> registry);

    UInt32 configRead32(UInt8 offset);
    UInt16 configRead16(UInt8 offset);
    UInt8 configRead8(UInt8 offset);
    void configWrite32(UInt8 offset, UInt32 data);
    void configWrite16(UInt8 offset, UInt16 data);
    void configWrite8(UInt8 offset, UInt8 data);

    // Each returns whether the bit was set before.
    bool setMemoryEnable(bool enable);
    bool setBusMasterEnable(bool enable);
    IOReturn saveDeviceState(IOOptionBits options = 0);
    IOReturn restoreDeviceState(IOOptionBits options = 0);

    // A kernel mapping of the window behind the base address register (0x10 to 0x24), or null.
    IOMemoryMap* mapDeviceMemoryWithRegister(UInt8 reg, IOOptionBits options = 0);

    IOReturn registerInterrupt(int source, OSObject* target, IOInterruptAction handler,
                               void* refCon = nullptr) override;
    IOReturn unregisterInterrupt(int source) override;
    IOReturn getInterruptType(int source, int* interruptType) override;
    IOReturn enableInterrupt(int source) override;
    // Returns once no handler of the source runs.
    IOReturn disableInterrupt(int source) override;

    // Offers the nub to the matching drivers: the first that inits, probes and starts takes it, and is
    // brought to its highest power state. A device that no driver takes is reported on the kernel log.
    void registerService(IOOptionBits options = 0) override;
    // The driver that took the device, or null.
    IOService* getDriver() const;

protected:
    IOPCIDevice();
    bool initWithFunction(IOPCIFunction* function, std::shared_ptr<IORegistry> registry);
    void free() override;

private:
    static constexpr int kSourceCount = 2;
    static constexpr int kLevelSource = 0;
    static constexpr int kMessageSource = 1;

    struct Registration
    {
        OSObject* target = nullptr;
        IOInterruptAction handler = nullptr;
        void* refCon = nullptr;
        bool enabled = false;
    };

    void LevelChanged(bool asserted) override;
    void MessageSignalled() override;
    bool SourceExists(int source);
    bool Deliverable(int source) const; // called with mInterruptLock held
    void InterruptThread();

    IOPCIFunction* mFunction;
    uint8_t mSavedConfig[256];

    std::mutex mInterruptLock; // guards the registrations and the line state
    std::condition_variable mInterruptSignal;
    std::mutex mDeliveryLock; // held while a handler runs, so that unregistering waits for it
    Registration mRegistrations[kSourceCount];
    bool mLevelAsserted;
    uint64_t mMessagesPending;
    bool mStopping;
    std::thread mThread;
};
