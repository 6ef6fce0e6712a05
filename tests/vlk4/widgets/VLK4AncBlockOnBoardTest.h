#pragma once

// The second-generation ancillary extractor and inserter on the simulated Trivak Ultra with its own
// table: the block-on-board fixture with the block under test at hand and a source format set in one
// call; and, over any such fixture, the frame track through the driver's register-sequence engine,
// clocked by the board's output frame interrupt on the manual clock.

#include "platform/sim/SimPCIFunction.h"
#include "platform/sim/SimSequenceClock.h"
#include "tests/vlk4/widgets/VLK4BlockOnBoardTest.h"
#include "vlk4/common/VLK4VideoConfiguration.h"
#include "vlk4/device/VLK4LocalMessage.h"
#include "vlk4/device/mac/VLK4LocalIO.h"

#include <gtest/gtest.h>

#include <cstdint>

template <class Block> class VLK4AncBlockOnBoardTest : public VLK4BlockOnBoardTest<Block>
{
protected:
    VLK4AncBlockOnBoardTest(VLK4WidgetType type, uint32_t base)
        : VLK4BlockOnBoardTest<Block>("TrivakUltra", VLK4_FeatureTable_TrivakUltraMain, type, base)
    {
    }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(VLK4BlockOnBoardTest<Block>::SetUp());
        mBlock = this->GetBlock(0);
    }

    EKVStatus SetSource(VLK4VideoFormat format)
    {
        VLK4VideoConfiguration configuration(format);
        return mBlock->SetSourceConfiguration(&configuration, nullptr);
    }

    Block* mBlock = nullptr;
};

template <class OnBoard> class VLK4AncTrackOnBoardTest : public OnBoard
{
protected:
    void SetUp() override
    {
        OnBoard::SetUp();
        ASSERT_EQ(2, mTransport.Initialize(this->mBoard.Device()));
        ASSERT_EQ(2, mTransport.Open());
        ASSERT_EQ(2, mMessage.Initialize(&mTransport));
    }

    void TearDown() override
    {
        mTransport.Close();
        OnBoard::TearDown();
    }

    void Tick() { ASSERT_TRUE(this->mBoard.Hardware().SequenceClock().Tick()); }

    VLK4LocalIO mTransport;
    VLK4LocalMessage mMessage;
};
