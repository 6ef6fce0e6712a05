/*
 * Offers device services as C calls and forwards nearly all the work to whichever registry
 * IORegistry::Current() returns at that moment. Handles are plain numbers that the registry
 * resolves, so one obtained before the current registry is switched is unknown afterwards. The one
 * object that passes through here is the matching dictionary, made by IOServiceMatching and
 * consumed by IOServiceGetMatchingServices.
 */
#include "platform/iokit/IOKitLib.h"

#include "platform/iokit/IOMatchingDictionary.h"
#include "platform/iokit/IORegistry.h"

#include <memory>

extern "C"
{
    mach_port_t mach_task_self(void)
    {
        return IORegistry::kTaskSelfName;
    }

    kern_return_t IOMasterPort(mach_port_t bootstrapPort, mach_port_t* masterPort)
    {
        if (masterPort == nullptr)
        {
            return kIOReturnBadArgument;
        }
        // Looking the port up is the first user-side call of a process: the registry comes to life.
        IORegistry::Current();
        *masterPort = IORegistry::kMasterPortName;
        return KERN_SUCCESS;
    }

    CFMutableDictionaryRef IOServiceMatching(const char* name)
    {
        if (name == nullptr)
        {
            return nullptr;
        }
        // The caller owns this until it is passed to IOServiceGetMatchingServices, which deletes
        // it.
        return new IOMatchingDictionary{name};
    }

    kern_return_t IOServiceGetMatchingServices(mach_port_t masterPort, CFDictionaryRef matching,
                                               io_iterator_t* existing)
    {
        // Ownership is taken before anything can fail, so the dictionary is freed on every path
        // and the caller must not touch it again. A null one is refused by the registry.
        std::unique_ptr<const IOMatchingDictionary> consumed(matching);
        return IORegistry::Current()->GetMatchingServices(masterPort, consumed.get(), existing);
    }

    io_object_t IOIteratorNext(io_iterator_t iterator)
    {
        return IORegistry::Current()->IteratorNext(iterator);
    }

    kern_return_t IOObjectRetain(io_object_t object)
    {
        return IORegistry::Current()->Retain(object);
    }

    kern_return_t IOObjectRelease(io_object_t object)
    {
        return IORegistry::Current()->Release(object);
    }

    kern_return_t IOServiceOpen(io_service_t service, task_port_t owningTask, uint32_t type,
                                io_connect_t* connect)
    {
        return IORegistry::Current()->ServiceOpen(service, owningTask, type, connect);
    }

    kern_return_t IOServiceClose(io_connect_t connect)
    {
        return IORegistry::Current()->ServiceClose(connect);
    }

    kern_return_t IOConnectCallScalarMethod(mach_port_t connection, uint32_t selector, const uint64_t* input,
                                            uint32_t inputCnt, uint64_t* output, uint32_t* outputCnt)
    {
        return IORegistry::Current()->CallScalarMethod(connection, selector, input, inputCnt, output,
                                                       outputCnt);
    }
}
