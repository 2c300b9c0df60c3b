// The search of a text in the current movie's ActionScript: a small modal
// dialog whose worker dumps and scans the scripts while the window thread
// keeps the dialog alive; its button asks the worker to stop, and it closes
// once the worker has ended.
#pragma once

#include "appui/kx_dialog.h"

#include <functional>
#include <string>
#include <thread>

class wxGauge;

namespace kvx {
class CResourceTree;
}

namespace kvx {

class CDlgSearchProgress : public KxDialog {
public:
    static constexpr int kProgressId = 1041;
    static constexpr int kTextId = 1042;
    static constexpr int kStopId = 1043;

    CDlgSearchProgress(wxWindow* parent, const kvx::CResourceTree& tree);
    ~CDlgSearchProgress() override;

private:
    void OnShowWindow(wxShowEvent& event);
    void OnStop(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    bool WorkerFinished() const;
    void RunWorker();
    void OnWorkerEnded();

    const kvx::CResourceTree& tree_;
    wxGauge* progress_ = nullptr;
    std::thread worker_;
};

// Searches the text in the scripts of the tree's movie as the source view
// shows them in `displayMode`, with the engine's flags. 1 when something
// was found: `showResults` then brings the hits to the front. Messages when
// the movie is not parsed (nothing searched) or nothing was found.
int SearchCurrentMovie(wxWindow* parent, const kvx::CResourceTree& tree, int displayMode,
                       const std::u16string& text, const std::function<void()>& showResults);

} // namespace kvx
