#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4GeneratedRegisterIndex.h"
#include "vlk4/driver/VLK4OskelAudioGroups.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The Oskel device's audio crosspoint: one 8-bit source code for every output channel of the nine groups,
// four channels a word. Only the very first field names the codes, once for all.

namespace
{

struct Crosspoint
{
    template <typename Out> static constexpr void Emit(Out& out)
    {
        uint32_t word = 0;
        for (const VLK4OskelAudioGroup& group : cVLK4OskelAudioGroups)
        {
            for (int first = 0; first < group.channels; first += 4)
            {
                out.Register(word, "Output", first, " ", first + 3, " ", group.name);
                for (int j = 0; j < 4; ++j)
                {
                    out.Field(static_cast<uint8_t>(8 * j), 8, "Xpt", first + j, " ", group.name);
                    if (word == 0 && j == 0)
                    {
                        VLK4AddOskelAudioSources(out, "MixDown");
                    }
                }
                ++word;
            }
        }
    }
};

constexpr auto cText = VLK4GeneratedRegisterIndex<Crosspoint>::Text();
constexpr auto cRows = VLK4GeneratedRegisterIndex<Crosspoint>::Rows(cText.data());

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 56, .fields = 224, .values = 232, .inputSelectFields = 0, .virtualRegisters = 0}));
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4AudioCrosspointOskelRegisterIndexTally);

} // namespace

constexpr VLK4RegisterIndexTable cVLK4AudioCrosspointOskelRegisterIndex{cRows};
