#pragma once

// The colour bars that both simulated cameras put in their test pictures.

enum SimColour
{
    SimColour_Red,
    SimColour_Green,
    SimColour_Blue
};

// Red, green and blue of the colour bars, left to right: white, yellow, cyan, green, magenta, red, blue,
// black.
inline constexpr bool cSimColourBars[8][3] = {
    {true, true, true},  {true, true, false},  {false, true, true},  {false, true, false},
    {true, false, true}, {true, false, false}, {false, false, true}, {false, false, false},
};
