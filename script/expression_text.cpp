/*
 * Keeps expression texts bounded by a size cap per text and a byte budget per run. An
 * ExpressionTextBudget installs itself for its thread; CapExpressionText charges each finished
 * text to it, and once it is spent the cap drops to kSpentBudgetCap. Builders append through
 * AppendCapped, which stops one byte past the cap, and CapExpressionText then cuts the text and
 * adds the marker.
 */
#include "script/expression_text.h"

#include "script/code_formatter.h"
#include "util/limits.h"

#include <algorithm>
#include <string_view>

namespace kvx {

namespace {

// What a text keeps once the run's budget is spent.
constexpr uint64_t kSpentBudgetCap = 4096;

// The cut marker in its colour span and the spans the cut closes.
constexpr size_t kCutRoom = 128;

// Budgets nest: each remembers the one before it and restores it when destroyed, so they must end
// in reverse order on the thread that made them.
thread_local kvx::ExpressionTextBudget* tBudget = nullptr;

size_t CountOccurrences(std::string_view text, std::string_view part)
{
    size_t count = 0;
    for (size_t pos = text.find(part); pos != std::string_view::npos; pos = text.find(part, pos + part.size())) ++count;
    return count;
}

// Moves the cut back to the start of a construct (tag or entity) that it would split.
size_t AvoidSplitting(std::string_view text, size_t cut, char open, char close)
{
    // With "a&lt;b" and a cut at 3, the head "a&l" has an opened entity and no end, so the cut
    // moves to 1; at 5 the entity is whole and the cut stays.
    const std::string_view head = text.substr(0, cut);
    const size_t opened = head.rfind(open);
    if (opened == std::string_view::npos) return cut;
    const size_t closed = head.rfind(close);
    return closed == std::string_view::npos || closed < opened ? opened : cut;
}

} // namespace

ExpressionTextBudget::ExpressionTextBudget(uint64_t codeLength) : previous_(tBudget)
{
    const Limits& limits = GetLimits();
    const uint64_t perByte = limits.expressionTextPerCodeByte.load();
    // Dividing first keeps the product from overflowing, and the max avoids dividing by zero.
    const uint64_t forCode = codeLength > UINT64_MAX / std::max<uint64_t>(perByte, 1) ? UINT64_MAX : codeLength * perByte;
    remaining_ = std::max(forCode, limits.expressionTextBytes.load());
    tBudget = this;
}

ExpressionTextBudget::~ExpressionTextBudget() { tBudget = previous_; }

bool SpendExpressionTextBudget(uint64_t bytes)
{
    if (!tBudget) return true;
    if (tBudget->remaining_ < bytes) {
        // A refused request also empties the budget, so later, smaller requests fail too and the
        // texts that follow get the small cap.
        tBudget->remaining_ = 0;
        return false;
    }
    tBudget->remaining_ -= bytes;
    return true;
}

uint64_t ExpressionTextBudgetLeft() { return tBudget ? tBudget->remaining_ : UINT64_MAX; }

void AppendCapped(std::string& out, std::string_view piece)
{
    // The extra byte is what tells CapExpressionText that something was left out: a text of
    // exactly the cap passes uncut.
    const uint64_t limit = ExpressionTextCap() + 1;
    if (out.size() >= limit) return;
    const size_t take = static_cast<size_t>(std::min<uint64_t>(piece.size(), limit - out.size()));
    // A text that reaches the limit will be cut: room for the marker now
    // saves a second allocation of the whole text.
    if (out.size() + take == limit) out.reserve(limit + kCutRoom);
    out.append(piece.substr(0, take));
}

void AppendRepeatedItems(std::string& out, std::string_view item, uint64_t count, bool first)
{
    if (count == 0) return;
    if (!first) AppendCapped(out, ", ");
    AppendCapped(out, item);
    const uint64_t limit = ExpressionTextCap() + 1;
    if (out.size() >= limit) return;
    const size_t runStart = out.size();
    // The rest is ", item" again and again: each step copies what is there.
    const uint64_t unit = item.size() + 2;
    const uint64_t room = limit - out.size();
    // Comparing by division avoids overflow for huge counts. For the item "ab" and a count of 4
    // with ample room, unit is 4 and want is 12, the length of ", ab, ab, ab".
    const auto want = static_cast<size_t>(count - 1 > room / unit ? room : std::min(room, (count - 1) * unit));
    if (want == 0) return;
    out.reserve(runStart + want + (want == room ? kCutRoom : 0));
    AppendCapped(out, ", ");
    AppendCapped(out, item);
    while (out.size() - runStart < want) {
        const size_t have = out.size() - runStart;
        // The run doubles each time, the last step copying only what is missing: 4 bytes, then 8,
        // then 12 in that example.
        out.append(out, runStart, std::min(have, want - have));
    }
}

std::string JoinText(std::initializer_list<std::string_view> pieces)
{
    std::string text;
    for (std::string_view piece : pieces) AppendCapped(text, piece);
    CapExpressionText(text);
    return text;
}

uint64_t ExpressionTextCap()
{
    const uint64_t cap = GetLimits().expressionTextBytes.load();
    return tBudget && tBudget->remaining_ == 0 ? std::min(cap, kSpentBudgetCap) : cap;
}

void CapExpressionText(std::string& text)
{
    uint64_t cap = GetLimits().expressionTextBytes.load();
    if (tBudget) {
        // With 2000 bytes left, a text of 3000 empties the budget yet stays whole, since it is
        // under 4096.
        if (tBudget->remaining_ >= text.size()) {
            tBudget->remaining_ -= text.size();
        } else {
            tBudget->remaining_ = 0;
            cap = std::min(cap, kSpentBudgetCap);
        }
    }
    if (text.size() <= cap) return;

    // The cut moves back over UTF-8 continuation bytes so that no character is split.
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
    // Spans still open at the cut are closed before the marker, which therefore stands outside
    // them; both come on top of the cap.
    for (size_t i = 0; i < openSpans; ++i) text += "</span>";
    text += formatter->Colorize(kCutMarker, CK_COMMENT);
}

} // namespace kvx
