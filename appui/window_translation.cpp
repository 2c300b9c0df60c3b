/*
 * Translates windows and menus in place, with the text a control now shows as the key for the
 * language manager. The pass therefore expects controls that still hold their English texts.
 * Windows are walked recursively through their children and menus through their sub-menus, and
 * both end in the same lookup, which passes empty texts through. Labels of windows, pages and menu
 * items are set only when the translation differs.
 */
#include "appui/window_translation.h"

#include "appcore/lang_manager.h"
#include "appui/wx_text.h"

#include <wx/bookctrl.h>
#include <wx/menu.h>
#include <wx/textentry.h>
#include <wx/toplevel.h>

namespace kvx {

namespace {

wxString Translated(const wxString& english)
{
    if (english.empty()) return english;
    return kvx::ToWx(GetLangManager().Translate(kvx::FromWx(english)));
}

void TranslateOwnText(wxWindow* window)
{
    // wxTextEntry is a separate base beside wxWindow in controls such as wxTextCtrl, so only a
    // dynamic_cast finds it from here.
    if (dynamic_cast<wxTextEntry*>(window)) return;  // its text is the user's, not a label
    const wxString label = window->GetLabel();
    const wxString translated = Translated(label);
    if (translated != label) window->SetLabel(translated);
}

// Page labels belong to the book control and not to the page windows, so the walk over the
// children does not reach them.
void TranslatePages(wxWindow* window)
{
    auto* book = dynamic_cast<wxBookCtrlBase*>(window);
    if (!book) return;
    for (size_t i = 0; i < book->GetPageCount(); ++i) {
        const wxString text = book->GetPageText(i);
        const wxString translated = Translated(text);
        if (translated != text) book->SetPageText(i, translated);
    }
}

} // namespace

wxString TranslatedText(std::u16string_view english)
{
    std::u16string text;
    TranslateText(text, english);
    return kvx::ToWx(text);
}

wxString LoadLangText(unsigned id) { return kvx::ToWx(LangString(id)); }

void TranslateWindow(wxWindow* window)
{
    if (!window) return;
    for (wxWindow* child : window->GetChildren()) TranslateWindow(child);
    TranslateOwnText(window);
    TranslatePages(window);
}

void TranslateMenu(wxMenu* menu)
{
    if (!menu) return;
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSeparator()) continue;
        const wxString text = item->GetItemLabel();
        // "Save &As...\tCtrl+S" is looked up as "Save &As..." and "Ctrl+S" and joined again with
        // the tab. Text after a second tab is dropped.
        const wxString label = text.BeforeFirst('\t');
        const wxString accelerator = text.AfterFirst('\t').BeforeFirst('\t');
        wxString result = Translated(label);
        if (!accelerator.empty()) result += "\t" + Translated(accelerator);
        if (result.empty()) continue;
        if (result != text) item->SetItemLabel(result);
        // An item without a sub-menu gives null here, which ends the recursion.
        TranslateMenu(item->GetSubMenu());
    }
}

void TranslateMenuBar(wxMenuBar* menuBar)
{
    if (!menuBar) return;
    for (size_t i = 0; i < menuBar->GetMenuCount(); ++i) {
        // GetMenuLabel keeps the "&" of the mnemonic, so the key looked up contains it.
        menuBar->SetMenuLabel(i, Translated(menuBar->GetMenuLabel(i)));
        TranslateMenu(menuBar->GetMenu(i));
    }
}

wxMenu* CreateLanguageMenu()
{
    const std::vector<LanguageMenuItem> items = GetLangManager().BuildLanguageMenu();
    if (items.empty()) return nullptr;
    auto* menu = new wxMenu;  // handed to the caller, or to the menu it is attached to
    for (const LanguageMenuItem& item : items)
        menu->AppendCheckItem(item.commandId, wxString::FromUTF8(item.name));
    return menu;
}

} // namespace kvx
