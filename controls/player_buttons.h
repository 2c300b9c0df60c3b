// The player bar's picture buttons: the big play/pause button, the back
// button (ten frames on) and the previous button (ten frames back). Each
// shows the pictures of the application look it was last updated for
// (UpdateLookImages, called as the bar paints its background); the big one
// draws a play, pause or disabled sign over its picture.
#pragma once

#include "controls/player_position_text.h"
#include "controls/visual_png_btn.h"

namespace kvx {

class PlayerPictureButton : public VisualPngBtn {
public:
    explicit PlayerPictureButton(PlayerButton kind) : kind_(kind) {}
    // Reloads the four pictures when the look changed since the last call.
    virtual void UpdateLookImages(int look);
    int LoadedLook() const { return look_; }
    // Without pictures (the looks before 776 have none) a drawn sign stands in.
    void Draw(wxDC& dc) override;

protected:
    virtual void DrawSign(wxDC& dc, const wxRect& rect);

private:
    PlayerButton kind_;
    int look_ = 0;
};

class PlayerBigButton : public PlayerPictureButton {
public:
    PlayerBigButton() : PlayerPictureButton(PlayerButton::kBig) {}
    void UpdateLookImages(int look) override;
    void SetPlaying(bool playing);
    bool IsPlaying() const { return playing_; }
    void Draw(wxDC& dc) override;
    // 0 play, 1 disabled, 2 pause: the sign drawn now; -1 with none loaded.
    int OverlayShown() const;

protected:
    void DrawSign(wxDC& dc, const wxRect& rect) override;

private:
    std::array<wxBitmap, 3> overlays_;
    bool playing_ = false;
};

} // namespace kvx
