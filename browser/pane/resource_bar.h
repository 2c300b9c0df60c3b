// The resource pane: a row of three export buttons, the resource tree of the
// current movie and, below it, the edit page of the record being replaced.
// Its keys (F4, F2, F7) and context menu reach its commands while the focus
// is in the pane or the tree.
#pragma once

#include "browser/core/resource_tree.h"
#include "browser/pane/edit_page.h"
#include "browser/pane/resource_tree_view.h"

#include <functional>
#include <memory>
#include <string>
#include <wx/menu.h>
#include <wx/panel.h>

namespace kvx {

class FlatBitmapButton;

class CResourceBar : public wxPanel {
public:
    static constexpr int kPaneId = 1112;
    // Commands: the buttons and keys, and the context menu's. wx keeps
    // window and menu ids below 32767, so the program's command numbers are
    // used less kCommandShift.
    static constexpr int kCommandShift = 20000;
    static constexpr int kExportProject = 32869 - kCommandShift;
    static constexpr int kExportResources = 32888 - kCommandShift;
    static constexpr int kExportHtml5 = 40051 - kCommandShift;
    static constexpr int kEdit = 40056 - kCommandShift;
    static constexpr int kReset = 40057 - kCommandShift;
    static constexpr int kMenuExportResources = 40058 - kCommandShift;
    static constexpr int kMenuExportProject = 40059 - kCommandShift;
    static constexpr int kMenuExportHtml5 = 40063 - kCommandShift;
    // The button row's height; the tree starts below it.
    static constexpr int kButtonRowHeight = 40;
    // The narrowest the pane can be without cutting a button off.
    static constexpr int kButtonRowWidth = 2 * 2 + 3 * 102;

    CResourceBar();
    ~CResourceBar() override;

    // The tree reports through `host`, which must outlive the pane.
    bool Create(wxWindow* parent, kvx::ResourceTreeHost& host);

    // Null before the window exists.
    kvx::CResourceTree* GetResourceTree() const { return tree_.get(); }
    CResourceTreeView* GetTreeView() const { return view_; }
    FlatBitmapButton* GetButton(int index) const { return buttons_[index]; }

    // The image page and the text page, children of the pane.
    void AttachEditPages(CEditPage* imagePage, CEditPage* textPage);
    // Makes the program's own two pages and attaches them.
    void CreateEditPages();
    CEditPage* GetImagePage() const { return imagePage_; }
    CEditPage* GetTextPage() const { return textPage_; }
    CEditPage* GetActivePage() const;
    bool IsEditPageShown() const { return editPageShown_; }

    // Whether Edit applies to the selected item.
    bool CanEditSelection() const;
    void OnEditReplace();
    void ShowEditPage(bool show, CSWFTag* record, const wxString& text);
    // Drops every pending edit through the active page (its discard-all).
    void DiscardPendingEdits();

    // The shape editor, which the preview area holds: `edit` opens it for a
    // tree item, `editing` tells whether it is open, `queue` queues its edit
    // under way (before an export settles the pending edits), `clear` drops
    // its drawing (every pending edit is discarded). Until one is set, Edit
    // on a shape says that shapes cannot be edited yet.
    struct ShapeEditor {
        std::function<bool(kvx::TreeItemId item)> edit;
        std::function<bool()> editing;
        std::function<bool()> queue;
        std::function<void()> clear;
    };
    void SetShapeEditor(ShapeEditor editor) { shapeEditor_ = std::move(editor); }
    // Opens the shape editor for the item; false without a record or editor.
    bool EditShapeItem(kvx::TreeItemId item);

    // Saves the pending edits over the opened file (the main frame's Save):
    // false when nothing was saved.
    using SaveHandler = std::function<bool()>;
    void SetSaveHandler(SaveHandler handler) { saveHandler_ = std::move(handler); }
    // Before an export: with pending edits, asks whether to save them first
    // (50006). False when the user cancels or the save fails.
    bool SettlePendingEdits();

    // The menu a right click at the point (tree coordinates) shows, after
    // selecting the item there; null when it shows none.
    std::unique_ptr<wxMenu> CreateContextMenu(const wxPoint& treePoint);

    void RecalcLayout();

    // What an export command runs once the pane has found a movie to export;
    // the export dialogs set it. Without one it says exporting is not
    // available.
    using ExportHandler = std::function<void(int command)>;
    void SetExportHandler(ExportHandler handler) { exportHandler_ = std::move(handler); }

private:
    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnCommand(wxCommandEvent& event);
    void OnExportMovie(int command);
    void OnExportResources();
    void RunExportDialog(int command);
    int ActivePageHeight() const;

    FlatBitmapButton* buttons_[3] = {};
    CResourceTreeView* view_ = nullptr;
    std::unique_ptr<kvx::CResourceTree> tree_;
    kvx::ResourceTreeHost* host_ = nullptr;
    CEditPage* imagePage_ = nullptr;
    CEditPage* textPage_ = nullptr;
    bool editPageShown_ = false;
    CSWFTag* editedRecord_ = nullptr;
    ResourceCategory activeKind_ = ResourceCategory::Other;
    ExportHandler exportHandler_;
    ShapeEditor shapeEditor_;
    SaveHandler saveHandler_;
};

// The one resource pane; its window is created separately (Create).
CResourceBar* GetResourceBar();

} // namespace kvx
