// The C763 register file block: named parameters through the banked window, the gamma and coefficient
// downloads, the whole-state download and upload, the parameter table and the block's register index.
// The accesses are seen in order on a logging transport with the Trivak Ultra's features.

#include "vlk4/widgets/VLK4C763Widget.h"

#include "tests/vlk4/widgets/VLK4AccessLogIO.h"
#include "vlk4/device/VLK4C763State.h"
#include "vlk4/device/VLK4DeviceControl.h"
#include "vlk4/device/VLK4DeviceFeatures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace
{

constexpr uint32_t kBase = 0x240100; // the Trivak Ultra's window
// With this mask and a shift of 0 a write replaces the whole parameter, so the widget sends the
// bytes without reading the old value first.
constexpr unsigned kAll = 0xFFFFFFFF;

using Access = VLK4AccessLogIO::Access;

// Builds the log entry of a write from an offset inside the window, so that a test can compare a
// whole access sequence, order included, with one equality check.
Access W(uint32_t reg, uint32_t value)
{
    return {true, kBase + reg, value};
}

// The value is what the register returned, which for a test is what it put there through Reg or
// what an earlier write left.
Access R(uint32_t reg, uint32_t value)
{
    return {false, kBase + reg, value};
}

// The transport keeps one value per address and knows nothing of banks: a byte written at an
// offset under one bank reads back at that offset under any other. Tests therefore check bank
// selection in the log and not in the stored values.
class VLK4C763WidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        io.SetDeviceType(VLK4_DeviceType_TrivakUltra);
        // The order matters: the control needs its transport, and the feature table must be in
        // place before the chip is initialised, since the chip takes its window address from it.
        ASSERT_EQ(2, control.Initialize(&io, "TrivakUltra", 1));
        ASSERT_EQ(2, control.GetDeviceFeatures()->AddTable(VLK4_FeatureTable_TrivakUltraMain, 0));
        ASSERT_EQ(2, chip.Initialize(&control, 0));
        // W, R and Reg all count from kBase, so a different window address would make every later
        // comparison meaningless.
        ASSERT_EQ(kBase, chip.GetRegisterOffset());
    }

    // Goes straight to the stored value, so presetting or checking a register here adds nothing to
    // the log.
    uint32_t& Reg(uint32_t r) { return io.registers[kBase + r]; }

    // Declared in order of use: control is given a pointer to io, and chip one to control. Members
    // are destroyed in reverse, so neither outlives what it points to.
    VLK4AccessLogIO io;
    VLK4DeviceControl control;
    VLK4C763Widget chip;
};

TEST_F(VLK4C763WidgetTest, WholeWritesSelectTheBankAndSendTheLeastSignificantByteFirst)
{
    struct Case
    {
        VLK4_C763ParamID id;
        unsigned value;
        std::vector<Access> accesses;
    };
    // A banked write is one bank select at register 0 followed by one access per byte of the
    // parameter. OHCYCL has two bytes at offset 10, so 0x0898 puts 0x98 in register 10 and 0x08 in
    // 11. CRERRST has one byte, so 0x1FF is cut to 0xFF.
    const Case cases[] = {
        {VLK4_C763_LUTCOEF, 0x11223344, {W(0, 6), W(37, 0x44), W(38, 0x33), W(39, 0x22), W(40, 0x11)}},
        {VLK4_C763_OHCYCL, 0x0898, {W(0, 0), W(10, 0x98), W(11, 0x08)}},
        {VLK4_C763_OFILL, 0xABCDEF, {W(0, 1), W(28, 0xEF), W(29, 0xCD), W(30, 0xAB)}},
        {VLK4_C763_CRERRST, 0x1FF, {W(0, 9), W(62, 0xFF)}},
        // The global registers are reached from any bank: no bank select.
        {VLK4_C763_DDRCT2, 0xAB, {W(5, 0xAB)}},
        {VLK4_C763_RGBNK, 3, {W(0, 3)}},
        {VLK4_C763_RSTCT, 0, {W(7, 0)}},
    };
    for (const Case& c : cases)
    {
        io.log.clear();
        EXPECT_EQ(2, chip.SetParameter(c.id, c.value, kAll, 0)) << c.id;
        EXPECT_EQ(c.accesses, io.log) << c.id;
    }
}

TEST_F(VLK4C763WidgetTest, MaskedWritesKeepTheOtherBitsAndReadsTakeTheMostSignificantByteFirst)
{
    Reg(78) = 0xFF;
    Reg(79) = 0xFF;
    // The old value 0xFFFF loses the mask 0x3C00 and becomes 0xC3FF; adding 0x2400 gives 0xE7FF,
    // sent as 0xFF to register 78 and 0xE7 to 79. The bank is selected twice because both the
    // write and the read inside it select it.
    ASSERT_EQ(2, chip.SetParameter(VLK4_C763_GMCT, 0x2400, 0x3C00, 0));
    const std::vector<Access> masked = {W(0, 1), W(0, 1), R(79, 0xFF), R(78, 0xFF), W(78, 0xFF), W(79, 0xE7)};
    EXPECT_EQ(masked, io.log);

    Reg(10) = 0x34;
    Reg(11) = 0x12;
    io.log.clear();
    unsigned value = 0;
    ASSERT_EQ(2, chip.GetParameter(VLK4_C763_OHCYCL, value, kAll, 0));
    EXPECT_EQ(0x1234u, value);
    const std::vector<Access> read = {W(0, 0), R(11, 0x12), R(10, 0x34)};
    EXPECT_EQ(read, io.log);
    // A read masks first and shifts down afterwards: 0x1234 & 0xFF00 is 0x1200, and 8 bits down it
    // is 0x12.
    ASSERT_EQ(2, chip.GetParameter(VLK4_C763_OHCYCL, value, 0xFF00, 8));
    EXPECT_EQ(0x12u, value);

    // A shifted value goes into the mask; a shift of 32 or more wraps.
    Reg(3) = 0x81;
    // 34 wraps to a shift of 2, so 3 becomes 0x0C; the old 0x81 has no bits in the mask, and the
    // result is 0x8D.
    ASSERT_EQ(2, chip.SetParameter(VLK4_C763_MISC, 0x3, 0x0C, 34));
    EXPECT_EQ(0x8Du, Reg(3));

    unsigned char bank = 0;
    // Bank 0 is still selected from the OHCYCL reads, because MISC is a global register and its
    // write selected no bank.
    ASSERT_EQ(2, chip.GetBank(bank));
    EXPECT_EQ(0u, bank);
}

TEST_F(VLK4C763WidgetTest, BadArgumentsAreRefusedWithoutAnyAccess)
{
    unsigned short table[256] = {};
    // The calls are wrapped in lambdas so that they run in the loop below, where each status is
    // matched with its name.
    const std::vector<std::pair<const char*, std::function<EKVStatus()>>> cases = {
        {"set 777", [&] { return chip.SetParameter(static_cast<VLK4_C763ParamID>(777), 1, kAll, 0); }},
        {"set -1", [&] { return chip.SetParameter(static_cast<VLK4_C763ParamID>(-1), 1, kAll, 0); }},
        {"get 777",
         [&]
         {
             unsigned v = 0;
             return chip.GetParameter(static_cast<VLK4_C763ParamID>(777), v, kAll, 0);
         }},
        {"bank 10", [&] { return chip.SetBank(static_cast<unsigned char>(10)); }},
        {"bank of 777", [&] { return chip.SetBank(static_cast<VLK4_C763ParamID>(777)); }},
        {"register 128", [&] { return chip.SetC763Register(128, 0); }},
        {"read register 200",
         [&]
         {
             unsigned char v = 0;
             return chip.GetC763Register(200, v);
         }},
        {"interpolated index 8", [&] { return chip.DownloadInterpolatedGammaTable(8, table, false); }},
        {"clear interpolated 8", [&] { return chip.ClearInterpolatedGammaTables(8); }},
        {"null full table",
         [&] { return chip.DownloadFullGammaTable(VLK4_C763VidProcGamma_Full1, nullptr, false); }},
        {"full mode 3",
         [&] { return chip.DownloadFullGammaTable(VLK4_C763VidProcGamma_Interpolated, table, false); }},
        {"full mode 0", [&] { return chip.ClearFullGammaTables(VLK4_C763VidProcGamma_None); }},
        {"null interpolated table", [&] { return chip.DownloadInterpolatedGammaTable(0, nullptr, false); }},
        {"null state", [&] { return chip.SetState(nullptr); }},
        {"null state upload", [&] { return chip.GetState(nullptr); }},
    };
    // In the order of the cases: ids, banks, registers and table indices out of range give -4, a
    // null table or a mode that is not a full one gives -2, and a null state gives -6.
    const std::vector<EKVStatus> expected = {-4, -4, -4, -4, -4, -4, -4, -4, -4, -2, -2, -2, -2, -6, -6};
    // The two lists are matched by position, so a case added to one alone must stop the test
    // before the loop reads past the end.
    ASSERT_EQ(expected.size(), cases.size());
    for (size_t i = 0; i < cases.size(); i++)
    {
        EXPECT_EQ(expected[i], cases[i].second()) << cases[i].first;
    }
    EXPECT_EQ(0u, io.count);
    EXPECT_EQ(2, chip.SetBank(VLK4_C763_RSTCT)); // a global id needs no bank
    EXPECT_EQ(0u, io.count);
}

TEST_F(VLK4C763WidgetTest, AFailingAccessEndsTheOperationAndIsReturned)
{
    // The bank select fails: no byte may land in another bank's parameter.
    io.failAt = 1;
    // failAt counts accesses from the last time count was set to 0, which is why each step below
    // resets it. The failed access is not logged, so an empty log means that nothing was sent
    // after it.
    EXPECT_EQ(-2, chip.SetParameter(VLK4_C763_LUTCOEF, 0x11223344, kAll, 0));
    EXPECT_TRUE(io.log.empty());

    // A failing byte read stores nothing.
    io.count = 0;
    // The third access is the low byte, read after the bank select and the high byte. Half of the
    // value is already known by then, yet the caller's 99 must stay.
    io.failAt = 3;
    unsigned value = 99;
    EXPECT_EQ(-2, chip.GetParameter(VLK4_C763_OHCYCL, value, kAll, 0));
    EXPECT_EQ(99u, value);

    // The read of a masked write.
    io.count = 0;
    // Two bank selects and the high byte succeed, then the low byte read fails. Writing now would
    // merge the new bits with an unknown old value.
    io.failAt = 4;
    io.log.clear();
    EXPECT_EQ(-2, chip.SetParameter(VLK4_C763_GMCT, 0x2400, 0x3C00, 0));
    // The bank selects at register 0 are the only writes allowed before the failure.
    for (const Access& access : io.log)
    {
        EXPECT_FALSE(access.write && access.reg != kBase) << access.reg;
    }

    // Mid-download of a gamma table: the rest is not sent.
    io.count = 0;
    io.failAt = 20;
    io.log.clear();
    EXPECT_EQ(-2, chip.ClearFullGammaTables(VLK4_C763VidProcGamma_Full2));
    EXPECT_EQ(19u, io.log.size()); // the 19 before the failing one

    io.count = 0;
    io.failAt = 5;
    io.log.clear();
    // The fifth access is the second coefficient byte. The sequence stops there, so the closing
    // write to register 41 is never sent for a half-written coefficient.
    EXPECT_EQ(-2, chip.LoadBank6FilterCoef(3, 0x12345678));
    EXPECT_EQ(4u, io.log.size());
    // Zero turns the counted failure off; from here register 7 itself fails, which hits the first
    // write of the reset.
    io.failAt = 0;
    io.failing.insert(kBase + 7);
    EXPECT_EQ(-2, chip.Reset());
}

TEST_F(VLK4C763WidgetTest, GammaAndCoefficientDownloadsFollowTheirProtocols)
{
    unsigned short table[32];
    for (unsigned i = 0; i < 32; i++)
    {
        // Low bytes run from 0x00 to 0x1F while the high byte stays 0x03, so both the entry and
        // the byte order can be read from the log.
        table[i] = static_cast<unsigned short>(0x300 + i);
    }
    ASSERT_EQ(2, chip.DownloadInterpolatedGammaTable(5, table, true));
    // Control (masked: bank, bank, two reads, two writes), address 5 << 5, 64 data bytes, control closed.
    ASSERT_EQ(6u + 2 + 64 * 2 + 6, io.log.size());
    EXPECT_EQ(W(79, 0x3C), io.log[5]);
    EXPECT_EQ(W(81, 0xA0), io.log[7]);
    EXPECT_EQ(W(82, 0x00), io.log[9]);
    EXPECT_EQ(W(82, 0x03), io.log[11]);
    // Each data byte costs a bank select and a write, so entry i has its low byte at log index 9 +
    // 4i. Entry 31 lands at 133, which is the size of 142 minus 9.
    EXPECT_EQ(W(82, 0x1F), io.log[io.log.size() - 9]);
    // The control bits set at the start are cleared again, and this has to be the last access,
    // after all the data.
    EXPECT_EQ(W(79, 0x00), io.log.back());

    io.log.clear();
    ASSERT_EQ(2, chip.LoadBank6FilterCoef(9, 0xA1B2C3D4));
    // Three separate steps, each with its own bank select: the coefficient's index goes to
    // register 36, its four bytes to 37 to 40, and 255 to register 41 at the end.
    const std::vector<Access> coefficient = {W(0, 6),     W(36, 9),    W(0, 6), W(37, 0xD4), W(38, 0xC3),
                                             W(39, 0xB2), W(40, 0xA1), W(0, 6), W(41, 255)};
    EXPECT_EQ(coefficient, io.log);

    io.log.clear();
    ASSERT_EQ(2, chip.Reset());
    // Register 7 is global, so the reset needs no bank select. It must end with 0, or the value
    // 255 would stay in the register.
    const std::vector<Access> reset = {W(7, 255), W(7, 0)};
    EXPECT_EQ(reset, io.log);
}

TEST_F(VLK4C763WidgetTest, AStateDownloadsInAscendingIdOrderAndUploadsEveryParameter)
{
    // The parameters are set in a different order from their ids, so the log shows that the
    // download sorts them. Only parameters that were set are sent, and DDRCT2, being global, goes
    // without a bank select.
    VLK4C763State state;
    state.SetParameter(VLK4_C763_OMWI, 0x20, kAll, 0);
    state.SetParameter(VLK4_C763_DDRCT2, 5, kAll, 0);
    state.SetParameter(VLK4_C763_FCGDT, 2, kAll, 0);
    ASSERT_EQ(2, chip.SetState(&state));
    const std::vector<Access> download = {W(5, 5), W(0, 2), W(52, 2), W(0, 7), W(40, 0x20)};
    EXPECT_EQ(download, io.log);

    VLK4C763State empty;
    io.log.clear();
    EXPECT_EQ(2, chip.SetState(&empty));
    EXPECT_TRUE(io.log.empty());

    // A state with video processing on brings its gamma table first.
    VLK4C763State gamma;
    gamma.SetVidProcEnable(true, true);
    gamma.SetVidProcGamma(0.5, true);
    io.log.clear();
    ASSERT_EQ(2, chip.SetState(&gamma));
    // Index 5 is the high byte of the masked control write, just as in the interpolated download,
    // so the table is opened before any other parameter is written.
    EXPECT_EQ(W(79, 0x14), io.log[5]); // full table 2 opened

    Reg(40) = 0x20; // bank 7's "OMWI", as every bank reads it here
    VLK4C763State upload;
    ASSERT_EQ(2, chip.GetState(&upload));
    unsigned count = 0;
    upload.GetNumDownloadParameters(count);
    // An upload fills in every id from 0 to 776, unlike a state built by hand, which counts just
    // what was set.
    EXPECT_EQ(777u, count);
    unsigned value = 0;
    ASSERT_EQ(2, upload.GetParameter(VLK4_C763_OMWI, value, kAll, 0));
    EXPECT_EQ(0x20u, value);

    io.count = 0;
    io.failAt = 10;
    VLK4C763State partial;
    EXPECT_EQ(-2, chip.GetState(&partial));
}

TEST(VLK4C763ParamTableTest, TheTableMatchesTheChip)
{
    const uint8_t bankSizes[10] = {122, 108, 128, 128, 128, 121, 79, 114, 128, 63};
    // Bank b owns the ids from firstIds[b] up to, but not including, firstIds[b + 1]. The eleventh
    // entry closes bank 9, which so has ids 733 to 776.
    const int firstIds[11] = {0, 88, 154, 268, 388, 483, 539, 600, 631, 733, 777};
    // Kept across all banks, because a parameter's name must be unique in the whole table and not
    // just in its bank.
    std::set<std::string> names;
    for (int bank = 0; bank < 10; bank++)
    {
        EXPECT_EQ(bankSizes[bank], VLK4C763Widget::GetBankSize(static_cast<unsigned char>(bank)));
        // Holds the id that last claimed each register of this bank, or -1 while the register is
        // free, so that overlapping parameters are found.
        std::vector<int> users(128, -1);
        for (int id = firstIds[bank]; id < firstIds[bank + 1]; id++)
        {
            const auto pid = static_cast<VLK4_C763ParamID>(id);
            EXPECT_EQ(bank, VLK4C763Widget::GetParamBank(pid)) << id;
            const int offset = VLK4C763Widget::GetParamOffset(pid);
            const int size = VLK4C763Widget::GetParamSize(pid);
            EXPECT_GE(size, 1) << id;
            EXPECT_LE(size, 4) << id;
            EXPECT_LE(offset + size, bankSizes[bank]) << id;
            EXPECT_EQ(id < 8, VLK4C763Widget::GetParamGlobal(pid)) << id;
            EXPECT_TRUE(names.insert(VLK4C763Widget::GetParamString(pid)).second) << id;
            for (int r = offset; r < offset + size; r++)
            {
                // Only the coefficient-set pair of bank 1 has second names.
                const bool alias = bank == 1 && (r == 106 || r == 107);
                EXPECT_TRUE(users[static_cast<size_t>(r)] == -1 || alias) << id << " overlaps " << users[r];
                users[static_cast<size_t>(r)] = id;
            }
        }
    }
    struct Row
    {
        int id;
        const char* name;
        int bank, offset, size;
    };
    // The last id of each bank is among these rows, and its offset plus size gives the bank's
    // size: TESTI0 is at 121 with one byte, and bank 0 has 122 registers. A row lost or added in
    // the table shifts them.
    const Row rows[] = {
        {0, "RGBNK", 0, 0, 1},
        {55, "OSDSAD", 0, 75, 4},
        {87, "TESTI0", 0, 121, 1},
        {97, "OFILL", 1, 28, 3},
        {133, "DLLCT", 1, 92, 4},
        {146, "SELCOEFSET_VZOOM", 1, 106, 1},
        {153, "SELLUT_HSHRINK", 1, 107, 1},
        {211, "VZSCL", 2, 70, 2},
        {267, "VZLUT_23", 2, 127, 1},
        {268, "OHASPSCL_0", 3, 8, 1},
        {387, "VZ2LUT_23", 3, 127, 1},
        {405, "IFILL", 4, 34, 3},
        {482, "VSLUT_23", 4, 127, 1},
        {536, "1MPLSCT", 5, 118, 1},
        {538, "DPMSINTRST", 5, 120, 1},
        {562, "LUTCOEF", 6, 37, 4},
        {599, "PD48VCYCLE", 6, 77, 2},
        {617, "MVFLD", 7, 67, 4},
        {630, "MRTIMWI", 7, 113, 1},
        {692, "BNRCT", 8, 81, 2},
        {732, "UVNRCF3", 8, 127, 1},
        {733, "IFH", 9, 8, 2},
        {776, "CRERRST", 9, 62, 1},
    };
    for (const Row& row : rows)
    {
        const auto pid = static_cast<VLK4_C763ParamID>(row.id);
        EXPECT_STREQ(row.name, VLK4C763Widget::GetParamString(pid));
        EXPECT_EQ(row.bank, VLK4C763Widget::GetParamBank(pid)) << row.name;
        EXPECT_EQ(row.offset, VLK4C763Widget::GetParamOffset(pid)) << row.name;
        EXPECT_EQ(row.size, VLK4C763Widget::GetParamSize(pid)) << row.name;
    }
    const auto outside = static_cast<VLK4_C763ParamID>(777);
    // Lookups for an unknown id return no error, only empty values. Size 0 is what tells it from
    // RGBNK, which also has bank 0 and offset 0 but a size of 1.
    EXPECT_STREQ("", VLK4C763Widget::GetParamString(outside));
    EXPECT_EQ(0, VLK4C763Widget::GetParamBank(outside));
    EXPECT_EQ(0, VLK4C763Widget::GetParamOffset(outside));
    EXPECT_EQ(0, VLK4C763Widget::GetParamSize(outside));
    EXPECT_FALSE(VLK4C763Widget::GetParamGlobal(outside));
    EXPECT_EQ(0, VLK4C763Widget::GetBankSize(10));
}

TEST(VLK4C763IndexTest, TheIndexDescribesTheWindowFourRegistersToAWord)
{
    // The chip is never initialised here: its register index can be read without a device.
    VLK4C763Widget chip;
    ASSERT_EQ(32u, chip.GetNumberOfRegisters());
    const VLK4RegisterInfo& first = chip.GetRegister(0);
    EXPECT_EQ("C763Widget: Regs0x0-0x3", first.GetRegisterName());
    EXPECT_EQ("Register offset 0  size 1", first.GetRegisterDescription());
    EXPECT_EQ("C763Widget: Regs0x7c-0x7f", chip.GetRegister(31).GetRegisterName());
    EXPECT_EQ("Register offset 124  size 1", chip.GetRegister(31).GetRegisterDescription());
    for (unsigned long i = 0; i < 32; i++)
    {
        const VLK4RegisterInfo& reg = chip.GetRegister(i);
        // The index counts words, while the names and descriptions count the chip's registers:
        // word 31 covers registers 124 to 127.
        EXPECT_EQ(i, reg.GetRegisterOffset());
        EXPECT_EQ(1u, reg.GetRegisterRange());
        EXPECT_TRUE(reg.IsRegisterHardware());
        EXPECT_FALSE(reg.IsRegisterVirtual());
        EXPECT_FALSE(reg.IsRegisterReadOnly());
        EXPECT_FALSE(reg.IsRegisterWriteOnly());
        // Fields are described only for words 0 and 1, which hold the eight global registers; what
        // the others mean depends on the selected bank.
        EXPECT_EQ(i == 0 ? 13u : i == 1 ? 15u : 0u, reg.GetNumberOfFields()) << i;
    }
    EXPECT_EQ("Bank Select", first.GetFieldName(0));
    EXPECT_EQ(4u, first.GetFieldSize(0));
    EXPECT_EQ("Reg value xfer control 2", first.GetFieldName(9));
    EXPECT_EQ(20u, first.GetFieldOffset(9));
    EXPECT_EQ("Xfer in sync with PIVS", first.GetEnumName(9, 2));
    EXPECT_EQ(VLK4_FieldType_Unsigned, first.GetFieldType(5));
    EXPECT_EQ(VLK4_FieldDisplayPreference_Hexadecimal, first.GetFieldDisplayPreference(5));
    EXPECT_EQ("SDIP conversion (Internal IPCLK divided by 2)", first.GetEnumName(5, 1));
    const VLK4RegisterInfo& second = chip.GetRegister(1);
    EXPECT_EQ("DDR timing adjustment", second.GetFieldName(4));
    EXPECT_EQ("CPVAL", second.GetFieldDescription(4));
    // The second argument is the position in the field's list and not the value, so position 1
    // holds the value 5.
    EXPECT_EQ(5, second.GetEnumValue(4, 1));
    EXPECT_EQ("Set to required value (5)", second.GetEnumName(4, 1));
    EXPECT_EQ("Driver strength select", second.GetFieldName(11));
    EXPECT_EQ(0u, second.GetNumberOfEnumValues(11));
    EXPECT_EQ("POR", second.GetFieldDescription(14));
    EXPECT_EQ(28u, second.GetFieldOffset(14));
    EXPECT_EQ("Reset", second.GetEnumName(14, 1));
}

} // namespace
