// The register indexes of blocks as a device class makes them on a simulated board: their input-select
// values come from that device's own video source map, and the rest of each index is what the block
// shows without a map.

#include "tests/vlk4/device/VLK4SimulatedDevices.h"
#include "tests/vlk4/driver/VLK4RegisterIndexTestBlock.h"
#include "vlk4/device/VLK4PemtoDevice.h"
#include "vlk4/device/VLK4ZefraQuadDevice.h"
#include "vlk4/device/VLK4ZefraRackDevice.h"
#include "vlk4/widgets/VLK4CSCWidget.h"
#include "vlk4/widgets/VLK4DeBayerV2Widget.h"
#include "vlk4/widgets/VLK4DeBayerWidget.h"
#include "vlk4/widgets/VLK4FastPreviewWidget.h"
#include "vlk4/widgets/VLK4HistogramWidget.h"
#include "vlk4/widgets/VLK4LUT1DWidget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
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

// Whether the run names code as given; a run never names a code twice and goes up.
bool Names(const Values& run, int code, const std::string& name)
{
    return std::find(run.begin(), run.end(), Values::value_type{code, name}) != run.end();
}

TEST(VLK4DeviceRegisterIndexTest, APemtosRawAndColourBlocksNameTheirSourcesFromItsMap)
{
    VLK4SimulatedDevices machine("Pemto");
    DeviceInformationType info = machine.FirstDevice("Pemto");
    info.deviceType = VLK4_DeviceType_Pemto;
    VLK4PemtoDevice device;
    ASSERT_EQ(2, device.Initialize(info));

    struct Case
    {
        VLK4WidgetType type;
        size_t fields;
        std::function<std::unique_ptr<VLK4Widget>()> unmapped;
    };
    const Case cases[] = {
        {VLK4_WidgetType_Histogram, 1, [] { return std::make_unique<VLK4HistogramWidget>(); }},
        {VLK4_WidgetType_LUT1D, 1, [] { return std::make_unique<VLK4LUT1DWidget>(); }},
        {VLK4_WidgetType_DeBayer, 1, [] { return std::make_unique<VLK4DeBayerV2Widget>(); }},
        {VLK4_WidgetType_FastPreview, 2, [] { return std::make_unique<VLK4FastPreviewWidget>(); }},
    };
    Values first;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        VLK4Widget* block = device.GetWidget(c.type, 0);
        ASSERT_NE(nullptr, block);
        const std::vector<Values> selects = InputSelectValues(*block);
        ASSERT_EQ(c.fields, selects.size());
        if (first.empty())
        {
            first = selects[0];
        }
        // Every field gets the same run, the Pemto's sources by code.
        for (const Values& run : selects)
        {
            EXPECT_EQ(first, run);
        }
        EXPECT_TRUE(Names(first, 0x00, "Unused"));
        EXPECT_TRUE(Names(first, 0x09, "DeBayer 1"));
        EXPECT_TRUE(Names(first, 0x12, "Color LUT 1"));
        EXPECT_TRUE(Names(first, 0x16, "4K to 2K Scaler"));
        EXPECT_TRUE(Names(first, 0x1C, "Test Signal Generator 1"));
        EXPECT_TRUE(Names(first, 0x2B, "Frame Buffer 9"));
        for (size_t i = 1; i < first.size(); ++i)
        {
            EXPECT_LT(first[i - 1].first, first[i].first);
        }
        // Apart from its input-select values, the index is the one the block shows with no map.
        std::unique_ptr<VLK4Widget> unmapped = c.unmapped();
        unmapped->GetNumberOfRegisters();
        EXPECT_EQ(VLK4DescribeIndex(*unmapped), VLK4DescribeIndex(*block, false));
    }
}

TEST(VLK4DeviceRegisterIndexTest, AZefraQuadsFirstDeBayerBlockNamesTheSharedBayerCodeOnce)
{
    VLK4SimulatedDevices machine("ZefraQuad");
    DeviceInformationType info = machine.FirstDevice("ZefraQuad");
    info.deviceType = VLK4_DeviceType_ZefraQuad;
    VLK4ZefraQuadDevice device;
    ASSERT_EQ(2, device.Initialize(info));

    VLK4Widget* deBayer = device.GetWidget(VLK4_WidgetType_DeBayer, 0);
    ASSERT_NE(nullptr, deBayer);
    const std::vector<Values> selects = InputSelectValues(*deBayer);
    ASSERT_EQ(1u, selects.size());
    EXPECT_TRUE(Names(selects[0], 0x80, "Bayer Formatter 1"));
    EXPECT_EQ(1, std::count_if(selects[0].begin(), selects[0].end(),
                               [](const auto& v) { return v.first == 0x80; }));
    VLK4DeBayerWidget unmapped;
    unmapped.GetNumberOfRegisters();
    EXPECT_EQ(VLK4DescribeIndex(unmapped), VLK4DescribeIndex(*deBayer, false));
    EXPECT_EQ("Phase RedGreen", deBayer->GetRegister(0).GetEnumName(0, 0));
}

} // namespace
