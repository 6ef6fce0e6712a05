#pragma once

#include <QColor>

#include <array>

// One colour of a look: the name that stands for it in the look's style sheet, and its value before
// gamma correction.
struct EkvStyleColor
{
    const char* name;
    QColor color;
};

// The colours of the dark and slate looks, in the order in which their names are replaced in a sheet.
// A name that is the beginning of a longer name comes after that longer name, so that the longer one
// is replaced whole.
extern const std::array<EkvStyleColor, 94> EkvStyleLookDarkColorTable;
extern const std::array<EkvStyleColor, 108> EkvStyleLookSlateColorTable;
