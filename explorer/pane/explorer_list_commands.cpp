// The explorer list's commands on its selected row.
#include "explorer/pane/explorer_list.h"

#include "appcore/app_profile.h"
#include "appcore/change_notify.h"
#include "appcore/display_helpers.h"
#include "appcore/movie_file_recognition.h"
#include "appcore/paths.h"
#include "appui/input_box.h"
#include "appui/message_box.h"
#include "appui/window_translation.h"
#include "controls/check_message_box.h"
#include "explorer/core/batch_collect.h"
#include "explorer/core/file_applications.h"
#include "explorer/core/file_manager_launch.h"
#include "explorer/core/file_operations.h"
#include "explorer/core/folder_entries.h"
#include "explorer/pane/explorer_commands.h"
#include "explorer/pane/explorer_list_host.h"
#include "explorer/pane/explorer_tree.h"
#include "util/utf.h"

#include <strings.h>
#include <sys/stat.h>
#include <wx/choicdlg.h>
#include <wx/clipbrd.h>
#include <wx/dnd.h>
#include <wx/menu.h>
#include <wx/mimetype.h>

namespace kvx {

namespace {

namespace cmd = explorer_command;

constexpr unsigned kNoSwfApplication = 62208; // "No application for .swf files is set on this desktop. ..."
constexpr unsigned kTrashFolder = 130;      // "Are you sure you want to remove this folder and ... Trash?"
constexpr unsigned kRenameCaption = 131;    // "Rename"
constexpr unsigned kRenamePrompt = 132;     // "Enter a new name:"
constexpr unsigned kNameTaken = 133;        // "Cannot rename \"%s\". A file with the name you specified ..."
constexpr unsigned kTrashed = 137;          // "The file has been moved to the Trash."
constexpr unsigned kDoNotShowAgain = 138;   // "Do not show this window again"
constexpr unsigned kBadName = 50003;        // "Invalid directory/file name"
constexpr unsigned kFolderNotFound = 62101; // "Can not open the folder. Please check if it exists."
constexpr char kTipsSection[] = "Tips";
constexpr char kDeleteFileTip[] = "Delete File";

// Uses stat, so a symbolic link is followed and one whose target is gone counts as missing. On an
// empty path or a failed call the struct stays all zeros, so callers must look at `exists` before
// they read a field.
struct stat StatOf(const std::string& path, bool& exists)
{
    struct stat st {};
    exists = !path.empty() && stat(path.c_str(), &st) == 0;
    return st;
}

bool IsFolderOnDisk(const std::string& path)
{
    bool exists = false;
    const struct stat st = StatOf(path, exists);
    return exists && S_ISDIR(st.st_mode);
}

bool ExistsOnDisk(const std::string& path)
{
    bool exists = false;
    StatOf(path, exists);
    return exists;
}

std::u16string ShownText(const std::string& path) { return NativeUtf8ToWide(DisplayText(path)); }

void ShowFailure(const std::string& reason)
{
    // The reason goes in as an argument, not as the format, so a percent sign in a file name
    // within it stays plain text.
    MessageBoxFormat(wxOK | wxICON_ERROR, u"%s", {NativeUtf8ToWide(reason)});
}

// The preview's movie stands still for the length of a scope.
class PreviewPause {
public:
    // A null host makes both ends do nothing. The destructor resumes the movie on early returns
    // too. Keep these scopes unnested, as they are here: an inner one would send the resume while
    // the outer still runs.
    explicit PreviewPause(ExplorerListHost* host) : host_(host)
    {
        if (host_) host_->PausePreview(true);
    }
    ~PreviewPause()
    {
        if (host_) host_->PausePreview(false);
    }
    PreviewPause(const PreviewPause&) = delete;
    PreviewPause& operator=(const PreviewPause&) = delete;

private:
    ExplorerListHost* host_;
};

} // namespace

// Without a selection the row is -1, and GetItemPath has to refuse it; callers take the empty
// string as "nothing selected".
std::string CExplorerList::SelectedPath() const
{
    std::string path;
    return GetItemPath(GetSelectedRow(), path) ? path : std::string();
}

// The rows are a snapshot of the folder, so the disk is asked again on each call; a file that went
// away since the listing counts as no selection.
std::string CExplorerList::SelectedExistingPath() const
{
    std::string path = SelectedPath();
    return ExistsOnDisk(path) ? path : std::string();
}

bool CExplorerList::VideoInUse() const
{
    return videoKind_ == kvx::VideoFileKind::Flv || videoKind_ == kvx::VideoFileKind::Mp4;
}

std::string CExplorerList::ExtractorTool() const
{
    return kvx::FindExtractorTool(toolFolder_.empty() ? kvx::GetApplicationFolder() : toolFolder_);
}

bool CExplorerList::RunCommand(int id)
{
    switch (id) {
    // The exclusive or flips one style bit and leaves the other: 0x21 ^ 0x20 gives 0x01, so the
    // grid lines stay while full-row selection goes off.
    case cmd::kFullRowSelect: SetExtendedStyleBits(extendedStyle_ ^ kFullRowSelect); return true;
    case cmd::kGridLines: SetExtendedStyleBits(extendedStyle_ ^ kGridLines); return true;
    case cmd::kOpenItem:
    case cmd::kPlayItem: OpenItem(); return true;
    case cmd::kExploreItem: ExploreItem(); return true;
    case cmd::kCopyItem: CopyItem(); return true;
    case cmd::kDeleteItem: DeleteItem(); return true;
    case cmd::kRenameItem: RenameItem(); return true;
    case cmd::kExtractor: StartExtractor(); return true;
    case cmd::kMovieInformation:
        // Without a host nothing toggles, but the command is still the list's own, so the answer
        // stays true.
        if (host_) host_->ToggleMovieInformation();
        return true;
    default: return false;
    }
}

// The return value tells whether the id belongs to the list, not whether the command is enabled. A
// command added to RunCommand needs its case here as well.
bool CExplorerList::UpdateCommand(wxUpdateUIEvent& event)
{
    const long row = GetSelectedRow();
    switch (event.GetId()) {
    case cmd::kFullRowSelect:
    case cmd::kGridLines:
        event.Check((extendedStyle_ & (event.GetId() == cmd::kGridLines ? kGridLines : kFullRowSelect)) != 0);
        return true;
    case cmd::kOpenItem:
    case cmd::kPlayItem: event.Enable(row >= 0 && !VideoInUse()); return true;
    // A path is enough here, without asking the disk; ExploreItem checks that it exists and does
    // nothing when it is gone. Delete and rename below do ask the disk for their state.
    case cmd::kExploreItem: event.Enable(!SelectedPath().empty()); return true;
    case cmd::kCopyItem: event.Enable(!SelectedPath().empty() && !VideoInUse()); return true;
    case cmd::kDeleteItem:
    case cmd::kRenameItem: event.Enable(!SelectedExistingPath().empty() && !VideoInUse()); return true;
    case cmd::kExtractor: {
        // Started alone without a selection; with one, only on a projector.
        const std::string path = SelectedPath();
        // The length test comes first because size() is unsigned: for a three-character path,
        // size() - 4 would wrap round and point far outside the text. For "a.EXE" the offset is 1,
        // and ".EXE" matches whatever its case.
        const bool projector = path.size() >= 4 && strcasecmp(path.c_str() + path.size() - 4, ".exe") == 0;
        event.Enable(!ExtractorTool().empty() && (row < 0 || projector));
        return true;
    }
    case cmd::kMovieInformation: event.Check(host_ && host_->IsMovieInformationShown()); return true;
    default: return false;
    }
}

void CExplorerList::OpenItem()
{
    const long row = GetSelectedRow();
    std::string path;
    // This also guards the cast below: a row of -1 turned into size_t would be a huge index into
    // the model.
    if (!GetItemPath(row, path)) return;
    if (model_.Row(size_t(row)).isFolder) {
        // A folder is opened by selecting it in the tree, not by filling the list from here. A
        // missing tree gives the same message as a folder the tree cannot find.
        if (!tree_ || !tree_->SelectPath(path).IsOk()) MessageBoxFormatId(wxOK | wxICON_ERROR, kFolderNotFound, {});
        return;
    }
    if (kvx::IsSwfMovieFile(path)) PlayMovie(path);
}

void CExplorerList::PlayMovie(const std::string& path)
{
    if (!kvx::HasDefaultApplication(path)) {
        const int answer = MessageBoxFormatId(wxYES_NO | wxCANCEL | wxICON_QUESTION, kNoSwfApplication, {ShownText(path)});
        // Yes opens the movie in the host, unless it is loaded there already. Yes and Cancel both
        // end at the next line; only No goes on to the choice of an application.
        if (answer == wxID_YES && host_ && !host_->IsFileLoaded(path)) host_->OpenMovie(path);
        if (answer != wxID_NO) return;
        const std::vector<kvx::FileApplication> apps = kvx::ApplicationsForFile(path);
        wxArrayString names;
        // The names are added in the order of `apps`, so the dialog's selection serves below as
        // the index into that vector. Sorting or filtering one without the other would start the
        // wrong application.
        for (const kvx::FileApplication& app : apps) names.push_back(wxString::FromUTF8(app.name));
        wxSingleChoiceDialog choose(wxGetTopLevelParent(this), wxString::FromUTF8(DisplayText(path)),
                                    TranslatedText(u"Open With"), names);
        if (names.empty() || choose.ShowModal() != wxID_OK) return;
        std::string error;
        if (!kvx::OpenWithApplication(apps[size_t(choose.GetSelection())].id, path, error)) ShowFailure(error);
        return;
    }
    if (!wxLaunchDefaultApplication(wxString::FromUTF8(path))) ShowLastErrorBox();
}

void CExplorerList::ExploreItem()
{
    const std::string path = SelectedExistingPath();
    if (path.empty()) return;
    // A file shows in its folder.
    if (!kvx::OpenInFileManager(IsFolderOnDisk(path) ? path : kvx::GetFolderFromPath(path))) ShowLastErrorBox();
}

std::unique_ptr<wxFileDataObject> CExplorerList::MakeFileData() const
{
    // File lists travel as URIs of UTF-8 paths.
    const wxString path = wxString::FromUTF8(SelectedPath());
    // FromUTF8 gives an empty string for bytes that are not valid UTF-8, so this covers such a
    // path as well as a missing selection.
    if (path.empty()) return nullptr;
    auto data = std::make_unique<wxFileDataObject>();
    data->AddFile(path);
    return data;
}

void CExplorerList::CopyItem()
{
    std::unique_ptr<wxFileDataObject> data = MakeFileData();
    if (!data) return;
    wxClipboardLocker clipboard;
    if (!clipboard) {
        ShowFailure(TranslatedText(u"The clipboard cannot be opened.").utf8_string());
        return;
    }
    // The clipboard takes ownership of the data, hence the release. Until here the unique_ptr
    // frees it, also when the clipboard could not be opened.
    wxTheClipboard->SetData(data.release());
}

void CExplorerList::OnBeginDrag(wxListEvent& event)
{
    const std::unique_ptr<wxFileDataObject> data = MakeFileData();
    if (!data) return;
    // The drop source only refers to the data and does not own it, so `data` has to live until
    // DoDragDrop has returned.
    wxDropSource source(*data, this);
    // This call blocks until the drag is over, so the mouse position read next is where the button
    // was let go. Copy-only keeps the target from moving the file away.
    source.DoDragDrop(wxDrag_CopyOnly);
    // Dropped on the batch-export list: the file joins it.
    for (wxWindow* under = wxFindWindowAtPoint(wxGetMousePosition()); under; under = under->GetParent()) {
        if (under->GetName() != kvx::kBatchListWindowName) continue;
        SetFocus();
        wxCommandEvent add(wxEVT_MENU, cmd::kAddToBatch);
        add.SetEventObject(this);
        // The command starts at this list and travels up through its parents as a menu choice
        // would. The break after it keeps one drop from adding the file twice.
        ProcessWindowEvent(add);
        break;
    }
    event.Skip();
}

void CExplorerList::DeleteItem()
{
    const long row = GetSelectedRow();
    const std::string path = SelectedExistingPath();
    if (path.empty()) return;
    const bool folder = IsFolderOnDisk(path);
    // Only folders ask first. A file goes to the Trash at once, and the tip further down tells
    // about it afterwards.
    if (folder && MessageBoxFormatId(wxYES_NO | wxICON_QUESTION, kTrashFolder, {}) != wxID_YES) return;
    {
        const kvx::ScopedChangeNotifyOff quiet;
        std::string error;
        if (kvx::MoveToTrash(path, error)) {
            if (folder && tree_) tree_->RefreshItemChildren(tree_->GetSelection());
            // The name is read before the removal, because an index would then mean another row:
            // with row 2 removed, the former row 3 is row 2.
            const std::string selected = SelectedName();
            model_.Remove(size_t(row));
            ShowModel(selected);
            kvx::ProfileStore& profile = kvx::AppProfile();
            // The setting is the reverse of the check box: a missing entry counts as 1 and shows
            // the tip, and a ticked box stores 0, which silences it from then on.
            if (!folder && profile.GetInt(kTipsSection, kDeleteFileTip, 1) != 0) {
                const PreviewPause pause(host_);
                int checked = 0;
                CCheckMessageBox::ShowFromResources(kTrashed, kDoNotShowAgain, checked, kvx::kMbOk | kvx::kMbIconAsterisk);
                profile.SetInt(kTipsSection, kDeleteFileTip, checked ? 0 : 1);
            }
        } else {
            ShowFailure(error);
        }
    }
    // Asks the disk instead of comparing paths, so it also notices an open movie that lay inside a
    // folder just trashed: with /a/b/m.swf open, trashing /a/b is enough. It runs after a failed
    // move too.
    if (host_ && !host_->CurrentFile().empty() && !ExistsOnDisk(host_->CurrentFile())) host_->SetOpenFileExists(false);
}

void CExplorerList::RenameItem()
{
    const long row = GetSelectedRow();
    const std::string path = SelectedExistingPath();
    if (path.empty()) return;
    // A copy, since ReplaceRow later removes this row from the model, while the name is still
    // needed for the comparison and the message.
    const std::string oldName = model_.Row(size_t(row)).name;
    const wxString shownName = wxString::FromUTF8(DisplayText(oldName));
    wxString typed;
    {
        const PreviewPause pause(host_);
        const auto valid = [](const wxString& text) {
            if (kvx::IsValidFileName(text.utf8_string())) return true;
            MessageBoxFormatId(wxOK | wxICON_ERROR, kBadName, {});
            return false;
        };
        if (!PromptInputBox(LoadLangText(kRenameCaption), LoadLangText(kRenamePrompt), shownName, typed, valid)) return;
    }
    const std::string newName = typed.utf8_string();
    // The comparison is exact, so a change of case alone, such as "A.swf" to "a.swf", still goes
    // on to the rename.
    if (newName == oldName) return;
    const kvx::ScopedChangeNotifyOff quiet;
    std::string newPath;
    // Only Renamed goes on past the switch; the other results return with the row, the tree and
    // the host untouched.
    switch (kvx::RenameNoReplace(path, newName, newPath)) {
    case kvx::RenameResult::Renamed: break;
    case kvx::RenameResult::NameTaken:
        MessageBoxFormatId(wxOK | wxICON_WARNING, kNameTaken, {ShownText(oldName)});
        return;
    case kvx::RenameResult::Failed: ShowLastErrorBox(); return;
    }
    // Tests the new path, as the old one no longer exists after the rename.
    if (IsFolderOnDisk(newPath) && tree_) tree_->RefreshItemChildren(tree_->GetSelection());
    ReplaceRow(row, newName);
    if (host_ && host_->CurrentFile() == path) {
        const PreviewPause pause(host_);
        host_->RenameCurrentFile(newPath);
    }
}

void CExplorerList::ReplaceRow(long row, const std::string& newName)
{
    // The row is removed and inserted anew, not edited in place, so it gets its place under the
    // new name and fresh values from disk. If the entry cannot be read, the row stays out and
    // nothing is selected.
    model_.Remove(size_t(row));
    const auto entry = kvx::ReadFolderEntry(model_.Folder(), newName);
    if (!entry) {
        ShowModel({});
        return;
    }
    model_.Insert(kvx::MakeFileRow(*entry));
    ShowModel(newName);
}

void CExplorerList::StartExtractor()
{
    const std::string tool = ExtractorTool();
    if (tool.empty()) return;
    // The first argument is the program itself; without a selection it is the only one, and the
    // tool starts alone.
    std::vector<std::string> args{tool};
    // The path goes to the tool as one argument, blanks and all.
    if (const std::string path = SelectedPath(); !path.empty()) args.push_back(path);
    if (!kvx::StartDetached(args)) ShowLastErrorBox();
}

} // namespace kvx
