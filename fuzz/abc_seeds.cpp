// abc_seeds OUTDIR: writes every ABC block of the test movies (the body of
// its DoABC or DoABC2 record) to OUTDIR as a fuzz seed.
#include "support/fixtures.h"
#include "support/movie_abc_blocks.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: abc_seeds OUTDIR\n", stderr);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    size_t written = 0;
    for (const auto& path : test::CorpusMovies()) {
        for (const test::MovieAbcBlock& block : test::ReadMovieAbcBlocks(path.string()).blocks) {
            const auto name = path.stem().string() + "-" + std::to_string(block.offset) + ".abc";
            std::ofstream file(out / name, std::ios::binary);
            file.write(reinterpret_cast<const char*>(block.body.data()), std::streamsize(block.body.size()));
            if (!file.flush()) {
                std::fprintf(stderr, "abc_seeds: cannot write %s\n", (out / name).c_str());
                return 1;
            }
            ++written;
        }
    }
    std::printf("%zu seeds in %s\n", written, out.c_str());
    return 0;
}
