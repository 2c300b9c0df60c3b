/*
 * Drives the image and text edit pages of the resource pane the way a user would: select an item,
 * run Edit, then browse for a file or type. An accepted change becomes one record in the tree's
 * pendingEdits, marks the item and the items above it, and plays a preview movie. The fixture
 * replaces what would need a person or a player: message boxes, the file dialog and the selection
 * views are recorded instead. Image edits apply at once, while text edits wait for a timer, so
 * text tests call WaitForApply before they look at the records.
 */
#include "appcore/lang_manager.h"
#include "appui/message_box.h"
#include "appui/wx_text.h"
#include "browser/core/current_movie.h"
#include "browser/pane/page_edit_image.h"
#include "browser/pane/page_edit_text.h"
#include "browser/pane/resource_bar.h"
#include "browser/core/tree_fixtures.h"
#include "support/fixtures.h"
#include "support/image_files.h"
#include "support/movie_kit/movie_kit.h"
#include "support/recording_views.h"
#include "swf/parse/swf_parse.h"
#include "swf/parse/swf_tag.h"
#include "swf/records/tag_code.h"
#include "util/utf.h"

#include <fstream>
#include <functional>
#include <tuple>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/combo.h>
#include <wx/odcombo.h>
#include <wx/frame.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

namespace kvx {

namespace {


// Loads strings through the language manager because the tests compare the real wording of
// messages and tips. The other callbacks keep the defaults of the base class.
struct EditPagesHost : kvx::ResourceTreeHost {
    std::u16string LoadString(unsigned id) override
    {
        std::u16string text;
        LoadLangString(text, id);
        return text;
    }
};

// An edit text (7) and an HTML edit text (8).
test::ByteVector TwoEditTexts()
{
    test::SwfFixtureBuilder movie;
    // Each std::tuple deduces its string as const char*, so literals of different lengths still
    // give one type, which the braced list in a range-for requires.
    for (const auto& [id, flags, text] : {std::tuple{7, 0x00, "hello"}, std::tuple{8, 0x02, "<b>x</b>"}})
        movie.Tag(TagCode::DefineEditText, test::Bytes()
                                               .U16(uint16_t(id))
                                               .Raw(test::RectBytes(0, 400, 0, 200))
                                               .U8(0x80)
                                               .U8(uint8_t(flags))
                                               .Str("")
                                               .Str(text));
    movie.ShowFrame().End();
    return movie.Fws();
}

// Each test starts with ResourceMovie open in a shown pane, the edit pages created and nothing
// pending.
class EditPagesTest : public ::testing::Test {
protected:
    EditPagesTest()
    {
        // A real message box would wait for a click and stop the test. Recording the text and
        // answering OK keeps it running and lets the test compare the wording.
        kvx::SetMessageBoxPresenter([this](wxWindow*, const wxString& text, const wxString&, long) {
            messages.push_back(text);
            return wxID_OK;
        });
        frame = new wxFrame(nullptr, wxID_ANY, "pages");
        pane = GetResourceBar();
        EXPECT_TRUE(pane->Create(frame, host));
        pane->CreateEditPages();
        frame->SetClientSize(420, 700);
        frame->Show();
        wxTheApp->Yield();
        tree = pane->GetResourceTree();
        tree->SetSelectionViews(&views);
        imagePage = static_cast<CPageEditImage*>(pane->GetImagePage());
        textPage = static_cast<CPageEditText*>(pane->GetTextPage());
        moviePath = test::WriteMovie(scratch, "movie.swf", test::ResourceMovie());
        EXPECT_TRUE(tree->OpenFile(moviePath, false));
    }
    ~EditPagesTest() override
    {
        // The order matters. The views are detached while they still exist, the frame goes next,
        // and the parser with its movie is deleted only after idle processing has removed the
        // queued windows. The presenter comes off last because it captures this fixture.
        tree->SetSelectionViews(nullptr);
        frame->Destroy();
        wxTheApp->ProcessIdle();
        DeleteSwfParser();
        kvx::SetMessageBoxPresenter(nullptr);
    }
    // Counts among the direct children of the category, from 0. A missing item makes at() throw,
    // which fails the test instead of reading past the end.
    TreeItemId Item(TreeCategory category, size_t index = 0) const
    {
        return tree->GetChildren(tree->GetCategoryItem(category)).at(index);
    }
    // Selects the item and runs Edit on it, as the context menu does.
    void Edit(TreeItemId item)
    {
        // OnEditReplace works on the current selection, so the item has to be selected first.
        tree->SelectItem(item);
        pane->OnEditReplace();
    }
    // Browse, choosing the path (cancelling when empty); the filter offered is kept.
    void Browse(const std::string& path)
    {
        // The path is captured by value because the chooser stays installed after this call
        // returns.
        imagePage->SetFileChooser([this, path](const wxString& filter) {
            filters.push_back(filter);
            return wxString::FromUTF8(path);
        });
        imagePage->OnBrowse();
    }
    std::string WriteText(const std::string& name, const std::string& bytes)
    {
        const std::string path = (scratch / name).string();
        // Binary mode keeps the bytes as given, which the PNG written through here needs. The
        // temporary stream closes at the end of the statement, so the file is complete when its
        // path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::string Png()
    {
        const auto bytes = test::ImageFixture("rgb-8.png");
        return WriteText("new.png", std::string(bytes.begin(), bytes.end()));
    }
    bool Marked(TreeItemId item) const { return kvx::IsMarked(*tree, item); }
    wxToggleButton* ToggleOf(int id) const { return static_cast<wxToggleButton*>(textPage->Control(id)); }
    void Click(int id) const
    {
        wxToggleButton* toggle = ToggleOf(id);
        // SetValue sends no event of its own, so the click event is built by hand. The value
        // changes first, since a handler expects the toggle to be in its new state.
        toggle->SetValue(!toggle->GetValue());
        wxCommandEvent event(wxEVT_TOGGLEBUTTON, id);
        event.SetEventObject(toggle);
        event.SetInt(toggle->GetValue());
        toggle->GetEventHandler()->ProcessEvent(event);
    }
    // Runs the event loop until the text page's timer has fired.
    void WaitForApply() const
    {
        // Gives up after 400 rounds of 5 ms, about two seconds, so a timer that does not fire ends
        // in a failed expectation and not in a hang.
        for (int i = 0; i < 400 && textPage->IsApplyPending(); ++i) {
            wxMilliSleep(5);
            wxTheApp->Yield();
        }
    }

    test::ScratchDir scratch;
    EditPagesHost host;
    test::RecordingViews views;
    wxFrame* frame = nullptr;
    CResourceBar* pane = nullptr;
    kvx::CResourceTree* tree = nullptr;
    CPageEditImage* imagePage = nullptr;
    CPageEditText* textPage = nullptr;
    std::string moviePath;
    // The text of each message box, in order; an empty list means nothing was reported.
    std::vector<wxString> messages;
    std::vector<wxString> filters;
};

TEST_F(EditPagesTest, ImagePage_ChosenPng_IsQueuedMarkedAndPlayed_CancelAndBadFilesChangeNothing)
{
    const TreeItemId image = Item(TreeCategory::Image);
    Edit(image);
    ASSERT_TRUE(pane->IsEditPageShown());
    // Reset has nothing to undo until an edit is pending.
    EXPECT_FALSE(imagePage->GetResetButton()->IsEnabled());
    // The path comes from the browse button: the box is read-only and looks it.
    EXPECT_FALSE(imagePage->GetPathBox()->IsEditable());
    EXPECT_EQ(imagePage->GetPathBox()->GetBackgroundColour(), wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));

    Browse("");  // cancelled
    EXPECT_TRUE(imagePage->GetPathBox()->IsEmpty());
    ASSERT_EQ(filters.size(), 1u);
    EXPECT_EQ(filters[0], "All Graphic Files (*.bmp;*.jpg;*.jpeg;*.png)|*.bmp;*.jpg;*.jpeg;*.png|"
                          "Bitmap Files (*.bmp)|*.bmp|JPG Files (*.jpg;*.jpeg)|*.jpg;*.jpeg|PNG Files (*.png)|*.png||");
    // The name passes the filter, so the refusal has to come from the content.
    const std::string bad = WriteText("bad.png", "not a picture");
    Browse(bad);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("Failed to replace the file:"), wxString::npos);
    EXPECT_NE(messages[0].find(wxString::FromUTF8(bad)), wxString::npos) << messages[0];
    // A refused file leaves no trace: nothing is queued and the path box keeps its earlier, empty
    // value.
    EXPECT_EQ(tree->pendingEdits.GetCount(), 0u);
    EXPECT_TRUE(imagePage->GetPathBox()->IsEmpty());

    // Drops the previews played so far, so that the count below covers just the two Browse calls.
    views.played.clear();
    const std::string png = Png();
    Browse(png);
    Browse(png);  // the same image twice keeps one record
    EXPECT_EQ(tree->pendingEdits.GetCount(), 1u);
    EXPECT_EQ(imagePage->GetPathBox()->GetValue(), wxString::FromUTF8(png));
    EXPECT_TRUE(imagePage->GetResetButton()->IsEnabled());
    // The mark climbs from the image to its category and on to the root.
    for (TreeItemId item : {image, tree->GetCategoryItem(TreeCategory::Image), tree->GetRootItem()})
        EXPECT_TRUE(Marked(item));
    // Both calls play a preview, though they share one record. The record keeps the second movie,
    // and the first file is deleted when it is replaced.
    ASSERT_EQ(views.played.size(), 2u);
    EXPECT_EQ(views.played.back().path, tree->pendingEdits.Lookup(image)->tempMovie);
    EXPECT_FALSE(PathExistsAnsi(views.played.front().path)) << "the superseded preview is deleted";

    // Undoes everything the edit did: the record, the marks up to the root and the shown path.
    imagePage->OnReset();
    EXPECT_EQ(tree->pendingEdits.GetCount(), 0u);
    EXPECT_FALSE(Marked(image));
    EXPECT_FALSE(Marked(tree->GetRootItem()));
    EXPECT_TRUE(imagePage->GetPathBox()->IsEmpty());
}

// The page's anchors: the path box widens with it, Browse and Reset follow
// its right edge, the label stays where it is.
TEST_F(EditPagesTest, ImagePage_Widened_ThePathBoxGrows_TheButtonsFollowTheRightEdge)
{
    wxWindow* label = imagePage->FindWindow(CPageEditImage::kLabelId);
    wxWindow* browse = imagePage->FindWindow(CPageEditImage::kBrowseId);
    // All positions are taken before the resize, and the expectations below are these rectangles
    // shifted or widened by the same 50 pixels.
    const wxSize size = imagePage->GetSize();
    const wxRect labelBefore = label->GetRect();
    const wxRect path = imagePage->GetPathBox()->GetRect();
    const wxRect browseBefore = browse->GetRect();
    const wxRect reset = imagePage->GetResetButton()->GetRect();
    imagePage->SetSize(size.x + 50, size.y);
    EXPECT_EQ(label->GetRect(), labelBefore);
    // Keeps its left edge and takes up the whole 50 pixels, while the buttons move by 50 and keep
    // their width. The gap between box and button therefore stays the same.
    EXPECT_EQ(imagePage->GetPathBox()->GetRect(), wxRect(path.x, path.y, path.width + 50, path.height));
    EXPECT_EQ(browse->GetRect(), wxRect(browseBefore.x + 50, browseBefore.y, browseBefore.width, browseBefore.height));
    EXPECT_EQ(imagePage->GetResetButton()->GetRect(), wxRect(reset.x + 50, reset.y, reset.width, reset.height));
    EXPECT_LT(path.GetRight(), browseBefore.x) << "side by side";
    EXPECT_GT(reset.y, browseBefore.GetBottom()) << "Reset below";
}

// The browse button shows its picture; the "..." of its text is no tip.
TEST_F(EditPagesTest, ImagePage_BrowseButtonHasNoDotsTip)
{
    wxWindow* browse = imagePage->FindWindow(CPageEditImage::kBrowseId);
    ASSERT_NE(browse, nullptr);
    EXPECT_EQ(browse->GetToolTipText(), "");
}

TEST_F(EditPagesTest, ImagePage_SvgShapeIsImported_AndAnUnusableSoundIsRefused)
{
    const TreeItemId shape = Item(TreeCategory::Shape);
    tree->SelectItem(shape);
    // Opens the page directly with the shape's tag, because OnEditReplace hands shapes to the
    // shape editor when one is set.
    pane->ShowEditPage(true, std::get<CSWFTag*>(tree->GetItemData(shape)), {});
    Browse(WriteText("square.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='20'>"
                                   "<rect width='10' height='10' fill='#00ff00'/></svg>"));
    ASSERT_EQ(tree->pendingEdits.GetCount(), 1u) << (messages.empty() ? wxString() : messages[0]);
    // The record points to a converted file, not to the SVG that was chosen.
    EXPECT_TRUE(tree->pendingEdits.Records().back().path.ends_with(".zls"));

    const TreeItemId sound = Item(TreeCategory::Sound);
    Edit(sound);
    Browse(WriteText("bad.mp3", "no sound"));
    // This one message belongs to the sound, so the SVG import reported nothing. The single
    // pending record is still the shape's.
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(tree->pendingEdits.GetCount(), 1u);
}

TEST_F(EditPagesTest, TextPage_ShowsWhatTheTextKindUses_AndCouplesEditableWithSelectable)
{
    // Opening another movie replaces the one from the fixture, so items are looked up only after
    // this call.
    tree->OpenFile(test::WriteMovie(scratch, "texts.swf", TwoEditTexts()), false);
    const TreeItemId edit = Item(TreeCategory::Text, 0);
    Edit(edit);
    ASSERT_EQ(pane->GetActivePage(), textPage);
    for (int id : {CPageEditText::kLineModeId, CPageEditText::kFontId, CPageEditText::kCentreId})
        EXPECT_TRUE(textPage->Control(id)->IsShown()) << id;
    EXPECT_EQ(textPage->GetTextBox()->GetValue(), "hello");

    Click(CPageEditText::kEditableId);
    // An editable text has to be selectable as well.
    EXPECT_TRUE(ToggleOf(CPageEditText::kSelectableId)->GetValue());
    // Selectable is on at this point, so the click turns it off, and editable may not stay on
    // without it.
    Click(CPageEditText::kSelectableId);
    EXPECT_FALSE(ToggleOf(CPageEditText::kEditableId)->GetValue());

    Edit(Item(TreeCategory::Text, 1));  // the HTML text
    EXPECT_TRUE(textPage->Control(CPageEditText::kLineModeId)->IsShown());
    // Font, weight and alignment do not apply to HTML text as a whole, so these controls are
    // hidden and not just disabled.
    for (int id : {CPageEditText::kFontId, CPageEditText::kBoldId, CPageEditText::kCentreId})
        EXPECT_FALSE(textPage->Control(id)->IsShown()) << id;
}

TEST_F(EditPagesTest, TextPage_TypingGivesOneApply_LineBreaksSurvive_AndAppliesNeverOverlap)
{
    const TreeItemId text = Item(TreeCategory::Text);
    Edit(text);
    // An apply asked for while one runs waits for it (its preview plays inside the apply).
    int nested = 0;
    // Two changes before the event loop runs again: they restart the wait instead of giving two
    // applies.
    textPage->GetTextBox()->SetValue("one");
    textPage->GetTextBox()->AppendText("\ntwo");
    EXPECT_TRUE(textPage->IsApplyPending());
    // Records the preview like its base and then calls back into the test. PlayMovie runs in the
    // middle of an apply, which makes it the place to ask for another one.
    struct Reentry : test::RecordingViews {
        std::function<void()> inside;
        void PlayMovie(const std::string& path, const kvx::FramePixelRect& rect) override
        {
            RecordingViews::PlayMovie(path, rect);
            if (inside) inside();
        }
    } reentry;
    reentry.inside = [&] {
        EXPECT_TRUE(textPage->IsApplying());
        // Only the first preview asks again; without the counter each apply would request the next
        // for ever. The first call sees 0 and asks, the second sees 1 and does not, which leaves
        // nested at 2.
        if (nested++ == 0) textPage->ApplyEdit();
    };
    tree->SetSelectionViews(&reentry);
    WaitForApply();
    // The recorder is a local object, so the fixture's views go back in before it ends.
    tree->SetSelectionViews(&views);
    // The second apply ran after the first, from the timer.
    EXPECT_EQ(nested, 2);
    EXPECT_EQ(reentry.played.size(), 2u);
    // Both applies concern the same item, so the second updates the record of the first.
    EXPECT_EQ(tree->pendingEdits.GetCount(), 1u);
    ASSERT_NE(tree->pendingEdits.Lookup(text), nullptr);
    // The text box works with single line feeds, while the record holds carriage return and line
    // feed.
    EXPECT_EQ(tree->pendingEdits.Records().back().text.text, "one\r\ntwo");
    EXPECT_TRUE(Marked(text));

    // Shown again, the page reads the pending edit.
    Edit(Item(TreeCategory::Image));
    Edit(text);
    EXPECT_EQ(textPage->GetTextBox()->GetValue(), "one\ntwo");
}

TEST_F(EditPagesTest, TextPage_MissingFont_ExplainsItself_AndAnApplyStillWorks)
{
    const TreeItemId text = Item(TreeCategory::Text);
    Edit(text);
    CReplaceText part;
    part.fontName = "No Such Face Korvex";
    part.height = 12;
    // Fills the controls straight from a made-up part, because the text in the movie names no
    // font.
    textPage->FillControls(part);
    std::u16string missing;
    LoadLangString(missing, CPageEditText::kMissingFontTip);
    EXPECT_EQ(textPage->Control(CPageEditText::kFontId)->GetToolTipText(), kvx::ToWx(missing));
    // The box names the font, though no face of the system has that name.
    auto& font = dynamic_cast<wxOwnerDrawnComboBox&>(*textPage->Control(CPageEditText::kFontId));
    EXPECT_EQ(font.GetValue(), "No Such Face Korvex");
    // Another text's font takes its place in the list.
    CReplaceText other;
    other.fontName = "Other Missing Korvex";
    other.height = 12;
    textPage->FillControls(other);
    // A missing face is listed only while the shown text uses it, so names from earlier texts do
    // not pile up.
    EXPECT_EQ(font.FindString("No Such Face Korvex"), wxNOT_FOUND);
    textPage->FillControls(part);
    // Changing the box starts the timer, as typing does.
    textPage->GetTextBox()->SetValue("fallback");
    WaitForApply();
    ASSERT_EQ(tree->pendingEdits.GetCount(), 1u) << (messages.empty() ? wxString() : messages[0]);
    // The record keeps the name that was asked for, even though no installed face could be used
    // for it.
    EXPECT_EQ(tree->pendingEdits.Records().back().text.fontName, "No Such Face Korvex");
}

TEST_F(EditPagesTest, Edit_RefusesTheRootAndCategories_AndGreysShapesWhileTheShapeEditorIsOpen)
{
    // Neither the root nor a category stands for a single resource, so both are refused with the
    // same message.
    for (TreeItemId item : {tree->GetRootItem(), tree->GetCategoryItem(TreeCategory::Image)}) Edit(item);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], messages[1]);
    EXPECT_NE(messages[0].find("Select the resource which will be replaced."), wxString::npos);

    bool editing = false;
    int opened = 0;
    // The first callback opens the editor and the second tells whether it is open; the other two
    // are left empty. The comma expression counts the call and then reports success.
    pane->SetShapeEditor({[&](TreeItemId) { return ++opened, true; }, [&] { return editing; }, {}, {}});
    tree->SelectItem(Item(TreeCategory::Shape));
    EXPECT_TRUE(pane->CanEditSelection());
    pane->OnEditReplace();
    EXPECT_EQ(opened, 1);
    // The callback reads this variable by reference, so the answer changes without setting the
    // editor again.
    editing = true;
    EXPECT_FALSE(pane->CanEditSelection());
}

TEST_F(EditPagesTest, Edit_OnAStreamSound_SaysItCannotBeEdited)
{
    ASSERT_TRUE(tree->OpenFile(test::WriteMovie(scratch, "stream.swf", test::kit::StreamSound()), false));
    TreeItemId stream = kvx::kNoItem;
    // Not every item has to hold a tag, so get_if comes first and gives null for the others; then
    // the tag's category picks out the stream head.
    for (TreeItemId item : tree->GetChildren(tree->GetCategoryItem(TreeCategory::Sound)))
        if (CSWFTag* const* record = std::get_if<CSWFTag*>(&tree->GetItemData(item));
            record && (*record)->GetCategory() == ResourceCategory::StreamSoundHead)
            stream = item;
    ASSERT_NE(stream, kvx::kNoItem);
    Edit(stream);
    // The message names the item, and comparing the whole list also shows that it appears just
    // once.
    EXPECT_EQ(messages, std::vector<wxString>{"The resource \"streamsound\" can not be edited in this version."});
    EXPECT_FALSE(pane->IsEditPageShown());
}

TEST_F(EditPagesTest, Edit_WithThumbnailsSelected_EditsTheLastSelectedThumbnailsItem)
{
    // Selecting a category shows its items as thumbnails, and from then on Edit goes by the
    // thumbnails selected there.
    tree->SelectItem(tree->GetCategoryItem(TreeCategory::Image));
    ASSERT_EQ(views.mode, "thumbnails");
    // The order counts: the last entry is the one that gets edited.
    views.selectedThumbnails = {Item(TreeCategory::Image, 0), Item(TreeCategory::Image, 1)};
    pane->OnEditReplace();
    // The streamed part is evaluated only when the check fails, and then there is a first message
    // to read.
    EXPECT_TRUE(messages.empty()) << messages[0];
    // Edit also moves the tree's selection from the category to the edited image.
    EXPECT_EQ(tree->GetSelection(), Item(TreeCategory::Image, 1));
    EXPECT_TRUE(pane->IsEditPageShown());
    EXPECT_EQ(pane->GetActivePage(), pane->GetImagePage());
}

} // namespace

} // namespace kvx
