#include "ekvstuff/system/EKVAutoLock.h"
#include "ekvstuff/system/EKVDebug.h"
#include "ekvstuff/system/EKVEvent.h"
#include "ekvstuff/system/EKVLock.h"

#include <benchmark/benchmark.h>

// An uncontended Lock and Unlock cost one mutex operation each; a recursive Lock costs none.
static void BM_LockUnlock(benchmark::State& state)
{
    EKVLock lock;
    for (auto _ : state)
    {
        lock.Lock(100);
        lock.Unlock();
    }
}
BENCHMARK(BM_LockUnlock);

static void BM_RecursiveAutoLock(benchmark::State& state)
{
    EKVLock lock;
    EKVAutoLock outer(&lock);
    for (auto _ : state)
    {
        EKVAutoLock inner(&lock);
    }
}
BENCHMARK(BM_RecursiveAutoLock);

static void BM_EventSignalAndWait(benchmark::State& state)
{
    EKVEvent event(false, "");
    for (auto _ : state)
    {
        event.Signal();
        benchmark::DoNotOptimize(event.WaitForSignal(0));
    }
}
BENCHMARK(BM_EventSignalAndWait);

// A report to a group whose mask is 0 is one test and a return.
static void BM_ReportToSilentGroup(benchmark::State& state)
{
    EKVDebug::Open();
    for (auto _ : state)
    {
        EKVDebug::Report(64999, 6, __FILE__, __LINE__, "silent %d", 1);
    }
    EKVDebug::Close();
}
BENCHMARK(BM_ReportToSilentGroup);
