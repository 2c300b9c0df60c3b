#include "appui/progress_worker.h"

#include "appui/progress_dialog.h"

#include <malloc.h>

#include <exception>
#include <thread>

namespace kvx {

namespace {

// The work may report at every item: only a change of the whole position
// goes to the window thread, so thousands of items post a hundred events.
class PostedProgress {
public:
    explicit PostedProgress(CDlgProgress& dialog) : dialog_(dialog) {}

    void Report(int stage, int value)
    {
        if (stage == 0) {
            range_ = std::max(value, 0);
            shown_ = -1;
        }
        if (stage == 2) return;
        const int position = stage == 0 ? 0 : value;
        if (position == shown_) return;
        shown_ = position;
        const int range = range_;
        dialog_.CallAfter([dialog = &dialog_, position, range] { dialog->SetProgress(position, range); });
    }

private:
    CDlgProgress& dialog_;
    int range_ = 100;
    int shown_ = -1;
};

} // namespace

void RunWithProgressWindow(wxWindow* parent, const wxString& text, std::atomic<bool>& cancel,
                           const std::function<void(const StageProgress& progress)>& work)
{
    CDlgProgress dialog(parent);
    dialog.SetText(text);
    dialog.SetProgress(0, 100);
    dialog.KeepOpenOnCancel();
    dialog.SetOnCancel([&cancel] { cancel = true; });
    PostedProgress posted(dialog);
    const StageProgress progress = [&posted](int stage, int value) { posted.Report(stage, value); };
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work(progress);
        } catch (...) {
            failure = std::current_exception();
        }
        // Queued behind the last position, so the window ends after showing it.
        dialog.CallAfter([&dialog] {
            if (dialog.IsModal()) dialog.EndModal(wxID_OK);
        });
    });
    dialog.ShowModal();
    worker.join();
    // A worker's freed memory stays in its own arena unless it is handed back.
    malloc_trim(0);
    if (failure) std::rethrow_exception(failure);
}

} // namespace kvx
