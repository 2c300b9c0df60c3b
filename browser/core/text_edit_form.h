// The values of the text edit page without its controls: what a text
// character's properties put into the form, and the text part a filled-in
// form gives for the text replacement.
#pragma once

#include "modify/engine/replace_record.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

class CSWFTag;

// The font size list, in pixels.
inline constexpr std::array<int, 17> kTextSizes = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72, 96};
inline constexpr int kDefaultTextSize = 24;

// The line modes of an edit text, by their index in the list.
inline constexpr std::array<const char*, 4> kLineModes = {"Single Line", "Multiline", "Multiline no wrap", "Password"};

// What the form's controls hold.
struct TextForm {
    std::string text;       // UTF-8, as typed
    std::string fontName;   // empty when no font is selected
    int size = kDefaultTextSize;  // pixels
    int32_t color = int32_t(0xFF000000);  // ARGB
    bool bold = false;
    bool italic = false;
    bool editable = false;
    bool selectable = false;
    bool border = false;
    int lineMode = 0;
    bool left = true;
    bool centre = false;
    bool right = false;
};

// "ARGB(aarrggbb)" as the property holds it, blanks counting as 0 digits;
// the alpha digits are passed over and the colour is opaque. 0 without "(".
int32_t ParseTextColor(std::string_view value);

// The text part from a parsed text character's properties (bold and italic
// are never read).
void ReadTextProperties(CReplaceText& part, const CSWFTag& record);

// The size list for a text of `size` pixels: the list above, with the size
// in its place when the list lacks it, so that a text shows its own size.
std::vector<int> SizeEntries(int size);

// The controls set from a text part; `form` keeps what the part does not name.
void FillForm(TextForm& form, const CReplaceText& part);

// The text part from the controls, for the record's tag code and "Is HTML".
// Line breaks become CR LF, as the texts of movies hold them.
void BuildReplaceText(CReplaceText& part, const TextForm& form, const CSWFTag& record);

// Every lone LF or CR becomes CR LF.
std::string ToCrLf(std::string_view text);

} // namespace kvx
