#pragma once

#include "vlk4/widgets/VLK4RegisterField.h"

// The register layout the ProRes encoder and decoder share: capabilities, control, the frame address and
// the four DCT engines' slice words.
namespace VLK4ProResCodecRegisters
{

inline constexpr VLK4RegisterField cAPIRevision = {0, 0, 8};
inline constexpr VLK4RegisterField cWidgetRevision = {0, 8, 8};
inline constexpr VLK4RegisterField cCanDoQuadHD = {0, 16, 1};
inline constexpr VLK4RegisterField cCanDoHighFrameRate = {0, 20, 1};

inline constexpr unsigned cControlWord = 1;
inline constexpr VLK4RegisterField cBitstreamMemoryEnable = {cControlWord, 4, 1};
inline constexpr VLK4RegisterField cEngineMemoryEnable = {cControlWord, 8, 1};
// Both memory enables at once.
inline constexpr unsigned cMemoriesMask = cBitstreamMemoryEnable.Mask() | cEngineMemoryEnable.Mask();
inline constexpr VLK4RegisterField cProgressive = {cControlWord, 12, 1};

inline constexpr VLK4RegisterField cFrameAddress = VLK4WholeRegister(2);

// Engine e's words are these plus 2e.
inline constexpr unsigned cDCTWordStride = 2;
inline constexpr VLK4RegisterField cDCTStartSlice = {3, 0, 13};
inline constexpr VLK4RegisterField cDCTEndSlice = {3, 16, 13};
inline constexpr VLK4RegisterField cDCTMemoryEnable = {4, 0, 1};
inline constexpr VLK4RegisterField cDCTStartHalfSlice = {4, 4, 1};
inline constexpr VLK4RegisterField cDCTEndHalfSlice = {4, 8, 1};
inline constexpr VLK4RegisterField cDCTField1Repeats = {4, 12, 4};
inline constexpr VLK4RegisterField cDCTSliceLinePitch = {4, 16, 5};
inline constexpr VLK4RegisterField cDCTSliceLineIncrement = {4, 24, 6};

// Virtual registers, from the block's virtual base.
inline constexpr unsigned cCodecConfigurationWord = 0;

} // namespace VLK4ProResCodecRegisters
