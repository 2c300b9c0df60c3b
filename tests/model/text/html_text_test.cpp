// The HTML text of dynamic texts: read into lines and runs as a player
// reads it, written back.
#include "model/library/library.h"
#include "model/object/data_keeper.h"
#include "model/text/font.h"
#include "model/text/html_color.h"
#include "model/text/html_tag.h"
#include "model/text/html_text_writer.h"
#include "model/text/text.h"
#include "util/limits.h"

#include <gtest/gtest.h>

#include <tuple>

namespace kvx {

namespace {

// Builds dynamic texts from HTML and checks the lines, runs and formats that BuildHtmlParagraphs
// makes of it, then the HTML that HtmlTextWriter makes of such lines. Both directions go through
// dynaInfo.initialText: reading takes the markup from it and writing replaces it. Properties that
// the formats start from must therefore be set before the lines are built. The fixture keeps its
// texts until the test ends, so a text and its reread copy can be compared. The last test checks
// the colour and radix helpers alone.
class HtmlText : public ::testing::Test {
protected:
    // A dynamic HTML text of the HTML; read into its lines.
    zelText& Read(std::u16string html)
    {
        // Each text has its own heap object, so references returned earlier stay valid when a
        // later Read makes the vector grow.
        auto& text = texts_.emplace_back(std::make_unique<zelText>());
        text->kind = zelText::kDynamic;
        text->dynaInfo.SetHtml(true);
        text->dynaInfo.initialText = std::move(html);
        text->BuildHtmlParagraphs();
        return *text;
    }
    static const CTextRun& Run(const zelText& text, size_t line, size_t run)
    {
        // at() throws on a missing line or run, so a wrong split fails the test instead of reading
        // past the end.
        return *text.paragraphs.at(line)->runs.at(run);
    }
    // Overwrites the text's initialText, so the HTML it was read from is gone afterwards; the
    // paragraphs are the source.
    static std::u16string Write(zelText& text)
    {
        HtmlTextWriter writer;
        writer.Write(text);
        return text.dynaInfo.initialText;
    }

    // Declared before the texts, so it is destroyed after them.
    ModelRun run_;
    std::vector<std::unique_ptr<zelText>> texts_;
};

TEST_F(HtmlText, FontColourSwapsRedAndBlue)
{
    const zelText& text = Read(u"<FONT COLOR=\"#FF0000\">red</FONT>");
    ASSERT_EQ(text.paragraphs.size(), 1u);
    // The line's empty first run, then the text.
    EXPECT_EQ(Run(text, 0, 1).text, u"red");
    // Red sits in the low byte: #FF0000 is stored as 0x0000FF, and #0000FF would be 0xFF0000.
    EXPECT_EQ(Run(text, 0, 1).format.color, 0x000000FF);
}

TEST_F(HtmlText, UnquotedValueIsDroppedAndValuesMatchInAnyCase)
{
    const zelText& text = Read(
        u"<FONT FACE='Verdana' SIZE='10' COLOR='#0000FF'><font color=#00FF00>a</font></FONT>"
        u"<p align=\"center\">b</p>");
    const CTextFormat& a = Run(text, 0, 1).format;
    EXPECT_EQ(a.fontName, u"Verdana");
    EXPECT_EQ(a.size, 200);
    // The inner font's unquoted green is ignored, so the run keeps the blue of the outer element,
    // along with its face and its size of 10 points, 200 twips.
    EXPECT_EQ(a.color, 0xFF0000);
    ASSERT_EQ(text.paragraphs.size(), 2u);
    EXPECT_EQ(text.paragraphs[1]->alignment, 1);
}

TEST_F(HtmlText, BreaksListItemsAndJustifyMakeLinesTextFormatTheirMargins)
{
    const zelText& text = Read(
        u"<p align='justify'>a<br>b</p><li>c</li><textformat leftmargin='2' blockindent='3' indent='4' "
        u"leading='5' rightmargin='6'><p>d</p></textformat>");
    ASSERT_EQ(text.paragraphs.size(), 4u);
    EXPECT_EQ(text.paragraphs[0]->alignment, 3);
    EXPECT_EQ(text.paragraphs[1]->alignment, 3) << "a break keeps the paragraph's alignment";
    EXPECT_EQ(Run(text, 1, 1).text, u"b");
    EXPECT_EQ(Run(text, 2, 1).text, u"c");
    const CParagraph& d = *text.paragraphs[3];
    // Points become twips by a factor of 20, and the block indent is added to the left margin: (2
    // + 3) * 20 = 100. Indent gives 4 * 20, leading 5 * 20 and the right margin 6 * 20.
    EXPECT_EQ(std::make_tuple(d.leftMargin, d.indent, d.spacing, d.rightMargin), std::make_tuple(100, 80, 100, 120));
}

TEST_F(HtmlText, EntitiesAreDecodedOnce)
{
    const zelText& text = Read(u"&amp;lt; &lt;b&gt;&nbsp;");
    // Only one pass is made: &amp;lt; yields the characters &lt; and these are not decoded again
    // to a less-than sign.
    EXPECT_EQ(Run(text, 0, 1).text, u"&lt; <b> ");
}

TEST_F(HtmlText, EmptyTextIsOneLineWithOneEmptyRun)
{
    const zelText& text = Read(u"");
    ASSERT_EQ(text.paragraphs.size(), 1u);
    // Even without characters a line keeps one run, which carries the default format: 240 twips
    // are 12 points.
    ASSERT_EQ(text.paragraphs[0]->runs.size(), 1u);
    EXPECT_EQ(Run(text, 0, 0).text, u"");
    EXPECT_EQ(Run(text, 0, 0).format.fontName, u"Times New Roman");
    EXPECT_EQ(Run(text, 0, 0).format.size, 240);
}

TEST_F(HtmlText, TheTextsFontAndColourStartTheFormats)
{
    // Read is not used here, because the font, colour, margin and substitution have to be in place
    // before the lines are built.
    auto text = std::make_unique<zelText>();
    text->kind = zelText::kDynamic;
    text->dynaInfo.SetHtml(true);
    text->dynaInfo.SetHasFont(true);
    text->dynaInfo.font = zelDataKeeper::Instance().Library().GetOrCreateFont("Times New Roman", true, false);
    text->dynaInfo.fontHeight = 300;
    text->dynaInfo.SetHasTextColor(true);
    text->dynaInfo.textColor = zelColor(0x11, 0x22, 0x33);
    text->dynaInfo.leftMargin = 40;
    // The key is the lower-case font name, yet it applies to the font created as "Times New
    // Roman".
    text->fontSubstitutions["times new roman"] = "Liberation Serif";
    text->dynaInfo.initialText = u"<P ALIGN=\"RIGHT\">x<SBR/>y</P>";
    text->BuildHtmlParagraphs();
    ASSERT_EQ(text->paragraphs.size(), 2u);
    const CTextFormat& empty = Run(*text, 0, 0).format;
    EXPECT_EQ(empty.fontName, u"Liberation Serif");
    EXPECT_EQ(empty.size, 300);
    EXPECT_EQ(empty.color, 0x332211);
    const CTextFormat& x = Run(*text, 0, 1).format;
    EXPECT_EQ(x.size, 300);  // 15 points
    EXPECT_EQ(x.bold, 0);    // only B elements make runs bold
    EXPECT_EQ(text->paragraphs[0]->leftMargin, 40);
    EXPECT_EQ(text->paragraphs[1]->alignment, 2) << "SBR keeps the last alignment";
    EXPECT_EQ(Run(*text, 1, 0).format.fontName, u"Liberation Serif") << "an empty run in the last format";
}

TEST_F(HtmlText, UnmatchedEndTagsLowerCountersButPopNoFont)
{
    const zelText& text = Read(u"</B><B>a<B>b</B></B></FONT></A>c");
    // The bold counter goes below zero: the stray end tag makes it -1, the first B brings it to 0,
    // so "a" is not bold, and only the second B reaches 1 for "b". The stray font end tag leaves
    // the default font for "c".
    EXPECT_EQ(Run(text, 0, 1).format.bold, 0);
    EXPECT_EQ(Run(text, 0, 2).format.bold, 1);
    EXPECT_EQ(Run(text, 0, 3).format.fontName, u"Times New Roman");
}

TEST_F(HtmlText, WriterNamesOnlyWhatChangedInTheOrderColorFaceSize)
{
    zelText& text = Read(u"");
    // The line that reading the empty text made is removed, so the writer sees only the lines
    // built below.
    text.paragraphs.clear();
    const CTextFormat arial(u"Arial", 240, 0x0000FF, 0, 0, 0, 0, {}, {});
    CTextFormat bold = arial;
    bold.bold = 1;
    CTextFormat bigger = arial;
    bigger.size = 400;
    auto line = std::make_unique<CParagraph>(&text.editBase, 1, 1, 0, 0, 0, 0);
    line->AddRun(std::make_unique<CTextRun>(arial, u"a   b"));
    line->AddRun(std::make_unique<CTextRun>(bold, u"<c>"));
    line->AddRun(std::make_unique<CTextRun>(bigger, u"d"));
    text.paragraphs.push_back(std::move(line));
    // A wrapped line stays in the paragraph's element.
    auto wrapped = std::make_unique<CParagraph>(&text.editBase, 0, 1, 0, 0, 0, 0);
    wrapped->AddRun(std::make_unique<CTextRun>(arial, u"e"));
    text.paragraphs.push_back(std::move(wrapped));
    // The first font element stays open across the bold run and the larger one, which therefore
    // names only its size, 400 / 20 = 20. It closes at the line's end, so the wrapped line names
    // all three values again. Of three spaces in a row the first stays plain and the others become
    // &nbsp;.
    EXPECT_EQ(Write(text), u"<P ALIGN=\"CENTER\"><FONT COLOR=\"#FF0000\" FACE=\"Arial\" SIZE=\"12\">a &nbsp;&nbsp;b"
                           u"<B>&lt;c&gt;</B><FONT SIZE=\"20\">d</FONT></FONT>"
                           u"<FONT COLOR=\"#FF0000\" FACE=\"Arial\" SIZE=\"12\">e</FONT></P>");
}

TEST_F(HtmlText, ParagraphsWithFontsBoldAndLinksSurviveWritingAndReading)
{
    zelText& first = Read(
        u"<P ALIGN=\"LEFT\"><FONT FACE=\"Arial\" SIZE=\"12\" COLOR=\"#336699\">Plain <B>bold</B></FONT></P>"
        u"<P ALIGN=\"CENTER\"><FONT FACE=\"Verdana\" SIZE=\"20\"><A HREF=\"http://x.org/?q=&quot;a&quot;&amp;b=1\" "
        u"TARGET=\"_blank\">link</A> after</FONT></P>"
        u"<P ALIGN=\"RIGHT\"><FONT FACE=\"Georgia\" SIZE=\"9\" COLOR=\"#000000\"><I>it &amp; &lt;that&gt;</I>"
        u"</FONT></P>");
    const auto runsOf = [](const zelText& text) {
        std::vector<std::tuple<size_t, std::u16string, std::u16string, int32_t, int32_t, int32_t, int32_t,
                               std::u16string, std::u16string>>
            runs;
        // Empty runs are skipped, as they hold no characters; the line index is kept so that a run
        // moved to another line counts as a difference.
        for (size_t i = 0; i < text.paragraphs.size(); ++i)
            for (const auto& run : text.paragraphs[i]->runs)
                if (!run->text.empty())
                    runs.emplace_back(i, run->text, run->format.fontName, run->format.size, run->format.color,
                                      run->format.bold, run->format.italic, run->format.url, run->format.target);
        return runs;
    };
    const auto before = runsOf(first);
    // "Plain ", "bold", "link", " after" and the italic text; element 7 of a tuple is the link's
    // URL, so before[2] is the link.
    ASSERT_EQ(before.size(), 5u);
    EXPECT_EQ(std::get<7>(before[2]), u"http://x.org/?q=\"a\"&b=1");

    const std::u16string html = Write(first);
    EXPECT_NE(html.find(u"HREF=\"http://x.org/?q=&quot;a&quot;&amp;b=1\""), std::u16string::npos) << "escaped";
    const zelText& second = Read(html);
    EXPECT_EQ(runsOf(second), before);
    // The tuples do not hold the alignment, so it is compared line by line.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(second.paragraphs[i]->alignment, first.paragraphs[i]->alignment);
}

TEST_F(HtmlText, DeepNestingAndEndlessRunsStayBounded)
{
    std::u16string html;
    for (int i = 0; i < 5000; ++i) html += u"<FONT FACE=\"F\"><A HREF=\"u\">";
    html += u"x";
    for (int i = 0; i < 5000; ++i) html += u"</A></FONT>";
    html += u"y";
    const zelText& nested = Read(html);
    // Run 0 is the empty one and run 1 is "x", so run 2 is "y", which has the default font again
    // after 5000 elements were closed.
    EXPECT_EQ(Run(nested, 0, 2).format.fontName, u"Times New Roman") << "every end tag is matched";

    // Lowered only now, so the nested text above was read under the usual limit.
    kvx::ScopedLimit<uint32_t> runs(kvx::GetLimits().htmlTextRuns, 10);
    std::u16string many;
    for (int i = 0; i < 100; ++i) many += u"<P><B>a</B>b";
    const zelText& text = Read(many);
    size_t count = 0;
    std::u16string all;
    for (const auto& line : text.paragraphs)
        for (const auto& run : line->runs) ++count, all += run->text;
    EXPECT_LE(count, 20u) << "the cap counts the lines' runs and the lines";
    // 200 characters in at most 20 runs means that text past the cap joins existing runs rather
    // than being dropped.
    EXPECT_EQ(all.size(), 200u) << "no character is lost";
}

TEST(HtmlColor, SixHexDigitsAfterAHashElseBlack)
{
    EXPECT_EQ(ParseHtmlColor(u"#FF0000"), 0x0000FF);
    EXPECT_EQ(ParseHtmlColor(u"#00ff80"), 0x80FF00);
    // Too short, no hash, no hex digits, too long, and a sign among six characters: each gives 0,
    // the same value as real black.
    for (const char16_t* bad : {u"#12345", u"FF0000", u"#GG0000", u"#12345678", u"#-12345"})
        EXPECT_EQ(ParseHtmlColor(bad), 0) << std::string(bad, bad + std::char_traits<char16_t>::length(bad));
    EXPECT_EQ(ConvertRadix(u"ff", 16, 10), u"255");
    EXPECT_EQ(ConvertRadix(u"35", 10, 36), u"Z");
    // 0.8 repeats without end in binary as 0.11001100..., and the result stops after ten places.
    // In the next case 2 is no digit of base 2, which gives an empty string.
    EXPECT_EQ(ConvertRadix(u"0.8", 10, 2), u"0.1100110011");
    EXPECT_EQ(ConvertRadix(u"12", 2, 10), u"");
}

} // namespace

} // namespace kvx
