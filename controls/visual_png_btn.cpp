/*
 * Runs a button that is no window itself: it takes drawing and mouse calls, keeps a state, and
 * draws the PNG belonging to that state into its rectangle on the host. A click is a press inside
 * the rectangle followed by a release inside it with kPressed still set, and goes to the host as
 * wxEVT_BUTTON. State and visibility changes repaint through Invalidate, which does nothing
 * without a host.
 */
#include "controls/visual_png_btn.h"

#include "appcore/app_folders.h"

#include <wx/dc.h>
#include <wx/image.h>
#include <wx/utils.h>
#include <wx/window.h>

namespace kvx {

namespace {

int loadCount = 0;

wxBitmap LoadDataPng(const std::string& name)
{
    if (name.empty()) return {};
    // Counts attempts, so a missing or unreadable file counts too, but an empty name does not.
    ++loadCount;
    const wxString path = wxString::FromUTF8(kvx::DataFolder() + "/images/" + name + ".png");
    wxImage image;
    if (!wxFileExists(path) || !image.LoadFile(path, wxBITMAP_TYPE_PNG)) return {};
    return wxBitmap(image);
}

} // namespace

int VisualPngBtn::LoadCount() { return loadCount; }

wxBitmap VisualPngBtn::LoadPicture(const std::string& name) { return LoadDataPng(name); }

void VisualPngBtn::SetImages(const std::array<std::string, 4>& names)
{
    // Draw indexes images_ by state, so the names must come in the order of the State values.
    for (size_t i = 0; i < names.size(); ++i) images_[i] = LoadDataPng(names[i]);
}

void VisualPngBtn::Draw(wxDC& dc)
{
    if (!visible_) return;
    const wxBitmap* image = &images_[state_];
    // Only the disabled state falls back to the normal picture; another state without a picture
    // draws nothing.
    if (state_ == kDisabled && !image->IsOk()) image = &images_[kNormal];
    if (image->IsOk()) dc.DrawBitmap(*image, rect_.GetTopLeft(), true);
}

void VisualPngBtn::Invalidate()
{
    if (host_) host_->RefreshRect(rect_, true);
}

void VisualPngBtn::SetState(State state)
{
    if (state_ == state) return;
    state_ = state;
    Invalidate();
}

void VisualPngBtn::SetDisabled(bool disabled)
{
    // Enabling also clears a hot or pressed state.
    SetState(disabled ? kDisabled : kNormal);
}

void VisualPngBtn::SetVisible(bool visible)
{
    if (visible_ == visible) return;
    visible_ = visible;
    Invalidate();
}

void VisualPngBtn::OnLButtonDown(const wxPoint& point)
{
    if (state_ == kDisabled) return;
    if (rect_.Contains(point)) SetState(kPressed);
}

void VisualPngBtn::OnMouseMove(const wxPoint& point)
{
    if (state_ == kDisabled || !host_) return;
    // Another window over the host (a menu, a dialog) takes the button back
    // to rest.
    if (wxFindWindowAtPoint(host_->ClientToScreen(point)) != host_) {
        // The capture taken below lets moves arrive even from outside the host; without this
        // release the host would go on holding the mouse.
        if (host_->HasCapture()) host_->ReleaseMouse();
        SetState(kNormal);
        return;
    }
    if (rect_.Contains(point)) {
        if (!host_->HasCapture()) host_->CaptureMouse();
        if (state_ != kPressed) SetState(kHot);
    } else {
        // A press that leaves the button is dropped.
        SetState(kNormal);
    }
}

void VisualPngBtn::OnLButtonUp(const wxPoint& point)
{
    if (state_ == kDisabled) return;
    if (rect_.Contains(point)) {
        // Read before SetState overwrites it. The state is settled before the event is sent, so a
        // handler that disables the button is not overruled afterwards.
        const bool click = state_ == kPressed;
        SetState(kHot);
        if (click && host_) {
            wxCommandEvent command(wxEVT_BUTTON, commandId_);
            command.SetEventObject(host_);
            host_->GetEventHandler()->ProcessEvent(command);
        }
    } else {
        SetState(kNormal);
    }
}

} // namespace kvx
