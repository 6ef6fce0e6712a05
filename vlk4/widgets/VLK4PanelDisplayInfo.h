#pragma once

#include <cstdint>

// The front panel's fixed geometry: 320 x 240 pixels of four bytes, and the buffer figures that go with it.
struct VLK4PanelDisplayInfo
{
    uint32_t width;
    uint32_t height;
    uint32_t bufferSize;
    uint32_t reserved;
    uint32_t pages;
    uint32_t pagesSize;
    uint32_t layerPages;
};
