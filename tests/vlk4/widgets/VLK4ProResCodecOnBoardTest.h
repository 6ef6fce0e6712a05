#pragma once

// The ProRes encoder and decoder on the simulated Pemto: the block-on-board fixture with the codec's
// virtual registers read and written through the device's register cache, a count of the block's writes
// to its window, and a codec configuration made in one call.

#include "platform/sim/SimRegisterSpace.h"
#include "tests/vlk4/widgets/VLK4BlockOnBoardTest.h"
#include "vlk4/common/VLK4ProResCodecConfiguration.h"
#include "vlk4/device/VLK4DeviceControl.h"
#include "vlk4/device/VLK4RegisterCache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>

inline VLK4ProResCodecConfiguration Codec(VLK4VideoFormat format, VLK4ProResQuality quality,
                                          uint32_t base = 0, uint32_t size = 0, uint32_t number = 0)
{
    VLK4ProResCodecConfiguration configuration(format, quality);
    configuration.SetFrameBufferBaseAddress(base);
    configuration.SetFrameBufferSize(size);
    configuration.SetFrameBufferNumber(number);
    return configuration;
}

template <class Block> class VLK4ProResCodecOnBoardTest : public VLK4BlockOnBoardTest<Block>
{
protected:
    using OnBoard = VLK4BlockOnBoardTest<Block>;

    // `window` words from `base` are the block's; `virtualBase` is the first of its virtual registers.
    VLK4ProResCodecOnBoardTest(VLK4WidgetType type, uint32_t base, uint32_t window, uint32_t virtualBase)
        : OnBoard("Pemto", VLK4_FeatureTable_Pemto, type, base), mWindowBase(base), mWindow(window),
          mVirtualBase(virtualBase)
    {
    }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OnBoard::SetUp());
        mBlock = this->GetBlock(0);
    }

    // Every write the block makes from now on reaches the board through here (in place of the board's
    // own peer).
    void CountWrites()
    {
        this->Registers().SetWriteHook(mWindowBase, mWindow,
                                       [this](uint32_t reg, uint32_t value)
                                       {
                                           mWrites++;
                                           this->Registers().Poke(reg, value);
                                       });
    }

    VLK4RegisterCache* Cache() { return this->mDevice.GetDeviceControl()->GetRegisterCache(); }

    uint32_t Virtual(uint32_t word)
    {
        unsigned value = 0xDEADBEEF;
        EXPECT_EQ(2, Cache()->RegisterRead(mVirtualBase + word, &value, 0xFFFFFFFF, 0));
        return value;
    }

    void SetVirtual(uint32_t word, uint32_t value)
    {
        ASSERT_EQ(2, Cache()->RegisterWrite(mVirtualBase + word, value, 0xFFFFFFFF, 0));
    }

    Block* mBlock = nullptr;
    std::atomic<unsigned> mWrites{0};

private:
    uint32_t mWindowBase;
    uint32_t mWindow;
    uint32_t mVirtualBase;
};
