/*
 * Checks a table row's id against the value looked up and logs a mismatch.
 */
#include "vlk4/common/VLK4TableRowCheck.h"

#include "ekvstuff/system/EKVDebug.h"

namespace
{

constexpr int32_t cReportGroup = 1;
constexpr int32_t cSeverityWarning = 4;

} // namespace

bool VLK4TableRowCheck::RowMatches(uint32_t value, int64_t rowId, const char* file, int32_t line,
                                   const char* what)
{
    // Compared in 64 bits, so a row id of -1 does not match 0xFFFFFFFF.
    if (rowId == static_cast<int64_t>(value))
    {
        return true;
    }
    EKVDebug::Report(cReportGroup, cSeverityWarning, file, line, "%s %d", what != nullptr ? what : "",
                     static_cast<int32_t>(value));
    return false;
}
