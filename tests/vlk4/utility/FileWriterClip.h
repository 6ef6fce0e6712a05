#pragma once

#include "tests/ekvstuff/EKVTestDirectory.h"
#include "tests/ekvstuff/EKVTestFile.h"
#include "tests/ekvstuff/FileSizeLimit.h"
#include "tests/vlk4/utility/FileWriterSignals.h"
#include "tests/vlk4/utility/RawFrameSlot.h"
#include "vlk4/common/VLK4VideoFormat.h"
#include "vlk4/utility/EKVRAWDataBuffer.h"
#include "vlk4/utility/VLK4MetaDataRaw.h"

#include <QString>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <sys/resource.h>

// One clip of a frame writer as the recording engine drives it: the writer on a folder of its own, what it
// emits, one slot, and the frame number the writer expects next; the clip starts at "01:02:03:04".
template <typename Writer> class FileWriterClip
{
public:
    // The clip's files are numbered, eight digits, with the extension given.
    FileWriterClip(bool writeAudio, const char* extension)
        : writer(writeAudio, RawFrameSlot::kChannels), emitted(writer),
          folder(QString::fromStdString(directory.Path())), slot(std::make_unique<EKVRAWDataBuffer>()),
          mExtension(extension)
    {
    }
    virtual ~FileWriterClip() = default;

    FileWriterClip(const FileWriterClip&) = delete;
    FileWriterClip& operator=(const FileWriterClip&) = delete;

    // Writes the slot as the frame of that device number, as the engine does for the clip's kind.
    virtual QString Write(uint32_t frameNumber) = 0;

    // The frame written while files may grow no larger than the limit is reported as a write failure that
    // names its file (the clip's first), is removed and is not counted.
    void ExpectCutFrameRefused(uint32_t frameNumber, rlim_t limit)
    {
        {
            FileSizeLimit hold(limit);
            Write(frameNumber);
        }
        ASSERT_EQ(emitted.oops.size(), 1u);
        EXPECT_EQ(emitted.oops[0].first, VLK4FileWriterRaw::kOopsWriteFailure);
        EXPECT_NE(emitted.oops[0].second.find(Name(1)), std::string::npos) << emitted.oops[0].second;
        EXPECT_FALSE(EKVTestFile::Exists(File(1))) << "no cut frame is left behind";
        EXPECT_EQ(writer.GetNumFramesWritten(), 0u);
    }

    // Sets the writer up for the clip, as the engine does once the first slot is filled.
    void Begin(VLK4VideoFormat format)
    {
        writer.SetupVideo();
        writer.SetupAudio(format, folder, "01:02:03:04");
    }

    // Writes the slot as the frame of that device number, its metadata read by the reader given.
    QString WriteWith(uint32_t frameNumber, VLK4MetaDataRaw* metadata)
    {
        slot->frameNumber = frameNumber;
        QString start("01:02:03:04");
        return writer.WriteBuffer(slot.get(), metadata, start, folder, expected);
    }

    // The name of the clip's file at that position, and its path.
    std::string Name(uint32_t position) const
    {
        char name[32];
        std::snprintf(name, sizeof(name), "%08u.%s", position, mExtension);
        return name;
    }
    std::string File(uint32_t position) const { return directory.File(Name(position)); }

    EKVTestDirectory directory;
    Writer writer;
    FileWriterSignals emitted;
    QString folder;
    std::unique_ptr<EKVRAWDataBuffer> slot;
    uint32_t expected = 1;

private:
    const char* mExtension;
};
