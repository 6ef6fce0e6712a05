#pragma once

#include <cstdint>

// The look of the application: a style plus the style sheet that goes with it.
enum EkvStyleLook : int32_t
{
    EkvStyleLook_Grey = 1,
    EkvStyleLook_Dark = 2,
    EkvStyleLook_Slate = 3
};
