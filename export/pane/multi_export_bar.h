// The batch-export pane, the export pane's "Multi-file Export" tab. It holds
// the batch pad: the list of queued movie files (each with its own delete
// button) and the three buttons that open the batch dialogs, which run the
// batch before they return. The explorer's "Add to Multi-export" fills the
// list; the pad keeps it in a file between runs, removes entries, runs the
// export dialogs over the selected entries from its context menu, and opens
// the file of the entry the user selects.
#pragma once

#include "explorer/core/batch_collect.h"

#include <wx/panel.h>

#include <functional>
#include <memory>
#include <string>

namespace kvx {

class CPadList;

struct BatchQueue;
}

namespace kvx {

class CMultiPadDlg : public wxPanel {
public:
    static constexpr int kId = 231;
    static constexpr int kList = 1038;
    static constexpr int kExportFlaFlex = 1120;
    static constexpr int kExportResources = 1121;
    static constexpr int kExportHtml5 = 1122;
    // The context menu's commands; wx refuses ids above 32767, so they are
    // used less 20000 (40039, 40061, 40040, 40041, 40042).
    static constexpr int kMenuExportFlaFlex = 20039;
    static constexpr int kMenuExportHtml5 = 20061;
    static constexpr int kMenuExportResources = 20040;
    static constexpr int kMenuDeleteSelected = 20041;
    static constexpr int kMenuDeleteAll = 20042;
    static constexpr int kDeleteSelected = 32886;  // Ctrl+D

    // The list file is read when the list is still empty, and written back
    // when the pad goes; `listFile` empty keeps no file.
    CMultiPadDlg(wxWindow* parent, std::shared_ptr<kvx::BatchExportList> list, std::string listFile);
    ~CMultiPadDlg() override;

    // The queue of a run: every file, or the selected ones.
    kvx::BatchQueue Queue(bool selectedOnly) const;
    // The dialog of an export button over every file or the selected ones;
    // an empty list is refused with a message.
    void RunExport(int button, bool selectedOnly);
    void DeleteSelected();
    void DeleteAll();
    // The context menu with its commands enabled as the list allows.
    std::unique_ptr<wxMenu> CreateContextMenu() const;
    CPadList* GetList() const { return list_; }

    // Opens a file in the resource pane when the user selects its entry.
    std::function<void(const std::string& path)> onOpenFile;

private:
    // False after telling the user that the list is empty.
    bool HasFiles() const;
    void OnExport(wxCommandEvent& event);
    void OnMenu(wxCommandEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnSelect(wxCommandEvent& event);

    std::shared_ptr<kvx::BatchExportList> model_;
    std::string listFile_;
    CPadList* list_ = nullptr;
};

class CMultiExportBar : public wxPanel {
public:
    static constexpr int kId = 1111;

    // Without the explorer's list, the pane keeps one of its own.
    explicit CMultiExportBar(wxWindow* parent, std::shared_ptr<kvx::BatchExportList> list = nullptr,
                             std::string listFile = {});
    CMultiPadDlg* GetPad() const { return pad_; }

private:
    CMultiPadDlg* pad_ = nullptr;
};

} // namespace kvx
