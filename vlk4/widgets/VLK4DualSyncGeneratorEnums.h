#pragma once

#include <cstdint>

// Which of the dual sync generator's two outputs an operation means.
enum VLK4DualSyncGeneratorOutput : uint32_t
{
    VLK4_DualSyncGeneratorOutput_1 = 0,
    VLK4_DualSyncGeneratorOutput_2 = 1,
};

// An output's scan; Unknown is only ever reported.
enum VLK4DualSyncGeneratorProgressiveMode : uint32_t
{
    VLK4_DualSyncGeneratorProgressiveMode_Interlaced = 0,
    VLK4_DualSyncGeneratorProgressiveMode_Progressive = 1,
    VLK4_DualSyncGeneratorProgressiveMode_Unknown = 2,
};

// The system's source clock; Unknown is only ever reported.
enum VLK4DualSyncGeneratorSystemSourceClock : uint32_t
{
    VLK4_DualSyncGeneratorSystemSourceClock_148_35 = 0,
    VLK4_DualSyncGeneratorSystemSourceClock_148_5 = 1,
    VLK4_DualSyncGeneratorSystemSourceClock_Unknown = 2,
};

// Which video processor the two-frame cadence detector watches; Unknown is only ever reported.
enum VLK4DualSyncGeneratorTwoFrameCadenceDetectSelect : uint32_t
{
    VLK4_DualSyncGeneratorTwoFrameCadenceDetectSelect_Off = 0,
    VLK4_DualSyncGeneratorTwoFrameCadenceDetectSelect_VP1 = 1,
    VLK4_DualSyncGeneratorTwoFrameCadenceDetectSelect_VP2 = 2,
    VLK4_DualSyncGeneratorTwoFrameCadenceDetectSelect_Unknown = 3,
};

// Where the generator takes its timing from; each value but 0 has a device feature holding the code that
// selects it.
enum VLK4DualSyncGeneratorReferenceSource : uint32_t
{
    VLK4_DualSyncGeneratorReferenceSource_None = 0,
    VLK4_DualSyncGeneratorReferenceSource_External = 1,
    VLK4_DualSyncGeneratorReferenceSource_FreeRun = 2,
    VLK4_DualSyncGeneratorReferenceSource_SDIIn1 = 3,
    VLK4_DualSyncGeneratorReferenceSource_SDIIn2 = 4,
    VLK4_DualSyncGeneratorReferenceSource_FiberIn1 = 5,
    VLK4_DualSyncGeneratorReferenceSource_FiberIn2 = 6,
    VLK4_DualSyncGeneratorReferenceSource_HDMIIn1 = 7,
    VLK4_DualSyncGeneratorReferenceSource_CompositeIn1 = 8,
    VLK4_DualSyncGeneratorReferenceSource_ComponentIn1 = 9,
};

// Number of values, 0 included.
constexpr uint32_t cVLK4DualSyncGeneratorReferenceSourceCount = 10;
