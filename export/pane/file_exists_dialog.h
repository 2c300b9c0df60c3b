// The "File Already Exists" prompt: the file's name, size and date, and
// Overwrite, Skip or Cancel with "Apply to all files". Cancel ends the
// questions of the run whatever the check box shows. WxOverwritePrompt
// asks it for every writer of a run (util/overwrite_prompt.h).
#pragma once

#include "appui/kx_dialog.h"
#include "util/overwrite_prompt.h"

class wxCheckBox;
class wxStaticText;

namespace kvx {

class CDlgFileExists : public KxDialog {
public:
    static constexpr int kMessage = 1029;
    static constexpr int kSize = 1027;
    static constexpr int kDate = 1028;
    static constexpr int kApplyAll = 1022;
    static constexpr int kOverwrite = 1021;
    static constexpr int kSkip = 1030;
    static constexpr int kCancel = 1056;

    CDlgFileExists(wxWindow* parent, const std::string& path);

    // Ends the dialog with 1 Overwrite, 2 Cancel or 3 Skip.
    OverwriteAnswer Answer() const { return answer_; }

private:
    void InitControls() override;
    void OnButton(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void End(OverwriteChoice choice);

    std::string path_;
    OverwriteAnswer answer_{OverwriteChoice::Cancel, true};
    wxStaticText* message_ = nullptr;
    wxStaticText* size_ = nullptr;
    wxStaticText* date_ = nullptr;
    wxCheckBox* applyAll_ = nullptr;
};

// Shows CDlgFileExists on the user-interface thread; a writer on another
// thread waits for the answer.
class WxOverwritePrompt : public OverwritePrompt {
public:
    OverwriteAnswer Ask(const std::string& path) override;
};

} // namespace kvx
