// Lines wrapped into the text box: breaks, widened and lengthened boxes,
// words pulled back, and the caret and selection kept on their characters.
#include "model/text/text_layout_support.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

using LineTexts = std::vector<std::u16string>;

class LineWrap : public test::MonoTexts {};

TEST_F(LineWrap, BreaksAfterTheLastSpaceOrHyphenElseAtTheOverflowingCharacter)
{
    struct Case {
        std::u16string text;
        int32_t columns;
        LineTexts lines;
    };
    const Case cases[] = {
        {u"ab cd ef", 4, {u"ab ", u"cd ", u"ef"}},
        {u"ab-cd-ef", 4, {u"ab-", u"cd-", u"ef"}},
        // No space or hyphen: the first character past the box starts the next line.
        {u"abcdefghij", 4, {u"abcd", u"efgh", u"ij"}},
        // A space at the line's start is no place to break.
        {u" abcdef", 4, {u" abc", u"def"}},
        // A space that is the last character goes to the next line.
        {u"abcd ", 4, {u"abcd", u" "}},
        {u"abcd", 4, {u"abcd"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        zelText& text = Text(c.text, c.columns);
        text.Layout();
        EXPECT_EQ(Lines(text), c.lines);
        for (size_t i = 1; i < text.paragraphs.size(); ++i) EXPECT_EQ(text.paragraphs[i]->newParagraph, 0);
        for (const auto& line : text.paragraphs) EXPECT_LE(line->GetWidth(), line->GetWrapWidth());
    }
}

TEST_F(LineWrap, ACharacterWiderThanTheBoxWidensItThroughOneRegionCommand)
{
    zelText& text = Text(u"abc", 0);
    text.bounds.right = 100;
    text.Layout();
    // Room for the widest character and no more: one a line.
    EXPECT_EQ(Lines(text), (LineTexts{u"a", u"b", u"c"}));
    EXPECT_EQ(text.textBounds.right, advance_ + 81);
    EXPECT_EQ(text.bounds, text.textBounds);
    ASSERT_EQ(text.editBase.UndoStack().size(), 1u);
    const auto& widened = dynamic_cast<const CTECommand_ChangeRegion&>(*text.editBase.UndoStack().back());
    EXPECT_EQ(widened.oldBox.right, 100);
    EXPECT_EQ(widened.newBox.right, advance_ + 81);
}

TEST_F(LineWrap, AWideCharacterLaterInTheTextWidensTheBoxOnceForAll)
{
    // "a" and, in the next paragraph, "b" twice as large.
    zelText& text = Text(u"", 0);
    text.bounds.right = 100;
    for (const int32_t size : {kSize, 2 * kSize}) {
        text.paragraphs.push_back(std::make_unique<CParagraph>(&text.editBase, 1, 0, 0, 0, 0, 0));
        const CTextFormat format(u"DejaVu Sans Mono", size, 0, 0, 0, 0, 0, {}, {});
        text.paragraphs.back()->AddRun(std::make_unique<CTextRun>(format, size == kSize ? u"a" : u"b"));
    }
    text.Layout();
    EXPECT_EQ(text.editBase.UndoStack().size(), 1u);
    EXPECT_EQ(text.textBounds.right, 2 * advance_ + 81);
    EXPECT_EQ(Lines(text), (LineTexts{u"a", u"b"}));
}

TEST_F(LineWrap, ABoxWithNoRoomAtAllIsLeftAsItIs)
{
    // Zero width and margins wider than the box: there is nothing to wrap into.
    for (const int32_t right : {0, 20}) {
        zelText& text = Text(u"ab cd", 0);
        text.bounds.right = right;
        text.dynaInfo.leftMargin = right == 0 ? 0 : 100;
        text.Layout();
        EXPECT_EQ(Lines(text), (LineTexts{u"ab cd"}));
        EXPECT_TRUE(text.editBase.UndoStack().empty());
        int32_t depth = 0;
        EXPECT_EQ(text.paragraphs[0]->Wrap(nullptr, depth), 1);
    }
}

TEST_F(LineWrap, NegativeMarginsGiveTheLinesMoreRoom)
{
    zelText& text = Text(u"ab cd ef", 4);
    text.dynaInfo.leftMargin = int16_t(-advance_);
    text.dynaInfo.rightMargin = int16_t(-advance_);
    text.Layout();
    EXPECT_EQ(Lines(text), (LineTexts{u"ab cd ", u"ef"}));
}

TEST_F(LineWrap, AWiderBoxPullsWordsOrWholeContinuationLinesBack)
{
    struct Case {
        int32_t columns;
        LineTexts lines;
    };
    const Case cases[] = {
        {9, {u"ab cd ef ", u"gh ij"}},  // words of the next line, then a whole line
        {14, {u"ab cd ef gh ij"}},
        {6, {u"ab cd ", u"ef gh ", u"ij"}},
        {7, {u"ab cd ", u"ef gh ", u"ij"}},  // "ef" would fit, its space not
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns);
        zelText& text = Text(u"ab cd ef gh ij", 6);
        text.Layout();
        ASSERT_EQ(Lines(text), (LineTexts{u"ab cd ", u"ef gh ", u"ij"}));
        ChangeRight(text, Right(c.columns));
        EXPECT_EQ(Lines(text), c.lines);
        EXPECT_EQ(text.bounds.right, Right(c.columns));
    }
}

TEST_F(LineWrap, AWordSplitByForceIsJoinedAgainWhenTheBoxWidens)
{
    zelText& text = Text(u"abcdefgh", 3);
    text.Layout();
    ASSERT_EQ(Lines(text), (LineTexts{u"abc", u"def", u"gh"}));
    ChangeRight(text, Right(5));
    EXPECT_EQ(Lines(text), (LineTexts{u"abcde", u"fgh"}));
}

TEST_F(LineWrap, AContinuationLineNeverPullsFromTheNextHardParagraph)
{
    zelText& text = Text(u"ab cd\ref", 3);
    text.Layout();
    ASSERT_EQ(Lines(text), (LineTexts{u"ab ", u"cd", u"ef"}));
    ChangeRight(text, Right(40));
    EXPECT_EQ(Lines(text), (LineTexts{u"ab cd", u"ef"}));
    EXPECT_EQ(FirstLineFlags(text), (std::vector<int32_t>{1, 1}));
}

TEST_F(LineWrap, LinesTallerThanTheBoxLengthenItToTheirHeightPlus80)
{
    zelText& text = Text(u"ab cd ef", 4);
    text.Layout();
    ASSERT_EQ(text.paragraphs.size(), 3u);
    const int32_t lines = text.paragraphs[0]->height * 3;
    // A box of ten twips: the lines lengthen it.
    text.editBase.Record(std::make_unique<CTECommand_ChangeRegion>(text.editBase, 0, 50, Right(4), 60));
    EXPECT_EQ(text.textBounds.bottom, 50 + lines + 80);
    EXPECT_EQ(text.bounds.bottom, 50 + lines + 80);
    EXPECT_TRUE(text.editBase.CheckHeight());
    // The lengthening joined the box change in one group, the later one first.
    ASSERT_EQ(text.editBase.UndoStack().size(), 1u);
    const auto& group = dynamic_cast<const CCommandGroup&>(*text.editBase.UndoStack().back());
    ASSERT_EQ(group.Commands().size(), 2u);
    EXPECT_EQ(dynamic_cast<const CTECommand_ChangeRegion&>(*group.Commands()[0]).newBox.bottom, 50 + lines + 80);
    EXPECT_EQ(dynamic_cast<const CTECommand_ChangeRegion&>(*group.Commands()[1]).newBox.bottom, 60);
}

TEST_F(LineWrap, CaretAndSelectionStayOnTheirCharactersThroughWrapAndPullBack)
{
    zelText& text = Text(u"ab cd ef", 4);
    CTextEditBase& edit = text.editBase;
    edit.caret.position = {4, 0};    // before the d
    edit.selectionStart = {7, 0};    // before the f
    edit.selectionEnd = {8, 0};      // the end
    text.Layout();
    ASSERT_EQ(Lines(text), (LineTexts{u"ab ", u"cd ", u"ef"}));
    EXPECT_EQ(edit.caret.position, (TextEditPosition{1, 1}));
    EXPECT_EQ(edit.selectionStart, (TextEditPosition{1, 2}));
    EXPECT_EQ(edit.selectionEnd, (TextEditPosition{2, 2}));
    // The caret stands after "c" at x = one advance into its line.
    EXPECT_EQ(edit.caret.x, 40 + advance_);
    EXPECT_EQ(edit.caret.y, text.paragraphs[1]->top);

    ChangeRight(text, Right(20));
    ASSERT_EQ(Lines(text), (LineTexts{u"ab cd ef"}));
    EXPECT_EQ(edit.caret.position, (TextEditPosition{4, 0}));
    EXPECT_EQ(edit.selectionStart, (TextEditPosition{7, 0}));
    EXPECT_EQ(edit.selectionEnd, (TextEditPosition{8, 0}));
}

TEST_F(LineWrap, CaretAtTheStartOfAContinuationLineTakesTheFormatBefore)
{
    zelText text;
    const CTextFormat red(u"DejaVu Sans Mono", kSize, 0x0000FF, 0, 0, 0, 0, {}, {});
    const CTextFormat blue(u"DejaVu Sans Mono", kSize, 0xFF0000, 0, 0, 0, 0, {}, {});
    for (const auto& [first, format, letters] : {std::tuple{1, red, u"ab"}, std::tuple{0, blue, u"cd"}}) {
        text.paragraphs.push_back(std::make_unique<CParagraph>(&text.editBase, first, 0, 0, 0, 0, 0));
        text.paragraphs.back()->AddRun(std::make_unique<CTextRun>(format, letters));
    }
    struct Case {
        TextEditPosition at;
        int32_t color;
    };
    for (const Case c : {Case{{0, 1}, red.color}, Case{{1, 1}, blue.color}, Case{{2, 0}, red.color}}) {
        text.editBase.SetCaret(c.at.offset, c.at.line, 0);
        EXPECT_EQ(text.editBase.currentFormat.color, c.color) << c.at.offset << "," << c.at.line;
    }
    // Out-of-range positions are kept within the lines.
    text.editBase.SetCaret(99, 7, 0);
    EXPECT_EQ(text.editBase.caret.position, (TextEditPosition{2, 1}));
}

TEST_F(LineWrap, ALongWordInANarrowBoxEndsWithOneCharacterALine)
{
    const std::u16string word(500, u'x');
    zelText& text = Text(word + u" " + word, 0);
    text.bounds.right = 100;
    text.Layout();
    ASSERT_EQ(text.paragraphs.size(), 1001u);
    EXPECT_EQ(text.paragraphs[0]->GetText(), u"x");
    EXPECT_EQ(text.paragraphs[500]->GetText(), u" ");
    for (const auto& line : text.paragraphs) EXPECT_LE(line->GetWidth(), line->GetWrapWidth());
    // The tops follow the heights line by line.
    EXPECT_EQ(text.paragraphs.back()->top, 40 + 1000 * text.paragraphs[0]->height);
}

TEST_F(LineWrap, RunFindingAtRunEndsAndAcrossEmptyRuns)
{
    zelText text;
    text.paragraphs.push_back(std::make_unique<CParagraph>(&text.editBase, 1, 0, 0, 0, 0, 0));
    CParagraph& line = *text.paragraphs.back();
    const CTextFormat format(u"DejaVu Sans Mono", kSize, 0, 0, 0, 0, 0, {}, {});
    for (const char16_t* letters : {u"ab", u"", u"", u"c d"}) line.AddRun(std::make_unique<CTextRun>(format, letters));
    struct Case {
        size_t offset;
        size_t atRun, atOffset;             // FindRunAt
        size_t containingRun, inside;       // FindRunContaining
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0},
        {2, 2, 0, 3, 0},  // at the end of "ab": the last of the empty runs after it
        {3, 3, 1, 3, 1},
        {9, 3, 3, 3, 3},  // past the end: the last run at its end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        size_t inside = 0;
        EXPECT_EQ(line.FindRunAt(c.offset, inside), line.runs[c.atRun].get());
        EXPECT_EQ(inside, c.atOffset);
        EXPECT_EQ(line.FindRunContaining(c.offset, inside), line.runs[c.containingRun].get());
        EXPECT_EQ(inside, c.inside);
    }
    size_t offset = 2;
    EXPECT_EQ(line.FindBreak(line.runs[3].get(), offset, -1), line.runs[3].get());
    EXPECT_EQ(offset, 1u);
    offset = 0;
    EXPECT_EQ(line.FindBreak(line.runs[3].get(), offset, -1), nullptr);
    offset = 0;
    EXPECT_EQ(line.FindBreak(line.runs[0].get(), offset, 1), line.runs[3].get());
    EXPECT_EQ(offset, 1u);
}

} // namespace

} // namespace kvx
