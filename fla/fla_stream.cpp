/*
 * Turns values into the bytes of a document's fields by appending to one growing buffer. The wider
 * writers are built from the byte and integer ones, which put the low byte first, so byte order is
 * settled in one place. The text writers choose between legacy code page and UTF-16 by the target
 * version at the moment of the call. A length that cannot be stored records an error instead of
 * throwing, and later writes still append, so the caller has to check Failed() before using the
 * bytes.
 */
#include "fla/fla_stream.h"

#include "fla/fla_target_version.h"
#include "model/value/color.h"
#include "model/value/cxform.h"
#include "model/value/matrix.h"
#include "util/ansi.h"
#include "util/utf.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace kvx {

namespace {

// Texts from version 7 on are UTF-16.
constexpr int kWideTextVersion = 7;

// The product in double precision truncated toward zero; its low 32 bits,
// as the 64-bit integer would give them (clamped first: no undefined cast).
uint32_t FixedLow32(double value, double scale)
{
    const double product = std::trunc(value * scale);
    if (std::isnan(product)) return 0;
    constexpr double kLimit = 9.2e18;
    // Infinities survive trunc and are caught by these limits, which lie just inside the int64_t
    // range. For negative values the low bits are two's complement: -0.5 at scale 65536 is -32768,
    // or 0xFFFF8000.
    const int64_t whole = product >= kLimit ? int64_t(kLimit) : product <= -kLimit ? int64_t(-kLimit) : int64_t(product);
    return uint32_t(uint64_t(whole));
}

} // namespace

std::u16string FlaTextUnits(std::string_view utf8)
{
    std::u16string wide = Utf8ToWideString(utf8);
    // An empty result from text that is not empty is taken to mean that the bytes were no UTF-8.
    if (wide.empty() && !utf8.empty()) wide = AnsiToWide(utf8);
    return wide;
}

FlaStream& FlaStream::WriteByte(uint8_t value)
{
    bytes_.push_back(value);
    return *this;
}

FlaStream& FlaStream::WriteUInt16(uint16_t value)
{
    bytes_.push_back(uint8_t(value));
    bytes_.push_back(uint8_t(value >> 8));
    return *this;
}

FlaStream& FlaStream::WriteUInt32(uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(uint8_t(value >> shift));
    return *this;
}

FlaStream& FlaStream::WriteFloat(float value) { return WriteUInt32(std::bit_cast<uint32_t>(value)); }

FlaStream& FlaStream::WriteBytes(std::span<const uint8_t> bytes)
{
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

FlaStream& FlaStream::PadTo(uint8_t fill, size_t unit)
{
    // With a unit of 8, a size of 10 grows by 8 - 2 = 6 to 16. A size that is already a multiple
    // stays, and a unit of 0 does nothing instead of dividing by zero.
    if (unit > 0 && bytes_.size() % unit != 0) bytes_.resize(bytes_.size() + unit - bytes_.size() % unit, fill);
    return *this;
}

FlaStream& FlaStream::WriteColor(const zelColor& color)
{
    return WriteByte(color.r).WriteByte(color.g).WriteByte(color.b).WriteByte(color.a);
}

FlaStream& FlaStream::WriteMatrix(const zelMatrix& matrix)
{
    constexpr double kOne = 65536.0;
    // A scale of 1.5 becomes 0x00018000. The translation is written without scaling.
    WriteUInt32(FixedLow32(matrix.scaleX, kOne));
    WriteUInt32(FixedLow32(matrix.skew0, kOne));
    WriteUInt32(FixedLow32(matrix.skew1, kOne));
    WriteUInt32(FixedLow32(matrix.scaleY, kOne));
    return WriteInt32(matrix.translateX).WriteInt32(matrix.translateY);
}

FlaStream& FlaStream::WriteColorTransform(const zelCxform& cxform)
{
    const auto channel = [this](float multiplier, int32_t addition) {
        // A multiplier of 0.5 gives 128 and -1 gives 0xFF00. Both fields keep only their low 16
        // bits, so values outside the int16 range wrap.
        WriteUInt16(uint16_t(FixedLow32(multiplier, 256.0)));
        WriteUInt16(uint16_t(addition));
    };
    // Alpha goes first here, but last in WriteColor.
    channel(cxform.alphaMul, cxform.alphaAdd);
    channel(cxform.redMul, cxform.redAdd);
    channel(cxform.greenMul, cxform.greenAdd);
    channel(cxform.blueMul, cxform.blueAdd);
    return *this;
}

FlaStream& FlaStream::WriteNarrowString(std::string_view bytes, bool classNameForm)
{
    if (classNameForm) {
        // This form cuts an overlong name without failing the stream; the normal form below
        // refuses it.
        const size_t length = std::min<size_t>(bytes.size(), 0xFFFF);
        WriteUInt16(uint16_t(length));
        return WriteBytes({reinterpret_cast<const uint8_t*>(bytes.data()), length});
    }
    // On failure neither the length nor the text is written.
    if (!WriteNormalLength(bytes.size(), "a string")) return *this;
    return WriteBytes({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
}

FlaStream& FlaStream::WriteWideString(std::u16string_view text, bool u16Length, bool marker)
{
    size_t length = text.size();
    if (u16Length) {
        length = std::min<size_t>(length, 0xFFFF);
    } else if (length > kMaxNormalLength) {
        // Fails before the marker goes out, so no half-written field is left, and
        // WriteNormalLength below cannot fail for this text.
        Fail("a text of " + std::to_string(length) + " UTF-16 units is longer than its length field can say");
        return *this;
    }
    // The u16 0xFFFE comes out low byte first, which makes the sequence FF FE FF.
    if (marker) WriteByte(0xFF).WriteUInt16(0xFFFE);
    if (u16Length)
        WriteUInt16(uint16_t(length));
    else
        WriteNormalLength(length, "a text");
    for (size_t i = 0; i < length; ++i) WriteUInt16(text[i]);
    return *this;
}

FlaStream& FlaStream::WriteText(std::string_view utf8)
{
    if (FlaTargetVersion() < kWideTextVersion) return WriteNarrowString(Utf8ToAnsi(utf8), false);
    return WriteWideString(FlaTextUnits(utf8), false, true);
}

FlaStream& FlaStream::WriteTextNoMarker(std::string_view utf8)
{
    if (FlaTargetVersion() < kWideTextVersion) return WriteNarrowString(Utf8ToAnsi(utf8), false);
    return WriteWideString(FlaTextUnits(utf8), false, false);
}

FlaStream& FlaStream::WriteWideText(std::u16string_view text)
{
    if (FlaTargetVersion() < kWideTextVersion) return WriteAnsiString(text);
    return WriteWideString(text, false, true);
}

FlaStream& FlaStream::WriteAnsiString(std::u16string_view text) { return WriteNarrowString(WideToAnsi(text), false); }

void FlaStream::PatchUInt32(size_t position, uint32_t value)
{
    // A position without four bytes already behind it is ignored, and the stream is not marked
    // failed.
    if (position + 4 > bytes_.size()) return;
    for (int i = 0; i < 4; ++i) bytes_[position + i] = uint8_t(value >> (8 * i));
}

bool FlaStream::WriteNormalLength(size_t length, const char* what)
{
    if (length > kMaxNormalLength) {
        Fail(std::string(what) + " of " + std::to_string(length) + " units is longer than its length field can say");
        return false;
    }
    // 255 cannot be a plain length byte because FF announces the u16 form: 254 is written as FE,
    // 255 as FF FF 00.
    if (length <= 254) return WriteByte(uint8_t(length)), true;
    WriteByte(0xFF).WriteUInt16(uint16_t(length));
    return true;
}

void FlaStream::Fail(std::string reason)
{
    // Failed() tests for a non-empty error, so the reason must not be empty.
    if (error_.empty()) error_ = std::move(reason);
}

} // namespace kvx
