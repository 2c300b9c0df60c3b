// How the import, the render of frame 1 and the FLA export grow with the
// movie: n, 2n and 4n shapes, each placed at a depth of its own on the first
// frame. Time and peak memory should double with the movie (goal: 2x the
// items <= 2.2x the time); a search of the library or of the layers per
// placement shows as 4x.
//
//   build/release/bench/bench_import_growth [N]
#include "peak_memory.h"
#include "exportkit/export_context.h"
#include "fla/export_core.h"
#include "model/import/import_movie.h"
#include "model/library/library.h"
#include "model/object/data_keeper.h"
#include "model/render/character_render.h"
#include "model/value/rect.h"
#include "swf/parse/swf_parse.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <malloc.h>
#include <memory>
#include <string>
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

// Processor time of the process so far, seconds: a loaded machine stretches
// the wall time more than it.
double ProcessorSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Processor time (the best of three runs) and peak memory of one step, and
// their growth against the step at half as many items.
struct Step {
    const char* name;
    std::function<bool()> run;
    // Untimed, before each run.
    std::function<void()> prepare = [] {};
    double previous = 0;
    uint64_t previousPeak = 0;
};

void Measure(Step& step, int items)
{
    // What earlier steps freed goes back first, or the peak starts from it.
    malloc_trim(0);
    bench::ResetPeakMemory();
    bool done = true;
    double seconds = 0;
    for (int round = 0; round < 3; ++round) {
        step.prepare();
        const double start = ProcessorSeconds();
        done = step.run() && done;
        const double taken = ProcessorSeconds() - start;
        seconds = round == 0 ? taken : std::min(seconds, taken);
    }
    const uint64_t peak = bench::PeakMemory();
    std::printf("%6d shapes: %-6s %8.1f ms, peak %6.1f MiB", items, step.name, seconds * 1e3,
                double(peak) / (1 << 20));
    if (!done) std::printf(", FAILED");
    if (step.previous > 0)
        std::printf(", %.2fx the time of half as many, %.0f bytes more per added shape", seconds / step.previous,
                    (double(peak) - double(step.previousPeak)) / (items / 2));
    std::printf("\n");
    step.previous = seconds;
    step.previousPeak = peak;
}

} // namespace

} // namespace kvx

using namespace kvx;

int main(int argc, char** argv)
{
    const int n = argc > 1 ? std::atoi(argv[1]) : 10000;
    char pattern[] = "/tmp/bench_import_growth_XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    const std::filesystem::path folder = pattern;
    std::unique_ptr<CMySWFParse> movie;
    Step import{"import", [&] {
                    const ModelRun run;
                    return ImportSWF(*movie, {}).complete;
                }};
    // As `korvex-cli render --frame 1` draws it: the import and the picture.
    Step render{"render", [&] {
                    const ModelRun run;
                    const ImportedMovie imported = ImportSWF(*movie, {.fontOutlines = true});
                    const TwipsRect& stage = movie->GetStageRect();
                    Rect rect;
                    rect.Set(stage.xmin, stage.ymin, stage.xmax, stage.ymax);
                    return RenderStageFrame(*imported.root, 0, rect, 0xFFFFFF) != nullptr;
                }};
    ExportContext context;
    context.summary = [](std::string_view) {};
    // Each export into an empty folder: replacing the files of the one before
    // waits for the disk.
    const std::filesystem::path out = folder / "out";
    Step fla{"fla", [&] { return CFLAExportCore(context).ExportFla(*movie, (out / "m.fla").string()); },
             [&] {
                 std::filesystem::remove_all(out);
                 std::filesystem::create_directory(out);
             }};
    for (const int items : {n, 2 * n, 4 * n}) {
        const Bytes bytes = PlacedSquares(items);
        movie = std::make_unique<CMySWFParse>();
        if (!movie->ParseBytes(bytes, false)) {
            std::fprintf(stderr, "cannot parse the movie of %d shapes: %s\n", items, movie->GetLoadError().c_str());
            return 1;
        }
        for (Step* step : {&import, &render, &fla}) Measure(*step, items);
    }
    std::filesystem::remove_all(folder);
    return 0;
}
