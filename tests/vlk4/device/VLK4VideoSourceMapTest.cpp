/*
 * Checks forward, reverse, bus and description lookups of the video source map against a table of
 * expected codes, for ten device names. Cell turns one table entry into a bus and a code, Text
 * gives the expected description, and VideoSourceTraits passes both to the shared
 * VLK4RoutingMapChecks templates. The parameterised tests run once per entry of cDevices and
 * compare the fixture's map with that device's column. The plain tests after them cover the
 * registry, names without a table, maps that are uninitialised or initialised again, and single
 * cases with literal numbers. Output variables are often preset to sentinels, so a failed lookup
 * can be seen to leave them alone.
 */
#include "vlk4/device/VLK4VideoSourceMap.h"

#include "vlk4/device/routingtables/VLK4VideoSourceTables.h"

#include "tests/vlk4/device/VLK4RoutingMapChecks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

// Every device's video source map against the source-by-device table as documented,
// written here in its own notation: a code in hexadecimal, led by the bus letter and a colon when the
// bus is not the main one, or "-" for a source the device lacks.

namespace
{

// Indexes DocumentedSource::cells, so the order here must match the order of the cells in every
// row of cDocumented. cColumnCount has to stay last, because it gives the array its size. Several
// device names can share a column, as "Dravine" and "Oskel" do in cDevices.
enum Column
{
    cTrivakUltra,
    cDravineOskel,
    cKelpo,
    cZefraQuad,
    cZefraRack,
    cPemto,
    cPemtoPPC,
    cColumnCount
};

// One row of the expected table. A row needs all seven cells: one left out would be a null
// pointer, and Cell builds a std::string from it, which is undefined for null. A source the device
// lacks is therefore written "-", not omitted.
struct DocumentedSource
{
    // Must equal the row's position, because Cell and Text index the table by source number.
    // DocumentedTableCoversEverySourceInOrder checks this.
    uint32_t source;
    const char* text;
    const char* cells[cColumnCount];
};

// clang-format off
const DocumentedSource cDocumented[] = {
    //    text                             Trivak  Dravine Kelpo   ZefraQ  ZefraR  Pemto   PemtoPPC
    {0,   "Unused",                       {"-",    "-",    "-",    "-",    "-",    "-",    "-"}},
    {1,   "Component In",                 {"-",    "06",   "-",    "-",    "16",   "-",    "-"}},
    {2,   "Composite In",                 {"-",    "05",   "-",    "-",    "-",    "-",    "-"}},
    {3,   "Anc Inserter",                 {"-",    "-",    "-",    "C:66", "-",    "C:66", "C:66"}},
    {4,   "Bayer Formatter 1",            {"-",    "-",    "-",    "80",   "-",    "-",    "-"}},
    {5,   "Bayer Formatter 2",            {"-",    "-",    "-",    "80",   "-",    "-",    "-"}},
    {6,   "Bayer Framer 1",               {"-",    "-",    "-",    "80",   "-",    "-",    "-"}},
    {7,   "Bayer Framer 2",               {"-",    "-",    "-",    "80",   "-",    "-",    "-"}},
    {8,   "Bayer Framer 1 Out A",         {"80",   "-",    "-",    "-",    "-",    "-",    "-"}},
    {9,   "Bayer Framer 1 Out B",         {"81",   "-",    "-",    "-",    "-",    "-",    "-"}},
    {10,  "Bayer Framer 2 Out A",         {"82",   "-",    "-",    "-",    "-",    "-",    "-"}},
    {11,  "Bayer Framer 2 Out B",         {"83",   "-",    "-",    "-",    "-",    "-",    "-"}},
    {12,  "Black",                        {"00",   "-",    "00",   "00",   "00",   "00",   "00"}},
    {13,  "Color LUT 1",                  {"05",   "-",    "-",    "12",   "-",    "12",   "12"}},
    {14,  "Color LUT 2",                  {"06",   "-",    "-",    "13",   "-",    "13",   "13"}},
    {15,  "Color LUT 3",                  {"07",   "-",    "-",    "14",   "-",    "14",   "14"}},
    {16,  "Color LUT 4",                  {"08",   "-",    "-",    "15",   "-",    "15",   "15"}},
    {17,  "Color LUT 5",                  {"-",    "-",    "-",    "1B",   "-",    "1B",   "1B"}},
    {18,  "Color Space Converter 1",      {"0D",   "-",    "05",   "0D",   "-",    "0D",   "0D"}},
    {19,  "Color Space Converter 2",      {"0E",   "-",    "06",   "0E",   "-",    "0E",   "0E"}},
    {20,  "Color Space Converter 3",      {"0F",   "-",    "07",   "0F",   "-",    "0F",   "0F"}},
    {21,  "Color Space Converter 4",      {"10",   "-",    "08",   "10",   "-",    "10",   "10"}},
    {22,  "Color Space Converter 5",      {"38",   "-",    "-",    "11",   "-",    "11",   "11"}},
    {23,  "Color Space Converter 6",      {"39",   "-",    "-",    "-",    "-",    "04",   "04"}},
    {24,  "Color Space Converter 7",      {"3A",   "-",    "-",    "-",    "-",    "-",    "-"}},
    {25,  "Color Space Converter 8",      {"3B",   "-",    "-",    "-",    "-",    "-",    "-"}},
    {26,  "CompositeDC Bypass",           {"-",    "00",   "-",    "-",    "-",    "-",    "-"}},
    {27,  "CompositeDC Out",              {"-",    "01",   "-",    "-",    "-",    "-",    "-"}},
    {28,  "DeBayer 1",                    {"24",   "-",    "-",    "09",   "-",    "09",   "09"}},
    {29,  "DeBayer 2",                    {"25",   "-",    "-",    "0A",   "-",    "0A",   "0A"}},
    {30,  "DeBayer 3",                    {"26",   "-",    "-",    "0B",   "-",    "0B",   "0B"}},
    {31,  "DeBayer 4",                    {"27",   "-",    "-",    "0C",   "-",    "0C",   "0C"}},
    {32,  "Deinterlacer 1",               {"11",   "-",    "-",    "-",    "-",    "-",    "-"}},
    {33,  "DL In 1",                      {"01",   "-",    "0F",   "01",   "-",    "-",    "-"}},
    {34,  "DL In 2",                      {"02",   "-",    "10",   "02",   "-",    "-",    "-"}},
    {35,  "DL In 3",                      {"03",   "-",    "-",    "03",   "-",    "-",    "-"}},
    {36,  "DL In 4",                      {"04",   "-",    "-",    "04",   "-",    "-",    "-"}},
    {37,  "DL Out 1 Link A",              {"C:48", "-",    "28",   "C:48", "-",    "C:48", "C:48"}},
    {38,  "DL Out 1 Link B",              {"C:49", "-",    "29",   "C:49", "-",    "C:49", "C:49"}},
    {39,  "DL Out 2 Link A",              {"C:4A", "-",    "2A",   "C:4A", "-",    "C:4A", "C:4A"}},
    {40,  "DL Out 2 Link B",              {"C:4B", "-",    "2B",   "C:4B", "-",    "C:4B", "C:4B"}},
    {41,  "DL Out 3 Link A",              {"D:4C", "-",    "2C",   "D:4C", "-",    "D:4C", "D:4C"}},
    {42,  "DL Out 3 Link B",              {"D:4D", "-",    "2D",   "D:4D", "-",    "D:4D", "D:4D"}},
    {43,  "DL Out 4 Link A",              {"D:4E", "-",    "2E",   "D:4E", "-",    "D:4E", "D:4E"}},
    {44,  "DL Out 4 Link B",              {"D:4F", "-",    "2F",   "D:4F", "-",    "D:4F", "D:4F"}},
    {45,  "DL Out 5 Link A",              {"-",    "-",    "-",    "E:00", "-",    "E:00", "E:00"}},
    {46,  "DL Out 5 Link B",              {"-",    "-",    "-",    "E:00", "-",    "E:00", "E:00"}},
    {47,  "DL Out 6 Link A",              {"-",    "-",    "-",    "-",    "-",    "F:00", "F:00"}},
    {48,  "DL Out 6 Link B",              {"-",    "-",    "-",    "-",    "-",    "F:00", "F:00"}},
    {49,  "Expansion Card 1 A",           {"1C",   "-",    "-",    "-",    "-",    "-",    "-"}},
    {50,  "Expansion Card 1 B",           {"1E",   "-",    "-",    "-",    "-",    "-",    "-"}},
    {51,  "Expansion Card 1 C",           {"1D",   "-",    "-",    "-",    "-",    "-",    "-"}},
    {52,  "Expansion Card 1 D",           {"1F",   "-",    "-",    "-",    "-",    "-",    "-"}},
    {53,  "Expansion Card 2 A",           {"20",   "-",    "-",    "-",    "-",    "-",    "-"}},
    {54,  "Expansion Card 2 B",           {"22",   "-",    "-",    "-",    "-",    "-",    "-"}},
    {55,  "Expansion Card 2 C",           {"21",   "-",    "-",    "-",    "-",    "-",    "-"}},
    {56,  "Expansion Card 2 D",           {"23",   "-",    "-",    "-",    "-",    "-",    "-"}},
    {57,  "Fast Preview",                 {"-",    "-",    "-",    "-",    "-",    "02",   "02"}},
    {58,  "Fast Preview",                 {"-",    "-",    "-",    "-",    "-",    "28",   "28"}},
    {59,  "Fast Preview",                 {"-",    "-",    "-",    "-",    "-",    "29",   "29"}},
    {60,  "Fast Preview",                 {"-",    "-",    "-",    "-",    "-",    "-",    "2D"}},
    {61,  "Fast Preview",                 {"-",    "-",    "-",    "-",    "-",    "-",    "2E"}},
    {62,  "Fiber In 1",                   {"-",    "02",   "-",    "-",    "-",    "-",    "-"}},
    {63,  "Fiber In 1A",                  {"-",    "02",   "-",    "-",    "-",    "-",    "-"}},
    {64,  "Fiber In 1B",                  {"-",    "12",   "-",    "-",    "-",    "-",    "-"}},
    {65,  "Fiber In 2",                   {"-",    "03",   "-",    "-",    "-",    "-",    "-"}},
    {66,  "Fiber In 2A",                  {"-",    "03",   "-",    "-",    "-",    "-",    "-"}},
    {67,  "Fiber In 2B",                  {"-",    "13",   "-",    "-",    "-",    "-",    "-"}},
    {68,  "Frame Buffer 1",               {"12",   "-",    "01",   "05",   "08",   "05",   "05"}},
    {69,  "Frame Buffer 11",              {"-",    "-",    "-",    "-",    "-",    "24",   "24"}},
    {70,  "Frame Buffer 12",              {"-",    "-",    "-",    "-",    "-",    "25",   "25"}},
    {71,  "Frame Buffer 13",              {"-",    "-",    "-",    "-",    "-",    "26",   "26"}},
    {72,  "Frame Buffer 14",              {"-",    "-",    "-",    "-",    "-",    "27",   "27"}},
    {73,  "Frame Buffer 2",               {"13",   "-",    "02",   "06",   "-",    "06",   "06"}},
    {74,  "Frame Buffer 3",               {"14",   "-",    "03",   "07",   "-",    "07",   "07"}},
    {75,  "Frame Buffer 4",               {"15",   "-",    "04",   "08",   "-",    "08",   "08"}},
    {76,  "Playout Frame Buffer 5",       {"P:80", "-",    "-",    "-",    "-",    "-",    "-"}},
    {77,  "Playout Frame Buffer 6",       {"P:81", "-",    "-",    "-",    "-",    "-",    "-"}},
    {78,  "Frame Buffer 9",               {"-",    "-",    "-",    "-",    "-",    "2B",   "2B"}},
    {79,  "Ghostbuster Link A",           {"-",    "-",    "11",   "-",    "-",    "-",    "-"}},
    {80,  "Ghostbuster Link B",           {"-",    "-",    "12",   "-",    "-",    "-",    "-"}},
    {81,  "HDMI In",                      {"-",    "04",   "0B",   "-",    "17",   "-",    "-"}},
    {82,  "IPX JP2K Dec Link A",          {"-",    "-",    "13",   "-",    "-",    "-",    "-"}},
    {83,  "IPX JP2K Dec Link B",          {"-",    "-",    "14",   "-",    "-",    "-",    "-"}},
    {84,  "Pixel Mux In 1",               {"84",   "-",    "-",    "-",    "-",    "-",    "-"}},
    {85,  "Pixel Mux In 2",               {"85",   "-",    "-",    "-",    "-",    "-",    "-"}},
    {86,  "Pro Res Decoder A",            {"-",    "-",    "-",    "17",   "-",    "17",   "17"}},
    {87,  "Pro Res Decoder B",            {"-",    "-",    "-",    "18",   "-",    "18",   "18"}},
    {88,  "Pro Res Decoder C",            {"-",    "-",    "-",    "19",   "-",    "19",   "19"}},
    {89,  "Pro Res Decoder D",            {"-",    "-",    "-",    "1A",   "-",    "1A",   "1A"}},
    {90,  "PtoI Converter 1",             {"-",    "-",    "-",    "-",    "-",    "03",   "03"}},
    {91,  "PtoI Converter 2",             {"-",    "-",    "-",    "-",    "-",    "01",   "01"}},
    {92,  "SDI In 1",                     {"A:40", "00",   "20",   "A:40", "01",   "-",    "-"}},
    {93,  "SDI In 1A",                    {"A:40", "00",   "20",   "A:40", "-",    "-",    "-"}},
    {94,  "SDI In 1B",                    {"A:41", "10",   "21",   "A:41", "-",    "-",    "-"}},
    {95,  "SDI In 2",                     {"A:42", "01",   "22",   "A:42", "02",   "-",    "-"}},
    {96,  "SDI In 2A",                    {"A:42", "01",   "22",   "A:42", "-",    "-",    "-"}},
    {97,  "SDI In 2B",                    {"A:43", "11",   "23",   "A:43", "-",    "-",    "-"}},
    {98,  "SDI In 3",                     {"B:44", "-",    "-",    "B:44", "-",    "-",    "-"}},
    {99,  "SDI In 3A",                    {"B:44", "-",    "-",    "B:44", "-",    "-",    "-"}},
    {100, "SDI In 3B",                    {"B:45", "-",    "-",    "B:45", "-",    "-",    "-"}},
    {101, "SDI In 4",                     {"B:46", "-",    "-",    "B:46", "-",    "-",    "-"}},
    {102, "SDI In 4A",                    {"B:46", "-",    "-",    "B:46", "-",    "-",    "-"}},
    {103, "SDI In 4B",                    {"B:47", "-",    "-",    "B:47", "-",    "-",    "-"}},
    {104, "4K to 2K Scaler",              {"-",    "-",    "-",    "16",   "-",    "16",   "16"}},
    {105, "Simple Keyer 1",               {"-",    "-",    "0D",   "-",    "-",    "23",   "23"}},
    {106, "Simple Keyer 2",               {"-",    "-",    "0E",   "-",    "-",    "-",    "-"}},
    {107, "Test Pattern Gen. 1",          {"-",    "-",    "-",    "-",    "1D",   "-",    "-"}},
    {108, "Test Signal Generator 1",      {"-",    "-",    "-",    "1C",   "-",    "1C",   "1C"}},
    {109, "Test Signal Generator 2",      {"-",    "-",    "-",    "1D",   "-",    "1D",   "1D"}},
    {110, "Timecode Burn 1",              {"-",    "-",    "-",    "1E",   "-",    "1E",   "1E"}},
    {111, "UFC",                          {"-",    "-",    "-",    "-",    "06",   "-",    "-"}},
    {112, "Universal Format Converter 1", {"-",    "-",    "09",   "-",    "-",    "-",    "-"}},
    {113, "Universal Format Converter 2", {"-",    "-",    "0A",   "-",    "-",    "-",    "-"}},
    {114, "VP1 DL Link A",                {"-",    "09",   "-",    "-",    "-",    "-",    "-"}},
    {115, "VP1 DL Link B",                {"-",    "0A",   "-",    "-",    "-",    "-",    "-"}},
    {116, "VP2 DL Link A",                {"-",    "0D",   "-",    "-",    "-",    "-",    "-"}},
    {117, "VP2 DL Link B",                {"-",    "0E",   "-",    "-",    "-",    "-",    "-"}},
    {118, "Video Processor 1",            {"-",    "08",   "-",    "-",    "-",    "-",    "-"}},
    {119, "Video Processor 2",            {"-",    "0C",   "-",    "-",    "-",    "-",    "-"}},
};
// clang-format on

struct Expected
{
    // The full bus name as the map spells it, such as "Main_Bus" or "Bus_C", not the letter used
    // in the table.
    std::string bus;
    uint32_t code;
};

// Reads one cell of the table and gives nothing for "-". "06" becomes code 0x06 on Main_Bus,
// "C:66" becomes 0x66 on Bus_C, and "P:80" becomes 0x80 on Phantom_Bus. The source is not range
// checked, so callers must stay below the number of rows. An empty result differs from code 0:
// "E:00" is a present source whose code is zero.
std::optional<Expected> Cell(uint32_t source, Column column)
{
    const std::string cell = cDocumented[source].cells[column];
    if (cell == "-")
    {
        return std::nullopt;
    }
    std::string bus = "Main_Bus";
    std::string hex = cell;
    // A bus prefix makes the cell four characters long with the colon second. Plain two-digit
    // cells skip this branch and keep the main bus and the whole text as their code.
    if (cell.size() == 4 && cell[1] == ':')
    {
        // P is the one letter that does not follow the "Bus_" pattern. Both arms are made
        // std::string so that the conditional has a single type and the letter is appended as a
        // character.
        bus = cell[0] == 'P' ? std::string("Phantom_Bus") : std::string("Bus_") + cell[0];
        hex = cell.substr(2);
    }
    // Base 16 is given explicitly because the cells carry no 0x prefix; base 10 would read "40" as
    // 40 instead of 64. No end pointer is taken, so a cell with a typing error is not reported
    // here.
    return Expected{bus, static_cast<uint32_t>(std::strtoul(hex.c_str(), nullptr, 16))};
}

// Gives the description expected for a source that the device has. On the Trivak Ultra, source 68
// becomes "Playout Frame Buffer 1" and sources 73 to 75 become numbers 2 to 4. Sources 76 and 77
// already carry the word in the table, so they must stay out of the condition or it would appear
// twice. Whether the source is present at all is not considered here; Cell answers that.
std::string Text(uint32_t source, Column column)
{
    // The Trivak Ultra's frame buffers are its playout buffers.
    if (column == cTrivakUltra && (source == 68 || (source >= 73 && source <= 75)))
    {
        return std::string("Playout ") + cDocumented[source].text;
    }
    return cDocumented[source].text;
}

// Lies outside the 120 sources and, like the code sentinel below, matches nothing in the table, so
// an output that still holds it was not written. Both are constants with constant initialisers,
// which lets the traits copy them into constexpr members.
const VLK4VideoSource cSentinelSource = static_cast<VLK4VideoSource>(0xDEAD);
const uint32_t cSentinelCode = 0xDEADBEEF;

// The adapter through which VLK4RoutingMapChecks works on this kind of map. A slot is a video
// source here and its value is the source's code. The map's calls are wrapped in functions with
// fixed names, so the templates need not know the MapVideoSource overloads or that the forward
// lookup also takes a bus.
struct VideoSourceTraits
{
    using Map = VLK4VideoSourceMap;
    using Slot = VLK4VideoSource;
    using Entry = VLK4VideoSourceEntry;
    using Row = VLK4VideoSourceTableRow;
    using Column = ::Column;

    static constexpr uint32_t cSlotCount = cVLK4VideoSourceCount;
    static constexpr const char* cSlotName = "source";
    static constexpr const char* cValueName = "code";
    static constexpr Slot cSentinelSlot = cSentinelSource;
    static constexpr uint32_t cSentinelValue = cSentinelCode;

    // Always asks on Main_Bus. A source that sits on another bus, such as SDI In 1 of the
    // TrivakUltra on Bus_A, therefore gives EKV_STATUS_FAILED and leaves code unchanged. The full
    // check with the right bus is made in the forward lookup test below.
    static EKVStatus Forward(Map& map, Slot source, uint32_t& code)
    {
        return map.MapVideoSource(source, "Main_Bus", code);
    }
    // The reverse lookup takes no bus, so the same code on two buses cannot be told apart.
    static EKVStatus Reverse(Map& map, uint32_t code, Slot& source)
    {
        return map.MapVideoSource(code, source);
    }
    static EKVStatus Describe(Map& map, Slot source, const char*& text)
    {
        return map.GetVideoSourceDescription(source, text);
    }
    // Drops the bus and keeps the code, which suits a reverse lookup that knows no bus. An absent
    // source stays empty and does not become 0, since 0 is a real code for some sources.
    static std::optional<uint32_t> Documented(uint32_t source, Column column)
    {
        const std::optional<Expected> cell = Cell(source, column);
        return cell ? std::optional<uint32_t>(cell->code) : std::nullopt;
    }
    // The leading :: is needed. Without it the name would find this member first and the function
    // would call itself without end.
    static std::string Text(uint32_t source, Column column) { return ::Text(source, column); }
    static Slot SlotOf(const Entry& entry) { return entry.source; }
    // The form of an unused entry: code 0 on Main_Bus with the text "Unused". The strings are
    // compared by content, so it does not matter which literal the entry points to.
    static void ExpectUnused(const Entry& entry)
    {
        EXPECT_EQ(entry.code, 0u);
        EXPECT_STREQ(entry.bus, "Main_Bus");
        EXPECT_STREQ(entry.description, "Unused");
    }
};

using Checks = VLK4RoutingMapChecks<VideoSourceTraits>;
using Device = Checks::Device;

// Each entry gives the device name, its column, the version of its table and the number of sources
// present. The count includes Black but not Unused, which is "-" in every column. For ZefraRack
// that is Component In, Black, Frame Buffer 1, HDMI In, SDI In 1, SDI In 2, Test Pattern Gen. 1
// and UFC, which makes 8. PemtoPPC has two more than Pemto, for the Fast Preview codes 2D and 2E.
// A cell that changes from "-" to a code, or back, changes the count of every device using that
// column.
const Device cDevices[] = {
    {"TrivakUltra", cTrivakUltra, 1, 62},
    {"Dravine", cDravineOskel, 0, 23},
    {"Kelpo", cKelpo, 0, 34},
    {"KelpoPPC", cKelpo, 0, 34},
    {"ZefraQuad", cZefraQuad, 0, 58},
    {"ZefraQuadPPC", cZefraQuad, 0, 58},
    {"ZefraRack", cZefraRack, 0, 8},
    {"Pemto", cPemto, 0, 52},
    {"PemtoPPC", cPemtoPPC, 0, 54},
    {"Oskel", cDravineOskel, 0, 23},
};

// Adds nothing to the shared fixture. It gives these tests a suite name of their own, under which
// they are instantiated for cDevices, and mMap comes from the base.
class VLK4VideoSourceMapDeviceTest : public Checks::DeviceTest
{
};

// The other tests rely on this one. If a row were missing or out of place, Cell and Text would
// answer for the wrong source. The size is asserted first, so the loop never reads past the end of
// the table.
TEST(VLK4VideoSourceMapTest, DocumentedTableCoversEverySourceInOrder)
{
    ASSERT_EQ(std::size(cDocumented), cVLK4VideoSourceCount);
    for (uint32_t i = 0; i < cVLK4VideoSourceCount; ++i)
    {
        EXPECT_EQ(cDocumented[i].source, i);
    }
}

// Tries each source on its own bus, then on a wrong one. For SDI In 1 of the TrivakUltra, cell
// "A:40", Bus_A must give 0x40 and Main_Bus must give EKV_STATUS_FAILED. A source that the device
// lacks gives EKV_STATUS_MISSING instead, so callers can tell a wrong bus from an absent source.
TEST_P(VLK4VideoSourceMapDeviceTest, ForwardLookupGivesTheDocumentedCodeOnTheDocumentedBusOnly)
{
    const Device& device = GetParam();
    for (uint32_t source = 1; source < cVLK4VideoSourceCount; ++source)
    {
        SCOPED_TRACE(testing::Message() << device.name << " source " << source);
        // Black, like source 0, is accepted on any bus, so the wrong-bus check below would not
        // hold for it. NoneAndBlackAreCodeZeroOnAnyBus covers both.
        if (source == VLK4_VideoSource_Black)
        {
            continue;
        }
        const std::optional<Expected> cell = Cell(source, device.column);
        uint32_t code = cSentinelCode;
        std::string bus = "untouched";
        if (!cell)
        {
            EXPECT_EQ(mMap.MapVideoSource(static_cast<VLK4VideoSource>(source), "Main_Bus", code),
                      EKV_STATUS_MISSING);
            EXPECT_EQ(code, cSentinelCode);
            EXPECT_EQ(mMap.GetVideoSourceBus(static_cast<VLK4VideoSource>(source), bus), EKV_STATUS_MISSING);
            EXPECT_EQ(bus, "untouched");
            continue;
        }
        EXPECT_EQ(mMap.MapVideoSource(static_cast<VLK4VideoSource>(source), cell->bus, code),
                  EKV_STATUS_SUCCESS);
        EXPECT_EQ(code, cell->code);
        EXPECT_EQ(mMap.GetVideoSourceBus(static_cast<VLK4VideoSource>(source), bus), EKV_STATUS_SUCCESS);
        EXPECT_EQ(bus, cell->bus);

        // Picks a bus that is sure to differ from the right one: Bus_A for sources on the main bus
        // and Main_Bus for all others. The code is set back to the sentinel first, because the
        // successful lookup above has overwritten it.
        const std::string otherBus = cell->bus == "Main_Bus" ? "Bus_A" : "Main_Bus";
        code = cSentinelCode;
        EXPECT_EQ(mMap.MapVideoSource(static_cast<VLK4VideoSource>(source), otherBus, code),
                  EKV_STATUS_FAILED);
        EXPECT_EQ(code, cSentinelCode);
    }
}

// Neither the bus name nor the device's table matters for these two. "No_Such_Bus" is accepted,
// and so is Black on Dravine and Oskel, whose column has "-" for it.
TEST_P(VLK4VideoSourceMapDeviceTest, NoneAndBlackAreCodeZeroOnAnyBus)
{
    for (const char* bus : {"Main_Bus", "Bus_C", "Phantom_Bus", "No_Such_Bus"})
    {
        for (VLK4VideoSource source : {VLK4_VideoSource_Unused, VLK4_VideoSource_Black})
        {
            uint32_t code = cSentinelCode;
            EXPECT_EQ(mMap.MapVideoSource(source, bus, code), EKV_STATUS_SUCCESS) << bus << " " << source;
            EXPECT_EQ(code, 0u);
        }
    }
}

TEST_P(VLK4VideoSourceMapDeviceTest, ReverseLookupGivesTheLowestSourceWithTheCode)
{
    // The largest code in cDocumented is 0x85, so the limit of 0x100 lies above all of them. It
    // would have to grow if a code reached it.
    Checks::ExpectReverseLookups(mMap, GetParam(), 0x100);
}

// Maps each present source to its code and back. Equality cannot be demanded, because codes are
// shared: on the TrivakUltra, SDI In 1A (93) has code 0x40 and reads back as SDI In 1 (92). The
// result may therefore be lower than the source, but not higher.
TEST_P(VLK4VideoSourceMapDeviceTest, EveryPresentSourceRoundTripsUnlessALowerOneSharesItsCode)
{
    const Device& device = GetParam();
    uint32_t roundTrips = 0;
    for (uint32_t source = 1; source < cVLK4VideoSourceCount; ++source)
    {
        const std::optional<Expected> cell = Cell(source, device.column);
        if (!cell || source == VLK4_VideoSource_Black)
        {
            continue;
        }
        uint32_t code = 0;
        ASSERT_EQ(mMap.MapVideoSource(static_cast<VLK4VideoSource>(source), cell->bus, code),
                  EKV_STATUS_SUCCESS);
        VLK4VideoSource back = cSentinelSource;
        ASSERT_EQ(mMap.MapVideoSource(code, back), EKV_STATUS_SUCCESS);
        EXPECT_LE(back, source) << device.name << " source " << source;
        // Counts the exact returns. ZefraRack has seven sources besides Black and no code shared
        // among them, so all seven count. On Pemto, DL Out 5 Link A has code 0, reads back as
        // Unused and adds nothing.
        roundTrips += back == source ? 1 : 0;
    }
    // A device whose every code were shared would pass the bound above without testing anything.
    EXPECT_GT(roundTrips, 0u);
}

TEST_P(VLK4VideoSourceMapDeviceTest, DescriptionIsTheDeviceTextOrUnused)
{
    Checks::ExpectDescriptions(mMap, GetParam());
}

TEST_P(VLK4VideoSourceMapDeviceTest, SourcesBeyondTheTableAreOutOfRange)
{
    // 120 is the first number after the last source, 119. These literals do not follow
    // cVLK4VideoSourceCount, so they must be raised when a source is added.
    Checks::ExpectOutOfRange(mMap, {120u, 121u, 0xFFFFFFFFu});
    for (uint32_t source : {120u, 121u, 0xFFFFFFFFu})
    {
        std::string bus = "untouched";
        EXPECT_EQ(mMap.GetVideoSourceBus(static_cast<VLK4VideoSource>(source), bus), EKV_STATUS_OUT_OF_RANGE);
        EXPECT_EQ(bus, "untouched");
    }
}

// Initialises a second map for the same device with versions the registry may not list and
// compares it with the fixture's map. Every version must succeed and lead to the same table, even
// 0xFFFFFFFF.
TEST_P(VLK4VideoSourceMapDeviceTest, RequestedVersionDoesNotChooseTheTable)
{
    const Device& device = GetParam();
    for (uint32_t version : {0u, 1u, 7u, 9999u, 0xFFFFFFFFu})
    {
        VLK4VideoSourceMap map;
        ASSERT_EQ(map.Initialize(device.name, version), EKV_STATUS_SUCCESS);
        for (uint32_t source = 1; source < cVLK4VideoSourceCount; ++source)
        {
            const char* expected = nullptr;
            const char* text = nullptr;
            ASSERT_EQ(mMap.GetVideoSourceDescription(static_cast<VLK4VideoSource>(source), expected),
                      EKV_STATUS_SUCCESS);
            ASSERT_EQ(map.GetVideoSourceDescription(static_cast<VLK4VideoSource>(source), text),
                      EKV_STATUS_SUCCESS);
            // Compares the addresses of the two texts, not their letters, which is stricter than
            // equal wording. Sources the device lacks are included, so their "Unused" text must
            // also come from the same place in both maps.
            EXPECT_EQ(text, expected) << device.name << " version " << version << " source " << source;
        }
    }
}

// Runs the seven parameterised tests for each of the ten entries, 70 tests in all. A device added
// to cDevices is covered without further changes here.
INSTANTIATE_TEST_SUITE_P(EveryDevice, VLK4VideoSourceMapDeviceTest, testing::ValuesIn(cDevices),
                         Checks::DeviceName);

TEST(VLK4VideoSourceMapTest, RegistryListsEveryDeviceWithItsVersionCountAndOwnTable)
{
    Checks::ExpectRegistry(SystemSourceTables, cVLK4VideoSourceTableRowCount, cDevices);
    // Compares pointers, so the registry must refer to this very array and not to a copy with
    // equal contents. Positions 0 and 9 match the first and last entries of cDevices, so the two
    // lists have to keep the same order.
    EXPECT_EQ(SystemSourceTables[0].table, TrivakUltraVideoSourceTable_V1.data());
    EXPECT_EQ(SystemSourceTables[9].table, OskelVideoSourceTable_V0.data());
}

// Names must match exactly. Lower case, a trailing space or a space inside the name finds no
// table, and neither do the real device names "Virtual" and "VLK2". Source 500 lies far beyond the
// 120 known ones.
TEST(VLK4VideoSourceMapTest, NamesWithoutATableBindNothing)
{
    const VLK4VideoSource beyond = static_cast<VLK4VideoSource>(500);
    Checks::ExpectNamesBindNothing(
        {"Virtual", "VLK2", "", "trivakultra", "TrivakUltra ", "Trivak Ultra", "Pemto PPC"}, 1,
        {VLK4_VideoSource_Unused, VLK4_VideoSource_Black, beyond}, {VLK4_VideoSource_Unused, beyond});
}

// Before Initialize the lookups shown here answer EKV_STATUS_MISSING and do not write the code,
// source or bus. This holds for the reverse lookup too, which with a table bound answers an
// unknown code with EKV_STATUS_FAILED.
TEST(VLK4VideoSourceMapTest, UninitialisedMapHasNoTable)
{
    VLK4VideoSourceMap map;
    uint32_t code = cSentinelCode;
    VLK4VideoSource source = cSentinelSource;
    const char* text = "untouched";
    std::string bus = "untouched";
    EXPECT_EQ(map.MapVideoSource(VLK4_VideoSource_SDIIn1, "Bus_A", code), EKV_STATUS_MISSING);
    EXPECT_EQ(map.GetVideoSourceBus(VLK4_VideoSource_SDIIn1, bus), EKV_STATUS_MISSING);
    EXPECT_EQ(bus, "untouched");
    EXPECT_EQ(map.MapVideoSource(0x40u, source), EKV_STATUS_MISSING);
    EXPECT_EQ(map.GetVideoSourceDescription(VLK4_VideoSource_SDIIn1, text), EKV_STATUS_MISSING);
    EXPECT_EQ(code, cSentinelCode);
    EXPECT_EQ(source, cSentinelSource);
}

// Each Initialize replaces the earlier choice. "Virtual" has no table, yet the call succeeds and
// the TrivakUltra's table is dropped, so the same lookup turns from success into
// EKV_STATUS_MISSING. Kelpo then gives its own code for SDI In 1, 0x20 on Main_Bus, where the
// TrivakUltra had 0x40 on Bus_A.
TEST(VLK4VideoSourceMapTest, InitialiseAgainRepeatsTheChoice)
{
    VLK4VideoSourceMap map;
    uint32_t code = 0;
    ASSERT_EQ(map.Initialize("TrivakUltra", 1), EKV_STATUS_SUCCESS);
    EXPECT_EQ(map.MapVideoSource(VLK4_VideoSource_SDIIn1, "Bus_A", code), EKV_STATUS_SUCCESS);
    ASSERT_EQ(map.Initialize("Virtual", 1), EKV_STATUS_SUCCESS);
    EXPECT_EQ(map.MapVideoSource(VLK4_VideoSource_SDIIn1, "Bus_A", code), EKV_STATUS_MISSING);
    ASSERT_EQ(map.Initialize("Kelpo", 0), EKV_STATUS_SUCCESS);
    EXPECT_EQ(map.MapVideoSource(VLK4_VideoSource_SDIIn1, "Main_Bus", code), EKV_STATUS_SUCCESS);
    EXPECT_EQ(code, 0x20u);
}

// The first-match rule where it decides: codes shared by several sources, and code 0.
TEST(VLK4VideoSourceMapTest, SharedCodesReadBackAsTheLowestSource)
{
    // Every entry names a device, a code and the source expected back. A code has meaning only
    // together with its device: 0x2D is a Fast Preview on PemtoPPC but DL Out 3 Link B on Kelpo.
    const Checks::ReadBack cases[] = {
        {"TrivakUltra", 0x40, VLK4_VideoSource_SDIIn1},           // not "SDI In 1A"
        {"TrivakUltra", 0x80, VLK4_VideoSource_BayerFramer1OutA}, // not the phantom playout buffer
        {"TrivakUltra", 0x00, VLK4_VideoSource_Unused},           // not "Black"
        {"Dravine", 0x00, VLK4_VideoSource_Unused},               // not the bypass or the SDI inputs
        {"ZefraQuad", 0x80, VLK4_VideoSource_BayerFormatter1},    // four Bayer blocks share it
        {"Kelpo", 0x20, VLK4_VideoSource_SDIIn1},
        {"PemtoPPC", 0x2D, VLK4_VideoSource_FastPreview4},
        {"Pemto", 0x00, VLK4_VideoSource_Unused}, // the fifth and sixth dual-link outputs read back as none
    };
    Checks::ExpectReadsBack(cases);
}

// Repeats a few lookups with numbers written out, independent of the parsing in Cell, so a mistake
// there cannot hide a wrong result in these cases.
TEST(VLK4VideoSourceMapTest, NamedCasesOfTheTable)
{
    VLK4VideoSourceMap trivak;
    ASSERT_EQ(trivak.Initialize("TrivakUltra", 0), EKV_STATUS_SUCCESS);
    uint32_t code = cSentinelCode;
    EXPECT_EQ(trivak.MapVideoSource(VLK4_VideoSource_SDIIn1, "Bus_A", code), EKV_STATUS_SUCCESS);
    EXPECT_EQ(code, 0x40u);
    EXPECT_EQ(trivak.MapVideoSource(VLK4_VideoSource_SDIIn1, "Main_Bus", code), EKV_STATUS_FAILED);
    EXPECT_EQ(trivak.MapVideoSource(VLK4_VideoSource_VideoProcessor2, "Main_Bus", code), EKV_STATUS_MISSING);
    VLK4VideoSource source = cSentinelSource;
    // No TrivakUltra source has code 0xFF, so the lookup fails with the source untouched, unlike
    // code 0, which reads back as Unused.
    EXPECT_EQ(trivak.MapVideoSource(0xFFu, source), EKV_STATUS_FAILED);
    EXPECT_EQ(source, cSentinelSource);
    const char* text = nullptr;
    EXPECT_EQ(trivak.GetVideoSourceDescription(VLK4_VideoSource_FrameBuffer1, text), EKV_STATUS_SUCCESS);
    EXPECT_STREQ(text, "Playout Frame Buffer 1");
    // The description lookup succeeds even for a source the device lacks and gives "Unused", while
    // mapping the same source above gives EKV_STATUS_MISSING. Presence therefore cannot be judged
    // from the status of a description.
    EXPECT_EQ(trivak.GetVideoSourceDescription(VLK4_VideoSource_VideoProcessor2, text), EKV_STATUS_SUCCESS);
    EXPECT_STREQ(text, "Unused");

    VLK4VideoSourceMap kelpo;
    ASSERT_EQ(kelpo.Initialize("Kelpo", 0), EKV_STATUS_SUCCESS);
    EXPECT_EQ(kelpo.GetVideoSourceDescription(VLK4_VideoSource_FrameBuffer1, text), EKV_STATUS_SUCCESS);
    EXPECT_STREQ(text, "Frame Buffer 1");

    VLK4VideoSourceMap dravine;
    ASSERT_EQ(dravine.Initialize("Dravine", 0), EKV_STATUS_SUCCESS);
    // Reset before a lookup that should give 0, so that the zero is known to have been written by
    // the map.
    code = cSentinelCode;
    EXPECT_EQ(dravine.MapVideoSource(VLK4_VideoSource_Black, "Bus_F", code), EKV_STATUS_SUCCESS);
    EXPECT_EQ(code, 0u);

    VLK4VideoSourceMap zefra;
    ASSERT_EQ(zefra.Initialize("ZefraQuad", 0), EKV_STATUS_SUCCESS);
    code = cSentinelCode;
    // A present source with code 0 on its own bus. Success with 0 here does not mean Unused or
    // Black, so callers must look at the status and not at the code alone.
    EXPECT_EQ(zefra.MapVideoSource(VLK4_VideoSource_DLOut5LinkA, "Bus_E", code), EKV_STATUS_SUCCESS);
    EXPECT_EQ(code, 0x00u);
}

} // namespace
