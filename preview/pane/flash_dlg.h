// The Flash host (form 137 of the preview area): holds the preview control
// as item 1000 and keeps it filling the form at the player bar's zoom (the
// original size until the bar says otherwise).
#pragma once

#include <functional>
#include <wx/panel.h>

class CPlayerView;

class CFlashDlg : public wxPanel {
public:
    static constexpr int kFormId = 137;

    bool Create(wxWindow* parent);
    CPlayerView* GetPlayerCtrl() const { return control_; }
    // Set by the preview area: in edit mode the host keeps its zero size.
    void SetEditMode(bool edit) { editMode_ = edit; }
    // What a new size re-applies instead of the original-size zoom.
    void SetZoomAfterSize(std::function<void()> zoom) { zoomAfterSize_ = std::move(zoom); }

private:
    void OnSize(wxSizeEvent& event);

    CPlayerView* control_ = nullptr;
    bool editMode_ = false;
    std::function<void()> zoomAfterSize_;
};
