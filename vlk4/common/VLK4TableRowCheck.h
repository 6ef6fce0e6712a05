#pragma once

#include <cstdint>

// The second half of the test every static information table makes before it answers. The caller first
// refuses, quietly, a value outside its table's range; a value inside the range must then meet a row
// that carries it as its id. A row that carries another id means the table itself is broken, which is
// worth one report in the debug log (group 1, severity 4) for each refusal.
class VLK4TableRowCheck
{
public:
    virtual ~VLK4TableRowCheck() = default;

    // True when the row id equals the value. Otherwise reports "<what> <value>" against the caller's
    // file and line and returns false.
    static bool RowMatches(uint32_t value, int64_t rowId, const char* file, int32_t line, const char* what);
};
