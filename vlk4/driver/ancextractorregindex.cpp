/*
 * Builds the extractor's register table at compile time from three sources: a written head, four
 * generated capture-enable words and a written tail. Bit names are generated first, then turned
 * into rows, and Join lays all the parts end to end in register order. The finished rows are
 * checked against hand-written counts and a separately kept tally before the table is made from
 * them.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

// The ancillary-data extractor, both generations. The four capture-enable words hold one bit per line
// after the field's analog start line, 128 fields alike but for their names, so they are made here rather
// than written out. "MemWrites" turns the writes on at 0.

namespace
{

using namespace VLK4RegisterIndexRows;

// The names of one capture-enable word's 32 bits: the prefix followed by the bit number.
struct CaptureName
{
    // Room for the longest name: a 16-character prefix such as "AnalogYF1Capture", two digits and
    // the terminator take 19 of the 24 bytes. A prefix longer than 21 characters would write past
    // the end for bit 10 and above, which consteval turns into a compile error.
    char text[24];
};

using CaptureNames = std::array<CaptureName, 32>;

// Copies the prefix into each entry and appends the bit number in decimal without a leading zero,
// so bit 7 gives "AnalogYF1Capture7" and bit 31 "AnalogYF1Capture31". The prefix must be
// null-terminated.
consteval CaptureNames MakeCaptureNames(const char* prefix)
{
    // Zeroed because the bytes after each terminator are not written below, and a constexpr result
    // may not hold indeterminate values.
    CaptureNames names{};
    for (std::size_t bit = 0; bit < names.size(); ++bit)
    {
        char* out = names[bit].text;
        std::size_t length = 0;
        while (prefix[length] != '\0')
        {
            out[length] = prefix[length];
            ++length;
        }
        // The tens digit is written only from bit 10 on: 5 becomes "5", 27 becomes "2" and then
        // "7". Two digits are enough because the array has 32 entries; a number from 100 up would
        // need another step here.
        if (bit >= 10)
        {
            out[length++] = static_cast<char>('0' + bit / 10);
        }
        out[length++] = static_cast<char>('0' + bit % 10);
        out[length] = '\0';
    }
    return names;
}

// These four are namespace-scope constants because a constexpr row can hold a pointer into static
// storage, but not into an array local to a consteval function.
constexpr CaptureNames cYF1Names = MakeCaptureNames("AnalogYF1Capture");
constexpr CaptureNames cYF2Names = MakeCaptureNames("AnalogYF2Capture");
constexpr CaptureNames cCF1Names = MakeCaptureNames("AnalogCF1Capture");
constexpr CaptureNames cCF2Names = MakeCaptureNames("AnalogCF2Capture");

// One capture-enable word: the register, then each bit's field with its two values.
using CaptureRows = std::array<VLK4RegisterIndexRow, 1 + 32 * 3>;

// Fills 97 rows: the register at index 0, then three rows for each bit, so bit b starts at 1 + 3b
// and bit 31 ends at index 96. The names should be one of the static arrays above, since pointers
// into them are passed to Field.
consteval CaptureRows MakeCaptureRows(uint32_t word, const char* name, const CaptureNames& names)
{
    CaptureRows rows{};
    std::size_t next = 0;
    rows[next++] = Register(word, name);
    for (std::size_t bit = 0; bit < names.size(); ++bit)
    {
        // The bit number is at most 31, so the narrowing cast loses nothing.
        rows[next++] = Field(static_cast<uint8_t>(bit), 1, names[bit].text);
        rows[next++] = Value(0, "Digital");
        rows[next++] = Value(1, "Analog");
    }
    return rows;
}

// clang-format off
constexpr VLK4RegisterIndexRow cHead[] = {
    Register(0, "Control"),
        Field(0, 1, "HancYEna"), Value(0, "Disable"), Value(1, "Enable"),
        Field(4, 1, "VancYEna"), Value(0, "Disable"), Value(1, "Enable"),
        Field(8, 1, "HancCEna"), Value(0, "Disable"), Value(1, "Enable"),
        Field(12, 1, "VancCEna"), Value(0, "Disable"), Value(1, "Enable"),
        Field(16, 1, "Progressive"), Value(0, "Interlaced"), Value(1, "Progressive"),
        Field(24, 2, "Syncro"), Value(0, "EveryField"), Value(1, "EveryFrame"), Value(2, "Immediately"),
        Field(28, 1, "MemWrites"), Value(0, "Enabled"), Value(1, "Disabled"),
        Field(31, 1, "AnalogCaptureByte"), Value(0, "AnalogCaptureMSB"), Value(1, "AnalogCaptureLSB"),
    Register(1, "f1StartAddress"),
    Register(2, "f1EndAddress"),
    Register(3, "f2StartAddress"),
    Register(4, "f2EndAddress"),
    Register(5, "CutoffLine"),
        Field(0, 11, "CutoffLine F1"),
        Field(16, 11, "CutoffLine F2"),
    Register(6, "ByteCountCurrent"),
        HexField(0, 16, "ByteCountCurrent Bytes"),
        Field(28, 1, "ByteCountCurrent Overflow"),
    Register(7, "ByteCountF1"),
        HexField(0, 16, "ByteCountF1 Bytes"),
        Field(28, 1, "ByteCountF1 Overflow"), Value(0, "ByteCountF1 Normal"),
            Value(1, "ByteCountF1 Overflow"),
    Register(8, "ByteCountF2"),
        HexField(0, 16, "ByteCountF2 Bytes"),
        Field(28, 1, "ByteCountF2 Overflow"), Value(0, "ByteCountF2 Normal"),
            Value(1, "ByteCountF2 Overflow"),
    Register(9, "VBlkgStart"),
        Field(0, 11, "F1VBlkgStart"),
        Field(16, 11, "F2VBlkgStart"),
    Register(10, "TotalLines"),
        Field(0, 11, "TotalLines"),
    Register(11, "FidLines"),
        Field(0, 11, "FidHigh"),
        Field(16, 11, "FidLow"),
    Register(12, "PacketIgnore 1 4"),
        Field(0, 8, "PacketIgnore1"),
        Field(8, 8, "PacketIgnore2"),
        Field(16, 8, "PacketIgnore3"),
        Field(24, 8, "PacketIgnore4"),
    Register(13, "PacketIgnore 5 8"),
        Field(0, 8, "PacketIgnore5"),
        Field(8, 8, "PacketIgnore6"),
        Field(16, 8, "PacketIgnore7"),
        Field(24, 8, "PacketIgnore8"),
    Register(14, "PacketIgnore 9 12"),
        Field(0, 8, "PacketIgnore9"),
        Field(8, 8, "PacketIgnore10"),
        Field(16, 8, "PacketIgnore11"),
        Field(24, 8, "PacketIgnore12"),
    Register(15, "PacketIgnore 13 16"),
        Field(0, 8, "PacketIgnore13"),
        Field(8, 8, "PacketIgnore14"),
        Field(16, 8, "PacketIgnore15"),
        Field(24, 8, "PacketIgnore16"),
    Register(16, "PacketIgnore 17 20"),
        Field(0, 8, "PacketIgnore17"),
        Field(8, 8, "PacketIgnore18"),
        Field(16, 8, "PacketIgnore19"),
        Field(24, 8, "PacketIgnore20"),
    Register(17, "AnalogStartLine"),
        Field(0, 11, "AnalogStartLine F1"),
        Field(16, 11, "AnalogStartLine F2"),
};

// Continues at 22 because words 18 to 21 are generated between the head and this part. The virtual
// registers count from 0 again in a numbering of their own.
constexpr VLK4RegisterIndexRow cTail[] = {
    Register(22, "TwoFrameCadenceDetectorOutput"),
        Field(0, 1, "TwoFrameCadenceDetect 1stFrame"),
        Field(4, 1, "TwoFrameCadenceDetect 2ndFrame"),
    Register(23, "TimeCodeControl"),
        Field(0, 8, "TimeCodeControl ExtractSelect"),
    Register(24, "TimeCodeDataLow"),
    Register(25, "TimeCodeDataHigh"),
    Register(26, "TimeCodeStatus"),
        Field(0, 8, "TimeCodeStatus DBB1"),
        Field(8, 8, "TimeCodeStatus DBB2"),
        Field(16, 1, "TimeCodeStatus PresentAny"),
        Field(17, 1, "TimeCodeStatus PresentSelect"),
    Register(62, "AncExtractor SoftwareDebug"),
        Field(0, 8, "SoftwareDebug FrameCount"),
    Register(63, "AncExtractor InputSelect"),
        InputSelectField(0, "InputSelect"), InputSelectValues(),
    VirtualRegister(0, "AncConfiguration"),
    VirtualRegister(16, "VideoConfiguration"),
    VirtualRegister(32, "SDITransport"),
};
// clang-format on

// The parts' rows one after another, in the order given.
template <std::size_t... Sizes> consteval auto Join(const std::array<VLK4RegisterIndexRow, Sizes>&... parts)
{
    // The sizes are added at compile time; at least one part is needed, as a unary fold over + has
    // no value for an empty pack.
    std::array<VLK4RegisterIndexRow, (Sizes + ...)> rows{};
    // Index of the next free row. The comma fold runs left to right and moves it on after each
    // copy: the head's 82 rows put the capture words at 82, 179, 276 and 373, and the tail at 470.
    std::size_t next = 0;
    ((std::copy(parts.begin(), parts.end(), rows.begin() + static_cast<std::ptrdiff_t>(next)),
      next += parts.size()),
     ...);
    return rows;
}

// The argument order is the table order. Each word must be paired with the names of its own
// channel and field, and std::to_array gives the plain arrays a size that Join can deduce.
constexpr auto cRows = Join(std::to_array(cHead), MakeCaptureRows(18, "AnalogYCaptureEnableF1", cYF1Names),
                            MakeCaptureRows(19, "AnalogYCaptureEnableF2", cYF2Names),
                            MakeCaptureRows(20, "AnalogCCaptureEnableF1", cCF1Names),
                            MakeCaptureRows(21, "AnalogCCaptureEnableF2", cCF2Names), std::to_array(cTail));

// The 32 registers are 25 written out, 4 generated and the 3 virtual ones. The generated words
// bring 128 of the 180 fields and 256 of the 277 values; the InputSelectValues row is not among
// those values.
static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 32, .fields = 180, .values = 277, .inputSelectFields = 1, .virtualRegisters = 3}));
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4AncExtractorRegisterIndexTally);

} // namespace

constexpr VLK4RegisterIndexTable cVLK4AncExtractorRegisterIndex{cRows};
