// The system's file dialog; given a settings name it reopens in the folder
// and with the file-type filter the user chose the last time, and stores
// both when the user confirms a file (appcore/file_dialog_settings.h).
#pragma once

#include <string>
#include <wx/filedlg.h>

namespace kvx {

class CFileDialogEx : public wxFileDialog {
public:
    // The plain dialog: it reads and writes no settings. `filter` is of the
    // form "Movies (*.swf)|*.swf||"; `style` holds the wxFD_ flags.
    CFileDialogEx(bool open, const wxString& defaultExtension, const wxString& fileName, long style,
                  const wxString& filter, wxWindow* parent);
    // An open dialog wants an existing file; a save dialog asks before it
    // replaces one.
    CFileDialogEx(const char* settingsName, bool open, const wxString& defaultExtension, const wxString& fileName,
                  const wxString& filter, wxWindow* parent);

    // Stores the settings when the user confirms.
    int ShowModal() override;
    // The chosen file, with the default extension when the name has none.
    wxString GetPath() const override;
    // Stores the filter index (1-based) and the chosen file's folder; done
    // by ShowModal on OK.
    void OnFileNameOK();

private:
    std::string settingsName_;
    wxString defaultExtension_;
};

} // namespace kvx
