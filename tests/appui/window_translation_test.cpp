/*
 * These tests build small windows and menus with English texts, run the translation over them and
 * expect French in place of each text the catalogue knows. The original text, mnemonic included,
 * serves as the lookup key, and a text without an entry stays as it is. The tests load no
 * catalogue themselves, so the French one has to be active before they run. The last two tests
 * cover the language menu and the texts fetched by number from the string table.
 */
#include "appui/control_text.h"
#include "appui/window_translation.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace kvx {

namespace {

TEST(TranslateWindow, DialogWithNotebook_GetsPageLabelsAndTextsTranslated)
{
    // The children are allocated with new and never deleted here: each belongs to its parent, and
    // destroying the dialog at the end takes the whole tree along.
    auto* dialog = new wxDialog(nullptr, wxID_ANY, "Options");
    auto* book = new wxNotebook(dialog, wxID_ANY);
    auto* general = new wxPanel(book);
    auto* advanced = new wxPanel(book);
    book->AddPage(general, "General");
    book->AddPage(advanced, "Advanced");
    auto* label = new wxStaticText(general, wxID_ANY, "Save &As...");
    auto* box = new wxStaticBox(advanced, wxID_ANY, "Options");
    // This text sits four levels below the dialog (notebook, panel, box, text), so it is reached
    // only if the walk goes down through every container.
    auto* inBox = new wxStaticText(box, wxID_ANY, "Cancel");
    auto* untranslated = new wxStaticText(general, wxID_ANY, "Not in the file");
    auto* button = new wxButton(dialog, wxID_CANCEL, "Cancel");
    // The entry holds the same text as the label above, which does have a translation, so only the
    // kind of control can explain why it stays unchanged.
    auto* entry = new wxTextCtrl(general, wxID_ANY, "Save &As...");

    TranslateWindow(dialog);
    EXPECT_EQ(dialog->GetTitle(), "Choix");
    EXPECT_EQ(book->GetPageText(0), wxString::FromUTF8("Général"));
    EXPECT_EQ(book->GetPageText(1), wxString::FromUTF8("Avancé"));
    EXPECT_EQ(label->GetLabel(), "Enregistrer &sous...");
    EXPECT_EQ(box->GetLabel(), "Choix");
    EXPECT_EQ(inBox->GetLabel(), "Annuler");
    EXPECT_EQ(untranslated->GetLabel(), "Not in the file");
    EXPECT_EQ(button->GetLabel(), "Annuler");
    EXPECT_EQ(entry->GetValue(), "Save &As...") << "what the user typed is no label";
    dialog->Destroy();
}

TEST(TranslateMenu, LabelsAreTranslatedAndAcceleratorsKept)
{
    auto* recent = new wxMenu;
    // "Recent" is used twice, as an item here and as the submenu's title below, to check both the
    // title and the descent into the submenu.
    recent->Append(wxID_ANY, "Recent");
    // The menu on the stack owns its items and the submenu appended to it, so `recent` is freed
    // with it.
    wxMenu file;
    file.Append(wxID_SAVEAS, "Save &As...\tCtrl+S");
    file.AppendSeparator();
    file.Append(wxID_ANY, "Not in the file");
    file.AppendSubMenu(recent, "Recent");

    TranslateMenu(&file);
    const auto& items = file.GetMenuItems();
    // The part before the tab is looked up alone and the shortcut is put back behind it; a lookup
    // of the whole string would miss the key "Save &As...".
    EXPECT_EQ(items[0]->GetItemLabel(), "Enregistrer &sous...\tCtrl+S");
    EXPECT_TRUE(items[1]->IsSeparator());
    EXPECT_EQ(items[2]->GetItemLabel(), "Not in the file");
    EXPECT_EQ(items[3]->GetItemLabel(), wxString::FromUTF8("Récents"));
    EXPECT_EQ(recent->GetMenuItems()[0]->GetItemLabel(), wxString::FromUTF8("Récents"));
}

TEST(TranslateMenu, MenuBarTitlesToo)
{
    wxMenuBar bar;
    // The bar takes ownership of the menu.
    bar.Append(new wxMenu, "&File");
    TranslateMenuBar(&bar);
    EXPECT_EQ(bar.GetMenuLabel(0), "&Fichier");
}

TEST(LanguageMenu, ListsTheCatalogueWithTheCommandIds)
{
    // The caller owns the returned menu until it is attached somewhere, hence the unique_ptr.
    const std::unique_ptr<wxMenu> menu(CreateLanguageMenu());
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->GetMenuItemCount(), 2u);
    // Ids rise by one in menu order from 11024, so the second language has 11025.
    EXPECT_EQ(menu->GetMenuItems()[0]->GetId(), 11024);
    EXPECT_EQ(menu->GetMenuItems()[1]->GetId(), 11025);
    EXPECT_EQ(menu->GetMenuItems()[1]->GetItemLabel(), wxString::FromUTF8("Français"));
    EXPECT_TRUE(menu->GetMenuItems()[1]->IsCheckable());
}

TEST(ControlText, ComboAndTooltipTextsComeFromTheStringTable)
{
    auto* frame = new wxDialog(nullptr, wxID_ANY, "x");
    auto* choice = new wxChoice(frame, wxID_ANY);
    FillComboFromString(choice, 262);
    ASSERT_EQ(choice->GetCount(), 1u);
    EXPECT_TRUE(choice->GetString(0).StartsWith("To change the current language"));

    // The button's id equals the string number used for the combo, and that id is what the tooltip
    // lookup goes by.
    auto* named = new wxButton(frame, 262, "x");
    auto* unnamed = new wxButton(frame, wxID_ANY, "x");
    EXPECT_EQ(GetControlTooltipText(named), choice->GetString(0));
    // wxID_ANY makes wxWidgets generate an id, for which the table has no string, so the tooltip
    // text is empty.
    EXPECT_EQ(GetControlTooltipText(unnamed), "");
    frame->Destroy();
}

} // namespace

} // namespace kvx
