#pragma once

#include "vlk4/driver/VLK4RegisterIndexRow.h"

#include <array>
#include <cstddef>
#include <cstdint>

// A register index written as a rule rather than row by row, for the blocks whose lists are long and
// regular. The rule is a type with a member `template <typename Out> static constexpr void Emit(Out& out)`
// that calls out.Register, out.Field and out.Value with names made of parts, each a text or a number
// ("Xpt", 12, " ", "AES" makes "Xpt12 AES"). The rule runs while compiling: to size the names and the
// rows, to write every name into one text, and to write the rows, whose names point into that text; the
// rows are then as constant as a table written out by hand:
//
//     constexpr auto cText = VLK4GeneratedRegisterIndex<Rule>::Text();
//     constexpr auto cRows = VLK4GeneratedRegisterIndex<Rule>::Rows(cText.data());
template <typename Rule> class VLK4GeneratedRegisterIndex
{
    using Row = VLK4RegisterIndexRow;

    // Writes the names of the parts into text (when not null) and counts their characters.
    class Names
    {
    public:
        constexpr explicit Names(char* text) : mText(text), mWrite(text != nullptr) {}

        constexpr std::size_t Add(const char* part)
        {
            std::size_t length = 0;
            while (part[length] != '\0')
            {
                Put(part[length++]);
            }
            return length;
        }

        constexpr std::size_t Add(int number)
        {
            char digits[12] = {};
            std::size_t count = 0;
            unsigned value = number < 0 ? 0u - static_cast<unsigned>(number) : static_cast<unsigned>(number);
            do
            {
                digits[count++] = static_cast<char>('0' + value % 10);
                value /= 10;
            } while (value != 0);
            if (number < 0)
            {
                Put('-');
            }
            for (std::size_t i = count; i > 0; --i)
            {
                Put(digits[i - 1]);
            }
            return count + (number < 0 ? 1 : 0);
        }

        constexpr void End() { Put('\0'); }

        std::size_t used = 0;

    private:
        constexpr void Put(char c)
        {
            if (mWrite)
            {
                mText[used] = c;
            }
            ++used;
        }

        char* mText;
        // Decided once: a constant expression may not compare the address of a static object with null.
        bool mWrite;
    };

    // What the rule calls: every entry's name goes into the text; with rows, every entry becomes a row
    // named from base, the finished text.
    class Out
    {
    public:
        constexpr Out(char* text, const char* base, Row* rows)
            : mNames(text), mBase(base), mRows(rows), mWriteRows(rows != nullptr)
        {
        }

        template <typename... Parts> constexpr void Register(uint32_t word, const Parts&... parts)
        {
            Put(VLK4RegisterIndexRows::Register(word, Name(parts...)));
        }

        template <typename... Parts> constexpr void Field(uint8_t bit, uint8_t width, const Parts&... parts)
        {
            Put(VLK4RegisterIndexRows::Field(bit, width, Name(parts...)));
        }

        // Unsigned and shown in hexadecimal.
        template <typename... Parts>
        constexpr void HexField(uint8_t bit, uint8_t width, const Parts&... parts)
        {
            Put(VLK4RegisterIndexRows::HexField(bit, width, Name(parts...)));
        }

        template <typename... Parts> constexpr void Value(int32_t value, const Parts&... parts)
        {
            Put(VLK4RegisterIndexRows::Value(value, Name(parts...)));
        }

        constexpr std::size_t TextSize() const { return mNames.used; }
        constexpr std::size_t RowCount() const { return mRowCount; }

    private:
        template <typename... Parts> constexpr const char* Name(const Parts&... parts)
        {
            const std::size_t start = mNames.used;
            (mNames.Add(parts), ...);
            mNames.End();
            return mWriteRows ? mBase + start : nullptr;
        }

        constexpr void Put(const Row& row)
        {
            if (mWriteRows)
            {
                mRows[mRowCount] = row;
            }
            ++mRowCount;
        }

        Names mNames;
        const char* mBase;
        Row* mRows;
        bool mWriteRows;
        std::size_t mRowCount = 0;
    };

    static consteval std::size_t TextSize()
    {
        Out out(nullptr, nullptr, nullptr);
        Rule::Emit(out);
        return out.TextSize();
    }

    static consteval std::size_t RowCount()
    {
        Out out(nullptr, nullptr, nullptr);
        Rule::Emit(out);
        return out.RowCount();
    }

public:
    // The text of every name, one after the other, each ended by a null.
    static consteval std::array<char, TextSize()> Text()
    {
        std::array<char, TextSize()> text{};
        Out out(text.data(), nullptr, nullptr);
        Rule::Emit(out);
        return text;
    }

    // The rows, named from text, the finished Text() kept in a variable of the caller's own: the address
    // of a static member of a template may be null for all a constant expression knows.
    static consteval std::array<Row, RowCount()> Rows(const char* text)
    {
        std::array<Row, RowCount()> rows{};
        Out out(nullptr, text, rows.data());
        Rule::Emit(out);
        return rows;
    }
};
