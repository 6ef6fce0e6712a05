// DMA over the network, end to end: the program's network message and TCP transport, the loopback peer's
// device service, and on the far side the real driver of a simulated board, whose DMA module builds the
// descriptor chains that the board's engines walk between the message's data block and card memory.
// Every byte is checked against the board's card memory itself.

#include "ekvstuff/system/EKVDebug.h"
#include "platform/sim/SimCardMemory.h"
#include "platform/sim/SimDmaEngine.h"
#include "platform/sim/SimPCIFunction.h"
#include "tests/ekvstuff/EKVTestPattern.h"
#include "tests/platform/iokit/kernel/HeldKernelClock.h"
#include "tests/vlk4/common/VLK4DebugLogWatch.h"
#include "tests/vlk4/device/VLK4DmaEngineListing.h"
#include "tests/vlk4/device/network/VLK4NetworkTestPeer.h"
#include "tests/vlk4/device/network/VLK4RemoteSimulatedBoard.h"
#include "vlk4/device/VLK4DeviceControl.h"
#include "vlk4/device/VLK4DeviceType.h"
#include "vlk4/device/network/VLK4AccessMessageHeader.h"
#include "vlk4/device/network/VLK4NetworkIO.h"
#include "vlk4/device/network/VLK4NetworkMessage.h"
#include "vlk4/widgets/VLK4DmaIO.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace
{

// The boards' first engine of each direction: the first bank reads host memory, the second writes it.
constexpr unsigned kToCard = 0;
constexpr unsigned kFromCard = 4;
constexpr unsigned kEngines = 8;
constexpr uint64_t kCardSpace = SimCardMemory::cSize;
constexpr uint64_t kMaxTransfer = 0x4000000;
constexpr uint64_t kMiB = 1024 * 1024;
constexpr uint64_t kPiece = 4 * kMiB;
constexpr uint64_t kLargestSingle = 8 * kMiB - 184;
constexpr uint8_t kGuard = 0xEE;

bool All(const std::vector<uint8_t>& bytes, size_t from, size_t to, uint8_t value)
{
    return std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                       bytes.begin() + static_cast<std::ptrdiff_t>(to),
                       [value](uint8_t b) { return b == value; });
}

// A board as the simulator names it, and the device type its host's discovery answer gives it.
struct Board
{
    const char* name;
    uint32_t deviceType;
};

std::ostream& operator<<(std::ostream& out, const Board& board)
{
    return out << board.name;
}

class VLK4NetworkDmaRoadTest : public ::testing::TestWithParam<Board>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mBoard.Opened()) << "the simulated board's driver could not be opened";
        ASSERT_TRUE(mPeer.Started()) << "the loopback peer could not bind its sockets";
        ASSERT_EQ(2, mIO.Initialize(mPeer.DeviceInfo(0, 0, GetParam().deviceType)));
        ASSERT_EQ(2, mIO.Open());
        ASSERT_EQ(2, mMessage.Initialize(&mIO));
    }

    EKVStatus ToCard(const void* host, uint64_t card, uint64_t bytes, unsigned engine = kToCard)
    {
        return mMessage.DmaTransfer(0, engine, const_cast<void*>(host), card, bytes, 0, 0,
                                    static_cast<unsigned int>(bytes), 1, false, true);
    }

    EKVStatus FromCard(void* host, uint64_t card, uint64_t bytes, unsigned engine = kFromCard)
    {
        return mMessage.DmaTransfer(0, engine, host, card, bytes, 0, 0, static_cast<unsigned int>(bytes), 1,
                                    false, false);
    }

    SimCardMemory& Card() { return mBoard.Device().CardMemory(); }

    std::vector<uint8_t> OnCard(uint64_t card, size_t bytes)
    {
        std::vector<uint8_t> content(bytes);
        EXPECT_TRUE(Card().Read(card, content.data(), bytes));
        return content;
    }

    uint64_t Chains(unsigned engine) { return mBoard.Device().DmaEngine(engine).ChainsStarted(); }

    uint64_t AllChains()
    {
        uint64_t chains = 0;
        for (unsigned engine = 0; engine < mBoard.Device().DmaEngineCount(); engine++)
        {
            chains += Chains(engine);
        }
        return chains;
    }

    std::vector<VLK4NetworkTestPeer::Request> DmaRequests()
    {
        std::vector<VLK4NetworkTestPeer::Request> found;
        for (const auto& request : mPeer.Requests())
        {
            if (request.access.accessKind == cVLK4AccessKindDma)
            {
                found.push_back(request);
            }
        }
        return found;
    }

    // Declared in this order so that the connection goes first, then the board, and the clock last. The
    // driver's 75 ms wait for an engine runs on the held clock, so a busy machine cannot fail a transfer
    // the simulated engine finishes.
    HeldKernelClock mClock;
    VLK4RemoteSimulatedBoard mBoard{GetParam().name};
    VLK4NetworkTestPeer mPeer{{{"127.0.0.1", {{1, 1, "board on loopback"}}}}, &mBoard.Driver()};
    VLK4NetworkIO mIO;
    VLK4NetworkMessage mMessage;
};

TEST_P(VLK4NetworkDmaRoadTest, TheBoardsEnginesAreListedOverTheNetwork)
{
    ASSERT_NO_FATAL_FAILURE(
        VLK4DmaEngineListing::ExpectListed(mMessage, kEngines, 4, kCardSpace, kMaxTransfer));
    EXPECT_TRUE(mIO.IsOpen());
}

TEST_P(VLK4NetworkDmaRoadTest, BytesMoveExactlyInBothDirections)
{
    struct Span
    {
        uint64_t card;
        size_t bytes;
    };
    // One word, a span that starts off a page and ends off another, spans that need one descriptor and
    // one more, one that crosses the card memory's chunks, a few MiB, and the very end of the card.
    const Span spans[] = {
        {0, 4},
        {4093, 4100},
        {0x10000, 61440},
        {0x3FFFC, 61444},
        {SimCardMemory::cChunkSize - 2048, 4096},
        {0x1FFF01, 3 * kMiB + 16},
        {kCardSpace - 8192, 8192},
    };
    constexpr size_t kEdge = 16;
    uint32_t seed = 1;
    for (const Span& span : spans)
    {
        // The card around the span holds guard bytes that must stay.
        const uint64_t below = std::min<uint64_t>(span.card, kEdge);
        const uint64_t above = std::min<uint64_t>(kCardSpace - span.card - span.bytes, kEdge);
        ASSERT_TRUE(Card().Fill(span.card - below, kGuard, below + span.bytes + above));
        const uint64_t toCardChains = Chains(kToCard);
        const std::vector<uint8_t> out = EKVTestPattern(span.bytes, seed++);
        ASSERT_EQ(2, ToCard(out.data(), span.card, span.bytes)) << span.card;
        const std::vector<uint8_t> card = OnCard(span.card - below, below + span.bytes + above);
        EXPECT_TRUE(std::equal(out.begin(), out.end(), card.begin() + static_cast<std::ptrdiff_t>(below)))
            << span.card;
        EXPECT_TRUE(All(card, 0, below, kGuard)) << span.card;
        EXPECT_TRUE(All(card, below + span.bytes, card.size(), kGuard)) << span.card;
        EXPECT_EQ(toCardChains + 1, Chains(kToCard)) << span.card;

        // What the device put there comes back into the middle of a buffer whose edges must stay.
        const std::vector<uint8_t> device = EKVTestPattern(span.bytes, seed++);
        ASSERT_TRUE(Card().Write(span.card, device.data(), device.size()));
        const uint64_t fromCardChains = Chains(kFromCard);
        std::vector<uint8_t> back(span.bytes + 2 * kEdge, 0x11);
        ASSERT_EQ(2, FromCard(back.data() + kEdge, span.card, span.bytes)) << span.card;
        EXPECT_TRUE(std::equal(device.begin(), device.end(), back.begin() + kEdge)) << span.card;
        EXPECT_TRUE(All(back, 0, kEdge, 0x11)) << span.card;
        EXPECT_TRUE(All(back, kEdge + span.bytes, back.size(), 0x11)) << span.card;
        EXPECT_EQ(fromCardChains + 1, Chains(kFromCard)) << span.card;
    }
    EXPECT_TRUE(mIO.IsOpen());
}

TEST_P(VLK4NetworkDmaRoadTest, TheAccessMessagesCarryTheDataAndNoHostAddress)
{
    const std::vector<uint8_t> out = EKVTestPattern(4096, 7);
    ASSERT_EQ(2, ToCard(out.data(), 0x1000, out.size()));
    std::vector<uint8_t> in(4096, 0);
    ASSERT_EQ(2, FromCard(in.data(), 0x1000, in.size()));
    EXPECT_EQ(out, in);

    const auto requests = DmaRequests();
    ASSERT_EQ(2u, requests.size());
    for (const auto& request : requests)
    {
        EXPECT_EQ(184u + 4096u, request.size);
        EXPECT_EQ(17u, request.access.itemCount);
        EXPECT_EQ(0u, request.access.reserved);
        EXPECT_EQ(VLK4_MessageType_DmaTransfer, request.dma.header.type);
        EXPECT_EQ(136u, request.dma.header.size);
        EXPECT_EQ(-1, request.dma.header.status);
        EXPECT_EQ(0u, request.dma.group);
        // The program's own address means nothing on the device's side.
        EXPECT_EQ(0u, request.dma.hostAddress);
        EXPECT_EQ(0x1000u, request.dma.cardAddress);
        EXPECT_EQ(4096u, request.dma.byteCount);
        EXPECT_EQ(0u, request.dma.pitch1);
        EXPECT_EQ(0u, request.dma.pitch2);
        EXPECT_EQ(0u, request.dma.segmentSize);
        EXPECT_EQ(0u, request.dma.segmentCount);
        EXPECT_EQ(3u, request.data.kind);
        EXPECT_EQ(4096u, request.data.byteCount);
    }
    EXPECT_EQ(1u, requests[0].access.direction);
    EXPECT_EQ(1u, requests[0].dma.header.flags);
    EXPECT_EQ(kToCard, requests[0].dma.engine);
    EXPECT_EQ(2u, requests[1].access.direction);
    EXPECT_EQ(2u, requests[1].dma.header.flags);
    EXPECT_EQ(kFromCard, requests[1].dma.engine);
}

// A length that is not a whole number of words moves the words it holds, and says so in the log.
TEST_P(VLK4NetworkDmaRoadTest, ALengthOffAWordIsRoundedDownAndLogged)
{
    struct Case
    {
        uint64_t bytes;
        uint64_t moved;
    };
    const Case cases[] = {{6, 4}, {4099, 4096}, {3, 0}, {1, 0}, {8, 8}};
    constexpr uint64_t kCard = 0x80000;
    constexpr uint64_t kSlack = 8;
    uint32_t seed = 40;
    for (const Case& c : cases)
    {
        const std::string logged = "VLK4NetworkMessage::DmaTransfer() " + std::to_string(c.bytes) +
                                   " bytes rounded down to " + std::to_string(c.moved);
        VLK4DebugLogWatch log(VLK4DebugLogWatch::cDeviceGroup);
        mPeer.ClearRequests();
        const uint64_t chains = AllChains();

        ASSERT_TRUE(Card().Fill(kCard, kGuard, c.bytes + kSlack));
        const std::vector<uint8_t> out = EKVTestPattern(c.bytes, seed++);
        EXPECT_EQ(2, ToCard(out.data(), kCard, c.bytes)) << c.bytes;
        const std::vector<uint8_t> card = OnCard(kCard, c.bytes + kSlack);
        EXPECT_TRUE(std::equal(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(c.moved), card.begin()))
            << c.bytes;
        EXPECT_TRUE(All(card, c.moved, card.size(), kGuard)) << c.bytes;

        const std::vector<uint8_t> device = EKVTestPattern(c.bytes + kSlack, seed++);
        ASSERT_TRUE(Card().Write(kCard, device.data(), device.size()));
        std::vector<uint8_t> back(c.bytes, 0x11);
        EXPECT_EQ(2, FromCard(back.data(), kCard, c.bytes)) << c.bytes;
        EXPECT_TRUE(
            std::equal(back.begin(), back.begin() + static_cast<std::ptrdiff_t>(c.moved), device.begin()))
            << c.bytes;
        EXPECT_TRUE(All(back, c.moved, back.size(), 0x11)) << c.bytes;

        const auto requests = DmaRequests();
        ASSERT_EQ(2u, requests.size()) << c.bytes;
        for (const auto& request : requests)
        {
            EXPECT_EQ(c.moved, request.dma.byteCount) << c.bytes;
            EXPECT_EQ(c.moved, request.data.byteCount) << c.bytes;
            EXPECT_EQ(184u + c.moved, request.size) << c.bytes;
        }
        // Nothing to move starts no engine.
        EXPECT_EQ(chains + (c.moved > 0 ? 2 : 0), AllChains()) << c.bytes;
        EXPECT_EQ(c.moved == c.bytes ? 0 : 2, log.CountExactly(logged)) << c.bytes;
    }
}

TEST_P(VLK4NetworkDmaRoadTest, AFrameLongerThanOneMessageTravelsInPiecesAndArrivesWhole)
{
    constexpr uint64_t kFrame = 10 * kMiB;
    constexpr uint64_t kCard = 0x2000000;
    const uint64_t pieces[] = {kPiece, kPiece, 2 * kMiB};

    const std::vector<uint8_t> device = EKVTestPattern(kFrame, 3);
    ASSERT_TRUE(Card().Write(kCard, device.data(), device.size()));
    std::vector<uint8_t> slot(kFrame, 0);
    ASSERT_EQ(2, FromCard(slot.data(), kCard, slot.size()));
    EXPECT_TRUE(slot == device);
    EXPECT_EQ(3u, Chains(kFromCard));

    const std::vector<uint8_t> out = EKVTestPattern(kFrame, 4);
    ASSERT_EQ(2, ToCard(out.data(), kCard + 4, out.size()));
    EXPECT_TRUE(OnCard(kCard + 4, kFrame) == out);
    EXPECT_EQ(3u, Chains(kToCard));

    const auto requests = DmaRequests();
    ASSERT_EQ(6u, requests.size());
    for (size_t i = 0; i < requests.size(); i++)
    {
        const uint64_t start = (i % 3) * kPiece;
        EXPECT_EQ(pieces[i % 3], requests[i].dma.byteCount) << i;
        EXPECT_EQ((i < 3 ? kCard : kCard + 4) + start, requests[i].dma.cardAddress) << i;
        EXPECT_LE(requests[i].size, 8 * kMiB) << i;
    }
}

TEST_P(VLK4NetworkDmaRoadTest, TheLargestSingleMessageAndTheFirstSplitOne)
{
    const std::vector<uint8_t> out = EKVTestPattern(kLargestSingle + 4, 9);
    ASSERT_EQ(2, ToCard(out.data(), 0, kLargestSingle));
    ASSERT_EQ(1u, DmaRequests().size());
    EXPECT_EQ(8 * kMiB, DmaRequests()[0].size);
    EXPECT_EQ(1u, Chains(kToCard));
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(kLargestSingle),
                           OnCard(0, kLargestSingle).begin()));

    mPeer.ClearRequests();
    ASSERT_EQ(2, ToCard(out.data(), 0x1000000, out.size()));
    const auto requests = DmaRequests();
    ASSERT_EQ(2u, requests.size());
    EXPECT_EQ(kPiece, requests[0].dma.byteCount);
    EXPECT_EQ(out.size() - kPiece, requests[1].dma.byteCount);
    EXPECT_EQ(3u, Chains(kToCard));
    EXPECT_TRUE(OnCard(0x1000000, out.size()) == out);
}

// Beyond the bound of one message only a contiguous transfer can be cut into pieces; any other is
// refused before anything is sent.
struct Refusal
{
    const char* name;
    unsigned int pitch1;
    unsigned int pitch2;
    int segmentSizeOffset;
    unsigned int segmentCount;
    bool extra;
};

const Refusal kRefusals[] = {
    {"first_pitch", 64, 0, 0, 1, false},     {"second_pitch", 0, 64, 0, 1, false},
    {"segment_size", 0, 0, -4096, 1, false}, {"segment_count", 0, 0, 0, 2, false},
    {"extra_flag", 0, 0, 0, 1, true},
};

TEST_P(VLK4NetworkDmaRoadTest, BeyondTheBoundATransferThatIsNotContiguousIsRefused)
{
    // Just past the largest that travels in one message.
    constexpr uint64_t kSize = kLargestSingle + 4;
    std::vector<uint8_t> host(kSize, 0x5A);
    for (const Refusal& r : kRefusals)
    {
        const auto segmentSize = static_cast<unsigned int>(static_cast<int64_t>(kSize) + r.segmentSizeOffset);
        for (const bool toCard : {true, false})
        {
            EXPECT_EQ(-16,
                      mMessage.DmaTransfer(0, toCard ? kToCard : kFromCard, host.data(), 0, kSize, r.pitch1,
                                           r.pitch2, segmentSize, r.segmentCount, r.extra, toCard))
                << r.name << (toCard ? " to the card" : " from the card");
        }
    }
    EXPECT_TRUE(DmaRequests().empty());
    EXPECT_EQ(0u, AllChains());
    EXPECT_EQ(0u, Card().BackedBytes());
    EXPECT_TRUE(All(host, 0, host.size(), 0x5A));
    EXPECT_TRUE(mIO.IsOpen());
}

TEST_P(VLK4NetworkDmaRoadTest, APieceTheDriverRefusesEndsTheTransfer)
{
    // The second piece would run past the end of the card's address space.
    constexpr uint64_t kSize = 10 * kMiB;
    constexpr uint64_t kCard = kCardSpace - 6 * kMiB;
    const std::vector<uint8_t> device = EKVTestPattern(6 * kMiB, 12);
    ASSERT_TRUE(Card().Write(kCard, device.data(), device.size()));
    std::vector<uint8_t> host(kSize, 0x11);
    EXPECT_EQ(-4, FromCard(host.data(), kCard, kSize));
    EXPECT_EQ(2u, DmaRequests().size());
    EXPECT_EQ(1u, Chains(kFromCard));
    // The first piece arrived; nothing after it was touched.
    EXPECT_TRUE(std::equal(host.begin(), host.begin() + static_cast<std::ptrdiff_t>(kPiece), device.begin()));
    EXPECT_TRUE(All(host, kPiece, host.size(), 0x11));
    // A device status is not a transport failure.
    EXPECT_TRUE(mIO.IsOpen());
}

TEST_P(VLK4NetworkDmaRoadTest, WhatTheDriverRefusesComesBackAndTouchesNothing)
{
    struct Case
    {
        const char* what;
        unsigned engine;
        uint64_t card;
        bool toCard;
        EKVStatus result;
    };
    const Case cases[] = {
        {"an engine past the last", kEngines, 0, false, -4},
        {"to the card on an engine that writes host memory", kFromCard, 0, true, -11},
        {"from the card on an engine that reads host memory", kToCard, 0, false, -11},
        {"running past the card's end", kToCard, kCardSpace - 60, true, -4},
        {"starting at the card's end", kFromCard, kCardSpace, false, -4},
        {"wrapping around", kFromCard, ~uint64_t{0} - 3, false, -4},
    };
    std::vector<uint8_t> host(64, 0x5A);
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.result, mMessage.DmaTransfer(0, c.engine, host.data(), c.card, host.size(), 0, 0,
                                                 static_cast<unsigned int>(host.size()), 1, false, c.toCard))
            << c.what;
        EXPECT_TRUE(mIO.IsOpen()) << c.what;
    }
    EXPECT_TRUE(All(host, 0, host.size(), 0x5A));
    EXPECT_EQ(0u, AllChains());
    EXPECT_EQ(0u, Card().BackedBytes());
    EXPECT_EQ(std::size(cases), DmaRequests().size());
}

TEST_P(VLK4NetworkDmaRoadTest, ATransferWithoutAHostBufferIsRefusedBeforeItIsSent)
{
    EXPECT_EQ(-6, FromCard(nullptr, 0, 64));
    EXPECT_EQ(-6, ToCard(nullptr, 0, 64));
    EXPECT_TRUE(DmaRequests().empty());
}

// The program's DMA block on a networked board: it lists the board's engines through the network and
// moves a frame with them, as the recording engine does on a local board.
TEST_P(VLK4NetworkDmaRoadTest, TheDmaBlockMovesAFrameThroughTheNetwork)
{
    VLK4DeviceControl control;
    ASSERT_EQ(2, control.Initialize(&mIO, GetParam().name, 1));
    VLK4DmaIO block;
    ASSERT_EQ(2, block.Initialize(&control, 0));
    ASSERT_EQ(2, block.Open());
    mPeer.ClearRequests();

    // A camera frame: 4096 x 2160 pixels of 12 bits, more than one message carries.
    constexpr unsigned int kFrame = 4096 * 2160 * 3 / 2;
    constexpr unsigned int kCard = 0x3000000;
    const std::vector<uint8_t> device = EKVTestPattern(kFrame, 21);
    ASSERT_TRUE(Card().Write(kCard, device.data(), device.size()));
    std::vector<uint8_t> slot(kFrame, 0);
    ASSERT_EQ(2, block.DoDma(false, slot.data(), kCard, kFrame, 1, 0, 0, false));
    EXPECT_TRUE(slot == device);
    EXPECT_EQ(4u, Chains(kFromCard));

    const std::vector<uint8_t> out = EKVTestPattern(kFrame, 22);
    ASSERT_EQ(2, block.DoDma(true, const_cast<uint8_t*>(out.data()), kCard, kFrame, 1, 0, 0, false));
    EXPECT_TRUE(OnCard(kCard, kFrame) == out);
    EXPECT_EQ(4u, Chains(kToCard));

    for (const auto& request : DmaRequests())
    {
        EXPECT_EQ(request.access.direction == 1 ? kToCard : kFromCard, request.dma.engine);
    }
    EXPECT_EQ(8u, DmaRequests().size());
}

INSTANTIATE_TEST_SUITE_P(Boards, VLK4NetworkDmaRoadTest,
                         ::testing::Values(Board{"Pemto", VLK4_DeviceType_PemtoPPC},
                                           Board{"ZefraQuad", VLK4_DeviceType_ZefraQuadPPC},
                                           Board{"TrivakUltra", VLK4_DeviceType_TrivakUltra}),
                         [](const ::testing::TestParamInfo<Board>& info)
                         { return std::string(info.param.name); });

} // namespace
