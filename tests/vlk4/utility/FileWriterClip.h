#pragma once

#include "tests/ekvstuff/EKVTestDirectory.h"
#include "tests/vlk4/utility/FileWriterSignals.h"
#include "tests/vlk4/utility/RawFrameSlot.h"
#include "vlk4/common/VLK4VideoFormat.h"
#include "vlk4/utility/EKVRAWDataBuffer.h"
#include "vlk4/utility/VLK4MetaDataRaw.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

// One clip of a frame writer as the recording engine drives it: the writer on a folder of its own, what it
// emits, one slot, and the frame number the writer expects next. The clip starting "01:02:03:04".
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

    std::string File(uint32_t position) const
    {
        char name[32];
        std::snprintf(name, sizeof(name), "%08u.%s", position, mExtension);
        return directory.File(name);
    }

    EKVTestDirectory directory;
    Writer writer;
    FileWriterSignals emitted;
    QString folder;
    std::unique_ptr<EKVRAWDataBuffer> slot;
    uint32_t expected = 1;

private:
    const char* mExtension;
};
