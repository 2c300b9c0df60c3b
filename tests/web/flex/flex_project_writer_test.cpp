/*
 * Exports small generated Flex movies as project folders and checks the files, the progress
 * reports and the failures. FlexMovie parses a movie and runs the class search in its constructor,
 * so a test starts with a task that is ready for the writer. Most tests export into a scratch
 * folder and read the result back. One asks for the MXML text of a single class without a project,
 * and the last goes through the command line.
 */
#include "web/flex/flex_project_writer.h"

#include "flex_movies.h"
#include "statement_fakes.h"

#include "as3/abc_file.h"
#include "exportkit/export_context.h"
#include "exportkit/xml_check.h"
#include "support/fixtures.h"
#include "support/run_command.h"
#include "support/swf_fixture_builder.h"
#include "swf/parse/swf_parse.h"
#include "web/flex/flex_export_task.h"

#include <gtest/gtest.h>

namespace kvx {

namespace fs = std::filesystem;

namespace {

using test::flex::ClassSpec;

using test::flex::Component;

// App is the application and the components are Panel0, Panel1 and so on, so the task's other
// classes come to exactly count, in that order.
std::vector<ClassSpec> AppWithComponents(size_t count)
{
    std::vector<ClassSpec> classes = {{"", "App"}};
    for (size_t i = 0; i < count; ++i) classes.push_back(Component("Panel" + std::to_string(i)));
    return classes;
}

// A parsed Flex movie and its task, the application class found.
struct FlexMovie {
    explicit FlexMovie(const std::vector<ClassSpec>& classes,
                       std::shared_ptr<MethodStatementsProvider> provider = nullptr)
        : task(std::move(provider))
    {
        // Non-fatal checks, because the ASSERT forms return from the function and cannot be used
        // in a constructor.
        EXPECT_TRUE(movie.ParseBytes(test::flex::MovieOfBlocks({test::flex::FlexBlock(classes)}), false));
        EXPECT_TRUE(task.FindApplicationClass(movie));
    }
    // Members are destroyed in reverse order, so the task, which holds class pointers found
    // through the movie, goes first.
    CMySWFParse movie;
    CFlexExportTask task;
};

std::vector<int> ExportPositions(size_t components)
{
    FlexMovie flex(AppWithComponents(components));
    test::ScratchDir dir;
    kvx::ExportContext context;
    std::vector<int> positions;
    context.progress = [&](int stage, int value) {
        // Reports of other stages are dropped.
        if (stage == 1) positions.push_back(value);
    };
    CFlexProjectWriter writer;
    EXPECT_TRUE(writer.ExportProject(flex.task, context, dir.path().string(), "Proj", 3, false));
    return positions;
}

TEST(FlexProject, ProgressStepsOverTheOtherClasses)
{
    // The four fixed positions come first; each other class then adds one more, and three classes
    // move it by 10 each.
    EXPECT_EQ(ExportPositions(0), (std::vector<int>{5, 10, 50, 60}));
    EXPECT_EQ(ExportPositions(3), (std::vector<int>{5, 10, 50, 60, 70, 80, 90}));
    const std::vector<int> many = ExportPositions(45);
    ASSERT_EQ(many.size(), 4u + 45u);
    // many[3] is the 60, so many[3 + k] follows class k. The step does not fall below 1: class 40
    // reaches 100, and the last five stay there.
    for (size_t k = 1; k <= 45; ++k) EXPECT_EQ(many[3 + k], std::min(100, 60 + int(k))) << k;
}

// What differs between the targets: version is expected in .flexProperties, player as the HTML
// player version in .actionScriptProperties.
struct TargetCase {
    int target;
    const char* version;
    const char* player;
};

TEST(FlexProject, ProjectFilesOfBothTargets)
{
    for (const TargetCase& c : {TargetCase{3, "1", "9.0.28"}, TargetCase{4, "2", "0.0.0"}}) {
        FlexMovie flex(AppWithComponents(0));
        test::ScratchDir dir;
        kvx::ExportContext context;
        CFlexProjectWriter writer;
        // A trailing separator gives the same paths.
        ASSERT_TRUE(writer.ExportProject(flex.task, context, dir.path().string() + "/", "Proj", c.target, false));
        const fs::path project = dir / "Proj";
        const std::string properties = test::ReadText(project / ".flexProperties");
        const std::string projectFile = test::ReadText(project / ".project");
        const std::string script = test::ReadText(project / ".actionScriptProperties");
        const std::string mxml = test::ReadText(project / "src" / "App.mxml");

        // Of the three project files only .project begins with a byte order mark; the MXML has one
        // too.
        EXPECT_TRUE(projectFile.starts_with("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
        EXPECT_TRUE(properties.starts_with("<?xml"));
        EXPECT_TRUE(script.starts_with("<?xml"));
        EXPECT_TRUE(mxml.starts_with("\xEF\xBB\xBF<?xml"));
        for (const std::string* text : {&properties, &projectFile, &script})
            EXPECT_EQ(test::XmlWellFormedProblem(*text), "") << *text;
        EXPECT_EQ(test::XmlWellFormedProblem(mxml.substr(3)), "") << mxml;

        EXPECT_NE(properties.find("<flexProperties flexServerType=\"0\" toolCompile=\"true\" useServerFlexSDK=\"false\" "
                                  "version=\"" + std::string(c.version) + "\"/>"),
                  std::string::npos)
            << properties;
        EXPECT_EQ(test::XmlXPath(script, "string(/actionScriptProperties/@version)"), "3");
        EXPECT_EQ(test::XmlXPath(script, "string(/actionScriptProperties/@mainApplicationPath)"), "App.mxml");
        EXPECT_EQ(test::XmlXPath(script, "string(//compiler/@htmlPlayerVersion)"), c.player);
        // The count catches an attribute added or lost that no query here names.
        EXPECT_EQ(test::XmlXPath(script, "count(//compiler/@*)"), "15");
        EXPECT_EQ(test::XmlXPath(script, "string(//libraryPathEntry/@kind)"), "4");
        EXPECT_EQ(test::XmlXPath(script, "string(//applications/application/@path)"), "App.mxml");
        EXPECT_EQ(test::XmlXPath(projectFile, "string(/projectDescription/name)"), "Proj");
        EXPECT_EQ(test::XmlXPath(projectFile, "string(//natures/nature[2])"),
                  "com.adobe.flexbuilder.project.actionscriptnature");
        // FlexBlock's constructors only look the descriptor class up and assign no document
        // descriptor, so the root element has no type to take its name from.
        EXPECT_EQ(test::XmlXPath(mxml.substr(3), "name(/*)"), "mx:root");
    }
}

TEST(FlexProject, SeparateCssGivesEveryClassACssFile)
{
    FlexMovie flex(AppWithComponents(1));
    test::ScratchDir dir;
    kvx::ExportContext context;
    CFlexProjectWriter writer;
    ASSERT_TRUE(writer.ExportProject(flex.task, context, dir.path().string(), "Proj", 3, true));
    // These classes bring no styles, so each file holds the byte order mark and nothing else.
    for (const char* name : {"App.css", "Panel0.css"}) EXPECT_EQ(test::ReadText(dir / "Proj" / "src" / name), "\xEF\xBB\xBF");
}

TEST(FlexProject, BadClassesAreReportedAndTheOthersWritten)
{
    auto fakes = std::make_shared<test::flex::FakeStatements>();
    // "../x" names a class; Panel1 stops being a component after the search.
    FlexMovie flex({{"", "App"}, Component("../x"), Component("Panel1"), Component("Panel2")}, fakes);
    // The other classes are in block order: "../x" is at 0 and Panel1 at 1.
    const AS3ClassSource* panel1 = flex.task.otherClasses.at(1).first;
    // The search already ran in FlexMovie's constructor, so only the export sees this change.
    // Panel1 is still in the task's list when it fails.
    fakes->statements[panel1->instanceInit] = {};
    test::ScratchDir dir;
    // One level below the scratch folder, so that a file climbing out through "../" would still
    // land where the walk below finds it.
    const fs::path out = dir / "f";
    kvx::ExportContext context;
    CFlexProjectWriter writer;
    // One failed class makes the whole result false, although the remaining classes are written.
    EXPECT_FALSE(writer.ExportProject(flex.task, context, out.string(), "Proj", 3, false));
    EXPECT_EQ(writer.FailedClasses(), std::vector<std::string>{"Panel1"});
    EXPECT_TRUE(fs::exists(out / "Proj" / "src" / "Panel2.mxml"));
    EXPECT_FALSE(fs::exists(out / "Proj" / "src" / "Panel1.mxml"));
    size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
        if (!entry.is_regular_file()) continue;
        ++files;
        EXPECT_TRUE(entry.path().string().starts_with((out / "Proj").string())) << entry.path();
    }
    // The three project files, and the MXML of App, "../x" and Panel2.
    EXPECT_EQ(files, 3u + 3u);
}

TEST(FlexProject, UnwritableFolderFailsBeforeAnyClass)
{
    FlexMovie flex(AppWithComponents(0));
    kvx::ExportContext context;
    CFlexProjectWriter writer;
    // On Linux /proc accepts no new folders, whoever runs the test. The second call has a usable
    // folder but an empty project name, which is refused as well.
    EXPECT_FALSE(writer.ExportProject(flex.task, context, "/proc/korvex-no-such", "Proj", 3, false));
    EXPECT_FALSE(writer.ExportProject(flex.task, context, "/tmp", "", 3, false));
}

TEST(FlexProject, MxmlTextOfOneClass)
{
    FlexMovie flex(AppWithComponents(1));
    CFlexProjectWriter writer;
    // A marker that shows whether a refused call touched the text.
    std::string text = "untouched";
    EXPECT_FALSE(writer.BuildMxmlText(nullptr, flex.task.applicationClass, text));
    EXPECT_FALSE(writer.BuildMxmlText(&flex.task, nullptr, text));
    EXPECT_EQ(text, "untouched");
    ASSERT_TRUE(writer.BuildMxmlText(&flex.task, flex.task.otherClasses.at(0).first, text));
    EXPECT_EQ(test::XmlWellFormedProblem(text), "") << text;
    // Each carriage return must be followed by a line feed. For one at the very end, text[cr + 1]
    // is the string's terminating null, so the check fails without reading out of range.
    for (size_t cr = text.find('\r'); cr != std::string::npos; cr = text.find('\r', cr + 1))
        EXPECT_EQ(text[cr + 1], '\n');
}

TEST(FlexProject, CommandLineWritesTheProjectAndPrintsClasses)
{
    test::ScratchDir dir;
    const std::string movie = (dir / "app.swf").string();
    test::WriteFile(movie, test::flex::MovieOfBlocks({test::flex::FlexBlock(AppWithComponents(2))}));

    const fs::path out = dir / "f";
    const std::string plain = (dir / "plain.swf").string();
    // A movie without any DoABC record, for the search that finds nothing.
    test::WriteFile(plain, test::flex::MovieOfBlocks({}));
    // One korvex-cli process: its start costs more than these commands.
    const auto runs = test::RunBatch(KORVEX_CLI, {{"export-movie", "flex", "--find", movie},
                                                  {"export-movie", "flex", movie, out.string(), "Proj"},
                                                  {"export-movie", "mxml", movie, "Panel0"},
                                                  {"export-movie", "flex", "--find", plain},
                                                  {"export-movie", "mxml", movie, "Nothing"},
                                                  {"export-movie", "flex", movie}});
    // The results come in the order of the commands above.
    const test::CommandResult& find = runs[0];
    EXPECT_EQ(find.exitCode, 0) << find.err;
    // The application is printed first, then the components in block order.
    EXPECT_EQ(find.out, "application App\ncomponent Panel0\ncomponent Panel1\n");

    const test::CommandResult& run = runs[1];
    EXPECT_EQ(run.exitCode, 0) << run.err;
    for (const char* file : {".flexProperties", ".project", ".actionScriptProperties", "src/App.mxml", "src/Panel1.mxml"})
        EXPECT_TRUE(fs::exists(out / "Proj" / file)) << file;

    const test::CommandResult& mxml = runs[2];
    EXPECT_EQ(mxml.exitCode, 0) << mxml.err;
    // Printed MXML starts directly with the XML declaration, unlike the exported file with its
    // byte order mark.
    EXPECT_TRUE(mxml.out.starts_with("<?xml")) << mxml.out;

    // Exit code 1 reports that nothing was found: no application in the plain movie, then no class
    // called Nothing. The last command lacks the output folder and project name and ends with 2.
    EXPECT_EQ(runs[3].exitCode, 1);
    EXPECT_EQ(runs[4].exitCode, 1);
    EXPECT_EQ(runs[5].exitCode, 2);
}

} // namespace

} // namespace kvx
