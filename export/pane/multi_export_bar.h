// The batch-export pane, the export pane's "Multi-file Export" tab. It holds
// the batch pad: the list of queued movie files and the three buttons that
// open the batch dialogs, which run the batch before they return. Files come
// in through "Add…" (the explorer's own command comes with the explorer)
// and leave through "Remove".
#pragma once

#include <wx/panel.h>

#include <string>
#include <vector>

class wxListBox;

namespace kvx {
struct BatchQueue;
}

class CMultiPadDlg : public wxPanel {
public:
    static constexpr int kList = 1038;
    static constexpr int kExportFlaFlex = 1120;
    static constexpr int kExportResources = 1121;
    static constexpr int kExportHtml5 = 1122;
    static constexpr int kAdd = 1123;
    static constexpr int kRemove = 1124;

    explicit CMultiPadDlg(wxWindow* parent);

    void AddFiles(const std::vector<std::string>& paths);
    std::vector<std::string> Files() const;
    // The queue of a run: every file, or the selected ones.
    kvx::BatchQueue Queue(bool selectedOnly) const;
    // The dialog of an export button over every file or the selected ones;
    // an empty list is refused with a message.
    void RunExport(int button, bool selectedOnly);

private:
    // False after telling the user that the list is empty.
    bool HasFiles() const;
    void OnExport(wxCommandEvent& event);
    void OnAdd(wxCommandEvent& event);
    void OnRemove(wxCommandEvent& event);

    wxListBox* list_ = nullptr;
};

class CMultiExportBar : public wxPanel {
public:
    static constexpr int kId = 1111;

    explicit CMultiExportBar(wxWindow* parent);
    CMultiPadDlg* GetPad() const { return pad_; }

private:
    CMultiPadDlg* pad_ = nullptr;
};
