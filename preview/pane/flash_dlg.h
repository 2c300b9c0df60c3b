// The Flash host (form 137 of the preview area): holds the preview control
// as item 1000 and keeps it filling the form at the player bar's zoom (the
// original size until the bar says otherwise). While a video file plays,
// the video player fills the form instead.
#pragma once

#include <functional>
#include <string>

#include <wx/panel.h>

namespace kvx {

class CPlayerView;
class CVideoPanel;

class CFlashDlg : public wxPanel {
public:
    static constexpr int kFormId = 137;

    bool Create(wxWindow* parent);
    CPlayerView* GetPlayerCtrl() const { return control_; }
    CVideoPanel* GetVideoPlayer() const { return video_; }
    // Set by the preview area: in edit mode the host keeps its zero size.
    void SetEditMode(bool edit) { editMode_ = edit; }
    // What a new size re-applies instead of the original-size zoom.
    void SetZoomAfterSize(std::function<void()> zoom) { zoomAfterSize_ = std::move(zoom); }
    // The video player in place of the movie player, or back.
    void ShowVideo(bool video);
    bool ShowsVideo() const { return showsVideo_; }
    // A call from the video player; "videoStart" runs the callback.
    void OnFlashCall(const std::string& request);
    void SetVideoStartCallback(std::function<void()> callback) { onVideoStart_ = std::move(callback); }

private:
    void OnSize(wxSizeEvent& event);

    CPlayerView* control_ = nullptr;
    CVideoPanel* video_ = nullptr;
    bool editMode_ = false;
    std::function<void()> zoomAfterSize_;
    bool showsVideo_ = false;
    std::function<void()> onVideoStart_;
};

} // namespace kvx
