// The XFL export driver on small models built through the model API: the
// folder it writes, its progress, the items it makes, and how it fails.
#include "xfl/xfl_export.h"

#include "exportkit/export_context.h"
#include "exportkit/flash_project_writer.h"
#include "exportkit/xml_check.h"
#include "exportkit/xml_element.h"
#include "model/action/zel_action.h"
#include "model/image/image.h"
#include "model/library/library.h"
#include "model/object/data_keeper.h"
#include "model/shape/morph_shape.h"
#include "model/shape/shape.h"
#include "model/sound/sound.h"
#include "model/text/font.h"
#include "model/text/font_tag_builder.h"
#include "model/text/text.h"
#include "model/timeline/sprite.h"
#include "support/fixtures.h"
#include "xfl_files_below.h"
#include "xfl_query.h"
#include "support/movie_kit/movie_kit.h"
#include "swf/parse/swf_parse.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace kvx {

namespace {

namespace fs = std::filesystem;

// A model of the current run: its library and a main timeline.
struct Model {
    // Declared before root so that the run is there when the timeline is made and ends only after
    // the timeline is gone.
    ModelRun run;
    zelSprite root;

    // The library belongs to the shared data keeper, not to this struct: two models alive at once
    // would get the same one. Tests that loop therefore make a new Model inside each pass.
    zelLibrary& Library() { return zelDataKeeper::Instance().Library(); }
    template <typename T>
    T& Add(uint16_t id)
    {
        // The id is set before the library takes ownership. The returned reference points to the
        // library's object, so it must not be used after the model ends. Id 0 is allowed and means
        // that the component has no id yet.
        auto object = std::make_unique<T>();
        object->characterId = id;
        return static_cast<T&>(*Library().AddComponent(std::move(object), true));
    }
};

// Gives the font a tag with glyphs for "A" and "B" and converts it. The bytes must be set before
// the conversion, which reads them. A font added without this step gets no item, as the type table
// test shows.
zelFont& AddFontWithCodes(Model& model, uint16_t id)
{
    zelFont& font = model.Add<zelFont>(id);
    font.SetTagBytes(test::DefineFont2Tag(2, id, "Glyphs", {'A', 'B'}, false));
    EXPECT_TRUE(font.ConvertFontTag(true, false));
    return font;
}

TEST(XflExport, EmptyModelWritesTheDocumentFilesAndNoProject)
{
    test::ScratchDir dir;
    Model model;
    kvx::ExportContext context;
    context.productText = "https://example.org.";
    kvx::XFLExport exporter(context);
    // The suffix is accepted in any case, and the document's folder takes the name without it:
    // b.XFL gives the folder b with b.xfl inside.
    ASSERT_TRUE(exporter.ExportModel(nullptr, model.Library(), model.root, "", (dir / "b.XFL").string()))
        << exporter.Problems().front();
    EXPECT_EQ(exporter.DocumentName(), "b");
    EXPECT_TRUE(exporter.Items()->objects.empty());
    EXPECT_EQ(test::FilesBelow(dir.path()), (std::vector<fs::path>{"b/DOMDocument.xml", "b/META-INF/metadata.xml",
                                                             "b/PublishSettings.xml", "b/b.xfl"}));
    EXPECT_EQ(test::ReadText(dir / "b/b.xfl"), "PROXY-CS5");
    // The two folders are empty and so do not appear in the list of files above; they are checked
    // on their own.
    EXPECT_TRUE(fs::is_directory(dir / "b/LIBRARY"));
    EXPECT_TRUE(fs::is_directory(dir / "b/bin"));
    for (const char* file : {"b/DOMDocument.xml", "b/PublishSettings.xml", "b/META-INF/metadata.xml"})
        EXPECT_EQ(test::XmlWellFormedProblem(test::ReadText(dir / file)), "") << file;
    // With no class anywhere in the model the script version stays at 1; two tests below cover 2
    // and 3.
    EXPECT_EQ(test::XmlXPath(test::ReadText(dir / "b/PublishSettings.xml"), "string(//ActionScriptVersion)"), "1");
}

TEST(XflExport, PathsThatNameNoDocumentAreRefusedWithNothingWritten)
{
    test::ScratchDir dir;
    // In turn: another suffix, a suffix with no name before it, and a name without the dot.
    for (const std::string& path : {(dir / "b.fla").string(), (dir / ".xfl").string(), (dir / "xfl").string()}) {
        Model model;
        kvx::ExportContext context;
        std::vector<int> reports;
        context.progress = [&](int stage, int) { reports.push_back(stage); };
        kvx::XFLExport exporter(context);
        EXPECT_FALSE(exporter.ExportModel(nullptr, model.Library(), model.root, "", path)) << path;
        ASSERT_FALSE(exporter.Problems().empty()) << path;
        // The path is checked before the first progress report, so a display is never opened for
        // an export that cannot start.
        EXPECT_TRUE(reports.empty()) << path;
    }
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(XflExport, UnwritableRootFolderFailsWithItsReason)
{
    Model model;
    kvx::ExportContext context;
    kvx::XFLExport exporter(context);
    // Creating a folder below /proc fails even for root, so the outcome does not depend on the
    // user running the test. The problem must name the folder, not just say that something failed.
    EXPECT_FALSE(exporter.ExportModel(nullptr, model.Library(), model.root, "", "/proc/xfl-export/b.xfl"));
    ASSERT_FALSE(exporter.Problems().empty());
    EXPECT_NE(exporter.Problems().front().find("/proc/xfl-export"), std::string::npos) << exporter.Problems().front();
}

TEST(XflExport, ProgressRunsThroughTheDriversSteps)
{
    test::ScratchDir dir;
    Model model;
    model.Add<zelShape>(1);
    model.Add<zelSound>(2);
    model.Add<zelMorphShape>(3);
    kvx::ExportContext context;
    std::vector<std::pair<int, int>> reports;
    context.progress = [&](int stage, int value) { reports.emplace_back(stage, value); };
    kvx::XFLExport exporter(context);
    ASSERT_TRUE(exporter.ExportModel(nullptr, model.Library(), model.root, "", (dir / "m.xfl").string()));
    // Stage 0 opens the display, stage 1 carries the percentages and stage 2 closes it. The three
    // components share the stretch from 45 to 70: 45 + 25 / 3 is 53, 45 + 50 / 3 is 61, then 70,
    // each cut to a whole number. Another number of components changes these values.
    EXPECT_EQ(reports, (std::vector<std::pair<int, int>>{{0, 100}, {1, 40}, {1, 45}, {1, 45}, {1, 53}, {1, 61},
                                                          {1, 70}, {1, 75}, {1, 90}, {1, 98}, {1, 100}, {2, 0}}));
}

TEST(XflExport, PreparingWidensTextsAndNumbersComponentsWithoutAnId)
{
    Model model;
    // Added first, so it asks for a number while the ids of all later components must already
    // count as taken.
    zelShape& unnumbered = model.Add<zelShape>(0);
    // Ids 1 to 4 are taken by texts, a named entry and a component.
    zelText& wide = model.Add<zelText>(1);
    wide.bounds.Set(0, 0, 1005, 100);
    zelText& narrow = model.Add<zelText>(2);
    narrow.bounds.Set(-15, 0, 10, 100);
    zelShape named;
    named.characterId = 3;
    // This shape is not a component; its id 3 is known to be taken only through this list.
    model.Library().userObjects.push_back(&named);
    model.Add<zelShape>(4);

    kvx::ExportContext context;
    kvx::XFLExport exporter(context);
    // The ids have to be marked in the very context the exporter numbers from, and Context() hands
    // it out read-only. A separate context would leave the exporter unaware of them.
    kvx::XflContext& ids = const_cast<kvx::XflContext&>(exporter.Context());
    // Has to come before PrepareItems, or the unnumbered shape could be given an id already in
    // use.
    kvx::MarkUsedCharacterIds(ids, model.Library());
    std::vector<zelObj*> components;
    for (const auto& component : model.Library().Components()) components.push_back(component.get());
    exporter.PrepareItems(components);
    // The right edge moves out by a tenth of the width in whole numbers: 1005 / 10 is 100, giving
    // 1105. The narrow text runs from -15 to 10, a width of 25, so it gains 2 and ends at 12.
    // Taking a tenth of the right edge instead would give 11. The left edge stays.
    EXPECT_EQ(wide.bounds.right, 1105);
    EXPECT_EQ(wide.bounds.left, 0);
    EXPECT_EQ(narrow.bounds.right, 12);
    // Ids 1 to 4 are taken, so 5 is the first free one.
    EXPECT_EQ(unnumbered.characterId, 5);
    // The texts' default font came without an id too and took the next one.
    EXPECT_EQ(kvx::AllocateXflCharacterId(ids), 7);
}

TEST(XflExport, ItemsFollowTheTypeTableAndCarryTheLinkage)
{
    Model model;
    zelShape& shape = model.Add<zelShape>(1);
    shape.exportState = ExportLinked;
    shape.linkageName = "Star";
    shape.className = "shapes.Star";
    zelText& dynamic = model.Add<zelText>(2);
    dynamic.kind = zelText::kDynamic;
    model.Add<zelText>(3);
    model.Add<zelFont>(4);
    AddFontWithCodes(model, 5);
    model.Add<zelMorphShape>(6);
    zelSound& sound = model.Add<zelSound>(7);
    sound.exportState = ExportImported;
    sound.importSource = "shared.swf";

    kvx::ExportContext context;
    kvx::XFLExport exporter(context);
    CFlashProjectWriter project;
    std::vector<zelObj*> components;
    // CreateItems takes plain pointers; the library goes on owning the components.
    for (const auto& component : model.Library().Components()) components.push_back(component.get());
    ASSERT_TRUE(exporter.CreateItems(components, nullptr, project));

    std::vector<std::pair<uint16_t, std::string>> made;
    for (const auto& item : exporter.Items()->objects) made.emplace_back(item->modelObject->characterId, item->name);
    // Items keep the library's order and are named by type and id. The dynamic text 2, the font 4
    // without codes and the morph shape 6 get none.
    EXPECT_EQ(made, (std::vector<std::pair<uint16_t, std::string>>{
                        {1, "shape 1"}, {3, "text 3"}, {5, "font 5"}, {7, "sound 7"}}));
    const kvx::XFLObject& star = *exporter.Items()->objects[0];
    // Kind 1 is an exported item, with its identifier and class name; kind 2 below is one imported
    // from another file, with that file as its URL.
    EXPECT_EQ(star.linkageKind, 1);
    EXPECT_EQ(star.linkageIdentifier, "Star");
    EXPECT_EQ(star.linkageClassName, "shapes.Star");
    const kvx::XFLObject& imported = *exporter.Items()->objects[3];
    EXPECT_EQ(imported.linkageKind, 2);
    EXPECT_EQ(imported.linkageUrl, "shared.swf");
}

// An item writer that fails: its XML cannot be written, or it throws.
class FailingItem : public kvx::XFLObject {
public:
    explicit FailingItem(bool throws) : throws_(throws) {}
    void Build(zelObj& object, kvx::XflContext&) override
    {
        // Object and name are set before the failure, so the item is already identified when
        // either error comes up.
        modelObject = &object;
        name = "broken";
        if (throws_) throw std::runtime_error("item writer broke");
        // A name with spaces is not allowed for an XML element, so turning this element into text
        // fails without an exception from Build.
        SetXmlFrom(kvx::XmlElement("not a name"));
    }

private:
    bool throws_;
};

class ExportWithFailingItems : public kvx::XFLExport {
public:
    ExportWithFailingItems(const kvx::ExportContext& context, bool throws) : XFLExport(context), throws_(throws) {}

protected:
    // Replaces the choice by type, so each component gets the failing writer and the rest of the
    // export runs as usual.
    std::unique_ptr<kvx::XFLObject> CreateItem(zelObj&) override { return std::make_unique<FailingItem>(throws_); }

private:
    bool throws_;
};

TEST(XflExport, AnItemThatCannotBeWrittenFailsTheExportBeforeAnyFile)
{
    // Both ways to fail, an error kept by the item and an exception, must end alike: false, the
    // reason as the last problem, and an untouched folder.
    for (const bool throws : {false, true}) {
        test::ScratchDir dir;
        Model model;
        model.Add<zelShape>(1);
        kvx::ExportContext context;
        std::vector<int> stages;
        context.progress = [&](int stage, int) { stages.push_back(stage); };
        ExportWithFailingItems exporter(context, throws);
        EXPECT_FALSE(exporter.ExportModel(nullptr, model.Library(), model.root, "", (dir / "m.xfl").string()));
        ASSERT_FALSE(exporter.Problems().empty());
        EXPECT_NE(exporter.Problems().back().find(throws ? "item writer broke" : "not a name"), std::string::npos)
            << exporter.Problems().back();
        EXPECT_TRUE(fs::is_empty(dir.path())) << "nothing written";
        // A failed export still has to send the closing stage, or a display opened at stage 0
        // would stay on screen.
        EXPECT_EQ(stages.back(), 2) << "the progress display is closed";
    }
}

// Media the document cannot hold are warnings, as in the FLA export: the
// item stays without its data file and the rest of the document is written.
TEST(XflExport, AnImageThatDoesNotDecode_IsAWarningAndTheDocumentIsWritten)
{
    test::ScratchDir dir;
    Model model;
    // The bytes are declared as PNG but lack its signature, so decoding fails. The id 4 is what
    // the warning is expected to name.
    model.Add<zelImage>(4).SetImageData({1, 2, 3}, ImageFormatPng);
    kvx::ExportContext context;
    kvx::XFLExport exporter(context);
    ASSERT_TRUE(exporter.ExportModel(nullptr, model.Library(), model.root, "", (dir / "m.xfl").string()))
        << exporter.Problems().front();
    // Exactly one problem, although the export returned true: callers cannot take a non-empty list
    // of problems as failure.
    ASSERT_EQ(exporter.Problems().size(), 1u);
    EXPECT_NE(exporter.Problems()[0].find("image 4"), std::string::npos) << exporter.Problems()[0];
    EXPECT_EQ(test::XmlXPath(test::ReadText(dir / "m/DOMDocument.xml"), "count(//*[local-name()='DOMBitmapItem'])"), "1");
    EXPECT_TRUE(fs::is_empty(dir / "m/bin"));
}

TEST(XflExport, CancelAfterTheImportWritesNothing)
{
    test::ScratchDir dir;
    Model model;
    model.Add<zelShape>(1);
    kvx::ExportContext context;
    context.progress = [&](int stage, int value) {
        // The flag is set from inside the progress call, at the first report of stage 1. The
        // export must therefore look at it again after reporting, not just once at the start.
        if (stage == 1 && value == 40) context.cancel = true;
    };
    kvx::XFLExport exporter(context);
    EXPECT_FALSE(exporter.ExportModel(nullptr, model.Library(), model.root, "", (dir / "m.xfl").string()));
    // The cancellation is the only problem listed, and the folder is still empty because no file
    // is written this early.
    EXPECT_EQ(exporter.Problems(), std::vector<std::string>{"the export was cancelled"});
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

std::string ActionScriptVersionOf(const fs::path& folder)
{
    return test::XmlXPath(test::ReadText(folder / "PublishSettings.xml"), "string(//ActionScriptVersion)");
}

TEST(XflExport, LibrarySpritesDefiningClassesMakeItActionScript2)
{
    test::ScratchDir dir;
    Model model;
    zelSprite& sprite = model.Add<zelSprite>(1);
    // The main timeline stays without scripts, so version 2 can only come from the class defined
    // in the library sprite's initial actions.
    sprite.Timeline().initClipActions = std::make_unique<zelAction>();
    sprite.Timeline().initClipActions->as2ClassFlag = 1;
    sprite.Timeline().initClipActions->as2ClassName = "pkg.Widget";
    kvx::ExportContext context;
    kvx::XFLExport exporter(context);
    ASSERT_TRUE(exporter.ExportModel(nullptr, model.Library(), model.root, "", (dir / "m.xfl").string()));
    EXPECT_EQ(ActionScriptVersionOf(dir / "m"), "2");
}

TEST(XflExport, ActionScript3MovieGetsItsClassFilesProjectAndDocumentClass)
{
    test::ScratchDir dir;
    CMySWFParse movie;
    const test::kit::Movie bytes = test::kit::As3Class();
    ASSERT_TRUE(movie.ParseBytes(bytes, false)) << movie.GetLoadError();
    kvx::ExportContext context;
    kvx::XFLExport exporter(context);
    ASSERT_TRUE(exporter.Export(movie, (dir / "m.xfl").string())) << exporter.Problems().front();
    EXPECT_EQ(ActionScriptVersionOf(dir / "m"), "3");
    // The document class is written with its full package name, which also decides the folder of
    // its source file: com.example.Main becomes com/example/Main.as.
    EXPECT_EQ(test::XmlXPath(test::ReadText(dir / "m/PublishSettings.xml"), "string(//DocumentClass)"),
              "com.example.Main");
    // Class files and project file go beside the folder m, not into it. The project refers to the
    // document as m.fla although the export writes m.xfl.
    EXPECT_TRUE(fs::is_regular_file(dir / "com/example/Main.as"));
    const std::string project = test::ReadText(dir / ".flashProjectProperties");
    EXPECT_NE(project.find("Main.as"), std::string::npos);
    EXPECT_NE(project.find("m.fla"), std::string::npos);
}

// ffmpeg's pictures, each defined under id 0 and shown by one shape that
// fills with bitmap 0: each picture is a bitmap item, and each symbol of the
// shape fills with the picture its frame shows.
TEST(XflExport, PicturesUnderIdZeroAreKeptEachWithTheShapeShowingIt)
{
    test::ScratchDir dir;
    CMySWFParse movie;
    ASSERT_TRUE(movie.ParseBytes(test::kit::PicturesUnderIdZero(), false)) << movie.GetLoadError();
    kvx::ExportContext context;
    kvx::XFLExport exporter(context);
    ASSERT_TRUE(exporter.Export(movie, (dir / "m.xfl").string())) << exporter.Problems().front();
    EXPECT_EQ(test::XflQuery(test::ReadText(dir / "m/DOMDocument.xml"), "count(//DOMBitmapItem)"), "3");
    std::vector<std::string> pictures;
    for (const fs::path& file : test::FilesBelow(dir / "m/LIBRARY")) {
        if (file.extension() != ".xml") continue;
        const std::string symbol = test::ReadText(dir / "m/LIBRARY" / file);
        // The query returns text, so the count is compared with "0". Symbols that hold no shape
        // are skipped, and a picture is noted only for those that do.
        if (test::XflQuery(symbol, "count(//DOMShape)") == "0") continue;
        // A bitmap fill whose picture was not found could turn into a plain colour; none may.
        EXPECT_EQ(test::XflQuery(symbol, "count(//SolidColor)"), "0") << file;
        pictures.push_back(test::XflQuery(symbol, "//BitmapFill/@bitmapPath"));
    }
    // Sorting puts equal paths next to each other and an empty one first. Checking the first entry
    // and the two neighbouring pairs is then enough to show three different, non-empty paths.
    std::sort(pictures.begin(), pictures.end());
    ASSERT_EQ(pictures.size(), 3u);
    EXPECT_FALSE(pictures[0].empty());
    EXPECT_NE(pictures[0], pictures[1]);
    EXPECT_NE(pictures[1], pictures[2]);
}

} // namespace

} // namespace kvx
