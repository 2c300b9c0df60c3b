/*
 * Edits a few options of the FLA settings object it is given, without touching the profile.
 * InitControls copies the settings into the controls and OnOk copies them back, so nothing changes
 * in between. The caller owns the settings and must keep them alive as long as the dialog.
 */
#include "export/pane/export_configuration_dialog.h"

#include "export/core/fla_export_settings.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>

namespace kvx {

CDlgMultiFileExport::CDlgMultiFileExport(wxWindow* parent, kvx::FlaExportSettings& settings)
    : KxDialog(parent, "Export Configuration"), settings_(settings)
{
    const int margin = FromDIP(10);
    const int gap = FromDIP(6);
    useSubDir_ = new wxCheckBox(this, kUseSubDir, "Use SWF file name as the subdirectory in export path");
    libraryFolder_ = new wxCheckBox(this, kLibraryFolder, "&Create folder in Library for different symbol types");
    staticText_ = new wxCheckBox(this, kStaticTextToShape, "Con&vert static text to shape");
    guideLine_ = new wxCheckBox(this, kGuideLine, "&Generate guide line");
    // Five steps, 0 to 4. InitControls limits the stored value to the same range, so the two have
    // to change together.
    precision_ = new wxSlider(this, kPrecision, 0, 0, 4, wxDefaultPosition, wxSize(FromDIP(200), -1),
                              wxSL_HORIZONTAL | wxSL_AUTOTICKS);

    auto* precisionRow = new wxBoxSizer(wxHORIZONTAL);
    precisionRow->Add(new wxStaticText(this, wxID_ANY, "lower"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    precisionRow->Add(precision_, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    precisionRow->Add(new wxStaticText(this, wxID_ANY, "higher"), 0, wxALIGN_CENTER_VERTICAL);

    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    ok->Bind(wxEVT_BUTTON, &CDlgMultiFileExport::OnOk, this);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(ok, 0, wxRIGHT, gap);
    // Needs no handler: the toolkit closes a modal dialog for this id, and OnOk, the only place
    // that writes settings, is not reached.
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxRIGHT, gap);
    // Help has no page of its own; wx keeps ids below 32767, so it takes the toolkit's help id.
    buttons->Add(new wxButton(this, wxID_HELP, "&Help"));

    auto* all = new wxBoxSizer(wxVERTICAL);
    for (wxWindow* box : {static_cast<wxWindow*>(useSubDir_), static_cast<wxWindow*>(libraryFolder_),
                          static_cast<wxWindow*>(staticText_), static_cast<wxWindow*>(guideLine_)})
        all->Add(box, 0, wxLEFT | wxRIGHT | wxTOP, margin);
    all->Add(new wxStaticText(this, wxID_ANY, "&Motion analyse precision:"), 0, wxLEFT | wxRIGHT | wxTOP, margin);
    all->Add(precisionRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, margin);
    all->Add(buttons, 0, wxEXPAND | wxALL, margin);
    SetSizerAndFit(all);
}

void CDlgMultiFileExport::InitControls()
{
    useSubDir_->SetValue(settings_.useSubDir != 0);
    // Shows the current state for information only; OnOk leaves this field out, so its value
    // survives the dialog.
    useSubDir_->Disable();
    libraryFolder_->SetValue(settings_.createLibraryFolder != 0);
    staticText_->SetValue(settings_.convertStaticTextToShape != 0);
    guideLine_->SetValue(settings_.generateGuideLine != 0);
    // A stored value outside the slider's range is shown at the nearest end: 9 appears as 4.
    // Pressing OK then stores the shown 4, while Cancel leaves the 9.
    precision_->SetValue(std::clamp(int(settings_.motionAnalysePrecision), 0, 4));
}

void CDlgMultiFileExport::OnOk(wxCommandEvent&)
{
    // The options are written together just before closing, and only in memory. Code that shares
    // this settings object sees them at once; keeping them for the next start is left to the
    // caller.
    settings_.createLibraryFolder = libraryFolder_->GetValue();
    settings_.convertStaticTextToShape = staticText_->GetValue();
    settings_.generateGuideLine = guideLine_->GetValue();
    settings_.motionAnalysePrecision = precision_->GetValue();
    EndModal(wxID_OK);
}

} // namespace kvx
