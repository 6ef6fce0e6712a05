#pragma once

#include <cstdint>
#include <vector>

// What a DNG file is written from when it is not a camera frame: the raw image as the sensor saw it and
// what a reader needs to develop it. The image is either one plane of colour filter array samples, when the
// negative has mosaic information, or three colour planes (red, green, blue) interleaved pixel by pixel;
// samples are 16-bit, row by row, and the negative keeps its own copy of them.
//
// Crop and active area left unset cover the whole image. The colour calibration is three colours: a 3 x 3
// matrix from XYZ to the camera's colours per illuminant, row by row; the first is required for writing.
class dng_negative
{
public:
    dng_negative();
    ~dng_negative();

    void SetImage(uint32_t width, uint32_t height, uint32_t planes, std::vector<uint16_t> samples);
    uint32_t Width() const { return mWidth; }
    uint32_t Height() const { return mHeight; }
    uint32_t Planes() const { return mPlanes; }
    const std::vector<uint16_t>& Samples() const { return mSamples; }

    // The repeat pattern of the colour filter array: rows x columns colour indices (0 red, 1 green,
    // 2 blue), row by row.
    void SetMosaic(uint16_t repeatRows, uint16_t repeatColumns, std::vector<uint8_t> pattern);
    void ClearMosaic();
    bool HasMosaic() const { return mHasMosaic; }
    uint16_t MosaicRepeatRows() const { return mRepeatRows; }
    uint16_t MosaicRepeatColumns() const { return mRepeatColumns; }
    const std::vector<uint8_t>& MosaicPattern() const { return mPattern; }

    // TIFF orientation, 1 (rows top down, columns left to right) unless set.
    void SetOrientation(uint16_t orientation) { mOrientation = orientation; }
    uint16_t Orientation() const { return mOrientation; }

    // The same black and white level for every plane; 0 and 65535 unless set.
    void SetBlackLevel(double level) { mBlackLevel = level; }
    double BlackLevel() const { return mBlackLevel; }
    void SetWhiteLevel(uint32_t level) { mWhiteLevel = level; }
    uint32_t WhiteLevel() const { return mWhiteLevel; }

    void SetDefaultCrop(uint32_t originH, uint32_t originV, uint32_t width, uint32_t height);
    bool HasDefaultCrop() const { return mHasDefaultCrop; }
    uint32_t DefaultCropOriginH() const { return mCropOriginH; }
    uint32_t DefaultCropOriginV() const { return mCropOriginV; }
    uint32_t DefaultCropWidth() const { return mCropWidth; }
    uint32_t DefaultCropHeight() const { return mCropHeight; }

    // Top, left, bottom, right, as DNG's ActiveArea.
    void SetActiveArea(uint32_t top, uint32_t left, uint32_t bottom, uint32_t right);
    bool HasActiveArea() const { return mHasActiveArea; }
    const uint32_t* ActiveArea() const { return mActiveArea; }

    // An EXIF light source code for each matrix (17 standard light A, 21 D65, ...).
    void SetColorMatrix1(const double (&matrix)[9], uint16_t illuminant);
    void SetColorMatrix2(const double (&matrix)[9], uint16_t illuminant);
    bool HasColorMatrix1() const { return mHasColorMatrix1; }
    bool HasColorMatrix2() const { return mHasColorMatrix2; }
    const double* ColorMatrix1() const { return mColorMatrix1; }
    const double* ColorMatrix2() const { return mColorMatrix2; }
    uint16_t CalibrationIlluminant1() const { return mIlluminant1; }
    uint16_t CalibrationIlluminant2() const { return mIlluminant2; }

    // The camera's colours of a neutral at the time of the shot.
    void SetAsShotNeutral(double red, double green, double blue);
    bool HasAsShotNeutral() const { return mHasAsShotNeutral; }
    const double* AsShotNeutral() const { return mAsShotNeutral; }

private:
    uint32_t mWidth;
    uint32_t mHeight;
    uint32_t mPlanes;
    std::vector<uint16_t> mSamples;
    bool mHasMosaic;
    uint16_t mRepeatRows;
    uint16_t mRepeatColumns;
    std::vector<uint8_t> mPattern;
    uint16_t mOrientation;
    double mBlackLevel;
    uint32_t mWhiteLevel;
    bool mHasDefaultCrop;
    uint32_t mCropOriginH;
    uint32_t mCropOriginV;
    uint32_t mCropWidth;
    uint32_t mCropHeight;
    bool mHasActiveArea;
    uint32_t mActiveArea[4];
    bool mHasColorMatrix1;
    bool mHasColorMatrix2;
    double mColorMatrix1[9];
    double mColorMatrix2[9];
    uint16_t mIlluminant1;
    uint16_t mIlluminant2;
    bool mHasAsShotNeutral;
    double mAsShotNeutral[3];
};
