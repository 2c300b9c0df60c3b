// DefineEditText as a typed value.
#pragma once

#include "swf/records/swf_values.h"

#include <cstdint>
#include <string>

namespace kvx {

class FBitStream;

class RecordReader;

// The flags, the two flag bytes read as one little-endian word.
namespace edit_text {
inline constexpr uint16_t kHasText = 0x0080;
inline constexpr uint16_t kWordWrap = 0x0040;
inline constexpr uint16_t kMultiline = 0x0020;
inline constexpr uint16_t kPassword = 0x0010;
inline constexpr uint16_t kReadOnly = 0x0008;
inline constexpr uint16_t kHasTextColor = 0x0004;
inline constexpr uint16_t kHasMaxLength = 0x0002;
inline constexpr uint16_t kHasFont = 0x0001;
inline constexpr uint16_t kHasFontClass = 0x8000;
inline constexpr uint16_t kAutoSize = 0x4000;
inline constexpr uint16_t kHasLayout = 0x2000;
inline constexpr uint16_t kNoSelect = 0x1000;
inline constexpr uint16_t kBorder = 0x0800;
inline constexpr uint16_t kWasStatic = 0x0400;
inline constexpr uint16_t kHtml = 0x0200;
inline constexpr uint16_t kUseOutlines = 0x0100;
} // namespace edit_text

// Each optional field is read, and written, only with its flag; strings are
// the bytes the record holds.
struct DefineEditTextRecord {
    uint16_t id = 0;
    TwipsRect bounds{};
    uint16_t flags = 0;
    uint16_t fontId = 0;        // kHasFont
    std::string fontClass{};    // kHasFontClass
    uint16_t fontHeight = 0;    // kHasFont
    uint32_t color = 0;         // kHasTextColor: 0xAARRGGBB
    uint16_t maxLength = 0;     // kHasMaxLength
    uint8_t align = 0;          // kHasLayout, up to the leading
    uint16_t leftMargin = 0;
    uint16_t rightMargin = 0;
    uint16_t indent = 0;
    int16_t leading = 0;
    std::string variableName{};
    std::string initialText{};  // kHasText
    bool Has(uint16_t flag) const { return (flags & flag) != 0; }
    friend bool operator==(const DefineEditTextRecord&, const DefineEditTextRecord&) = default;
};

DefineEditTextRecord ReadDefineEditText(RecordReader& in);
void WriteDefineEditText(FBitStream& out, const DefineEditTextRecord& text);

} // namespace kvx
