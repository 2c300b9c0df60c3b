// Every real movie through the XFL export and korvex-cli: a folder whose XML
// xmllint reads, which packs into an archive that unzip tests and that
// reads back to the same files (read back while the next movie exports).
#include "xfl/packing/xfl_packing.h"
#include "xfl/xfl_export.h"

#include "exportkit/export_context.h"
#include "support/fixtures.h"
#include "xfl_files_below.h"
#include "xfl_query.h"
#include "support/run_command.h"
#include "swf/parse/swf_parse.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <memory>

namespace kvx {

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

// The texts of the folder's XML (static, dynamic and input) that xmllint
// finds without a single DOMTextRun.
int TextsWithoutRunsBelow(const fs::path& folder)
{
    std::vector<std::string> args{"--xpath",
                                  "count(//*[local-name()='DOMStaticText' or local-name()='DOMDynamicText' or "
                                  "local-name()='DOMInputText'][not(.//*[local-name()='DOMTextRun'])])"};
    for (const fs::path& file : test::FilesBelow(folder))
        if (file.extension() == ".xml") args.push_back((folder / file).string());
    const test::CommandResult r = test::RunCommand("/usr/bin/xmllint", args);
    if (r.exitCode != 0) return -1;
    int count = 0;
    std::istringstream lines(r.out);
    for (int n = 0; lines >> n;) count += n;
    return count;
}

// What reading one exported folder back found: xmllint over its XML, the
// folder packed, and the archive that unzip tests and extracts.
struct XflReadBack {
    fs::path movie;
    std::string xmlProblems;
    int textsWithoutRuns = -1;
    bool packed = false;
    std::string packError;
    int testStatus = -1;
    int unpackStatus = -1;
    std::vector<fs::path> files;
    std::vector<fs::path> unpackedFiles;
    // The packing's own entry, besides the folder's files.
    std::string mimetype;
    // Files whose unpacked bytes differ from the folder's.
    std::vector<fs::path> differing;
};

// Reads back the export in dir ("m" and its document "m.xfl"); runs on a
// second thread while the next movie exports.
XflReadBack ReadXflBack(fs::path movie, std::unique_ptr<test::ScratchDir> dir)
{
    XflReadBack back;
    back.movie = std::move(movie);
    const fs::path folder = *dir / "m";
    const fs::path archive = *dir / "m.fla";
    back.xmlProblems = XmlProblemsBelow(folder);
    back.textsWithoutRuns = TextsWithoutRunsBelow(folder);
    back.packed = kvx::PackDocumentToZip(test::HeldFolder(folder), archive.string(), back.packError);
    if (!back.packed) return back;
    back.testStatus = test::RunCommand("/usr/bin/unzip", {"-tq", archive.string()}).exitCode;
    const fs::path unpacked = *dir / "unpacked";
    back.unpackStatus = test::RunCommand("/usr/bin/unzip", {"-q", archive.string(), "-d", unpacked.string()}).exitCode;
    if (back.unpackStatus != 0) return back;
    back.mimetype = test::ReadText(unpacked / "mimetype");
    fs::remove(unpacked / "mimetype");
    back.files = test::FilesBelow(folder);
    back.unpackedFiles = test::FilesBelow(unpacked);
    if (back.unpackedFiles != back.files) return back;
    for (const fs::path& file : back.files)
        if (test::ReadText(unpacked / file) != test::ReadText(folder / file)) back.differing.push_back(file);
    return back;
}

void CheckXflReadBack(const XflReadBack& back)
{
    EXPECT_EQ(back.xmlProblems, "") << back.movie;
    EXPECT_EQ(back.textsWithoutRuns, 0) << back.movie;
    ASSERT_TRUE(back.packed) << back.movie << back.packError;
    EXPECT_EQ(back.testStatus, 0) << back.movie;
    ASSERT_EQ(back.unpackStatus, 0) << back.movie;
    EXPECT_EQ(back.mimetype, "application/vnd.adobe.xfl") << back.movie;
    ASSERT_EQ(back.unpackedFiles, back.files) << back.movie;
    for (const fs::path& file : back.differing) ADD_FAILURE() << back.movie << " " << file << ": unpacked bytes differ";
}

TEST(XflCorpus, EveryMovieGivesAWellFormedDocumentThatPacksAndReadsBack)
{
    size_t exported = 0;
    std::future<XflReadBack> reading;
    // Checks the movie being read back; false when its folder did not pack.
    const auto checkReading = [&] {
        if (!reading.valid()) return true;
        const XflReadBack back = reading.get();
        CheckXflReadBack(back);
        return back.packed;
    };
    for (const fs::path& file : test::CorpusMovies()) {
        CMySWFParse movie;
        if (!movie.ParseFile(file.string(), false)) continue;
        auto dir = std::make_unique<test::ScratchDir>();
        kvx::ExportContext context;
        context.productText = "https://example.org,a.";
        kvx::XFLExport exporter(context);
        exporter.createLibraryFolder = exported % 2 == 1;
        ASSERT_TRUE(exporter.Export(movie, (*dir / "m.xfl").string()))
            << file << ": " << (exporter.Problems().empty() ? "" : exporter.Problems().front());
        EXPECT_TRUE(exporter.Problems().empty()) << file << ": " << exporter.Problems().front();

        // The zipped export runs the same writer and packing: once is enough.
        if (exported++ == 0) {
            std::vector<std::string> problems;
            EXPECT_TRUE(kvx::ExportMovieAsXfl(context, movie, (*dir / "zip/m.fla").string(), {}, problems)) << file;
            EXPECT_EQ(test::RunCommand("/usr/bin/unzip", {"-tq", (*dir / "zip/m.fla").string()}).exitCode, 0) << file;
        }
        if (!checkReading()) return;
        reading = std::async(std::launch::async, ReadXflBack, file, std::move(dir));
    }
    if (!checkReading()) return;
    EXPECT_GT(exported, 0u);
}

// The static text symbols of a real movie, zipped and read back with unzip
// and xmllint, keep their characters, face, size and colour.
TEST(XflMovieTexts, StaticTextsOfAMovieKeepTheirRuns)
{
    test::ScratchDir dir;
    const fs::path archive = dir / "m.fla";
    const test::CommandResult exported = test::RunCommand(
        KORVEX_CLI, {"export-movie", "xfl-zip", (test::FixturesDir() / "swf" / "e2guardian__blockedflash.swf").string(),
                     archive.string()});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    ASSERT_EQ(test::RunCommand("/usr/bin/unzip", {"-q", archive.string(), "-d", (dir / "x").string()}).exitCode, 0);
    size_t found = 0;
    for (const fs::path& file : test::FilesBelow(dir / "x")) {
        if (file.extension() != ".xml") continue;
        const std::string xml = test::ReadText(dir / "x" / file);
        const std::string runs = "//DOMStaticText/textRuns/DOMTextRun";
        if (test::XflQuery(xml, runs + "[1]/characters") != "content\r") continue;
        ++found;
        EXPECT_EQ(test::XflQuery(xml, "count(" + runs + ")"), "2");
        EXPECT_EQ(test::XflQuery(xml, runs + "[2]/characters"), "blocked");
        for (const char* run : {"[1]", "[2]"}) {
            const std::string attributes = runs + run + "/textAttrs/DOMTextAttrs/@";
            EXPECT_EQ(test::XflQuery(xml, attributes + "face"), "DINMittelschrift LT");
            EXPECT_EQ(test::XflQuery(xml, attributes + "size"), "61");
            EXPECT_EQ(test::XflQuery(xml, attributes + "fillColor"), "#FFFFFF");
            EXPECT_EQ(test::XflQuery(xml, attributes + "alignment"), "left");
        }
    }
    EXPECT_EQ(found, 1u);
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
    const auto runs = test::RunBatch(KORVEX_CLI, {{"export-movie", "xfl", movie, (dir / "x/b.XFL").string()},
                                                  {"export-movie", "xfl", movie, (dir / "y/b.fla").string()},
                                                  {"export-movie", "xfl-zip", movie, (dir / "z/~b.fla").string()}});
    const test::CommandResult& upper = runs[0];
    EXPECT_EQ(upper.exitCode, 0) << upper.err;
    EXPECT_EQ(test::ReadText(dir / "x/b/b.xfl"), "PROXY-CS5");
    EXPECT_EQ(fs::file_size(dir / "x/b/b.xfl"), 9u);

    const test::CommandResult& noSuffix = runs[1];
    EXPECT_EQ(noSuffix.exitCode, 1);
    EXPECT_NE(noSuffix.err.find(".xfl"), std::string::npos) << noSuffix.err;
    EXPECT_FALSE(fs::exists(dir / "y"));

    const test::CommandResult& zipped = runs[2];
    EXPECT_EQ(zipped.exitCode, 0) << zipped.err;
    EXPECT_EQ(test::RunCommand("/usr/bin/unzip", {"-tq", (dir / "z/~b.fla").string()}).exitCode, 0);
}

} // namespace

} // namespace kvx
