// Saving a modified movie: Save over the opened file, Save as a new file and
// Discard, their enable rules, and the question that close and opening
// another movie ask while replacements are pending.
#include "app/shell/main_frame.h"

#include "appcore/app_profile.h"
#include "appcore/option_values.h"
#include "appui/file_dialog_ex.h"
#include "appui/message_box.h"
#include "appui/window_translation.h"
#include "appui/wx_text.h"
#include "browser/core/modified_movie.h"
#include "browser/pane/resource_bar.h"
#include "controls/check_message_box.h"
#include "explorer/pane/explorer_list.h"
#include "explorer/pane/shell_bar.h"

#include <wx/colordlg.h>
#include <wx/filename.h>

namespace kvx {

namespace {

constexpr unsigned kDoNotAskAgain = 14;
constexpr unsigned kReplaceFailed = 53;
constexpr unsigned kNotSaved = 50006;
constexpr unsigned kOverwriteQuestion = 50008;

} // namespace

// Null when there is no resource pane, which is why the callers here test the result.
kvx::CResourceTree* CMainFrame::ResourceTree() const
{
    CResourceBar* pane = GetResourcePane();
    return pane ? pane->GetResourceTree() : nullptr;
}

// Counts queued modifications and also an edit still open in the shape editor that is not queued
// yet. The latter counts only while the opened file exists.
bool CMainFrame::HasUnsavedChanges() const
{
    const kvx::CResourceTree* tree = ResourceTree();
    return tree && (kvx::CanSaveModifications(*tree, openFileExists_) || (openFileExists_ && ShapeEditorHasUnsavedEdits()));
}

// Runs at idle time, so the title is set only when its text differs. For "/films/movie.swf" the
// part after the last slash is shown, with the star in front while there are changes.
void CMainFrame::UpdateTitle()
{
    // "*movie.swf - Korvex" while it has changes to save.
    const wxString file = CurrentFile();
    wxString title = kvx::AppName();
    if (!file.empty()) title = (HasUnsavedChanges() ? "*" : "") + file.AfterLast('/') + " - " + title;
    if (GetTitle() != title) SetTitle(title);
}

void CMainFrame::BindSaveCommands()
{
    // The colour and path dialogs are kept as replaceable functions. The path chooser returns an
    // empty string on cancel, and OnSaveAs takes that as a reason to stop.
    backgroundChooser_ = [this](const wxColour& current) {
        return wxGetColourFromUser(this, current, TranslatedText(u"Background Color"));
    };
    savePathChooser_ = [this](const wxString& folder, const wxString& name) {
        CFileDialogEx dialog(false, "swf", name, wxFD_SAVE | wxFD_OVERWRITE_PROMPT, "SWF Files (*.swf)|*.swf||", this);
        dialog.SetDirectory(folder);
        return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
    };
    Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        // Lets other idle handlers run as well.
        event.Skip();
        UpdateTitle();
    });
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnSaveModifications(); }, kSaveMenuId);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnSaveAs(); }, kSaveAsMenuId);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnDiscardModifications(); }, kDiscardMenuId);
    const auto modified = [this](wxUpdateUIEvent& event) { event.Enable(HasUnsavedChanges()); };
    Bind(wxEVT_UPDATE_UI, modified, kSaveMenuId);
    Bind(wxEVT_UPDATE_UI, modified, kDiscardMenuId);
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) {
        const kvx::CResourceTree* tree = ResourceTree();
        event.Enable(tree && kvx::CanSaveAs(*tree, openFileExists_));
    }, kSaveAsMenuId);
    // Saving from the resource pane takes the same way as the menu command and gets its result
    // back.
    if (CResourceBar* pane = GetResourcePane()) pane->SetSaveHandler([this] { return OnSaveModifications(); });
}

// Looks only at the queue. An edit still open in the shape editor shows up here after
// QueueShapeEdit, so SettlePendingReplacements calls that first.
bool CMainFrame::HasPendingReplacements() const
{
    const kvx::CResourceTree* tree = ResourceTree();
    return tree && tree->pendingEdits.HasPendingReplacements(*tree);
}

// Writes the movie with all pending edits to a file and returns its path, or an empty string on
// failure. The open shape edit is queued first so that the file contains it.
std::string CMainFrame::PrepareRebuiltMovie()
{
    kvx::CResourceTree* tree = ResourceTree();
    if (!tree || !QueueShapeEdit()) return {};
    const kvx::RebuiltMovie rebuilt = kvx::PrepareRebuiltMovie(*tree);
    if (!rebuilt.ok) {
        // On failure the path serves to name the file in the message.
        MessageBoxFormatId(wxOK | wxICON_INFORMATION, kReplaceFailed, {rebuilt.path});
        return {};
    }
    tree->RefreshThumbnails();
    return rebuilt.path;
}

bool CMainFrame::OnSaveModifications() { return SaveOverOpenedFile(); }

// Replaces the opened file with the rebuilt movie and opens it again. Returns true only when the
// file was replaced; nothing to save, a failed rebuild, a refused question and a failed
// replacement all give false.
bool CMainFrame::SaveOverOpenedFile(bool askFirst)
{
    kvx::CResourceTree* tree = ResourceTree();
    // Queueing comes before the count, so a shape edit that is the only change is still saved.
    if (!tree || !QueueShapeEdit() || tree->pendingEdits.GetCount() == 0) return false;
    const std::string rebuilt = PrepareRebuiltMovie();
    if (rebuilt.empty()) return false;
    kvx::ProfileStore& profile = kvx::AppProfile();
    if (askFirst && profile.GetInt(kGeneralOptionsSection, kOverwriteWarningValue, 1) != 0) {
        int checked = 0;
        const int answer = CCheckMessageBox::ShowFromResources(kOverwriteQuestion, kDoNotAskAgain, checked,
                                                               kvx::kMbYesNo | kvx::kMbIconQuestion);
        // The box counts whatever the answer was: ticked together with No, this save stops and
        // later ones go ahead without asking.
        if (checked) profile.SetInt(kGeneralOptionsSection, kOverwriteWarningValue, 0);
        if (answer != wxID_YES) return false;
    }
    const std::string target = tree->GetCurrentPath();
    std::string error;
    if (!fileReplacer_.Replace(rebuilt, target, error)) {
        kvx::AppMessageBox(kvx::FromWx(wxString::FromUTF8(error)), wxOK | wxICON_ERROR);
        return false;
    }
    ShowSavedFileInExplorer(target);
    // Reads the movie back from the saved file, so the tree shows what is now on disk.
    tree->OpenFile(target, false);
    return true;
}

// Writes the rebuilt movie to a chosen path. Choosing the opened file itself reopens it at once,
// while another path is handed to the pending open, whose timer tries every second until it opens
// or the attempts run out.
void CMainFrame::OnSaveAs()
{
    kvx::CResourceTree* tree = ResourceTree();
    if (!tree || !kvx::CanSaveAs(*tree, openFileExists_)) return;
    const std::string source = PrepareRebuiltMovie();
    if (source.empty()) return;
    // The dialog starts in the opened file's folder with its name, without the extension.
    const wxFileName opened(wxString::FromUTF8(tree->GetCurrentPath()));
    const wxString chosen = savePathChooser_(opened.GetPath(), opened.GetName());
    if (chosen.empty()) return;
    std::string error;
    if (!fileReplacer_.Replace(source, chosen.utf8_string(), error)) {
        kvx::AppMessageBox(kvx::FromWx(wxString::FromUTF8(error)), wxOK | wxICON_ERROR);
        return;
    }
    ShowSavedFileInExplorer(chosen.utf8_string());
    // Only a file that was written is waited for.
    if (chosen.utf8_string() == tree->GetCurrentPath()) {
        // Ends the wait for an earlier save, which would otherwise open that file over this one.
        SetPendingOpenPath(wxEmptyString);
        tree->OpenFile(chosen.utf8_string(), false);
        return;
    }
    // The new file holds these edits now, so the movie still open gives them up.
    if (CResourceBar* pane = GetResourcePane()) pane->DiscardPendingEdits();
    SetPendingOpenPath(chosen);
}

void CMainFrame::ShowSavedFileInExplorer(const std::string& path)
{
    // The list shows the folder as it was listed, before the save.
    if (explorer_) explorer_->GetFileList()->RefreshFileRow(path);
}

void CMainFrame::OnDiscardModifications()
{
    if (CResourceBar* pane = GetResourcePane()) pane->DiscardPendingEdits();
}

// Returns true when the caller may close or open another movie: nothing is pending, the changes
// were saved, or they were discarded. Cancel gives false, and so does Yes when the save does not
// go through, so no edits are lost by going on.
bool CMainFrame::SettlePendingReplacements()
{
    // An edit that cannot be queued does not hold up closing or opening.
    QueueShapeEdit();
    if (!HasPendingReplacements()) return true;
    switch (MessageBoxFormatId(wxYES_NO | wxCANCEL | wxICON_QUESTION, kNotSaved, {})) {
    case wxID_YES: return SaveOverOpenedFile();
    case wxID_NO: OnDiscardModifications(); return true;
    default: return false;
    }
}

} // namespace kvx
