/*
 * Shortens an over-long text by moving one cut position only backwards, off a UTF-8 sequence and
 * in HTML mode out of a tag or entity, before counting the spans left open there.
 */
#include "as2/expression_text.h"

#include "as2/code_formatter.h"
#include "swf/util/limits.h"

#include <string_view>

namespace {

size_t CountOccurrences(std::string_view text, std::string_view part)
{
    size_t count = 0;
    // The part must not be empty: the search would then never advance.
    for (size_t pos = text.find(part); pos != std::string_view::npos; pos = text.find(part, pos + part.size())) ++count;
    return count;
}

// Moves the cut back to the start of a construct (tag or entity) that it would split.
size_t AvoidSplitting(std::string_view text, size_t cut, char open, char close)
{
    const std::string_view head = text.substr(0, cut);
    const size_t opened = head.rfind(open);
    if (opened == std::string_view::npos) return cut;
    const size_t closed = head.rfind(close);
    // An opener after the last closer is still open: in "a&lt;b&am" the '&' at 6 follows the ';'
    // at 4, so the cut becomes 6.
    return closed == std::string_view::npos || closed < opened ? opened : cut;
}

} // namespace

namespace kvx {

void CapExpressionText(std::string& text)
{
    const uint64_t cap = GetLimits().expressionTextBytes.load();
    if (text.size() <= cap) return;

    // The text is longer than the cap here, so text[cut] exists.
    size_t cut = static_cast<size_t>(cap);
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;

    const CCodeFormatter* formatter = CCodeFormatter::GetInstance();
    size_t openSpans = 0;
    if (formatter->IsHtmlMode()) {
        cut = AvoidSplitting(text, cut, '<', '>');
        cut = AvoidSplitting(text, cut, '&', ';');
        const std::string_view head = std::string_view(text).substr(0, cut);
        const size_t opened = CountOccurrences(head, "<span ");
        const size_t closed = CountOccurrences(head, "</span>");
        openSpans = opened > closed ? opened - closed : 0;
    }
    text.resize(cut);
    // Closers and marker come on top of the cut, so the result may exceed the cap.
    for (size_t i = 0; i < openSpans; ++i) text += "</span>";
    text += formatter->Colorize(kCutMarker, CK_COMMENT);
}

} // namespace kvx
