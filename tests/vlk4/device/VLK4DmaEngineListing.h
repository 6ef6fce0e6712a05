#pragma once

// What a transport's message object says of a board's DMA engines: the first ones move bytes to the card,
// the rest from it, every one over the card's whole address space with the same largest transfer.

#include <gtest/gtest.h>

#include <cstdint>

class VLK4DmaEngineListing
{
public:
    // Every engine of group 0 as said above, and the engine after the last refused with -4. The answer
    // replaces what the caller had.
    template <class Message>
    static void ExpectListed(Message& message, unsigned engines, unsigned toCardEngines, uint64_t cardSpace,
                             uint64_t maxTransfer)
    {
        for (unsigned engine = 0; engine < engines; engine++)
        {
            bool toCard = engine >= toCardEngines;
            bool fromCard = engine < toCardEngines;
            unsigned long long space = 0;
            unsigned long long largest = 0;
            ASSERT_EQ(2, message.DmaInfo(0, engine, &toCard, &fromCard, &space, &largest)) << engine;
            EXPECT_EQ(engine < toCardEngines, toCard) << engine;
            EXPECT_EQ(engine >= toCardEngines, fromCard) << engine;
            EXPECT_EQ(cardSpace, space) << engine;
            EXPECT_EQ(maxTransfer, largest) << engine;
        }
        bool toCard = false;
        bool fromCard = false;
        unsigned long long space = 0;
        unsigned long long largest = 0;
        EXPECT_EQ(-4, message.DmaInfo(0, engines, &toCard, &fromCard, &space, &largest));
    }
};
