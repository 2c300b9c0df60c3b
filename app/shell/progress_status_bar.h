// The main window's status bar: the message element on the left, where long
// work also shows its progress text and a progress bar, and the extended
// elements on the right (the movie's file version and frame rate).
#pragma once

#include <vector>
#include <wx/statusbr.h>

class wxGauge;

namespace kvx {

// Where the progress bar goes: after the text of element 0, vertically centred,
// at most 200 pixels wide and never wider than the room left in the element;
// an empty rectangle when there is no room.
wxRect ProgressGaugeRect(const wxRect& field, const wxRect& client, const wxSize& text, int textInset);

class CProgressStatusBar : public wxStatusBar {
public:
    CProgressStatusBar(wxWindow* parent, int id);

    // Elements as the main window adds them: main ones share the room on the
    // left, extended ones stand on the right in the order added.
    void AddMainElement(const wxString& text);
    void AddExtendedElement(const wxString& text);
    void AddExtendedSeparator();

    // Shows `text` in element 0 and an empty progress bar running to `max`.
    void ShowProgress(const wxString& text, int max);
    // Positions outside 0 to `max` are clamped.
    void SetProgressPos(int pos);
    // Hides the bar; element 0 shows the idle text "Ready".
    void HideProgress();
    // Element 0's text while no work runs; empty gives the idle text.
    void SetMessageText(const wxString& text);
    // Sets element 0's text and places the progress bar after it.
    void SetProgressText(const wxString& text);
    // Sets the text of a main element, or of an extended one; an index beyond
    // the elements changes nothing.
    void SetPaneText(int index, const wxString& text, bool extended);

    // The progress bar, null before the first ShowProgress.
    wxGauge* GetProgressCtrl() const { return progress_; }

private:
    struct Element {
        bool separator = false;
        int field = -1;  // the status field that shows it; none for a separator
        wxString text;
    };

    void RebuildFields();
    void PlaceProgress();
    void OnSize(wxSizeEvent& event);

    std::vector<Element> main_;
    std::vector<Element> extended_;
    wxGauge* progress_ = nullptr;
    wxString progressText_;
    bool progressActive_ = false;
};

} // namespace kvx
