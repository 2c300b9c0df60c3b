// A text's lines from its SWF face, their layout in the text box, and the
// SWF face (glyph records, edit-text properties) again from the lines.
#include "model/library/library.h"
#include "model/text/edit_text_blocks.h"
#include "model/object/data_keeper.h"
#include "model/text/font.h"
#include "model/text/html_text_writer.h"
#include "model/text/layout_math.h"
#include "model/text/text.h"

namespace kvx {

namespace {

constexpr char16_t kCarriageReturn = 13;
constexpr char16_t kTab = 9;

int16_t ClampToInt16(int64_t value)
{
    // Limits the value before narrowing: 40000 becomes 32767 instead of wrapping round to a
    // negative number.
    return int16_t(std::clamp<int64_t>(value, INT16_MIN, INT16_MAX));
}

// SWF edit texts say 1 for right and 2 for center; lines the other way
// round. Both say 3 for justify.
int32_t LineAlignment(uint8_t editTextAlignment)
{
    return editTextAlignment == 1 ? 2 : editTextAlignment == 2 ? 1 : editTextAlignment == 3 ? 3 : 0;
}

uint8_t EditTextAlignment(int32_t lineAlignment)
{
    // Undoes the swap of 1 and 2 made when the lines were built, so an alignment from 0 to 3
    // survives the way there and back. Other values fall to 0, left.
    return lineAlignment == 1 ? 2 : lineAlignment == 2 ? 1 : lineAlignment == 3 ? 3 : 0;
}

int32_t LineAlignment(TextAlignment alignment)
{
    switch (alignment) {
    case TextAlignment::kCenter: return 1;
    case TextAlignment::kRight: return 2;
    case TextAlignment::kJustify: return 3;
    case TextAlignment::kLeft: break;
    }
    return 0;
}

CTextFormat RunFormat(const TextSpan& span)
{
    return CTextFormat(span.face, span.size, RichTextColor(span.color), span.bold ? 1 : 0, span.italic ? 1 : 0,
                       span.letterSpacing, 0, span.url, span.target);
}

} // namespace

CParagraph& zelText::AddFirstLine(const ParagraphSettings& settings, const CTextFormat& format)
{
    paragraphs.push_back(std::make_unique<CParagraph>(&editBase, 1, settings.alignment, settings.spacing,
                                                      settings.leftMargin, settings.rightMargin, settings.indent));
    CParagraph& line = *paragraphs.back();
    // The empty run gives a line that never receives text a format all the same. The reference
    // returned is to the line itself, not to its slot in the vector, so it stays good when more
    // lines are added.
    line.AddRun(std::make_unique<CTextRun>(format, std::u16string()));
    return line;
}

// Starts a new line wherever y differs from the record before and gives every record a run of one
// character; PrepareLayout merges the runs later. The records are taken in their stored order, not
// sorted by y.
void zelText::BuildStaticParagraphs()
{
    const CTextFormat base(u"Times New Roman", 12, 0, 0, 0, 0, 0, {}, {});
    paragraphs.push_back(std::make_unique<CParagraph>(&editBase, 1, 0, 0, 0, 0, 0));
    CParagraph* line = paragraphs.back().get();
    // Only a text without glyphs needs the empty run here, as otherwise the first record supplies
    // one.
    if (glyphRecords.empty()) line->AddRun(std::make_unique<CTextRun>(base, std::u16string()));
    int32_t previousY = 0;
    bool yChanged = false;
    bool lineHasCharacters = false;
    const zelFont* lastFont = nullptr;
    std::u16string faceName;
    for (const auto& record : glyphRecords) {
        const zelFont* font = record->font;
        // The mapped name is worked out again only when the font changes. The test for an empty
        // name covers a first record without a font, whose null pointer equals the initial
        // lastFont.
        if (font != lastFont || faceName.empty()) faceName = MapFontName(font ? font->GetWideFaceName() : u"Arial");
        lastFont = font;
        const CTextFormat format(faceName, record->height, RichTextColor(record->color), font ? font->bold : 0,
                                 font ? font->italic : 0, 0, 0, {}, {});
        if (record->y != previousY) {
            // previousY starts at 0, so a first record at 240 already counts as a change, but it
            // must not leave an empty line above it. Records at 240, 240 and 520 give two lines;
            // lineHasCharacters covers a text whose first record is at y 0.
            if (yChanged || lineHasCharacters) {
                line = &AddFirstLine({}, base);
                lineHasCharacters = false;
            }
            previousY = record->y;
            yChanged = true;
        }
        line->AddRun(std::make_unique<CTextRun>(format, std::u16string(1, char16_t(record->code))));
        lineHasCharacters = true;
    }
}

void zelText::BuildPlainParagraphs()
{
    const zelDynaTextInfo& info = dynaInfo;
    const zelFont* font = info.font;
    const CTextFormat format(MapFontName(font ? font->GetWideFaceName() : editBase.defaultFormat.fontName),
                             info.fontHeight, RichTextColor(info.textColor), font ? font->bold : 0,
                             font ? font->italic : 0, 0, 0, {}, {});
    const ParagraphSettings settings{LineAlignment(info.alignment), 0, info.leftMargin, info.rightMargin,
                                     info.indent};
    CParagraph* line = &AddFirstLine(settings, format);
    std::u16string collected;
    for (const char16_t code : info.initialText) {
        // Only the carriage return breaks lines; a line feed stays in the text like any other
        // character. Two returns in a row give an empty line between them, and a return at the end
        // gives an empty last line.
        if (code != kCarriageReturn) {
            collected += code;
            continue;
        }
        if (!collected.empty()) line->AddRun(std::make_unique<CTextRun>(format, std::move(collected)));
        // A moved-from string has no specified content, so it is cleared before collecting goes
        // on.
        collected.clear();
        line = &AddFirstLine(settings, format);
    }
    if (!collected.empty()) line->AddRun(std::make_unique<CTextRun>(format, std::move(collected)));
}

void zelText::BuildHtmlParagraphs()
{
    // The lines keep no fonts of their own: they find theirs by name.
    FontChooser fonts(false);
    for (const TextBlock& block : PlayerHtmlBlocks(*this, fonts)) {
        // The line has no field for a block indent, so it is added to the left margin: 200 and 400
        // become 600, and the two cannot be told apart later.
        const ParagraphSettings settings{LineAlignment(block.alignment), ClampToInt32(block.leading),
                                         ClampToInt32(block.leftMargin + block.blockIndent),
                                         ClampToInt32(block.rightMargin), ClampToInt32(block.indent)};
        // Each block has to bring at least one span, even an empty one, because the first span's
        // format goes to the line's opening run.
        CParagraph& line = AddFirstLine(settings, RunFormat(block.spans.front()));
        for (const TextSpan& span : block.spans)
            if (!span.text.empty()) line.AddRun(std::make_unique<CTextRun>(RunFormat(span), span.text));
    }
}

void zelText::PrepareLayout()
{
    // Existing lines win over the SWF face. To build them from the glyph records or the initial
    // text again, paragraphs must be emptied first.
    if (!paragraphs.empty()) return;
    const CTextEditBase::BusyScope busy(editBase);
    if (kind == kStatic)
        BuildStaticParagraphs();
    else if (kind == kDynamic && dynaInfo.IsHtml())
        BuildHtmlParagraphs();
    else if (kind == kDynamic)
        BuildPlainParagraphs();
    for (const auto& line : paragraphs) {
        line->LayOutRuns();
        line->MergeRuns();
    }
}

// Works in three passes: measure the lines and set their heights and tops, settle the box if it is
// marked dirty, then wrap the lines to that box. The order matters, because the box is sized from
// the line heights and widths and wrapping needs the final box. Glyph records are made from the
// result by BuildGlyphRecords.
void zelText::Layout()
{
    const CTextEditBase::BusyScope busy(editBase);
    // Has to be read before PrepareLayout, which may fill the list. Lines built there are already
    // measured and merged, so only lines that existed before go through it below.
    const bool hadLines = !paragraphs.empty();
    PrepareLayout();
    // Lines a stream brought are measured as wrapping will find them
    // (merged, a run in each), and heights come from their runs, not from
    // the stream: the box fits the lines, and a second layout keeps it.
    for (const auto& line : paragraphs) {
        if (hadLines) {
            line->LayOutRuns();
            line->MergeRuns();
        }
        line->ComputeHeight();
    }
    if (!paragraphs.empty()) paragraphs.front()->ComputeTopsFrom();

    if (layoutDirty && kind == kStatic && !paragraphs.empty() && !glyphRecords.empty()) {
        // The first glyph stands at the first line's start on its baseline.
        const zelTextGlyphRecord& glyph = *glyphRecords.front();
        const zelMatrix& m = textMatrix;
        // Takes the glyph's origin through the text matrix: (100, 240) with scale 1, no skew and a
        // translation of (50, 60) lands at (150, 300).
        const int64_t x = TruncateToInt32(double(glyph.x) * m.scaleX + double(glyph.y) * m.skew1 + m.translateX);
        const int64_t y = TruncateToInt32(double(glyph.x) * m.skew0 + double(glyph.y) * m.scaleY + m.translateY);
        const CParagraph& first = *paragraphs.front();
        // The reverse of the placement in BuildGlyphRecords, which adds the line offset to the
        // left edge, and the inner margin and ascent to the top. With x at 150 and a line offset
        // of 40 the left edge is 110.
        bounds.left = ClampToInt32(x - first.GetLineOffset());
        bounds.top = ClampToInt32(y - first.ascent - kInnerMargin);
    }
    if (layoutDirty) {
        int64_t widest = 0;
        int64_t lines = 0;
        for (const auto& line : paragraphs) {
            widest = std::max<int64_t>(widest, line->GetWidth());
            lines += line->height;
        }
        Rect box = bounds;
        // A static text's box is fitted to its lines in both directions and may shrink. Any other
        // kind keeps its width and only grows in height, when the lines and both margins do not
        // fit.
        if (kind == kStatic) {
            box.right = ClampToInt32(box.left + widest + 2 * kInnerMargin);
            box.bottom = ClampToInt32(box.top + lines + 2 * kInnerMargin);
        } else if (int64_t(box.bottom) - box.top < lines + 2 * kInnerMargin + 1) {
            box.bottom = ClampToInt32(box.top + lines + 2 * kInnerMargin + 1);
        }
        // The character keeps the box, as every later change of the box
        // does; a second layout then starts from the same box.
        textBounds = bounds = box;
        layoutDirty = 0;
    } else {
        textBounds = bounds;
    }

    // A paragraph whose wrap changed nothing, with nothing changed since,
    // wraps the same again: its later lines are not wrapped once more.
    constexpr uint64_t kUnsettled = UINT64_MAX;
    uint64_t settledAt = kUnsettled;
    // Goes by index because Reflow can insert or remove lines, which would invalidate iterators.
    // Lines it inserts further down are reached by the same loop.
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        CParagraph& line = *paragraphs[i];
        line.ComputeHeight();
        if (!line.newParagraph && editBase.ChangeCount() == settledAt) continue;
        const uint64_t before = editBase.ChangeCount();
        line.Reflow();
        // If the count is 7 before and after, settledAt becomes 7 and the following continuation
        // lines are skipped while it stays 7. If it went from 7 to 9, the next line is wrapped
        // too. The first line of a hard paragraph is wrapped in either case.
        settledAt = editBase.ChangeCount() == before ? before : kUnsettled;
    }
}

// Replaces all glyph records with ones placed from the lines as they stand; it does not wrap, so
// the lines must be laid out beforehand. For a dynamic text it then writes the edit-text
// properties from the same lines.
void zelText::BuildGlyphRecords()
{
    const CTextEditBase::BusyScope busy(editBase);
    ClearGlyphRecords();
    for (const auto& line : paragraphs) line->MeasureRuns();
    // Positions add up in 64 bits and are clamped only when a record is made, so a very long text
    // cannot overflow on the way.
    int64_t y = int64_t(textBounds.top) + kInnerMargin;
    for (const auto& line : paragraphs) {
        int64_t x = int64_t(textBounds.left) + line->GetLineOffset();
        for (const auto& run : line->runs) {
            const CTextFormat& format = run->format;
            const zelColor color = OpaqueColor(format.color);
            zelFont* font = editBase.FontOf(format);
            // A raised run stands half its size higher; every shifted run
            // is drawn at half its size.
            const int64_t baseline = y + line->ascent - (format.baselineShift == 1 ? format.size / 2 : 0);
            // At size 480 a raised run gets height 240 and a baseline 240 above the line's; any
            // other nonzero shift gets height 240 on the line's own baseline.
            const int16_t height = ClampToInt16(format.baselineShift != 0 ? format.size / 2 : format.size);
            for (size_t i = 0; i < run->GetLength(); ++i) {
                // A tab leaves no record, but its advance still moves x on, so it remains as a gap
                // between its neighbours.
                if (run->text[i] != kTab)
                    AddGlyphRecord(uint16_t(run->text[i]), font, color, ClampToInt32(x), ClampToInt32(baseline),
                                   height);
                x += run->GetAdvance(i);
            }
        }
        y += line->height;
    }
    // Static texts are done here, as the rest concerns edit-text properties only.
    if (kind != kDynamic || paragraphs.empty()) return;

    zelDynaTextInfo& info = dynaInfo;
    const CParagraph& first = *paragraphs.front();
    // The properties hold one format for the whole text, so the first line and its first run speak
    // for all. Without a run, the font, height and colour keep their former values.
    const CTextRun* run = first.runs.empty() ? nullptr : first.runs.front().get();
    info.leftMargin = ClampToInt16(first.leftMargin);
    info.rightMargin = ClampToInt16(first.rightMargin);
    info.indent = ClampToInt16(first.indent);
    info.leading = ClampToInt16(first.spacing);
    if (run) info.font = editBase.FontOf(run->format);
    if (info.IsHtml()) {
        HtmlTextWriter().Write(*this);
        info.SetHasTextColor(false);
    } else {
        if (run) {
            // fontHeight is an unsigned 16-bit field; limiting the size first keeps a negative or
            // huge one from wrapping.
            info.fontHeight = uint16_t(std::clamp<int32_t>(run->format.size, 0, UINT16_MAX));
            info.textColor = OpaqueColor(run->format.color);
        }
        info.alignment = EditTextAlignment(first.alignment);
        std::u16string text;
        for (const auto& line : paragraphs) {
            // Only a line that starts a hard paragraph is preceded by a return, so breaks made by
            // wrapping do not become permanent. The lines "ab", its continuation "cd" and a new
            // paragraph "ef" give "abcd", a return and "ef", which BuildPlainParagraphs splits
            // into two lines again.
            if (line.get() != &first && line->newParagraph) text += kCarriageReturn;
            text += line->GetText();
        }
        info.initialText = std::move(text);
        info.SetHasTextColor(true);
    }
    info.SetHasFont(true);
    info.SetHasMaxLength(info.maxLength != 0);
    info.SetHasText(true);
    info.SetHasLayout(true);
}

void zelText::RefreshGlyphRecords()
{
    BuildGlyphRecords();
    // Clearing the mark makes the next Layout take bounds as they are instead of fitting the box
    // to the lines again.
    layoutDirty = 0;
}

} // namespace kvx
