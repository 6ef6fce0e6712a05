#include "vlk4/common/VLK4Text.h"

#include "vlk4/common/VLK4EnumeratorName.h"

#include <cstdint>
#include <string_view>

VLK4Text* VLK4Text::mpThis = nullptr;

namespace
{

// The names are read from the enumerations themselves.
constexpr auto cFormatNames = VLK4EnumeratorNames<VLK4VideoFormat, cVLK4VideoFormatCount>();
constexpr auto cStandardNames = VLK4EnumeratorNames<VLK4VideoStandard, cVLK4VideoStandardCount>();
constexpr auto cRateNames = VLK4EnumeratorNames<VLK4VideoRate, cVLK4VideoRateCount>();
constexpr auto cColorSpaceNames = VLK4EnumeratorNames<VLK4VideoColorSpace, VLK4_VideoColorSpace_XYZ + 1>();
constexpr auto cPixelFormatNames = VLK4EnumeratorNames<VLK4PixelFormat, cVLK4PixelFormatCount>();

static_assert(cFormatNames[1] == "VLK4_VideoFormat_720x486psf_2398" &&
                  cFormatNames[231] == "VLK4_VideoFormat_4096x2160p_6000_VxFrm",
              "the compiler's text of an enumerator is not the form these names are read from");

// Formats left without a name: 172 and 173 (4795 and 4800 of the Vx sensor) and the second-generation
// Vx debayer and dual-link rasters 202 to 211.
constexpr bool IsUnnamedFormat(uint32_t format)
{
    return format == 172 || format == 173 || (format >= 202 && format <= 211);
}

// The standards that have a short name: the SD and HD line structures and the 1556-line film raster.
constexpr VLK4VideoStandard cNamedStandards[] = {
    VLK4_VideoStandard_486i, VLK4_VideoStandard_486p,  VLK4_VideoStandard_576i,  VLK4_VideoStandard_576p,
    VLK4_VideoStandard_720p, VLK4_VideoStandard_1080i, VLK4_VideoStandard_1080p, VLK4_VideoStandard_2k1556i,
};

constexpr uint32_t cLastNamedRate = VLK4_VideoRate_6000;

constexpr VLK4VideoColorSpace cNamedColorSpaces[] = {
    VLK4_VideoColorSpace_RGB,
    VLK4_VideoColorSpace_YUV601,
    VLK4_VideoColorSpace_YUV709,
    VLK4_VideoColorSpace_XYZ,
};

// Width prefixes of a format name and the word that stands for them; the "x" that each replacement
// leaves in front marks where the name's kept part begins.
struct WidthWord
{
    const char* width;
    const char* word;
};
constexpr WidthWord cWidthWords[] = {
    {"2048x", "x2K_"}, {"3840x", "xQuad_"}, {"3860x", "xQuad_"}, {"4096x", "x4K_"}, {"4116x", "x4K_"},
};

void RewriteFormatName(std::string& name)
{
    VLK4Text::Replace(name, "_Quad", "");
    for (const WidthWord& entry : cWidthWords)
    {
        VLK4Text::Replace(name, entry.width, entry.word);
    }
    const size_t x = name.find('x');
    if (x != std::string::npos)
    {
        name.erase(0, x + 1);
    }
    VLK4Text::Replace(name, "VLK4_VideoFormat", "");
    VLK4Text::Replace(name, "_", "");
    VLK4Text::Replace(name, " ", "");
}

void RewritePlainName(std::string& name, const std::string& prefix)
{
    VLK4Text::Replace(name, prefix, "");
    VLK4Text::Replace(name, "_", " ");
    VLK4Text::Replace(name, " ", "");
}

// Visits the keys from 0 while they lie below the map's size; subscripting a missing key enters it with
// an empty name, so the map ends with every key from 0 to its largest.
template <typename Key, typename Rewrite> void RewriteMap(std::map<Key, std::string>& map, Rewrite rewrite)
{
    for (uint32_t key = 0; key < map.size(); ++key)
    {
        rewrite(map[static_cast<Key>(key)]);
    }
}

} // namespace

VLK4Text::VLK4Text()
{
    initializeEnumToStringMappings();
}

VLK4Text* VLK4Text::GetInstance()
{
    if (!mpThis)
    {
        mpThis = new VLK4Text();
    }
    return mpThis;
}

void VLK4Text::ReleaseInstance()
{
    delete mpThis;
    mpThis = nullptr;
}

void VLK4Text::Replace(std::string& text, const std::string& needle, const std::string& replacement)
{
    if (needle.empty())
    {
        return;
    }
    size_t position = text.find(needle);
    while (position != std::string::npos)
    {
        text.replace(position, needle.size(), replacement);
        position = text.find(needle, position + replacement.size());
    }
}

void VLK4Text::initializeEnumToStringMappings()
{
    if (mVideoFormatNames.empty())
    {
        for (uint32_t format = 0; format < cFormatNames.size(); ++format)
        {
            if (!IsUnnamedFormat(format))
            {
                mVideoFormatNames[static_cast<VLK4VideoFormat>(format)] = std::string(cFormatNames[format]);
            }
        }
    }
    RewriteMap(mVideoFormatNames, RewriteFormatName);

    if (mVideoStandardNames.empty())
    {
        for (VLK4VideoStandard standard : cNamedStandards)
        {
            mVideoStandardNames[standard] = std::string(cStandardNames[standard]);
        }
    }
    RewriteMap(mVideoStandardNames, [](std::string& name) { RewritePlainName(name, "VLK4_VideoStandard_"); });

    if (mVideoRateNames.empty())
    {
        for (uint32_t rate = 1; rate <= cLastNamedRate; ++rate)
        {
            mVideoRateNames[static_cast<VLK4VideoRate>(rate)] = std::string(cRateNames[rate]);
        }
    }
    RewriteMap(mVideoRateNames, [](std::string& name) { RewritePlainName(name, "VLK4_VideoRate_"); });

    if (mColorSpaceNames.empty())
    {
        for (VLK4VideoColorSpace space : cNamedColorSpaces)
        {
            mColorSpaceNames[space] = std::string(cColorSpaceNames[space]);
        }
    }
    RewriteMap(mColorSpaceNames, [](std::string& name) { RewritePlainName(name, "VLK4_VideoColorSpace_"); });

    if (mPixelFormatNames.empty())
    {
        for (uint32_t format = 1; format < cPixelFormatNames.size(); ++format)
        {
            mPixelFormatNames[static_cast<VLK4PixelFormat>(format)] = std::string(cPixelFormatNames[format]);
        }
    }
    RewriteMap(mPixelFormatNames, [](std::string& name) { RewritePlainName(name, "VLK4_PixelFormat_"); });
}
