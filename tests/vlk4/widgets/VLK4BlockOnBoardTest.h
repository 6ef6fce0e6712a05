#pragma once

// A fixture for the blocks tested on a simulated board through the program's transport and the driver:
// the tests' own device class loads one feature table and maps one block of the type under test per
// instance asked for, in that order, and the test reaches the block's register window on the board.

#include "platform/sim/SimPCIFunction.h"
#include "platform/sim/SimRegisterSpace.h"
#include "tests/vlk4/device/VLK4TestDevice.h"
#include "tests/vlk4/widgets/VLK4SimulatedBoard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

template <class Block> class VLK4BlockOnBoardTest : public ::testing::Test
{
public:
    // What initialising a device of the table on the board gives when it maps one block of the type at
    // that instance.
    static EKVStatus InitializeWithBlock(VLK4SimulatedBoard& board, _VLK4FeatureTable table,
                                         VLK4WidgetType type, unsigned long instance)
    {
        VLK4TestDevice::sProduct = [&](VLK4TestDevice& device)
        {
            const EKVStatus status = device.LoadTable(table);
            return status <= 0 ? status : device.MapWidget(new Block, type, instance);
        };
        VLK4TestDevice device;
        const EKVStatus status = device.Initialize(board.Device());
        VLK4TestDevice::Reset();
        return status;
    }

protected:
    // `base` is the first register of the window Word and SetWord address.
    VLK4BlockOnBoardTest(const std::string& board, _VLK4FeatureTable table, VLK4WidgetType type,
                         uint32_t base, std::initializer_list<unsigned long> instances = {0})
        : mBoard(board), mTable(table), mType(type), mBase(base), mInstances(instances)
    {
    }

    void SetUp() override
    {
        VLK4TestDevice::sProduct = [this](VLK4TestDevice& device)
        {
            EKVStatus status = device.LoadTable(mTable);
            for (unsigned long instance : mInstances)
            {
                if (status <= 0)
                {
                    break;
                }
                status = device.MapWidget(NewBlock(instance), mType, instance);
            }
            return status <= 0 ? status : MapOtherBlocks(device);
        };
        ASSERT_EQ(2, mDevice.Initialize(mBoard.Device()));
        ASSERT_EQ(2, mDevice.Open());
        for (unsigned long instance : mInstances)
        {
            ASSERT_NE(nullptr, GetBlock(instance)) << "instance " << instance;
        }
    }

    // For a test that chooses its table, window and instances itself (then calling SetUp) rather than at
    // construction.
    void Place(_VLK4FeatureTable table, uint32_t base, std::initializer_list<unsigned long> instances)
    {
        mTable = table;
        mBase = base;
        mInstances = instances;
    }

    // A test that puts a double of the type (a subclass) at an instance makes it here.
    virtual Block* NewBlock(unsigned long /*instance*/) { return new Block; }

    // Blocks of other types that a test needs beside those under test, mapped after them.
    virtual EKVStatus MapOtherBlocks(VLK4TestDevice& /*device*/) { return 2; }

    void TearDown() override
    {
        mDevice.Close();
        VLK4TestDevice::Reset();
    }

    Block* GetBlock(unsigned long instance)
    {
        return dynamic_cast<Block*>(mDevice.GetWidget(mType, instance));
    }

    SimRegisterSpace& Registers() { return mBoard.Hardware().Registers(); }
    uint32_t Word(uint32_t word) { return Registers().Peek(mBase + word); }
    void SetWord(uint32_t word, uint32_t value) { Registers().Poke(mBase + word, value); }

    VLK4SimulatedBoard mBoard;
    VLK4TestDevice mDevice;

private:
    _VLK4FeatureTable mTable;
    VLK4WidgetType mType;
    uint32_t mBase;
    std::vector<unsigned long> mInstances;
};
