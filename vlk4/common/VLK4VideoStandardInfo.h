#pragma once

#include "vlk4/common/VLK4PixelRate.h"
#include "vlk4/common/VLK4VideoRate.h"
#include "vlk4/common/VLK4VideoScan.h"
#include "vlk4/common/VLK4VideoStandard.h"

#include <cstdint>

// The line structure of each transport standard: lines per frame, the active lines of each field, where
// the field bit changes, where the payload identifier and the switching point lie. Lines count from 1; 0
// means the standard has no such line. Every operation gives 0 (false) for a standard outside 1 to 30.
class VLK4VideoStandardInfo
{
public:
    virtual ~VLK4VideoStandardInfo() = default;

    static uint32_t GetTotalHeight(VLK4VideoStandard standard);
    static uint32_t GetActiveWidth(VLK4VideoStandard standard);
    // Picture lines of both fields.
    static uint32_t GetActiveHeight(VLK4VideoStandard standard);
    static uint32_t GetField1ActiveLineStart(VLK4VideoStandard standard);
    static uint32_t GetField1ActiveLineEnd(VLK4VideoStandard standard);
    static uint32_t GetField2ActiveLineStart(VLK4VideoStandard standard);
    static uint32_t GetField2ActiveLineEnd(VLK4VideoStandard standard);
    // Where the field bit goes to field 2 (high) and back to field 1 (low).
    static uint32_t GetFIDTransitionLineHigh(VLK4VideoStandard standard);
    static uint32_t GetFIDTransitionLineLow(VLK4VideoStandard standard);
    static uint32_t GetAlignmentLine(VLK4VideoStandard standard);
    static uint32_t GetField1SwitchingLine(VLK4VideoStandard standard);
    static uint32_t GetField2SwitchingLine(VLK4VideoStandard standard);
    static uint32_t GetField1PayloadIDLine(VLK4VideoStandard standard);
    static uint32_t GetField2PayloadIDLine(VLK4VideoStandard standard);
    static VLK4VideoScan GetTransportVideoScan(VLK4VideoStandard standard);

    static bool IsTransportProgressive(VLK4VideoStandard standard);
    static bool IsTransportTopFieldFirst(VLK4VideoStandard standard);
    static bool IsTransportBottomFieldFirst(VLK4VideoStandard standard);

    // Samples of the timing reference signal.
    static uint32_t GetTRSWidth(VLK4VideoStandard standard);
    // Samples per line, blanking included, of the standard at that frame rate and pixel clock; 0 unless
    // all three are valid.
    static uint32_t GetTotalWidth(VLK4VideoStandard standard, VLK4VideoRate rate, VLK4PixelRate pixelRate);
};
