// The rich-text model of texts: lines built from the SWF face, measured,
// laid out in the text box, and turned back into glyph records and
// edit-text properties.
#include "model/text/text_layout_support.h"

#include "model/support/model_streams.h"


#include <gtest/gtest.h>

namespace kvx {

namespace {

using LineTexts = std::vector<std::u16string>;

// Besides the texts of MonoTexts, which get their lines from an initial text, this fixture builds
// a line directly from runs. A test can then choose where runs begin and which format each has.
class TextLayout : public test::MonoTexts {
protected:
    // A line of runs of the given texts and formats, on a new text.
    zelText& OneLine(std::vector<std::pair<CTextFormat, std::u16string>> runs)
    {
        zelText& text = Text(u"", 0);
        text.paragraphs.push_back(std::make_unique<CParagraph>(&text.editBase, 1, 0, 0, 0, 0, 0));
        // The vector is passed by value, so the strings can be moved out of it into the new runs.
        for (auto& [format, letters] : runs)
            text.paragraphs.back()->AddRun(std::make_unique<CTextRun>(format, std::move(letters)));
        return text;
    }
    // At size kSize (1020) the scale from font units is 1, so a character is exactly advance_
    // wide. The colour has red in its lowest byte.
    CTextFormat Mono(int32_t color = 0) const { return {u"DejaVu Sans Mono", kSize, color, 0, 0, 0, 0, {}, {}}; }
};

TEST_F(TextLayout, StaticTextStartsALineForEveryChangeOfBaseline)
{
    zelText text;
    // The glyph 'd' returns to the baseline of 'a' and 'b' but still gets a line of its own: a
    // glyph is compared with the one before it, and equal baselines are not gathered.
    for (const auto& [code, y] : {std::pair{'a', 100}, {'b', 100}, {'c', 300}, {'d', 100}})
        text.AddGlyphRecord(uint16_t(code), mono_, zelColor(1, 2, 3), 0, y, 240);
    text.PrepareLayout();
    EXPECT_EQ(Lines(text), (LineTexts{u"ab", u"c", u"d"}));
    EXPECT_EQ(FirstLineFlags(text), (std::vector<int32_t>{1, 1, 1}));
    // One run a line: the glyphs' single runs of one format are joined.
    const CTextRun& run = *text.paragraphs[0]->runs.at(0);
    EXPECT_EQ(text.paragraphs[0]->runs.size(), 1u);
    EXPECT_EQ(run.format.fontName, u"DejaVu Sans Mono");
    EXPECT_EQ(run.format.size, 240);
    // Red 1 is in the lowest byte, green 2 in the next and blue 3 in the third, which gives
    // 0x030201.
    EXPECT_EQ(run.format.color, 0x030201);
}

TEST_F(TextLayout, StaticTextWithoutGlyphsHasOneEmptyLine)
{
    zelText text;
    text.PrepareLayout();
    // An empty text still has a line with a run in it, so code that reads the first run's format
    // finds one.
    ASSERT_EQ(Lines(text), (LineTexts{u""}));
    EXPECT_EQ(text.paragraphs[0]->runs.at(0)->format.fontName, u"Times New Roman");
}

TEST_F(TextLayout, PlainTextSplitsAtCarriageReturnsAndKeepsLineFeeds)
{
    struct Case {
        uint8_t swfAlignment;
        int32_t lineAlignment;
    };
    // The SWF field counts left, right, centre, justify, while the lines count left, centre,
    // right, justify. Values 1 and 2 therefore change places and 0 and 3 stay.
    for (const Case c : {Case{0, 0}, Case{1, 2}, Case{2, 1}, Case{3, 3}}) {
        zelText& text = Text(u"a\rb\nc", 20);
        text.dynaInfo.alignment = c.swfAlignment;
        text.dynaInfo.leftMargin = 10;
        text.dynaInfo.rightMargin = 20;
        text.dynaInfo.indent = 30;
        text.PrepareLayout();
        EXPECT_EQ(Lines(text), (LineTexts{u"a", u"b\nc"}));
        EXPECT_EQ(FirstLineFlags(text), (std::vector<int32_t>{1, 1}));
        // Read from the second line, to show that the tag's settings reach the later paragraphs as
        // well as the first.
        const ParagraphSettings settings = text.paragraphs[1]->GetMargins();
        EXPECT_EQ(settings.alignment, c.lineAlignment);
        EXPECT_EQ(std::tuple(settings.leftMargin, settings.rightMargin, settings.indent), std::tuple(10, 20, 30));
        EXPECT_EQ(text.paragraphs[1]->runs.size(), 1u);
    }
}

TEST_F(TextLayout, AdvancesAreTheFontsAtTheSizeHalvedForAShiftedBaseline)
{
    zelFont* serif = zelDataKeeper::Instance().Library().GetOrCreateFont("Times New Roman", false, false);
    const int32_t units = serif->GetAdvance('W', 0);
    const SystemFontMetrics& metrics = serif->GetTextMetrics();
    struct Case {
        int32_t size, shift;
    };
    // Size 333 does not divide evenly, and size -20 shows that a negative size goes through the
    // same formulas without being clamped.
    for (const Case c : {Case{240, 0}, Case{240, 1}, Case{333, 2}, Case{1020, 0}, Case{-20, 0}}) {
        SCOPED_TRACE(c.size);
        zelText& text = OneLine({{CTextFormat(u"Times New Roman", c.size, 0, 0, 0, 0, c.shift, {}, {}), u"W"}});
        const CTextRun& run = *text.paragraphs[0]->runs[0];
        // Advances are in 1/1020 of the size and are cut to whole numbers. With 1000 units at size
        // 240, 240000 / 1020 = 235.29 gives 235, and a shifted run gets 117.
        const int32_t full = int32_t(double(units) * c.size / 1020.0);
        EXPECT_EQ(text.editBase.GetCharAdvance('W', 0, run), c.shift ? full / 2 : full);
        // Height and ascent are in 1/1024 of the size, not 1/1020, and are not halved for a
        // shifted run: only its advances shrink.
        EXPECT_EQ(run.height, c.size * metrics.height / 1024);
        EXPECT_EQ(run.ascent, c.size * metrics.ascent / 1024);
    }
}

TEST_F(TextLayout, LetterSpacingIsAddedAndNegativeAdvancesBecomeZero)
{
    CTextFormat spaced = Mono();
    spaced.letterSpacing = 7;
    CTextFormat squeezed = Mono();
    // Far more than a character's own advance, so the sum is negative for each letter and must be
    // cut to 0. Otherwise the run would have a negative width and pull the line's end back.
    squeezed.letterSpacing = -100000;
    zelText& text = OneLine({{spaced, u"ab"}, {squeezed, u"cd"}});
    const CParagraph& line = *text.paragraphs[0];
    EXPECT_EQ(line.runs[0]->advances, (std::vector<int32_t>{advance_ + 7, advance_ + 7}));
    EXPECT_EQ(line.runs[1]->advances, (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(line.runs[1]->width, 0);
    EXPECT_EQ(line.GetWidth(), 2 * advance_ + 14);
    EXPECT_EQ(line.GetMaxAdvance(), advance_ + 7);
    // One more than the widest advance of the line: advance_ + 7 + 1.
    EXPECT_EQ(text.editBase.GetMinWidth(), advance_ + 8);
    // Positions start at the inner left margin of 40. The second run begins after the two spaced
    // letters, at 40 + 2 * (advance_ + 7).
    EXPECT_EQ(line.GetRunX(line.runs[1].get()), 40 + 2 * advance_ + 14);
    EXPECT_EQ(line.GetCharX(1), 40 + advance_ + 7);
    EXPECT_EQ(line.GetRunOffset(line.runs[1].get()), 2u);
}

TEST_F(TextLayout, ARunsLastCharacterIsKernedWithTheNextRunOfTheSameMetrics)
{
    zelFont* serif = zelDataKeeper::Instance().Library().GetOrCreateFont("Times New Roman", false, false);
    // Without a kerning pair both cases below would expect the same advance, and the test would
    // show nothing.
    if (serif->GetKerning('A', 'V') == 0) GTEST_SKIP() << "the serif face has no kerning pair AV";
    const CTextFormat red(u"Times New Roman", 1020, 0xFF, 0, 0, 0, 0, {}, {});
    CTextFormat larger = red;
    larger.size = 2040;
    for (const auto& [after, kerned] : {std::pair{red, true}, std::pair{larger, false}}) {
        CTextFormat blue = after;
        // The colour differs in both cases, so the runs differ even when their metrics agree. A
        // new colour does not stop kerning across the runs; a new size does, and 'A' then has its
        // advance with no follower.
        blue.color = 0xFF0000;
        zelText& text = OneLine({{red, u"A"}, {blue, u"V"}});
        EXPECT_EQ(text.paragraphs[0]->runs[0]->advances[0], serif->GetAdvance('A', kerned ? 'V' : 0)) << kerned;
    }
}

TEST_F(TextLayout, MergingJoinsEqualFormatsAndLeavesOneRunInTheLastFormat)
{
    // The empty run of another colour stands between two equal formats. It has to go, so that "e"
    // can join the text before it.
    zelText& text = OneLine({{Mono(), u"ab"}, {Mono(), u"cd"}, {Mono(1), u""}, {Mono(), u"e"}});
    CParagraph& line = *text.paragraphs[0];
    line.MergeRuns();
    ASSERT_EQ(line.runs.size(), 1u);
    EXPECT_EQ(line.runs[0]->text, u"abcde");
    // A copy of the advances that merging left behind. Laying the run out afresh must give the
    // same values, also at the places where two runs met.
    const std::vector<int32_t> joined = line.runs[0]->advances;
    line.runs[0]->Layout();
    EXPECT_EQ(line.runs[0]->advances, joined);

    // A run added at the front is laid out against the run after it.
    line.AddRunFront(std::make_unique<CTextRun>(Mono(3), u"z"));
    EXPECT_EQ(line.runs[0]->advances, (std::vector<int32_t>{advance_}));
    EXPECT_EQ(line.GetWidth(), 6 * advance_);

    // With nothing but empty runs, one has to remain to carry the line's format. It is left with
    // the last run's colour, 2, and must still point back to its line.
    zelText& empty = OneLine({{Mono(1), u""}, {Mono(2), u""}});
    empty.paragraphs[0]->MergeRuns();
    ASSERT_EQ(empty.paragraphs[0]->runs.size(), 1u);
    EXPECT_EQ(empty.paragraphs[0]->runs[0]->format.color, 2);
    EXPECT_EQ(empty.paragraphs[0]->runs[0]->line, empty.paragraphs[0].get());
}

TEST_F(TextLayout, LineOffsetsFollowTheAlignment)
{
    zelText& text = OneLine({{Mono(), u"ab"}});
    text.textBounds.Set(1000, 0, 11000, 5000);
    CParagraph& line = *text.paragraphs[0];
    line.leftMargin = 100;
    line.rightMargin = 200;
    line.indent = 50;
    const int32_t width = 2 * advance_;
    // The box is 10000 wide. Both margins and the indent take 350, and one is added, which leaves
    // 9651.
    const int32_t content = 10000 - 350 + 1;
    struct Case {
        int32_t alignment, offset;
    };
    // With a width of 1200, the centred line starts at 100 + (4825 - 600) + 50 + 40 = 4415. The
    // right-aligned one starts at 10000 - 200 - 1200 - 39 = 8561 and takes no account of left
    // margin or indent. The unknown alignment 7 is treated as left: 50 + 100 + 40 = 190.
    for (const Case c : {Case{0, 50 + 100 + 40}, Case{1, 100 + (content / 2 - width / 2) + 50 + 40},
                         Case{2, 10000 - 200 - width - 39}, Case{7, 190}}) {
        line.alignment = c.alignment;
        EXPECT_EQ(line.GetLineOffset(), c.offset) << c.alignment;
    }
    // Only the wrap width gives up the indent: 9571 against a full width of 9621.
    EXPECT_EQ(line.GetWrapWidth(), 10000 - 300 - 79 - 50);
    EXPECT_EQ(line.GetFullWidth(), 10000 - 300 - 79);
    // An absolute coordinate, so the box's left edge of 1000 counts too: 2031 in all. A box ending
    // there has a wrap width of 1031 - 300 - 79 - 50 = 602, enough for the 600 asked for.
    EXPECT_EQ(line.GetNeededRight(600), 200 + 50 + 1000 + 100 + 600 + 81);
}

TEST_F(TextLayout, StaticTextBoxAroundItsLinesKeepsTheFirstGlyphInPlace)
{
    zelText text;
    text.textMatrix = zelMatrix(1, 1, 0, 0, 300, 400);
    // Much too small for the glyphs; the layout replaces this box with one around the lines.
    text.bounds.Set(0, 0, 10, 10);
    for (const auto& [code, x] : {std::pair{'a', 60}, {'b', 60 + 614}})
        text.AddGlyphRecord(uint16_t(code), mono_, zelColor(), x, 1000, kSize);
    text.Layout();
    const CParagraph& line = *text.paragraphs[0];
    // The matrix moves the first glyph from (60, 1000) to (360, 1400). The box starts 40 to the
    // left of it, and 40 plus the ascent above it, so that adding the inner margins back gives the
    // same point. The refreshed records below confirm this.
    const Rect expected{300 + 60 - 40, 400 + 1000 - line.ascent - 40, 300 + 60 - 40 + 2 * advance_ + 80,
                        400 + 1000 - line.ascent - 40 + line.height + 80};
    // This box is just wide enough to be laid out again: 2 * advance_ + 80 less the 79 of inner
    // margins leaves one unit more than the two letters need.
    EXPECT_EQ(text.textBounds, expected);
    EXPECT_EQ(text.bounds, expected);
    EXPECT_EQ(text.layoutDirty, 0);
    text.RefreshGlyphRecords();
    ASSERT_EQ(text.glyphRecords.size(), 2u);
    EXPECT_EQ(text.glyphRecords[0]->x, 360);
    EXPECT_EQ(text.glyphRecords[0]->y, 1400);
    EXPECT_EQ(text.glyphRecords[1]->x, 360 + advance_);

    // A second layout starts from the same box: nothing wraps.
    text.Layout();
    EXPECT_EQ(text.textBounds, expected);
    EXPECT_EQ(Lines(text), (LineTexts{u"ab"}));
}

TEST_F(TextLayout, DynamicTextBoxGrowsOnlyToTheLinesHeightPlus81)
{
    // One height is too small for two lines and one far too large, to show that the box grows when
    // it must and is not shrunk to fit.
    for (const int32_t height : {10, 100000}) {
        zelText& text = Text(u"a\rb", 10);
        text.bounds.Set(7, 8, Right(10), 8 + height);
        text.Layout();
        const int32_t lines = text.paragraphs[0]->height + text.paragraphs[1]->height;
        // If the lines are 2400 high together, the small box ends at 8 + 2400 + 81 = 2489. Left,
        // top and right stay as given in both cases.
        EXPECT_EQ(text.textBounds, (Rect{7, 8, Right(10), height < lines ? 8 + lines + 81 : 8 + height}));
        // A line's top is measured from the top of the box: the box's own 8 is not in it.
        EXPECT_EQ(text.paragraphs[1]->top, 40 + text.paragraphs[0]->height);
    }
}

TEST_F(TextLayout, ABoxFromLinesWithStaleHeightsIsKeptByTheNextLayout)
{
    // Lines as a stream may bring them: a height that is not the runs'.
    zelText& text = OneLine({{Mono(), u"ab"}});
    text.paragraphs[0]->spacing = 5000;
    text.paragraphs[0]->height = 10;
    text.bounds.Set(0, 0, Right(10), 10);
    text.Layout();
    // The layout replaced the stale 10 with the run's height and added the spacing of 5000. Had it
    // summed the old heights, the next layout would arrive at another box.
    EXPECT_EQ(text.textBounds.bottom, 5000 + text.paragraphs[0]->runs[0]->height + 81);
    // A clone is read from the text's stream and laid out afresh.
    const std::unique_ptr<zelObj> clone = text.Clone();
    auto& cloned = dynamic_cast<zelText&>(*clone);
    cloned.Layout();
    EXPECT_EQ(cloned.textBounds, text.textBounds);
}

TEST_F(TextLayout, GlyphRecordsStandOnTheLinesBaselinesTabsLeftOut)
{
    zelText& text = Text(u"a\tb\rc", 20);
    // The box is away from the origin, so the expected positions show that its left and top are
    // added to the inner margins of 40.
    text.bounds.Set(1000, 2000, 1000 + Right(20), 9000);
    text.Layout();
    text.RefreshGlyphRecords();
    const CParagraph& first = *text.paragraphs[0];
    ASSERT_EQ(text.glyphRecords.size(), 3u);
    // A tab yields no glyph record but keeps its width, so 'b' stands one letter and one tab after
    // the start.
    const int32_t tab = first.runs[0]->GetAdvance(1);
    struct Expected {
        uint16_t code;
        int32_t x, y;
    };
    const Expected expected[] = {{'a', 1040, 2040 + first.ascent},
                                 {'b', 1040 + advance_ + tab, 2040 + first.ascent},
                                 {'c', 1040, 2040 + first.height + text.paragraphs[1]->ascent}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(text.glyphRecords[i]->code, expected[i].code);
        EXPECT_EQ(text.glyphRecords[i]->x, expected[i].x);
        EXPECT_EQ(text.glyphRecords[i]->y, expected[i].y);
        EXPECT_EQ(text.glyphRecords[i]->height, kSize);
        EXPECT_EQ(text.glyphRecords[i]->font, mono_);
    }
}

TEST_F(TextLayout, ShiftedRunsAreDrawnAtHalfSizeARaisedOneHalfItsSizeHigher)
{
    struct Case {
        int32_t shift, raise, height;
    };
    // At size 400 both shifts draw at 200. Shift 1 also lifts the glyph by 400 / 2 = 200, while
    // shift 2 leaves it on the line's baseline.
    for (const Case c : {Case{0, 0, 400}, Case{1, 200, 200}, Case{2, 0, 200}}) {
        CTextFormat format = Mono();
        format.size = 400;
        format.baselineShift = c.shift;
        zelText& text = OneLine({{format, u"x"}});
        text.RefreshGlyphRecords();
        ASSERT_EQ(text.glyphRecords.size(), 1u);
        // y grows downwards, so raising a glyph subtracts from its baseline.
        EXPECT_EQ(text.glyphRecords[0]->y, text.textBounds.top + 40 + text.paragraphs[0]->ascent - c.raise);
        EXPECT_EQ(text.glyphRecords[0]->height, c.height);
    }
}

TEST_F(TextLayout, PlainTextWrittenBackHasItsParagraphsAlignmentAndFirstFormat)
{
    struct Case {
        int32_t lineAlignment;
        uint8_t swfAlignment;
    };
    for (const Case c : {Case{0, 0}, Case{1, 2}, Case{2, 1}, Case{5, 0}}) {
        zelText& text = Text(u"ab cd\ref", 3);
        // Clears the flags that Text() set, so those expected at the end must have been set again
        // by the calls below. The maximum length, for one, is given here only as a value.
        text.dynaInfo.flags = 0;
        text.dynaInfo.maxLength = 9;
        text.Layout();
        ASSERT_EQ(Lines(text), (LineTexts{u"ab ", u"cd", u"ef"}));
        // Just the first line is altered here. The properties of the whole edit text are taken
        // from it, although "ef" is a paragraph of its own.
        text.paragraphs[0]->alignment = c.lineAlignment;
        text.paragraphs[0]->runs[0]->format.color = 0x563412;
        // Too large for the 16-bit leading, which must stop at 32767; plain narrowing would give
        // 70000 - 65536 = 4464.
        text.paragraphs[0]->spacing = 70000;
        text.RefreshGlyphRecords();
        const zelDynaTextInfo& info = text.dynaInfo;
        EXPECT_EQ(info.alignment, c.swfAlignment);
        // Continuation lines join without a break; paragraphs with a carriage return.
        EXPECT_EQ(info.initialText, u"ab cd\ref");
        EXPECT_EQ(info.textColor, zelColor(0x12, 0x34, 0x56, 255));
        EXPECT_EQ(info.fontHeight, kSize);
        EXPECT_EQ(info.font, mono_);
        EXPECT_EQ(info.leading, INT16_MAX);
        EXPECT_EQ(info.flags, zelDynaTextInfo::kHasFont | zelDynaTextInfo::kHasTextColor |
                                  zelDynaTextInfo::kHasMaxLength | zelDynaTextInfo::kHasText |
                                  zelDynaTextInfo::kHasLayout);
    }
}

TEST_F(TextLayout, HtmlTextWrittenBackFromItsRunsOneParagraphForItsWrappedLines)
{
    // HTML sizes are in points of 20 twips, so SIZE 51 is 1020, the fixture's kSize. The colour
    // #FF0000 is 0x0000FF in a run, with red in the lowest byte.
    zelText& text = Text(u"<P ALIGN=\"CENTER\"><FONT FACE=\"DejaVu Sans Mono\" SIZE=\"51\" "
                         u"COLOR=\"#FF0000\">ab <B>cd</B></FONT></P>",
                         2);
    text.dynaInfo.SetHtml(true);
    // Set so that the check below can see it cleared: written back as HTML, the text carries its
    // colours in the markup.
    text.dynaInfo.SetHasTextColor(true);
    text.Layout();
    // The two-column box must really wrap the paragraph, or joining its lines again would not be
    // tested.
    ASSERT_GT(text.paragraphs.size(), 1u);
    text.RefreshGlyphRecords();
    const zelDynaTextInfo& info = text.dynaInfo;
    EXPECT_TRUE(info.IsHtml());
    EXPECT_FALSE(info.HasTextColor());
    EXPECT_TRUE(info.HasFont() && info.HasText() && info.HasLayout());

    // Adding a text may move the fixture's list of pointers but not the texts themselves, so text
    // and info stay valid here.
    zelText& back = Text(info.initialText, 20);
    back.dynaInfo.SetHtml(true);
    back.PrepareLayout();
    ASSERT_EQ(Lines(back), (LineTexts{u"ab cd"}));
    const CParagraph& line = *back.paragraphs[0];
    EXPECT_EQ(line.alignment, 1);
    ASSERT_EQ(line.runs.size(), 2u);
    EXPECT_EQ(std::tuple(line.runs[0]->text, line.runs[0]->format.bold, line.runs[0]->format.color),
              std::tuple(u"ab ", 0, 0x0000FF));
    EXPECT_EQ(std::tuple(line.runs[1]->text, line.runs[1]->format.bold, line.runs[1]->format.size),
              std::tuple(u"cd", 1, kSize));
}

TEST_F(TextLayout, CloneKeepsEastAsianRunTextWrittenWide)
{
    // Two characters, a space, two characters, a space and one character: seven UTF-16 units, the
    // count looked for below.
    zelText& text = Text(u"\u4E2D\u6587 \uD55C\uAE00 \u3042", 30);
    text.Layout();
    const std::unique_ptr<zelObj> clone = text.Clone();
    const auto& cloned = dynamic_cast<const zelText&>(*clone);
    EXPECT_EQ(Lines(cloned), Lines(text));
    // The run's text follows its format as a wide string (-1, unit count, units).
    oBinStream out;
    text.paragraphs[0]->runs[0]->WriteToBinStream(out);
    const std::vector<uint8_t> bytes = out.Flatten();
    // The last 14 bytes are the seven units of two bytes each. The 8 bytes before them are the
    // marker -1 and the count 7, both 32-bit with the lowest byte first.
    const std::vector<uint8_t> tail(bytes.end() - 8 - 2 * 7, bytes.end() - 2 * 7);
    EXPECT_EQ(tail, (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 7, 0, 0, 0}));
}

TEST_F(TextLayout, FiveHundredParagraphsLayOutOneLineEach)
{
    std::u16string initial;
    for (int i = 0; i < 500; ++i) initial += u"ab cd\r";
    zelText& text = Text(initial, 10);
    text.Layout();
    // The text ends with a carriage return, which opens one more, empty paragraph after the 500
    // filled ones.
    ASSERT_EQ(text.paragraphs.size(), 501u);
    EXPECT_EQ(text.paragraphs[499]->GetText(), u"ab cd");
    EXPECT_EQ(text.paragraphs[500]->top, 40 + 500 * text.paragraphs[0]->height);
    // Spoils the stored top, so that the next call has to work it out again from the 500 lines
    // before it.
    text.paragraphs[500]->top = 0;
    text.paragraphs[500]->ComputeTop();
    EXPECT_EQ(text.paragraphs[500]->top, 40 + 500 * text.paragraphs[0]->height);
    // Laying out must leave no entry in the undo history; only recorded changes belong there.
    EXPECT_TRUE(text.editBase.UndoStack().empty());
}

// Run with fontconfig finding no fonts (ctest model.fonts_without_system_fonts).
TEST(FontWithoutSystemFonts, TextsLayOutWithNoMeasures)
{
    ModelRun run;
    zelText text;
    text.kind = zelText::kDynamic;
    text.dynaInfo.initialText = u"ab cd\ref";
    text.bounds.Set(0, 0, 100, 100);
    zelFont* serif = zelDataKeeper::Instance().Library().GetOrCreateFont("Times New Roman", false, false);
    // The expected values hold only when no font file was found, so the test skips itself on a
    // machine with fonts.
    if (!serif->GetSystemFontPath().empty()) GTEST_SKIP() << "fonts are installed";
    text.Layout();
    // The box leaves a wrap width of 100 - 79 = 21, yet "ab cd" stays on one line because without
    // a font its characters have no width.
    EXPECT_EQ(test::MonoTexts::Lines(text), (LineTexts{u"ab cd", u"ef"}));
    text.RefreshGlyphRecords();
    // Five characters and two; the space has a record too, and the carriage return has none.
    EXPECT_EQ(text.glyphRecords.size(), 7u);
    for (const auto& glyph : text.glyphRecords) EXPECT_EQ(glyph->x, 40);
}

} // namespace

} // namespace kvx
