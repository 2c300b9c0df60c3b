/*
 * Builds the dialog that names the MP3 encoder and shows its version, source page and licence. The
 * licence is loaded from the data folder before any control is made, with Decode turning its bytes
 * into text. If reading fails, the error message takes the licence's place in the text box, so the
 * dialog still opens. The version label is created empty and filled in later by InitControls.
 */
#include "export/pane/about_lame_dialog.h"

#include "appcore/app_folders.h"
#include "appcore/lang_manager.h"
#include "appui/online_help.h"
#include "appui/window_translation.h"
#include "appui/wx_text.h"

#include <cerrno>
#include <cstring>
#include <lame/lame.h>
#include <wx/button.h>
#include <wx/hyperlink.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/artprov.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "util/file_io.h"

namespace kvx {

namespace {

constexpr unsigned kLicenceFailed = 270;  // "Failed to open the license file: \r\n%s"
// No licence text comes near this; a larger file is not shown whole.
constexpr uint64_t kMaxLicenceBytes = 1 << 20;

wxString Decode(const std::vector<uint8_t>& bytes)
{
    const char* data = reinterpret_cast<const char*>(bytes.data());
    const size_t size = bytes.size();
    // The mark decides the byte order and is skipped: FF FE 41 00 decodes its last two bytes to
    // "A".
    if (size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) return wxString(data + 2, wxMBConvUTF16LE(), size - 2);
    if (size >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) return wxString(data + 2, wxMBConvUTF16BE(), size - 2);
    const size_t skip = size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF ? 3 : 0;
    // wxString comes out empty when the bytes do not convert, and the test below relies on that.
    // Its size > skip part keeps a file that is empty, or holds only the mark, from being taken
    // for a failure.
    wxString text(data + skip, wxConvUTF8, size - skip);
    // Not UTF-8 after all: each byte as its Latin-1 character, never nothing.
    if (text.empty() && size > skip) text = wxString(data + skip, wxConvISO8859_1, size - skip);
    return text;
}

} // namespace

wxString LoadLicenceText(const wxString& path)
{
    std::vector<uint8_t> bytes;
    // Cleared so that a value found after the read belongs to this read. If the failure sets none,
    // the fixed sentence below serves as the reason.
    errno = 0;
    if (!ReadFileBytes(path.utf8_string(), bytes, kMaxLicenceBytes)) {
        const std::string reason = errno ? std::strerror(errno) : "The file could not be read.";
        return kvx::ToWx(FormatLangString(kLicenceFailed, {kvx::FromWx(TranslatedText(kvx::FromWx(wxString::FromUTF8(reason))))}));
    }
    return Decode(bytes);
}

CDlgAboutLame::CDlgAboutLame(wxWindow* parent)
    : KxDialog(parent, "About LAME MP3 Encoder", wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      licenceText_(LoadLicenceText(wxString::FromUTF8(kvx::DataFolder() + "/LGPL.txt")))
{
    const int margin = FromDIP(10);
    auto* lines = new wxBoxSizer(wxVERTICAL);
    lines->Add(new wxStaticText(this, wxID_ANY, "Vantrel Korvex uses the LAME MP3 Encoder."), 0, wxBOTTOM, FromDIP(4));
    lines->Add(new wxStaticText(this, kVersionId, wxString()), 0, wxBOTTOM, FromDIP(8));
    lines->Add(new wxStaticText(this, wxID_ANY, "The LAME source code can be downloaded from:"));
    auto* link = new wxHyperlinkCtrl(this, kSourceLinkId, kSourceAddress, kSourceAddress);
    // The handler does not skip the event, so wxWidgets does not also launch the browser itself.
    // The address passes through TranslatedText, so a translation can replace it.
    link->Bind(wxEVT_HYPERLINK, [](wxHyperlinkEvent&) {
        kvx::OpenUrl(TranslatedText(kvx::FromWx(wxString(kSourceAddress))).utf8_string());
    });
    lines->Add(link);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(new wxStaticBitmap(this, wxID_ANY, wxArtProvider::GetBitmap(wxART_INFORMATION, wxART_MESSAGE_BOX)), 0,
             wxRIGHT, margin);
    top->Add(lines, 1);

    auto* licence = new wxTextCtrl(this, kLicenceId, licenceText_, wxDefaultPosition,
                                   ConvertDialogToPixels(wxSize(305, 105)), wxTE_MULTILINE | wxTE_READONLY);
    auto* close = new wxButton(this, wxID_OK, "Close");
    close->SetDefault();
    // There is no Cancel button, so Escape is tied to Close.
    SetEscapeId(wxID_OK);
    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(top, 0, wxEXPAND | wxALL, margin);
    all->Add(new wxStaticText(this, wxID_ANY, "LAME is distributed under the GNU Library General Public License:"), 0,
             wxLEFT | wxRIGHT, margin);
    // The only row with a proportion, so the licence box takes up the extra height when the dialog
    // is enlarged.
    all->Add(licence, 1, wxEXPAND | wxALL, margin);
    all->Add(close, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, margin);
    SetSizer(all);
    // Sized before it is shown, so the window manager places it over its parent.
    all->SetSizeHints(this);
    CentreOnParent();
}

// Needs the label the constructor made under kVersionId; FindWindow's result is used without a
// null test, so the id must stay in step.
void CDlgAboutLame::InitControls()
{
    // The encoder linked in says which version it is.
    FindWindow(kVersionId)->SetLabel(TranslatedText(u"Encoder version:") + " " + wxString::FromUTF8(get_lame_version()));
}

} // namespace kvx
