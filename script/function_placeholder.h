// Function literals and nested functions stand in statement texts as
// "@%@" head "@%@" number "@%@" until a renderer writes them out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kvx {

inline constexpr std::string_view kFunctionMarker = "@%@";
// The head of an unnamed function literal's placeholder.
inline constexpr std::string_view kLiteralHead = "function (";

struct FunctionPlaceholder {
    size_t start = 0;      // the first marker
    size_t headStart = 0;  // past the first marker
    size_t headEnd = 0;    // the second marker
    size_t end = 0;        // past the third marker
    int number = -1;       // read as atoi reads it
};

// The placeholder whose first marker is the first one at or after `from`;
// false when the text holds no complete one there.
bool FindFunctionPlaceholder(std::string_view text, size_t from, FunctionPlaceholder& out);

// The placeholder that stands for a function (head "function (a)", number
// its literal or method); both decompilers write theirs alike.
std::string MakeFunctionMarker(std::string_view head, uint32_t number);
// The number of placeholder n (counted from 0), scanning from the start of
// the text; -1 when the text holds fewer placeholders.
int ParseFunctionMarker(std::string_view text, uint8_t n);

} // namespace kvx
