/*
 * Reads typed values from a private copy of a byte buffer and remembers the first error. The reads
 * check the bytes left before they take any. After a failure they give zero or empty values and
 * consume nothing, so a caller can chain many reads and test for failure once at the end.
 * ReadString and ReadText both rest on ReadWString, which understands the narrow and the wide
 * stored form.
 */
#include "model/stream/i_bin_stream.h"

#include "util/ansi.h"
#include "util/utf.h"

#include <bit>

namespace kvx {

namespace {

// Stands in place of a string's length when a unit count and 16-bit units follow.
constexpr int32_t kWideMark = -1;

std::string At(uint64_t position)
{
    return " at byte " + std::to_string(position);
}

// Seven-bit text is taken as it is: some legacy code pages (Shift JIS)
// map even 0x5C and 0x7E elsewhere, and model texts are written narrow only
// when they are all 7-bit.
std::u16string NarrowToWide(std::string_view narrow)
{
    for (const char c : narrow)
        if (static_cast<unsigned char>(c) >= 0x80) return AnsiToWide(narrow);
    return std::u16string(narrow.begin(), narrow.end());
}

} // namespace

// The reader views buffer_, so it must be made anew after each assignment. The caller's bytes may
// go away afterwards.
size_t iBinStream::Attach(std::span<const uint8_t> bytes)
{
    buffer_.assign(bytes.begin(), bytes.end());
    in_ = kvx::RecordReader(std::span<const uint8_t>(buffer_));
    return buffer_.size();
}

// Later errors are mostly results of the first, so its message is kept. The false result lets a
// check return this call directly.
bool iBinStream::Fail(std::string message)
{
    if (!failed_) error_ = std::move(message);
    failed_ = true;
    return false;
}

// Called from the inner object outwards, it builds a path: "outer: inner: message".
void iBinStream::AddContext(std::string_view context)
{
    if (failed_) error_ = std::string(context) + ": " + error_;
}

// Running this before a read leaves the position at the start of the value that did not fit, which
// the message names.
bool iBinStream::Need(uint64_t count, std::string_view what)
{
    if (failed_) return false;
    if (in_.Left() >= count) return true;
    return Fail(std::string(what) + At(in_.Position()) + " runs past the end of the " + std::to_string(in_.Size()) +
                "-byte stream");
}

// For counts read from the stream, before anything is allocated for them. Dividing the bytes left
// avoids an overflow in count * minBytes: with 10 bytes left and 4 per item, 2 pass and 3 fail. A
// `minBytes` of 0 checks the sign only.
bool iBinStream::CheckCount(int64_t count, uint64_t minBytes, std::string_view what)
{
    if (failed_) return false;
    if (count < 0) return Fail("negative " + std::string(what) + " count " + std::to_string(count) + At(Position()));
    if (minBytes != 0 && uint64_t(count) > in_.Left() / minBytes)
        return Fail(std::string(what) + " count " + std::to_string(count) + At(Position()) + " exceeds the " +
                    std::to_string(in_.Left()) + " bytes left");
    return true;
}

iBinStream& iBinStream::ReadByte(uint8_t& value)
{
    value = Need(1, "byte") ? in_.U8() : 0;
    return *this;
}

iBinStream& iBinStream::ReadBool(bool& value)
{
    uint8_t byte = 0;
    ReadByte(byte);
    value = byte != 0;
    return *this;
}

iBinStream& iBinStream::ReadInt16(int16_t& value)
{
    value = Need(2, "int16") ? in_.S16() : 0;
    return *this;
}

iBinStream& iBinStream::ReadUInt16(uint16_t& value)
{
    value = Need(2, "uint16") ? in_.U16() : 0;
    return *this;
}

iBinStream& iBinStream::ReadInt32(int32_t& value)
{
    value = Need(4, "int32") ? in_.S32() : 0;
    return *this;
}

iBinStream& iBinStream::ReadUInt32(uint32_t& value)
{
    value = Need(4, "uint32") ? in_.U32() : 0;
    return *this;
}

iBinStream& iBinStream::ReadFloat(float& value)
{
    value = Need(4, "float") ? in_.Float() : 0.0f;
    return *this;
}

iBinStream& iBinStream::ReadDouble(double& value)
{
    if (!Need(8, "double")) {
        value = 0.0;
        return *this;
    }
    // The low half comes first in the stream. Separate statements fix the order of the two reads,
    // which operands of one expression would not.
    const uint64_t low = in_.U32();
    const uint64_t high = in_.U32();
    value = std::bit_cast<double>(high << 32 | low);
    return *this;
}

iBinStream& iBinStream::ReadBlob(std::vector<uint8_t>& data)
{
    data.clear();
    // Taken before the length is read, so the message points at the blob's start.
    const uint64_t at = Position();
    int32_t length = 0;
    ReadInt32(length);
    if (failed_ || length == 0) return *this;
    if (length < 0) {
        Fail("negative blob length " + std::to_string(length) + At(at));
        return *this;
    }
    // The length is checked against the bytes left before the copy, so a false length cannot cause
    // a large allocation.
    if (!Need(uint64_t(length), "blob of " + std::to_string(length) + " bytes")) return *this;
    const auto bytes = in_.Bytes(uint64_t(length));
    data.assign(bytes.begin(), bytes.end());
    return *this;
}

// Reads a length, then that many bytes of narrow text, or the wide mark, a unit count and the
// units. Other negative lengths fail.
iBinStream& iBinStream::ReadWString(std::u16string& text)
{
    text.clear();
    const uint64_t at = Position();
    int32_t length = 0;
    ReadInt32(length);
    if (failed_) return *this;
    if (length == kWideMark) {
        int32_t units = 0;
        ReadInt32(units);
        if (failed_) return *this;
        // Halving the bytes left avoids doubling the count: 11 bytes allow 5 units. This must
        // precede the resize, and it covers the unchecked reads in the loop.
        if (units < 0 || uint64_t(units) > in_.Left() / 2) {
            Fail("wide string of " + std::to_string(units) + " units" + At(at) + " runs past the end of the " +
                 std::to_string(in_.Size()) + "-byte stream");
            return *this;
        }
        text.resize(size_t(units));
        for (char16_t& unit : text) unit = in_.U16();
        return *this;
    }
    if (length < 0) {
        Fail("negative string length " + std::to_string(length) + At(at));
        return *this;
    }
    if (!Need(uint64_t(length), "string of " + std::to_string(length) + " bytes")) return *this;
    const auto bytes = in_.Bytes(uint64_t(length));
    std::string_view narrow(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Text ends at the first zero byte, or takes the whole length when there is none. All the
    // stored bytes are consumed either way, so the next field starts in the right place.
    text = NarrowToWide(narrow.substr(0, narrow.find('\0')));
    return *this;
}

iBinStream& iBinStream::ReadString(std::string& text)
{
    std::u16string wide;
    ReadWString(wide);
    text = WideToAnsi(wide);
    return *this;
}

// After a failure the wide text is empty, so the conversion starts from an empty string.
iBinStream& iBinStream::ReadText(std::string& utf8)
{
    std::u16string wide;
    ReadWString(wide);
    utf8 = WideToUtf8String(wide);
    return *this;
}

} // namespace kvx
