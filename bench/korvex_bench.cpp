// korvex-bench [--quick] [--only TEXT]: the movie exporters on synthetic
// inputs and on the largest shared movie, one line per case with its wall
// and processor time (the best of repeated runs in three processes), its peak
// resident memory (the process's high-water mark, reset before each case) and
// what it made. The quadratic suspects run as size ladders (x2 steps) so that
// their growth shows.
// --quick uses small sizes (under 2 minutes on two cores); the full sizes
// are the ones the exporters are judged by. --only runs the case groups
// whose label holds the text (for profiling one of them). Run from the
// release preset:
//
//   taskset -c 1 build/release/bench/korvex-bench --quick
//
// Pinned to one processor, two runs agree within a few per cent; across
// processors of a virtual machine the speed can differ by a third.
//
// Results are kept per commit in bench/results/korvex-bench.txt.
#include "exporter_inputs.h"
#include "peak_memory.h"

#include "exportkit/export_context.h"
#include "exportkit/mp3_reencoder.h"
#include "fla/compound_file.h"
#include "fla/export_core.h"
#include "model/import/import_movie.h"
#include "model/object/data_keeper.h"
#include "model/shape/shape.h"
#include "support/fixtures.h"
#include "support/movie_kit/movie_kit.h"
#include "swf/parse/swf_parse.h"
#include "web/html5/html5_export.h"
#include "web/flex/flex_export_task.h"
#include "web/flex/flex_project_writer.h"
#include "web/html5/shape_paths.h"
#include "web/svg/svg_writer.h"
#include "xfl/xfl_export.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace kvx {

namespace {

using Clock = std::chrono::steady_clock;

// Only the case groups whose label holds this text run (--only TEXT).
std::string onlyGroups;

// A case's figures: the best times and the highest peak seen over the runs.
struct CaseResult {
    std::string name;
    double wall = 0, processor = 0;
    uint64_t peakBytes = 0;
    std::string note;
    bool measured = false; // false: the note says why the case did not run
};

// Where a case process writes its results: one line per case, fields
// separated by tabs, the note last.
int resultPipe = -1;

// Tabs and line breaks would break the record apart.
std::string OneField(std::string text)
{
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    return text;
}

void Report(const CaseResult& result)
{
    dprintf(resultPipe, "%s\t%d\t%.9f\t%.9f\t%llu\t%s\n", OneField(result.name).c_str(), int(result.measured),
            result.wall, result.processor, static_cast<unsigned long long>(result.peakBytes),
            OneField(result.note).c_str());
}

void ReportFailure(const std::string& name, const std::string& why)
{
    CaseResult failure;
    failure.name = name;
    failure.note = why;
    Report(failure);
}

// The records a case process wrote; false when one was malformed.
bool ReadResults(FILE* lines, std::vector<CaseResult>& results)
{
    bool wellFormed = true;
    char* line = nullptr;
    size_t capacity = 0;
    for (ssize_t length; (length = getline(&line, &capacity, lines)) > 0;) {
        std::string text(line, size_t(length));
        if (text.back() == '\n') text.pop_back();
        std::vector<std::string> fields;
        for (size_t start = 0;;) {
            const size_t tab = fields.size() == 5 ? std::string::npos : text.find('\t', start);
            fields.push_back(text.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
        try {
            if (fields.size() != 6) throw std::invalid_argument("fields");
            results.push_back({.name = fields[0], .wall = std::stod(fields[2]), .processor = std::stod(fields[3]),
                               .peakBytes = std::stoull(fields[4]), .note = fields[5], .measured = fields[1] == "1"});
        } catch (const std::exception&) {
            wellFormed = false;
        }
    }
    std::free(line);
    return wellFormed;
}

// A run longer than this is not repeated, within a process or across them.
constexpr double kLongRunSeconds = 10.0;

// Worker mode (--worker N FD DIR, given by the benchmark to itself): only
// the N-th case group runs, in this process, writes its results to FD and
// its files under DIR, the benchmark's scratch folder, which the benchmark
// removes even when the worker dies.
int workerGroup = -1;
int groupsSeen = 0;
bool quick = false;
std::filesystem::path scratchBase;

// Runs one case group in a fresh process of the benchmark (fork and exec,
// so the process gets its own memory layout) and reads its results; false
// when the process failed or wrote a malformed record.
bool RunWorker(int group, std::vector<CaseResult>& results)
{
    int ends[2];
    if (pipe(ends) != 0) return false;
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        const std::string groupText = std::to_string(group), fdText = std::to_string(ends[1]);
        std::vector<const char*> args{"korvex-bench", "--worker", groupText.c_str(), fdText.c_str(),
                                      scratchBase.c_str()};
        if (quick) args.push_back("--quick");
        args.push_back(nullptr);
        execv("/proc/self/exe", const_cast<char* const*>(args.data()));
        _exit(127);
    }
    close(ends[1]);
    bool wellFormed = false;
    if (FILE* lines = fdopen(ends[0], "r")) {
        wellFormed = ReadResults(lines, results);
        std::fclose(lines);
    } else {
        close(ends[0]);
    }
    int status = 0;
    if (child > 0) waitpid(child, &status, 0);
    return wellFormed && child > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A case group as the benchmark runs it: its number for --worker, its label
// for --only, and its cases' best figures so far.
struct Group {
    int number = 0;
    std::string label;
    std::vector<CaseResult> best;
    bool failed = false, done = false;
};

// The case groups to run, in the order main names them.
std::vector<Group> groupsToRun;

// Names a case group: a worker runs its cases when it is the one asked
// for; the benchmark itself only notes the group for RunGroups.
void CaseGroup(const std::string& label, const std::function<void()>& cases)
{
    const int number = groupsSeen++;
    if (workerGroup >= 0) {
        if (number == workerGroup) cases();
    } else if (label.find(onlyGroups) != std::string::npos) {
        Group group;
        group.number = number;
        group.label = label;
        groupsToRun.push_back(std::move(group));
    }
}

// Folds one process's results into the group's best; a case that did not
// run, or a process that reported other cases than the first, fails it.
void KeepBest(Group& group, const std::vector<CaseResult>& results)
{
    if (group.best.empty()) {
        group.best = results;
    } else if (results.size() != group.best.size()) {
        group.failed = true;
    }
    for (const CaseResult& result : results) {
        for (CaseResult& kept : group.best) {
            if (kept.name != result.name) continue;
            if (!result.measured) {
                kept = result;
            } else if (kept.measured) {
                kept.wall = std::min(kept.wall, result.wall);
                kept.processor = std::min(kept.processor, result.processor);
                kept.peakBytes = std::max(kept.peakBytes, result.peakBytes);
            }
        }
    }
    for (const CaseResult& kept : group.best) group.failed = group.failed || !kept.measured;
}

void PrintGroup(const Group& group)
{
    for (const CaseResult& result : group.best) {
        if (result.measured)
            std::printf("%-44s %10.5f s %10.5f s %9.1f MiB  %s\n", result.name.c_str(), result.wall, result.processor,
                        result.peakBytes / 1048576.0, result.note.c_str());
        else
            std::printf("%-44s %s\n", result.name.c_str(), result.note.c_str());
    }
    if (group.failed) std::printf("(a case process of \"%s\" failed)\n", group.label.c_str());
    std::fflush(stdout);
}

// Runs each group in processes of its own, so that its peak memory starts
// from a small process, not from what earlier cases left, three rounds
// over all groups, and prints each case with its best times once its group
// is done: one process can be slower than the next throughout (where its
// memory landed), and the machine's speed drifts over seconds, so the best
// of one process moved by up to 50 % from one benchmark run to the next. A
// group that ran longer than kLongRunSeconds or failed is not run again.
void RunGroups()
{
    constexpr int kRounds = 3;
    for (int round = 0; round < kRounds; ++round) {
        for (Group& group : groupsToRun) {
            if (group.done) continue;
            std::vector<CaseResult> results;
            if (!RunWorker(group.number, results)) group.failed = true;
            KeepBest(group, results);
            group.done = group.failed || round + 1 == kRounds ||
                         std::any_of(group.best.begin(), group.best.end(),
                                     [](const CaseResult& result) { return result.wall > kLongRunSeconds; });
            if (group.done) PrintGroup(group);
        }
    }
}

// The processor time of the whole process so far, all threads.
double ProcessorSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Runs the case and reports its best wall and processor seconds over at
// least three runs and as many more as fit in a third of a second of
// processor time (a run over ten seconds is not repeated), and its peak
// memory. On a shared machine the others' load only adds time.
void Measure(const std::string& name, const std::function<std::string()>& run)
{
    constexpr int kLeastRuns = 3, kMostRuns = 1000;
    constexpr double kWorkSeconds = 0.35;
    bench::ResetPeakMemory();
    CaseResult result;
    result.name = name;
    result.wall = result.processor = 1e30;
    result.measured = true;
    double spent = 0;
    for (int runs = 0; runs < kMostRuns && (runs < kLeastRuns || spent < kWorkSeconds); ++runs) {
        const auto start = Clock::now();
        const double processorStart = ProcessorSeconds();
        result.note = run();
        const double processor = ProcessorSeconds() - processorStart;
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        result.wall = std::min(result.wall, wall);
        result.processor = std::min(result.processor, processor);
        spent += processor;
        if (wall > kLongRunSeconds) break;
    }
    result.peakBytes = bench::PeakMemory();
    Report(result);
}

uint64_t FolderBytes(const std::filesystem::path& folder)
{
    uint64_t total = 0;
    std::error_code error;
    if (std::filesystem::is_regular_file(folder)) return std::filesystem::file_size(folder);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error))
        if (entry.is_regular_file()) total += entry.file_size();
    return total;
}

std::string Megabytes(uint64_t bytes)
{
    char text[48];
    std::snprintf(text, sizeof text, "%.2f MB out", bytes / 1e6);
    return text;
}

std::filesystem::path WriteMovie(const test::ScratchDir& folder, const std::string& name, const bench::MovieBytes& movie)
{
    const auto path = folder / (name + ".swf");
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(movie.data()), std::streamsize(movie.size()));
    return path;
}

// The import into the model alone, as the FLA and XFL exports start with it,
// then the FLA and XFL exports of the movie; HTML5 and SVG too when asked.
void ExportCases(const test::ScratchDir& folder, const std::string& name, const std::filesystem::path& swf,
                 bool web)
{
    CMySWFParse movie;
    if (!movie.ParseFile(swf.string(), false)) {
        ReportFailure(name, "cannot read " + swf.string());
        return;
    }
    kvx::ExportContext context;
    context.summary = [](std::string_view) {};
    const auto out = folder / (name + "-out");
    std::filesystem::create_directories(out);
    Measure(name + " import", [&] {
        const ModelRun model;
        const kvx::ImportedMovie imported = kvx::ImportSWF(movie, {.imageForm = RecordImageForm::Pixels});
        return imported.complete ? std::to_string(imported.library->Components().size()) + " library items"
                                 : std::string("not imported");
    });
    Measure(name + " fla", [&] {
        kvx::CFLAExportCore core(context);
        const bool written = core.ExportFla(movie, (out / "m.fla").string());
        return written ? Megabytes(FolderBytes(out / "m.fla")) : "not written: " + core.Error();
    });
    Measure(name + " xfl", [&] {
        kvx::XFLExport exporter(context);
        const bool written = exporter.Export(movie, (out / "m.xfl").string());
        return written ? Megabytes(FolderBytes(out / "m")) : std::string("not written");
    });
    if (!web) return;
    Measure(name + " html5", [&] {
        const bool written = kvx::ExportHtml5Movie(context, swf.string(), (out / "m.html").string());
        return written ? Megabytes(FolderBytes(out / "m.html")) : std::string("not written");
    });
    Measure(name + " svg", [&] {
        const bool written = kvx::ExportSvgFile(context, swf.string(), (out / "m.svg").string());
        return written ? std::to_string(FolderBytes(out / "m.svg")) + " bytes out" : std::string("not written");
    });
}

// A model shape of n edges of one fill, an n-gon cut into edges given in
// random order: the worst case for joining contours.
std::unique_ptr<zelShape> ShuffledPolygon(int n)
{
    auto owned = std::make_unique<zelShape>();
    zelShape& shape = *owned;
    shape.fillStyles.push_back(std::make_unique<zelFillStyle>());
    shape.fillStyles.back()->type = FillSolid;
    std::vector<int> order(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) order[size_t(i)] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(5));
    const auto point = [n](int i) {
        const double angle = 2 * M_PI * (i % n) / n;
        return std::pair{int32_t(std::lround(100000 * std::cos(angle))), int32_t(std::lround(100000 * std::sin(angle)))};
    };
    for (const int i : order) {
        const auto [x, y] = point(i);
        const auto [nx, ny] = point(i + 1);
        auto move = std::make_unique<zelShapeRecordChange>();
        move->stateMoveTo = 1;
        move->moveX = x, move->moveY = y;
        if (shape.records.empty()) move->stateFillStyle1 = 1, move->fillStyle1 = 1;
        shape.records.push_back(std::move(move));
        shape.records.push_back(std::make_unique<zelShapeRecordEdgeStraight>(nx - x, ny - y));
    }
    return owned;
}

// The Flex export as `export-movie flex` runs it: the application search
// (every constructor decompiled) and the project (each component rebuilt).
void FlexCase(const test::ScratchDir& folder, int classes, int components)
{
    const auto swf = WriteMovie(folder, "flex", bench::FlexApplication(classes, components));
    CMySWFParse movie;
    if (!movie.ParseFile(swf.string(), false)) {
        ReportFailure("flex " + std::to_string(classes) + " classes", "cannot read the movie");
        return;
    }
    const auto out = folder / "flex-out";
    Measure("flex " + std::to_string(classes) + " classes " + std::to_string(components) + " components", [&] {
        std::filesystem::remove_all(out);
        CFlexExportTask task;
        if (!task.FindApplicationClass(movie)) return std::string("no application class");
        kvx::ExportContext context;
        CFlexProjectWriter writer;
        if (!writer.ExportProject(task, context, out.string(), "Bench", 3, false)) return std::string("not written");
        return std::to_string(task.otherClasses.size() + 1) + " documents, " + Megabytes(FolderBytes(out));
    });
}

void CompoundFileCase(const test::ScratchDir& folder, int streams, uint64_t totalBytes)
{
    Measure("compound file " + std::to_string(streams) + " streams", [&] {
        kvx::CFlaCompoundFile file([] { return 0; });
        std::mt19937 random(3);
        const uint64_t average = totalBytes / uint64_t(streams);
        std::uniform_int_distribution<uint64_t> size(100, std::max<uint64_t>(2 * average - 100, 101));
        for (int i = 0; i < streams; ++i) {
            auto stream = std::make_unique<kvx::CFlaStreamData>();
            stream->kind = kvx::StreamBitmap;
            stream->data.assign(size(random), uint8_t(i));
            if (!file.AddBitmapMedia(std::move(stream), uint16_t(i % 60000 + 1), 3, "bitmap " + std::to_string(i), {}))
                return "not added: " + file.Error();
        }
        const std::string error = file.Save((folder / "streams.fla").string());
        return error.empty() ? Megabytes(FolderBytes(folder / "streams.fla")) : "not saved: " + error;
    });
}

} // namespace

} // namespace kvx

using namespace kvx;

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0) quick = true;
        else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) onlyGroups = argv[++i];
        else if (std::strcmp(argv[i], "--worker") == 0 && i + 3 < argc) {
            workerGroup = std::atoi(argv[++i]);
            resultPipe = std::atoi(argv[++i]);
            scratchBase = argv[++i];
        } else {
            std::fprintf(stderr, "usage: korvex-bench [--quick] [--only TEXT]\n");
            return 2;
        }
    }
    const bool worker = workerGroup >= 0;
    const test::ScratchDir folder(worker ? scratchBase : test::MemoryBackedTempDir());
    if (!worker) {
        scratchBase = folder.path();
        std::printf("%-44s %12s %12s %13s  %s\n", "case", "wall", "processor", "peak RSS", "output");
    }

    // The largest shared movie: each export under 1 s, peak memory under
    // 3 x the movie + 100 MB.
    const auto movies = test::CorpusMovies();
    const auto largest = std::max_element(movies.begin(), movies.end(), [](const auto& a, const auto& b) {
        return std::filesystem::file_size(a) < std::filesystem::file_size(b);
    });
    if (largest != movies.end())
        CaseGroup("largest fixture", [&] { ExportCases(folder, "largest fixture " + largest->stem().string(), *largest, true); });

    CaseGroup("svg one rectangle", [&] {
        Measure("svg one rectangle", [&] {
            const auto swf = WriteMovie(folder, "rectangle", test::kit::OneRectangle());
            kvx::ExportContext context;
            return kvx::ExportSvgFile(context, swf.string(), (folder / "rectangle.svg").string()) ? "written"
                                                                                                 : "failed";
        });
    });

    // Shape paths: linear growth per x2 expected.
    for (const int n : {5000, 10000, 20000, 40000}) CaseGroup("shape paths", [&] {
        const auto shape = ShuffledPolygon(n);
        Measure("shape paths " + std::to_string(n) + " shuffled edges", [&] {
            const auto groups = kvx::SplitShapeIntoPaths(*shape);
            size_t contours = 0;
            for (const auto& group : groups)
                for (const auto& [_, path] : group.fillPaths)
                    for (const auto& contour : path.contours) contours += !contour.merged;
            return std::to_string(contours) + " contour(s)";
        });
    });

    // Many complex shapes, as a ladder of shape counts.
    for (const int shapes : quick ? std::vector<int>{100, 200} : std::vector<int>{500, 1000, 2000}) CaseGroup("shapes x edges", [&] {
        const auto swf = WriteMovie(folder, "shapes", bench::ManyComplexShapes(shapes, 1000));
        ExportCases(folder, std::to_string(shapes) + " shapes x 1000 edges", swf, false);
    });
    // Long timelines with motion, as a ladder of frame counts.
    for (const int frames : quick ? std::vector<int>{50, 100} : std::vector<int>{125, 250, 500}) CaseGroup("sprites x frames", [&] {
        const int sprites = quick ? 10 : 50;
        const auto swf = WriteMovie(folder, "motion", bench::LongMotionTimelines(sprites, frames));
        ExportCases(folder, std::to_string(sprites) + " sprites x " + std::to_string(frames) + " frames", swf, false);
    });
    // Large bitmaps: zlib level 1 of the pixels.
    CaseGroup("bitmaps", [&] {
        const int count = quick ? 2 : 20, side = quick ? 1024 : 4096;
        const auto swf = WriteMovie(folder, "bitmaps", bench::LargeBitmaps(count, side));
        ExportCases(folder, std::to_string(count) + " bitmaps " + std::to_string(side) + "^2", swf, false);
    });
    // The HTML5 page: a morph frame shape per frame and Base64 bitmaps.
    for (const int frames : quick ? std::vector<int>{100, 200} : std::vector<int>{250, 500, 1000}) CaseGroup("html5 morph", [&] {
        const int bitmaps = quick ? 2 : 20;
        const auto swf = WriteMovie(folder, "morph", bench::LongMorphWithBitmaps(frames, bitmaps));
        Measure("html5 morph " + std::to_string(frames) + " frames " + std::to_string(bitmaps) + " bitmaps", [&] {
            kvx::ExportContext context;
            context.summary = [](std::string_view) {};
            const auto page = folder / "morph.html";
            return kvx::ExportHtml5Movie(context, swf.string(), page.string()) ? Megabytes(FolderBytes(page))
                                                                               : std::string("not written");
        });
    });
    // MP3 re-encoding: seconds of sound per second of work.
    CaseGroup("mp3 re-encode", [&] {
        const int seconds = quick ? 20 : 600;
        const std::vector<uint8_t> mp3 = bench::StereoMp3(seconds);
        Measure("mp3 re-encode " + std::to_string(seconds) + " s stereo 128 kbit/s", [&] {
            // Processor time: the wall clock of a loaded machine would make the ratio a measure of the load.
            const double start = ProcessorSeconds();
            const auto made = kvx::Mp3Reencoder::Reencode(mp3);
            const double spent = ProcessorSeconds() - start;
            if (!made) return std::string("not re-encoded");
            char text[64];
            std::snprintf(text, sizeof text, "%.0f x real time (processor)", seconds / spent);
            return std::string(text);
        });
    });
    // The Flex export: every constructor is decompiled to find the
    // components, which are then rebuilt; a ladder of class counts.
    for (const int classes : quick ? std::vector<int>{1000, 2000} : std::vector<int>{500, 1000, 2000})
        CaseGroup("flex", [&] { FlexCase(folder, classes, classes / 10); });
    // The compound file: linear time, peak about twice the output.
    CaseGroup("compound file", [&] { CompoundFileCase(folder, quick ? 1000 : 10000, quick ? (30ull << 20) : (300ull << 20)); });
    if (!worker) RunGroups();
    return 0;
}
