#include "controls/color_mixer_bar.h"

namespace kvx {

CColorMixerBar::~CColorMixerBar()
{
    // The drawing window may outlive the pane: it must not call into a
    // destroyed editor.
    if (editor_) editor_->SetDataView(nullptr);
}

bool CColorMixerBar::CreatePane(wxWindow* parent, const wxString& caption, const wxSize& defaultSize, long style,
                                int paneId)
{
    if (!CAppDockablePane::CreatePane(parent, caption, defaultSize, style, paneId)) return false;
    // Sized by the first size event.
    editor_ = factory_ ? factory_(this, kEditorId) : nullptr;
    if (!editor_) return false;
    editor_->SetSize(0, 0, 0, 0);
    editor_->SetTabStyle(kTabStyle3D, kTabsOnTop, LineFillStyleEditor::kDefaultWindowStyle);
    Bind(wxEVT_SIZE, &CColorMixerBar::OnSize, this);
    Bind(wxEVT_CHAR_HOOK, &CColorMixerBar::OnKeyDown, this);
    return true;
}

void CColorMixerBar::OnSize(wxSizeEvent& event)
{
    event.Skip();
    if (!editor_) return;
    editor_->SetSize(0, 0, GetClientSize().x, GetClientSize().y);
    editor_->Refresh();
}

// Keys typed anywhere in the pane reach the editor as well.
void CColorMixerBar::OnKeyDown(wxKeyEvent& event)
{
    if (editor_ && event.GetEventObject() != editor_) {
        wxKeyEvent copy(event);
        copy.SetEventType(wxEVT_KEY_DOWN);
        copy.SetEventObject(editor_);
        editor_->GetEventHandler()->ProcessEvent(copy);
    }
    event.Skip();
}

} // namespace kvx
