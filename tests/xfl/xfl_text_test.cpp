// Fonts and texts: DOMFontItem entries, text symbols, the static, dynamic
// and input text elements and their runs.
#include "xfl/xfl_font.h"
#include "xfl/xfl_text.h"

#include "exportkit/xml_element.h"
#include "model/object/data_keeper.h"
#include "model/text/font.h"
#include "model/text/font_tag_builder.h"
#include "model/text/paragraph.h"
#include "model/text/text.h"
#include "xfl/xfl_context.h"
#include "xfl/xfl_xml.h"
#include "xfl_query.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kvx {

namespace {

// Tests fonts and texts as XFL elements. The helpers assemble model texts from lines and runs and
// serialize the element trees, checking that the XML is well formed. Most expectations then read
// single attributes back by path. Where a missing attribute must be told apart from an empty one,
// the tests look it up in the tree or count it, because a path query gives an empty string for
// both.
std::string TextXml(const kvx::XmlElement& root)
{
    std::string out, error;
    EXPECT_TRUE(kvx::WriteXflXml(root, out, error)) << error;
    EXPECT_EQ(test::XmlWellFormedProblem(out), "");
    return out;
}

struct RunSpec {
    std::u16string text;
    // Sizes are in twentieths of a point, so the default of 240 is 12 points.
    int32_t size = 240;
};

// A line of the text; `starts` marks the first line of a paragraph.
void AddLine(zelText& text, bool starts, const std::vector<RunSpec>& runs, int32_t alignment = 0)
{
    // The 40 passed here is the left margin in twentieths, which the static text test reads back
    // as 2.00.
    auto line = std::make_unique<CParagraph>(nullptr, starts ? 1 : 0, alignment, 0, 40, 60, 0);
    for (const RunSpec& spec : runs) {
        auto run = std::make_unique<CTextRun>();
        run->text = spec.text;
        run->format.size = spec.size;
        run->format.fontName = u"Arial";
        line->runs.push_back(std::move(run));
    }
    text.paragraphs.push_back(std::move(line));
}

TEST(XflFont, EmbeddedCharactersRangesAndLinkage)
{
    struct Case {
        std::vector<uint16_t> codes;
        uint8_t linkageKind;
        const char* characters;
        const char* ranges;
        const char* identifier;
    };
    std::vector<uint16_t> many;
    // The codes run from 33 to 147 without a gap, 115 in all, which is enough for the single range
    // 9999 instead of the four ranges the short list gives.
    for (uint16_t code = 0; code < 115; ++code) many.push_back(uint16_t('!' + code));
    const Case cases[] = {
        {{9, 65, 66}, 0, "AB", "1|2|3|4", "(none)"},
        {many, 1, nullptr, "9999", ""},
    };
    for (const Case& c : cases) {
        ModelRun run;
        zelFont font;
        font.SetTagBytes(test::DefineFont2Tag(2, 12, "Arial", c.codes, true));
        ASSERT_TRUE(font.ConvertFontTag(true, false));
        font.characterId = 12;
        font.bold = 1;
        font.italic = 1;
        kvx::XflContext context;
        kvx::XFLFont item;
        item.linkageKind = c.linkageKind;
        item.Build(font, context);
        kvx::XmlElement document("DOMDocument");
        item.AddToDocument(document, context);
        const std::string xml = TextXml(document);
        EXPECT_EQ(test::XflQuery(xml, "/DOMDocument/fonts/DOMFontItem/@name"), "font 12");
        EXPECT_EQ(test::XflQuery(xml, "//DOMFontItem/@font"), "Arial Bold Italic");
        if (c.characters) {
            EXPECT_EQ(test::XflQuery(xml, "//DOMFontItem/@embeddedCharacters"), c.characters);
        }
        EXPECT_EQ(test::XflQuery(xml, "//DOMFontItem/@embedRanges"), c.ranges);
        const std::string* identifier = document.FindElement("fonts")->FindElement("DOMFontItem")->FindAttribute(
            "linkageIdentifier");
        // The marker "(none)" stands for a missing attribute, so that case cannot pass as an
        // identifier that is present but empty.
        EXPECT_EQ(identifier ? *identifier : "(none)", c.identifier);
    }
}

TEST(XflText, StaticTextSymbolBoundsAndRuns)
{
    ModelRun run;
    zelText text;
    text.characterId = 3;
    // The values are left, top, right and bottom in twentieths. The width is (1100 + 40) / 20 = 57
    // and the height is (300 + 20) / 20 = 16.
    text.bounds.Set(-40, -20, 1100, 300);
    // The empty first run must still give a DOMTextRun with empty characters, so this line counts
    // for three of the four runs.
    AddLine(text, true, {{u"", 240}, {u"ab", 250}, {u"cd", 240}});
    // The literal is split after \x01 because a hex escape takes in as many hex digits as follow,
    // and the c would become part of it.
    AddLine(text, true, {{u"a\tb\x01" u"c", 240}}, 7);
    kvx::XflContext context;
    context.createLibraryFolder = true;
    kvx::XFLText item;
    item.Build(text, context);
    ASSERT_EQ(item.BuildError(), "");
    EXPECT_EQ(test::XmlWellFormedProblem(item.xml), "");
    EXPECT_EQ(test::XflQuery(item.xml, "/DOMSymbolItem/@name"), "Text/text 3");
    EXPECT_EQ(test::XflQuery(item.xml, "//DOMLayer/@color"), "#FF800A");
    EXPECT_EQ(test::XflQuery(item.xml, "//DOMFrame/@keyMode"), "8192");
    const std::string element = "//DOMFrame/elements/DOMStaticText";
    EXPECT_EQ(test::XflQuery(item.xml, element + "/@left"), "-2.00");
    EXPECT_EQ(test::XflQuery(item.xml, element + "/@top"), "-1.00");
    EXPECT_EQ(test::XflQuery(item.xml, element + "/@width"), "57.00");
    EXPECT_EQ(test::XflQuery(item.xml, element + "/@height"), "16.00");
    EXPECT_EQ(test::XflQuery(item.xml, "count(//DOMTextRun)"), "4");
    EXPECT_NE(item.xml.find("<characters/>"), std::string::npos);
    // Only the last run of a line a paragraph break ends gets the CR.
    EXPECT_NE(item.xml.find("<characters>ab</characters>"), std::string::npos);
    // The CR is written as a character reference because an XML parser turns a raw CR into a line
    // feed.
    EXPECT_NE(item.xml.find("<characters>cd&#xD;</characters>"), std::string::npos);
    // 250 twentieths are 12.5 points, which are rounded up to 13.
    EXPECT_EQ(test::XflQuery(item.xml, "//DOMTextRun[2]//DOMTextAttrs/@size"), "13");
    EXPECT_EQ(test::XflQuery(item.xml, "//DOMTextRun[2]//DOMTextAttrs/@leftMargin"), "2.00");
    // A tab stays, a control character XML cannot hold is left out.
    EXPECT_EQ(test::XflQuery(item.xml, "//DOMTextRun[4]/characters"), "a\tbc");
    // Alignment 7 has no name to write, so the attribute reads back empty.
    EXPECT_EQ(test::XflQuery(item.xml, "//DOMTextRun[4]//DOMTextAttrs/@alignment"), "");

    kvx::XmlElement document("DOMDocument");
    item.AddToDocument(document, context);
    EXPECT_EQ(test::XflQuery(TextXml(document), "//symbols/Include/@href"), "Text/text 3.xml");
}

TEST(XflText, PlacedDynamicAndInputTexts)
{
    ModelRun run;
    zelText text;
    text.kind = zelText::kDynamic;
    text.bounds.Set(0, 0, 200, 100);
    text.dynaInfo.SetReadOnly(true);
    text.dynaInfo.SetMultiline(true);
    text.dynaInfo.SetWordWrap(true);
    AddLine(text, true, {{u"x", 240}});
    kvx::XmlElement elements("elements");
    kvx::BuildXflTextElement(text, elements, "t1", nullptr);
    // The same text is changed and built again into the same parent, so the first element must
    // already hold its values. Clearing read-only turns the second one into an input text.
    text.dynaInfo.SetReadOnly(false);
    text.dynaInfo.SetWordWrap(false);
    text.dynaInfo.SetSelectable(false);
    kvx::BuildXflTextElement(text, elements, "", nullptr);
    const std::string xml = TextXml(elements);
    EXPECT_EQ(test::XflQuery(xml, "/elements/DOMDynamicText/@name"), "t1");
    EXPECT_EQ(test::XflQuery(xml, "/elements/DOMDynamicText/@lineType"), "multiline");
    EXPECT_EQ(test::XflQuery(xml, "/elements/DOMDynamicText/@selected"), "true");
    // No matrix was passed, yet the placed text must still carry a Matrix element.
    EXPECT_EQ(test::XflQuery(xml, "count(/elements/DOMDynamicText/matrix/Matrix)"), "1");
    // An empty instance name must leave the attribute out, which only a count can show.
    EXPECT_EQ(test::XflQuery(xml, "count(/elements/DOMInputText/@name)"), "0");
    // Turning word wrap off while multiline stays on is what changes the line type from
    // "multiline".
    EXPECT_EQ(test::XflQuery(xml, "/elements/DOMInputText/@lineType"), "multiline no wrap");
    EXPECT_EQ(test::XflQuery(xml, "/elements/DOMInputText/@isSelectable"), "false");
}

} // namespace

} // namespace kvx
