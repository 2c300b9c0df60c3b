/*
 * Checks the project file written beside an exported movie. SetProject gives title, version and
 * folder, the Add calls collect the files, and Write then picks the format by version: a .flp
 * named after the title for 7 to 9, and .flashProjectProperties for 10 and 11. Results are
 * compared with stored texts, and cases that cannot give a project must return false.
 */
#include "exportkit/flash_project_writer.h"

#include "support/fixtures.h"
#include "support/swf_fixture_builder.h"
#include "util/string_util.h"
#include "xml_check.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

namespace fs = std::filesystem;

// Stored texts hold a placeholder where the folder belongs, since the scratch folder differs from
// run to run. With the default argument the placeholder is replaced by nothing.
std::string Expected(const char* name, const std::string& folder = {})
{
    std::string text = test::ReadText(test::RepoFixturesDir() / "exportkit" / name);
    ReplaceAll(text, "@FOLDER@", folder);
    return text;
}

// The project of the title "movie" with the class com.foo.Bar, written at the version.
bool WriteProject(const fs::path& folder, int version, const std::string& localData = {})
{
    // localData is the folder in which the writer looks for the user's templates; by default it is
    // empty.
    CFlashProjectWriter project(localData);
    project.SetProject("movie", version, folder.string());
    project.AddCompileFile("movie");
    project.AddRecentFile(".\\com\\foo\\Bar");
    return project.Write();
}

TEST(FlashProjectWriter, FlpOfVersionsSevenToNine)
{
    test::ScratchDir dir;
    for (const int version : {7, 8, 9}) {
        // The versions write to the same file one after another, so each Write must replace the
        // earlier text and not add to it.
        ASSERT_TRUE(WriteProject(dir.path(), version)) << version;
        const std::string text = test::ReadText(dir / "movie.flp");
        EXPECT_EQ(text, Expected("movie.flp")) << version;
        EXPECT_EQ(test::XmlWellFormedProblem(text), "");
    }
    EXPECT_FALSE(fs::exists(dir / ".flashProjectProperties"));
}

TEST(FlashProjectWriter, ProjectPropertiesOfVersionsTenAndEleven)
{
    test::ScratchDir dir;
    const fs::path folder = dir / "p";
    fs::create_directories(folder);
    for (const int version : {10, 11}) {
        // The folder is passed with a trailing slash but expected without one, so the writer must
        // not carry it into the text.
        ASSERT_TRUE(WriteProject(folder.string() + "/", version)) << version;
        const std::string text = test::ReadText(folder / ".flashProjectProperties");
        EXPECT_EQ(text, Expected("flash-project-properties.xml", folder.string())) << version;
        EXPECT_EQ(test::XmlWellFormedProblem(text), "");
    }
    EXPECT_FALSE(fs::exists(folder / "movie.flp"));
}

TEST(FlashProjectWriter, VersionsWithoutAProjectAndMissingNamesWriteNothing)
{
    test::ScratchDir dir;
    // These lie just outside the supported range on either side.
    for (const int version : {6, 12}) EXPECT_FALSE(WriteProject(dir.path(), version)) << version;
    CFlashProjectWriter untitled;
    // Version 8 works with a title and a folder, so here the missing title alone is the reason for
    // the refusal, and below it is the missing folder.
    untitled.SetProject("", 8, dir.path().string());
    EXPECT_FALSE(untitled.Write());
    CFlashProjectWriter nowhere;
    nowhere.SetProject("movie", 8, "");
    EXPECT_FALSE(nowhere.Write());
    // None of the refused writes may leave anything behind, not even a partial file.
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(FlashProjectWriter, AProjectThatCannotBeWrittenGivesFalse)
{
    test::ScratchDir dir;
    EXPECT_FALSE(WriteProject("/proc/korvex-no-such-folder", 8));
    // A folder in the way of the file: nothing can replace it.
    fs::create_directories(dir / "movie.flp");
    EXPECT_FALSE(WriteProject(dir.path(), 8));
    // The failed write must leave the folder that was in its way untouched.
    EXPECT_TRUE(fs::is_directory(dir / "movie.flp"));
}

TEST(FlashProjectWriter, TemplatesAreNamedOnlyWhenTheUserHasThem)
{
    test::ScratchDir dir;
    const fs::path data = dir / "data";
    const fs::path templates = data / "Adobe/Flash CS4/en/Configuration/Project/templates";
    fs::create_directories(templates);
    // Only one of the templates exists, so the text must name this one and leave classTemplate as
    // an empty element.
    test::WriteFile(templates / "boundClass_as3.as", {'x'});
    ASSERT_TRUE(WriteProject(dir.path(), 10, data.string()));
    const std::string text = test::ReadText(dir / ".flashProjectProperties");
    // The path begins with a slash, so the URI has three after "file:".
    EXPECT_NE(text.find("<boundTemplate>file://" + (templates / "boundClass_as3.as").string() + "</boundTemplate>"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("<classTemplate/>"), std::string::npos) << text;
}

TEST(FlashProjectWriter, FileUrisAndNames)
{
    // A drive path gets a leading slash, "|" for its colon and forward slashes. A network share or
    // a relative path has no URI here and gives an empty string.
    const std::pair<const char*, const char*> uris[] = {
        {"/out/a.fla", "file:///out/a.fla"},
        {"C:\\out\\a.fla", "file:///C|/out/a.fla"},
        {"\\\\server\\share\\a.fla", ""},
        {"out/a.fla", ""},
    };
    for (const auto& [path, uri] : uris) EXPECT_EQ(CFlashProjectWriter::ToFileUri(path), uri) << path;
    // Both kinds of slash end the folder part, whatever the platform, and a name without one comes
    // back whole.
    EXPECT_EQ(CFlashProjectWriter::FileNameOf("C:\\out\\Bar.as"), "Bar.as");
    EXPECT_EQ(CFlashProjectWriter::FileNameOf("/out/com/Bar.as"), "Bar.as");
    EXPECT_EQ(CFlashProjectWriter::FileNameOf("Bar.as"), "Bar.as");
}

} // namespace

} // namespace kvx
