#include "app/ui/folder_prompt.h"

#include "app/ui/message_box.h"
#include "util/folder.h"

#include <future>
#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/thread.h>

namespace kvx {

namespace {

// A worker never touches a window: the box is shown on the user-interface
// thread, and the worker waits for the answer.
int ShowOnUiThread(const std::u16string& message, long style)
{
    if (wxIsMainThread() || !wxTheApp) return AppMessageBox(message, style);
    auto answer = std::make_shared<std::promise<int>>();
    std::future<int> result = answer->get_future();
    wxTheApp->CallAfter([answer, message, style] { answer->set_value(AppMessageBox(message, style)); });
    return result.get();
}

class MessageBoxFolderPrompt : public FolderPrompt {
public:
    bool ConfirmCreate(const std::u16string& message) override
    {
        return ShowOnUiThread(message, wxYES_NO | wxICON_QUESTION) == wxID_YES;
    }
    void ReportFailure(const std::u16string& message) override { ShowOnUiThread(message, wxOK | wxICON_ERROR); }
};

} // namespace

void InstallFolderPrompt()
{
    static MessageBoxFolderPrompt prompt;
    SetFolderPrompt(&prompt);
}

} // namespace kvx
