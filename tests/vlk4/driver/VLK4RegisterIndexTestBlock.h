#pragma once

// What the register index tests share: a block that builds any table with any map, a text of a whole
// index for comparing two, and a device source table of the test's own.

#include "vlk4/device/VLK4VideoSourceMap.h"
#include "vlk4/device/routingtables/VLK4VideoSourceTables.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/widgets/VLK4Widget.h"

#include <array>
#include <sstream>
#include <string>

// A block whose index is the given table, built with the given map (null: none), counting its builds.
class VLK4RegisterIndexTestBlock : public VLK4Widget
{
public:
    VLK4RegisterIndexTestBlock(VLK4RegisterIndexTable rows, VLK4VideoSourceMap* map) : mRows(rows)
    {
        mpVideoSourceMap = map;
    }

    EKVStatus BuildRegisterIndex() override
    {
        ++builds;
        return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, mRows);
    }

    int builds = 0;

private:
    VLK4RegisterIndexTable mRows;
};

// Every entry of an index with every argument it was added with, one line each; with withInputSelect
// false, the named values of the fields described as input selects are left out.
inline std::string VLK4DescribeIndex(const VLK4Widget& block, bool withInputSelect = true)
{
    std::ostringstream out;
    for (const VLK4RegisterInfo& reg : block.GetRegisters())
    {
        out << "R " << reg.GetRegisterOffset() << " '" << reg.GetRegisterName() << "' '"
            << reg.GetRegisterDescription() << "' " << reg.GetRegisterRange() << " "
            << reg.IsRegisterReadOnly() << reg.IsRegisterWriteOnly() << reg.IsRegisterHardware()
            << reg.IsRegisterVirtual() << "\n";
        for (unsigned long f = 0; f < reg.GetNumberOfFields(); ++f)
        {
            out << "  F " << reg.GetFieldOffset(f) << "+" << reg.GetFieldSize(f) << " '"
                << reg.GetFieldName(f) << "' '" << reg.GetFieldDescription(f) << "' " << reg.GetFieldType(f)
                << " " << reg.GetFieldDisplayPreference(f) << " " << reg.GetSignificandSize(f) << "\n";
            if (!withInputSelect && !reg.GetFieldDescription(f).empty())
            {
                continue;
            }
            for (unsigned long v = 0; v < reg.GetNumberOfEnumValues(f); ++v)
            {
                out << "    V " << reg.GetEnumValue(f, v) << " '" << reg.GetEnumName(f, v) << "' '"
                    << reg.GetEnumDescription(f, v) << "'\n";
            }
        }
    }
    return out.str();
}

// For the life of the object the device name "Dravine" has a source table of the test's own: every slot
// of a source the device lacks (code 0, "Unused") but those set; the real table comes back afterwards.
class VLK4TestSourceTable
{
public:
    static constexpr const char* cDevice = "Dravine";

    VLK4TestSourceTable() : mSaved(DravineVideoSourceTable_V0)
    {
        for (VLK4VideoSourceEntry& entry : DravineVideoSourceTable_V0)
        {
            entry = {VLK4_VideoSource_Unused, 0, "Main_Bus", "Unused"};
        }
    }
    ~VLK4TestSourceTable() { DravineVideoSourceTable_V0 = mSaved; }

    VLK4TestSourceTable(const VLK4TestSourceTable&) = delete;
    VLK4TestSourceTable& operator=(const VLK4TestSourceTable&) = delete;

    void Set(uint32_t source, uint32_t code, const char* bus, const char* description)
    {
        DravineVideoSourceTable_V0[source] = {static_cast<VLK4VideoSource>(source), code, bus, description};
    }

private:
    std::array<VLK4VideoSourceEntry, cVLK4VideoSourceCount> mSaved;
};
