#include "as2/passes/pass_texts.h"

#include "script/code_formatter.h"

#include <algorithm>
#include <functional>

namespace kvx::as2 {

std::string ShownText(std::string_view text) { return CCodeFormatter::GetInstance()->StripColorSpans(text); }

bool ContainsText(std::string_view text, std::string_view part)
{
    // Both may be long; the searcher never compares the same stretch twice over.
    return std::search(text.begin(), text.end(), std::boyer_moore_searcher(part.begin(), part.end())) != text.end();
}

std::string_view WithoutLast(std::string_view text) { return text.substr(0, text.empty() ? 0 : text.size() - 1); }

Pos LoopEnd(StatementProgram& program, Pos loop)
{
    // The step of a loop entered at its test stands before the end, at its offset.
    const uint32_t offset = (*loop)->endOffset;
    const Pos end = program.FirstOfKinds(program.FirstAtOrAfter(loop, offset), {SK_END_WHILE});
    return end != program.end() && (*end)->offset == offset ? end : program.end();
}

} // namespace kvx::as2
