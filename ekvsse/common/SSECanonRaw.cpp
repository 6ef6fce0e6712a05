#include "ekvsse/common/SSECanonRaw.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

static_assert(std::endian::native == std::endian::little, "Canon RAW words are read in host order");

namespace
{

// The Canon frame and the picture area inside it that the previews show.
struct SSECanonPicture
{
    int32_t frameWidth;
    int32_t pictureWidth;
};

constexpr SSECanonPicture kCanonPictures[] = {
    {3860, 3840},
    {4116, 4096},
};

constexpr int32_t kCanonFrameLines = 2178;
constexpr int32_t kCanonPictureLines = 2160;
constexpr int32_t kCanonFirstLine = 10;
constexpr int32_t kCanonFirstColumn = 12;
constexpr int32_t kCanonWidthCopiedWhole = 4116;
constexpr int32_t kCanonUnitLines = 3;
constexpr int32_t kHalfResRows = 1080;

inline uint32_t LoadWord(const uint8_t* bytes)
{
    uint32_t word;
    std::memcpy(&word, bytes, sizeof(word));
    return word;
}

inline void StoreWord(uint8_t* bytes, uint32_t word)
{
    std::memcpy(bytes, &word, sizeof(word));
}

// The top 8 bits of the sample at a stream index of the packed frame.
inline uint32_t Sample8(const uint8_t* frame, int64_t index)
{
    const int64_t word = index / 3;
    const uint32_t field = static_cast<uint32_t>(index % 3);
    return (LoadWord(frame + word * 4) >> (4 + 10 * field)) & 0xFFu;
}

int32_t PictureWidth(int32_t srcWidth, int32_t srcHeight)
{
    if (srcHeight != kCanonFrameLines)
    {
        return 0;
    }
    for (const SSECanonPicture& picture : kCanonPictures)
    {
        if (picture.frameWidth == srcWidth)
        {
            return picture.pictureWidth;
        }
    }
    return 0;
}

// Collects 10-bit samples into packed words: 30 sample bits per word, shifted clear of bits 0-1.
class SSECanonPacker
{
public:
    explicit SSECanonPacker(uint8_t* dst) : mpOut(dst) {}

    bool AtWordBoundary() const { return mBits == 0; }

    // A whole word written as it stands, bits 0-1 included; only valid at a word boundary.
    void CopyWords(const uint8_t* words, int32_t count)
    {
        std::memcpy(mpOut, words, static_cast<size_t>(count) * 4);
        mpOut += static_cast<size_t>(count) * 4;
    }

    // Appends the 30 sample bits (bits 2-31) of each of the words, as Push would one by one. Off a word
    // boundary the position inside the word stays the same from word to word, so each packed word is made
    // from its own source word and the one before it alone: the loop carries nothing, and the compiler
    // turns it into vector code. Most of a recorder frame goes this way.
    void PushWords(const uint8_t* words, int32_t count)
    {
        if (count <= 0)
        {
            return;
        }
        const int shift = mBits;
        if (shift == 0)
        {
            for (int32_t word = 0; word < count; ++word)
            {
                Push(LoadWord(words + static_cast<size_t>(word) * 4) >> 2, 30);
            }
            return;
        }
        const int back = 30 - shift;
        StoreWord(mpOut,
                  (((LoadWord(words) >> 2 << shift) | static_cast<uint32_t>(mAccumulator)) & 0x3FFFFFFFu)
                      << 2);
        for (int32_t word = 1; word < count; ++word)
        {
            const uint32_t samples = LoadWord(words + static_cast<size_t>(word) * 4) >> 2;
            const uint32_t before = LoadWord(words + static_cast<size_t>(word - 1) * 4) >> 2;
            StoreWord(mpOut + static_cast<size_t>(word) * 4,
                      (((samples << shift) | (before >> back)) & 0x3FFFFFFFu) << 2);
        }
        mpOut += static_cast<size_t>(count) * 4;
        mAccumulator = LoadWord(words + static_cast<size_t>(count - 1) * 4) >> 2 >> back;
    }

    // Appends the low `bits` bits of samples (a multiple of 10, at most 30).
    void Push(uint32_t samples, int bits)
    {
        mAccumulator |= static_cast<uint64_t>(samples) << mBits;
        mBits += bits;
        if (mBits >= 30)
        {
            StoreWord(mpOut, static_cast<uint32_t>(mAccumulator & 0x3FFFFFFFu) << 2);
            mpOut += 4;
            mAccumulator >>= 30;
            mBits -= 30;
        }
    }

private:
    uint8_t* mpOut;
    uint64_t mAccumulator = 0;
    int mBits = 0;
};

struct SSEPixelBGR
{
    uint32_t blue;
    uint32_t green;
    uint32_t red;
};

// One nearest-pixel preview pixel: the quad at (line, column), its colours chosen by the Bayer phase.
inline SSEPixelBGR NearestPixel(const uint8_t* frame, int32_t srcWidth, int32_t line, int32_t nextLine,
                                int32_t column)
{
    const int64_t top = static_cast<int64_t>(line) * srcWidth + column;
    const int64_t bottom = static_cast<int64_t>(nextLine) * srcWidth + column;
    const uint32_t topLeft = Sample8(frame, top);
    const uint32_t topRight = Sample8(frame, top + 1);
    const uint32_t bottomLeft = Sample8(frame, bottom);
    const uint32_t bottomRight = Sample8(frame, bottom + 1);
    const bool evenLine = (line % 2) == 0;
    const bool evenColumn = (column % 2) == 0;
    if (evenLine)
    {
        return evenColumn ? SSEPixelBGR{bottomRight, topRight, topLeft}
                          : SSEPixelBGR{bottomLeft, topLeft, topRight};
    }
    return evenColumn ? SSEPixelBGR{topRight, topLeft, bottomLeft}
                      : SSEPixelBGR{topLeft, topRight, bottomRight};
}

template <typename Store>
void ScaleNearestPixel(void* dstRow, int32_t row, int32_t dstWidth, int32_t dstHeight, const void* src,
                       int32_t srcWidth, int32_t srcHeight, Store store)
{
    const int32_t pictureWidth = PictureWidth(srcWidth, srcHeight);
    // Rows outside the image would address lines outside the frame.
    if (pictureWidth == 0 || dstWidth <= 0 || dstHeight <= 0 || row < 0 || row >= dstHeight)
    {
        return;
    }
    const uint8_t* frame = static_cast<const uint8_t*>(src);
    const float lineStep = static_cast<float>(kCanonPictureLines) / static_cast<float>(dstHeight);
    const int32_t line = std::min(static_cast<int32_t>(static_cast<float>(row) * lineStep + kCanonFirstLine),
                                  kCanonFrameLines - 1);
    const int32_t nextLine = std::min(line + 1, kCanonFrameLines - 1);
    const float columnStep = static_cast<float>(pictureWidth) / static_cast<float>(dstWidth);
    uint8_t* out = static_cast<uint8_t*>(dstRow);
    float x = static_cast<float>(kCanonFirstColumn);
    for (int32_t pixel = 0; pixel < dstWidth; ++pixel)
    {
        const int32_t column = static_cast<int32_t>(x);
        store(out, NearestPixel(frame, srcWidth, line, nextLine, column));
        out += 4;
        x += columnStep;
    }
}

} // namespace

void SSE_CanonAligned_to_CanonRaw(void* dst, const void* src, int32_t width)
{
    if (width <= 0)
    {
        return;
    }
    uint8_t* out = static_cast<uint8_t*>(dst);
    const uint8_t* in = static_cast<const uint8_t*>(src);
    if (width == kCanonWidthCopiedWhole)
    {
        const size_t unitBytes = static_cast<size_t>(width) * 4;
#if defined(__SSE2__)
        for (size_t offset = 0; offset < unitBytes; offset += 16)
        {
            _mm_store_si128(reinterpret_cast<__m128i*>(out + offset),
                            _mm_load_si128(reinterpret_cast<const __m128i*>(in + offset)));
        }
#else
        std::memcpy(out, in, unitBytes);
#endif
        return;
    }

    // Each aligned line holds width / 3 full words and, when width is not a multiple of 3, one word with
    // its last field or two empty. A line that starts on a packed word boundary is copied word for word;
    // every other word is assembled from the samples.
    const int32_t alignedWords = (width + 2) / 3;
    const int32_t fullWords = width / 3;
    const int32_t restSamples = width % 3;
    SSECanonPacker packer(out);
    for (int32_t line = 0; line < kCanonUnitLines; ++line)
    {
        const uint8_t* lineWords = in + static_cast<size_t>(line) * alignedWords * 4;
        if (packer.AtWordBoundary())
        {
            packer.CopyWords(lineWords, fullWords);
        }
        else
        {
            packer.PushWords(lineWords, fullWords);
        }
        if (restSamples != 0)
        {
            const uint32_t mask = (1u << (10 * restSamples)) - 1u;
            packer.Push((LoadWord(lineWords + static_cast<size_t>(fullWords) * 4) >> 2) & mask,
                        10 * restSamples);
        }
    }
}

void SSE_Scale_CannonRaw_to_BGRA8_NearestPixel(void* dstRow, int32_t row, int32_t dstWidth, int32_t dstHeight,
                                               const void* src, int32_t, int32_t srcWidth, int32_t srcHeight)
{
    ScaleNearestPixel(dstRow, row, dstWidth, dstHeight, src, srcWidth, srcHeight,
                      [](uint8_t* out, const SSEPixelBGR& pixel)
                      {
                          out[0] = static_cast<uint8_t>(pixel.blue);
                          out[1] = static_cast<uint8_t>(pixel.green);
                          out[2] = static_cast<uint8_t>(pixel.red);
                          out[3] = 0xFF;
                      });
}

void SSE_Scale_CannonRaw_to_BGRA8_NearestPixel2(void* dstRow, int32_t row, int32_t dstWidth,
                                                int32_t dstHeight, const void* src, int32_t, int32_t srcWidth,
                                                int32_t srcHeight)
{
    ScaleNearestPixel(dstRow, row, dstWidth, dstHeight, src, srcWidth, srcHeight,
                      [](uint8_t* out, const SSEPixelBGR& pixel)
                      { StoreWord(out, 0xFF000000u | (pixel.red << 16) | (pixel.green << 8) | pixel.blue); });
}

void SSE_Scale_CannonRaw_to_BGRA8_HalfRes(void* dstRow, int32_t row, int32_t dstWidth, int32_t dstHeight,
                                          const void* src, int32_t, int32_t srcWidth, int32_t srcHeight)
{
    if (PictureWidth(srcWidth, srcHeight) == 0 || dstHeight != kHalfResRows || row < 0 || row >= dstHeight)
    {
        return;
    }
    // Pixel p reads columns 12 + 2p and 13 + 2p: no more pixels than the line holds, in whole groups of
    // three.
    const int32_t pixels = std::min(dstWidth, (srcWidth - kCanonFirstColumn) / 2) / 3 * 3;
    if (pixels <= 0)
    {
        return;
    }
    const uint8_t* frame = static_cast<const uint8_t*>(src);
    const int32_t line = 2 * row + kCanonFirstLine;
    // Word and field of the red sample (line, 12) and of the blue sample (line + 1, 13), stepped by two
    // samples per pixel so that no pixel needs a division.
    const int64_t redIndex = static_cast<int64_t>(line) * srcWidth + kCanonFirstColumn;
    const int64_t blueIndex = static_cast<int64_t>(line + 1) * srcWidth + kCanonFirstColumn + 1;
    int64_t redWord = redIndex / 3;
    int32_t redField = static_cast<int32_t>(redIndex % 3);
    int64_t blueWord = blueIndex / 3;
    int32_t blueField = static_cast<int32_t>(blueIndex % 3);
    uint8_t* out = static_cast<uint8_t*>(dstRow);
    for (int32_t pixel = 0; pixel < pixels; ++pixel)
    {
        const int64_t greenWord = redWord + (redField == 2 ? 1 : 0);
        const int32_t greenField = redField == 2 ? 0 : redField + 1;
        const uint32_t red = (LoadWord(frame + redWord * 4) >> (4 + 10 * redField)) & 0xFFu;
        const uint32_t green = (LoadWord(frame + greenWord * 4) >> (4 + 10 * greenField)) & 0xFFu;
        const uint32_t blue = (LoadWord(frame + blueWord * 4) >> (4 + 10 * blueField)) & 0xFFu;
        out[0] = static_cast<uint8_t>(blue);
        out[1] = static_cast<uint8_t>(green);
        out[2] = static_cast<uint8_t>(red);
        out[3] = 0xFF;
        out += 4;
        redField += 2;
        if (redField >= 3)
        {
            redField -= 3;
            ++redWord;
        }
        blueField += 2;
        if (blueField >= 3)
        {
            blueField -= 3;
            ++blueWord;
        }
    }
}
