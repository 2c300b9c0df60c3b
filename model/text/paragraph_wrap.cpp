// Wrapping a line into the text's box: breaking it where it is too wide,
// widening the box for a character wider than the box, and pulling the
// next continuation line's words back when there is room again.
#include "model/text/layout_math.h"
#include "model/text/paragraph.h"
#include "model/text/text_command.h"

#include <climits>

namespace kvx {

namespace {

// Passes over one line for one wrap. A line settles in two or three (the
// break, then a check that it fits); the cap only ends a line whose
// measures keep changing.
constexpr int32_t kMaxWrapPasses = 64;

} // namespace

void CParagraph::TakeFrom(size_t offset, std::vector<std::unique_ptr<CTextRun>>& moved)
{
    size_t before = 0;
    size_t index = 0;
    while (index < runs.size() && before + runs[index]->GetLength() <= offset) before += runs[index++]->GetLength();
    if (index == runs.size()) return;
    const CTextFormat firstFormat = runs[index]->format;
    if (offset > before) {
        std::unique_ptr<CTextRun> head, tail;
        runs[index]->Split(offset - before, head, tail);
        runs[index] = std::move(head);
        runs[index]->line = this;
        moved.push_back(std::move(tail));
        ++index;
    }
    for (size_t i = index; i < runs.size(); ++i) moved.push_back(std::move(runs[i]));
    runs.erase(runs.begin() + ptrdiff_t(index), runs.end());
    // A line whose every character went keeps the format it had.
    if (runs.empty()) {
        runs.push_back(std::make_unique<CTextRun>(firstFormat, std::u16string()));
        runs.back()->line = this;
    }
}

void CParagraph::TakeBefore(size_t offset, std::vector<std::unique_ptr<CTextRun>>& moved)
{
    size_t before = 0;
    size_t index = 0;
    while (index < runs.size() && before + runs[index]->GetLength() <= offset) before += runs[index++]->GetLength();
    for (size_t i = 0; i < index; ++i) moved.push_back(std::move(runs[i]));
    runs.erase(runs.begin(), runs.begin() + ptrdiff_t(index));
    if (offset > before && !runs.empty()) {
        std::unique_ptr<CTextRun> head, tail;
        runs.front()->Split(offset - before, head, tail);
        moved.push_back(std::move(head));
        runs.front() = std::move(tail);
        runs.front()->line = this;
    }
}

void CParagraph::PutFront(std::vector<std::unique_ptr<CTextRun>> moved)
{
    for (auto& run : moved) run->line = this;
    runs.insert(runs.begin(), std::make_move_iterator(moved.begin()), std::make_move_iterator(moved.end()));
}

void CParagraph::PutBack(std::vector<std::unique_ptr<CTextRun>> moved)
{
    for (auto& run : moved) run->line = this;
    runs.insert(runs.end(), std::make_move_iterator(moved.begin()), std::make_move_iterator(moved.end()));
}

void CParagraph::Settle()
{
    MeasureRuns();
    MergeRuns();
    MeasureRunEnds();
    ComputeHeight();
}

void CParagraph::BreakAt(int32_t index, size_t offset, int32_t* createdLines)
{
    CTextEditBase& base = *owner;
    const size_t length = GetTextLength();
    std::vector<std::unique_ptr<CTextRun>> moved;
    TakeFrom(offset, moved);
    CParagraph* next = base.LineAt(size_t(index) + 1);
    if (!next || next->newParagraph) {
        auto line = std::make_unique<CParagraph>(&base, 0, alignment, spacing, leftMargin, rightMargin, 0);
        next = line.get();
        base.InsertLine(size_t(index) + 1, std::move(line));
        if (createdLines) ++*createdLines;
    } else {
        base.MovePositions(index + 1, 0, INT32_MAX, index + 1, ClampToInt32(int64_t(length - offset)));
    }
    base.MovePositions(index, ClampToInt32(int64_t(offset) + 1), INT32_MAX, index + 1, -ClampToInt32(int64_t(offset)));
    next->PutFront(std::move(moved));
    Settle();
    next->Settle();
    base.MarkChanged();
}

size_t CParagraph::CountFitting(const CParagraph& next, int64_t room)
{
    CTextEditBase& base = *owner;
    // The sum is the width this line will have: its last character gets the
    // kerning of the first one pulled back, so a word that is pulled back
    // never makes the line too wide (and is never pushed out again).
    int64_t width = GetWidth();
    const size_t lastIndex = runs.empty() ? 0 : runs.size() - 1;
    CTextRun* last = runs.empty() ? nullptr
                     : runs.back()->GetLength() != 0 ? runs.back().get()
                                                     : PreviousNonEmpty(lastIndex);
    const CTextRun* first = next.runs.empty() ? nullptr
                            : next.runs.front()->GetLength() != 0 ? next.runs.front().get()
                                                                  : next.NextNonEmpty(0);
    if (last && first && last->Measured()) {
        const uint16_t after = last->CodeAfter(first);
        if (after != 0) width += last->AdvanceOf(base.FontOf(last->format), last->GetLength() - 1, after) - last->advances.back();
    }
    size_t fitting = 0;
    for (size_t r = 0; r < next.runs.size(); ++r) {
        const CTextRun& run = *next.runs[r];
        zelFont* font = base.FontOf(run.format);
        const uint16_t afterRun = run.GetLength() != 0 ? run.CodeAfter(next.NextNonEmpty(r)) : 0;
        for (size_t i = 0; i < run.GetLength(); ++i) {
            const uint16_t following = i + 1 < run.GetLength() ? uint16_t(run.text[i + 1]) : afterRun;
            const int32_t alone = run.AdvanceOf(font, i, 0);
            if (width + alone > room) return fitting;
            width += following == 0 ? alone : run.Measured() ? run.advances[i] : run.AdvanceOf(font, i, following);
            ++fitting;
        }
    }
    return fitting;
}

bool CParagraph::EndsWithBreak() const
{
    const CTextRun* last = runs.empty() ? nullptr
                           : runs.back()->GetLength() != 0 ? runs.back().get()
                                                           : PreviousNonEmpty(runs.size() - 1);
    return last && IsBreakCode(last->text.back());
}

int32_t CParagraph::PullBack(int32_t index)
{
    CTextEditBase& base = *owner;
    CParagraph* next = base.LineAt(size_t(index) + 1);
    if (!next || next->newParagraph) return 0;
    const size_t length = GetTextLength();
    const size_t nextLength = next->GetTextLength();
    const size_t fitting = CountFitting(*next, GetWrapWidth());
    std::vector<std::unique_ptr<CTextRun>> moved;
    if (fitting == nextLength) {
        for (auto& run : next->runs) moved.push_back(std::move(run));
        next->runs.clear();
        base.MovePositions(index + 1, 0, INT32_MAX, index, ClampToInt32(int64_t(length)));
        base.RemoveLine(size_t(index) + 1);
        PutBack(std::move(moved));
    } else {
        if (fitting == 0) return 0;
        size_t count = fitting;
        size_t runOffset = 0;
        const CTextRun* run = next->FindRunContaining(fitting - 1, runOffset);
        if (const CTextRun* found = next->FindBreak(run, runOffset, -1)) {
            const size_t breakAt = next->GetRunOffset(found) + runOffset;
            if (breakAt == 0) return 0;
            count = breakAt + 1;
        } else if (EndsWithBreak()) {
            return 0;
        }
        next->TakeBefore(count, moved);
        // Positions keep to the characters they stand at.
        base.MovePositions(index + 1, 0, ClampToInt32(int64_t(count)), index, ClampToInt32(int64_t(length)));
        base.MovePositions(index + 1, ClampToInt32(int64_t(count)), INT32_MAX, index + 1,
                           -ClampToInt32(int64_t(count)));
        PutBack(std::move(moved));
        next->Settle();
    }
    Settle();
    ComputeTopsFrom();
    base.MarkChanged();
    base.RefreshCaret(0);
    return 1;
}

int32_t CParagraph::Wrap(int32_t* createdLines, int32_t& depth)
{
    if (!owner || retired) return 0;
    CTextEditBase& base = *owner;
    int32_t index = Index();
    if (index < 0) return 0;
    const CTextEditBase::BusyScope busy(base);
    MeasureRuns();
    MergeRuns();
    int64_t room = GetWrapWidth();
    if (room < 0) return 1;
    while (GetWidth() > room) {
        // The run where the line grows past the room, and in it the
        // character that does.
        const int64_t full = GetFullWidth();
        int64_t width = 0;
        size_t runStart = 0;
        size_t r = 0;
        for (; r < runs.size() && width + runs[r]->width <= room; ++r) {
            width += runs[r]->width;
            runStart += runs[r]->GetLength();
        }
        if (r == runs.size()) break;
        const CTextRun& run = *runs[r];
        int32_t widest = -1;
        size_t overflow = run.GetLength();
        for (size_t i = 0; i < run.GetLength(); ++i) {
            const int32_t advance = run.GetAdvance(i);
            if (advance > full) widest = std::max(widest, advance);
            width += advance;
            if (width > room) {
                overflow = i;
                break;
            }
        }
        if (overflow == run.GetLength()) break;

        if (widest >= 0) {
            // Widened once for the widest character of the text, not only
            // this one, so that widening never has to nest.
            const Rect box = base.GetBounds();
            const int32_t right = std::max(GetNeededRight(widest), base.GetNeededRight());
            if (right <= box.right) return 1;
            base.Record(std::make_unique<CTECommand_ChangeRegion>(base, box.left, box.top, right, box.bottom));
            if (retired) return 1;
            index = Index();
            room = GetWrapWidth();
            if (room < 0) return 1;
            continue;
        }

        const size_t overflowAt = runStart + overflow;
        size_t breakAt = overflowAt;
        size_t found = overflow;
        if (const CTextRun* space = FindBreak(&run, found, -1)) {
            const size_t at = GetRunOffset(space) + found;
            // A break character at the line's start breaks nothing; one at
            // its end would leave nothing for the next line.
            if (at != 0) breakAt = at + 1 == GetTextLength() ? at : at + 1;
        }
        BreakAt(index, breakAt, createdLines);
        ComputeTopsFrom();
        while (!retired && depth < kMaxWrapPasses) {
            ++depth;
            if (Wrap(createdLines, depth) == 0) break;
        }
        if (retired) return 1;
        index = Index();
        if (CParagraph* next = base.LineAt(size_t(index) + 1)) {
            next->ComputeHeight();
            next->top = ClampToInt32(int64_t(top) + height);
        }
        base.RefreshCaret(0);
        return 1;
    }
    return PullBack(index);
}

int32_t CParagraph::WrapSettled(CTextEditBase& base, size_t index)
{
    // A pull-back takes back one line or a few words at a time: the line
    // is wrapped again while that changes it.
    int32_t result = 0;
    for (int32_t pass = 0; pass < kMaxWrapPasses; ++pass) {
        CParagraph* line = base.LineAt(index);
        if (!line) break;
        const uint64_t before = base.ChangeCount();
        int32_t created = 0;
        int32_t depth = 0;
        const int32_t wrapped = line->Wrap(&created, depth);
        result = std::max(result, wrapped);
        if (wrapped == 0 || base.ChangeCount() == before) break;
    }
    return result;
}

bool CParagraph::Reflow()
{
    if (!owner || retired) return false;
    CTextEditBase& base = *owner;
    const int32_t index = Index();
    if (index < 0) return false;
    const CTextEditBase::BusyScope busy(base);
    bool changed = false;
    size_t line = size_t(base.FirstLineOf(index));
    do {
        changed = WrapSettled(base, line) != 0 || changed;
        ++line;
    } while (line < base.LineCount() && !base.LineAt(line)->newParagraph);
    if (changed) base.NotifyChanged(0);
    base.RefreshCaret(0);
    return changed;
}

} // namespace kvx
