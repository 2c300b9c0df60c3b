// Small pieces of decompiled source text, coloured for the output mode in force.
#pragma once

#include "as2/operand.h"

#include <string>
#include <string_view>

namespace kvx {

std::string Keyword(std::string_view text);
std::string Comment(std::string_view text);

// An operand's text where a handler places it inside a larger text: a plain
// string literal in its colour, anything else as it is.
std::string InsertedText(const CSWFOperand& operand);

} // namespace kvx
