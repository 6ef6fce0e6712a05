// The simulated boards are laid out as the feature tables describe them, so that the personalities find
// on them what they look for.

#include "ekvdriver/vlk4/driver/VLK4DeviceFeatures.h"
#include "ekvdriver/vlk4/driver/mac/device/VLK4PCIIds.h"
#include "platform/sim/SimDeviceModel.h"
#include "vlk4/device/VLK4FeatureTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

namespace
{

// A name does two jobs: it is the key under which the simulator's model is found and the last part
// of the test's name. googletest therefore needs it to be unique and made of letters, digits and
// underscores.
struct Board
{
    const char* name;
    uint32_t table;
    uint32_t controlFeature;
    uint32_t deviceType;
};

// Each table has its own feature for the control block, so the feature is listed per board. The
// last column is the type that the driver's PCI id record must give for the model's device ID.
constexpr Board kBoards[] = {
    {"Pemto", VLK4_FeatureTable_Pemto, VLK4_Feature_PemtoControlWidget, 10},
    {"ZefraQuad", VLK4_FeatureTable_ZefraQuad, VLK4_Feature_ZefraQuadControlWidget, 7},
    {"TrivakUltra", VLK4_FeatureTable_TrivakUltraMain, VLK4_Feature_TrivakUltraControlWidget, 3},
};

// googletest finds this overload by the argument's type and uses it in failure messages; without
// it a Board would be printed as raw bytes.
void PrintTo(const Board& board, std::ostream* os)
{
    *os << board.name;
}

bool EndsWith(const std::string& text, const std::string& end)
{
    // The size test must come first: for a text shorter than the ending, the unsigned subtraction
    // would wrap and compare would throw.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

class VLK4SimulatedBoardTest : public ::testing::TestWithParam<Board>
{
protected:
    void SetUp() override
    {
        mLookup = VLK4DeviceFeaturesOpen();
        ASSERT_NE(nullptr, mLookup);
        // Only the board's own table is added, so the lookup answers for this board alone. A fatal
        // failure here keeps the test body from running without a lookup or a model.
        ASSERT_EQ(2, VLK4DeviceFeaturesAddTable(mLookup, GetParam().table, 1));
        mModel = SimFindDeviceModel(GetParam().name);
        ASSERT_NE(nullptr, mModel);
    }

    void TearDown() override { VLK4DeviceFeaturesClose(mLookup); }

    int64_t Value(uint32_t feature, uint32_t index = 0)
    {
        return VLK4DeviceFeaturesQueryInteger(mLookup, feature, index);
    }

    // The fixture owns the lookup and closes it in TearDown; the model is only borrowed.
    VLK4DeviceFeatures* mLookup = nullptr;
    const SimDeviceModel* mModel = nullptr;
};

TEST_P(VLK4SimulatedBoardTest, TheDriverServesTheBoardsPCIIdentity)
{
    const VLK4PCIDeviceId* id = VLK4FindPCIDeviceId(mModel->deviceID);
    ASSERT_NE(nullptr, id);
    EXPECT_EQ(GetParam().deviceType, id->deviceType);
    // Only the camera signals by message.
    EXPECT_EQ(mModel->deviceID == 0xEB09, mModel->messageSignalled);
}

TEST_P(VLK4SimulatedBoardTest, RegistersSitWhereTheTablesPutThem)
{
    EXPECT_EQ(0, Value(VLK4_Feature_VideoRegisterBase));
    // The control feature is an offset from the video register base, so the two are added before
    // the comparison with the model's absolute register.
    EXPECT_EQ(Value(VLK4_Feature_VideoRegisterBase) + Value(GetParam().controlFeature),
              mModel->interruptEnable);
    EXPECT_EQ(Value(VLK4_Feature_DeviceTimeRegisterLow), mModel->deviceTimeLow);
    EXPECT_EQ(Value(VLK4_Feature_DeviceTimeRegisterHigh), mModel->deviceTimeHigh);
    EXPECT_EQ(Value(VLK4_Feature_DeviceTimeFrequency), static_cast<int64_t>(mModel->deviceTimeFrequency));
    EXPECT_EQ(Value(VLK4_Feature_NwlCommonWidget), mModel->dmaCommon);
    // Fatal, because the loop below asks for engines 0 to 7 by index.
    ASSERT_EQ(8u, VLK4DeviceFeaturesQueryNumValues(mLookup, VLK4_Feature_NwlEngineWidget));
    for (uint32_t engine = 0; engine < 8; engine++)
    {
        EXPECT_EQ(Value(VLK4_Feature_NwlEngineWidget, engine), mModel->dmaEngines[engine]);
        // The engines' interrupt bits are those the common register carries.
        EXPECT_EQ(static_cast<int64_t>(1u << engine), Value(VLK4_Feature_InterruptSource_NwlDma, engine));
    }
    // The DMA back end's registers are where window 0 is mapped.
    EXPECT_EQ(16777216, Value(VLK4_Feature_NwlRegisterBase));
}

TEST_P(VLK4SimulatedBoardTest, TheWindowsHoldEveryBlockTheTablesPlace)
{
    // The model gives lengths in bytes while the features count 32-bit registers, hence the
    // division by 4.
    const uint64_t window1Registers = mModel->window1Length / 4;
    const uint64_t window0Registers = mModel->window0Length / 4;
    for (uint32_t feature = 1; feature < cVLK4FeatureSlotCount; feature++)
    {
        const char* name = VLK4DeviceFeaturesQueryName(mLookup, feature);
        // The null test comes first because EndsWith would build a std::string from the name.
        if (name == nullptr ||
            VLK4DeviceFeaturesQueryType(mLookup, feature) != VLK4_FeatureValueType_Integer ||
            !EndsWith(name, "Widget"))
        {
            continue;
        }
        // The 16 characters compared are the whole prefix. Blocks that carry it lie in window 0,
        // the others in window 1.
        const bool dma = std::strncmp(name, "VLK4_Feature_Nwl", 16) == 0;
        const uint64_t limit = dma ? window0Registers : window1Registers;
        for (uint32_t index = 0; index < VLK4DeviceFeaturesQueryNumValues(mLookup, feature); index++)
        {
            // Each block is at most 64 registers unless the table says more.
            const uint64_t first = static_cast<uint64_t>(Value(feature, index));
            // Adding 1 to the limit lets a block end exactly at the window's end: with 1024
            // registers, a block at 960 passes and one at 961 fails.
            EXPECT_LT(first + 64, limit + 1) << name << "[" << index << "]";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Boards, VLK4SimulatedBoardTest, ::testing::ValuesIn(kBoards),
                         [](const ::testing::TestParamInfo<Board>& info)
                         { return std::string(info.param.name); });

} // namespace
