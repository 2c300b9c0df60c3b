/*
 * Asks what to do with a file that already exists and hands the answer to the writer that met it.
 * Ask shows the dialog directly on the main thread; from another thread it queues the dialog there
 * and blocks until the answer arrives. Buttons, Escape and the close box all end in End, which
 * stores the answer before the modal loop stops.
 */
#include "export/pane/file_exists_dialog.h"

#include "appui/wx_text.h"
#include "export/core/file_exists_texts.h"

#include <future>
#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/thread.h>

namespace kvx {

CDlgFileExists::CDlgFileExists(wxWindow* parent, const std::string& path)
    : KxDialog(parent, "File Already Exists"), path_(path)
{
    const int margin = FromDIP(10);
    const int gap = FromDIP(6);
    message_ = new wxStaticText(this, kMessage, "This folder already contains a file named '%s'.");
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(message_, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    top->Add(new wxStaticBitmap(this, wxID_ANY, wxArtProvider::GetBitmap(wxART_WARNING, wxART_MESSAGE_BOX)));

    auto* facts = new wxFlexGridSizer(2, gap, gap);
    size_ = new wxStaticText(this, kSize, wxString());
    date_ = new wxStaticText(this, kDate, wxString());
    facts->Add(new wxStaticText(this, wxID_ANY, "Existing file:"));
    facts->Add(new wxStaticBitmap(this, wxID_ANY, wxArtProvider::GetBitmap(wxART_NORMAL_FILE, wxART_MESSAGE_BOX)));
    facts->Add(new wxStaticText(this, wxID_ANY, "Size:"));
    facts->Add(size_);
    facts->Add(new wxStaticText(this, wxID_ANY, "Date:"));
    facts->Add(date_);

    applyAll_ = new wxCheckBox(this, kApplyAll, "Apply to all files");
    auto* overwrite = new wxButton(this, kOverwrite, "&Overwrite");
    overwrite->SetDefault();
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(overwrite, 0, wxRIGHT, gap);
    buttons->Add(new wxButton(this, kSkip, "&Skip"), 0, wxRIGHT, gap);
    buttons->Add(new wxButton(this, kCancel, "&Cancel"));
    SetEscapeId(kCancel);
    // Button events travel up from the children, so one handler on the dialog serves all three
    // buttons.
    Bind(wxEVT_BUTTON, &CDlgFileExists::OnButton, this);
    Bind(wxEVT_CLOSE_WINDOW, &CDlgFileExists::OnClose, this);

    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(top, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, margin);
    all->Add(facts, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, margin);
    all->Add(applyAll_, 0, wxLEFT | wxRIGHT | wxTOP, margin);
    all->Add(buttons, 0, wxEXPAND | wxALL, margin);
    SetSizerAndFit(all);
}

// The message is a template the translation keeps whole; the file is named
// after the translation.
void CDlgFileExists::InitControls()
{
    const kvx::FileExistsTexts texts = kvx::MakeFileExistsTexts(path_);
    message_->SetLabel(kvx::ToWx(texts.message));
    // Wrapping works on the text the label holds now, so it has to follow SetLabel.
    message_->Wrap(FromDIP(360));
    size_->SetLabel(kvx::ToWx(texts.size));
    date_->SetLabel(kvx::ToWx(texts.date));
}

void CDlgFileExists::OnButton(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case kOverwrite: End(OverwriteChoice::Overwrite); break;
    case kSkip: End(OverwriteChoice::Skip); break;
    case kCancel: End(OverwriteChoice::Cancel); break;
    // Other buttons are passed on to the toolkit's own handling.
    default: event.Skip();
    }
}

// Closing the window counts as Cancel, so the waiting writer gets an answer here too.
void CDlgFileExists::OnClose(wxCloseEvent&) { End(OverwriteChoice::Cancel); }

void CDlgFileExists::End(OverwriteChoice choice)
{
    // A Cancel ends the questions of the run.
    answer_ = {choice, choice == OverwriteChoice::Cancel || applyAll_->GetValue()};
    // The result code is the choice itself, but Ask reads the stored answer, which also carries
    // the apply-to-all flag. Skip with the box ticked gives Skip and true; Cancel gives true even
    // when it is not ticked.
    EndModal(int(choice));
}

OverwriteAnswer WxOverwritePrompt::Ask(const std::string& path)
{
    // The path is copied into the lambda, so the queued call does not depend on the caller's
    // string.
    const auto ask = [path] {
        CDlgFileExists dialog(nullptr, path);
        dialog.ShowModal();
        return dialog.Answer();
    };
    // Queueing from the main thread and then waiting would deadlock, as the thread that has to
    // show the dialog would be the one blocked.
    if (wxIsMainThread() || !wxTheApp) return ask();
    // The promise is shared because it can not be copied, while the queued function object may be.
    auto answer = std::make_shared<std::promise<OverwriteAnswer>>();
    std::future<OverwriteAnswer> result = answer->get_future();
    wxTheApp->CallAfter([answer, ask] { answer->set_value(ask()); });
    // The writer stops here until the user has answered. The main thread must keep handling events
    // meanwhile and must not wait for this writer.
    return result.get();
}

} // namespace kvx
