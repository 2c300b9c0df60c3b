// Helpers the loop passes share: statement texts as the passes compare and
// join them, and where a while loop ends.
#pragma once

#include "as2/passes/structuring_passes.h"

#include <string>
#include <string_view>

namespace kvx::as2 {

// A text without its colour spans.
std::string ShownText(std::string_view text);
bool ContainsText(std::string_view text, std::string_view part);
// A statement's text without its last character: "x = 1;" as "x = 1".
std::string_view WithoutLast(std::string_view text);
// The end-while of a while loop, or the list end.
Pos LoopEnd(StatementProgram& program, Pos loop);

} // namespace kvx::as2
