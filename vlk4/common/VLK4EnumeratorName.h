#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

// The name of an enumerator as the enumeration's header declares it, taken from the compiler's own text
// of a function template instantiated on the value, so that no list of names is written twice. A value
// without an enumerator gives an empty name.
template <auto Value> constexpr std::string_view VLK4EnumeratorName()
{
    // GCC: "... [with auto Value = VLK4_VideoRate_2398; std::string_view = ...]";
    // Clang: "... [Value = VLK4_VideoRate_2398]". A value without a name reads "(Type)n".
    constexpr std::string_view text = __PRETTY_FUNCTION__;
    constexpr std::string_view key = "Value = ";
    constexpr size_t start = text.find(key) + key.size();
    constexpr size_t end = text.find_first_of(";]", start);
    constexpr std::string_view name = text.substr(start, end - start);
    if constexpr (name.empty() || name.front() == '(')
    {
        return {};
    }
    else
    {
        return name;
    }
}

namespace vlk4_enumerator_name_detail
{
template <typename Enum, size_t... Values>
constexpr std::array<std::string_view, sizeof...(Values)> Names(std::index_sequence<Values...>)
{
    return {VLK4EnumeratorName<static_cast<Enum>(Values)>()...};
}
} // namespace vlk4_enumerator_name_detail

// The enumerator names of the values 0 to Count - 1, indexed by value.
template <typename Enum, size_t Count> constexpr std::array<std::string_view, Count> VLK4EnumeratorNames()
{
    return vlk4_enumerator_name_detail::Names<Enum>(std::make_index_sequence<Count>());
}
