/*
 * Holds the arithmetic behind the pickers: positions to values and back, the swatch palette, the
 * stored custom colours and the colour texts. The palette is one static table, built on first use
 * with white custom cells. LoadSwatchColors() copies the profile's colours into it, and
 * AddCustomColour() writes the profile first and then reloads, so the profile stays the source of
 * the custom rows.
 */
#include "controls/colour_picking.h"

#include "appcore/app_profile.h"

#include <algorithm>
#include <cstdio>

namespace kvx {

namespace {

constexpr char kSwatchSection[] = "Color Swatch";
constexpr int32_t kWhite = 0xFFFFFF;

std::string SlotName(int i)
{
    return "Color #" + std::to_string(i);
}

int32_t Rgb(int r, int g, int b) { return int32_t(r << 16 | g << 8 | b); }

std::array<int32_t, swatch::kColumns * swatch::kRows>& Palette()
{
    static std::array<int32_t, swatch::kColumns * swatch::kRows> palette = [] {
        std::array<int32_t, swatch::kColumns * swatch::kRows> table{};
        table.fill(kWhite);
        for (int row = 0; row < 12; ++row) {
            // Column 0 holds six greys from black to white in rows 0 to 5, then the three primary
            // colours and their mixtures in rows 6 to 11.
            const int32_t first = row < 6 ? Rgb(row * 0x33, row * 0x33, row * 0x33)
                                          : std::array{Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 255),
                                                       Rgb(255, 255, 0), Rgb(0, 255, 255), Rgb(255, 0, 255)}[row - 6];
            table[size_t(row * swatch::kColumns)] = first;
            for (int column = 1; column < swatch::kColumns; ++column) {
                const int k = column - 1;
                // The other 18 columns form a 6 by 6 by 6 colour cube in steps of 0x33. Row 7,
                // column 9 has k = 8: red 1 + 3 = 4, green 2, blue 1, so 0xCC6633.
                table[size_t(row * swatch::kColumns + column)] =
                    Rgb((k / 6 + 3 * (row / 6)) * 0x33, (k % 6) * 0x33, (row % 6) * 0x33);
            }
        }
        return table;
    }();
    return palette;
}

} // namespace

int HueFromPosition(int a, int length)
{
    a = std::clamp(a, 0, length);
    // The far edge is a case of its own because the division falls short of 360 there: with length
    // 100, position 100 would give 357. Position 50 gives 18050 / 101 = 178.
    return a == length ? 360 : a * 361 / (length + 1);
}

int HueMarkerPosition(int hue, int length)
{
    return hue == 360 ? length : hue * (length + 1) / 361;
}

SaturationValue SaturationValueFromPoint(const wxPoint& point, const wxSize& size)
{
    const int x = std::clamp(point.x, 0, size.x);
    const int y = std::clamp(point.y, 0, size.y);
    // Offsets grow from the left and top edges, where both values are 255. In a width of 100, x =
    // 50 gives f = 126 and saturation 129; x = 100 must be set to 255 by hand, as the division
    // gives 253.
    const int f = x == size.x ? 255 : x * 256 / (size.x + 1);
    const int g = y == size.y ? 255 : y * 256 / (size.y + 1);
    return {255 - f, 255 - g};
}

wxPoint SaturationValueMarker(const SaturationValue& sv, const wxSize& size)
{
    // The inverse mapping, with 0 sent to the far edge. Saturation 129 in a width of 100 gives 101
    // * 126 / 256 = 49.
    return {sv.saturation == 0 ? size.x : (size.x + 1) * (255 - sv.saturation) / 256,
            sv.value == 0 ? size.y : (size.y + 1) * (255 - sv.value) / 256};
}

namespace swatch {

int32_t ColourAt(const Cell& cell)
{
    if (cell.IsNone() || cell.row == kSpacerRow || cell.column >= kColumns || cell.row >= kRows) return -1;
    return Palette()[size_t(cell.row * kColumns + cell.column)];
}

Cell CellOfColour(int32_t colour)
{
    // -1 means no colour and selects no cell. White is found in the grey column at row 5, before
    // the custom cells that may also hold it.
    if (colour < 0) return {};
    for (int row = 0; row < kRows; ++row) {
        if (row == kSpacerRow) continue;
        for (int column = 0; column < kColumns; ++column)
            if (Palette()[size_t(row * kColumns + column)] == colour) return {column, row};
    }
    return {};
}

Cell CellAt(const wxPoint& point, const wxSize& size)
{
    // At least one pixel, so a grid smaller than its cell count does not divide by zero.
    const int cw = std::max(1, size.x / kColumns);
    const int ch = std::max(1, size.y / kRows);
    // The clamp gives the closing border pixel to the last cell: in a width of 191, x = 190 gives
    // 19 and becomes column 18.
    const Cell cell{std::clamp(point.x / cw, 0, kColumns - 1), std::clamp(point.y / ch, 0, kRows - 1)};
    return cell.row == kSpacerRow ? Cell{} : cell;
}

wxSize FitToCells(const wxSize& size)
{
    // The extra pixel closes the grid's last line. A width of 200 becomes 10 * 19 + 1 = 191, and
    // fitting 191 again leaves it unchanged.
    return {size.x / kColumns * kColumns + 1, size.y / kRows * kRows + 1};
}

void LoadSwatchColors()
{
    const kvx::ProfileStore& profile = kvx::AppProfile();
    for (int i = 0; i < kCustomCount; ++i) {
        const int32_t stored = profile.GetInt(kSwatchSection, SlotName(i), -1);
        // Slot 19 lands in row 14, column 0. Negative values count as empty; others lose the bits
        // above the colour.
        Palette()[size_t((13 + i / kColumns) * kColumns + i % kColumns)] = stored < 0 ? kWhite : (stored & 0xFFFFFF);
    }
}

void AddCustomColour(int32_t colour)
{
    kvx::ProfileStore& profile = kvx::AppProfile();
    int slot = -1;
    for (int i = 0; i < kCustomCount && slot < 0; ++i)
        if (profile.GetInt(kSwatchSection, SlotName(i), -1) == -1) slot = i;
    if (slot < 0) {
        for (int i = 0; i + 1 < kCustomCount; ++i)
            profile.SetInt(kSwatchSection, SlotName(i), profile.GetInt(kSwatchSection, SlotName(i + 1), -1));
        slot = kCustomCount - 1;
    }
    // The mask keeps the stored number from being negative, which would read back as an empty
    // slot.
    profile.SetInt(kSwatchSection, SlotName(slot), colour & 0xFFFFFF);
    LoadSwatchColors();
}

} // namespace swatch

std::optional<int32_t> ParseHtmlColor(std::string_view text)
{
    if (text.empty()) return std::nullopt;
    const bool hash = text.front() == '#';
    std::string digits(text.substr(hash ? 1 : 0, 6));
    // Zeros fill the missing digits on the right, so three full pairs can be read; a lone "#"
    // gives black.
    digits.resize(6, '0');
    int32_t colour = 0;
    for (int pair = 0; pair < 3; ++pair) {
        unsigned value = 0;
        // A pair that does not read gives 0, as "%x" would.
        if (std::sscanf(digits.substr(size_t(pair) * 2, 2).c_str(), "%x", &value) != 1) value = 0;
        colour = colour << 8 | int32_t(value & 0xFF);
    }
    return colour;
}

std::string FormatHtmlColor(int32_t colour)
{
    // Room for '#', six digits and the terminating zero.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", (colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF);
    return text;
}

int AlphaPercent(int alpha)
{
    const int product = std::clamp(alpha, 0, 255) * 100;
    // 127 gives 49 with remainder 205 and rounds up to 50; 128 gives 50 with remainder 50 and
    // stays there.
    return product / 255 + (product % 255 > 127 ? 1 : 0);
}

} // namespace kvx
