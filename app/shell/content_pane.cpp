#include "app/shell/content_pane.h"

#include <wx/sizer.h>

namespace kvx {

bool ContentPane::CreatePane(wxWindow* parent, const wxString& caption, const wxSize& defaultSize, long style,
                             int paneId)
{
    if (!CAppDockablePane::CreatePane(parent, caption, defaultSize, style, paneId)) return false;
    SetSizer(new wxBoxSizer(wxVERTICAL));
    return true;
}

void ContentPane::SetContent(wxWindow* content)
{
    content_ = content;
    GetSizer()->Clear();
    if (content) GetSizer()->Add(content, 1, wxEXPAND);
    Layout();
}

} // namespace kvx
