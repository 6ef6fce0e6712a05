#pragma once

#include "platform/iokit/IOReturn.h"
#include "platform/iokit/IOTypes.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class IOServiceEndpoint;
class IOUserClientEndpoint;

// The "kernel" of the stand-in: the services that the kernel side registered by class name, and the
// process's table of names (handles) through which the user side reaches services, iterators and
// connections.
//
// Names behave as the platform's port names do: the same service always has the same name while the
// process holds a reference to it, every hand-out of a name adds one user reference, and a name whose
// last reference is released is gone for good (names are never reused, so a stale handle keeps
// failing). One registry is current for the process; the first user-side call creates it. A test may
// make a registry of its own current and put the process one back afterwards.
class IORegistry
{
public:
    // Names the process holds for good: its own task and the lookup port.
    static constexpr mach_port_t kTaskSelfName = 0x0203;
    static constexpr mach_port_t kMasterPortName = 0x0B03;

    IORegistry();
    ~IORegistry();

    IORegistry(const IORegistry&) = delete;
    IORegistry& operator=(const IORegistry&) = delete;

    // What runs once when the process's own registry comes to life, before it answers its first call:
    // the platform's start-up, which brings up the machine's devices and loads their drivers. Set by
    // whatever stands for the operating system in the program (a loader linked into it); without one
    // the registry starts empty.
    typedef void (*StartupHook)(const std::shared_ptr<IORegistry>& registry);
    static void SetStartupHook(StartupHook hook);

    // The registry that the user-side calls use.
    static std::shared_ptr<IORegistry> Current();
    // Makes the registry current; null makes the process's own registry current again.
    static void SetCurrent(std::shared_ptr<IORegistry> registry);

    // Kernel side: publishes a service under its class name (it matches from now on) and returns its
    // registry entry id. Unregistering ends matching and opening; open connections stay until closed.
    uint64_t RegisterService(const std::string& className, std::shared_ptr<IOServiceEndpoint> service);
    bool UnregisterService(uint64_t entryID);

    // Tasks: every connection of this process belongs to the process task. A test can move a
    // connection to a second task identity, and report a task as dead: each of its connections is then
    // told so and its name disappears.
    static task_t ProcessTask();
    static task_t ForeignTask();
    // The task on whose behalf the calling thread is in the kernel: the task of the connection whose
    // call (or close, or death) the registry is handing to the kernel side; null outside such a call.
    static task_t CallingTask();
    IOReturn SetConnectionTask(io_connect_t connect, task_t task);
    void TaskDied(task_t task);

    // The user references that the process holds on a name (KERN_INVALID_NAME for an unknown one).
    kern_return_t GetUserReferences(mach_port_t name, uint32_t* references);

    // The user-side calls, as IOKitLib forwards them.
    kern_return_t GetMatchingServices(mach_port_t masterPort, const IOMatchingDictionary* matching,
                                      io_iterator_t* existing);
    io_object_t IteratorNext(io_iterator_t iterator);
    kern_return_t Retain(io_object_t object);
    kern_return_t Release(io_object_t object);
    kern_return_t ServiceOpen(io_service_t service, task_port_t owningTask, uint32_t type,
                              io_connect_t* connect);
    kern_return_t ServiceClose(io_connect_t connect);
    kern_return_t CallScalarMethod(io_connect_t connect, uint32_t selector, const uint64_t* input,
                                   uint32_t inputCount, uint64_t* output, uint32_t* outputCount);

private:
    struct ServiceEntry
    {
        uint64_t id;
        std::string className;
        std::shared_ptr<IOServiceEndpoint> endpoint;
        bool registered;
    };

    struct Iterator
    {
        std::vector<std::shared_ptr<ServiceEntry>> services;
        size_t next;
    };

    struct Connection
    {
        std::shared_ptr<IOUserClientEndpoint> client;
        task_t task;
        bool closed;
    };

    enum class NameKind
    {
        Service,
        Iterator,
        Connection
    };

    struct NameEntry
    {
        NameKind kind;
        uint32_t references;
        std::shared_ptr<ServiceEntry> service;
        std::shared_ptr<Iterator> iterator;
        std::shared_ptr<Connection> connection;
    };

    static mach_port_t NewName();
    static bool IsPermanentName(mach_port_t name);
    // Hands out the service's name with one more reference. Called with mLock held.
    mach_port_t NameForService(const std::shared_ptr<ServiceEntry>& service);
    // Drops one reference; the connection returned, if any, lost its last one while still open.
    // Called with mLock held.
    std::shared_ptr<Connection> DropReference(std::map<mach_port_t, NameEntry>::iterator name);

    std::mutex mLock;
    uint64_t mNextEntryID;
    std::vector<std::shared_ptr<ServiceEntry>> mServices;
    std::map<mach_port_t, NameEntry> mNames;
    std::map<const ServiceEntry*, mach_port_t> mServiceNames;
};
