// A ribbon button bar that remembers the enable and check states it was
// given (wx keeps them to itself), so that the ribbon and its tests can read
// what the buttons show.
#pragma once

#include <wx/ribbon/buttonbar.h>

#include <map>

class CommandButtonBar : public wxRibbonButtonBar {
public:
    using wxRibbonButtonBar::wxRibbonButtonBar;

    void EnableButton(int id, bool enable = true) override;
    void ToggleButton(int id, bool checked) override;
    bool IsButtonEnabled(int id) const;
    bool IsButtonChecked(int id) const;

private:
    std::map<int, bool> enabled_;
    std::map<int, bool> checked_;
};
