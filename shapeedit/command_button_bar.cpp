/*
 * Records each enable and check state before passing it to the wx base, so reads answer from the
 * maps; an id never set counts as enabled and unchecked.
 */
#include "shapeedit/command_button_bar.h"

void CommandButtonBar::EnableButton(int id, bool enable)
{
    enabled_[id] = enable;
    wxRibbonButtonBar::EnableButton(id, enable);
}

void CommandButtonBar::ToggleButton(int id, bool checked)
{
    checked_[id] = checked;
    wxRibbonButtonBar::ToggleButton(id, checked);
}

bool CommandButtonBar::IsButtonEnabled(int id) const
{
    const auto found = enabled_.find(id);
    return found == enabled_.end() || found->second;
}

bool CommandButtonBar::IsButtonChecked(int id) const
{
    const auto found = checked_.find(id);
    return found != checked_.end() && found->second;
}
