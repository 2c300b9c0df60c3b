/*
 * Exercises the two dialogs that export the open movie, one to FLA, XFL or Flex and one to HTML5.
 * The fixture opens a copied movie in a resource tree, and each dialog takes its defaults and its
 * input from that tree. Handlers installed before ShowModal fill in the controls and press the
 * buttons, with a nested handler for any dialog that opens on top. Afterwards the tests check the
 * files written, the message boxes recorded and the folder history. That history lives in the
 * application profile, so it outlasts a single dialog.
 */
#include "appcore/app_profile.h"
#include "appcore/history_combo_entries.h"
#include "appui/message_box.h"
#include "browser/core/current_movie.h"
#include "browser/core/resource_tree.h"
#include "browser/core/tree_fixtures.h"
#include "controls/history_combo_box.h"
#include "export/core/fla_export_settings.h"
#include "export/pane/export_configuration_dialog.h"
#include "export/pane/html5_single_export.h"
#include "export/pane/single_movie_export.h"
#include "fla/compound_readers.h"
#include "modal_helpers.h"
#include "support/fixtures.h"
#include "support/run_command.h"
#include "support/swf_fixture_builder.h"
#include "web/flex/flex_movies.h"

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/stdpaths.h>

namespace kvx {

namespace {

namespace fs = std::filesystem;

struct MovieExportDialogTest : ::testing::Test {
    MovieExportDialogTest()
    {
        // Each message box is recorded and answered with Yes, so a question about replacing files
        // lets the export go on without a user.
        kvx::SetMessageBoxPresenter([this](wxWindow*, const wxString& text, const wxString&, long) {
            messages.push_back(text);
            return wxID_YES;
        });
        fs::copy_file(test::FixturesDir() / "swf" / "swfobject__expressInstall.swf", movie);
        EXPECT_TRUE(tree.OpenFile(movie.string(), false));
        // The settings are shared beyond this fixture, so the value is set for each test.
        kvx::GetFlaExportSettings().useSubDir = 1;
    }
    ~MovieExportDialogTest() override
    {
        // The presenter captures this fixture, so it must be removed before the fixture is gone.
        // The members, the tree among them, are destroyed only after this body has run.
        kvx::SetMessageBoxPresenter(nullptr);
        DeleteSwfParser();
    }

    // The order of these members matters: movie is a path inside scratch, and tree is constructed
    // with host.
    test::ScratchDir scratch;
    fs::path movie = scratch / "clip.swf";
    test::RecordingHost host;
    kvx::CResourceTree tree{host};
    std::vector<wxString> messages;
};

CHistoryComboBox& PathBox(wxWindow& dialog, int id)
{
    auto* box = dynamic_cast<CHistoryComboBox*>(dialog.FindWindow(id));
    EXPECT_NE(box, nullptr);
    return *box;
}

// Types into the path box and leaves it, as the user does.
void TypePath(CHistoryComboBox& box, const std::string& text)
{
    box.SetValue(wxString::FromUTF8(text));
    // SetValue moves no focus, so the event that leaving the box would cause is sent by hand.
    wxFocusEvent leave(wxEVT_KILL_FOCUS, box.GetId());
    leave.SetEventObject(&box);
    box.GetEventHandler()->ProcessEvent(leave);
}

void ChooseVersion(wxWindow& dialog, int index)
{
    auto* box = dynamic_cast<wxChoice*>(dialog.FindWindow(CSinglePrjExport::kVersionBox));
    ASSERT_NE(box, nullptr);
    // SetSelection changes the box without sending wxEVT_CHOICE, so the event is built and
    // processed here; without it the dialog would not hear of the new version.
    box->SetSelection(index);
    wxCommandEvent change(wxEVT_CHOICE, box->GetId());
    change.SetEventObject(box);
    change.SetInt(index);
    box->GetEventHandler()->ProcessEvent(change);
}

TEST_F(MovieExportDialogTest, StartsInTheDocumentsMovieFolder_WithTheRecommendedVersionMarked)
{
    CSinglePrjExport dialog(nullptr, tree);
    test::WhenModalShows([&](wxDialog& shown) {
        const std::string documents = wxStandardPaths::Get().GetDocumentsDir().utf8_string();
        const kvx::SingleExportPaths& paths = dialog.Paths();
        // The default path is expected only with an empty history, since an earlier export may
        // have left a folder that the dialog offers instead.
        if (kvx::LoadHistoryEntries(kvx::AppProfile(), CSinglePrjExport::kHistorySection, 3).empty()) {
            EXPECT_EQ(PathBox(shown, CSinglePrjExport::kPathBox).GetValue().utf8_string(),
                      documents + "/clip/~clip.fla");
        }
        auto* versions = dynamic_cast<wxChoice*>(shown.FindWindow(CSinglePrjExport::kVersionBox));
        ASSERT_NE(versions, nullptr);
        ASSERT_TRUE(paths.RecommendedIndex());
        EXPECT_TRUE(versions->GetString(*paths.RecommendedIndex()).EndsWith(" (Recommended)"));
        EXPECT_EQ(versions->GetSelection(), *paths.RecommendedIndex());
        EXPECT_TRUE(dialog.FlaOptionsShown());
        test::ClickButton(shown, wxID_CANCEL);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
}

// "to FLEX" is chosen only for what the Flex export takes for a Flex
// application, also when the movie was opened without parsing: a movie built
// by Flex without the application class starts on "to FLA".
TEST_F(MovieExportDialogTest, ToFlexIsChosenOnlyForAFlexApplication)
{
    // Both movies carry tags 69 and 41, and only app.swf adds tag 72 with the class Main. That one
    // tag has to decide between the two radio buttons.
    const struct {
        const char* name;
        bool application;
    } cases[] = {{"built.swf", false}, {"app.swf", true}};
    for (const auto& c : cases) {
        test::SwfFixtureBuilder built;
        built.Tag(69, {8, 0, 0, 0}).Tag(41, test::ByteVector(26, 0));
        if (c.application) built.Tag(72, test::flex::FlexBlock({test::flex::ClassSpec{"", "Main"}}));
        const fs::path path = scratch / c.name;
        test::WriteFile(path, built.ShowFrame().End().Fws());
        ASSERT_TRUE(tree.OpenFile(path.string(), true)) << c.name;
        CSinglePrjExport dialog(nullptr, tree);
        test::WhenModalShows([&](wxDialog& shown) {
            auto* toFla = dynamic_cast<wxRadioButton*>(shown.FindWindow(CSinglePrjExport::kToFla));
            auto* toFlex = dynamic_cast<wxRadioButton*>(shown.FindWindow(CSinglePrjExport::kToFlex));
            ASSERT_TRUE(toFla && toFlex);
            EXPECT_EQ(toFlex->GetValue(), c.application) << c.name;
            EXPECT_EQ(toFla->GetValue(), !c.application) << c.name;
            // For built.swf the Flex button is not just unselected but disabled, so the user
            // cannot pick it either.
            EXPECT_EQ(toFlex->IsEnabled(), c.application) << c.name;
            EXPECT_EQ(dialog.FlaOptionsShown(), !c.application) << c.name;
            test::ClickButton(shown, wxID_CANCEL);
        });
        EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(MovieExportDialogTest, AdvancedOpensTheExportConfiguration)
{
    CSinglePrjExport dialog(nullptr, tree);
    bool configurationShown = false;
    test::WhenModalShows([&](wxDialog& shown) {
        // Installed before kAdvanced is clicked, because that click does not return until the
        // configuration dialog has closed. The dialog is recognised by its precision control.
        test::WhenModalShowsAbove(shown, [&](wxDialog& configuration) {
            configurationShown = configuration.FindWindow(CDlgMultiFileExport::kPrecision) != nullptr;
            test::ClickButton(configuration, wxID_CANCEL);
        });
        test::ClickButton(shown, CSinglePrjExport::kAdvanced);
        test::ClickButton(shown, wxID_CANCEL);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    EXPECT_TRUE(configurationShown);
}

TEST_F(MovieExportDialogTest, ExportsAsFlaAndXfl_ThroughThePathBox_AndRemembersTheFolder)
{
    const fs::path out = scratch / "out";
    struct Case {
        int versionIndex;
        const char* name;
    };
    // The version index alone decides the container: 4 gives a compound document and 5 a zip
    // archive. Both are written under the same name, ~clip.fla, so the extension does not tell
    // them apart.
    for (const Case& c : {Case{4, "fla"}, Case{5, "xfl"}}) {
        const fs::path folder = out / c.name;
        CSinglePrjExport dialog(nullptr, tree);
        test::WhenModalShows([&](wxDialog& shown) {
            // The path is typed before the version is chosen, so the later choice must leave the
            // typed folder and name as they are.
            TypePath(PathBox(shown, CSinglePrjExport::kPathBox), folder.string() + "/clip/~clip.fla");
            ChooseVersion(shown, c.versionIndex);
            // The success question after the document is written: closed.
            test::WhenModalShowsAbove(shown, [](wxDialog& question) { test::ClickButton(question, wxID_CANCEL); });
            test::ClickButton(shown, wxID_OK);
        });
        EXPECT_EQ(dialog.ShowModal(), wxID_OK) << c.name;
        const fs::path document = folder / "clip" / "~clip.fla";
        ASSERT_TRUE(fs::is_regular_file(document)) << c.name;
        if (c.versionIndex == 5) {
            // With -t unzip tests the archive without extracting it, and exit code 0 means that
            // the entries passed.
            const test::CommandResult unzip = test::RunCommand("/usr/bin/unzip", {"-tq", document.string()});
            EXPECT_EQ(unzip.exitCode, 0) << unzip.out << unzip.err;
        } else if (test::fla::GsfMissing().empty()) {
            // Reached only when GsfMissing reports nothing, so a machine without the reader still
            // checks that the document exists.
            const test::fla::ReadBack read = test::fla::ReadWithGsf(document, false);
            EXPECT_TRUE(read.ok) << read.error;
            EXPECT_TRUE(read.streams.count("Contents")) << c.name;
        }
        // The history keeps the folder above the movie's own: typing out/fla/clip/~clip.fla leaves
        // out/fla/ as the newest entry.
        EXPECT_EQ(kvx::LoadHistoryEntries(kvx::AppProfile(), CSinglePrjExport::kHistorySection, 3).front(),
                  folder.string() + "/")
            << c.name;
    }
    EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(MovieExportDialogTest, Html5_WritesThePageAndScriptIntoTheMovieFolder_AndAsksBeforeReplacing)
{
    const fs::path out = scratch / "out";
    fs::create_directories(out);
    // The first pass writes into an empty folder and must ask nothing. The second finds the files
    // of the first and must ask before replacing them.
    for (const bool again : {false, true}) {
        CDlgExportHTML5One dialog(nullptr, tree);
        // Set before the dialog is shown, so that the export takes its data from the resources
        // folder given by the build.
        dialog.dataFolder = KORVEX_RESOURCES;
        test::WhenModalShows([&](wxDialog& shown) {
            PathBox(shown, CDlgExportHTML5One::kPathBox).SetValue(wxString::FromUTF8(out.string() + "/"));
            // Closes the dialog that appears above this one when the export is done; the replace
            // question does not come this way but goes to the message presenter.
            test::WhenModalShowsAbove(shown, [](wxDialog& done) { test::ClickButton(done, wxID_CANCEL); });
            test::ClickButton(shown, wxID_OK);
        });
        EXPECT_EQ(dialog.ShowModal(), wxID_OK);
        EXPECT_TRUE(fs::is_regular_file(out / "clip" / "clip.html"));
        EXPECT_TRUE(fs::is_regular_file(out / "clip" / "sprite.js"));
        if (again) {
            // The messages of both passes gather in one list, so a size of 1 means a single
            // question for both files, with the page named before the script.
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_TRUE(messages[0].Contains((out / "clip" / "clip.html").string() + "\n" +
                                             (out / "clip" / "sprite.js").string()))
                << messages[0];
        } else {
            EXPECT_TRUE(messages.empty());
        }
    }
    EXPECT_EQ(kvx::LoadHistoryEntries(kvx::AppProfile(), CDlgExportHTML5One::kHistorySection, 5).front(),
              out.string() + "/");
}

} // namespace

} // namespace kvx
