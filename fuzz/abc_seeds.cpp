// abc_seeds OUTDIR [--bodies]: writes every ABC block of the test movies (the
// body of its DoABC or DoABC2 record) to OUTDIR as a fuzz seed; with
// --bodies the code of every method body of those blocks instead (the seeds
// of fuzz_as3_structure).
#include "as3/abc_file.h"
#include "support/fixtures.h"
#include "support/movie_abc_blocks.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kvx {

namespace {

bool Write(const std::filesystem::path& file, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (out.flush()) return true;
    std::fprintf(stderr, "abc_seeds: cannot write %s\n", file.c_str());
    return false;
}

} // namespace

} // namespace kvx

using namespace kvx;

int main(int argc, char** argv)
{
    const bool bodies = argc == 3 && std::string(argv[2]) == "--bodies";
    if (argc != 2 && !bodies) {
        std::fputs("usage: abc_seeds OUTDIR [--bodies]\n", stderr);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    size_t written = 0;
    for (const auto& path : test::CorpusMovies()) {
        for (const test::MovieAbcBlock& block : test::ReadMovieAbcBlocks(path.string()).blocks) {
            const auto name = path.stem().string() + "-" + std::to_string(block.offset);
            if (!bodies) {
                if (!Write(out / (name + ".abc"), block.body)) return 1;
                ++written;
                continue;
            }
            AS3AbcFile file(block.body.data(), block.body.size(), block.code, nullptr);
            file.Parse(false);
            for (const AS3MethodBody& body : file.GetMethodBodies()) {
                if (!Write(out / (name + "-" + std::to_string(body.method) + ".code"), body.code)) return 1;
                ++written;
            }
        }
    }
    std::printf("%zu seeds in %s\n", written, out.c_str());
    return 0;
}
