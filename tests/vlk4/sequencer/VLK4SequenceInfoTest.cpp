/*
 * Checks the shared sequence registry from both sides: tests call the static VLK4SequenceInfo
 * functions, then read the raw bytes of the same named block through a second mapping held by the
 * fixture. The fixture takes a machine-wide file lock and zeroes the block before each test, so
 * expected entry numbers can start at 0. Within a test the registry must be opened before other
 * operations work, and each successful open is paired with a close. The calls answer 2 on success
 * and a negative number on refusal. The last test forks a second process and races it against the
 * first for the same video entries.
 */
#include "vlk4/sequencer/VLK4SequenceInfo.h"

#include "ekvstuff/system/EKVMemory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <list>
#include <string>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{

// The offsets chain together: an 8-byte header plus 8 sequence entries of 136 bytes ends at 1096,
// 8 video entries of 336 bytes more end at 3784, and 8 audio entries of 376 bytes end at 6792.
// Changing the size of one entry moves everything behind it.
constexpr uint64_t kBlockSize = 6792;
constexpr size_t kSequences = 8;
constexpr size_t kVideo = 1096;
constexpr size_t kAudio = 3784;

// The registry's block has one name for the whole machine: tests of other checkouts running at the same
// moment take turns through a file lock, and each test starts from a zeroed block, seen here raw.
class VLK4SequenceInfoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Read-only is all a file lock needs: the file may belong to another user who ran the tests first,
        // and /tmp refuses to create over another user's file even where its mode would let it be written.
        constexpr const char* kLockPath = "/tmp/ekv-VLK4SequenceMemoy-test.lock";
        // An existing file is opened without O_CREAT; creation is tried only when that fails. Mode
        // 0644 lets other users open the file for reading later, which is enough for them to lock
        // it.
        mLockFile = open(kLockPath, O_RDONLY | O_CLOEXEC);
        if (mLockFile < 0)
        {
            mLockFile = open(kLockPath, O_CREAT | O_RDONLY | O_CLOEXEC, 0644);
        }
        ASSERT_GE(mLockFile, 0);
        // Blocks until any other holder lets go, so nothing may touch the shared block before this
        // line.
        ASSERT_EQ(flock(mLockFile, LOCK_EX), 0);
        // The size is passed by pointer and checked again after the call, because the mapping
        // obtained may differ in size from the one asked for.
        uint64_t size = kBlockSize;
        mpRaw = static_cast<uint8_t*>(EKVMemory::AllocateShared(&size, VLK4SequenceInfo::kShareName));
        ASSERT_NE(mpRaw, nullptr);
        ASSERT_GE(size, kBlockSize);
        std::memset(mpRaw, 0, kBlockSize);
    }

    // GoogleTest runs this even when an assertion in SetUp failed, hence the checks for a null
    // mapping and a negative descriptor. The block is zeroed while the lock is still held;
    // unlocking first could wipe the block under another run that has just started.
    void TearDown() override
    {
        if (mpRaw != nullptr)
        {
            std::memset(mpRaw, 0, kBlockSize);
            EKVMemory::FreeShared(mpRaw);
        }
        if (mLockFile >= 0)
        {
            flock(mLockFile, LOCK_UN);
            close(mLockFile);
        }
    }

    uint8_t U8(size_t offset) const { return mpRaw[offset]; }
    // Copying the bytes avoids reading the block through a pointer of another type, and works at
    // any offset, aligned or not. The caller keeps offset plus 4 within the block.
    uint32_t U32(size_t offset) const
    {
        uint32_t value = 0;
        std::memcpy(&value, mpRaw + offset, sizeof(value));
        return value;
    }
    uint64_t U64(size_t offset) const
    {
        uint64_t value = 0;
        std::memcpy(&value, mpRaw + offset, sizeof(value));
        return value;
    }
    // Copies the whole block, so two snapshots can be compared to prove that a refused call
    // changed no byte.
    std::vector<uint8_t> Snapshot() const { return std::vector<uint8_t>(mpRaw, mpRaw + kBlockSize); }

    int mLockFile = -1;
    uint8_t* mpRaw = nullptr;
};

TEST_F(VLK4SequenceInfoTest, EveryOperationButOpenAndCloseNeedsTheBlock)
{
    // 5 is a marker: if it is still there at the end, none of the failing calls wrote to its
    // output argument.
    unsigned index = 5;
    VLK4SequencerData data{};
    VLK4VideoTrackStatus videoStatus{};
    VLK4VideoTrackBufferStatus videoBuffer{};
    VLK4AudioTrackStatus audioStatus{};
    VLK4AudioTrackBufferStatus audioBuffer{};
    std::list<VLK4FrameBufferInfo> frames;
    std::list<VLK4AudioWidgetInfo> blocks;
    static cSeqInfo info;
    // Each call is wrapped in a lambda so one loop can demand the same answer, -107, from all of
    // them. Except for the last, which takes no index, they pass index 0 where a sequence or entry
    // is wanted, so the refusal cannot come from a range check.
    const std::vector<std::function<EKVStatus()>> calls = {
        [&] { return VLK4SequenceInfo::CreateSequence("x", index); },
        [&] { return VLK4SequenceInfo::ReleaseSequence(0); },
        [&] { return VLK4SequenceInfo::ReleaseVideoTracks(0); },
        [&] { return VLK4SequenceInfo::ReleaseAudioTracks(0); },
        [&] { return VLK4SequenceInfo::PutSequenceData(0, data); },
        [&] { return VLK4SequenceInfo::PutVideoTrackData(0, 0, videoStatus, videoBuffer, frames); },
        [&] { return VLK4SequenceInfo::PutAudioTrackData(0, 0, audioStatus, audioBuffer, blocks); },
        [&] { return VLK4SequenceInfo::GetVideoTrackId(0, index); },
        [&] { return VLK4SequenceInfo::GetAudioTrackId(0, index); },
        [&] { return VLK4SequenceInfo::ReleaseVideoTrackId(0, 0); },
        [&] { return VLK4SequenceInfo::ReleaseAudioTrackId(0, 0); },
        [&] { return VLK4SequenceInfo::GetSequenceInfo(info); },
    };
    for (size_t call = 0; call < calls.size(); call++)
    {
        EXPECT_EQ(calls[call](), -107) << "call " << call;
    }
    EXPECT_EQ(index, 5u);
    EXPECT_EQ(Snapshot(), std::vector<uint8_t>(kBlockSize, 0));
}

TEST_F(VLK4SequenceInfoTest, OpensAreCountedAndTakeANewBlockIntoUse)
{
    ASSERT_EQ(VLK4SequenceInfo::Open(), 2);
    // The first word of the block goes from 0 to 1 when a zeroed block is taken into use.
    EXPECT_EQ(U32(0), 1u);
    ASSERT_EQ(VLK4SequenceInfo::Open(), 2);
    ASSERT_EQ(VLK4SequenceInfo::Close(), 2);
    unsigned index = 9;
    // Two opens and one close leave one open outstanding, so the registry must still accept calls
    // here. Only the second close shuts it.
    EXPECT_EQ(VLK4SequenceInfo::CreateSequence("still open", index), 2);
    EXPECT_EQ(index, 0u);
    ASSERT_EQ(VLK4SequenceInfo::Close(), 2);
    EXPECT_EQ(VLK4SequenceInfo::CreateSequence("closed", index), -107);
    // Closing more often than opening leaves the count at 0, not below.
    EXPECT_EQ(VLK4SequenceInfo::Close(), 2);
    // After the surplus close, one open and one close must balance again: the count goes from 0 to
    // 1 and back to 0.
    ASSERT_EQ(VLK4SequenceInfo::Open(), 2);
    ASSERT_EQ(VLK4SequenceInfo::Close(), 2);
    EXPECT_EQ(VLK4SequenceInfo::CreateSequence("closed", index), -107);
}

TEST_F(VLK4SequenceInfoTest, ABlockWithAnUnknownInitialisedWordIsRefusedAndTheCountKept)
{
    // The accepted values seen in these tests are 0, a fresh block, and 1, a block in use. With 2
    // there the open must fail and must leave the word as it found it.
    mpRaw[0] = 2;
    EXPECT_EQ(VLK4SequenceInfo::Open(), -2);
    unsigned index = 0;
    EXPECT_EQ(VLK4SequenceInfo::CreateSequence("refused", index), -107);
    EXPECT_EQ(U32(0), 2u);
    mpRaw[0] = 0;
    ASSERT_EQ(VLK4SequenceInfo::Open(), 2);
    // One close undoes the one open that worked: the refused open left nothing behind.
    ASSERT_EQ(VLK4SequenceInfo::Close(), 2);
    EXPECT_EQ(VLK4SequenceInfo::CreateSequence("closed", index), -107);
}

TEST_F(VLK4SequenceInfoTest, ABlockMappedTooSmallIsRefused)
{
    // Mappings are shared per name in a process: with the name mapped at one page, that is what the
    // registry gets too.
    EKVMemory::FreeShared(mpRaw);
    // The fixture's own full-size mapping is released first, since as long as it exists the name
    // stays mapped at that size. 4096 bytes is less than the 6792 the registry needs.
    uint64_t size = 4096;
    mpRaw = static_cast<uint8_t*>(EKVMemory::AllocateShared(&size, VLK4SequenceInfo::kShareName));
    ASSERT_NE(mpRaw, nullptr);
    ASSERT_EQ(size, 4096u);
    EXPECT_EQ(VLK4SequenceInfo::Open(), -2);
    unsigned index = 0;
    EXPECT_EQ(VLK4SequenceInfo::CreateSequence("refused", index), -107);
    // The refused open must not mark the block as in use, so the first word is still 0.
    EXPECT_EQ(U32(0), 0u);
    // The full size has to be mapped again before the test ends, because TearDown clears 6792
    // bytes through this pointer and would run past a single page.
    EKVMemory::FreeShared(mpRaw);
    size = kBlockSize;
    mpRaw = static_cast<uint8_t*>(EKVMemory::AllocateShared(&size, VLK4SequenceInfo::kShareName));
    ASSERT_NE(mpRaw, nullptr);
    ASSERT_GE(size, kBlockSize);
}

TEST_F(VLK4SequenceInfoTest, RecordsLandAtTheirOffsets)
{
    ASSERT_EQ(VLK4SequenceInfo::Open(), 2);
    unsigned first = 9, second = 9;
    ASSERT_EQ(VLK4SequenceInfo::CreateSequence("alpha", first), 2);
    const std::string longName = "0123456789abcdefghijklmnopqrstuvwxyz"; // 36 characters
    ASSERT_EQ(VLK4SequenceInfo::CreateSequence(longName.c_str(), second), 2);
    EXPECT_EQ(first, 0u);
    EXPECT_EQ(second, 1u);
    EXPECT_EQ(U8(8), 1u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(mpRaw + 9)), "alpha");
    // The name field is 32 bytes starting at offset 9. "alpha" fills 5 of them, so bytes 14 to 40
    // must be zero.
    for (size_t pad = 9 + 5; pad < 9 + 32; pad++)
    {
        EXPECT_EQ(U8(pad), 0u) << pad;
    }
    EXPECT_EQ(U8(144), 1u);
    // The second entry starts at 8 + 136 = 144 and its name at 145. The 36-character name is cut
    // to 32, which leaves no terminator inside the field, so exactly 32 bytes are compared.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(mpRaw + 145), 32), longName.substr(0, 32));
    EXPECT_EQ(U8(145 + 32), 0u); // the reserved byte after the name

    VLK4SequencerData data{};
    data.state = 8;
    data.time = 0x1111;
    data.interruptTime = 0x2222;
    data.deviceTime = 0x3333;
    data.systemTime = 0x4444;
    data.startTime = 0x5555;
    data.stopTime = 0x6666;
    data.slot = 7;
    data.flushSlot = 8;
    data.validCount = 9;
    data.slotCount = 10;
    data.validSlots = 11;
    data.startCount = 12;
    data.fillCount = 13;
    data.runCount = 14;
    data.dropCount = 15;
    data.flushCount = 16;
    // Entry 3 is not in use: its data is stored all the same.
    ASSERT_EQ(VLK4SequenceInfo::PutSequenceData(3, data), 2);
    // Entry 3 begins at 8 + 408 = 416, and its data starts 40 bytes in, at 456.
    const size_t sequence = 8 + 136 * 3 + 40;
    EXPECT_EQ(U32(sequence + 0), 8u);
    EXPECT_EQ(U64(sequence + 8), 0x1111u);
    EXPECT_EQ(U64(sequence + 16), 0x2222u);
    EXPECT_EQ(U64(sequence + 24), 0x3333u);
    EXPECT_EQ(U64(sequence + 32), 0x4444u);
    EXPECT_EQ(U64(sequence + 40), 0x5555u);
    EXPECT_EQ(U64(sequence + 48), 0x6666u);
    // The ten 32-bit fields from slot to flushCount were given 7 to 16 in order, so word n at
    // offset 56 + 4n must hold 7 + n. A swapped or missing field shows up as a wrong number.
    for (uint32_t word = 0; word < 10; word++)
    {
        EXPECT_EQ(U32(sequence + 56 + 4 * word), 7u + word) << word;
    }
    // Storing data does not claim the entry: its in-use byte stays 0.
    EXPECT_EQ(U8(8 + 136 * 3), 0u);

    VLK4VideoTrackStatus videoStatus{};
    videoStatus.bufferLevel = 0xA1;
    videoStatus.systemTime = 0xA2;
    VLK4VideoTrackBufferStatus videoBuffer{};
    videoBuffer.hostBuffer = 0xB1;
    std::list<VLK4FrameBufferInfo> frames;
    // Ten records are offered although an entry has room for eight. Each field gets its own base,
    // so 0x407 can only be the fourth field of record 7.
    for (uint32_t record = 0; record < 10; record++)
    {
        frames.push_back(
            VLK4FrameBufferInfo{0x100u + record, 0x200u + record, 0x300u + record, 0x400u + record, {}});
    }
    ASSERT_EQ(VLK4SequenceInfo::PutVideoTrackData(0, 2, videoStatus, videoBuffer, frames), 2);
    // Video entry 2 starts at 1096 + 672 = 1768. Inside it the status lies at 8, the buffer status
    // at 56, the record count at 136 and the 24-byte records at 144; 144 + 8 * 24 gives the entry
    // size of 336.
    const size_t video = kVideo + 336 * 2;
    EXPECT_EQ(U32(video + 8), 0xA1u);
    EXPECT_EQ(U64(video + 8 + 40), 0xA2u);
    EXPECT_EQ(U64(video + 56), 0xB1u);
    // The stored count is the number of records kept, 8, not the 10 that were passed.
    EXPECT_EQ(U32(video + 136), 8u);
    EXPECT_EQ(U64(video + 144), 0x100u);
    EXPECT_EQ(U32(video + 144 + 8), 0x200u);
    EXPECT_EQ(U32(video + 144 + 12), 0x300u);
    EXPECT_EQ(U32(video + 144 + 16), 0x400u);
    EXPECT_EQ(U64(video + 144 + 24 * 7), 0x107u);
    EXPECT_EQ(U32(video + 144 + 24 * 7 + 16), 0x407u);
    // The ninth and tenth records are not stored: the next entry stays zero.
    for (size_t byte = video + 336; byte < video + 2 * 336; byte++)
    {
        ASSERT_EQ(U8(byte), 0u) << byte;
    }

    VLK4AudioTrackStatus audioStatus{};
    audioStatus.bufferLevel = 0xC1;
    audioStatus.systemTime = 0xC2;
    VLK4AudioTrackBufferStatus audioBuffer{};
    // Filling the first eight bytes with one pattern lets them be checked as a single 64-bit word,
    // without depending on which fields lie there.
    std::memset(&audioBuffer, 0xD1, 8);
    std::list<VLK4AudioWidgetInfo> blocks = {{0x501, 0x502, 0x503, 0x504, {}},
                                             {0x601, 0x602, 0x603, 0x604, {}}};
    ASSERT_EQ(VLK4SequenceInfo::PutAudioTrackData(7, 7, audioStatus, audioBuffer, blocks), 2);
    // The last audio entry starts at 3784 + 2632 = 6416 and ends at 6792, exactly the end of the
    // block, so this also proves the total size.
    const size_t audio = kAudio + 376 * 7;
    EXPECT_EQ(audio + 376, kBlockSize);
    EXPECT_EQ(U32(audio + 8), 0xC1u);
    EXPECT_EQ(U64(audio + 8 + 56), 0xC2u);
    EXPECT_EQ(U64(audio + 72), 0xD1D1D1D1D1D1D1D1u);
    EXPECT_EQ(U32(audio + 176), 2u);
    EXPECT_EQ(U64(audio + 184), 0x501u);
    EXPECT_EQ(U32(audio + 184 + 16), 0x504u);
    EXPECT_EQ(U64(audio + 184 + 24), 0x601u);
    EXPECT_EQ(U32(audio + 184 + 24 + 12), 0x603u);

    // Valid indexes run from 0 to 7. An index of 8 is refused with -11 whether it names the
    // sequence or the track.
    EXPECT_EQ(VLK4SequenceInfo::PutSequenceData(8, data), -11);
    EXPECT_EQ(VLK4SequenceInfo::PutVideoTrackData(8, 0, videoStatus, videoBuffer, frames), -11);
    EXPECT_EQ(VLK4SequenceInfo::PutAudioTrackData(0, 8, audioStatus, audioBuffer, blocks), -11);

    static cSeqInfo copy;
    ASSERT_EQ(VLK4SequenceInfo::GetSequenceInfo(copy), 2);
    // The copy must match the block byte for byte, padding included, so the structure and the
    // shared layout have to stay identical.
    EXPECT_EQ(std::memcmp(&copy, mpRaw, kBlockSize), 0);
    ASSERT_EQ(VLK4SequenceInfo::Close(), 2);
}

TEST_F(VLK4SequenceInfoTest, EntriesRunOut)
{
    ASSERT_EQ(VLK4SequenceInfo::Open(), 2);
    unsigned index = 0;
    for (unsigned expected = 0; expected < kSequences; expected++)
    {
        // The same name is used eight times on purpose: names need not be unique, and each call
        // claims the next free entry.
        ASSERT_EQ(VLK4SequenceInfo::CreateSequence("s", index), 2);
        EXPECT_EQ(index, expected);
    }
    EXPECT_EQ(VLK4SequenceInfo::CreateSequence("s", index), -2);
    for (unsigned expected = 0; expected < 8; expected++)
    {
        // The owners cycle through 0, 1 and 2, while the entry handed out still simply counts up.
        // Video entries come from one pool shared by all sequences, and the owner is recorded 4
        // bytes into the entry.
        ASSERT_EQ(VLK4SequenceInfo::GetVideoTrackId(expected % 3, index), 2);
        EXPECT_EQ(index, expected);
        EXPECT_EQ(U32(kVideo + 336 * expected + 4), expected % 3);
        ASSERT_EQ(VLK4SequenceInfo::GetAudioTrackId(5, index), 2);
        EXPECT_EQ(index, expected);
    }
    EXPECT_EQ(VLK4SequenceInfo::GetVideoTrackId(0, index), -2);
    EXPECT_EQ(index, 0xFFFFFFFFu);
    // Reset so that the 0xFFFFFFFF checked next must come from the audio call and not be left over
    // from the video one.
    index = 0;
    EXPECT_EQ(VLK4SequenceInfo::GetAudioTrackId(0, index), -2);
    EXPECT_EQ(index, 0xFFFFFFFFu);
    // With the pool full, a bad sequence index still answers -11 and not -2, so the range is
    // checked before the search for a free entry.
    EXPECT_EQ(VLK4SequenceInfo::GetVideoTrackId(8, index), -11);
    ASSERT_EQ(VLK4SequenceInfo::Close(), 2);
}

TEST_F(VLK4SequenceInfoTest, ReleasingASequenceFreesItsTracksOnly)
{
    ASSERT_EQ(VLK4SequenceInfo::Open(), 2);
    unsigned index = 0;
    ASSERT_EQ(VLK4SequenceInfo::CreateSequence("zero", index), 2);
    ASSERT_EQ(VLK4SequenceInfo::CreateSequence("one", index), 2);
    // Video entries 0 and 2 go to sequence 0 and entry 1 to sequence 1. Releasing sequence 0 must
    // therefore free entries on both sides of one that stays.
    const unsigned videoOwners[] = {0, 1, 0};
    for (unsigned owner : videoOwners)
    {
        ASSERT_EQ(VLK4SequenceInfo::GetVideoTrackId(owner, index), 2);
    }
    ASSERT_EQ(VLK4SequenceInfo::GetAudioTrackId(0, index), 2);
    ASSERT_EQ(VLK4SequenceInfo::GetAudioTrackId(1, index), 2);

    EXPECT_EQ(VLK4SequenceInfo::ReleaseSequence(8), -11);
    ASSERT_EQ(VLK4SequenceInfo::ReleaseSequence(0), 2);
    EXPECT_EQ(U8(8), 0u);
    // Release clears the in-use byte but leaves the old name behind, so the name alone does not
    // tell whether an entry is live.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(mpRaw + 9)), "zero");
    EXPECT_EQ(U8(8 + 136), 1u);
    // in use, owner of video entries 0..2 and audio entries 0..1
    EXPECT_EQ(U8(kVideo), 0u);
    // A freed track's owner becomes 0xFFFFFFFF, which is no valid sequence index. Leaving 0 there
    // would look like ownership by sequence 0.
    EXPECT_EQ(U32(kVideo + 4), 0xFFFFFFFFu);
    EXPECT_EQ(U8(kVideo + 336), 1u);
    EXPECT_EQ(U32(kVideo + 336 + 4), 1u);
    EXPECT_EQ(U8(kVideo + 672), 0u);
    EXPECT_EQ(U32(kVideo + 672 + 4), 0xFFFFFFFFu);
    EXPECT_EQ(U8(kAudio), 0u);
    EXPECT_EQ(U32(kAudio + 4), 0xFFFFFFFFu);
    EXPECT_EQ(U8(kAudio + 376), 1u);
    EXPECT_EQ(U32(kAudio + 376 + 4), 1u);

    // The freed entries are the first to be claimed again.
    ASSERT_EQ(VLK4SequenceInfo::CreateSequence("again", index), 2);
    EXPECT_EQ(index, 0u);
    ASSERT_EQ(VLK4SequenceInfo::GetVideoTrackId(0, index), 2);
    EXPECT_EQ(index, 0u);
    // Sequence 0 has just claimed video entry 0 again; freeing the tracks of sequence 1 must leave
    // that claim alone and clear only entry 1.
    ASSERT_EQ(VLK4SequenceInfo::ReleaseVideoTracks(1), 2);
    EXPECT_EQ(U8(kVideo), 1u);
    EXPECT_EQ(U8(kVideo + 336), 0u);
    ASSERT_EQ(VLK4SequenceInfo::ReleaseAudioTracks(1), 2);
    EXPECT_EQ(U8(kAudio + 376), 0u);
    ASSERT_EQ(VLK4SequenceInfo::Close(), 2);
}

TEST_F(VLK4SequenceInfoTest, ReleasingAnotherSequencesTrackIsRefused)
{
    ASSERT_EQ(VLK4SequenceInfo::Open(), 2);
    unsigned index = 0;
    // Sequence 2 was never created here, yet it can claim tracks: only the range of its index
    // matters. Entries 0 to 3 of both kinds end up owned by it.
    for (unsigned claim = 0; claim < 4; claim++)
    {
        ASSERT_EQ(VLK4SequenceInfo::GetVideoTrackId(2, index), 2);
        ASSERT_EQ(VLK4SequenceInfo::GetAudioTrackId(2, index), 2);
    }
    const std::vector<uint8_t> before = Snapshot();
    EXPECT_EQ(VLK4SequenceInfo::ReleaseVideoTrackId(1, 3), -2);
    EXPECT_EQ(VLK4SequenceInfo::ReleaseAudioTrackId(1, 3), -2);
    EXPECT_EQ(VLK4SequenceInfo::ReleaseVideoTrackId(2, 4), -2); // free
    EXPECT_EQ(VLK4SequenceInfo::ReleaseVideoTrackId(2, 8), -11);
    EXPECT_EQ(VLK4SequenceInfo::ReleaseAudioTrackId(8, 0), -11);
    // Five refusals, for a wrong owner, a free entry and indexes out of range, must leave the
    // block untouched.
    EXPECT_EQ(Snapshot(), before);
    ASSERT_EQ(VLK4SequenceInfo::ReleaseVideoTrackId(2, 3), 2);
    EXPECT_EQ(U8(kVideo + 336 * 3), 0u);
    EXPECT_EQ(U32(kVideo + 336 * 3 + 4), 0xFFFFFFFFu);
    ASSERT_EQ(VLK4SequenceInfo::Close(), 2);
}

// What the two processes share besides the registry: a start flag and, per video entry, the number of
// claims holding it, which must never exceed one.
struct RaceBoard
{
    // These atomics sit in memory shared by two processes, so they must be lock-free to work
    // across the process boundary, as int atomics are on common platforms.
    std::atomic<int> ready;
    std::atomic<int> go;
    std::atomic<int> holders[8];
    // Counts entries found already held and also releases that were refused, since both mean that
    // a claim was not exclusive.
    std::atomic<int> doubleClaims;
};

constexpr int kRounds = 4000;

// Runs in both processes at once, each with its own sequence index. It claims and releases one
// video entry per round and returns the number of successful claims, or -1 if the registry hands
// out an index beyond the eight entries.
int Race(RaceBoard& board, unsigned sequence)
{
    board.ready.fetch_add(1);
    // Spins instead of sleeping, so that both racers start as close together as possible.
    while (board.go.load() == 0)
    {
    }
    int claims = 0;
    for (int round = 0; round < kRounds; round++)
    {
        unsigned track = 0;
        if (VLK4SequenceInfo::GetVideoTrackId(sequence, track) <= 0)
        {
            continue;
        }
        if (track >= 8)
        {
            return -1;
        }
        // fetch_add returns the value before the addition: 0 means this process is the sole
        // holder, and anything else means the other one holds the same entry now.
        if (board.holders[track].fetch_add(1) != 0)
        {
            board.doubleClaims.fetch_add(1);
        }
        claims++;
        // The mark must come off before the entry is released. In the other order the second
        // process could claim the freed entry, still see the old mark and report a double claim
        // that never happened.
        board.holders[track].fetch_sub(1);
        if (VLK4SequenceInfo::ReleaseVideoTrackId(sequence, track) <= 0)
        {
            board.doubleClaims.fetch_add(1);
        }
    }
    return claims;
}

TEST_F(VLK4SequenceInfoTest, AnotherProcessSeesTheEntriesAndNeverClaimsOneTwice)
{
    ASSERT_EQ(VLK4SequenceInfo::Open(), 2);
    unsigned mine = 0;
    ASSERT_EQ(VLK4SequenceInfo::CreateSequence("parent", mine), 2);
    VLK4SequencerData data{};
    // A recognisable value for the child to find, which proves that it sees data written before
    // the fork through its own mapping.
    data.runCount = 4242;
    ASSERT_EQ(VLK4SequenceInfo::PutSequenceData(mine, data), 2);
    // Four entries stay claimed, so the racers contend for the other four.
    unsigned track = 0;
    for (int claim = 0; claim < 4; claim++)
    {
        ASSERT_EQ(VLK4SequenceInfo::GetVideoTrackId(mine, track), 2);
    }

    // An anonymous shared mapping is inherited by the child as the same memory, so it has to be
    // made, and the board constructed in it, before the fork.
    void* shared =
        mmap(nullptr, sizeof(RaceBoard), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    RaceBoard* board = new (shared) RaceBoard{};

    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // The child lets go of the mapping it inherited and maps the block by name, as any process does.
        VLK4SequenceInfo::Close();
        // Each stage has its own exit code, so the parent's failure message tells how far the
        // child came: 10 for opening, 11 for reading the parent's entry, 12 for creating its own,
        // 13 for the race.
        int code = 0;
        static cSeqInfo seen;
        unsigned other = 0;
        if (VLK4SequenceInfo::Open() != 2 || VLK4SequenceInfo::GetSequenceInfo(seen) != 2)
        {
            code = 10;
        }
        else if (seen.sequences[0].inUse != 1 || std::strcmp(seen.sequences[0].name, "parent") != 0 ||
                 seen.sequences[0].data.runCount != 4242)
        {
            code = 11;
        }
        else if (VLK4SequenceInfo::CreateSequence("child", other) != 2 || other != 1)
        {
            code = 12;
        }
        else if (Race(*board, other) <= 0)
        {
            code = 13;
        }
        VLK4SequenceInfo::Close();
        // Leaves at once, without returning into the test framework. Otherwise the child would run
        // TearDown too, zeroing the block and dropping the file lock, which it shares with the
        // parent through the inherited descriptor.
        _exit(code);
    }
    // The child reports ready before it races; one that ended before is a failure, not a wait.
    int status = 0;
    while (board->ready.load() == 0)
    {
        // WNOHANG makes this a poll: it returns 0 while the child is still running, so an early
        // exit ends the loop instead of hanging it.
        if (waitpid(child, &status, WNOHANG) == child)
        {
            FAIL() << "the child ended before racing, exit " << WEXITSTATUS(status);
        }
    }
    board->go.store(1);
    const int claims = Race(*board, mine);
    // The child must be finished before the checks below, or an entry it still holds would look
    // like one left claimed.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_GT(claims, 0);
    EXPECT_EQ(board->doubleClaims.load(), 0);
    // What the child wrote, seen here.
    EXPECT_EQ(U8(8 + 136), 1u);
    // The child closed the registry without releasing its sequence, so the entry and its name
    // outlive the process that made them.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(mpRaw + 8 + 136 + 1)), "child");
    // The four entries held throughout are still the parent's, and the raced ones are all free again.
    for (unsigned entry = 0; entry < 8; entry++)
    {
        EXPECT_EQ(U8(kVideo + 336 * entry), entry < 4 ? 1u : 0u) << entry;
    }
    munmap(shared, sizeof(RaceBoard));
    ASSERT_EQ(VLK4SequenceInfo::Close(), 2);
}

} // namespace
