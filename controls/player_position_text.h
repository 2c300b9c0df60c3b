// The player bar's rules that need no window: the position text of the
// position slider ("12/30", or times "00:05/02:05" with hours only when the
// length has them), where the slider's caption goes, and which pictures the
// player buttons show in each application look.
#pragma once

#include <array>
#include <string>
#include <wx/gdicmn.h>

namespace kvx {

std::string PlayerPositionText(int position, int maximum, bool timeFormat);

// The caption's rectangle for a text of `textSize` against the linked
// slider's rectangle: mode 1 right-aligned, 2 centred, 3 left-aligned (all
// three below the slider's middle), 4 right of it. A shorter text than the
// last never narrows the caption below what both covered, so the text does
// not leave pieces behind; an equal or longer one takes about its own width.
// Other modes keep `current`.
wxRect PlaceFocusCaption(int mode, const wxRect& linked, const wxRect& current, const wxSize& textSize,
                         size_t oldLength, size_t newLength);

enum class PlayerButton { kBig, kBack, kPrevious };
// The picture names (normal, hot, pressed, disabled) of a button in a look
// (776 blue, 777 black, 778 silver, 779 aqua); all empty for other looks.
std::array<std::string, 4> PlayerButtonImages(PlayerButton button, int look);
// The big button's three overlay pictures: play, disabled, pause.
std::array<std::string, 3> PlayerOverlayImages();

} // namespace kvx
