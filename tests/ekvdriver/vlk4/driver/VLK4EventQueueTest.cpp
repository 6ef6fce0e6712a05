/*
 * Checks a bounded queue of typed 64-bit values that can be filled at both ends and is emptied
 * from the front. Overflow loses an old event rather than the new one, and the push reports this
 * with -4 although it took effect. Taking from an empty queue gives -2, and a missing queue or a
 * bad type gives -11.
 */
#include "ekvdriver/vlk4/driver/VLK4EventQueue.h"

#include "tests/ekvdriver/vlk4/driver/VLK4TestDriver.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{
TEST(VLK4EventQueue, CapacityMustLieBetweenOneAnd1024)
{
    EXPECT_EQ(VLK4EventQueueOpen(0), nullptr);
    EXPECT_EQ(VLK4EventQueueOpen(1025), nullptr);
    // Both limits are themselves valid capacities.
    for (uint32_t capacity : {1u, 1024u})
    {
        VLK4EventQueue* queue = VLK4EventQueueOpen(capacity);
        ASSERT_NE(queue, nullptr) << capacity;
        EXPECT_EQ(VLK4EventQueueClose(queue), 2);
    }
}

TEST(VLK4EventQueue, EventsComeOutInOrderWithTheirTypes)
{
    VLK4EventQueue* queue = VLK4EventQueueOpen(4);
    ASSERT_NE(queue, nullptr);
    ASSERT_EQ(VLK4EventQueuePushBack(queue, 1, 100), 2);
    ASSERT_EQ(VLK4EventQueuePushBack(queue, 7, 200), 2);
    // Pushed last but at the front, this event must come out first, which makes the order 3, 1, 7.
    ASSERT_EQ(VLK4EventQueuePushFront(queue, 3, 50), 2);
    uint32_t depth = 0;
    ASSERT_EQ(VLK4EventQueueDepth(queue, &depth), 2);
    EXPECT_EQ(depth, 3u);

    const uint32_t types[] = {3, 1, 7};
    const uint64_t values[] = {50, 100, 200};
    for (int i = 0; i < 3; i++)
    {
        uint32_t type = 0;
        uint64_t value = 0;
        ASSERT_EQ(VLK4EventQueuePopFront(queue, &type, &value), 2);
        EXPECT_EQ(type, types[i]);
        EXPECT_EQ(value, values[i]);
    }
    uint32_t type = 0;
    uint64_t value = 0;
    EXPECT_EQ(VLK4EventQueuePopFront(queue, &type, &value), -2);
    VLK4EventQueueClose(queue);
}

TEST(VLK4EventQueue, AFullQueueDropsTheOldestAtTheBackAndReplacesTheFrontAtTheFront)
{
    VLK4EventQueue* queue = VLK4EventQueueOpen(3);
    ASSERT_NE(queue, nullptr);
    for (uint64_t value = 1; value <= 3; value++)
    {
        ASSERT_EQ(VLK4EventQueuePushBack(queue, 2, value), 2);
    }
    // The queue holds 1, 2, 3. Pushing 4 at the back drops 1 and leaves 2, 3, 4; pushing 99 at the
    // front then replaces 2, which leaves 99, 3, 4. The depth stays at 3 throughout.
    EXPECT_EQ(VLK4EventQueuePushBack(queue, 2, 4), -4);
    EXPECT_EQ(VLK4EventQueuePushFront(queue, 5, 99), -4);

    uint32_t depth = 0;
    ASSERT_EQ(VLK4EventQueueDepth(queue, &depth), 2);
    EXPECT_EQ(depth, 3u);
    const uint64_t expected[] = {99, 3, 4};
    for (uint64_t value : expected)
    {
        uint32_t type = 0;
        uint64_t popped = 0;
        ASSERT_EQ(VLK4EventQueuePopFront(queue, &type, &popped), 2);
        EXPECT_EQ(popped, value);
    }
    VLK4EventQueueClose(queue);
}

TEST(VLK4EventQueue, ClearEmptiesTheQueue)
{
    VLK4EventQueue* queue = VLK4EventQueueOpen(2);
    ASSERT_NE(queue, nullptr);
    VLK4EventQueuePushBack(queue, 1, 1);
    VLK4EventQueuePushBack(queue, 1, 2);
    ASSERT_EQ(VLK4EventQueueClear(queue), 2);
    // The 9 makes sure that the 0 checked below was really written by the call.
    uint32_t depth = 9;
    ASSERT_EQ(VLK4EventQueueDepth(queue, &depth), 2);
    EXPECT_EQ(depth, 0u);
    uint32_t type = 0;
    uint64_t value = 0;
    EXPECT_EQ(VLK4EventQueuePopFront(queue, &type, &value), -2);
    VLK4EventQueueClose(queue);
}

TEST(VLK4EventQueue, AMissingQueueOrATypeOutsideOneToSevenIsABadParameter)
{
    VLK4EventQueue* queue = VLK4EventQueueOpen(2);
    ASSERT_NE(queue, nullptr);
    // Valid types run from 1 to 7, so 0 and 8 are the nearest bad ones. The depth of 0 below shows
    // that the refused events were not stored.
    EXPECT_EQ(VLK4EventQueuePushBack(queue, 0, 1), -11);
    EXPECT_EQ(VLK4EventQueuePushBack(queue, 8, 1), -11);
    EXPECT_EQ(VLK4EventQueuePushFront(queue, 0, 1), -11);
    uint32_t depth = 9;
    ASSERT_EQ(VLK4EventQueueDepth(queue, &depth), 2);
    EXPECT_EQ(depth, 0u);
    VLK4EventQueueClose(queue);

    uint32_t type = 0;
    uint64_t value = 0;
    // Every call must notice the missing queue itself, closing included.
    EXPECT_EQ(VLK4EventQueuePushBack(nullptr, 1, 1), -11);
    EXPECT_EQ(VLK4EventQueuePushFront(nullptr, 1, 1), -11);
    EXPECT_EQ(VLK4EventQueuePopFront(nullptr, &type, &value), -11);
    EXPECT_EQ(VLK4EventQueueClear(nullptr), -11);
    EXPECT_EQ(VLK4EventQueueDepth(nullptr, &depth), -11);
    EXPECT_EQ(VLK4EventQueueClose(nullptr), -11);
}
} // namespace
