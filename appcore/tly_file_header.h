// The 25-byte header a settings archive can begin with: "TLY", the header
// version "0100" and nine 16-bit little-endian values whose meaning belongs
// to the file that carries them.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <stdexcept>

namespace kvx {

// The stream ended inside the nine values, or could not be read or written.
class TlyHeaderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TlyFileHeader {
public:
    static constexpr char kSignature[] = "TLY";
    static constexpr char kVersion[] = "0100";
    static constexpr int kValueCount = 9;

    virtual ~TlyFileHeader() = default;

    static constexpr int GetHeaderSize() { return int(sizeof kSignature - 1 + sizeof kVersion - 1 + 2 * kValueCount); }

    // Throws TlyHeaderError when the stream fails.
    void WriteHeader(std::ostream& out) const;
    // 0 when read, -1 for another signature, -2 for another header version;
    // on -1 and -2 the values stay as they were. A stream shorter than the
    // two texts gives -1 or -2; one that ends inside the values throws
    // TlyHeaderError (the values read before keep their new contents).
    int ReadHeader(std::istream& in);

    std::array<uint16_t, kValueCount>& Values() { return values_; }
    const std::array<uint16_t, kValueCount>& Values() const { return values_; }

private:
    std::array<uint16_t, kValueCount> values_{};
};

} // namespace kvx
