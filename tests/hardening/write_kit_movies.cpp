// write-kit-movies FOLDER: every movie of the exporters' fixture kit as
// FOLDER/<name>.swf, for the hardening run, which drives korvex-cli over files.
#include "support/movie_kit/movie_kit.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace kvx;

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: write-kit-movies FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    for (const test::kit::Entry& entry : test::kit::AllMovies()) {
        const test::kit::Movie movie = entry.build();
        std::ofstream file(folder / (entry.name + ".swf"), std::ios::binary);
        file.write(reinterpret_cast<const char*>(movie.data()), std::streamsize(movie.size()));
        if (!file.flush()) {
            std::fprintf(stderr, "write-kit-movies: cannot write %s\n", entry.name.c_str());
            return 1;
        }
    }
    return 0;
}
