// The library's YCbCr conversions beside FFmpeg's libswscale on the same pictures, BT.601 and BT.709: every
// sample within one code. libswscale has no v210, so v210 is compared sample by sample with its planar
// 10-bit 4:2:2. The pictures change colour only every eight pixels and the samples compared lie inside
// those runs, where the two chroma filters (the library's pair and neighbour average, libswscale's own
// taps) see one colour.

#include "ekvsse/common/SSECbYCrY8.h"
#include "ekvsse/common/SSEV210.h"

#include <gtest/gtest.h>

// The FFmpeg headers declare plain C functions without a linkage block of their own, so without
// this the linker would look for C++ mangled names.
extern "C"
{
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{

// A multiple of both kRun and 6: 96 pixels are 12 whole runs and 16 whole v210 groups, so no row
// ends in a partial one.
constexpr int kWidth = 96;
constexpr int kHeight = 4;
// Has to be even, so that a colour change falls between two chroma pairs and not inside one.
constexpr int kRun = 8;
// libswscale reads and writes whole vectors past the end of its rows: its buffers get room to spare.
constexpr int kSlack = 64;

// Ties the library's routines to the libswscale coefficient set of the same standard. The three
// pointers have one type, so initialisers in the wrong order still compile.
struct Standard
{
    const char* name;
    int swsColourSpace;
    void (*toCbYCrY8)(void*, const void*, int32_t);
    void (*toV210)(void*, const void*, int32_t);
    void (*fromV210)(void*, const void*, int32_t);
};

const Standard kStandards[] = {
    {"BT.601", SWS_CS_ITU601, SSE_BGRA8_To_CbYCrY8_601, SSE_BGRA8_To_v210_601, SSE_v210_601_To_BGRA8},
    {"BT.709", SWS_CS_ITU709, SSE_BGRA8_To_CbYCrY8_709, SSE_BGRA8_To_v210_709, SSE_v210_709_To_BGRA8},
};

// Advances the caller's seed and returns its upper 24 bits; the weak low byte is dropped, since
// callers reduce the result to 8 bits or by a small modulus.
uint32_t Next(uint32_t& seed)
{
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
}

// A BGRA picture whose colour changes every kRun pixels.
std::vector<uint8_t> RunPicture(uint32_t seed)
{
    // The slack is only at the end of the picture: rows follow each other without padding, which
    // is what the strides of kWidth * 4 in the tests rely on.
    std::vector<uint8_t> bgra(static_cast<size_t>(kWidth) * kHeight * 4 + kSlack);
    for (int y = 0; y < kHeight; ++y)
    {
        for (int run = 0; run < kWidth / kRun; ++run)
        {
            const uint8_t b = static_cast<uint8_t>(Next(seed));
            const uint8_t g = static_cast<uint8_t>(Next(seed));
            const uint8_t r = static_cast<uint8_t>(Next(seed));
            for (int i = 0; i < kRun; ++i)
            {
                uint8_t* p = &bgra[(static_cast<size_t>(y) * kWidth + run * kRun + i) * 4];
                p[0] = b;
                p[1] = g;
                p[2] = r;
                p[3] = 255;
            }
        }
    }
    return bgra;
}

// Pixels well inside their run.
bool InsideRun(int x)
{
    const int at = x % kRun;
    // Keeps offsets 2 to 5 of the eight, the two middle chroma pairs of a run. One pair is left
    // out on either side, next to a colour change: columns 10 to 13 are compared; 8, 9, 14 and 15
    // are not.
    return at >= 2 && at < kRun - 2;
}

// Owns one libswscale context for a picture of fixed size. Source and destination have the same
// dimensions, so only the pixel format changes. Construction can fail without an exception, so
// callers check Valid() before Run().
class SwsConverter
{
public:
    SwsConverter(AVPixelFormat from, AVPixelFormat to, int colourSpace)
        : mpContext(sws_getContext(kWidth, kHeight, from, kWidth, kHeight, to,
                                   SWS_POINT | SWS_ACCURATE_RND | SWS_BITEXACT | SWS_FULL_CHR_H_INT, nullptr,
                                   nullptr, nullptr))
    {
        if (mpContext != nullptr)
        {
            const int* coefficients = sws_getCoefficients(colourSpace);
            // Both range arguments are 0, which is limited-range YCbCr; brightness 0 and contrast
            // and saturation of 1 << 16, which is 1.0 in 16.16 fixed point, leave the values
            // unadjusted. The coefficients are given for both directions, so the same call serves
            // RGB to YCbCr and back.
            sws_setColorspaceDetails(mpContext, coefficients, 0, coefficients, 0, 0, 1 << 16, 1 << 16);
        }
    }
    ~SwsConverter() { sws_freeContext(mpContext); }
    // A copy would free the same context twice.
    SwsConverter(const SwsConverter&) = delete;
    SwsConverter& operator=(const SwsConverter&) = delete;

    bool Valid() const { return mpContext != nullptr; }

    // Strides are in bytes, also for planes of 16-bit samples. The picture goes through as one
    // slice of kHeight rows starting at row 0.
    void Run(const uint8_t* const src[], const int srcStride[], uint8_t* const dst[], const int dstStride[])
    {
        sws_scale(mpContext, src, srcStride, 0, kHeight, dst, dstStride);
    }

private:
    SwsContext* mpContext;
};

TEST(SSESwscaleCrossCheckTest, RgbToCbYCrY8MatchesUyvy422)
{
    for (const Standard& standard : kStandards)
    {
        SCOPED_TRACE(standard.name);
        const std::vector<uint8_t> bgra = RunPicture(7);
        std::vector<uint8_t> ours(static_cast<size_t>(kWidth) * kHeight * 2);
        for (int y = 0; y < kHeight; ++y)
        {
            standard.toCbYCrY8(&ours[static_cast<size_t>(y) * kWidth * 2],
                               &bgra[static_cast<size_t>(y) * kWidth * 4], kWidth);
        }
        std::vector<uint8_t> theirs(ours.size() + kSlack);
        SwsConverter sws(AV_PIX_FMT_BGRA, AV_PIX_FMT_UYVY422, standard.swsColourSpace);
        ASSERT_TRUE(sws.Valid());
        const uint8_t* src[] = {bgra.data()};
        const int srcStride[] = {kWidth * 4};
        uint8_t* dst[] = {theirs.data()};
        const int dstStride[] = {kWidth * 2};
        sws.Run(src, srcStride, dst, dstStride);
        for (size_t i = 0; i < ours.size(); ++i)
        {
            // i / 2 is the pixel number in the picture and the remainder its column: byte 196
            // belongs to pixel 98, column 2 of the second row, and is compared.
            if (InsideRun(static_cast<int>((i / 2) % kWidth)))
            {
                ASSERT_LE(std::abs(ours[i] - theirs[i]), 1) << "byte " << i;
            }
        }
    }
}

// Luma can vary freely because each pixel has its own sample; only chroma is shared between
// pixels. BT.601 alone is checked, by the routine and by the context.
TEST(SSESwscaleCrossCheckTest, CbYCrY8ToRgbMatchesUyvy422)
{
    // Random luma in every pixel, chroma that changes every run.
    uint32_t seed = 99;
    std::vector<uint8_t> uyvy(static_cast<size_t>(kWidth) * kHeight * 2 + kSlack);
    for (int y = 0; y < kHeight; ++y)
    {
        int cb = 0;
        int cr = 0;
        for (int x = 0; x < kWidth; x += 2)
        {
            // True at x = 0, so the zeros above are replaced before their first use in each row.
            if (x % kRun == 0)
            {
                // Limited-range codes only: chroma 16 + 0..224 ends at 240, and luma below, 16 +
                // 0..219, at 235.
                cb = 16 + static_cast<int>(Next(seed) % 225);
                cr = 16 + static_cast<int>(Next(seed) % 225);
            }
            uint8_t* p = &uyvy[(static_cast<size_t>(y) * kWidth + x) * 2];
            p[0] = static_cast<uint8_t>(cb);
            p[1] = static_cast<uint8_t>(16 + Next(seed) % 220);
            p[2] = static_cast<uint8_t>(cr);
            p[3] = static_cast<uint8_t>(16 + Next(seed) % 220);
        }
    }
    std::vector<uint8_t> ours(static_cast<size_t>(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y)
    {
        SSE_CbYCrY8_601_To_BGRA8(&ours[static_cast<size_t>(y) * kWidth * 4],
                                 &uyvy[static_cast<size_t>(y) * kWidth * 2], kWidth);
    }
    std::vector<uint8_t> theirs(ours.size() + kSlack);
    SwsConverter sws(AV_PIX_FMT_UYVY422, AV_PIX_FMT_BGRA, SWS_CS_ITU601);
    ASSERT_TRUE(sws.Valid());
    const uint8_t* src[] = {uyvy.data()};
    const int srcStride[] = {kWidth * 2};
    uint8_t* dst[] = {theirs.data()};
    const int dstStride[] = {kWidth * 4};
    sws.Run(src, srcStride, dst, dstStride);
    for (size_t i = 0; i < ours.size(); ++i)
    {
        // Four bytes a pixel here, alpha included, so the fourth byte has to agree as well.
        if (InsideRun(static_cast<int>((i / 4) % kWidth)))
        {
            ASSERT_LE(std::abs(ours[i] - theirs[i]), 1) << "byte " << i;
        }
    }
}

// The planes of a 10-bit 4:2:2 picture.
struct Planar10
{
    // With braces instead of this form, the size would become the single element of the vector.
    // The slack counts samples here, so it is 128 bytes.
    std::vector<uint16_t> y = std::vector<uint16_t>(static_cast<size_t>(kWidth) * kHeight + kSlack);
    std::vector<uint16_t> cb = std::vector<uint16_t>(static_cast<size_t>(kWidth / 2) * kHeight + kSlack);
    std::vector<uint16_t> cr = std::vector<uint16_t>(static_cast<size_t>(kWidth / 2) * kHeight + kSlack);
};

// v210 rows of kWidth pixels (16 whole groups) to planes and back.
constexpr size_t kV210Row = kWidth / 6 * 16;

// Flattens each row to its 10-bit fields first, because pairs do not line up with words: pair 1 is
// fields 4 to 7, two from the second word and two from the third.
void V210ToPlanes(const std::vector<uint8_t>& v210, Planar10& planes)
{
    for (int y = 0; y < kHeight; ++y)
    {
        std::vector<uint16_t> sequence;
        for (size_t word = 0; word < kV210Row / 4; ++word)
        {
            uint32_t value;
            std::memcpy(&value, &v210[y * kV210Row + 4 * word], 4);
            for (int field = 0; field < 3; ++field)
            {
                sequence.push_back(static_cast<uint16_t>((value >> (10 * field)) & 0x3FF));
            }
        }
        // Cb Y Cr Y repeated.
        for (int pair = 0; pair < kWidth / 2; ++pair)
        {
            planes.cb[y * (kWidth / 2) + pair] = sequence[4 * pair];
            planes.y[y * kWidth + 2 * pair] = sequence[4 * pair + 1];
            planes.cr[y * (kWidth / 2) + pair] = sequence[4 * pair + 2];
            planes.y[y * kWidth + 2 * pair + 1] = sequence[4 * pair + 3];
        }
    }
}

// The inverse of V210ToPlanes. Samples have to be at most 1023: nothing masks them, and a larger
// one would spill into the field above. The result has no slack, as only the library reads it.
std::vector<uint8_t> PlanesToV210(const Planar10& planes)
{
    std::vector<uint8_t> v210(kV210Row * kHeight);
    for (int y = 0; y < kHeight; ++y)
    {
        std::vector<uint32_t> sequence;
        for (int pair = 0; pair < kWidth / 2; ++pair)
        {
            sequence.push_back(planes.cb[y * (kWidth / 2) + pair]);
            sequence.push_back(planes.y[y * kWidth + 2 * pair]);
            sequence.push_back(planes.cr[y * (kWidth / 2) + pair]);
            sequence.push_back(planes.y[y * kWidth + 2 * pair + 1]);
        }
        for (size_t word = 0; word < kV210Row / 4; ++word)
        {
            const uint32_t value =
                sequence[3 * word] | sequence[3 * word + 1] << 10 | sequence[3 * word + 2] << 20;
            std::memcpy(&v210[y * kV210Row + 4 * word], &value, 4);
        }
    }
    return v210;
}

TEST(SSESwscaleCrossCheckTest, RgbToV210MatchesPlanarTenBit)
{
    for (const Standard& standard : kStandards)
    {
        SCOPED_TRACE(standard.name);
        const std::vector<uint8_t> bgra = RunPicture(21);
        std::vector<uint8_t> v210(kV210Row * kHeight);
        for (int y = 0; y < kHeight; ++y)
        {
            standard.toV210(&v210[y * kV210Row], &bgra[static_cast<size_t>(y) * kWidth * 4], kWidth);
        }
        Planar10 ours;
        V210ToPlanes(v210, ours);

        Planar10 theirs;
        SwsConverter sws(AV_PIX_FMT_BGRA, AV_PIX_FMT_YUV422P10LE, standard.swsColourSpace);
        ASSERT_TRUE(sws.Valid());
        const uint8_t* src[] = {bgra.data()};
        const int srcStride[] = {kWidth * 4};
        uint8_t* dst[] = {reinterpret_cast<uint8_t*>(theirs.y.data()),
                          reinterpret_cast<uint8_t*>(theirs.cb.data()),
                          reinterpret_cast<uint8_t*>(theirs.cr.data())};
        // Bytes per row: 96 luma samples of two bytes are 192, and 48 chroma samples are 96, which
        // happens to equal kWidth.
        const int dstStride[] = {kWidth * 2, kWidth, kWidth};
        sws.Run(src, srcStride, dst, dstStride);
        for (int y = 0; y < kHeight; ++y)
        {
            for (int x = 0; x < kWidth; ++x)
            {
                if (!InsideRun(x))
                {
                    continue;
                }
                const size_t luma = static_cast<size_t>(y) * kWidth + x;
                const size_t chroma = static_cast<size_t>(y) * (kWidth / 2) + x / 2;
                ASSERT_LE(std::abs(ours.y[luma] - theirs.y[luma]), 1) << y << "/" << x;
                ASSERT_LE(std::abs(ours.cb[chroma] - theirs.cb[chroma]), 1) << y << "/" << x;
                ASSERT_LE(std::abs(ours.cr[chroma] - theirs.cr[chroma]), 1) << y << "/" << x;
            }
        }
    }
}

TEST(SSESwscaleCrossCheckTest, V210ToRgbMatchesPlanarTenBit)
{
    for (const Standard& standard : kStandards)
    {
        SCOPED_TRACE(standard.name);
        uint32_t seed = 5;
        Planar10 planes;
        for (int y = 0; y < kHeight; ++y)
        {
            for (int pair = 0; pair < kWidth / 2; ++pair)
            {
                // Four pairs make a run. Pair 0 always takes this branch, so the copy from pair -
                // 1 below stays within the row.
                if (pair % (kRun / 2) == 0)
                {
                    // Ten-bit limited range: chroma 64 to 960 and luma below 64 to 940, within the
                    // ten bits PlanesToV210 expects.
                    planes.cb[y * (kWidth / 2) + pair] = static_cast<uint16_t>(64 + Next(seed) % 897);
                    planes.cr[y * (kWidth / 2) + pair] = static_cast<uint16_t>(64 + Next(seed) % 897);
                }
                else
                {
                    planes.cb[y * (kWidth / 2) + pair] = planes.cb[y * (kWidth / 2) + pair - 1];
                    planes.cr[y * (kWidth / 2) + pair] = planes.cr[y * (kWidth / 2) + pair - 1];
                }
                planes.y[y * kWidth + 2 * pair] = static_cast<uint16_t>(64 + Next(seed) % 877);
                planes.y[y * kWidth + 2 * pair + 1] = static_cast<uint16_t>(64 + Next(seed) % 877);
            }
        }
        // Both sides start from the same samples: the library reads them packed and libswscale
        // reads the planes directly, so only the conversion to RGB is compared.
        const std::vector<uint8_t> v210 = PlanesToV210(planes);
        std::vector<uint8_t> ours(static_cast<size_t>(kWidth) * kHeight * 4);
        for (int y = 0; y < kHeight; ++y)
        {
            standard.fromV210(&ours[static_cast<size_t>(y) * kWidth * 4], &v210[y * kV210Row], kWidth);
        }
        std::vector<uint8_t> theirs(ours.size() + kSlack);
        SwsConverter sws(AV_PIX_FMT_YUV422P10LE, AV_PIX_FMT_BGRA, standard.swsColourSpace);
        ASSERT_TRUE(sws.Valid());
        const uint8_t* src[] = {reinterpret_cast<const uint8_t*>(planes.y.data()),
                                reinterpret_cast<const uint8_t*>(planes.cb.data()),
                                reinterpret_cast<const uint8_t*>(planes.cr.data())};
        const int srcStride[] = {kWidth * 2, kWidth, kWidth};
        uint8_t* dst[] = {theirs.data()};
        const int dstStride[] = {kWidth * 4};
        sws.Run(src, srcStride, dst, dstStride);
        for (size_t i = 0; i < ours.size(); ++i)
        {
            if (InsideRun(static_cast<int>((i / 4) % kWidth)))
            {
                ASSERT_LE(std::abs(ours[i] - theirs[i]), 1) << "byte " << i;
            }
        }
    }
}

} // namespace
