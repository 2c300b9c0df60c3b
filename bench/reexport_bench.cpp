// Writing n class files (3 KB each, in 20 package folders) into a fresh
// folder and again into the folder that holds them, as the class exports do
// (one batch of replacements), and, for comparison, replacing them file by
// file (a sync each): wall time, as the syncs wait on the disk, then the
// re-export's processor time, memory and bytes at n, 2n, 4n, 8n files. The
// folders are on the disk of the temporary folder, not in memory, where a
// sync costs nothing.
//
//   build/release/bench/bench_reexport
#include "bench/growth.h"
#include "exportkit/class_files.h"
#include "support/fixtures.h"
#include "util/file_replace_batch.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

namespace kvx {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

enum class Writing { Batch, FileByFile };

const std::string& ClassText()
{
    static const std::string text = [] {
        std::string t = "package p\r\n{\r\n    public class C\r\n    {\r\n";
        while (t.size() < 3000) t += "        public var field:int = 1;\r\n";
        return t + "    }\r\n}\r\n";
    }();
    return text;
}

// ms to write the n files.
double Export(const fs::path& folder, size_t n, Writing writing)
{
    const auto start = Clock::now();
    std::optional<FileReplaceBatch> batch;
    if (writing == Writing::Batch) batch.emplace();
    for (size_t i = 0; i < n; ++i) {
        const fs::path relative = fs::path("p" + std::to_string(i % 20)) / ("C" + std::to_string(i));
        if (!WriteClassFile(folder, relative, ClassText(), true).empty()) std::fprintf(stderr, "write failed\n");
    }
    if (batch && !batch->Commit()) std::fprintf(stderr, "commit failed\n");
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void MeasureWall(size_t n)
{
    constexpr int kRuns = 3;
    const test::ScratchDir dir(fs::temp_directory_path());
    double fresh = 1e30, again = 1e30, fileByFile = 1e30;
    for (int run = 0; run < kRuns; ++run) {
        fs::remove_all(dir / "out");
        fresh = std::min(fresh, Export(dir / "out", n, Writing::Batch));
        again = std::min(again, Export(dir / "out", n, Writing::Batch));
        fileByFile = std::min(fileByFile, Export(dir / "out", n, Writing::FileByFile));
    }
    std::printf("%5zu files: fresh folder %8.1f ms, re-export %8.1f ms (%.2fx fresh), "
                "file by file %8.1f ms (%.2fx fresh)\n",
                n, fresh, again, again / fresh, fileByFile, fileByFile / fresh);
}

} // namespace

} // namespace kvx

int main()
{
    namespace fs = std::filesystem;
    for (size_t n : {250, 500, 1000, 2000}) kvx::MeasureWall(n);
    const kvx::test::ScratchDir dir(fs::temp_directory_path());
    kvx::bench::Growth growth("re-export of class files");
    for (size_t n : {250, 500, 1000, 2000}) {
        fs::remove_all(dir / "out");
        kvx::Export(dir / "out", n, kvx::Writing::Batch);
        growth.Measure(n, [&] {
            kvx::Export(dir / "out", n, kvx::Writing::Batch);
            return uint64_t(n * kvx::ClassText().size());
        });
    }
}
