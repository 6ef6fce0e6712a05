#pragma once

// The devices of EKV_SIM_DEVICES: a comma-separated list of device names (Pemto, ZefraQuad,
// TrivakUltra), each optionally followed by options ":key=value" (rate=23.98|24|25|29.97|30,
// record=START-STOP in seconds, clip=NAME of at most 32 bytes). Unset means one Pemto; empty means none. A
// malformed entry is reported on the standard error stream and left out.

#include "platform/sim/SimDeviceConfig.h"

#include <string>
#include <vector>

class SimDeviceList
{
public:
    static constexpr const char* cVariable = "EKV_SIM_DEVICES";
    static constexpr const char* cDefault = "Pemto";

    // The devices of the text; each malformed entry is reported and appended to errors (when given).
    static std::vector<SimDeviceConfig> Parse(const std::string& text,
                                              std::vector<std::string>* errors = nullptr);
    // The devices of the environment.
    static std::vector<SimDeviceConfig> FromEnvironment();

private:
    // Empty when the entry is good, else why not.
    static std::string ParseEntry(const std::string& entry, SimDeviceConfig& config);
};
