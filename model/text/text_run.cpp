/*
 * Measures the characters of a run in the font of its format and keeps one advance per character,
 * with their sum as the width. An advance depends on the character that follows, so laying out a
 * run also renews the last advance of the nonempty run before it. SetLine attaches the run to a
 * paragraph and starts this work; nothing is measured until that paragraph has an owner. Sums are
 * formed in 64 bits and clamped to int32.
 */
#include "model/stream/i_bin_stream.h"
#include "model/stream/o_bin_stream.h"
#include "model/text/layout_math.h"
#include "model/text/paragraph.h"

namespace kvx {

void CTextRun::SetLine(CParagraph* owner)
{
    line = owner;
    Layout();
    UpdateMetrics();
}

int32_t CTextRun::AdvanceOf(zelFont* font, size_t index, uint16_t next) const
{
    const int64_t advance =
        int64_t(format.letterSpacing) + CTextEditBase::MeasureWith(font, uint16_t(text[index]), next, format);
    // Negative letter spacing can outweigh the character: spacing -300 with a measured 200 gives
    // -100, kept as 0, so an advance cannot move backwards.
    return ClampToInt32(std::max<int64_t>(advance, 0));
}

uint16_t CTextRun::CodeAfter(const CTextRun* nextRun) const
{
    // The next run must have text, since front() on an empty string is undefined. 0 means that no
    // character follows or that its metrics differ.
    return nextRun && nextRun->format.SameMetrics(format) ? uint16_t(nextRun->text.front()) : 0;
}

void CTextRun::MeasureLast(zelFont* font, const CTextRun* nextRun)
{
    if (text.empty()) return;
    if (!Measured()) {
        MeasureText(font, CodeAfter(nextRun));
        return;
    }
    const int32_t advance = AdvanceOf(font, text.size() - 1, CodeAfter(nextRun));
    // Swaps one advance without a new sum: width 500 with a last advance of 120 renewed as 110
    // becomes 490.
    width = ClampToInt32(int64_t(width) - advances.back() + advance);
    advances.back() = advance;
}

void CTextRun::Layout()
{
    if (line) LayoutAt(line->IndexOfRun(this));
}

void CTextRun::LayoutAt(size_t index)
{
    if (!line || !line->owner) return;
    advances.clear();
    // The old measurement goes before the next check, so an empty run ends with width 0.
    width = 0;
    if (index >= line->runs.size() || text.empty()) return;
    CTextEditBase& base = *line->owner;
    // The previous run's last character has this run's first after it.
    if (CTextRun* previous = line->PreviousNonEmpty(index)) previous->MeasureLast(base.FontOf(previous->format), this);
    MeasureText(base.FontOf(format), CodeAfter(line->NextNonEmpty(index)));
}

void CTextRun::MeasureText(zelFont* font, uint16_t after)
{
    advances.resize(text.size());
    for (size_t i = 0; i < text.size(); ++i)
        advances[i] = AdvanceOf(font, i, i + 1 < text.size() ? uint16_t(text[i + 1]) : after);
    UpdateWidth();
}

void CTextRun::UpdateMetrics()
{
    if (line && line->owner) line->owner->GetLineMetrics(*this, height, ascent);
}

void CTextRun::UpdateWidth()
{
    int64_t sum = 0;
    for (const int32_t advance : advances) sum += advance;
    width = ClampToInt32(sum);
}

void CTextRun::Split(size_t index, std::unique_ptr<CTextRun>& head, std::unique_ptr<CTextRun>& tail) const
{
    index = std::min(index, text.size());
    const auto part = [&](size_t from, size_t to) {
        auto run = std::make_unique<CTextRun>(format, text.substr(from, to - from));
        run->ascent = ascent;
        run->height = height;
        if (Measured()) {
            // The parts reuse the measured advances and need no font; the head's last one still
            // counts the tail's first character as its successor.
            run->advances.assign(advances.begin() + ptrdiff_t(from), advances.begin() + ptrdiff_t(to));
            run->UpdateWidth();
        }
        return run;
    };
    head = index > 0 ? part(0, index) : nullptr;
    tail = index < text.size() ? part(index, text.size()) : nullptr;
}

void CTextRun::WriteToBinStream(oBinStream& out) const
{
    format.WriteToBinStream(out);
    // Wide, so that every character survives whatever the legacy code page.
    out.WriteWString(text);
}

bool CTextRun::ReadFromBinStream(iBinStream& in)
{
    format.ReadFromBinStream(in);
    in.ReadWString(text);
    return in.Good();
}

} // namespace kvx
