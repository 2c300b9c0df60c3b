/*
 * Adds remembered settings and a default extension to the system's file dialog. Built with a
 * settings name, it restores the filter and folder before it is shown; ShowModal stores them again
 * after OK, using the same completed path that callers get from GetPath. Without a name nothing is
 * loaded or stored.
 */
#include "appui/file_dialog_ex.h"

#include "appcore/app_profile.h"
#include "appcore/file_dialog_settings.h"
#include "appui/window_translation.h"

#include <wx/filename.h>

namespace kvx {

namespace {

long SettingsStyle(bool open)
{
    return open ? wxFD_OPEN | wxFD_FILE_MUST_EXIST : wxFD_SAVE | wxFD_OVERWRITE_PROMPT;
}

wxString Wildcard(const wxString& filter) { return wxString::FromUTF8(kvx::FilterWithoutEnd(filter.utf8_string())); }

} // namespace

// `open` alone decides the direction: an open or save flag in `style` is dropped first, so the two
// can never be set together.
CFileDialogEx::CFileDialogEx(bool open, const wxString& defaultExtension, const wxString& fileName, long style,
                             const wxString& filter, wxWindow* parent)
    : wxFileDialog(parent, TranslatedText(open ? u"Open" : u"Save As"), wxString(), fileName, Wildcard(filter),
                   (style & ~(wxFD_OPEN | wxFD_SAVE)) | (open ? wxFD_OPEN : wxFD_SAVE)),
      defaultExtension_(defaultExtension)
{
}

CFileDialogEx::CFileDialogEx(const char* settingsName, bool open, const wxString& defaultExtension,
                             const wxString& fileName, const wxString& filter, wxWindow* parent)
    : CFileDialogEx(open, defaultExtension, fileName, SettingsStyle(open), filter, parent)
{
    settingsName_ = settingsName;
    const kvx::FileDialogSettings settings = kvx::LoadFileDialogSettings(kvx::AppProfile(), settingsName_);
    // The stored index counts from 1, as the Windows dialog did; 0 keeps the default.
    wxArrayString descriptions, patterns;
    const int filters = int(wxParseCommonDialogsFilter(GetWildcard(), descriptions, patterns));
    // wx counts filters from 0, so a stored 2 selects index 1. An index beyond the present list,
    // such as 4 of 3, is ignored.
    if (settings.filterIndex >= 1 && settings.filterIndex <= filters) SetFilterIndex(settings.filterIndex - 1);
    if (!settings.lastPath.empty()) SetDirectory(wxString::FromUTF8(settings.lastPath));
}

int CFileDialogEx::ShowModal()
{
    const int result = wxFileDialog::ShowModal();
    if (result == wxID_OK) OnFileNameOK();
    return result;
}

wxString CFileDialogEx::GetPath() const
{
    const wxString path = wxFileDialog::GetPath();
    // "movie" with the default "swf" becomes "movie.swf"; an empty path stays empty instead of
    // turning into ".swf".
    if (path.empty() || defaultExtension_.empty() || wxFileName(path).HasExt()) return path;
    return path + "." + defaultExtension_;
}

void CFileDialogEx::OnFileNameOK()
{
    if (settingsName_.empty()) return;
    kvx::StoreFileDialogSettings(kvx::AppProfile(), settingsName_, GetFilterIndex() + 1,
                                 GetPath().utf8_string());
}

} // namespace kvx
