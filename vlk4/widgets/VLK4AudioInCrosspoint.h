#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/widgets/VLK4AudioEnums.h"

class VLK4RegisterCache;
class VLK4Widget;

// The crosspoint table that both audio input FPGAs hold: for each destination (processor 1, processor 2,
// the Dolby modules) 16 inputs, each a 6-bit source code in the FPGA's own numbering with a valid bit.
// The main and expansion blocks differ only in which numbering a valid entry of theirs uses.
class VLK4AudioInCrosspoint
{
public:
    static constexpr unsigned cInputs = 16;
    static constexpr unsigned cSourceMask = 0x3F;
    static constexpr unsigned cValidBit = 0x80000000u;
    // The highest code the expansion FPGA names (Dolby module 2, channel 10).
    static constexpr unsigned cLastExpansionCode = 51;

    enum class Numbering
    {
        Main,
        Expansion,
    };

    // The destination's table word for the input; -11 for a destination or input outside the table.
    static EKVStatus Word(VLK4_AudioInProcID proc, unsigned input, unsigned& word);

    // Writes the source (its low 6 bits, so it never reaches the valid bit) with the valid bit; nothing is
    // written for a destination or input outside the table (-11).
    static EKVStatus Set(VLK4RegisterCache* cache, unsigned long base, VLK4_AudioInProcID proc,
                         unsigned input, unsigned source, bool valid);

    // Reads the entry and decodes its code in the numbering of a valid entry of this FPGA (own), or of the
    // other FPGA when the entry is not valid. The channel counts from 0. -2 for an expansion code above 51;
    // outputs are written only after a good read and decode.
    static EKVStatus Get(VLK4RegisterCache* cache, unsigned long base, Numbering own, VLK4_AudioInProcID proc,
                         unsigned input, VLK4_AudioInSourceID& id, unsigned& channel, bool& valid);

    // The 48 table registers of the block's register index, each with its source field (the codes named
    // in the FPGA's own numbering) and its valid field, for a block whose feature exists.
    static void AddTableIndex(VLK4Widget& block, Numbering own);
};
