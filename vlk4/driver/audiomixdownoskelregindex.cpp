#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4GeneratedRegisterIndex.h"
#include "vlk4/driver/VLK4OskelAudioGroups.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The Oskel device's audio mix-down: two mixers of eight speaker locations, each taking a source by the
// crosspoint's codes, a gain, a valid bit and an invert bit. The left locations of mixer m lie at words
// 16m to 16m+3, the right ones 32 words further; only the first field names the source codes.

namespace
{

struct Location
{
    const char* name;
    // The front locations spell out the valid bit's name; the others shorten it.
    const char* valid;
};

struct MixDown
{
    template <typename Out> static constexpr void Emit(Out& out)
    {
        const Location left[] = {{"LF", "Valid"}, {"LeftCTR", "Val"}, {"LR", "Val"}, {"LS", "Val"}};
        const Location right[] = {{"RF", "Valid"}, {"RightCTR", "Val"}, {"RR", "Val"}, {"RS", "Val"}};
        const char* const mixers[] = {"Mix0", "Mix1"};
        const Location* const sides[] = {left, right};
        uint32_t runWord = 0;
        for (const Location* side : sides)
        {
            for (const char* mixer : mixers)
            {
                for (uint32_t i = 0; i < 4; ++i)
                {
                    const Location& location = side[i];
                    out.Register(runWord + i, mixer, " ", location.name);
                    out.Field(0, 8, mixer, " ", location.name, " Xpt");
                    if (runWord == 0 && i == 0)
                    {
                        VLK4AddOskelAudioSources(out, "MixDown1");
                    }
                    out.Field(16, 10, mixer, " ", location.name, " Gain");
                    out.Field(28, 1, mixer, " ", location.name, " ", location.valid);
                    out.Field(31, 1, mixer, " ", location.name, " Invert");
                }
                runWord += 16;
            }
        }
    }
};

constexpr auto cText = VLK4GeneratedRegisterIndex<MixDown>::Text();
constexpr auto cRows = VLK4GeneratedRegisterIndex<MixDown>::Rows(cText.data());

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 16, .fields = 64, .values = 232, .inputSelectFields = 0, .virtualRegisters = 0}));
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4AudioMixDownOskelRegisterIndexTally);

} // namespace

constexpr VLK4RegisterIndexTable cVLK4AudioMixDownOskelRegisterIndex{cRows};
