#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4GeneratedRegisterIndex.h"
#include "vlk4/driver/VLK4OskelAudioGroups.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The Oskel device's audio delay memory: a 16-bit delay for every channel pair of the nine groups, two
// pairs a word, and one for the mix-down pair, whose word describes only its low half.

namespace
{

struct Delays
{
    template <typename Out> static constexpr void Emit(Out& out)
    {
        uint32_t word = 0;
        for (const VLK4OskelAudioGroup& group : cVLK4OskelAudioGroups)
        {
            for (int first = 0; first < group.channels; first += 4)
            {
                out.Register(word++, "Delay", first, " ", first + 3, " ", group.name);
                out.HexField(0, 16, "DelayCh", first, " ", first + 1, " ", group.name);
                out.HexField(16, 16, "DelayCh", first + 2, " ", first + 3, " ", group.name);
            }
        }
        out.Register(word, "Delay0 1 MixDown");
        out.HexField(0, 16, "DelayCh0 1MixDown");
    }
};

constexpr auto cText = VLK4GeneratedRegisterIndex<Delays>::Text();
constexpr auto cRows = VLK4GeneratedRegisterIndex<Delays>::Rows(cText.data());

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 57, .fields = 113, .values = 0, .inputSelectFields = 0, .virtualRegisters = 0}));
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4AudioMemoryOskelRegisterIndexTally);

} // namespace

constexpr VLK4RegisterIndexTable cVLK4AudioMemoryOskelRegisterIndex{cRows};
