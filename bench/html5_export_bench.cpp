// The HTML5 export of the largest shared movie (target under 1 s) and of
// the slowest one, of a movie whose one frame places 5,000 shapes, and the
// memory of a long movie: 500 shapes held for n frames (n, 2n, 4n), whose
// page is large and whose peak memory should stay near the page's size.
//
//   build/release/bench/bench_html5_export
#include "bench/peak_memory.h"
#include "exportkit/export_context.h"
#include "support/fixtures.h"
#include "support/movie_kit/kit_writer.h"
#include "web/html5/html5_export.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

namespace kvx {

namespace {

using Clock = std::chrono::steady_clock;

// Best of three exports into the folder, in ms.
double ExportMs(const test::ScratchDir& folder, const std::filesystem::path& movie)
{
    kvx::ExportContext context;
    // An empty callback takes the summary text, so it adds no output between the result lines.
    context.summary = [](std::string_view) {};
    // Starts far above a real run time, so the first round replaces it. Keeping the minimum drops
    // delays such as a cold file cache in round one.
    double best = 1e30;
    for (int i = 0; i < 3; ++i) {
        const auto start = Clock::now();
        // The movie goes in by path, so reading it from disk is part of the time, as is writing
        // the page.
        kvx::ExportHtml5Movie(context, movie.string(), (folder / "page.html").string());
        best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return best;
}

// One definition serves all the placements, so the cost measured is that of the placements and not
// of the shapes. Depths run from 1 and fill rows of 100: depth 250 lands at column 50, row 2,
// which is x 5000, y 200.
std::filesystem::path FiveThousandPlacements(const test::ScratchDir& folder)
{
    FMovieWriter writer;
    const uint16_t id = test::kit::AddRectangle(writer, 200, 200, FColor(0, 0, 255));
    for (uint16_t depth = 1; depth <= 5000; ++depth)
        writer.AddTag(test::kit::Place(depth, id, test::kit::Translation(depth % 100 * 100, depth / 100 * 100)));
    writer.AddTag(test::kit::ShowFrame());
    const auto movie = test::kit::Finish(writer);
    const auto path = folder / "placements.swf";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the path is handed to an export.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(movie.data()), std::streamsize(movie.size()));
    return path;
}

// 500 shapes placed on the first frame and held for `frames` frames.
std::filesystem::path HeldShapes(const test::ScratchDir& folder, int frames)
{
    FMovieWriter writer;
    const uint16_t id = test::kit::AddRectangle(writer, 200, 200, FColor(0, 128, 255));
    for (uint16_t depth = 1; depth <= 500; ++depth)
        writer.AddTag(test::kit::Place(depth, id, test::kit::Translation(depth % 25 * 200, depth / 25 * 200)));
    // No tag comes between the ShowFrame tags, so the display list stays as it was, and a longer
    // movie differs just in its frame count.
    for (int frame = 0; frame < frames; ++frame) writer.AddTag(test::kit::ShowFrame());
    const auto movie = test::kit::Finish(writer);
    const auto path = folder / ("held" + std::to_string(frames) + ".swf");
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(movie.data()), std::streamsize(movie.size()));
    return path;
}

void LongMovie(const test::ScratchDir& folder, int frames)
{
    const auto movie = HeldShapes(folder, frames);
    const auto page = folder / "long.html";
    kvx::ExportContext context;
    context.summary = [](std::string_view) {};
    // The movie is built before this reset, which keeps the memory of building it out of the peak.
    // The baseline is read next, so the figure below is what the export added.
    bench::ResetPeakMemory();
    const uint64_t before = bench::PeakMemory();
    const auto start = Clock::now();
    kvx::ExportHtml5Movie(context, movie.string(), page.string());
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    const double pageMiB = double(std::filesystem::file_size(page)) / (1 << 20);
    const double peakMiB = double(bench::PeakMemory() - before) / (1 << 20);
    std::printf("500 shapes held for %5d frames: %8.1f ms, page %7.1f MiB, peak %7.1f MiB (%.2fx the page)\n",
                frames, ms, pageMiB, peakMiB, peakMiB / pageMiB);
}

} // namespace

} // namespace kvx

using namespace kvx;

int main()
{
    const test::ScratchDir folder;
    const auto movies = test::CorpusMovies();
    // An empty list gives end(), hence the test before the iterator is dereferenced.
    const auto largest = std::max_element(movies.begin(), movies.end(), [](const auto& a, const auto& b) {
        return std::filesystem::file_size(a) < std::filesystem::file_size(b);
    });
    if (largest != movies.end())
        std::printf("largest movie %-48s %9.1f ms (target < 1000 ms)\n", largest->filename().c_str(),
                    ExportMs(folder, *largest));
    std::filesystem::path slowest;
    double slowestMs = 0;
    // The largest movie is timed again here, so its two figures can differ slightly. With no
    // movies the path stays empty and the time 0.
    for (const auto& movie : movies)
        if (const double ms = ExportMs(folder, movie); ms > slowestMs) {
            slowestMs = ms;
            slowest = movie;
        }
    std::printf("slowest movie %-48s %9.1f ms (target < 1000 ms)\n", slowest.filename().c_str(), slowestMs);
    // The movie is built while the argument is evaluated, before ExportMs starts its clock.
    std::printf("one frame of 5,000 placements %34s %9.1f ms (target < 1000 ms)\n", "",
                ExportMs(folder, FiveThousandPlacements(folder)));
    for (const int frames : {500, 1000, 2000}) LongMovie(folder, frames);
}
