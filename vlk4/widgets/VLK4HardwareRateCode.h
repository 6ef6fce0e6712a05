#pragma once

#include "vlk4/common/VLK4VideoRate.h"

#include <cstddef>
#include <span>

// The four-bit frame-rate code of the video blocks' rate fields (SDI, HDMI receiver, reference, sync, LTC,
// interrupt control, panel display, global audio). Codes 1 to 8 mean the same everywhere; a block that
// takes more rates names its own codes from 9 up as a list of extras.
class VLK4HardwareRateCode
{
public:
    struct Extra
    {
        unsigned code;
        VLK4VideoRate rate;
    };

    static constexpr unsigned cCodeCount = 16;

    // The rate of each shared code; code 0 is none.
    static constexpr VLK4VideoRate cSharedRates[] = {
        VLK4_VideoRate_Unknown, VLK4_VideoRate_6000, VLK4_VideoRate_5994,
        VLK4_VideoRate_3000,    VLK4_VideoRate_2997, VLK4_VideoRate_2500,
        VLK4_VideoRate_2400,    VLK4_VideoRate_2398, VLK4_VideoRate_5000,
    };
    static constexpr unsigned cSharedCodeCount = static_cast<unsigned>(std::size(cSharedRates));

    // The SDI blocks' own codes (the third generation's receiver and transmitter).
    static constexpr Extra cSDIExtras[] = {{9, VLK4_VideoRate_4800}, {10, VLK4_VideoRate_4795}};

    // The rate of a code; 0 for a code nobody names.
    static constexpr VLK4VideoRate ToRate(unsigned code, std::span<const Extra> extras = {})
    {
        if (code < cSharedCodeCount)
        {
            return cSharedRates[code];
        }
        for (const Extra& extra : extras)
        {
            if (extra.code == code)
            {
                return extra.rate;
            }
        }
        return VLK4_VideoRate_Unknown;
    }

    // The code of a rate; 0 for a rate without one (also for the none rate and values past the
    // enumeration).
    static constexpr unsigned ToCode(VLK4VideoRate rate, std::span<const Extra> extras = {})
    {
        if (rate == VLK4_VideoRate_Unknown)
        {
            return 0;
        }
        for (unsigned code = 1; code < cSharedCodeCount; code++)
        {
            if (cSharedRates[code] == rate)
            {
                return code;
            }
        }
        for (const Extra& extra : extras)
        {
            if (extra.rate == rate)
            {
                return extra.code;
            }
        }
        return 0;
    }

    // Codes 2, 4 and 7 run at 1/1.001 of their whole rate.
    static constexpr bool IsFractional(unsigned code) { return code == 2 || code == 4 || code == 7; }
};

static_assert(VLK4HardwareRateCode::cSharedCodeCount == 9);
static_assert(VLK4HardwareRateCode::ToCode(VLK4_VideoRate_2398) == 7);
static_assert(VLK4HardwareRateCode::ToCode(VLK4_VideoRate_4795) == 0);
static_assert(VLK4HardwareRateCode::ToCode(VLK4_VideoRate_4795, VLK4HardwareRateCode::cSDIExtras) == 10);
