/*
 * Turns one line of text into device configurations. Parse splits it at commas and hands each
 * piece to ParseEntry, which splits again at colons, looks the board up by name and applies the
 * options in turn. A problem comes back as text, and an empty string means success; Parse then
 * drops that entry alone and goes on with the next. The order of the entries is kept, and the same
 * board may appear more than once.
 */
#include "platform/sim/SimDeviceList.h"

#include "platform/sim/SimDeviceModel.h"
#include "platform/sim/SimFrameSource.h"

#include <cstdio>
#include <cstdlib>
#include <set>

namespace
{
struct Rate
{
    const char* text;
    uint32_t numerator;
    uint32_t denominator;
};

// Rates are matched as text, not as numbers, so "24.0" is refused although "24" is known.
constexpr Rate kRates[] = {
    {"23.98", 24000, 1001}, {"24", 24, 1}, {"25", 25, 1}, {"29.97", 30000, 1001}, {"30", 30, 1},
};

std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
    {
        return std::string();
    }
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Empty parts are kept, and even an empty text gives one part: "a,,b" yields "a", "" and "b".
// ParseEntry relies on this when it reads the first field unasked.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;)
    {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
        {
            return parts;
        }
        start = end + 1;
    }
}

// A non-negative decimal number of seconds, digits with at most one point.
bool ParseSeconds(const std::string& text, double& seconds)
{
    // Checked before strtod, which would also accept signs, exponents and leading blanks. "5." and
    // ".5" pass.
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos ||
        text.find('.') != text.rfind('.') || text == ".")
    {
        return false;
    }
    seconds = std::strtod(text.c_str(), nullptr);
    return true;
}
} // namespace

// On an error config may already hold the model and the earlier options, so the caller must
// discard it.
std::string SimDeviceList::ParseEntry(const std::string& entry, SimDeviceConfig& config)
{
    const std::vector<std::string> fields = Split(entry, ':');
    const std::string name = Trim(fields[0]);
    if (name.empty())
    {
        return "no device name";
    }
    config.model = SimFindDeviceModel(name.c_str());
    if (config.model == nullptr)
    {
        return "unknown device \"" + name + "\"";
    }

    std::set<std::string> seen;
    for (size_t i = 1; i < fields.size(); i++)
    {
        const std::string option = Trim(fields[i]);
        const size_t equals = option.find('=');
        if (equals == std::string::npos)
        {
            return "option \"" + option + "\" is not key=value";
        }
        // Only the option as a whole was trimmed: "rate = 24" has the key "rate " with its blank,
        // and is refused as unknown.
        const std::string key = option.substr(0, equals);
        const std::string value = option.substr(equals + 1);
        if (!seen.insert(key).second)
        {
            return "option \"" + key + "\" given twice";
        }
        if (key == "rate")
        {
            bool known = false;
            for (const Rate& rate : kRates)
            {
                if (value == rate.text)
                {
                    config.rateNumerator = rate.numerator;
                    config.rateDenominator = rate.denominator;
                    known = true;
                }
            }
            if (!known)
            {
                return "rate \"" + value + "\" is not one of 23.98, 24, 25, 29.97, 30";
            }
        }
        else if (key == "record")
        {
            const size_t dash = value.find('-');
            double start = 0;
            double stop = 0;
            // The first dash divides the two times, so "2-5.5" gives 2 and 5.5, and a second dash
            // fails in ParseSeconds. Equal times are accepted.
            if (dash == std::string::npos || !ParseSeconds(value.substr(0, dash), start) ||
                !ParseSeconds(value.substr(dash + 1), stop) || stop < start)
            {
                return "record \"" + value + "\" is not START-STOP in seconds";
            }
            config.hasRecord = true;
            config.recordStart = start;
            config.recordStop = stop;
        }
        else if (key == "clip")
        {
            if (value.empty())
            {
                return "clip name is empty";
            }
            if (value.size() > SimFrameSource::cMaxClipName)
            {
                return "clip name is longer than " + std::to_string(SimFrameSource::cMaxClipName) + " bytes";
            }
            config.clip = value;
        }
        else
        {
            return "unknown option \"" + key + "\"";
        }
    }
    return std::string();
}

std::vector<SimDeviceConfig> SimDeviceList::Parse(const std::string& text, std::vector<std::string>* errors)
{
    std::vector<SimDeviceConfig> devices;
    // Blank text must leave here, since Split would make one empty entry of it and that would be
    // reported as malformed.
    if (Trim(text).empty())
    {
        return devices;
    }
    for (const std::string& entry : Split(text, ','))
    {
        // A fresh configuration for each entry, so that no option carries over from the one
        // before.
        SimDeviceConfig config;
        const std::string problem = ParseEntry(entry, config);
        if (!problem.empty())
        {
            std::fprintf(stderr, "%s: left out malformed entry \"%s\": %s\n", cVariable, entry.c_str(),
                         problem.c_str());
            if (errors != nullptr)
            {
                errors->push_back(problem);
            }
            continue;
        }
        devices.push_back(config);
    }
    return devices;
}

std::vector<SimDeviceConfig> SimDeviceList::FromEnvironment()
{
    const char* text = std::getenv(cVariable);
    // A variable that is set but empty is passed on as it is; only an unset one gets the default.
    return Parse(text != nullptr ? text : cDefault);
}
