/*
 * Runs the `tree` command and checks the outline it prints: a line for each timeline, under it a
 * line for each frame, and under that the characters on display. Lines are split at tabs, and a
 * character's line has 13 fields, of which the first two are empty from the indent. The tests
 * compare those fields with placements whose bytes they wrote themselves or read back from the
 * file; the corpus test checks only the form of the lines.
 */
#include "corpus_outputs.h"
#include "support/fixtures.h"
#include "support/output_lines.h"
#include "support/run_command.h"
#include "support/swf_fixture_builder.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

using test::Bytes;
using test::Fields;
using test::Lines;
using test::SwfFixtureBuilder;

TEST(KorvexCliTree, FfmpegVideoMovie_ShowsTheVideoInEveryFrameWithItsRatio)
{
    // Made by ffmpeg: 24 frames of H.263 video, one PlaceObject2 per frame.
    const auto videoMovie = test::RepoFixturesDir() / "video" / "testsrc-flv1.swf";
    const auto r = test::RunCommand(KORVEX_CLI, {"tree", videoMovie.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 1u + 24 * 2);
    EXPECT_EQ(lines[0], "movie\t24");

    // The ratios as the movie's moves store them: flags 0x11 (move, ratio),
    // depth, ratio.
    std::vector<unsigned> stored = {0};
    const auto bytes = test::ReadBytes(videoMovie);
    const auto listing = test::RunCommand(KORVEX_CLI, {"tags", videoMovie.string()});
    for (const std::string& line : Lines(listing.out)) {
        const auto f = Fields(line);
        if (f.size() < 6 || f[5] != "PlaceObject2") continue;
        // Offset plus header length is where the body starts. This indexes the raw file, which
        // works only because the movie is not compressed.
        const size_t body = std::stoul(f[1]) + std::stoul(f[2]);
        // The body holds flags, a 16-bit depth and a little-endian ratio: bytes 0x34 0x12 make
        // 0x1234.
        if (bytes.at(body) == 0x11) stored.push_back(bytes.at(body + 3) | bytes.at(body + 4) << 8);
    }
    // The initial 0 for frame 1 plus one ratio for each of the 23 moves.
    ASSERT_EQ(stored.size(), 24u);

    for (unsigned frame = 0; frame < 24; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_EQ(lines[1 + 2 * frame], "\tframe\t" + std::to_string(frame + 1) + "\t-");
        const auto place = Fields(lines[2 + 2 * frame]);
        ASSERT_EQ(place.size(), 13u);
        EXPECT_EQ(place[2], "place");
        EXPECT_EQ(place[3], "1") << "depth";
        EXPECT_EQ(place[4], "0") << "the video stream's id";
        EXPECT_EQ(place[5], std::to_string(stored[frame])) << "ratio";
        EXPECT_EQ(place[9], "video");
    }
}

TEST(KorvexCliTree, ListsTimelinesFramesAndTheirCharacters)
{
    // Sprite 3 places binary data 5 at (20, 40) twips with a glow; the movie
    // places the sprite scaled, tinted, named and masking.
    Bytes spritePlace;
    // The three matrix bytes have no scale or rotation, then a width of 7 bits and the values 20
    // and 40. At 20 twips a pixel the tree prints `1.0, 2.0`.
    spritePlace.U16(0x0106).U16(1).U16(5).Raw({0x0E, 0x51, 0x40});  // id, matrix, filters
    spritePlace.U8(1).U8(2).U32(0xFF0000FF).U32(0x10000).U32(0x10000).U16(256).U8(0x21);
    SwfFixtureBuilder sprite;
    sprite.Tag(70, spritePlace).ShowFrame().End();
    Bytes moviePlace;  // character, matrix, colour transform, name, clip depth
    moviePlace.U8(0x6E).U16(2).U16(3);
    // Two 19-bit scales in 16.16 fixed point: 0x8000 is 0.5 and 0x20000 is 2.
    moviePlace.Raw({0xCC, 0x40, 0x00, 0x20, 0x00, 0x00, 0x00});  // scale 0.5 and 2
    // Ten-bit factors where 256 means unchanged: red 128 prints as 50%, and the other channels at
    // 256 are left out.
    moviePlace.Raw({0xE8, 0x80, 0x40, 0x10, 0x04, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x00});  // red 50% +10
    // The tab would split the line into one field too many, so the tree must print `?` in its
    // place.
    moviePlace.Str("clip\tone").U16(9);
    SwfFixtureBuilder movie;
    movie.Version(8).Tag(87, Bytes().U16(5).U32(0)).Tag(39, test::SpriteBody(3, 1, sprite.Records()));
    // The second frame changes nothing, so the sprite stays on display and its line repeats.
    movie.Tag(43, Bytes().Str("start")).Tag(26, moviePlace).ShowFrame().ShowFrame().End();
    test::ScratchDir dir;
    const std::string file = (dir / "m.swf").string();
    test::WriteFile(file, movie.Fws());

    const auto r = test::RunCommand(KORVEX_CLI, {"tree", file});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 8u) << r.out;
    EXPECT_EQ(lines[0], "movie\t2");
    EXPECT_EQ(lines[1], "\tframe\t1\tstart");
    const auto placed = Fields(lines[2]);
    ASSERT_EQ(placed.size(), 13u) << lines[2];
    EXPECT_EQ(placed[3], "2");
    EXPECT_EQ(placed[4], "3");
    EXPECT_EQ(placed[5], "0");
    EXPECT_EQ(placed[6], "0.0, 0.0");
    EXPECT_EQ(placed[7], "Scale[0.500, 2.000] Rotate[0.0, 0.0]");
    EXPECT_EQ(placed[8], "R:50% +10");
    EXPECT_EQ(placed[9], "clip?one");
    EXPECT_EQ(placed[10], "9");
    EXPECT_EQ(placed[11], "-");
    EXPECT_EQ(lines[3], "\tframe\t2\t-");
    EXPECT_EQ(lines[4], lines[2]);
    EXPECT_EQ(lines[5], "sprite\t3\t1\t0,20,0,40");
    EXPECT_EQ(lines[6], "\tframe\t1\t-");
    EXPECT_EQ(lines[7], "\t\tplace\t1\t5\t0\t1.0, 2.0\tScale[1.000, 1.000] Rotate[0.0, 0.0]\t-\t-\t0\tglow\t0");
}

TEST(KorvexCliTree, RejectsWrongUsageAndWhatIsNotAMovie)
{
    test::ScratchDir dir;
    const std::string text = (dir / "notes.txt").string();
    test::WriteFile(text, {'n', 'o', 't', ' ', 'a', ' ', 'm', 'o', 'v', 'i', 'e'});
    const auto runs = test::RunBatch(KORVEX_CLI, {{"tree"}, {"tree", text}});
    EXPECT_EQ(runs[0].exitCode, 2);
    const auto& r = runs[1];
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "korvex-cli: " + text + ": not a SWF movie\n");
}

TEST(KorvexCliCorpus, TreeListsEveryMovie)
{
    const auto movies = test::CorpusMovies();
    const auto outputs = test::CorpusOutputs("tree", movies, {});
    for (size_t i = 0; i < movies.size(); ++i) {
        const auto& movie = movies[i];
        const auto& r = outputs[i].result;
        SCOPED_TRACE(movie.filename().string());
        // LZMA-compressed movies begin with Z and have no tree to check.
        if (test::ReadBytes(movie).at(0) == 'Z') continue;
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const auto lines = Lines(r.out);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0].rfind("movie\t", 0), 0u);
        for (const std::string& line : lines) {
            const auto fields = Fields(line);
            if (fields.size() > 2 && fields[2] == "place") {
                EXPECT_EQ(fields.size(), 13u) << line;
            }
        }
    }
}

} // namespace

} // namespace kvx
