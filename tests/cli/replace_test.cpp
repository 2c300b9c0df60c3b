// korvex-cli replace: the engine's replacement, headless.
#include "support/fixtures.h"
#include "support/output_lines.h"
#include "cli_command.h"
#include "support/run_command.h"
#include "support/swf_fixture_builder.h"
#include "swf/codec/png_encoder.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

namespace fs = std::filesystem;
using test::Bytes;

using test::Cli;

// A lossless image (id 1) and a shape (id 2), compressed.
class KorvexCliReplace : public testing::Test {
protected:
    KorvexCliReplace()
    {
        test::SwfFixtureBuilder builder;
        builder.Version(8);
        builder.Tag(20, Bytes().U16(1).U8(5).U16(1).U16(1).Raw(test::Deflate({0xFF, 1, 2, 3})));
        builder.Tag(2, Bytes().U16(2).U8(0).U8(0).U8(0).U8(0).U8(0));
        builder.ShowFrame().End();
        // Written compressed, so that a test can tell an uncompressed output from a plain copy of
        // the input.
        test::WriteFile(movie_, builder.Cws());
        std::vector<uint8_t> png;
        EXPECT_TRUE(EncodeRgbaAsPng(png, std::vector<uint8_t>{9, 8, 7, 255}, 1, 1));
        test::WriteFile(png_, png);
    }

    // Must stay declared above the paths: members are initialised in order of declaration, and
    // each path is built from this folder.
    test::ScratchDir dir_;
    const std::string movie_ = (dir_ / "movie.swf").string();
    const std::string png_ = (dir_ / "new.png").string();
    const std::string out_ = (dir_ / "out.swf").string();
};

TEST_F(KorvexCliReplace, ReplacesAnImageAndKeepsItsId)
{
    const auto r = Cli({"replace", movie_, "--id", "1", "--image", png_, out_});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, out_ + "\n");
    const auto tags = test::Lines(Cli({"tags", out_}).out);
    // The header, the image, the shape, ShowFrame and End: the replacement takes the old tag's
    // place and adds none.
    ASSERT_EQ(tags.size(), 5u);
    EXPECT_TRUE(tags[0].starts_with("# FWS version 8")) << tags[0];
    EXPECT_EQ(test::Fields(tags[1])[5], "DefineBitsLossless2");
    EXPECT_EQ(test::Fields(tags[1])[6], "1");
}

// An SVG drawing given for a shape is imported into a shape file first; a
// file that is no drawing fails before anything is written.
TEST_F(KorvexCliReplace, ReplacesAShapeWithAnSvgDrawing)
{
    // The upper-case extension has to be accepted as well.
    const std::string svg = (dir_ / "new.SVG").string();
    const std::string drawing = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20">)"
                                R"(<rect x="0" y="0" width="40" height="20" fill="#00ff00"/></svg>)";
    test::WriteFile(svg, std::vector<uint8_t>(drawing.begin(), drawing.end()));
    const auto r = Cli({"replace", movie_, "--id", "2", "--shape", svg, out_});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto tags = test::Lines(Cli({"tags", out_}).out);
    ASSERT_GE(tags.size(), 3u);
    // Any version of DefineShape will do, as the new outline may need a later one than the tag it
    // replaces; the id must stay 2.
    EXPECT_TRUE(test::Fields(tags[2])[5].starts_with("DefineShape")) << tags[2];
    EXPECT_EQ(test::Fields(tags[2])[6], "2");

    // The first run left its output here, which would make the last check fail whatever the second
    // run did.
    fs::remove(out_);
    // No file "new.png.svg" was ever made, so the drawing cannot be opened.
    const auto bad = Cli({"replace", movie_, "--id", "2", "--shape", png_ + ".svg", out_});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_FALSE(fs::exists(out_));
}

TEST_F(KorvexCliReplace, WithoutAReplacementWritesAnUncompressedCopy)
{
    const auto r = Cli({"replace", movie_, out_});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // An uncompressed movie starts with "FWS", while the input starts with "CWS"; at() throws if
    // the output is empty.
    EXPECT_EQ(test::ReadBytes(out_).at(0), 'F');
}

TEST_F(KorvexCliReplace, WrongIdOrUnreadableFile_OneLineAndNothingWritten)
{
    // The first two cases give an id that exists but belongs to another kind of tag: 2 is the
    // shape and 1 the image. The third has the right id and a file that is no picture.
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"--id", "2", "--image", png_}, "korvex-cli: " + movie_ + ": no image has the id 2\n"},
        {{"--id", "1", "--sound", png_}, "korvex-cli: " + movie_ + ": no DefineSound has the id 1\n"},
        {{"--id", "1", "--image", movie_},
         "korvex-cli: " + movie_ + ": cannot be read as a JPEG, PNG or BMP image\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"replace", movie_};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.push_back(out_);
        const auto r = Cli(args);
        EXPECT_EQ(r.exitCode, 1);
        // The whole of stderr is compared, so a second line of output would fail too.
        EXPECT_EQ(r.err, c.err);
        EXPECT_FALSE(fs::exists(out_));
    }
    // Here out_ is taken as the image's path, which leaves no output path: a wrong command line
    // exits with 2, the failed replacements above with 1.
    EXPECT_EQ(Cli({"replace", movie_, "--id", "1", "--image", out_}).exitCode, 2) << "a group cut short";
}

} // namespace

} // namespace kvx
