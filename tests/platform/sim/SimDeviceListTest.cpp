/*
 * Feeds device lists as text to SimDeviceList and checks the configurations that come back. Parse
 * splits the text at commas into entries and each entry at colons into a model name and its
 * options, so most tests pass one string and compare names through the Names helper or read the
 * option fields. A rejected entry has two outlets, the optional error vector and a line on stderr,
 * and the entries around it survive. The last test goes through the process environment instead
 * and has to put the variable back afterwards.
 */
#include "platform/sim/SimDeviceList.h"

#include "platform/sim/SimDeviceModel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{

std::vector<std::string> Names(const std::vector<SimDeviceConfig>& devices)
{
    std::vector<std::string> names;
    for (const SimDeviceConfig& device : devices)
    {
        // Relies on every parsed entry pointing at a model, since the pointer is followed without
        // a check.
        names.push_back(device.model->name);
    }
    return names;
}

TEST(SimDeviceListTest, NamesBecomeDevicesInOrder)
{
    // Blanks around a name are dropped, and an empty or blank text gives an empty list, not one
    // malformed entry.
    const struct
    {
        const char* text;
        std::vector<std::string> names;
    } cases[] = {
        {"Pemto", {"Pemto"}},
        {"ZefraQuad,Pemto,TrivakUltra", {"ZefraQuad", "Pemto", "TrivakUltra"}},
        {" Pemto , ZefraQuad ", {"Pemto", "ZefraQuad"}},
        {"", {}},
        {"   ", {}},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.names, Names(SimDeviceList::Parse(c.text))) << c.text;
    }
}

TEST(SimDeviceListTest, OptionsSetRateTransportScriptAndClip)
{
    std::vector<SimDeviceConfig> devices = SimDeviceList::Parse("ZefraQuad:rate=24:record=2-5:clip=A001C003");
    ASSERT_EQ(1u, devices.size());
    EXPECT_EQ(24u, devices[0].rateNumerator);
    EXPECT_EQ(1u, devices[0].rateDenominator);
    EXPECT_TRUE(devices[0].hasRecord);
    EXPECT_EQ(2.0, devices[0].recordStart);
    EXPECT_EQ(5.0, devices[0].recordStop);
    EXPECT_EQ("A001C003", devices[0].clip);
    // The longest clip name a frame notice carries.
    const std::string longest(32, 'C');
    EXPECT_EQ(longest, SimDeviceList::Parse("Pemto:clip=" + longest).at(0).clip);

    const struct
    {
        const char* rate;
        uint32_t numerator;
        uint32_t denominator;
    } rates[] = {{"23.98", 24000, 1001}, {"24", 24, 1}, {"25", 25, 1}, {"29.97", 30000, 1001}, {"30", 30, 1}};
    for (const auto& rate : rates)
    {
        devices = SimDeviceList::Parse(std::string("Pemto:rate=") + rate.rate);
        ASSERT_EQ(1u, devices.size()) << rate.rate;
        EXPECT_EQ(rate.numerator, devices[0].rateNumerator);
        EXPECT_EQ(rate.denominator, devices[0].rateDenominator);
    }

    // Without options: 23.98, no script, no clip name.
    devices = SimDeviceList::Parse("Pemto");
    EXPECT_EQ(24000u, devices[0].rateNumerator);
    EXPECT_EQ(1001u, devices[0].rateDenominator);
    EXPECT_FALSE(devices[0].hasRecord);
    EXPECT_TRUE(devices[0].clip.empty());
    // A script that stops where it starts is accepted; only a stop before the start, as in 5-2
    // below, is malformed.
    devices = SimDeviceList::Parse("Pemto:record=1.5-1.5");
    ASSERT_EQ(1u, devices.size());
    EXPECT_EQ(1.5, devices[0].recordStop);
}

TEST(SimDeviceListTest, AMalformedEntryIsReportedAndLeftOut)
{
    // Names match by exact case, a rate has to be one of the known ones, an option needs a value,
    // and no option may come twice.
    const char* malformed[] = {
        "Oskel",
        "pemto",
        "Pemto:rate=26",
        "Pemto:rate",
        "Pemto:speed=1",
        "Pemto:record=5",
        "Pemto:record=5-2",
        "Pemto:record=a-b",
        "Pemto:record=1.2.3-4",
        "Pemto:clip=",
        // Longer than a frame notice has room for (32 bytes).
        "Pemto:clip=ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456",
        "Pemto:rate=24:rate=25",
        ":rate=24",
    };
    for (const char* entry : malformed)
    {
        // Capturing has to begin before Parse and is ended on each turn, so every entry is judged
        // by its own output. The bad entry sits between two good ones to show that parsing goes on
        // after it.
        testing::internal::CaptureStderr();
        std::vector<std::string> errors;
        std::vector<SimDeviceConfig> devices =
            SimDeviceList::Parse(std::string("ZefraQuad,") + entry + ",TrivakUltra", &errors);
        const std::string reported = testing::internal::GetCapturedStderr();
        EXPECT_EQ((std::vector<std::string>{"ZefraQuad", "TrivakUltra"}), Names(devices)) << entry;
        EXPECT_EQ(1u, errors.size()) << entry;
        EXPECT_NE(std::string::npos, reported.find("EKV_SIM_DEVICES")) << entry;
        EXPECT_NE(std::string::npos, reported.find(entry)) << entry;
    }
}

TEST(SimDeviceListTest, AClipNameOverTheNoticesRoomIsLeftOutAndTheReportNamesTheLimit)
{
    // 33 bytes, all of one byte or the last character taking two.
    for (const std::string& clip : {std::string(33, 'C'), std::string(31, 'C') + "\xC3\xA9"})
    {
        testing::internal::CaptureStderr();
        const std::vector<SimDeviceConfig> devices =
            SimDeviceList::Parse("Pemto:clip=" + clip + ",ZefraQuad");
        const std::string reported = testing::internal::GetCapturedStderr();
        EXPECT_EQ((std::vector<std::string>{"ZefraQuad"}), Names(devices)) << clip;
        EXPECT_EQ("EKV_SIM_DEVICES: left out malformed entry \"Pemto:clip=" + clip +
                      "\": clip name is longer than 32 bytes\n",
                  reported);
    }
    // 30 + 2 = 32 bytes just fits, and the two-byte character arrives whole.
    EXPECT_EQ(std::string(30, 'C') + "\xC3\xA9",
              SimDeviceList::Parse("Pemto:clip=" + std::string(30, 'C') + "\xC3\xA9").at(0).clip);
}

TEST(SimDeviceListTest, TheEnvironmentNamesTheDevicesAndUnsetMeansOneCamera)
{
    const char* saved = std::getenv(SimDeviceList::cVariable);
    // Copied because the pointer from getenv may no longer be valid once the variable is changed
    // below. Afterwards the pointer serves only to tell an unset variable from an empty one.
    const std::string restore = saved != nullptr ? saved : "";

    unsetenv(SimDeviceList::cVariable);
    EXPECT_EQ((std::vector<std::string>{"Pemto"}), Names(SimDeviceList::FromEnvironment()));
    // Set but empty differs from unset: it means no devices, while unset gives the default camera.
    setenv(SimDeviceList::cVariable, "", 1);
    EXPECT_TRUE(SimDeviceList::FromEnvironment().empty());
    setenv(SimDeviceList::cVariable, "TrivakUltra,ZefraQuad:rate=25", 1);
    EXPECT_EQ((std::vector<std::string>{"TrivakUltra", "ZefraQuad"}),
              Names(SimDeviceList::FromEnvironment()));

    // Reached even when a check above fails, because EXPECT macros do not leave the test.
    if (saved != nullptr)
    {
        setenv(SimDeviceList::cVariable, restore.c_str(), 1);
    }
    else
    {
        unsetenv(SimDeviceList::cVariable);
    }
}

} // namespace
