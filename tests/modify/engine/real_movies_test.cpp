// An image and a sound of real movies replaced and saved: the saved movie
// holds the same records but the replaced ones, and they hold the new files.
#include "modify/engine/apply_replacements.h"

#include "model/image/image_samples.h"
#include "replace_fixtures.h"
#include "support/fixtures.h"
#include "swf/codec/png_encoder.h"
#include "swf/parse/bitmap_files.h"
#include "swf/parse/swf_tag.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using test::Body;

// The records of both movies pair up one to one; those that differ are the
// records of the replaced definitions, found by their codes there.
std::vector<size_t> DifferingRecords(const fs::path& source, const fs::path& saved)
{
    const auto before = test::ListRecords(source), after = test::ListRecords(saved);
    EXPECT_EQ(before.size(), after.size());
    std::vector<size_t> differing;
    for (size_t i = 0; i < std::min(before.size(), after.size()); ++i) {
        EXPECT_EQ(before[i].depth, after[i].depth);
        if (before[i].code != after[i].code || before[i].body != after[i].body) differing.push_back(i);
    }
    return differing;
}

TEST(RealMovies, AnImageReplacedByAPngShowsItsPixels)
{
    const fs::path movie = test::FixturesDir() / "swf" / "dojox__hfp.swf";
    test::ScratchDir dir;
    Body rgba;
    for (int i = 0; i < 6 * 5; ++i)
        rgba.insert(rgba.end(), {uint8_t(i * 8), 200, uint8_t(255 - i), uint8_t(i % 2 ? 255 : 128)});
    Body png;
    ASSERT_TRUE(EncodeRgbaAsPng(png, rgba, 6, 5));
    test::WriteBytes(dir / "new.png", png);

    const auto source = test::OpenMovie(movie);
    ApplyReport report;
    ASSERT_EQ(ApplyReplacements(*source, {test::FileRecord(test::FindDefinition(*source, 1), ReplaceKindImage,
                                                           dir / "new.png")},
                                (dir / "saved.swf").string(), &report),
              ApplyOk)
        << report.error;

    EXPECT_EQ(DifferingRecords(movie, dir / "saved.swf").size(), 1u);
    const auto saved = test::OpenMovie(dir / "saved.swf");
    const CSWFTag* image = test::FindDefinition(*saved, 1);
    ASSERT_TRUE(image);
    Body file;
    ImageFileType type{};
    ASSERT_TRUE(saved->DecodeBitmapTag(*image, file, type));
    uint32_t w = 0, h = 0, sw = 0, sh = 0;
    const auto pixels = test::DecodePngDirectly(file, w, h);
    const auto expected = test::DecodePngDirectly(png, sw, sh);
    ASSERT_EQ(w, 6u);
    ASSERT_EQ(h, 5u);
    // Half-transparent colours come back from their premultiplied form a
    // step away at most.
    for (size_t i = 0; i < pixels.size(); ++i)
        for (int shift : {0, 8, 16, 24})
            EXPECT_NEAR(int(pixels[i] >> shift & 0xFF), int(expected[i] >> shift & 0xFF), 2) << "pixel " << i;
}

TEST(RealMovies, ASoundReplacedByAWaveFileBecomesMp3)
{
    const fs::path movie = test::FixturesDir() / "swf" / "webuploader__Uploader.swf";
    test::ScratchDir dir;
    test::WriteBytes(dir / "new.wav", test::WaveFile(44100, 2, 0.5));
    const auto source = test::OpenMovie(movie);
    ApplyReport report;
    ASSERT_EQ(ApplyReplacements(*source, {test::FileRecord(test::FindDefinition(*source, 1), ReplaceKindSound,
                                                           dir / "new.wav")},
                                (dir / "saved.swf").string(), &report),
              ApplyOk)
        << report.error;

    EXPECT_EQ(DifferingRecords(movie, dir / "saved.swf").size(), 1u);
    const auto saved = test::OpenMovie(dir / "saved.swf");
    const CSWFTag* sound = test::FindDefinition(*saved, 1);
    ASSERT_TRUE(sound);
    EXPECT_EQ(saved->GetSoundFormat(*sound), 2);
}

} // namespace
