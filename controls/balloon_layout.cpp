/*
 * Computes the balloon's geometry without touching a window: first the text size, then the body,
 * then the side and direction of the stem, and last the parts inside. Everything is placed
 * relative to the window until the final step moves the window so that the stem's tip meets the
 * point.
 */
#include "controls/balloon_layout.h"

namespace kvx {

namespace {

constexpr int kSingleLineWidth = 120;
constexpr int kSide = 8;
constexpr int kTitleBand = 29;
constexpr int kStem = 15;

} // namespace

BalloonLayout LayoutBalloon(const wxSize& textLine, const std::function<int(int width)>& wrappedHeight,
                            const wxSize& link, int titleHeight, const wxPoint& point, int screenWidth)
{
    BalloonLayout layout;
    wxSize text;
    // Short text gets a fixed width of 120; longer text is wrapped at two fifths of screenWidth,
    // 768 for 1920.
    layout.singleLine = textLine.x < kSingleLineWidth;
    if (layout.singleLine) {
        text = wxSize(kSingleLineWidth, textLine.y);
    } else {
        text.x = 2 * screenWidth / 5;
        text.y = wrappedHeight ? wrappedHeight(text.x) : textLine.y;
    }
    const bool hasLink = link.x > 0 && link.y > 0;
    const int linkBand = hasLink ? link.y + kSide : 0;
    wxRect body(0, 0, text.x + 2 * kSide, text.y + kTitleBand + kSide + linkBand);
    // With text 40 high and no link the body is 40 + 29 + 8 = 77 high, so it goes above only when
    // point.y exceeds 112.
    layout.above = point.y > body.height + 35;
    // The stem sits 15 in from the body's edge. A body 300 wide on a 1920 screen extends right up
    // to point.x 1634, and left beyond that.
    layout.extendsRight = body.width + point.x - kStem < screenWidth;
    // Below the point, the stem takes the window's top 15 pixels.
    if (!layout.above) body.y += kStem;
    layout.body = body;

    const int L = body.x, T = body.y, R = body.x + body.width, B = body.y + body.height;
    if (layout.above) {
        // A 77 high body extending right has its tip at (15, 92), so the point (500, 400) puts the
        // window at (485, 308).
        layout.stem = layout.extendsRight
                          ? std::array{wxPoint(L + 15, B - 1), wxPoint(L + 15, B + 15), wxPoint(L + 31, B - 2)}
                          : std::array{wxPoint(R - 15, B - 1), wxPoint(R - 15, B + 15), wxPoint(R - 31, B - 2)};
        layout.window = wxRect(L, T, body.width, body.height + kStem);
    } else {
        layout.stem = layout.extendsRight
                          ? std::array{wxPoint(L + 15, T + 1), wxPoint(L + 15, T - 15), wxPoint(L + 30, T + 1)}
                          : std::array{wxPoint(R - 15, T + 1), wxPoint(R - 15, T - 15), wxPoint(R - 30, T + 1)};
        layout.window = wxRect(L, 0, body.width, B);
    }
    layout.title = wxRect(L + 29, T + 8, body.width - 29 - kSide, titleHeight);
    // The text keeps clear of the link line below it.
    layout.text = wxRect(L + kSide, T + kTitleBand, text.x, B - kSide - linkBand - (T + kTitleBand));
    if (hasLink) layout.link = wxRect(L + kSide, B - link.y - kSide, link.x, link.y + 4);
    // On the screen, the stem's tip lands on the point.
    layout.window.SetPosition(point - layout.stem[1]);
    return layout;
}

} // namespace kvx
