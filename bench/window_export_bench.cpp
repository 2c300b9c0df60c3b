// The single-movie exports of the window (F4 Export FLA, F7 Export HTML5)
// against the engine calls of `korvex-cli export-movie fla` and
// `export-movie html5` on the same generated movies: 40,000 distinct shapes,
// and 20 shapes moving over 1,000 frames (8,000 frames take more memory than
// a shared machine has: the engines' own matter, not the window's). The window's side is its whole
// path: the worker thread, the progress window and the posted positions,
// with the window thread running its modal loop. Goal: the window within
// 1.5 times the command line's wall time. It prints the best of three runs
// of each, wall and processor time, and the resident memory afterwards.
//
//   xvfb-run -a build/release/bench/bench_window_export [--quick]
#include "exporter_inputs.h"

#include "export/core/export_fla.h"
#include "export/core/fla_export_settings.h"
#include "export/pane/batch_run_ui.h"
#include "exportkit/export_context.h"
#include "fla/export_core.h"
#include "swf/parse/swf_parse.h"
#include "web/html5/html5_export.h"
#include "window_pinger.h"

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <wx/app.h>
#include <wx/init.h>

namespace kvx {

namespace {

// The longest the window thread did not answer a ping during the window's
// exports of the case being measured.
std::chrono::milliseconds longestWait{0};

// Runs one export from the window with a pinger on the window thread.
void PingedWhile(const std::function<void()>& exportFromWindow)
{
    test::WindowPinger pinger(*wxTheApp);
    exportFromWindow();
    longestWait = std::max(longestWait, pinger.LongestWait());
}

namespace fs = std::filesystem;

struct Timing {
    double wall = 1e9;
    double processor = 1e9;
};

// The best of three runs of each, taken in turns so that both meet the same
// load; every run starts from memory handed back, as a new process would.
std::pair<Timing, Timing> BestOfThree(const std::function<void()>& command, const std::function<void()>& window)
{
    std::pair<Timing, Timing> best;
    const auto once = [](const std::function<void()>& run, Timing& timing) {
        malloc_trim(0);
        rusage before{}, after{};
        getrusage(RUSAGE_SELF, &before);
        const auto start = std::chrono::steady_clock::now();
        run();
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        getrusage(RUSAGE_SELF, &after);
        const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
        const double processor = seconds(after.ru_utime) - seconds(before.ru_utime) + seconds(after.ru_stime) -
                                 seconds(before.ru_stime);
        timing.wall = std::min(timing.wall, wall);
        timing.processor = std::min(timing.processor, processor);
    };
    for (int i = 0; i < 3; ++i) {
        once(command, best.first);
        once(window, best.second);
    }
    return best;
}

double ResidentMegabytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmRSS:")) return std::stod(line.substr(6)) / 1024;
    return 0;
}

void Quiet(ExportContext& context) { context.summary = [](std::string_view) {}; }

void Compare(const std::string& what, const std::pair<Timing, Timing>& timings)
{
    const auto& [command, window] = timings;
    const double ratio = window.wall / command.wall;
    std::printf("%-36s command line %7.3f s (cpu %7.3f)   window %7.3f s (cpu %7.3f)   ratio %.2f%s   resident after "
                "%.0f MB   longest wait %lld ms\n",
                what.c_str(), command.wall, command.processor, window.wall, window.processor, ratio,
                ratio <= 1.5 ? "" : "  OVER 1.5", ResidentMegabytes(), (long long)longestWait.count());
    longestWait = std::chrono::milliseconds{0};
    std::fflush(stdout);
}

void CompareMovie(const char* name, const char* stem, const bench::MovieBytes& bytes, const fs::path& folder)
{
    const fs::path swf = folder / (std::string(stem) + ".swf");
    std::ofstream(swf, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    CMySWFParse movie;
    if (!movie.ParseFile(swf.string(), false)) {
        std::fprintf(stderr, "%s: cannot read the generated movie\n", name);
        std::exit(1);
    }

    // export-movie fla: the driver with the target version 10 and library
    // folders, as F4 with the FLA 10 choice writes it.
    const std::string fla = (folder / stem / "movie.fla").string();
    fs::create_directories(folder / stem);
    FlaExportSettings settings;
    settings.versionIndex = 4;
    Compare(std::string(name) + ", FLA", BestOfThree(
        [&] {
            ExportContext context;
            Quiet(context);
            CFLAExportCore core(context);
            core.options.targetVersion = 10;
            core.options.createLibraryFolders = true;
            if (!core.ExportFla(movie, fla)) std::fprintf(stderr, "%s: FLA not written\n", name);
        },
        [&] {
            ExportContext context;
            Quiet(context);
            bool written = false;
            std::string error;
            PingedWhile([&] {
                RunMovieExport(nullptr, context, fla,
                               [&] { written = WriteSingleMovieDocument(context, movie, fla, settings, error); });
            });
            if (!written) std::fprintf(stderr, "%s: FLA not written from the window: %s\n", name, error.c_str());
        }));

    const std::string page = (folder / stem / "movie.html").string();
    Compare(std::string(name) + ", HTML5", BestOfThree(
        [&] {
            ExportContext context;
            Quiet(context);
            if (!ExportHtml5Movie(context, swf.string(), page)) std::fprintf(stderr, "%s: page not written\n", name);
        },
        [&] {
            ExportContext context;
            Quiet(context);
            bool written = false;
            PingedWhile([&] {
                RunMovieExport(nullptr, context, page, [&] { written = ExportHtml5Movie(context, swf.string(), page); });
            });
            if (!written) std::fprintf(stderr, "%s: page not written from the window\n", name);
        }));
}

} // namespace

} // namespace kvx

int main(int argc, char** argv)
{
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "no display: run under xvfb-run\n");
        return 1;
    }
    char scratch[] = "/tmp/korvex-window-export-XXXXXX";
    if (!mkdtemp(scratch)) return 1;
    {
        // What the window adds to any export: the worker, the progress window shown and closed.
        double alone = 1e9;
        for (int i = 0; i < 3; ++i) {
            kvx::ExportContext context;
            const auto start = std::chrono::steady_clock::now();
            kvx::RunMovieExport(nullptr, context, "movie.fla", [] {});
            alone = std::min(alone, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        std::printf("%-36s window %7.3f s\n", "the progress window alone", alone);
        const int scale = quick ? 10 : 1;
        kvx::CompareMovie("40,000 shapes", "shapes", kvx::bench::ManyComplexShapes(40000 / scale, 8), scratch);
        kvx::CompareMovie("20 shapes over 1,000 frames", "frames", kvx::bench::WrappingMotion(20, 1000 / scale), scratch);
        kvx::CompareMovie("20 shapes over 8,000 frames", "frames", kvx::bench::WrappingMotion(20, 8000 / scale), scratch);
    }
    std::filesystem::remove_all(scratch);
    wxEntryCleanup();
    return 0;
}
