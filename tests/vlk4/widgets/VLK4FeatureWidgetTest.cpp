// Blocks find their registers from the device's features when they are mapped; a feature or instance the
// device lacks keeps the block out (-12), and a block that keeps its state in virtual registers the device
// does not place for it is refused (-6) before it writes anything.

#include "vlk4/widgets/VLK4FeatureWidget.h"

#include "platform/sim/SimPCIFunction.h"
#include "platform/sim/SimRegisterSpace.h"
#include "tests/vlk4/device/VLK4SimulatedDevices.h"
#include "tests/vlk4/device/VLK4TestDevice.h"
#include "tests/vlk4/widgets/VLK4ControlWithFeatures.h"
#include "tests/vlk4/widgets/VLK4SimulatedBoard.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4PemtoDevice.h"
#include "vlk4/widgets/VLK4CSCWidget.h"
#include "vlk4/widgets/VLK4InterruptControlWidget.h"
#include "vlk4/widgets/VLK4NwlControlWidget.h"
#include "vlk4/widgets/VLK4PanelDisplayWidget.h"
#include "vlk4/widgets/VLK4PemtoBootWidget.h"
#include "vlk4/widgets/VLK4SDIInputV3Widget.h"
#include "vlk4/widgets/VLK4SDIOutputV2Widget.h"
#include "vlk4/widgets/VLK4Scaler4k2kWidget.h"
#include "vlk4/widgets/VLK4Scaler4kWidget.h"
#include "vlk4/widgets/VLK4SequencerWidget.h"
#include "vlk4/widgets/VLK4SyncGeneratorWidget.h"
#include "vlk4/widgets/VLK4TUDeinterlacerWidget.h"
#include "vlk4/widgets/VLK4TimeCodeGenWidget.h"
#include "vlk4/widgets/VLK4TrivakUltraControlWidget.h"
#include "vlk4/widgets/VLK4UFCWidget.h"
#include "vlk4/widgets/VLK4ZefraQuadBootWidget.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

struct PlacementCase
{
    const char* what;
    std::function<VLK4FeatureWidget*()> make;
    VLK4WidgetType type;
    unsigned long instance;
    EKVStatus result;
    unsigned long offset; // when mapped
    unsigned long virtualOffset;
};

template <class Block> VLK4FeatureWidget* Make()
{
    return new Block;
}

class VLK4FeatureWidgetTest : public ::testing::Test
{
protected:
    VLK4FeatureWidgetTest() : mMachine("Pemto") {}

    void SetUp() override
    {
        DeviceInformationType info = mMachine.FirstDevice();
        info.deviceType = VLK4_DeviceType_Pemto;
        ASSERT_EQ(2, mDevice.Initialize(info));
    }

    VLK4SimulatedDevices mMachine;
    VLK4PemtoDevice mDevice;
};

TEST_F(VLK4FeatureWidgetTest, ABlockIsPlacedFromItsFeatureOrKeptOut)
{
    const PlacementCase cases[] = {
        // The last colour converter of the Pemto's thirteen, and one past it.
        {"CSC 12", &Make<VLK4CSCWidget>, VLK4_WidgetType_CSC, 12, 2, 6976, 0x8000000 + 5568},
        {"CSC 13", &Make<VLK4CSCWidget>, VLK4_WidgetType_CSC, 13, -12, 0, 0},
        // A block the Pemto's tables do not have.
        {"UFC", &Make<VLK4UFCWidget>, VLK4_WidgetType_UFC, 0, -12, 0, 0},
        // Virtual registers.
        {"Sequencer 2", &Make<VLK4SequencerWidget>, VLK4_WidgetType_Sequencer, 2, 2, 0x8000000 + 16512, 0},
        {"Sequencer 4", &Make<VLK4SequencerWidget>, VLK4_WidgetType_Sequencer, 4, -12, 0, 0},
        // The DMA back end, at its absolute place.
        {"NWL 0", &Make<VLK4NwlControlWidget>, VLK4_WidgetType_NwlControl, 0, 2, 16777216, 0},
        {"NWL 1", &Make<VLK4NwlControlWidget>, VLK4_WidgetType_NwlControl, 1, -12, 0, 0},
        // The host side has no local-bus window, and the Zefra Quad's boot block no feature here.
        {"Pemto boot", &Make<VLK4PemtoBootWidget>, VLK4_WidgetType_Boot, 0, -12, 0, 0},
        {"Zefra Quad boot", &Make<VLK4ZefraQuadBootWidget>, VLK4_WidgetType_Boot, 0, -12, 0, 0},
        {"Trivak Ultra control", &Make<VLK4TrivakUltraControlWidget>, VLK4_WidgetType_TrivakUltraControl, 0,
         -12, 0, 0},
    };
    for (const PlacementCase& test : cases)
    {
        SCOPED_TRACE(test.what);
        VLK4FeatureWidget* block = test.make();
        // The device takes the block whatever the outcome.
        EXPECT_EQ(test.result, mDevice.MapWidget(block, test.type, test.instance));
        if (test.result == 2)
        {
            EXPECT_EQ(block, mDevice.GetWidget(test.type, test.instance));
            EXPECT_EQ(test.offset, block->GetRegisterOffset());
            EXPECT_EQ(test.virtualOffset, block->GetVirtualRegisterOffset());
        }
    }
}

TEST(VLK4FeatureWidgetUnplacedTest, WithoutAControlTheBlockIsNotInitialized)
{
    VLK4CSCWidget block;
    EXPECT_EQ(-6, block.Initialize(nullptr, 0));
}

constexpr _VLK4Feature cNoFeatureForTest = VLK4FeatureWidget::cNoFeature;

// The device's features with one feature taken away (none when the feature is 0).
class FeaturesWithout : public VLK4DeviceFeatures
{
public:
    FeaturesWithout(_VLK4FeatureTable table, _VLK4Feature missing) : mMissing(missing) { AddTable(table, 0); }

    bool QueryExist(_VLK4Feature feature) const override
    {
        return feature != mMissing && VLK4DeviceFeatures::QueryExist(feature);
    }
    uint32_t QueryNumValues(_VLK4Feature feature) const override
    {
        return feature == mMissing ? 0 : VLK4DeviceFeatures::QueryNumValues(feature);
    }

private:
    _VLK4Feature mMissing;
};

// Every block that keeps its state in virtual registers placed by a feature value of its own (found by
// a sweep of the blocks for the virtual offsets they write through): on a board whose table places the
// block but lacks that value, Initialize refuses with -6 and the board sees no write; lacking the
// VirtualRegisterBase the value counts from, it refuses as well (-12 from the check the blocks share, -6
// from the two Trivak Ultra blocks that look for their words themselves); with both, the same block is
// placed.
TEST(VLK4FeatureWidgetVirtualTest, ABlockWithoutTheVirtualRegistersItNeedsIsRefusedBeforeAnyWrite)
{
    struct Row
    {
        const char* what;
        std::function<VLK4Widget*()> make;
        _VLK4Feature virtualFeature;
        unsigned long instance;
        EKVStatus withoutBase;
    };
    struct Board
    {
        const char* name;
        _VLK4FeatureTable table;
        std::vector<Row> rows;
    };
    const Board boards[] = {
        {"Pemto",
         VLK4_FeatureTable_Pemto,
         {
             {"interrupt control", [] { return new VLK4InterruptControlWidget; },
              VLK4_Feature_InterruptControlVirtual, 0, -12},
             {"sync generator", [] { return new VLK4SyncGeneratorWidget; }, VLK4_Feature_SyncGeneratorVirtual,
              0, -12},
             {"colour converter", [] { return new VLK4CSCWidget; }, VLK4_Feature_CSCVirtual, 0, -12},
             {"SDI output, second generation", [] { return new VLK4SDIOutputV2Widget; },
              VLK4_Feature_SDIOutputVirtual, 0, -12},
             {"4K-to-2K scaler", [] { return new VLK4Scaler4k2kWidget; }, VLK4_Feature_Scaler4k2kVirtual, 0,
              -12},
             {"front-panel display", [] { return new VLK4PanelDisplayWidget; },
              VLK4_Feature_PanelDisplayVirtual, 0, -12},
             {"timecode generator", [] { return new VLK4TimeCodeGenWidget; }, VLK4_Feature_TimeCodeGenVirtual,
              0, -12},
         }},
        {"TrivakUltra",
         VLK4_FeatureTable_TrivakUltraMain,
         {
             {"TU de-interlacer", [] { return new VLK4TUDeinterlacerWidget; },
              VLK4_Feature_TUDeinterlacerVirtual, 0, -6},
             {"Trivak Ultra control", [] { return new VLK4TrivakUltraControlWidget; },
              VLK4_Feature_TrivakUltraControlVirtual, 0, -6},
             // Its crops and their check word: without a place of their own, word 0 is the interrupt
             // enable.
             {"4K scaler 0", [] { return new VLK4Scaler4kWidget; }, VLK4_Feature_Scaler4kVirtual, 0, -12},
             {"4K scaler 1", [] { return new VLK4Scaler4kWidget; }, VLK4_Feature_Scaler4kVirtual, 1, -12},
         }},
    };
    for (const Board& b : boards)
    {
        SCOPED_TRACE(b.name);
        VLK4SimulatedBoard board(b.name);
        VLK4TestDevice::sProduct = [&b](VLK4TestDevice& device) { return device.LoadTable(b.table); };
        VLK4TestDevice device;
        ASSERT_EQ(2, device.Initialize(board.Device()));
        VLK4TestDevice::Reset();
        ASSERT_EQ(2, device.Open());
        SimRegisterSpace& registers = board.Hardware().Registers();
        for (const Row& r : b.rows)
        {
            SCOPED_TRACE(r.what);
            const struct
            {
                _VLK4Feature missing;
                EKVStatus result;
            } lacks[] = {{r.virtualFeature, -6}, {VLK4_Feature_VirtualRegisterBase, r.withoutBase}};
            for (const auto& lack : lacks)
            {
                SCOPED_TRACE(lack.missing == VLK4_Feature_VirtualRegisterBase ? "without the base"
                                                                              : "without the value");
                FeaturesWithout lacking(b.table, lack.missing);
                VLK4ControlWithFeatures control(device.GetDeviceControl(), &lacking);
                std::unique_ptr<VLK4Widget> block(r.make());
                registers.StartWriteLog();
                EXPECT_EQ(lack.result, block->Initialize(&control, r.instance));
                EXPECT_TRUE(registers.TakeWriteLog().empty());
            }
            FeaturesWithout whole(b.table, cNoFeatureForTest);
            VLK4ControlWithFeatures control(device.GetDeviceControl(), &whole);
            std::unique_ptr<VLK4Widget> block(r.make());
            EXPECT_EQ(2, block->Initialize(&control, r.instance));
        }
        if (b.table == VLK4_FeatureTable_TrivakUltraMain)
        {
            // The SDI receiver receives without them (the Zefra Rack ships so): only its crop mode, kept
            // in a virtual word, is refused, and nothing is written.
            FeaturesWithout lacking(b.table, VLK4_Feature_SDIInputVirtual);
            VLK4ControlWithFeatures control(device.GetDeviceControl(), &lacking);
            VLK4SDIInputV3Widget input;
            ASSERT_EQ(2, input.Initialize(&control, 0));
            registers.StartWriteLog();
            EXPECT_EQ(-6, input.Set2kVideoCropMode(VLK4_VideoCropMode_Center));
            EXPECT_TRUE(registers.TakeWriteLog().empty());
        }
        device.Close();
    }
}

} // namespace
