/*
 * Unpacks 12-bit packed Bayer frames into 16-bit samples, or repacks them most significant bit
 * first. The frame functions hand a row routine to SSE_FrameBorder or SSE_Frame. Both row routines
 * read their source through ReadPackedGroup, so the input's bit layout is kept in one place. The
 * unpacking also fills the border: the sides within the row routine, the rows above and below once
 * the picture rows are done.
 */
#include "vlk4/utility/VLK4CameraRawUtility.h"

#include "ekvsse/common/SSEFrame.h"
#include "ekvstuff/common/EKVTimer.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "packed samples are read in host order");

namespace
{

// Eight samples of 12 bits are 96 bits, the shortest run of samples that ends on a 32-bit word
// boundary.
constexpr int32_t kSamplesPerGroup = 8;
constexpr int32_t kBytesPerGroup = 12;

struct VLK4PackedGroup
{
    uint16_t samples[kSamplesPerGroup];
};

// Samples 2 and 5 straddle two words and are joined from both parts. Bytes 23 61 45 89 load as w0
// = 0x89456123, and with C7 as the low byte of w1 the first three samples are 0x123, 0x456 and
// 0x789. memcpy is used because a group need not start on a 4-byte address.
VLK4PackedGroup ReadPackedGroup(const uint8_t* bytes)
{
    uint32_t w0;
    uint32_t w1;
    uint32_t w2;
    std::memcpy(&w0, bytes, 4);
    std::memcpy(&w1, bytes + 4, 4);
    std::memcpy(&w2, bytes + 8, 4);
    VLK4PackedGroup group;
    group.samples[0] = static_cast<uint16_t>(w0 & 0xFFF);
    group.samples[1] = static_cast<uint16_t>((w0 >> 12) & 0xFFF);
    group.samples[2] = static_cast<uint16_t>((w0 >> 24) | ((w1 & 0xF) << 8));
    group.samples[3] = static_cast<uint16_t>((w1 >> 4) & 0xFFF);
    group.samples[4] = static_cast<uint16_t>((w1 >> 16) & 0xFFF);
    group.samples[5] = static_cast<uint16_t>((w1 >> 28) | ((w2 & 0xFF) << 4));
    group.samples[6] = static_cast<uint16_t>((w2 >> 8) & 0xFFF);
    group.samples[7] = static_cast<uint16_t>(w2 >> 20);
    return group;
}

// Two samples as three bytes, most significant bit first.
void WriteFillOrderPair(uint8_t* bytes, uint16_t first, uint16_t second)
{
    // The middle byte is shared: 0x123 and 0x456 become 12 34 56. Samples must be below 0x1000, or
    // the second one's top bits would spill into the first's.
    bytes[0] = static_cast<uint8_t>(first >> 4);
    bytes[1] = static_cast<uint8_t>(((first & 0xF) << 4) | (second >> 8));
    bytes[2] = static_cast<uint8_t>(second & 0xFF);
}

} // namespace

void UnpackBuffer(VLK4PixelFormat format, uint16_t* dst, int dstRowBytes, const void* src, int srcRowBytes,
                  int width, int height, int border)
{
    switch (format)
    {
    case VLK4_PixelFormat_Bayer12_PACK_HS:
        Convert12bitPackedTo12bitUnpacked(dst, dstRowBytes, src, srcRowBytes, width, height, border);
        break;
    case VLK4_PixelFormat_Bayer10_HS:
        printf("10bit pixel format not yet supported: %d\n", static_cast<int>(format));
        break;
    default:
        printf("PreviewPemtoRaw invalid pixel format: %d\n", static_cast<int>(format));
        break;
    }
}

void Convert12bitPackedTo12bitUnpacked(uint16_t* dst, int dstRowBytes, const void* src, int srcRowBytes,
                                       int width, int height, int border)
{
    if (border < 0)
    {
        return;
    }
    // Both side borders together add 2 x border samples of two bytes: 4096 samples with a border
    // of 2 take 8192 + 8 = 8200 bytes a row.
    const intptr_t paddedRowBytes = static_cast<intptr_t>(dstRowBytes) + 4 * static_cast<intptr_t>(border);
    uint8_t* top = reinterpret_cast<uint8_t*>(dst);
    uint8_t* picture = top + border * paddedRowBytes;
    // picture is the start of a bordered row, not its first sample; the row routine steps over the
    // left border itself.
    SSE_FrameBorder(Convert12bitPackedTo12bitUnpackedScanLine, picture, static_cast<int32_t>(paddedRowBytes),
                    src, srcRowBytes, width, height, border);

    if (border == 0 || height <= 0)
    {
        return;
    }
    // Border rows repeat the picture rows of their own Bayer phase. A picture of one row has no second row
    // of the other phase: it stands in for both rather than reading outside the picture.
    const size_t copyBytes = (2 * static_cast<size_t>(border) + static_cast<size_t>(std::max(width, 0))) * 2;
    // For height 4 and border 2, the rows above repeat rows 0 and 1 and those below repeat rows 2
    // and 3. The copied rows already hold their side borders, so the corners are filled too.
    const int lastRow = height - 1;
    const uint8_t* firstRows[2] = {picture, picture + std::min(1, lastRow) * paddedRowBytes};
    const uint8_t* lastRows[2] = {picture + std::max(lastRow - 1, 0) * paddedRowBytes,
                                  picture + lastRow * paddedRowBytes};
    uint8_t* below = picture + static_cast<intptr_t>(height) * paddedRowBytes;
    for (int row = 0; row < border; ++row)
    {
        std::memcpy(top + row * paddedRowBytes, firstRows[row % 2], copyBytes);
        std::memcpy(below + row * paddedRowBytes, lastRows[row % 2], copyBytes);
    }
}

void Convert12bitPackedTo12bitUnpackedScanLine(void* dst, const void* src, int32_t width, int32_t border)
{
    if (width <= 0 || border < 0)
    {
        return;
    }
    uint16_t* row = static_cast<uint16_t*>(dst) + border;
    const uint8_t* in = static_cast<const uint8_t*>(src);
    const int32_t groups = width / kSamplesPerGroup;
    for (int32_t group = 0; group < groups; ++group)
    {
        const VLK4PackedGroup samples = ReadPackedGroup(in + static_cast<size_t>(group) * kBytesPerGroup);
        std::memcpy(row + static_cast<size_t>(group) * kSamplesPerGroup, samples.samples,
                    sizeof(samples.samples));
    }
    if (border < 2)
    {
        return;
    }
    // Samples are copied in pairs because the two colours of a Bayer row alternate. For width 4096
    // the first pass writes samples 4096 and 4097 from 4094 and 4095, and samples -2 and -1 from 0
    // and 1.
    for (int32_t copy = 0; copy < border / 2; ++copy)
    {
        row[width + 2 * copy] = row[width - 2];
        row[width + 2 * copy + 1] = row[width - 1];
        row[-2 * (copy + 1)] = row[0];
        row[-2 * (copy + 1) + 1] = row[1];
    }
}

void SwapBeToLeFillOrder(VLK4PixelFormat format, uint16_t* dst, const void* src, int rowBytes, int width,
                         int height, int border)
{
    EKVTimer timer;
    timer.Start();
    if (format == VLK4_PixelFormat_Bayer12_PACK_HS)
    {
        // Both packings take 12 bits a sample, so one row size serves source and destination.
        SSE_Frame(SwapBeToLeFillOrder12bitScanLine, dst, rowBytes, src, rowBytes, width, height);
    }
    else
    {
        printf("SwapBeToLeFillOrder invalid pixel format: %d\n", static_cast<int>(format));
    }
    printf("SSE SwapBeToLeFillOrder time: %d\n", static_cast<int>(timer.ElapsedTime()));
}

void SwapBeToLeFillOrder12bitScanLine(void* dst, const void* src, int32_t width)
{
    // Only whole groups: a last partial group would read and write past the end of the row.
    uint8_t* out = static_cast<uint8_t*>(dst);
    const uint8_t* in = static_cast<const uint8_t*>(src);
    const int32_t groups = width / kSamplesPerGroup;
    for (int32_t group = 0; group < groups; ++group)
    {
        // The whole group is held in samples before its bytes are written, so a row can be
        // converted onto itself.
        const VLK4PackedGroup samples = ReadPackedGroup(in + static_cast<size_t>(group) * kBytesPerGroup);
        uint8_t* bytes = out + static_cast<size_t>(group) * kBytesPerGroup;
        for (int32_t pair = 0; pair < kSamplesPerGroup / 2; ++pair)
        {
            WriteFillOrderPair(bytes + 3 * pair, samples.samples[2 * pair], samples.samples[2 * pair + 1]);
        }
    }
}

void TestBigEndianFillOrder()
{
    // The samples are 0x123, 0x456, 0x789, 0xABC, 0xDEF, 0x135, 0x246 and 0x9AB; 0x789 and 0x135
    // are the two split across words, so a mistake in joining them shows up here.
    static constexpr uint8_t kPacked[kBytesPerGroup] = {0x23, 0x61, 0x45, 0x89, 0xC7, 0xAB,
                                                        0xEF, 0x5D, 0x13, 0x46, 0xB2, 0x9A};
    static constexpr uint8_t kFillOrder[kBytesPerGroup] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC,
                                                           0xDE, 0xF1, 0x35, 0x24, 0x69, 0xAB};
    uint8_t converted[kBytesPerGroup] = {};
    SwapBeToLeFillOrder12bitScanLine(converted, kPacked, kSamplesPerGroup);
    const int success = std::memcmp(converted, kFillOrder, sizeof(converted)) == 0 ? 1 : 0;
    printf("success =%d\n", success);
}
