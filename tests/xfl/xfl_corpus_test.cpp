// Every real movie through the XFL export and korvex-cli: a folder whose XML
// xmllint reads, which packs into an archive that unzip tests and that
// reads back to the same files.
#include "xfl/packing/xfl_packing.h"
#include "xfl/xfl_export.h"

#include "exportkit/export_context.h"
#include "support/fixtures.h"
#include "xfl_files_below.h"
#include "support/run_command.h"
#include "swf/parse/swf_parse.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// One xmllint over every XML file of the folder; "" when it reads them all.
std::string XmlProblemsBelow(const fs::path& folder)
{
    std::vector<std::string> args{"--noout"};
    for (const fs::path& file : test::FilesBelow(folder))
        if (file.extension() == ".xml") args.push_back((folder / file).string());
    const test::CommandResult r = test::RunCommand("/usr/bin/xmllint", args);
    return r.exitCode == 0 && r.err.empty() ? std::string() : r.err;
}

// The files unzip extracts from the archive are those of the folder, byte for byte.
void ExpectArchiveReadsBackAs(const fs::path& archive, const fs::path& folder, const fs::path& scratch,
                              const fs::path& movie)
{
    EXPECT_EQ(test::RunCommand("/usr/bin/unzip", {"-tq", archive.string()}).exitCode, 0) << movie;
    const fs::path unpacked = scratch / "unpacked";
    ASSERT_EQ(test::RunCommand("/usr/bin/unzip", {"-q", archive.string(), "-d", unpacked.string()}).exitCode, 0)
        << movie;
    const std::vector<fs::path> files = test::FilesBelow(folder);
    ASSERT_EQ(test::FilesBelow(unpacked), files) << movie;
    for (const fs::path& file : files)
        EXPECT_EQ(test::ReadText(unpacked / file), test::ReadText(folder / file)) << movie << " " << file;
}

TEST(XflCorpus, EveryMovieGivesAWellFormedDocumentThatPacksAndReadsBack)
{
    size_t exported = 0;
    for (const fs::path& file : test::CorpusMovies()) {
        CMySWFParse movie;
        if (!movie.ParseFile(file.string(), false)) continue;
        // Every file is synced as it is written: memory keeps that quick.
        test::ScratchDir dir(test::MemoryBackedTempDir());
        kvx::ExportContext context;
        context.productText = "https://example.org,a.";
        kvx::XFLExport exporter(context);
        exporter.createLibraryFolder = exported % 2 == 1;
        ASSERT_TRUE(exporter.Export(movie, (dir / "m.xfl").string()))
            << file << ": " << (exporter.Problems().empty() ? "" : exporter.Problems().front());
        EXPECT_TRUE(exporter.Problems().empty()) << file << ": " << exporter.Problems().front();
        EXPECT_EQ(XmlProblemsBelow(dir / "m"), "") << file;

        std::string error;
        ASSERT_TRUE(kvx::PackFolderToZip((dir / "m").string(), (dir / "m.fla").string(), error)) << file << error;
        ExpectArchiveReadsBackAs(dir / "m.fla", dir / "m", dir.path(), file);

        // The zipped export runs the same writer and packing: once is enough.
        if (exported++ > 0) continue;
        std::vector<std::string> problems;
        EXPECT_TRUE(kvx::ExportMovieAsXfl(context, movie, (dir / "zip/m.fla").string(), {}, problems)) << file;
        EXPECT_EQ(test::RunCommand("/usr/bin/unzip", {"-tq", (dir / "zip/m.fla").string()}).exitCode, 0) << file;
    }
    EXPECT_GT(exported, 0u);
}

TEST(XflCli, ExportWritesTheMarkerAndRefusesPathsWithoutADocument)
{
    test::ScratchDir dir;
    const std::string movie = (dir / "empty.swf").string();
    {
        // Version 10, a 550 x 400 stage at 12 frames a second, one frame.
        const unsigned char bytes[] = {'F', 'W', 'S', 10, 25, 0, 0, 0, 0x78, 0x00, 0x05, 0x5F, 0x00, 0x00, 0x0F,
                                       0xA0, 0x00, 0x00, 0x0C, 0x01, 0x00, 0x40, 0x00, 0x00, 0x00};
        std::ofstream(movie, std::ios::binary).write(reinterpret_cast<const char*>(bytes), sizeof bytes);
    }
    const test::CommandResult upper =
        test::RunCommand(KORVEX_CLI, {"export-movie", "xfl", movie, (dir / "x/b.XFL").string()});
    EXPECT_EQ(upper.exitCode, 0) << upper.err;
    EXPECT_EQ(test::ReadText(dir / "x/b/b.xfl"), "PROXY-CS5");
    EXPECT_EQ(fs::file_size(dir / "x/b/b.xfl"), 9u);

    const test::CommandResult noSuffix =
        test::RunCommand(KORVEX_CLI, {"export-movie", "xfl", movie, (dir / "y/b.fla").string()});
    EXPECT_EQ(noSuffix.exitCode, 1);
    EXPECT_NE(noSuffix.err.find(".xfl"), std::string::npos) << noSuffix.err;
    EXPECT_FALSE(fs::exists(dir / "y"));

    const test::CommandResult zipped =
        test::RunCommand(KORVEX_CLI, {"export-movie", "xfl-zip", movie, (dir / "z/~b.fla").string()});
    EXPECT_EQ(zipped.exitCode, 0) << zipped.err;
    EXPECT_EQ(test::RunCommand("/usr/bin/unzip", {"-tq", (dir / "z/~b.fla").string()}).exitCode, 0);
}

} // namespace
