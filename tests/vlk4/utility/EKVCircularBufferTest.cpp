/*
 * Checks EKVCircularBuffer, a ring that passes slots from a producer to a consumer. The producer
 * claims a slot with StartProduceNextBuffer and hands it over with PublishProducedSlot; the
 * consumer takes it with StartConsumeNextBuffer and gives it back with ReturnConsumedSlot. mCount
 * rises at the claim and falls when the consumer takes the slot, not when it gives it back. Both
 * Start calls wait when they have to, and answer null once the flag behind mAbort is set, which is
 * how the tests end threads that are still waiting.
 */
#include "vlk4/utility/EKVCircularBuffer.h"
#include "vlk4/utility/EKVRAWDataBuffer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

namespace
{

using namespace std::chrono_literals;

// Opens the ring's events to the tests.
class TestRing : public EKVCircularBuffer<EKVRAWDataBuffer*>
{
public:
    // A wait of 0 only asks whether the event is set and does not block the test.
    bool DataSet() { return mDataEvent->WaitForSignal(0) == EKV_STATUS_SUCCESS; }
    bool SpaceSet() { return mSpaceEvent->WaitForSignal(0) == EKV_STATUS_SUCCESS; }
};

class EKVCircularBufferTest : public ::testing::Test
{
protected:
    static constexpr int kSlots = 16;

    void SetUp() override
    {
        for (EKVRAWDataBuffer& slot : mSlots)
        {
            ASSERT_EQ(mRing.Add(&slot), EKV_STATUS_SUCCESS);
        }
        mRing.mAbort = &mStop;
    }

    void TearDown() override
    {
        // Nothing may be left waiting when the ring goes.
        mStop = true;
    }

    EKVRAWDataBuffer* Slot(int index) { return &mSlots[index]; }

    // The ring holds pointers to these slots. They are declared before it, so they are destroyed
    // after it.
    EKVRAWDataBuffer mSlots[kSlots];
    TestRing mRing;
    std::atomic<bool> mStop{false};
};

TEST_F(EKVCircularBufferTest, OneHandOverLeavesTheRingEmpty)
{
    EXPECT_EQ(mRing.mCount.load(), 0u);
    EKVRAWDataBuffer* produced = mRing.StartProduceNextBuffer();
    ASSERT_EQ(produced, Slot(0));
    // The claim alone already counts, before anything is published.
    EXPECT_EQ(mRing.mCount.load(), 1u);
    EXPECT_EQ(mRing.PublishProducedSlot(), EKV_STATUS_SUCCESS);
    EXPECT_TRUE(mRing.DataSet());

    EKVRAWDataBuffer* consumed = mRing.StartConsumeNextBuffer();
    ASSERT_EQ(consumed, Slot(0));
    EXPECT_EQ(mRing.ReturnConsumedSlot(), EKV_STATUS_SUCCESS);

    EXPECT_EQ(mRing.mCount.load(), 0u);
    EXPECT_FALSE(mRing.DataSet());
    EXPECT_TRUE(mRing.SpaceSet());
}

TEST_F(EKVCircularBufferTest, SlotsComeInTurnAndWrapRound)
{
    // 48 rounds go through the 16 slots three times; round 16 is the first to come back to slot 0.
    for (int round = 0; round < 3 * kSlots; ++round)
    {
        ASSERT_EQ(mRing.StartProduceNextBuffer(), Slot(round % kSlots));
        ASSERT_EQ(mRing.PublishProducedSlot(), EKV_STATUS_SUCCESS);
        ASSERT_EQ(mRing.StartConsumeNextBuffer(), Slot(round % kSlots));
        ASSERT_EQ(mRing.ReturnConsumedSlot(), EKV_STATUS_SUCCESS);
    }
}

TEST_F(EKVCircularBufferTest, SeventeenthClaimWaitsForAReturnedSlot)
{
    for (int i = 0; i < kSlots; ++i)
    {
        ASSERT_EQ(mRing.StartProduceNextBuffer(), Slot(i));
        ASSERT_EQ(mRing.PublishProducedSlot(), EKV_STATUS_SUCCESS);
    }
    EXPECT_EQ(mRing.mCount.load(), static_cast<uint32_t>(kSlots));
    EXPECT_FALSE(mRing.SpaceSet());

    std::future<EKVRAWDataBuffer*> seventeenth =
        std::async(std::launch::async, [this] { return mRing.StartProduceNextBuffer(); });
    // 300 ms is longer than a single bounded wait inside the ring, so the claim has to go on
    // waiting after a wait has run out.
    EXPECT_EQ(seventeenth.wait_for(300ms), std::future_status::timeout);

    ASSERT_EQ(mRing.StartConsumeNextBuffer(), Slot(0));
    ASSERT_EQ(mRing.ReturnConsumedSlot(), EKV_STATUS_SUCCESS);

    ASSERT_EQ(seventeenth.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(seventeenth.get(), Slot(0));
    // Taking slot 0 lowered the count to 15, and the waiting claim brought it back to 16.
    EXPECT_EQ(mRing.mCount.load(), static_cast<uint32_t>(kSlots));
}

TEST_F(EKVCircularBufferTest, AbortEndsTheWaitsOfBothSides)
{
    // One ring cannot be full and empty at once, so the consumer waits on a second one. Its slot
    // is never published, and both rings watch the same stop flag.
    TestRing empty;
    EKVRAWDataBuffer emptySlot;
    ASSERT_EQ(empty.Add(&emptySlot), EKV_STATUS_SUCCESS);
    empty.mAbort = &mStop;
    for (int i = 0; i < kSlots; ++i)
    {
        ASSERT_NE(mRing.StartProduceNextBuffer(), nullptr);
        ASSERT_EQ(mRing.PublishProducedSlot(), EKV_STATUS_SUCCESS);
    }

    std::future<EKVRAWDataBuffer*> producer =
        std::async(std::launch::async, [this] { return mRing.StartProduceNextBuffer(); });
    std::future<EKVRAWDataBuffer*> consumer =
        std::async(std::launch::async, [&empty] { return empty.StartConsumeNextBuffer(); });
    EXPECT_EQ(producer.wait_for(250ms), std::future_status::timeout);
    // No further time is needed, since the consumer has been waiting while the producer was
    // watched for 250 ms.
    EXPECT_EQ(consumer.wait_for(0ms), std::future_status::timeout);

    const auto stopped = std::chrono::steady_clock::now();
    mStop = true;
    ASSERT_EQ(producer.wait_for(2s), std::future_status::ready);
    ASSERT_EQ(consumer.wait_for(2s), std::future_status::ready);
    // Each wait is bounded at 100 ms; the slack covers a loaded machine.
    EXPECT_LT(std::chrono::steady_clock::now() - stopped, 1s);
    EXPECT_EQ(producer.get(), nullptr);
    EXPECT_EQ(consumer.get(), nullptr);
}

// The consumer keeps the first slot of a clip while it takes the next one. A producer that has wrapped round
// to the kept slot waits for it, and the consumer can still take the slots ahead of it meanwhile.
TEST_F(EKVCircularBufferTest, SlotKeptByTheConsumerHoldsOnlyTheProducer)
{
    ASSERT_EQ(mRing.StartProduceNextBuffer(), Slot(0));
    ASSERT_EQ(mRing.PublishProducedSlot(), EKV_STATUS_SUCCESS);

    // The three promises fix the order of the threads: the first slot is taken before the ring is
    // filled, the second only once the producer waits, and the first given back only after that
    // was seen.
    std::promise<void> tookFirst;
    std::promise<void> takeNext;
    std::promise<void> giveBack;
    std::shared_future<void> takeNextNow = takeNext.get_future().share();
    std::shared_future<void> giveBackNow = giveBack.get_future().share();
    std::atomic<bool> tookSecond{false};
    std::thread consumer(
        [&]
        {
            EKVRAWDataBuffer* held = mRing.StartConsumeNextBuffer();
            tookFirst.set_value();
            takeNextNow.wait();
            EKVRAWDataBuffer* next = mRing.StartConsumeNextBuffer();
            tookSecond = next == Slot(1);
            giveBackNow.wait();
            // The slot is named because the consumer holds two of them. Afterwards next is the
            // only one left, so the call without an argument can only mean that one.
            mRing.ReturnConsumedSlot(held);
            if (next != nullptr)
            {
                mRing.ReturnConsumedSlot();
            }
        });
    tookFirst.get_future().wait();

    // Fill the other fifteen slots; the sixteenth claim wraps round to the slot the consumer keeps.
    for (int i = 1; i < kSlots; ++i)
    {
        ASSERT_EQ(mRing.StartProduceNextBuffer(), Slot(i));
        ASSERT_EQ(mRing.PublishProducedSlot(), EKV_STATUS_SUCCESS);
    }
    std::future<EKVRAWDataBuffer*> wrapped = std::async(std::launch::async,
                                                        [this]
                                                        {
                                                            EKVRAWDataBuffer* slot =
                                                                mRing.StartProduceNextBuffer();
                                                            if (slot != nullptr)
                                                            {
                                                                mRing.PublishProducedSlot();
                                                            }
                                                            return slot;
                                                        });
    EXPECT_EQ(wrapped.wait_for(250ms), std::future_status::timeout);

    // With the producer waiting for slot 0, the consumer takes slot 1.
    takeNext.set_value();
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    // Polls up to a deadline instead of waiting without end, so that a ring which blocks the
    // consumer fails the test rather than hanging it.
    while (!tookSecond && std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_TRUE(tookSecond);
    if (!tookSecond)
    {
        mStop = true; // ends the waits so that the threads can be joined
    }
    else
    {
        // Only 14 slots, 2 to 15, are filled now, so it is not the count that holds the producer
        // back: it needs slot 0 itself, which the consumer still keeps.
        EXPECT_EQ(wrapped.wait_for(100ms), std::future_status::timeout);
    }

    giveBack.set_value();
    consumer.join();
    ASSERT_EQ(wrapped.wait_for(5s), std::future_status::ready);
    if (tookSecond)
    {
        EXPECT_EQ(wrapped.get(), Slot(0));
        // The 14 filled slots and the new claim of slot 0 make 15; giving back slots 0 and 1 did
        // not change the count.
        EXPECT_EQ(mRing.mCount.load(), static_cast<uint32_t>(kSlots - 1));
    }
}

TEST_F(EKVCircularBufferTest, ReturningASlotFromElsewhereIsRefused)
{
    EKVRAWDataBuffer stranger;
    EXPECT_EQ(mRing.ReturnConsumedSlot(&stranger), EKV_STATUS_OUT_OF_RANGE);
}

TEST(EKVCircularBufferEmptyTest, RingWithoutSlotsOnlyAborts)
{
    EKVCircularBuffer<EKVRAWDataBuffer*> ring;
    // The flag is set from the start, because a ring without slots could never end a wait by
    // itself.
    std::atomic<bool> stop{true};
    ring.mAbort = &stop;
    EXPECT_EQ(ring.StartProduceNextBuffer(), nullptr);
    EXPECT_EQ(ring.StartConsumeNextBuffer(), nullptr);
    EXPECT_EQ(ring.PublishProducedSlot(), EKV_STATUS_OUT_OF_RANGE);
    EXPECT_EQ(ring.ReturnConsumedSlot(), EKV_STATUS_OUT_OF_RANGE);
}

// A producer and a consumer thread hand thousands of frames over, each side in turn the faster one so that
// the ring runs full and empty, and the consumer keeps a slot across the next take now and then, as the
// engine does with the first slot of a clip. Every frame arrives once and in order. At the end the consumer
// stops giving slots back until it holds all of them: then the producer waits for a slot and the consumer
// for data, and the stop flag ends both waits.
TEST_F(EKVCircularBufferTest, ProducerAndConsumerUnderLoad)
{
    constexpr uint32_t kFrames = 3000;
    std::atomic<uint32_t> consumed{0};
    std::atomic<uint32_t> kept{0};
    std::atomic<bool> producerEnded{false};
    std::atomic<bool> consumerEnded{false};
    std::atomic<bool> producerSawNull{false};
    std::atomic<bool> consumerSawNull{false};

    std::thread producer(
        [&]
        {
            // The loop has no last frame: only a null slot ends it. Numbers start at 1, as the
            // consumer expects.
            for (uint32_t frame = 1;; ++frame)
            {
                EKVRAWDataBuffer* slot = mRing.StartProduceNextBuffer();
                if (slot == nullptr)
                {
                    producerSawNull = true;
                    break;
                }
                slot->frameNumber = frame;
                // A second field derived from the number lets the consumer notice a slot whose
                // contents belong to two different frames.
                slot->width = frame * 3;
                // The producer is slowed for frames 500 to 999, 1500 to 1999 and so on, and the
                // consumer in the stretches between, so the ring runs empty and full in turn.
                if ((frame / 500) % 2 == 1)
                {
                    std::this_thread::sleep_for(50us);
                }
                mRing.PublishProducedSlot();
            }
            producerEnded = true;
        });

    // Only the consumer writes to this, and the test reads it after the join, so it needs no lock.
    std::vector<uint32_t> errors;
    std::thread consumer(
        [&]
        {
            uint32_t expected = 1;
            EKVRAWDataBuffer* held = nullptr;
            std::vector<EKVRAWDataBuffer*> keptSlots;
            for (;;)
            {
                EKVRAWDataBuffer* slot = mRing.StartConsumeNextBuffer();
                if (slot == nullptr)
                {
                    consumerSawNull = true;
                    break;
                }
                if (slot->frameNumber != expected || slot->width != expected * 3)
                {
                    errors.push_back(expected);
                }
                ++expected;
                // fetch_add answers the old count, hence the + 1. From frame 3000 on each slot is
                // kept, so the sixteenth, with frame 3015, leaves the ring without a free one.
                if (consumed.fetch_add(1) + 1 >= kFrames)
                {
                    // A slot still held from the take before counts as kept too; otherwise the
                    // total could not reach all sixteen.
                    if (held != nullptr)
                    {
                        keptSlots.push_back(held);
                        held = nullptr;
                    }
                    keptSlots.push_back(slot);
                    kept = static_cast<uint32_t>(keptSlots.size());
                    continue;
                }
                if ((expected / 500) % 2 == 0)
                {
                    std::this_thread::sleep_for(50us);
                }
                // The held slot goes back only after the next one has been taken, which is the
                // overlap to be tested.
                if (held != nullptr)
                {
                    mRing.ReturnConsumedSlot(held);
                    held = nullptr;
                }
                // expected has already moved on, so the first slot held is that of frame 96, and
                // it goes back after frame 97 has been taken.
                if (expected % 97 == 0)
                {
                    held = slot;
                }
                else
                {
                    mRing.ReturnConsumedSlot();
                }
            }
            if (held != nullptr)
            {
                keptSlots.push_back(held);
            }
            // Many slots are out at once here, so each is given back by its pointer.
            for (EKVRAWDataBuffer* slot : keptSlots)
            {
                mRing.ReturnConsumedSlot(slot);
            }
            consumerEnded = true;
        });

    const auto deadline = std::chrono::steady_clock::now() + 120s;
    while (kept.load() < static_cast<uint32_t>(kSlots) && std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_for(10ms);
    }
    // The consumer holds every slot: the producer waits for a slot and the consumer for data.
    EXPECT_EQ(kept.load(), static_cast<uint32_t>(kSlots));
    // Gives both sides time to run into their waits, and to leave them wrongly if they were going
    // to, before the checks below.
    std::this_thread::sleep_for(300ms);
    EXPECT_GE(consumed.load(), kFrames);
    // The count is 0 although no slot is free, because the consumer has taken all of them and the
    // producer's waiting claim does not count yet.
    EXPECT_EQ(mRing.mCount.load(), 0u);
    EXPECT_FALSE(producerEnded);
    EXPECT_FALSE(consumerEnded);

    const auto stopped = std::chrono::steady_clock::now();
    mStop = true;
    producer.join();
    consumer.join();
    EXPECT_LT(std::chrono::steady_clock::now() - stopped, 2s);
    EXPECT_TRUE(producerSawNull);
    EXPECT_TRUE(consumerSawNull);
    // The message is only built when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.size() << " frames out of order, first " << errors.front();
}

} // namespace
