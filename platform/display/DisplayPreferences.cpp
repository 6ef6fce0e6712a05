/*
 * Keeps float preferences in one in-memory map shared by the whole process, so values last no
 * longer than the process does. Each operation reaches the map through Store() and holds its mutex
 * from lookup to result.
 */
#include "platform/display/DisplayPreferences.h"

#include <map>
#include <mutex>
#include <utility>

namespace
{
using PreferenceKey = std::pair<std::string, std::string>; // application domain, key

struct PreferenceStore
{
    std::mutex lock;
    std::map<PreferenceKey, float> values;
};

PreferenceStore& Store()
{
    static PreferenceStore store;
    return store;
}
} // namespace

uint32_t DisplayPreferences::MainDisplayID()
{
    return kMainDisplayID;
}

std::optional<float> DisplayPreferences::CopyFloatValue(const std::string& key,
                                                        const std::string& applicationID)
{
    PreferenceStore& store = Store();
    std::lock_guard<std::mutex> guard(store.lock);
    // The pair is domain first, the reverse of the parameter order. Reading, storing and removing
    // must all build it this way, or a stored value would not be found again.
    auto found = store.values.find(PreferenceKey(applicationID, key));
    if (found == store.values.end())
    {
        return std::nullopt;
    }
    return found->second;
}

void DisplayPreferences::SetFloatValue(const std::string& key, const std::string& applicationID, float value)
{
    PreferenceStore& store = Store();
    std::lock_guard<std::mutex> guard(store.lock);
    store.values[PreferenceKey(applicationID, key)] = value;
}

void DisplayPreferences::RemoveValue(const std::string& key, const std::string& applicationID)
{
    PreferenceStore& store = Store();
    std::lock_guard<std::mutex> guard(store.lock);
    store.values.erase(PreferenceKey(applicationID, key));
}
