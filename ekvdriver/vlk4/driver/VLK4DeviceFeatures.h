#pragma once

// The driver's feature lookup: for every feature id the table entry chosen for the device's
// hardware revision, loaded from the feature tables that the program carries too.

#include "ekvdriver/vlk4/driver/VLK4Status.h"

#include <cstdint>

typedef struct _VLK4DeviceFeatures VLK4DeviceFeatures;
struct VLK4FeatureEntry;

VLK4DeviceFeatures* VLK4DeviceFeaturesOpen();
EKVStatus VLK4DeviceFeaturesClose(VLK4DeviceFeatures* lookup);
EKVStatus VLK4DeviceFeaturesClear(VLK4DeviceFeatures* lookup);
// Adds the entries of table tableId (and of the tables it includes) valid at the revision.
EKVStatus VLK4DeviceFeaturesAddTable(VLK4DeviceFeatures* lookup, uint32_t tableId, int32_t revision);
// The same walk over the entries of one table, up to its end marker; its includes name tables by id.
EKVStatus VLK4DeviceFeaturesAddEntries(VLK4DeviceFeatures* lookup, const VLK4FeatureEntry* table,
                                       int32_t revision);

bool VLK4DeviceFeaturesQueryExist(VLK4DeviceFeatures* lookup, uint32_t id);
uint32_t VLK4DeviceFeaturesQueryType(VLK4DeviceFeatures* lookup, uint32_t id);
uint32_t VLK4DeviceFeaturesQueryNumValues(VLK4DeviceFeatures* lookup, uint32_t id);
// 1 for booleans, 8 for integers and includes, the text length for strings, 0 otherwise.
uint64_t VLK4DeviceFeaturesQueryValueSize(VLK4DeviceFeatures* lookup, uint32_t id, uint32_t index);
int64_t VLK4DeviceFeaturesQueryInteger(VLK4DeviceFeatures* lookup, uint32_t id, uint32_t index);
bool VLK4DeviceFeaturesQueryBoolean(VLK4DeviceFeatures* lookup, uint32_t id, uint32_t index);
const char* VLK4DeviceFeaturesQueryString(VLK4DeviceFeatures* lookup, uint32_t id, uint32_t index);
uint32_t VLK4DeviceFeaturesQueryFeature(VLK4DeviceFeatures* lookup, uint32_t id, uint32_t index);
const char* VLK4DeviceFeaturesQueryName(VLK4DeviceFeatures* lookup, uint32_t id);
