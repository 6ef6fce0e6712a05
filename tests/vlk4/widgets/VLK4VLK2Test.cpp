// The register description of the older boards: its index, and the register access it does not have.

#include "vlk4/widgets/VLK4VLK2.h"

#include "vlk4/device/VLK4RegisterInfo.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{

// No Initialize is called here, so both accessors are asked on a bare block. They answer -2 for a
// register in use, for another number and for a write alike.
TEST(VLK4VLK2Test, RegisterAccessFailsAndLeavesTheValueAlone)
{
    VLK4VLK2 block;
    // A value that is neither zero nor all ones, so a failed read that cleared or filled the
    // caller's variable would show in the check below.
    unsigned int value = 0x12345678;
    EXPECT_EQ(-2, block.RegisterRead(0, &value, 0xFFFFFFFF, 0, 0));
    EXPECT_EQ(0x12345678u, value);
    // A null destination gives the same -2 as a valid one: the read has to fail before it stores
    // through the pointer.
    EXPECT_EQ(-2, block.RegisterRead(21, nullptr, 0, 0xFFFFFFFF, 1));
    EXPECT_EQ(-2, block.RegisterWrite(0, 1, 0xFFFFFFFF, 0, 0));
}

// A null control gives -6, not the -2 of the register accessors, so a caller can tell a bad
// argument from access that is not there.
TEST(VLK4VLK2Test, InitializeWithoutAControlGivesTheBasesFailure)
{
    VLK4VLK2 block;
    EXPECT_EQ(-6, block.Initialize(nullptr, 0));
}

struct NamedRegister
{
    // The position in the index, which the 256-register test shows to equal the register's own
    // offset.
    unsigned long reg;
    const char* name;
};

// A sample of the names, the irregular ones among them.
const NamedRegister kNames[] = {
    {0, "RegGlobalControl"},
    {1, "RegCh1Control"},
    {13, "RegFlatMattleValue"},
    {16, "RegReserved2"},
    {19, "RegReserved3"},
    {29, "RegRP188InOut1DBB"},
    {47, "RegDMA4NextDesc"},
    {50, "RegBoardID"},
    {68, "RegCh1ColorCorrectioncontrol"},
    {81, "RegRQ5AnalogInputStatus"},
    {90, "RegRQ5I2CControl"},
    {99, "RegAverageAudioLevelChan7_8"},
    {107, "RegDMA4NextDescHigh"},
    {119, "RegSysmonVccIntDieTemp"},
    {120, "RegInternalExternalVoltage"},
    {121, "RegFlashProgramReg2"},
    {128, "RegTuvi2AnalogOutControl"},
    {136, "Xpt1 COMP CONV CSC LUT"},
    {137, "Xpt2 DLO FS2 FS1 FB1"},
    {138, "Xpt3 X OUT2 OUT1 AVID"},
    {139, "Xpt4 MBK MBV MFK MFV"},
    {140, "Xpt5 CSC2K CSC2 LUT2 FB2"},
    {141, "Xpt6 CONV2 HDMI ICT Water"},
    {151, "RegTuvi2CS2Coefficients9"},
    {167, "RegAFDVANCGrabber"},
    {180, "RegAudioChannelMappingCh8"},
    {189, "RegVideoPayloadIDLinkB"},
    {232, "RegSDIInput3GStatus"},
    {244, "RegRS4222Transmit"},
    {249, "RegFlatMattle2Value"},
    {250, "Tuvi2RegXptSelectGroup9"},
    {251, "Tuvi2RegXptSelectGroup10"},
    {255, "RegLTC2InBits32_63"},
};

// The reserved registers are named after their own number.
const std::pair<unsigned long, unsigned long> kReservedRuns[] = {
    {51, 63},   {67, 67},   {73, 80},   {83, 83},   {89, 89},   {108, 115}, {122, 127},
    {133, 133}, {135, 135}, {163, 164}, {169, 170}, {181, 187}, {190, 231},
};

// Three passes over one index: properties that all 256 registers share, then the sampled names,
// then the numbered reserved names. The count is asserted first because the later lookups go up to
// 255 and would mean nothing on a shorter index.
TEST(VLK4VLK2Test, TheIndexHolds256HardwareRegistersByName)
{
    VLK4VLK2 block;
    ASSERT_EQ(256u, block.GetNumberOfRegisters());
    std::set<std::string> names;
    for (unsigned long i = 0; i < 256; i++)
    {
        const VLK4RegisterInfo& info = block.GetRegister(i);
        SCOPED_TRACE(i);
        // These registers have no separate description; the name is stored as both.
        EXPECT_EQ(info.GetRegisterName(), info.GetRegisterDescription());
        // Index position and register number agree, which is what lets the tables in this test
        // look a register up by its number.
        EXPECT_EQ(i, info.GetRegisterOffset());
        EXPECT_EQ(1u, info.GetRegisterRange());
        EXPECT_FALSE(info.IsRegisterReadOnly());
        EXPECT_FALSE(info.IsRegisterWriteOnly());
        EXPECT_TRUE(info.IsRegisterHardware());
        EXPECT_FALSE(info.IsRegisterVirtual());
        names.insert(info.GetRegisterName());
        // Registers 0, 119 and 120 are left out because they carry fields, which the last test
        // checks one by one.
        if (i != 0 && i != 119 && i != 120)
        {
            EXPECT_EQ(0u, info.GetNumberOfFields());
        }
    }
    // A set drops repeats, so 256 entries prove that no two registers share a name. A name pasted
    // twice would leave 255.
    EXPECT_EQ(256u, names.size());
    for (const NamedRegister& named : kNames)
    {
        // The number is streamed into the message because the trace of the loop above no longer
        // applies here.
        EXPECT_EQ(named.name, block.GetRegister(named.reg).GetRegisterName()) << named.reg;
    }
    for (const auto& run : kReservedRuns)
    {
        // Both ends of a run belong to it: {51, 63} checks the thirteen names RegReserved51 to
        // RegReserved63, and {67, 67} checks one. Registers 16 and 19 break the pattern with
        // RegReserved2 and RegReserved3, so they stand in the name table instead.
        for (unsigned long reg = run.first; reg <= run.second; reg++)
        {
            EXPECT_EQ("RegReserved" + std::to_string(reg), block.GetRegister(reg).GetRegisterName());
        }
    }
}

struct Value
{
    const char* name;
    int value;
};

struct Field
{
    // Rows of one register must stand together, since the test restarts its field index whenever
    // this number changes.
    unsigned long reg;
    const char* name;
    // The lowest bit of the field; with the width it gives the span. "Frame Geometry" at bit 3
    // with width 4 covers bits 3 to 6, and "Standard" follows at bit 7.
    unsigned long bit;
    unsigned long width;
    // Kept in the order the index lists them, which need not be ascending: "Ref. Source" runs 0,
    // 1, 5, 4, 3. Names may repeat, as "n/a" does for 4 and 5. Empty means the field has no named
    // values.
    std::vector<Value> values;
};

// Row order is the expected field order. The fifteen rows of register 0 leave no gap: each starts
// where the one before ends, and the last covers bits 30 and 31.
const std::vector<Field> kFields = {
    {0,
     "Frame Rate",
     0,
     3,
     {{"Not Valid", 0},
      {"60.00", 1},
      {"59.94", 2},
      {"30.00", 3},
      {"29.97", 4},
      {"25.00", 5},
      {"24.00", 6},
      {"23.98", 7}}},
    {0,
     "Frame Geometry",
     3,
     4,
     {{"1920x1080", 0},
      {"1280x720", 1},
      {"720x486", 2},
      {"720x576", 3},
      {"n/a", 4},
      {"n/a", 5},
      {"720x508", 6},
      {"720x598", 7},
      {"1920x1112", 8},
      {"1280x740", 9}}},
    {0, "Standard", 7, 3, {{"1080i", 0}, {"720p", 1}, {"480i", 2}, {"576i", 3}, {"1080p", 4}}},
    {0, "Ref. Source", 10, 3, {{"Reference In", 0}, {"SDI", 1}, {"HDMI", 5}, {"Analog", 4}, {"Free Run", 3}}},
    {0, "Reserved", 13, 2, {}},
    {0, "Ch. 2 link b", 15, 1, {{"off", 0}, {"on", 1}}},
    {0, "2 LED's", 16, 4, {{"off", 0}, {"on", 1}}},
    {0,
     "Register Clocking",
     20,
     2,
     {{"Synch to field", 0}, {"Synch to frame", 1}, {"Immediate", 2}, {"Reserved", 3}}},
    {0, "Extended Frame Rates", 22, 1, {}},
    {0, "Duallink in enabled", 23, 1, {}},
    {0, "Reserved", 24, 3, {}},
    {0, "Duallink out enabled", 27, 1, {}},
    {0, "Ch. 1 RP188 Enabled", 28, 1, {{"input", 0}, {"output", 1}}},
    {0, "Ch. 2 RP188 Enabled", 29, 1, {{"input", 0}, {"output", 1}}},
    {0,
     "Color Correction Bank",
     30,
     2,
     {{"Ch. 1 bank 0", 0}, {"Ch. 1 bank 1", 1}, {"Ch. 2 bank 0", 2}, {"Ch. 2 bank 1", 3}}},
    {119, "Die temp", 0, 16, {}},
    {119, "Core Voltage", 16, 16, {}},
    {120, "Int. Aux Voltage", 0, 16, {}},
    {120, "Ext. Voltage", 16, 16, {}},
};

TEST(VLK4VLK2Test, RegistersZero119And120CarryTheirFieldsAndNamedValues)
{
    VLK4VLK2 block;
    ASSERT_EQ(256u, block.GetNumberOfRegisters());
    EXPECT_EQ(15u, block.GetRegister(0).GetNumberOfFields());
    EXPECT_EQ(2u, block.GetRegister(119).GetNumberOfFields());
    EXPECT_EQ(2u, block.GetRegister(120).GetNumberOfFields());
    unsigned long index = 0;
    unsigned long lastRegister = 0;
    for (const Field& field : kFields)
    {
        // The first rows belong to register 0, the starting value of lastRegister, so the index
        // starts at 0 without a reset. The step to 119 and the one to 120 each set it back to 0.
        if (field.reg != lastRegister)
        {
            index = 0;
            lastRegister = field.reg;
        }
        SCOPED_TRACE(field.name);
        const VLK4RegisterInfo& info = block.GetRegister(field.reg);
        EXPECT_EQ(field.name, info.GetFieldName(index));
        EXPECT_EQ("", info.GetFieldDescription(index));
        EXPECT_EQ(field.bit, info.GetFieldOffset(index));
        EXPECT_EQ(field.width, info.GetFieldSize(index));
        EXPECT_EQ(1, static_cast<int>(info.GetFieldType(index)));
        EXPECT_EQ(0, static_cast<int>(info.GetFieldDisplayPreference(index)));
        EXPECT_EQ(0u, info.GetSignificandSize(index));
        // Asserted, not just expected, because the loop below uses the table's size to index the
        // block's values.
        ASSERT_EQ(field.values.size(), info.GetNumberOfEnumValues(index));
        for (unsigned long v = 0; v < field.values.size(); v++)
        {
            EXPECT_EQ(field.values[v].name, info.GetEnumName(index, v));
            EXPECT_EQ("", info.GetEnumDescription(index, v));
            EXPECT_EQ(field.values[v].value, info.GetEnumValue(index, v));
        }
        index++;
    }
}

} // namespace
