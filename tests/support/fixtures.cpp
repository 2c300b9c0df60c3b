/*
 * Finds the fixture folders, reads files whole and makes scratch folders that live as long as
 * their object. The corpus list comes from the replaceable fixtures folder, and byte reads go
 * through the text reader.
 */
#include "fixtures.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace kvx {

namespace fs = std::filesystem;

namespace test {

fs::path FixturesDir()
{
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("KORVEX_FIXTURES"); env && *env) return env;
    return KORVEX_FIXTURES_DEFAULT;
}

fs::path RepoFixturesDir()
{
    return KORVEX_REPO_FIXTURES;
}

std::vector<fs::path> CorpusMovies()
{
    std::vector<fs::path> movies;
    std::error_code ec;
    // With ec, a missing folder gives an empty list instead of an exception.
    for (const auto& entry : fs::directory_iterator(FixturesDir() / "swf", ec))
        if (entry.path().extension() == ".swf") movies.push_back(entry.path());
    std::sort(movies.begin(), movies.end());
    return movies;
}

std::vector<uint8_t> ReadBytes(const fs::path& file)
{
    const std::string bytes = ReadText(file);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::string ReadText(const fs::path& file)
{
    // In blocks, not a character at a time: tests read screen pictures and
    // whole exports, and the sanitizers check every character read.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    // A file that cannot be opened reads as empty text.
    if (in) text << in.rdbuf();
    return text.str();
}

fs::path MemoryBackedTempDir()
{
    constexpr uintmax_t kRoom = uintmax_t(2) << 30;
    std::error_code ec;
    // On failure space() reports the largest number as available, so ec is tested after it.
    if (fs::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0 &&
        fs::space("/dev/shm", ec).available >= kRoom && !ec)
        return "/dev/shm";
    return fs::temp_directory_path();
}

ScratchDir::ScratchDir(const fs::path& base)
{
    std::string pattern = (base / "korvex-test-XXXXXX").string();
    // mkdtemp fills in the X's in place; on failure path_ stays empty and the destructor removes
    // nothing.
    if (mkdtemp(pattern.data())) path_ = pattern;
}

ScratchDir::~ScratchDir()
{
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
}

} // namespace test

} // namespace kvx
