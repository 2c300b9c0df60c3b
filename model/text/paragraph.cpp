/*
 * Keeps one line of a rich text as an ordered list of runs it owns, and derives from them the
 * line's size, its place below the other lines and the x of its characters. After the runs change,
 * the order matters: missing advances are filled first, then the run ends, which depend on the run
 * after them, then the height, and the tops last, since they add up heights. Fonts, the box and
 * the neighbouring lines are asked of the owner. Character offsets count UTF-16 codes from the
 * line's start, across runs. Wrapping relies on the lookups here to choose where to break and on
 * the merge to tidy up afterwards.
 */
#include "model/text/paragraph.h"

#include "model/stream/i_bin_stream.h"
#include "model/stream/o_bin_stream.h"
#include "model/text/layout_math.h"

#include <cstdlib>
#include <optional>

namespace kvx {

namespace {

// A run's stream holds its format's (at least six int32 and three string
// lengths) and its text's length.
constexpr uint64_t kMinRunBytes = 6 * 4 + 4 * 4;

// Both inner margins less one: the room a line has; plus one: the room a
// character needs.
constexpr int64_t kInnerMargins = 2 * kInnerMargin - 1;
// The two constants leave a slack of 2 twips: a box widened by GetNeededRight for an advance of
// 100 gets a wrap width of 100 + 81 - 79 = 102, so the character fits and the next pass does not
// widen again for it.
constexpr int64_t kInnerMarginsFit = 2 * kInnerMargin + 1;

} // namespace

CParagraph::CParagraph(CTextEditBase* editBase, int32_t first, int32_t align, int32_t lineSpacing, int32_t left,
                       int32_t right, int32_t firstIndent)
    : owner(editBase), newParagraph(first), alignment(align), spacing(lineSpacing), leftMargin(left),
      rightMargin(right), indent(first ? firstIndent : 0)
{
}

void CParagraph::AddRun(std::unique_ptr<CTextRun> run)
{
    // The reference is taken before the move empties the pointer. The run goes into the list
    // before SetLine, because laying it out also involves the run before it on the line.
    CTextRun& added = *run;
    runs.push_back(std::move(run));
    added.SetLine(this);
    // Taller runs only raise the height, so a long line of runs does not
    // go over all of them for each.
    if (runs.size() == 1) return ComputeHeight();
    height = std::max(height, ClampToInt32(int64_t(spacing) + added.height));
    ascent = std::max(ascent, added.ascent);
}

void CParagraph::AddRunFront(std::unique_ptr<CTextRun> run)
{
    CTextRun& added = *run;
    runs.insert(runs.begin(), std::move(run));
    added.SetLine(this);
    if (runs.size() == 1) return ComputeHeight();
    height = std::max(height, ClampToInt32(int64_t(spacing) + added.height));
    ascent = std::max(ascent, added.ascent);
}

size_t CParagraph::GetTextLength() const
{
    size_t length = 0;
    for (const auto& run : runs) length += run->GetLength();
    return length;
}

std::u16string CParagraph::GetText() const
{
    std::u16string text;
    for (const auto& run : runs) text += run->text;
    return text;
}

int32_t CParagraph::GetWidth() const
{
    int64_t width = 0;
    for (const auto& run : runs) width += run->width;
    return ClampToInt32(width);
}

int32_t CParagraph::GetMaxAdvance() const
{
    int32_t widest = -1;
    for (const auto& run : runs)
        for (const int32_t advance : run->advances) widest = std::max(widest, advance);
    return widest;
}

// Only the runs' own metrics are renewed; the line's height and ascent stay as they were until
// ComputeHeight.
void CParagraph::LayOutRuns()
{
    for (size_t i = 0; i < runs.size(); ++i) {
        runs[i]->LayoutAt(i);
        runs[i]->UpdateMetrics();
    }
}

// Measured only compares the number of advances with the text's length. Text replaced by other
// text of the same length must therefore have its advances cleared first, or the run is skipped
// here. An empty run without advances counts as measured.
void CParagraph::MeasureRuns()
{
    for (size_t i = 0; i < runs.size(); ++i)
        if (!runs[i]->Measured()) runs[i]->LayoutAt(i);
}

void CParagraph::ComputeHeight()
{
    height = 0;
    ascent = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
        const int32_t runHeight = ClampToInt32(int64_t(spacing) + runs[i]->height);
        // The first run sets the height instead of competing with the 0 above, so a negative
        // spacing can take effect: spacing -300 with a run height of 240 gives -60, not 0. A line
        // without runs stays at 0.
        height = i == 0 ? runHeight : std::max(height, runHeight);
        ascent = i == 0 ? runs[i]->ascent : std::max(ascent, runs[i]->ascent);
    }
}

// Goes over all lines above and needs only their heights, not their tops. A line that is in no
// text has index -1, so the loop does not run and the top is 40.
void CParagraph::ComputeTop()
{
    const int32_t index = Index();
    int64_t sum = kInnerMargin;
    for (int32_t i = 0; i < index; ++i) sum += owner->LineAt(size_t(i))->height;
    top = ClampToInt32(sum);
}

void CParagraph::ComputeTopsFrom()
{
    const int32_t index = Index();
    if (index < 0) return;
    if (index == 0) {
        top = int32_t(kInnerMargin);
    } else {
        // The top of the line above is taken as correct, so after several lines changed this must
        // be called on the uppermost of them. With that line at top 40 and height 300, this one
        // starts at 340.
        const CParagraph& above = *owner->LineAt(size_t(index) - 1);
        top = ClampToInt32(int64_t(above.top) + above.height);
    }
    for (size_t i = size_t(index) + 1; i < owner->LineCount(); ++i) {
        const CParagraph& above = *owner->LineAt(i - 1);
        owner->LineAt(i)->top = ClampToInt32(int64_t(above.top) + above.height);
    }
}

namespace {

// Decided by the flag and not by the stored value, because a continuation line read from a stream
// may carry an indent other than 0.
int64_t OwnIndent(const CParagraph& line)
{
    return line.newParagraph ? line.indent : 0;
}

} // namespace

int32_t CParagraph::GetWrapWidth() const
{
    return ClampToInt32(GetFullWidth() - OwnIndent(*this));
}

int32_t CParagraph::GetFullWidth() const
{
    const Rect box = owner ? owner->GetBounds() : Rect();
    // With a box from 0 to 2000 and margins of 100 on both sides this is 2000 - 200 - 79 = 1721; a
    // first line with an indent of 200 can then wrap at 1521. A narrow box gives a negative
    // result, on which Wrap gives up.
    return ClampToInt32(int64_t(box.right) - rightMargin - leftMargin - box.left - kInnerMargins);
}

int32_t CParagraph::GetLineOffset() const
{
    const Rect box = owner ? owner->GetBounds() : Rect();
    const int64_t width = GetWidth();
    if (alignment == 1) {
        const int64_t content =
            std::llabs(int64_t(box.left) + leftMargin + rightMargin + OwnIndent(*this) - box.right) + 1;
        return ClampToInt32(leftMargin + (content / 2 - width / 2) + OwnIndent(*this) + kInnerMargin);
    }
    if (alignment == 2)
        return ClampToInt32(std::llabs(int64_t(box.right) - box.left) - rightMargin - width - (kInnerMargin - 1));
    return ClampToInt32(OwnIndent(*this) + leftMargin + kInnerMargin);
}

int32_t CParagraph::GetNeededRight(int32_t advance) const
{
    const Rect box = owner ? owner->GetBounds() : Rect();
    return ClampToInt32(int64_t(rightMargin) + OwnIndent(*this) + box.left + leftMargin + advance + kInnerMarginsFit);
}

// A run that is not on the line, or null, gives the x of the line's end.
int32_t CParagraph::GetRunX(const CTextRun* run) const
{
    int64_t x = GetLineOffset();
    for (const auto& each : runs) {
        if (each.get() == run) break;
        x += each->width;
    }
    return ClampToInt32(x);
}

int32_t CParagraph::GetCharX(size_t offset) const
{
    int64_t x = GetLineOffset();
    for (const auto& run : runs) {
        if (offset == 0) break;
        const size_t count = std::min(offset, run->GetLength());
        // A run that is passed completely adds its stored width; single advances are summed only
        // in the run where the offset falls. An offset past the end gives the x of the line's end.
        if (count == run->GetLength()) {
            x += run->width;
        } else {
            for (size_t i = 0; i < count; ++i) x += run->GetAdvance(i);
        }
        offset -= count;
    }
    return ClampToInt32(x);
}

size_t CParagraph::GetRunOffset(const CTextRun* run) const
{
    size_t offset = 0;
    for (const auto& each : runs) {
        if (each.get() == run) break;
        offset += each->GetLength();
    }
    return offset;
}

CTextRun* CParagraph::FindRunAt(size_t offset, size_t& runOffset) const
{
    size_t before = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
        const size_t end = before + runs[i]->GetLength();
        if (end >= offset) {
            // At a border between two runs with text the earlier one wins: in "ab", "cd" offset 2
            // is "ab" at 2. With an empty run between them, offset 2 is that empty run at 0.
            if (i + 1 == runs.size() || offset < end || runs[i + 1]->GetLength() != 0) {
                runOffset = offset - before;
                return runs[i].get();
            }
            size_t last = i + 1;
            while (last + 1 < runs.size() && runs[last + 1]->GetLength() == 0) ++last;
            runOffset = 0;
            return runs[last].get();
        }
        before = end;
    }
    runOffset = runs.empty() ? 0 : runs.back()->GetLength();
    return GetLastRun();
}

// At a border the later run wins, unlike in FindRunAt: in "ab", "cd" offset 2 is "cd" at 0. Empty
// runs are passed over, except as the last run when the offset is past the end. A line without
// runs gives null and offset 0.
CTextRun* CParagraph::FindRunContaining(size_t offset, size_t& runOffset) const
{
    size_t before = 0;
    for (const auto& run : runs) {
        if (before + run->GetLength() > offset) {
            runOffset = offset - before;
            return run.get();
        }
        before += run->GetLength();
    }
    runOffset = runs.empty() ? 0 : runs.back()->GetLength();
    return GetLastRun();
}

CTextRun* CParagraph::FindBreak(const CTextRun* run, size_t& offset, int direction) const
{
    const size_t start = IndexOfRun(run);
    if (start >= runs.size()) return nullptr;
    if (direction < 0) {
        for (size_t r = start + 1; r-- > 0;) {
            const std::u16string& text = runs[r]->text;
            // The search includes the character at the offset itself, hence the 1 added before the
            // countdown. In "ab cd" from offset 4 it tests 4, 3 and 2 and stops at the space.
            // Earlier runs are searched from their ends. When nothing is found the caller's offset
            // is left unchanged.
            size_t i = r == start ? std::min(offset + 1, text.size()) : text.size();
            while (i-- > 0) {
                if (IsBreakCode(text[i])) {
                    offset = i;
                    return runs[r].get();
                }
            }
        }
        return nullptr;
    }
    for (size_t r = start; r < runs.size(); ++r) {
        const std::u16string& text = runs[r]->text;
        for (size_t i = r == start ? offset : 0; i < text.size(); ++i) {
            if (IsBreakCode(text[i])) {
                offset = i;
                return runs[r].get();
            }
        }
    }
    return nullptr;
}

void CParagraph::MergeRuns()
{
    bool changed = false;
    std::optional<CTextFormat> lastDeleted;
    std::vector<std::unique_ptr<CTextRun>> kept;
    kept.reserve(runs.size());
    // Taken once from the count before merging, so a lone empty run survives and keeps its format
    // for the line.
    const bool dropEmpty = runs.size() >= 2;
    for (auto& run : runs) {
        if (dropEmpty && run->GetLength() == 0) {
            lastDeleted = run->format;
            changed = true;
            continue;
        }
        // Compared with the last run kept, not the last one seen: once an empty run between them
        // is dropped, "ab" and "cd" of equal formats become neighbours and join.
        CTextRun* previous = kept.empty() ? nullptr : kept.back().get();
        if (!previous || !previous->format.Equal(run->format)) {
            kept.push_back(std::move(run));
            continue;
        }
        // The joined run's advances are its parts', the first part's last
        // measured with the second's first after it.
        const bool measured = previous->Measured() && run->Measured();
        // Has to come before the texts are joined, while the first part's last character is still
        // the last of its run.
        if (measured && owner) previous->MeasureLast(owner->FontOf(previous->format), run.get());
        previous->text += run->text;
        if (measured) {
            previous->advances.insert(previous->advances.end(), run->advances.begin(), run->advances.end());
            previous->width = ClampToInt32(int64_t(previous->width) + run->width);
        } else {
            // With no advances left the joined run counts as unmeasured, so MeasureRuns below lays
            // it out again; until then its width is out of date.
            previous->advances.clear();
        }
        changed = true;
    }
    runs = std::move(kept);
    if (runs.empty()) {
        const CTextFormat format = lastDeleted ? *lastDeleted : owner ? owner->defaultFormat : CTextFormat();
        AddRun(std::make_unique<CTextRun>(format, std::u16string()));
        changed = true;
    }
    // Without a merge or a deletion nothing is measured and the height is not taken again. A
    // caller that moved runs itself must do that, as Settle does.
    if (!changed) return;
    MeasureRuns();
    MeasureRunEnds();
    // Tops are not touched; when the height changes, this line's followers keep their old tops
    // until ComputeTopsFrom.
    ComputeHeight();
    if (owner) owner->MarkChanged();
}

size_t CParagraph::IndexOfRun(const CTextRun* run) const
{
    // The last run is tried first to save the search. The number of runs is the answer for a run
    // not found, so callers must test it before using it as an index.
    if (!runs.empty() && runs.back().get() == run) return runs.size() - 1;
    for (size_t i = 0; i < runs.size(); ++i)
        if (runs[i].get() == run) return i;
    return runs.size();
}

CTextRun* CParagraph::PreviousNonEmpty(size_t index) const
{
    while (index-- > 0)
        if (runs[index]->GetLength() != 0) return runs[index].get();
    return nullptr;
}

CTextRun* CParagraph::NextNonEmpty(size_t index) const
{
    for (++index; index < runs.size(); ++index)
        if (runs[index]->GetLength() != 0) return runs[index].get();
    return nullptr;
}

// Expects the runs to be measured already, since only one advance per run is renewed. Empty runs
// have no last character and are skipped.
void CParagraph::MeasureRunEnds()
{
    if (!owner) return;
    for (size_t i = 0; i < runs.size(); ++i) {
        CTextRun& run = *runs[i];
        if (run.GetLength() != 0) run.MeasureLast(owner->FontOf(run.format), NextNonEmpty(i));
    }
}

int32_t CParagraph::Index() const
{
    return owner ? owner->IndexOfLine(this) : -1;
}

// The order of the fields is the format: ReadFromBinStream takes them back in the same sequence.
void CParagraph::WriteToBinStream(oBinStream& out) const
{
    out.WriteInt32(newParagraph).WriteInt32(height).WriteInt32(ascent).WriteInt32(top);
    out.WriteInt32(alignment).WriteInt32(spacing).WriteInt32(leftMargin).WriteInt32(rightMargin).WriteInt32(indent);
    out.WriteInt32(int32_t(runs.size()));
    for (const auto& run : runs) run->WriteToBinStream(out);
}

// On false the line may be partly filled, with the fields and the runs read up to the failure
// still in it.
bool CParagraph::ReadFromBinStream(iBinStream& in)
{
    in.ReadInt32(newParagraph).ReadInt32(height).ReadInt32(ascent).ReadInt32(top);
    in.ReadInt32(alignment).ReadInt32(spacing).ReadInt32(leftMargin).ReadInt32(rightMargin).ReadInt32(indent);
    int32_t count = 0;
    in.ReadInt32(count);
    // The count comes from the stream, so it is checked before the loop makes that many runs.
    if (!in.CheckCount(count, kMinRunBytes, "text run")) return false;
    for (int32_t i = 0; i < count; ++i) {
        auto run = std::make_unique<CTextRun>(owner ? owner->defaultFormat : CTextFormat(), std::u16string());
        if (!run->ReadFromBinStream(in)) return false;
        // Attached but not measured: measuring finds (and makes) library
        // fonts, which a library stream may hold further on.
        run->line = this;
        runs.push_back(std::move(run));
    }
    // The single reads above are not tested one by one; the stream's state at the end answers for
    // them.
    return in.Good();
}

} // namespace kvx
