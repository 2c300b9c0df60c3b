/*
 * Lays out the script options as controls and keeps a read-only code sample in step with them. The
 * constructor creates the controls, fills them through Load and then binds the change handlers,
 * each of which ends in UpdateSample. UpdateSample reads the controls, not the stored options, so
 * the sample shows choices not yet accepted. The page writes to the options nowhere but in Store,
 * which the sheet calls on OK.
 */
#include "app/shell/option_action_page.h"

#include "browser/pane/scintilla_wnd.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/fontenum.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

namespace kvx {

namespace {

// Text, because the combo box and the fontSize option both hold text; NumberOf makes a number of
// it for the sample.
const char* const kFontSizes[] = {"8", "9", "10", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48", "72"};

// Text that is not wholly a number, and zero or less, give 9: "12" gives 12, but "", "0" and
// "12pt" give 9.
long NumberOf(const wxString& text)
{
    long number = 0;
    return text.ToLong(&number) && number > 0 ? number : 9;
}

} // namespace

// The page's id names its help page (F1).
constexpr int kActionPageId = 4131;

CDlgOptionAction::CDlgOptionAction(wxWindow* parent) : wxPanel(parent, kActionPageId)
{
    SetName("Action");
    auto* page = new wxBoxSizer(wxVERTICAL);
    auto* top = new wxBoxSizer(wxHORIZONTAL);

    auto* braces = new wxStaticBoxSizer(wxVERTICAL, this, "Braces");
    nextLine_ = new wxRadioButton(braces->GetStaticBox(), kBracesNextLine, "&Next line", wxDefaultPosition,
                                  wxDefaultSize, wxRB_GROUP);
    endOfLine_ = new wxRadioButton(braces->GetStaticBox(), kBracesEndOfLine, "&End of line");
    braces->Add(nextLine_, 0, wxALL, 4);
    braces->Add(endOfLine_, 0, wxALL, 4);
    auto* indent = new wxBoxSizer(wxHORIZONTAL);
    indent->Add(new wxStaticText(braces->GetStaticBox(), wxID_ANY, "&Indent size:"), 0,
                wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    indent_ = new wxSpinCtrl(braces->GetStaticBox(), kIndentSize, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                             wxSP_ARROW_KEYS, kvx::kMinIndentSize, kvx::kMaxIndentSize, 4);
    indent->Add(indent_, 0, wxALIGN_CENTER_VERTICAL);
    braces->Add(indent, 0, wxALL, 4);
    top->Add(braces, 0, wxEXPAND | wxRIGHT, 8);

    auto* view = new wxStaticBoxSizer(wxVERTICAL, this, "View");
    wxWindow* box = view->GetStaticBox();
    const auto check = [box, view](int id, const char* text) {
        auto* control = new wxCheckBox(box, id, text);
        view->Add(control, 0, wxALL, 4);
        return control;
    };
    insertComment_ = check(kInsertComment, "Generate &comments");
    syntaxColoring_ = check(kSyntaxColoring, "Enable &syntax coloring");
    selectionMargin_ = check(kSelectionMargin, "Show selection &margin");
    lineNumbers_ = check(kLineNumbers, "Show line &number");
    top->Add(view, 1, wxEXPAND);
    page->Add(top, 0, wxEXPAND | wxALL, 8);

    auto* font = new wxBoxSizer(wxHORIZONTAL);
    font->Add(new wxStaticText(this, wxID_ANY, "&Font:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    wxArrayString faces = wxFontEnumerator::GetFacenames();
    faces.Sort();
    fontName_ = new wxComboBox(this, kFontName, wxEmptyString, wxDefaultPosition, wxSize(FromDIP(220), -1), faces,
                               wxCB_READONLY);
    font->Add(fontName_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 12);
    font->Add(new wxStaticText(this, wxID_ANY, "Si&ze:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    wxArrayString sizes;
    for (const char* size : kFontSizes) sizes.Add(size);
    fontSize_ = new wxComboBox(this, kFontSize, wxEmptyString, wxDefaultPosition, wxDefaultSize, sizes, wxCB_READONLY);
    font->Add(fontSize_, 0, wxALIGN_CENTER_VERTICAL);
    page->Add(font, 0, wxLEFT | wxRIGHT | wxBOTTOM, 8);

    sample_ = new CScintillaWnd;
    sample_->Create(this);
    sample_->SetWindowStyleFlag(wxBORDER_SUNKEN);
    sample_->SetReadOnly(true);
    sample_->SetMinSize(wxSize(FromDIP(460), FromDIP(170)));
    page->Add(sample_, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    SetSizer(page);

    // Loaded before the handlers are bound, so that filling the controls one by one cannot redraw
    // the sample from a half-filled page; the UpdateSample at the end draws it once.
    Load(kvx::GetOptionValues().action);
    for (int id : {kBracesNextLine, kBracesEndOfLine})
        Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { UpdateSample(); }, id);
    for (int id : {kInsertComment, kSyntaxColoring, kLineNumbers})
        Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { UpdateSample(); }, id);
    // Without the margin the line-number box is greyed but not cleared: its tick is still stored
    // and counts again when the margin returns.
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        lineNumbers_->Enable(selectionMargin_->GetValue());
        UpdateSample();
    }, kSelectionMargin);
    Bind(wxEVT_SPINCTRL, [this](wxSpinEvent&) { UpdateSample(); }, kIndentSize);
    // Digits typed into the spin control arrive as text events, so this binding lets the sample
    // follow typing too.
    Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UpdateSample(); }, kIndentSize);
    Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { UpdateSample(); }, kFontName);
    Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { UpdateSample(); }, kFontSize);
    UpdateSample();
}

// Any value other than 0 counts as set, and Store writes it back as 1: braces of 2 selects "End of
// line" and is stored as 1.
void CDlgOptionAction::Load(const kvx::ActionOptions& options)
{
    (options.braces != 0 ? endOfLine_ : nextLine_)->SetValue(true);
    indent_->SetValue(options.indentSize);
    insertComment_->SetValue(options.insertComment != 0);
    syntaxColoring_->SetValue(options.syntaxColoring != 0);
    selectionMargin_->SetValue(options.selectionMargin != 0);
    lineNumbers_->SetValue(options.lineNumbers != 0);
    lineNumbers_->Enable(options.selectionMargin != 0);
    // A face or size the lists lack (a font not installed here) is offered
    // all the same, so that the option stays until another is chosen.
    for (wxComboBox* box : {fontName_, fontSize_}) {
        const wxString value = wxString::FromUTF8(box == fontName_ ? options.fontName : options.fontSize);
        // With no value the box stays without a selection, and Store then leaves the option alone.
        if (value.empty()) continue;
        // The search is case-sensitive. A missing value goes to the top of the list: size "11"
        // stands before "8".
        if (box->FindString(value, true) == wxNOT_FOUND) box->Insert(value, 0);
        box->SetStringSelection(value);
    }
}

void CDlgOptionAction::Store(kvx::ActionOptions& options) const
{
    options.braces = endOfLine_->GetValue() ? 1 : 0;
    options.indentSize = indent_->GetValue();
    options.insertComment = insertComment_->GetValue() ? 1 : 0;
    options.syntaxColoring = syntaxColoring_->GetValue() ? 1 : 0;
    options.selectionMargin = selectionMargin_->GetValue() ? 1 : 0;
    options.lineNumbers = lineNumbers_->GetValue() ? 1 : 0;
    // An empty box means that nothing was chosen, so the stored face or size must not be
    // overwritten with an empty string.
    if (!fontName_->GetValue().empty()) options.fontName = fontName_->GetValue().utf8_string();
    if (!fontSize_->GetValue().empty()) options.fontSize = fontSize_->GetValue().utf8_string();
}

// Builds the script with a tab for each indent, then replaces the tabs with spaces, so the indent
// shown does not depend on the code view's tab width. At indent size 4, "\tgotoAndPlay(2);" starts
// with four spaces.
std::string CDlgOptionAction::SampleText() const
{
    const bool comments = insertComment_->GetValue();
    std::string text;
    if (comments) text += "// Sample action script\r\n";
    // The brace style changes the line count: eight lines with braces on the next line, six with
    // them at the end. Neither text ends in a line break, so the closing comment lands beside the
    // last brace.
    text += nextLine_->GetValue() ? "if (i == 0)\r\n{\r\n\tgotoAndPlay(2);\r\n}\r\nelse\r\n{\r\n\tgotoAndStop(2);\r\n}"
                                  : "if (i == 0){\r\n\tgotoAndPlay(2);\r\n}\r\nelse{\r\n\tgotoAndStop(2);\r\n}";
    if (comments) text += " // end if\r\n";
    // The cast needs an indent that is not negative; the spin control's lower limit has to
    // guarantee that.
    const std::string spaces(size_t(indent_->GetValue()), ' ');
    std::string indented;
    for (char c : text) {
        if (c == '\t') indented += spaces;
        else indented += c;
    }
    return indented;
}

void CDlgOptionAction::UpdateSample()
{
    sample_->EnableHighlighting(syntaxColoring_->GetValue(), selectionMargin_->GetValue(),
                                lineNumbers_->GetValue());
    sample_->SetFontName(fontName_->GetValue());
    sample_->SetFontSize(int(NumberOf(fontSize_->GetValue())));
    sample_->SetText(SampleText());
    sample_->Refresh();
}

} // namespace kvx
