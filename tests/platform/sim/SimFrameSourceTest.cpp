/*
 * Checks how a frame source fills card memory and describes each frame to the host. Produce takes
 * a frame number, picks a buffer that is not held, writes the frame there and fills a SimFrame
 * with the addresses, lengths and fields to announce. Hold and Release mark the buffers the host
 * is still reading, and Produce fails when none is left. Audio goes to a separate ring below the
 * video buffers, at a place that follows from the frame number alone. The tests read card memory
 * back at the announced addresses and compare it with the picture, audio and ancillary generators.
 */
#include "platform/sim/SimFrameSource.h"

#include "platform/sim/SimAudio.h"
#include "platform/sim/SimCameraPicture.h"
#include "platform/sim/SimCanonAncillary.h"
#include "platform/sim/SimCardMemory.h"
#include "platform/sim/SimDeviceList.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace
{

// The host's slot capacities.
constexpr uint32_t kVideoCapacity = 35858592;
constexpr uint32_t kAudioCapacity = 1000000;
constexpr uint32_t kAncCapacity = 65536;

// at(0) throws when the text is malformed and yields no device, so a mistyped configuration fails
// the test at once.
SimDeviceConfig Config(const char* text)
{
    return SimDeviceList::Parse(text).at(0);
}

TEST(SimFrameSourceTest, OnlyTheCameraAndTheRecorderStream)
{
    // Starts as the other kind, so the check below fails if FindKind returns true without setting
    // it.
    SimFrameSource::Kind kind = SimFrameSource::Kind::Recorder;
    ASSERT_TRUE(SimFrameSource::FindKind("Pemto", kind));
    EXPECT_EQ(SimFrameSource::Kind::Camera, kind);
    ASSERT_TRUE(SimFrameSource::FindKind("ZefraQuad", kind));
    EXPECT_EQ(SimFrameSource::Kind::Recorder, kind);
    EXPECT_FALSE(SimFrameSource::FindKind("TrivakUltra", kind));
    EXPECT_FALSE(SimFrameSource::FindKind(nullptr, kind));
}

TEST(SimFrameSourceTest, FramesGoRoundTheBuffersThatCardMemoryHoldsWithinTheHostsSlots)
{
    // 16 MiB buffers from 16 MiB up to the end of the 1 GiB of card memory.
    EXPECT_EQ(63u, SimFrameSource::cBufferCount);
    for (const char* device : {"Pemto", "ZefraQuad"})
    {
        SCOPED_TRACE(device);
        const SimDeviceConfig config = Config(device);
        SimFrameSource::Kind kind = SimFrameSource::Kind::Camera;
        ASSERT_TRUE(SimFrameSource::FindKind(device, kind));
        SimCardMemory memory;
        SimFrameSource source(config, kind, memory);
        std::set<uint32_t> videoAddresses;
        std::set<uint32_t> ancAddresses;
        // Nothing is held here, so successive frames take successive buffers: frame n goes to
        // buffer n - 1, which lies at n x 16 MiB.
        for (uint32_t n = 1; n <= 5; n++)
        {
            SimFrame frame;
            ASSERT_TRUE(source.Produce(n, frame));
            EXPECT_EQ(n, frame.frameNumber);
            EXPECT_EQ(n - 1, frame.buffer);
            EXPECT_EQ(0x01000000u * n, frame.videoAddress);
            EXPECT_LE(frame.videoLength, kVideoCapacity);
            EXPECT_LE(frame.audioHeadLength + frame.audioTailLength, kAudioCapacity);
            EXPECT_LE(frame.ancLength, kAncCapacity);
            // Nothing a notice names overlaps anything else of the board's memory.
            EXPECT_LE(uint64_t{frame.audioHeadAddress} + frame.audioHeadLength,
                      SimFrameSource::cAudioBase + SimAudio::cRingBytes);
            EXPECT_LE(SimFrameSource::cAudioBase + uint64_t{SimAudio::cRingBytes},
                      SimFrameSource::cVideoBase);
            EXPECT_LE(uint64_t{frame.videoAddress} + frame.videoLength, frame.ancAddress);
            // Counts the host's full ancillary slot, not the announced length, which is zero for
            // the camera and would prove little.
            EXPECT_LE(uint64_t{frame.ancAddress} + kAncCapacity, frame.videoAddress + 0x01000000u);
            EXPECT_LE(uint64_t{frame.ancAddress} + kAncCapacity, SimCardMemory::cSize);
            videoAddresses.insert(frame.videoAddress);
            ancAddresses.insert(frame.ancAddress);
        }
        EXPECT_EQ(5u, videoAddresses.size());
        EXPECT_EQ(5u, ancAddresses.size());
        // The last buffer, 62, starts at 63 x 16 MiB and ends exactly at 1 GiB.
        EXPECT_EQ(0x3F000000u, SimFrameSource::BufferVideoAddress(62));
    }
}

TEST(SimFrameSourceTest, AHeldBufferIsNeverWrittenAndAFrameThatFindsAllHeldIsNotMade)
{
    SimCardMemory memory;
    SimFrameSource source(Config("Pemto"), SimFrameSource::Kind::Camera, memory);
    SimFrame frame;
    ASSERT_TRUE(source.Produce(1, frame));
    ASSERT_EQ(0u, frame.buffer);
    // The host was told of frame 1 and is slow to move it; buffers 1 to 61 are held as well.
    for (uint32_t buffer = 0; buffer < 62; buffer++)
    {
        source.Hold(buffer);
    }
    ASSERT_TRUE(source.Produce(2, frame));
    EXPECT_EQ(62u, frame.buffer);
    source.Hold(62);
    // A refused frame is lost, not queued: the next call asks for frame 4 and gets the buffer that
    // was just released.
    EXPECT_FALSE(source.Produce(3, frame)) << "every buffer is held";
    source.Release(5);
    ASSERT_TRUE(source.Produce(4, frame));
    EXPECT_EQ(5u, frame.buffer);
    EXPECT_EQ(SimFrameSource::BufferVideoAddress(5), frame.videoAddress);

    // Buffer 0 still holds frame 1 whole: its bar at columns 16 to 79 of every row.
    std::vector<uint8_t> picture(SimCameraPicture::cFrameBytes);
    ASSERT_TRUE(memory.Read(SimFrameSource::BufferVideoAddress(0), picture.data(), picture.size()));
    // Counts the differences so that a damaged picture gives one failure and not one for each
    // sample.
    size_t mismatches = 0;
    for (unsigned y = 0; y < SimCameraPicture::cHeight; y += 7)
    {
        for (unsigned x = 0; x < SimCameraPicture::cWidth; x += 2)
        {
            const uint8_t* at = &picture[size_t{y} * SimCameraPicture::cRowBytes + x / 2 * 3];
            // Two 12-bit samples share three bytes, lowest byte first, with the even column in the
            // low half. Bytes 0x34, 0x12, 0xAB make 0xAB1234: sample 0x234, then 0xAB1.
            const uint32_t pair = at[0] | at[1] << 8 | at[2] << 16;
            mismatches += (pair & 0xFFF) != SimCameraPicture::Sample(1, x, y) ? 1 : 0;
            mismatches += (pair >> 12) != SimCameraPicture::Sample(1, x + 1, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(0u, mismatches);
}

TEST(SimFrameSourceTest, PreparedBuffersAlreadyHoldTheFirstFrames)
{
    SimCardMemory memory;
    SimFrameSource source(Config("Pemto"), SimFrameSource::Kind::Camera, memory);
    // No Produce call follows, so whatever is read below was written by Prepare.
    ASSERT_TRUE(source.Prepare());
    for (uint32_t n = 1; n <= 4; n++)
    {
        SCOPED_TRACE(n);
        // Row 7 around the frame's bar (16 n to 16 n + 63), two samples in three bytes.
        std::vector<uint8_t> row(SimCameraPicture::cRowBytes);
        ASSERT_TRUE(memory.Read(SimFrameSource::VideoAddress(n) + 7 * row.size(), row.data(), row.size()));
        // Frame 4 has its bar at columns 64 to 127, so 160 columns take in the bars of all four
        // frames with some background.
        for (unsigned x = 0; x < 160; x += 2)
        {
            const uint32_t pair = row[x / 2 * 3] | row[x / 2 * 3 + 1] << 8 | row[x / 2 * 3 + 2] << 16;
            EXPECT_EQ(SimCameraPicture::Sample(n, x, 7), pair & 0xFFF) << x;
            EXPECT_EQ(SimCameraPicture::Sample(n, x + 1, 7), pair >> 12) << x;
        }
    }
    uint8_t sample[4] = {};
    // A sample frame is 16 channels x 4 bytes = 64 bytes, so this is sample 100 of channel 1,
    // stored lowest byte first.
    ASSERT_TRUE(memory.Read(SimFrameSource::cAudioBase + 100 * 64 + 4, sample, sizeof(sample)));
    EXPECT_EQ(static_cast<uint32_t>(SimAudio::Sample(1, 100)),
              sample[0] | sample[1] << 8 | sample[2] << 16 | static_cast<uint32_t>(sample[3]) << 24);
}

TEST(SimFrameSourceTest, TheCameraAnnouncesItsOwnTimeCodeAndNoAncillaryData)
{
    SimCardMemory memory;
    SimFrameSource source(Config("Pemto:rate=29.97:clip=B002C003"), SimFrameSource::Kind::Camera, memory);
    SimFrame frame;
    ASSERT_TRUE(source.Produce(1, frame));
    EXPECT_TRUE(frame.cameraFields);
    EXPECT_EQ(13271040u, frame.videoLength);
    EXPECT_EQ(0u, frame.ancLength);
    EXPECT_EQ(82u, frame.videoFormat);
    EXPECT_EQ("B002C003", frame.clipName);
    // Time code starts at one hour, held in the top byte; the frame count is in the lowest byte,
    // as the next frame shows.
    EXPECT_EQ(0x01000000u, frame.timeCode);
    EXPECT_TRUE(frame.dropFrame);
    EXPECT_EQ(cSimTransportIdle, frame.transportState);
    ASSERT_TRUE(source.Produce(2, frame));
    EXPECT_EQ(0x01000001u, frame.timeCode);
    EXPECT_FALSE(frame.clipStarts);
}

TEST(SimFrameSourceTest, TheRecorderWritesItsCamerasAncillaryData)
{
    SimCardMemory memory;
    SimFrameSource source(Config("ZefraQuad:rate=25"), SimFrameSource::Kind::Recorder, memory);
    SimFrame frame;
    // Frame 26 can be asked for first, without the 25 before it. It comes 25 / 25 = 1 second after
    // frame 1, which gives the time code 1 hour, 0 minutes, 1 second, frame 0 expected below.
    ASSERT_TRUE(source.Produce(26, frame));
    EXPECT_FALSE(frame.cameraFields);
    EXPECT_EQ(11212344u, frame.videoLength);
    EXPECT_EQ(81u, frame.videoFormat);
    // The configuration names no clip, so the source supplies its default name.
    EXPECT_EQ(SimFrameSource::cDefaultClipName, frame.clipName);
    const std::vector<uint8_t> expected = SimCanonAncillary::Frame(SimTimeCode::Fields{1, 0, 1, 0}, false);
    ASSERT_EQ(expected.size(), frame.ancLength);
    std::vector<uint8_t> anc(frame.ancLength);
    ASSERT_TRUE(memory.Read(frame.ancAddress, anc.data(), anc.size()));
    EXPECT_EQ(expected, anc);
}

TEST(SimFrameSourceTest, AudioFollowsTheCadenceAndWrapsRoundTheRing)
{
    SimCardMemory memory;
    SimFrameSource source(Config("Pemto"), SimFrameSource::Kind::Camera, memory);
    // At 23.98, 2002 sample frames a frame: frame 24 runs from 46,046 to 48,048 and wraps after 1,954.
    uint64_t wrapped = 0;
    for (uint32_t n = 1; n <= 25; n++)
    {
        SimFrame frame;
        ASSERT_TRUE(source.Produce(n, frame));
        EXPECT_EQ(2002u * 64, frame.audioHeadLength + frame.audioTailLength) << n;
        // The tail address is the start of the ring even for frames that do not wrap; only the
        // tail length says whether there is a second piece.
        EXPECT_EQ(SimFrameSource::cAudioBase, frame.audioTailAddress);
        if (frame.audioTailLength != 0)
        {
            wrapped++;
            EXPECT_EQ(24u, n);
            // Frame 24 follows 23 x 2002 = 46046 sample frames. The ring holds 48000, so 1954 fit
            // before its end and the other 48 go to its start, where frame 25 then carries on.
            EXPECT_EQ(SimFrameSource::cAudioBase + 46046u * 64, frame.audioHeadAddress);
            EXPECT_EQ(1954u * 64, frame.audioHeadLength);
            EXPECT_EQ(48u * 64, frame.audioTailLength);
        }
        if (n == 25)
        {
            EXPECT_EQ(SimFrameSource::cAudioBase + 48u * 64, frame.audioHeadAddress);
        }
    }
    EXPECT_EQ(1u, wrapped);

    // The samples at the announced places are those of the frame's stretch of the continuous audio.
    SimFrame frame;
    ASSERT_TRUE(source.Produce(26, frame));
    // The sample index keeps counting across the wrap: frame 26 begins at 50050, though it lies at
    // place 2050 of the ring. Taking the index from the place in the ring would give the wrong
    // samples.
    const uint64_t first = uint64_t{25} * 2002;
    std::vector<uint8_t> head(frame.audioHeadLength);
    ASSERT_TRUE(memory.Read(frame.audioHeadAddress, head.data(), head.size()));
    // Looks at the first, second and last sample frame of the 2002, on the first, a middle and the
    // last channel.
    for (uint32_t i : {0u, 1u, 2001u})
    {
        for (unsigned channel : {0u, 7u, 15u})
        {
            const uint8_t* at = &head[i * 64 + channel * 4];
            const uint32_t sample = at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24;
            EXPECT_EQ(static_cast<uint32_t>(SimAudio::Sample(channel, first + i)), sample);
        }
    }
}

TEST(SimFrameSourceTest, TheTransportScriptRunsFromStartToStopSeconds)
{
    SimCardMemory memory;
    SimFrameSource camera(Config("Pemto:rate=25:record=1-2"), SimFrameSource::Kind::Camera, memory);
    // Frame n is (n - 1) / 25 seconds after the first.
    EXPECT_FALSE(camera.Recording(0));
    EXPECT_FALSE(camera.Recording(25));
    // The start belongs to the recording and the stop does not: frame 26 is at 1.0 seconds and
    // records, frame 50 is at 1.96, and frame 51 at 2.0 no longer does.
    EXPECT_TRUE(camera.Recording(26));
    EXPECT_TRUE(camera.Recording(50));
    EXPECT_FALSE(camera.Recording(51));
    SimFrameSource idle(Config("Pemto:rate=25"), SimFrameSource::Kind::Camera, memory);
    EXPECT_FALSE(idle.Recording(30));
    SimFrameSource fromTheStart(Config("Pemto:rate=24:record=0-0.5"), SimFrameSource::Kind::Camera, memory);
    EXPECT_TRUE(fromTheStart.Recording(1));
    EXPECT_TRUE(fromTheStart.Recording(12));
    // Frame 13 is at 12 / 24 = 0.5 seconds, the stop itself.
    EXPECT_FALSE(fromTheStart.Recording(13));
}

TEST(SimFrameSourceTest, TheRecorderStartsAndEndsItsClipOnce)
{
    SimCardMemory memory;
    SimFrameSource recorder(Config("ZefraQuad:rate=25:record=0.2-0.4"), SimFrameSource::Kind::Recorder,
                            memory);
    std::vector<uint32_t> starts;
    std::vector<uint32_t> ends;
    // The frames are made in order and run on past the stop, so a start or end flag that stayed
    // set would show up as extra entries.
    for (uint32_t n = 1; n <= 15; n++)
    {
        SimFrame frame;
        ASSERT_TRUE(recorder.Produce(n, frame));
        if (frame.clipStarts)
        {
            starts.push_back(n);
        }
        if (frame.clipEnds)
        {
            ends.push_back(n);
        }
    }
    // 0.2 x 25 = 5 periods makes frame 6 the first one recorded. 0.4 x 25 = 10 periods makes frame
    // 11 the first one after it, and that frame carries the end flag.
    EXPECT_EQ(std::vector<uint32_t>{6}, starts);
    EXPECT_EQ(std::vector<uint32_t>{11}, ends);
}

TEST(SimFrameSourceTest, ALongClipNameIsCutWithoutSplittingACharacter)
{
    SimCardMemory memory;
    // The clip is set directly because Parse leaves out an entry whose clip name is longer than 32
    // bytes; the source has its own limit, and it cuts instead of refusing.
    SimDeviceConfig config = Config("Pemto");
    config.clip = std::string(31, 'A') + "\xC3\xA9" + "B"; // the 32nd byte starts a two-byte character
    EXPECT_EQ(std::string(31, 'A'), SimFrameSource(config, SimFrameSource::Kind::Camera, memory).ClipName());
    // Here the two-byte character takes bytes 31 and 32 and is kept whole, and only the "B" is
    // cut.
    config.clip = std::string(30, 'A') + "\xC3\xA9" + "B";
    EXPECT_EQ(std::string(30, 'A') + "\xC3\xA9",
              SimFrameSource(config, SimFrameSource::Kind::Camera, memory).ClipName());
    // Exactly 32 bytes pass unchanged.
    config.clip = std::string(32, 'A');
    EXPECT_EQ(config.clip, SimFrameSource(config, SimFrameSource::Kind::Camera, memory).ClipName());
}

} // namespace
