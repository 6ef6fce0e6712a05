#pragma once

#include <cstdint>

// One row of the LVDS output's raster table: the display timing that a video format is sent with.
struct VLK4IMBLVDSOutHwCfg
{
    uint32_t videoFormat;
    uint32_t enabled; // 1 in every row
    uint32_t horizontalActive;
    uint32_t horizontalTotal;
    uint32_t field1VerticalTotal;
    uint32_t field1VerticalActiveStart;
    uint32_t field1VerticalActiveEnd;
    uint32_t field2VerticalTotal;
    uint32_t field2VerticalActiveStart;
    uint32_t field2VerticalActiveEnd;
    uint32_t reserved0;
    uint32_t reserved1;
    uint32_t readFifoBStart;
};
