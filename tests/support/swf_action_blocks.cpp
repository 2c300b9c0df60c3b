/*
 * Lists the action bytes of a movie's records, expanding a CWS body first. FindActionBlocks checks
 * the header, finds the first record and hands over to WalkRecords, which appends blocks and
 * returns an error text, empty when all went well. Blocks inside sprites also have offsets from
 * the start of the whole movie. Those found before a walk error stay in the result.
 */
#include "support/swf_action_blocks.h"

#include <zlib.h>

#include <algorithm>

namespace test {

namespace {

constexpr int kTagEnd = 0;
constexpr int kTagDoAction = 12;
constexpr int kTagDefineSprite = 39;
constexpr int kTagDoInitAction = 59;
constexpr size_t kHeaderSize = 8;
constexpr size_t kMaxMovieSize = size_t{256} << 20;

bool Inflate(const std::vector<uint8_t>& file, size_t declaredSize, std::vector<uint8_t>& movie)
{
    movie.assign(file.begin(), file.begin() + kHeaderSize);
    // The declared size comes from the file, so the cap bounds how much memory it can claim; the
    // lower bound keeps room for the header.
    movie.resize(std::min(std::max(declaredSize, kHeaderSize), kMaxMovieSize));
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return false;
    stream.next_in = const_cast<Bytef*>(file.data() + kHeaderSize);
    stream.avail_in = static_cast<uInt>(file.size() - kHeaderSize);
    stream.next_out = movie.data() + kHeaderSize;
    stream.avail_out = static_cast<uInt>(movie.size() - kHeaderSize);
    const int result = inflate(&stream, Z_FINISH);
    movie.resize(kHeaderSize + stream.total_out);
    inflateEnd(&stream);
    // Z_BUF_ERROR means that the output filled up or the input ran out. What was expanded until
    // then is kept and walked.
    return result == Z_STREAM_END || result == Z_BUF_ERROR;
}

// The caller must have checked that at + 1 is inside the vector.
uint16_t U16(const std::vector<uint8_t>& bytes, size_t at) { return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8); }

// Walks the records in [pos, end); sprites are walked one level deep, as the format nests them.
std::string WalkRecords(SwfActionMovie& out, size_t pos, size_t end, bool inSprite)
{
    const std::vector<uint8_t>& movie = out.movie;
    // Fewer than two bytes left ends the walk without an error, even if no end record was seen.
    while (pos + 2 <= end) {
        const uint16_t header = U16(movie, pos);
        pos += 2;
        const int tag = header >> 6;
        size_t length = header & 0x3F;
        if (length == 0x3F) {
            if (pos + 4 > end) return "long record header past the end";
            length = U16(movie, pos) | size_t{U16(movie, pos + 2)} << 16;
            pos += 4;
        }
        // Within a sprite `end` is the sprite's own end, so an inner record cannot reach into the
        // records after it.
        if (length > end - pos) return "record " + std::to_string(tag) + " runs past the end";
        if (tag == kTagEnd) return "";
        if (tag == kTagDoAction) out.blocks.push_back({tag, pos, length});
        // The body opens with a two-byte sprite id: 10 bytes at offset 100 give a block of 8 at
        // 102.
        if (tag == kTagDoInitAction && length >= 2) out.blocks.push_back({tag, pos + 2, length - 2});
        if (tag == kTagDefineSprite && !inSprite && length >= 4) {
            // Skips the sprite's id and frame count, two bytes each. An error inside ends the
            // outer walk too.
            const std::string error = WalkRecords(out, pos + 4, pos + length, true);
            if (!error.empty()) return "sprite: " + error;
        }
        pos += length;
    }
    return "";
}

} // namespace

SwfActionMovie FindActionBlocks(const std::vector<uint8_t>& file)
{
    SwfActionMovie out;
    if (file.size() < kHeaderSize) {
        out.error = "shorter than a header";
        return out;
    }
    const size_t declared = file[4] | file[5] << 8 | file[6] << 16 | size_t{file[7]} << 24;
    out.version = file[3];
    if (file[0] == 'F' && file[1] == 'W' && file[2] == 'S') {
        out.movie = file;
    } else if (file[0] == 'C' && file[1] == 'W' && file[2] == 'S') {
        if (!Inflate(file, declared, out.movie)) {
            out.error = "zlib data damaged";
            return out;
        }
    } else {
        out.error = "not an FWS or CWS movie";
        return out;
    }
    if (out.movie.size() <= kHeaderSize) {
        out.error = "no frame header";
        return out;
    }
    // For a first byte of 0x60 the field width is 12: 53 bits fill 7 bytes, and the first record
    // is at 8 + 7 + 4 = 19.
    const size_t rectBits = 5 + 4 * (out.movie[kHeaderSize] >> 3);
    const size_t first = kHeaderSize + (rectBits + 7) / 8 + 4;
    if (first > out.movie.size()) {
        out.error = "frame header past the end";
        return out;
    }
    out.error = WalkRecords(out, first, out.movie.size(), false);
    return out;
}

} // namespace test
