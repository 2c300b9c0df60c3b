// "Korvex": the general progress window, a text line above a bar and a
// Cancel button. Cancel and Escape set the cancelled flag (read by the work
// it shows, from any thread) and close it, or, for work that must end
// first, only ask: the owner closes it when the work has ended.
#pragma once

#include "appui/kx_dialog.h"

#include <atomic>
#include <functional>

class wxGauge;
class wxStaticText;

namespace kvx {

class CDlgProgress : public KxDialog {
public:
    static constexpr int kTextId = 1029;
    static constexpr int kProgressId = 1074;

    explicit CDlgProgress(wxWindow* parent, const wxString& title = "Korvex");

    void SetText(const wxString& text);
    // A range of 0 shows the bar moving without a position (marquee).
    void SetProgress(int position, int range);
    wxGauge* Progress() const { return progress_; }

    bool IsCancelled() const { return cancelled_.load(); }
    const std::atomic<bool>& CancelledFlag() const { return cancelled_; }
    // Runs once when the user cancels, before the window closes.
    void SetOnCancel(std::function<void()> onCancel) { onCancel_ = std::move(onCancel); }
    // Cancel then only asks; the window says so and stays.
    void KeepOpenOnCancel() { keepOpenOnCancel_ = true; }

private:
    void OnCancel(wxCommandEvent& event);

    wxStaticText* text_ = nullptr;
    wxGauge* progress_ = nullptr;
    std::atomic<bool> cancelled_{false};
    std::function<void()> onCancel_;
    bool keepOpenOnCancel_ = false;
};

} // namespace kvx
