/*
 * Holds a constant table that turns a transport map into the settings the dual-link blocks need,
 * and looks rows up by position. Compile-time checks tie each row's place to its map value, which
 * is what lets Find index directly instead of searching.
 */
#include "vlk4/widgets/VLK4DualLinkRouting.h"

#include <cstddef>

namespace
{

// Fills the mapping column of the bypassed rows. It lies outside the enumeration, so callers must
// test bypass before using the mapping.
constexpr VLK4DualLinkMappingType cNone = static_cast<VLK4DualLinkMappingType>(0);

// Maps 2 to 5 and 11 to 14 are level B carriage, 6 to 9 level A; 1 and 10 are carried on one link. The
// output block has no single-stream form of 10.
constexpr VLK4DualLinkRouting cRows[] = {
    {VLK4_TransportMap_SingleLink, true, true, true, cNone, VLK4_SDIIO3GLevel_Not3G},
    {VLK4_TransportMap_DualLink_1, true, true, false, VLK4_DualLinkMappingType_422_10bit_YCbCr,
     VLK4_SDIIO3GLevel_B},
    {VLK4_TransportMap_DualLink_2, true, true, false, VLK4_DualLinkMappingType_4444_10bit_RGBA_YCbCrA,
     VLK4_SDIIO3GLevel_B},
    {VLK4_TransportMap_DualLink_3, true, true, false, VLK4_DualLinkMappingType_444_12bit_RGB_XYZ_YCbCr,
     VLK4_SDIIO3GLevel_B},
    {VLK4_TransportMap_DualLink_4, true, true, false, VLK4_DualLinkMappingType_4224_12bit_YCbCrA,
     VLK4_SDIIO3GLevel_B},
    {VLK4_TransportMap_3GA_1, true, true, true, cNone, VLK4_SDIIO3GLevel_A},
    {VLK4_TransportMap_3GA_2, true, true, false, VLK4_DualLinkMappingType_4444_10bit_RGBA_YCbCrA,
     VLK4_SDIIO3GLevel_A},
    {VLK4_TransportMap_3GA_3, true, true, false, VLK4_DualLinkMappingType_444_12bit_RGB_XYZ_YCbCr,
     VLK4_SDIIO3GLevel_A},
    {VLK4_TransportMap_3GA_4, true, true, false, VLK4_DualLinkMappingType_4224_12bit_YCbCrA,
     VLK4_SDIIO3GLevel_A},
    {VLK4_TransportMap_3GB_1, true, false, true, cNone, VLK4_SDIIO3GLevel_Not3G},
    {VLK4_TransportMap_3GB_2, true, true, false, VLK4_DualLinkMappingType_422_10bit_YCbCr,
     VLK4_SDIIO3GLevel_B},
    {VLK4_TransportMap_3GB_3, true, true, false, VLK4_DualLinkMappingType_4444_10bit_RGBA_YCbCrA,
     VLK4_SDIIO3GLevel_B},
    {VLK4_TransportMap_3GB_4, true, true, false, VLK4_DualLinkMappingType_444_12bit_RGB_XYZ_YCbCr,
     VLK4_SDIIO3GLevel_B},
    {VLK4_TransportMap_3GB_5, true, true, false, VLK4_DualLinkMappingType_4224_12bit_YCbCrA,
     VLK4_SDIIO3GLevel_B},
};

// Evaluated by the compiler: the row at index i must hold map i + 1.
constexpr bool RowsInMapOrder()
{
    for (size_t i = 0; i < sizeof(cRows) / sizeof(cRows[0]); i++)
    {
        if (cRows[i].map != i + 1)
        {
            return false;
        }
    }
    return true;
}
// Without this order Find would hand back another map's row with no sign of error.
static_assert(RowsInMapOrder(), "one row per map from 1, in order");
// A row missing from the end would still pass the order check, so the count is tied to the last
// map as well.
static_assert(sizeof(cRows) / sizeof(cRows[0]) == VLK4_TransportMap_3GB_5, "every map up to the last");

} // namespace

// Map 7 gives index 6, the 3GA_2 row. The pointer refers to the static table, so it stays valid
// and is not the caller's to free.
const VLK4DualLinkRouting* VLK4DualLinkRouting::Find(VLK4TransportMap map)
{
    // Zero has to be caught before the subtraction below, which would otherwise index in front of
    // the table.
    if (map < 1 || map > sizeof(cRows) / sizeof(cRows[0]))
    {
        return nullptr;
    }
    return &cRows[map - 1];
}
