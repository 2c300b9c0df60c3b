// Changing the characters of a real movie's static text: text 5 of
// e2guardian__blockedflash.swf draws "content" over "blocked" at 61 pixels
// in an embedded DefineFont3 of just those letters. Whatever the user did
// not touch keeps its glyph, place and style; new letters come from the
// installed face, in a copy of the font.
#include "modify/engine/apply_replacements.h"
#include "modify/engine/static_text_edit.h"

#include "replace_fixtures.h"
#include "support/fixtures.h"
#include "support/swf_fixture_builder.h"
#include "swf/records/tag_code.h"
#include "swf/records/bit_stream.h"
#include "swf/parse/swf_parse.h"
#include "swf/parse/swf_tag.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

namespace fs = std::filesystem;

class StaticTextEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        movie_ = test::OpenMovie(test::FixturesDir() / "swf" / "e2guardian__blockedflash.swf");
        text_ = test::FindDefinition(*movie_, 5);
        ASSERT_NE(text_, nullptr);
        before_ = kvx::ReadStaticTextLayout(*movie_, *text_);
    }
    // The text applied as the text edit page gives it when only the
    // characters changed; the saved movie's layout of the text.
    StaticTextLayout Apply(const std::string& text)
    {
        CReplaceRecord record;
        record.target = text_;
        record.kind = ReplaceKindText;
        record.text.textKind = 1;
        record.text.text = text;
        const std::string font = text_->GetPropertyText("Using Font");
        record.text.fontName = font.substr(0, font.find('('));
        record.text.height = before_.lines[0].glyphs[0].style.height / 20;
        record.text.color = int32_t(before_.lines[0].glyphs[0].style.color);
        ApplyReport report;
        const fs::path out = dir_ / "out.swf";
        EXPECT_EQ(ApplyReplacements(*movie_, {record}, out.string(), &report), ApplyOk) << report.error;
        saved_ = test::OpenMovie(out);
        const CSWFTag* savedText = test::FindDefinition(*saved_, 5);
        return savedText ? kvx::ReadStaticTextLayout(*saved_, *savedText) : StaticTextLayout{};
    }
    // `count` glyphs of `line` from `from` on are `was`'s from `wasFrom` on
    // (all that follow when count is 0), moved right by `shift`, with their
    // styles but perhaps another font id.
    static void ExpectSameGlyphs(const StaticTextLine& line, size_t from, const StaticTextLine& was, size_t wasFrom,
                                 int32_t shift, size_t count = 0)
    {
        if (count == 0) {
            ASSERT_EQ(line.glyphs.size() - from, was.glyphs.size() - wasFrom);
            count = line.glyphs.size() - from;
        }
        ASSERT_LE(from + count, line.glyphs.size());
        for (size_t i = 0; i < count; ++i) {
            const auto& is = line.glyphs[from + i];
            const auto& old = was.glyphs[wasFrom + i];
            EXPECT_EQ(is.character, old.character) << i;
            EXPECT_EQ(is.index, old.index) << i;
            EXPECT_EQ(is.x, old.x + shift) << i;
            EXPECT_EQ(is.advance, old.advance) << i;
            EXPECT_EQ(is.style.height, old.style.height) << i;
            EXPECT_EQ(is.style.color, old.style.color) << i;
        }
    }

    test::ScratchDir dir_;
    std::unique_ptr<CMySWFParse> movie_;
    std::unique_ptr<CMySWFParse> saved_;
    const CSWFTag* text_ = nullptr;
    StaticTextLayout before_;
};

TEST_F(StaticTextEditTest, TheTextReadsAsItsTwoLines)
{
    EXPECT_EQ(before_.Text(), u"content\r\nblocked");
    ASSERT_EQ(before_.lines.size(), 2u);
    EXPECT_GT(before_.lines[1].y, before_.lines[0].y);
    EXPECT_EQ(before_.lines[0].glyphs[0].style.height, 1220);
}

TEST_F(StaticTextEditTest, TheSameText_KeepsEveryGlyphAndTheFont)
{
    const StaticTextLayout after = Apply("content\r\nblocked");
    ASSERT_EQ(after.lines.size(), 2u);
    for (size_t line = 0; line < 2; ++line) {
        EXPECT_EQ(after.lines[line].y, before_.lines[line].y);
        ExpectSameGlyphs(after.lines[line], 0, before_.lines[line], 0, 0);
        EXPECT_EQ(after.lines[line].glyphs[0].style.fontId, before_.lines[line].glyphs[0].style.fontId);
    }
}

TEST_F(StaticTextEditTest, ACharacterAppended_ComesFromACopyOfTheFontAfterTheKeptOnes)
{
    const StaticTextLayout after = Apply("content\r\nblocked!");
    EXPECT_EQ(after.Text(), u"content\r\nblocked!");
    ASSERT_EQ(after.lines.size(), 2u);
    ExpectSameGlyphs(after.lines[0], 0, before_.lines[0], 0, 0);
    const StaticTextLine& second = after.lines[1];
    ASSERT_EQ(second.glyphs.size(), 8u);
    const auto& last = before_.lines[1].glyphs.back();
    const auto& mark = second.glyphs.back();
    EXPECT_EQ(mark.x, last.x + last.advance);
    EXPECT_GT(mark.advance, 0);
    EXPECT_EQ(mark.style.height, last.style.height);
    EXPECT_EQ(mark.style.color, last.style.color);
    // The copy keeps the font's glyphs at their indexes and adds the new one.
    const CSWFTag* copy = test::FindDefinition(*saved_, mark.style.fontId);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->tagCode, 75);
    EXPECT_EQ(mark.index, before_.fonts.at(last.style.fontId).characters.size());
    EXPECT_NE(test::FindDefinition(*saved_, last.style.fontId), nullptr) << "the original font stays";
}

TEST_F(StaticTextEditTest, LinesAndCharactersRemovedOrAdded_MoveOnlyWhatFollowsThem)
{
    const int32_t first = before_.lines[0].y, second = before_.lines[1].y, distance = second - first;
    const auto& e = before_.lines[0].glyphs[4];
    ASSERT_EQ(e.character, u'e');

    StaticTextLayout after = Apply("contnt\r\nblocked");
    ASSERT_EQ(after.lines.size(), 2u);
    ExpectSameGlyphs(after.lines[0], 0, before_.lines[0], 0, 0, 4);
    ExpectSameGlyphs(after.lines[0], 4, before_.lines[0], 5, -e.advance);
    ExpectSameGlyphs(after.lines[1], 0, before_.lines[1], 0, 0);

    // A line put in between pushes the last one down by a line.
    after = Apply("content\r\nnot\r\nblocked");
    EXPECT_EQ(after.Text(), u"content\r\nnot\r\nblocked");
    ASSERT_EQ(after.lines.size(), 3u);
    EXPECT_EQ(after.lines[1].y, second);
    EXPECT_EQ(after.lines[2].y, second + distance);
    ExpectSameGlyphs(after.lines[2], 0, before_.lines[1], 0, 0);

    // The first line gone, the second takes its place.
    after = Apply("blocked");
    ASSERT_EQ(after.lines.size(), 1u);
    EXPECT_EQ(after.lines[0].y, first);
    ExpectSameGlyphs(after.lines[0], 0, before_.lines[1], 0, 0);
}

// Every static text of the shared movies, given its own text again, comes
// out as the same glyphs at the same places where its characters are known.
TEST(StaticTextLayout, HugeAdvancesReadStopAtTheEdgeOfTheRange)
{
    kvx::DefineTextRecord text;
    text.id = 1;
    text.glyphBits = 1;
    text.advanceBits = 32;
    kvx::TextRecord record;
    record.fontId = 9;
    record.height = 240;
    record.xOffset = 100;
    record.glyphs = {{0, INT32_MAX}, {1, INT32_MAX}, {0, INT32_MIN}};
    text.records = {record};
    FBitStream body;
    kvx::WriteDefineText(body, text);
    test::SwfFixtureBuilder builder;
    builder.Tag(TagCode::DefineText, body.TakeBytes()).ShowFrame().End();
    CMySWFParse movie;
    ASSERT_TRUE(movie.ParseBytes(builder.Fws(), false));
    const StaticTextLayout layout = kvx::ReadStaticTextLayout(movie, *movie.GetRoot()->Children().front());
    ASSERT_EQ(layout.lines.size(), 1u);
    std::vector<int32_t> places;
    for (const StaticTextGlyph& glyph : layout.lines[0].glyphs) places.push_back(glyph.x);
    EXPECT_EQ(places, (std::vector<int32_t>{100, INT32_MAX, INT32_MAX}));
}

// A movie's advances can be anything a 32-bit field holds: places past the
// range stop at its edge instead of wrapping around.
TEST(StaticTextEdit, HugeAdvancesStopAtTheEdgeOfTheRange)
{
    StaticTextLayout layout;
    layout.fonts[1].characters = u"ab";
    const StaticTextStyle style{1, 240, 0xFF000000};
    StaticTextLine line;
    line.glyphs = {{u'a', 0, INT32_MAX - 10, INT32_MAX, style}, {u'b', 1, INT32_MAX, INT32_MAX, style}};
    layout.lines = {line, line};
    layout.lines[1].y = 300;
    for (const char16_t* text : {u"ab\r\nab", u"ab\r\nb", u"ba\r\nab", u"\r\n\r\nab"}) {
        const StaticTextEdit edit = EditStaticText(layout, text);
        EXPECT_EQ(edit.record.bounds.xmax, INT32_MAX);
        for (const TextRecord& record : edit.record.records)
            for (const GlyphEntry& glyph : record.glyphs) EXPECT_EQ(glyph.advance, INT32_MAX);
    }
}

TEST(StaticTextEdit, EveryFixtureText_GivenItsOwnText_KeepsItsGlyphs)
{
    size_t texts = 0;
    for (const auto& entry : fs::directory_iterator(test::FixturesDir() / "swf")) {
        if (entry.path().extension() != ".swf") continue;
        const auto movie = test::OpenMovie(entry.path());
        if (!movie->GetRoot()) continue;
        for (const CSWFTag* record : movie->GetRoot()->Children()) {
            if (record->tagCode != 11 && record->tagCode != 33) continue;
            const StaticTextLayout layout = kvx::ReadStaticTextLayout(*movie, *record);
            const kvx::StaticTextEdit edit = kvx::EditStaticText(layout, layout.Text());
            bool known = !layout.lines.empty();
            std::vector<kvx::GlyphEntry> glyphs, kept;
            for (const StaticTextLine& line : layout.lines)
                for (const auto& glyph : line.glyphs) {
                    known = known && glyph.character && layout.fonts.contains(glyph.style.fontId);
                    glyphs.push_back({glyph.index, glyph.advance});
                }
            if (!known) continue;
            ++texts;
            EXPECT_TRUE(edit.missing.empty()) << entry.path().filename() << " text " << record->characterId;
            for (const kvx::TextRecord& written : edit.record.records)
                kept.insert(kept.end(), written.glyphs.begin(), written.glyphs.end());
            EXPECT_EQ(kept, glyphs) << entry.path().filename() << " text " << record->characterId;
        }
    }
    EXPECT_GT(texts, 0u);
}

} // namespace

} // namespace kvx
