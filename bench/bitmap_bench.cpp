// Image records: parse time of a movie of 2,000 DefineBitsJPEG3 images of
// 512 x 512 (sizes come from the image headers, target < 2 s), export
// speed of large lossless and JPEG-with-alpha images against zlib and
// libjpeg alone, and how fast hostile image headers are refused (target
// < 50 ms, without a large allocation).
//
//   build/release/bench/bench_bitmaps
#include "bench/peak_memory.h"
#include "swf/records/tag_code.h"
#include "support/bitmap_records.h"
#include "support/fixtures.h"
#include "swf/codec/bmp_decoder.h"
#include "swf/codec/jpeg_decoder.h"
#include "swf/codec/png_decoder.h"
#include "swf/parse/bitmap_files.h"
#include "swf/parse/swf_parse.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>
#include <zlib.h>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

namespace kvx {

namespace {

using Clock = std::chrono::steady_clock;
using test::ByteVector;

// Takes the fastest run, since other load on the machine can only add time. The work is repeated,
// so it must give the same result each time; variables it captures keep the values of the last
// run.
double BestSeconds(const std::function<void()>& run, int runs = 3)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        run();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

// A smooth photograph-like image, encoded at quality 85.
ByteVector EncodeJpeg(uint32_t side)
{
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    // The error manager must be set before jpeg_create_compress, which may already report through
    // it. The standard one exits the process on a fatal error, so the code below has no failure
    // path.
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Given a null buffer, libjpeg allocates one and grows it as needed. The pointer and size are
    // final only after jpeg_finish_compress, and the caller has to free the buffer.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = cinfo.image_height = side;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so they come after it, and they would overwrite a
    // quality set earlier.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 85, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(side * 3);
    // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
    while (cinfo.next_scanline < side) {
        const uint32_t y = cinfo.next_scanline;
        for (uint32_t x = 0; x < side; ++x) {
            // Red ramps from left to right and green from top to bottom: at side 512, x = 511
            // gives 254. The blue pattern adds fine detail and wraps at 256.
            row[3 * x] = uint8_t(x * 255 / side);
            row[3 * x + 1] = uint8_t(y * 255 / side);
            row[3 * x + 2] = uint8_t((x ^ y) & 0xFF);
        }
        JSAMPROW line = row.data();
        jpeg_write_scanlines(&cinfo, &line, 1);
    }
    jpeg_finish_compress(&cinfo);
    ByteVector jpeg(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    free(buffer);
    return jpeg;
}

// One byte per pixel, row by row. The value is the column cut to 8 bits, so in a 512 wide plane
// the ramp runs twice: column 300 gives 44.
ByteVector AlphaPlane(uint32_t side)
{
    ByteVector alpha(size_t{side} * side);
    for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = uint8_t(i % side);
    return alpha;
}

void BenchParse(const ByteVector& jpeg, const ByteVector& zlibAlpha)
{
    constexpr int kImages = 2000;
    test::SwfFixtureBuilder movie;
    // Ids run from 1 to 2000, distinct and within the 16 bits a character id has.
    for (int i = 0; i < kImages; ++i)
        movie.Tag(TagCode::DefineBitsJpeg3, test::JpegAlphaBody(uint16_t(i + 1), jpeg, zlibAlpha), true);
    movie.ShowFrame().End();
    test::ScratchDir dir;
    const std::string file = (dir / "jpeg3.swf").string();
    test::WriteFile(file, movie.Fws());
    const double seconds = BestSeconds([&] {
        CMySWFParse parse;
        parse.ParseFile(file, false);
    });
    std::printf("parse of %d DefineBitsJPEG3 of 512 x 512 (%.1f MB): %.3f s (target < 2)\n", kImages,
                double(movie.MovieSize()) / 1e6, seconds);
}

// The body must define character 1, since the record is looked up by that id. Only DecodeBitmapTag
// is timed; writing and parsing the movie come before. A movie that does not parse prints no
// result.
void BenchExport(const char* what, const ByteVector& body, uint16_t code, double aloneSeconds)
{
    test::SwfFixtureBuilder movie;
    movie.Tag(code, body, true).ShowFrame().End();
    test::ScratchDir dir;
    const std::string file = (dir / "image.swf").string();
    test::WriteFile(file, movie.Fws());
    CMySWFParse parse;
    if (!parse.ParseFile(file, false)) return;
    const CSWFTag* record = parse.GetRoot()->FindById(1, false);
    ByteVector out;
    ImageFileType type{};
    const double seconds = BestSeconds([&] { parse.DecodeBitmapTag(*record, out, type); });
    std::printf("%-44s %8.1f ms  (decoding alone %.1f ms)\n", what, seconds * 1e3, aloneSeconds * 1e3);
}

// PNG stores its numbers with the high byte first: 512 becomes 00 00 02 00.
void PutBig32(ByteVector& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(value >> shift));
}

// A PNG whose header claims the size, with a tiny image data stream.
ByteVector ClaimingPng(uint32_t width, uint32_t height)
{
    ByteVector png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    const auto chunk = [&](const char* type, const ByteVector& body) {
        PutBig32(png, uint32_t(body.size()));
        // The chunk length counts the body alone, while the checksum covers type and body, so the
        // start is taken after the length. With correct checksums, a reader can't refuse the file
        // for those.
        const size_t start = png.size();
        png.insert(png.end(), type, type + 4);
        png.insert(png.end(), body.begin(), body.end());
        PutBig32(png, uint32_t(crc32(0, png.data() + start, uInt(png.size() - start))));
    };
    ByteVector ihdr;
    PutBig32(ihdr, width);
    PutBig32(ihdr, height);
    // 8 bits per channel and colour type 6, RGBA, make 4 bytes per pixel, so 100000 x 100000
    // claims 40 GB.
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    chunk("IHDR", ihdr);
    chunk("IDAT", {0x78, 0x9C, 0x63, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01});
    chunk("IEND", {});
    return png;
}

// The peak is reset first, so the printed growth is what the reads add over the memory already in
// use, across all of BestSeconds' runs.
void BenchHostile(const char* what, const std::function<bool()>& read)
{
    bench::ResetPeakMemory();
    const uint64_t before = bench::PeakMemory();
    bool accepted = false;
    const double seconds = BestSeconds([&] { accepted = read(); });
    std::printf("%-44s %s in %.3f ms, peak memory +%.1f MB (target < 50 ms)\n", what,
                accepted ? "ACCEPTED" : "refused", seconds * 1e3, double(bench::PeakMemory() - before) / 1e6);
}

} // namespace

} // namespace kvx

using namespace kvx;

int main()
{
    const ByteVector jpeg = EncodeJpeg(512);
    const ByteVector alpha = AlphaPlane(512);
    BenchParse(jpeg, test::Deflate(alpha));

    // A 2048 x 2048 ARGB image: inflating is fed the whole record at once.
    ByteVector argb(size_t{2048} * 2048 * 4);
    // Each fourth byte is the alpha, set to 255 so that no colour value exceeds it, as
    // premultiplied colours require. The other bytes change slowly, so the data deflates well.
    for (size_t i = 0; i < argb.size(); ++i) argb[i] = i % 4 == 0 ? 255 : uint8_t(i * 7 / 4096);
    const ByteVector zlib = test::Deflate(argb);
    const double inflateAlone = BestSeconds([&] {
        ByteVector out(argb.size());
        // uncompress reads the capacity from size and overwrites it with the length written, so it
        // is set anew in each run.
        uLongf size = uLongf(out.size());
        uncompress(out.data(), &size, zlib.data(), uLong(zlib.size()));
    });
    // Both tags get the same body; by the SWF format the first byte of a pixel is alpha only in
    // the second one.
    const ByteVector body = test::Bytes().U16(1).U8(5).U16(2048).U16(2048).Raw(zlib);
    BenchExport("DefineBitsLossless 2048 x 2048 to BMP", body, 20, inflateAlone);
    BenchExport("DefineBitsLossless2 2048 x 2048 to PNG", body, 36, inflateAlone);

    const ByteVector big = EncodeJpeg(2048);
    // Covers the JPEG data alone, so the gap to the export time includes inflating the alpha plane
    // and writing the PNG.
    const double jpegAlone = BestSeconds([&] {
        ByteVector rgb;
        uint32_t w = 0, h = 0;
        DecodeJpegToRgb(big, rgb, w, h);
    });
    BenchExport("DefineBitsJPEG3 2048 x 2048 to PNG", test::JpegAlphaBody(1, big, test::Deflate(AlphaPlane(2048))),
                35, jpegAlone);

    // 100 bytes of BMP claiming 65535 x 65535 at 32 bits.
    ByteVector bmp = test::Bytes().U8('B').U8('M').U32(100).U32(0).U32(54).U32(40).U32(65535).U32(65535).U16(1)
                         .U16(32).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0);
    // The headers take 54 bytes, which leaves 46 for pixels, against the roughly 17.2 GB that the
    // claimed size needs.
    bmp.resize(100);
    kvx::PaletteBytes palette{};
    ByteVector pixels;
    BenchHostile("BMP of 100 bytes claiming 65535 x 65535 x 32", [&] {
        bool withAlpha = false;
        return DecodeBmp(bmp, palette, pixels, withAlpha) != 0;
    });
    const ByteVector png = ClaimingPng(100000, 100000);
    BenchHostile("PNG claiming 100000 x 100000", [&] { return DecodePngFromMemory(png, palette, pixels) != 0; });
    return 0;
}
