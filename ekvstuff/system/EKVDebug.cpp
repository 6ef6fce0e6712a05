/*
 * Keeps a debug log in a shared memory block that attached processes write and read without a
 * lock. Open maps the block and publishes it through spShare; the logging, mask and message calls
 * work on that pointer and give up when it is null. Report and Assert claim a record by
 * incrementing writeSequence, fill it and store its sequence number last. Group labels and the
 * reference count belong to the process alone. Status results are 2 for success, -2 for an
 * allocation, layout or file failure, -4 for a number out of range, -5 when detached and -6 for a
 * null pointer.
 */
#include "ekvstuff/system/EKVDebug.h"

#include "ekvstuff/system/EKVAtomic.h"
#include "ekvstuff/system/EKVAutoLock.h"
#include "ekvstuff/system/EKVDebugShare.h"
#include "ekvstuff/system/EKVLock.h"
#include "ekvstuff/system/EKVMemory.h"
#include "ekvstuff/system/EKVTime.h"

#include <atomic>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{

constexpr uint64_t kShareSize = sizeof(EKVDebugShare);
constexpr const char* kShareName = "EKVDebugShare";
// SaveState writes this number and RestoreState demands it, so a changed line format needs a new
// one.
constexpr int32_t kStateFileVersion = 500;
constexpr int32_t kAssertGroup = 1;
constexpr int32_t kAssertSeverity = 2;
constexpr int32_t kDefaultSeverity = 4;
constexpr size_t kMaxLabelLength = 255;

// Indexed by severity, so the order is fixed: kAssertSeverity relies on 2 being "assert" and
// kDefaultSeverity on 4 being "warning".
constexpr const char* kSeverityString[] = {"emergency", "alert",  "assert", "error",
                                           "warning",   "notice", "info",   "debug"};

// Writers in any thread read the attachment without the lock; Open and Close change it under DebugLock.
std::atomic<EKVDebugShare*> spShare{nullptr};
// The mapping this process holds, from the first Open to the last Close; spShare is null while detached.
EKVDebugShare* spMapping = nullptr;
int32_t sRefCount = 0;
bool sDebug = false;

// Indexed by group number and grown by ReadGroupFile only as far as the highest group read.
std::vector<std::string>& GroupLabelArray()
{
    static std::vector<std::string>* labels = new std::vector<std::string>();
    return *labels;
}

// Made on first use and never destroyed, so that Open and Close work from static constructors and
// destructors of other files.
EKVLock* DebugLock()
{
    static EKVLock* lock = new EKVLock();
    return lock;
}

// Must pass before a group is used to index the destination masks.
bool ValidGroup(int32_t group)
{
    return group >= 0 && group < EKVDebugShare::kGroupCount;
}

// Claims the next record by one atomic increment; no lock, so any process may write at any time.
EKVDebugShare::Message* ClaimMessage(EKVDebugShare* share, int32_t* sequence)
{
    *sequence = EKVAtomic::Increment(&share->writeSequence);
    // The unsigned cast keeps the index in range when the counter wraps: 2147483647 lands in slot
    // 1023 and -2147483648 in slot 0. Sequence 1025 reuses slot 1, so a record lasts until 1024
    // more are claimed.
    return &share->messages[static_cast<uint32_t>(*sequence) % EKVDebugShare::kMessageCount];
}

// The sequence number goes in last: a reader takes a record as complete only once it matches.
void PublishMessage(EKVDebugShare::Message* message, int32_t sequence)
{
    // Release order makes the fields written before visible to a reader that loads this number
    // with acquire.
    __atomic_store_n(&message->sequenceNumber, sequence, __ATOMIC_RELEASE);
}

// Cuts the text to fit and terminates it: a 300-character path keeps its first 255 characters in
// the 256-byte file name. Capacity must be at least 1, since 0 would wrap to a huge length.
void CopyText(char* destination, size_t capacity, const char* text)
{
    size_t length = strnlen(text, capacity - 1);
    std::memcpy(destination, text, length);
    destination[length] = '\0';
}

// Readers of one message field share the checks: attached, not a future message, somewhere to answer.
template <typename T>
EKVStatus ReadMessage(int32_t sequence, T* value, T (*field)(const EKVDebugShare::Message&))
{
    EKVDebugShare* share = spShare.load(std::memory_order_acquire);
    if (share == nullptr)
    {
        return -5;
    }
    // Refuses only numbers not yet claimed. An older number whose slot was reused still succeeds,
    // with the newer record's field, so callers must compare GetMessageSequenceNumber with the
    // number they asked for.
    if (sequence > __atomic_load_n(&share->writeSequence, __ATOMIC_ACQUIRE))
    {
        return -4;
    }
    if (value == nullptr)
    {
        return -6;
    }
    *value = field(share->messages[static_cast<uint32_t>(sequence) % EKVDebugShare::kMessageCount]);
    return 2;
}

// Returns the first character that is not white space, already taken from the file, or EOF.
int SkipSpace(FILE* file)
{
    int c = std::fgetc(file);
    while (c != EOF && std::isspace(c))
    {
        c = std::fgetc(file);
    }
    return c;
}

// One "#<group> <label>" entry of a group file, in the manner of " #%d %s" but with bounded tokens:
// a group number too long to be one is not a group, and a label is kept to its first 255 characters.
bool ReadGroupEntry(FILE* file, int64_t* group, std::string* label)
{
    int c = SkipSpace(file);
    if (c != '#')
    {
        return false;
    }
    c = SkipSpace(file);
    bool negative = false;
    if (c == '-' || c == '+')
    {
        negative = c == '-';
        c = std::fgetc(file);
    }
    if (c == EOF || !std::isdigit(c))
    {
        return false;
    }
    int64_t number = 0;
    while (c != EOF && std::isdigit(c))
    {
        // Stops growing past INT32_MAX but still consumes the digits, so the number cannot
        // overflow 64 bits and ReadGroupFile skips it as out of range.
        if (number <= INT32_MAX)
        {
            number = number * 10 + (c - '0');
        }
        c = std::fgetc(file);
    }
    *group = negative ? -number : number;

    // A label may follow the digits directly: in "#12abc" the "a" is put back, giving group 12 and
    // label "abc".
    if (c == EOF || !std::isspace(c))
    {
        std::ungetc(c, file);
    }
    c = SkipSpace(file);
    if (c == EOF)
    {
        return false;
    }
    label->clear();
    while (c != EOF && !std::isspace(c))
    {
        if (label->size() < kMaxLabelLength)
        {
            label->push_back(static_cast<char>(c));
        }
        c = std::fgetc(file);
    }
    return true;
}

} // namespace

// Counts the caller, maps the block if this process holds none and sets it up if it is new. A
// failure gives its count back through Close, which takes DebugLock again, so EKVLock must let one
// thread hold it twice.
EKVStatus EKVDebug::Open()
{
    EKVAutoLock autoLock(DebugLock());

    sDebug = true;
    sRefCount++;
    if (spShare.load() != nullptr)
    {
        return 2;
    }

    try
    {
        // A Close that was not the last one detached the process but kept the mapping: attach it again
        // rather than taking a second reference that no Close would give back.
        if (spMapping == nullptr)
        {
            uint64_t size = kShareSize;
            void* address = EKVMemory::AllocateShared(&size, kShareName);
            if (address == nullptr)
            {
                Close();
                return -2;
            }
            // A block too small for the layout would be written past its end.
            if (size < kShareSize)
            {
                // Freed here because spMapping is not set yet, so Close would not release this
                // block.
                EKVMemory::FreeShared(address);
                Close();
                return -2;
            }
            spMapping = static_cast<EKVDebugShare*>(address);
        }

        EKVDebugShare* share = spMapping;
        int32_t version = __atomic_load_n(&share->version, __ATOMIC_ACQUIRE);
        // The version is stored last, with release order, so a process that loads it with acquire
        // also sees the cleared ring and masks.
        if (version == 0)
        {
            std::memset(share, 0, kShareSize);
            // The other groups start at 0, so Report drops their messages until a mask is set.
            share->destination[kAssertGroup] = 2;
            __atomic_store_n(&share->version, EKVDebugShare::kVersion, __ATOMIC_RELEASE);
        }
        else if (version != EKVDebugShare::kVersion)
        {
            // A layout we do not know is left alone.
            Close();
            return -2;
        }
        spShare.store(share, std::memory_order_release);
        return 2;
    }
    catch (...)
    {
        Close();
        return -2;
    }
}

// Detaches the whole process even when other Opens remain: after Open, Open, Close the count is 1,
// the mapping is kept and reports are dropped until the next Open.
EKVStatus EKVDebug::Close()
{
    EKVAutoLock autoLock(DebugLock());

    spShare.store(nullptr, std::memory_order_release);
    // A surplus Close takes the count to -1; resetting it to 0 lets the next Open count from 1.
    if (sRefCount-- <= 1)
    {
        sRefCount = 0;
        EKVDebugShare* mapping = spMapping;
        // Cleared first, so no stale pointer remains if FreeShared throws.
        spMapping = nullptr;
        if (mapping != nullptr)
        {
            try
            {
                EKVMemory::FreeShared(mapping);
            }
            catch (...)
            {
            }
        }
    }
    return 2;
}

// Tests the attachment and the mask before claiming a record, so a dropped message costs neither a
// sequence number nor formatting.
void EKVDebug::Report(int32_t group, int32_t severity, const char* file, int32_t line, const char* format,
                      ...)
{
    EKVDebugShare* share = spShare.load(std::memory_order_acquire);
    if (share == nullptr)
    {
        return;
    }
    // An unknown group is logged as group 0 and depends on that group's mask.
    if (!ValidGroup(group))
    {
        group = 0;
    }
    uint32_t mask = share->destination[group];
    if (mask == 0)
    {
        return;
    }
    // GetSeverityString can name only 0 to 7, so other values are stored as 4, a warning.
    if (severity < 0 || severity > 7)
    {
        severity = kDefaultSeverity;
    }

    try
    {
        int32_t sequence = 0;
        EKVDebugShare::Message* message = ClaimMessage(share, &sequence);
        message->group = group;
        message->destination = mask;
        message->time = DebugTime();
        CopyText(message->fileName, sizeof(message->fileName), file != nullptr ? file : "unknown");
        message->lineNumber = line;
        message->severity = severity;
        if (format != nullptr)
        {
            va_list arguments;
            va_start(arguments, format);
            // Cuts a longer message to 511 characters and terminates it.
            std::vsnprintf(message->text, sizeof(message->text), format, arguments);
            va_end(arguments);
        }
        else
        {
            CopyText(message->text, sizeof(message->text), "no message");
        }
        PublishMessage(message, sequence);
    }
    catch (...)
    {
    }
}

// Unlike Report, stores the message even when the mask of group 1 is 0. An exception from the
// logging itself is swallowed and its handler has ended before the final throw, which therefore
// re-raises the caller's exception.
void EKVDebug::Assert(const char* file, int32_t line, const char* expression)
{
    EKVDebugShare* share = spShare.load(std::memory_order_acquire);
    if (share != nullptr)
    {
        try
        {
            const char* fileName = file != nullptr ? file : "unknown";
            int32_t sequence = 0;
            EKVDebugShare::Message* message = ClaimMessage(share, &sequence);
            message->group = kAssertGroup;
            message->destination = share->destination[kAssertGroup];
            message->time = DebugTime();
            CopyText(message->fileName, sizeof(message->fileName), fileName);
            message->lineNumber = line;
            message->severity = kAssertSeverity;
            std::snprintf(message->text, sizeof(message->text), "assertion failed (file %s, line %d):  %s\n",
                          fileName, line, expression != nullptr ? expression : "no expression");
            PublishMessage(message, sequence);
        }
        catch (...)
        {
        }
    }
    // Re-raise what the caller is handling; with nothing in flight this ends the process.
    throw;
}

// Lets a caller skip preparing a message that Report would drop. An invalid group gives false
// here, although Report would move it to group 0.
bool EKVDebug::IsActive(int32_t group)
{
    EKVDebugShare* share = spShare.load(std::memory_order_acquire);
    return share != nullptr && ValidGroup(group) && share->destination[group] != 0;
}

// Adds bits and keeps those already set: mask 2 with bits 4 becomes 6. The masks lie in the shared
// block, so the change affects the other attached processes too.
EKVStatus EKVDebug::Enable(int32_t group, uint32_t bits)
{
    EKVDebugShare* share = spShare.load(std::memory_order_acquire);
    if (share == nullptr)
    {
        return -5;
    }
    if (!ValidGroup(group))
    {
        return -4;
    }
    share->destination[group] |= bits;
    return 2;
}

// Clears only the given bits: mask 6 without bits 2 leaves 4. At 0, Report drops the group.
EKVStatus EKVDebug::Disable(int32_t group, uint32_t bits)
{
    EKVDebugShare* share = spShare.load(std::memory_order_acquire);
    if (share == nullptr)
    {
        return -5;
    }
    if (!ValidGroup(group))
    {
        return -4;
    }
    share->destination[group] &= ~bits;
    return 2;
}

EKVStatus EKVDebug::SetDestination(int32_t group, uint32_t mask)
{
    EKVDebugShare* share = spShare.load(std::memory_order_acquire);
    if (share == nullptr)
    {
        return -5;
    }
    if (!ValidGroup(group))
    {
        return -4;
    }
    share->destination[group] = mask;
    return 2;
}

EKVStatus EKVDebug::GetDestination(int32_t group, uint32_t* mask)
{
    EKVDebugShare* share = spShare.load(std::memory_order_acquire);
    if (share == nullptr)
    {
        return -5;
    }
    if (!ValidGroup(group))
    {
        return -4;
    }
    if (mask == nullptr)
    {
        return -6;
    }
    *mask = share->destination[group];
    return 2;
}

// Gives the last number claimed, 0 in a fresh block. Its record may still be being filled, so
// check GetMessageSequenceNumber before using the fields.
EKVStatus EKVDebug::GetSequenceNumber(int32_t* sequence)
{
    EKVDebugShare* share = spShare.load(std::memory_order_acquire);
    if (share == nullptr)
    {
        return -5;
    }
    if (sequence == nullptr)
    {
        return -6;
    }
    *sequence = __atomic_load_n(&share->writeSequence, __ATOMIC_ACQUIRE);
    return 2;
}

// Gives the number stored in the slot, which differs from the one asked for while the record is
// unpublished or after it was overwritten: asking for 1 once 1025 is stored gives 1025.
EKVStatus EKVDebug::GetMessageSequenceNumber(int32_t sequence, int32_t* value)
{
    return ReadMessage<int32_t>(sequence, value,
                                [](const EKVDebugShare::Message& message)
                                { return __atomic_load_n(&message.sequenceNumber, __ATOMIC_ACQUIRE); });
}

EKVStatus EKVDebug::GetMessageGroup(int32_t sequence, int32_t* group)
{
    return ReadMessage<int32_t>(sequence, group,
                                [](const EKVDebugShare::Message& message) { return message.group; });
}

EKVStatus EKVDebug::GetMessageDestination(int32_t sequence, uint32_t* mask)
{
    return ReadMessage<uint32_t>(sequence, mask,
                                 [](const EKVDebugShare::Message& message) { return message.destination; });
}

EKVStatus EKVDebug::GetMessageTime(int32_t sequence, uint64_t* time)
{
    return ReadMessage<uint64_t>(sequence, time,
                                 [](const EKVDebugShare::Message& message) { return message.time; });
}

// Hands out a pointer into the ring, not a copy: the characters change when the slot is reused,
// and the pointer holds only while the block stays mapped. GetMessageText does the same.
EKVStatus EKVDebug::GetMessageFileName(int32_t sequence, const char** name)
{
    return ReadMessage<const char*>(sequence, name,
                                    [](const EKVDebugShare::Message& message)
                                    { return static_cast<const char*>(message.fileName); });
}

EKVStatus EKVDebug::GetMessageText(int32_t sequence, const char** text)
{
    return ReadMessage<const char*>(sequence, text,
                                    [](const EKVDebugShare::Message& message)
                                    { return static_cast<const char*>(message.text); });
}

EKVStatus EKVDebug::GetMessageLineNumber(int32_t sequence, int32_t* line)
{
    return ReadMessage<int32_t>(sequence, line,
                                [](const EKVDebugShare::Message& message) { return message.lineNumber; });
}

EKVStatus EKVDebug::GetMessageSeverity(int32_t sequence, int32_t* severity)
{
    return ReadMessage<int32_t>(sequence, severity,
                                [](const EKVDebugShare::Message& message) { return message.severity; });
}

const char* EKVDebug::GetSeverityString(int32_t severity)
{
    if (severity < 0 || severity > 7)
    {
        return "severity range error";
    }
    return kSeverityString[severity];
}

// Gives a fixed text instead of null when there is no label. A label's pointer leads into the
// table, so it may not outlast the next ReadGroupFile.
const char* EKVDebug::GetGroupString(int32_t group)
{
    if (!ValidGroup(group))
    {
        return "index range error";
    }
    std::vector<std::string>& labels = GroupLabelArray();
    if (static_cast<size_t>(group) >= labels.size())
    {
        return "label range error";
    }
    if (labels[group].empty())
    {
        return "no label";
    }
    return labels[group].c_str();
}

// Adds to the labels already known; a later entry replaces an earlier one of the same group.
// Reading ends at the first malformed entry, still with status 2: "#3 disk errors" stores "disk",
// then stops because "errors" has no "#".
EKVStatus EKVDebug::ReadGroupFile(const char* path)
{
    if (path == nullptr)
    {
        return -6;
    }
    FILE* file = std::fopen(path, "r");
    if (file == nullptr)
    {
        return -2;
    }

    EKVAutoLock autoLock(DebugLock());
    EKVStatus status = 2;
    try
    {
        std::vector<std::string>& labels = GroupLabelArray();
        int64_t group = 0;
        std::string label;
        while (ReadGroupEntry(file, &group, &label))
        {
            if (group < 0 || group >= EKVDebugShare::kGroupCount)
            {
                continue;
            }
            if (static_cast<size_t>(group) >= labels.size())
            {
                // Group 5 in an empty table makes six entries; 0 to 4 stay empty and
                // GetGroupString calls them "no label".
                labels.resize(static_cast<size_t>(group) + 1);
            }
            labels[group] = label;
        }
    }
    catch (...)
    {
        status = -2;
    }
    std::fclose(file);
    return status;
}

EKVStatus EKVDebug::SaveState(const char* path)
{
    EKVDebugShare* share = spShare.load(std::memory_order_acquire);
    if (share == nullptr)
    {
        return -5;
    }
    FILE* file = path != nullptr ? std::fopen(path, "w") : nullptr;
    if (file == nullptr)
    {
        return -2;
    }
    bool written = std::fprintf(file, "EKVDebugVersion: %d\n", share->version) > 0 &&
                   std::fprintf(file, "EKVDebugStateFileVersion: %d\n", kStateFileVersion) > 0;
    // Groups with mask 0 are left out, which keeps the file short but means it does not record
    // them as silenced.
    for (int32_t group = 0; written && group < EKVDebugShare::kGroupCount; group++)
    {
        uint32_t mask = share->destination[group];
        if (mask != 0)
        {
            written = std::fprintf(file, "GroupDestination: %6d : %08x\n", group, mask) > 0;
        }
    }
    // Buffered output may fail only when it is flushed on closing, so this result counts too.
    if (std::fclose(file) != 0)
    {
        written = false;
    }
    return written ? 2 : -2;
}

// Checks both versions before touching a mask. Groups missing from the file, including those that
// were 0 when it was saved, keep their present mask.
EKVStatus EKVDebug::RestoreState(const char* path)
{
    EKVDebugShare* share = spShare.load(std::memory_order_acquire);
    if (share == nullptr)
    {
        return -5;
    }
    FILE* file = path != nullptr ? std::fopen(path, "r") : nullptr;
    if (file == nullptr)
    {
        return -2;
    }
    int version = 0;
    int fileVersion = 0;
    if (std::fscanf(file, " EKVDebugVersion: %d", &version) != 1 || version != share->version ||
        std::fscanf(file, " EKVDebugStateFileVersion: %d", &fileVersion) != 1 ||
        fileVersion != kStateFileVersion)
    {
        std::fclose(file);
        return -2;
    }
    int group = 0;
    unsigned int mask = 0;
    while (std::fscanf(file, " GroupDestination: %d : %x", &group, &mask) == 2)
    {
        if (ValidGroup(group))
        {
            share->destination[group] = mask;
        }
    }
    std::fclose(file);
    return 2;
}

// True from the first call of Open on, even if that call failed or Close followed; compile
// settings play no part.
bool EKVDebug::IsDebugBuild()
{
    return sDebug;
}

uint64_t EKVDebug::DebugTime()
{
    uint64_t counter = EKVTime::GetSystemCounter();
    uint64_t frequency = EKVTime::GetSystemFrequency();
    if (frequency == 0)
    {
        return 0;
    }
    // Whole seconds and the remainder are scaled apart, because counter * 1000000 would overflow
    // 64 bits beyond about 1.8e13 ticks. With frequency 24000000 and counter 60000000 this gives 2
    // * 1000000 + 12000000 * 1000000 / 24000000 = 2500000 microseconds.
    return counter / frequency * 1000000 + (counter % frequency) * 1000000 / frequency;
}
