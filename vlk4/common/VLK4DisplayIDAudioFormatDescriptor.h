#pragma once

// One CEA-861 short audio descriptor. A plain value.
struct VLK4DisplayIDAudioFormatDescriptor
{
    int formatCode = 0; // 1 is linear PCM; 0 when none was found
    unsigned char channels = 0;
    bool rate192 = false;
    bool rate176 = false;
    bool rate96 = false;
    bool rate88 = false;
    bool rate48 = false;
    bool rate44 = false;
    bool rate32 = false;
    // Linear PCM only; false for every other format.
    bool size24 = false;
    bool size20 = false;
    bool size16 = false;
    unsigned char byte3 = 0; // the descriptor's third byte as read
};
