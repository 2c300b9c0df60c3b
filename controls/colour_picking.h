// What the colour pickers compute, without a window: the hue of a point on
// the hue strip, the saturation and brightness of a point on the square,
// where their markers go, the swatch grid's palette and cells, the user's
// custom colours in the profile, and the texts of colours and opacities.
// Colours here are 0xRRGGBB; -1 is no colour.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <wx/gdicmn.h>

// The strip of `length` pixels: the hue at position a (0..length, the
// pixel past the end included) and the marker's position of a hue.
namespace kvx {

int HueFromPosition(int a, int length);
int HueMarkerPosition(int hue, int length);

struct SaturationValue {
    int saturation = 255;
    int value = 255;
    friend bool operator==(const SaturationValue&, const SaturationValue&) = default;
};
// The square of `size` client pixels; points are limited to 0..W, 0..H.
SaturationValue SaturationValueFromPoint(const wxPoint& point, const wxSize& size);
wxPoint SaturationValueMarker(const SaturationValue& sv, const wxSize& size);

// The swatch grid: 19 columns, 15 rows; row 12 is a spacer, rows 13 and 14
// hold the 38 custom colours.
namespace swatch {
constexpr int kColumns = 19;
constexpr int kRows = 15;
constexpr int kSpacerRow = 12;
constexpr int kCustomCount = 38;

struct Cell {
    int column = -1;
    int row = -1;
    bool IsNone() const { return column < 0; }
    friend bool operator==(const Cell&, const Cell&) = default;
};

// The palette, shared by every grid.
int32_t ColourAt(const Cell& cell);
// The first cell (row by row, the spacer skipped) holding exactly the colour.
Cell CellOfColour(int32_t colour);
// The cell under a client point of a grid of `size`; none on the spacer.
Cell CellAt(const wxPoint& point, const wxSize& size);
// The window size that gives whole cells.
wxSize FitToCells(const wxSize& size);

// The custom colours from the profile ("Color Swatch", "Color #0".."#37");
// an empty slot shows white.
void LoadSwatchColors();
// Stores the colour in the first empty slot; with none empty the slots move
// down one, the first is dropped and the colour goes last.
void AddCustomColour(int32_t colour);
} // namespace swatch

// "#fa" -> 0xFA0000, "12345" -> 0x123450; empty: nothing.
std::optional<int32_t> ParseHtmlColor(std::string_view text);
// "#rrggbb", lower case.
std::string FormatHtmlColor(int32_t colour);
// The opacity in percent, the remainder above 127 rounding up.
int AlphaPercent(int alpha);

} // namespace kvx
