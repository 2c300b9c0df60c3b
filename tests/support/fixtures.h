// Helpers shared by the test programs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kvx {

namespace test {

// The shared fixtures folder (KORVEX_FIXTURES); read-only.
std::filesystem::path FixturesDir();
// Fixtures committed with the tests (tests/fixtures), each folder with the
// script that rebuilds it.
std::filesystem::path RepoFixturesDir();
// Every real movie of the fixtures folder (swf/*.swf), sorted by name.
std::vector<std::filesystem::path> CorpusMovies();

std::vector<uint8_t> ReadBytes(const std::filesystem::path& file);
std::string ReadText(const std::filesystem::path& file);

// Where scratch folders go: /dev/shm when it is there with 2 GiB free (a
// container's may hold only 64 MB), else the temporary folder. The writers
// sync every file they write, which a disk pays for and memory does not, and
// the tests write thousands. (tools/movie_exports.py follows the same rule.)
std::filesystem::path MemoryBackedTempDir();

// A fresh folder for one test (in MemoryBackedTempDir()), removed with
// everything in it at the end.
class ScratchDir {
public:
    ScratchDir() : ScratchDir(MemoryBackedTempDir()) {}
    explicit ScratchDir(const std::filesystem::path& base);
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

} // namespace test

} // namespace kvx
