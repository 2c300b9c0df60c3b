// Parse speed against zlib alone, header-only open time and peak memory.
//
//   build/release/bench/bench_parse            every fixture, a generated
//                                              100 MB movie and a zlib bomb
//   build/release/bench/bench_parse --bomb     the bomb alone, for
//                                              /usr/bin/time -v
//   build/release/bench/bench_parse --write-large PATH
//                                              the 100 MB movie alone, to
//                                              time builds against each other
//                                              (farm-bench, korvex-cli tags)
#include "large_movie.h"

#include "bench/peak_memory.h"
#include "swf/parse/swf_parse.h"
#include "util/limits.h"
#include "support/swf_fixture_builder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>
#include <zlib.h>

namespace kvx {

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// Best of several runs, at least `runs` and at least `seconds` in all.
double BestSeconds(const std::function<void()>& run, int runs = 3, double seconds = 0.3)
{
    double best = 1e30;
    double total = 0;
    // Both minimums must be met before the loop ends: with the defaults, a 200 ms run is timed 3
    // times, while a 40 ms run is timed 8 times, the first count to bring the total to 0.3 s.
    for (int i = 0; i < runs || total < seconds; ++i) {
        const auto start = Clock::now();
        run();
        const double took = std::chrono::duration<double>(Clock::now() - start).count();
        best = std::min(best, took);
        total += took;
        // Caps very short runs. The test comes after the run, so the loop stops with its 1002nd
        // pass, when i is 1001, even if the total is still under `seconds`.
        if (i > 1000) break;
    }
    return best;
}

std::vector<uint8_t> ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Inflating the body alone, into a buffer that is already there.
double InflateSeconds(const std::vector<uint8_t>& file, uint64_t movieSize)
{
    // Allocated and zeroed before the clock starts, so the cost of first touching these pages
    // stays out of the inflate time.
    std::vector<uint8_t> out(movieSize);
    return BestSeconds([&] {
        // Each run needs its own stream, since inflating uses it up. The zeroed fields make zlib
        // use its default allocator.
        z_stream zs{};
        inflateInit(&zs);
        // The first 8 bytes of a compressed SWF (signature, version, length) are stored plain, and
        // the zlib stream starts after them. The caller must pass a file at least that long. zlib
        // declares the input pointer non-const but does not write through it.
        zs.next_in = const_cast<Bytef*>(file.data() + 8);
        zs.avail_in = uInt(file.size() - 8);
        zs.next_out = out.data();
        zs.avail_out = uInt(out.size());
        // All the input and the whole output buffer are given at once, so a single call with
        // Z_FINISH takes the place of the usual chunk loop.
        inflate(&zs, Z_FINISH);
        inflateEnd(&zs);
    });
}

void BenchMovie(const std::string& name, const fs::path& path)
{
    CMySWFParse parse;
    // This untimed parse supplies the size and the compressed flag used below, and screens out
    // movies that do not load: they get a row with the error, and the benchmark goes on to the
    // next movie.
    if (!parse.ParseFile(path.string(), false)) {
        std::printf("%-52s  %s\n", name.c_str(), parse.GetLoadError().c_str());
        return;
    }
    const uint64_t size = parse.GetMovieSize();
    // A fresh parser each time, so its construction, the file reading and its destruction all
    // count. The inflate time it is divided by starts from bytes already in memory.
    const double parseSeconds = BestSeconds([&] {
        CMySWFParse again;
        again.ParseFile(path.string(), false);
    });
    std::string ratio = "-";
    if (parse.IsCompressed()) {
        const double inflateSeconds = InflateSeconds(ReadFile(path), size);
        char text[32];
        // Parsing in 30 ms what zlib alone inflates in 20 ms prints 1.50. An uncompressed movie
        // has nothing to compare with and keeps the dash.
        std::snprintf(text, sizeof text, "%.2f", parseSeconds / inflateSeconds);
        ratio = text;
    }
    std::printf("%-52s  %9.2f  %10.1f  %9s\n", name.c_str(), double(size) / 1e6, double(size) / parseSeconds / 1e6,
                ratio.c_str());
}

void BenchLargeMovie()
{
    const fs::path path = fs::temp_directory_path() / "korvex-bench-large-movie.swf";
    bench::LargeMovieStats stats;
    std::printf("\nwriting %s ...\n", path.c_str());
    if (!bench::WriteLargeMovie(path.string(), stats)) {
        std::printf("cannot write %s\n", path.c_str());
        return;
    }
    std::printf("%llu records, %.1f MB uncompressed, %.1f MB on disk\n", (unsigned long long)stats.records,
                double(stats.uncompressedBytes) / 1e6, double(fs::file_size(path)) / 1e6);

    // The reset comes after the movie is written, so the writer's own peak is not charged to the
    // parse. The figure still includes what the process holds at this point.
    bench::ResetPeakMemory();
    {
        CMySWFParse parse;
        if (!parse.ParseFile(path.string(), false)) std::printf("parse failed: %s\n", parse.GetLoadError().c_str());
    }
    // Read after the parser is gone, which does not matter: the peak is a high-water mark and does
    // not fall when memory is freed.
    const uint64_t peak = bench::PeakMemory();
    std::printf("peak memory of a full parse: %.1f MB = %.2f x uncompressed (target < 2)\n", double(peak) / 1e6,
                double(peak) / double(stats.uncompressedBytes));

    BenchMovie("generated movie", path);
    const double headerSeconds = BestSeconds([&] {
        CMySWFParse parse;
        parse.ParseFile(path.string(), true);
    }, 5);
    std::printf("header-only open: %.1f ms (target < 50)\n", headerSeconds * 1e3);
    fs::remove(path);
}

// A compressed movie declaring 30 bytes whose body inflates to 2 GiB of
// zeros, read with the inflated-movie limit at 64 MiB.
void BenchBomb()
{
    const fs::path path = fs::temp_directory_path() / "korvex-bench-bomb.swf";
    test::ByteVector bytes = {'C', 'W', 'S', 10, 30, 0, 0, 0};
    const test::ByteVector stream = test::ZlibStreamOfZeros(2048);
    bytes.insert(bytes.end(), stream.begin(), stream.end());
    test::WriteFile(path, bytes);

    // Held in a named local so that it lives through the parse below; a temporary would be gone at
    // the end of this statement. 64u << 20 is 67,108,864 bytes.
    const kvx::ScopedLimit<uint64_t> limit(kvx::GetLimits().inflatedMovieBytes, 64u << 20);
    bench::ResetPeakMemory();
    CMySWFParse parse;
    const auto start = Clock::now();
    const bool parsed = parse.ParseFile(path.string(), false);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("\nbomb (2 GiB of zeros, limit 64 MiB): %s in %.0f ms, peak memory %.1f MB\n",
                parsed ? "LOADED" : parse.GetLoadError().c_str(), seconds * 1e3, double(bench::PeakMemory()) / 1e6);
    fs::remove(path);
}

} // namespace

} // namespace kvx

using namespace kvx;

int main(int argc, char** argv)
{
    // Handled before anything else runs, so a peak measured from outside the process belongs to
    // the bomb and not to the fixtures.
    if (argc > 1 && std::string(argv[1]) == "--bomb") {
        BenchBomb();
        return 0;
    }
    if (argc > 2 && std::string(argv[1]) == "--write-large") {
        bench::LargeMovieStats stats;
        return bench::WriteLargeMovie(argv[2], stats) ? 0 : 1;
    }
    std::vector<fs::path> movies;
    for (const auto& entry : fs::directory_iterator(fs::path(KORVEX_FIXTURES) / "swf"))
        if (entry.path().extension() == ".swf") movies.push_back(entry.path());
    // Directory iteration has no set order; sorting keeps the rows of two runs comparable line by
    // line.
    std::sort(movies.begin(), movies.end());
    std::printf("%-52s  %9s  %10s  %9s\n", "movie", "MB", "parse MB/s", "/inflate");
    for (const fs::path& movie : movies) BenchMovie(movie.filename().string(), movie);
    BenchLargeMovie();
    BenchBomb();
    return 0;
}
