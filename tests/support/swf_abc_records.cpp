/*
 * Expands a movie in memory and walks its top-level records, noting where the bodies of codes 72
 * and 82 lie. FindAbcRecords chooses the decoder by the first letter of the signature, skips the
 * frame header and steps from record to record until code 0. When the compressed body ends early,
 * the error is set but the walk still covers what was expanded.
 */
#include "swf_abc_records.h"

#include "swf/util/limits.h"

#include <algorithm>
#include <lzma.h>
#include <zlib.h>

namespace test {

namespace {

constexpr size_t kHeaderSize = 8;

uint32_t Le32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

bool Inflate(const std::vector<uint8_t>& file, std::vector<uint8_t>& movie)
{
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    z.next_in = const_cast<uint8_t*>(file.data() + kHeaderSize);
    z.avail_in = uInt(file.size() - kHeaderSize);
    z.next_out = movie.data() + kHeaderSize;
    z.avail_out = uInt(movie.size() - kHeaderSize);
    const int rc = inflate(&z, Z_FINISH);
    // Cutting the buffer to what was produced keeps the walk from reading the unused zeros as
    // records.
    movie.resize(kHeaderSize + z.total_out);
    inflateEnd(&z);
    // A full buffer counts as success too: data beyond the declared or permitted size is left out.
    return rc == Z_STREAM_END || z.avail_out == 0;
}

// The ZWS body is an LZMA stream without the size field of the .lzma
// container: 4 bytes compressed length, 5 bytes properties, then the data.
bool UnLzma(const std::vector<uint8_t>& file, std::vector<uint8_t>& movie)
{
    if (file.size() < kHeaderSize + 9) return false;
    // Builds the .lzma header the decoder expects: the 5 property bytes from offset 12, then the
    // expanded size as 8 little-endian bytes.
    std::vector<uint8_t> alone(file.begin() + 12, file.begin() + 17);
    const uint64_t size = movie.size() - kHeaderSize;
    for (int i = 0; i < 8; ++i) alone.push_back(uint8_t(size >> (8 * i)));
    alone.insert(alone.end(), file.begin() + 17, file.end());

    lzma_stream s = LZMA_STREAM_INIT;
    if (lzma_alone_decoder(&s, UINT64_MAX) != LZMA_OK) return false;
    s.next_in = alone.data();
    s.avail_in = alone.size();
    s.next_out = movie.data() + kHeaderSize;
    s.avail_out = size;
    const lzma_ret rc = lzma_code(&s, LZMA_FINISH);
    movie.resize(kHeaderSize + s.total_out);
    lzma_end(&s);
    return rc == LZMA_STREAM_END || s.avail_out == 0;
}

} // namespace

SwfAbcMovie FindAbcRecords(const std::vector<uint8_t>& file)
{
    SwfAbcMovie out;
    if (file.size() < kHeaderSize || file[1] != 'W' || file[2] != 'S') {
        out.error = "not a movie";
        return out;
    }
    const uint64_t declared = std::min<uint64_t>(Le32(&file[4]), kvx::GetLimits().inflatedMovieBytes.load());
    if (file[0] == 'F') {
        out.movie = file;
    } else {
        // At least 8 bytes, so the header fits and the size left for the body cannot wrap below
        // zero.
        out.movie.assign(std::max<uint64_t>(declared, kHeaderSize), 0);
        std::copy(file.begin(), file.begin() + kHeaderSize, out.movie.begin());
        const bool whole = file[0] == 'C' ? Inflate(file, out.movie) : file[0] == 'Z' ? UnLzma(file, out.movie) : false;
        if (!whole) out.error = "the compressed body ends early";
    }

    const std::vector<uint8_t>& m = out.movie;
    if (m.size() <= kHeaderSize) {
        out.error = "no records";
        return out;
    }
    // The top five bits give the width of the four RECT fields. A first byte of 0x78 means 15: 5 +
    // 4 * 15 = 65 bits, 9 bytes, so records start at 8 + 9 + 4 = 21.
    const size_t rectBits = 5 + 4 * size_t(m[kHeaderSize] >> 3);
    size_t pos = kHeaderSize + (rectBits + 7) / 8 + 4;  // frame rect, rate, count
    while (pos + 2 <= m.size()) {
        // Ten bits of code above six of length: bytes 3F 12 make 0x123F, code 72 with the long
        // length that follows.
        const uint16_t codeAndLength = uint16_t(m[pos] | m[pos + 1] << 8);
        pos += 2;
        const int code = codeAndLength >> 6;
        size_t length = codeAndLength & 0x3F;
        if (length == 0x3F) {
            if (pos + 4 > m.size()) break;
            length = Le32(&m[pos]);
            pos += 4;
        }
        // Compared by subtraction because pos never exceeds the size here, while pos + length
        // could overflow.
        if (length > m.size() - pos) {
            out.error = "record " + std::to_string(code) + " runs past the end of the movie";
            return out;
        }
        if (code == 72 || code == 82) out.records.push_back({code, pos, length});
        pos += length;
        if (code == 0) return out;
    }
    if (out.error.empty()) out.error = "no end record";
    return out;
}

} // namespace test
