// The properties of a dynamic (edit) text, as DefineEditText gives them.
// The flags are the record's two flag bytes read as one little-endian word;
// other parts of the program use the accessors, never the word.
#pragma once

#include "model/value/color.h"

#include <cstdint>
#include <string>

namespace kvx {

class zelFont;

class zelDynaTextInfo {
public:
    static constexpr uint16_t kHasFont = 0x0001;
    static constexpr uint16_t kHasMaxLength = 0x0002;
    static constexpr uint16_t kHasTextColor = 0x0004;
    static constexpr uint16_t kReadOnly = 0x0008;
    static constexpr uint16_t kPassword = 0x0010;
    static constexpr uint16_t kMultiline = 0x0020;
    static constexpr uint16_t kWordWrap = 0x0040;
    static constexpr uint16_t kHasText = 0x0080;
    static constexpr uint16_t kUseOutlines = 0x0100;
    static constexpr uint16_t kHtml = 0x0200;
    static constexpr uint16_t kWasStatic = 0x0400;
    static constexpr uint16_t kBorder = 0x0800;
    static constexpr uint16_t kNoSelect = 0x1000;
    static constexpr uint16_t kHasLayout = 0x2000;
    static constexpr uint16_t kAutoSize = 0x4000;
    static constexpr uint16_t kHasFontClass = 0x8000;

    // Read only, nothing else.
    zelDynaTextInfo() = default;
    virtual ~zelDynaTextInfo() = default;
    zelDynaTextInfo(const zelDynaTextInfo&) = default;
    zelDynaTextInfo& operator=(const zelDynaTextInfo&) = default;

    void Copy(const zelDynaTextInfo& source) { *this = source; }
    void SetVariableName(std::u16string name) { variableName = std::move(name); }

    // On sets the bits and gives the mask, off clears them and gives 0.
    uint16_t SetFlag(uint16_t mask, bool on);
    // Any bit of the mask set.
    bool TestFlag(uint16_t mask) const { return (flags & mask) != 0; }

    void SetHasFont(bool on) { SetFlag(kHasFont, on); }
    bool HasFont() const { return TestFlag(kHasFont); }
    void SetHasMaxLength(bool on) { SetFlag(kHasMaxLength, on); }
    bool HasMaxLength() const { return TestFlag(kHasMaxLength); }
    void SetHasTextColor(bool on) { SetFlag(kHasTextColor, on); }
    bool HasTextColor() const { return TestFlag(kHasTextColor); }
    void SetReadOnly(bool on) { SetFlag(kReadOnly, on); }
    bool IsReadOnly() const { return TestFlag(kReadOnly); }
    void SetPassword(bool on) { SetFlag(kPassword, on); }
    bool IsPassword() const { return TestFlag(kPassword); }
    void SetMultiline(bool on) { SetFlag(kMultiline, on); }
    bool IsMultiline() const { return TestFlag(kMultiline); }
    void SetWordWrap(bool on) { SetFlag(kWordWrap, on); }
    bool IsWordWrap() const { return TestFlag(kWordWrap); }
    void SetHasText(bool on) { SetFlag(kHasText, on); }
    bool HasText() const { return TestFlag(kHasText); }
    bool UseOutlines() const { return TestFlag(kUseOutlines); }
    void SetHtml(bool on) { SetFlag(kHtml, on); }
    bool IsHtml() const { return TestFlag(kHtml); }
    void SetBorder(bool on) { SetFlag(kBorder, on); }
    bool HasBorder() const { return TestFlag(kBorder); }
    // The record's bit says the opposite: no selection.
    void SetSelectable(bool on) { SetFlag(kNoSelect, !on); }
    bool IsSelectable() const { return !TestFlag(kNoSelect); }
    void SetHasLayout(bool on) { SetFlag(kHasLayout, on); }
    bool HasLayout() const { return TestFlag(kHasLayout); }
    bool IsAutoSize() const { return TestFlag(kAutoSize); }

    uint16_t flags = kReadOnly;
    zelFont* font = nullptr;  // a library component, not owned
    uint16_t fontHeight = 0;  // twips
    zelColor textColor;
    uint16_t maxLength = 0;
    uint8_t alignment = 0;  // 0 left, 1 right, 2 center, 3 justify, as SWF has them
    int16_t leftMargin = 0;
    int16_t rightMargin = 0;
    int16_t indent = 0;
    int16_t leading = 0;
    std::u16string variableName;
    // Plain text, or HTML with the HTML flag.
    std::u16string initialText;
};

} // namespace kvx
