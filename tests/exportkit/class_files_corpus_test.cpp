// The ActionScript 2 class files of every real movie: each one's classes
// come out inside the output folder, none is lost.
#include "exportkit/as2_class_scripts.h"
#include "exportkit/class_files.h"
#include "exportkit/export_context.h"
#include "exportkit/flash_project_writer.h"

#include "support/fixtures.h"
#include "swf/parse/swf_parse.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

namespace fs = std::filesystem;

TEST(ClassFilesCorpus, EveryMoviesActionScript2ClassesAreWrittenInsideTheFolder)
{
    size_t classes = 0;
    // A movie that does not parse is skipped without failing the test, so the loop goes on with
    // the rest of the corpus.
    for (const fs::path& file : test::CorpusMovies()) {
        CMySWFParse movie;
        if (!movie.ParseFile(file.string(), false)) continue;
        test::ScratchDir dir;
        kvx::ExportContext context;
        CFlashProjectWriter project;
        kvx::ClassFileWriter writer(context, dir.path(), project);
        const auto scripts = kvx::MovieAs2ClassScripts(movie);
        for (const kvx::As2ClassScript& script : scripts) {
            EXPECT_TRUE(writer.WriteAs2Class(script.className, script.scriptText)) << file << ": " << script.className;
        }
        EXPECT_TRUE(writer.Failures().empty()) << file;
        // Each written class adds one project entry, so both counts have to agree. A class counted
        // but not entered, or entered although its file failed, would show here.
        EXPECT_EQ(project.GetRecentFiles().size(), writer.Written()) << file;
        // The iterator does not descend through directory links by default, so a link turns up as
        // an entry of its own and is caught.
        for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
            EXPECT_FALSE(entry.is_symlink()) << entry.path();
        classes += scripts.size();
    }
    // The total only goes into the test report. Nothing is asserted about it.
    RecordProperty("classes", int(classes));
}

} // namespace

} // namespace kvx
