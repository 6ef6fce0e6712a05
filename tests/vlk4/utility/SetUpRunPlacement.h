#pragma once

#include "vlk4/common/VLK4FrameBufferConfiguration.h"
#include "vlk4/widgets/VLK4AudioBufferWidget.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

// Where a board's set-up runs place their buffers in card memory. A set-up is run on every input change:
// each run gives back what the last one took before it takes its own, so it keeps its place; a hundred
// runs would otherwise need several times the board's card memory.
namespace SetUpRunPlacement
{
// Where a channel's buffers start in card memory.
template <class Channel> unsigned BufferStart(Channel* channel)
{
    VLK4FrameBufferConfiguration buffer;
    unsigned address = 1;
    channel->GetFrameBufferConfiguration(&buffer);
    buffer.GetFrameBufferBaseAddress(address);
    return address;
}

// Where the audio buffer's capture and playback rings start.
inline std::vector<unsigned> RingStarts(VLK4AudioBufferWidget* audio)
{
    unsigned capture = 1;
    unsigned playback = 1;
    audio->GetCaptureBufferAddress(capture);
    audio->GetPlaybackBufferAddress(playback);
    return {capture, playback};
}

// One set-up, and where it places what it takes.
struct Row
{
    const char* name;
    std::function<EKVStatus()> run;
    std::function<std::vector<unsigned>()> placed;
};

// Runs each set-up a hundred times: every run succeeds and places its buffers where the first did.
inline void ExpectEveryRunInThePlaceOfTheFirst(const std::vector<Row>& rows)
{
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(2, row.run());
        const std::vector<unsigned> first = row.placed();
        for (unsigned run = 2; run <= 100; run++)
        {
            ASSERT_EQ(2, row.run()) << "run " << run;
            ASSERT_EQ(first, row.placed()) << "run " << run;
        }
    }
}
} // namespace SetUpRunPlacement
