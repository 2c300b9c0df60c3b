// Time and peak memory at two caps that a small hostile movie reaches:
// - one lossless image at the pixel cap (8192 x 8192 pixels in a movie of a
//   few hundred kilobytes), decoded to its PNG file as export-images does;
//   the decode must stay well under a gigabyte;
// - eight such images (a movie of a few kilobytes) exported as an FLA
//   document: each is decoded, written and released in turn, so the peak
//   stays that of one image;
// - the standalone movies of chains of sprites that each show the one
//   before, as export-swfs writes them: a ladder whose bytes grow with the
//   square of the chain, then a chain of 65,534 that the cap on their bytes
//   stops.
//
//   build/release/bench/bench_hostile_caps
#include "bench/peak_memory.h"
#include "exportkit/export_context.h"
#include "fla/export_core.h"
#include "support/fixtures.h"
#include "support/swf_fixture_builder.h"
#include "swf/parse/standalone_movie_set.h"
#include "swf/parse/swf_parse.h"
#include "swf/records/tag_code.h"
#include "util/limits.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace kvx {

namespace {

using Clock = std::chrono::steady_clock;
using test::Bytes;
using test::ByteVector;
using test::SwfFixtureBuilder;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

double Mebibytes(uint64_t bytes) { return double(bytes) / (1 << 20); }

// DefineBitsLossless2 of 32-bit pixels, all zeros, at the pixel cap.
ByteVector ImageAtTheCap()
{
    constexpr uint16_t kSide = 8192;
    static_assert(uint64_t(kSide) * kSide == 1ull << 26);
    ByteVector body = Bytes().U16(1).U8(5).U16(kSide).U16(kSide);
    const ByteVector pixels = test::ZlibStreamOfZeros(256);
    body.insert(body.end(), pixels.begin(), pixels.end());
    SwfFixtureBuilder builder;
    builder.Tag(TagCode::DefineBitsLossless2, body, true).ShowFrame().End();
    return builder.Cws();
}

void DecodeImageAtTheCap()
{
    const ByteVector movie = ImageAtTheCap();
    bench::ResetPeakMemory();
    const auto start = Clock::now();
    CMySWFParse parse;
    std::vector<uint8_t> file;
    ImageFileType type{};
    std::string error;
    const bool decoded = parse.ParseBytes(movie, false) && !parse.GetRoot()->Children().empty() &&
                         parse.DecodeBitmapTag(*parse.GetRoot()->Children().front(), file, type, &error);
    std::printf("image 8192 x 8192 (movie %.1f KiB): %s in %.2f s, peak %.0f MiB\n", double(movie.size()) / 1024,
                decoded ? ("decoded to " + std::to_string(file.size()) + " bytes").c_str() : error.c_str(),
                SecondsSince(start), Mebibytes(bench::PeakMemory()));
}

void ExportImagesAtTheCap(uint16_t images)
{
    constexpr uint16_t kSide = 8192;
    SwfFixtureBuilder builder;
    for (uint16_t id = 1; id <= images; ++id) {
        ByteVector body = Bytes().U16(id).U8(5).U16(kSide).U16(kSide);
        const ByteVector pixels = test::ZlibStreamOfZeros(256);
        body.insert(body.end(), pixels.begin(), pixels.end());
        builder.Tag(TagCode::DefineBitsLossless2, body, true);
    }
    const ByteVector movie = builder.ShowFrame().End().Cws();
    const test::ScratchDir dir(std::filesystem::temp_directory_path());
    CMySWFParse parse;
    if (!parse.ParseBytes(movie, false)) return;
    bench::ResetPeakMemory();
    const auto start = Clock::now();
    ExportContext context;
    CFLAExportCore core(context);
    const bool exported = core.ExportFla(parse, (dir.path() / "images.fla").string());
    std::printf("FLA of %u images 8192 x 8192 (movie %.1f KiB): %s in %.2f s, peak %.0f MiB\n", unsigned(images),
                double(movie.size()) / 1024, exported ? "exported" : core.Error().c_str(), SecondsSince(start),
                Mebibytes(bench::PeakMemory()));
}

void WriteChainMovies(uint16_t sprites)
{
    const ByteVector movie = test::SpriteChain(sprites).Cws();
    // On disk: a chain at the cap writes a gigabyte.
    const test::ScratchDir dir(std::filesystem::temp_directory_path());
    bench::ResetPeakMemory();
    const auto start = Clock::now();
    CMySWFParse parse;
    if (!parse.ParseBytes(movie, false)) {
        std::printf("chain of %u sprites: %s\n", unsigned(sprites), parse.GetLoadError().c_str());
        return;
    }
    uint64_t files = 0, bytes = 0;
    std::string error;
    const bool whole = WriteStandaloneMovies(
        parse, dir.path().string(),
        [&](const std::string& path, const TwipsRect* rect) {
            if (!rect) return;
            ++files;
            bytes += std::filesystem::file_size(path);
        },
        error);
    std::printf("chain of %5u sprites (movie %.1f KiB): %llu movies, %.1f MiB in %.2f s, peak %.0f MiB%s%s\n",
                unsigned(sprites), double(movie.size()) / 1024, static_cast<unsigned long long>(files),
                Mebibytes(bytes), SecondsSince(start), Mebibytes(bench::PeakMemory()), whole ? "" : ", ",
                whole ? "" : error.c_str());
}

} // namespace

} // namespace kvx

int main()
{
    kvx::DecodeImageAtTheCap();
    for (const uint16_t images : {1, 8}) kvx::ExportImagesAtTheCap(images);
    for (const uint16_t sprites : {1000, 2000, 4000}) kvx::WriteChainMovies(sprites);
    kvx::WriteChainMovies(65534);
    return 0;
}
