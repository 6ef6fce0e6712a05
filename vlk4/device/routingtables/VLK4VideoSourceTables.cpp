/*
 * Builds, for ten device names, a table indexed by video source that gives the bus, the crosspoint
 * code and the display text of that source, and lists these tables in a registry with a version
 * number, an entry count and a name. The data starts as one row per source with one cell per
 * column. The Columns object checks the row order, and its Expand turns one column into a full
 * device table by passing each present cell through SourceEntry and filling the other slots with
 * the unused entry. WithTexts then swaps in device-specific descriptions for the Trivak Ultra
 * alone. The registry rows point into the finished arrays and take their counts through Checked,
 * which compares them with the same columns.
 */
#include "vlk4/device/routingtables/VLK4VideoSourceTables.h"

#include "vlk4/device/routingtables/VLK4RoutingColumns.h"

#include <array>
#include <cstdint>
#include <span>

// Every device's video source table is expanded at compile time from the one source-by-device table
// below, so the tables are complete before any code runs.

namespace
{

// The columns of the source-by-device table. Dravine and Oskel have the same table, as have Kelpo and
// Kelpo PPC, and Zefra Quad and Zefra Quad PPC.
enum Column
{
    // The enumerator values are indexes into the cells of a row, so their order must be the order
    // in which every row of cSources lists its cells. A row with too few cells still compiles,
    // because the trailing cells are zero-filled and so read as absent; the counts passed to
    // Checked are what expose that.
    cTrivakUltra,
    // Two registry names are filled from this one column, so an edit to one of its cells changes
    // both the Dravine and the Oskel table. If the two ever have to differ, they need separate
    // columns.
    cDravineOskel,
    cKelpo,
    cZefraQuad,
    cZefraRack,
    cPemto,
    // Pemto PPC has a column of its own because it has two sources more than Pemto, the "Fast
    // Preview" rows 60 and 61. The other cells are equal, which is why the registry counts are 52
    // and 54.
    cPemtoPPC,
    // Must stay last: its value, 7 here, is the number of cells in each row. A new column goes
    // before it and needs a cell in every row.
    cColumnCount
};

// One device's cell: the bus on which the source is selected and its crosspoint code there. X marks a
// source the device lacks; M is "Main_Bus", A to F are "Bus_A" to "Bus_F", P is "Phantom_Bus".
struct Cell
{
    // Also the key that BusText turns into the bus name, so a letter used here needs its own case
    // there unless it means the main bus.
    char bus; // 0: the device lacks the source
    // Meaningful only together with the bus, and not unique even then. Trivak Ultra has 0x80 both
    // on the main bus (row 8) and on the phantom bus (row 76), and its rows 92 and 93, "SDI In 1"
    // and "SDI In 1A", are both 0x40 on bus A. A search from bus and code back to a source can
    // therefore match several slots.
    uint32_t code;

    // Asks the bus and not the code, because zero is a real code: "Black" is M(0x00) and still
    // counts as present. Expand uses the answer to choose between a real entry and the unused one,
    // and Checked uses it to count.
    constexpr bool Present() const { return bus != 0; }
};

// The bus is the number zero, not the character '0', which Present() would take for a source the
// device has.
constexpr Cell X{0, 0};

// A cell of a source the device has, on the bus of the given letter.
template <char Bus> constexpr Cell OnBus(uint32_t code)
{
    // The letter is a template argument, so each bus gets a function that takes the code alone and
    // a table cell can be written as A(0x40), which yields {'A', 0x40}.
    return {Bus, code};
}

// These constants are pointers to the OnBus instances, callable while compiling. The one-letter
// names keep the cells narrow enough for the table to line up by column.
constexpr auto M = OnBus<'M'>;
constexpr auto A = OnBus<'A'>;
constexpr auto B = OnBus<'B'>;
constexpr auto C = OnBus<'C'>;
constexpr auto D = OnBus<'D'>;
constexpr auto E = OnBus<'E'>;
constexpr auto F = OnBus<'F'>;
// Used in the Trivak Ultra column only, for rows 76 and 77. Their codes 0x80 and 0x81 also occur
// on the main bus in rows 8 and 9, so the bus name is what tells these entries apart.
constexpr auto P = OnBus<'P'>;

using Columns = VLK4RoutingColumns<VLK4VideoSourceEntry, cVLK4VideoSourceCount, cColumnCount, Cell>;

// clang-format off
constexpr Columns::Row cSources[cVLK4VideoSourceCount] = {
    //    text                             Trivak   Dravine  Kelpo    ZefraQ   ZefraR   Pemto    PemtoPPC
    {0,   "Unused",                       {X,       X,       X,       X,       X,       X,       X}},
    {1,   "Component In",                 {X,       M(0x06), X,       X,       M(0x16), X,       X}},
    {2,   "Composite In",                 {X,       M(0x05), X,       X,       X,       X,       X}},
    {3,   "Anc Inserter",                 {X,       X,       X,       C(0x66), X,       C(0x66), C(0x66)}},
    {4,   "Bayer Formatter 1",            {X,       X,       X,       M(0x80), X,       X,       X}},
    {5,   "Bayer Formatter 2",            {X,       X,       X,       M(0x80), X,       X,       X}},
    {6,   "Bayer Framer 1",               {X,       X,       X,       M(0x80), X,       X,       X}},
    {7,   "Bayer Framer 2",               {X,       X,       X,       M(0x80), X,       X,       X}},
    {8,   "Bayer Framer 1 Out A",         {M(0x80), X,       X,       X,       X,       X,       X}},
    {9,   "Bayer Framer 1 Out B",         {M(0x81), X,       X,       X,       X,       X,       X}},
    {10,  "Bayer Framer 2 Out A",         {M(0x82), X,       X,       X,       X,       X,       X}},
    {11,  "Bayer Framer 2 Out B",         {M(0x83), X,       X,       X,       X,       X,       X}},
    {12,  "Black",                        {M(0x00), X,       M(0x00), M(0x00), M(0x00), M(0x00), M(0x00)}},
    {13,  "Color LUT 1",                  {M(0x05), X,       X,       M(0x12), X,       M(0x12), M(0x12)}},
    {14,  "Color LUT 2",                  {M(0x06), X,       X,       M(0x13), X,       M(0x13), M(0x13)}},
    {15,  "Color LUT 3",                  {M(0x07), X,       X,       M(0x14), X,       M(0x14), M(0x14)}},
    {16,  "Color LUT 4",                  {M(0x08), X,       X,       M(0x15), X,       M(0x15), M(0x15)}},
    {17,  "Color LUT 5",                  {X,       X,       X,       M(0x1B), X,       M(0x1B), M(0x1B)}},
    {18,  "Color Space Converter 1",      {M(0x0D), X,       M(0x05), M(0x0D), X,       M(0x0D), M(0x0D)}},
    {19,  "Color Space Converter 2",      {M(0x0E), X,       M(0x06), M(0x0E), X,       M(0x0E), M(0x0E)}},
    {20,  "Color Space Converter 3",      {M(0x0F), X,       M(0x07), M(0x0F), X,       M(0x0F), M(0x0F)}},
    {21,  "Color Space Converter 4",      {M(0x10), X,       M(0x08), M(0x10), X,       M(0x10), M(0x10)}},
    {22,  "Color Space Converter 5",      {M(0x38), X,       X,       M(0x11), X,       M(0x11), M(0x11)}},
    {23,  "Color Space Converter 6",      {M(0x39), X,       X,       X,       X,       M(0x04), M(0x04)}},
    {24,  "Color Space Converter 7",      {M(0x3A), X,       X,       X,       X,       X,       X}},
    {25,  "Color Space Converter 8",      {M(0x3B), X,       X,       X,       X,       X,       X}},
    {26,  "CompositeDC Bypass",           {X,       M(0x00), X,       X,       X,       X,       X}},
    {27,  "CompositeDC Out",              {X,       M(0x01), X,       X,       X,       X,       X}},
    {28,  "DeBayer 1",                    {M(0x24), X,       X,       M(0x09), X,       M(0x09), M(0x09)}},
    {29,  "DeBayer 2",                    {M(0x25), X,       X,       M(0x0A), X,       M(0x0A), M(0x0A)}},
    {30,  "DeBayer 3",                    {M(0x26), X,       X,       M(0x0B), X,       M(0x0B), M(0x0B)}},
    {31,  "DeBayer 4",                    {M(0x27), X,       X,       M(0x0C), X,       M(0x0C), M(0x0C)}},
    {32,  "Deinterlacer 1",               {M(0x11), X,       X,       X,       X,       X,       X}},
    {33,  "DL In 1",                      {M(0x01), X,       M(0x0F), M(0x01), X,       X,       X}},
    {34,  "DL In 2",                      {M(0x02), X,       M(0x10), M(0x02), X,       X,       X}},
    {35,  "DL In 3",                      {M(0x03), X,       X,       M(0x03), X,       X,       X}},
    {36,  "DL In 4",                      {M(0x04), X,       X,       M(0x04), X,       X,       X}},
    {37,  "DL Out 1 Link A",              {C(0x48), X,       M(0x28), C(0x48), X,       C(0x48), C(0x48)}},
    {38,  "DL Out 1 Link B",              {C(0x49), X,       M(0x29), C(0x49), X,       C(0x49), C(0x49)}},
    {39,  "DL Out 2 Link A",              {C(0x4A), X,       M(0x2A), C(0x4A), X,       C(0x4A), C(0x4A)}},
    {40,  "DL Out 2 Link B",              {C(0x4B), X,       M(0x2B), C(0x4B), X,       C(0x4B), C(0x4B)}},
    {41,  "DL Out 3 Link A",              {D(0x4C), X,       M(0x2C), D(0x4C), X,       D(0x4C), D(0x4C)}},
    {42,  "DL Out 3 Link B",              {D(0x4D), X,       M(0x2D), D(0x4D), X,       D(0x4D), D(0x4D)}},
    {43,  "DL Out 4 Link A",              {D(0x4E), X,       M(0x2E), D(0x4E), X,       D(0x4E), D(0x4E)}},
    {44,  "DL Out 4 Link B",              {D(0x4F), X,       M(0x2F), D(0x4F), X,       D(0x4F), D(0x4F)}},
    {45,  "DL Out 5 Link A",              {X,       X,       X,       E(0x00), X,       E(0x00), E(0x00)}},
    {46,  "DL Out 5 Link B",              {X,       X,       X,       E(0x00), X,       E(0x00), E(0x00)}},
    {47,  "DL Out 6 Link A",              {X,       X,       X,       X,       X,       F(0x00), F(0x00)}},
    {48,  "DL Out 6 Link B",              {X,       X,       X,       X,       X,       F(0x00), F(0x00)}},
    {49,  "Expansion Card 1 A",           {M(0x1C), X,       X,       X,       X,       X,       X}},
    {50,  "Expansion Card 1 B",           {M(0x1E), X,       X,       X,       X,       X,       X}},
    {51,  "Expansion Card 1 C",           {M(0x1D), X,       X,       X,       X,       X,       X}},
    {52,  "Expansion Card 1 D",           {M(0x1F), X,       X,       X,       X,       X,       X}},
    {53,  "Expansion Card 2 A",           {M(0x20), X,       X,       X,       X,       X,       X}},
    {54,  "Expansion Card 2 B",           {M(0x22), X,       X,       X,       X,       X,       X}},
    {55,  "Expansion Card 2 C",           {M(0x21), X,       X,       X,       X,       X,       X}},
    {56,  "Expansion Card 2 D",           {M(0x23), X,       X,       X,       X,       X,       X}},
    {57,  "Fast Preview",                 {X,       X,       X,       X,       X,       M(0x02), M(0x02)}},
    {58,  "Fast Preview",                 {X,       X,       X,       X,       X,       M(0x28), M(0x28)}},
    {59,  "Fast Preview",                 {X,       X,       X,       X,       X,       M(0x29), M(0x29)}},
    {60,  "Fast Preview",                 {X,       X,       X,       X,       X,       X,       M(0x2D)}},
    {61,  "Fast Preview",                 {X,       X,       X,       X,       X,       X,       M(0x2E)}},
    {62,  "Fiber In 1",                   {X,       M(0x02), X,       X,       X,       X,       X}},
    {63,  "Fiber In 1A",                  {X,       M(0x02), X,       X,       X,       X,       X}},
    {64,  "Fiber In 1B",                  {X,       M(0x12), X,       X,       X,       X,       X}},
    {65,  "Fiber In 2",                   {X,       M(0x03), X,       X,       X,       X,       X}},
    {66,  "Fiber In 2A",                  {X,       M(0x03), X,       X,       X,       X,       X}},
    {67,  "Fiber In 2B",                  {X,       M(0x13), X,       X,       X,       X,       X}},
    {68,  "Frame Buffer 1",               {M(0x12), X,       M(0x01), M(0x05), M(0x08), M(0x05), M(0x05)}},
    {69,  "Frame Buffer 11",              {X,       X,       X,       X,       X,       M(0x24), M(0x24)}},
    {70,  "Frame Buffer 12",              {X,       X,       X,       X,       X,       M(0x25), M(0x25)}},
    {71,  "Frame Buffer 13",              {X,       X,       X,       X,       X,       M(0x26), M(0x26)}},
    {72,  "Frame Buffer 14",              {X,       X,       X,       X,       X,       M(0x27), M(0x27)}},
    {73,  "Frame Buffer 2",               {M(0x13), X,       M(0x02), M(0x06), X,       M(0x06), M(0x06)}},
    {74,  "Frame Buffer 3",               {M(0x14), X,       M(0x03), M(0x07), X,       M(0x07), M(0x07)}},
    {75,  "Frame Buffer 4",               {M(0x15), X,       M(0x04), M(0x08), X,       M(0x08), M(0x08)}},
    {76,  "Playout Frame Buffer 5",       {P(0x80), X,       X,       X,       X,       X,       X}},
    {77,  "Playout Frame Buffer 6",       {P(0x81), X,       X,       X,       X,       X,       X}},
    {78,  "Frame Buffer 9",               {X,       X,       X,       X,       X,       M(0x2B), M(0x2B)}},
    {79,  "Ghostbuster Link A",           {X,       X,       M(0x11), X,       X,       X,       X}},
    {80,  "Ghostbuster Link B",           {X,       X,       M(0x12), X,       X,       X,       X}},
    {81,  "HDMI In",                      {X,       M(0x04), M(0x0B), X,       M(0x17), X,       X}},
    {82,  "IPX JP2K Dec Link A",          {X,       X,       M(0x13), X,       X,       X,       X}},
    {83,  "IPX JP2K Dec Link B",          {X,       X,       M(0x14), X,       X,       X,       X}},
    {84,  "Pixel Mux In 1",               {M(0x84), X,       X,       X,       X,       X,       X}},
    {85,  "Pixel Mux In 2",               {M(0x85), X,       X,       X,       X,       X,       X}},
    {86,  "Pro Res Decoder A",            {X,       X,       X,       M(0x17), X,       M(0x17), M(0x17)}},
    {87,  "Pro Res Decoder B",            {X,       X,       X,       M(0x18), X,       M(0x18), M(0x18)}},
    {88,  "Pro Res Decoder C",            {X,       X,       X,       M(0x19), X,       M(0x19), M(0x19)}},
    {89,  "Pro Res Decoder D",            {X,       X,       X,       M(0x1A), X,       M(0x1A), M(0x1A)}},
    {90,  "PtoI Converter 1",             {X,       X,       X,       X,       X,       M(0x03), M(0x03)}},
    {91,  "PtoI Converter 2",             {X,       X,       X,       X,       X,       M(0x01), M(0x01)}},
    {92,  "SDI In 1",                     {A(0x40), M(0x00), M(0x20), A(0x40), M(0x01), X,       X}},
    {93,  "SDI In 1A",                    {A(0x40), M(0x00), M(0x20), A(0x40), X,       X,       X}},
    {94,  "SDI In 1B",                    {A(0x41), M(0x10), M(0x21), A(0x41), X,       X,       X}},
    {95,  "SDI In 2",                     {A(0x42), M(0x01), M(0x22), A(0x42), M(0x02), X,       X}},
    {96,  "SDI In 2A",                    {A(0x42), M(0x01), M(0x22), A(0x42), X,       X,       X}},
    {97,  "SDI In 2B",                    {A(0x43), M(0x11), M(0x23), A(0x43), X,       X,       X}},
    {98,  "SDI In 3",                     {B(0x44), X,       X,       B(0x44), X,       X,       X}},
    {99,  "SDI In 3A",                    {B(0x44), X,       X,       B(0x44), X,       X,       X}},
    {100, "SDI In 3B",                    {B(0x45), X,       X,       B(0x45), X,       X,       X}},
    {101, "SDI In 4",                     {B(0x46), X,       X,       B(0x46), X,       X,       X}},
    {102, "SDI In 4A",                    {B(0x46), X,       X,       B(0x46), X,       X,       X}},
    {103, "SDI In 4B",                    {B(0x47), X,       X,       B(0x47), X,       X,       X}},
    {104, "4K to 2K Scaler",              {X,       X,       X,       M(0x16), X,       M(0x16), M(0x16)}},
    {105, "Simple Keyer 1",               {X,       X,       M(0x0D), X,       X,       M(0x23), M(0x23)}},
    {106, "Simple Keyer 2",               {X,       X,       M(0x0E), X,       X,       X,       X}},
    {107, "Test Pattern Gen. 1",          {X,       X,       X,       X,       M(0x1D), X,       X}},
    {108, "Test Signal Generator 1",      {X,       X,       X,       M(0x1C), X,       M(0x1C), M(0x1C)}},
    {109, "Test Signal Generator 2",      {X,       X,       X,       M(0x1D), X,       M(0x1D), M(0x1D)}},
    {110, "Timecode Burn 1",              {X,       X,       X,       M(0x1E), X,       M(0x1E), M(0x1E)}},
    {111, "UFC",                          {X,       X,       X,       X,       M(0x06), X,       X}},
    {112, "Universal Format Converter 1", {X,       X,       M(0x09), X,       X,       X,       X}},
    {113, "Universal Format Converter 2", {X,       X,       M(0x0A), X,       X,       X,       X}},
    {114, "VP1 DL Link A",                {X,       M(0x09), X,       X,       X,       X,       X}},
    {115, "VP1 DL Link B",                {X,       M(0x0A), X,       X,       X,       X,       X}},
    {116, "VP2 DL Link A",                {X,       M(0x0D), X,       X,       X,       X,       X}},
    {117, "VP2 DL Link B",                {X,       M(0x0E), X,       X,       X,       X,       X}},
    {118, "Video Processor 1",            {X,       M(0x08), X,       X,       X,       X,       X}},
    {119, "Video Processor 2",            {X,       M(0x0C), X,       X,       X,       X,       X}},
};
// clang-format on

// The Trivak Ultra names its frame buffers after playout.
struct TextOverride
{
    // Serves as the table index in WithTexts and is compared with the entry found there.
    VLK4VideoSource source;
    // Only the pointer is stored in the table entry, so the text must outlive the tables; string
    // literals do.
    const char* text;
};

// Only texts that a row shares with other devices need an entry here. "Playout Frame Buffer 5" and
// "Playout Frame Buffer 6" stand directly in cSources, since no other column has a cell in those
// rows.
constexpr TextOverride cTrivakUltraTexts[] = {
    {VLK4_VideoSource_FrameBuffer1, "Playout Frame Buffer 1"},
    {VLK4_VideoSource_FrameBuffer2, "Playout Frame Buffer 2"},
    {VLK4_VideoSource_FrameBuffer3, "Playout Frame Buffer 3"},
    {VLK4_VideoSource_FrameBuffer4, "Playout Frame Buffer 4"},
};

constexpr const char* BusText(char bus)
{
    // Expand calls this, through SourceEntry, only for present cells, so the zero bus of an absent
    // cell does not arrive here. The unused entry spells out its bus name itself.
    switch (bus)
    {
    case 'A':
        return "Bus_A";
    case 'B':
        return "Bus_B";
    case 'C':
        return "Bus_C";
    case 'D':
        return "Bus_D";
    case 'E':
        return "Bus_E";
    case 'F':
        return "Bus_F";
    case 'P':
        return "Phantom_Bus";
    // Takes 'M' and also every letter without a case above. A new bus letter added without its
    // case would compile and be reported as the main bus.
    default:
        return "Main_Bus";
    }
}

// A source the device has: the slot's own source, the device's code, its bus and the source's text.
constexpr VLK4VideoSourceEntry SourceEntry(uint32_t source, const char* text, const Cell& cell)
{
    // The row number becomes the enumerator by a plain cast, so row i must be the source whose
    // enumerator has the value i; the constructor of Columns checks the numbering but cannot check
    // the meaning. For row 92 in the Trivak Ultra column, A(0x40) gives source 92, code 0x40,
    // "Bus_A" and "SDI In 1".
    return {static_cast<VLK4VideoSource>(source), cell.code, BusText(cell.bus), text};
}

// The constructor is consteval, so a wrong slot number fails the build on this line. So does a
// missing row at the end, whose zero-filled slot number would not match its index. The object
// keeps a pointer to cSources and not a copy, which works because cSources has static storage.
constexpr Columns cColumns{cSources, {VLK4_VideoSource_Unused, 0, "Main_Bus", "Unused"}, SourceEntry};

// The table with the device's own texts in place of the shared ones, for the sources the device has.
constexpr Columns::Table WithTexts(Columns::Table table, std::span<const TextOverride> texts)
{
    // An empty list of texts leaves the table as it was.
    for (const TextOverride& text : texts)
    {
        // Indexing by source relies on slot i describing source i. In a constinit initializer, an
        // index beyond the table stops the build.
        VLK4VideoSourceEntry& entry = table[text.source];
        // A slot the device lacks holds the unused entry, whose source is VLK4_VideoSource_Unused.
        // The comparison then fails and the slot keeps the text "Unused", so it does not carry a
        // real name without a usable code.
        if (entry.source == text.source)
        {
            entry.description = text.text;
        }
    }
    // The table came in by value, so the changes were made to this function's own copy.
    return table;
}

} // namespace

// Expand has to run first, since WithTexts recognises a present source by its finished entry. Only
// the description changes: frame buffer 1 keeps code 0x12 on "Main_Bus" and reads "Playout Frame
// Buffer 1". As with the arrays below, constinit demands a compile-time initial value but leaves
// the array writable.
constinit std::array<VLK4VideoSourceEntry, cVLK4VideoSourceCount> TrivakUltraVideoSourceTable_V1 =
    WithTexts(cColumns.Expand(cTrivakUltra), cTrivakUltraTexts);
constinit std::array<VLK4VideoSourceEntry, cVLK4VideoSourceCount> DravineVideoSourceTable_V0 =
    cColumns.Expand(cDravineOskel);
constinit std::array<VLK4VideoSourceEntry, cVLK4VideoSourceCount> KelpoVideoSourceTable_V0 =
    cColumns.Expand(cKelpo);
// A separate array although its column is the one KelpoVideoSourceTable_V0 uses, so a write to one
// of them at run time does not show in the other.
constinit std::array<VLK4VideoSourceEntry, cVLK4VideoSourceCount> KelpoPPCVideoSourceTable_V0 =
    cColumns.Expand(cKelpo);
constinit std::array<VLK4VideoSourceEntry, cVLK4VideoSourceCount> ZefraQuadVideoSourceTable_V0 =
    cColumns.Expand(cZefraQuad);
constinit std::array<VLK4VideoSourceEntry, cVLK4VideoSourceCount> ZefraQuadPPCVideoSourceTable_V0 =
    cColumns.Expand(cZefraQuad);
// The sparsest table: 8 slots hold real entries and the rest hold the unused entry. The array
// still has full length, so a source indexes it directly as in the other tables.
constinit std::array<VLK4VideoSourceEntry, cVLK4VideoSourceCount> ZefraRackVideoSourceTable_V0 =
    cColumns.Expand(cZefraRack);
constinit std::array<VLK4VideoSourceEntry, cVLK4VideoSourceCount> PemtoVideoSourceTable_V0 =
    cColumns.Expand(cPemto);
constinit std::array<VLK4VideoSourceEntry, cVLK4VideoSourceCount> PemtoPPCVideoSourceTable_V0 =
    cColumns.Expand(cPemtoPPC);
// Starts out equal to DravineVideoSourceTable_V0 but has its own storage.
constinit std::array<VLK4VideoSourceEntry, cVLK4VideoSourceCount> OskelVideoSourceTable_V0 =
    cColumns.Expand(cDravineOskel);

// Each row holds a pointer to the first entry, the version that the array's name ends in, the
// count and the device name. The count is the number of sources present, not the array length, and
// present slots are scattered, so it cannot serve as a loop bound over the slots: Zefra Rack has
// 8, yet "UFC" is in slot 111. Checked examines the column it is given and not the array beside
// it, so both must refer to the same device. Adding or removing a cell in cSources means changing
// the count in every row that uses that column.
constinit VLK4VideoSourceTableRow SystemSourceTables[cVLK4VideoSourceTableRowCount] = {
    {TrivakUltraVideoSourceTable_V1.data(), 1, cColumns.Checked(cTrivakUltra, 62), "TrivakUltra"},
    {DravineVideoSourceTable_V0.data(), 0, cColumns.Checked(cDravineOskel, 23), "Dravine"},
    {KelpoVideoSourceTable_V0.data(), 0, cColumns.Checked(cKelpo, 34), "Kelpo"},
    {KelpoPPCVideoSourceTable_V0.data(), 0, cColumns.Checked(cKelpo, 34), "KelpoPPC"},
    {ZefraQuadVideoSourceTable_V0.data(), 0, cColumns.Checked(cZefraQuad, 58), "ZefraQuad"},
    {ZefraQuadPPCVideoSourceTable_V0.data(), 0, cColumns.Checked(cZefraQuad, 58), "ZefraQuadPPC"},
    {ZefraRackVideoSourceTable_V0.data(), 0, cColumns.Checked(cZefraRack, 8), "ZefraRack"},
    {PemtoVideoSourceTable_V0.data(), 0, cColumns.Checked(cPemto, 52), "Pemto"},
    {PemtoPPCVideoSourceTable_V0.data(), 0, cColumns.Checked(cPemtoPPC, 54), "PemtoPPC"},
    {OskelVideoSourceTable_V0.data(), 0, cColumns.Checked(cDravineOskel, 23), "Oskel"},
};
