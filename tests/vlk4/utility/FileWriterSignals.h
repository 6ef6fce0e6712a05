#pragma once

#include "vlk4/utility/VLK4FileWriterRaw.h"

#include <QString>

#include <string>
#include <utility>
#include <vector>

// Collects what a clip file writer emits; the writer and the collector live on the test's thread, so every
// signal arrives at once.
struct FileWriterSignals
{
    std::vector<std::pair<int, std::string>> oops;
    std::vector<std::string> timeCodes;
    std::vector<std::string> durations;

    explicit FileWriterSignals(VLK4FileWriterRaw& writer)
    {
        QObject::connect(&writer, &VLK4FileWriterRaw::oops,
                         [this](int code, QString text) { oops.emplace_back(code, text.toStdString()); });
        QObject::connect(&writer, &VLK4FileWriterRaw::currentTimeCode,
                         [this](QString text) { timeCodes.push_back(text.toStdString()); });
        QObject::connect(&writer, &VLK4FileWriterRaw::recordDuration,
                         [this](QString text) { durations.push_back(text.toStdString()); });
    }

    size_t Count(int code) const
    {
        size_t n = 0;
        for (const auto& report : oops)
        {
            n += report.first == code ? 1 : 0;
        }
        return n;
    }
};
