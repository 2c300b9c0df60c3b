/*
 * Lets the user export the open movie as an FLA document or a FLEX project. InitControls builds
 * paths_ from the movie, the history and the settings. The handlers then pass path and mode
 * changes to paths_ and show its text in the box again. OnExport settles the path, stores the
 * shared export settings and runs one of two legs, each of which does its writing through
 * RunMovieExport. A leg's result says whether the dialog closes, not whether a document was
 * written.
 */
#include "export/pane/single_movie_export.h"

#include "appcore/app_folders.h"
#include "appcore/app_identity.h"
#include "appcore/change_notify.h"
#include "appcore/folder_tree.h"
#include "appcore/lang_manager.h"
#include "appcore/paths.h"
#include "appui/folder_dialog.h"
#include "appui/message_box.h"
#include "appui/wx_text.h"
#include "browser/core/current_movie.h"
#include "browser/core/resource_tree.h"
#include "controls/history_combo_box.h"
#include "export/core/batch_file_export.h"
#include "export/core/export_context_defaults.h"
#include "export/core/export_fla.h"
#include "export/core/fla_export_settings.h"
#include "export/core/folder_replacement.h"
#include "export/pane/batch_run_ui.h"
#include "export/pane/export_folder_box.h"
#include "export/pane/wx_after_export_actions.h"
#include "export/pane/export_configuration_dialog.h"
#include "exportkit/export_context.h"
#include "exportkit/movie_read.h"
#include "swf/parse/swf_parse.h"
#include "util/utf.h"
#include "web/flex/flex_export_task.h"
#include "xfl/packing/xfl_packing.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/stdpaths.h>

#include <filesystem>

namespace kvx {

namespace {

// String ids in the order of the version list. The position is what settings.versionIndex holds,
// so index 2 shows string 11, and reordering the ids would change what a stored index selects.
constexpr unsigned kVersionTexts[kvx::SingleExportPaths::kVersionCount] = {9, 10, 11, 12, 13, 22};
constexpr unsigned kRecommended = 31;    // " (Recommended)"
constexpr unsigned kProjectExists = 274; // "FLEX project \"%s\" already exists. …"
constexpr unsigned kMovieExportCaption = 34; // "Export FLA/FLEX"
constexpr unsigned kExported = 148;      // "'%s' has been exported successfully."

// The summary callback is set after the defaults, so whatever they put there gives way to one that
// drops its text.
void FillContext(kvx::ExportContext& context, const std::string& dataFolder)
{
    kvx::FillContextDefaults(context, dataFolder);
    context.summary = [](std::string_view) {};
}

// The Flex leg on the worker: its progress goes to the progress window,
// whose cancel reaches the leg at its next step, and what it has to say
// waits for the window thread.
struct WorkerLegHost : kvx::BatchExportHost {
    // Keeps references only, so the context and the settings must outlive the host; ExportFlex
    // declares both before it.
    WorkerLegHost(kvx::ExportContext& context, kvx::BatchExportSettings& settings)
        : context(context), settings(settings)
    {
    }
    // Holds one text: a later warning replaces an earlier one. ExportFlex reads it after
    // RunMovieExport has returned.
    void ShowWarning(const std::u16string& text) override { warning = text; }
    void ExportProgress(int stage, int value) override
    {
        // A cancel is noticed only when the leg reports progress, and is passed on through the
        // settings that the leg shares with this host.
        if (context.Cancelled()) settings.cancelRequested = true;
        context.Progress(stage, value);
    }
    kvx::ExportContext& context;
    kvx::BatchExportSettings& settings;
    std::u16string warning;
};

// The folder watcher stays quiet while the document is written.
struct QuietFolderWatcher {
    // Bound to a scope, so notification comes back on every way out, early returns included. The
    // destructor switches it on rather than restoring an earlier state, so an inner instance would
    // end the quiet of an outer one.
    QuietFolderWatcher()
    {
        if (kvx::DirectoryChangeNotify* monitor = kvx::GetTreeChangeMonitor()) monitor->EnableNotify(false);
    }
    ~QuietFolderWatcher()
    {
        if (kvx::DirectoryChangeNotify* monitor = kvx::GetTreeChangeMonitor()) monitor->EnableNotify(true);
    }
};

} // namespace

// Only creates and binds the controls. paths_ stays null until InitControls, and the lists and the
// box are filled there too.
CSinglePrjExport::CSinglePrjExport(wxWindow* parent, kvx::CResourceTree& tree)
    : KxDialog(parent, "Export FLA/FLEX"), dataFolder(kvx::GetApplicationFolder()), tree_(tree)
{
    const int margin = FromDIP(10);
    const int gap = FromDIP(6);

    auto* modeRow = new wxBoxSizer(wxHORIZONTAL);
    // wxRB_GROUP starts a new group and the next radio button joins it, which makes the two modes
    // exclude each other.
    toFla_ = new wxRadioButton(this, kToFla, "to FLA", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    toFlex_ = new wxRadioButton(this, kToFlex, "to FLEX");
    toFla_->Bind(wxEVT_RADIOBUTTON, &CSinglePrjExport::OnToFla, this);
    toFlex_->Bind(wxEVT_RADIOBUTTON, &CSinglePrjExport::OnToFlex, this);
    modeRow->Add(toFla_, 0, wxRIGHT, margin);
    modeRow->Add(toFlex_);

    auto* pathRow = new wxBoxSizer(wxHORIZONTAL);
    pathBox_ = new CHistoryComboBox(this, kPathBox);
    pathBox_->SetMinSize(wxSize(FromDIP(400), -1));
    pathBox_->Bind(wxEVT_COMBOBOX, &CSinglePrjExport::OnPathPicked, this);
    pathBox_->Bind(wxEVT_KILL_FOCUS, &CSinglePrjExport::OnPathKillFocus, this);
    auto* browse = new wxButton(this, kBrowse, "Browse");
    browse->Bind(wxEVT_BUTTON, &CSinglePrjExport::OnBrowse, this);
    pathRow->Add(pathBox_, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    pathRow->Add(browse, 0, wxALIGN_CENTER_VERTICAL);

    // Kept as a member so that ShowFlaOptions can hide the whole block at once; a control meant
    // for FLA alone belongs in this sizer.
    flaOptions_ = new wxBoxSizer(wxVERTICAL);
    auto* versionRow = new wxBoxSizer(wxHORIZONTAL);
    versionBox_ = new wxChoice(this, kVersionBox);
    versionBox_->Bind(wxEVT_CHOICE, &CSinglePrjExport::OnVersionChange, this);
    versionRow->Add(new wxStaticText(this, 1122, "Export Version:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    versionRow->Add(versionBox_, 1);
    auto* recommendationRow = new wxBoxSizer(wxHORIZONTAL);
    icon_ = new wxStaticBitmap(this, 1088, wxArtProvider::GetBitmap(wxART_INFORMATION, wxART_MESSAGE_BOX));
    auto* texts = new wxBoxSizer(wxVERTICAL);
    recommendation_[0] = new wxStaticText(this, 1125,
                                          "To make the exported FLA file function correctly, the FLA file should be "
                                          "saved as the recommended Flash format.");
    recommendation_[1] = new wxStaticText(this, 1100,
                                          "You can still select to export it as lower FLA format if you do not have "
                                          "recommended Flash version installed, but some ActionScript or new features "
                                          "may not work as expected.");
    for (wxStaticText* text : recommendation_) {
        // Wrapped before SetSizerAndFit, which then measures the text at its final height.
        text->Wrap(FromDIP(400));
        texts->Add(text, 0, wxBOTTOM, gap);
    }
    recommendationRow->Add(icon_, 0, wxRIGHT, gap);
    recommendationRow->Add(texts, 1);
    staticText_ = new wxCheckBox(this, kStaticTextCheck, "Con&vert static text to shape");
    staticText_->Bind(wxEVT_CHECKBOX, &CSinglePrjExport::OnStaticTextCheck, this);
    flaOptions_->Add(versionRow, 0, wxEXPAND | wxBOTTOM, gap);
    flaOptions_->Add(recommendationRow, 0, wxEXPAND | wxBOTTOM, gap);
    auto* advanced = new wxButton(this, kAdvanced, "Advanced>>");
    advanced->Bind(wxEVT_BUTTON, &CSinglePrjExport::OnAdvanced, this);
    auto* optionsRow = new wxBoxSizer(wxHORIZONTAL);
    optionsRow->Add(staticText_, 0, wxALIGN_CENTER_VERTICAL);
    optionsRow->AddStretchSpacer();
    optionsRow->Add(advanced);
    flaOptions_->Add(optionsRow, 0, wxEXPAND);

    note_ = new wxStaticText(this, kNote, "Note: This is a normal SWF file. It can be only exported to FLA format.");

    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    // The handler does not skip the event, so the standard closing on OK does not happen and
    // OnExport alone decides when the dialog ends.
    ok->Bind(wxEVT_BUTTON, &CSinglePrjExport::OnExport, this);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(ok, 0, wxRIGHT, gap);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"));

    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(modeRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, margin);
    all->Add(pathRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, margin);
    all->Add(flaOptions_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, margin);
    all->Add(note_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, margin);
    all->Add(buttons, 0, wxEXPAND | wxALL, margin);
    SetSizerAndFit(all);
}

CSinglePrjExport::~CSinglePrjExport() = default;

bool CSinglePrjExport::FlaOptionsShown() const { return versionBox_->IsShown(); }

// The order matters: the history is loaded before its first entry is read, the Flex test runs
// before the movie's version is taken, and paths_ exists before the box and the version hints are
// filled from it.
void CSinglePrjExport::InitControls()
{
    pathBox_->SetHistorySection(kHistorySection, kHistoryMax);
    pathBox_->LoadHistory();
    kvx::FlaExportSettings& settings = kvx::GetFlaExportSettings();

    kvx::SingleExportStart start;
    sourcePath_ = tree_.GetCurrentPath();
    start.sourcePath = sourcePath_;
    // First: deciding may parse the movie anew.
    start.flexApplication = IsFlexApplication();
    const CMySWFParse* movie = GetSwfParser();
    start.swfVersion = movie ? movie->GetVersion() : 0;
    if (pathBox_->GetCount() > 0) start.historyFirst = pathBox_->GetString(0).utf8_string();
    start.documentsFolder = wxStandardPaths::Get().GetDocumentsDir().utf8_string();
    start.useSubDir = settings.useSubDir != 0;
    paths_ = std::make_unique<kvx::SingleExportPaths>(start);

    const std::optional<int> recommended = paths_->RecommendedIndex();
    versionBox_->Clear();
    for (int i = 0; i < kvx::SingleExportPaths::kVersionCount; ++i) {
        std::u16string text = LangString(kVersionTexts[i]);
        // An empty recommendation equals no index, so then no entry gets the suffix.
        if (recommended == i) text += LangString(kRecommended);
        versionBox_->Append(kvx::ToWx(text));
    }
    // A recommendation overrides the version chosen last time, in the shared settings as well.
    // Without one the stored index is clamped to the list: -1 selects entry 0, and OnVersionChange
    // below writes that 0 back.
    if (recommended) settings.versionIndex = *recommended;
    versionBox_->SetSelection(std::clamp(settings.versionIndex, 0, kvx::SingleExportPaths::kVersionCount - 1));
    staticText_->SetValue(settings.convertStaticTextToShape != 0);

    // Setting a radio button from code sends no event, so each branch also sets the matching state
    // of the other controls by hand. Only a Flex movie leaves both modes open to the user.
    if (paths_->FlexMode()) {
        note_->Hide();
        toFlex_->SetValue(true);
        versionBox_->Disable();
        ShowFlaOptions(false);
    } else {
        note_->SetForegroundColour(wxColour(0x99, 0x99, 0x99));
        wxFont small = note_->GetFont();
        small.SetPointSize(7);
        note_->SetFont(small);
        toFla_->SetValue(true);
        toFlex_->Disable();
    }
    ShowBox();
    // SetSelection sends no event either, so the icon and the text colours are brought in line by
    // a direct call.
    wxCommandEvent unused;
    OnVersionChange(unused);
}

// Goes from the cheap test to the costly one: the product info is looked at first, and only a
// movie that has it is parsed in full. A failed open counts as not Flex, which leads to the FLA
// mode.
bool CSinglePrjExport::IsFlexApplication()
{
    const CMySWFParse* movie = GetSwfParser();
    // Most movies say at once that they are not.
    if (!movie || !movie->HasProductInfo(1)) return false;
    wxBusyCursor busy;
    if (!tree_.IsParsed() && !tree_.OpenFile(sourcePath_, false)) return false;
    // Asked for again because OpenFile may have replaced the parser that the pointer above refers
    // to.
    CMySWFParse* parsed = GetSwfParser();
    CFlexExportTask task;
    return parsed && FindFlexApplication(task, *parsed);
}

// The box is a view of paths_. Handlers that change the path call this afterwards, so typed text
// is replaced by what the rules made of it.
void CSinglePrjExport::ShowBox() { pathBox_->SetValue(wxString::FromUTF8(paths_->BoxText())); }

void CSinglePrjExport::ShowFlaOptions(bool show)
{
    // Hiding the sizer hides the version box with it, which is what FlaOptionsShown looks at. Fit
    // then adapts the window to the rows that are left.
    GetSizer()->Show(flaOptions_, show, true);
    Layout();
    Fit();
}

void CSinglePrjExport::OnToFla(wxCommandEvent&)
{
    // Does nothing when the mode is already FLA, so the path is not converted twice. ExportFlex
    // also calls this handler directly.
    if (!paths_->FlexMode()) return;
    versionBox_->Enable();
    paths_->ToFla();
    ShowBox();
    ShowFlaOptions(true);
}

void CSinglePrjExport::OnToFlex(wxCommandEvent&)
{
    if (paths_->FlexMode()) return;
    versionBox_->Disable();
    paths_->ToFlex();
    ShowBox();
    ShowFlaOptions(false);
}

void CSinglePrjExport::OnBrowse(wxCommandEvent&)
{
    // The folder dialog starts at the current target; leaving it without OK changes nothing.
    CFolderDialog dialog(wxString::FromUTF8(paths_->TargetPath()), this);
    if (dialog.DoModal() != wxID_OK) return;
    paths_->PickFolder(dialog.GetFolderPath().utf8_string());
    ShowBox();
}

// A folder picked from the history.
void CSinglePrjExport::OnPathPicked(wxCommandEvent& event)
{
    // The text is copied because the event is gone when the postponed call runs. Waiting lets the
    // combo box finish its own handling of the pick, which could otherwise overwrite the text set
    // by ShowBox.
    const std::string folder = event.GetString().utf8_string();
    CallAfter([this, folder] {
        paths_->PickFolder(folder);
        ShowBox();
    });
}

void CSinglePrjExport::OnPathKillFocus(wxFocusEvent& event)
{
    // Skipped so that the native control still does its own focus handling.
    event.Skip();
    // When the focus moves to Browse, the typed path gets into paths_ here, before OnBrowse reads
    // TargetPath.
    paths_->LeavePathBox(pathBox_->GetValue().utf8_string());
    ShowBox();
}

void CSinglePrjExport::OnVersionChange(wxCommandEvent&)
{
    const int index = versionBox_->GetSelection();
    // Tolerates a call before InitControls has made paths_. If there is no recommendation nothing
    // matches, and the warning icon with red text is shown for any choice.
    const bool recommended = paths_ && paths_->RecommendedIndex() == index;
    icon_->SetBitmap(wxArtProvider::GetBitmap(recommended ? wxART_INFORMATION : wxART_WARNING, wxART_MESSAGE_BOX));
    for (wxStaticText* text : recommendation_) text->SetForegroundColour(recommended ? *wxBLACK : *wxRED);
    Refresh();
    // Without a selection the index is -1 and the setting is kept. The change is in memory;
    // OnExport, or OK in the configuration dialog, stores it.
    if (index >= 0) kvx::GetFlaExportSettings().versionIndex = index;
}

void CSinglePrjExport::OnStaticTextCheck(wxCommandEvent& event)
{
    kvx::GetFlaExportSettings().convertStaticTextToShape = event.IsChecked() ? 1 : 0;
}

void CSinglePrjExport::OnAdvanced(wxCommandEvent&)
{
    kvx::FlaExportSettings& settings = kvx::GetFlaExportSettings();
    // The configuration dialog works on the same settings object, so it has to open with the check
    // box state shown here.
    settings.convertStaticTextToShape = staticText_->GetValue() ? 1 : 0;
    CDlgMultiFileExport dialog(this, settings);
    if (dialog.ShowModal() == wxID_OK) kvx::StoreFlaExportSettings();
    // The check box is one of the configuration's too.
    staticText_->SetValue(settings.convertStaticTextToShape != 0);
}

void CSinglePrjExport::OnExport(wxCommandEvent&)
{
    // An empty result leaves the dialog open, with nothing stored or exported yet.
    const std::string folder = RequiredFolderOf(*pathBox_);
    if (folder.empty()) return;
    wxBusyCursor busy;
    // Folders made for the export must not reach the explorer, whose refresh
    // would let the open movie go while it is being exported.
    const QuietFolderWatcher quiet;
    // The box's text as the user left it: a path typed and confirmed at once
    // goes through the same rules as one left by the focus.
    paths_->LeavePathBox(folder);
    // The path must be settled by now, since both legs take their target from paths_.
    paths_->TakeBoxText();
    kvx::StoreFlaExportSettings();
    const bool close = paths_->FlexMode() ? ExportFlex() : ExportFla();
    if (close) EndModal(wxID_OK);
}

// Returns false only before the writer starts: on an unusable folder or a declined replacement.
// Once the writer has run the dialog closes, also after a failure or a cancel.
bool CSinglePrjExport::ExportFla()
{
    const std::string target = paths_->TargetPath();
    const std::string folder = kvx::GetFolderFromPath(target);
    // The folder is created only when the check before it has passed.
    if (!kvx::CheckTargetFolderWritable(folder) || !kvx::EnsureFolderExists(folder, true)) return false;
    kvx::FlaExportSettings& settings = kvx::GetFlaExportSettings();
    // No question means nothing to confirm. Any answer but Yes, No being the default, goes back to
    // the dialog with the target untouched.
    if (const auto question = kvx::FlaReplaceQuestion(target, settings.versionIndex)) {
        const int answer =
            MessageBoxFormatId(wxYES_NO | wxNO_DEFAULT | wxICON_WARNING, question->stringId, {question->path});
        if (answer != wxID_YES) return false;
    }
    // The tree's movie when the tree has read it whole; else the worker reads
    // the file itself, as the command line does, and the tree stays as it is.
    const CMySWFParse* parsed = tree_.IsParsed() ? GetSwfParser() : nullptr;
    kvx::ExportContext context;
    FillContext(context, dataFolder);
    bool written = false;
    std::string error;
    // For every version but the XFL one the action after the export is set to 1, whatever was
    // configured. This happens after OnExport has stored the settings.
    if (settings.versionIndex != kvx::kXflVersionIndex) settings.exportedAction = 1;
    // The job reports through written and error, captured by reference, so they are read only
    // after RunMovieExport has returned.
    RunMovieExport(this, context, target, [&] {
        CMySWFParse read;
        // With a parsed movie the read is skipped. If reading fails, written stays false and the
        // error text is shown below.
        if (!parsed && !kvx::ReadMovieForExport(read, sourcePath_, context, error)) return;
        written = kvx::WriteSingleMovieDocument(context, parsed ? *parsed : read, target, settings, error);
    });
    // A failure is said, never left for the user to find; a cancel is the user's own.
    if (written) {
        WxAfterExportActions actions;
        kvx::RunAfterExportAction(target, settings.exportedAction, &actions);
    } else if (!context.Cancelled() && !error.empty()) {
        kvx::AppMessageBox(NativeUtf8ToWide(target + ":\n" + error), wxOK | wxICON_ERROR);
    }
    // Reached after a failure or a cancel as well, so the folder is offered again next time.
    RememberFolder();
    return true;
}

// The project folder is what gets replaced, so the question names it; the write check goes to the
// target. Declining or failing the check returns false and keeps the dialog open.
bool CSinglePrjExport::ExportFlex()
{
    const std::string target = paths_->TargetPath();
    const std::string project = paths_->FlexProjectFolder();
    std::error_code ec;
    // The overload with an error code does not throw; if the lookup fails it gives false and no
    // question is asked.
    if (std::filesystem::exists(project, ec) &&
        MessageBoxFormatId(wxYES_NO | wxNO_DEFAULT | wxICON_WARNING, kProjectExists, {project}) != wxID_YES)
        return false;
    // Checked before anything is replaced: a failing target keeps the old project.
    if (!kvx::CheckTargetFolderWritable(target)) return false;
    // This leg works on the tree's own movie, unlike ExportFla, so an unparsed one is opened in
    // the tree before the worker starts.
    if (!tree_.IsParsed() && !tree_.OpenFile(sourcePath_, false)) return true;
    CMySWFParse* movie = GetSwfParser();

    kvx::ExportContext context;
    FillContext(context, dataFolder);
    // Fresh settings for each run, so a cancel request does not carry over to the next. The host
    // and the legs share this object, which is how a cancel gets from one to the other.
    kvx::BatchExportSettings batch;
    WorkerLegHost legHost(context, batch);
    kvx::BatchFileExport legs(batch, kvx::GetFlaExportSettings(), legHost, nullptr);
    legs.dataFolder = dataFolder;
    int code = 0;
    std::u16string failure;
    bool written = false;
    RunMovieExport(this, context, project, [&] {
        // The exception is caught inside the replacement, which thus sees a plain false as for any
        // other result than Written. Its code and text are carried out to the window thread.
        written = kvx::ReplaceFolderSafely(project, [&] {
            try {
                return legs.ExportMovieToFlex(paths_->SourceFileName(), target, *movie, true) ==
                       kvx::LegResult::Written;
            } catch (const kvx::BatchExportError& thrown) {
                code = thrown.GetCode();
                failure = thrown.Message();
                return false;
            }
        });
    });
    if (!legHost.warning.empty()) kvx::AppMessageBox(legHost.warning, wxOK | wxICON_WARNING);
    if (!failure.empty()) kvx::AppMessageBox(failure, wxOK | wxICON_ERROR);
    if (code == kvx::BatchExportError::NoFlexApplication) {
        // Told so; the movie can still become an FLA, from here.
        toFla_->SetValue(true);
        // OnToFla is called by hand because SetValue sends no event. The mode is still Flex at
        // this point, so the handler passes its guard and switches the path and the options.
        toFlex_->Disable();
        wxCommandEvent toFla;
        OnToFla(toFla);
        return false;
    }
    if (written) kvx::OfferToOpenFolder(kMovieExportCaption, FormatLangString(kExported, {target}), target);
    RememberFolder();
    return true;
}

// Called by both legs once an export has been tried; a declined question or a failed folder check
// leaves the history as it was.
void CSinglePrjExport::RememberFolder()
{
    pathBox_->AddHistoryItem(wxString::FromUTF8(paths_->RememberedFolder()), false);
    pathBox_->SaveHistory();
}

} // namespace kvx
