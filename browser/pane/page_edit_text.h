// The page under the resource tree on which the user edits one text
// character: its text and formatting. Each change, 200 ms after the last
// one, is tried on the character alone and queued as a pending text
// replacement with its preview.
#pragma once

#include "browser/core/text_edit_form.h"
#include "browser/pane/edit_page.h"

#include <array>
#include <wx/timer.h>

namespace kvx {

class CResourceBar;

} // namespace kvx
class wxButton;
class wxChoice;
class wxColourPickerCtrl;
class wxOwnerDrawnComboBox;
class wxStaticText;
class wxTextCtrl;
class wxToggleButton;

namespace kvx {

class CPageEditText : public CEditPage {
public:
    static constexpr int kPageId = 360;
    static constexpr int kLabelId = 1107;
    static constexpr int kLineModeId = 1009;
    static constexpr int kEditableId = 1114;
    static constexpr int kBorderId = 1116;
    static constexpr int kSelectableId = 1119;
    static constexpr int kFontId = 1008;
    static constexpr int kSizeId = 1104;
    static constexpr int kColorId = 1102;
    static constexpr int kBoldId = 1111;
    static constexpr int kItalicId = 1112;
    static constexpr int kLeftId = 1113;
    static constexpr int kCentreId = 1117;
    static constexpr int kRightId = 1118;
    static constexpr int kTextId = 1115;
    static constexpr int kResetId = 1110;
    static constexpr int kApplyDelayMs = 200;
    static constexpr unsigned kFontTip = 62010;
    static constexpr unsigned kMissingFontTip = 62162;

    explicit CPageEditText(CResourceBar& bar);
    bool Create(wxWindow* parent);

    int GetLayoutHeight() const override;
    int GetEditTextBlockHeight() const override;
    void LoadRecord(CSWFTag& record, const wxString& text) override;
    void EnableReset(bool enable) override;
    void OnReset() override;
    void ResetAll() override;

    // The deferred apply; runs once at a time.
    void ApplyEdit();
    bool IsApplyPending() const { return timer_.IsRunning(); }
    bool IsApplying() const { return applying_; }

    // What the controls hold, and setting them.
    kvx::TextForm ReadForm() const;
    void FillControls(const CReplaceText& part);

    wxWindow* Control(int id) const { return FindWindow(id); }
    wxTextCtrl* GetTextBox() const { return textBox_; }

private:
    void RestartTimer();
    void OnToggle(int id);
    void OnAlignment(int id);
    void ShowControlsFor(const CSWFTag& record);
    // Fills the size list for a text of that size and selects it.
    void ShowSize(int size);
    wxToggleButton* Toggle(int id) const;
    void SelectFont(const std::string& name);

    CResourceBar& bar_;
    wxTimer timer_;
    bool applying_ = false;
    bool applyAgain_ = false;
    // The character's own font when the system has no such font: an apply
    // keeps it, and the replacement draws with its stand-in.
    std::string missingFont_;
    // That font's entry in the font list, gone when the next text loads.
    wxString listedMissingFont_;
    long selectionStart_ = 0;
    long selectionEnd_ = 0;
    wxStaticText* label_ = nullptr;
    wxChoice* lineMode_ = nullptr;
    wxOwnerDrawnComboBox* font_ = nullptr;
    wxChoice* size_ = nullptr;
    wxColourPickerCtrl* color_ = nullptr;
    wxTextCtrl* textBox_ = nullptr;
    wxButton* resetButton_ = nullptr;
    wxSizer* optionRow_ = nullptr;
    wxSizer* fontRow_ = nullptr;
    wxSizer* styleRow_ = nullptr;
};

} // namespace kvx
