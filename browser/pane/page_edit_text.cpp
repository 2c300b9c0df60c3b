/*
 * Edits the selected text and turns each pause in the user's changes into a pending edit. Every
 * change to a control restarts one timer; when it runs out, ApplyEdit reads all controls into a
 * form, tries the edit on the record and, if that works, queues it and shows its preview.
 * LoadRecord goes the other way and fills the controls from the queued edit or, without one, from
 * the record. The timer carries no record and ApplyEdit takes whatever text is selected at that
 * moment, so loading and resetting stop it.
 */
#include "browser/pane/page_edit_text.h"

#include "appcore/lang_manager.h"
#include "appui/message_box.h"
#include "appui/window_translation.h"
#include "appui/wx_text.h"
#include "browser/core/character_edit.h"
#include "browser/core/current_movie.h"
#include "browser/pane/resource_bar.h"
#include "model/text/system_font_match.h"
#include "swf/parse/swf_parse.h"
#include "swf/parse/swf_tag.h"
#include "swf/records/tag_code.h"
#include "util/file_io.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/clrpicker.h>
#include <wx/dc.h>
#include <wx/settings.h>
#include <wx/odcombo.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/utils.h>

namespace kvx {

namespace {

constexpr unsigned kReplaceFailed = 53;

// The font list draws each name in its own face.
class FontNameCombo : public wxOwnerDrawnComboBox {
public:
    void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override
    {
        // The combo asks for drawing with no item when nothing is selected, and GetString must not
        // be called with that index.
        if (item == wxNOT_FOUND) return;
        const wxString name = GetString(unsigned(item));
        // The flag marks the closed control rather than a row of the open list; there the name
        // keeps the ordinary font and so stays legible for symbol faces.
        if (!(flags & wxODCB_PAINTING_CONTROL)) {
            wxFont face(wxFontInfo(GetFont().GetPointSize()).FaceName(name));
            if (face.IsOk()) dc.SetFont(face);
        }
        // The character height is read after SetFont, so each name is centred by the height of its
        // own face.
        dc.DrawText(name, rect.x + 3, rect.y + (rect.height - dc.GetCharHeight()) / 2);
    }
};

// The tip is a LoadLangText id, while the caption is shown as it stands.
struct ToggleSpec {
    int id;
    const char* caption;
    unsigned tip;
};

constexpr ToggleSpec kOptionToggles[] = {
    {CPageEditText::kEditableId, "E", 62158},
    {CPageEditText::kBorderId, "B", 62159},
    {CPageEditText::kSelectableId, "S", 62160},
};
// Captions are not unique, as "B" is bold here and border above, so the code tells toggles apart
// by id only.
constexpr ToggleSpec kStyleToggles[] = {
    {CPageEditText::kBoldId, "B", 62152},  {CPageEditText::kItalicId, "I", 62153},
    {CPageEditText::kLeftId, "L", 62154},  {CPageEditText::kCentreId, "C", 62155},
    {CPageEditText::kRightId, "R", 62156},
};

// The box shows line breaks as the toolkit does; movies keep CR LF.
wxString ToBoxText(const std::string& utf8)
{
    wxString text = wxString::FromUTF8(utf8);
    // Pairs must go first. Replacing lone CRs first would turn "a\r\nb" into "a\n\nb" and add an
    // empty line.
    text.Replace("\r\n", "\n");
    text.Replace("\r", "\n");
    return text;
}

bool IsHtmlEditText(const CSWFTag& record)
{
    return record.tagCode == TagCode::DefineEditText && record.GetPropertyText("Is HTML") == "yes";
}

// Gives null unless the selected item is a record of the Text category, so a timer that runs out
// after the selection has moved to another kind of item queues nothing.
CSWFTag* SelectedText(const kvx::CResourceTree& tree)
{
    const kvx::TreeItemId item = tree.GetSelection();
    CSWFTag* const* record = item == kvx::kNoItem ? nullptr : std::get_if<CSWFTag*>(&tree.GetItemData(item));
    return record && (*record)->GetCategory() == ResourceCategory::Text ? *record : nullptr;
}

uint32_t ToArgb(const wxColour& colour)
{
    // Alpha is always set to opaque, whatever the colour's own alpha is: red 255, green 128 and
    // blue 0 give 0xFFFF8000.
    return 0xFF000000u | uint32_t(colour.Red()) << 16 | uint32_t(colour.Green()) << 8 | colour.Blue();
}

} // namespace

CPageEditText::CPageEditText(CResourceBar& bar) : bar_(bar) {}

bool CPageEditText::Create(wxWindow* parent)
{
    if (!wxPanel::Create(parent, kPageId)) return false;
    SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    const int gap = ConvertDialogToPixels(wxSize(2, 2)).x;

    label_ = new wxStaticText(this, kLabelId, "Edit");
    wxArrayString modes;
    // The position in this list is the value that form.lineMode carries, so the order of
    // kLineModes must match what the form code expects.
    for (const char* mode : kvx::kLineModes) modes.Add(mode);
    lineMode_ = new wxChoice(this, kLineModeId, wxDefaultPosition, wxDefaultSize, modes);
    lineMode_->SetSelection(0);
    optionRow_ = new wxBoxSizer(wxHORIZONTAL);
    optionRow_->Add(lineMode_, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    for (const ToggleSpec& spec : kOptionToggles) {
        // As small as the toolkit's button frame allows (the template's 14 x 14 units are less).
        auto* toggle = new wxToggleButton(this, spec.id, spec.caption, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
        toggle->SetToolTip(LoadLangText(spec.tip));
        optionRow_->Add(toggle, 0, wxALIGN_CENTER_VERTICAL);
    }

    auto* combo = new FontNameCombo;
    // The list is sorted, so an appended face can land anywhere in it. SelectFont and FillControls
    // therefore use the index that Append returns.
    combo->Create(this, kFontId, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                  wxCB_READONLY | wxCB_SORT);
    for (const std::string& family : ListOutlineFontFamilies()) combo->Append(wxString::FromUTF8(family));
    font_ = combo;
    font_->SetToolTip(LoadLangText(kFontTip));
    size_ = new wxChoice(this, kSizeId);
    ShowSize(kvx::kDefaultTextSize);
    size_->SetToolTip(LoadLangText(62151));
    fontRow_ = new wxBoxSizer(wxHORIZONTAL);
    fontRow_->Add(font_, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    fontRow_->Add(size_, 0, wxALIGN_CENTER_VERTICAL);

    color_ = new wxColourPickerCtrl(this, kColorId, *wxBLACK, wxDefaultPosition, wxDefaultSize);
    color_->SetToolTip(LoadLangText(62157));
    styleRow_ = new wxBoxSizer(wxHORIZONTAL);
    styleRow_->Add(color_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    for (const ToggleSpec& spec : kStyleToggles) {
        // As small as the toolkit's button frame allows (the template's 14 x 14 units are less).
        auto* toggle = new wxToggleButton(this, spec.id, spec.caption, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
        toggle->SetToolTip(LoadLangText(spec.tip));
        // The border width is passed for every toggle but counts only where the wxLEFT flag is
        // set. That puts one wide space before the first alignment toggle and none between the
        // others.
        styleRow_->Add(toggle, 0, wxALIGN_CENTER_VERTICAL | (spec.id == kLeftId ? wxLEFT : 0), 3 * gap);
    }
    Toggle(kLeftId)->SetValue(true);

    textBox_ = new wxTextCtrl(this, kTextId, wxEmptyString, wxDefaultPosition, ConvertDialogToPixels(wxSize(162, 64)),
                              wxTE_MULTILINE);
    resetButton_ = new wxButton(this, kResetId, "Reset");

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(label_, 0, wxLEFT | wxTOP, gap);
    for (wxSizer* row : {optionRow_, fontRow_, styleRow_}) column->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, gap);
    column->Add(textBox_, 1, wxEXPAND | wxALL, gap);
    column->Add(resetButton_, 0, wxALIGN_RIGHT | wxRIGHT | wxBOTTOM, gap);
    SetSizer(column);
    SetSize(wxSize(ConvertDialogToPixels(wxSize(171, 0)).x, column->GetMinSize().y));

    timer_.SetOwner(this);
    // Bound to the id of this timer, so events of other timers do not apply an edit.
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { ApplyEdit(); }, timer_.GetId());
    textBox_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { RestartTimer(); });
    for (wxWindow* list : {static_cast<wxWindow*>(lineMode_), static_cast<wxWindow*>(size_)})
        list->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { RestartTimer(); });
    // A face chosen by the user replaces a missing font, so the name kept for it is dropped and
    // the usual tip returns. The listed entry itself stays until the next FillControls.
    font_->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
        missingFont_.clear();
        font_->SetToolTip(LoadLangText(kFontTip));
        RestartTimer();
    });
    color_->Bind(wxEVT_COLOURPICKER_CHANGED, [this](wxColourPickerEvent&) { RestartTimer(); });
    for (int id : {kEditableId, kSelectableId, kBorderId, kBoldId, kItalicId})
        Bind(wxEVT_TOGGLEBUTTON, [this, id](wxCommandEvent&) { OnToggle(id); }, id);
    for (int id : {kLeftId, kCentreId, kRightId})
        Bind(wxEVT_TOGGLEBUTTON, [this, id](wxCommandEvent&) { OnAlignment(id); }, id);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnReset(); }, kResetId);
    // SetSelection raises no event, so choosing the starting face does not start the timer.
    SelectFont("Arial");
    font_->SetToolTip(LoadLangText(kFontTip));
    return true;
}

// The cast is unchecked and callers use the result directly, so the id must belong to a toggle
// that Create has made.
wxToggleButton* CPageEditText::Toggle(int id) const { return static_cast<wxToggleButton*>(FindWindow(id)); }

// The sizer's minimum leaves out hidden rows, so one block height is added back for each. A static
// text hides one row and an HTML edit text hides two, which keeps the result about the same for
// all texts.
int CPageEditText::GetLayoutHeight() const
{
    // Every row shown: what the pane reserves for an edit text.
    const int hidden = (optionRow_->IsShown(size_t(0)) ? 0 : 1) + (fontRow_->IsShown(size_t(0)) ? 0 : 1) +
                       (styleRow_->IsShown(size_t(0)) ? 0 : 1);
    return GetSizer()->GetMinSize().y + hidden * GetEditTextBlockHeight();
}

int CPageEditText::GetEditTextBlockHeight() const
{
    // The height of a button plus the gap that the column sizer puts above a row.
    return Toggle(kBoldId)->GetBestSize().y + ConvertDialogToPixels(wxSize(2, 2)).y;
}

// Starting a running timer begins the wait again, so a burst of typing ends in one edit,
// kApplyDelayMs after the last change.
void CPageEditText::RestartTimer() { timer_.StartOnce(kApplyDelayMs); }

void CPageEditText::OnToggle(int id)
{
    // An input text can always be selected; one that cannot be selected takes no input.
    if (id == kEditableId && Toggle(kEditableId)->GetValue()) Toggle(kSelectableId)->SetValue(true);
    if (id == kSelectableId && !Toggle(kSelectableId)->GetValue()) Toggle(kEditableId)->SetValue(false);
    RestartTimer();
}

void CPageEditText::OnAlignment(int id)
{
    // Makes the three toggles act as a radio group. Clicking the pressed one releases it first,
    // and this loop presses it again, so one alignment stays chosen.
    for (int each : {kLeftId, kCentreId, kRightId}) Toggle(each)->SetValue(each == id);
    RestartTimer();
}

void CPageEditText::SelectFont(const std::string& name)
{
    const wxString face = wxString::FromUTF8(name);
    // The search ignores case.
    int index = font_->FindString(face, false);
    if (index == wxNOT_FOUND) {
        // A face the system offers under a stand-in (Arial as Liberation
        // Sans) is kept under its own name.
        const std::optional<SystemFontFile> match = MatchSystemFont(name, false, false);
        if (match && match->installed) index = font_->Append(face);
    }
    // With no match the index is wxNOT_FOUND, which clears the selection. FillControls checks for
    // that to recognise a missing font.
    font_->SetSelection(index);
}

// Rebuilds the list around the given size. If no entry equals it, nothing is selected and ReadForm
// falls back to kDefaultTextSize.
void CPageEditText::ShowSize(int size)
{
    size_->Clear();
    for (const int entry : kvx::SizeEntries(size)) {
        size_->Append(wxString::Format("%d", entry));
        if (entry == size) size_->SetSelection(int(size_->GetCount()) - 1);
    }
}

// A static text shows font and style but neither options nor alignment, a plain edit text shows
// everything, and an HTML edit text keeps only the options and the text box.
void CPageEditText::ShowControlsFor(const CSWFTag& record)
{
    const bool staticText = record.tagCode != TagCode::DefineEditText;
    const bool html = IsHtmlEditText(record);
    optionRow_->ShowItems(!staticText);
    fontRow_->ShowItems(!html);
    styleRow_->ShowItems(!html);
    // Must follow the ShowItems call on the style row, which would make the alignment toggles
    // visible again for a static text.
    for (int id : {kLeftId, kCentreId, kRightId}) Toggle(id)->Show(!staticText && !html);
    Layout();
}

void CPageEditText::LoadRecord(CSWFTag& record, const wxString& text)
{
    ShowControlsFor(record);
    kvx::CResourceTree& tree = *bar_.GetResourceTree();
    const kvx::TreeItemId item = tree.GetSelection();
    bool restoreSelection = false;
    CReplaceText part;
    // A queued edit takes precedence over the record, so that coming back to an item shows the
    // user's changes and not the movie's old text.
    if (const kvx::EditSWFAndValue* edit = tree.pendingEdits.Lookup(item); edit && !edit->tempMovie.empty()) {
        CMySWFParse preview;
        if (preview.ParseFile(edit->tempMovie, false)) {
            // The label is what links the record to its copy in the preview movie. The saved
            // selection is restored only when such a copy is found.
            const std::string label = record.FormatLabel(false, false);
            for (const CSWFTag* copy : preview.GetRoot()->Children())
                if (copy->FormatLabel(false, false) == label) {
                    restoreSelection = true;
                    break;
                }
        } else {
            // A preview that cannot be parsed is deleted, but the queued text is still used to
            // fill the controls.
            DeleteFileAnsi(edit->tempMovie);
        }
        part = edit->text;
    } else {
        kvx::ReadTextProperties(part, record);
    }
    // Text passed by the caller wins over the text in part; the other controls are filled from
    // part either way. ChangeValue, unlike SetValue, sends no text event.
    textBox_->ChangeValue(text.empty() ? ToBoxText(part.text) : ToBoxText(text.utf8_string()));
    FillControls(part);
    // These positions were saved by the last ApplyEdit.
    if (restoreSelection) textBox_->SetSelection(selectionStart_, selectionEnd_);
    else textBox_->SetInsertionPointEnd();
    textBox_->ShowPosition(textBox_->GetInsertionPoint());
    // Loading is no change of the user's.
    timer_.Stop();
}

void CPageEditText::FillControls(const CReplaceText& part)
{
    // Starts from what the controls show now, so a field that FillForm does not set keeps its
    // present value.
    kvx::TextForm form = ReadForm();
    kvx::FillForm(form, part);
    lineMode_->SetSelection(form.lineMode);
    Toggle(kEditableId)->SetValue(form.editable);
    Toggle(kBorderId)->SetValue(form.border);
    Toggle(kSelectableId)->SetValue(form.selectable);
    missingFont_.clear();
    // Removes the entry added for the previous text, so missing fonts do not pile up in the list.
    // It needs its own name because choosing another face clears missingFont_ but leaves the entry
    // listed.
    if (const int listed = font_->FindString(listedMissingFont_, true); !listedMissingFont_.empty() && listed >= 0)
        font_->Delete(unsigned(listed));
    listedMissingFont_.clear();
    if (!part.fontName.empty()) {
        SelectFont(part.fontName);
        if (font_->GetSelection() == wxNOT_FOUND) {
            // An embedded font no system has: listed by its name while its text is edited.
            missingFont_ = part.fontName;
            listedMissingFont_ = wxString::FromUTF8(missingFont_);
            font_->SetSelection(font_->Append(listedMissingFont_));
        }
        font_->SetToolTip(LoadLangText(missingFont_.empty() ? kFontTip : kMissingFontTip));
    }
    // Made unsigned before shifting, because an opaque colour is negative as a signed number. The
    // alpha byte is dropped here, and ToArgb puts 0xFF back when the form is read.
    const uint32_t argb = uint32_t(form.color);
    color_->SetColour(wxColour((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF));
    ShowSize(form.size);
    Toggle(kBoldId)->SetValue(form.bold);
    Toggle(kItalicId)->SetValue(form.italic);
    Toggle(kLeftId)->SetValue(form.left);
    Toggle(kCentreId)->SetValue(form.centre);
    Toggle(kRightId)->SetValue(form.right);
}

kvx::TextForm CPageEditText::ReadForm() const
{
    kvx::TextForm form;
    form.text = textBox_->GetValue().utf8_string();
    // With nothing selected the name of the missing font is used, which may be empty.
    form.fontName = font_->GetSelection() == wxNOT_FOUND ? missingFont_ : font_->GetString(unsigned(font_->GetSelection())).utf8_string();
    long size = kvx::kDefaultTextSize;
    if (size_->GetSelection() != wxNOT_FOUND) size_->GetString(unsigned(size_->GetSelection())).ToLong(&size);
    form.size = int(size);
    form.color = int32_t(ToArgb(color_->GetColour()));
    form.bold = Toggle(kBoldId)->GetValue();
    form.italic = Toggle(kItalicId)->GetValue();
    form.editable = Toggle(kEditableId)->GetValue();
    form.selectable = Toggle(kSelectableId)->GetValue();
    form.border = Toggle(kBorderId)->GetValue();
    // No selection gives -1, which becomes the first mode.
    form.lineMode = std::max(lineMode_->GetSelection(), 0);
    form.left = Toggle(kLeftId)->GetValue();
    form.centre = Toggle(kCentreId)->GetValue();
    form.right = Toggle(kRightId)->GetValue();
    return form;
}

void CPageEditText::ApplyEdit()
{
    // Stops the timer first, so a direct call does not leave a second run waiting.
    timer_.Stop();
    // A message box of the running apply lets the timer through: the change
    // is applied once this apply is done.
    if (applying_) {
        // However many runs are turned away meanwhile, the flag leads to a single further one,
        // which reads the controls as they are then.
        applyAgain_ = true;
        return;
    }
    applying_ = true;
    wxBusyCursor wait;
    // Saved before the edit is queued and previewed, so that a LoadRecord that follows can put the
    // selection back.
    textBox_->GetSelection(&selectionStart_, &selectionEnd_);
    kvx::CResourceTree* tree = bar_.GetResourceTree();
    CSWFTag* record = tree ? SelectedText(*tree) : nullptr;
    if (record) {
        const kvx::TreeItemId item = tree->GetSelection();
        CReplaceRecord edit;
        edit.kind = ReplaceKindText;
        kvx::BuildReplaceText(edit.text, ReadForm(), *record);
        kvx::CharacterEdit result = kvx::ApplyCharacterEdit(*GetSwfParser(), *record, std::move(edit));
        // A record that could not be parsed matches neither branch: nothing is shown or queued,
        // and the reset button keeps its state.
        if (result.status == kvx::CharacterEdit::Status::Failed) {
            MessageBoxFormatId(wxOK | wxICON_INFORMATION, kReplaceFailed, {result.previewPath});
        } else if (result.status == kvx::CharacterEdit::Status::Applied) {
            // Copied because the next statement moves the record away while also needing its text
            // for the queued value.
            const CReplaceText part = result.record.text;
            tree->pendingEdits.QueueSuperseding(
                *tree, item, std::move(result.record),
                kvx::EditSWFAndValue{result.previewPath, kvx::FromWx(textBox_->GetValue()), part});
            tree->ShowPendingPreview(item);
            EnableReset(true);
        }
    }
    // Cleared before the timer is restarted, or the repeated run would be turned away as well. The
    // repeat goes through the timer, so further typing can still delay it.
    applying_ = false;
    if (applyAgain_) {
        applyAgain_ = false;
        RestartTimer();
    }
}

void CPageEditText::EnableReset(bool enable) { resetButton_->Enable(enable); }

void CPageEditText::OnReset()
{
    kvx::CResourceTree* tree = bar_.GetResourceTree();
    CSWFTag* record = tree ? SelectedText(*tree) : nullptr;
    if (!record) return;
    // A change still waiting would otherwise be applied after the reset and queue a new edit at
    // once.
    timer_.Stop();
    const kvx::TreeItemId item = tree->GetSelection();
    tree->pendingEdits.Reset(*tree, item, record);
    tree->RefreshThumbnails();
    tree->ReselectItem(item);
    bar_.OnEditReplace();
}

// Drops a change that is still waiting; the controls keep what they show.
void CPageEditText::ResetAll() { timer_.Stop(); }

} // namespace kvx
