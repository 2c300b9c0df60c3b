/*
 * Drives the batch export dialogs from the pad's buttons down to the files they write. Clicking a
 * pad button opens a modal dialog and does not return until it is closed, so the code that fills
 * in and closes the dialog is armed before the click. Message boxes go to a presenter that records
 * their text, while the summary dialog is caught by an event filter. The FLA settings are one
 * shared object, so the tests set the values they rely on before they open a dialog. The
 * configuration dialog is tested on settings of its own first, then through the shared ones.
 */
#include "appcore/app_profile.h"
#include "appcore/history_records.h"
#include "appcore/profile_store.h"
#include "appui/message_box.h"
#include "appui/message_dialog.h"
#include "controls/history_combo_box.h"
#include "export/core/batch_export_settings.h"
#include "export/core/fla_export_settings.h"
#include "export/pane/batch_fla_flex_dialog.h"
#include "export/pane/batch_html5_dialog.h"
#include "export/pane/batch_resource_dialog.h"
#include "export/pane/export_configuration_dialog.h"
#include "export/pane/multi_export_bar.h"
#include "fla/compound_readers.h"
#include "modal_helpers.h"
#include "support/fixtures.h"
#include "support/swf_fixture_builder.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/eventfilter.h>
#include <wx/frame.h>
#include <wx/slider.h>
#include <wx/stattext.h>

namespace kvx {

namespace {

namespace fs = std::filesystem;

// Catches the summary message as it opens (a batch runs for as long as it
// needs first), reads its text and closes it.
class SummaryCatcher : public wxEventFilter {
public:
    // The filter sees the application's events for as long as this object lives, so it has to be
    // created before the click that starts the batch.
    SummaryCatcher() { wxEvtHandler::AddFilter(this); }
    ~SummaryCatcher() override { wxEvtHandler::RemoveFilter(this); }
    // Returns Event_Skip in every case, so the event goes on to its normal handlers and the dialog
    // is set up as usual.
    int FilterEvent(wxEvent& event) override
    {
        // The init event comes before the dialog enters its modal loop, too early to close it. The
        // work is therefore put off until the dialog is modal.
        if (event.GetEventType() == wxEVT_INIT_DIALOG)
            if (auto* message = dynamic_cast<CMessageDialog*>(event.GetEventObject())) CloseWhenModal(*message, 1000);
        return Event_Skip;
    }
    // Queues one check on the event loop and queues the next while the dialog is not yet modal, up
    // to the given number of rounds. The limit turns an endless wait into a test failure. The
    // dialog is held by reference and must still exist when the queued call runs.
    void CloseWhenModal(CMessageDialog& message, int roundsLeft)
    {
        wxTheApp->CallAfter([this, &message, roundsLeft] {
            if (!message.IsModal()) {
                if (roundsLeft > 0) CloseWhenModal(message, roundsLeft - 1);
                else ADD_FAILURE() << "the summary never became modal";
                return;
            }
            // The summary is found by its wording, the label that contains "export". It is read
            // before the click below, since the dialog may be gone afterwards.
            for (wxWindow* child : message.GetChildren())
                if (auto* label = dynamic_cast<wxStaticText*>(child); label && label->GetLabel().Contains("export"))
                    text = label->GetLabel();
            // Ends the modal loop, so that the pad click waiting in the test can return.
            test::ClickButton(message, wxID_CANCEL);
        });
    }
    wxString text;
};

struct BatchDialogsTest : ::testing::Test {
    BatchDialogsTest()
    {
        // Records the text and answers Yes at once, so no message box can block a test.
        kvx::SetMessageBoxPresenter([this](wxWindow*, const wxString& text, const wxString&, long) {
            messages.push_back(text);
            return wxID_YES;
        });
        setenv("KORVEX_DATA_DIR", KORVEX_RESOURCES, 1);
        // Stored choices from an earlier test would change what the dialogs show at first; without
        // the section they start from their defaults.
        kvx::AppProfile().DeleteSection(kvx::kBatchSettingsSection);
        frame->Show();
        bar = new CMultiExportBar(frame, queued);
    }
    ~BatchDialogsTest() override
    {
        // The presenter refers to this fixture's message list, so it is taken out before the
        // fixture goes.
        kvx::SetMessageBoxPresenter(nullptr);
        // The bar is a child of the frame and is deleted with it.
        frame->Destroy();
    }
    // Writes the bytes under "in" and returns the full path, ready to be queued.
    fs::path Movie(const std::string& name, const test::ByteVector& bytes)
    {
        test::WriteFile(scratch / "in" / name, bytes);
        return scratch / "in" / name;
    }

    test::ScratchDir scratch;
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "batch");
    std::shared_ptr<kvx::BatchExportList> queued = std::make_shared<kvx::BatchExportList>();
    CMultiExportBar* bar = nullptr;
    std::vector<wxString> messages;
};

// The smallest input the batch can convert: one empty frame, uncompressed.
test::ByteVector SmallMovie() { return test::SwfFixtureBuilder().Version(8).ShowFrame().End().Fws(); }

// The batch runs unattended: a file it cannot read stops it at no message
// box; the summary counts it and says why, as an open would.
TEST_F(BatchDialogsTest, PadButtons_RunTheBatchWithRealClicks_AndTheSummaryCountsAndNamesTheUnreadableFiles)
{
    fs::create_directories(scratch / "in");
    // The signature ZWS announces an LZMA body, so this file is reported as an unsupported
    // compression and not as a corrupted one. The bad.swf below has the zlib signature CWS, but
    // the bytes after its header are no zlib stream.
    const test::ByteVector lzma = {'Z', 'W', 'S', 13, 40, 0, 0, 0, 12, 0, 0, 0, 0x5D, 0, 0, 16, 0, 0, 0};
    for (const fs::path& movie : {Movie("one.swf", SmallMovie()), Movie("bad.swf", {'C', 'W', 'S', 9, 40, 0, 0, 0, 1, 2, 3}),
                                  Movie("camera.swf", lzma), Movie("two.swf", SmallMovie())})
        queued->AddItem(movie.string());
    // A reference to the shared settings, so the checks at the end see what the runs have left in
    // them. The values set here serve as markers for that.
    kvx::FlaExportSettings& fla = kvx::GetFlaExportSettings();
    fla.useSubDir = 1;
    fla.exportedAction = 1;
    fla.versionSelect = 2;
    const struct {
        int button;
        int pathBox;
        const char* extension;
    } cases[] = {
        {CMultiPadDlg::kExportFlaFlex, CDlgFlaFlexExport::kPathBox, ".fla"},
        {CMultiPadDlg::kExportHtml5, CDlgExportHTML5::kPathBox, ".html"},
    };
    for (const auto& c : cases) {
        messages.clear();
        const fs::path out = scratch / (std::string("out") + c.extension);
        fs::create_directories(out);
        SummaryCatcher summary;
        // Must be armed before the click on the pad, which opens the dialog and waits for it. An
        // ASSERT in here leaves just this lambda, not the test.
        test::WhenModalShows([&](wxDialog& dialog) {
            auto* path = dynamic_cast<wxComboBox*>(dialog.FindWindow(c.pathBox));
            ASSERT_NE(path, nullptr);
            path->SetValue(wxString::FromUTF8(out.string()));
            test::ClickButton(dialog, wxID_OK);
        });
        // Returns once the dialog, the batch and the summary are done, so the text and the files
        // can be checked right after it.
        test::ClickButton(*bar->GetPad(), c.button);
        // The message wraps its lines where it likes.
        wxString said = summary.text;
        // Line breaks become spaces, so the comparison does not depend on the width of the
        // message.
        said.Replace("\n", " ");
        EXPECT_EQ(said, "2 of the 4 files have been exported successfully. The swf file \"bad.swf\" is corrupted. "
                        "The swf file \"camera.swf\" is compressed with LZMA, which this version of Korvex does not "
                        "read.")
            << c.extension;
        // With the sub-folder option each movie gets a folder of its own: one.swf ends up as
        // out.fla/one/one.fla.
        for (const char* name : {"one", "two"})
            EXPECT_TRUE(fs::is_regular_file(out / name / (std::string(name) + c.extension))) << name << c.extension;
        EXPECT_FALSE(fs::exists(out / "bad")) << c.extension;
        // front() on an empty vector would be undefined, but the text is put together only when
        // the check fails, and then there is a message.
        EXPECT_TRUE(messages.empty()) << c.extension << ": " << messages.front();
    }
    // Reading the FLA back needs an outside reader; where that is missing this part is skipped and
    // the rest still counts.
    if (test::fla::GsfMissing().empty()) {
        const test::fla::ReadBack read = test::fla::ReadWithGsf(scratch / "out.fla" / "one" / "one.fla", false);
        EXPECT_TRUE(read.ok) << read.error;
        EXPECT_TRUE(read.streams.count("Contents"));
    }
    EXPECT_EQ(fla.exportedAction, 1) << "a run's settings are given back";
    EXPECT_EQ(fla.versionSelect, 2);
    HISTORY_RECORD::CExportPathRecord history;
    ASSERT_FALSE(history.GetRecords().empty());
    // The last record is the folder of the FLA case, although the HTML5 case ran after it.
    EXPECT_EQ(history.GetRecords().back(), (scratch / "out.fla").string());
}

TEST_F(BatchDialogsTest, EmptyListOrNothingChosen_RunsNoBatch)
{
    // No dialog handler is armed here: with nothing queued the click has to end in the message
    // alone.
    test::ClickButton(*bar->GetPad(), CMultiPadDlg::kExportResources);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "There is no file in the list.");

    fs::create_directories(scratch / "in");
    queued->AddItem(Movie("one.swf", SmallMovie()).string());
    messages.clear();
    test::WhenModalShows([&](wxDialog& dialog) {
        // First start: all categories but Frame and Misc, frames of sprites off.
        for (size_t i = 0; i < kvx::kBatchCategoryCount; ++i) {
            auto* check = dynamic_cast<wxCheckBox*>(dialog.FindWindow(CMultiExportResourceDlg::kCheckIds[i]));
            ASSERT_NE(check, nullptr);
            // Positions 9 and 11 are the two that start unchecked.
            EXPECT_EQ(check->GetValue(), i != 9 && i != 11) << i;
            // Clearing the boxes one after the other leaves OK with no category to export.
            check->SetValue(false);
        }
        EXPECT_FALSE(dialog.FindWindow(CMultiExportResourceDlg::kSpriteFrames)->IsEnabled());
        // A path is filled in, so the missing category is the one thing left to complain about.
        dynamic_cast<wxComboBox*>(dialog.FindWindow(CMultiExportResourceDlg::kPathBox))
            ->SetValue(wxString::FromUTF8(scratch.path().string()));
        test::ClickButton(dialog, wxID_OK);
    });
    test::ClickButton(*bar->GetPad(), CMultiPadDlg::kExportResources);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Please select the format of the resource to be exported.");
    const auto stored = kvx::AppProfile().GetBinary(kvx::kBatchSettingsSection, "MULTI_CONVER_TARGETS");
    ASSERT_TRUE(stored);
    // Twelve zero bytes: the cleared choice is stored although no batch ran.
    EXPECT_EQ(*stored, std::vector<uint8_t>(12, 0));
}

TEST_F(BatchDialogsTest, ExportConfiguration_OkStoresTheControls_CancelKeepsTheSettings)
{
    kvx::FlaExportSettings settings;
    settings.motionAnalysePrecision = 2;
    settings.generateGuideLine = 1;
    // Cancel comes first because it must leave 2 and 1 as they are for the second round. OK then
    // changes them to 4 and 0; in the other order, Cancel would be checked against values already
    // changed.
    for (const int button : {wxID_CANCEL, wxID_OK}) {
        // A new dialog for each round, so its controls start from the settings and not from what
        // the last round entered.
        CDlgMultiFileExport dialog(nullptr, settings);
        test::WhenModalShows([&](wxDialog& shown) {
            EXPECT_FALSE(shown.FindWindow(CDlgMultiFileExport::kUseSubDir)->IsEnabled());
            auto* precision = dynamic_cast<wxSlider*>(shown.FindWindow(CDlgMultiFileExport::kPrecision));
            ASSERT_NE(precision, nullptr);
            EXPECT_EQ(precision->GetMin(), 0);
            EXPECT_EQ(precision->GetMax(), 4);
            precision->SetValue(4);
            dynamic_cast<wxCheckBox*>(shown.FindWindow(CDlgMultiFileExport::kGuideLine))->SetValue(false);
            test::ClickButton(shown, button);
        });
        dialog.ShowModal();
        EXPECT_EQ(settings.motionAnalysePrecision, button == wxID_OK ? 4 : 2);
        EXPECT_EQ(settings.generateGuideLine, button == wxID_OK ? 0 : 1);
    }
}

} // namespace

namespace {

// Two modal dialogs are stacked here: the configuration opens above the FLA dialog, is confirmed,
// and the dialog below is then cancelled.
TEST_F(BatchDialogsTest, AdvancedOpensTheConfiguration_AndTheSharedCheckBoxFollowsIt)
{
    kvx::FlaExportSettings& settings = kvx::GetFlaExportSettings();
    // Set before the dialog is built, so the check box starts unchecked and its later state can
    // come only from the configuration.
    settings.convertStaticTextToShape = 0;
    CDlgFlaFlexExport dialog(nullptr, {});
    bool checkedAfter = false;
    test::WhenModalShows([&](wxDialog& shown) {
        // Armed before Advanced is clicked, since that click does not return until the
        // configuration is closed.
        test::WhenModalShowsAbove(shown, [](wxDialog& configuration) {
            dynamic_cast<wxCheckBox*>(configuration.FindWindow(CDlgMultiFileExport::kStaticTextToShape))->SetValue(true);
            test::ClickButton(configuration, wxID_OK);
        });
        test::ClickButton(shown, CDlgFlaFlexExport::kAdvanced);
        // Read while the outer dialog is still open: the box has to follow the new setting at
        // once, not at the next opening.
        checkedAfter = dynamic_cast<wxCheckBox*>(shown.FindWindow(CDlgFlaFlexExport::kStaticTextToShape))->GetValue();
        test::ClickButton(shown, wxID_CANCEL);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    EXPECT_TRUE(checkedAfter);
    EXPECT_EQ(settings.convertStaticTextToShape, 1) << "the configuration's OK holds after Cancel here";
}

} // namespace

} // namespace kvx
