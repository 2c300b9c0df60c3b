// The explorer list over a folder of 10,000 files (9,000 movies, 500 videos,
// 400 other files, 100 folders): reading the folder with every file's size
// and time, keeping what the list shows, naming the types and sorting (goal:
// the list shows in well under half a second). The list window is virtual,
// so it draws only the rows on the screen whatever the count; projectors,
// whose headers must be read, are read on a thread after the list shows.
// Also a re-sort by size and by name, as a header click does.
#include "explorer/core/file_list_model.h"
#include "support/fixtures.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

using namespace kvx;

// GIO keeps the MIME database it read for the type names until the end.
extern "C" const char* __lsan_default_suppressions() { return "leak:libgio-2.0\nleak:libglib-2.0\n"; }

namespace kvx {

namespace {

const test::ScratchDir& Folder()
{
    static const test::ScratchDir folder;
    static const bool made = [] {
        for (int i = 0; i < 10000; ++i) {
            const std::string number = std::to_string(i);
            if (i < 100) {
                std::filesystem::create_directory(folder / ("folder" + number));
                continue;
            }
            const char* extension = i < 9100 ? ".swf" : i < 9600 ? ".flv" : ".txt";
            const std::string path = (folder / ("Movie " + number + extension)).string();
            const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd < 0 || ftruncate(fd, off_t(i) * 37) != 0) std::abort();
            close(fd);
        }
        return true;
    }();
    (void)made;
    return folder;
}

void ListAndSort(benchmark::State& state)
{
    const std::string folder = Folder().path().string();
    for (auto _ : state) {
        auto listing = kvx::ListFolderForExplorer(folder);
        kvx::FileListModel model;
        model.Assign(folder, std::move(listing->rows));
        benchmark::DoNotOptimize(model.Count());
    }
    state.counters["rows"] = double(kvx::ListFolderForExplorer(folder)->rows.size());
}
BENCHMARK(ListAndSort)->Unit(benchmark::kMillisecond);

void SortAgain(benchmark::State& state)
{
    const std::string folder = Folder().path().string();
    kvx::FileListModel model;
    model.Assign(folder, std::move(kvx::ListFolderForExplorer(folder)->rows));
    for (auto _ : state) {
        model.ClickColumn(kvx::FileListColumn::Size);
        model.ClickColumn(kvx::FileListColumn::Name);
        benchmark::DoNotOptimize(model.Row(0).name);
    }
}
BENCHMARK(SortAgain)->Unit(benchmark::kMillisecond);

void ShownTexts(benchmark::State& state)
{
    // What the list asks for one screen of rows.
    const std::string folder = Folder().path().string();
    kvx::FileListModel model;
    model.Assign(folder, std::move(kvx::ListFolderForExplorer(folder)->rows));
    for (auto _ : state)
        for (size_t row = 5000; row < 5040; ++row)
            for (int column = 0; column < kvx::kFileListColumnCount; ++column)
                benchmark::DoNotOptimize(model.Text(row, static_cast<kvx::FileListColumn>(column)));
}
BENCHMARK(ShownTexts)->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace kvx
