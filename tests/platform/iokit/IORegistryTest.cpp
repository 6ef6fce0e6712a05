/*
 * Tests the registry behind the IOKit-style calls: matching, opening, scalar calls, closing and
 * reference counts. The fixture installs a fresh registry as the current one, and the free
 * functions, which take no registry argument, work on that. A test registers recording services,
 * gets names for them by matching, and opens them; each successful open makes a recording client
 * that notes the calls, closes and deaths reaching it. The tests then compare the return codes the
 * caller sees with what the endpoints recorded. Names are counted references, so a test gives back
 * what it was handed.
 */
#include "platform/iokit/IORegistry.h"
#include "platform/iokit/IOKitLib.h"
#include "platform/iokit/IOServiceEndpoint.h"
#include "platform/iokit/IOUserClientEndpoint.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace
{

// One call as the client saw it. The scalars are copied, because the pointer passed to
// ExternalMethod need not outlive that call.
struct MethodCall
{
    task_t task;
    uint32_t selector;
    std::vector<uint64_t> scalars;
};

// A user client that records what reaches it and answers with one scalar output.
class RecordingClient : public IOUserClientEndpoint
{
public:
    // Records first, then waits if told to, then answers, so a test can already see a call that is
    // still held inside the client.
    IOReturn ExternalMethod(task_t task, uint32_t selector, const uint64_t* scalarInput,
                            uint32_t scalarInputCount, uint64_t* scalarOutput,
                            uint32_t* scalarOutputCount) override
    {
        {
            // The lock covers just the recording and is given up before the wait below, so Calls()
            // stays usable while a call is blocked.
            std::lock_guard<std::mutex> lock(mLock);
            calls.push_back(MethodCall{task, selector,
                                       std::vector<uint64_t>(scalarInput, scalarInput + scalarInputCount)});
        }
        // A blocking client can take one call only: a promise can be set once and its future taken
        // once, and a second call would throw.
        if (block)
        {
            entered.set_value();
            release.get_future().wait();
        }
        // The count is read without a null check, so the registry has to pass a valid pointer here
        // even when the caller of IOConnectCallScalarMethod gave none, as several tests do.
        if (*scalarOutputCount >= 1)
        {
            scalarOutput[0] = 0xABCD;
            *scalarOutputCount = 1;
        }
        // The output is filled in even when the result is an error.
        return result;
    }

    // Closes and deaths are counted apart, so a test can tell an orderly close from a connection
    // that was dropped.
    IOReturn ClientClose() override
    {
        closes++;
        return kIOReturnSuccess;
    }

    IOReturn ClientDied() override
    {
        deaths++;
        return kIOReturnSuccess;
    }

    // Returns a copy, which later calls cannot change under the test.
    std::vector<MethodCall> Calls()
    {
        std::lock_guard<std::mutex> lock(mLock);
        return calls;
    }

    // Guards calls and nothing else; the counters are atomic.
    std::mutex mLock;
    std::vector<MethodCall> calls;
    std::atomic<int> closes{0};
    std::atomic<int> deaths{0};
    // Not locked, so a test changes it only between calls.
    IOReturn result = kIOReturnSuccess;
    bool block = false;
    // Set by the calling thread once it is inside the client; release is set by the test to let
    // that thread go on.
    std::promise<void> entered;
    std::promise<void> release;
};

// Makes a new client for each successful open and keeps a shared pointer to it, so a test can
// still read the counters after the connection is gone.
class RecordingService : public IOServiceEndpoint
{
public:
    IOReturn NewUserClient(task_t owningTask, uint32_t type,
                           std::shared_ptr<IOUserClientEndpoint>& client) override
    {
        // Noted before the result is decided, so a refused open appears in tasks and types but not
        // in clients. The indexes of the three lists agree only while no open was refused.
        tasks.push_back(owningTask);
        types.push_back(type);
        if (openResult != kIOReturnSuccess)
        {
            return openResult;
        }
        auto made = std::make_shared<RecordingClient>();
        // Copied before the client is handed out, so changing blockClients later affects new
        // clients only.
        made->block = blockClients;
        clients.push_back(made);
        client = made;
        return kIOReturnSuccess;
    }

    std::vector<task_t> tasks;
    std::vector<uint32_t> types;
    std::vector<std::shared_ptr<RecordingClient>> clients;
    IOReturn openResult = kIOReturnSuccess;
    bool blockClients = false;
};

// Gives each test its own current registry, and wraps the common steps with checks that report a
// failure without ending the test.
class IORegistryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mRegistry = std::make_shared<IORegistry>();
        IORegistry::SetCurrent(mRegistry);
    }

    void TearDown() override { IORegistry::SetCurrent(nullptr); }

    std::shared_ptr<RecordingService> Register(const std::string& className)
    {
        auto service = std::make_shared<RecordingService>();
        // The IDs are kept in the order of the Register calls, so mIDs.at(0) belongs to the first
        // service registered that way.
        mIDs.push_back(mRegistry->RegisterService(className, service));
        return service;
    }

    // Every service that the iterator yields, in order, and the iterator released.
    static std::vector<io_service_t> Match(const char* className)
    {
        io_iterator_t iterator = 0;
        EXPECT_EQ(KERN_SUCCESS,
                  IOServiceGetMatchingServices(MACH_PORT_NULL, IOServiceMatching(className), &iterator));
        std::vector<io_service_t> found;
        // Zero marks the end of the iteration. Each name found carries a reference that now
        // belongs to the caller of Match.
        while (io_service_t service = IOIteratorNext(iterator))
        {
            found.push_back(service);
        }
        EXPECT_EQ(KERN_SUCCESS, IOObjectRelease(iterator));
        return found;
    }

    // Asks the registry itself, so reading the count does not change it.
    uint32_t References(mach_port_t name)
    {
        uint32_t references = 0;
        EXPECT_EQ(KERN_SUCCESS, mRegistry->GetUserReferences(name, &references));
        return references;
    }

    // Opens with type 0 for this process's own task. A failed open is reported, and the test goes
    // on with whatever connect then holds.
    io_connect_t Open(io_service_t service)
    {
        io_connect_t connect = 0;
        EXPECT_EQ(kIOReturnSuccess, IOServiceOpen(service, mach_task_self(), 0, &connect));
        EXPECT_NE(0u, connect);
        return connect;
    }

    std::shared_ptr<IORegistry> mRegistry;
    std::vector<uint64_t> mIDs;
};

TEST_F(IORegistryTest, MasterPortIsHandedOutAndForeignPortsAreRefused)
{
    mach_port_t master = 0;
    ASSERT_EQ(KERN_SUCCESS, IOMasterPort(MACH_PORT_NULL, &master));
    EXPECT_NE(0u, master);
    EXPECT_EQ(kIOReturnBadArgument, IOMasterPort(MACH_PORT_NULL, nullptr));
    EXPECT_NE(0u, mach_task_self());

    // A class without services is not an error: the call succeeds and the iterator still has to be
    // released.
    io_iterator_t iterator = 0;
    EXPECT_EQ(KERN_SUCCESS, IOServiceGetMatchingServices(master, IOServiceMatching("x"), &iterator));
    EXPECT_EQ(KERN_SUCCESS, IOObjectRelease(iterator));
    EXPECT_NE(KERN_SUCCESS, IOServiceGetMatchingServices(0x7777, IOServiceMatching("x"), &iterator));
    EXPECT_NE(KERN_SUCCESS, IOServiceGetMatchingServices(master, nullptr, &iterator));
}

TEST_F(IORegistryTest, MatchingYieldsServicesOfTheClassInRegistrationOrder)
{
    Register("com_ekv_vlk4_pci");
    Register("other_class");
    Register("com_ekv_vlk4_pci");
    Register("com_ekv_vlk4_pci_more");

    // Four services are registered but two match: the longer name that merely begins with the
    // class name must not count.
    std::vector<io_service_t> found = Match("com_ekv_vlk4_pci");
    ASSERT_EQ(2u, found.size());
    EXPECT_NE(found[0], found[1]);
    EXPECT_EQ(1u, Match("other_class").size());
    EXPECT_TRUE(Match("nothing_of_that_name").empty());

    // The second service of the class is the third registered: its open reaches the third endpoint.
    auto third = std::make_shared<RecordingService>();
    mRegistry->RegisterService("com_ekv_vlk4_pci", third);
    std::vector<io_service_t> again = Match("com_ekv_vlk4_pci");
    ASSERT_EQ(3u, again.size());
    // Opening the last match must reach the endpoint registered last, which ties the iterator's
    // order to the order of registration.
    io_connect_t connect = Open(again[2]);
    EXPECT_EQ(1u, third->clients.size());
    EXPECT_EQ(kIOReturnSuccess, IOServiceClose(connect));
}

TEST_F(IORegistryTest, AServiceKeepsItsNameAndCountsEveryHandOut)
{
    Register("svc");
    io_service_t first = Match("svc").at(0);
    io_service_t second = Match("svc").at(0);
    // Two matches give the same name, and each hand-out adds a reference, hence the count of 2.
    EXPECT_EQ(first, second);
    EXPECT_EQ(2u, References(first));

    EXPECT_EQ(KERN_SUCCESS, IOObjectRetain(first));
    EXPECT_EQ(3u, References(first));
    // From 3 references, two releases leave 1.
    EXPECT_EQ(KERN_SUCCESS, IOObjectRelease(first));
    EXPECT_EQ(KERN_SUCCESS, IOObjectRelease(first));
    EXPECT_EQ(1u, References(first));

    // Still usable with one reference left.
    io_connect_t connect = Open(first);
    EXPECT_EQ(kIOReturnSuccess, IOServiceClose(connect));

    EXPECT_EQ(KERN_SUCCESS, IOObjectRelease(first));
    // The name is gone: every use of it fails, and a later hand-out is a new name.
    EXPECT_EQ(KERN_INVALID_NAME, IOObjectRelease(first));
    EXPECT_EQ(KERN_INVALID_NAME, IOObjectRetain(first));
    io_connect_t connectAfter = 0;
    EXPECT_EQ(MACH_SEND_INVALID_DEST, IOServiceOpen(first, mach_task_self(), 0, &connectAfter));
    EXPECT_EQ(0u, connectAfter);
    io_service_t third = Match("svc").at(0);
    // The service is still registered, but once its last reference went, the old name is not
    // brought back.
    EXPECT_NE(first, third);
    EXPECT_EQ(1u, References(third));
}

TEST_F(IORegistryTest, UnknownHandlesFailEveryCall)
{
    Register("svc");
    io_service_t service = Match("svc").at(0);
    io_connect_t connect = Open(service);

    const mach_port_t unknown = 0x7FFF1234;
    EXPECT_EQ(KERN_INVALID_NAME, IOObjectRetain(unknown));
    EXPECT_EQ(KERN_INVALID_NAME, IOObjectRelease(unknown));
    // This call has no error code to return, so zero stands for failure as well as for the end.
    EXPECT_EQ(0u, IOIteratorNext(unknown));
    io_connect_t opened = 0;
    EXPECT_EQ(MACH_SEND_INVALID_DEST, IOServiceOpen(unknown, mach_task_self(), 0, &opened));
    EXPECT_EQ(MACH_SEND_INVALID_DEST, IOServiceClose(unknown));
    uint64_t scalars[2] = {1, 2};
    EXPECT_EQ(MACH_SEND_INVALID_DEST, IOConnectCallScalarMethod(unknown, 0, scalars, 2, nullptr, nullptr));
    // The failed open left the output as it was.
    EXPECT_EQ(0u, opened);

    // Handles of the wrong kind are refused too.
    EXPECT_EQ(kIOReturnBadArgument, IOServiceOpen(connect, mach_task_self(), 0, &opened));
    EXPECT_EQ(kIOReturnBadArgument, IOConnectCallScalarMethod(service, 0, scalars, 2, nullptr, nullptr));
    EXPECT_EQ(kIOReturnBadArgument, IOServiceClose(service));
    EXPECT_EQ(0u, IOIteratorNext(service));

    // The refused calls above must not have closed the connection or used up the service's
    // reference.
    EXPECT_EQ(kIOReturnSuccess, IOServiceClose(connect));
    EXPECT_EQ(KERN_SUCCESS, IOObjectRelease(service));
}

TEST_F(IORegistryTest, ANameOfAnotherRegistryIsUnknown)
{
    Register("svc");
    io_service_t service = Match("svc").at(0);

    auto other = std::make_shared<IORegistry>();
    other->RegisterService("svc", std::make_shared<RecordingService>());
    IORegistry::SetCurrent(other);
    EXPECT_EQ(KERN_INVALID_NAME, IOObjectRetain(service));
    io_service_t fromOther = Match("svc").at(0);
    // The two registries hand out different names, so a name kept from one cannot hit an object of
    // the other by chance.
    EXPECT_NE(service, fromOther);
    EXPECT_EQ(KERN_SUCCESS, IOObjectRelease(fromOther));

    // The name is known only to the first registry, which therefore has to be current again before
    // the release.
    IORegistry::SetCurrent(mRegistry);
    EXPECT_EQ(KERN_SUCCESS, IOObjectRelease(service));
}

TEST_F(IORegistryTest, ScalarCallReachesTheUserClientWithTheCallingTask)
{
    auto service = Register("svc");
    io_service_t handle = Match("svc").at(0);
    io_connect_t connect = 0;
    ASSERT_EQ(kIOReturnSuccess, IOServiceOpen(handle, mach_task_self(), 7, &connect));
    ASSERT_EQ(1u, service->clients.size());
    // The client's endpoint is given the task and the type (7) from the open call.
    EXPECT_EQ(IORegistry::ProcessTask(), service->tasks.at(0));
    EXPECT_EQ(7u, service->types.at(0));

    uint64_t scalars[2] = {0x1122334455667788ull, 256};
    EXPECT_EQ(kIOReturnSuccess, IOConnectCallScalarMethod(connect, 0, scalars, 2, nullptr, nullptr));
    uint64_t output[2] = {0, 0};
    uint32_t outputCount = 2;
    EXPECT_EQ(kIOReturnSuccess, IOConnectCallScalarMethod(connect, 3, scalars, 1, output, &outputCount));
    // The caller offered room for 2 values; the client's count of 1 comes back.
    EXPECT_EQ(1u, outputCount);
    EXPECT_EQ(0xABCDu, output[0]);

    service->clients[0]->result = kIOReturnUnsupported;
    EXPECT_EQ(kIOReturnUnsupported, IOConnectCallScalarMethod(connect, 1, scalars, 2, nullptr, nullptr));
    // Inputs promised but not given.
    EXPECT_EQ(kIOReturnBadArgument, IOConnectCallScalarMethod(connect, 0, nullptr, 2, nullptr, nullptr));

    std::vector<MethodCall> calls = service->clients[0]->Calls();
    // Four calls were made but three arrived: the one with a null input array was refused before
    // it reached the client. The call answered with an error is among the three.
    ASSERT_EQ(3u, calls.size());
    EXPECT_EQ(IORegistry::ProcessTask(), calls[0].task);
    EXPECT_EQ(0u, calls[0].selector);
    EXPECT_EQ((std::vector<uint64_t>{0x1122334455667788ull, 256}), calls[0].scalars);
    EXPECT_EQ(3u, calls[1].selector);
    EXPECT_EQ(1u, calls[1].scalars.size());

    // A test may move the connection to a second task.
    ASSERT_EQ(kIOReturnSuccess, mRegistry->SetConnectionTask(connect, IORegistry::ForeignTask()));
    service->clients[0]->result = kIOReturnSuccess;
    EXPECT_EQ(kIOReturnSuccess, IOConnectCallScalarMethod(connect, 0, scalars, 2, nullptr, nullptr));
    // The recorded task follows the connection's present task, not the one that opened it.
    EXPECT_EQ(IORegistry::ForeignTask(), service->clients[0]->Calls().back().task);
    EXPECT_NE(IORegistry::ProcessTask(), IORegistry::ForeignTask());

    EXPECT_EQ(kIOReturnSuccess, IOServiceClose(connect));
    EXPECT_EQ(KERN_SUCCESS, IOObjectRelease(handle));
}

TEST_F(IORegistryTest, EachOpenIsItsOwnConnectionAndCloseEndsIt)
{
    auto service = Register("svc");
    io_service_t handle = Match("svc").at(0);
    io_connect_t first = Open(handle);
    io_connect_t second = Open(handle);
    EXPECT_NE(first, second);
    ASSERT_EQ(2u, service->clients.size());

    EXPECT_EQ(kIOReturnSuccess, IOServiceClose(first));
    EXPECT_EQ(1, service->clients[0]->closes.load());
    EXPECT_EQ(0, service->clients[1]->closes.load());
    uint64_t scalars[2] = {0, 0};
    // Closing gave up the name's only reference, so the name itself is unknown now.
    EXPECT_EQ(MACH_SEND_INVALID_DEST, IOConnectCallScalarMethod(first, 0, scalars, 2, nullptr, nullptr));
    EXPECT_EQ(MACH_SEND_INVALID_DEST, IOServiceClose(first));
    EXPECT_EQ(kIOReturnSuccess, IOConnectCallScalarMethod(second, 0, scalars, 2, nullptr, nullptr));

    // A connection retained once more survives its close as a name, but nothing reaches the client.
    EXPECT_EQ(KERN_SUCCESS, IOObjectRetain(second));
    EXPECT_EQ(kIOReturnSuccess, IOServiceClose(second));
    // The open and the retain made 2 references, and the close took 1.
    EXPECT_EQ(1u, References(second));
    EXPECT_NE(kIOReturnSuccess, IOConnectCallScalarMethod(second, 0, scalars, 2, nullptr, nullptr));
    // The name still exists, so the answer is that it is not open, unlike the unknown destination
    // reported for the first connection.
    EXPECT_EQ(kIOReturnNotOpen, IOServiceClose(second));
    EXPECT_EQ(KERN_SUCCESS, IOObjectRelease(second));
    // The second close did not reach the client, and giving up the last reference after a close
    // does not count as a death.
    EXPECT_EQ(1, service->clients[1]->closes.load());
    EXPECT_EQ(0, service->clients[1]->deaths.load());
    EXPECT_EQ(KERN_SUCCESS, IOObjectRelease(handle));
}

TEST_F(IORegistryTest, DroppingAnOpenConnectionOrItsTaskTellsTheClientItDied)
{
    auto service = Register("svc");
    io_service_t handle = Match("svc").at(0);
    io_connect_t dropped = Open(handle);
    // Releasing the last reference without a close makes the registry report a death instead of a
    // close.
    EXPECT_EQ(KERN_SUCCESS, IOObjectRelease(dropped));
    EXPECT_EQ(1, service->clients[0]->deaths.load());
    EXPECT_EQ(0, service->clients[0]->closes.load());
    EXPECT_EQ(MACH_SEND_INVALID_DEST, IOServiceClose(dropped));

    io_connect_t foreign = Open(handle);
    io_connect_t own = Open(handle);
    ASSERT_EQ(kIOReturnSuccess, mRegistry->SetConnectionTask(foreign, IORegistry::ForeignTask()));
    // Only the connection moved to the foreign task dies. Clients are numbered by open: 0 is
    // dropped, 1 is foreign and 2 is own.
    mRegistry->TaskDied(IORegistry::ForeignTask());
    EXPECT_EQ(1, service->clients[1]->deaths.load());
    EXPECT_EQ(0, service->clients[2]->deaths.load());
    // The task's death took the name with it, so there is no reference left to give back.
    EXPECT_EQ(KERN_INVALID_NAME, IOObjectRelease(foreign));
    EXPECT_EQ(kIOReturnSuccess, IOServiceClose(own));
    EXPECT_EQ(KERN_SUCCESS, IOObjectRelease(handle));
}

TEST_F(IORegistryTest, OpenFailuresComeBackFromTheServiceOrThePlatform)
{
    auto service = Register("svc");
    io_service_t handle = Match("svc").at(0);
    io_connect_t connect = 0;

    // A value that names no task is refused by the platform, before the service is asked.
    EXPECT_EQ(MACH_SEND_INVALID_RIGHT, IOServiceOpen(handle, 0x4321, 0, &connect));
    EXPECT_EQ(kIOReturnBadArgument, IOServiceOpen(handle, mach_task_self(), 0, nullptr));
    service->openResult = kIOReturnNotAttached;
    EXPECT_EQ(kIOReturnNotAttached, IOServiceOpen(handle, mach_task_self(), 0, &connect));
    EXPECT_EQ(0u, connect);

    // A service taken out of the registry no longer matches and cannot be opened.
    service->openResult = kIOReturnSuccess;
    EXPECT_TRUE(mRegistry->UnregisterService(mIDs.at(0)));
    // Removing the same ID twice reports false the second time.
    EXPECT_FALSE(mRegistry->UnregisterService(mIDs.at(0)));
    EXPECT_TRUE(Match("svc").empty());
    // The handle still holds its reference and remains a valid name, but the service behind it is
    // gone, hence a different error from that of an unknown name.
    EXPECT_EQ(kIOReturnNoDevice, IOServiceOpen(handle, mach_task_self(), 0, &connect));
    // None of the failed opens, including the one the service itself refused, left a client
    // behind.
    EXPECT_TRUE(service->clients.empty());
    EXPECT_EQ(KERN_SUCCESS, IOObjectRelease(handle));
}

TEST_F(IORegistryTest, AReleasedIteratorYieldsNothing)
{
    // Two services are registered so that one is still due when the iterator is released; the zero
    // that follows then comes from the release and not from reaching the end.
    Register("svc");
    Register("svc");
    io_iterator_t iterator = 0;
    ASSERT_EQ(KERN_SUCCESS,
              IOServiceGetMatchingServices(MACH_PORT_NULL, IOServiceMatching("svc"), &iterator));
    io_service_t first = IOIteratorNext(iterator);
    EXPECT_NE(0u, first);
    EXPECT_EQ(KERN_SUCCESS, IOObjectRelease(iterator));
    EXPECT_EQ(0u, IOIteratorNext(iterator));
    EXPECT_EQ(KERN_INVALID_NAME, IOObjectRelease(iterator));
    // A service already handed out outlives the iterator it came from.
    EXPECT_EQ(KERN_SUCCESS, IOObjectRelease(first));
}

TEST_F(IORegistryTest, ABlockedCallDoesNotHoldUpOtherCalls)
{
    auto service = Register("svc");
    // Has to be set before the open, because the client copies the flag when it is made.
    service->blockClients = true;
    io_service_t handle = Match("svc").at(0);
    io_connect_t blocked = Open(handle);
    std::shared_ptr<RecordingClient> client = service->clients.at(0);

    // The call needs its own thread, since it does not return until the test sets release.
    std::future<kern_return_t> call =
        std::async(std::launch::async,
                   [blocked]
                   {
                       uint64_t scalars[2] = {0, 0};
                       return IOConnectCallScalarMethod(blocked, 0, scalars, 2, nullptr, nullptr);
                   });
    // Waiting for entered proves that the call is inside the client before the others are tried;
    // the time limit keeps a call that never arrives from stalling this wait.
    ASSERT_EQ(std::future_status::ready, client->entered.get_future().wait_for(std::chrono::seconds(10)));

    // While the call waits inside the client, the registry serves everything else.
    service->blockClients = false;
    io_connect_t other = Open(handle);
    uint64_t scalars[2] = {0, 0};
    // This would hang if the registry held a lock of its own while a client handles a call.
    EXPECT_EQ(kIOReturnSuccess, IOConnectCallScalarMethod(other, 0, scalars, 2, nullptr, nullptr));
    EXPECT_EQ(kIOReturnSuccess, IOServiceClose(other));

    // Must come before call.get(), which would otherwise wait forever.
    client->release.set_value();
    EXPECT_EQ(kIOReturnSuccess, call.get());
    EXPECT_EQ(kIOReturnSuccess, IOServiceClose(blocked));
    EXPECT_EQ(KERN_SUCCESS, IOObjectRelease(handle));
}

} // namespace
