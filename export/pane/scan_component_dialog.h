// "System Components": the components the index knows per authoring-tool
// version, and "Update" to scan the configured tools again. The scan's
// reports come from its thread and are shown on the window thread; the
// dialog stops hearing them when it closes.
#pragma once

#include "appui/kx_dialog.h"
#include "browser/core/component_index.h"

#include <atomic>
#include <memory>

class wxButton;
class wxListCtrl;

namespace kvx {

class CNoticeStrip;

class CDlgScanComponent : public KxDialog, public ComponentScanListener {
public:
    static constexpr int kListId = 1040;
    static constexpr int kUpdateId = 1067;

    explicit CDlgScanComponent(wxWindow* parent, CComponentIndex& index = CComponentIndex::GetInstance());
    ~CDlgScanComponent() override;

    wxListCtrl* GetList() const { return list_; }
    // Above the list while it is empty: how to set the tools up.
    const CNoticeStrip* GetHint() const { return hint_; }
    bool Busy() const { return busy_; }

    void OnComponentScanned(const std::string& swcPath, int version) override;
    void OnScanEnded() override;

private:
    void InitControls() override;
    void OnUpdate(wxCommandEvent& event);
    void AddRow(const std::string& swcPath, int version, bool exists);
    void ScanEnded();

    CComponentIndex& index_;
    CNoticeStrip* hint_ = nullptr;
    wxListCtrl* list_ = nullptr;
    wxButton* update_ = nullptr;
    bool busy_ = false;
};

} // namespace kvx
