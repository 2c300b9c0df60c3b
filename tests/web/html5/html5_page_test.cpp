/*
 * Exports small in-memory movies to HTML5 pages and checks what reaches the disk, the summary and
 * the progress callback. Nearly every test goes through ExportPage, which writes the movie into a
 * scratch folder, runs the export and hands back the page text, the parsed document and the
 * reports. The sprite test instead parses a movie itself and calls the sprite export directly.
 * Failed and cancelled exports are judged by the files that must be absent as well as by the
 * return value.
 */
#include "html5_pages.h"

#include "exportkit/export_context.h"
#include "support/movie_kit/movie_kit.h"
#include "swf/parse/swf_parse.h"
#include "web/html5/html5_export.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

using test::ScratchDir;
using test::html5::ExportPage;

TEST(Html5Page, PageHoldsTheDocumentBetweenTheFixedPieces)
{
    const ScratchDir folder;
    const auto page = ExportPage(folder, test::kit::OneRectangle());
    ASSERT_TRUE(page.exported);
    // The comparison is byte for byte, so the byte order mark and the mixed line ends count: the
    // markup lines end in CRLF, while the line that opens the data ends in a bare LF.
    const std::string head = "\xEF\xBB\xBF<!DOCTYPE HTML>\r\n<html>\r\n\t<head>\r\n"
                             "\t\t<style>*{margin:0;padding:0;}</style>\r\n\t\t<meta charset=\"utf-8\" />\r\n"
                             "\t\t<title></title>\r\n\t</head>\r\n\t<body style=\"overflow:hidden;\">\r\n"
                             "\t\t<script>var data ={\n";
    const std::string tail = "}\n\t\t</script>\r\n\t\t<script src=\"sprite.js\"></script>\r\n\t</body>\r\n</html>";
    EXPECT_EQ(page.text.substr(0, head.size()), head);
    // Has to stop the test here, because the subtraction below would wrap round on a page shorter
    // than the tail.
    ASSERT_GE(page.text.size(), tail.size());
    EXPECT_EQ(page.text.substr(page.text.size() - tail.size()), tail);

    const std::string json = test::html5::DataText(page.text);
    // Key order is checked in the raw text, since a parsed Json::Value keeps its members sorted by
    // key and would hide the order in the file.
    EXPECT_LT(json.find("\"BackgroundColor\""), json.find("\"FileVersion\""));
    EXPECT_LT(json.find("\"FileVersion\""), json.find("\"FrameCount\""));
    EXPECT_LT(json.find("\"FrameRect\""), json.find("\"FrameWidth\""));
    EXPECT_LT(json.find("\"MainFrame\""), json.find("\"tags\""));
    // These values are strings even where they hold numbers, so the width is compared with "550";
    // FrameRate and the edges of FrameRect are real numbers.
    for (const char* key : {"FrameCount", "FileVersion", "FrameWidth", "FrameHeight", "BackgroundColor"})
        EXPECT_TRUE(page.data[key].isString()) << key;
    EXPECT_TRUE(page.data["FrameRate"].isNumeric());
    EXPECT_EQ(page.data["FrameWidth"].asString(), "550");
    EXPECT_EQ(page.data["FrameRect"]["xmax"].asInt(), 550);
}

TEST(Html5Page, ReportsProgressSummaryAndCopiesThePlayer)
{
    const ScratchDir folder;
    const std::string player = "// the player\nvar x = 1;\n";
    const auto page = ExportPage(folder, test::kit::OneRectangle(), player);
    ASSERT_TRUE(page.exported);
    // Three reports at least, as the check of the last but one indexes back from the end.
    ASSERT_GE(page.progress.size(), 3u);
    EXPECT_EQ(page.progress.front(), std::make_pair(0, 100));
    EXPECT_EQ(page.progress[page.progress.size() - 2], std::make_pair(1, 100));
    EXPECT_EQ(page.progress.back(), std::make_pair(2, 0));
    // ExportPage joins the summary pieces with nothing between them, so each space in this text
    // belongs to the export's own output.
    EXPECT_EQ(page.summary, "{    \"height\" : 400,    \"notsupport\" : \"\",    \"width\" : 550 } ");
    EXPECT_EQ(test::ReadText(page.path.parent_path() / "sprite.js"), player);
}

TEST(Html5Page, StreamSoundVideoAndAbcAreNamedUnsupported)
{
    const struct {
        test::kit::Movie (*build)();
        const char* feature;
    } cases[] = {{test::kit::StreamSound, "\"2\""}, {test::kit::VideoStream, "\"3\""}, {test::kit::As3Class, "\"7\""}};
    for (const auto& c : cases) {
        const ScratchDir folder;
        const auto page = ExportPage(folder, c.build());
        // The closing quote is part of the search text, so a list naming a second feature beside
        // the expected one fails too.
        EXPECT_NE(page.summary.find(std::string("\"notsupport\" : ") + c.feature), std::string::npos) << page.summary;
    }
}

TEST(Html5Page, DefaultPagePathTakesTheMoviesName)
{
    // The last four characters are dropped whatever they are and ".html" is added: "movie" leaves
    // "m", and "ab", shorter than four, leaves nothing.
    const struct {
        const char* swf;
        const char* html;
    } cases[] = {{"a.swf", "a.html"}, {"movie", "m.html"}, {"/x/y.SWF", "/x/y.html"}, {"ab", ".html"}};
    for (const auto& c : cases) EXPECT_EQ(kvx::DefaultHtml5PagePath(c.swf), c.html) << c.swf;
}

TEST(Html5Page, MovieThatDoesNotReadWritesNothingAndPrintsZero)
{
    const ScratchDir folder;
    test::kit::Movie movie = test::kit::OneRectangle();
    // Six bytes end inside the eight-byte SWF header, halfway through its file length field.
    movie.resize(6);
    const auto page = ExportPage(folder, movie);
    EXPECT_FALSE(page.exported);
    EXPECT_EQ(page.summary, "0");
    EXPECT_FALSE(std::filesystem::exists(page.path));
    EXPECT_FALSE(std::filesystem::exists(page.path.parent_path() / "sprite.js"));
}

TEST(Html5Page, CancelledExportWritesNeitherPageNorPlayer)
{
    // Before the import, and after the first of the movie's definitions.
    for (const int stage : {0, 1}) {
        const ScratchDir folder;
        const auto page = ExportPage(folder, test::kit::LinearMotion(), "// player\n", stage);
        EXPECT_FALSE(page.exported) << stage;
        EXPECT_FALSE(std::filesystem::exists(page.path)) << stage;
        EXPECT_FALSE(std::filesystem::exists(page.path.parent_path() / "sprite.js")) << stage;
        // Stage 2 is the closing report of a finished export, so a cancelled one must end on an
        // earlier stage.
        EXPECT_NE(page.progress.back().first, 2) << stage;
    }
}

TEST(Html5Page, SpritePageWithoutPathWritesNothing)
{
    const ScratchDir folder;
    CSWFParse movie;
    const test::kit::Movie bytes = test::kit::LinearMotion();
    ASSERT_TRUE(movie.ParseBytes(bytes, false));
    const CSWFTag* sprite = nullptr;
    // 39 is the SWF code of DefineSprite; if the movie's top level held several, the last would be
    // taken.
    for (const CSWFTag* child : movie.GetRoot()->Children())
        if (child->tagCode == 39) sprite = child;
    ASSERT_NE(sprite, nullptr);
    kvx::ExportContext context;
    std::string printed;
    context.summary = [&](std::string_view line) { printed += line; };
    // An empty path fails silently, unlike an unreadable movie, for which the movie export prints
    // "0".
    EXPECT_FALSE(kvx::ExportHtml5Sprite(context, movie, *sprite, ""));
    EXPECT_TRUE(printed.empty());

    // With a path, the clip's page shows the characters it places.
    const std::string path = (folder / "clip.html").string();
    EXPECT_TRUE(kvx::ExportHtml5Sprite(context, movie, *sprite, path));
    const std::string json = test::html5::DataText(test::ReadText(path));
    EXPECT_NE(json.find("\"type\" : 26"), std::string::npos);
}

TEST(Html5Page, MovieTextCannotCloseTheScriptElement)
{
    const ScratchDir folder;
    const auto page = ExportPage(folder, test::html5::NamedToCloseTheScript());
    ASSERT_TRUE(page.exported);
    // The data script's only end tag is its own.
    const size_t data = page.text.find("var data =");
    // Both searches start at the data. The second finds the element's own indented end tag and the
    // 2 skips its tabs; an unescaped tag in the name would be found earlier by the first search
    // and make the positions differ.
    EXPECT_EQ(page.text.find("</script>", data), page.text.find("\t\t</script>\r\n", data) + 2);
    // Whatever escaping the page uses must be undone by a JSON parser, so the name comes back
    // unchanged.
    EXPECT_EQ(page.data["MainFrame"]["ShowFrame"][0]["name"].asString(), "</script><script>alert(1)</script>");
}

} // namespace

} // namespace kvx
