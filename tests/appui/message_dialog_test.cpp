/*
 * Opens the real message dialog, records its labels, title, sizes and icon while it is on the
 * screen, and presses a button to let the call return. ShowAndPress does this for the tests that
 * compare such records afterwards; the tests on long paths and on translation look into the open
 * dialog themselves, since they need its child windows. The dialog is gone when ShowMessageDialog
 * returns, so whatever is checked later must have been copied into Seen before the click.
 */
#include "appui/message_dialog.h"
#include "modal_helpers.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

namespace kvx {

namespace {

struct Seen {
    wxString okLabel;
    wxString title;
    wxSize client;
    // 71 vertical dialog units in pixels, converted by the dialog itself so that the value follows
    // its font.
    int templateHeight = 0;
    wxImage icon;
};

// Without a bitmap child the image is invalid, and SamePicture then answers false instead of
// reading its data.
wxImage IconOf(wxWindow& dialog)
{
    for (wxWindow* child : dialog.GetChildren())
        if (auto* icon = dynamic_cast<wxStaticBitmap*>(child)) return icon->GetBitmap().ConvertToImage();
    return wxImage();
}

bool SamePicture(const wxImage& a, const wxImage& b)
{
    // The sizes are compared first because std::equal reads as many bytes from b as a has. A pixel
    // takes three bytes, red, green and blue, so a picture of 32 by 32 compares 3072 bytes;
    // transparency is not looked at.
    return a.IsOk() && b.IsOk() && a.GetSize() == b.GetSize() &&
           std::equal(a.GetData(), a.GetData() + size_t(a.GetWidth()) * a.GetHeight() * 3, b.GetData());
}

// Shows the dialog, records what it looks like and presses `button`.
bool ShowAndPress(const wxChar* caption, const wxChar* text, const wxChar* okLabel, int button, Seen& seen)
{
    // Capturing by reference works because the callback runs while ShowMessageDialog is still
    // waiting, with the caller's objects alive.
    test::WhenModalShows([&](wxDialog& dialog) {
        seen.okLabel = dialog.FindWindow(wxID_OK)->GetLabel();
        seen.title = dialog.GetTitle();
        seen.client = dialog.GetClientSize();
        seen.templateHeight = dialog.ConvertDialogToPixels(wxSize(0, 71)).y;
        seen.icon = IconOf(dialog);
        test::ClickButton(dialog, button);
    });
    return ShowMessageDialog(caption, text, okLabel);
}

TEST(MessageDialog, OkAnswersTrue_CloseAnswersFalse)
{
    Seen seen;
    EXPECT_TRUE(ShowAndPress(wxT("Export"), wxT("Done."), wxT("Open Folder"), wxID_OK, seen));
    EXPECT_EQ(seen.okLabel, "Open Folder");
    EXPECT_EQ(seen.title, "Export");
    // This call writes over the record, so the icon compared below comes from the second dialog.
    EXPECT_FALSE(ShowAndPress(wxT("Export"), wxT("Done."), wxT("Open Folder"), wxID_CANCEL, seen));
    // It tells of work done, and asks nothing that needs a question mark.
    EXPECT_TRUE(SamePicture(seen.icon, wxArtProvider::GetBitmap(wxART_INFORMATION, wxART_MESSAGE_BOX).ConvertToImage()));
}

TEST(MessageDialog, NullOkLabel_KeepsOk_AndNullCaptionGivesTheApplicationName)
{
    Seen seen;
    // Three null arguments at once: the text may be missing too, and the dialog still opens and
    // takes OK.
    EXPECT_TRUE(ShowAndPress(nullptr, nullptr, nullptr, wxID_OK, seen));
    EXPECT_EQ(seen.okLabel, "OK");
    EXPECT_EQ(seen.title, "Korvex FR");
}

TEST(MessageDialog, OneLineText_ShrinksTheDialog_LongTextGrowsIt)
{
    Seen oneLine;
    ShowAndPress(nullptr, wxT("Short."), nullptr, wxID_OK, oneLine);
    EXPECT_LT(oneLine.client.y, oneLine.templateHeight);

    wxString longText;
    // 60 copies of 47 characters make 2820, far more than one line can hold.
    for (int i = 0; i < 60; ++i) longText += "A rather long sentence that has to be wrapped. ";
    Seen many;
    ShowAndPress(nullptr, longText.wc_str(), nullptr, wxID_OK, many);
    EXPECT_GT(many.client.y, oneLine.client.y + 50);
    // Only the height follows the text; the width stays the same for short and long texts.
    EXPECT_EQ(many.client.x, oneLine.client.x);
}

// The export's message names the folder, which may be a long path without a
// blank: every line of it fits the text's width, the label is as high as
// all its lines, the buttons show below it and the dialog stays on the
// screen, however long the path.
TEST(MessageDialog, LongPath_EveryLineAndBothButtonsShow)
{
    // The longer path checks the limit set by the screen, where the dialog cannot simply grow with
    // its text.
    const size_t pathLengths[] = {200, 4000};
    for (size_t length : pathLengths) {
        const wxString text = "'/" + wxString('a', length) + "/~movie.fla' has been exported successfully.";
        test::WhenModalShows([&](wxDialog& dialog) {
            wxStaticText* label = nullptr;
            for (wxWindow* child : dialog.GetChildren())
                if (auto* text = dynamic_cast<wxStaticText*>(child)) label = text;
            ASSERT_NE(label, nullptr);
            // The '\0' switches off wxSplit's escape character, which is a backslash by default,
            // so the pieces are exactly the label's lines.
            const wxArrayString lines = wxSplit(label->GetLabel(), '\n', '\0');
            for (const wxString& line : lines)
                EXPECT_LE(label->GetTextExtent(line).x, label->GetSize().x) << length << ": " << line.length();
            // The label must have room for its lines: ten lines of 16 pixels need at least 160.
            EXPECT_GE(label->GetSize().y, int(lines.size()) * label->GetCharHeight()) << length;
            wxString shown = label->GetLabel();
            shown.Replace("\n", "");
            shown.Replace(" ", "");
            // The label variable named text in the loop above is out of scope here, so this is the
            // message passed to the dialog.
            wxString expected = text;
            expected.Replace(" ", "");
            EXPECT_EQ(shown, expected) << length;
            // A rectangle made from a size starts at 0,0, which matches the buttons' rectangles,
            // as both are in the dialog's client coordinates.
            const wxRect client(dialog.GetClientSize());
            for (int id : {wxID_OK, wxID_CANCEL}) {
                const wxRect button = dialog.FindWindow(id)->GetRect();
                EXPECT_TRUE(client.Contains(button)) << length;
                EXPECT_GE(button.y, label->GetRect().GetBottom()) << length;
            }
            const wxRect screen = wxDisplay(&dialog).GetClientArea();
            EXPECT_LE(dialog.GetSize().y, screen.height) << length;
            EXPECT_LE(dialog.GetSize().x, screen.width) << length;
            test::ClickButton(dialog, wxID_OK);
        });
        ShowMessageDialog(wxT("Export FLA/FLEX"), text.wc_str(), wxT("Open the file"));
    }
}

// The label must already be the French text, for line breaks put into the English one would keep
// it from being found in the translations.
TEST(MessageDialog, TextIsTranslatedBeforeItIsWrapped)
{
    test::WhenModalShows([](wxDialog& dialog) {
        wxString label;
        for (wxWindow* child : dialog.GetChildren())
            if (auto* text = dynamic_cast<wxStaticText*>(child)) label = text->GetLabelText();
        // GetLabelText leaves out mnemonic marks, so only the visible words are compared.
        EXPECT_EQ(label, "Enregistrer sous...");
        test::ClickButton(dialog, wxID_OK);
    });
    ShowMessageDialog(nullptr, wxT("Save As..."), nullptr);
}

} // namespace

} // namespace kvx
