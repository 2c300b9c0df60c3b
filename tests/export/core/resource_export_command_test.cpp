/*
 * Runs the whole resource export command against fakes and checks the order of its outward
 * effects. The directory monitor, the host and the dialogs all write to one shared Log, so a
 * single comparison covers the sequence from silencing the explorer to opening the folder. The
 * fixture opens a movie, each test checks categories in the tree, and Run starts the command. The
 * last test stands apart and checks how script options are read from the profile.
 */
#include "appcore/change_notify.h"
#include "appcore/profile_store.h"
#include "browser/core/authoring_writers.h"
#include "browser/core/current_movie.h"
#include "browser/core/export_report.h"
#include "browser/core/tree_fixtures.h"
#include "export/core/resource_export_command.h"
#include "util/overwrite_prompt.h"
#include "util/utf.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

namespace fs = std::filesystem;


// What happened, in order, across the monitor, the host and the windows.
using Log = std::vector<std::string>;

// Registers itself as the monitor for the whole program and takes itself out on destruction, since
// the registration is a plain pointer that would otherwise dangle.
struct LoggingMonitor : kvx::DirectoryChangeNotify {
    explicit LoggingMonitor(Log& log) : log(log) { kvx::SetTreeChangeMonitor(this); }
    ~LoggingMonitor() override { kvx::SetTreeChangeMonitor(nullptr); }
    void EnableNotify(bool on) override { log.push_back(on ? "notify on" : "notify off"); }
    Log& log;
};

struct LoggingHost : test::RecordingHost {
    explicit LoggingHost(Log& log) : log(log) {}
    void ReportExportProgress(int stage, int value) override
    {
        log.push_back("progress " + std::to_string(stage) + " " + std::to_string(value));
    }
    Log& log;
};

struct FakeUi : kvx::ResourceExportUi {
    explicit FakeUi(Log& log) : log(log) {}
    // The choices are handed over only when the dialog is accepted; after a cancel, out stays as
    // the command passed it.
    bool RunDialog(kvx::ResourceExportChoices& out) override
    {
        log.push_back("dialog");
        if (ok) out = choices;
        return ok;
    }
    // The return value answers the offer to open the folder, and OpenFolder is logged separately
    // to show whether the command acted on it.
    bool ShowClosingMessage(const std::u16string& caption_, const std::u16string& text_,
                            const std::u16string& label_) override
    {
        log.push_back("closing");
        caption = WideToNativeUtf8(caption_);
        text = WideToNativeUtf8(text_);
        label = WideToNativeUtf8(label_);
        return open;
    }
    void OpenFolder(const std::string& folder) override { log.push_back("open " + folder); }

    Log& log;
    bool ok = true;
    bool open = true;
    kvx::ResourceExportChoices choices;
    std::string caption, text, label;
};

struct ResourceExportCommandTest : ::testing::Test {
    ResourceExportCommandTest()
    {
        EXPECT_TRUE(tree.OpenFile(test::WriteMovie(scratch, "movie.swf", test::ResourceMovie()), false));
        // The blank at the end is deliberate: the tests expect files under the path without it, so
        // the command has to trim what the dialog returns.
        ui.choices.basePath = (scratch / "out" / "movie").string() + " ";
    }
    // The body runs before the members are destroyed, so the current movie is released while the
    // tree still exists.
    ~ResourceExportCommandTest() override { DeleteSwfParser(); }
    void Check(TreeCategory category) { tree.SetCheckState(tree.GetCategoryItem(category), kvx::kChecked); }
    bool Run()
    {
        // The null is the place of the overwrite prompt, which the cancel test below fills.
        kvx::ResourceExportServices services{host, writers, ui, nullptr, {}};
        return kvx::RunResourceExport(tree, services, &report);
    }

    // Declared first because the monitor, the host and the ui keep references to it; the tree
    // likewise has to follow the host it is built with.
    Log log;
    LoggingMonitor monitor{log};
    test::ScratchDir scratch;
    LoggingHost host{log};
    kvx::CResourceTree tree{host};
    kvx::AuthoringWriters writers;
    FakeUi ui{log};
    kvx::CheckedExportReport report;
};

TEST_F(ResourceExportCommandTest, CancelledDialog_ExportsNothing_AndTheExplorerHearsAgain)
{
    Check(TreeCategory::Image);
    ui.ok = false;
    EXPECT_FALSE(Run());
    // The notification is switched on again although nothing was exported; without that the
    // explorer would stay deaf after a cancel.
    EXPECT_EQ(log, (Log{"notify off", "dialog", "notify on"}));
    EXPECT_FALSE(fs::exists(scratch / "out"));
}

// The explorer hears nothing from the dialog until the closing message; the
// progress runs to the number of checked resources + 1; afterwards every
// writer overwrites again without asking.
TEST_F(ResourceExportCommandTest, Export_QuietExplorer_ProgressAndRunState_ThenOffersTheFolder)
{
    Check(TreeCategory::Image);
    Check(TreeCategory::Sound);
    ui.choices.formats[size_t(TreeCategory::Image)] = 1;  // SWF
    ASSERT_TRUE(Run());
    const std::string base = (scratch / "out" / "movie").string();
    // With three resources checked, stage 0 announces 3 + 1 = 4, stage 1 counts 0, 1, 2 and stage
    // 2 ends the run. Notification returns before the closing message, so the explorer is up to
    // date while that window is open.
    EXPECT_EQ(log, (Log{"notify off", "dialog", "progress 0 4", "progress 1 0", "progress 1 1", "progress 1 2",
                        "progress 2 0", "notify on", "closing", "open " + base}));
    EXPECT_TRUE(fs::exists(fs::path(base) / "Image" / "image 3.swf"));
    EXPECT_TRUE(fs::exists(fs::path(base) / "Sound" / "sound 6.wav"));
    // The formats chosen in the dialog are carried over to the tree.
    EXPECT_EQ(tree.exportFormats[size_t(TreeCategory::Image)], 1);
    EXPECT_EQ(ui.caption, "Export Resources");
    EXPECT_EQ(ui.label, "Open the folder");
    EXPECT_EQ(ui.text, "All selected resources have been exported successfully: 3 files written.\nWould you like to "
                       "open the folder now?");

    // A prompt that would answer Skip is installed after the run. The confirmation still comes
    // back true and the prompt is never asked, so the export has left no asking mode behind.
    FixedOverwritePolicy prompt(OverwriteChoice::Skip);
    SetOverwritePrompt(&prompt);
    EXPECT_TRUE(ConfirmOverwriteFile((fs::path(base) / "Sound" / "sound 6.wav").string()));
    // The prompt is a local object, so its pointer must be withdrawn before the test ends.
    SetOverwritePrompt(nullptr);
    EXPECT_EQ(prompt.TimesAsked(), 0);
}

TEST_F(ResourceExportCommandTest, ClosingMessage_CountsAndNamesWhatWasNotWritten)
{
    Check(TreeCategory::Shape);  // SVG: not available in this version
    Check(TreeCategory::Image);
    ui.open = false;
    ASSERT_TRUE(Run());
    EXPECT_EQ(ui.text,
              "Not every selected resource has been exported: 2 written, 0 kept, 0 failed, 2 not available in this "
              "version.\nshape 1: not available yet\nshape 2: not available yet\nWould you like to open the folder now?");
    // The declined offer leaves the closing message as the last entry, with no folder opened after
    // it.
    EXPECT_EQ(log.back(), "closing");
}

TEST_F(ResourceExportCommandTest, CancelInTheOverwritePrompt_IsSaidSo)
{
    Check(TreeCategory::Image);
    // This is the file an image export with default formats would write, so its presence brings up
    // the prompt.
    const fs::path existing = scratch / "out" / "movie" / "Image" / "image 3.png";
    fs::create_directories(existing.parent_path());
    test::WriteFile(existing, {1});
    FixedOverwritePolicy prompt(OverwriteChoice::Cancel);
    // Built by hand instead of through Run, which passes no prompt.
    kvx::ResourceExportServices services{host, writers, ui, &prompt, {}};
    // A cancel in the prompt still returns true, because the command ran and has a report to show;
    // only a cancelled dialog returns false.
    ASSERT_TRUE(kvx::RunResourceExport(tree, services, &report));
    EXPECT_TRUE(report.cancelled);
    // The file that raised the prompt counts as kept, and the movie's second image appears in none
    // of the counts because the run stopped before it.
    EXPECT_EQ(ui.text, "The export was cancelled: 0 written, 1 kept, 0 failed.\nWould you like to open the folder now?");
}

TEST(ScriptTextOptions, ComeFromTheActionOptions)
{
    kvx::ProfileStore profile;
    // Each call reads the profile afresh, so the same lambda gives the defaults first and the
    // stored values later.
    const auto load = [&profile] {
        kvx::ActionOptions action;
        action.Load(profile);
        return kvx::ScriptTextOptionsFrom(action);
    };
    const kvx::ScriptTextOptions defaults = load();
    EXPECT_TRUE(defaults.insertComments);
    EXPECT_EQ(defaults.indentWidth, 4);
    profile.SetInt("Options\\Action", "Insert Comment", 0);
    profile.SetInt("Options\\Action", "Braces", 1);
    profile.SetInt("Options\\Action", "Indent Size", 99);
    const kvx::ScriptTextOptions set = load();
    EXPECT_FALSE(set.insertComments);
    EXPECT_EQ(set.braceOnSameLine, 1);
    // The stored 99 is limited to 16.
    EXPECT_EQ(set.indentWidth, 16);
}

} // namespace

} // namespace kvx
