/*
 * Routes the folder code's question and failure report to message boxes that work from any thread.
 */
#include "appui/folder_prompt.h"

#include "appui/message_box.h"
#include "util/folder.h"

#include <wx/msgdlg.h>

namespace kvx {

namespace {

class MessageBoxFolderPrompt : public FolderPrompt {
public:
    bool ConfirmCreate(const std::u16string& message) override
    {
        return AppMessageBoxFromAnyThread(message, wxYES_NO | wxICON_QUESTION) == wxID_YES;
    }
    void ReportFailure(const std::u16string& message) override { AppMessageBoxFromAnyThread(message, wxOK | wxICON_ERROR); }
};

} // namespace

void InstallFolderPrompt()
{
    // Static because SetFolderPrompt gets a pointer: the object has to outlive this call.
    static MessageBoxFolderPrompt prompt;
    SetFolderPrompt(&prompt);
}

} // namespace kvx
