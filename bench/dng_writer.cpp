// DNG frame files written per second, next to a plain sequential write of the same bytes to the same disk.
// Files go to $TMPDIR (else /tmp); each iteration writes its file anew under the same name, as a clip
// writes a new file per frame. DngAgainstSequentialWrite times the three in turn in one run; its ratio
// counters are the plain write's time over the clip writer's frame (frame_ratio) and over the DNG file alone
// (dng_ratio).

#include "vlk4/common/VLK4PixelFormat.h"
#include "vlk4/utility/DavuMetaData.h"
#include "vlk4/utility/EKVRAWDataBuffer.h"
#include "vlk4/utility/VLK4FileWriterDng.h"
#include "vlk4/utility/dng_image_writer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

constexpr uint32_t kWidth = 4096;
constexpr uint32_t kHeight = 2160;
constexpr uint32_t kRowBytes = kWidth * 12 / 8;
constexpr uint64_t kFrameBytes = uint64_t{kRowBytes} * kHeight;

std::string BenchDirectory()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/ekvbench-XXXXXX";
    return ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

// A camera slot holding one packed 12-bit frame and its time code block.
struct CameraFrame
{
    CameraFrame()
    {
        slot.videoBuffer.AllocateBuffer(kFrameBytes);
        uint32_t seed = 0x2545F491u;
        uint8_t* video = static_cast<uint8_t*>(slot.videoBuffer.GetBuffer());
        for (uint64_t i = 0; i < kFrameBytes; ++i)
        {
            seed = seed * 1664525u + 1013904223u;
            video[i] = static_cast<uint8_t>(seed >> 24);
        }
        slot.videoBuffer.SetDataSize(kFrameBytes);
        slot.pixelFormat = VLK4_PixelFormat_Bayer12_PACK_HS;
        slot.width = kWidth;
        slot.height = kHeight;
        slot.rowBytes = kRowBytes;
        slot.ancBuffer.AllocateBuffer(8);
        const uint32_t block[2] = {0x01020304, 0};
        std::memcpy(slot.ancBuffer.GetBuffer(), block, sizeof(block));
        slot.ancBuffer.SetDataSize(sizeof(block));
        reader.initMetaData(static_cast<const unsigned char*>(slot.ancBuffer.GetBuffer()), 8);
    }

    EKVRAWDataBuffer slot;
    DavuMetaData reader;
};

// The same bytes in one sequential write, to a file created anew.
bool PlainWrite(const std::string& path, const void* bytes, uint64_t size)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
    {
        return false;
    }
    const uint8_t* at = static_cast<const uint8_t*>(bytes);
    uint64_t left = size;
    while (left > 0)
    {
        const ssize_t written = ::write(fd, at, left);
        if (written <= 0)
        {
            ::close(fd);
            return false;
        }
        at += written;
        left -= static_cast<uint64_t>(written);
    }
    return ::close(fd) == 0;
}

// What a whole DNG file of the frame takes on disk.
uint64_t DngFileBytes(const std::string& directory, const void* strip)
{
    dng_image_writer writer;
    const std::string path = directory + "/size.dng";
    writer.WritePemtoDng(path.c_str(), strip, kFrameBytes, nullptr, 12, kWidth, kHeight, 0, 0, "01:02:03:04",
                         24000, 1001);
    std::error_code error;
    const uint64_t size = std::filesystem::file_size(path, error);
    std::filesystem::remove(path, error);
    return error ? kFrameBytes : size;
}

// The clip writer's whole frame: the fill-order conversion and the DNG file.
void DngFrameWriter(benchmark::State& state)
{
    const std::string directory = BenchDirectory();
    CameraFrame frame;
    VLK4FileWriterDng writer(false, 16);
    QString folder = QString::fromStdString(directory);
    writer.SetupAudio(VLK4_VideoFormat_4096x2160p_2398_Quad, folder, "01:02:03:04");
    QString start("01:02:03:04");
    uint32_t expected = 1;
    for (auto _ : state)
    {
        frame.slot.frameNumber = expected;
        writer.SetNumFramesWritten(0);
        benchmark::DoNotOptimize(writer.WriteBuffer(&frame.slot, &frame.reader, start, folder, expected));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFrameBytes));
    state.SetItemsProcessed(state.iterations());
    std::filesystem::remove_all(directory);
}

// The DNG file alone, from an already converted strip.
void WritePemtoDng(benchmark::State& state)
{
    const std::string directory = BenchDirectory();
    const std::string path = directory + "/00000001.dng";
    CameraFrame frame;
    dng_image_writer writer;
    for (auto _ : state)
    {
        if (writer.WritePemtoDng(path.c_str(), frame.slot.videoBuffer.GetBuffer(), kFrameBytes, nullptr, 12,
                                 kWidth, kHeight, 0, 0, "01:02:03:04", 24000, 1001) != 2)
        {
            state.SkipWithError(writer.GetLastError().c_str());
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFrameBytes));
    state.SetItemsProcessed(state.iterations());
    std::filesystem::remove_all(directory);
}

// As many bytes as a DNG file of the frame, written plainly.
void SequentialWrite(benchmark::State& state)
{
    const std::string directory = BenchDirectory();
    const std::string path = directory + "/00000001.raw";
    CameraFrame frame;
    const uint64_t bytes = DngFileBytes(directory, frame.slot.videoBuffer.GetBuffer());
    std::vector<uint8_t> file(bytes, 0);
    std::memcpy(file.data() + (bytes - kFrameBytes), frame.slot.videoBuffer.GetBuffer(), kFrameBytes);
    for (auto _ : state)
    {
        if (!PlainWrite(path, file.data(), bytes))
        {
            state.SkipWithError("cannot write");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFrameBytes));
    state.SetItemsProcessed(state.iterations());
    std::filesystem::remove_all(directory);
}

// All three in turn in every iteration, each timed on its own: the rates of the clip writer's frame
// (conversion and file), of the DNG file alone and of the plain write, and their ratios, in one run.
void DngAgainstSequentialWrite(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const std::string directory = BenchDirectory();
    const std::string dngPath = directory + "/file.dng";
    const std::string plainPath = directory + "/file.raw";
    CameraFrame frame;
    const uint64_t bytes = DngFileBytes(directory, frame.slot.videoBuffer.GetBuffer());
    std::vector<uint8_t> file(bytes, 0);
    std::memcpy(file.data() + (bytes - kFrameBytes), frame.slot.videoBuffer.GetBuffer(), kFrameBytes);
    dng_image_writer writer;
    VLK4FileWriterDng clipWriter(false, 16);
    QString folder = QString::fromStdString(directory);
    clipWriter.SetupAudio(VLK4_VideoFormat_4096x2160p_2398_Quad, folder, "01:02:03:04");
    QString start("01:02:03:04");
    uint32_t expected = 1;
    Clock::duration frameTime{};
    Clock::duration dngTime{};
    Clock::duration plainTime{};
    for (auto _ : state)
    {
        frame.slot.frameNumber = expected;
        clipWriter.SetNumFramesWritten(0);
        const Clock::time_point t0 = Clock::now();
        clipWriter.WriteBuffer(&frame.slot, &frame.reader, start, folder, expected);
        const Clock::time_point t1 = Clock::now();
        const bool dng =
            writer.WritePemtoDng(dngPath.c_str(), frame.slot.videoBuffer.GetBuffer(), kFrameBytes, nullptr,
                                 12, kWidth, kHeight, 0, 0, "01:02:03:04", 24000, 1001) == 2;
        const Clock::time_point t2 = Clock::now();
        const bool plain = PlainWrite(plainPath, file.data(), bytes);
        const Clock::time_point t3 = Clock::now();
        if (clipWriter.GetNumFramesWritten() != 1 || !dng || !plain)
        {
            state.SkipWithError("cannot write");
            break;
        }
        frameTime += t1 - t0;
        dngTime += t2 - t1;
        plainTime += t3 - t2;
    }
    const double frameSeconds = std::chrono::duration<double>(frameTime).count();
    const double dngSeconds = std::chrono::duration<double>(dngTime).count();
    const double plainSeconds = std::chrono::duration<double>(plainTime).count();
    const double iterations = static_cast<double>(state.iterations());
    if (frameSeconds > 0 && dngSeconds > 0 && plainSeconds > 0)
    {
        state.counters["frames_per_s"] = iterations / frameSeconds;
        state.counters["dng_files_per_s"] = iterations / dngSeconds;
        state.counters["plain_files_per_s"] = iterations / plainSeconds;
        state.counters["frame_ratio"] = plainSeconds / frameSeconds;
        state.counters["dng_ratio"] = plainSeconds / dngSeconds;
    }
    std::filesystem::remove_all(directory);
}

} // namespace

BENCHMARK(DngFrameWriter)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(WritePemtoDng)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SequentialWrite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DngAgainstSequentialWrite)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
