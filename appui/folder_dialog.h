// The folder browser: starts at a given folder and answers the folder the
// user chose. Its title is "Current Selection", translated.
#pragma once

#include <wx/string.h>

class wxWindow;

namespace kvx {

class CFolderDialog {
public:
    // `initialFolder` may be empty or missing: the browser then opens at its
    // default place.
    explicit CFolderDialog(const wxString& initialFolder = wxString(), wxWindow* parent = nullptr);

    // wxID_OK with the chosen folder, or wxID_CANCEL with an empty path.
    int DoModal();
    wxString GetFolderPath() const { return path_; }

private:
    wxString initialFolder_;
    wxWindow* parent_;
    wxString path_;
};

} // namespace kvx
