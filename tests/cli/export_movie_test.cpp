/*
 * Runs the korvex-cli export-movie command on small generated movies and judges it from outside,
 * by its exit status, its two output streams and the files it leaves on disk. Each test writes its
 * movie into the fixture's scratch folder, runs one or more command lines, often as a batch, and
 * finds the results by index in the order of the commands. Status 0 stands for a complete export,
 * 1 for one that failed or left something out, 2 for a wrong command line. The fixture names an
 * output folder without creating it, so a test can check that a refused command left nothing
 * behind.
 */
#include "support/fixtures.h"
#include "support/movie_kit/movie_kit.h"
#include "support/output_lines.h"
#include "support/run_command.h"
#include "support/swf_fixture_builder.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

namespace fs = std::filesystem;

// The UTF-8 byte-order mark. It holds no zero byte, so the view made from the literal has exactly
// three characters.
constexpr std::string_view kBom = "\xEF\xBB\xBF";

// GoogleTest builds a new fixture object for each test, so the scratch folder and the movies in it
// are not shared between tests.
class KorvexCliExportMovie : public ::testing::Test {
protected:
    // The kit movie as a file of the scratch folder.
    std::string Movie(const char* name, const test::ByteVector& bytes)
    {
        const std::string file = (dir / name).string();
        test::WriteFile(file, bytes);
        return file;
    }

    test::ScratchDir dir;
    // Built from dir, so dir must stay declared above it: members are initialised in the order of
    // their declaration. This forms a path and makes no folder.
    fs::path project = dir / "p";
};

TEST_F(KorvexCliExportMovie, ListsItsFormatsAndRefusesWhatItCannotDo)
{
    const auto usage = test::RunCommand(KORVEX_CLI, {});
    EXPECT_NE(usage.err.find("export-movie {fla|xfl|xfl-zip|html5|html5-sprite|svg|flex|mxml} IN.swf OUT"),
              std::string::npos)
        << usage.err;

    const std::string out = (project / "o.fla").string();
    const std::string movie = Movie("as3.swf", test::kit::As3Class());
    // Wrong as command lines: an unknown format, no output name, an option without its value, an
    // unknown option. The movie itself exists, so a status of 2 cannot be put down to missing
    // input.
    const std::vector<std::vector<std::string>> wrong = {
        {"export-movie", "gif", movie, out},
        {"export-movie", "fla", movie},
        {"export-movie", "fla", movie, out, "--version"},
        {"export-movie", "fla", movie, out, "--colour"}};
    // These two are well formed and fail while running, hence status 1. They go first and the
    // wrong ones are appended behind them.
    std::vector<std::vector<std::string>> commands = {
        {"export-movie", "fla", (dir / "missing.swf").string(), out},
        {"export-movie", "html5-sprite", movie, out, "--id", "1"}};
    commands.insert(commands.end(), wrong.begin(), wrong.end());
    const auto runs = test::RunBatch(KORVEX_CLI, commands);
    const auto& missing = runs[0];
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("cannot read input"), std::string::npos) << missing.err;

    const auto& noSprite = runs[1];
    EXPECT_EQ(noSprite.exitCode, 1);
    EXPECT_EQ(noSprite.err, "korvex-cli: " + movie + ": no movie clip has the id 1\n");
    // The offset skips the two failures in front: wrong[0] with "gif" is runs[2], and wrong[3]
    // with "--colour" is runs[5].
    for (size_t i = 0; i < wrong.size(); ++i) EXPECT_EQ(runs[i + 2].exitCode, 2) << wrong[i].back();
    // The output path lies in this folder and the test never creates it, so finding it would mean
    // that a refused or failed export had already made it.
    EXPECT_FALSE(fs::exists(project));
}

// A bare output name is a file of the working folder, in every form.
TEST_F(KorvexCliExportMovie, EveryFormTakesABareName)
{
    const std::string movie = Movie("shape.swf", test::kit::OneRectangle());
    // The written column is where the document ends up. It differs from the output name for xfl
    // alone: p.xfl leads to a folder p that holds DOMDocument.xml, while xfl-zip writes a single
    // file.
    const struct {
        const char* format;
        const char* out;
        const char* written;
    } forms[] = {
        {"fla", "a.fla", "a.fla"},          {"xfl", "p.xfl", "p/DOMDocument.xml"}, {"xfl-zip", "z.fla", "z.fla"},
        {"html5", "h.html", "h.html"},      {"svg", "s.svg", "s.svg"},
    };
    // env -C can enter only a folder that exists.
    fs::create_directories(project);
    for (const auto& form : forms) {
        SCOPED_TRACE(form.format);
        // env -C changes the working folder of the started program alone, not that of the test
        // process. A bare name such as a.fla has an empty parent path, which is the case tried
        // here.
        const auto r = test::RunCommand("/usr/bin/env", {"-C", project.string(), KORVEX_CLI, "export-movie",
                                                         form.format, movie, form.out});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_TRUE(fs::exists(project / form.written));
    }
}

TEST_F(KorvexCliExportMovie, SvgWritesThePictureOrSaysWhyNot)
{
    const std::string movie = Movie("shape.swf", test::kit::OneRectangle());
    const std::string svg = (dir / "s.svg").string();
    // The second output lies below /proc, where new folders cannot be created even by root, so the
    // failure does not depend on who runs the test. The third command lacks its output name and is
    // a usage error.
    const auto runs = test::RunBatch(KORVEX_CLI, {{"export-movie", "svg", movie, svg},
                                                  {"export-movie", "svg", movie, "/proc/none/s.svg"},
                                                  {"export-movie", "svg", movie}});
    const auto& r = runs[0];
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The closing tags at the very end show that the picture was written through to its last line.
    EXPECT_TRUE(test::ReadText(svg).ends_with("</g>\n</svg>\n"));

    const auto& unwritable = runs[1];
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_NE(unwritable.err.find("cannot write /proc/none/s.svg"), std::string::npos) << unwritable.err;
    EXPECT_EQ(runs[2].exitCode, 2);
}

// An image that does not decode is left out of every authoring document
// with a warning: the document is written, its summary says so, and the
// status is 1 because something was left out.
TEST_F(KorvexCliExportMovie, AnImageThatDoesNotDecode_IsAWarningInEveryAuthoringForm)
{
    test::SwfFixtureBuilder broken;
    // Forty bytes of 0x55 contain no JPEG marker, as those begin with 0xFF. The summaries below
    // count one warning for two images, so the lossless image that follows must stay decodable.
    broken.Tag(21, test::JpegImageBody(4, test::ByteVector(40, 0x55)));
    broken.Tag(36, test::LosslessBody(5, 5, 1, 1, {}, {1, 2, 3, 4}));
    broken.ShowFrame().End();
    const std::string movie = Movie("broken.swf", broken.Fws());
    // The fla summary continues with the output path, which is not a constant, so the table holds
    // just its start. The other two are matched up to the line end, which pins the count of
    // warnings.
    const struct {
        const char* format;
        const char* out;
        const char* document;
        const char* summary;
    } forms[] = {
        {"fla", "a/doc.fla", "a/doc.fla", "fla: "},
        {"xfl", "b/doc.xfl", "b/doc/DOMDocument.xml", "xfl: 2 library items, written, 1 warning\n"},
        {"xfl-zip", "c/doc.fla", "c/doc.fla", "xfl-zip: written, 1 warning\n"},
    };
    std::vector<std::vector<std::string>> commands;
    for (const auto& form : forms) {
        // A folder for each form keeps the results apart, since fla and xfl-zip both write a
        // doc.fla.
        fs::create_directories((project / form.out).parent_path());
        commands.push_back({"export-movie", form.format, movie, (project / form.out).string(), "--summary"});
    }
    const auto runs = test::RunBatch(KORVEX_CLI, commands);
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(forms[i].format);
        EXPECT_EQ(runs[i].exitCode, 1) << runs[i].err;
        EXPECT_NE(runs[i].err.find("warning: "), std::string::npos) << runs[i].err;
        EXPECT_NE(runs[i].out.find(forms[i].summary), std::string::npos) << runs[i].out;
        EXPECT_TRUE(fs::exists(project / forms[i].document));
    }
}

TEST_F(KorvexCliExportMovie, FlaWritesTheClassFilesAndTheProject)
{
    const std::string movie = Movie("as3.swf", test::kit::As3Class());
    // The summary goes to standard output and the progress to standard error, so each stream can
    // be compared whole below.
    const auto runs = test::RunBatch(KORVEX_CLI, {{"export-movie", "fla", movie, (project / "movie.fla").string(),
                                                   "--version", "8", "--summary", "--progress"},
                                                  {"as3", movie, "--out", (dir / "as3").string()}});
    const auto& r = runs[0];
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // For version 8 the project is an .flp file that lists the class files by paths relative to
    // itself.
    const std::string flp = test::ReadText(project / "movie.flp");
    EXPECT_TRUE(flp.starts_with(kBom));
    EXPECT_NE(flp.find("<project_file filetype=\"as\" path=\"./com/example/Main.as\"/>"), std::string::npos) << flp;
    EXPECT_EQ(r.out, "fla: " + (project / "movie.fla").string() + ", project written\n");
    EXPECT_TRUE(fs::exists(project / "movie.fla"));
    // The import's share (up to 40) first, then the document's passes.
    EXPECT_EQ(test::Lines(r.err), (std::vector<std::string>{"progress 0 100", "progress 1 13", "progress 1 26",
                                                            "progress 1 40", "progress 1 40", "progress 1 45",
                                                            "progress 1 50", "progress 2 0"}));

    // The class files are those "korvex-cli as3" writes, with the byte-order
    // mark: the package-level function's too.
    const auto& as3 = runs[1];
    // Stops the test on failure, because the files of this run are the expected text for the
    // comparison below.
    ASSERT_EQ(as3.exitCode, 0) << as3.err;
    for (const char* file : {"com/example/Main.as", "com/example/greet.as"})
        EXPECT_EQ(test::ReadText(project / file), std::string(kBom) + test::ReadText(dir / "as3" / file)) << file;
    EXPECT_NE(flp.find("path=\"./com/example/greet.as\""), std::string::npos) << flp;

    // Without --version the project takes the form of .flashProjectProperties. This export also
    // goes over the output of the first, so it has to cope with a document and class files already
    // there.
    const auto ten = test::RunCommand(KORVEX_CLI, {"export-movie", "fla", movie, (project / "movie.fla").string()});
    EXPECT_EQ(ten.exitCode, 0) << ten.err;
    const std::string properties = test::ReadText(project / ".flashProjectProperties");
    EXPECT_NE(properties.find("<rootURI>" + project.string() + "</rootURI>"), std::string::npos) << properties;
    EXPECT_NE(properties.find("<uri label=\"Main.as\">file://" + project.string() + "/com/example/Main.as</uri>"),
              std::string::npos)
        << properties;
}

TEST_F(KorvexCliExportMovie, ActionScript2ClassesAndMoviesWithoutClasses)
{
    // Both exports write an m.fla. In a shared folder the m.flp of the first would defeat the
    // check that the second writes none.
    const fs::path plain = dir / "plain";
    fs::create_directories(plain);
    const auto runs = test::RunBatch(
        KORVEX_CLI, {{"export-movie", "fla", Movie("as2.swf", test::kit::As2Class()), (project / "m.fla").string(),
                      "--version", "7"},
                     {"export-movie", "fla", Movie("rect.swf", test::kit::OneRectangle()), (plain / "m.fla").string()}});
    const auto& as2 = runs[0];
    EXPECT_EQ(as2.exitCode, 0) << as2.err;
    // The package becomes a folder, pkg.Widget going to pkg/Widget.as, and the class text follows
    // the mark directly.
    EXPECT_TRUE(test::ReadText(project / "pkg/Widget.as").starts_with(std::string(kBom) + "class pkg.Widget"));
    EXPECT_TRUE(fs::exists(project / "m.flp"));

    // Without classes: the document alone, no class files and no project.
    const auto& none = runs[1];
    EXPECT_EQ(none.exitCode, 0) << none.err;
    EXPECT_TRUE(fs::exists(plain / "m.fla"));
    EXPECT_FALSE(fs::exists(plain / "m.flp"));
}

} // namespace

} // namespace kvx
