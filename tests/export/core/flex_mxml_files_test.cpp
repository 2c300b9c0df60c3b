/*
 * Follows the classes of a Flex movie from its bytecode to MXML documents, once through the
 * resource tree and once through the batch export. Both tests use the movie from FlexAppMovie,
 * with an application Main and a component Panel1. The tree relies on a class finder installed for
 * the whole program, whereas the batch path passes its blocks and a cancel flag directly.
 */
#include "browser/core/current_movie.h"
#include "browser/core/flex_export_context.h"
#include "browser/core/resource_tree.h"
#include "browser/core/tree_fixtures.h"
#include "browser/core/tree_images.h"
#include "as3/movie_abc_files.h"
#include "export/core/batch_file_export.h"
#include "export/core/batch_resource_export.h"
#include "export/core/flex_mxml_files.h"
#include "support/fixtures.h"
#include "swf/parse/swf_parse.h"
#include "support/swf_fixture_builder.h"
#include "web/flex/flex_movies.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

namespace fs = std::filesystem;

// Tag 41 carries the product info that the second test asks for with HasProductInfo, and tag 72
// holds the ActionScript 3 block with both classes.
test::ByteVector FlexAppMovie()
{
    test::SwfFixtureBuilder movie;
    movie.Tag(41, test::ByteVector(26, 0))
        .Tag(72, test::flex::FlexBlock({{"", "Main"}, test::flex::Component("Panel1")}))
        .ShowFrame()
        .End();
    return movie.Fws();
}

// The program's finder: the Flex task names the classes, the tree shows
// them and the source view's dump of an MXML item holds its document.
TEST(FlexClassFinder, CurrentFlexMovie_GetsItsContext_AndItsItemsDumpAsMxml)
{
    // The finder has to be in place before OpenFile, as the context is expected as soon as the
    // movie is open.
    kvx::InstallFlexClassFinder();
    test::ScratchDir scratch;
    test::RecordingHost host;
    kvx::CResourceTree tree{host};
    ASSERT_TRUE(tree.OpenFile(test::WriteMovie(scratch, "app.swf", FlexAppMovie()), false));
    const kvx::FlexExportContext* context = GetFlexExportContext();
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->classes.application.name, "Main");
    ASSERT_EQ(context->classes.others.size(), 1u);
    EXPECT_EQ(context->classes.others[0].name, "Panel1");

    const kvx::TreeItemId action = tree.GetCategoryItem(kvx::TreeCategory::Action);
    // Two items are called Main, so the application's item is recognised by its image and not by
    // its text.
    kvx::TreeItemId main = kvx::kNoItem;
    for (kvx::TreeItemId child : tree.GetChildren(action))
        if (tree.GetItemImage(child) == kvx::kImageFlexApplication) main = child;
    ASSERT_NE(main, kvx::kNoItem);
    EXPECT_EQ(test::ChildTexts(tree, action), (std::vector<std::string>{"Main", "Main", "Panel1", "Panel1"}));
    const std::string dump = tree.WriteMxmlDump(scratch.path().string(), main);
    ASSERT_FALSE(dump.empty());
    const std::string document = test::ReadText(dump);
    EXPECT_TRUE(document.starts_with("<?xml")) << document;
    EXPECT_NE(document.find("xmlns:mx=\"http://www.adobe.com/2006/mxml\""), std::string::npos) << document;
    // The finder is global, so it is cleared to keep movies opened by later tests from going
    // through it.
    kvx::SetApplicationClassFinder({});
}

// The batch hands over blocks it has parsed already; a run cancelled before
// the class search finds nothing, writes nothing and leaves the movie a Flex
// movie.
TEST(FlexClassFinder, ParsedBlocksHandedOver_FindTheClasses_AndACancelledRunStops)
{
    test::ScratchDir scratch;
    const std::string path = test::WriteMovie(scratch, "app.swf", FlexAppMovie());
    for (const bool cancelled : {false, true}) {
        // The movie is opened anew for each round, so the cancelled round cannot profit from
        // anything the first one left in it.
        const std::unique_ptr<CMySWFParse> movie = kvx::OpenMovieForExport(path);
        ASSERT_TRUE(movie);
        std::vector<std::unique_ptr<AS3AbcFile>> blocks = kvx::MakeAbcFiles(*movie);
        // These blocks arrive parsed, while the ones given to ExportFlexMxmlFiles below are fresh
        // and unparsed; both ways have to find the classes.
        for (const auto& block : blocks) block->Parse(false);
        // The flag is set before the search starts and never changes during a round.
        const std::atomic<bool> cancel{cancelled};
        const std::optional<kvx::FlexClasses> classes = kvx::FindFlexClasses(*movie, std::move(blocks), cancel);
        // A cancelled search gives no value at all, which differs from a finished search with an
        // empty result.
        EXPECT_EQ(classes.has_value(), !cancelled);
        if (classes) {
            EXPECT_EQ(classes->application.name, "Main");
        }
        EXPECT_EQ(movie->HasProductInfo(1), 1) << cancelled;

        kvx::BatchResourceReport report;
        // Each round has its own folder, otherwise the Main.mxml of the first would be found in
        // the cancelled one.
        const fs::path folder = scratch / (cancelled ? "cancelled" : "run");
        // The earlier blocks were moved into FindFlexClasses, so a second set is made here.
        EXPECT_EQ(kvx::ExportFlexMxmlFiles(folder.string(), *movie, kvx::MakeAbcFiles(*movie), cancel, report),
                  !cancelled);
        // Two documents, one for Main and one for Panel1.
        EXPECT_EQ(report.written, cancelled ? 0 : 2);
        EXPECT_EQ(fs::exists(folder / "Main.mxml"), !cancelled);
    }
}

} // namespace

} // namespace kvx
