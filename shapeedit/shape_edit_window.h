// The shape edit window: hosts the drawing canvas, owns the shape edit
// session and answers the commands of the shape-edit category (tools,
// gallery items, editing commands, the group menu, Import and Export,
// Reset), with their enable and check rules for the frame's update events.
// The frame forwards command events here; the shape-edit ribbon page sends
// its commands and calls the gallery entries.
#pragma once

#include "modify/shapeedit/shape_edit_session.h"
#include "modify/shapeedit/shape_tools.h"
#include "shapeedit/shape_edit_canvas.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <wx/panel.h>
#include <wx/timer.h>

namespace kvx {

class CSWFParse;
class CSWFTag;

// Sent to the window itself whenever its selection or its drawing may have
// changed: the style editor follows the selection with it.
wxDECLARE_EVENT(EVT_SHAPE_EDIT_CHANGED, wxCommandEvent);

// The command ids of the shape-edit category.
namespace shapeedit_ids {
inline constexpr int kSelect = 40170, kLasso = 63, kSubselect = 61, kTransform = 62, kHand = 40121;
inline constexpr int kFill = 40066, kStroke = 40065, kGradientTransform = 40118, kEyedropper = 40119;
inline constexpr int kPen = 40130, kAddAnchor = 40138, kDeleteAnchor = 40140, kPenButton = 40180;
inline constexpr int kToolList = 40131, kLayout = 40127, kBrush = 40135, kErase = 40136;
inline constexpr int kSelectAll = 40169, kDelete = 40167, kUndo = 57, kRedo = 58;
inline constexpr int kCut = 40113, kCopy = 40111, kPaste = 40064, kGroup = 64, kUngroup = 40124;
inline constexpr int kEditGrouped = 40178, kEditShape = 40179, kImport = 40089, kExport = 40078;
inline constexpr int kReset = 59, kFinishEdit = 40174;
} // namespace shapeedit_ids

class ShapeEditWindow : public wxPanel {
public:
    struct CommandState {
        bool enabled = true;
        bool checked = false;
        friend bool operator==(const CommandState&, const CommandState&) = default;
    };

    explicit ShapeEditWindow(wxWindow* parent);
    ~ShapeEditWindow() override;

    ShapeEditSession& Session() { return session_; }
    ShapeEditCanvas& Canvas() { return *canvas_; }

    // The item, the opened movie and the record; then LoadCharacter or
    // LoadFromFile as the resource pane chooses.
    void SetEditedItem(uint64_t item, const CSWFParse* movie, const CSWFTag* record);
    bool LoadCharacter(const CSWFTag* record);
    bool LoadFromFile(const std::string& previewPath);
    bool QueueShapeReplacement() { return session_.QueueShapeReplacement(); }
    bool CommitAndClear();
    bool ShowEditor(int32_t command);
    void ClearData();

    // The player bar's hand-over.
    void SetBackColor(uint8_t red, uint8_t green, uint8_t blue);
    void ZoomBy(float factor);
    void ZoomToActualSize() { ZoomBy(1.0f); }
    void FitToWindow() { canvas_->FitClipRectToWindow(); }
    float GetZoom() const { return canvas_->Zoom(); }
    // The ribbon zoom slider's position after the canvas's zoom changed.
    int32_t ZoomSlider() const { return zoomSlider_; }

    // A command of the category; false for ids it does not handle.
    bool RunCommand(int id);
    CommandState StateOf(int id) const;
    // Gallery items chosen on the ribbon.
    void OnToolListItem(int32_t n);
    void OnLayoutItem(int32_t n);
    void OnBrushItem(int32_t n);
    void OnEraseItem(int32_t n);

    int32_t CurrentTool() const { return session_.CurrentTool(); }
    int32_t PenButtonTool() const { return penButtonTool_; }

    // The group menu: its entries, and choosing or previewing an entry by
    // its label (the place of its first "_" decides: from the second
    // character on it previews, from the third on it is chosen too).
    const std::vector<GroupMenuEntry>& GroupMenuEntries() const { return groupMenu_; }
    void RebuildGroupMenu();
    void EditData(const std::u16string& label);
    void PreviewData(const std::u16string& label);
    // Leaves the preview: the drawing as it is edited again.
    void EndPreview();

    // The group being edited; null when the edit path names none.
    EditGroup* EditedGroup() const;
    // A change of the drawing made from outside (the style editor): redraws
    // and lets the group menu and the listeners follow.
    void DrawingChangedOutside();

    // What the window asks of its surroundings; tests set their own.
    // The custom-setting dialog (mode, stored value): the confirmed value.
    CustomSettingPrompt customDialog;
    // The file dialogs: the chosen path (UTF-8), empty when cancelled.
    std::function<std::string(bool save, const std::u16string& filter, const std::string& name)> chooseFile;
    // Clears a ribbon gallery's selection.
    std::function<void(int gallery)> clearGallery;
    // The group menu was rebuilt (the ribbon's list of nested groups follows).
    std::function<void()> onGroupMenuRebuilt;

private:
    void Bind(int id);
    void OnMenu(wxCommandEvent& event);
    void OnUpdate(wxUpdateUIEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnActivate(wxActivateEvent& event);
    void StartTimer() { timer_.StartOnce(500); }
    void ClearToolGallery();
    void SetTool(int32_t command, int32_t tool, int32_t parameter);
    void AfterLoad();
    void Import();
    void Export();
    void Paste();
    void Copy(bool cut);
    void NotifyChanged();

    ShapeEditSession session_;
    ShapeEditCanvas* canvas_ = nullptr;
    int32_t penButtonTool_ = shapeedit_ids::kPen;
    std::u16string groupLabel_;
    std::vector<GroupMenuEntry> groupMenu_;
    wxTimer timer_;
    int32_t zoomSlider_ = 95;
    // Whether the clipboard holds drawing items: asking it is a round trip
    // on some platforms, too slow for every idle update.
    mutable std::optional<bool> canPaste_;
};

} // namespace kvx
