// Every real movie through the XFL export and korvex-cli: a folder whose XML
// xmllint reads, or a clear refusal while the importer is a stand-in.
#include "xfl/packing/xfl_packing.h"
#include "xfl/xfl_export.h"

#include "exportkit/export_context.h"
#include "exportkit/xml_check.h"
#include "support/fixtures.h"
#include "support/run_command.h"
#include "swf/parse/swf_parse.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

TEST(XflCorpus, EveryMovieGivesAWellFormedDocumentOrAClearRefusal)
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
        if (!exporter.Export(movie, (dir / "m.xfl").string())) {
            ASSERT_FALSE(exporter.Problems().empty()) << file;
            EXPECT_NE(exporter.Problems().back().find("the importer is not built yet"), std::string::npos)
                << file << ": " << exporter.Problems().back();
            continue;
        }
        for (const auto& entry : fs::recursive_directory_iterator(dir / "m")) {
            if (entry.path().extension() != ".xml") continue;
            EXPECT_EQ(test::XmlWellFormedProblem(test::ReadText(entry.path())), "") << file << " " << entry.path();
        }
        // Packing is the same for every folder: once is enough here.
        if (exported++ > 0) continue;
        std::vector<std::string> problems;
        EXPECT_TRUE(kvx::ExportMovieAsXfl(context, movie, (dir / "zip/m.fla").string(), {}, problems)) << file;
        EXPECT_EQ(test::RunCommand("/usr/bin/unzip", {"-tq", (dir / "zip/m.fla").string()}).exitCode, 0) << file;
    }
    EXPECT_GT(exported, 0u) << "the movies that only hold scripts are exported";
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
