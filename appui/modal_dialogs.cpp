/*
 * Keeps a stack of the open modal dialogs through the wxWidgets modal hook: Enter adds, Exit
 * removes, and EndAll sets a refusal flag and ends what is stacked.
 */
#include "appui/modal_dialogs.h"

#include <vector>
#include <wx/dialog.h>
#include <wx/modalhook.h>

namespace kvx {

namespace {

class ModalDialogs : public wxModalDialogHook {
public:
    void EndAll()
    {
        // Set before the loop, so a dialog opened while the others unwind is turned away by Enter.
        refused_ = true;
        for (auto it = open_.rbegin(); it != open_.rend(); ++it)
            if ((*it)->IsModal()) (*it)->EndModal(wxID_CANCEL);
    }
    bool Refused() const { return refused_; }

protected:
    int Enter(wxDialog* dialog) override
    {
        if (refused_) return wxID_CANCEL;
        open_.push_back(dialog);
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override
    {
        for (auto it = open_.rbegin(); it != open_.rend(); ++it) {
            if (*it != dialog) continue;
            // The base of a reverse iterator lies one element further on, hence the std::next
            // before the conversion.
            open_.erase(std::next(it).base());
            return;
        }
    }

private:
    std::vector<wxDialog*> open_;
    bool refused_ = false;
};

ModalDialogs& Dialogs()
{
    static ModalDialogs dialogs;
    return dialogs;
}

} // namespace

void TrackModalDialogs()
{
    static bool registered = false;
    if (registered) return;
    registered = true;
    Dialogs().Register();
}

void EndModalDialogs() { Dialogs().EndAll(); }

bool ModalDialogsRefused() { return Dialogs().Refused(); }

} // namespace kvx
