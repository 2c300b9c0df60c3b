// bitmap_seeds OUTDIR: writes every image record of the test-built movie of
// all image kinds, in fuzz_bitmaps' input form, to OUTDIR as fuzz seeds.
#include "bitmap_input.h"
#include "swf/records/tag_code.h"

#include "support/bitmap_records.h"
#include "support/fixtures.h"
#include "swf/parse/swf_parse.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace kvx;

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: bitmap_seeds OUTDIR\n", stderr);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    test::ScratchDir dir;
    const std::string movie = (dir / "images.swf").string();
    // The parser takes a path, so the built movie is first written to a scratch directory.
    test::WriteFile(movie, test::BuildBitmapShowcase().movie);
    CMySWFParse parse;
    if (!parse.ParseFile(movie, false)) return 1;
    size_t written = 0;
    for (const CSWFTag* record : parse.GetRoot()->Children()) {
        // The position in kBitmapCodes, not the code itself, becomes byte 0 of the seed: code 21
        // is written as 2. Reordering that list would make seeds already written select other
        // codes.
        const auto* code = std::find(std::begin(fuzz::kBitmapCodes), std::end(fuzz::kBitmapCodes), record->tagCode);
        if (code == std::end(fuzz::kBitmapCodes)) continue;
        // Only DefineBits depends on the shared tables. Other records, or a movie without tables,
        // get a length of 0, and the fuzz target then writes no tables record.
        const CSWFTag* tables = record->tagCode == TagCode::DefineBits ? parse.GetJpegTablesRecord() : nullptr;
        const auto tablesBody = tables ? parse.GetRecordBody(*tables) : std::span<const uint8_t>();
        const auto body = parse.GetRecordBody(*record);
        // Same layout as the fuzz target reads: index, then the tables length with its low byte
        // first, so 300 is stored as 2C 01.
        const uint8_t header[] = {uint8_t(code - std::begin(fuzz::kBitmapCodes)), uint8_t(tablesBody.size()),
                                  uint8_t(tablesBody.size() >> 8)};
        const auto name = "image-" + std::to_string(record->characterId);
        std::ofstream file(out / name, std::ios::binary);
        file.write(reinterpret_cast<const char*>(header), sizeof header);
        file.write(reinterpret_cast<const char*>(tablesBody.data()), std::streamsize(tablesBody.size()));
        file.write(reinterpret_cast<const char*>(body.data()), std::streamsize(body.size()));
        // Flushing first brings errors of buffered writes to light before the seed is counted.
        if (!file.flush()) {
            std::fprintf(stderr, "bitmap_seeds: cannot write %s\n", (out / name).c_str());
            return 1;
        }
        ++written;
    }
    std::printf("%zu seeds in %s\n", written, out.c_str());
    return 0;
}
