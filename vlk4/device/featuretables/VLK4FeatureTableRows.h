#pragma once

// Building blocks of the feature table data files. The driver compiles the same files, so nothing
// beyond the C and C++ standard libraries may be used here.
//
// A row is written as VLK4_INTEGER(SDIInputWidget, 512, 576): the feature identifier and its name
// text both come from the one token, so the two can never disagree. Each distinct list of values
// becomes one static, read-only array.

#include "vlk4/device/VLK4FeatureTable.h"

#include <cstddef>
#include <cstdint>
#include <iterator>

// A string literal carried as a template argument, so that string values can be written in place.
template <std::size_t N> struct VLK4FeatureText
{
    char text[N];

    consteval VLK4FeatureText(const char (&literal)[N])
    {
        for (std::size_t i = 0; i < N; ++i)
        {
            text[i] = literal[i];
        }
    }
};

template <int64_t... Values> inline constexpr int64_t cVLK4IntegerValues[] = {Values...};

template <VLK4FeatureText... Texts> inline constexpr const char* cVLK4StringValues[] = {Texts.text...};

template <_VLK4Feature... Features>
inline constexpr uint32_t cVLK4FeatureListValues[] = {static_cast<uint32_t>(Features)...};

template <_VLK4FeatureTable... Tables>
inline constexpr uint32_t cVLK4IncludeValues[] = {static_cast<uint32_t>(Tables)...};

#define VLK4_FEATURE_ROW(feature, type, values)                                                              \
    VLK4FeatureEntry                                                                                         \
    {                                                                                                        \
        0, VLK4_Feature_##feature, type, static_cast<uint32_t>(std::size(values)), values,                   \
            "VLK4_Feature_" #feature                                                                         \
    }

// Integer values (type 3).
#define VLK4_INTEGER(feature, ...)                                                                           \
    VLK4_FEATURE_ROW(feature, VLK4_FeatureValueType_Integer, (cVLK4IntegerValues<__VA_ARGS__>))

// String values (type 4), given as literals.
#define VLK4_STRING(feature, ...)                                                                            \
    VLK4_FEATURE_ROW(feature, VLK4_FeatureValueType_String, (cVLK4StringValues<__VA_ARGS__>))

// Feature-list values (type 2), given as full identifiers.
#define VLK4_FEATURES(feature, ...)                                                                          \
    VLK4_FEATURE_ROW(feature, VLK4_FeatureValueType_FeatureList, (cVLK4FeatureListValues<__VA_ARGS__>))

// Include values (type 5), given as table ids: the named tables are walked in place of this row.
#define VLK4_INCLUDE(feature, ...)                                                                           \
    VLK4_FEATURE_ROW(feature, VLK4_FeatureValueType_Include, (cVLK4IncludeValues<__VA_ARGS__>))

#define VLK4_TABLE_END                                                                                       \
    VLK4FeatureEntry                                                                                         \
    {                                                                                                        \
        cVLK4FeatureTableEnd, 0, 0, 0, nullptr, nullptr                                                      \
    }

// ---- Rows that recur in several tables ----

// Register-update timing: each mode's hardware code and its text.
#define VLK4_ROWS_REGISTER_SYNC                                                                              \
    VLK4_INTEGER(RegisterSyncMap_Frame, 1), VLK4_INTEGER(RegisterSyncMap_Field, 0),                          \
        VLK4_INTEGER(RegisterSyncMap_Immediate, 2), VLK4_INTEGER(RegisterSyncMap_External, 3),               \
        VLK4_STRING(RegisterSyncString_Frame, "Frame"), VLK4_STRING(RegisterSyncString_Field, "Field"),      \
        VLK4_STRING(RegisterSyncString_Immediate, "Immediate"),                                              \
        VLK4_STRING(RegisterSyncString_External, "External")

// Reference codes of the sync generator on boards with two SDI inputs.
#define VLK4_ROWS_SYNC_SOURCES_SDI2                                                                          \
    VLK4_INTEGER(SyncGeneratorWidgetSourceExternal, 0), VLK4_INTEGER(SyncGeneratorWidgetSourceFreeRun, 8),   \
        VLK4_INTEGER(SyncGeneratorWidgetSourceSDIIn1, 1), VLK4_INTEGER(SyncGeneratorWidgetSourceSDIIn2, 2),  \
        VLK4_ROWS_SYNC_SOURCES_OTHER

// Reference codes of the sync generator on boards with four SDI inputs.
#define VLK4_ROWS_SYNC_SOURCES_SDI4                                                                          \
    VLK4_INTEGER(SyncGeneratorWidgetSourceExternal, 0), VLK4_INTEGER(SyncGeneratorWidgetSourceFreeRun, 8),   \
        VLK4_INTEGER(SyncGeneratorWidgetSourceSDIIn1, 1), VLK4_INTEGER(SyncGeneratorWidgetSourceSDIIn2, 2),  \
        VLK4_INTEGER(SyncGeneratorWidgetSourceSDIIn3, 3), VLK4_INTEGER(SyncGeneratorWidgetSourceSDIIn4, 4),  \
        VLK4_ROWS_SYNC_SOURCES_OTHER

#define VLK4_ROWS_SYNC_SOURCES_OTHER                                                                         \
    VLK4_INTEGER(SyncGeneratorWidgetSourceFiberIn1, 3), VLK4_INTEGER(SyncGeneratorWidgetSourceFiberIn2, 4),  \
        VLK4_INTEGER(SyncGeneratorWidgetSourceHDMIIn1, 5),                                                   \
        VLK4_INTEGER(SyncGeneratorWidgetSourceCompositeIn1, 6),                                              \
        VLK4_INTEGER(SyncGeneratorWidgetSourceComponentIn1, 7)

// Reference codes of the dual sync generator: composite and component swap codes against the single
// sync generator's.
#define VLK4_ROWS_DUAL_SYNC_SOURCES                                                                          \
    VLK4_INTEGER(DualSyncGeneratorWidgetSourceExternal, 0),                                                  \
        VLK4_INTEGER(DualSyncGeneratorWidgetSourceSDIIn1, 1),                                                \
        VLK4_INTEGER(DualSyncGeneratorWidgetSourceSDIIn2, 2),                                                \
        VLK4_INTEGER(DualSyncGeneratorWidgetSourceFiberIn1, 3),                                              \
        VLK4_INTEGER(DualSyncGeneratorWidgetSourceFiberIn2, 4),                                              \
        VLK4_INTEGER(DualSyncGeneratorWidgetSourceHDMIIn1, 5),                                               \
        VLK4_INTEGER(DualSyncGeneratorWidgetSourceComponentIn1, 6),                                          \
        VLK4_INTEGER(DualSyncGeneratorWidgetSourceCompositeIn1, 7),                                          \
        VLK4_INTEGER(DualSyncGeneratorWidgetSourceFreeRun, 8)

// The PCIe DMA back end: its register window, eight engines, the common block and the engines'
// interrupt bits.
#define VLK4_ROWS_NWL_DMA                                                                                    \
    VLK4_INTEGER(NwlRegisterBase, 16777216),                                                                 \
        VLK4_INTEGER(NwlEngineWidget, 0, 64, 128, 192, 2048, 2112, 2176, 2240),                              \
        VLK4_INTEGER(NwlEngineSize, 64), VLK4_INTEGER(NwlCommonWidget, 4096),                                \
        VLK4_INTEGER(NwlCommonSize, 64), VLK4_INTEGER(InterruptSource_NwlDma, 1, 2, 4, 8, 16, 32, 64, 128)

// Audio and sample formats of the audio buffer: 0 unsupported, 1 supported, above 1 the default.
#define VLK4_ROWS_AUDIO_BUFFER_FORMATS                                                                       \
    VLK4_INTEGER(AudioBufferWidget_VLK4_AudioFormat_8Channel_48kHz, 0),                                      \
        VLK4_INTEGER(AudioBufferWidget_VLK4_AudioFormat_16Channel_48kHz, 2),                                 \
        VLK4_INTEGER(AudioBufferWidget_VLK4_AudioFormat_8Channel_96kHz, 0),                                  \
        VLK4_INTEGER(AudioBufferWidget_VLK4_AudioFormat_16Channel_96kHz, 0),                                 \
        VLK4_INTEGER(AudioBufferWidget_SampleFormat_1Sample_32Bit, 2),                                       \
        VLK4_INTEGER(AudioBufferWidget_SampleFormat_4Sample_24Bit, 0)

// The chip-select windows of the local bus behind the main FPGA on the device-processor boards.
#define VLK4_ROWS_LOCAL_BUS                                                                                  \
    VLK4_INTEGER(CS2RegisterBase, 67174400), VLK4_INTEGER(CS2PhysicalAddress, 3489693696),                   \
        VLK4_INTEGER(CS2MapSize, 2), VLK4_INTEGER(CS3RegisterBase, 67108864),                                \
        VLK4_INTEGER(CS3PhysicalAddress, 3489660928), VLK4_INTEGER(CS3MapSize, 256)
