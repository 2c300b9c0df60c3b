// as2_seeds OUTDIR: writes every ActionScript 1/2 block of the test movies
// (DoAction and DoInitAction, in sprites too) to OUTDIR as a fuzz seed, with
// the leading byte the fuzz target reads as the movie version.
#include "support/fixtures.h"
#include "support/movie_action_blocks.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace kvx;

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: as2_seeds OUTDIR\n", stderr);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    size_t written = 0;
    for (const auto& path : test::CorpusMovies()) {
        const test::MovieActionBlocks movie = test::ReadMovieActionBlocks(path.string());
        for (const test::MovieActionBlock& block : movie.blocks) {
            const auto name = path.stem().string() + "-" + std::to_string(block.offset) + ".as2";
            std::ofstream file(out / name, std::ios::binary);
            const char version = static_cast<char>(std::clamp(movie.version, 4, 11) - 4);
            file.write(&version, 1);
            file.write(reinterpret_cast<const char*>(block.actions.data()), std::streamsize(block.actions.size()));
            if (!file.flush()) {
                std::fprintf(stderr, "as2_seeds: cannot write %s\n", (out / name).c_str());
                return 1;
            }
            ++written;
        }
    }
    std::printf("%zu seeds in %s\n", written, out.c_str());
    return 0;
}
