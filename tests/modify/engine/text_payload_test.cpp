// New texts applied to small movies: static texts come back as DefineText2
// with a new font, edit texts as HTML keeping their font or as plain text
// with a new embedded font.
#include "modify/engine/apply_replacements.h"
#include "modify/engine/apply_run.h"
#include "modify/engine/rewritten_fonts.h"
#include "modify/engine/text_payload.h"

#include "replace_fixtures.h"
#include "support/fixtures.h"
#include "swf/parse/swf_tag.h"
#include "swf/records/bit_stream.h"
#include "swf/records/edit_text.h"
#include "swf/records/font_records.h"
#include "swf/records/record_reader.h"
#include "swf/records/text_records.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

namespace fs = std::filesystem;
using test::Body;

constexpr const char* kFace = "DejaVu Sans";

// All fields are filled whatever the flags are; the flags decide which of the optional ones the
// record stores.
Body EditText(uint16_t id, uint16_t flags, uint16_t fontId = 0, uint32_t color = 0)
{
    kvx::DefineEditTextRecord text;
    text.id = id;
    text.bounds = {0, 2000, 0, 400};
    text.flags = flags;
    text.fontId = fontId;
    text.fontHeight = 240;
    text.color = color;
    text.variableName = "field";
    text.initialText = "old";
    text.fontClass = "SomeFont";
    text.align = 2;
    FBitStream out;
    kvx::WriteDefineEditText(out, text);
    return out.TakeBytes();
}

// Holds no glyphs, only bounds and a matrix with uncommon values, which can be recognised when
// they are carried over into the new text.
Body StaticText(uint16_t id)
{
    kvx::DefineTextRecord text;
    text.id = id;
    text.bounds = {10, 3000, 20, 600};
    text.matrix.translateX = 77;
    text.matrix.scaleX = 0x8000;
    FBitStream out;
    kvx::WriteDefineText(out, text);
    return out.TakeBytes();
}

// The tests pass kind 1 for static texts, 2 for plain edit texts and 3 for HTML. The target has to
// be a tag of the movie the record is applied to.
CReplaceRecord TextRecord(const CSWFTag* target, int32_t kind, const std::string& text)
{
    CReplaceRecord record;
    record.target = target;
    record.kind = ReplaceKindText;
    record.text.textKind = kind;
    record.text.text = text;
    record.text.fontName = kFace;
    record.text.height = 12;
    record.text.lineType = 1;
    return record;
}

// Ids are stored low byte first; the body has to have at least two bytes.
uint16_t IdOf(const Body& body)
{
    return uint16_t(body[0] | body[1] << 8);
}

// A test calls Open first, takes its targets from movie_, and then calls Apply, which writes
// out.swf and lists it again. Targets point into movie_, so another Open would invalidate them.
class TextApply : public ::testing::Test {
protected:
    void Open(const std::vector<test::Rec>& records)
    {
        std::vector<test::Rec> all = records;
        // Each movie gets one closing ShowFrame, which the counts of records in the tests include.
        all.push_back({1, {}});
        test::WriteMovie(in(), 8, all);
        movie_ = test::OpenMovie(in());
    }
    std::vector<test::ListedRecord> Apply(const std::list<CReplaceRecord>& records)
    {
        EXPECT_EQ(ApplyReplacements(*movie_, records, out().string(), &report_), ApplyOk) << report_.error;
        return test::ListRecords(out());
    }
    fs::path in() const { return dir_ / "in.swf"; }
    fs::path out() const { return dir_ / "out.swf"; }

    test::ScratchDir dir_;
    // Members are destroyed in reverse order, so the movie goes before the folder it was read
    // from.
    std::unique_ptr<CMySWFParse> movie_;
    ApplyReport report_;
};

TEST_F(TextApply, StaticTextBecomesDefineText2WithANewFontOfTheFirstFreeId)
{
    Open({{11, StaticText(3)}, {74, test::CsmBody(3)}});
    const auto records = Apply({TextRecord(test::FindDefinition(*movie_, 3), 1, "Ab\nc")});
    ASSERT_EQ(records.size(), 4u);  // font, text, ShowFrame, End; the text settings go
    ASSERT_EQ(records[0].code, 48);
    // The text occupies id 3, so 1 is the lowest free id.
    EXPECT_EQ(IdOf(records[0].body), 1);
    kvx::RecordReader fontIn(records[0].body);
    const kvx::DefineFont2Record font = kvx::ReadDefineFont2(fontIn, 2);
    EXPECT_EQ(font.name, kFace);
    ASSERT_TRUE(font.codes);
    // The line end's glyphs are in the font, though the text drops the LF.
    EXPECT_EQ(*font.codes, (std::vector<uint16_t>{'\n', '\r', 'A', 'b', 'c'}));

    ASSERT_EQ(records[1].code, 33);
    kvx::RecordReader textIn(records[1].body);
    const kvx::DefineTextRecord text = kvx::ReadDefineText(textIn, 2);
    EXPECT_EQ(text.id, 3);
    EXPECT_EQ(text.bounds, (kvx::TwipsRect{10, 3000, 20, 600}));
    EXPECT_EQ(text.matrix.translateX, 77);
    EXPECT_EQ(text.matrix.scaleX, 0x8000);
    std::vector<uint16_t> drawn;
    for (const auto& record : text.records) {
        // A text record without a font id goes on with the font of the record before it, so only
        // ids that are present can be checked.
        if (record.fontId) {
            EXPECT_EQ(*record.fontId, 1);
        }
        // Glyph indexes point into the code table of the font. With the five codes above, 2 is
        // 'A', 3 is 'b' and 4 is 'c'.
        for (const auto& glyph : record.glyphs) drawn.push_back((*font.codes)[glyph.index]);
    }
    // "Ab" on one line, "c" on the next: the CR splits the lines.
    EXPECT_EQ(drawn, (std::vector<uint16_t>{'A', 'b', 'c'}));
}

TEST_F(TextApply, HtmlEditTextKeepsItsFontAndItsColourWhenThePartHasNone)
{
    using namespace kvx::edit_text;
    constexpr uint16_t kHasLayout = 0x2000, kHasFontClass = 0x8000;
    Open({{37, EditText(4, kHasFont | kHasTextColor | kHasText | kHasLayout | kHasFontClass, 9, 0xFF112233)}});
    CReplaceRecord record = TextRecord(test::FindDefinition(*movie_, 4), 3, "<b>new</b>");
    // A colour of -1 means that the replacement has none, so the 0xFF112233 of the field has to
    // survive.
    record.text.color = -1;
    const auto records = Apply({record});
    // The text itself comes first, which shows that no new font was written ahead of it.
    ASSERT_EQ(records[0].code, 37);
    kvx::RecordReader in(records[0].body);
    const kvx::DefineEditTextRecord text = kvx::ReadDefineEditText(in);
    EXPECT_EQ(text.id, 4);
    EXPECT_EQ(text.fontId, 9);
    EXPECT_EQ(text.fontHeight, 240);
    EXPECT_EQ(text.color, 0xFF112233u);
    EXPECT_TRUE(text.Has(kHtml));
    // The source had both flags set; the new text drops the layout and the font class but keeps
    // the font id.
    EXPECT_FALSE(text.Has(kHasLayout));
    EXPECT_FALSE(text.Has(kHasFontClass));
    EXPECT_EQ(text.variableName, "field");
    EXPECT_EQ(text.initialText, "<b>new</b>");
}

TEST_F(TextApply, PlainEditTextsGetEmbeddedFontsNumberedInRecordOrder)
{
    using namespace kvx::edit_text;
    // The second names no font at all: it is given the new one.
    Open({{37, EditText(4, kUseOutlines | kHasFont, 9)}, {37, EditText(5, kUseOutlines)}});
    const auto records = Apply({TextRecord(test::FindDefinition(*movie_, 4), 2, "one\ntwo"),
                                TextRecord(test::FindDefinition(*movie_, 5), 2, "x")});
    ASSERT_GE(records.size(), 4u);
    ASSERT_EQ(records[0].code, 48);
    ASSERT_EQ(records[1].code, 48);
    std::vector<std::string> names;
    std::vector<uint16_t> fontIds;
    for (size_t i = 0; i < 2; ++i) {
        kvx::RecordReader in(records[i].body);
        names.push_back(kvx::ReadDefineFont2(in, 2).name);
        fontIds.push_back(IdOf(records[i].body));
    }
    // Both fields ask for the same face, yet each gets a font of its own, and the numbered suffix
    // keeps the two names apart.
    EXPECT_EQ(names, (std::vector<std::string>{std::string(kFace) + "(M1)", std::string(kFace) + "(M2)"}));
    // The fonts stand together before the texts, so text i is record 2 + i and has to use font i.
    for (size_t i = 0; i < 2; ++i) {
        ASSERT_EQ(records[2 + i].code, 37);
        kvx::RecordReader in(records[2 + i].body);
        const kvx::DefineEditTextRecord text = kvx::ReadDefineEditText(in);
        EXPECT_TRUE(text.Has(kHasFont));
        EXPECT_EQ(text.fontId, fontIds[i]);
        // The requested height of 12 at 20 twips each gives 240.
        EXPECT_EQ(text.fontHeight, 240);
    }
    kvx::RecordReader in(records[2].body);
    // Typed with LF, the lines stay apart.
    EXPECT_EQ(kvx::ReadDefineEditText(in).initialText, "one\r\ntwo");
}

TEST(TextReplacement, NoFreeIdSkipsTheRecordAndSaysSo)
{
    test::ScratchDir dir;
    test::WriteMovie(dir / "in.swf", 8, {{11, StaticText(3)}, {1, {}}});
    const auto movie = test::OpenMovie(dir / "in.swf");
    ApplyRun run(*movie);
    // Takes every id from 1 to 65534. The ids 0 and 65535 are left unregistered, so the test also
    // shows that neither is handed out.
    for (uint32_t id = 1; id <= 65534; ++id) run.RegisterCharacterId(uint16_t(id));
    ReplacePayloadVector payloads;
    // Called directly and not through ApplyReplacements, so that the payloads and the run can be
    // examined afterwards.
    LoadTextReplacement(*movie, TextRecord(test::FindDefinition(*movie, 3), 1, "x"), payloads, run);
    // The record is dropped as a whole: no payload, no font left without a text, and a single note
    // that reports it.
    EXPECT_TRUE(payloads.empty());
    EXPECT_TRUE(run.rewrittenFonts.empty());
    ASSERT_EQ(run.notes.size(), 1u);
}

TEST(RewrittenFonts, LongNameIsCutSoThatNameAndSuffixFit)
{
    // Room for the four characters of the suffix is made only when needed. A name of 5 grows to 9,
    // while 254 and 255 both end at 255, the most a length byte can hold, with 251 characters of
    // the name kept.
    for (const size_t length : {size_t(5), size_t(254), size_t(255)}) {
        // The length of the name is at index 4 and the name starts at 5. The two bytes appended
        // after it stand for the rest of the font and have to follow the longer name unchanged.
        Body body = {7, 0, 0x04, 1, uint8_t(length)};
        body.insert(body.end(), length, 'n');
        body.insert(body.end(), {0xAA, 0xBB});
        const Body extended = ExtendFontName(body, 1);
        const size_t name = extended[4];
        EXPECT_LE(name, 255u);
        EXPECT_EQ(std::string(extended.begin() + 5 + name - 4, extended.begin() + 5 + name), "(M1)");
        EXPECT_EQ(extended.size(), 5 + name + 2);
        EXPECT_EQ(extended.back(), 0xBB);
        EXPECT_EQ(name, std::min<size_t>(length + 4, 255));
    }
}

} // namespace

} // namespace kvx
