// The explorer pane's file list: the sub-folders, movies and videos of the
// folder selected in the tree, with the columns Name, Size, Type and
// Modified. Selecting a row opens its movie or video through the host; a
// right-click only selects its row, for the context menu.
// The rows are a FileListModel shown by a virtual report list, so a folder
// of many thousand files shows at once; projectors, whose headers must be
// read, join the list from a thread when their reading is done.
#pragma once

#include "explorer/core/file_list_model.h"
#include "appcore/video_file.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include <wx/dataobj.h>
#include <wx/listctrl.h>

namespace kvx {

class CExplorerTree;
class CNoticeStrip;
class ExplorerListHost;

} // namespace kvx
namespace kvx {
class MultiExportPathTree;
}

namespace kvx {

class CExplorerList : public wxListCtrl {
public:
    static constexpr char kProfileSection[] = "Explorer List";
    // The "Extended Style" bits the pane keeps: grid lines and full-row
    // selection (the list always selects whole rows).
    static constexpr int kGridLines = 0x01;
    static constexpr int kFullRowSelect = 0x20;

    CExplorerList() = default;
    ~CExplorerList() override;

    bool Create(wxWindow* parent, wxWindowID id);
    void SetTree(CExplorerTree* tree) { tree_ = tree; }
    void SetHost(ExplorerListHost* host) { host_ = host; }
    // The marks of queued movies and folders; set by the pane, which keeps
    // them alive longer than the list.
    void SetMarks(const kvx::MultiExportPathTree* marks) { marks_ = marks; }
    // Draws the rows' images again after the marks changed.
    void RefreshMarks();
    // The columns, their widths and the sort order from the profile.
    void InitColumns();
    // Widens the Name column over the list's width the others leave, never
    // below its own width (the stored one, or the one the user gives it).
    void FitNameColumn();

    // The strip above the rows that tells why a folder shows none; set by
    // the pane, which lays it out.
    void SetNotice(CNoticeStrip* notice) { notice_ = notice; }
    const CNoticeStrip* GetNotice() const { return notice_; }
    // Shows the folder's rows; a folder that cannot be listed shows none,
    // and the notice says why.
    void FillFromFolder(const std::string& folder);
    // Reads the folder shown again after it changed on disk; the selected
    // file stays selected (nothing opens) while it is there. A folder that
    // cannot be read now keeps its rows.
    void ReloadFolder(const std::string& folder);
    void Clear();
    const kvx::FileListModel& Model() const { return model_; }

    // The selected row, or -1.
    long GetSelectedRow() const;
    bool GetItemPath(long row, std::string& path) const;
    // The program wrote this file (a saved movie): its row shows its new size
    // and time, or joins the list when the shown folder holds it and it is
    // a movie. The selection stays and nothing opens.
    void RefreshFileRow(const std::string& path);
    // Selects the row of that name (ignoring case), else of the name without
    // its extension, which opens its file; a movie made since the folder was
    // listed joins the list first. False when there is none.
    bool SelectFile(const std::string& name);
    // ".flv" and ".f4v" files; with `report`, only a file whose header is a
    // video's, and a corrupted one is told (message 307).
    bool IsVideoFile(const std::string& path, bool report);
    // Whether the export commands may start now; `padDecides` is set when
    // the batch-export pad's list decides.
    bool IsExportAvailable(bool& padDecides) const;
    kvx::VideoFileKind GetVideoFileType() const { return videoKind_; }

    // The list's own commands (explorer_commands.h): the view, open or
    // play, explore, copy, delete, rename, the extractor tool and the movie
    // information. False for a command that is not the list's.
    bool RunCommand(int id);
    bool UpdateCommand(wxUpdateUIEvent& event);
    // The data a copy or a drag of the selected row offers: its path as a
    // file list; null without a selection or for a path the desktop cannot carry.
    std::unique_ptr<wxFileDataObject> MakeFileData() const;
    bool ExtractorInstalled() const { return !ExtractorTool().empty(); }
    // Where the tool is looked for (the program's data folder); tests point it elsewhere.
    void SetToolFolder(std::string folder) { toolFolder_ = std::move(folder); }

    // A click on a column's header.
    void ClickColumn(int column);
    int GetExtendedStyleBits() const { return extendedStyle_; }
    void SetExtendedStyleBits(int bits);

    // Waits until the projectors of the shown folder are read (for tests).
    void WaitForHeaderReads();

protected:
    wxString OnGetItemText(long item, long column) const override;
    int OnGetItemImage(long item) const override;

private:
    void OnItemSelected(wxListEvent& event);
    void OnItemActivated(wxListEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnBeginDrag(wxListEvent& event);
    // The commands, each on the selected row.
    void OpenItem();
    void PlayMovie(const std::string& path);
    void ExploreItem();
    void CopyItem();
    void DeleteItem();
    void RenameItem();
    void StartExtractor();
    std::string ExtractorTool() const;
    // The selected row's path when it exists on disk, else "".
    std::string SelectedExistingPath() const;
    // The row of a file or folder that changed on disk follows it.
    void ReplaceRow(long row, const std::string& newName);
    bool VideoInUse() const;
    void OnColumnClick(wxListEvent& event);
    // Shows the model: count, sort mark and selection of `selectedName`.
    void ShowModel(const std::string& selectedName);
    // Selects a row without opening its file, or none.
    void DeselectQuietly();
    void SelectRowQuietly(long row);
    // The list goes on showing the movie that stays open: its row when it
    // is in this folder, else none.
    void SelectOpenFileQuietly();
    void OpenSelectedPath(const std::string& path);
    void StartHeaderReads(std::vector<std::string> names);
    void StopHeaderReads();
    void AddReadRows(unsigned generation, std::vector<kvx::FileRow> rows);
    std::string SelectedName() const;
    std::string SelectedPath() const;
    int NameWidth();
    void SetNoticeText(const wxString& text);

    CExplorerTree* tree_ = nullptr;
    CNoticeStrip* notice_ = nullptr;
    ExplorerListHost* host_ = nullptr;
    const kvx::MultiExportPathTree* marks_ = nullptr;
    std::string toolFolder_;
    kvx::FileListModel model_;
    kvx::VideoFileKind videoKind_ = kvx::VideoFileKind::None;
    int extendedStyle_ = 0;
    // The Name column's own width, and the width the fit last gave it.
    int nameWidth_ = 0;
    int fittedNameWidth_ = 0;
    bool columnsReady_ = false;
    bool quiet_ = false;
    // The reading of projector headers for the folder shown.
    std::thread reader_;
    std::shared_ptr<std::atomic<bool>> readerCancel_;
    unsigned generation_ = 0;
};

} // namespace kvx
