#pragma once

#include <cstdint>

// Where the sync generator takes its timing from; each value but 0 has a device feature holding the
// code that selects it.
enum VLK4SyncGeneratorReferenceSource : uint32_t
{
    VLK4_SyncGeneratorReferenceSource_Unknown = 0,
    VLK4_SyncGeneratorReferenceSource_External = 1,
    VLK4_SyncGeneratorReferenceSource_FreeRun = 2,
    VLK4_SyncGeneratorReferenceSource_SDIIn1 = 3,
    VLK4_SyncGeneratorReferenceSource_SDIIn2 = 4,
    VLK4_SyncGeneratorReferenceSource_SDIIn3 = 5,
    VLK4_SyncGeneratorReferenceSource_SDIIn4 = 6,
    VLK4_SyncGeneratorReferenceSource_FiberIn1 = 7,
    VLK4_SyncGeneratorReferenceSource_FiberIn2 = 8,
    VLK4_SyncGeneratorReferenceSource_HDMIIn1 = 9,
    VLK4_SyncGeneratorReferenceSource_CompositeIn1 = 10,
    VLK4_SyncGeneratorReferenceSource_ComponentIn1 = 11,
};

// Number of values, 0 included.
constexpr uint32_t cVLK4SyncGeneratorReferenceSourceCount = 12;

// The system's source clock; NotDetermined is only ever reported, never set.
enum VLK4SyncGeneratorSystemSourceClock : uint32_t
{
    VLK4_SyncGeneratorSystemSourceClock_148_35 = 0,
    VLK4_SyncGeneratorSystemSourceClock_148_5 = 1,
    VLK4_SyncGeneratorSystemSourceClock_NotDetermined = 2,
};
