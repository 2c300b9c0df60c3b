#include "browser/pane/resource_bar.h"
#include "swf/records/tag_code.h"

#include "appui/message_box.h"
#include "appui/window_translation.h"
#include "browser/core/checked_export.h"
#include "browser/core/current_movie.h"
#include "browser/pane/page_edit_image.h"
#include "browser/pane/page_edit_text.h"
#include "browser/pane/pane_images.h"
#include "controls/flat_button.h"
#include "swf/parse/swf_tag.h"

#include <wx/accel.h>
#include <wx/dcbuffer.h>
#include <wx/renderer.h>
#include <wx/settings.h>

namespace kvx {

namespace {

constexpr int kButtonWidth = 102;
constexpr int kButtonHeight = 36;
constexpr int kMargin = 2;
static_assert(CResourceBar::kButtonRowWidth == 2 * kMargin + 3 * kButtonWidth);

constexpr unsigned kSelectMovieFirst = 62105;

struct ButtonRow {
    int command;
    unsigned captionId;  // "Export &FLA/FLEX", "Export HTML5", "&Export Resources"
    kvx::PaneButton icon;
};
constexpr ButtonRow kButtons[3] = {
    {CResourceBar::kExportProject, 62023, kvx::PaneButton::ExportProject},
    {CResourceBar::kExportHtml5, 62024, kvx::PaneButton::ExportHtml5},
    {CResourceBar::kExportResources, 62017, kvx::PaneButton::ExportResources},
};

CResourceBar*& Instance()
{
    static CResourceBar* pane = nullptr;
    return pane;
}

} // namespace

CResourceBar* GetResourceBar()
{
    // A window object: its parent deletes it once it is created.
    if (!Instance()) Instance() = new CResourceBar;
    return Instance();
}

CResourceBar::CResourceBar() { Instance() = this; }

CResourceBar::~CResourceBar()
{
    if (Instance() == this) Instance() = nullptr;
    // The view goes with the window's children, before the model it shows.
    DestroyChildren();
}

bool CResourceBar::Create(wxWindow* parent, kvx::ResourceTreeHost& host)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (!wxPanel::Create(parent, kPaneId, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxCLIP_CHILDREN))
        return false;
    host_ = &host;
    for (size_t i = 0; i < std::size(kButtons); ++i) {
        buttons_[i] = new FlatBitmapButton;  // a child window: the pane owns it
        buttons_[i]->Create(this, kButtons[i].command, LoadLangText(kButtons[i].captionId), wxDefaultPosition,
                            wxDefaultSize, FBS_WORD_WRAP | FBS_TRANSPARENT | FBS_SHOW_TEXT | FBS_TEXT_LEFT);
        buttons_[i]->SetBitmapStrip(kvx::PaneButtonIcon(kButtons[i].icon), 1, wxColour(255, 0, 255));
    }
    tree_ = std::make_unique<kvx::CResourceTree>(host);
    view_ = new CResourceTreeView;  // a child window: the pane owns it
    if (!view_->Create(this, *tree_)) return false;

    Bind(wxEVT_SIZE, &CResourceBar::OnSize, this);
    Bind(wxEVT_PAINT, &CResourceBar::OnPaint, this);
    Bind(wxEVT_CONTEXT_MENU, &CResourceBar::OnContextMenu, this);
    Bind(wxEVT_BUTTON, &CResourceBar::OnCommand, this);
    Bind(wxEVT_MENU, &CResourceBar::OnCommand, this);

    // The keys work wherever the focus is inside the pane.
    wxAcceleratorEntry keys[] = {
        wxAcceleratorEntry(wxACCEL_NORMAL, WXK_F4, kExportProject),
        wxAcceleratorEntry(wxACCEL_NORMAL, WXK_F2, kExportResources),
        wxAcceleratorEntry(wxACCEL_NORMAL, WXK_F7, kExportHtml5),
    };
    SetAcceleratorTable(wxAcceleratorTable(int(std::size(keys)), keys));
    RecalcLayout();
    TranslateWindow(this);
    return true;
}

void CResourceBar::AttachEditPages(CEditPage* imagePage, CEditPage* textPage)
{
    imagePage_ = imagePage;
    textPage_ = textPage;
    RecalcLayout();
}

void CResourceBar::CreateEditPages()
{
    auto* imagePage = new CPageEditImage(*this);  // a child window: the pane owns it
    auto* textPage = new CPageEditText(*this);
    imagePage->Create(this);
    textPage->Create(this);
    imagePage->Hide();
    textPage->Hide();
    AttachEditPages(imagePage, textPage);
}

CEditPage* CResourceBar::GetActivePage() const
{
    return activeKind_ == ResourceCategory::Text ? textPage_ : imagePage_;
}

void CResourceBar::OnSize(wxSizeEvent& event)
{
    event.Skip();
    RecalcLayout();
}

int CResourceBar::ActivePageHeight() const
{
    const CEditPage* page = GetActivePage();
    if (!page) return 0;
    if (page == imagePage_ || !editedRecord_) return page->GetLayoutHeight();
    const int full = page->GetLayoutHeight();
    const int block = page->GetEditTextBlockHeight();
    switch (editedRecord_->tagCode) {
    case TagCode::DefineText:
    case TagCode::DefineText2: return full - block;  // static texts have no edit-text controls
    case TagCode::DefineEditText: return editedRecord_->GetPropertyText("Is HTML") == "yes" ? full - 2 * block : full;
    default: return full;
    }
}

void CResourceBar::RecalcLayout()
{
    if (!view_) return;
    const wxRect client = GetClientRect();
    for (int i = 0; i < 3; ++i)
        buttons_[i]->SetSize(client.x + kMargin + i * kButtonWidth, client.y + kMargin, kButtonWidth, kButtonHeight);
    wxRect treeRect(client.x, client.y + kButtonRowHeight, client.width, client.height - kButtonRowHeight);
    treeRect.Deflate(1);
    view_->SetSize(treeRect);

    CEditPage* active = GetActivePage();
    for (CEditPage* page : {imagePage_, textPage_})
        if (page && page != active) page->Hide();
    if (!active) return;
    if (editPageShown_) {
        const int height = ActivePageHeight();
        if (treeRect.height > height) {
            treeRect.height -= height;
            view_->SetSize(treeRect);
            active->SetSize(treeRect.x, treeRect.GetBottom() + 1, treeRect.width, height);
        }
    }
    active->Show(editPageShown_);
    Refresh();
}

// The face colour, and a sunken line between the button row and the tree.
void CResourceBar::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    const wxRect client = GetClientRect();
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(client);
    const int y = client.y + kButtonRowHeight;
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
    dc.DrawLine(client.x, y - 1, client.GetRight() + 1, y - 1);
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT)));
    dc.DrawLine(client.x, y, client.GetRight() + 1, y);
}

void CResourceBar::OnCommand(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case kExportProject:
    case kMenuExportProject: OnExportMovie(kExportProject); break;
    case kExportHtml5:
    case kMenuExportHtml5: OnExportMovie(kExportHtml5); break;
    case kExportResources:
    case kMenuExportResources: OnExportResources(); break;
    case kEdit: OnEditReplace(); break;
    case kReset:
        if (CEditPage* page = GetActivePage()) page->OnReset();
        break;
    default: event.Skip(); return;
    }
}

void CResourceBar::OnExportMovie(int command)
{
    if (!SettlePendingEdits()) return;
    if (tree_->GetCount() == 0 || !IsMovieOpen()) {
        MessageBoxFormatId(wxOK | wxICON_EXCLAMATION, kSelectMovieFirst, {});
    } else {
        RunExportDialog(command);
    }
    SetFocus();
}

// No movie (62105), a movie not parsed (62114) or nothing checked (62106)
// is told before anything else.
void CResourceBar::OnExportResources()
{
    if (!SettlePendingEdits()) return;
    if (const unsigned refusal = kvx::ResourceExportRefusal(*tree_))
        MessageBoxFormatId(wxOK | wxICON_EXCLAMATION, refusal, {});
    else RunExportDialog(kExportResources);
    SetFocus();
}

void CResourceBar::RunExportDialog(int command)
{
    if (exportHandler_) exportHandler_(command);
    else MessageBoxFormat(wxOK | wxICON_INFORMATION, u"Exporting is not available in this version.", {});
}

} // namespace kvx
