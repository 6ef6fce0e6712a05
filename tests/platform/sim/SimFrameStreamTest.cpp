// The device's processor streaming frames to a host that plays its part on the mailbox.

#include "platform/sim/SimAudio.h"
#include "platform/sim/SimCameraPicture.h"
#include "platform/sim/SimDeviceList.h"
#include "platform/sim/SimDeviceProcessor.h"
#include "platform/sim/SimFrameSource.h"
#include "platform/sim/SimPCIFunction.h"
#include "tests/platform/sim/SimMailboxHost.h"
#include "tests/platform/sim/SimWireReader.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{

typedef std::map<uint32_t, SimWireReader::Field> Fields;

constexpr uint32_t kNewFrame = 103;
constexpr uint32_t kStartClip = 101;
constexpr uint32_t kEndClip = 102;

SimDeviceConfig Config(const char* text)
{
    return SimDeviceList::Parse(text).at(0);
}

// The kind of message (its extension number) and its fields; 0 when the bytes are not one message.
uint32_t Decode(const std::string& bytes, Fields& fields)
{
    Fields outer;
    if (!SimWireReader::Parse(bytes, outer) || outer.size() != 1 || outer.begin()->second.wireType != 2 ||
        !SimWireReader::Parse(outer.begin()->second.bytes, fields))
    {
        return 0;
    }
    return outer.begin()->first;
}

class SimFrameStreamTest : public ::testing::Test
{
protected:
    void Start(const char* config)
    {
        mBoard = std::make_unique<SimPCIFunction>(Config(config), true);
        mHost = std::make_unique<SimMailboxHost>(*mBoard);
        mProcessor = mBoard->Processor();
        ASSERT_NE(nullptr, mProcessor);
    }

    // One frame period; the notice or clip message that the host then reads.
    uint32_t StepAndRead(Fields& fields)
    {
        mBoard->StepFrame();
        return ReadNext(fields);
    }

    uint32_t ReadNext(Fields& fields)
    {
        std::string bytes;
        uint32_t status = 0;
        if (!mHost->Read(bytes, &status))
        {
            return 0;
        }
        // Sender 2 (the processor), protocol 3, and the whole message in the window.
        EXPECT_EQ(0x0203u, status >> 16);
        EXPECT_LE(bytes.size(), SimDeviceProcessor::kPayloadBytes);
        return Decode(bytes, fields);
    }

    std::unique_ptr<SimPCIFunction> mBoard;
    std::unique_ptr<SimMailboxHost> mHost;
    SimDeviceProcessor* mProcessor = nullptr;
};

TEST_F(SimFrameStreamTest, NothingStreamsBeforeTheHostIntroducesItself)
{
    Start("Pemto");
    mBoard->StepFrame();
    mBoard->StepFrame();
    EXPECT_FALSE(mProcessor->Streaming());
    EXPECT_EQ(0u, mProcessor->FramesProduced());
    EXPECT_FALSE(mHost->Full());
    // Another message of the host does not count as its introduction.
    mHost->Send(5, "hello");
    ASSERT_TRUE(mProcessor->WaitForReceived(1, 5000));
    mBoard->StepFrame();
    EXPECT_EQ(0u, mProcessor->FramesProduced());

    ASSERT_TRUE(mHost->Connect());
    EXPECT_TRUE(mProcessor->Streaming());
    Fields fields;
    ASSERT_EQ(kNewFrame, StepAndRead(fields));
    EXPECT_EQ(1u, fields[4].value);
    EXPECT_EQ(1u, mProcessor->FramesProduced());
}

TEST_F(SimFrameStreamTest, TheCamerasNoticeCarriesEveryFieldTheHostReads)
{
    struct Case
    {
        const char* config;
        uint32_t videoFormat;
        uint32_t audioBytes;
        bool dropFrame;
    };
    const Case cases[] = {
        {"Pemto:clip=B002C007", 79, 2002 * 64, false},
        {"Pemto:rate=24:clip=B002C007", 80, 2000 * 64, false},
        {"Pemto:rate=25:clip=B002C007", 81, 1920 * 64, false},
        {"Pemto:rate=29.97:clip=B002C007", 82, 1602 * 64, true},
        {"Pemto:rate=30:clip=B002C007", 83, 1600 * 64, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.config);
        Start(c.config);
        ASSERT_TRUE(mHost->Connect());
        Fields fields;
        ASSERT_EQ(kNewFrame, StepAndRead(fields));
        const std::map<uint32_t, uint64_t> expected = {
            {1, 1},
            {4, 1},
            {5, c.videoFormat},
            {12, SimFrameSource::cVideoBase},
            {13, 13271040},
            {14, SimFrameSource::cAncBase},
            {15, 0},
            {18, SimFrameSource::cAudioBase},
            {19, c.audioBytes},
            {20, SimFrameSource::cAudioBase},
            {21, 0},
            {23, 0x01000000},
            {24, 0},
            {25, c.dropFrame ? 1u : 0u},
        };
        for (const auto& [number, value] : expected)
        {
            ASSERT_EQ(1u, fields.count(number)) << number;
            EXPECT_EQ(value, fields[number].value) << number;
        }
        EXPECT_EQ("B002C007", fields[2].bytes);
        EXPECT_EQ(expected.size() + 1, fields.size());
    }
}

TEST_F(SimFrameStreamTest, TheRecordersNoticeNamesItsCanonFrameAndAncillaryData)
{
    Start("ZefraQuad:rate=24");
    ASSERT_TRUE(mHost->Connect());
    Fields fields;
    ASSERT_EQ(kNewFrame, StepAndRead(fields));
    EXPECT_EQ(1u, fields[4].value);
    EXPECT_EQ(80u, fields[5].value);
    EXPECT_EQ("A001C001", fields[2].bytes);
    EXPECT_EQ(11212344u, fields[13].value);
    EXPECT_EQ(SimFrameSource::cAncBase, fields[14].value);
    EXPECT_GT(fields[15].value, 0u);
    EXPECT_LE(fields[15].value, 65536u);
    EXPECT_EQ(2000u * 64, fields[19].value);
    EXPECT_EQ(0u, fields.count(23));
    EXPECT_EQ(0u, fields.count(24));
    EXPECT_EQ(0u, fields.count(25));
    // The ancillary data begin with the camera's first packet: marker, line 5, DID and SDID 0x54.
    uint8_t header[5] = {};
    ASSERT_TRUE(mBoard->CardMemory().Read(fields[14].value, header, sizeof(header)));
    EXPECT_EQ(0xFF, header[0]);
    EXPECT_EQ(5, header[2]);
    EXPECT_EQ(0x54, header[3]);
    EXPECT_EQ(0x54, header[4]);
}

TEST_F(SimFrameStreamTest, AFrameIsDroppedWhileTheHostLeavesItsWindowFull)
{
    Start("Pemto:rate=25");
    ASSERT_TRUE(mHost->Connect());
    Fields fields;
    ASSERT_EQ(kNewFrame, StepAndRead(fields));
    EXPECT_EQ(1u, fields[4].value);
    EXPECT_EQ(1u, fields[1].value);

    // Frame 2 is posted; the host does not take it before frame 3, which the device drops.
    mBoard->StepFrame();
    ASSERT_FALSE(mProcessor->WaitForHostIdle(20));
    mBoard->StepFrame();
    EXPECT_EQ(3u, mProcessor->FramesProduced());
    EXPECT_EQ(1u, mProcessor->FramesDropped());
    ASSERT_EQ(kNewFrame, ReadNext(fields));
    EXPECT_EQ(2u, fields[4].value);
    ASSERT_TRUE(mProcessor->WaitForHostIdle(5000));
    EXPECT_EQ(0u, mProcessor->Pending());

    // The next notice's frame number jumps; its sequence number does not, as no notice went out.
    ASSERT_EQ(kNewFrame, StepAndRead(fields));
    EXPECT_EQ(4u, fields[4].value);
    EXPECT_EQ(3u, fields[1].value);
    // Frame 4 shows the picture of frame 4 and the audio that follows frame 3's.
    EXPECT_EQ(SimFrameSource::VideoAddress(4), fields[12].value);
    EXPECT_EQ(SimFrameSource::cAudioBase + 3u * 1920 * 64, fields[18].value);
}

TEST_F(SimFrameStreamTest, AnswersAreQueuedNeverDroppedAndTheirFrameIs)
{
    Start("Pemto");
    ASSERT_TRUE(mHost->Connect());
    Fields fields;
    ASSERT_EQ(kNewFrame, StepAndRead(fields));
    // The host asks again; the answer waits in the window when the next frame comes.
    mHost->SendSystemInfoRequest(2);
    ASSERT_TRUE(mProcessor->WaitForReceived(2, 5000));
    mBoard->StepFrame();
    EXPECT_EQ(1u, mProcessor->FramesDropped());
    ASSERT_EQ(105u, ReadNext(fields));
    EXPECT_EQ(2u, fields[1].value);
    ASSERT_EQ(kNewFrame, StepAndRead(fields));
    EXPECT_EQ(3u, fields[4].value);
}

TEST_F(SimFrameStreamTest, AudioWrapsIntoAHeadAndATailAndKeepsThe2997Cadence)
{
    Start("Pemto:rate=29.97");
    ASSERT_TRUE(mHost->Connect());
    const uint32_t cadence[5] = {1602, 1601, 1602, 1601, 1602};
    uint64_t next = 0; // index of the next sample frame
    bool wrapped = false;
    for (uint32_t n = 1; n <= 31; n++)
    {
        SCOPED_TRACE(n);
        Fields fields;
        ASSERT_EQ(kNewFrame, StepAndRead(fields));
        const uint64_t head = fields[19].value;
        const uint64_t tail = fields[21].value;
        EXPECT_EQ(cadence[(n - 1) % 5] * 64u, head + tail);
        EXPECT_EQ(SimFrameSource::cAudioBase + next % SimAudio::cRingSampleFrames * 64, fields[18].value);
        if (tail != 0)
        {
            // The head runs to the end of the ring, the tail from its start.
            wrapped = true;
            EXPECT_EQ(30u, n);
            EXPECT_EQ(SimFrameSource::cAudioBase + uint64_t{SimAudio::cRingBytes}, fields[18].value + head);
            EXPECT_EQ(SimFrameSource::cAudioBase, fields[20].value);
            EXPECT_EQ(1554u * 64, head);
            // The first sample of the tail continues the frame's audio.
            uint8_t sample[4] = {};
            ASSERT_TRUE(mBoard->CardMemory().Read(fields[20].value + 4 * 3, sample, sizeof(sample)));
            EXPECT_EQ(static_cast<uint32_t>(SimAudio::Sample(3, next + 1554)),
                      sample[0] | sample[1] << 8 | sample[2] << 16 | static_cast<uint32_t>(sample[3]) << 24);
        }
        next += (head + tail) / 64;
    }
    EXPECT_TRUE(wrapped);
}

TEST_F(SimFrameStreamTest, TheCamerasTransportFollowsItsScriptOnTheManualClock)
{
    Start("Pemto:rate=25:record=1-1.5");
    ASSERT_TRUE(mHost->Connect());
    std::vector<uint32_t> recording;
    for (uint32_t n = 1; n <= 40; n++)
    {
        Fields fields;
        ASSERT_EQ(kNewFrame, StepAndRead(fields));
        ASSERT_EQ(n, fields[4].value);
        if (fields[24].value == 1)
        {
            recording.push_back(n);
        }
        else
        {
            EXPECT_EQ(0u, fields[24].value);
        }
    }
    // One second after frame 1 is frame 26 (1.00 s); frame 39 (1.52 s) is past the stop.
    ASSERT_EQ(13u, recording.size());
    EXPECT_EQ(26u, recording.front());
    EXPECT_EQ(38u, recording.back());
}

TEST_F(SimFrameStreamTest, TheRecorderAnnouncesItsClipStartAndEnd)
{
    Start("ZefraQuad:rate=25:record=0.2-0.4:clip=A002C005");
    ASSERT_TRUE(mHost->Connect());
    std::vector<std::pair<uint32_t, uint64_t>> messages; // kind and frame number or sequence number
    Fields fields;
    for (uint32_t n = 1; n <= 12; n++)
    {
        mBoard->StepFrame();
        // Everything of this frame: its clip message first, then its notice.
        for (;;)
        {
            const uint32_t kind = ReadNext(fields);
            ASSERT_NE(0u, kind);
            messages.emplace_back(kind, kind == kNewFrame ? fields[4].value : fields[1].value);
            if (kind != kNewFrame)
            {
                EXPECT_EQ("A002C005", fields[2].bytes);
                EXPECT_EQ(2u, fields.size());
                continue;
            }
            break;
        }
    }
    ASSERT_EQ(14u, messages.size());
    EXPECT_EQ(std::make_pair(kNewFrame, uint64_t{5}), messages[4]);
    EXPECT_EQ(std::make_pair(kStartClip, uint64_t{6}), messages[5]);
    EXPECT_EQ(std::make_pair(kNewFrame, uint64_t{6}), messages[6]);
    EXPECT_EQ(std::make_pair(kEndClip, uint64_t{12}), messages[11]);
    EXPECT_EQ(std::make_pair(kNewFrame, uint64_t{11}), messages[12]);
}

TEST_F(SimFrameStreamTest, AClipStartIsDeliveredEvenWhenItsFramesNoticeIsDropped)
{
    Start("ZefraQuad:rate=25:record=0.04-1");
    ASSERT_TRUE(mHost->Connect());
    mBoard->StepFrame(); // frame 1's notice waits for the host
    mBoard->StepFrame(); // frame 2 starts the clip
    EXPECT_EQ(1u, mProcessor->FramesDropped());
    Fields fields;
    ASSERT_EQ(kNewFrame, ReadNext(fields));
    EXPECT_EQ(1u, fields[4].value);
    ASSERT_EQ(kStartClip, ReadNext(fields));
    ASSERT_EQ(kNewFrame, StepAndRead(fields));
    EXPECT_EQ(3u, fields[4].value);
}

TEST_F(SimFrameStreamTest, CardMemoryHoldsTheAnnouncedPicture)
{
    Start("Pemto");
    ASSERT_TRUE(mHost->Connect());
    Fields fields;
    for (uint32_t n = 1; n <= 6; n++)
    {
        ASSERT_EQ(kNewFrame, StepAndRead(fields));
    }
    // Frame 6 went into the buffer that frame 2 had: compare rows across the bar of both frames and a few
    // others, sample by sample.
    ASSERT_EQ(6u, fields[4].value);
    std::vector<uint8_t> row(SimCameraPicture::cRowBytes);
    for (unsigned y : {0u, 1u, 1439u, 1440u, 2000u, 2159u})
    {
        ASSERT_TRUE(
            mBoard->CardMemory().Read(fields[12].value + uint64_t{y} * row.size(), row.data(), row.size()));
        for (unsigned x = 0; x < SimCameraPicture::cWidth; x += 2)
        {
            // Two samples in three bytes.
            const uint8_t* at = &row[x / 2 * 3];
            const uint32_t pair = at[0] | at[1] << 8 | at[2] << 16;
            ASSERT_EQ(SimCameraPicture::Sample(6, x, y), pair & 0xFFF) << x << "," << y;
            ASSERT_EQ(SimCameraPicture::Sample(6, x + 1, y), pair >> 12) << x + 1 << "," << y;
        }
    }
}

TEST_F(SimFrameStreamTest, AnUnpluggedBoardMakesNoMoreFrames)
{
    Start("Pemto");
    ASSERT_TRUE(mHost->Connect());
    Fields fields;
    ASSERT_EQ(kNewFrame, StepAndRead(fields));
    mBoard->Unplug();
    mBoard->StepFrame();
    EXPECT_FALSE(mProcessor->ProduceFrame());
    EXPECT_EQ(1u, mProcessor->FramesProduced());
}

TEST_F(SimFrameStreamTest, BoardsThatDoNotStreamMakeNoFrames)
{
    SimPCIFunction card(Config("TrivakUltra"), true);
    EXPECT_EQ(nullptr, card.Frames());
    Start("Pemto");
    ASSERT_NE(nullptr, mBoard->Frames());
    EXPECT_EQ(SimFrameSource::Kind::Camera, mBoard->Frames()->FrameKind());
}

TEST(SimFrameStreamRealTimeTest, TheFrameThreadStreamsUntilTheBoardIsDestroyed)
{
    auto board = std::make_unique<SimPCIFunction>(Config("Pemto:rate=30"), false);
    SimMailboxHost host(*board);
    // On a real-time clock only the frame thread makes frames.
    EXPECT_FALSE(board->Processor()->ProduceFrame());
    ASSERT_TRUE(host.Connect());
    uint64_t last = 0;
    for (int i = 0; i < 3; i++)
    {
        std::string bytes;
        ASSERT_TRUE(host.Read(bytes));
        Fields fields;
        ASSERT_EQ(kNewFrame, Decode(bytes, fields));
        EXPECT_GT(fields[4].value, last);
        last = fields[4].value;
    }
    EXPECT_GE(board->Processor()->FramesProduced(), last);
    // Destroyed while streaming: both threads end.
    board.reset();
}

} // namespace
