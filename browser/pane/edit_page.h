// What the resource pane needs of its two edit pages: the image page (also
// for shapes and sounds) and the text page. The pane lays out and drives
// whatever pages it is given.
#pragma once

#include <wx/panel.h>

namespace kvx {

class CSWFTag;

class CEditPage : public wxPanel {
public:
    // The page's whole height.
    virtual int GetLayoutHeight() const { return GetSize().y; }
    // The height of the controls only edit texts use; 0 on the image page.
    virtual int GetEditTextBlockHeight() const { return 0; }
    // Shows the record: its text on the text page, `text` in the image page's path box.
    virtual void LoadRecord(CSWFTag& record, const wxString& text) = 0;
    virtual void EnableReset(bool enable) = 0;
    // The page's Reset button: drops the selected record's pending edit.
    virtual void OnReset() = 0;
    // Every pending edit of the movie is being dropped: the page clears what it shows of one.
    virtual void ResetAll() {}
};

} // namespace kvx
