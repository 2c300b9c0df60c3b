// The options sheet's ActionScript page: brace style, indent, comments,
// colouring and margins, the code view's font, with a sample that follows
// the controls as they change.
#pragma once

#include "appcore/option_values.h"

#include <wx/panel.h>

namespace kvx {

class CScintillaWnd;

} // namespace kvx
class wxCheckBox;
class wxComboBox;
class wxRadioButton;
class wxSpinCtrl;

namespace kvx {

class CDlgOptionAction : public wxPanel {
public:
    // Control ids, the page's own numbers.
    enum Id : int {
        kFontName = 1008,
        kBracesNextLine = 1038,
        kBracesEndOfLine = 1039,
        kInsertComment = 1042,
        kSyntaxColoring = 1043,
        kIndentSize = 1044,
        kSelectionMargin = 1045,
        kLineNumbers = 1047,
        kFontSize = 1104,
    };

    explicit CDlgOptionAction(wxWindow* parent);

    // The controls into the options (OK).
    void Store(kvx::ActionOptions& options) const;
    // The sample's text as the controls give it.
    std::string SampleText() const;
    CScintillaWnd* Sample() const { return sample_; }

private:
    void Load(const kvx::ActionOptions& options);
    void UpdateSample();

    wxRadioButton* nextLine_ = nullptr;
    wxRadioButton* endOfLine_ = nullptr;
    wxSpinCtrl* indent_ = nullptr;
    wxCheckBox* insertComment_ = nullptr;
    wxCheckBox* syntaxColoring_ = nullptr;
    wxCheckBox* selectionMargin_ = nullptr;
    wxCheckBox* lineNumbers_ = nullptr;
    wxComboBox* fontName_ = nullptr;
    wxComboBox* fontSize_ = nullptr;
    CScintillaWnd* sample_ = nullptr;
};

} // namespace kvx
