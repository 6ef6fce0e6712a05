/*
 * Runs the driver core inside the test process behind the interface of a device transport. A sent
 * message is recorded, stamped with its owner and passed through a command gate to the core's
 * root. The core's register accesses come back through the global driver services pointer and end
 * in two plain arrays, which tests read and change through the register accessors. The core is
 * started by the constructor and shut by the destructor, so opening and closing the transport
 * change nothing.
 */
#include "tests/vlk4/device/VLK4DriverCoreIO.h"

#include "ekvdriver/vlk4/driver/VLK4Register.h"
#include "ekvdriver/vlk4/driver/VLK4Root.h"
#include "ekvdriver/vlk4/driver/mac/driver/VLK4MacDriverServices.h"
#include "platform/iokit/IORegistry.h"
#include "platform/iokit/kernel/IOCommandGate.h"
#include "platform/iokit/kernel/IOWorkLoop.h"

#include <algorithm>
#include <array>
#include <stdexcept>

// The driver object of the core: the command gate on which every message runs, and register accessors
// over plain memory.
class VLK4DriverCoreIO::Core : public VLK4MacDriverServices
{
public:
    Core()
    {
        mOwner = new GateOwner;
        mWorkLoop = IOWorkLoop::workLoop();
        mGate = IOCommandGate::commandGate(mOwner);
        mWorkLoop->addEventSource(mGate);
        // The core reaches its services through this global, so it has to be in place before the
        // root is opened. The former value is kept for Shut.
        mpPrevious = spMacDriver;
        spMacDriver = this;

        root = VLK4RootOpen();
        // The conditions run from left to right and stop at the first failure. The order matters:
        // the root must exist before it is set up, and the register object must be fetched before
        // the two maps are added to it.
        if (root == nullptr || VLK4RootSetDeviceInfo(root, VLK4_DeviceType_ZefraQuad, 1) != 2 ||
            VLK4RootSetRootState(root, 1) != 2 || VLK4RootGetRegister(root, &registers) != 2 ||
            VLK4RegisterAddMap(registers, nullptr, device.data(), cDeviceRegisterCount, 0,
                               VLK4_RegisterMap_Device) != 2 ||
            VLK4RegisterAddMap(registers, nullptr, memory.data(), cVirtualRegisterCount, cVirtualRegisterBase,
                               VLK4_RegisterMap_Memory) != 2 ||
            VLK4RootSetHardwareState(root, 2) != 2)
        {
            // A constructor that throws gets no destructor call, so the cleanup must be done here.
            // Shut copes with a null root.
            Shut();
            throw std::runtime_error("the driver core did not start");
        }
    }

    ~Core() override { Shut(); }

    // The global pointer and the register maps hold addresses inside this object, so a copy would
    // not be a working core.
    Core(const Core&) = delete;
    Core& operator=(const Core&) = delete;

    IOCommandGate* GetCommandGate() override { return mGate; }

    EKVStatus Send(_VLK4MessageHeader* message)
    {
        // The action captures nothing, so that it can be passed as a plain function pointer. The
        // object travels as the first argument instead.
        auto action = [](OSObject*, void* arg0, void* arg1, void*, void*) -> IOReturn
        {
            auto* self = static_cast<Core*>(arg0);
            return VLK4RootSendMessage(self->root, static_cast<_VLK4MessageHeader*>(arg1)) == 2
                       ? kIOReturnSuccess
                       : kIOReturnError;
        };
        // The gate carries an IOReturn, so every core status other than 2 reaches the caller as
        // the same general failure.
        return mGate->runAction(action, this, message) == kIOReturnSuccess ? EKV_STATUS_SUCCESS
                                                                           : EKV_STATUS_FAILED;
    }

    void IOWriteLittleInt32(volatile void* address, uint32_t value) override { Store(address, value); }
    void IOWriteLittleInt16(volatile void* address, uint16_t value) override { Store(address, value); }
    void IOWriteBigInt32(volatile void* address, uint32_t value) override
    {
        // On a little-endian host 0x11223344 is stored as 0x44332211, which puts the bytes 11 22
        // 33 44 in memory.
        Store(address, __builtin_bswap32(value));
    }
    void IOWriteBigInt16(volatile void* address, uint16_t value) override
    {
        Store(address, __builtin_bswap16(value));
    }
    void IOWriteInt8(volatile void* address, uint8_t value) override { Store(address, value); }
    uint32_t IOReadLittleInt32(volatile void* address) override { return Load<uint32_t>(address); }
    uint16_t IOReadLittleInt16(volatile void* address) override { return Load<uint16_t>(address); }
    uint32_t IOReadBigInt32(volatile void* address) override
    {
        return __builtin_bswap32(Load<uint32_t>(address));
    }
    uint16_t IOReadBigInt16(volatile void* address) override
    {
        return __builtin_bswap16(Load<uint16_t>(address));
    }
    uint8_t IOReadInt8(volatile void* address) override { return Load<uint8_t>(address); }

    VLK4Root* root = nullptr;
    VLK4Register* registers = nullptr;
    std::array<uint32_t, cDeviceRegisterCount> device{};
    std::array<uint32_t, cVirtualRegisterCount> memory{};

private:
    // The action in Send ignores its owner argument, so an empty object will do.
    class GateOwner : public OSObject
    {
    };

    // The root is closed first, while the services and the gate are still there for it.
    void Shut()
    {
        if (root != nullptr)
        {
            VLK4RootSetHardwareState(root, 3);
            // Closing frees the modules.
            VLK4RootSetRootState(root, 2);
            VLK4RootClose(root);
            root = nullptr;
        }
        // Leaves the global alone if another object has since taken it over.
        if (spMacDriver == this)
        {
            spMacDriver = mpPrevious;
        }
        mWorkLoop->removeEventSource(mGate);
        mGate->release();
        mWorkLoop->release();
        mOwner->release();
    }

    template <class T> static void Store(volatile void* address, T value)
    {
        *static_cast<volatile T*>(address) = value;
    }
    template <class T> static T Load(volatile void* address) { return *static_cast<volatile T*>(address); }

    VLK4MacDriverServices* mpPrevious;
    OSObject* mOwner;
    IOWorkLoop* mWorkLoop;
    IOCommandGate* mGate;
};

VLK4DriverCoreIO::VLK4DriverCoreIO() : mpCore(new Core)
{
    // The same type that the core's root was given, so both sides agree on the board.
    SetDeviceType(VLK4_DeviceType_ZefraQuad);
}

VLK4DriverCoreIO::~VLK4DriverCoreIO()
{
    delete mpCore;
}

EKVStatus VLK4DriverCoreIO::Open()
{
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4DriverCoreIO::Close()
{
    return EKV_STATUS_SUCCESS;
}

bool VLK4DriverCoreIO::IsOpen()
{
    return true;
}

EKVStatus VLK4DriverCoreIO::SendVLK4Message(_VLK4MessageHeader* message)
{
    if (message == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(message);
    // Copied before the owner words are written and before a forced failure returns, so the record
    // holds what the caller passed, failed sends included.
    mSent.emplace_back(bytes, bytes + message->size);
    if (transportResult != EKV_STATUS_SUCCESS)
    {
        return transportResult;
    }
    // The user client tells clients apart by the calling task, which it writes into both owner words.
    const auto task = reinterpret_cast<uint64_t>(IORegistry::ProcessTask());
    message->owner1 = task;
    message->owner2 = task;
    return mpCore->Send(message);
}

size_t VLK4DriverCoreIO::SentCount(uint32_t type) const
{
    return static_cast<size_t>(std::count_if(mSent.begin(), mSent.end(),
                                             [type](const std::vector<unsigned char>& message)
                                             {
                                                 uint64_t sentType = 0;
                                                 // Copied out because a byte vector promises no
                                                 // alignment for a 64-bit read. The type is the first
                                                 // eight bytes of a message.
                                                 std::memcpy(&sentType, message.data(), sizeof(sentType));
                                                 return sentType == type;
                                             }));
}

uint32_t& VLK4DriverCoreIO::DeviceRegister(uint32_t reg)
{
    return mpCore->device.at(reg);
}

uint32_t& VLK4DriverCoreIO::VirtualRegister(uint32_t reg)
{
    // A number below the base wraps round to a huge index, which at() rejects with an exception.
    return mpCore->memory.at(reg - cVirtualRegisterBase);
}

// Goes straight to the root, past the gate and the record of sent messages.
EKVStatus VLK4DriverCoreIO::SetHardwareState(uint32_t state)
{
    return VLK4RootSetHardwareState(mpCore->root, state);
}
