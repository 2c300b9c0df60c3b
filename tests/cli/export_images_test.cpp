/*
 * Exports the images of built movies with korvex-cli and checks the names it prints, its error
 * messages and the files it leaves. Sound images are compared with the stored file, size and
 * pixels that the builder supplies, using ImageMagick as a second reader. The other movies hold
 * images that cannot be decoded, or use paths that are not UTF-8. They show that a bad image gives
 * status 1 and no file, while a good one in the same movie is still written.
 */
#include "support/bitmap_records.h"
#include "support/fixtures.h"
#include "support/run_command.h"
#include "support/swf_fixture_builder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace kvx {

namespace {

// ImageMagick reads the exported files independently of our decoders.
const std::string kIdentify = "/usr/bin/identify";
const std::string kConvert = "/usr/bin/convert";

bool HaveImageMagick()
{
    return std::filesystem::exists(kIdentify) && std::filesystem::exists(kConvert);
}

// The name the export is expected to give: id 5 with extension png makes "image 5.png".
std::string FileName(const test::ShowcaseImage& image)
{
    return "image " + std::to_string(image.id) + "." + image.extension;
}

TEST(KorvexCliExportImages, WritesEveryImageAsItsFileAtItsSize)
{
    const test::BitmapShowcase showcase = test::BuildBitmapShowcase();
    test::ScratchDir dir;
    const std::string movie = (dir / "images.swf").string();
    test::WriteFile(movie, showcase.movie);
    const auto folder = dir / "out" / "images";

    const auto r = test::RunCommand(KORVEX_CLI, {"export-images", movie, folder.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string names;
    for (const test::ShowcaseImage& image : showcase.images) names += FileName(image) + "\n";
    // One name per line, in the order of the showcase's list, so a reordered export fails as well.
    EXPECT_EQ(r.out, names);

    if (!HaveImageMagick()) GTEST_SKIP() << "ImageMagick is missing (scripts/setup installs it)";
    for (const test::ShowcaseImage& image : showcase.images) {
        SCOPED_TRACE(FileName(image));
        const std::string file = (folder / FileName(image)).string();
        // Only images with a stored file are held to an exact byte copy; the others are judged by
        // size and pixels.
        if (!image.file.empty()) {
            EXPECT_EQ(test::ReadBytes(file), image.file) << "copied as stored";
        }
        const auto size = test::RunCommand(kIdentify, {"-format", "%w %h", file});
        ASSERT_EQ(size.exitCode, 0) << size.err;
        EXPECT_EQ(size.out, std::to_string(image.width) + " " + std::to_string(image.height));
        if (image.rgba.empty()) continue;
        // Raw output has four bytes per pixel, so its length must equal that of the expected rgba
        // before the loop may index both.
        const auto pixels = test::RunCommand(kConvert, {file, "-depth", "8", "rgba:-"});
        ASSERT_EQ(pixels.out.size(), image.rgba.size());
        int worst = 0;
        for (size_t i = 0; i < image.rgba.size(); ++i)
            worst = std::max(worst, std::abs(uint8_t(pixels.out[i]) - image.rgba[i]));
        EXPECT_LE(worst, 1);
    }
}

TEST(KorvexCliExportImages, ReportsImagesThatDoNotDecode_AndWritesTheOthers)
{
    test::SwfFixtureBuilder movie;
    // Image 4 is forty bytes of 0x55 and so has no JPEG start marker. Image 5 is a single valid
    // pixel placed after it, which shows that the export goes on past the failure.
    movie.Tag(21, test::JpegImageBody(4, test::ByteVector(40, 0x55)));
    movie.Tag(36, test::LosslessBody(5, 5, 1, 1, {}, {1, 2, 3, 4}));
    movie.ShowFrame().End();
    test::ScratchDir dir;
    const std::string file = (dir / "broken.swf").string();
    test::WriteFile(file, movie.Fws());

    const auto runs = test::RunBatch(KORVEX_CLI, {{"export-images", file, (dir / "out").string()},
                                                  {"export-images", file},
                                                  {"export-images", file, "/proc/korvex"}});
    const auto& r = runs[0];
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "image 5.png\n");
    EXPECT_EQ(r.err, "korvex-cli: " + file + ": DefineBitsJPEG2 4 at 0x15: no JPEG image\n");
    EXPECT_TRUE(std::filesystem::exists(dir / "out" / "image 5.png"));
    EXPECT_FALSE(std::filesystem::exists(dir / "out" / "image 4.jpg"));

    // Leaving out the folder is a usage error with status 2; a folder that cannot be made under
    // /proc gives 1.
    EXPECT_EQ(runs[1].exitCode, 2);
    EXPECT_EQ(runs[2].exitCode, 1);
}

// Linux names are bytes: an output folder named in Latin-1 or with a byte
// FF is made and written into as it is named.
TEST(KorvexCliExportImages, WritesIntoAFolderWhoseNameIsNotUtf8)
{
    test::SwfFixtureBuilder movie;
    movie.Tag(36, test::LosslessBody(5, 5, 1, 1, {}, {1, 2, 3, 4}));
    movie.ShowFrame().End();
    test::ScratchDir dir;
    // The movie's own name holds a lone byte E9, which is not valid UTF-8 either, so reading is
    // covered as well as writing.
    const std::string file = (dir / "m\xE9.swf").string();
    test::WriteFile(file, movie.Fws());
    const auto folder = dir / "out\xFF" / "caf\xE9";

    const auto r = test::RunCommand(KORVEX_CLI, {"export-images", file, folder.string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "image 5.png\n");
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "image 5.png"));
}

} // namespace

namespace {

// A 7-byte DefineBitsLossless (format 5, 1877 x 22021, no zlib data) once
// came out as a blank 165 MB file: it is refused, and nothing is written.
TEST(KorvexCliExportImages, RefusesALosslessImageWithoutItsData)
{
    test::SwfFixtureBuilder movie;
    // Id, format, width and height take 2 + 1 + 2 + 2 = 7 bytes, and the record ends there. At
    // four bytes a pixel the claimed size would need 1877 x 22021 x 4 = 165333668 bytes.
    movie.Tag(20, test::Bytes().U16(7).U8(5).U16(1877).U16(22021).data());
    movie.ShowFrame().End();
    test::ScratchDir dir;
    const std::string file = (dir / "forged.swf").string();
    test::WriteFile(file, movie.Fws());

    const auto r = test::RunCommand(KORVEX_CLI, {"export-images", file, (dir / "out").string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "korvex-cli: " + file + ": DefineBitsLossless 7 at 0x15: the record holds no pixel data\n");
    // is_empty throws for a path that does not exist, so this also requires that the export made
    // the folder before refusing the image.
    EXPECT_TRUE(std::filesystem::is_empty(dir / "out"));
}

} // namespace

} // namespace kvx
