// One image record (with or without the movie's JPEG tables) parsed and
// decoded to its file; the file's own header must agree with the size the
// record was given. Seeds: bitmap_seeds (see README.md).
#include "bitmap_input.h"

#include "swf/codec/bmp_decoder.h"
#include "swf/codec/gif_header.h"
#include "swf/codec/jpeg_decoder.h"
#include "swf/codec/png_decoder.h"
#include "swf/codec/swf_jpeg.h"
#include "swf/parse/bitmap_files.h"
#include "swf/parse/swf_parse.h"
#include "util/limits.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace kvx {

namespace {

// Traps instead of returning an error, so a broken expectation ends the run as a crash that the
// fuzzer ties to the current input.
void Check(bool condition)
{
    if (!condition) __builtin_trap();
}

// The parser reads files; one scratch file per process takes each input.
const std::string& ScratchFile()
{
    // Initialised on the first call only. mkstemp creates the file and fills in the name, and the
    // descriptor is closed because WriteMovie reopens the file by path and overwrites it for each
    // input.
    static const std::string path = [] {
        char name[] = "/tmp/korvex-fuzz-bitmap-XXXXXX";
        const int fd = mkstemp(name);
        if (fd < 0) std::abort();
        close(fd);
        return std::string(name);
    }();
    return path;
}

void PutRecord(std::vector<uint8_t>& out, uint16_t code, std::span<const uint8_t> body)
{
    const uint32_t length = uint32_t(body.size());
    // Low six bits of 0x3F announce a 32-bit length after the code word, so a body of any size,
    // even an empty one, takes the same form. Code 6 gives 0x1BF, written as BF 01.
    const uint16_t word = uint16_t(code << 6 | 0x3F);
    out.insert(out.end(), {uint8_t(word), uint8_t(word >> 8), uint8_t(length), uint8_t(length >> 8),
                           uint8_t(length >> 16), uint8_t(length >> 24)});
    out.insert(out.end(), body.begin(), body.end());
}

// FWS version 10, a 0-bit stage RECT, rate and frame count, the records, End.
void WriteMovie(uint16_t code, std::span<const uint8_t> tables, bool withTables, std::span<const uint8_t> body)
{
    // Bytes 4 to 7 hold zeros until the loop below fills in the file length, which is known only
    // once every record and the End record are appended.
    std::vector<uint8_t> movie = {'F', 'W', 'S', 10, 0, 0, 0, 0, 0x00, 0, 12, 1, 0};
    if (withTables) PutRecord(movie, 8, tables);
    PutRecord(movie, code, body);
    movie.insert(movie.end(), {0, 0});
    const uint32_t size = uint32_t(movie.size());
    for (int i = 0; i < 4; ++i) movie[4 + i] = uint8_t(size >> (8 * i));
    FILE* out = std::fopen(ScratchFile().c_str(), "wb");
    if (!out || std::fwrite(movie.data(), 1, movie.size(), out) != movie.size()) std::abort();
    std::fclose(out);
}

// Takes the size from the header of the decoded file, not from the record, which makes the
// comparison in the caller independent. The BMP and PNG readers fill 16-bit values, hence w and h;
// a type other than Jpeg, Gif or Bmp is read as PNG.
bool FileSize(ImageFileType type, const std::vector<uint8_t>& file, uint32_t& width, uint32_t& height)
{
    uint16_t w = 0, h = 0;
    int bitCount = 0;
    if (type == ImageFileType::Jpeg) return GetJpegSize(file, width, height);
    if (type == ImageFileType::Gif) return GetGifSize(file, width, height);
    const bool read = type == ImageFileType::Bmp ? GetBmpInfo(file, w, h, bitCount)
                                                 : ReadPngInfoFromMemory(file, w, h, bitCount);
    width = w, height = h;
    return read;
}

} // namespace

} // namespace kvx

using namespace kvx;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Keeps each image small enough for many runs a second.
    kvx::GetLimits().imagePixels = 1u << 20;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < fuzz::kBitmapInputHeader) return 0;
    const uint16_t code = fuzz::kBitmapCodes[data[0] % std::size(fuzz::kBitmapCodes)];
    const std::span<const uint8_t> rest(data + fuzz::kBitmapInputHeader, size - fuzz::kBitmapInputHeader);
    // The stated length is cut to what is left: bytes 4 and 1 ask for 260, but with 100 bytes
    // remaining all 100 become the tables and the image body is empty.
    const size_t tablesLength = std::min<size_t>(data[1] | data[2] << 8, rest.size());
    const auto tables = rest.first(tablesLength);
    const auto body = rest.subspan(tablesLength);

    std::vector<uint8_t> out;
    // Both JPEG helpers run on the raw bytes whichever code was picked. Their output is not
    // checked, but it stays in out, so a decode that fails later must clear it.
    NormalizeSwfJpeg(body, out);
    MergeJpegTables(tables, body, out);

    WriteMovie(code, tables, tablesLength > 0, body);
    CMySWFParse parse;
    if (!parse.ParseFile(ScratchFile(), false)) return 0;
    for (const CSWFTag* record : parse.GetRoot()->Children()) {
        if (record->GetCategory() != ResourceCategory::Image) continue;
        ImageFileType type{};
        std::string error;
        if (!parse.DecodeBitmapTag(*record, out, type, &error)) {
            // Refusing a damaged image is fine, provided the decoder leaves no partial file behind
            // and says why.
            Check(out.empty() && !error.empty());
            continue;
        }
        uint32_t width = 0, height = 0;
        Check(FileSize(type, out, width, height));
        // Record bounds are in twips, 20 to a pixel, so a 100 by 50 image must have xmax 2000 and
        // ymax 1000.
        Check(record->bounds.xmax == int32_t(width) * 20 && record->bounds.ymax == int32_t(height) * 20);
    }
    return 0;
}
