#pragma once

#include "platform/iokit/IOReturn.h"
#include "platform/iokit/IOTypes.h"

// The user side of the platform's device-service interface: finding services by class name,
// counting references to their handles, opening connections and calling a connection's methods.
extern "C"
{
    // The calling process's own task port.
    mach_port_t mach_task_self(void);

    // The port through which services are looked up; MACH_PORT_NULL asks for the default.
    kern_return_t IOMasterPort(mach_port_t bootstrapPort, mach_port_t* masterPort);

    // A dictionary that matches every service of the class name. Consumed by
    // IOServiceGetMatchingServices.
    CFMutableDictionaryRef IOServiceMatching(const char* name);

    // An iterator over the services that match. Consumes the dictionary, also on failure.
    kern_return_t IOServiceGetMatchingServices(mach_port_t masterPort, CFDictionaryRef matching,
                                               io_iterator_t* existing);

    // The next service of the iterator with one reference for the caller, or IO_OBJECT_NULL at the end.
    io_object_t IOIteratorNext(io_iterator_t iterator);

    kern_return_t IOObjectRetain(io_object_t object);
    kern_return_t IOObjectRelease(io_object_t object);

    // Opens a connection of the given type to the service on behalf of the owning task.
    kern_return_t IOServiceOpen(io_service_t service, task_port_t owningTask, uint32_t type,
                                io_connect_t* connect);
    kern_return_t IOServiceClose(io_connect_t connect);

    // Calls one method of the connection's user client with scalar inputs and outputs.
    kern_return_t IOConnectCallScalarMethod(mach_port_t connection, uint32_t selector, const uint64_t* input,
                                            uint32_t inputCnt, uint64_t* output, uint32_t* outputCnt);
}
