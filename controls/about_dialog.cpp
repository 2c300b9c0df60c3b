/*
 * Builds the product box in two passes. The constructor lays out fixed English labels, three of
 * the component lines hidden, and two links whose addresses come from the language texts.
 * InitControls then finds the lines by id and fills in translated labels and the version data of
 * identity_, so it must run after the constructor. The links need no second pass: a click looks
 * its address up again and opens it.
 */
#include "controls/about_dialog.h"

#include "appui/online_help.h"
#include "appui/window_translation.h"
#include "appui/wx_text.h"
#include "controls/static_text.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/hyperlink.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

namespace kvx {

namespace {

// The id of a language text, as is the next one, not an address: LoadLangText resolves it when the
// box is built and again on a click.
constexpr unsigned kWebAddress = 200;
constexpr unsigned kSupportAddress = 202;

// The text a link opens: its address without a "mailto:" query for the label.
wxString LinkLabel(const wxString& address)
{
    // "mailto:name?subject=x" is shown as "name"; an address without that prefix stays whole, with
    // any query it has.
    wxString label = address;
    if (label.StartsWith("mailto:", &label)) label = label.BeforeFirst('?');
    return label;
}

} // namespace

wxString AboutEntryLine(const wxString& translatedLabel, const std::string& entry)
{
    // Cuts at the first bracket: the label "Build:" and the entry "1.2 (x)" give "Build: 1.2 ",
    // with the blank before the bracket kept. Without a bracket find returns npos, and substr then
    // takes the whole entry.
    return translatedLabel + " " + wxString::FromUTF8(entry.substr(0, entry.find('(')));
}

CAboutDlg::CAboutDlg(wxWindow* parent, const kvx::AppIdentity& identity) : KxDialog(parent, "About"), identity_(identity)
{
    const int margin = FromDIP(10);
    auto* text = new wxBoxSizer(wxVERTICAL);
    const auto line = [&](int id, const char* label, bool shown = true) {
        auto* control = new wxStaticText(this, id, label);
        control->Show(shown);
        text->Add(control, 0, wxBOTTOM, FromDIP(4));
    };
    line(kTitleId, "Vantrel Korvex");
    line(kBuildId, "Build:");
    line(kBaseworkId, "Basework:", false);
    line(kVexanId, "Vexan:", false);
    line(kVTFormatId, "VTFormat:", false);
    text->Add(new wxStaticText(this, wxID_ANY, "Copyright (C) Vantrel. All rights reserved."), 0, wxBOTTOM, margin);

    auto* links = new wxFlexGridSizer(2, FromDIP(4), FromDIP(8));
    const auto link = [&](int id, const char* label, unsigned address) {
        links->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        const wxString url = LoadLangText(address);
        // Belongs to the dialog once Create has made it a child, so it is not deleted here.
        auto* control = new StaticLink;
        // The label leaves out a mail address's prefix and query; the tooltip has the full text.
        control->Create(this, id, LinkLabel(url));
        control->SetToolTip(url);
        // Opened as the program opens every address, never through a shell.
        control->Bind(wxEVT_HYPERLINK, [address](wxHyperlinkEvent&) { kvx::OpenUrl(LoadLangText(address).utf8_string()); });
        links->Add(control, 0, wxALIGN_CENTER_VERTICAL);
    };
    link(kWebLinkId, "Website:", kWebAddress);
    link(kSupportLinkId, "Support:", kSupportAddress);
    text->Add(links);

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(new wxStaticBitmap(this, wxID_ANY, wxArtProvider::GetBitmap(wxART_INFORMATION, wxART_MESSAGE_BOX)), 0,
             wxRIGHT, margin);
    top->Add(text, 1);
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(top, 1, wxEXPAND | wxALL, margin);
    all->Add(ok, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, margin);
    SetSizer(all);
}

void CAboutDlg::InitControls()
{
    // Enter closes the box; it never follows a link by surprise.
    FindWindow(wxID_OK)->SetFocus();
    const kvx::AppVersion& version = identity_.version;
    // Version 3.1 with build 0 reads "3.1"; with build 7 it reads "3.1.7".
    wxString number = wxString::Format("%d.%d", version.major, version.minor);
    if (version.build != 0) number += wxString::Format(".%d", version.build);
    // From the English labels, so that a second set-up gives the same lines.
    FindWindow(kTitleId)->SetLabel(TranslatedText(u"Vantrel Korvex") + " " + number);
    // The other lines only when their entry exists; the hidden ones stay hidden.
    const struct {
        // Must be an id that the constructor gave to a line, as the result of FindWindow is used
        // without a check.
        int id;
        const char16_t* label;
        const std::string* entry;
    } entries[] = {{kBuildId, u"Build:", &version.privateBuild},
                   {kBaseworkId, u"Basework:", &identity_.baseworkVersion},
                   {kVexanId, u"Vexan:", &identity_.vexanVersion},
                   {kVTFormatId, u"VTFormat:", &identity_.vantrelCommonVersion}};
    for (const auto& [id, label, entry] : entries) {
        if (entry->empty()) {
            // No private build: no empty "Build:" line.
            if (id == kBuildId) FindWindow(id)->Hide();
            continue;
        }
        FindWindow(id)->SetLabel(AboutEntryLine(TranslatedText(label), *entry));
    }
}

} // namespace kvx
