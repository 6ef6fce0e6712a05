// Blocks find their registers from the device's features when they are mapped; a feature or instance the
// device lacks keeps the block out (-12).

#include "vlk4/widgets/VLK4FeatureWidget.h"

#include "tests/vlk4/device/VLK4SimulatedDevices.h"
#include "vlk4/device/VLK4PemtoDevice.h"
#include "vlk4/widgets/VLK4CSCWidget.h"
#include "vlk4/widgets/VLK4NwlControlWidget.h"
#include "vlk4/widgets/VLK4PemtoBootWidget.h"
#include "vlk4/widgets/VLK4SequencerWidget.h"
#include "vlk4/widgets/VLK4TrivakUltraControlWidget.h"
#include "vlk4/widgets/VLK4UFCWidget.h"
#include "vlk4/widgets/VLK4ZefraQuadBootWidget.h"

#include <gtest/gtest.h>

#include <functional>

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

} // namespace
