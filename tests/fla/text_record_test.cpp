#include "fla/class_tag_table.h"
#include "fla/fla_stream.h"
#include "fla/fla_target_version.h"
#include "fla/text_record.h"
#include "model/text/text.h"
#include "model/timeline/character.h"
#include "model/timeline/character_key.h"
#include "support/little_endian.h"
#include "support/swf_fixture_builder.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

using test::ByteVector;

// A text of the given kind, box and lines (each a list of runs, and whether a new paragraph starts there).
struct TextLine {
    std::vector<std::u16string> runs;
    bool newParagraph = true;
};

std::unique_ptr<zelText> MakeText(int32_t kind, std::vector<TextLine> lines)
{
    auto text = std::make_unique<zelText>();
    text->kind = kind;
    text->bounds.Set(100, 200, 1100, 700);
    CTextFormat format(u"Arial", 240, 0x0000FF, 0, 0, 0, 0, u"", u"");
    for (const TextLine& line : lines) {
        auto paragraph = std::make_unique<CParagraph>(&text->editBase, line.newParagraph ? 1 : 0, 0, 0, 0, 0, 0);
        for (const std::u16string& run : line.runs) paragraph->runs.push_back(std::make_unique<CTextRun>(format, run));
        text->paragraphs.push_back(std::move(paragraph));
    }
    return text;
}

ByteVector TextRecordBytes(zelText& text)
{
    zelCharacterKey key;
    key.SetCharacter(&text);
    key.AddEntry(std::make_unique<zelCharacter>());
    kvx::CFLAText record(key);
    kvx::FlaStream stream;
    kvx::CFlaClassTagTable table(stream);
    record.Write(table);
    return stream.TakeBytes();
}

// Version 8: lead, tail (11), text version, matrix (24): then the box.
constexpr size_t kBoxAt = 1 + 12 + 1 + 24;
// Version 8 run record for "Arial" without links: version, size, name, colour, 18, 4 bytes, position,
// alignment, five u16, url, 0 0 0 0, target, 2, mode, two floats, target again.
constexpr size_t kRunRecordSize = 1 + 2 + 11 + 4 + 2 + 4 + 1 + 1 + 10 + 1 + 4 + 1 + 1 + 1 + 8 + 1;

// The chunk lengths of the runs that start at `at`, up to the closing u16 0.
std::vector<uint16_t> ChunkLengths(const ByteVector& bytes, size_t at)
{
    std::vector<uint16_t> lengths;
    for (uint16_t length; (length = test::LeU16(bytes, at)) != 0; at += 2 + kRunRecordSize + 2u * length)
        lengths.push_back(length);
    return lengths;
}

TEST(FlaTexts, EmptyStaticTextHasOneRunRecordWithoutCharacters)
{
    kvx::ScopedFlaTargetVersion version(8);
    auto text = MakeText(zelText::kStatic, {{{u""}}});
    EXPECT_TRUE(kvx::IsTextEmpty(*text));
    const ByteVector bytes = TextRecordBytes(*text);
    EXPECT_EQ(test::LeU32(bytes, kBoxAt), 100u);
    EXPECT_EQ(test::LeU32(bytes, kBoxAt + 4), 1100u);
    EXPECT_EQ(test::LeU16(bytes, kBoxAt + 18), 0x4000);
    // Flags, 0 0, u16 0, an empty text (FF FE FF 00), then the run record at once and u16 0.
    const size_t runAt = kBoxAt + 20 + 4 + 4;
    EXPECT_EQ(bytes.at(runAt), 12);
    EXPECT_EQ(test::LeU16(bytes, runAt + kRunRecordSize), 0);
}

TEST(FlaTexts, LongRunsAreCutIntoChunksKeepingSurrogatePairs)
{
    kvx::ScopedFlaTargetVersion version(8);
    std::u16string paired(600, u'x');
    paired[511] = 0xD83D;
    paired[512] = 0xDE00;
    const struct {
        std::u16string run;
        std::vector<uint16_t> chunks;
    } cases[] = {
        {std::u16string(1100, u'x'), {512, 512, 76}},
        {std::u16string(512, u'x'), {512}},
        {paired, {511, 89}},
    };
    for (const auto& c : cases) {
        auto text = MakeText(zelText::kStatic, {{{c.run}}});
        const ByteVector bytes = TextRecordBytes(*text);
        EXPECT_EQ(ChunkLengths(bytes, kBoxAt + 28), c.chunks);
    }
}

TEST(FlaTexts, ParagraphEndsWithLineBreakOnItsLastRun)
{
    kvx::ScopedFlaTargetVersion version(8);
    // Two paragraphs, the first wrapped over two lines: only its second line ends with the break.
    auto text = MakeText(zelText::kStatic, {{{u"ab", u"c"}}, {{u"d"}, false}, {{u"e"}}});
    const ByteVector bytes = TextRecordBytes(*text);
    EXPECT_EQ(ChunkLengths(bytes, kBoxAt + 28), (std::vector<uint16_t>{2, 1, 2, 1}));
    const size_t breakAt = kBoxAt + 28 + (2 + kRunRecordSize + 4) + (2 + kRunRecordSize + 2) + 2 + kRunRecordSize;
    EXPECT_EQ(test::LeU16(bytes, breakAt + 2), u'\r');
    EXPECT_FALSE(kvx::IsTextEmpty(*text));
    EXPECT_FALSE(kvx::IsTextEmpty(*MakeText(zelText::kStatic, {{{u""}}, {{u""}}})));
}

TEST(FlaTexts, DynamicTextOptionsAndInsetBox)
{
    kvx::ScopedFlaTargetVersion version(8);
    auto text = MakeText(zelText::kDynamic, {{{u"hi"}}});
    zelDynaTextInfo& info = text->dynaInfo;
    info.flags = 0;
    info.SetReadOnly(true);
    info.SetWordWrap(true);
    info.SetMultiline(true);
    info.SetBorder(true);
    info.SetSelectable(true);
    const ByteVector bytes = TextRecordBytes(*text);
    EXPECT_EQ(test::LeU32(bytes, kBoxAt), 140u);
    EXPECT_EQ(test::LeU32(bytes, kBoxAt + 4), 1060u);
    EXPECT_EQ(test::LeU32(bytes, kBoxAt + 8), 240u);
    EXPECT_EQ(test::LeU32(bytes, kBoxAt + 12), 660u);
    EXPECT_EQ(test::LeU16(bytes, kBoxAt + 18), 0x005B);
}

} // namespace

} // namespace kvx
