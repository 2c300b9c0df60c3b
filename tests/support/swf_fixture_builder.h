// Builds small movies byte by byte for tests: header (FWS or CWS), stage
// RECT, short and long record headers, raw bodies and projector padding.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace kvx {

namespace test {

using ByteVector = std::vector<uint8_t>;

// Little-endian body bytes.
class Bytes {
public:
    Bytes& U8(uint8_t value);
    Bytes& U16(uint16_t value);
    Bytes& U32(uint32_t value);
    // The text and its NUL.
    Bytes& Str(std::string_view text);
    Bytes& Raw(const ByteVector& bytes);
    Bytes& Fill(size_t count, uint8_t value = 0);
    operator const ByteVector&() const { return bytes_; }
    const ByteVector& data() const { return bytes_; }

private:
    ByteVector bytes_;
};

// One record; the short header form unless the body needs the long one or
// longForm asks for it.
ByteVector TagRecord(uint16_t code, const ByteVector& body = {}, bool longForm = false);
// A RECT in as few bits as its values need.
ByteVector RectBytes(int32_t xmin, int32_t xmax, int32_t ymin, int32_t ymax);
ByteVector Deflate(const ByteVector& bytes);
// A valid zlib stream inflating to `before` and then `mebibytes` MiB of
// zeros, about 1 KiB per MiB: one compressed block repeated, so gigabytes
// cost nothing to make.
ByteVector ZlibStreamOfZeros(uint32_t mebibytes, const ByteVector& before = {});
// A zlib stream of `before`, `unit` `count` times and `after`, made of
// compressed runs repeated: millions of records cost little to make.
ByteVector ZlibStreamOfRepeats(const ByteVector& before, const ByteVector& unit, uint64_t count,
                               const ByteVector& after);

class SwfFixtureBuilder {
public:
    SwfFixtureBuilder& Version(uint8_t version);
    // Twips, written in the order given.
    SwfFixtureBuilder& Stage(int32_t xmin, int32_t xmax, int32_t ymin, int32_t ymax);
    // 8.8 fixed point: 0x1880 is 24.5.
    SwfFixtureBuilder& FrameRate(uint16_t fixed8_8);
    SwfFixtureBuilder& FrameCount(uint16_t count);
    SwfFixtureBuilder& Tag(uint16_t code, const ByteVector& body = {}, bool longForm = false);
    SwfFixtureBuilder& ShowFrame() { return Tag(1); }
    SwfFixtureBuilder& End() { return Tag(0); }
    // Bytes as they stand: hand-made or damaged records.
    SwfFixtureBuilder& Raw(const ByteVector& bytes);
    // The size field of the header; by default the real uncompressed size.
    SwfFixtureBuilder& DeclaredSize(uint32_t size);

    // The records alone, e.g. for the body of a DefineSprite.
    const ByteVector& Records() const { return records_; }
    // Everything after the 8-byte header, uncompressed.
    ByteVector Body() const;
    // Header included, uncompressed.
    uint32_t MovieSize() const;
    ByteVector Fws() const;
    ByteVector Cws() const;

private:
    ByteVector WithHeader(const char* signature, const ByteVector& body) const;

    ByteVector records_;
    ByteVector stage_ = RectBytes(0, 11000, 0, 8000);
    uint32_t declaredSize_ = 0;
    bool sizeSet_ = false;
    uint16_t frameRate_ = 12 << 8;
    uint16_t frameCount_ = 1;
    uint8_t version_ = 10;
};

// A compressed movie whose records are those of `head`, then `record`
// `count` times, then `after`; its header declares its true length.
ByteVector CwsFlood(const SwfFixtureBuilder& head, const ByteVector& record, uint64_t count, const ByteVector& after);

// A DefineSprite body: id, the frame count it claims, its records.
ByteVector SpriteBody(uint16_t id, uint16_t claimedFrames, const ByteVector& records);
// Shape 1, then sprites 2 to `sprites` + 1, each placing the one before,
// and a frame showing the last: the standalone movie of sprite n holds n
// sprites.
SwfFixtureBuilder SpriteChain(uint16_t sprites);
// A projector executable holding the movie at the offset.
ByteVector ProjectorFile(const ByteVector& movie, uint32_t offset);
void WriteFile(const std::filesystem::path& file, const ByteVector& bytes);

} // namespace test

} // namespace kvx
