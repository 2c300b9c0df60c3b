// Every export on a disk that fills up while it writes: korvex-cli says what
// was not written and exits 1, no file is left half written or empty, and a
// document already there is never replaced by a broken one.
#include "cli_command.h"
#include "support/fixtures.h"
#include "support/movie_kit/movie_kit.h"
#include "support/swf_fixture_builder.h"
#include "support/user_folders.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace kvx {

namespace {

namespace fs = std::filesystem;

struct FullDiskCase {
    const char* movie;
    test::kit::Movie (*build)();
    // The command's words after the movie, OUT standing for the output folder.
    std::vector<std::string> args;
    // A file of the document the export writes (relative to OUT).
    const char* document;
};

std::vector<fs::path> RegularFilesUnder(const fs::path& folder)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files.push_back(entry.path());
    return files;
}

const FullDiskCase kFullDiskCases[] = {
    {"as3.swf", test::kit::As3Class, {"export-movie", "fla", "IN", "OUT/doc.fla"}, "doc.fla"},
    {"as3.swf", test::kit::As3Class, {"export-movie", "xfl", "IN", "OUT/doc.xfl"}, "doc/doc.xfl"},
    {"as3.swf", test::kit::As3Class, {"export-movie", "xfl-zip", "IN", "OUT/doc.fla"}, "doc.fla"},
    {"bitmaps.swf", test::kit::Bitmaps, {"export-movie", "xfl", "IN", "OUT/doc.xfl"}, "doc/DOMDocument.xml"},
    {"bitmaps.swf", test::kit::Bitmaps, {"export-movie", "html5", "IN", "OUT/page.html"}, "page.html"},
    {"as3.swf", test::kit::As3Class, {"as3", "IN", "--out", "OUT"}, "com/example/Main.as"},
    {"bitmaps.swf", test::kit::Bitmaps, {"export-images", "IN", "OUT"}, "image 1.jpg"},
    {"sounds.swf", test::kit::EventSounds, {"export-sounds", "IN", "OUT"}, "sound 1.mp3"},
    {"video.swf", test::kit::VideoStream, {"export-videos", "IN", "OUT"}, "streamvideo 1.flv"},
    {"bitmaps.swf", test::kit::Bitmaps, {"export-swfs", "IN", "OUT"}, "frame 1.swf"},
};

std::vector<std::string> Words(const FullDiskCase& c, const std::string& movie, const fs::path& out)
{
    std::vector<std::string> words;
    for (std::string word : c.args) {
        if (word == "IN") word = movie;
        if (word.starts_with("OUT")) word = out.string() + word.substr(3);
        words.push_back(word);
    }
    return words;
}

uint64_t BytesUnder(const fs::path& folder)
{
    uint64_t bytes = 0;
    for (const fs::path& file : RegularFilesUnder(folder)) bytes += fs::file_size(file);
    return bytes;
}

// Empty files and the hidden names files and folders are written under.
std::vector<std::string> Leftovers(const fs::path& folder)
{
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if ((entry.is_regular_file() && entry.file_size() == 0) || name.find(".~") != std::string::npos ||
            name.ends_with(".part"))
            found.push_back(entry.path().string());
    }
    return found;
}

// A failed run says so in a line of its own, not only in warnings.
bool SaysItFailed(const std::string& err)
{
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("korvex-cli: ") && line.find(": warning: ") == std::string::npos) return true;
    return false;
}

TEST(KorvexCliFullDisk, EveryExportSaysWhatWasNotWrittenAndKeepsTheOldDocument)
{
    for (const FullDiskCase& c : kFullDiskCases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1] + " of " + c.movie);
        test::ScratchDir dir;
        const std::string movie = (dir / c.movie).string();
        test::WriteFile(movie, c.build());

        // What the whole export writes, on a disk with room.
        const fs::path whole = dir / "whole";
        fs::create_directories(whole);
        const auto written = test::Cli(Words(c, movie, whole));
        ASSERT_EQ(written.exitCode, 0) << written.err;
        ASSERT_TRUE(fs::exists(whole / c.document));
        const uint64_t size = BytesUnder(whole);

        for (const uint64_t room : {uint64_t(0), size / 2}) {
            SCOPED_TRACE("room for " + std::to_string(room) + " of " + std::to_string(size) + " bytes");
            const fs::path out = dir / ("room" + std::to_string(room));
            const fs::path old = out / c.document;
            fs::create_directories(old.parent_path());
            test::WriteFile(old.string(), std::vector<uint8_t>{'o', 'l', 'd'});
            const test::ScopedEnv full("KORVEX_CLI_WRITABLE_BYTES", std::to_string(room));
            const auto run = test::Cli(Words(c, movie, out));
            EXPECT_EQ(run.exitCode, 1) << run.err;
            EXPECT_TRUE(SaysItFailed(run.err)) << "more than warnings: " << run.err;
            EXPECT_EQ(run.err.find(".~new"), std::string::npos) << "the hidden folder is not named: " << run.err;
            if (room == 0) {
                EXPECT_EQ(test::ReadText(old), "old") << "nothing could be written";
            }
            // The XFL document is its folder: the old one stays whole.
            if (c.args[1] == "xfl") {
                EXPECT_EQ(RegularFilesUnder(old.parent_path()), std::vector<fs::path>{old});
            }
            // The class files, their folders and the project of an authoring
            // document belong to it: a failed export leaves none of them.
            if (c.args[0] == "export-movie" && c.args[1] != "html5") {
                std::vector<fs::path> left;
                for (const auto& entry : fs::recursive_directory_iterator(out)) left.push_back(entry.path());
                std::vector<fs::path> kept{old};
                if (old.parent_path() != out) kept.insert(kept.begin(), old.parent_path());
                EXPECT_EQ(left, kept);
            }
            const std::string now = test::ReadText(old);
            EXPECT_TRUE(now == "old" || now == test::ReadText(whole / c.document)) << "the document is old or whole";
            EXPECT_EQ(Leftovers(out), std::vector<std::string>{});
        }
    }
}

} // namespace

} // namespace kvx
