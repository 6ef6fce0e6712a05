#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4GeneratedRegisterIndex.h"
#include "vlk4/driver/VLK4OskelAudioGroups.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The Oskel device's audio gain and phase block: a 10-bit gain and a phase-inversion bit for every channel,
// two channels a word. Each word adds both gains before both phase bits, so field order is not bit order.

namespace
{

struct GainAndPhase
{
    template <typename Out> static constexpr void Pair(Out& out, uint32_t word, int first, const char* group)
    {
        out.Register(word, "Phase Gain", first, " ", first + 1, " ", group);
        out.Field(0, 10, "GainCh", first, " ", group);
        out.Field(16, 10, "GainCh", first + 1, " ", group);
        out.Field(15, 1, "PhaseCh", first, " ", group);
        out.Field(31, 1, "PhaseCh", first + 1, " ", group);
    }

    template <typename Out> static constexpr void Emit(Out& out)
    {
        const VLK4OskelAudioGroup pairs[] = {
            {"MixDown1", 2}, {"AudioSG", 2}, {"MuteInactive", 2}, {"MixDown2", 2}};
        uint32_t word = 0;
        for (const VLK4OskelAudioGroup& group : cVLK4OskelAudioGroups)
        {
            for (int first = 0; first < group.channels; first += 2)
            {
                Pair(out, word++, first, group.name);
            }
        }
        for (const VLK4OskelAudioGroup& group : pairs)
        {
            Pair(out, word++, 0, group.name);
        }
        // The last word holds channel 0 of each of the two mono mix-downs.
        out.Register(word, "Phase Gain0 1 MixDownMono");
        out.Field(0, 10, "GainCh0 MixDown1Mono");
        out.Field(16, 10, "GainCh0 MixDown2Mono");
        out.Field(15, 1, "PhaseCh0 MixDown1Mono");
        out.Field(31, 1, "PhaseCh0 MixDown2Mono");
    }
};

constexpr auto cText = VLK4GeneratedRegisterIndex<GainAndPhase>::Text();
constexpr auto cRows = VLK4GeneratedRegisterIndex<GainAndPhase>::Rows(cText.data());

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 117, .fields = 468, .values = 0, .inputSelectFields = 0, .virtualRegisters = 0}));
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4AudioProcOskelRegisterIndexTally);

} // namespace

constexpr VLK4RegisterIndexTable cVLK4AudioProcOskelRegisterIndex{cRows};
