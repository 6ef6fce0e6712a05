#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

// The compile-time build that the routing table data files share. Each file writes its tables once, as a
// slot-by-device table: row i names slot i and its text and holds one cell per column, a column standing
// for one device or for several devices whose tables are the same. Every device's table is expanded from
// its column while compiling, and the registry count of every base table is checked against the cells
// present in its column, so a row out of place or a count that disagrees stops the build instead of
// reaching a device.
//
// Entry is the slot type of the device tables and Size their length. CellType is one device's cell and
// must tell by Present() whether the device has the row's slot; left out, it is Value, the cell of a
// table whose slots hold no more than a value.
template <typename Entry, uint32_t Size, std::size_t ColumnCount, typename CellType = void>
class VLK4RoutingColumns
{
public:
    struct Value
    {
        bool present;
        uint32_t value;

        constexpr bool Present() const { return present; }
    };

    using Cell = std::conditional_t<std::is_void_v<CellType>, Value, CellType>;

    // The value cell of a slot the device lacks, and of one it has.
    static constexpr Value cAbsentValue{false, 0};

    static constexpr Value PresentValue(uint32_t value) { return {true, value}; }

    struct Row
    {
        uint32_t slot;
        const char* text;
        Cell cells[ColumnCount];
    };

    using Table = std::array<Entry, Size>;

    // Builds the entry of a slot the device has from the row's slot and text and the device's cell.
    using MakeEntry = Entry (*)(uint32_t slot, const char* text, const Cell& cell);

    // The tables are indexed by slot, so row i must describe slot i; rows out of order stop the build here.
    // Every slot a device lacks holds the unused entry.
    consteval VLK4RoutingColumns(const Row (&rows)[Size], const Entry& unused, MakeEntry makeEntry)
        : mRows(rows), mUnused(unused), mMakeEntry(makeEntry)
    {
        for (uint32_t i = 0; i < Size; ++i)
        {
            if (rows[i].slot != i)
            {
                throw "row i of the table must describe slot i";
            }
        }
    }

    // The device table of the column.
    constexpr Table Expand(std::size_t column) const
    {
        Table table{};
        for (uint32_t i = 0; i < Size; ++i)
        {
            const Cell& cell = mRows[i].cells[column];
            table[i] = cell.Present() ? mMakeEntry(i, mRows[i].text, cell) : mUnused;
        }
        return table;
    }

    // A base table's count is the number of slots the device has; the registry states it, the column must
    // agree.
    consteval uint32_t Checked(std::size_t column, uint32_t count) const
    {
        uint32_t present = 0;
        for (uint32_t i = 0; i < Size; ++i)
        {
            present += mRows[i].cells[column].Present() ? 1 : 0;
        }
        if (present != count)
        {
            throw "the registry count disagrees with the device's column";
        }
        return count;
    }

private:
    const Row* mRows;
    Entry mUnused;
    MakeEntry mMakeEntry;
};
