#pragma once

#include <cstdint>

// The frame-buffer pixel formats of the base services. 30 closes the table: its row is empty.
enum EKV_PixelFormat : uint32_t
{
    EKV_PixelFormat_Unknown = 0,
    EKV_PixelFormat_YCbCr10 = 1,
    EKV_PixelFormat_YCbCr8 = 2,
    EKV_PixelFormat_ARGB8 = 3,
    EKV_PixelFormat_RGBA8 = 4,
    EKV_PixelFormat_RGB10 = 5,
    EKV_PixelFormat_YUY28 = 6,
    EKV_PixelFormat_ABGR8 = 7,
    EKV_PixelFormat_RGB_DPX = 8,
    EKV_PixelFormat_YCbCr_DPX = 9,
    EKV_PixelFormat_DVCPRO = 10,
    EKV_PixelFormat_QREZ = 11,
    EKV_PixelFormat_HDV = 12,
    EKV_PixelFormat_RGB8_PACK = 13,
    EKV_PixelFormat_BGR8_PACK = 14,
    EKV_PixelFormat_YCbCrA10 = 15,
    EKV_PixelFormat_RGB_DPX_LE = 16,
    EKV_PixelFormat_RGB12 = 17,
    EKV_PixelFormat_PRORES = 18,
    EKV_PixelFormat_PRORES_DVCPRO = 19,
    EKV_PixelFormat_PRORES_HDV = 20,
    EKV_PixelFormat_RGB10_PACK = 21,
    EKV_PixelFormat_YCbCr12_444 = 22,
    EKV_PixelFormat_YCbCr12_422 = 23,
    EKV_PixelFormat_RGB16 = 24,
    EKV_PixelFormat_YCbCr10_4K_RQ = 25,
    EKV_PixelFormat_Bayer10_DPX_LJ = 26,
    EKV_PixelFormat_Bayer12_DPX_LJ = 27,
    EKV_PixelFormat_Bayer10_Packed = 28,
    EKV_PixelFormat_Bayer12_Packed = 29,
    EKV_PixelFormat_End = 30,
};

// Horizontal scalings between full-raster and reduced-width HD, as bits; a format's scale type is their
// sum.
enum EKVScaleType : uint32_t
{
    EKV_ScaleType_None = 0,
    EKV_ScaleType_1920_1280 = 1,
    EKV_ScaleType_1280_960 = 2,
    EKV_ScaleType_1920_1440 = 4,
    EKV_ScaleType_QRez = 8,
};

// The colour of the first two samples of even lines and of odd lines (lines counted from 0).
enum EKV_BayerColorPhase : uint32_t
{
    EKV_BayerColorPhase_RGGB = 1,
    EKV_BayerColorPhase_GRBG = 2,
    EKV_BayerColorPhase_BGGR = 3,
    EKV_BayerColorPhase_GBRG = 4,
};

struct EKV_RGBAlphaPixel
{
    uint8_t blue;
    uint8_t green;
    uint8_t red;
    uint8_t alpha;
};

// 10-bit components in 16-bit fields.
struct EKV_RGBAlpha10BitPixel
{
    uint16_t blue;
    uint16_t green;
    uint16_t red;
    uint16_t alpha;
};

struct EKV_RGBAlpha16BitPixel
{
    uint16_t blue;
    uint16_t green;
    uint16_t red;
    uint16_t alpha;
};

struct EKV_YCbCr10BitPixel
{
    uint16_t cb;
    uint16_t y;
    uint16_t cr;
};

// One frame-buffer pixel format and what the format table says of it.
class EKVPixelFormat
{
public:
    EKVPixelFormat() = default;
    explicit EKVPixelFormat(EKV_PixelFormat format) : mFormat(format) {}
    virtual ~EKVPixelFormat() = default;

    void Set(EKV_PixelFormat format) { mFormat = format; }
    EKV_PixelFormat Query() const { return mFormat; }

    // The row of the held format; a value past the table answers as the empty closing row (code 0, empty
    // name).
    uint32_t QueryFourCC() const;
    const char* QueryDisplayName() const;
    bool QueryRgb() const;
    EKVScaleType QueryScaleType() const;

    static int QueryNumberPossibleFormats();
    // Index 0 to 29 gives the format of row index + 1; any other index gives false and leaves out alone.
    static bool QueryFormatAtIndex(int index, EKVPixelFormat& out);

    // Whether a raster of non-square pixels is a reduced-width form of fullWidth, with the pixel formats
    // of the full and the scaled raster. Square pixels give false without touching the outputs; any other
    // false sets each given output to 0.
    static bool QueryIsScalable(uint32_t width, uint32_t fullWidth, uint32_t aspectH, uint32_t aspectV,
                                EKV_PixelFormat* format, EKV_PixelFormat* scaledFormat);
    // The other width of the scaling's pair; false (out = width) when the width is not in the pair.
    static bool ConvertWidth(EKVScaleType type, int width, int& out);
    // The pixel aspect of the scaled raster for square pixels; false (outputs = inputs) otherwise.
    static bool ConvertAspect(EKVScaleType type, int h, int v, int& outH, int& outV);
    static bool QueryScaleType(int fullWidth, int scaledWidth, EKV_PixelFormat& format, EKVScaleType& type);
    static int QueryFullScaleWidth(int width, int height);
    static EKV_PixelFormat QueryScaledPixelFormat(int width, int height);

private:
    EKV_PixelFormat mFormat = EKV_PixelFormat_Unknown;
};
