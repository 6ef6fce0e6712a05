#pragma once

// The registers behind one memory window of a simulated device: 32-bit registers, plain storage unless
// a hook claims a register or a range. Every peer of the device that reacts to register accesses (the
// interrupt controller, the device-time counter, engines, status bits a block polls) is such a hook.
//
// Read and Write are the bus's accesses and run the hooks; Peek and Poke touch the storage only, which
// is what a hook uses for its own state. Hooks run without any lock of the space held but its hook table
// (read-shared): a hook must not install hooks.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <utility>
#include <vector>

class SimRegisterSpace
{
public:
    typedef std::function<uint32_t(uint32_t reg)> ReadHook;
    typedef std::function<void(uint32_t reg, uint32_t value)> WriteHook;

    explicit SimRegisterSpace(uint32_t count);

    SimRegisterSpace(const SimRegisterSpace&) = delete;
    SimRegisterSpace& operator=(const SimRegisterSpace&) = delete;

    uint32_t Count() const;

    // Registers past the end read 0 and ignore writes.
    uint32_t Read(uint32_t reg);
    void Write(uint32_t reg, uint32_t value);
    uint32_t Peek(uint32_t reg) const;
    void Poke(uint32_t reg, uint32_t value);

    // A later hook of an overlapping range takes precedence.
    void SetReadHook(uint32_t first, uint32_t count, ReadHook hook);
    void SetWriteHook(uint32_t first, uint32_t count, WriteHook hook);

    // The bus's writes in order, as (register, value), from StartWriteLog on; TakeWriteLog hands them
    // over and stops the log.
    typedef std::vector<std::pair<uint32_t, uint32_t>> WriteLog;
    void StartWriteLog();
    WriteLog TakeWriteLog();

private:
    template <class Hook> struct Range
    {
        uint32_t first;
        uint32_t count;
        Hook hook;
    };

    template <class Hook> static const Hook* Find(const std::vector<Range<Hook>>& ranges, uint32_t reg);

    uint32_t mCount;
    std::unique_ptr<std::atomic<uint32_t>[]> mRegisters;
    mutable std::shared_mutex mHooksLock;
    std::vector<Range<ReadHook>> mReadHooks;
    std::vector<Range<WriteHook>> mWriteHooks;
    std::atomic<bool> mLogging{false};
    std::mutex mLogLock;
    WriteLog mWriteLog;
};
