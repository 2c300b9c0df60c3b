/*
 * Writes a synthetic compressed SWF of bitmaps, shapes and sprites, holding only about one main
 * frame of records in memory at a time. The body builders return record contents, PutRecord adds
 * the record headers, and MovieFileWriter deflates the result into the file. WriteLargeMovie
 * generates the movie twice, first to total its size for the header and then to write it. Both
 * passes must draw the same random numbers in the same order, or the size in the header would not
 * match the data.
 */
#include "large_movie.h"

#include "swf/records/tag_code.h"

#include <cstdio>
#include <vector>
#include <zlib.h>

namespace kvx {

namespace bench {

namespace {

// Each main frame uses 1 + 336 + 2 = 339 character ids, 33,900 in all. Ids are 16 bits wide, so
// larger counts must keep the total below 65,536.
constexpr int kMainFrames = 100;
constexpr int kShapesPerFrame = 336;
constexpr int kSpritesPerFrame = 2;
constexpr int kFramesPerSprite = 40;
constexpr uint32_t kBitmapSide = 455;  // 455 x 455 ARGB: about 830 KB

// A repeatable generator: a fresh object gives the same sequence again. The state must not be
// zero, because shifts and xors would keep it there.
class Xorshift {
public:
    uint32_t Next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }

private:
    uint32_t state_ = 2463534242u;
};

void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

// A body under 63 bytes has its length in the low six bits of the header: code 9 with 3 bytes
// gives 0x0243, stored as 43 02. From 63 bytes on, those bits hold 0x3F and a 4-byte length
// follows.
void PutRecord(std::vector<uint8_t>& out, uint16_t code, const std::vector<uint8_t>& body)
{
    if (body.size() < 0x3F) {
        PutLe(out, uint32_t(code) << 6 | uint32_t(body.size()), 2);
    } else {
        PutLe(out, uint32_t(code) << 6 | 0x3F, 2);
        PutLe(out, uint32_t(body.size()), 4);
    }
    out.insert(out.end(), body.begin(), body.end());
}

// Deflates everything after the 8-byte header as it is produced.
class MovieFileWriter {
public:
    // The file stays the caller's: the destructor frees only the zlib state, so it may run after
    // the file is closed.
    explicit MovieFileWriter(std::FILE* file) : file_(file)
    {
        deflateInit(&zs_, Z_DEFAULT_COMPRESSION);
        out_.resize(1 << 20);
    }
    ~MovieFileWriter() { deflateEnd(&zs_); }

    bool Write(const std::vector<uint8_t>& bytes, int flush = Z_NO_FLUSH)
    {
        written_ += bytes.size();
        zs_.next_in = const_cast<Bytef*>(bytes.data());
        zs_.avail_in = uInt(bytes.size());
        // A completely filled buffer may mean that more output is waiting, so the loop goes on
        // until deflate leaves room. By then it has taken all the input.
        do {
            zs_.next_out = out_.data();
            zs_.avail_out = uInt(out_.size());
            deflate(&zs_, flush);
            const size_t produced = out_.size() - zs_.avail_out;
            if (std::fwrite(out_.data(), 1, produced, file_) != produced) return false;
        } while (zs_.avail_out == 0);
        return true;
    }
    uint64_t Written() const { return written_; }

private:
    std::FILE* file_;
    // Zeroed before deflateInit, which reads the allocator fields; null selects zlib's own.
    z_stream zs_{};
    std::vector<uint8_t> out_;
    uint64_t written_ = 0;
};

std::vector<uint8_t> ShapeBody(uint16_t id, Xorshift& random)
{
    std::vector<uint8_t> body;
    PutLe(body, id, 2);
    const size_t length = 300 + random.Next() % 400;
    // One byte in seven is random and the rest follow a pattern, so the data compresses partly.
    for (size_t i = 0; i < length; ++i) body.push_back(uint8_t(i % 7 == 0 ? random.Next() : i * 3));
    return body;
}

std::vector<uint8_t> BitmapBody(uint16_t id, Xorshift& random)
{
    std::vector<uint8_t> body;
    PutLe(body, id, 2);
    body.push_back(5);
    PutLe(body, kBitmapSide, 2);
    PutLe(body, kBitmapSide, 2);
    // A smooth picture with a little noise, as photographs compress.
    for (uint32_t y = 0; y < kBitmapSide; ++y)
        for (uint32_t x = 0; x < kBitmapSide; ++x) {
            const uint32_t noise = random.Next() & 0x0F;
            // Opaque pixels with the same noise of 0 to 15 on all three colours. Sums wrap at 256:
            // x = 250 with noise 10 gives 4.
            body.insert(body.end(), {0xFF, uint8_t(x + noise), uint8_t(y + noise), uint8_t((x ^ y) + noise)});
        }
    return body;
}

std::vector<uint8_t> SpriteBody(uint16_t id, uint16_t shapeId)
{
    std::vector<uint8_t> records;
    for (int frame = 0; frame < kFramesPerSprite; ++frame) {
        // The first frame puts the shape at depth 1; later ones name only the depth and move what
        // is there.
        std::vector<uint8_t> place = {uint8_t(frame == 0 ? 0x06 : 0x05)};  // place, then move
        PutLe(place, 1, 2);
        if (frame == 0) PutLe(place, shapeId, 2);
        place.push_back(0x00);  // identity matrix
        PutRecord(records, TagCode::PlaceObject2, place);
        PutRecord(records, TagCode::ShowFrame, {});
    }
    PutRecord(records, TagCode::End, {});
    std::vector<uint8_t> body;
    PutLe(body, id, 2);
    PutLe(body, kFramesPerSprite, 2);
    body.insert(body.end(), records.begin(), records.end());
    return body;
}

} // namespace

bool WriteLargeMovie(const std::string& path, LargeMovieStats& stats)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    Xorshift random;
    std::vector<uint8_t> records;
    uint16_t nextId = 1;
    uint64_t count = 0;
    auto add = [&](uint16_t code, const std::vector<uint8_t>& body) {
        PutRecord(records, code, body);
        ++count;
    };
    // The size is only known at the end: the records are generated twice,
    // once to measure and once to write, from the same seed.
    auto generate = [&](auto&& sink) {
        // Everything restarts here, so that the second pass repeats the first and the count is not
        // doubled.
        random = Xorshift();
        nextId = 1;
        count = 0;
        records.clear();
        add(TagCode::FileAttributes, {0, 0, 0, 0});
        add(TagCode::SetBackgroundColor, {0x20, 0x40, 0x60});
        for (int frame = 0; frame < kMainFrames; ++frame) {
            add(TagCode::DefineBitsLossless2, BitmapBody(nextId++, random));
            for (int i = 0; i < kShapesPerFrame; ++i) add(TagCode::DefineShape, ShapeBody(nextId++, random));
            for (int i = 0; i < kSpritesPerFrame; ++i) {
                // Refers to the id just before its own. In the first frame the shapes end at 337,
                // so sprite 338 places 337 and sprite 339 places sprite 338.
                add(TagCode::DefineSprite, SpriteBody(nextId, uint16_t(nextId - 1)));
                ++nextId;
                // Adds the records inside the sprite: 40 placements, 40 frame ends and the End, 81
                // in all.
                count += kFramesPerSprite * 2 + 1;
            }
            add(TagCode::ShowFrame, {});
            if (!sink(records)) return false;
            records.clear();
        }
        add(TagCode::End, {});
        return sink(records);
    };
    uint64_t total = 0;
    generate([&](const std::vector<uint8_t>& bytes) {
        total += bytes.size();
        return true;
    });
    const std::vector<uint8_t> stage = {0x78, 0x00, 0x05, 0x5F, 0x00, 0x00, 0x0F, 0xA0, 0x00};  // 0..11000 x 0..8000
    std::vector<uint8_t> header = {'C', 'W', 'S', 10};
    // The uncompressed length: 8 header bytes, 9 for the stage, 4 for frame rate and frame count,
    // then the records.
    const uint64_t movieSize = 8 + stage.size() + 4 + total;
    PutLe(header, uint32_t(movieSize), 4);
    // These eight bytes go out uncompressed; deflated data starts behind them.
    bool ok = std::fwrite(header.data(), 1, header.size(), file) == header.size();
    MovieFileWriter writer(file);
    std::vector<uint8_t> movieHeader = stage;
    // The rate is 8.8 fixed point, so 24 frames per second is stored as 00 18.
    PutLe(movieHeader, 24 << 8, 2);
    PutLe(movieHeader, kMainFrames, 2);
    ok = ok && writer.Write(movieHeader);
    ok = ok && generate([&](const std::vector<uint8_t>& bytes) { return writer.Write(bytes); });
    // Drains what deflate still holds and ends the stream; without it the file would be cut short.
    ok = ok && writer.Write({}, Z_FINISH);
    // Closing comes first in the condition so that it happens even after a failure, and it can
    // reveal a late write error.
    ok = std::fclose(file) == 0 && ok;
    stats.uncompressedBytes = movieSize;
    stats.records = count;
    return ok;
}

} // namespace bench

} // namespace kvx
