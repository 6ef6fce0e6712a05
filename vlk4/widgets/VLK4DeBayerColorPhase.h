#pragma once

// The colours of the first two pixels of a RAW picture's first line.
enum VLK4DeBayerColorPhase
{
    VLK4_DeBayerColorPhase_RedGreen = 1,
    VLK4_DeBayerColorPhase_GreenRed = 2,
    VLK4_DeBayerColorPhase_BlueGreen = 3,
    VLK4_DeBayerColorPhase_GreenBlue = 4,
};
