// The lines of a text's rich-text model: a CParagraph is one line of runs,
// the first line of a hard paragraph or a continuation that wrapping split
// off it; a CTextRun is a stretch of characters in one format.
//
// A character's advance is its font's advance (with the kerning of the
// character after it, when that one follows in the same run or in the next
// non-empty run of the same metrics) plus the run's letter spacing, never
// below 0. Moving characters between runs and lines keeps the advances
// they have and measures again only the last character of each run.
#pragma once

#include "model/text/text_edit_base.h"
#include "model/text/text_format.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kvx {

class CParagraph;
class CTextEditBase;
class iBinStream;
class oBinStream;
class zelFont;

class CTextRun {
public:
    CTextRun() = default;
    CTextRun(const CTextFormat& format, std::u16string text) : format(format), text(std::move(text)) {}

    size_t GetLength() const { return text.size(); }
    // The advance of a character; 0 outside the run.
    int32_t GetAdvance(size_t index) const { return index < advances.size() ? advances[index] : 0; }
    // Attaches the run to the line and lays it out.
    void SetLine(CParagraph* owner);
    // Measures every character; the previous non-empty run of the line has
    // its last character measured again. Nothing for an unattached run.
    void Layout();
    // Height and ascent from the font, when attached.
    void UpdateMetrics();
    // width = the sum of the advances.
    void UpdateWidth();
    // Two new runs in this format, of the characters before and from the
    // index; an empty part is not made. The parts keep their advances.
    void Split(size_t index, std::unique_ptr<CTextRun>& head, std::unique_ptr<CTextRun>& tail) const;

    // The format, then the text as a wide string.
    void WriteToBinStream(oBinStream& out) const;
    bool ReadFromBinStream(iBinStream& in);

    CTextFormat format;
    std::u16string text;
    int32_t width = 0;  // the sum of the advances
    int32_t ascent = 0;
    int32_t height = 0;
    std::vector<int32_t> advances;  // one per character
    CParagraph* line = nullptr;

    // Advances that match the text (laid out since the text changed).
    bool Measured() const { return advances.size() == text.size(); }

private:
    friend class CParagraph;
    int32_t AdvanceOf(zelFont* font, size_t index, uint16_t next) const;
    // The code after the run's last character: the next non-empty run's
    // first when its metrics are the same, else 0.
    uint16_t CodeAfter(const CTextRun* nextRun) const;
    // Measures the last character again, against the run after it.
    void MeasureLast(zelFont* font, const CTextRun* nextRun);
    // Measures every character; `after` follows the last.
    void MeasureText(zelFont* font, uint16_t after);
    // Layout of the run standing at that index of its line.
    void LayoutAt(size_t index);
};

class CParagraph {
public:
    // A continuation line (newParagraph 0) has no indent of its own.
    CParagraph(CTextEditBase* owner, int32_t newParagraph, int32_t alignment, int32_t spacing, int32_t leftMargin,
               int32_t rightMargin, int32_t indent);
    virtual ~CParagraph() = default;
    CParagraph(const CParagraph&) = delete;
    CParagraph& operator=(const CParagraph&) = delete;

    // Appends the run, attaches it (laid out) and takes its height.
    void AddRun(std::unique_ptr<CTextRun> run);
    // The same at the front.
    void AddRunFront(std::unique_ptr<CTextRun> run);
    CTextRun* GetLastRun() const { return runs.empty() ? nullptr : runs.back().get(); }
    size_t GetTextLength() const;
    // The run texts, one after another.
    std::u16string GetText() const;
    // The sum of the run widths.
    int32_t GetWidth() const;
    // The widest single character; -1 for a line without characters.
    int32_t GetMaxAdvance() const;
    ParagraphSettings GetMargins() const { return {alignment, spacing, leftMargin, rightMargin, indent}; }

    // Lays out every run and takes its height and ascent again.
    void LayOutRuns();
    // Lays out the runs not measured since their text changed (or since
    // they were read).
    void MeasureRuns();
    // height = the largest spacing + run height, ascent the largest ascent.
    void ComputeHeight();
    // top = 40 + the heights of the lines before it.
    void ComputeTop();
    // The top of this line and of every line after it, each from the one
    // above (the lines above keep theirs).
    void ComputeTopsFrom();

    // Horizontal geometry against the text's box (left L, right R), with
    // an inner margin of 40 twips on each side. The room for characters:
    // R - right margin - left margin - L - 79, less the indent on a first
    // line; the full width leaves the indent in.
    int32_t GetWrapWidth() const;
    int32_t GetFullWidth() const;
    // x of the line's first character from L, by the alignment (anything
    // but center and right is left).
    int32_t GetLineOffset() const;
    // The right edge a box needs so that one character of the advance fits.
    int32_t GetNeededRight(int32_t advance) const;
    // x of a run's start and of a character offset, from L.
    int32_t GetRunX(const CTextRun* run) const;
    int32_t GetCharX(size_t offset) const;
    // The character offset of a run's start; the text length for a run
    // not on the line.
    size_t GetRunOffset(const CTextRun* run) const;

    // The run holding an offset of the line and the offset inside it. At
    // the end of a run that empty runs follow, the last of them at 0;
    // past the line's end the last run at its end.
    CTextRun* FindRunAt(size_t offset, size_t& runOffset) const;
    // The run in which the offset lies strictly inside; past the line's
    // end the last run at its end.
    CTextRun* FindRunContaining(size_t offset, size_t& runOffset) const;
    // The nearest space or hyphen-minus from the offset of the run,
    // backward (direction -1) or forward (1) through the line's runs; null
    // when there is none, else its run and (in offset) its place there.
    CTextRun* FindBreak(const CTextRun* run, size_t& offset, int direction) const;

    // Deletes empty runs (unless the line has fewer than two) and joins
    // neighbours of equal formats; a line left without runs gets an empty
    // run in the format of the last one deleted.
    void MergeRuns();
    // Breaks the line where it is wider than the box, widening the box
    // when one character is wider than it, or pulls the next continuation
    // line's words back when they fit. 1 when it changed the lines or
    // cannot wrap, 0 when the line is settled. The created-lines counter
    // (may be null) counts new continuation lines; the depth counter
    // bounds the passes over the line.
    int32_t Wrap(int32_t* createdLines, int32_t& depth);
    // Wraps the lines of this line's hard paragraph; whether any changed.
    bool Reflow();
    // Wraps the text's line at the index until it settles; Wrap's result.
    static int32_t WrapSettled(CTextEditBase& base, size_t index);

    // int32 new-paragraph flag, height, ascent, top, alignment, spacing,
    // left and right margin, indent; int32 run count and the runs.
    void WriteToBinStream(oBinStream& out) const;
    // Appends the runs read, attached to the line but measured only by the
    // next layout; the line's height, ascent and top stay as read.
    bool ReadFromBinStream(iBinStream& in);

    CTextEditBase* owner = nullptr;
    int32_t newParagraph = 1;
    int32_t height = 0;
    int32_t ascent = 0;
    int32_t top = 0;
    int32_t alignment = 0;  // 0 left, 1 center, 2 right
    int32_t spacing = 0;
    int32_t leftMargin = 0;
    int32_t rightMargin = 0;
    int32_t indent = 0;
    std::vector<std::unique_ptr<CTextRun>> runs;
    // Set when wrapping took the line out of its text; a wrap still
    // working on it stops.
    bool retired = false;
    // Where the line stood among the text's lines when last looked up.
    mutable size_t indexHint = 0;

private:
    friend class CTextRun;
    size_t IndexOfRun(const CTextRun* run) const;
    CTextRun* PreviousNonEmpty(size_t index) const;
    CTextRun* NextNonEmpty(size_t index) const;
    // Measures the last character of every run again; the only advances
    // that moving runs between lines changes.
    void MeasureRunEnds();
    // The line's own index; -1 when it is no line of a text.
    int32_t Index() const;
    // Takes the runs from the offset on into `moved` (a run is split there).
    void TakeFrom(size_t offset, std::vector<std::unique_ptr<CTextRun>>& moved);
    // Takes the characters before the offset into `moved`.
    void TakeBefore(size_t offset, std::vector<std::unique_ptr<CTextRun>>& moved);
    void PutFront(std::vector<std::unique_ptr<CTextRun>> moved);
    void PutBack(std::vector<std::unique_ptr<CTextRun>> moved);
    // Moves everything from the offset on to the next line, made when
    // there is no continuation line after this one.
    void BreakAt(int32_t index, size_t offset, int32_t* createdLines);
    // The characters of the next line that fit after this one's.
    size_t CountFitting(const CParagraph& next, int64_t room);
    int32_t PullBack(int32_t index);
    bool EndsWithBreak() const;
    // Lays out runs whose text changed, merges, measures the run ends and
    // takes the height again, after runs came or went.
    void Settle();
};

} // namespace kvx
