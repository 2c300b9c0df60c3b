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

namespace kvx {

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

// The movie of the fixtures with the definition of `id` replaced by the file,
// saved into the folder and opened again; null when the apply fails.
std::unique_ptr<CMySWFParse> ReplaceAndSave(const std::string& name, uint16_t id, int32_t kind,
                                            const fs::path& file, const test::ScratchDir& dir)
{
    const fs::path movie = test::FixturesDir() / "swf" / name;
    const auto source = test::OpenMovie(movie);
    ApplyReport report;
    const fs::path saved = dir / "saved.swf";
    const int32_t result = ApplyReplacements(*source, {test::FileRecord(test::FindDefinition(*source, id), kind, file)},
                                             saved.string(), &report);
    if (result != ApplyOk) {
        ADD_FAILURE() << report.error;
        return nullptr;
    }
    EXPECT_EQ(DifferingRecords(movie, saved).size(), 1u);
    return test::OpenMovie(saved);
}

TEST(RealMovies, AnImageReplacedByAPngShowsItsPixels)
{
    test::ScratchDir dir;
    Body rgba;
    for (int i = 0; i < 6 * 5; ++i)
        rgba.insert(rgba.end(), {uint8_t(i * 8), 200, uint8_t(255 - i), uint8_t(i % 2 ? 255 : 128)});
    Body png;
    ASSERT_TRUE(EncodeRgbaAsPng(png, rgba, 6, 5));
    test::WriteBytes(dir / "new.png", png);

    const auto saved = ReplaceAndSave("dojox__hfp.swf", 1, ReplaceKindImage, dir / "new.png", dir);
    ASSERT_TRUE(saved);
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
    test::ScratchDir dir;
    test::WriteBytes(dir / "new.wav", test::WaveFile(44100, 2, 0.5));
    const auto saved = ReplaceAndSave("webuploader__Uploader.swf", 1, ReplaceKindSound, dir / "new.wav", dir);
    ASSERT_TRUE(saved);
    const CSWFTag* sound = test::FindDefinition(*saved, 1);
    ASSERT_TRUE(sound);
    EXPECT_EQ(saved->GetSoundFormat(*sound), 2);
}

} // namespace

} // namespace kvx
