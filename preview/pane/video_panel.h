// The FLV video player of the preview, shown by the Flash host in place of
// the movie player while a video file plays: the video in a wxMediaCtrl
// (GStreamer), fitted to the panel or at its own size, driven by the calls
// of the embedded player's contract (VideoPlayerMovie).
#pragma once

#include "preview/core/video_player_movie.h"

#include <wx/bitmap.h>
#include <wx/panel.h>

class wxMediaCtrl;
class wxMediaEvent;

namespace kvx {

class CVideoPanel : public wxPanel, private kvx::VideoPlayback {
public:
    CVideoPanel();
    bool Create(wxWindow* parent);

    // An ExternalInterface call's XML in, the reply's out.
    std::string CallFunction(const std::string& request) { return movie_.CallFunction(request); }
    // Where the panel's own calls ("videoStart") go.
    void SetFlashCall(std::function<void(const std::string&)> call) { movie_.SetFlashCall(std::move(call)); }
    const kvx::VideoPlayerMovie& Movie() const { return movie_; }
    bool IsPlaying() const;
    // Null until the first video is loaded.
    wxMediaCtrl* Media() const { return media_; }
    // What the panel shows now, at its client size.
    wxBitmap Snapshot();

private:
    bool Load(const std::string& path) override;
    void Close() override;
    void Play() override;
    void Pause() override;
    void Seek(double seconds) override;
    double Tell() const override;
    double Length() const override;
    void SetFit(bool fit) override;

    bool MakeMedia();
    void PlaceMedia();
    void OnLoaded(wxMediaEvent& event);
    void OnPlaying(wxMediaEvent& event);

    kvx::VideoPlayerMovie movie_;
    wxMediaCtrl* media_ = nullptr;
    bool fit_ = false;
};

} // namespace kvx
