/*
 * Plays the kernel side of device services inside the process. Port names map to services,
 * iterators and connections, each with a count of user references. A registered service is found
 * through an iterator, opened into a connection by its endpoint, and called through that
 * connection until it is closed, fully released or its task dies. The registry's mLock guards
 * these tables and is let go before NewUserClient, ExternalMethod, ClientClose or ClientDied is
 * called, so those may call back in.
 */
#include "platform/iokit/IORegistry.h"

#include "platform/iokit/IOMatchingDictionary.h"
#include "platform/iokit/IOServiceEndpoint.h"
#include "platform/iokit/IOUserClientEndpoint.h"

#include <atomic>
#include <utility>

namespace
{
// Task identities only need to be distinct, stable addresses; nothing ever looks inside them.
char sProcessTaskTag;
char sForeignTaskTag;

// Guards which registry is current and the making of the process registry; a registry's own tables
// are under its mLock.
std::mutex sCurrentLock;
std::atomic<IORegistry::StartupHook> sStartupHook{nullptr};

// Kept per thread, so calls handled at the same time for different tasks do not mix. It is null
// while the thread handles no call.
thread_local task_t tCallingTask = nullptr;

// Marks the calling thread as working for the task while the kernel side handles one of its calls.
class CallingTaskScope
{
public:
    // Saving the previous task lets scopes nest: when a client calls back into the registry, the
    // inner scope's end restores the outer call's task rather than null.
    explicit CallingTaskScope(task_t task) : mPrevious(tCallingTask) { tCallingTask = task; }
    ~CallingTaskScope() { tCallingTask = mPrevious; }
    CallingTaskScope(const CallingTaskScope&) = delete;
    CallingTaskScope& operator=(const CallingTaskScope&) = delete;

private:
    task_t mPrevious;
};

// Never destroyed: user-side calls made by other objects' destructors at exit must still find it.
std::shared_ptr<IORegistry>& ProcessRegistry()
{
    static auto* sRegistry = new std::shared_ptr<IORegistry>();
    return *sRegistry;
}

std::shared_ptr<IORegistry>& CurrentRegistry()
{
    static auto* sCurrent = new std::shared_ptr<IORegistry>();
    return *sCurrent;
}
} // namespace

IORegistry::IORegistry() : mNextEntryID(1) {}

IORegistry::~IORegistry() = default;

std::shared_ptr<IORegistry> IORegistry::Current()
{
    std::lock_guard<std::mutex> lock(sCurrentLock);
    std::shared_ptr<IORegistry>& current = CurrentRegistry();
    if (!current)
    {
        std::shared_ptr<IORegistry>& process = ProcessRegistry();
        if (!process)
        {
            process = std::make_shared<IORegistry>();
            // Under the lock: no other thread sees the registry before its devices are there.
            if (StartupHook hook = sStartupHook.load())
            {
                // The hook must use the registry it is given: Current() or SetCurrent() would
                // block on sCurrentLock, which this thread already holds. It runs once, when the
                // process registry is made, so a hook set later has no effect.
                hook(process);
            }
        }
        // After SetCurrent(nullptr) the next call lands here and brings back the same process
        // registry, with the services it already had.
        current = process;
    }
    return current;
}

void IORegistry::SetCurrent(std::shared_ptr<IORegistry> registry)
{
    std::lock_guard<std::mutex> lock(sCurrentLock);
    // The process registry is made on demand by Current().
    CurrentRegistry() = std::move(registry);
}

void IORegistry::SetStartupHook(StartupHook hook)
{
    sStartupHook.store(hook);
}

task_t IORegistry::CallingTask()
{
    return tCallingTask;
}

task_t IORegistry::ProcessTask()
{
    return reinterpret_cast<task_t>(&sProcessTaskTag);
}

task_t IORegistry::ForeignTask()
{
    return reinterpret_cast<task_t>(&sForeignTaskTag);
}

mach_port_t IORegistry::NewName()
{
    // Shared by every registry of the process, so that a name of one registry is unknown to another.
    static std::atomic<mach_port_t> sNext{0x1003};
    // Names run 0x1003, 0x1013, 0x1023 and so on; the atomic step gives concurrent callers
    // different ones even when they hold different registries' locks.
    return sNext.fetch_add(0x10);
}

bool IORegistry::IsPermanentName(mach_port_t name)
{
    return name == kTaskSelfName || name == kMasterPortName;
}

uint64_t IORegistry::RegisterService(const std::string& className, std::shared_ptr<IOServiceEndpoint> service)
{
    std::lock_guard<std::mutex> lock(mLock);
    auto entry = std::make_shared<ServiceEntry>();
    entry->id = mNextEntryID++;
    entry->className = className;
    entry->endpoint = std::move(service);
    entry->registered = true;
    mServices.push_back(entry);
    return entry->id;
}

bool IORegistry::UnregisterService(uint64_t entryID)
{
    std::lock_guard<std::mutex> lock(mLock);
    for (auto it = mServices.begin(); it != mServices.end(); ++it)
    {
        if ((*it)->id == entryID)
        {
            // Names that the process still holds keep the entry alive; they just cannot open it.
            (*it)->registered = false;
            // An iterator made earlier still hands the entry out, but ServiceOpen then answers
            // kIOReturnNoDevice. Connections already open stay open.
            mServices.erase(it);
            return true;
        }
    }
    return false;
}

// ServiceOpen gives every connection to ProcessTask(). Moving one to another task changes what its
// client sees as the calling task and which TaskDied call takes it down.
IOReturn IORegistry::SetConnectionTask(io_connect_t connect, task_t task)
{
    std::lock_guard<std::mutex> lock(mLock);
    auto name = mNames.find(connect);
    if (name == mNames.end())
    {
        return MACH_SEND_INVALID_DEST;
    }
    if (name->second.kind != NameKind::Connection || task == nullptr)
    {
        return kIOReturnBadArgument;
    }
    name->second.connection->task = task;
    return kIOReturnSuccess;
}

void IORegistry::TaskDied(task_t task)
{
    // Collects the connections under the lock and notifies them after it. These shared pointers
    // keep the clients alive once their names are erased.
    std::vector<std::shared_ptr<Connection>> died;
    {
        std::lock_guard<std::mutex> lock(mLock);
        for (auto it = mNames.begin(); it != mNames.end();)
        {
            if (it->second.kind == NameKind::Connection && it->second.connection->task == task)
            {
                if (!it->second.connection->closed)
                {
                    it->second.connection->closed = true;
                    died.push_back(it->second.connection);
                }
                // The name goes whatever its reference count, since a dead task can no longer
                // release it. A connection that was already closed loses its name too, but gets no
                // second notice.
                it = mNames.erase(it);
            }
            else
            {
                ++it;
            }
        }
    }
    for (const auto& connection : died)
    {
        CallingTaskScope scope(connection->task);
        connection->client->ClientDied();
    }
}

kern_return_t IORegistry::GetUserReferences(mach_port_t name, uint32_t* references)
{
    std::lock_guard<std::mutex> lock(mLock);
    auto entry = mNames.find(name);
    if (entry == mNames.end() || references == nullptr)
    {
        return KERN_INVALID_NAME;
    }
    *references = entry->second.references;
    return KERN_SUCCESS;
}

// Gives a service one name for as long as any reference to it remains: found through two
// iterators, it has the same name with a count of 2. Once fully released, it gets a new name the
// next time it is found. The caller must hold mLock.
mach_port_t IORegistry::NameForService(const std::shared_ptr<ServiceEntry>& service)
{
    auto known = mServiceNames.find(service.get());
    if (known != mServiceNames.end())
    {
        mNames[known->second].references++;
        return known->second;
    }
    mach_port_t name = NewName();
    mNames[name] = NameEntry{NameKind::Service, 1, service, nullptr, nullptr};
    // The key is a raw pointer, kept valid by the shared pointer in the mNames entry, so the two
    // entries must be added and removed together.
    mServiceNames[service.get()] = name;
    return name;
}

// Takes one reference away, with mLock held by the caller. A count of 2 becomes 1 and the name
// stays; 1 becomes 0 and the name is erased, which invalidates the iterator. A returned connection
// was still open, and the caller owes its client a ClientDied once the lock is released.
std::shared_ptr<IORegistry::Connection>
IORegistry::DropReference(std::map<mach_port_t, NameEntry>::iterator name)
{
    if (--name->second.references > 0)
    {
        return nullptr;
    }
    std::shared_ptr<Connection> died;
    switch (name->second.kind)
    {
    case NameKind::Service:
        // Must come before mNames.erase, which may free the entry whose address is the key here.
        mServiceNames.erase(name->second.service.get());
        break;
    case NameKind::Iterator:
        break;
    case NameKind::Connection:
        // Dropping the last send right of an open connection is the same to the user client as its
        // task going away.
        if (!name->second.connection->closed)
        {
            name->second.connection->closed = true;
            died = name->second.connection;
        }
        break;
    }
    mNames.erase(name);
    return died;
}

kern_return_t IORegistry::GetMatchingServices(mach_port_t masterPort, const IOMatchingDictionary* matching,
                                              io_iterator_t* existing)
{
    if (matching == nullptr || existing == nullptr)
    {
        return kIOReturnBadArgument;
    }
    if (masterPort != MACH_PORT_NULL && masterPort != kMasterPortName)
    {
        return MACH_SEND_INVALID_DEST;
    }
    std::lock_guard<std::mutex> lock(mLock);
    // The iterator is a snapshot: services registered later do not appear in it. If nothing
    // matches, the call still succeeds, and the first IteratorNext returns IO_OBJECT_NULL.
    auto iterator = std::make_shared<Iterator>();
    iterator->next = 0;
    for (const auto& service : mServices)
    {
        if (service->registered && service->className == matching->className)
        {
            iterator->services.push_back(service);
        }
    }
    mach_port_t name = NewName();
    mNames[name] = NameEntry{NameKind::Iterator, 1, nullptr, iterator, nullptr};
    *existing = name;
    return KERN_SUCCESS;
}

io_object_t IORegistry::IteratorNext(io_iterator_t iterator)
{
    std::lock_guard<std::mutex> lock(mLock);
    auto name = mNames.find(iterator);
    if (name == mNames.end() || name->second.kind != NameKind::Iterator)
    {
        return IO_OBJECT_NULL;
    }
    Iterator& state = *name->second.iterator;
    if (state.next >= state.services.size())
    {
        return IO_OBJECT_NULL;
    }
    // The position only moves forward, so a second walk needs a new iterator. The reference added
    // here is the caller's to release.
    return NameForService(state.services[state.next++]);
}

kern_return_t IORegistry::Retain(io_object_t object)
{
    // The permanent names are not in mNames, so without this check a retain of them would fail as
    // an invalid name.
    if (object == MACH_PORT_NULL || IsPermanentName(object))
    {
        return KERN_SUCCESS;
    }
    std::lock_guard<std::mutex> lock(mLock);
    auto name = mNames.find(object);
    if (name == mNames.end())
    {
        return KERN_INVALID_NAME;
    }
    name->second.references++;
    return KERN_SUCCESS;
}

kern_return_t IORegistry::Release(io_object_t object)
{
    if (object == MACH_PORT_NULL || IsPermanentName(object))
    {
        return KERN_SUCCESS;
    }
    std::shared_ptr<Connection> died;
    {
        std::lock_guard<std::mutex> lock(mLock);
        auto name = mNames.find(object);
        if (name == mNames.end())
        {
            return KERN_INVALID_NAME;
        }
        died = DropReference(name);
    }
    if (died)
    {
        CallingTaskScope scope(died->task);
        died->client->ClientDied();
    }
    return KERN_SUCCESS;
}

kern_return_t IORegistry::ServiceOpen(io_service_t service, task_port_t owningTask, uint32_t type,
                                      io_connect_t* connect)
{
    if (owningTask != kTaskSelfName)
    {
        return MACH_SEND_INVALID_RIGHT;
    }
    if (connect == nullptr)
    {
        return kIOReturnBadArgument;
    }
    std::shared_ptr<ServiceEntry> entry;
    {
        std::lock_guard<std::mutex> lock(mLock);
        auto name = mNames.find(service);
        if (name == mNames.end())
        {
            return MACH_SEND_INVALID_DEST;
        }
        if (name->second.kind != NameKind::Service)
        {
            return kIOReturnBadArgument;
        }
        // The copy keeps the entry and its endpoint alive after the lock is released, even if
        // another thread unregisters the service or releases its name meanwhile.
        entry = name->second.service;
        if (!entry->registered)
        {
            return kIOReturnNoDevice;
        }
    }

    // The service may take its time (or call back into the registry) while it makes the client.
    std::shared_ptr<IOUserClientEndpoint> client;
    IOReturn result;
    {
        CallingTaskScope scope(ProcessTask());
        result = entry->endpoint->NewUserClient(ProcessTask(), type, client);
    }
    if (result != kIOReturnSuccess)
    {
        return result;
    }
    // Success without a client is turned into an error here, because later calls use
    // connection->client without checking it.
    if (!client)
    {
        return kIOReturnError;
    }

    auto connection = std::make_shared<Connection>();
    connection->client = std::move(client);
    connection->task = ProcessTask();
    connection->closed = false;
    std::lock_guard<std::mutex> lock(mLock);
    mach_port_t name = NewName();
    mNames[name] = NameEntry{NameKind::Connection, 1, nullptr, nullptr, connection};
    *connect = name;
    return kIOReturnSuccess;
}

kern_return_t IORegistry::ServiceClose(io_connect_t connect)
{
    std::shared_ptr<Connection> connection;
    {
        std::lock_guard<std::mutex> lock(mLock);
        auto name = mNames.find(connect);
        if (name == mNames.end())
        {
            return MACH_SEND_INVALID_DEST;
        }
        if (name->second.kind != NameKind::Connection)
        {
            return kIOReturnBadArgument;
        }
        if (name->second.connection->closed)
        {
            return kIOReturnNotOpen;
        }
        connection = name->second.connection;
        // Set before DropReference, which would otherwise take an open connection at its last
        // reference for one whose task died. The client thus gets ClientClose and no ClientDied.
        connection->closed = true;
        // With a single reference the name goes now, and a second close gives
        // MACH_SEND_INVALID_DEST. With 2, the name stays until released, and a second close gives
        // kIOReturnNotOpen.
        DropReference(name);
    }
    CallingTaskScope scope(connection->task);
    return connection->client->ClientClose();
}

kern_return_t IORegistry::CallScalarMethod(io_connect_t connect, uint32_t selector, const uint64_t* input,
                                           uint32_t inputCount, uint64_t* output, uint32_t* outputCount)
{
    // A null array is accepted only with a count of zero; a null outputCount means that no outputs
    // are wanted.
    if ((input == nullptr && inputCount != 0) ||
        (output == nullptr && outputCount != nullptr && *outputCount != 0))
    {
        return kIOReturnBadArgument;
    }
    std::shared_ptr<Connection> connection;
    task_t task = nullptr;
    {
        std::lock_guard<std::mutex> lock(mLock);
        auto name = mNames.find(connect);
        if (name == mNames.end())
        {
            return MACH_SEND_INVALID_DEST;
        }
        if (name->second.kind != NameKind::Connection)
        {
            return kIOReturnBadArgument;
        }
        if (name->second.connection->closed)
        {
            return MACH_SEND_INVALID_DEST;
        }
        connection = name->second.connection;
        // Read under the lock because SetConnectionTask may change it. The scope and the client
        // then see the same task throughout the call.
        task = connection->task;
    }
    // Gives the client a valid count to read and write when the caller passed none.
    uint32_t noOutputs = 0;
    CallingTaskScope scope(task);
    return connection->client->ExternalMethod(task, selector, input, inputCount, output,
                                              outputCount != nullptr ? outputCount : &noOutputs);
}
