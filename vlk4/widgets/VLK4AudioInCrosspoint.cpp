/*
 * Packs and unpacks crosspoint entries for both input FPGAs and describes the same table to a
 * block's register index. Word places an entry, and Set and Get both go through it, so a bad
 * destination or input is refused before the cache is used. The code in an entry has no meaning
 * alone: the valid bit and the FPGA holding it together decide which numbering applies. The
 * functions keep no state; cache, base and numbering come from the caller.
 */
#include "vlk4/widgets/VLK4AudioInCrosspoint.h"

#include "vlk4/widgets/VLK4RegisterField.h"
#include "vlk4/widgets/VLK4Widget.h"

#include <cstdio>
#include <string>

namespace
{

// Matches cInputs, so the three destination tables lie back to back in words 0-47.
constexpr unsigned cTableStride = 16;

} // namespace

EKVStatus VLK4AudioInCrosspoint::Word(VLK4_AudioInProcID proc, unsigned input, unsigned& word)
{
    if (proc > VLK4_AudioInProc_DolbyModules || input >= cInputs)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    // For example, the Dolby modules (2) with input 5 give 16 x 2 + 5 = word 37.
    word = cTableStride * proc + input;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AudioInCrosspoint::Set(VLK4RegisterCache* cache, unsigned long base, VLK4_AudioInProcID proc,
                                     unsigned input, unsigned source, bool valid)
{
    unsigned word = 0;
    EKVStatus status = Word(proc, input, word);
    if (status < 1)
    {
        return status;
    }
    // Source and valid bit go out in one whole-register write, so no reader sees a new source with
    // an old valid bit. Source 20 marked valid is written as 0x80000014, and as 0x00000014 when
    // not valid; bits 6-30 are written as zero.
    return VLK4WholeRegister(word).Write(cache, base, (source & cSourceMask) | (valid ? cValidBit : 0u));
}

EKVStatus VLK4AudioInCrosspoint::Get(VLK4RegisterCache* cache, unsigned long base, Numbering own,
                                     VLK4_AudioInProcID proc, unsigned input, VLK4_AudioInSourceID& id,
                                     unsigned& channel, bool& valid)
{
    unsigned word = 0;
    EKVStatus status = Word(proc, input, word);
    if (status < 1)
    {
        return status;
    }
    unsigned entry = 0;
    status = VLK4WholeRegister(word).Read(cache, base, entry);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    const unsigned code = entry & cSourceMask;
    const bool entryValid = (entry & cValidBit) != 0;
    // An entry that is not valid here names the other FPGA's source.
    const bool expansionNumbering = (own == Numbering::Expansion) == entryValid;
    // Equality covers all four cases: a valid entry on the expansion FPGA and an invalid one on
    // the main FPGA use expansion numbering, the other two use main numbering.
    if (expansionNumbering)
    {
        // Six bits reach 63, but the names stop at 51. Without this test, code 60 would decode as
        // Dolby module 2 with channel index 18.
        if (code > cLastExpansionCode)
        {
            return EKV_STATUS_FAILED;
        }
        struct Range
        {
            unsigned first;
            VLK4_AudioInSourceID id;
        };
        // Ordered from the highest first code down, because the loop takes the first range that
        // starts at or below the code. Code 45 stops at 42 and gives Dolby module 2, channel index
        // 3. The last range starts at 0, so a match is certain.
        constexpr Range ranges[] = {{42, VLK4_AudioInSource_DolbyModule2},
                                    {32, VLK4_AudioInSource_DolbyModule1},
                                    {24, VLK4_AudioInSource_HDMI},
                                    {16, VLK4_AudioInSource_Analog},
                                    {0, VLK4_AudioInSource_AES}};
        for (const Range& range : ranges)
        {
            if (code >= range.first)
            {
                id = range.id;
                channel = code - range.first;
                break;
            }
        }
    }
    else
    {
        // Main codes come in blocks of 16 in the order of the source ids 0-3, so each 6-bit code
        // decodes: 37 gives fibre 1 (2), channel index 5.
        id = static_cast<VLK4_AudioInSourceID>(code / 16);
        channel = code % 16;
    }
    valid = entryValid;
    return EKV_STATUS_SUCCESS;
}

void VLK4AudioInCrosspoint::AddTableIndex(VLK4Widget& block, Numbering own)
{
    char label[64];
    char name[64];
    for (unsigned proc = 0; proc <= VLK4_AudioInProc_DolbyModules; ++proc)
    {
        for (unsigned input = 0; input < cInputs; ++input)
        {
            if (proc < VLK4_AudioInProc_DolbyModules)
            {
                std::snprintf(label, sizeof label, "Proc %u, in%u", proc + 1, input + 1);
            }
            else
            {
                std::snprintf(label, sizeof label, "Dolby Modules, in%u", input + 1);
            }
            const std::string registerName = std::string("Bus Assignment, ") + label;
            const long count = block.AddRegister(registerName.c_str(), "", cTableStride * proc + input, 1,
                                                 false, false, true, false);
            // AddRegister's result less one serves as the new register's index for its fields and
            // names.
            const unsigned long reg = static_cast<unsigned long>(count - 1);
            const std::string fieldName = std::string(label) + " Bus Src";
            block.AddField(reg, fieldName.c_str(), "", 0, 6, VLK4_FieldType_Unsigned,
                           VLK4_FieldDisplayPreference_Hexadecimal, 0);
            if (own == Numbering::Expansion)
            {
                struct Group
                {
                    const char* format;
                    unsigned channels;
                };
                // The running code must follow the ranges Get decodes: AES 0-15, analog 16-23,
                // HDMI 24-31, then the two Dolby modules at 32-41 and 42-51. A changed channel
                // count here would shift the names after it.
                constexpr Group groups[] = {{"AES Ch%u", 16}, {"Analog Ch%u", 8}, {"HDMI Ch%u", 8}};
                int code = 0;
                for (const Group& group : groups)
                {
                    for (unsigned channel = 1; channel <= group.channels; ++channel)
                    {
                        std::snprintf(name, sizeof name, group.format, channel);
                        block.AddEnum(reg, 0, name, "", code++);
                    }
                }
                for (unsigned module = 1; module <= 2; ++module)
                {
                    for (unsigned channel = 1; channel <= 10; ++channel)
                    {
                        std::snprintf(name, sizeof name, "Dolby Module%u Ch%u", module, channel);
                        block.AddEnum(reg, 0, name, "", code++);
                    }
                }
            }
            else
            {
                int code = 0;
                // Two formats, two links and 16 channels give 64 names, which fill the 6-bit field
                // exactly.
                for (const char* format : {"SDI%u Ch%u", "Fiber%u Ch%u"})
                {
                    for (unsigned link = 1; link <= 2; ++link)
                    {
                        for (unsigned channel = 1; channel <= 16; ++channel)
                        {
                            std::snprintf(name, sizeof name, format, link, channel);
                            block.AddEnum(reg, 0, name, "", code++);
                        }
                    }
                }
            }
            block.AddField(reg, "Entry Valid", "", 31, 1, VLK4_FieldType_Unsigned,
                           VLK4_FieldDisplayPreference_Hexadecimal, 0);
            // The 1 after reg is the field's position in the register: the source field was added
            // first as 0, the valid field second.
            block.AddEnum(reg, 1, "Valid", "", 1);
            block.AddEnum(reg, 1, "Invalid", "", 0);
        }
    }
}
