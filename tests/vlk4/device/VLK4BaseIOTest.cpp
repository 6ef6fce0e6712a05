/*
 * Checks what the base transport does by itself, without a device behind it. Setting a type fills
 * in a name and description, Initialize takes both from the record it is given, and the calls that
 * would have to reach a device return -2, where the storing calls return 2.
 */
#include "vlk4/device/VLK4BaseIO.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

struct TypeText
{
    // A plain number rather than the enum, so that the list can hold values past the last known
    // type.
    uint32_t type;
    std::string name;
    std::string description;
};

TEST(VLK4BaseIOTest, EachDeviceTypeNamesTheDevice)
{
    // Types 12 and 0xFFFFFFFF lie outside the known range 1 to 11 and fall back to the same texts
    // as 0.
    const std::vector<TypeText> texts = {
        {0, "Unknown", "Device not found"},
        {1, "Virtual", "virtual test device (no hardware)"},
        {2, "VLK2", "VLK2 SDI IO"},
        {3, "TrivakUltra", "TrivakUltra SDI IO"},
        {4, "Dravine", "Dravine frame synchronizer"},
        {5, "Kelpo", "Kelpo DCI 4K Image Media Block"},
        {6, "ZefraQuadPPC", "ZefraQuadPPC video recorder"},
        {7, "ZefraQuad", "ZefraQuad video recorder"},
        {8, "ZefraRack", "ZefraRack video recorder"},
        {9, "PemtoPPC", "PemtoPPC"},
        {10, "Pemto", "Pemto"},
        {11, "Oskel", "Frame Synchronizer"},
        {12, "Unknown", "Device not found"},
        {0xFFFFFFFF, "Unknown", "Device not found"},
    };
    for (const TypeText& text : texts)
    {
        // A failed EXPECT does not stop the loop, so the trace tells which type it came from.
        SCOPED_TRACE(text.type);
        // A new transport for each type keeps the texts of the previous one from passing the
        // check.
        VLK4BaseIO transport;
        EXPECT_EQ(2, transport.SetDeviceType(static_cast<_VLK4DeviceType>(text.type)));
        EXPECT_EQ(text.type, static_cast<uint32_t>(transport.GetDeviceType()));
        EXPECT_EQ(text.name, transport.GetDeviceName());
        EXPECT_EQ(text.description, transport.GetDeviceDescription());
    }
}

TEST(VLK4BaseIOTest, TheBaseKeepsTheIdentityAndSendsNothing)
{
    VLK4BaseIO transport;
    EXPECT_EQ(VLK4_DeviceType_Unknown, transport.GetDeviceType());

    DeviceInformationType info;
    info.name = "Pemto";
    info.instance = 3;
    // Differs from the text that type 10 would give, "Pemto", which shows that the description is
    // the record's own.
    info.description = "a camera";
    info.deviceType = 10;
    EXPECT_EQ(2, transport.Initialize(info));
    EXPECT_EQ("Pemto", transport.GetDeviceName());
    EXPECT_EQ(3u, transport.GetDeviceInstance());
    EXPECT_EQ("a camera", transport.GetDeviceDescription());
    // The type comes from the driver's answer, not from the record.
    EXPECT_EQ(VLK4_DeviceType_Unknown, transport.GetDeviceType());

    EXPECT_EQ(-2, transport.Open());
    EXPECT_FALSE(transport.IsOpen());
    EXPECT_EQ(-2, transport.Close());
    EXPECT_FALSE(transport.IsNetwork());
    _VLK4StateMessage message = {};
    EXPECT_EQ(-2, transport.SendVLK4Message(&message.header));
    EXPECT_EQ(-2, transport.SendAccessMessage(nullptr, 0));
}

} // namespace
