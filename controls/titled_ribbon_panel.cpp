/*
 * Raises the widths that the base ribbon panel reports to at least the title's width plus scaled
 * padding. Minimum and best size go through Wider, while shrinking has its own rule so that it can
 * stop at the title.
 */
#include "controls/titled_ribbon_panel.h"

#include <wx/ribbon/art.h>

#include <algorithm>

namespace kvx {

namespace {

// Pixels beside a panel's title, its frame included.
constexpr int kTitleAir = 16;

} // namespace

TitledRibbonPanel::TitledRibbonPanel(wxWindow* parent, const wxString& title)
    : wxRibbonPanel(parent, wxID_ANY, title, wxNullBitmap, wxDefaultPosition, wxDefaultSize,
                    wxRIBBON_PANEL_NO_AUTO_MINIMISE)
{
}

wxSize TitledRibbonPanel::GetMinSize() const { return Wider(wxRibbonPanel::GetMinSize()); }

wxSize TitledRibbonPanel::DoGetBestSize() const { return Wider(wxRibbonPanel::DoGetBestSize()); }

// With a title width of 90 and relative_to 120 wide, a base answer of 100 is kept and 70 becomes
// 90. From 90 or less, a narrower answer is refused by returning relative_to unchanged.
wxSize TitledRibbonPanel::DoGetNextSmallerSize(wxOrientation direction, wxSize relative_to) const
{
    const wxSize smaller = wxRibbonPanel::DoGetNextSmallerSize(direction, relative_to);
    if (smaller.x >= TitleWidth()) return smaller;
    return relative_to.x > TitleWidth() ? wxSize(TitleWidth(), smaller.y) : relative_to;
}

int TitledRibbonPanel::TitleWidth() const
{
    // Zero makes Wider keep the base size.
    if (GetLabel().empty()) return 0;
    const wxFont font = m_art ? m_art->GetFont(wxRIBBON_ART_PANEL_LABEL_FONT) : GetFont();
    int width = 0, height = 0;
    GetTextExtent(GetLabel(), &width, &height, nullptr, nullptr, &font);
    return width + FromDIP(kTitleAir);
}

wxSize TitledRibbonPanel::Wider(wxSize size) const
{
    size.x = std::max(size.x, TitleWidth());
    return size;
}

} // namespace kvx
