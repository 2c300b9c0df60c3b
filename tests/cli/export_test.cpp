// korvex-cli export, export-frame, export-swfs and decompress.
#include "support/fixtures.h"
#include "support/output_lines.h"
#include "cli_command.h"
#include "support/run_command.h"
#include "support/swf_fixture_builder.h"

#include <gtest/gtest.h>

#include <set>

namespace kvx {

namespace {

using test::Bytes;
using test::Lines;


// The record lines a `korvex-cli tags` run printed, without the header line.
std::vector<std::string> TagLines(const test::CommandResult& r)
{
    // EXPECT and not ASSERT: GoogleTest's fatal checks return without a value, so they do not
    // compile in a function that returns one. A failed run is recorded and the function goes on.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> lines = Lines(r.out);
    // Erasing from an empty vector is undefined, so a run that printed nothing gives an empty
    // list.
    if (!lines.empty()) lines.erase(lines.begin());
    return lines;
}

// A lossless image (id 1), a shape filled with it (id 2) placed at depth 1.
class KorvexCliExport : public testing::Test {
protected:
    // Writes the movie in the constructor body, when dir_ and movie_ are already initialised, so
    // it is on disk before a test body starts.
    KorvexCliExport()
    {
        test::SwfFixtureBuilder builder;
        // In twips, 20 to a pixel: a stage of 200 by 150 pixels. Exported frames are expected to
        // report this rectangle.
        builder.Stage(0, 4000, 0, 3000);
        // Two pixels by one at four bytes each make the eight bytes that are compressed here. In
        // twips the image measures 40 by 20, the rectangle expected when it is exported as a
        // movie.
        builder.Tag(20, Bytes().U16(1).U8(5).U16(2).U16(1).Raw(test::Deflate({0xFF, 1, 2, 3, 0xFF, 4, 5, 6})));
        // DefineShape: bounds, one bitmap fill, no lines, a move and the end.
        builder.Tag(2, Bytes().U16(2).Raw(test::RectBytes(0, 40, 0, 20)).U8(1).U8(0x41).U16(1).U8(0).U8(0)
                           .U8(0x10).U8(0x00));
        // The depth comes before the character: the 1 is the depth, the 2 the shape's id.
        builder.Tag(26, Bytes().U8(0x02).U16(1).U16(2)).ShowFrame().End();
        test::WriteFile(movie_, builder.Fws());
    }

    // Must stay above movie_, whose initialiser uses it.
    test::ScratchDir dir_;
    const std::string movie_ = (dir_ / "movie.swf").string();
};

TEST_F(KorvexCliExport, ShapeAsMovie_PrintsItsPathAndRectangle)
{
    const std::string out = (dir_ / "shape.swf").string();
    // The second command reads the file the first one writes, so the order within the batch
    // matters.
    const auto runs = test::RunBatch(KORVEX_CLI, {{"export", movie_, "--id", "2", "--swf", out}, {"tags", out}});
    const auto& r = runs[0];
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The path, a tab, then xmin, xmax, ymin and ymax in twips. These are the shape's own bounds,
    // not the stage.
    EXPECT_EQ(r.out, out + "\t0 40 0 20\n");
    // The source sets no background colour, so neither does its export: players show both on white.
    const auto lines = TagLines(runs[1]);
    // The exact count matters: an added record, such as a background colour, would make it six. It
    // also guards the indexing below.
    ASSERT_EQ(lines.size(), 5u);
    // The image comes before the shape although just the shape was asked for: the shape's fill
    // refers to it by id, and a definition has to precede its use.
    EXPECT_EQ(test::Fields(lines[0])[5], "DefineBitsLossless");
    EXPECT_EQ(test::Fields(lines[1])[5], "DefineShape");
    EXPECT_EQ(test::Fields(lines[2])[5], "PlaceObject2");
}

TEST_F(KorvexCliExport, ImageAsMedia_WritesItsFile)
{
    // The media folder does not exist yet, so the first command has to create it. The second asks
    // for a character that exists but is neither image nor sound, which is a failure and not a
    // usage error.
    const auto runs = test::RunBatch(KORVEX_CLI, {{"export", movie_, "--id", "1", "--media", (dir_ / "media").string()},
                                {"export", movie_, "--id", "2", "--media", dir_.path().string()}});
    const auto& r = runs[0];
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, (dir_ / "media" / "image 1.bmp").string() + "\n");
    EXPECT_TRUE(std::filesystem::exists(dir_ / "media" / "image 1.bmp"));

    const auto& shape = runs[1];
    EXPECT_EQ(shape.exitCode, 1);
    EXPECT_EQ(shape.err, "korvex-cli: " + movie_ + ": shape 2: has no media file\n");
}

TEST_F(KorvexCliExport, Frame_AsAOneFrameMovieOnTheStage)
{
    const std::string out = (dir_ / "frame.swf").string();
    // The commands share one output name, so the tags run must come directly after the export that
    // succeeds and before the two that are meant to fail. Frames count from 1 and the movie has
    // one, so 2 lies past the end and 0 before the start; both are well-formed numbers and give
    // status 1, not 2.
    const auto runs = test::RunBatch(KORVEX_CLI, {{"export-frame", movie_, "1", out},
                                {"tags", out},
                                {"export-frame", movie_, "2", out},
                                {"export-frame", movie_, "0", out}});
    const auto& r = runs[0];
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // A frame takes the stage's rectangle, unlike the shape export, which takes the 40 by 20
    // bounds.
    EXPECT_EQ(r.out, out + "\t0 4000 0 3000\n");
    const auto lines = TagLines(runs[1]);
    ASSERT_EQ(lines.size(), 5u);
    for (const std::string& line : lines) EXPECT_NE(test::Fields(line)[5], "SetBackgroundColor");
    EXPECT_EQ(runs[2].exitCode, 1);
    EXPECT_EQ(runs[3].exitCode, 1);
}

TEST_F(KorvexCliExport, EveryCharacterAndFrame_AsMoviesOfTheirOwn)
{
    const auto folder = dir_ / "movies";
    const std::vector<std::string> names = {"image 1.swf", "shape 2.swf", "frame 1.swf", "placements 1.swf"};
    // The export goes first, as the tags commands read its files. This shifts the results by one:
    // names[0] belongs to runs[1].
    std::vector<std::vector<std::string>> commands = {{"export-swfs", movie_, folder.string()}};
    for (const std::string& name : names) commands.push_back({"tags", (folder / name).string()});
    const auto runs = test::RunBatch(KORVEX_CLI, commands);
    const auto& r = runs[0];
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Characters report their own size and the frame and placements movies the stage. The names
    // are relative to the output folder.
    EXPECT_EQ(r.out, "image 1.swf\t0 40 0 20\nshape 2.swf\t0 40 0 20\nframe 1.swf\t0 4000 0 3000\n"
                     "placements 1.swf\t0 4000 0 3000\n");
    for (size_t i = 0; i < names.size(); ++i) EXPECT_FALSE(TagLines(runs[i + 1]).empty()) << names[i];
}

// Movies may define one id twice: ffmpeg's MJPEG output gives every frame's image id 0.
TEST(KorvexCliExports, RecordsOfOneId_EachGetAFileOfTheirOwn)
{
    // No stage is set here, so the expected output shows the builder's own: 11000 by 8000 twips,
    // or 550 by 400 pixels.
    test::SwfFixtureBuilder builder;
    // One byte differs from image to image, so their exports can be told apart by content.
    for (const uint8_t red : {10, 20, 30})
        builder.Tag(36, Bytes().U16(0).U8(5).U16(1).U16(1).Raw(test::Deflate({0xFF, red, 2, 3})));
    // The sounds use id 0 as well. Repeats are counted within a kind, so the first sound is still
    // "sound 0" and the second "sound 0 (2)".
    for (const uint8_t sample : {1, 2})
        builder.Tag(14, Bytes().U16(0).U8(0x30).U32(2).U8(sample).U8(sample));
    builder.ShowFrame().End();
    test::ScratchDir dir;
    const std::string movie = (dir / "ids.swf").string();
    test::WriteFile(movie, builder.Fws());

    // The first record of an id keeps the plain name and later ones get a number from (2) on. The
    // files column lists the files of the records; the frame and placements movies of export-swfs
    // appear in the printed text alone.
    const struct {
        const char* command;
        std::string out;
        std::vector<const char*> files;
    } cases[] = {
        {"export-images", "image 0.png\nimage 0 (2).png\nimage 0 (3).png\n",
         {"image 0.png", "image 0 (2).png", "image 0 (3).png"}},
        {"export-sounds", "sound 0\tuncompressed little-endian\tsound 0.wav\n"
                          "sound 0\tuncompressed little-endian\tsound 0 (2).wav\n",
         {"sound 0.wav", "sound 0 (2).wav"}},
        {"export-swfs", "image 0.swf\t0 20 0 20\nimage 0 (2).swf\t0 20 0 20\nimage 0 (3).swf\t0 20 0 20\n"
                        "sound 0.swf\t0 11000 0 8000\nsound 0 (2).swf\t0 11000 0 8000\n"
                        "frame 1.swf\t0 11000 0 8000\nplacements 1.swf\t0 11000 0 8000\n",
         {"image 0.swf", "image 0 (2).swf", "image 0 (3).swf", "sound 0.swf", "sound 0 (2).swf"}},
    };
    std::vector<std::vector<std::string>> commands;
    for (const auto& c : cases) commands.push_back({c.command, movie, (dir / c.command).string()});
    const auto runs = test::RunBatch(KORVEX_CLI, commands);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.command);
        const auto folder = dir / c.command;
        const auto& r = runs[i];
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, c.out);
        // A set drops equal contents, so its size matches the number of files only if they all
        // differ. If "image 0 (2).png" held the first image again, three files would give a set of
        // two.
        std::set<std::vector<uint8_t>> contents;
        for (const char* file : c.files) contents.insert(test::ReadBytes(folder / file));
        EXPECT_EQ(contents.size(), c.files.size()) << "each record in its own file";
    }
}

TEST_F(KorvexCliExport, WrongUsageAndFailures)
{
    const std::string out = (dir_ / "x.swf").string();
    // Each is refused for its form: no kind of output, an id that is no number, an id of 70000
    // where 16 bits end at 65535, an unknown option, a frame that is no number, and a missing
    // output name.
    const std::vector<std::vector<std::string>> wrong = {
        {"export", movie_, "--id", "2"},
        {"export", movie_, "--id", "x", "--swf", out},
        {"export", movie_, "--id", "70000", "--swf", out},
        {"export", movie_, "--key", "2", "--swf", out},
        {"export-frame", movie_, "one", out},
        {"decompress", movie_}};
    std::vector<std::vector<std::string>> commands = wrong;
    // Well-formed commands that fail while running. They are appended after the wrong ones, so the
    // loop over wrong can use the same index for both lists.
    commands.push_back({"export", movie_, "--id", "9", "--swf", out});
    commands.push_back({"export", movie_, "--id", "2", "--swf", "/proc/korvex/x.swf"});
    commands.push_back({"export-frame", movie_, "1", "/proc/korvex/x.swf"});
    const auto runs = test::RunBatch(KORVEX_CLI, commands);
    for (size_t i = 0; i < wrong.size(); ++i) EXPECT_EQ(runs[i].exitCode, 2) << wrong[i][0] << " " << wrong[i][2];
    // The six wrong commands take runs[0] to runs[5], so failures[0] is runs[6], the export of the
    // id that is not defined.
    const auto* failures = &runs[wrong.size()];
    EXPECT_EQ(failures[0].err, "korvex-cli: " + movie_ + ": no character has the id 9\n");
    EXPECT_EQ(failures[1].exitCode, 1);
    EXPECT_EQ(failures[2].exitCode, 1);
}

TEST(KorvexCliDecompress, CompressedMovie_GivesTheSameRecordsUncompressed)
{
    const auto movie = test::FixturesDir() / "swf" / "videojs-swf-5__video-js.swf";
    test::ScratchDir dir;
    const std::string out = (dir / "out.swf").string();
    // The order matters: the second and fourth commands read the file the first one writes. The
    // fourth feeds the uncompressed result back in.
    const auto runs = test::RunBatch(KORVEX_CLI, {{"decompress", movie.string(), out},
                                {"tags", out},
                                {"tags", movie.string()},
                                {"decompress", out, (dir / "again.swf").string()}});
    const auto& r = runs[0];
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "");
    const auto bytes = test::ReadBytes(out);
    // Guards the header reads below, which reach up to bytes[7].
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 3), "FWS");
    EXPECT_EQ(bytes[3], 12);
    // The header stores the file's length in bytes 4 to 7, lowest byte first: 45 23 01 00 in hex
    // means 0x00012345. The cast keeps a top byte of 128 or more from turning the int negative.
    EXPECT_EQ(bytes[4] | bytes[5] << 8 | bytes[6] << 16 | uint32_t(bytes[7]) << 24, bytes.size());
    // Comparing the printed records shows that their listing is unchanged by the decompression;
    // TagLines also checks that both runs succeeded.
    EXPECT_EQ(TagLines(runs[1]), TagLines(runs[2]));

    // An uncompressed movie is not copied.
    const auto& again = runs[3];
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_EQ(again.err, "korvex-cli: " + out + ": the movie is not compressed\n");
    // The refusal must come before the output is created, so not even an empty file may remain.
    EXPECT_FALSE(std::filesystem::exists(dir / "again.swf"));
}

} // namespace

} // namespace kvx
