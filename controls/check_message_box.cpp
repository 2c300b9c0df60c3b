/*
 * Builds a modal message box from style bits and reports both the chosen button and the check box.
 * The constructor makes the controls with placeholder texts, InitControls fills them in, and
 * LayoutDialog, which needs the real texts, sizes the box around them. Show runs the box and
 * copies the state back; only a button press updates checkState_, so Escape and closing return the
 * caller's value.
 */
#include "controls/check_message_box.h"

#include "appui/message_box.h"
#include "appui/window_translation.h"

#include <algorithm>
#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/display.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

namespace kvx {

namespace {

// The box's template, in dialog units.
const wxRect kIconRect(7, 7, 21, 20);
// Only the corner of this rectangle is used; the size comes from the measured text.
const wxRect kTextRect(52, 9, 206, 8);
// Only the left edge and the width are used; the top follows the text.
const wxRect kCheckRect(52, 38, 206, 8);
const wxSize kButtonSize(50, 14);

// Room under the text for the check box, and around the buttons, in pixels.
constexpr int kCheckGap = 24;
constexpr int kButtonGap = 12;
constexpr int kButtonBottom = 12;
constexpr int kMinTextEdge = 300;
constexpr int kMaxTextEdge = 640;

wxBitmap IconBitmap(kvx::BoxIcon icon)
{
    switch (icon) {
    case kvx::BoxIcon::Hand: return wxArtProvider::GetBitmap(wxART_ERROR, wxART_MESSAGE_BOX);
    case kvx::BoxIcon::Question: return wxArtProvider::GetBitmap(wxART_QUESTION, wxART_MESSAGE_BOX);
    case kvx::BoxIcon::Exclamation: return wxArtProvider::GetBitmap(wxART_WARNING, wxART_MESSAGE_BOX);
    case kvx::BoxIcon::Asterisk: return wxArtProvider::GetBitmap(wxART_INFORMATION, wxART_MESSAGE_BOX);
    case kvx::BoxIcon::None: break;
    }
    return wxBitmap();
}

wxRect ToPixels(const wxWindow* window, const wxRect& dialogUnits)
{
    return wxRect(window->ConvertDialogToPixels(dialogUnits.GetPosition()),
                  window->ConvertDialogToPixels(dialogUnits.GetSize()));
}

} // namespace

CCheckMessageBox::CCheckMessageBox(const wxString& caption, const wxString& text, const wxString& checkText,
                                   int checkState, unsigned style)
    : KxDialog(nullptr, "Caption"), caption_(caption), text_(text), checkText_(checkText), checkState_(checkState),
      style_(style), buttons_(kvx::BoxButtonsOf(style))
{
    icon_ = new wxStaticBitmap(this, wxID_ANY, wxNullBitmap, wxDefaultPosition, wxDefaultSize);
    message_ = new wxStaticText(this, wxID_ANY, "Text");
    check_ = new wxCheckBox(this, wxID_ANY, "Check");
    // Each button's window id is the answer OnButton passes to EndModal, and the controls keep the
    // order of buttons_, which the default button's index relies on.
    for (size_t i = 0; i < buttons_.size(); ++i) {
        auto* button = new wxButton(this, buttons_[i].windowId, LoadLangText(buttons_[i].captionId));
        button->Bind(wxEVT_BUTTON, &CCheckMessageBox::OnButton, this);
        buttonControls_.push_back(button);
    }
    Bind(wxEVT_CHAR_HOOK, &CCheckMessageBox::OnCharHook, this);
    Bind(wxEVT_CLOSE_WINDOW, &CCheckMessageBox::OnClose, this);
    // Turns off the dialog's own Escape handling, so that OnCharHook alone picks the answer.
    SetEscapeId(wxID_NONE);
}

int CCheckMessageBox::Show(const wxString& text, const wxString& checkText, int& checkState, unsigned style,
                           const wxString& caption, wxWindow*)
{
    CCheckMessageBox box(caption, text, checkText, checkState, style);
    const int answer = box.ShowModal();
    // EndModal only leaves the modal loop, so the box can still be read here. A caller's 2
    // survives Escape, while a button gives 0 or 1.
    checkState = box.CheckState();
    return answer;
}

int CCheckMessageBox::ShowFromResources(unsigned textId, unsigned checkTextId, int& checkState, unsigned style,
                                        unsigned captionId)
{
    return Show(LoadLangText(textId), LoadLangText(checkTextId), checkState, style,
                captionId ? LoadLangText(captionId) : wxString(), nullptr);
}

void CCheckMessageBox::InitControls()
{
    SetTitle(caption_.empty() ? kvx::AppName() : caption_);
    // SetLabelText shows an ampersand in the message as it is, while SetLabel on the check box
    // takes one as a shortcut mark.
    message_->SetLabelText(text_);
    check_->SetLabel(checkText_);
    check_->SetValue(checkState_ != 0);
    icon_->SetBitmap(IconBitmap(kvx::BoxIconOf(style_)));

    wxButton* byDefault = buttonControls_[kvx::DefaultBoxButtonOf(style_, buttonControls_.size())];
    byDefault->SetDefault();
    byDefault->SetFocus();
    wxBell();
}

void CCheckMessageBox::LayoutDialog()
{
    // PlaceButtons reads the client size that LayoutText sets, so the order matters.
    LayoutText();
    PlaceButtons();
}

// The text is as wide as a third of the screen, within limits, and the box
// grows to hold it.
void CCheckMessageBox::LayoutText()
{
    const wxRect icon = ToPixels(this, kIconRect);
    const wxRect textRect = ToPixels(this, kTextRect);
    const int iL = icon.GetLeft(), iT = icon.GetTop(), iR = icon.GetRight() + 1;
    const int tL = textRect.GetLeft(), tT = textRect.GetTop();
    icon_->SetSize(icon);

    const int screenWidth = wxDisplay(0u).GetGeometry().GetWidth();
    // Kept before Wrap puts line breaks into the label, because a second wrap must start from the
    // unbroken text.
    const wxString text = message_->GetLabel();
    message_->Wrap(std::max(1, screenWidth / 3));
    wxSize measured = message_->GetBestSize();
    int tR = tL + measured.x;
    // tL cancels out, so the tests compare the text width + iR + 3 * iL. With iL 10 and iR 42, a
    // text of 700 gives 772, over 640; its width becomes 42 + 640 - 50 = 632, less than measured,
    // and it is wrapped again.
    const int outside = 3 * iL + iR - tL;
    if (tR + outside < kMinTextEdge) tR = tL + iR + kMinTextEdge - 5 * iL;
    if (tR + outside > kMaxTextEdge) tR = tL + iR + kMaxTextEdge - 5 * iL;
    if (tR - tL < measured.x) {
        // Narrowed by the limit: wrap again so no line is cut off.
        message_->SetLabel(text);
        message_->Wrap(std::max(1, tR - tL));
        measured = message_->GetBestSize();
    }
    const int tB = tT + measured.y;
    message_->SetSize(tL, tT, tR - tL, tB - tT);

    const wxRect checkRect = ToPixels(this, kCheckRect);
    check_->SetSize(checkRect.GetLeft(), tB + kCheckGap, std::max(checkRect.GetWidth(), tR - tL),
                    check_->GetBestSize().y);

    SetClientSize((tR - tL) + iR + 5 * iL, (tB - tT) + 2 * iT + 90);
}

void CCheckMessageBox::PlaceButtons()
{
    const wxSize size = ConvertDialogToPixels(kButtonSize);
    const wxSize client = GetClientSize();
    const int top = client.y - kButtonBottom - size.y;
    const int centre = client.x / 2;
    std::vector<int> lefts;
    // In a client width of 300 with buttons of 80, one sits at 110, two at 64 and 156, three at
    // 18, 110 and 202. BoxButtonsOf gives one to three buttons, so lefts has a place for each.
    switch (buttonControls_.size()) {
    case 1: lefts = {centre - size.x / 2}; break;
    case 2: lefts = {centre - kButtonGap / 2 - size.x, centre + kButtonGap / 2}; break;
    default:
        lefts = {centre - size.x / 2 - kButtonGap - size.x, centre - size.x / 2, centre + size.x / 2 + kButtonGap};
        break;
    }
    for (size_t i = 0; i < buttonControls_.size(); ++i)
        buttonControls_[i]->SetSize(lefts[i], top, size.x, size.y);
}

void CCheckMessageBox::OnButton(wxCommandEvent& event)
{
    checkState_ = check_->GetValue() ? 1 : 0;
    EndModal(event.GetId());
}

// Escape and closing the window answer like a system message box, without
// taking the check box's state.
void CCheckMessageBox::OnCharHook(wxKeyEvent& event)
{
    if (event.GetKeyCode() != WXK_ESCAPE) {
        // The hook sees keys before the focused control does; without Skip, Tab and Enter would be
        // lost.
        event.Skip();
        return;
    }
    EndModal(kvx::CloseAnswerOf(buttons_));
}

void CCheckMessageBox::OnClose(wxCloseEvent&) { EndModal(kvx::CloseAnswerOf(buttons_)); }

} // namespace kvx
