// The declaration keyword of each trait kind, as class text prints it.
#pragma once

#include <cstdint>
#include <iterator>
#include <string_view>

namespace kvx {

inline constexpr std::string_view kAS3TraitKeywords[8] = {
    "var",           // 0 slot
    "function",      // 1 method
    "function get",  // 2 getter
    "function set",  // 3 setter
    "class",         // 4 class
    "function",      // 5 function
    "const",         // 6 const
    "",              // 7
};

// The keyword of a trait kind (low four bits of the kind byte); "" past the table.
constexpr std::string_view GetTraitKeyword(uint8_t kind)
{
    return kind < std::size(kAS3TraitKeywords) ? kAS3TraitKeywords[kind] : std::string_view();
}

} // namespace kvx
