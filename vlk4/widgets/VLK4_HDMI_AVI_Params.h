#pragma once

#include <cstdint>

// An HDMI source's AVI InfoFrame, decoded; PBn is the frame's data byte n.
struct VLK4_HDMI_AVI_Params
{
    uint8_t scanInformation = 0;           // PB1 bits 0-1
    uint8_t barInformation = 0;            // PB1 bits 2-3
    uint8_t activeFormatPresent = 0;       // PB1 bit 4
    uint8_t colourSpace = 0;               // PB1 bits 5-6
    uint8_t activeFormatAspectRatio = 0;   // PB2 bits 0-3
    uint8_t pictureAspectRatio = 0;        // PB2 bits 4-5
    uint8_t colorimetry = 0;               // PB2 bits 6-7
    uint8_t nonUniformScaling = 0;         // PB3 bits 0-1
    uint8_t rgbQuantisationRange = 0;      // PB3 bits 2-3
    uint8_t extendedColorimetry = 7;       // PB3 bits 4-6
    uint8_t decoded = 0;                   // 1 once a frame has been decoded into the record
    uint8_t contentType = 0;               // PB5 bits 4-5
    uint8_t pixelRepetition = 0;           // PB5 bits 0-3, plus 1
    uint8_t yccQuantisationRange = 0;      // PB5 bits 6-7
    uint16_t topBarEnd = 0;                // PB7 << 8 | PB6
    uint16_t bottomBarStart = 0;           // PB9 << 8 | PB8
    uint16_t leftBarEnd = 0;               // PB11 << 8 | PB10
    uint16_t rightBarStart = 0;            // PB13 << 8 | PB12
    uint8_t videoIdentificationCode = 0;   // PB4 bits 0-6

    bool operator==(const VLK4_HDMI_AVI_Params&) const = default;
};

static_assert(sizeof(VLK4_HDMI_AVI_Params) == 24, "the record is 24 bytes");
