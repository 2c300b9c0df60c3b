#include "app/shell/about_lame_dialog.h"

#include "appui/kx_dialog.h"

#include <lame/lame.h>
#include <wx/button.h>
#include <wx/hyperlink.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

class CDlgAboutLame : public KxDialog {
public:
    explicit CDlgAboutLame(wxWindow* parent) : KxDialog(parent, "About LAME MP3 Encoder")
    {
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(new wxStaticText(this, wxID_ANY, wxString::Format("LAME MP3 Encoder %s", get_lame_version())), 0,
                    wxALL, 10);
        column->Add(new wxStaticText(this, wxID_ANY, "MP3 encoding and decoding: libmp3lame (LGPL)"), 0,
                    wxLEFT | wxRIGHT, 10);
        const wxString url = wxString::FromUTF8(get_lame_url());
        column->Add(new wxHyperlinkCtrl(this, wxID_ANY, url, url), 0, wxALL, 10);
        column->Add(CreateStdDialogButtonSizer(wxOK), 0, wxEXPAND | wxALL, 10);
        SetSizer(column);
    }
};

} // namespace

void ShowAboutLame(wxWindow* parent)
{
    CDlgAboutLame dialog(parent);
    dialog.ShowModal();
}
