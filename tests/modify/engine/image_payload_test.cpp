// Images replaced by JPEG, PNG and bitmap files: the tag each becomes, the
// pixels it holds, and the files that cannot be used.
#include "modify/engine/apply_replacements.h"

#include "model/image/image_samples.h"
#include "replace_fixtures.h"
#include "support/bmp_builder.h"
#include "support/fixtures.h"
#include "swf/codec/jpeg_decoder.h"
#include "swf/codec/jpeg_encoder.h"
#include "swf/codec/png_encoder.h"
#include "swf/parse/bitmap_files.h"
#include "swf/parse/swf_tag.h"
#include "swf/records/bitmaps.h"
#include "swf/records/record_reader.h"
#include "util/limits.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace kvx {

namespace {

namespace fs = std::filesystem;
using test::Body;

constexpr uint16_t kPictureId = 3;

// Red, green, blue, alpha.
Body Png(const Body& rgba, uint32_t width, uint32_t height)
{
    Body png;
    EXPECT_TRUE(EncodeRgbaAsPng(png, rgba, width, height));
    return png;
}

Body Jpeg()
{
    // Four by three pixels of three bytes each, all mid-grey.
    Body rgb(4 * 3 * 3, 0x80), jpeg;
    EXPECT_TRUE(EncodeRgbAsJpeg(jpeg, rgb, 4, 3, 90));
    return jpeg;
}

// The size is only an upper bound: uncompress sets length to the bytes it really wrote and the
// result is cut to that. Data that needs more room fails the check.
Body Inflate(std::span<const uint8_t> zlib, size_t size)
{
    Body out(size);
    uLongf length = uLongf(size);
    EXPECT_EQ(uncompress(out.data(), &length, zlib.data(), uLong(zlib.size())), Z_OK);
    out.resize(length);
    return out;
}

// The pixels as libpng reads them from the file the record decodes to.
std::vector<uint32_t> DecodedPixels(const CSWFParse& parse, const CSWFTag& record)
{
    Body file;
    ImageFileType type{};
    EXPECT_TRUE(parse.DecodeBitmapTag(record, file, type));
    EXPECT_EQ(type, ImageFileType::Png);
    uint32_t w = 0, h = 0;
    return test::DecodePngDirectly(file, w, h);
}

// Open writes a movie with one image, id 3, in the given SWF version and parses it. Apply then
// saves to out.swf and parses the result into written_, which Written and Lossless read. Tags from
// Written belong to that parse and are lost when a later Apply replaces it.
class ImageReplacement : public ::testing::Test {
protected:
    void SetUp() override { Open(8); }

    void Open(uint8_t version)
    {
        test::WriteMovie(dir_ / "in.swf", version, {{20, test::LosslessBody(kPictureId)}, {1, {}}});
        movie_ = test::OpenMovie(dir_ / "in.swf");
    }

    // Replaces the image (or adds one, without a target) by the file; the
    // result, and the written movie parsed when there is one.
    int32_t Apply(const Body& file, bool targeted = true)
    {
        // The name has no extension, so the kind of image has to be told from the bytes alone.
        test::WriteBytes(dir_ / "image", file);
        const CSWFTag* target = targeted ? test::FindDefinition(*movie_, kPictureId) : nullptr;
        const int32_t result = ApplyReplacements(
            *movie_, {test::FileRecord(target, ReplaceKindImage, dir_ / "image")}, out().string(), &report_);
        // After a failure that leaves no output, written_ keeps its earlier value, or null if
        // nothing was saved yet; look at the result before using it.
        if (fs::exists(out())) written_ = test::OpenMovie(out());
        return result;
    }

    fs::path out() const { return dir_ / "out.swf"; }
    const CSWFTag* Written(uint16_t id) const { return test::FindDefinition(*written_, id); }
    kvx::DefineBitsLosslessRecord Lossless(const CSWFTag& record) const
    {
        kvx::RecordReader body(written_->GetRecordBody(record));
        return kvx::ReadDefineBitsLossless(body);
    }

    test::ScratchDir dir_;
    std::unique_ptr<CMySWFParse> movie_;
    std::unique_ptr<CMySWFParse> written_;
    ApplyReport report_;
};

TEST_F(ImageReplacement, AJpegBecomesDefineBitsJpeg2UnderTheSameIdAndDecodes)
{
    ASSERT_EQ(Apply(Jpeg()), ApplyOk) << report_.error;
    const CSWFTag* record = Written(kPictureId);
    ASSERT_TRUE(record);
    // Code 21 is DefineBitsJPEG2; the DefineBitsLossless it replaces had code 20.
    EXPECT_EQ(record->tagCode, 21);
    Body file, argb;
    ImageFileType type{};
    ASSERT_TRUE(written_->DecodeBitmapTag(*record, file, type));
    uint32_t w = 0, h = 0;
    EXPECT_EQ(DecodeJpegToArgb(file, argb, w, h), 32);
    EXPECT_EQ(w, 4u);
    EXPECT_EQ(h, 3u);
}

TEST_F(ImageReplacement, APngWithAlphaIsStoredPremultipliedAndDecodesToItsOwnPixels)
{
    // Opaque, half-transparent red, half-transparent green, transparent.
    const Body rgba = {10, 20, 30, 255, 255, 0, 0, 128, 0, 255, 0, 128, 0, 0, 0, 0};
    const Body png = Png(rgba, 2, 2);
    ASSERT_EQ(Apply(png), ApplyOk) << report_.error;
    const CSWFTag* record = Written(kPictureId);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->tagCode, 36);
    const auto lossless = Lossless(*record);
    EXPECT_EQ(lossless.format, 5);
    // Alpha moves to the front and each colour is scaled by alpha / 255: red 255 at alpha 128 is
    // stored as 255 * 128 / 255 = 128. The opaque pixel keeps its 10, 20, 30.
    const Body argb = {255, 10, 20, 30, 128, 128, 0, 0, 128, 0, 128, 0, 0, 0, 0, 0};
    // The four pixels need 16 bytes; the room for 64 lets a result that is too long show up as a
    // difference.
    EXPECT_EQ(Inflate(lossless.zlib, 64), argb);
    uint32_t w = 0, h = 0;
    // Decoding divides by alpha again, 128 * 255 / 128 = 255, so the half-transparent colours come
    // back exactly as they were in the PNG.
    EXPECT_EQ(DecodedPixels(*written_, *record), test::DecodePngDirectly(png, w, h));
}

TEST_F(ImageReplacement, APaletteImageGetsAFullColourTable)
{
    kvx::PaletteBytes palette{};
    // Three palette entries of red, green, blue and alpha; the rest of the table stays zero.
    const Body colours = {255, 0, 0, 255, 0, 0, 255, 255, 9, 9, 9, 255};
    std::copy(colours.begin(), colours.end(), palette.begin());
    const Body indices = {0, 1, 2, 0, 2, 1, 0, 0};  // 3 x 2, rows padded to 4
    Body png;
    ASSERT_TRUE(EncodeIndexedAsPng(png, palette, indices, 3, 2));
    ASSERT_EQ(Apply(png), ApplyOk) << report_.error;
    const CSWFTag* record = Written(kPictureId);
    ASSERT_TRUE(record);
    const auto lossless = Lossless(*record);
    EXPECT_EQ(lossless.format, 3);
    // The field holds the number of colours less one, so 255 means a table of 256 although the
    // image uses three.
    EXPECT_EQ(lossless.colorTableSize, 255);
    uint32_t w = 0, h = 0;
    EXPECT_EQ(DecodedPixels(*written_, *record), test::DecodePngDirectly(png, w, h));
}

TEST_F(ImageReplacement, ABitmapFileBecomesALosslessImage)
{
    test::BmpSpec bmp;
    bmp.width = 2;
    // Two pixels take six bytes, and the two zeros pad the row to a multiple of four. The first
    // pixel, 0x30, 0x20, 0x10, reads as 0xFF102030 once it is turned round and given full alpha.
    bmp.pixels = {0x30, 0x20, 0x10, 0x00, 0x00, 0xFF, 0, 0};  // blue, green, red; then red
    ASSERT_EQ(Apply(test::BuildBmp(bmp)), ApplyOk) << report_.error;
    const CSWFTag* record = Written(kPictureId);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->tagCode, 36);
    EXPECT_EQ(DecodedPixels(*written_, *record), (std::vector<uint32_t>{0xFF102030, 0xFFFF0000}));
}

TEST_F(ImageReplacement, AnImageWithoutATargetIsANewDefinitionUnderAFreeId)
{
    ASSERT_EQ(Apply(Png({1, 2, 3, 255}, 1, 1), false), ApplyOk) << report_.error;
    // Only id 3 is taken, so the new image gets 1, the lowest free id.
    const CSWFTag* added = Written(1);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->tagCode, 36);
    // The new definition goes in ahead of the existing one, which keeps its code 20 and its id.
    EXPECT_LT(added->recordOffset, Written(kPictureId)->recordOffset);
    EXPECT_EQ(Written(kPictureId)->tagCode, 20);
}

TEST_F(ImageReplacement, FilesThatAreNoImageFailAndWriteNothing)
{
    // An output is put there first, so the last check can show that none of the failures touched
    // it.
    test::WriteBytes(out(), {'o', 'l', 'd'});
    const struct {
        const char* name;
        Body bytes;
    } cases[] = {{"text named .png", {'h', 'e', 'l', 'l', 'o'}}, {"empty", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Apply(c.bytes), ApplyImageUnusable);
        EXPECT_NE(report_.error.find((dir_ / "image").string()), std::string::npos) << report_.error;
    }
    // none.png is never created: a missing file gives the same result as an unreadable one. The
    // copy below shows that the failed apply leaves the path and target of the caller's record
    // alone.
    const std::list<CReplaceRecord> missing = {
        test::FileRecord(test::FindDefinition(*movie_, kPictureId), ReplaceKindImage, dir_ / "none.png")};
    const std::list<CReplaceRecord> before = missing;
    EXPECT_EQ(ApplyReplacements(*movie_, missing, out().string()), ApplyImageUnusable);
    EXPECT_EQ(missing.front().path, before.front().path);
    EXPECT_EQ(missing.front().target, before.front().target);
    EXPECT_EQ(test::ReadText(out()), "old");
}

TEST_F(ImageReplacement, APngTooLargeToEncodeIsKeptAsItIsOnlyWhereTheMovieCanHoldPng)
{
    // Four pixels against a cap of three make even this small PNG too large to encode.
    const kvx::ScopedLimit cap(kvx::GetLimits().imagePixels, uint64_t{3});
    const Body png = Png(Body(2 * 2 * 4, 0xFF), 2, 2);

    // SWF 8 is the first version whose DefineBitsJPEG2 may hold a PNG, so in version 6 there is no
    // way to keep the file. This part has to come first, because the version 8 save leaves an
    // out.swf behind.
    Open(6);
    EXPECT_EQ(Apply(png), ApplyImageUnusable);
    EXPECT_FALSE(fs::exists(out()));

    Open(8);
    ASSERT_EQ(Apply(png), ApplyOk) << report_.error;
    const CSWFTag* record = Written(kPictureId);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->tagCode, 21);
    const auto body = written_->GetRecordBody(*record);
    // The two bytes skipped are the character id; the rest must be the PNG byte for byte.
    EXPECT_EQ(Body(body.begin() + 2, body.end()), png) << "the PNG file right after the id";
}

// Kept as it stands only when every row decodes: a broken file past the
// pixel cap is refused before anything is written.
TEST_F(ImageReplacement, ABrokenPngTooLargeToEncode_IsRefused)
{
    const kvx::ScopedLimit cap(kvx::GetLimits().imagePixels, uint64_t{3});
    Body png = Png(Body(16 * 16 * 4, 0x40), 16, 16);
    // Version 8 would accept a whole PNG of this size as it stands, so a refusal here can only
    // come from the damage.
    Open(8);
    for (const size_t cut : {20, 40}) {
        SCOPED_TRACE(cut);
        // The closing IEND chunk takes 12 bytes, so a cut of 20 removes it and 8 bytes before it;
        // a cut of 40 goes deeper. The last ten bytes left are then overwritten, which spoils the
        // image data too.
        Body broken(png.begin(), png.end() - cut);
        std::fill(broken.end() - 10, broken.end(), 0xEE);
        EXPECT_EQ(Apply(broken), ApplyImageUnusable);
        EXPECT_FALSE(fs::exists(out()));
    }
}

TEST_F(ImageReplacement, ABrokenPngFailsInEveryVersion)
{
    // No pixel cap is set here, so this broken file fails as an image of ordinary size, not as one
    // to be kept as it stands.
    Body png = Png(Body(4 * 4 * 4, 0x40), 4, 4);
    png.resize(png.size() - 20);  // the image data and the end cut off
    std::fill(png.end() - 10, png.end(), 0xEE);
    EXPECT_EQ(Apply(png), ApplyImageUnusable);
    EXPECT_FALSE(fs::exists(out()));
}

} // namespace

} // namespace kvx
