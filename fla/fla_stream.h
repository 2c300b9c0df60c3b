// One stream of a binary FLA document under construction: a growing byte
// buffer with the field encodings every FLA record writer uses. Values are
// little-endian; strings take the archive forms of the authoring tool
// (a length byte, or FF and a u16; FF FE FF before UTF-16 text), picked by
// the target version for the texts of names, labels and properties.
//
// A string too long for its length field is not written: the stream fails
// with the reason, and a failed stream must not become part of a document.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

class zelColor;
class zelCxform;
class zelMatrix;

class FlaStream {
public:
    // The normal length form reads FF FE as the UTF-16 marker and FF FF as
    // "a 32-bit length follows", so 0xFFFD is the longest it can say.
    static constexpr size_t kMaxNormalLength = 0xFFFD;

    FlaStream& WriteByte(uint8_t value);
    FlaStream& WriteInt16(int16_t value) { return WriteUInt16(uint16_t(value)); }
    FlaStream& WriteUInt16(uint16_t value);
    FlaStream& WriteInt32(int32_t value) { return WriteUInt32(uint32_t(value)); }
    FlaStream& WriteUInt32(uint32_t value);
    // The single's 4 IEEE bytes.
    FlaStream& WriteFloat(float value);
    FlaStream& WriteBytes(std::span<const uint8_t> bytes);
    FlaStream& WriteBuffer(const std::vector<uint8_t>& bytes) { return WriteBytes(bytes); }
    // Fill bytes until the size is a multiple of the unit.
    FlaStream& PadTo(uint8_t fill, size_t unit);

    // Red, green, blue, alpha.
    FlaStream& WriteColor(const zelColor& color);
    // a, b, c, d in 16.16 (skew0 is b, skew1 is c), then tx, ty in twips.
    FlaStream& WriteMatrix(const zelMatrix& matrix);
    // Alpha, red, green, blue: each the multiplier in 8.8 and the addition, as int16.
    FlaStream& WriteColorTransform(const zelCxform& cxform);

    // Class-name form: u16 length (capped at 0xFFFF) and that many bytes.
    // Normal form: a length byte up to 254, else FF and a u16.
    FlaStream& WriteNarrowString(std::string_view bytes, bool classNameForm);
    FlaStream& WriteClassName(std::string_view name) { return WriteNarrowString(name, true); }
    // FF FE FF first with the marker; a u16 length (capped at 0xFFFF, that
    // many units follow) or the normal length form; the units, low byte first.
    FlaStream& WriteWideString(std::u16string_view text, bool u16Length, bool marker);

    // The program's UTF-8 text: below version 7 in the legacy code page in
    // the normal narrow form, from 7 on as UTF-16 with the marker.
    FlaStream& WriteText(std::string_view utf8);
    // The same without the marker from version 7 on.
    FlaStream& WriteTextNoMarker(std::string_view utf8);
    // Below version 7 in the legacy code page, from 7 on with the marker.
    FlaStream& WriteWideText(std::u16string_view text);
    // In the legacy code page, normal narrow form, at every version.
    FlaStream& WriteAnsiString(std::u16string_view text);

    // Overwrites four bytes written earlier (a count known only later).
    void PatchUInt32(size_t position, uint32_t value);

    size_t Size() const { return bytes_.size(); }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    std::vector<uint8_t> TakeBytes() { return std::move(bytes_); }

    bool Failed() const { return !error_.empty(); }
    // Why the stream failed: the first value it could not write.
    const std::string& Error() const { return error_; }
    // Marks the stream failed (a record that cannot be written); the first reason stays.
    void Fail(std::string reason);

private:
    // False, and the stream failed, when the normal form cannot say the length.
    bool WriteNormalLength(size_t length, const char* what);

    std::vector<uint8_t> bytes_;
    std::string error_;
};

// The program's UTF-8 text as the UTF-16 units the text fields hold; bytes
// that are no UTF-8 through the legacy code page.
std::u16string FlaTextUnits(std::string_view utf8);

// A stream as the driver keeps it while a page or symbol is written: the
// bytes and the folder in which its long scripts' include files are made.
struct CFlaStreamBuffer {
    FlaStream stream;
    std::string scriptFolder;
    // What its records could not write as asked; the document is still sound.
    std::vector<std::string> warnings;
};

} // namespace kvx
