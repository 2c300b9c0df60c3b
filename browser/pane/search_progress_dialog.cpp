/*
 * Runs one text search over a movie's scripts on a worker thread behind a modal dialog.
 * SearchCurrentMovie readies the engine, showing the dialog collects the items and starts the
 * worker, and the worker posts its progress and its end to the window thread, where OnWorkerEnded
 * joins it and closes the dialog. Both threads use the engine's searchState and searchRunning:
 * either may set the state to ended, but only the worker clears searchRunning.
 */
#include "browser/pane/search_progress_dialog.h"

#include "appui/message_box.h"
#include "browser/core/as_search_engine.h"
#include "browser/core/resource_tree.h"

#include <algorithm>
#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace kvx {

namespace {

constexpr unsigned kParseFirst = 286;
constexpr unsigned kNotFound = 8606;

} // namespace

CDlgSearchProgress::CDlgSearchProgress(wxWindow* parent, const kvx::CResourceTree& tree)
    : KxDialog(parent, "Searching", wxCAPTION), tree_(tree)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    progress_ = new wxGauge(this, kProgressId, 1, wxDefaultPosition, FromDIP(wxSize(260, 16)));
    sizer->Add(progress_, 0, wxEXPAND | wxALL, FromDIP(10));
    sizer->Add(new wxStaticText(this, kTextId, wxString()), 0, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(10));
    // Has an id of its own, not wxID_CANCEL, so that a click only asks the worker to stop and does
    // not end the dialog under it.
    sizer->Add(new wxButton(this, kStopId, "&Cancel"), 0, wxALIGN_CENTRE | wxALL, FromDIP(10));
    SetSizer(sizer);
    SetEscapeId(wxID_CANCEL);
    Bind(wxEVT_SHOW, &CDlgSearchProgress::OnShowWindow, this);
    Bind(wxEVT_BUTTON, &CDlgSearchProgress::OnStop, this, kStopId);
    Bind(wxEVT_BUTTON, &CDlgSearchProgress::OnCancel, this, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, &CDlgSearchProgress::OnClose, this);
}

CDlgSearchProgress::~CDlgSearchProgress()
{
    // Never leave the worker behind the window it reports to.
    GetAsSearchEngine().searchState = SEARCH::kSearchEnded;
    if (worker_.joinable()) worker_.join();
}

void CDlgSearchProgress::OnShowWindow(wxShowEvent& event)
{
    event.Skip();
    if (!event.IsShown() || worker_.joinable()) return;
    // The tree is read here, on the window thread; the worker only dumps and scans.
    const int count = GetAsSearchEngine().CollectActionItems(tree_);
    // With no items the range is still 1, and 70000 items give 65535; the worker's values are cut
    // to the range when they are shown.
    progress_->SetRange(std::clamp(count, 1, 0xFFFF));
    worker_ = std::thread([this] { RunWorker(); });
}

void CDlgSearchProgress::RunWorker()
{
    AsSearchEngine& engine = GetAsSearchEngine();
    if (engine.SearchFirst(tree_) != 0) {
        while (engine.searchState != SEARCH::kSearchEnded) {
            const int done = engine.SearchNext(tree_);
            if (done == 0) break;
            if (engine.searchState != SEARCH::kSearchEnded)
                CallAfter([this, done] { progress_->SetValue(std::min(done, progress_->GetRange())); });
        }
    }
    engine.searchState = SEARCH::kSearchEnded;
    engine.searchRunning = false;
    CallAfter(&CDlgSearchProgress::OnWorkerEnded);
}

void CDlgSearchProgress::OnWorkerEnded()
{
    // Can run twice, from a close and from the worker's posted call; the two checks make the
    // second run do nothing.
    if (worker_.joinable()) worker_.join();
    if (IsModal()) EndModal(wxID_OK);
}

bool CDlgSearchProgress::WorkerFinished() const
{
    const AsSearchEngine& engine = GetAsSearchEngine();
    // A stop request sets searchState at once while the worker may still be inside SearchNext;
    // searchRunning tells whether it has left its loop.
    return engine.searchState == SEARCH::kSearchEnded && !engine.searchRunning;
}

void CDlgSearchProgress::OnStop(wxCommandEvent&) { GetAsSearchEngine().searchState = SEARCH::kSearchEnded; }

void CDlgSearchProgress::OnCancel(wxCommandEvent&)
{
    // Escape ends the dialog only once the worker is done; the button stops it.
    if (WorkerFinished()) OnWorkerEnded();
}

void CDlgSearchProgress::OnClose(wxCloseEvent& event)
{
    if (WorkerFinished()) OnWorkerEnded();
    else event.Veto();
}

int SearchCurrentMovie(wxWindow* parent, const kvx::CResourceTree& tree, int displayMode,
                       const std::u16string& text, const std::function<void()>& showResults)
{
    if (!tree.IsParsed()) {
        MessageBoxFormatId(wxOK | wxICON_INFORMATION, kParseFirst, {});
        return 0;
    }
    AsSearchEngine& engine = GetAsSearchEngine();
    engine.SetSearchText(text);
    engine.SetDisplayMode(displayMode);
    // Must be set before the dialog opens: an earlier search left the state at ended, which would
    // stop the worker's loop before its first step.
    engine.searchState = SEARCH::kSearchRunning;
    engine.searchRunning = true;
    {
        // Leaving this block destroys the dialog and so joins the worker; the errors and results
        // below are read after it has ended.
        CDlgSearchProgress dialog(parent, tree);
        dialog.ShowModal();
    }
    for (const AsSearchEngine::FileError& error : engine.TakeFileErrors()) tree.Host().ShowFileError(error.path, error.error);
    if (showResults) showResults();
    if (!engine.GetResults().empty()) return 1;
    MessageBoxFormatId(wxOK | wxICON_INFORMATION, kNotFound, {text});
    return 0;
}

} // namespace kvx
