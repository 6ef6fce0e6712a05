#pragma once

#include "vlk4/common/VLK4VideoFormat.h"
#include "vlk4/common/VLK4VideoStandard.h"

#include <cstdint>
#include <iterator>

// The 1920- (or 3840-) wide twin of each 2048- (or 4096-) wide format that a 2K crop cuts down, and the
// standard the cut picture travels on. The 47.95 and 48 frame pictures have no twin.
class VLK4CropTwin
{
public:
    struct Pair
    {
        VLK4VideoFormat wide;
        VLK4VideoFormat narrow;
    };

    static constexpr Pair c2KPairs[] = {
        {VLK4_VideoFormat_2048x1080i_2500, VLK4_VideoFormat_1920x1080i_2500},
        {VLK4_VideoFormat_2048x1080i_2997, VLK4_VideoFormat_1920x1080i_2997},
        {VLK4_VideoFormat_2048x1080i_3000, VLK4_VideoFormat_1920x1080i_3000},
        {VLK4_VideoFormat_2048x1080psf_2398, VLK4_VideoFormat_1920x1080psf_2398},
        {VLK4_VideoFormat_2048x1080psf_2400, VLK4_VideoFormat_1920x1080psf_2400},
        {VLK4_VideoFormat_2048x1080psf_2500, VLK4_VideoFormat_1920x1080psf_2500},
        {VLK4_VideoFormat_2048x1080psf_2997, VLK4_VideoFormat_1920x1080psf_2997},
        {VLK4_VideoFormat_2048x1080psf_3000, VLK4_VideoFormat_1920x1080psf_3000},
        {VLK4_VideoFormat_2048x1080p_2398, VLK4_VideoFormat_1920x1080p_2398},
        {VLK4_VideoFormat_2048x1080p_2400, VLK4_VideoFormat_1920x1080p_2400},
        {VLK4_VideoFormat_2048x1080p_2500, VLK4_VideoFormat_1920x1080p_2500},
        {VLK4_VideoFormat_2048x1080p_2997, VLK4_VideoFormat_1920x1080p_2997},
        {VLK4_VideoFormat_2048x1080p_3000, VLK4_VideoFormat_1920x1080p_3000},
        {VLK4_VideoFormat_2048x1080p_5000, VLK4_VideoFormat_1920x1080p_5000},
        {VLK4_VideoFormat_2048x1080p_5994, VLK4_VideoFormat_1920x1080p_5994},
        {VLK4_VideoFormat_2048x1080p_6000, VLK4_VideoFormat_1920x1080p_6000},
    };

    // Formats 74 to 83 to 59 to 68 and 86 to 88 to 71 to 73: the quad-link 4K pictures.
    static constexpr Pair c4KPairs[] = {
        {static_cast<VLK4VideoFormat>(74), static_cast<VLK4VideoFormat>(59)},
        {static_cast<VLK4VideoFormat>(75), static_cast<VLK4VideoFormat>(60)},
        {static_cast<VLK4VideoFormat>(76), static_cast<VLK4VideoFormat>(61)},
        {static_cast<VLK4VideoFormat>(77), static_cast<VLK4VideoFormat>(62)},
        {static_cast<VLK4VideoFormat>(78), static_cast<VLK4VideoFormat>(63)},
        {static_cast<VLK4VideoFormat>(79), static_cast<VLK4VideoFormat>(64)},
        {static_cast<VLK4VideoFormat>(80), static_cast<VLK4VideoFormat>(65)},
        {static_cast<VLK4VideoFormat>(81), static_cast<VLK4VideoFormat>(66)},
        {static_cast<VLK4VideoFormat>(82), static_cast<VLK4VideoFormat>(67)},
        {static_cast<VLK4VideoFormat>(83), static_cast<VLK4VideoFormat>(68)},
        {VLK4_VideoFormat_4096x2160p_5000_Quad, VLK4_VideoFormat_3840x2160p_5000_Quad},
        {VLK4_VideoFormat_4096x2160p_5994_Quad, VLK4_VideoFormat_3840x2160p_5994_Quad},
        {VLK4_VideoFormat_4096x2160p_6000_Quad, VLK4_VideoFormat_3840x2160p_6000_Quad},
    };

    // The standards of the 2048-wide pictures and those of their twins.
    struct StandardPair
    {
        VLK4VideoStandard wide;
        VLK4VideoStandard narrow;
    };
    static constexpr StandardPair cStandardPairs[] = {
        {VLK4_VideoStandard_2k1080i, VLK4_VideoStandard_1080i},
        {VLK4_VideoStandard_2k1080p, VLK4_VideoStandard_1080p},
    };

    // Fills a map indexed by format (0 where there is no twin); with4K adds the quad-link pictures.
    template <std::size_t N> static constexpr void FillFormatMap(uint32_t (&map)[N], bool with4K)
    {
        for (uint32_t& entry : map)
        {
            entry = 0;
        }
        for (const Pair& pair : c2KPairs)
        {
            map[pair.wide] = pair.narrow;
        }
        if (with4K)
        {
            for (const Pair& pair : c4KPairs)
            {
                map[pair.wide] = pair.narrow;
            }
        }
    }

    template <std::size_t N> static constexpr void FillStandardMap(uint32_t (&map)[N])
    {
        for (uint32_t& entry : map)
        {
            entry = 0;
        }
        for (const StandardPair& pair : cStandardPairs)
        {
            map[pair.wide] = pair.narrow;
        }
    }

    // An entry of a map; a value past its end has no twin.
    template <std::size_t N> static constexpr uint32_t Lookup(const uint32_t (&map)[N], uint32_t value)
    {
        return value < N ? map[value] : 0;
    }
};

static_assert(VLK4_VideoFormat_4096x2160p_5994_Quad == 87);
