/*
 * Runs the command-line program's `scripts` command and checks its exit codes, messages, text
 * listings and HTML pages. A small movie is assembled byte by byte: statements become action
 * blocks, these go into tags of a sprite and of the main timeline, and the compressed result is
 * written to a scratch folder. That movie's output is compared with known text, while corpus
 * movies are checked for well-formed pages and a minimum number of headings. HTML pages go through
 * one shared check, which needs xmllint.
 */
#include "corpus_outputs.h"
#include "support/abc_asm.h"
#include "swf/records/tag_code.h"
#include "support/action_asm.h"
#include "support/fixtures.h"
#include "support/run_command.h"
#include "support/swf_fixture_builder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <strings.h>

namespace kvx {

namespace {

using test::Bytes;
using test::ByteVector;
using test::SwfFixtureBuilder;


// "text"; as a statement.
ByteVector Statement(std::string_view text)
{
    // 0x17 drops the pushed string and 0x00 ends the block; the expected listings show them as
    // `_pop` and `_end`.
    return test::ActionAsm().Push({test::PushValue::Str(text)}).Op(0x17).Op(0x00).Bytes();
}

// A new character at depth 1 with one clip event (SWF 6 and later).
ByteVector PlacementWithClipEvent(uint16_t id, uint32_t events, const ByteVector& actions)
{
    // Flags 0x82 announce a character id and clip actions. The event mask is written twice, first
    // for all handlers together and then for the only one, followed by its byte length and
    // actions; the last zero ends the handler list.
    return Bytes().U8(0x82).U16(1).U16(id).U16(0).U32(events).U32(events).U32(uint32_t(actions.size())).Raw(actions).U32(0);
}

test::AbcAsm ScriptsClassBlock(std::string_view package, std::string_view name)
{
    test::AbcAsm abc;
    const uint32_t qname = abc.QName(package, name);
    const uint32_t init = abc.AddMethod({});
    // One method serves as constructor, class initializer and script initializer, so a single body
    // is enough for the whole block.
    abc.AddClass({.name = qname, .instanceInit = init, .classInit = init});
    abc.AddScript(init, {test::AbcTrait::Class(qname, 0)});
    abc.AddBody({.method = init, .code = {0x47}});
    return abc;
}

// Frame actions in frame 2, init actions of sprite 7, whose second frame
// places character 5 with an unload event, a load event of the movie's
// placement of sprite 7 in frame 1, and one class.
ByteVector ScriptMovie(std::string_view text, std::string_view className)
{
    SwfFixtureBuilder sprite;
    // The leading ShowFrame closes an empty frame 1, which puts the placement in frame 2.
    sprite.ShowFrame().Tag(TagCode::PlaceObject2, PlacementWithClipEvent(5, 0x4, Statement("unload"))).ShowFrame().End();
    SwfFixtureBuilder movie;
    movie.Version(9).Tag(TagCode::DefineBinaryData, Bytes().U16(5).U32(0));
    movie.Tag(TagCode::DefineSprite, test::SpriteBody(7, 2, sprite.Records()));
    // The init actions precede the placement in the file, yet the listing is expected to show them
    // after the main timeline's blocks, under sprite 7.
    movie.Tag(TagCode::DoInitAction, Bytes().U16(7).Raw(Statement("init")));
    movie.Tag(TagCode::PlaceObject2, PlacementWithClipEvent(7, 0x1, Statement("load"))).ShowFrame();
    movie.Tag(TagCode::DoAction, Statement(text)).Tag(TagCode::DoAbc2, ScriptsClassBlock("ui", className).BuildDoAbc2()).ShowFrame().End();
    return movie.Cws();
}

std::string WriteScriptsMovie(const test::ScratchDir& dir, const ByteVector& bytes)
{
    const std::string path = (dir / "scripts.swf").string();
    test::WriteFile(path, bytes);
    return path;
}

TEST(KorvexCliScripts, ListsEveryBlockUnderItsHeading_ThenEveryClass)
{
    test::ScratchDir dir;
    const std::string path = WriteScriptsMovie(dir, ScriptMovie("frame", "Widget"));
    const auto r = test::RunCommand(KORVEX_CLI, {"scripts", path, "--pcode"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const auto body = [](const char* text) { return std::string("\t_push \"") + text + "\"\r\n\t_pop\r\n\t_end\r\n"; };
    EXPECT_EQ(r.out, "// movie frame 1 clip-event\r\n"
                     "// [onClipEvent of sprite 7 in frame 1]\r\nonClipEvent (load)\r\n{\r\n" + body("load") + "}\r\n"
                     "// movie frame 2 frame\r\n" + body("frame") +
                     "// sprite 7 frame 1 init-clip\r\n"
                     "// [Initial MovieClip Action of sprite 7]\r\n#initclip 1\r\n" + body("init") + "#endinitclip\r\n"
                     "// sprite 7 frame 2 clip-event\r\n"
                     "// [onClipEvent of sprite 5 in frame 2]\r\nonClipEvent (unload)\r\n{\r\n" + body("unload") + "}\r\n"
                     "// class ui::Widget\r\n"
                     "package ui\r\n{\r\n\r\n    dynamic public class Widget\r\n    {\r\n\r\n"
                     "        public function Widget()\r\n        {\r\n\t\t\t_as3_returnvoid \r\n        }// end function\r\n"
                     "\r\n    }\r\n}\r\n");

    const auto bytes = test::RunCommand(KORVEX_CLI, {"scripts", path, "--bytes"});
    EXPECT_EQ(bytes.exitCode, 0);
    // With `--bytes` a line of hex precedes each instruction; 0x96 is the push, whose length and
    // string follow, so only its start is compared.
    EXPECT_NE(bytes.out.find("// movie frame 2 frame\r\n\t//96 "), std::string::npos) << bytes.out;
    EXPECT_NE(bytes.out.find("        {\r\n//47 \r\n_as3_returnvoid \r\n        }"), std::string::npos) << bytes.out;
    const auto source = test::RunCommand(KORVEX_CLI, {"scripts", path});
    EXPECT_EQ(source.exitCode, 0);
    // Running on into the next heading proves that the statement is the block's entire source.
    EXPECT_NE(source.out.find("// movie frame 2 frame\r\n\"frame\";\r\n// sprite 7"), std::string::npos) << source.out;
    EXPECT_NE(source.out.find("// class ui::Widget\r\npackage ui\r\n"), std::string::npos) << source.out;
}

// Fails if xmllint reports anything about the page or if the page holds an opening script tag in
// any letter case. `where` only labels the failure.
void ExpectCleanPage(const std::string& page, const std::string& where)
{
    test::ScratchDir dir;
    const std::filesystem::path file = dir / "page.html";
    // The unnamed stream closes at the end of this statement, so the page is fully written out
    // before xmllint opens it.
    std::ofstream(file, std::ios::binary) << page;
    const auto check = test::RunCommand("/usr/bin/xmllint", {"--html", "--noout", file.string()});
    EXPECT_EQ(check.exitCode, 0) << where;
    EXPECT_EQ(check.err, "") << where;
    // No lower-case copy: a movie's page runs to many megabytes.
    size_t script = page.find('<');
    // Tests each `<` in turn. A `<` at the very end compares against the string's terminating
    // null, so nothing past it is read; a closing `</script` does not match because of its slash.
    while (script != std::string::npos && strncasecmp(page.c_str() + script + 1, "script", 6) != 0)
        script = page.find('<', script + 1);
    EXPECT_EQ(script, std::string::npos) << where;
}

TEST(KorvexCliScripts, HtmlPageShowsMovieMarkupAsText)
{
    ASSERT_TRUE(std::filesystem::exists("/usr/bin/xmllint")) << "xmllint is missing: run scripts/setup";
    test::ScratchDir dir;
    const std::string path = WriteScriptsMovie(dir, ScriptMovie("<script>alert(1)</script>&", "<script>"));
    const std::vector<std::string> modes = {"source", "--pcode", "--bytes"};
    // The plain run comes first, so the page for modes[i] is runs[i + 1]. `source` is only a label
    // for the default and is not passed on.
    std::vector<std::vector<std::string>> commands = {{"scripts", path}};
    for (const std::string& mode : modes) {
        commands.push_back({"scripts", path, "--html"});
        if (mode != "source") commands.back().push_back(mode);
    }
    const auto runs = test::RunBatch(KORVEX_CLI, commands);
    const auto& plain = runs[0];
    EXPECT_NE(plain.out.find("\"<script>alert(1)</script>&\";"), std::string::npos) << plain.out;
    EXPECT_NE(plain.out.find("// class ui::<script>\r\n"), std::string::npos) << plain.out;
    for (size_t i = 0; i < modes.size(); ++i) {
        const std::string& mode = modes[i];
        const auto& r = runs[i + 1];
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_TRUE(r.out.starts_with("<html>\n")) << mode;
        EXPECT_NE(r.out.find("&lt;script&gt;alert(1)&lt;/script&gt;&amp;"), std::string::npos) << mode;
        EXPECT_NE(r.out.find("// class ui::&lt;script&gt;</span>\r\n"), std::string::npos) << mode;
        ExpectCleanPage(r.out, mode);
    }
}

TEST(KorvexCliCorpus, ScriptsOfEveryMovie_AreListedAsACleanPage)
{
    size_t segments = 0;
    size_t classes = 0;
    const auto movies = test::CorpusMovies();
    const auto pages = test::CorpusOutputs("scripts --html", movies, {});
    std::vector<std::filesystem::path> withSegments;
    for (size_t i = 0; i < movies.size(); ++i) {
        const auto& movie = movies[i];
        const auto& html = pages[i].result;
        SCOPED_TRACE(movie.filename().string());
        if (html.exitCode == 1) {
            EXPECT_EQ(html.err, "korvex-cli: " + movie.string() + ": LZMA-compressed movies are not supported\n");
            continue;
        }
        ASSERT_EQ(html.exitCode, 0) << html.err;
        ExpectCleanPage(html.out, "source");
        size_t found = 0;
        // The searched text is five characters long, so pos + 5 is where the heading's words
        // begin. `class ui::Widget` counts as a class, `movie frame 2 frame` as a block, and
        // `[onClipEvent of ...` as neither, being a second line of a block already counted.
        for (size_t pos = html.out.find("\">// "); pos != std::string::npos; pos = html.out.find("\">// ", pos + 1)) {
            const bool isClass = html.out.compare(pos + 5, 6, "class ") == 0;
            classes += isClass;
            found += !isClass && html.out.compare(pos + 5, 1, "[") != 0;
        }
        segments += found;
        // Only ActionScript 1/2 blocks have a listing of their own.
        if (found > 0) withSegments.push_back(movie);
    }
    const auto listings = test::CorpusOutputs("scripts --bytes --html", withSegments, {});
    for (size_t i = 0; i < withSegments.size(); ++i) {
        SCOPED_TRACE(withSegments[i].filename().string());
        ASSERT_EQ(listings[i].result.exitCode, 0) << listings[i].result.err;
        ExpectCleanPage(listings[i].result.out, "p-code with bytes");
    }
    // Minimum counts keep the test from passing when the scan above finds no headings.
    EXPECT_GE(segments, 69u);
    EXPECT_GT(classes, 1000u);
}

TEST(KorvexCliScripts, UsageAndUnreadableInput)
{
    // Expected code 2 means the arguments themselves are wrong: no file, two listing forms at
    // once, an unknown option. Code 1 means the file could not be read.
    const auto runs = test::RunBatch(KORVEX_CLI, {{"scripts"},
                                                  {"scripts", "a.swf", "--pcode", "--bytes"},
                                                  {"scripts", "a.swf", "--source"},
                                                  {"scripts", "/nonexistent/movie.swf"}});
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(runs[i].exitCode, 2) << i;
    const auto& missing = runs[3];
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.starts_with("korvex-cli: /nonexistent/movie.swf: ")) << missing.err;
}

} // namespace

} // namespace kvx
