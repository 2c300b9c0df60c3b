// A top-level window's placement in the profile, section "Windows\<name>":
// "showCmd" (1 normal, 2 minimised, 3 maximised) and "Left", "Top", "Right",
// "Bottom" of the normal rectangle, the one the window returns to.
#pragma once

#include "appcore/app_profile.h"

#include <wx/string.h>

class wxTopLevelWindow;

// Follows the window's moves and sizes while it is neither maximised nor
// minimised, so its normal rectangle is known later. Restoring starts it.
namespace kvx {

void TrackWindowPlacement(wxTopLevelWindow* window);

void SaveWindowPlacement(wxTopLevelWindow* window, const wxString& name,
                         kvx::ProfileStore& profile = kvx::AppProfile());

// Applies the stored rectangle (default: the current one) and maximises the
// window when the stored state is 3 and it has a maximise box; else it is
// shown normal. Answers the state applied (1 or 3); showing it is the caller's.
int RestoreWindowPlacement(wxTopLevelWindow* window, const wxString& name,
                           kvx::ProfileStore& profile = kvx::AppProfile());

} // namespace kvx
