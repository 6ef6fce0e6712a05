// The register indexes of blocks as a device class makes them on a simulated board: their input-select
// values come from that device's own video source map, and the rest of each index is what the block
// shows without a map.

#include "tests/vlk4/device/VLK4SimulatedDevices.h"
#include "tests/vlk4/driver/VLK4RegisterIndexTestBlock.h"
#include "vlk4/device/VLK4ZefraQuadDevice.h"
#include "vlk4/device/VLK4ZefraRackDevice.h"
#include "vlk4/widgets/VLK4CSCWidget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace
{

using Values = std::vector<std::pair<int, std::string>>;

// The named values of every input-select field of the block, field by field.
std::vector<Values> InputSelectValues(VLK4Widget& block)
{
    std::vector<Values> selects;
    block.GetNumberOfRegisters();
    for (const VLK4RegisterInfo& reg : block.GetRegisters())
    {
        for (unsigned long f = 0; f < reg.GetNumberOfFields(); ++f)
        {
            if (reg.GetFieldDescription(f) != "Current input source widget")
            {
                continue;
            }
            Values values;
            for (unsigned long v = 0; v < reg.GetNumberOfEnumValues(f); ++v)
            {
                values.emplace_back(reg.GetEnumValue(f, v), reg.GetEnumName(f, v));
            }
            selects.push_back(values);
        }
    }
    return selects;
}

TEST(VLK4DeviceRegisterIndexTest, AZefraRacksBlocksNameEachCodeOfItsSourceTable)
{
    VLK4SimulatedDevices machine("Pemto");
    DeviceInformationType info = machine.FirstDevice("ZefraRack");
    info.deviceType = VLK4_DeviceType_ZefraRack;
    VLK4ZefraRackDevice device;
    ASSERT_EQ(2, device.Initialize(info));

    // The Zefra Rack's sources by code; code 0 is the table's first slot, the unused source.
    const Values expected = {
        {0, "Unused"},         {1, "SDI In 1"},      {2, "SDI In 2"}, {6, "UFC"},
        {8, "Frame Buffer 1"}, {22, "Component In"}, {23, "HDMI In"}, {29, "Test Pattern Gen. 1"}};
    const std::pair<VLK4WidgetType, size_t> blocks[] = {
        {VLK4_WidgetType_UFC, 1},
        {VLK4_WidgetType_SDIOutput, 2},
        {VLK4_WidgetType_HDMIOut, 1},
        {VLK4_WidgetType_TimeCodeBurn, 1},
    };
    for (const auto& [type, fields] : blocks)
    {
        SCOPED_TRACE(testing::Message() << "type " << type);
        VLK4Widget* block = device.GetWidget(type, 0);
        ASSERT_NE(nullptr, block);
        EXPECT_EQ(std::vector<Values>(fields, expected), InputSelectValues(*block));
    }
    // The analog output's crosspoint field keeps its own names and takes none from the map.
    VLK4Widget* analogOut = device.GetWidget(VLK4_WidgetType_AnalogComponentOut, 0);
    ASSERT_NE(nullptr, analogOut);
    ASSERT_EQ(2u, analogOut->GetNumberOfRegisters());
    EXPECT_EQ(7u, analogOut->GetRegister(1).GetNumberOfEnumValues(0));
}

TEST(VLK4DeviceRegisterIndexTest, AZefraQuadsSharedCodeIsNamedOnceAfterItsFirstSource)
{
    VLK4SimulatedDevices machine("ZefraQuad");
    DeviceInformationType info = machine.FirstDevice("ZefraQuad");
    info.deviceType = VLK4_DeviceType_ZefraQuad;
    VLK4ZefraQuadDevice device;
    ASSERT_EQ(2, device.Initialize(info));

    VLK4Widget* csc = device.GetWidget(VLK4_WidgetType_CSC, 0);
    ASSERT_NE(nullptr, csc);
    const std::vector<Values> selects = InputSelectValues(*csc);
    ASSERT_EQ(1u, selects.size());
    // Code 0x80 is carried by the two Bayer formatters and the two Bayer framers.
    Values bayer;
    for (const auto& value : selects[0])
    {
        if (value.first == 0x80)
        {
            bayer.push_back(value);
        }
    }
    EXPECT_EQ((Values{{0x80, "Bayer Formatter 1"}}), bayer);
    EXPECT_NE(selects[0].end(),
              std::find(selects[0].begin(), selects[0].end(), Values::value_type{0x12, "Color LUT 1"}));
    for (size_t i = 1; i < selects[0].size(); ++i)
    {
        EXPECT_LT(selects[0][i - 1].first, selects[0][i].first);
    }
    // Apart from its input-select values, the index is the one the block shows with no map.
    VLK4CSCWidget unmapped;
    unmapped.GetNumberOfRegisters();
    EXPECT_EQ(VLK4DescribeIndex(unmapped), VLK4DescribeIndex(*csc, false));

    // The scaler's four source selects each get the same run.
    VLK4Widget* scaler = device.GetWidget(VLK4_WidgetType_Scaler4k2k, 0);
    ASSERT_NE(nullptr, scaler);
    EXPECT_EQ(std::vector<Values>(4, selects[0]), InputSelectValues(*scaler));
}

} // namespace
