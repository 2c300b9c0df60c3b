#include "appcore/movie_file_recognition.h"
#include "support/fixtures.h"
#include "swf/parse/movie_loader.h"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kvx {

namespace fs = std::filesystem;

namespace {

// A sparse file of `size` bytes ("MZ" at the start) with `bytes` at `offset`.
void WriteExe(const fs::path& path, uint64_t size, uint64_t offset = 0, const std::vector<uint8_t>& bytes = {})
{
    // O_TRUNC lets one path be reused: nothing of a longer earlier file is left behind.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0) << path;
    ASSERT_EQ(pwrite(fd, "MZ", 2, 0), 2);
    if (!bytes.empty()) {
        ASSERT_EQ(pwrite(fd, bytes.data(), bytes.size(), off_t(offset)), ssize_t(bytes.size()));
    }
    // The length is the larger of size and the end of the bytes, so this call can lengthen the
    // file but never cuts off what was written.
    ASSERT_EQ(ftruncate(fd, off_t(std::max(size, offset + bytes.size()))), 0);
    close(fd);
}

std::vector<uint8_t> Text(const char* text) { return std::vector<uint8_t>(text, text + std::char_traits<char>::length(text)); }

TEST(IsSwfMovieFile, NamesAloneDecideForSwfFiles)
{
    struct Case {
        const char* path;
        bool movie;
    };
    // The /nowhere paths need not exist, so a true result shows that the name decided without a
    // look at the disk.
    const Case cases[] = {
        {"/nowhere/a.SWF", true},
        {"a.swf", true},
        {".swf", true},
        {"/nowhere/a.swf.bak", false},
        {"abc", false},
        {"swf", false},
        {"", false},
        {"/nowhere/\xF0\x9F\x8E\xAC\xF0\x9F\x8E\xA5.swf", true},  // 4-byte UTF-8 characters
        {"/nowhere/\xFF\xFE.swf", true},                         // not UTF-8 at all
        {"/nowhere/y.exe", false},                               // missing
    };
    for (const Case& c : cases) EXPECT_EQ(IsSwfMovieFile(c.path), c.movie) << c.path;
}

TEST(IsSwfMovieFile, ProjectorsHoldAMovieHeaderAtAFixedOffset)
{
    test::ScratchDir dir;
    struct Case {
        const char* name;
        uint64_t size;
        uint64_t offset;
        const char* bytes;
        bool movie;
    };
    // The refused cases sit right at the limits: short.exe ends one byte before 0x46000, cut.exe
    // has two of the three signature bytes, and later.exe holds its signature one byte past
    // 0x182000.
    const Case cases[] = {
        {"cws.exe", 0, 0x182000, "CWS", true},
        {"fws.EXE", 0, 0x46000, "FWS\x0A", true},
        {"last.exe", 0, 0x4E7BD0, "FWS", true},
        {"later.exe", 0, 0x182001, "CWS", false},
        {"short.exe", 0x45FFF, 0, "", false},
        {"cut.exe", 0x46002, 0x46000, "CW", false},
        {"lzma.exe", 0, 0x46000, "ZWS", false},
        {"cws.exe.bak", 0, 0x46000, "CWS", false},
    };
    for (const Case& c : cases) {
        WriteExe(dir / c.name, c.size, c.offset, Text(c.bytes));
        EXPECT_EQ(IsSwfMovieFile((dir / c.name).string()), c.movie) << c.name;
    }
}

TEST(IsSwfMovieFile, FoldersAndFifosWithProjectorNames_AreNoMovies)
{
    test::ScratchDir dir;
    fs::create_directory(dir / "x.exe");
    // Opening a FIFO for reading normally blocks until a writer comes, so a check that opens first
    // and asks for the file type later would hang here.
    ASSERT_EQ(mkfifo((dir / "pipe.exe").c_str(), 0600), 0);
    EXPECT_FALSE(IsSwfMovieFile((dir / "x.exe").string()));
    EXPECT_FALSE(IsSwfMovieFile((dir / "pipe.exe").string())) << "and it must not wait for a writer";
}

// The movie test and the movie loader share one table: a projector the test
// accepts is one the loader opens, for every real movie.
TEST(IsSwfMovieFile, EveryCorpusMovieInAProjector_IsFoundByTestAndLoaderAlike)
{
    const auto movies = test::CorpusMovies();
    ASSERT_FALSE(movies.empty());
    test::ScratchDir dir;
    const fs::path exe = dir / "projector.exe";
    for (const fs::path& movie : movies) {
        const std::vector<uint8_t> bytes = test::ReadBytes(movie);
        ASSERT_GE(bytes.size(), 8u) << movie;
        WriteExe(exe, 0, 0x2558C8, bytes);
        // Movies that start with neither F nor C, such as ZWS ones, are expected to be refused,
        // and the loader is not tried on them.
        const bool known = bytes[0] == 'F' || bytes[0] == 'C';
        EXPECT_EQ(IsSwfMovieFile(exe.string()), known) << movie;
        kvx::MovieLoader loader;
        kvx::MovieBuffer buffer;
        if (!known) continue;
        ASSERT_TRUE(loader.Open(exe.string(), true, buffer)) << movie << ": " << loader.Error();
        EXPECT_EQ(loader.Version(), bytes[3]) << movie;
    }
}

} // namespace

} // namespace kvx
