#pragma once

#include "tests/ekvstuff/EKVTestTool.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A DNG file read back by dcraw, as a check that does not go through the writer's own reading of it.
namespace DcrawRaw
{
// What "dcraw -i -v" says of the file in the folder: its "Name: value" lines.
inline std::string Identify(const std::string& folder, const std::string& file)
{
    const EKVTestTool::Result identify = EKVTestTool::Run({"dcraw", "-i", "-v", file}, folder);
    EXPECT_TRUE(identify.started) << identify.problem;
    EXPECT_EQ(identify.exitCode, 0) << identify.err;
    return identify.out;
}

// The file decoded totally raw, 16 bits a sample ("dcraw -D -4"): a big-endian PGM, or a PPM where the
// image has three colour planes.
inline std::string Decode(const std::string& folder, const std::string& file)
{
    const EKVTestTool::Result decode = EKVTestTool::Run({"dcraw", "-D", "-4", "-c", file}, folder);
    EXPECT_TRUE(decode.started) << decode.problem;
    EXPECT_EQ(decode.exitCode, 0) << decode.err;
    return decode.out;
}

// The decoded samples, row by row with the planes of a pixel together; none when the image is not
// width x height with that many planes.
inline std::vector<uint16_t> Samples(const std::string& pnm, uint32_t width, uint32_t height, uint32_t planes)
{
    const std::string header = std::string(planes == 3 ? "P6" : "P5") + "\n" + std::to_string(width) + " " +
                               std::to_string(height) + "\n65535\n";
    const size_t count = size_t{width} * height * planes;
    if (pnm.size() != header.size() + count * 2 || pnm.compare(0, header.size(), header) != 0)
    {
        return {};
    }
    std::vector<uint16_t> samples(count);
    for (size_t i = 0; i < count; ++i)
    {
        const size_t at = header.size() + i * 2;
        samples[i] =
            static_cast<uint16_t>(static_cast<uint8_t>(pnm[at]) << 8 | static_cast<uint8_t>(pnm[at + 1]));
    }
    return samples;
}

// The decoded samples that are not the expected ones (of pixel x, y and plane); all of them when the image
// is not width x height with that many planes.
inline size_t Mismatches(const std::string& pnm, uint32_t width, uint32_t height, uint32_t planes,
                         const std::function<uint16_t(uint32_t x, uint32_t y, uint32_t plane)>& expected)
{
    const std::vector<uint16_t> samples = Samples(pnm, width, height, planes);
    if (samples.empty())
    {
        return size_t{width} * height * planes;
    }
    size_t mismatches = 0;
    size_t i = 0;
    for (uint32_t y = 0; y < height; ++y)
    {
        for (uint32_t x = 0; x < width; ++x)
        {
            for (uint32_t plane = 0; plane < planes; ++plane)
            {
                mismatches += samples[i++] != expected(x, y, plane) ? 1 : 0;
            }
        }
    }
    return mismatches;
}
} // namespace DcrawRaw
