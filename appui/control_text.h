// Texts that controls take from the string table.
#pragma once

#include <wx/string.h>

class wxItemContainer;
class wxWindow;

// Adds every line of the string's text as an item, empty lines too.
namespace kvx {

void FillComboFromString(wxItemContainer* combo, unsigned id);

// The string whose id is the control's id: the part after its first line feed
// (the tooltip of a command string), else all of it. Empty for controls
// without an id of their own.
wxString GetControlTooltipText(const wxWindow* control);

} // namespace kvx
