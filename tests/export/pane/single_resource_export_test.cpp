/*
 * Checks how the single resource export dialog turns presets, format boxes and a path into the
 * choices that an export would use. The fixture opens a small movie and checks its image and sound
 * categories, which decides the boxes that are enabled. Small helpers set a control and then send
 * the event that a user's click would cause, because the dialog reacts to events and not to
 * values. Show runs such steps inside the modal loop, and the tests read Choices after OK has
 * closed the dialog.
 */
#include "appcore/app_profile.h"
#include "appcore/history_combo_entries.h"
#include "appui/message_box.h"
#include "browser/core/current_movie.h"
#include "browser/core/resource_tree.h"
#include "browser/core/tree_fixtures.h"
#include "controls/history_combo_box.h"
#include "export/pane/single_resource_export.h"
#include "modal_helpers.h"
#include "support/screen_picture.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>

namespace kvx {

namespace {


struct SingleResourceExportTest : ::testing::Test {
    SingleResourceExportTest()
    {
        // Message boxes are recorded and answered with OK, so the complaint about an empty path
        // does not block the run.
        kvx::SetMessageBoxPresenter([this](wxWindow*, const wxString& text, const wxString&, long) {
            messages.push_back(text);
            return wxID_OK;
        });
        EXPECT_TRUE(tree.OpenFile(test::WriteMovie(scratch, "clip.swf", test::ResourceMovie()), false));
        // Image and Sound are the only categories checked here, and the first test expects exactly
        // their format boxes to be enabled.
        for (TreeCategory category : {TreeCategory::Image, TreeCategory::Sound})
            tree.SetCheckState(tree.GetCategoryItem(category), kvx::kChecked);
    }
    ~SingleResourceExportTest() override
    {
        // Removed here because the presenter captures this fixture and would otherwise be called
        // after its end.
        kvx::SetMessageBoxPresenter(nullptr);
        DeleteSwfParser();
    }

    // Shows the dialog, runs `drive` inside it, and answers what it ended with.
    int Show(CSingleResourceExport& dialog, std::function<void(wxDialog&)> drive)
    {
        test::WhenModalShows(std::move(drive));
        return dialog.ShowModal();
    }

    test::ScratchDir scratch;
    test::RecordingHost host;
    kvx::CResourceTree tree{host};
    std::vector<wxString> messages;
};

// The dialog as the X server shows it, once GTK has painted it, kept in the
// build's artifacts.
void KeepPicture(wxWindow& dialog, const std::string& name)
{
    dialog.Refresh();
    dialog.Update();
    // Painting happens in the event loop, so events are handled for 300 ms before the picture is
    // taken; an earlier capture could show a half-drawn window.
    const wxLongLong until = wxGetLocalTimeMillis() + 300;
    while (wxGetLocalTimeMillis() < until) {
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
    const char* display = std::getenv("DISPLAY");
    ASSERT_NE(display, nullptr);
    // The capture reads the display itself, so the area is in screen coordinates and not relative
    // to a parent.
    const wxRect area = dialog.GetScreenRect();
    std::filesystem::create_directories(KORVEX_ARTIFACTS);
    EXPECT_TRUE(test::SaveScreenPicture(display, std::filesystem::path(KORVEX_ARTIFACTS) / name,
                                        test::ScreenArea{area.x, area.y, area.width, area.height}));
}

// Finds a control by id and casts it to the expected class, so a wrong id or a changed control
// type is reported together with the id.
template <typename Control>
Control& Get(wxWindow& dialog, int id)
{
    auto* control = dynamic_cast<Control*>(dialog.FindWindow(id));
    EXPECT_NE(control, nullptr) << id;
    return *control;
}

void ClickRadio(wxWindow& dialog, int id)
{
    auto& radio = Get<wxRadioButton>(dialog, id);
    // SetValue sends no event, so the click is made and processed by hand; that event is what lets
    // the dialog apply the preset.
    radio.SetValue(true);
    wxCommandEvent click(wxEVT_RADIOBUTTON, id);
    click.SetEventObject(&radio);
    click.SetInt(1);
    radio.GetEventHandler()->ProcessEvent(click);
}

void Choose(wxChoice& box, int index)
{
    // As with the radio buttons, a selection set from code is silent, and the dialog learns of it
    // only through the event below.
    box.SetSelection(index);
    wxCommandEvent change(wxEVT_CHOICE, box.GetId());
    change.SetEventObject(&box);
    change.SetInt(index);
    box.GetEventHandler()->ProcessEvent(change);
}

void Tick(wxCheckBox& box)
{
    // The value is set before the event goes out, so a handler that reads the box already sees it
    // ticked.
    box.SetValue(true);
    wxCommandEvent click(wxEVT_CHECKBOX, box.GetId());
    click.SetEventObject(&box);
    click.SetInt(1);
    box.GetEventHandler()->ProcessEvent(click);
}

TEST_F(SingleResourceExportTest, OnlyTheCheckedCategoriesBoxesAreEnabled_AllStartAtTheirDefault)
{
    CSingleResourceExport dialog(nullptr, tree);
    Show(dialog, [&](wxDialog& shown) {
        for (size_t i = 0; i < kvx::kTreeCategoryCount; ++i) {
            const wxChoice* box = dialog.FormatBox(TreeCategory(i));
            const bool expected = TreeCategory(i) == TreeCategory::Image || TreeCategory(i) == TreeCategory::Sound;
            EXPECT_EQ(box->IsEnabled(), expected) << i;
            EXPECT_EQ(box->GetSelection(), 0) << i;
        }
        EXPECT_EQ(dialog.FormatBox(TreeCategory::Shape)->GetCount(), 4u);
        EXPECT_EQ(dialog.FormatBox(TreeCategory::Shape)->GetString(1), "Pellowin Shape (*.zls)");
        EXPECT_TRUE(Get<wxRadioButton>(shown, CSingleResourceExport::kDefault).GetValue());
        // Sprite starts at index 0, and the frames option stays disabled for that format.
        EXPECT_FALSE(Get<wxCheckBox>(shown, CSingleResourceExport::kSpriteFrames).IsEnabled());
        test::ClickButton(shown, wxID_CANCEL);
    });
}

TEST_F(SingleResourceExportTest, Presets_CustomOnAnyChange_SpriteFramesOnlyForSwfOrFla)
{
    CSingleResourceExport dialog(nullptr, tree);
    const std::string folder = (scratch / "out").string();
    const int ended = Show(dialog, [&](wxDialog& shown) {
        auto& spriteFrames = Get<wxCheckBox>(shown, CSingleResourceExport::kSpriteFrames);
        // The FLA preset does not move each box alike: Shape and Text go to index 3, while Action
        // stays at 0.
        ClickRadio(shown, CSingleResourceExport::kFla);
        EXPECT_EQ(dialog.FormatBox(TreeCategory::Shape)->GetSelection(), 3);
        EXPECT_EQ(dialog.FormatBox(TreeCategory::Text)->GetSelection(), 3);
        EXPECT_EQ(dialog.FormatBox(TreeCategory::Action)->GetSelection(), 0);
        EXPECT_TRUE(spriteFrames.IsEnabled());

        // Changing one box by hand has to move the preset from FLA to Custom.
        Choose(*dialog.FormatBox(TreeCategory::Image), 1);
        EXPECT_TRUE(Get<wxRadioButton>(shown, CSingleResourceExport::kCustom).GetValue());
        EXPECT_FALSE(Get<wxRadioButton>(shown, CSingleResourceExport::kFla).GetValue());
        // The option follows the Sprite box alone while the preset is Custom: index 0 disables it
        // and index 1 enables it again.
        Choose(*dialog.FormatBox(TreeCategory::Sprite), 0);
        EXPECT_FALSE(spriteFrames.IsEnabled());
        Choose(*dialog.FormatBox(TreeCategory::Sprite), 1);
        EXPECT_TRUE(spriteFrames.IsEnabled());
        // The tick has to survive a detour: Default disables the box, Swf enables it again, and
        // the choices still report sprite frames as wanted.
        Tick(spriteFrames);
        ClickRadio(shown, CSingleResourceExport::kDefault);
        EXPECT_FALSE(spriteFrames.IsEnabled());
        ClickRadio(shown, CSingleResourceExport::kSwf);
        EXPECT_EQ(dialog.FormatBox(TreeCategory::Image)->GetSelection(), 1);

        // The two trailing spaces must be trimmed, since the choices, the profile and the history
        // are all compared with the bare folder.
        Get<CHistoryComboBox>(shown, CSingleResourceExport::kPathBox).SetValue(wxString::FromUTF8(folder) + "  ");
        KeepPicture(shown, "export-single-resource.png");
        test::ClickButton(shown, wxID_OK);
    });
    ASSERT_EQ(ended, wxID_OK);
    const kvx::ResourceExportChoices& choices = dialog.Choices();
    EXPECT_EQ(choices.formats, kvx::PresetFormats(kvx::ResourcePreset::Swf));
    EXPECT_TRUE(choices.exportSpriteFrames);
    EXPECT_EQ(choices.exportFolder, folder);
    // The base path is the folder plus the movie's name without its extension, so clip.swf gives
    // out/clip.
    EXPECT_EQ(choices.basePath, folder + "/clip");
    EXPECT_EQ(kvx::AppProfile().GetString("Single-Export", "Export Path"), folder);
    EXPECT_EQ(kvx::LoadHistoryEntries(kvx::AppProfile(), kvx::kResourceExportHistory, 3).front(), folder);
}

TEST_F(SingleResourceExportTest, EmptyPath_Says241AndStaysOpen_SpriteFramesClearedForHtml5)
{
    CSingleResourceExport dialog(nullptr, tree);
    const int ended = Show(dialog, [&](wxDialog& shown) {
        ClickRadio(shown, CSingleResourceExport::kFla);
        Tick(Get<wxCheckBox>(shown, CSingleResourceExport::kSpriteFrames));
        // The box is ticked under the FLA preset and then disabled by Sprite index 0. Unlike in
        // the previous test it is still disabled at OK, so the choice must come out false.
        Choose(*dialog.FormatBox(TreeCategory::Sprite), 0);
        auto& path = Get<CHistoryComboBox>(shown, CSingleResourceExport::kPathBox);
        // A single space counts as empty, which shows that the path is trimmed before it is
        // tested.
        path.SetValue(" ");
        test::ClickButton(shown, wxID_OK);
        // Still modal after OK, so the user can correct the path; the second click on the same
        // dialog then succeeds.
        EXPECT_TRUE(shown.IsModal());
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], "The export path can not be empty, please input a valid path.");
        path.SetValue(wxString::FromUTF8(scratch.path().string()));
        test::ClickButton(shown, wxID_OK);
    });
    ASSERT_EQ(ended, wxID_OK);
    EXPECT_FALSE(dialog.Choices().exportSpriteFrames);
    EXPECT_EQ(dialog.Choices().basePath, scratch.path().string() + "/clip");
}

} // namespace

} // namespace kvx
