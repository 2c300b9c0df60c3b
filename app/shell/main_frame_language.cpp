// Choosing another language: the pending replacements are saved or dropped
// first, and the program starts again in the new language once the window
// has closed and every setting is saved (the restart request, which main()
// carries out).
#include "app/shell/main_frame.h"

#include "appcore/lang_manager.h"
#include "appcore/program_restart.h"
#include "appui/message_box.h"
#include "preview/pane/child_view.h"

namespace kvx {

namespace {

constexpr unsigned kRestartQuestion = 262;  // "To change the current language, the program should be restarted. ..."
constexpr unsigned kSaveBeforeRestart = 50006;       // "You have not saved your modifications. Save the changes now and proceed?"

} // namespace

void CMainFrame::OnLanguageCommand(int id)
{
    if (closing_) return;
    const int index = id - frame_command::IdOf(frame_command::kFirstLanguage);
    CLangManager& languages = GetLangManager();
    // The language in use: nothing to change, and nothing to ask.
    if (index < 0 || index >= int(languages.Catalogue().size()) || index == languages.GetCurrentIndex()) return;

    QueueShapeEdit();
    if (HasPendingReplacements()) {
        switch (MessageBoxFormatId(wxYES_NO | wxCANCEL | wxICON_QUESTION, kSaveBeforeRestart, {})) {
        case wxID_YES:
            // A save that fails keeps the edits, and so the program, as they are.
            if (!SaveOverOpenedFile(false)) return;
            break;
        case wxID_NO: OnDiscardModifications(); break;
        default: return;
        }
    }

    const int answer = MessageBoxFormatId(wxYES_NO | wxCANCEL | wxICON_QUESTION, kRestartQuestion, {});
    if (answer == wxID_CANCEL) return;
    // Saved at exit; it applies from the next start.
    languages.SetLanguageByIndex(index, false);
    if (answer != wxID_YES) return;
    kvx::RequestRestart();
    if (IsEditingShape()) childView_->ShowPlayerMode();
    // Nothing is left to ask: the close saves the placement and goes.
    Close(true);
}

} // namespace kvx
