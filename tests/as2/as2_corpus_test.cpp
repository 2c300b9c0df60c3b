// The ActionScript 1/2 blocks of the real movies, found by the parser's
// walk, through the decoder and every text mode of a segment.
#include "as2/action_decompiler.h"
#include "as2/action_segment.h"
#include "as2/movie_segments.h"
#include "script/code_formatter.h"
#include "support/block_nesting.h"
#include "support/fixtures.h"
#include "support/movie_action_blocks.h"
#include "util/string_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string_view>

namespace kvx {

namespace {

// Records by their headers alone: a code byte, and a 16-bit length from 0x80 on.
size_t CountActionRecords(const std::vector<uint8_t>& code)
{
    // This walk shares nothing with the decoder, so it gives EveryBlockRendersInEveryMode an
    // independent count to hold the listing against.
    size_t count = 0;
    for (size_t pos = 0; pos < code.size(); ++count) {
        const uint8_t action = code[pos];
        // The length is little-endian: 96 04 00 gives 4, so the step is 1 + 2 + 4 = 7 bytes, while
        // a code below 0x80 steps by 1. A header cut off by the end counts with length 0; pos
        // still moves past the end and the loop stops.
        const size_t length = action >= 0x80 && pos + 2 < code.size() ? (code[pos + 1] | code[pos + 2] << 8) : 0;
        pos += 1 + (action >= 0x80 ? 2 : 0) + length;
    }
    return count;
}

// Lines that start an action's p-code: an optional label, a tab and the name.
size_t CountPcodeLines(const std::string& text)
{
    size_t count = 0;
    for (size_t start = 0; start < text.size();) {
        // A last line without a line feed ends at the text's size, since find then returns npos,
        // and start moves past the size.
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line(text.data() + start, end - start);
        size_t pos = 0;
        // For a line such as "#12" followed by a tab, pos becomes 3. A line of nothing but a label
        // gives npos and is not counted; byte lines start with a tab and slashes, so they are not
        // counted either.
        if (line.starts_with("#")) pos = line.find_first_not_of("0123456789", 1);
        if (pos != std::string_view::npos && line.substr(pos).starts_with("\t_")) ++count;
        start = end + 1;
    }
    return count;
}

void ExpectCrLfLines(const std::string& text, const std::string& where)
{
    // A failed ASSERT leaves this helper but not the test that called it. The test of pos guards
    // the read before the first character.
    for (size_t pos = text.find('\n'); pos != std::string::npos; pos = text.find('\n', pos + 1))
        ASSERT_TRUE(pos > 0 && text[pos - 1] == '\r') << where << " at " << pos;
    if (!text.empty()) {
        EXPECT_TRUE(text.ends_with("\r\n")) << where;
    }
}

// What an HTML text shows: no colour spans, the three entities as their characters.
std::string ShownText(std::string html)
{
    for (const char* tag : {"<span class=\"blue\">", "<span class=\"grey\">", "<span class=\"brown\">", "</span>"})
        ReplaceAll(html, tag, "");
    // The ampersand entity must be decoded last. Done first, an escaped text that spells out an
    // entity would turn into that entity and then be decoded a second time.
    ReplaceAll(html, "&lt;", "<");
    ReplaceAll(html, "&gt;", ">");
    ReplaceAll(html, "&amp;", "&");
    return html;
}

std::vector<test::MovieActionBlocks> CorpusActionBlocks()
{
    std::vector<test::MovieActionBlocks> movies;
    for (const auto& path : test::CorpusMovies()) {
        test::MovieActionBlocks movie = test::ReadMovieActionBlocks(path.string());
        // Movies that fail to parse are dropped without a failure here, so the tests check block
        // counts to notice a corpus that shrinks.
        if (movie.parsed) movies.push_back(std::move(movie));
    }
    return movies;
}

TEST(As2Corpus, EveryBlockDecodes)
{
    std::map<uint8_t, size_t> blocks;
    for (const test::MovieActionBlocks& movie : CorpusActionBlocks()) {
        for (const test::MovieActionBlock& block : movie.blocks) {
            for (kvx::FormatMode mode : {kvx::FormatMode::kPlain, kvx::FormatMode::kHtml}) {
                kvx::FormatModeScope scope(mode);
                CSWFActionDecompiler decompiler(block.actions.data(), static_cast<uint32_t>(block.actions.size()),
                                                movie.version);
                // With true, an If or Jump that forms no expression stays a goto, so decoding is
                // checked apart from structure; EveryBlockIsStructured passes false.
                decompiler.Decompile(true);
                for (const auto& statement : decompiler.GetStatements())
                    ASSERT_LE(statement->offset, decompiler.GetCodeEnd()) << statement->text;
            }
            // Counted outside the mode loop, or a block decoded in two modes would count twice.
            ++blocks[block.kind];
        }
    }
    // The fixtures' manifest counts 63 DoAction and DoInitAction records;
    // every DoInitAction follows its sprite.
    EXPECT_EQ(blocks[ASK_FRAME] + blocks[ASK_INIT_CLIP], 63u);
    // 63 + 6 makes the 69 that later tests take as their lower bound.
    EXPECT_EQ(blocks[ASK_CLIP_EVENT], 6u);
}

TEST(As2Corpus, EveryBlockRendersInEveryMode)
{
    size_t blocks = 0;
    for (const test::MovieActionBlocks& movie : CorpusActionBlocks()) {
        for (const test::MovieActionBlock& block : movie.blocks) {
            const std::string where = "kind " + std::to_string(block.kind) + " at " + std::to_string(block.offset);
            // Flags, key and offset are passed as 0, so a clip event renders with an empty event
            // list; the checks here concern the body, not the header.
            CSWFActionSegment segment(block.actions.data(), static_cast<uint32_t>(block.actions.size()),
                                      static_cast<uint8_t>(movie.version), block.kind, 0, nullptr, 0, 0, 1);
            const size_t records = CountActionRecords(block.actions);
            for (const RenderMode mode : {RM_PCODE, RM_PCODE_BYTES}) {
                const std::string text = mode == RM_PCODE ? segment.GetPcodeText() : segment.GetPcodeBytesText();
                // One record must give one name line. The byte listing adds lines, but
                // CountPcodeLines passes over them, so both modes meet the same count.
                EXPECT_EQ(CountPcodeLines(text), records) << where;
                ExpectCrLfLines(text, where);
                EXPECT_EQ(text.find("@%@"), std::string::npos) << where;
            }
            std::string sources[2];
            for (kvx::FormatMode mode : {kvx::FormatMode::kPlain, kvx::FormatMode::kHtml}) {
                kvx::FormatModeScope scope(mode);
                const std::string source = segment.GetDecompiledText(1, 0, 4);
                ExpectCrLfLines(source, where);
                EXPECT_EQ(source.find("@%@"), std::string::npos) << where;
                sources[mode == kvx::FormatMode::kHtml] = source;
            }
            // Both modes decide the same forms: the page shows the plain text.
            EXPECT_EQ(ShownText(sources[1]), sources[0]) << where;
            ++blocks;
        }
    }
    // A lower bound above zero keeps the loops from passing on an empty corpus.
    EXPECT_GE(blocks, 69u);
}

// A visible Jump that goes where the code goes on anyway (to the end of
// the block it ends, as MTASC writes them) says nothing; any other If or
// Jump left is structure the passes missed.
bool IsGotoLeft(const StatementList& statements, StatementList::const_iterator node)
{
    const CSWFStatement& statement = **node;
    // A branch that a pass has turned into a block or hidden has another kind, so it is not looked
    // at further.
    if (statement.kind != SK_PLAIN) return false;
    if (statement.code == 0x9D) return true;
    if (statement.code != 0x99) return false;
    // The first visible statement after the Jump decides. With a Jump to 31, a statement at offset
    // 31 or a block close whose target is 31 makes it harmless; a statement at 40 means it goes
    // somewhere the code would not go by itself. Hidden statements print nothing and are passed
    // over.
    for (auto next = std::next(node); next != statements.end(); ++next) {
        const CSWFStatement& after = **next;
        if (after.kind == SK_HIDDEN) continue;
        return after.offset != statement.target && !(after.IsBlockClose() && after.target == statement.target);
    }
    // With no visible statement after it, the Jump counts as left over, whatever its target.
    return true;
}

// Every real block comes out structured: blocks nest, braces balance, and
// no goto is left, in both output modes.
TEST(As2Corpus, EveryBlockIsStructured)
{
    size_t blocks = 0;
    for (const test::MovieActionBlocks& movie : CorpusActionBlocks()) {
        for (const test::MovieActionBlock& block : movie.blocks) {
            const std::string where = "kind " + std::to_string(block.kind) + " at " + std::to_string(block.offset);
            for (kvx::FormatMode mode : {kvx::FormatMode::kPlain, kvx::FormatMode::kHtml}) {
                kvx::FormatModeScope scope(mode);
                CSWFActionDecompiler decompiler(block.actions.data(), static_cast<uint32_t>(block.actions.size()),
                                                movie.version);
                decompiler.Decompile(false);
                const StatementList& statements = decompiler.GetStatements();
                // Both fault helpers return an empty text when they find nothing, so a failure
                // prints the fault itself.
                EXPECT_EQ(test::NestingFault(statements), "") << where;
                for (auto node = statements.begin(); node != statements.end(); ++node)
                    EXPECT_FALSE(IsGotoLeft(statements, node)) << where << ": " << (*node)->text;
                EXPECT_EQ(test::RenderedBraceFault(decompiler), "") << where;
            }
            CSWFActionSegment segment(block.actions.data(), static_cast<uint32_t>(block.actions.size()),
                                      static_cast<uint8_t>(movie.version), block.kind, 0, nullptr, 0, 0, 1);
            // This looks for the form "if (c) goto 13"; a leftover Jump prints as "// Jump to 13"
            // and is left to IsGotoLeft above.
            EXPECT_EQ(std::string(segment.GetDecompiledText(1, 0, 4)).find(") goto "), std::string::npos) << where;
            ++blocks;
        }
    }
    EXPECT_GE(blocks, 69u);
}

// The component classes of the storage dialog come back as classes.
TEST(As2Corpus, StorageDialogClassesAreRebuilt)
{
    const test::MovieActionBlocks movie =
        test::ReadMovieActionBlocks((test::FixturesDir() / "swf" / "dojox__storage_dialog.swf").string());
    ASSERT_TRUE(movie.parsed) << movie.error;
    std::map<std::string, std::string> classes;
    for (const test::MovieActionBlock& block : movie.blocks) {
        CSWFActionSegment segment(block.actions.data(), static_cast<uint32_t>(block.actions.size()),
                                  static_cast<uint8_t>(movie.version), block.kind, 0, nullptr, 0, 0, 1);
        const std::string source = segment.GetDecompiledText(1, 0, 4);
        // Flag and path are read after the source is made; keep that order, since a new segment
        // starts with neither set.
        if (segment.GetClassFlag()) classes[segment.GetClassPath()] = source;
    }
    // The map merges blocks that share a class path, so 24 counts distinct paths. The check must
    // precede the lookups below, because operator[] adds an empty entry for a missing class.
    EXPECT_EQ(classes.size(), 24u);
    // A missing class gives an empty text, on which the searches fail without a crash. The
    // reference survives later insertions into the map.
    const std::string& object = classes["mx.core.UIObject"];
    for (const char* lines : {"class mx.core.UIObject extends MovieClip\r\n{\r\n",
                              "    function UIObject()\r\n    {\r\n        super();\r\n",
                              "    function get width()\r\n    {\r\n        return (_width);\r\n",
                              "    static function mergeClipParameters(o, p)\r\n    {\r\n"
                              "        for (var _loc3 in p)\r\n",
                              "    static var symbolName = \"UIObject\";\r\n",
                              "    var invalidateFlag = false;\r\n",
                              "} // End of Class\r\n#endinitclip\r\n"})
        EXPECT_NE(object.find(lines), std::string::npos) << lines << "\n" << object;
    EXPECT_NE(classes["mx.skins.halo.RectBorder"].find("class mx.skins.halo.RectBorder extends mx.skins.RectBorder"),
              std::string::npos);
}

// The text made during the parse is the segment's full rendering; all but
// frame actions, which have no header line, hold some.
TEST(As2Corpus, DecompiledWhileParsing_EverySegmentHoldsItsText)
{
    size_t segments = 0;
    for (const auto& path : test::CorpusMovies()) {
        CMySWFParse parse;
        parse.SetDecompileWhileParsing(true);
        if (!parse.ParseFile(path.string(), false)) continue;  // LZMA
        const kvx::MovieSegments attached(parse);
        for (const kvx::SegmentPlace& place : attached.Places()) {
            const std::string& text = place.segment->GetText();
            if (place.segment->GetKind() != ASK_FRAME) {
                EXPECT_NE(text, "") << path.filename();
            }
            // RenderText leaves the stored text alone, so the reference taken above still shows
            // what the parse produced.
            EXPECT_EQ(text, place.segment->RenderText(RM_SOURCE)) << path.filename();
            ++segments;
        }
    }
    EXPECT_GE(segments, 69u);
}

TEST(As2Corpus, ExpressInstallListingAndSource)
{
    const test::MovieActionBlocks movie =
        test::ReadMovieActionBlocks((test::FixturesDir() / "swf" / "swfobject__expressInstall.swf").string());
    ASSERT_TRUE(movie.parsed) << movie.error;
    ASSERT_EQ(movie.blocks.size(), 1u);
    const test::MovieActionBlock& block = movie.blocks[0];
    // As a frame action the block has no header or braces, which is why the listing can start with
    // the constant pool and finish with the end action.
    CSWFActionSegment segment(block.actions.data(), static_cast<uint32_t>(block.actions.size()),
                              static_cast<uint8_t>(movie.version), ASK_FRAME, 0, nullptr, 0, 0, 1);
    const std::string listing = segment.GetPcodeText();
    EXPECT_TRUE(listing.starts_with("\t_constantPool ")) << listing.substr(0, 200);
    EXPECT_TRUE(listing.ends_with("\t_end\r\n"));
    EXPECT_EQ(CountPcodeLines(listing), CountActionRecords(block.actions));

    const std::string source = segment.GetDecompiledText(1, 0, 4);
    for (const char* lines : {"function checkLoaded()\r\n{\r\n    time = time + delay / 1000;\r\n",
                              "            loaderClip.startInstall = function ()\r\n            {\r\n"
                              "                clearInterval(int_id);\r\n",
                              "    getURL(\"javascript:swfobject.expressInstallCallback();\");\r\n",
                              "var int_id = setInterval(checkLoaded, delay);\r\n",
                              "loaderClip.loadMovie(updateSWF);\r\nstop ();\r\n"})
        EXPECT_NE(source.find(lines), std::string::npos) << lines << "\n" << source;
}

} // namespace

} // namespace kvx
