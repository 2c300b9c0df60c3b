#include "export/pane/batch_progress_dialog.h"

#include "export/core/batch_export_settings.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace kvx {

CMultiExportProgessDlg::CMultiExportProgessDlg(wxWindow* parent, kvx::BatchExportSettings& settings,
                                               std::function<void(const Report&)> walk)
    : KxDialog(parent, "Multi-file Export", wxCAPTION | wxSYSTEM_MENU), settings_(settings), walk_(std::move(walk))
{
    const int margin = FromDIP(10);
    text_ = new wxStaticText(this, kText, wxEmptyString, wxDefaultPosition, wxSize(FromDIP(360), -1),
                             wxST_ELLIPSIZE_MIDDLE | wxST_NO_AUTORESIZE);
    progress_ = new wxGauge(this, kProgress, 1);
    auto* cancel = new wxButton(this, kCancel, "&Cancel");
    cancel->Bind(wxEVT_BUTTON, &CMultiExportProgessDlg::OnCancel, this);
    SetEscapeId(kCancel);
    SetAffirmativeId(wxID_NONE);
    Bind(wxEVT_CLOSE_WINDOW, &CMultiExportProgessDlg::OnClose, this);

    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(text_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, margin);
    all->Add(progress_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, margin);
    all->Add(cancel, 0, wxALIGN_CENTER | wxALL, margin);
    SetSizerAndFit(all);
}

CMultiExportProgessDlg::~CMultiExportProgessDlg()
{
    if (worker_.joinable()) worker_.join();
}

void CMultiExportProgessDlg::InitControls()
{
    workerDone_ = false;
    // The worker only queues calls to the dialog, each with its own copy of
    // the path; the dialog ends only after the worker's last call.
    // The application's queue keeps them in order with the worker's questions.
    worker_ = std::thread([this] {
        walk_([this](const kvx::BatchProgress& progress) {
            wxTheApp->CallAfter([this, progress] { OnProgress(progress); });
        });
        wxTheApp->CallAfter([this] { OnWorkerDone(); });
    });
}

void CMultiExportProgessDlg::OnProgress(const kvx::BatchProgress& progress)
{
    text_->SetLabel(wxString::FromUTF8(progress.path));
    progress_->SetRange(std::max(progress.total, 1));
    progress_->SetValue(std::min(progress.position, std::max(progress.total, 1)));
}

void CMultiExportProgessDlg::OnWorkerDone()
{
    if (worker_.joinable()) worker_.join();
    workerDone_ = true;
    // A short walk can end while showing the window still runs events,
    // before the modal loop that EndModal ends has started.
    if (!IsModal()) {
        wxTheApp->CallAfter([this] { OnWorkerDone(); });
        return;
    }
    EndModal(wxID_OK);
}

void CMultiExportProgessDlg::OnCancel(wxCommandEvent&) { settings_.cancelRequested = true; }

void CMultiExportProgessDlg::OnClose(wxCloseEvent& event)
{
    if (!workerDone_) event.Veto();
}

} // namespace kvx
