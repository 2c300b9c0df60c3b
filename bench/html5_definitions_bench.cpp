// The HTML5 and SVG exports of a movie of n distinct one-fill rectangles,
// each placed once on its one frame, at n, 2n, 4n, 8n: each definition is
// looked up by its id, which should cost the same at any size.
//
//   build/release/bench/bench_html5_definitions
#include "bench/growth.h"
#include "exportkit/export_context.h"
#include "support/fixtures.h"
#include "support/movie_kit/kit_writer.h"
#include "web/html5/html5_export.h"
#include "web/svg/svg_writer.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace kvx {

namespace {

std::filesystem::path DistinctRectangles(const test::ScratchDir& folder, int n)
{
    FMovieWriter writer;
    for (int i = 0; i < n; ++i) {
        const uint16_t id = test::kit::AddRectangle(writer, 100 + i % 50, 100 + i % 70, FColor(i % 256, i / 256 % 256, 128));
        writer.AddTag(test::kit::Place(uint16_t(i + 1), id, test::kit::Translation(i % 200 * 50, i / 200 * 50)));
    }
    writer.AddTag(test::kit::ShowFrame());
    const auto movie = test::kit::Finish(writer);
    const auto path = folder / ("rectangles" + std::to_string(n) + ".swf");
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(movie.data()), std::streamsize(movie.size()));
    return path;
}

} // namespace

} // namespace kvx

using namespace kvx;

int main()
{
    const test::ScratchDir folder;
    ExportContext context;
    context.summary = [](std::string_view) {};
    bench::Growth html5("html5, distinct rectangles");
    bench::Growth svg("svg, distinct rectangles");
    for (const int n : {2000, 4000, 8000, 16000}) {
        const auto movie = DistinctRectangles(folder, n);
        const auto page = folder / "page.html";
        html5.Measure(size_t(n), [&] {
            ExportHtml5Movie(context, movie.string(), page.string());
            return uint64_t(std::filesystem::file_size(page));
        });
    }
    for (const int n : {2000, 4000, 8000, 16000}) {
        const auto movie = DistinctRectangles(folder, n);
        const auto picture = folder / "picture.svg";
        svg.Measure(size_t(n), [&] {
            ExportSvgFile(context, movie.string(), picture.string());
            return uint64_t(std::filesystem::file_size(picture));
        });
    }
}
