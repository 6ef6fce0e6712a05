/*
 * Holds a raw image and its development data in memory for a writer to read back through the
 * getters. Setters store what they are given without checking it against the other fields, and
 * those for optional data also raise a flag, so a reader can tell unset from zero. A repeated call
 * replaces the earlier values.
 */
#include "vlk4/utility/dng_negative.h"

#include <algorithm>
#include <utility>

namespace
{
constexpr uint16_t kOrientationNormal = 1;
constexpr uint32_t kLargestWhiteLevel = 65535;
} // namespace

dng_negative::dng_negative()
    : mWidth(0), mHeight(0), mPlanes(0), mHasMosaic(false), mRepeatRows(0), mRepeatColumns(0),
      mOrientation(kOrientationNormal), mBlackLevel(0.0), mWhiteLevel(kLargestWhiteLevel),
      mHasDefaultCrop(false), mCropOriginH(0), mCropOriginV(0), mCropWidth(0), mCropHeight(0),
      mHasActiveArea(false), mActiveArea{}, mHasColorMatrix1(false),
      mHasColorMatrix2(false), mColorMatrix1{}, mColorMatrix2{}, mIlluminant1(0), mIlluminant2(0),
      mHasAsShotNeutral(false), mAsShotNeutral{}
{
}

dng_negative::~dng_negative() = default;

// The vector comes by value and is moved into place, so a caller that hands over its own vector
// with std::move avoids copying the samples.
void dng_negative::SetImage(uint32_t width, uint32_t height, uint32_t planes, std::vector<uint16_t> samples)
{
    mWidth = width;
    mHeight = height;
    mPlanes = planes;
    mSamples = std::move(samples);
}

// A 2 x 2 pattern of green, blue / red, green is passed as 2, 2 and {1, 2, 0, 1}.
void dng_negative::SetMosaic(uint16_t repeatRows, uint16_t repeatColumns, std::vector<uint8_t> pattern)
{
    mHasMosaic = true;
    mRepeatRows = repeatRows;
    mRepeatColumns = repeatColumns;
    mPattern = std::move(pattern);
}

// Leaves the plane count and samples alone; an image without mosaic information is expected to
// have three planes.
void dng_negative::ClearMosaic()
{
    mHasMosaic = false;
    mRepeatRows = 0;
    mRepeatColumns = 0;
    mPattern.clear();
}

void dng_negative::SetDefaultCrop(uint32_t originH, uint32_t originV, uint32_t width, uint32_t height)
{
    mHasDefaultCrop = true;
    mCropOriginH = originH;
    mCropOriginV = originV;
    mCropWidth = width;
    mCropHeight = height;
}

// Takes the vertical coordinate first, unlike SetDefaultCrop, and edges instead of a size.
void dng_negative::SetActiveArea(uint32_t top, uint32_t left, uint32_t bottom, uint32_t right)
{
    mHasActiveArea = true;
    mActiveArea[0] = top;
    mActiveArea[1] = left;
    mActiveArea[2] = bottom;
    mActiveArea[3] = right;
}

void dng_negative::SetColorMatrix1(const double (&matrix)[9], uint16_t illuminant)
{
    mHasColorMatrix1 = true;
    std::copy(matrix, matrix + 9, mColorMatrix1);
    mIlluminant1 = illuminant;
}

void dng_negative::SetColorMatrix2(const double (&matrix)[9], uint16_t illuminant)
{
    mHasColorMatrix2 = true;
    std::copy(matrix, matrix + 9, mColorMatrix2);
    mIlluminant2 = illuminant;
}

void dng_negative::SetAsShotNeutral(double red, double green, double blue)
{
    mHasAsShotNeutral = true;
    mAsShotNeutral[0] = red;
    mAsShotNeutral[1] = green;
    mAsShotNeutral[2] = blue;
}
