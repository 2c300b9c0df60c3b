// Nested functions stand in statement texts as "@%@" head "@%@" number "@%@".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The placeholder that stands for a nested function (head "function ()", number its method).
std::string MakeFunctionMarker(std::string_view head, uint32_t number);

// The number of placeholder n (counted from 0), scanning from the start of
// the text; -1 when the text holds fewer placeholders.
int ParseFunctionMarker(std::string_view text, uint8_t n);
