// The FLA and zipped XFL exports at n, 2n, 4n, 8n: of a long animation (20
// rectangles moved every frame along straight lines that wrap at the stage's
// edges, n frames), whose tweens each get a guide, and of n distinct shapes,
// each a library item of the archive.
//
//   build/release/bench/bench_authoring_growth
#include "exporter_inputs.h"
#include "bench/growth.h"
#include "exportkit/export_context.h"
#include "fla/export_core.h"
#include "support/fixtures.h"
#include "swf/parse/swf_parse.h"
#include "xfl/packing/xfl_packing.h"

#include <cstdio>
#include <vector>
#include <filesystem>
#include <fstream>
#include <string>

namespace kvx {

namespace {

namespace fs = std::filesystem;

void Exports(const test::ScratchDir& folder, const char* fla, const char* xfl, const std::vector<int>& sizes,
             bench::MovieBytes (*make)(int))
{
    ExportContext context;
    context.summary = [](std::string_view) {};
    bench::Growth flaGrowth(fla), xflGrowth(xfl);
    for (const int n : sizes) {
        const bench::MovieBytes bytes = make(n);
        const fs::path swf = folder / "movie.swf";
        std::ofstream(swf, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        CMySWFParse movie;
        if (!movie.ParseFile(swf.string(), false)) {
            std::printf("the movie of %d does not parse\n", n);
            return;
        }
        const fs::path out = folder / "out";
        fs::remove_all(out);
        fs::create_directories(out);
        flaGrowth.Measure(size_t(n), [&] {
            CFLAExportCore core(context);
            if (!core.ExportFla(movie, (out / "m.fla").string())) std::printf("fla not written: %s\n", core.Error().c_str());
            return uint64_t(fs::file_size(out / "m.fla"));
        });
        xflGrowth.Measure(size_t(n), [&] {
            std::vector<std::string> problems;
            if (!ExportMovieAsXfl(context, movie, (out / "z.fla").string(), {}, problems)) std::printf("xfl not written\n");
            return uint64_t(fs::file_size(out / "z.fla"));
        });
    }
}

} // namespace

} // namespace kvx

int main()
{
    using namespace kvx;
    const test::ScratchDir folder;
    Exports(folder, "fla, frames of motion", "zipped xfl, frames of motion", {1000, 2000, 4000, 8000},
            [](int frames) { return bench::WrappingMotion(20, frames); });
    Exports(folder, "fla, distinct shapes", "zipped xfl, distinct shapes", {1000, 2000, 4000, 8000},
            [](int shapes) { return bench::ManyComplexShapes(shapes, 8); });
}
