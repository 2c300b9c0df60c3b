// Where the balloon tip's parts go: its body around the title, text and
// link, the stem that points at a screen point, and the window around both.
// Rectangles are in the balloon window's coordinates unless named otherwise.
#pragma once

#include <array>
#include <functional>
#include <wx/gdicmn.h>

namespace kvx {

struct BalloonLayout {
    wxRect body;                    // the rounded body
    std::array<wxPoint, 3> stem;    // the stem's corners; stem[1] is its tip
    wxRect window;                  // on the screen
    wxRect title;
    wxRect text;
    wxRect link;                    // empty without a link
    bool singleLine = false;
    bool above = true;              // the balloon above the point, the stem pointing down
    bool extendsRight = true;       // the stem near the left edge
};

// `textLine` is the text's size on one line; `wrappedHeight` measures it
// wrapped at a width; `link` is the link caption's size (0 x 0 without a
// link); `titleHeight` the title's height; `point` the screen point the
// stem touches.
BalloonLayout LayoutBalloon(const wxSize& textLine, const std::function<int(int width)>& wrappedHeight,
                            const wxSize& link, int titleHeight, const wxPoint& point, int screenWidth);

} // namespace kvx
