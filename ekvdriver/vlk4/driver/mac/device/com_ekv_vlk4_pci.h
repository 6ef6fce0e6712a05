#pragma once

// The PCI provider, one per device: matches the maker's boards, maps their two register windows, takes
// their interrupts into the driver's core, follows the platform's power changes and serves the program's
// user clients. Everything device-specific is left to the root and its modules.

#include "ekvdriver/vlk4/driver/mac/driver/macdriver.h"
#include "platform/iokit/kernel/IOLocks.h"
#include "vlk4/device/VLK4DeviceMessage.h"

#include <cstdint>

class IOFilterInterruptEventSource;
class IOInterruptEventSource;
class IOMemoryMap;
class IOPCIDevice;

class com_ekv_vlk4_pci : public macdriver
{
public:
    static OSObject* alloc();

    bool start(IOService* provider) override;
    void stop(IOService* provider) override;
    bool willTerminate(IOService* provider, IOOptionBits options) override;
    IOReturn setPowerState(unsigned long powerStateOrdinal, IOService* whatDevice) override;
    bool handleOpen(IOService* forClient, IOOptionBits options, void* arg) override;
    void handleClose(IOService* forClient, IOOptionBits options) override;
    bool handleIsOpen(const IOService* forClient) const override;

    bool OpenProvider() override;
    void CloseProvider() override;
    bool IsOnline() override;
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

    virtual bool CreateRealtimeThread();
    virtual bool AllocateInterruptEventSource();
    virtual void ReleaseInterruptEventSource();
    virtual bool AllocatePCIMapping();
    virtual void ReleasePCIMapping();
    virtual void InstallVLK4RegisterMaps();
    // Primary interrupt context: true when the interrupt is the device's (the deferred pass follows).
    virtual bool EKVDeviceEvtInterruptIsr();
    virtual void EKVDeviceEvtInterruptDpc();
    virtual void EKVDeviceEvtInterruptMsi();
    IOReturn EKVDeviceEvtInterruptEnable();
    IOReturn EKVDeviceEvtInterruptDisable();

    uint32_t GetVendorDevice() const;
    uint32_t GetWindowCount() const;

protected:
    com_ekv_vlk4_pci();
    void free() override;

private:
    static constexpr uint32_t kWindowSlots = 8;

    struct Window
    {
        IOMemoryMap* map;
        uint64_t length;
        uint64_t physicalAddress;
        uint8_t* virtualAddress;
    };

    struct HandOff
    {
        uint64_t pendingMask;
        uint64_t pendingVector[64];
        uint64_t deviceTime;
        uint64_t systemTime;
    };

    bool StartDevice();
    // Gives back what a failed start or a stop leaves: interrupts, gate, work loop, windows.
    void ReleaseResources();
    // Whether [address, address + width) lies in a mapped window.
    bool InWindow(volatile void* address, unsigned width) const;
    uint16_t DeviceID() const;
    void PrepareInterruptMessage(_VLK4InterruptMessage* message, uint64_t flags);
    IOReturn SendInterruptSwitch(uint64_t flags);
    static bool InterruptFilter(OSObject* owner, IOFilterInterruptEventSource* sender);
    static void InterruptAction(OSObject* owner, IOInterruptEventSource* sender, int count);
    static void InterruptMessageAction(OSObject* owner, IOInterruptEventSource* sender, int count);

    IOPCIDevice* mPCIDevice;
    uint32_t mWindowCount;
    uint32_t mVendorDevice;
    Window mWindows[kWindowSlots];
    IOInterruptEventSource* mInterruptSource;
    IOSimpleLock* mHandOffLock;
    HandOff mHandOff;
    uint8_t mMapped;
    uint8_t mRemapped;
};
