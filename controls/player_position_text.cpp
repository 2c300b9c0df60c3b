/*
 * Works out the player bar's texts, caption rectangle and picture names from plain values, keeping
 * no state between calls.
 */
#include "controls/player_position_text.h"

#include <algorithm>

namespace kvx {

namespace {

std::string TwoDigits(int value)
{
    // Negative values count as 0, and only the last two digits are kept: 125 gives "25".
    value = std::max(0, value);
    return std::to_string(value / 10 % 10) + std::to_string(value % 10);
}

std::string Time(int seconds, bool hours)
{
    std::string text = hours ? TwoDigits(seconds / 3600) + ":" : "";
    return text + TwoDigits(seconds % 3600 / 60) + ":" + TwoDigits(seconds % 60);
}

std::string Picture(int id) { return "player-" + std::to_string(id); }

} // namespace

std::string PlayerPositionText(int position, int maximum, bool timeFormat)
{
    if (!timeFormat) return std::to_string(position) + "/" + std::to_string(maximum);
    // The maximum decides for both halves, so they have the same form: 5 of 3725 seconds gives
    // "00:00:05/01:02:05".
    const bool hours = maximum / 3600 > 0;
    return Time(position, hours) + "/" + Time(maximum, hours);
}

wxRect PlaceFocusCaption(int mode, const wxRect& linked, const wxRect& current, const wxSize& textSize,
                         size_t oldLength, size_t newLength)
{
    const int l = linked.x, t = linked.y, r = linked.x + linked.width, b = linked.y + linked.height;
    const int w = textSize.x, h = textSize.y;
    int left = 0, top = b - (b - t) / 2;
    switch (mode) {
    case 1: left = r - w; break;
    case 2: left = (l + r) / 2 - w / 2; break;
    case 3: left = l; break;
    case 4:
        left = r;
        top = t + (b - h - t) / 2;
        break;
    default: return current;
    }
    const wxRect placed(left, top, w, h);
    if (placed == current) return current;
    wxRect both = current.IsEmpty() ? placed : current.Union(placed);
    // Centred on the new text.
    both.x += (placed.x + placed.width / 2) - (both.x + both.width / 2);
    // Both branches keep the centre. From 0..40 to a longer text at 10..60, the union is 60 wide,
    // d is -5 and the result is 10..60. To a shorter one at 20..50, the union is 50 wide, d is 5
    // and the result is 5..65.
    const int d = newLength < oldLength ? (both.width - current.width) / 2 : -((both.width - w) / 2);
    both.x -= d;
    both.width += 2 * d;
    return both;
}

std::array<std::string, 4> PlayerButtonImages(PlayerButton button, int look)
{
    // Indexed by PlayerButton's order, then look - 776, so the enum and the rows must change
    // together. The big button in look 777 gets 318, 319, 320 and 304.
    static constexpr int kTable[3][4][4] = {
        {{306, 307, 308, 304}, {318, 319, 320, 304}, {327, 328, 329, 304}, {316, 317, 315, 304}},
        {{310, 312, 305, 348}, {322, 324, 326, 348}, {331, 333, 335, 348}, {343, 345, 347, 348}},
        {{309, 314, 313, 349}, {321, 323, 325, 349}, {330, 332, 334, 349}, {342, 344, 346, 349}},
    };
    if (look < 776 || look > 779) return {};
    const auto& ids = kTable[int(button)][look - 776];
    return {Picture(ids[0]), Picture(ids[1]), Picture(ids[2]), Picture(ids[3])};
}

std::array<std::string, 3> PlayerOverlayImages() { return {Picture(302), Picture(352), Picture(303)}; }

} // namespace kvx
