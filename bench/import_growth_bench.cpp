// How the import grows with the movie: n, 2n and 4n shapes, each placed at a
// depth of its own on the first frame. Time and peak memory should double
// with the movie (goal: 2x the items <= 2.2x the time); a search of the
// library or of the layers per placement shows as 4x.
//
//   build/release/bench/bench_import_growth [N]
#include "peak_memory.h"
#include "model/import/import_movie.h"
#include "model/library/library.h"
#include "model/object/data_keeper.h"
#include "swf/parse/swf_parse.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace kvx {

namespace {

using Bytes = std::vector<uint8_t>;

void Add16(Bytes& out, unsigned value)
{
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

// A record with the long header form, so that every body fits.
void AddRecord(Bytes& out, unsigned code, const Bytes& body)
{
    Add16(out, code << 6 | 0x3F);
    Add16(out, unsigned(body.size()));
    Add16(out, unsigned(body.size() >> 16));
    out.insert(out.end(), body.begin(), body.end());
}

// `count` red squares, shape k placed at depth k on the one frame.
Bytes PlacedSquares(int count)
{
    // RECT 0..400 twips on both axes in 10-bit fields, then no edges: the
    // shape records hold one solid fill and the end record.
    const Bytes rect = {0x50, 0x00, 0xC8, 0x00, 0x0C, 0x80};
    Bytes records;
    for (int k = 1; k <= count; ++k) {
        Bytes shape;
        Add16(shape, unsigned(k));
        shape.insert(shape.end(), rect.begin(), rect.end());
        shape.insert(shape.end(), {0x01, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x10, 0x00});
        AddRecord(records, 2, shape);
        Bytes place = {0x02};
        Add16(place, unsigned(k));
        Add16(place, unsigned(k));
        AddRecord(records, 26, place);
    }
    AddRecord(records, 1, {});
    AddRecord(records, 0, {});
    Bytes movie = {'F', 'W', 'S', 10, 0, 0, 0, 0};
    movie.insert(movie.end(), rect.begin(), rect.end());
    movie.insert(movie.end(), {0x00, 0x0C, 0x01, 0x00});
    movie.insert(movie.end(), records.begin(), records.end());
    const auto size = uint32_t(movie.size());
    for (int i = 0; i < 4; ++i) movie[4 + i] = uint8_t(size >> (8 * i));
    return movie;
}

} // namespace

} // namespace kvx

using namespace kvx;

int main(int argc, char** argv)
{
    using Clock = std::chrono::steady_clock;
    const int n = argc > 1 ? std::atoi(argv[1]) : 10000;
    double previous = 0;
    for (const int items : {n, 2 * n, 4 * n}) {
        const Bytes bytes = PlacedSquares(items);
        CMySWFParse movie;
        if (!movie.ParseBytes(bytes, false)) {
            std::fprintf(stderr, "cannot parse the movie of %d shapes: %s\n", items, movie.GetLoadError().c_str());
            return 1;
        }
        bench::ResetPeakMemory();
        const auto start = Clock::now();
        size_t components = 0;
        {
            const ModelRun run;
            const kvx::ImportedMovie imported = kvx::ImportSWF(movie, {});
            components = imported.library->Components().size();
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        std::printf("%6d shapes: import %8.1f ms, peak %6.1f MiB, %zu components", items, seconds * 1e3,
                    double(bench::PeakMemory()) / (1 << 20), components);
        if (previous > 0) std::printf(", %.2fx the time of half as many", seconds / previous);
        std::printf("\n");
        previous = seconds;
    }
    return 0;
}
