/*
 * Turns a constant table of register index rows into AddRegister, AddField and AddEnum calls on a
 * block. Both entry points share one walk, which counts rows to find the indexes it passes on, so
 * row order decides which register and field an entry belongs to. Build can take named values from
 * a video source map; BuildSection passes no map, but prefixes register names, shifts their word
 * offsets and leaves the advanced counter with its caller.
 */
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"

#include "vlk4/device/VLK4VideoSourceMap.h"
#include "vlk4/widgets/VLK4Widget.h"

#include <cstdint>

namespace
{

// The crosspoint codes that can name a source; 255 is the crosspoint's own "nothing" and never names one.
constexpr uint32_t cInputSelectCodes = 255;

} // namespace

EKVStatus VLK4RegisterIndexBuilder::Build(VLK4Widget& block, VLK4VideoSourceMap* map,
                                          VLK4RegisterIndexTable rows, unsigned long firstRegister)
{
    // The walk advances this local copy, so the caller of Build does not get the new count back.
    unsigned long registers = firstRegister;
    Walk(block, map, rows, std::string(), 0, registers);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4RegisterIndexBuilder::BuildSection(VLK4Widget& block, const std::string& prefix,
                                                 unsigned long offset, VLK4RegisterIndexTable rows,
                                                 unsigned long& counter)
{
    Walk(block, nullptr, rows, prefix, offset, counter);
    return EKV_STATUS_SUCCESS;
}

void VLK4RegisterIndexBuilder::Walk(VLK4Widget& block, VLK4VideoSourceMap* map, VLK4RegisterIndexTable rows,
                                    const std::string& prefix, unsigned long offset, unsigned long& registers)
{
    // The indexes are the table's own positions after the counter, as constant as if written out: a field
    // or value before its register or field names one that is not there (index -1 wraps past every real
    // one).
    unsigned long fields = 0;
    const unsigned long first = registers;
    for (const VLK4RegisterIndexRow& row : rows)
    {
        // Comparing with first keeps a leading field off the last register of an earlier table.
        // With a start of 12, the first register row makes registers 13, so its fields use index
        // 12 and the values of its second field use field index 1.
        const unsigned long registerIndex = registers == first ? static_cast<unsigned long>(-1) : registers - 1;
        const unsigned long fieldIndex = fields - 1;
        switch (row.kind)
        {
        case VLK4RegisterIndexRow::Kind::Register:
            // The joined name is a temporary that lives only until AddRegister returns.
            block.AddRegister(prefix.empty() ? row.name : (prefix + row.name).c_str(), "", offset + row.word, 1,
                              row.access == VLK4RegisterIndexRow::Access::ReadOnlyHardware,
                              row.access == VLK4RegisterIndexRow::Access::WriteOnlyHardware,
                              row.access != VLK4RegisterIndexRow::Access::Virtual,
                              row.access == VLK4RegisterIndexRow::Access::Virtual);
            ++registers;
            // Field indexes restart at 0 under each register.
            fields = 0;
            break;
        case VLK4RegisterIndexRow::Kind::Field:
            block.AddField(registerIndex, row.name, row.description == nullptr ? "" : row.description,
                           row.bit, row.width, row.type, row.display, row.significand);
            ++fields;
            break;
        case VLK4RegisterIndexRow::Kind::Value:
            block.AddEnum(registerIndex, fieldIndex, row.name, "", row.value);
            break;
        case VLK4RegisterIndexRow::Kind::InputSelect:
            if (map != nullptr)
            {
                AddInputSelectValues(block, *map, registerIndex, fieldIndex);
            }
            break;
        }
    }
}

void VLK4RegisterIndexBuilder::AddInputSelectValues(VLK4Widget& block, VLK4VideoSourceMap& map,
                                                    unsigned long registerIndex, unsigned long fieldIndex)
{
    for (uint32_t code = 0; code < cInputSelectCodes; ++code)
    {
        VLK4VideoSource source{};
        const char* text = nullptr;
        // The description is asked for only once the code has mapped, so source is never looked up
        // in its initial state. A code that fails either step gets no named value, and the loop
        // goes on.
        if (map.MapVideoSource(code, source) != EKV_STATUS_SUCCESS ||
            map.GetVideoSourceDescription(source, text) != EKV_STATUS_SUCCESS)
        {
            continue;
        }
        block.AddEnum(registerIndex, fieldIndex, text, "", static_cast<int>(code));
    }
}
