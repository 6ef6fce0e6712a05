#pragma once

// Which colour the first two samples of a Bayer quad's first line carry.
enum VLK4BayerColorPhase
{
    VLK4_BayerColorPhase_RedGreen = 1,
    VLK4_BayerColorPhase_GreenRed = 2,
    VLK4_BayerColorPhase_BlueGreen = 3,
    VLK4_BayerColorPhase_GreenBlue = 4,
};
