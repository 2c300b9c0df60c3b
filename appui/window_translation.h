// Puts the current language's texts into windows and menus that were built
// with the English ones.
#pragma once

#include <string_view>
#include <wx/string.h>

class wxMenu;
class wxMenuBar;
class wxWindow;

// The window's own text, its children's (depth first) and the page labels of
// notebooks; text entries keep their contents. Dialogs call it at the end of
// their set-up.
namespace kvx {

void TranslateWindow(wxWindow* window);

// Every item label and its accelerator text ("Save &As...\tCtrl+S"), sub-menus
// included; separators are left alone.
void TranslateMenu(wxMenu* menu);
void TranslateMenuBar(wxMenuBar* menuBar);

// An English text in the current language.
wxString TranslatedText(std::u16string_view english);
// A string of the string table in the current language.
wxString LoadLangText(unsigned id);

// The language menu: one checkable item per catalogue language, ids from
// 11024; null when no menu is offered. The caller owns it.
wxMenu* CreateLanguageMenu();

} // namespace kvx
