/*
 * Runs the `tags` command on built movies, a bundled sample, odd files and the corpus, and
 * compares its tab-separated lines. The first line sums up the movie's header; each later line is
 * a record with its nesting depth, offset, header length, body length, tag code, name and
 * character id. Offsets count bytes of the uncompressed movie, so compressed and plain files give
 * the same records. The corpus test uses these numbers to check that top-level records follow one
 * another without gaps.
 */
#include "corpus_outputs.h"
#include "support/fixtures.h"
#include "support/output_lines.h"
#include "support/run_command.h"
#include "support/swf_fixture_builder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace kvx {

namespace {

using test::Bytes;
using test::Lines;
using test::SwfFixtureBuilder;

TEST(KorvexCliTags, ListsEveryRecordWithItsPlace)
{
    SwfFixtureBuilder inner;
    inner.Tag(2, Bytes().U16(3).Fill(4)).ShowFrame().End();
    SwfFixtureBuilder movie;
    // 0x1880 is 8.8 fixed point: 24 + 128/256 = 24.5. The declared count of 2 is what the summary
    // repeats, though only one top-level ShowFrame follows.
    movie.Version(9).FrameRate(0x1880).FrameCount(2);
    // The last argument of tag 77 asks for the long header, so its empty body is listed behind 6
    // bytes, not 2.
    movie.Tag(9, Bytes().Fill(3)).Tag(39, test::SpriteBody(5, 1, inner.Records())).Tag(77, {}, true).ShowFrame().End();
    test::ScratchDir dir;
    const std::string fws = (dir / "m.swf").string();
    const std::string cws = (dir / "c.swf").string();
    test::WriteFile(fws, movie.Fws());
    test::WriteFile(cws, movie.Cws());

    const auto r = test::RunCommand(KORVEX_CLI, {"tags", fws});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The sprite's records start at 32 because 26 + 2 header bytes + 4 bytes of id and frame count
    // come first. They end at 44, where the next top-level record begins.
    const std::vector<std::string> expected = {
        "# FWS version 9 size 54 frames 2 rate 24.5",
        "0\t21\t2\t3\t9\tSetBackgroundColor\t-",
        "0\t26\t2\t16\t39\tDefineSprite\t5",
        "1\t32\t2\t6\t2\tDefineShape\t3",
        "1\t40\t2\t0\t1\tShowFrame\t-",
        "1\t42\t2\t0\t0\tend\t-",
        "0\t44\t6\t0\t77\tMetaData\t-",
        "0\t50\t2\t0\t1\tShowFrame\t-",
        "0\t52\t2\t0\t0\tend\t-",
    };
    EXPECT_EQ(Lines(r.out), expected);

    const auto compressed = test::RunCommand(KORVEX_CLI, {"tags", cws});
    EXPECT_EQ(compressed.exitCode, 0);
    auto cwsExpected = expected;
    cwsExpected[0] = "# CWS version 9 size 54 frames 2 rate 24.5";
    EXPECT_EQ(Lines(compressed.out), cwsExpected);
}

TEST(KorvexCliTags, BundledSampleMovieLists)
{
    const auto r = test::RunCommand(KORVEX_CLI, {"tags", KORVEX_SAMPLE_MOVIE});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "# FWS version 10 size 86 frames 1 rate 12");
    EXPECT_EQ(lines[3], "0\t32\t2\t40\t2\tDefineShape\t1");
}

TEST(KorvexCliTags, RejectsWhatIsNotAMovie)
{
    test::ScratchDir dir;
    const std::string text = (dir / "notes.txt").string();
    test::WriteFile(text, {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'});
    const std::string lzma = (dir / "lzma.swf").string();
    test::WriteFile(lzma, {'Z', 'W', 'S', 13, 100, 0, 0, 0, 1, 2, 3, 4});
    const auto runs = test::RunBatch(KORVEX_CLI, {{"tags", text}, {"tags", lzma}, {"tags"}, {"tags", text, text}});
    const auto& r = runs[0];
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.empty());
    EXPECT_EQ(r.err, "korvex-cli: " + text + ": not a SWF movie\n");

    const auto& z = runs[1];
    EXPECT_EQ(z.exitCode, 1);
    EXPECT_EQ(z.err, "korvex-cli: " + lzma + ": LZMA-compressed movies are not supported\n");

    EXPECT_EQ(runs[2].exitCode, 2);
    EXPECT_EQ(runs[3].exitCode, 2);
}

// Folders and pipes are refused with what they are (a pipe without a writer
// once hung the open), names that are not UTF-8 open and are shown escaped,
// and a header whose length is wrong is reported while the movie loads.
TEST(KorvexCliTags, UnusualFiles_AreRefusedOrLoadedWithClearWords)
{
    test::ScratchDir dir;
    const std::string folder = dir.path().string();
    const std::string fifo = (dir / "pipe.swf").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // 0xE9 on its own is not valid UTF-8. The program must still open the file, and a message has
    // to show that byte as the four characters \xE9.
    const std::string latin1 = folder + "/caf\xE9.swf";
    test::WriteFile(latin1, SwfFixtureBuilder().End().Fws());
    test::ByteVector stale = SwfFixtureBuilder().DeclaredSize(0xFFFFFFFF).End().Fws();
    // Fixes the file at 17 bytes, the number the warning must quote against the declared
    // 0xFFFFFFFF.
    stale.resize(17, 0);
    const std::string staleFile = (dir / "stale.swf").string();
    test::WriteFile(staleFile, stale);
    const struct {
        std::string path;
        int exitCode;
        std::string err;
    } cases[] = {
        {folder, 1, "korvex-cli: " + folder + ": the path is a folder, not a file\n"},
        {fifo, 1, "korvex-cli: " + fifo + ": the path is not a regular file (a pipe, socket or device)\n"},
        {latin1, 0, ""},
        {folder + "/gon\xE9.swf", 1,
         "korvex-cli: " + folder + "/gon\\xE9.swf: cannot open the file (No such file or directory)\n"},
        {staleFile, 0,
         "korvex-cli: " + staleFile +
             ": warning: the header's length is wrong: it declares 4294967295 bytes, the file holds 17\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto r = test::RunCommand(KORVEX_CLI, {"tags", c.path});
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(r.err, c.err);
    }
}

TEST(KorvexCliCorpus, TagsListEveryMovieWhole)
{
    const auto movies = test::CorpusMovies();
    const auto outputs = test::CorpusOutputs("tags", movies, {});
    for (size_t i = 0; i < movies.size(); ++i) {
        const auto& movie = movies[i];
        const auto& r = outputs[i].result;
        SCOPED_TRACE(movie.filename().string());
        if (test::ReadBytes(movie).at(0) == 'Z') {
            EXPECT_EQ(r.exitCode, 1);
            continue;
        }
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const auto lines = Lines(r.out);
        ASSERT_GE(lines.size(), 2u);
        // The first record starts right after the header; the top-level
        // records fill the movie up to its declared size.
        uint64_t end = std::stoull(lines[1].substr(2));
        unsigned size = 0;
        // Fields marked with `*` are read but not counted, so a full match returns 1.
        ASSERT_EQ(std::sscanf(lines[0].c_str(), "# %*s version %*u size %u", &size), 1);
        for (size_t i = 1; i < lines.size(); ++i) {
            unsigned depth, offset, header, body;
            ASSERT_EQ(std::sscanf(lines[i].c_str(), "%u\t%u\t%u\t%u", &depth, &offset, &header, &body), 4) << lines[i];
            // Nested records lie inside their sprite's body, which the sprite's own line has
            // covered. In the first test's movie 26 + 2 + 16 gives 44, and the lines at 32, 40 and
            // 42 are passed over.
            if (depth == 0) {
                EXPECT_EQ(offset, end) << lines[i];
                // Widened before adding, so a huge body length cannot wrap around to a small end.
                end = uint64_t(offset) + header + body;
            }
        }
        EXPECT_EQ(end, size);
    }
}

} // namespace

} // namespace kvx
