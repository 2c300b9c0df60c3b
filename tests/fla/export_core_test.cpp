#include "compound_readers.h"

#include "exportkit/export_context.h"
#include "fla/export_core.h"
#include "model/action/zel_action.h"
#include "model/image/image.h"
#include "model/library/library.h"
#include "model/object/data_keeper.h"
#include "model/shape/shape.h"
#include "model/text/font.h"
#include "model/text/text.h"
#include "model/timeline/sprite.h"
#include "support/fixtures.h"
#include "support/movie_kit/movie_kit.h"
#include "swf/parse/swf_parse.h"
#include "util/progress_subjects.h"
#include "fla_test_bytes.h"
#include "support/swf_fixture_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <new>

namespace kvx {

namespace {

namespace fs = std::filesystem;
using test::ByteVector;
using test::fla::Utf16;
using test::fla::Holds;
using Report = std::pair<int, int>;

// A property of the document as the Contents holds it at version 7 on.
ByteVector Property(std::string_view name, std::string_view value)
{
    // A string is the mark FF FE FF, a one-byte length in characters, then the UTF-16 text.
    // "Vector::ActionScriptVersion" has 27 characters, so its length byte is 0x1B although 54
    // bytes follow. The single byte limits this helper to short names and values.
    ByteVector bytes = {0xFF, 0xFE, 0xFF, uint8_t(name.size())};
    const ByteVector n = Utf16(name), v = Utf16(value);
    bytes.insert(bytes.end(), n.begin(), n.end());
    // The value comes straight after the name, so a match proves that this property has this
    // value, not merely that both texts occur somewhere.
    bytes.insert(bytes.end(), {0xFF, 0xFE, 0xFF, uint8_t(value.size())});
    bytes.insert(bytes.end(), v.begin(), v.end());
    return bytes;
}

// Puts the component into whatever library the data keeper holds at that moment, so it must run
// after the importer's SetLibrary. The library takes ownership; the returned pointer only
// observes. Leaving the name out sets it to empty, whatever the constructor put there.
template <typename T>
T* Add(std::unique_ptr<T> component, uint16_t id, std::string name = {})
{
    component->characterId = id;
    component->name = std::move(name);
    return static_cast<T*>(zelDataKeeper::Instance().Library().AddComponent(std::move(component), true));
}

// The context is shared by every core a test makes, so a flag set for one export stays set for the
// next until the test clears it.
class FlaDriver : public ::testing::Test {
protected:
    // When parsing fails here, gtest does not run the test body, so tests can rely on a parsed
    // movie. Tests that need classes call Load again with another one.
    void SetUp() override { Load(test::kit::OneRectangle()); }

    void Load(const test::kit::Movie& bytes) { ASSERT_TRUE(movie.ParseBytes(bytes, false)); }

    // The driver with an importer that builds the library with `build`.
    std::unique_ptr<CFLAExportCore> Driver(std::function<void(kvx::ImportedMovie&)> build)
    {
        auto core = std::make_unique<CFLAExportCore>(context);
        // `build` is captured by value because the importer outlives this call. The cancel
        // callback goes unused, so a cancelled export still gets a complete library and the core
        // itself has to notice the flag.
        core->importer = [build](const CSWFParse&, const kvx::SwfImportOptions&, const kvx::ImportCancelled&,
                                 std::unique_ptr<zelLibrary> library) {
            // Must come before `build`, since Add looks the library up through the data keeper.
            zelDataKeeper::Instance().SetLibrary(std::move(library));
            kvx::ImportedMovie imported;
            imported.library = &zelDataKeeper::Instance().Library();
            imported.root = std::make_unique<zelSprite>();
            imported.complete = true;
            const auto subject = CSubjectManager::GetInstance().Find(kImportSwfSubject);
            // These notifications reach the export as its import progress: 40, 60 and 80 are
            // reported as 0, 20 and 40 of stage 1. The components are added just before the second
            // one, so a callback at stage 1, value 0 finds an empty library.
            for (const int value : {40, 60, 80}) {
                if (value == 60) build(imported);
                if (subject) subject->Notify(value);
            }
            return imported;
        };
        context.progress = [this](int stage, int value) {
            // The report is recorded before the callback runs, so a report that triggers a cancel
            // is itself in the list. onReport is looked up at each call, which lets a test set it
            // after making the driver.
            reports.emplace_back(stage, value);
            if (onReport) onReport(stage, value);
        };
        return core;
    }

    // The "out" folder is not created here; tests that expect a document create it before
    // exporting.
    fs::path Document() const { return dir / "out" / "movie.fla"; }

    ByteVector ContentsOf(const fs::path& file)
    {
        // A failed read is a non-fatal failure and yields no bytes, so the checks that follow fail
        // too instead of ending the test here.
        const test::fla::ReadBack back = test::fla::ReadWithGsf(file);
        EXPECT_TRUE(back.ok) << back.error;
        return back.ok ? back.streams.at("Contents") : ByteVector{};
    }

    test::ScratchDir dir;
    CSWFParse movie;
    kvx::ExportContext context;
    std::vector<Report> reports;
    std::function<void(int, int)> onReport;
};

TEST_F(FlaDriver, ComponentsBecomeNumberedStreamsInLibraryOrder)
{
    if (const std::string missing = test::fla::GsfMissing(); !missing.empty()) GTEST_SKIP() << missing;
    std::vector<zelObj*> made;
    // The ids 40, 7 and 99 are out of order and have gaps, so the 1, 2, 3 expected below can come
    // only from the position in the library.
    auto core = Driver([&](kvx::ImportedMovie&) {
        made = {Add(std::make_unique<zelShape>(), 40), Add(std::make_unique<zelImage>(), 7),
                Add(std::make_unique<zelSprite>(), 99)};
    });
    std::vector<uint16_t> idsAfterFirstPass;
    onReport = [&](int stage, int value) {
        // Value 50 of stage 1 marks the end of the first pass: the components have their new ids,
        // and none has been reported as written yet.
        if (stage == 1 && value == 50)
            for (const zelObj* component : made) idsAfterFirstPass.push_back(component->characterId);
    };
    fs::create_directories(Document().parent_path());
    ASSERT_TRUE(core->ExportFla(movie, Document().string())) << core->Error();
    EXPECT_EQ(core->Result(), kvx::FlaExportResult::Exported);
    EXPECT_EQ(idsAfterFirstPass, (std::vector<uint16_t>{1, 2, 3}));
    EXPECT_EQ(core->OutputFolder(), Document().parent_path().string());
    EXPECT_EQ(core->DocumentTitle(), "movie");

    const test::fla::ReadBack back = test::fla::ReadWithGsf(Document());
    ASSERT_TRUE(back.ok) << back.error;
    std::vector<std::string> names;
    // The map is sorted by name, so this order says nothing about the order of writing. The image
    // gets "Media 1" from a count of its own, which is why the sprite, third in the library, is
    // "Symbol 2".
    for (const auto& [name, bytes] : back.streams) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"Contents", "Media 1", "Page 1", "Symbol 1", "Symbol 2"}));
    const ByteVector& contents = back.streams.at("Contents");
    EXPECT_EQ(ByteVector(contents.begin(), contents.begin() + 2), (ByteVector{0x47, 0x01}));
    EXPECT_TRUE(Holds(contents, Property("Vector::ActionScriptVersion", "1")));
    EXPECT_TRUE(Holds(contents, Property("Vector::External Player", "Flash Player 10")));
    // The second reader is optional. When it is there, names and bytes must both match what gsf
    // gave.
    if (test::fla::CfbMissing().empty()) {
        const test::fla::ReadBack cfb = test::fla::ReadWithCfb(Document());
        ASSERT_TRUE(cfb.ok) << cfb.error;
        EXPECT_EQ(cfb.streams, back.streams);
    }
}

TEST_F(FlaDriver, ProgressFollowsImportPreparationAndEachComponent)
{
    auto core = Driver([](kvx::ImportedMovie&) {
        for (uint16_t id = 1; id <= 4; ++id) Add(std::make_unique<zelShape>(), id);
    });
    fs::create_directories(Document().parent_path());
    ASSERT_TRUE(core->ExportFla(movie, Document().string())) << core->Error();
    // Stage 1 runs from 0 to 40 for the import and to 50 for the preparation; 40 appears twice
    // because one ends and the other starts there. The components share the remaining 50, rounded
    // down: with four, 50 + 50 * 1 / 4 = 62, then 75, 87 and 100.
    EXPECT_EQ(reports, (std::vector<Report>{{0, 100}, {1, 0}, {1, 20}, {1, 40}, {1, 40}, {1, 45}, {1, 50}, {1, 62},
                                            {1, 75}, {1, 87}, {1, 100}, {2, 0}}));
}

TEST_F(FlaDriver, OutputPathNeedsAnExtension)
{
    struct Case {
        std::string path;
        bool ok;
    };
    // A name that is only ".fla" counts as having no extension, because std::filesystem takes a
    // leading dot as part of the stem.
    const Case cases[] = {{(dir / "t" / "movie").string(), false}, {(dir / "t" / ".fla").string(), false}};
    for (const Case& c : cases) {
        auto core = Driver([](kvx::ImportedMovie&) {});
        reports.clear();
        EXPECT_FALSE(core->ExportFla(movie, c.path)) << c.path;
        EXPECT_FALSE(core->Error().empty());
        EXPECT_TRUE(reports.empty()) << c.path;
    }
    // The path is refused before any work starts: no progress is reported and not even the parent
    // folder is created.
    EXPECT_FALSE(fs::exists(dir / "t"));
}

TEST_F(FlaDriver, FirstPassWidensTextsAndNamesFontFolders)
{
    zelText* wide = nullptr;
    zelText* narrow = nullptr;
    auto core = Driver([&](kvx::ImportedMovie&) {
        wide = Add(std::make_unique<zelText>(), 1);
        // A static text 1,000 wide, whose right edge moves from 1,100 to 1,200 in the first pass.
        // The dynamic one, 9 wide, keeps its edge.
        wide->bounds.Set(100, 0, 1100, 50);
        narrow = Add(std::make_unique<zelText>(), 2);
        narrow->bounds.Set(0, 0, 9, 50);
        narrow->kind = zelText::kDynamic;
        auto styled = std::make_unique<zelFont>("Styled", true, true);
        const auto& font = test::kit::StaticTextWithFont();
        CSWFParse parsed;
        ASSERT_TRUE(parsed.ParseBytes(font, false));
        // Tag 48 is DefineFont2. Its record is copied out of another movie to give this font real
        // glyphs, and the copy is needed because `parsed` ends with this lambda.
        for (const CSWFTag* record : parsed.GetRoot()->Children())
            if (record->tagCode == 48) styled->SetTagBytes(std::vector<uint8_t>(parsed.GetRecordBytes(*record).begin(), parsed.GetRecordBytes(*record).end()));
        ASSERT_TRUE(styled->ConvertFontTag(true, false));
        // Set after the conversion, so these values stand whatever the tag carried. The folder
        // name is built from them: "Styled" with "_Bold" and "_Italic" added.
        styled->faceName = "Styled";
        styled->bold = styled->italic = 1;
        Add(std::move(styled), 3);
        Add(std::make_unique<zelFont>("Glyphless", false, false), 4);
        auto linked = std::make_unique<zelFont>("LinkedFace", false, false);
        // This font has no glyphs either, but being exported under a linkage name it still appears
        // in the contents, unlike "Glyphless" and "PlainFace".
        linked->exportState = ExportLinked;
        linked->linkageName = "linkedFont";
        Add(std::move(linked), 5);
        Add(std::make_unique<zelFont>("PlainFace", false, false), 6);
    });
    std::vector<int32_t> rights;
    onReport = [&](int stage, int value) {
        if (stage == 1 && value == 50) rights = {wide->bounds.right, narrow->bounds.right};
    };
    fs::create_directories(Document().parent_path());
    ASSERT_TRUE(core->ExportFla(movie, Document().string())) << core->Error();
    // Checked before the skip below, so the widening is tested even where gsf is not installed.
    EXPECT_EQ(rights, (std::vector<int32_t>{1200, 9}));
    if (const std::string missing = test::fla::GsfMissing(); !missing.empty()) GTEST_SKIP() << missing;
    const test::fla::ReadBack back = test::fla::ReadWithGsf(Document());
    ASSERT_TRUE(back.ok) << back.error;
    // The static text is a symbol; the dynamic one is not.
    EXPECT_TRUE(back.streams.contains("Symbol 1"));
    EXPECT_FALSE(back.streams.contains("Symbol 2"));
    const ByteVector& contents = back.streams.at("Contents");
    EXPECT_TRUE(Holds(contents, Utf16("Styled_Bold_Italic")));
    EXPECT_FALSE(Holds(contents, Utf16("Glyphless")));
    EXPECT_TRUE(Holds(contents, Utf16("LinkedFace")));
    EXPECT_FALSE(Holds(contents, Utf16("PlainFace")));

    // The same core exports again over the first document. The importer runs anew and fills a new
    // library, so only the option differs between the two files.
    core->options.createLibraryFolders = false;
    ASSERT_TRUE(core->ExportFla(movie, Document().string())) << core->Error();
    EXPECT_FALSE(Holds(ContentsOf(Document()), Utf16("Styled_Bold_Italic")));
}

TEST_F(FlaDriver, ActionScriptVersionFollowsTheMovieAndItsClasses)
{
    if (const std::string missing = test::fla::GsfMissing(); !missing.empty()) GTEST_SKIP() << missing;
    fs::create_directories(Document().parent_path());
    auto as2 = Driver([](kvx::ImportedMovie&) {
        auto sprite = std::make_unique<zelSprite>();
        sprite->Timeline().initClipActions = std::make_unique<zelAction>();
        // The flag and class name mark the sprite as the holder of an ActionScript 2 class, which
        // raises the document's version from the 1 seen for plain shapes to 2. The dots in the
        // name become folders: "pkg.Widget" is written to pkg/Widget.as.
        sprite->Timeline().initClipActions->as2ClassFlag = 1;
        sprite->Timeline().initClipActions->as2ClassName = "pkg.Widget";
        sprite->Timeline().initClipActions->scriptText = "#initclip 1\nclass pkg.Widget {}\n#endinitclip";
        Add(std::move(sprite), 1);
    });
    ASSERT_TRUE(as2->ExportFla(movie, Document().string())) << as2->Error();
    const ByteVector contents = ContentsOf(Document());
    EXPECT_TRUE(Holds(contents, Property("Vector::ActionScriptVersion", "2")));
    // The class sprite becomes its class file, not a symbol.
    EXPECT_TRUE(fs::exists(Document().parent_path() / "pkg" / "Widget.as"));
    EXPECT_TRUE(as2->ProjectWritten());

    Load(test::kit::As3Class());
    // Version 3 comes from the loaded movie, while the document class is what the importer
    // reports.
    auto as3 = Driver([](kvx::ImportedMovie& imported) { imported.documentClass = "com.example.Main"; });
    ASSERT_TRUE(as3->ExportFla(movie, Document().string())) << as3->Error();
    const ByteVector three = ContentsOf(Document());
    EXPECT_TRUE(Holds(three, Property("Vector::ActionScriptVersion", "3")));
    EXPECT_TRUE(Holds(three, Property("Vector::DocumentClass", "com.example.Main")));
    EXPECT_TRUE(fs::exists(Document().parent_path() / "com" / "example" / "Main.as"));
}

TEST_F(FlaDriver, CancelAndStopLeaveNoDocument)
{
    // A movie with a class is needed here: without one, no "com" folder could appear and the
    // checks for its absence would prove nothing.
    Load(test::kit::As3Class());
    fs::create_directories(Document().parent_path());
    bool imported = false;
    auto early = Driver([&](kvx::ImportedMovie&) {
        Add(std::make_unique<zelShape>(), 1);
        imported = true;
    });
    // Cancels at the very first report. The import still runs to its end, and the export stops
    // before the preparation's next step at 45, so the last report is 40.
    onReport = [&](int stage, int) {
        if (stage == 0) context.cancel = true;
    };
    EXPECT_FALSE(early->ExportFla(movie, Document().string()));
    EXPECT_EQ(early->Result(), kvx::FlaExportResult::Cancelled);
    EXPECT_TRUE(imported);
    EXPECT_FALSE(fs::exists(Document()));
    EXPECT_FALSE(fs::exists(Document().parent_path() / "com"));
    EXPECT_EQ(reports.back(), Report(1, 40));

    // Cancelled in the second pass: no class file is left either.
    context.cancel = false;
    // Cleared so that the last report checked below belongs to this export and not to the one
    // before.
    reports.clear();
    auto late = Driver([](kvx::ImportedMovie&) {
        for (uint16_t id = 1; id <= 3; ++id) Add(std::make_unique<zelShape>(), id);
    });
    // With three shapes the first report above 50 is 50 + 50 / 3 = 66, so the cancel lands after
    // one component and the export must stop before the second.
    onReport = [&](int stage, int value) {
        if (stage == 1 && value > 50) context.cancel = true;
    };
    EXPECT_FALSE(late->ExportFla(movie, Document().string()));
    EXPECT_EQ(late->Result(), kvx::FlaExportResult::Cancelled);
    EXPECT_FALSE(fs::exists(Document()));
    EXPECT_FALSE(fs::exists(Document().parent_path() / "com"));
    EXPECT_EQ(reports.back(), Report(1, 66));

    // A batch's stop in the second pass: stopped, not exported, no document.
    context.cancel = false;
    auto stopped = Driver([](kvx::ImportedMovie&) {
        for (uint16_t id = 1; id <= 3; ++id) Add(std::make_unique<zelShape>(), id);
    });
    // The same moment as the late cancel, but with the other flag, which must give Stopped and not
    // Cancelled.
    onReport = [&](int stage, int value) {
        if (stage == 1 && value > 50) context.stop = true;
    };
    EXPECT_FALSE(stopped->ExportFla(movie, Document().string()));
    EXPECT_EQ(stopped->Result(), kvx::FlaExportResult::Stopped);
    EXPECT_FALSE(fs::exists(Document()));
    EXPECT_FALSE(fs::exists(Document().parent_path() / "com"));
}

TEST_F(FlaDriver, UnwritableFolderIsAFailureWithAReason)
{
    auto core = Driver([](kvx::ImportedMovie&) { Add(std::make_unique<zelShape>(), 1); });
    // On Linux no folder can be created under /proc, not even by root, so saving fails whatever
    // rights the tests run with.
    EXPECT_FALSE(core->ExportFla(movie, "/proc/korvex-no-such-folder/movie.fla"));
    EXPECT_EQ(core->Result(), kvx::FlaExportResult::Failed);
    EXPECT_NE(core->Error().find("cannot save"), std::string::npos) << core->Error();
}

// Memory that runs out in the middle of the export stops it with the text
// every other action that runs out of memory shows, and no document.
TEST_F(FlaDriver, RunningOutOfMemoryIsAFailureWithTheUsualText)
{
    // Thrown inside the importer, partway through its progress. The exception must not leave
    // ExportFla: it has to come back as a false return with a result and a text.
    auto core = Driver([](kvx::ImportedMovie&) { throw std::bad_alloc(); });
    EXPECT_FALSE(core->ExportFla(movie, Document().string()));
    EXPECT_EQ(core->Result(), kvx::FlaExportResult::Failed);
    EXPECT_EQ(core->Error(), "out of memory: the action was stopped");
    EXPECT_FALSE(fs::exists(Document()));
}

} // namespace

} // namespace kvx
