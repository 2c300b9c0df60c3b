// Every shared test movie, everything in it checked, exported as movies:
// nothing crashes, every file lands below the base folder, and every item
// that was not written says why.
#include "browser/core/authoring_writers.h"
#include "browser/core/checked_export.h"
#include "browser/core/current_movie.h"
#include "browser/core/resource_tree.h"
#include "util/overwrite_prompt.h"
#include "util/path_name.h"
#include "tree_fixtures.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

namespace fs = std::filesystem;


std::vector<fs::path> FixtureMovies()
{
    std::vector<fs::path> movies;
    std::error_code ec;
    for (fs::directory_iterator it(test::FixturesDir() / "swf", ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".swf") movies.push_back(it->path());
    std::sort(movies.begin(), movies.end());
    return movies;
}

class CheckedExportFixtures : public ::testing::TestWithParam<fs::path> {};

TEST_P(CheckedExportFixtures, ExportsAsMovies_InsideTheBaseFolder)
{
    const fs::path& movie = GetParam();
    test::ScratchDir scratch;
    test::RecordingHost host;
    kvx::CResourceTree tree(host);
    if (!tree.OpenFile(movie.string(), false)) {
        // A movie this version does not read (LZMA) is not opened: the export
        // asks for a movie first.
        EXPECT_EQ(kvx::ResourceExportRefusal(tree), 62105u);
        DeleteSwfParser();
        return;
    }
    tree.SetCheckState(tree.GetRootItem(), kvx::kChecked);
    // SWF for every category; the raw action bytes for scripts.
    tree.exportFormats = {2, 0, 1, 1, 1, 1, 2, 1, 0, 0, 1, 0};
    kvx::AuthoringWriters writers;
    kvx::CheckedResourceExport exporter(tree, host, writers);
    exporter.spriteFrames = true;
    const fs::path base = scratch / "movie";
    kvx::CheckedExportReport report;
    {
        const kvx::ScopedOverwriteRun run(nullptr);
        report = exporter.ExportCheckedResources(base.string());
    }
    EXPECT_TRUE(report.folderFailures.empty());
    EXPECT_FALSE(report.cancelled);
    for (const kvx::ExportItemResult& item : report.items) {
        if (item.outcome == ExportOutcome::Written) EXPECT_TRUE(fs::exists(item.path)) << item.path;
        else EXPECT_FALSE(item.reason.empty()) << item.path;
    }
    std::error_code ec;
    for (fs::recursive_directory_iterator it(scratch.path(), ec), end; !ec && it != end; it.increment(ec))
        EXPECT_TRUE(kvx::PathStaysInside(base, it->path()) || it->path() == base) << it->path();
    DeleteSwfParser();
}

INSTANTIATE_TEST_SUITE_P(SharedMovies, CheckedExportFixtures, ::testing::ValuesIn(FixtureMovies()), [](const auto& info) {
    std::string name = info.param.stem().string();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

} // namespace

} // namespace kvx
