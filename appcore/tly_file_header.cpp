/*
 * Writes and reads a fixed header: two texts without their terminating zeros, then the values byte
 * by byte, so the result does not depend on the machine's byte order.
 */
#include "appcore/tly_file_header.h"

#include <cstring>
#include <istream>
#include <ostream>
#include <string>

namespace kvx {
namespace {

// Reads up to `size` bytes; a short read leaves the rest as zeros, which
// then fail the comparison.
std::string ReadText(std::istream& in, size_t size)
{
    std::string text(size, '\0');
    in.read(text.data(), std::streamsize(size));
    return text;
}

} // namespace

void TlyFileHeader::WriteHeader(std::ostream& out) const
{
    out.write(kSignature, sizeof kSignature - 1);
    out.write(kVersion, sizeof kVersion - 1);
    for (uint16_t value : values_) {
        // The low byte goes first: 0x1234 is written as 34 12, and ReadHeader joins them again as
        // 0x34 | 0x12 << 8.
        const char bytes[2] = {char(value & 0xFF), char(value >> 8)};
        out.write(bytes, 2);
    }
    if (!out) throw TlyHeaderError("the file header could not be written");
}

int TlyFileHeader::ReadHeader(std::istream& in)
{
    const std::string signature = ReadText(in, sizeof kSignature - 1);
    const std::string version = ReadText(in, sizeof kVersion - 1);
    // Both texts have been consumed by now, so a caller that gets -1 or -2 must seek back to read
    // the data as something else.
    if (signature != kSignature) return -1;
    if (version != kVersion) return -2;
    for (int i = 0; i < kValueCount; ++i) {
        unsigned char bytes[2];
        if (!in.read(reinterpret_cast<char*>(bytes), 2))
            throw TlyHeaderError("the file ends inside its header (value " + std::to_string(i + 1) + " of 9)");
        values_[size_t(i)] = uint16_t(bytes[0] | bytes[1] << 8);
    }
    return 0;
}

} // namespace kvx
