/*
 * Publishes the state of a sequence and its tracks in a block of virtual registers and describes
 * those registers for the index. The index rows are put together at compile time from one table
 * for the sequence and one for a track, repeated for each track. At run time Initialize must
 * succeed first, because it sets the base that WriteWord requires. SetTrackConfig and
 * SetTrackState then pack their arguments into a track's two words and send them through WriteWord
 * to the register cache.
 */
#include "vlk4/widgets/VLK4SequencerWidget.h"

#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4RegisterCache.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexRow.h"

#include <array>
#include <cstddef>
#include <iterator>

namespace
{

using namespace VLK4RegisterIndexRows;

// A track's configuration word.
struct TrackConfigField
{
    unsigned shift;
    // Applies before the shift, so it is 0xFF for an 8-bit field wherever the field sits in the
    // word.
    unsigned mask;
};
// These positions must agree with the Track Config rows below, which tell a reader of the index
// how to take the word apart.
constexpr TrackConfigField cConfigId = {0, 0xFF};
constexpr TrackConfigField cConfigType = {8, 0xFF};
constexpr TrackConfigField cConfigAdvance = {16, 0xFF};
constexpr unsigned cConfigRead = 1u << 24;
constexpr unsigned cConfigWrite = 1u << 25;
constexpr unsigned cConfigTransfer = 1u << 26;

// A track's state word.
constexpr TrackConfigField cStateDrops = {0, 0xFF};
// The state positions are likewise repeated in the Track State rows, and a change to one needs the
// same change in the other.
constexpr TrackConfigField cStateValid = {8, 0xFF};
constexpr TrackConfigField cStateComplete = {16, 0xFF};
constexpr TrackConfigField cStateDepth = {24, 0xFF};

// Masks before shifting, so an oversized value loses its high bits instead of spilling into the
// next field: an id of 300 is stored as 44.
constexpr unsigned Put(TrackConfigField field, unsigned value)
{
    return (value & field.mask) << field.shift;
}

// The track types the configuration word names; any other is written as 0.
constexpr unsigned cLastTrackType = VLK4_SequencerTrackType_TimeCodeWrite;

// The words that the driver keeps current.
// clang-format off
constexpr VLK4RegisterIndexRow cSequenceRows[] = {
    Register(0, "Sequence"),
        Field(0, 8, "ID"),
        Field(8, 8, "Mode"), Value(0, "Disable"), Value(1, "ValidWait"), Value(2, "FreeRun"),
    Register(1, "Config"),
        Field(0, 8, "Slots"),
        Field(8, 8, "Pipeline Depth"),
        Field(16, 16, "Tasks"),
    Register(2, "Status"),
        Field(0, 8, "State"), Value(0, "None"), Value(1, "Open"), Value(2, "Start"), Value(3, "Fill"),
            Value(4, "Run"), Value(5, "Flush"), Value(6, "Stop"), Value(7, "Drop"), Value(8, "Dead"),
        Field(8, 8, "Current Slot"),
        Field(16, 8, "Valid  Slot"),
        Field(24, 8, "Queue Depth"),
    Register(3, "Interrupt Period"),
    Register(4, "Start Time Low"),
    Register(5, "Start Time High"),
    Register(6, "Stop Time Low"),
    Register(7, "Stop Time High"),
    Register(8, "Interrupt Time Low"),
    Register(9, "Interrupt Time High"),
    Register(10, "Device Time Low"),
    Register(11, "Device Time High"),
    Register(12, "System Time Low"),
    Register(13, "System Time High"),
    Register(14, "Start State"),
    Register(15, "Fill State"),
    Register(16, "Run State"),
    Register(17, "Flush State"),
    Register(18, "Stop State"),
    Register(19, "Drop State"),
};

// One track's pair, at words 0 and 1 counted from the pair's own first word.
constexpr VLK4RegisterIndexRow cTrackRows[] = {
    Register(0, "Track Config"),
        Field(0, 8, "ID"),
        Field(8, 8, "Type"), Value(0, "Unknown"), Value(1, "Video"), Value(2, "Audio"), Value(3, "Effect"),
            Value(4, "Frame"), Value(5, "Register"), Value(6, "AncExtractor"), Value(7, "AncInserter"),
            Value(8, "ProResEncoder"), Value(9, "ProResDecoder"), Value(10, "TimeCodeRead"),
            Value(11, "TimeCodeWrite"),
        Field(16, 8, "Advance"),
        Field(24, 1, "Read"),
        Field(25, 1, "Write"),
        Field(26, 1, "Transfer"),
    Register(1, "Track State"),
        Field(0, 8, "Drop Count"),
        Field(8, 8, "Valid Slot"),
        Field(16, 8, "Complete Slot"),
        Field(24, 8, "Queue Depth"),
};
// clang-format on

constexpr std::size_t cRowCount =
    std::size(cSequenceRows) + VLK4SequencerWidget::cTrackCount * std::size(cTrackRows);

// The sequence's words, then one pair for each track, each pair two words after the one before.
constexpr std::array<VLK4RegisterIndexRow, cRowCount> MakeRows()
{
    std::array<VLK4RegisterIndexRow, cRowCount> rows{};
    std::size_t at = 0;
    for (const VLK4RegisterIndexRow& row : cSequenceRows)
    {
        rows[at++] = row;
    }
    for (unsigned track = 0; track < VLK4SequencerWidget::cTrackCount; track++)
    {
        // Taken by value, because the word is changed for this track while the shared table stays
        // as it is.
        for (VLK4RegisterIndexRow row : cTrackRows)
        {
            // Only register rows are moved; the field and value rows that follow describe the
            // register before them. Track 3 gets words 32 + 6 = 38 and 39.
            if (row.kind == VLK4RegisterIndexRow::Kind::Register)
            {
                row.word += VLK4SequencerWidget::cTrackWords + 2 * track;
            }
            rows[at++] = row;
        }
    }
    return rows;
}

constexpr std::array<VLK4RegisterIndexRow, cRowCount> cRows = MakeRows();

// Counts checked at compile time: 20 sequence registers and 16 pairs make 52, 9 fields and 16 x 10
// make 169, and 12 values and 16 x 12 make 204. Adding a row or a track means updating them.
static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 52, .fields = 169, .values = 204, .inputSelectFields = 0, .virtualRegisters = 0}));
// Pins the ends of the track area: the first pair starts at word 32, and the last Track State,
// five rows from the end with its four fields after it, is word 63.
static_assert(cRows[std::size(cSequenceRows)].word == 32 && cRows[cRowCount - 5].word == 63);

} // namespace

VLK4SequencerWidget::VLK4SequencerWidget()
    : VLK4FeatureWidget(VLK4_Feature_SequencerWidget, VLK4FeatureWidget::Placement::Virtual,
                        VLK4FeatureWidget::cNoFeature),
      mTrackWordBase(0)
{
}

VLK4SequencerWidget::~VLK4SequencerWidget() = default;

EKVStatus VLK4SequencerWidget::Initialize(VLK4DeviceControl* control, unsigned long instance)
{
    // Cleared first, so that after a failed Initialize the base is 0 and WriteWord refuses to
    // write.
    mTrackWordBase = 0;
    const EKVStatus status = VLK4FeatureWidget::Initialize(control, instance);
    if (status < 1)
    {
        return status;
    }
    // The block and its virtual twin come together: a device that places one without the other for this
    // instance has no sequence of that number, and track words written here would land on another
    // block's registers.
    if (instance >= mpDeviceFeatures->QueryNumValues(VLK4_Feature_SequencerVirtual))
    {
        return EKV_STATUS_ABSENT;
    }
    mTrackWordBase = static_cast<unsigned>(mRegisterOffset);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SequencerWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cRows);
}

// Builds the whole word from its arguments, so each call replaces every field and nothing is kept
// from the last one. Id 5, type code 1, advance 2 and read alone give 0x01020105.
EKVStatus VLK4SequencerWidget::SetTrackConfig(unsigned track, unsigned id, VLK4SequencerTrackType type,
                                              unsigned advance, bool read, bool write, bool transfer)
{
    if (track >= cTrackCount)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    // A type outside the known range becomes 0, which the index shows as Unknown; the call still
    // succeeds.
    const unsigned typeCode =
        type >= VLK4_SequencerTrackType_Video && type <= cLastTrackType ? static_cast<unsigned>(type) : 0u;
    const unsigned word = Put(cConfigId, id) | Put(cConfigType, typeCode) | Put(cConfigAdvance, advance) |
                          (read ? cConfigRead : 0) | (write ? cConfigWrite : 0) |
                          (transfer ? cConfigTransfer : 0);
    return WriteWord(cTrackWords + 2 * track, word);
}

// Takes both slots as positions in a ring of queueSize entries, each expected to be below
// queueSize. A size of 0 is refused because it would divide by zero.
EKVStatus VLK4SequencerWidget::SetTrackState(unsigned track, unsigned validSlot, unsigned completeSlot,
                                             unsigned queueSize, unsigned dropCount)
{
    if (track >= cTrackCount || queueSize == 0)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    // Adding queueSize before the remainder handles a valid slot that has wrapped past the end:
    // valid 1, complete 6 and size 8 give (1 - 6 + 8) % 8 = 3. Equal slots give a depth of 0.
    const unsigned depth = (validSlot - completeSlot + queueSize) % queueSize;
    const unsigned word = Put(cStateDrops, dropCount) | Put(cStateValid, validSlot) |
                          Put(cStateComplete, completeSlot) | Put(cStateDepth, depth);
    return WriteWord(cTrackWords + 2 * track + 1, word);
}

// Gives the block's own first word, not the first track's, which lies cTrackWords further on. It
// is 0 until Initialize succeeds.
unsigned VLK4SequencerWidget::GetTrackWordBase() const
{
    return mTrackWordBase;
}

// Takes a word counted from the start of the block. A base of 0 stands for not initialized, so
// nothing is written then. The full mask replaces all 32 bits, and any positive status is returned
// as EKV_STATUS_SUCCESS.
EKVStatus VLK4SequencerWidget::WriteWord(unsigned word, unsigned value)
{
    if (mpRegisterCache == nullptr || mTrackWordBase == 0)
    {
        return EKV_STATUS_FAILED;
    }
    const EKVStatus status = mpRegisterCache->RegisterWrite(mTrackWordBase + word, value, 0xFFFFFFFFu, 0);
    return status > 0 ? EKV_STATUS_SUCCESS : status;
}
