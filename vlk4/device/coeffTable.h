#pragma once

// Which of a scaler's two coefficient tables a write goes to.
enum coeffTable : unsigned
{
    coeffTable_Vertical = 0,
    coeffTable_Horizontal = 1,
};
