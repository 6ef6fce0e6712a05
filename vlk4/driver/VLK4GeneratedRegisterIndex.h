#pragma once

#include "vlk4/driver/VLK4RegisterIndexRow.h"

#include <array>
#include <cstddef>
#include <cstdint>

// A register index written as a rule rather than row by row, for the blocks whose lists are long and
// regular. The rule is a type with a member `template <typename Out> static constexpr void Emit(Out& out)`
// that calls out.Register, out.Field and out.Value with names made of pieces, each a text or a number
// ("Xpt", 12, " ", "AES" makes "Xpt12 AES"). The rule runs three times while compiling: once to size the
// names and the rows, once to write every name into one text, and once to write the rows, whose names
// point into that text; the rows are then as constant as a table written out by hand.
template <typename Rule> class VLK4GeneratedRegisterIndex
{
    using Row = VLK4RegisterIndexRow;

    // Writes the names of the pieces into text (when not null) and counts their characters.
    class Names
    {
    public:
        constexpr explicit Names(char* text) : mText(text) {}

        constexpr std::size_t Add(const char* piece)
        {
            std::size_t length = 0;
            while (piece[length] != '\0')
            {
                Put(piece[length++]);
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
            if (mText != nullptr)
            {
                mText[used] = c;
            }
            ++used;
        }

        char* mText;
    };

    // What the rule calls: every entry's name goes into the text; with rows, every entry becomes a row
    // named from base, the finished text.
    class Out
    {
    public:
        constexpr Out(char* text, const char* base, Row* rows) : mNames(text), mBase(base), mRows(rows) {}

        template <typename... Pieces> constexpr void Register(uint32_t word, const Pieces&... pieces)
        {
            Put(VLK4RegisterIndexRows::Register(word, Name(pieces...)));
        }

        template <typename... Pieces> constexpr void Field(uint8_t bit, uint8_t width, const Pieces&... pieces)
        {
            Put(VLK4RegisterIndexRows::Field(bit, width, Name(pieces...)));
        }

        // Unsigned and shown in hexadecimal.
        template <typename... Pieces>
        constexpr void HexField(uint8_t bit, uint8_t width, const Pieces&... pieces)
        {
            Put(VLK4RegisterIndexRows::HexField(bit, width, Name(pieces...)));
        }

        template <typename... Pieces> constexpr void Value(int32_t value, const Pieces&... pieces)
        {
            Put(VLK4RegisterIndexRows::Value(value, Name(pieces...)));
        }

        constexpr std::size_t TextSize() const { return mNames.used; }
        constexpr std::size_t RowCount() const { return mRowCount; }

    private:
        template <typename... Pieces> constexpr const char* Name(const Pieces&... pieces)
        {
            const std::size_t start = mNames.used;
            (mNames.Add(pieces), ...);
            mNames.End();
            return mBase == nullptr ? nullptr : mBase + start;
        }

        constexpr void Put(const Row& row)
        {
            if (mRows != nullptr)
            {
                mRows[mRowCount] = row;
            }
            ++mRowCount;
        }

        Names mNames;
        const char* mBase;
        Row* mRows;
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

    static consteval std::array<char, TextSize()> MakeText()
    {
        std::array<char, TextSize()> text{};
        Out out(text.data(), nullptr, nullptr);
        Rule::Emit(out);
        return text;
    }

    static constexpr std::array<char, TextSize()> cText = MakeText();

    static consteval std::array<Row, RowCount()> MakeRows()
    {
        std::array<Row, RowCount()> rows{};
        Out out(nullptr, cText.data(), rows.data());
        Rule::Emit(out);
        return rows;
    }

public:
    static constexpr std::array<Row, RowCount()> rows = MakeRows();
};
