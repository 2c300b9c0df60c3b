// Images as XFL bitmap items: the ".dat" layout and the document entry.
#include "xfl/xfl_image.h"

#include "exportkit/bitmap_media_data.h"
#include "exportkit/xml_element.h"
#include "model/image/image.h"
#include "model/object/data_keeper.h"
#include "support/fixtures.h"
#include "swf/codec/png_encoder.h"
#include "xfl/xfl_context.h"
#include "xfl_dat_bytes.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <utility>
#include <vector>

namespace kvx {

namespace {

using Attributes = std::vector<std::pair<std::string, std::string>>;

// Reads a little-endian 16-bit value: the bytes 00 08 give 2048. There is no bounds check, so at +
// 1 must lie inside the vector.
uint16_t U16At(const std::vector<uint8_t>& bytes, size_t at) { return uint16_t(bytes[at] | bytes[at + 1] << 8); }

// The chunk lengths up to the end mark, and the bytes they hold.
std::vector<uint16_t> Chunks(const std::vector<uint8_t>& bytes, size_t at, std::vector<uint8_t>* stream = nullptr)
{
    std::vector<uint16_t> lengths;
    // A length of zero is the end mark and stops the loop, so the data must contain one. Otherwise
    // the position moves past the two length bytes and the payload they announce.
    while (uint16_t length = U16At(bytes, at)) {
        lengths.push_back(length);
        if (stream) stream->insert(stream->end(), bytes.begin() + at + 2, bytes.begin() + at + 2 + length);
        at += 2 + length;
    }
    return lengths;
}

TEST(XflBitmapData, CompressedStreamsAreCutIntoHeaderAndFullChunks)
{
    // The first two bytes, the size of a zlib header, get a chunk of their own, and the rest is
    // cut at 2048 bytes. The second size is one byte over a full chunk and so needs a third chunk
    // of length 1.
    for (const auto& [size, lengths] : {std::pair<size_t, std::vector<uint16_t>>{2 + 2048, {2, 2048}},
                                        {2 + 2049, {2, 2048, 1}}}) {
        std::vector<uint8_t> out;
        // Filler bytes are enough here, since the data is cut up without being inflated.
        kvx::AppendZlibChunks(std::vector<uint8_t>(size, 0x5A), out);
        EXPECT_EQ(Chunks(out, 0), lengths) << size;
        // Two length bytes per chunk plus two for the end mark: 2050 bytes in two chunks become
        // 2050 + 2 * 3 = 2056.
        EXPECT_EQ(out.size(), size + 2 * (lengths.size() + 1)) << "the end mark closes the list";
    }
}

TEST(XflBitmapData, JpegDataIsKeptWithItsBoundsInTwips)
{
    const ModelRun run;
    zelImage image;
    // Just the JPEG start and end markers. There is no picture to take a size from, so width and
    // height are set by hand below.
    const std::vector<uint8_t> jpeg{0xFF, 0xD8, 0xFF, 0xD9};
    image.SetImageData(jpeg, ImageFormatJpeg);
    image.width = image.height = 1;
    std::vector<uint8_t> out;
    std::string error;
    ASSERT_TRUE(kvx::BuildBitmapMediaData(image, out, error)) << error;
    // The JPEG bytes come first and unchanged, followed by four 32-bit bounds. One pixel is 20
    // twips, so the pairs read 0 to 20 across and 0 to 20 down.
    ASSERT_EQ(out.size(), jpeg.size() + 16);
    EXPECT_TRUE(std::equal(jpeg.begin(), jpeg.end(), out.begin()));
    EXPECT_EQ((std::vector<uint32_t>{test::DatU32At(out, 4), test::DatU32At(out, 8), test::DatU32At(out, 12),
                                     test::DatU32At(out, 16)}),
              (std::vector<uint32_t>{0, 20, 0, 20}));
}

TEST(XflBitmapData, PaletteRowsArePaddedToFourBytes)
{
    const ModelRun run;
    // Pairs of width and stored row length: at one byte per pixel, 3 pixels pad to 4 bytes and 5
    // pixels to 8.
    for (const auto& [width, rowBytes] : {std::pair<uint32_t, uint16_t>{3, 4}, {5, 8}}) {
        kvx::PaletteBytes palette{};
        // The palette passed to the encoder has four bytes per entry in the order red, green,
        // blue, alpha, so entry 1 occupies bytes 4 to 7.
        palette[4] = 255;  // entry 1 red, opaque
        palette[7] = 255;
        std::vector<uint8_t> png;
        ASSERT_TRUE(EncodeIndexedAsPng(png, palette, std::vector<uint8_t>(rowBytes, 1), width, 1));
        zelImage image;
        image.SetImageData(png, ImageFormatPng);
        std::vector<uint8_t> out;
        std::string error;
        ASSERT_TRUE(kvx::BuildBitmapMediaData(image, out, error)) << error;
        EXPECT_EQ(out[0], 3);
        EXPECT_EQ(out[1], 3) << "palette pixels";
        EXPECT_EQ(U16At(out, 2), rowBytes) << width;
        EXPECT_EQ(U16At(out, 4), width);
        // The right-hand bound in twips, so a width of 3 gives 60.
        EXPECT_EQ(test::DatU32At(out, 12), width * 20);
        // The count is the full 256 although the row uses a single index. It takes bytes 25 and
        // 26, entries start at 27, and entry 1 is therefore at 31.
        EXPECT_EQ(U16At(out, 25), 256) << "palette count after the flag";
        // Entry 1 stored alpha, red, green, blue.
        EXPECT_EQ((std::vector<uint8_t>(out.begin() + 31, out.begin() + 35)), (std::vector<uint8_t>{255, 255, 0, 0}));
    }
}

TEST(XflBitmapData, ArgbPixelsArePremultipliedBeforeCompression)
{
    const ModelRun run;
    std::vector<uint8_t> png;
    // One red pixel at alpha 128. Premultiplied, red becomes 255 * 128 / 255 = 128, and the stored
    // order is alpha, red, green, blue: 128, 128, 0, 0.
    ASSERT_TRUE(EncodeRgbaAsPng(png, std::vector<uint8_t>{255, 0, 0, 128}, 1, 1));
    zelImage image;
    image.SetImageData(png, ImageFormatPng);
    std::vector<uint8_t> out;
    std::string error;
    ASSERT_TRUE(kvx::BuildBitmapMediaData(image, out, error)) << error;
    EXPECT_EQ(out[1], 5) << "32-bit pixels";
    EXPECT_EQ(U16At(out, 2), 4);
    EXPECT_EQ(out[24], 1);
    EXPECT_EQ(out[25], 1);
    std::vector<uint8_t> stream;
    // Without a palette the chunk list begins at byte 26. Joining the chunk payloads gives back
    // one whole zlib stream.
    Chunks(out, 26, &stream);
    // The buffer is larger than the four bytes expected, so a longer result shows up as a mismatch
    // in the comparison instead of a failed uncompress call.
    std::vector<uint8_t> pixels(16);
    uLongf size = pixels.size();
    ASSERT_EQ(uncompress(pixels.data(), &size, stream.data(), uLong(stream.size())), Z_OK);
    pixels.resize(size);
    EXPECT_EQ(pixels, (std::vector<uint8_t>{128, 128, 0, 0}));
    // For a stream of N bytes this adds up to N + 48: 26 of header, 4 for the first chunk, N for
    // the second with its length, 2 for the end mark and 16 for the trailer.
    EXPECT_EQ(out.size(), 26 + (2 + 2) + (2 + stream.size() - 2) + 2 + 16) << "two chunks, end mark and trailer";
}

TEST(XflBitmapData, RowsTooWideForTheRecordAreRefusedWithTheSize)
{
    const ModelRun run;
    // 16,384 ARGB pixels make a 65,536-byte row: one more than 16 bits hold.
    for (const uint32_t width : {16383u, 16384u}) {
        std::vector<uint8_t> png;
        ASSERT_TRUE(EncodeRgbaAsPng(png, std::vector<uint8_t>(width * 4, 200), width, 1));
        zelImage image;
        image.SetImageData(png, ImageFormatPng);
        std::vector<uint8_t> out;
        std::string error;
        const bool built = kvx::BuildBitmapMediaData(image, out, error);
        // 16383 pixels take 65532 bytes per row and still fit; the next width must be refused, and
        // the error must name the picture's size.
        EXPECT_EQ(built, width == 16383u) << width;
        if (!built) {
            EXPECT_NE(error.find("16384 x 1 pixels"), std::string::npos) << error;
        }
    }
}

TEST(XflImage, DocumentEntryAndDataFileFollowTheLibraryFolders)
{
    const ModelRun run;
    std::vector<uint8_t> png;
    ASSERT_TRUE(EncodeRgbaAsPng(png, std::vector<uint8_t>{1, 2, 3, 255}, 1, 1));
    zelImage image;
    image.characterId = 3;
    image.SetImageData(png, ImageFormatPng);

    test::ScratchDir dir;
    kvx::XflContext context;
    context.createLibraryFolder = true;
    context.rootFolder = dir.path();
    // The later checks find bin and LIBRARY below "d" in the root folder, so the root is set
    // before the document folder is named.
    context.SetDocumentFolder("d");
    kvx::XFLImage item;
    // Asks for linkage without giving an identifier, which is why the entry below has
    // linkageExportForAS "true" beside an empty linkageIdentifier.
    item.linkageKind = 1;
    item.Build(image, context);
    std::string error;
    ASSERT_TRUE(item.WriteFiles(context, error)) << error;
    // The expected bytes come from the same builder that the layout tests above cover, so this
    // test is about where the file goes and not about its format.
    std::vector<uint8_t> expected;
    ASSERT_TRUE(kvx::BuildBitmapMediaData(image, expected, error));
    EXPECT_EQ(test::ReadBytes(dir / "d/bin/image 3.dat"), expected);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "d/LIBRARY/Image"));

    kvx::XmlElement document("DOMDocument");
    item.AddToDocument(document, context);
    // The kind's folder is part of the library name and href, while bitmapDataHRef is a plain file
    // name because the data files lie directly in bin. Comparing the whole list fixes order and
    // count as well as values.
    EXPECT_EQ(document.FindElement("media")->FindElement("DOMBitmapItem")->Attributes(),
              (Attributes{{"name", "Image/image 3"},
                          {"href", "Image/image 3"},
                          {"bitmapDataHRef", "image 3.dat"},
                          {"linkageExportForAS", "true"},
                          {"linkageIdentifier", ""},
                          {"useImportedJPEGData", "false"},
                          {"compressionType", "lossless"},
                          {"allowSmoothing", "true"}}));
}

TEST(XflImage, AnImageThatDoesNotDecodeWritesNoDataAndSaysSo)
{
    const ModelRun run;
    zelImage image;
    image.characterId = 4;
    // Three bytes that do not form a PNG. The call must fail, name the image by its id and leave
    // no partial file in the folder.
    image.SetImageData({1, 2, 3}, ImageFormatPng);
    test::ScratchDir dir;
    kvx::XflContext context;
    context.binFolder = dir.path();
    std::string error;
    EXPECT_FALSE(kvx::WriteXflBitmapDat(&image, context, error));
    EXPECT_NE(error.find("image 4"), std::string::npos) << error;
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

} // namespace

} // namespace kvx
