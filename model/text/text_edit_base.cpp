/*
 * Edits the lines and the box of a text that lives elsewhere: both belong to the owner zelText and
 * are reached through a raw pointer. Inserting or removing a line shifts the selection ends and
 * the caret with it and counts a change, and layout compares that count to see whether a wrap did
 * anything. While a BusyScope is open, removed lines are parked and font lookups are cached; the
 * last scope to close drops both. Lines too tall for the box are answered by a recorded command,
 * not by setting the box directly.
 */
#include "model/text/text_edit_base.h"

#include "model/library/library.h"
#include "model/object/data_keeper.h"
#include "model/text/font.h"
#include "model/text/layout_math.h"
#include "model/text/text.h"
#include "model/value/matrix.h"
#include "util/utf.h"

#include <cstdlib>

namespace kvx {

CTextEditBase::CTextEditBase(zelText* owner) : owner_(owner) {}

CTextEditBase::~CTextEditBase()
{
    ClearHistory();
}

CTextEditBase::BusyScope::~BusyScope()
{
    // Scopes nest, so an inner one only counts down and the outermost one does the clearing.
    // lastFont_ points into an entry of fonts_ and has to be reset along with the map, or it would
    // dangle.
    if (--base_.busy_ > 0) return;
    base_.retiredLines_.clear();
    base_.lastFont_ = nullptr;
    base_.fonts_.clear();
}

Rect CTextEditBase::GetBounds() const
{
    return owner_ ? owner_->textBounds : Rect();
}

void CTextEditBase::SetBounds(const Rect& box)
{
    if (!owner_) return;
    owner_->textBounds = box;
    MarkChanged();
}

size_t CTextEditBase::LineCount() const
{
    return owner_ ? owner_->paragraphs.size() : 0;
}

CParagraph* CTextEditBase::LineAt(size_t index) const
{
    return index < LineCount() ? owner_->paragraphs[index].get() : nullptr;
}

int32_t CTextEditBase::IndexOfLine(const CParagraph* line) const
{
    if (!line || !owner_) return -1;
    const auto& lines = owner_->paragraphs;
    // The hint is only a guess and counts once the pointer at that index matches. A stale hint
    // therefore costs a linear scan, which also corrects it, but never gives a wrong index.
    if (line->indexHint < lines.size() && lines[line->indexHint].get() == line) return int32_t(line->indexHint);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].get() != line) continue;
        line->indexHint = i;
        return int32_t(i);
    }
    return -1;
}

int32_t CTextEditBase::FirstLineOf(int32_t index) const
{
    if (index < 0 || size_t(index) >= LineCount()) return index;
    while (index > 0 && !LineAt(size_t(index))->newParagraph) --index;
    return index;
}

zelFont* CTextEditBase::FontOf(const CTextFormat& format)
{
    const bool bold = format.bold == 1;
    const bool italic = format.italic == 1;
    if (busy_ > 0 && lastFont_) {
        // Runs next to each other mostly share their font.
        const auto& [name, lastBold, lastItalic] = lastFont_->first;
        if (lastBold == bold && lastItalic == italic && name == format.fontName) return lastFont_->second;
    }
    auto key = std::make_tuple(format.fontName, bold, italic);
    if (busy_ > 0) {
        const auto found = fonts_.find(key);
        if (found != fonts_.end()) {
            lastFont_ = &*found;
            return found->second;
        }
    }
    zelFont* font =
        zelDataKeeper::Instance().Library().GetOrCreateFont(WideToUtf8String(format.fontName), bold, italic);
    // Map entries stay where they are when others are added, so the pointer kept here remains good
    // while fonts_ grows. Outside a busy scope nothing is cached and each call asks the library.
    if (busy_ > 0) lastFont_ = &*fonts_.emplace(std::move(key), font).first;
    return font;
}

int32_t CTextEditBase::MeasureWith(zelFont* font, uint16_t code, uint16_t next, const CTextFormat& format)
{
    if (!font) return 0;
    // Advances come in 1/1020 of the text height.
    int32_t advance = TruncateToInt32(double(font->GetAdvance(code, next)) * format.size / 1020.0);
    // An advance of 510 at size 480 gives 510 * 480 / 1020 = 240, and 120 with a shifted baseline.
    // The halving follows the truncation, so 241 also ends as 120.
    if (format.baselineShift != 0) advance /= 2;
    return advance;
}

int32_t CTextEditBase::GetCharAdvance(uint16_t code, uint16_t next, const CTextRun& run)
{
    return MeasureWith(FontOf(run.format), code, next, run.format);
}

void CTextEditBase::GetLineMetrics(const CTextRun& run, int32_t& height, int32_t& ascent)
{
    // Font metrics are in 1/1024 of the text size, unlike the advances: a metric height of 1280 at
    // size 480 gives 600. A shifted baseline does not reduce the result, so such a run claims the
    // full line height.
    const SystemFontMetrics& metrics = FontOf(run.format)->GetTextMetrics();
    height = ClampToInt32(int64_t(run.format.size) * metrics.height / 1024);
    ascent = ClampToInt32(int64_t(run.format.size) * metrics.ascent / 1024);
}

int32_t CTextEditBase::GetMinWidth() const
{
    // Starting at -1 makes a text without lines answer 0.
    int32_t widest = -1;
    for (size_t i = 0; i < LineCount(); ++i) widest = std::max(widest, LineAt(i)->GetMaxAdvance());
    return ClampToInt32(int64_t(widest) + 1);
}

int32_t CTextEditBase::GetNeededRight() const
{
    // INT32_MIN comes back when no line reports a widest advance of 0 or more; it then means that
    // no edge is needed.
    int32_t right = INT32_MIN;
    for (size_t i = 0; i < LineCount(); ++i) {
        const CParagraph& line = *LineAt(i);
        const int32_t widest = line.GetMaxAdvance();
        if (widest >= 0) right = std::max(right, line.GetNeededRight(widest));
    }
    return right;
}

void CTextEditBase::WrapAllLines()
{
    const BusyScope busy(*this);
    // The count is read again on each pass and lines are reached by index, because wrapping can
    // insert or remove lines under the loop.
    for (size_t i = 0; i < LineCount(); ++i) CParagraph::WrapSettled(*this, i);
}

bool CTextEditBase::CheckHeight()
{
    const Rect box = GetBounds();
    int64_t lines = 0;
    for (size_t i = 0; i < LineCount(); ++i) lines += LineAt(i)->height;
    // The test leaves room for one inner margin while the new bottom below adds two, so a box
    // lengthened without clamping passes the next check.
    if (lines <= std::llabs(int64_t(box.bottom) - box.top - kInnerMargin)) return true;
    const int32_t bottom = ClampToInt32(box.top + lines + 2 * kInnerMargin);
    // A box already as long as it can be is left so; asking again would
    // lengthen it again for ever.
    if (bottom != box.bottom) Record(std::make_unique<CTECommand_ChangeRegion>(*this, box.left, box.top, box.right, bottom));
    return false;
}

void CTextEditBase::SetCaret(int32_t offset, int32_t lineIndex, int32_t flag)
{
    if (LineCount() == 0) return;
    // LineCount is at least 1 here, which keeps the upper bound from falling below the lower one,
    // as std::clamp requires.
    lineIndex = std::clamp<int32_t>(lineIndex, 0, int32_t(std::min<size_t>(LineCount(), INT32_MAX) - 1));
    const CParagraph& line = *LineAt(size_t(lineIndex));
    offset = std::clamp<int32_t>(offset, 0, ClampToInt32(int64_t(line.GetTextLength())));
    caret.position = {offset, lineIndex};
    size_t runOffset = 0;
    const CTextRun* run = line.FindRunAt(size_t(offset), runOffset);
    caret.runOffset = int32_t(runOffset);
    // At the start of a continuation line the caret still writes on in
    // the format of the line before.
    const CTextRun* before = offset == 0 && !line.newParagraph && lineIndex > 0
                                 ? LineAt(size_t(lineIndex) - 1)->GetLastRun()
                                 : nullptr;
    // With neither a line before nor a run at the offset, currentFormat keeps its former value.
    if (before)
        currentFormat = before->format;
    else if (run)
        currentFormat = run->format;
    paragraphSettings = line.GetMargins();

    const Rect rect = GetCaretRect(offset, lineIndex);
    caret.x = rect.left;
    caret.y = rect.top;
    caret.height = ClampToInt32(int64_t(rect.bottom) - line.spacing - rect.top + 1);
    const int64_t width = int64_t(rect.right) - rect.left;
    // The caret is 2 wide when there is no advance or caretWidthMode is set, as it is by default;
    // otherwise an advance of 239 gives 240 / 20 = 12.
    caret.width = width == 0 || caretWidthMode ? 2 : ClampToInt32((width + 1) / 20);
    if (caretObserver_) caretObserver_->PlaceCaret(caret.x, caret.y, caret.height, caret.width, flag);
}

Rect CTextEditBase::GetCaretRect(int32_t offset, int32_t lineIndex) const
{
    const CParagraph* line = lineIndex >= 0 ? LineAt(size_t(lineIndex)) : nullptr;
    if (!line) return Rect();
    const size_t at = size_t(std::max(offset, 0));
    const int32_t x = line->GetCharX(at);
    size_t runOffset = 0;
    const CTextRun* run = line->FindRunContaining(at, runOffset);
    const int32_t advance = run && at < line->GetTextLength() ? run->GetAdvance(runOffset) : 0;
    return {x, line->top, ClampToInt32(int64_t(x) + advance), ClampToInt32(int64_t(line->top) + line->height)};
}

void CTextEditBase::ClearHistory()
{
    Clear();
    caret = Caret();
}

void CTextEditBase::NotifyChanged(int32_t what)
{
    // Runs over a copy of the list, so an observer that adds another during the call does not
    // invalidate the loop.
    for (CTextEditObserver* observer : std::vector(observers_)) observer->OnChanged(what);
}

void CTextEditBase::NotifyRegionChanged()
{
    for (CTextEditObserver* observer : std::vector(observers_)) observer->OnRegionChanged();
}

void CTextEditBase::InsertLine(size_t index, std::unique_ptr<CParagraph> line)
{
    auto& lines = owner_->paragraphs;
    index = std::min(index, lines.size());
    lines.insert(lines.begin() + ptrdiff_t(index), std::move(line));
    for (size_t i = index; i < lines.size(); ++i) lines[i]->indexHint = i;
    for (TextEditPosition* position : {&selectionStart, &selectionEnd, &caret.position})
        if (position->line >= int32_t(index)) ++position->line;
    MarkChanged();
}

void CTextEditBase::RemoveLine(size_t index)
{
    auto& lines = owner_->paragraphs;
    if (index >= lines.size()) return;
    std::unique_ptr<CParagraph> removed = std::move(lines[index]);
    lines.erase(lines.begin() + ptrdiff_t(index));
    for (size_t i = index; i < lines.size(); ++i) lines[i]->indexHint = i;
    // A position on the removed line keeps its index and so lands on the line that takes its
    // place. To keep it on its character, call MovePositions before the removal.
    for (TextEditPosition* position : {&selectionStart, &selectionEnd, &caret.position})
        if (position->line > int32_t(index)) --position->line;
    // Outside a busy scope the line is destroyed on return, so pointers to it are good afterwards
    // only while a scope is open.
    removed->retired = true;
    if (busy_ > 0) retiredLines_.push_back(std::move(removed));
    MarkChanged();
}

void CTextEditBase::MovePositions(int32_t line, int32_t begin, int32_t end, int32_t toLine, int32_t delta)
{
    for (TextEditPosition* position : {&selectionStart, &selectionEnd, &caret.position}) {
        // The range is half open: moving [5, 9) by -5 takes offset 7 to 2 on the other line and
        // leaves offset 9 alone.
        if (position->line != line || position->offset < begin || position->offset >= end) continue;
        position->line = toLine;
        position->offset = ClampToInt32(int64_t(position->offset) + delta);
    }
}

} // namespace kvx
