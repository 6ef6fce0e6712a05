#pragma once

#include <cstdint>

// Where the timecode generator can jam its timecode from; 0 is none.
enum VLK4TimeCodeGenSource : uint32_t
{
    VLK4_TimeCodeGenSource_None = 0,
    VLK4_TimeCodeGenSource_AncTimeCode = 1,
    VLK4_TimeCodeGenSource_LTCInput = 2,
};

constexpr uint32_t cVLK4TimeCodeGenSourceCount = 3;

// Where the timecode generator writes its timecode; 0 is none.
enum VLK4TimeCodeGenTarget : uint32_t
{
    VLK4_TimeCodeGenTarget_None = 0,
    VLK4_TimeCodeGenTarget_SDIOutput1 = 1,
    VLK4_TimeCodeGenTarget_SDIOutput2 = 2,
    VLK4_TimeCodeGenTarget_SDIOutput3 = 3,
    VLK4_TimeCodeGenTarget_SDIOutput4 = 4,
    VLK4_TimeCodeGenTarget_SDIOutput5 = 5,
    VLK4_TimeCodeGenTarget_SDIOutput6 = 6,
    VLK4_TimeCodeGenTarget_TimeCodeBurn = 7,
    VLK4_TimeCodeGenTarget_LTCOutput = 8,
};

constexpr uint32_t cVLK4TimeCodeGenTargetCount = 9;
