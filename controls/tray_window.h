// A borderless popup with a raised edge that floats over the desktop and
// holds one content window (a child of it), sized around that content.
#pragma once

#include <wx/popupwin.h>

namespace kvx {

class TrayWindow : public wxPopupWindow {
public:
    explicit TrayWindow(wxWindow* parent);

    // The content window must be a child of the tray.
    void SetContent(wxWindow* content);
    void SetBorder(int width);
    wxWindow* GetContent() const { return content_; }

    // Showing sizes the tray around its content and shows the content too.
    bool Show(bool show = true) override;

private:
    void Relayout();
    void OnPaint(wxPaintEvent& event);

    wxWindow* content_ = nullptr;
    int border_ = 0;
};

} // namespace kvx
