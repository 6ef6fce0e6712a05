/*
 * Exercises the EKVDebug message log from several sides: through its own calls, through raw byte
 * offsets in another process, and through a new block in a private /dev/shm. A message passes from
 * Report, if its group's mask is not 0, into a ring of 1024 records in shared memory, and the
 * tests read it back by sequence number. The attached state belongs to the process, so tests share
 * it and must balance Open with Close. One fixture opens the log and restores masks, the other
 * insists that the log is closed. Calls answer 2 on success and a negative code on refusal.
 */
#include "ekvstuff/system/EKVDebug.h"

#include "ekvstuff/common/EKVBuffer.h"
#include "ekvstuff/system/EKVDebugShare.h"
#include "ekvstuff/system/EKVMemory.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <map>
#include <sched.h>
#include <set>
#include <stdexcept>
#include <string>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// The block is shared by every process of the machine and outlives the tests: they take it as they
// find it, use groups from 60000 up where they can, and put back every mask they change.

namespace
{

// This is the name shm_open needs; EKVMemory::AllocateShared is given only the part after the
// backslash for the same block.
constexpr const char* kObjectName = "/Global\\EKVDebugShare";
// A header of 264 bytes, 65536 masks of 4 bytes and 1024 records of 800 bytes: 264 + 262144 +
// 819200 = 1081608.
constexpr size_t kBlockSize = 1081608;

// A private copy of one record. The strings are copied because the library hands out pointers into
// the shared block, where the text can be overwritten and which may be unmapped after Close.
struct Message
{
    int32_t sequence = 0;
    int32_t group = 0;
    uint32_t destination = 0;
    int32_t severity = 0;
    int32_t line = 0;
    uint64_t time = 0;
    std::string file;
    std::string text;
};

// Reads back message s through the library, checking that the record still holds it.
Message ReadMessage(int32_t sequence)
{
    Message message;
    const char* file = nullptr;
    const char* text = nullptr;
    // The ASSERT_ macros work only in functions returning void, so this helper uses EXPECT_ and
    // carries on with the default values after a failure.
    EXPECT_EQ(EKVDebug::GetMessageSequenceNumber(sequence, &message.sequence), 2);
    EXPECT_EQ(message.sequence, sequence);
    EXPECT_EQ(EKVDebug::GetMessageGroup(sequence, &message.group), 2);
    EXPECT_EQ(EKVDebug::GetMessageDestination(sequence, &message.destination), 2);
    EXPECT_EQ(EKVDebug::GetMessageSeverity(sequence, &message.severity), 2);
    EXPECT_EQ(EKVDebug::GetMessageLineNumber(sequence, &message.line), 2);
    EXPECT_EQ(EKVDebug::GetMessageTime(sequence, &message.time), 2);
    EXPECT_EQ(EKVDebug::GetMessageFileName(sequence, &file), 2);
    EXPECT_EQ(EKVDebug::GetMessageText(sequence, &text), 2);
    // A refused read leaves the pointer null, and building a std::string from null is undefined,
    // so an empty string stands in.
    message.file = file != nullptr ? file : "";
    message.text = text != nullptr ? text : "";
    return message;
}

// Returns the number of the newest message in the block, or 0 if the log refuses. Called right
// after Report it names the message just written, provided no other process logged in between.
int32_t WriteSequence()
{
    int32_t sequence = 0;
    EXPECT_EQ(EKVDebug::GetSequenceNumber(&sequence), 2);
    return sequence;
}

// The process id keeps runs at the same time apart, and the tag keeps files within one run apart.
std::string TempPath(const char* tag)
{
    return "/tmp/EKVDebugTest." + std::to_string(getpid()) + "." + tag;
}

// A failed ASSERT_ here returns only from this helper; the calling test is marked as failed but
// goes on.
void WriteFile(const std::string& path, const std::string& contents)
{
    FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs(contents.c_str(), file);
    std::fclose(file);
}

// A file that cannot be opened reads as an empty string, so callers notice it through their checks
// on the contents.
std::string ReadFile(const std::string& path)
{
    std::string contents;
    FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr)
    {
        return contents;
    }
    char chunk[4096];
    size_t count = 0;
    while ((count = std::fread(chunk, 1, sizeof(chunk), file)) > 0)
    {
        contents.append(chunk, count);
    }
    std::fclose(file);
    return contents;
}

// Tests that log into the machine's block: attached for the test, every changed mask put back after it.
class EKVDebugLogTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(EKVDebug::Open(), 2); }

    // Masks go back before Close because SetDestination answers -5 on a closed log. A test that
    // changes masks and closes the log must therefore open it again before it ends. The extra
    // Close after a test that already closed is accepted.
    void TearDown() override
    {
        for (const auto& [group, mask] : mSavedMasks)
        {
            EXPECT_EQ(EKVDebug::SetDestination(group, mask), 2);
        }
        EKVDebug::Close();
        for (const std::string& path : mFiles)
        {
            std::remove(path.c_str());
        }
    }

    void SetMask(int32_t group, uint32_t mask)
    {
        // Only the first change of a group saves its mask. Saving again on a second call would
        // record the test's own value and TearDown would put that back.
        if (mSavedMasks.count(group) == 0)
        {
            uint32_t saved = 0;
            ASSERT_EQ(EKVDebug::GetDestination(group, &saved), 2);
            mSavedMasks[group] = saved;
        }
        ASSERT_EQ(EKVDebug::SetDestination(group, mask), 2);
    }

    // Registers the path for removal in TearDown without creating anything; std::remove merely
    // fails for a file that never came to exist.
    std::string File(const char* tag)
    {
        mFiles.push_back(TempPath(tag));
        return mFiles.back();
    }

    // Group number to the mask it had before the test first changed it.
    std::map<int32_t, uint32_t> mSavedMasks;
    std::vector<std::string> mFiles;
};

// Tests that need the log closed in this process when they start.
class EKVDebugClosedTest : public testing::Test
{
protected:
    void SetUp() override
    {
        int32_t sequence = 0;
        // -5 is the answer of a closed log. It fails here if an earlier test in this process left
        // an Open without its Close.
        ASSERT_EQ(EKVDebug::GetSequenceNumber(&sequence), -5);
    }
};

} // namespace

TEST_F(EKVDebugLogTest, MessageIsStoredOnlyWhenItsGroupHasAMask)
{
    SetMask(60001, 0);
    // Numbers are compared exactly from here on, which holds while no other process writes to the
    // block during the test.
    int32_t before = WriteSequence();
    EXPECT_FALSE(EKVDebug::IsActive(60001));
    EKVDebug::Report(60001, 6, "quiet.cpp", 1, "not stored %d", 1);
    EXPECT_EQ(WriteSequence(), before);

    SetMask(1, 2);
    EXPECT_TRUE(EKVDebug::IsActive(1));
    // Reading the same clock before and after Report brackets the stored time, so the check below
    // needs no tolerance.
    uint64_t start = EKVDebug::DebugTime();
    EKVDebug::Report(1, 3, "/src/loud.cpp", 42, "stored %s %d", "value", 7);
    uint64_t end = EKVDebug::DebugTime();
    ASSERT_EQ(WriteSequence(), before + 1);

    Message message = ReadMessage(before + 1);
    EXPECT_EQ(message.group, 1);
    // The record keeps the group's mask as it was when the message was written.
    EXPECT_EQ(message.destination, 2u);
    EXPECT_EQ(message.severity, 3);
    EXPECT_EQ(message.line, 42);
    EXPECT_EQ(message.file, "/src/loud.cpp");
    EXPECT_EQ(message.text, "stored value 7");
    EXPECT_GE(message.time, start);
    EXPECT_LE(message.time, end);
}

TEST_F(EKVDebugLogTest, GroupOutOfRangeIsGroupZeroAndSeverityOutOfRangeIsWarning)
{
    // Group 0 must be on here: messages with a group out of range are filed under it and would be
    // dropped with a mask of 0.
    SetMask(0, 0x80);
    struct Case
    {
        int32_t group;
        int32_t severity;
        int32_t storedSeverity;
    };
    // 65536 is the first number past the last group, 65535, while 7 is the highest valid severity
    // and must survive; 9 and -1 both become 4, warning.
    for (const Case& c : {Case{70000, 9, 4}, Case{-1, -1, 4}, Case{65536, 7, 7}})
    {
        SCOPED_TRACE(c.group);
        EKVDebug::Report(c.group, c.severity, "range.cpp", 3, "range");
        Message message = ReadMessage(WriteSequence());
        EXPECT_EQ(message.group, 0);
        EXPECT_EQ(message.destination, 0x80u);
        EXPECT_EQ(message.severity, c.storedSeverity);
    }
}

TEST_F(EKVDebugLogTest, LongFileNameAndTextAreCut)
{
    SetMask(60002, 1);
    // The record has 256 bytes for the file name and 512 for the text, each with a closing zero:
    // 300 characters are cut to 255 and 600 to 511.
    const std::string file(300, 'f');
    const std::string text(600, 't');
    EKVDebug::Report(60002, 6, file.c_str(), 5, "%s", text.c_str());
    Message message = ReadMessage(WriteSequence());
    EXPECT_EQ(message.file, file.substr(0, 255));
    EXPECT_EQ(message.text, text.substr(0, 511));
}

TEST_F(EKVDebugLogTest, MissingFileNameAndFormatAreNamed)
{
    SetMask(60003, 1);
    const char* noFormat = nullptr;
    EKVDebug::Report(60003, 6, nullptr, 6, noFormat);
    Message message = ReadMessage(WriteSequence());
    EXPECT_EQ(message.file, "unknown");
    EXPECT_EQ(message.text, "no message");
}

TEST_F(EKVDebugLogTest, RingWrapsAfter1024Messages)
{
    SetMask(60004, 1);
    int32_t first = WriteSequence() + 1;
    // 1025 messages are one more than the ring holds. They get the numbers first to first + 1024,
    // and the last lands where the first was.
    for (int i = 0; i < 1025; i++)
    {
        EKVDebug::Report(60004, 7, "wrap.cpp", i, "wrap %d", i);
    }
    ASSERT_EQ(WriteSequence(), first + 1024);

    // Message first + 1024 took the record of message first: a reader sees it was overwritten.
    int32_t held = 0;
    // Asking for an overwritten message still succeeds, so a reader has to compare the number held
    // with the one it asked for.
    ASSERT_EQ(EKVDebug::GetMessageSequenceNumber(first, &held), 2);
    EXPECT_EQ(held, first + 1024);
    const char* text = nullptr;
    ASSERT_EQ(EKVDebug::GetMessageText(first, &text), 2);
    EXPECT_STREQ(text, "wrap 1024");
    EXPECT_EQ(ReadMessage(first + 1).text, "wrap 1");

    // Message s lives in record s modulo 1024: record 0 holds 1024, record 1 holds 1 and 1025.
    const char* record0 = nullptr;
    const char* record1 = nullptr;
    const char* record1Again = nullptr;
    // These low numbers are readable even on a block that was new, because the loop above has
    // already brought the sequence to at least 1025.
    ASSERT_EQ(EKVDebug::GetMessageText(1024, &record0), 2);
    ASSERT_EQ(EKVDebug::GetMessageText(1, &record1), 2);
    ASSERT_EQ(EKVDebug::GetMessageText(1025, &record1Again), 2);
    // The pointers lead straight into the block, so the same field of two neighbouring records
    // lies one record size, 800 bytes, apart.
    EXPECT_EQ(record1 - record0, 800);
    EXPECT_EQ(record1Again, record1);
}

TEST_F(EKVDebugLogTest, ReadersRefuseFutureMessagesMissingAnswersAndBadGroups)
{
    // One past the newest message: every reader has to answer -4 for it instead of showing the
    // older record in that slot.
    int32_t next = WriteSequence() + 1;
    int32_t value = 0;
    uint32_t mask = 0;
    uint64_t time = 0;
    const char* text = nullptr;
    EXPECT_EQ(EKVDebug::GetMessageText(next, &text), -4);
    EXPECT_EQ(EKVDebug::GetMessageFileName(next, &text), -4);
    EXPECT_EQ(EKVDebug::GetMessageSequenceNumber(next, &value), -4);
    EXPECT_EQ(EKVDebug::GetMessageGroup(next, &value), -4);
    EXPECT_EQ(EKVDebug::GetMessageDestination(next, &mask), -4);
    EXPECT_EQ(EKVDebug::GetMessageTime(next, &time), -4);
    EXPECT_EQ(EKVDebug::GetMessageLineNumber(next, &value), -4);
    EXPECT_EQ(EKVDebug::GetMessageSeverity(next, &value), -4);

    int32_t last = next - 1;
    EXPECT_EQ(EKVDebug::GetMessageText(last, nullptr), -6);
    EXPECT_EQ(EKVDebug::GetMessageSeverity(last, nullptr), -6);
    EXPECT_EQ(EKVDebug::GetSequenceNumber(nullptr), -6);
    EXPECT_EQ(EKVDebug::GetDestination(60005, nullptr), -6);

    // Unlike Report, which moves a bad group to 0, these calls refuse it. -1 and 65536 are the
    // values just outside the valid range.
    for (int32_t group : {-1, 65536, 70000})
    {
        SCOPED_TRACE(group);
        EXPECT_EQ(EKVDebug::GetDestination(group, &mask), -4);
        EXPECT_EQ(EKVDebug::SetDestination(group, 1), -4);
        EXPECT_EQ(EKVDebug::Enable(group, 1), -4);
        EXPECT_EQ(EKVDebug::Disable(group, 1), -4);
        EXPECT_FALSE(EKVDebug::IsActive(group));
    }
}

TEST_F(EKVDebugLogTest, EnableAndDisableChangeOnlyTheirBits)
{
    SetMask(60006, 0x0F);
    uint32_t mask = 0;
    // 0x0F with 0x30 added is 0x3F; taking 0x11 away then clears bits 0 and 4 and leaves 0x2E.
    ASSERT_EQ(EKVDebug::Enable(60006, 0x30), 2);
    ASSERT_EQ(EKVDebug::GetDestination(60006, &mask), 2);
    EXPECT_EQ(mask, 0x3Fu);
    ASSERT_EQ(EKVDebug::Disable(60006, 0x11), 2);
    ASSERT_EQ(EKVDebug::GetDestination(60006, &mask), 2);
    EXPECT_EQ(mask, 0x2Eu);
    ASSERT_EQ(EKVDebug::Disable(60006, 0xFFFFFFFF), 2);
    EXPECT_FALSE(EKVDebug::IsActive(60006));
}

TEST_F(EKVDebugLogTest, SecondOpenKeepsTheMappingAndCloseDetaches)
{
    const char* before = nullptr;
    // The address of record 0's text serves as a marker for where the block is mapped.
    ASSERT_EQ(EKVDebug::GetMessageText(0, &before), 2);
    ASSERT_EQ(EKVDebug::Open(), 2);
    EXPECT_TRUE(EKVDebug::IsDebugBuild());
    const char* after = nullptr;
    ASSERT_EQ(EKVDebug::GetMessageText(0, &after), 2);
    EXPECT_EQ(after, before);

    // Any Close detaches this process until the next Open.
    EXPECT_EQ(EKVDebug::Close(), 2);
    int32_t sequence = 0;
    EXPECT_EQ(EKVDebug::GetSequenceNumber(&sequence), -5);
    // With two Opens and one Close so far, one reference still holds the mapping. That is why the
    // address below is unchanged although the log was detached in between.
    ASSERT_EQ(EKVDebug::Open(), 2);
    ASSERT_EQ(EKVDebug::GetMessageText(0, &after), 2);
    EXPECT_EQ(after, before);
    EXPECT_EQ(EKVDebug::Close(), 2);
}

TEST_F(EKVDebugLogTest, BlockKeepsItsMessagesAcrossCloseAndOpen)
{
    SetMask(60007, 1);
    // The process id in the text tells this message from one that an earlier run left in the
    // block.
    const std::string text = "kept " + std::to_string(getpid());
    EKVDebug::Report(60007, 6, "kept.cpp", 8, "%s", text.c_str());
    int32_t sequence = WriteSequence();
    ASSERT_EQ(EKVDebug::Close(), 2);
    ASSERT_EQ(EKVDebug::Open(), 2);
    // Not an equality, since other processes may log while this one is detached.
    EXPECT_GE(WriteSequence(), sequence);
    EXPECT_EQ(ReadMessage(sequence).text, text);
}

TEST_F(EKVDebugLogTest, OperationsOnAClosedLogAreRefused)
{
    // The group is switched on so that the closed log is the only reason for the Report below to
    // be dropped.
    SetMask(60008, 1);
    int32_t before = WriteSequence();
    ASSERT_EQ(EKVDebug::Close(), 2);

    int32_t value = 0;
    uint32_t mask = 0;
    const char* text = nullptr;
    EKVDebug::Report(60008, 6, "closed.cpp", 9, "dropped");
    EXPECT_FALSE(EKVDebug::IsActive(60008));
    EXPECT_EQ(EKVDebug::GetSequenceNumber(&value), -5);
    EXPECT_EQ(EKVDebug::GetMessageText(before, &text), -5);
    EXPECT_EQ(EKVDebug::GetDestination(60008, &mask), -5);
    EXPECT_EQ(EKVDebug::SetDestination(60008, 1), -5);
    EXPECT_EQ(EKVDebug::Enable(60008, 1), -5);
    EXPECT_EQ(EKVDebug::Disable(60008, 1), -5);
    EXPECT_EQ(EKVDebug::SaveState(File("closed").c_str()), -5);
    EXPECT_EQ(EKVDebug::RestoreState(File("closed").c_str()), -5);

    // Opening again is needed to read the sequence number and to let TearDown restore the mask.
    ASSERT_EQ(EKVDebug::Open(), 2);
    EXPECT_EQ(WriteSequence(), before);
}

TEST_F(EKVDebugLogTest, StateFileHoldsEveryGroupWithAMaskAndRestoresThem)
{
    SetMask(60010, 0x1234);
    SetMask(60011, 0);
    const std::string path = File("state");
    ASSERT_EQ(EKVDebug::SaveState(path.c_str()), 2);

    const std::string contents = ReadFile(path);
    // rfind with position 0 can match only at the start, so this tests that the file begins with
    // the two version lines.
    EXPECT_EQ(contents.rfind("EKVDebugVersion: 100\nEKVDebugStateFileVersion: 500\n", 0), 0u);
    // Group numbers are right-aligned and masks are eight hexadecimal digits. A group whose mask
    // is 0 gets no line at all.
    EXPECT_NE(contents.find("GroupDestination:  60010 : 00001234\n"), std::string::npos);
    EXPECT_EQ(contents.find("GroupDestination:  60011 :"), std::string::npos);
    EXPECT_NE(contents.find("GroupDestination:      1 : "), std::string::npos) << "group 1 is on by default";

    // Clearing the mask first makes sure that the value found afterwards came from the file.
    ASSERT_EQ(EKVDebug::SetDestination(60010, 0), 2);
    ASSERT_EQ(EKVDebug::RestoreState(path.c_str()), 2);
    uint32_t mask = 0;
    ASSERT_EQ(EKVDebug::GetDestination(60010, &mask), 2);
    EXPECT_EQ(mask, 0x1234u);
}

TEST_F(EKVDebugLogTest, StateFileOfAnotherVersionIsRefusedAndChangesNothing)
{
    SetMask(60012, 0);
    struct Case
    {
        const char* tag;
        const char* contents;
    };
    // The first two files each have one wrong version and a valid entry that would set the mask to
    // 1. A mask still 0 afterwards shows that the header is checked before entries are applied.
    const Case cases[] = {
        {"v499",
         "EKVDebugVersion: 100\nEKVDebugStateFileVersion: 499\nGroupDestination:  60012 : 00000001\n"},
        {"block",
         "EKVDebugVersion: 99\nEKVDebugStateFileVersion: 500\nGroupDestination:  60012 : 00000001\n"},
        {"garbage", "hello\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.tag);
        const std::string path = File(c.tag);
        WriteFile(path, c.contents);
        EXPECT_EQ(EKVDebug::RestoreState(path.c_str()), -2);
        uint32_t mask = 0;
        ASSERT_EQ(EKVDebug::GetDestination(60012, &mask), 2);
        EXPECT_EQ(mask, 0u);
    }
    EXPECT_EQ(EKVDebug::RestoreState(File("missing").c_str()), -2);
    EXPECT_EQ(EKVDebug::SaveState("/nonexistent-folder/state"), -2);
}

TEST_F(EKVDebugLogTest, StateFileSkipsGroupsOutOfRange)
{
    SetMask(60013, 0);
    const std::string path = File("range");
    // The valid entry comes last, so it is reached only if the two bad ones are skipped rather
    // than ending the read.
    WriteFile(path, "EKVDebugVersion: 100\nEKVDebugStateFileVersion: 500\n"
                    "GroupDestination:  70000 : 00000001\n"
                    "GroupDestination:     -1 : 00000001\n"
                    "GroupDestination:  60013 : 0000abcd\n");
    ASSERT_EQ(EKVDebug::RestoreState(path.c_str()), 2);
    uint32_t mask = 0;
    ASSERT_EQ(EKVDebug::GetDestination(60013, &mask), 2);
    EXPECT_EQ(mask, 0xABCDu);
}

TEST_F(EKVDebugLogTest, ConcurrentWritersEachGetTheirOwnRecord)
{
    SetMask(60014, 1);
    // 4 threads of 200 messages make 800, below the ring's 1024, so none of these messages
    // overwrites another.
    constexpr int kThreads = 4;
    constexpr int kEach = 200;
    int32_t before = WriteSequence();
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; t++)
    {
        // The thread number is captured by value because the loop changes t while the threads are
        // already running.
        threads.emplace_back(
            [t]
            {
                for (int i = 0; i < kEach; i++)
                {
                    // The thread number is stored twice, as the line and inside the text. The
                    // check below compares the two and so catches a record mixed from two writers.
                    EKVDebug::Report(60014, 7, "thread.cpp", t, "thread %d message %d", t, i);
                }
            });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    ASSERT_EQ(WriteSequence(), before + kThreads * kEach);

    std::set<std::string> texts;
    for (int32_t sequence = before + 1; sequence <= before + kThreads * kEach; sequence++)
    {
        Message message = ReadMessage(sequence);
        EXPECT_EQ(message.text.rfind("thread " + std::to_string(message.line) + " message ", 0), 0u);
        // Equal texts collapse in the set, so a size of 800 proves that no message was lost or
        // stored twice.
        texts.insert(message.text);
    }
    EXPECT_EQ(texts.size(), static_cast<size_t>(kThreads * kEach));
}

TEST_F(EKVDebugLogTest, MemoryLayerReportsItsFailuresInGroupZero)
{
    SetMask(0, 1);
    // Pairs a call that must fail with the exact text it has to log. The lambdas that need dummy
    // or zero hold references to them, so both are declared before the table.
    struct Case
    {
        const char* expected;
        std::function<void()> action;
    };
    int dummy = 0;
    uint64_t zero = 0;
    const Case cases[] = {
        {"EKVMemory::Allocate  size is 0", [] { EKVMemory::Allocate(0); }},
        {"EKVMemory::Free  memory address is NULL", [] { EKVMemory::Free(nullptr); }},
        {"EKVMemory::AllocateAligned  size is 0", [] { EKVMemory::AllocateAligned(0, 16); }},
        {"EKVMemory::AllocateAligned  allocation failed size=100 alignment=24",
         [] { EKVMemory::AllocateAligned(100, 24); }},
        {"EKVMemory::FreeAligned  memory address is NULL", [] { EKVMemory::FreeAligned(nullptr); }},
        {"EKVMemory::AllocateShared  size is NULL", [] { EKVMemory::AllocateShared(nullptr, "x"); }},
        {"EKVMemory::AllocateShared  size is 0", [&zero] { EKVMemory::AllocateShared(&zero, "x"); }},
        {"EKVMemory::AllocateShared  share name is NULL",
         []
         {
             // The size is valid here, which leaves the share name as the only thing to refuse.
             uint64_t size = 1;
             EKVMemory::AllocateShared(&size, nullptr);
         }},
        {"EKVMemory::AllocateShared  share name is empty",
         []
         {
             uint64_t size = 1;
             EKVMemory::AllocateShared(&size, "");
         }},
        {"EKVMemory::FreeShared  memory not found", [&dummy] { EKVMemory::FreeShared(&dummy); }},
        {"EKVBuffer::AllocateBuffer  Aligned buffer allocation failed",
         []
         {
             EKVBuffer buffer;
             buffer.AllocateBuffer(100, 8192, nullptr);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expected);
        int32_t before = WriteSequence();
        c.action();
        int32_t after = WriteSequence();
        // More than one new message is accepted, as a failing call may pass through several layers
        // that report; only the newest is compared.
        ASSERT_GT(after, before);
        Message message = ReadMessage(after);
        EXPECT_EQ(message.text, c.expected);
        EXPECT_EQ(message.group, 0);
        EXPECT_EQ(message.severity, 3);
    }
}

// A log viewer written without this library reads the records and sets masks by byte offsets alone.
TEST_F(EKVDebugLogTest, AnotherProcessReadsTheBlockByItsLayout)
{
    SetMask(60015, 0x00C0FFEE);
    // The child changes this mask behind the library's back. Going through SetMask first saves the
    // old value, so TearDown can restore it.
    SetMask(60016, 0);
    const std::string file = "/src/layout/EKVLayout.cpp";
    const std::string text = "layout check from " + std::to_string(getpid());
    EKVDebug::Report(60015, 5, file.c_str(), 4321, "%s", text.c_str());
    const int32_t sequence = WriteSequence();
    uint64_t time = 0;
    ASSERT_EQ(EKVDebug::GetMessageTime(sequence, &time), 2);

    // The child leaves only through _exit, so it neither runs the remaining tests nor the parent's
    // exit handlers. Its exit code says which check failed.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // Nothing of the library from here on: plain shared memory and byte offsets.
        int descriptor = shm_open(kObjectName, O_RDWR, 0);
        if (descriptor < 0)
        {
            _exit(10);
        }
        auto* block = static_cast<uint8_t*>(
            mmap(nullptr, kBlockSize, PROT_READ | PROT_WRITE, MAP_SHARED, descriptor, 0));
        if (block == MAP_FAILED)
        {
            _exit(11);
        }
        // Copies four bytes from a byte offset, which avoids reading the block through a pointer
        // of another type.
        auto i32 = [block](size_t offset)
        {
            int32_t value = 0;
            std::memcpy(&value, block + offset, sizeof(value));
            return value;
        };
        if (i32(0) != 100)
        {
            _exit(12);
        }
        // The newest number may already be higher if another process has logged since, so only a
        // lower one is an error.
        if (i32(4) < sequence)
        {
            _exit(13);
        }
        // The masks start at byte 264 with four bytes each, which puts group 60015 at 264 + 240060
        // = 240324.
        if (static_cast<uint32_t>(i32(264 + 4 * 60015)) != 0x00C0FFEE)
        {
            _exit(14);
        }
        // Records start after the last mask, at 264 + 4 * 65536 = 262408. Message 1025, for
        // example, is in record 1 at byte 263208. The unsigned cast keeps the remainder from being
        // negative.
        const size_t record = 262408 + 800 * (static_cast<uint32_t>(sequence) % 1024);
        uint64_t recordTime = 0;
        std::memcpy(&recordTime, block + record, sizeof(recordTime));
        // Within a record the time takes bytes 0 to 7, followed by number, group, mask, severity
        // and line in four bytes each.
        if (recordTime != time || i32(record + 8) != sequence || i32(record + 12) != 60015 ||
            static_cast<uint32_t>(i32(record + 16)) != 0x00C0FFEE || i32(record + 20) != 5 ||
            i32(record + 24) != 4321)
        {
            _exit(15);
        }
        if (std::strcmp(reinterpret_cast<const char*>(block + record + 32), file.c_str()) != 0)
        {
            _exit(16);
        }
        // The text follows the 256 bytes of the file name: 32 + 256 = 288.
        if (std::strcmp(reinterpret_cast<const char*>(block + record + 288), text.c_str()) != 0)
        {
            _exit(17);
        }
        // The viewer switches a group on.
        const uint32_t mask = 0x5;
        std::memcpy(block + 264 + 4 * 60016, &mask, sizeof(mask));
        _exit(0);
    }
    int status = 0;
    // Waiting for the child comes first, so its write to the mask is finished before the parent
    // reads it.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "10 open, 11 map, 12 version, 13 sequence, 14 mask, 15 record fields, "
           "16 file name, 17 text";
    uint32_t mask = 0;
    ASSERT_EQ(EKVDebug::GetDestination(60016, &mask), 2);
    EXPECT_EQ(mask, 0x5u);
    EXPECT_TRUE(EKVDebug::IsActive(60016));
}

TEST_F(EKVDebugLogTest, AssertInsideACatchBlockStoresItsMessageAndReRaises)
{
    // The assertion is stored whatever group 1's mask says.
    SetMask(1, 0);
    bool caught = false;
    try
    {
        throw std::runtime_error("in flight");
    }
    catch (...)
    {
        // Assert re-raises the exception being handled. Thrown inside a handler it would leave the
        // outer try altogether, so an inner try is needed to catch it.
        try
        {
            EKVDebug::Assert("/src/assert.cpp", 77, "pointer != NULL");
        }
        catch (const std::runtime_error& error)
        {
            // The same text coming back shows that the original exception was raised again, not a
            // new one.
            caught = std::string(error.what()) == "in flight";
        }
    }
    EXPECT_TRUE(caught);

    Message message = ReadMessage(WriteSequence());
    EXPECT_EQ(message.group, 1);
    // The stored mask is 0: unlike Report, Assert writes its message even when its group is off.
    // Severity 2 is the one named assert.
    EXPECT_EQ(message.destination, 0u);
    EXPECT_EQ(message.severity, 2);
    EXPECT_EQ(message.line, 77);
    EXPECT_EQ(message.file, "/src/assert.cpp");
    EXPECT_EQ(message.text, "assertion failed (file /src/assert.cpp, line 77):  pointer != NULL\n");

    try
    {
        throw 5;
    }
    catch (...)
    {
        // An int is re-raised just like a class type, and null arguments get replacement names in
        // both the record and the text.
        EXPECT_THROW(EKVDebug::Assert(nullptr, 1, nullptr), int);
    }
    message = ReadMessage(WriteSequence());
    EXPECT_EQ(message.file, "unknown");
    EXPECT_EQ(message.text, "assertion failed (file unknown, line 1):  no expression\n");
}

TEST_F(EKVDebugLogTest, AssertWithNothingInFlightEndsTheProcess)
{
    // The death test runs the call in a child process, so the test program itself survives; the
    // empty pattern accepts whatever the child prints.
    EXPECT_DEATH(EKVDebug::Assert("/src/assert.cpp", 88, "false"), "");
}

TEST_F(EKVDebugClosedTest, AssertOnAClosedLogStillReRaisesOrEnds)
{
    try
    {
        throw std::logic_error("closed");
    }
    catch (...)
    {
        // A closed log has nowhere to store the message, but that must not change how Assert ends:
        // it re-raises here and ends the process below.
        EXPECT_THROW(EKVDebug::Assert("/src/assert.cpp", 99, "closed"), std::logic_error);
    }
    EXPECT_DEATH(EKVDebug::Assert("/src/assert.cpp", 100, "closed"), "");
}

TEST_F(EKVDebugClosedTest, BlockMappedSmallerThanTheLayoutIsRefused)
{
    // Make sure the machine's block exists at its full size, so that nothing below creates it small.
    ASSERT_EQ(EKVDebug::Open(), 2);
    ASSERT_EQ(EKVDebug::Close(), 2);

    uint64_t size = 4096;
    // Takes the block's name in this process with a mapping of only 4096 bytes, which the Open
    // below then meets instead of making a full one.
    void* small = EKVMemory::AllocateShared(&size, "EKVDebugShare");
    ASSERT_NE(small, nullptr);
    ASSERT_EQ(size, 4096u);

    EXPECT_EQ(EKVDebug::Open(), -2);
    EXPECT_FALSE(EKVDebug::IsActive(1));
    int32_t sequence = 0;
    EXPECT_EQ(EKVDebug::GetSequenceNumber(&sequence), -5);

    // The refused Open gave its reference back: this release is the last one.
    EKVMemory::FreeShared(small);
    // msync fails on an address that is no longer mapped. Had the refused Open kept its reference,
    // the page would still be there and the call would return 0.
    EXPECT_NE(msync(small, 4096, MS_ASYNC), 0);

    ASSERT_EQ(EKVDebug::Open(), 2);
    EXPECT_EQ(EKVDebug::Close(), 2);
}

TEST_F(EKVDebugClosedTest, LastCloseReleasesTheMappingWhateverTheOrder)
{
    // Open references run 1, 2, 1, 2, 1, 0 through these six calls, so only the last Close may
    // release the mapping.
    ASSERT_EQ(EKVDebug::Open(), 2);
    ASSERT_EQ(EKVDebug::Open(), 2);
    ASSERT_EQ(EKVDebug::Close(), 2);
    ASSERT_EQ(EKVDebug::Open(), 2);
    ASSERT_EQ(EKVDebug::Close(), 2);
    ASSERT_EQ(EKVDebug::Close(), 2);

    // Nothing of the log is left in this process: a new request for the name maps afresh, at its own size.
    uint64_t size = 4096;
    void* block = EKVMemory::AllocateShared(&size, "EKVDebugShare");
    ASSERT_NE(block, nullptr);
    // The size is passed by address and looked at again: 4096 coming back shows that the log's
    // larger mapping was not reused.
    EXPECT_EQ(size, 4096u);
    EKVMemory::FreeShared(block);

    // An unmatched Close does no harm.
    EXPECT_EQ(EKVDebug::Close(), 2);
    // A normal Open and Close must still pair up after the surplus Close, and the log must end up
    // closed.
    ASSERT_EQ(EKVDebug::Open(), 2);
    EXPECT_EQ(EKVDebug::Close(), 2);
    int32_t sequence = 0;
    EXPECT_EQ(EKVDebug::GetSequenceNumber(&sequence), -5);
}

TEST(EKVDebugStrings, SeverityNames)
{
    // The position in this list is the severity number.
    const char* names[] = {"emergency", "alert", "assert", "error", "warning", "notice", "info", "debug"};
    for (int32_t severity = 0; severity < 8; severity++)
    {
        EXPECT_STREQ(EKVDebug::GetSeverityString(severity), names[severity]);
    }
    EXPECT_STREQ(EKVDebug::GetSeverityString(8), "severity range error");
    EXPECT_STREQ(EKVDebug::GetSeverityString(-1), "severity range error");
}

// Labels are kept per process; this is the only test that reads a group file.
TEST(EKVDebugStrings, GroupFileLabelsGroupsWithinRangeOnly)
{
    const std::string path = TempPath("groups");
    const std::string longLabel(300, 'L');
    // The entries out of range come before valid ones, so the labels after them also prove that
    // reading goes on. The last number does not fit even in 64 bits.
    std::string contents = "#60020 Capture\n"
                           "  #3   Dma\n"
                           "#70000 TooHigh\n"
                           "#-1 Negative\n"
                           "#99999999999999999999 Huge\n";
    contents += "#5 " + longLabel + "\n";
    // Group 6 follows the label that is cut, which shows that the rest of the long line is not
    // taken for an entry of its own.
    contents += "#6 Six\n"
                "not a group line\n"
                "#7 Never\n";
    WriteFile(path, contents);
    // Stopping at a line that is no entry still counts as success; only a null path or a file that
    // cannot be opened is refused.
    EXPECT_EQ(EKVDebug::ReadGroupFile(path.c_str()), 2);
    std::remove(path.c_str());

    EXPECT_STREQ(EKVDebug::GetGroupString(60020), "Capture");
    EXPECT_STREQ(EKVDebug::GetGroupString(3), "Dma");
    EXPECT_EQ(std::string(EKVDebug::GetGroupString(5)), longLabel.substr(0, 255));
    EXPECT_STREQ(EKVDebug::GetGroupString(6), "Six");
    EXPECT_STREQ(EKVDebug::GetGroupString(4), "no label");
    EXPECT_STREQ(EKVDebug::GetGroupString(7), "no label")
        << "reading stops at the first line that is no entry";
    // Labels reach up to the highest group labelled, 60020. Group 4 lies below that and has no
    // label, 60021 is past the labels, and 65536 is no group at all.
    EXPECT_STREQ(EKVDebug::GetGroupString(60021), "label range error")
        << "group 70000 must not grow the labels";
    EXPECT_STREQ(EKVDebug::GetGroupString(65535), "label range error");
    EXPECT_STREQ(EKVDebug::GetGroupString(65536), "index range error");
    EXPECT_STREQ(EKVDebug::GetGroupString(-1), "index range error");

    EXPECT_EQ(EKVDebug::ReadGroupFile(nullptr), -6);
    EXPECT_EQ(EKVDebug::ReadGroupFile("/nonexistent-folder/groups"), -2);
}

namespace
{

// A fresh, private /dev/shm for this process alone, so that a new block can be made and taken apart
// without touching the machine's. Needs the right to make a mount namespace; without it the test skips.
bool EnterPrivateSharedMemory()
{
    // The order matters: the new namespace comes first, then its mounts are made private, since
    // otherwise the tmpfs could spread back to the machine's /dev/shm. The change lasts for the
    // calling process, so it is called in child processes only.
    return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount("tmpfs", "/dev/shm", "tmpfs", 0, "size=16m") == 0;
}

bool CanEnterPrivateSharedMemory()
{
    // The attempt is made in a child because it would change the mounts of the process that makes
    // it.
    pid_t child = fork();
    if (child == 0)
    {
        _exit(EnterPrivateSharedMemory() ? 0 : 1);
    }
    int status = 0;
    // The test for child > 0 comes first: after a failed fork, waitpid(-1) would wait for any
    // child.
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Counted in the child process, where failures of gtest's own macros would not reach the parent;
// the exit code carries the result instead.
int sFailures = 0;

// Prints and counts a failure but carries on, so one run shows every failed check. The do and
// while make it a single statement, usable after an if without braces.
#define CHILD_CHECK(condition)                                                                               \
    do                                                                                                       \
    {                                                                                                        \
        if (!(condition))                                                                                    \
        {                                                                                                    \
            std::fprintf(stderr, "failed at line %d: %s\n", __LINE__, #condition);                           \
            sFailures++;                                                                                     \
        }                                                                                                    \
    } while (false)

// Maps the existing block without the library and never creates one, returning null on failure.
// The mapping outlives both the descriptor and EKVDebug::Close, and the caller must unmap it.
uint8_t* MapRawBlock(size_t size)
{
    int descriptor = shm_open(kObjectName, O_RDWR, 0);
    if (descriptor < 0)
    {
        return nullptr;
    }
    void* block = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, descriptor, 0);
    close(descriptor);
    return block == MAP_FAILED ? nullptr : static_cast<uint8_t*>(block);
}

// Needs an empty /dev/shm and a closed log. The steps build on each other's state, and the last
// one lowers a limit of the whole process, so their order must stay.
int FreshBlockChecks()
{
    // A new block: version 100, nothing written yet, only group 1 on.
    CHILD_CHECK(EKVDebug::Open() == 2);
    uint8_t* raw = MapRawBlock(kBlockSize);
    CHILD_CHECK(raw != nullptr);
    if (raw == nullptr)
    {
        return sFailures;
    }
    auto* share = reinterpret_cast<EKVDebugShare*>(raw);
    CHILD_CHECK(share->version == 100);
    CHILD_CHECK(share->writeSequence == 0);
    // Exactly one mask other than 0, together with group 1 holding 2, means that all other groups
    // are off.
    int enabled = 0;
    for (uint32_t mask : share->destination)
    {
        enabled += mask != 0 ? 1 : 0;
    }
    CHILD_CHECK(enabled == 1);
    CHILD_CHECK(share->destination[1] == 2);

    EKVDebug::Report(5, 3, "fresh.cpp", 1, "group 5 is off");
    CHILD_CHECK(share->writeSequence == 0);

    // Numbers start at 1, in record 1; record 0 first holds message 1024; 1025 takes record 1 again.
    EKVDebug::Report(1, 3, "fresh.cpp", 2, "message %d", 1);
    CHILD_CHECK(share->writeSequence == 1);
    CHILD_CHECK(share->messages[1].sequenceNumber == 1);
    CHILD_CHECK(std::strcmp(share->messages[1].text, "message 1") == 0);
    CHILD_CHECK(share->messages[0].sequenceNumber == 0);
    // Fills the ring up to number 1024, whose remainder by 1024 is 0, so record 0 is used for the
    // first time.
    for (int i = 2; i <= 1024; i++)
    {
        EKVDebug::Report(1, 3, "fresh.cpp", 3, "message %d", i);
    }
    CHILD_CHECK(share->messages[0].sequenceNumber == 1024);
    CHILD_CHECK(std::strcmp(share->messages[0].text, "message 1024") == 0);
    EKVDebug::Report(1, 3, "fresh.cpp", 4, "message %d", 1025);
    CHILD_CHECK(share->messages[1].sequenceNumber == 1025);
    CHILD_CHECK(std::strcmp(share->messages[1].text, "message 1025") == 0);
    CHILD_CHECK(EKVDebug::Close() == 2);

    // A block of a layout we do not know is left alone.
    share->version = 99;
    CHILD_CHECK(EKVDebug::Open() == -2);
    CHILD_CHECK(share->version == 99 && share->writeSequence == 1025);
    // The known version has to be back before the next Open can succeed.
    share->version = 100;

    // A block left by an earlier run is taken over with its contents.
    CHILD_CHECK(EKVDebug::Open() == 2);
    int32_t sequence = 0;
    CHILD_CHECK(EKVDebug::GetSequenceNumber(&sequence) == 2 && sequence == 1025);
    CHILD_CHECK(EKVDebug::Close() == 2);
    munmap(raw, kBlockSize);

    // An existing block too small for the layout that may not grow is refused, not overrun.
    CHILD_CHECK(shm_unlink(kObjectName) == 0);
    int descriptor = shm_open(kObjectName, O_CREAT | O_RDWR, 0666);
    // 8192 bytes are far fewer than the 1081608 the layout needs, so Open would have to grow the
    // object.
    CHILD_CHECK(descriptor >= 0 && ftruncate(descriptor, 8192) == 0);
    close(descriptor);
    // Growing a file past RLIMIT_FSIZE raises SIGXFSZ, which ends a process by default. With the
    // signal ignored the call fails instead, and Open can report it.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit = {8192, 8192};
    CHILD_CHECK(setrlimit(RLIMIT_FSIZE, &limit) == 0);
    CHILD_CHECK(EKVDebug::Open() == -2);
    CHILD_CHECK(EKVDebug::IsActive(1) == false);
    return sFailures;
}

} // namespace

TEST_F(EKVDebugClosedTest, NewBlockIsSetUpAndForeignOrShortBlocksAreRefused)
{
    if (!CanEnterPrivateSharedMemory())
    {
        GTEST_SKIP() << "no right to make a private /dev/shm";
    }
    // The checks run in a child of their own, which has to enter a private /dev/shm again because
    // the probe's ended with its process. Exit code 2 means that entering failed, 1 that a check
    // did.
    EXPECT_EXIT(
        {
            if (!EnterPrivateSharedMemory())
            {
                _exit(2);
            }
            int failures = FreshBlockChecks();
            std::fprintf(stderr, "fresh block checks: %d failed\n", failures);
            _exit(failures == 0 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "fresh block checks: 0 failed");
}
