/*
 * Checks how class texts become .as files below an output folder. The fixture gives one
 * ClassFileWriter an ExportContext, a folder and a CFlashProjectWriter, and the tests compare
 * three results after each call: the files on disk, the entries the project collected, and the
 * writer's counts and failures. ActionScript 3 classes are taken straight from a parsed movie.
 * ActionScript 2 scripts are first collected from the movie and then lose their wrapper lines on
 * the way to the file.
 */
#include "exportkit/as2_class_scripts.h"
#include "exportkit/class_files.h"
#include "exportkit/export_context.h"
#include "exportkit/flash_project_writer.h"

#include "support/abc_asm.h"
#include "support/fixtures.h"
#include "support/movie_kit/movie_kit.h"
#include "support/swf_fixture_builder.h"
#include "swf/parse/swf_parse.h"

#include <gtest/gtest.h>

#include <memory>

namespace kvx {

namespace {

namespace fs = std::filesystem;

// The UTF-8 byte order mark, which the tests expect in front of each class text read back.
constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Writes the movie to disk first because ParseFile takes a path. The check is an EXPECT because
// gtest's ASSERT macros return without a value and cannot be used in a function that returns one.
// After a failed parse the caller therefore still gets a non-null object.
std::unique_ptr<CMySWFParse> Load(const fs::path& file, const test::ByteVector& movie)
{
    test::WriteFile(file, movie);
    auto parse = std::make_unique<CMySWFParse>();
    EXPECT_TRUE(parse->ParseFile(file.string(), false)) << parse->GetLoadError();
    return parse;
}

// Every regular file below the folder.
std::vector<fs::path> FilesBelow(const fs::path& folder)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files.push_back(entry.path());
    return files;
}

TEST(As2ClassBody, DropsWhicheverWrapperLinesTheScriptHas)
{
    // The line break before the closing line belongs to the wrapper and goes with it. Without a
    // closing line nothing is cut at the end, so the third case keeps its "\r\n". "#ini" is only
    // the beginning of the marker and stays as it is.
    const std::pair<std::string, std::string> cases[] = {
        {"#initclip 1\r\nclass A {}\r\n#endinitclip", "class A {}"},
        {"#initclip 1\r\nclass A {}\r\n#endinitclip\r\n", "class A {}"},
        {"#initclip 1\r\nclass A {}\r\n", "class A {}\r\n"},
        {"class A {}\r\n#endinitclip", "class A {}"},
        {"class A {}", "class A {}"},
        {"#initclip", ""},
        {"#initclip 1\r\n#endinitclip", ""},
        {"#ini", "#ini"},
        {"", ""},
    };
    for (const auto& [script, body] : cases) EXPECT_EQ(kvx::As2ClassBody(script), body) << script;
}

class ClassFiles : public ::testing::Test {
protected:
    // The order of these members matters, as they are built from top to bottom: out needs dir, and
    // writer needs context, out and project. The tests read project after calling writer, which
    // works because both use the same object.
    test::ScratchDir dir;
    fs::path out = dir / "out";
    kvx::ExportContext context;
    CFlashProjectWriter project;
    kvx::ClassFileWriter writer{context, out, project};
};

TEST_F(ClassFiles, ClassesGoIntoTheirPackageFoldersAndTheProject)
{
    fs::create_directories(out);
    // The old file is longer than its replacement: 100 bytes against 16, three for the mark and 13
    // for the text. If it were overwritten without being cut, a tail of x would remain.
    test::WriteFile(out / "Main.as", test::ByteVector(100, 'x'));
    EXPECT_TRUE(writer.WriteClass("com.example.Main", "package com.example {}"));
    EXPECT_TRUE(writer.WriteClass("Main", "class Main {}"));
    // Package and class share a name here. The folder "a" and the file "a.as" inside it must not
    // get in each other's way.
    EXPECT_TRUE(writer.WriteClass("a.a", "class a.a {}"));
    EXPECT_TRUE(writer.WriteAs2Class("b.B", "#initclip 1\r\nclass b.B {}\r\n#endinitclip\r\n"));
    EXPECT_EQ(test::ReadText(out / "com/example/Main.as"), std::string(kBom) + "package com.example {}");
    EXPECT_EQ(test::ReadText(out / "Main.as"), std::string(kBom) + "class Main {}");
    EXPECT_EQ(test::ReadText(out / "a/a.as"), std::string(kBom) + "class a.a {}");
    EXPECT_EQ(test::ReadText(out / "b/B.as"), std::string(kBom) + "class b.B {}");
    // Entries stand in the order of the calls, with backslashes and without the extension.
    EXPECT_EQ(project.GetRecentFiles(),
              (std::vector<std::string>{".\\com\\example\\Main", ".\\Main", ".\\a\\a", ".\\b\\B"}));
    EXPECT_EQ(writer.Written(), 4u);
    EXPECT_TRUE(writer.Failures().empty());
}

TEST_F(ClassFiles, AClassThatCannotBeWrittenIsReportedAndNotListed)
{
    fs::create_directories(out);
    test::WriteFile(out / "com", {1});  // a file where the package folder would go
    EXPECT_FALSE(writer.WriteClass("com.example.Main", "x"));
    // One failure must not block the writer: the next class is still written and entered, and the
    // failure list stays at one.
    EXPECT_TRUE(writer.WriteClass("Other", "y"));
    EXPECT_EQ(project.GetRecentFiles(), std::vector<std::string>{".\\Other"});
    ASSERT_EQ(writer.Failures().size(), 1u);
    EXPECT_NE(writer.Failures()[0].find("com.example.Main"), std::string::npos);
}

TEST_F(ClassFiles, HostilePackagesNeverWriteOutsideTheFolder)
{
    // A link inside the folder that points out of it.
    const fs::path elsewhere = dir / "elsewhere";
    fs::create_directories(elsewhere);
    fs::create_directories(out);
    fs::create_directory_symlink(elsewhere, out / "linked");

    test::AbcAsm abc;
    abc.AddMethod({});
    // Two packages try to climb out by dots, once with each kind of slash. The third has a
    // harmless name but leads through the link.
    for (const char* package : {"../../x", "..\\..\\y", "linked"}) {
        test::AbcClass c;
        c.name = abc.QName(package, "Evil");
        abc.AddClass(c);
    }
    const auto movie = Load(dir / "evil.swf",
                            test::SwfFixtureBuilder().Tag(69, test::Bytes().U32(8)).Tag(72, abc.Build()).End().Fws());
    writer.WriteAs3Classes(*movie);

    EXPECT_TRUE(fs::is_empty(elsewhere));
    for (const fs::path& file : FilesBelow(dir.path())) {
        // The movie file lies beside the output folder, not in it, so without this filter it would
        // fail the check below.
        if (file.extension() != ".as") continue;
        const fs::path canonical = fs::weakly_canonical(file);
        // Searching from position 0 makes this a prefix test. The added slash keeps a sibling such
        // as "out2" from passing as "out", and the canonical form resolves links before the
        // comparison.
        EXPECT_EQ(canonical.string().rfind(fs::weakly_canonical(out).string() + "/", 0), 0u) << canonical;
    }
    // The two dotted packages are written under changed names. The linked one has to fail, because
    // its file would land in elsewhere.
    EXPECT_EQ(writer.Written(), 2u);
    EXPECT_EQ(writer.Failures().size(), 1u) << ::testing::PrintToString(writer.Failures());
}

TEST_F(ClassFiles, KitMoviesGiveTheirClassFiles)
{
    const auto as3 = Load(dir / "as3.swf", test::kit::As3Class());
    writer.WriteAs3Classes(*as3);
    const std::string main = test::ReadText(out / "com/example/Main.as");
    EXPECT_TRUE(main.starts_with(std::string(kBom) + "package com.example")) << main;
    EXPECT_NE(main.find("public class Main"), std::string::npos) << main;
    // The package-level function has its file too.
    const std::string greet = test::ReadText(out / "com/example/greet.as");
    EXPECT_TRUE(greet.starts_with(std::string(kBom) + "package com.example")) << greet;
    EXPECT_NE(greet.find("public function greet()"), std::string::npos) << greet;

    const auto as2 = Load(dir / "as2.swf", test::kit::As2Class());
    const auto classes = kvx::MovieAs2ClassScripts(*as2);
    // An ASSERT, since the lines below read the first element.
    ASSERT_EQ(classes.size(), 1u);
    EXPECT_EQ(classes[0].className, "pkg.Widget");
    EXPECT_TRUE(classes[0].scriptText.starts_with("#initclip")) << classes[0].scriptText;
    EXPECT_TRUE(writer.WriteAs2Class(classes[0].className, classes[0].scriptText));
    const std::string widget = test::ReadText(out / "pkg/Widget.as");
    EXPECT_TRUE(widget.starts_with(std::string(kBom) + "class pkg.Widget")) << widget;
    EXPECT_EQ(widget.find("initclip"), std::string::npos) << widget;
    // The one project collects the entries of both movies, the ActionScript 3 ones first because
    // they were written first.
    EXPECT_EQ(project.GetRecentFiles(),
              (std::vector<std::string>{".\\com\\example\\Main", ".\\com\\example\\greet", ".\\pkg\\Widget"}));
}

TEST_F(ClassFiles, TheStopFlagEndsTheClassLoop)
{
    const auto as3 = Load(dir / "as3.swf", test::kit::As3Class());
    // Set before the call, so the loop must look at the flag before it handles its first class.
    // The output folder is missing afterwards because this test does not create it and the writer
    // must not do so without a class to write.
    context.stop = true;
    writer.WriteAs3Classes(*as3);
    EXPECT_EQ(writer.Written(), 0u);
    EXPECT_FALSE(fs::exists(out));
}

} // namespace

} // namespace kvx
