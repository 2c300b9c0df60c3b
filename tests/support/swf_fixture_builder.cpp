/*
 * Assembles movies in memory from little-endian fields, bit-packed rectangles and records. Bytes
 * makes a record's body, TagRecord puts the header before it, and SwfFixtureBuilder collects the
 * records in the order they are added. The frame header is put together only when Body, Fws or Cws
 * runs, so its setters may be called before or after the records. For huge movies CwsFlood repeats
 * compressed runs instead of compressing the whole body.
 */
#include "swf_fixture_builder.h"

#include "bit_writer.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <zlib.h>

namespace kvx {

namespace test {

namespace {

unsigned SignedBitsFor(int32_t value)
{
    // Finds the smallest two's complement width: 0 and -1 take 1 bit, 1 takes 2, and 11000 takes
    // 15 because 2^13 <= 11000 < 2^14. The shifts are done in 64 bits since 2^31 does not fit an
    // int32_t.
    unsigned bits = 1;
    while (bits < 32 && (value < -(int64_t(1) << (bits - 1)) || value >= (int64_t(1) << (bits - 1)))) ++bits;
    return bits;
}

// Lowest byte first; bits above the given count of bytes are dropped.
void PutLe(ByteVector& out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

} // namespace

Bytes& Bytes::U8(uint8_t value)
{
    bytes_.push_back(value);
    return *this;
}

Bytes& Bytes::U16(uint16_t value)
{
    PutLe(bytes_, value, 2);
    return *this;
}

Bytes& Bytes::U32(uint32_t value)
{
    PutLe(bytes_, value, 4);
    return *this;
}

Bytes& Bytes::Str(std::string_view text)
{
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    bytes_.push_back(0);
    return *this;
}

Bytes& Bytes::Raw(const ByteVector& bytes)
{
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

Bytes& Bytes::Fill(size_t count, uint8_t value)
{
    bytes_.insert(bytes_.end(), count, value);
    return *this;
}

ByteVector TagRecord(uint16_t code, const ByteVector& body, bool longForm)
{
    ByteVector out;
    // A short length of 0x3F is the mark of the long form, so 62 bytes is the longest short body.
    // The code must be below 1024 to fit its ten bits: code 1 without a body gives 40 00.
    if (longForm || body.size() >= 0x3F) {
        PutLe(out, uint32_t(code) << 6 | 0x3F, 2);
        PutLe(out, body.size(), 4);
    } else {
        PutLe(out, uint32_t(code) << 6 | uint32_t(body.size()), 2);
    }
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

ByteVector RectBytes(int32_t xmin, int32_t xmax, int32_t ymin, int32_t ymax)
{
    // All four values share the width of the widest one: 0, 11000, 0, 8000 take 15 bits each. The
    // width field has five bits, so values must fit in 31 bits, from -2^30 to 2^30 - 1.
    const unsigned bits = std::max({SignedBitsFor(xmin), SignedBitsFor(xmax), SignedBitsFor(ymin), SignedBitsFor(ymax)});
    BitWriter writer;
    writer.Put(bits, 5);
    for (const int32_t value : {xmin, xmax, ymin, ymax}) writer.Put(uint32_t(value), bits);
    return writer.Finish();
}

ByteVector Deflate(const ByteVector& bytes)
{
    // compressBound gives the worst case; compress2 then sets size to the real length, to which
    // the buffer is cut.
    uLongf size = compressBound(uLong(bytes.size()));
    ByteVector out(size);
    if (compress2(out.data(), &size, bytes.data(), uLong(bytes.size()), Z_BEST_SPEED) != Z_OK)
        throw std::runtime_error("deflate failed");
    out.resize(size);
    return out;
}

namespace {

// Raw deflate blocks ending with a full flush: on a byte boundary and with no
// reference to earlier data, so such blocks can follow one another.
ByteVector FlushedBlocks(const ByteVector& bytes)
{
    z_stream zs{};
    // Window bits of -15 select raw deflate without zlib's header and checksum, which
    // ZlibStreamOfRepeats writes once for the whole stream.
    deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    ByteVector blocks(deflateBound(&zs, uLong(bytes.size())) + 64);
    zs.next_in = const_cast<Bytef*>(bytes.data());
    zs.avail_in = uInt(bytes.size());
    zs.next_out = blocks.data();
    zs.avail_out = uInt(blocks.size());
    // Z_FULL_FLUSH, unlike Z_FINISH, marks no block as final, so an inflater goes on to whatever
    // is appended.
    deflate(&zs, Z_FULL_FLUSH);
    blocks.erase(blocks.end() - zs.avail_out, blocks.end());
    deflateEnd(&zs);
    return blocks;
}

} // namespace

ByteVector ZlibStreamOfRepeats(const ByteVector& before, const ByteVector& unit, uint64_t count, const ByteVector& after)
{
    ByteVector stream = {0x78, 0xDA};
    uLong check = adler32(0, nullptr, 0);
    const auto append = [&](const ByteVector& bytes, uint64_t times) {
        if (bytes.empty() || times == 0) return;
        const ByteVector blocks = FlushedBlocks(bytes);
        // The checksum of one copy is computed once and combined for each repeat, so the expanded
        // bytes are never gone over again.
        const uLong bytesCheck = adler32(adler32(0, nullptr, 0), bytes.data(), uInt(bytes.size()));
        for (uint64_t i = 0; i < times; ++i) {
            stream.insert(stream.end(), blocks.begin(), blocks.end());
            check = adler32_combine(check, bytesCheck, z_off_t(bytes.size()));
        }
    };
    append(before, 1);
    // Units gathered into runs of about 64 KiB, so each compressed run is small.
    const uint64_t perRun = unit.empty() ? 1 : std::max<uint64_t>(1, (64u << 10) / unit.size());
    ByteVector run;
    for (uint64_t i = 0; i < std::min(perRun, count); ++i) run.insert(run.end(), unit.begin(), unit.end());
    // When the count is below perRun this appends nothing, and the rest below holds all the units.
    append(run, count / perRun);
    ByteVector rest;
    for (uint64_t i = 0; i < count % perRun; ++i) rest.insert(rest.end(), unit.begin(), unit.end());
    append(rest, 1);
    append(after, 1);
    stream.insert(stream.end(), {0x03, 0x00});  // the final, empty block
    // zlib stores its Adler-32 highest byte first, unlike the little-endian fields of the movie.
    for (int shift = 24; shift >= 0; shift -= 8) stream.push_back(uint8_t(check >> shift));
    return stream;
}

ByteVector ZlibStreamOfZeros(uint32_t mebibytes, const ByteVector& before)
{
    // A unit of 1 MiB is larger than a run, so it is compressed once and its blocks are repeated
    // for each MiB.
    return ZlibStreamOfRepeats(before, ByteVector(1 << 20, 0), mebibytes, {});
}

ByteVector CwsFlood(const SwfFixtureBuilder& head, const ByteVector& record, uint64_t count, const ByteVector& after)
{
    const ByteVector body = head.Body();
    // Added up in 64 bits and then held at UINT32_MAX, since the header's size field has only 32
    // bits.
    const uint64_t size = 8 + body.size() + record.size() * count + after.size();
    const uint32_t declared = uint32_t(std::min<uint64_t>(size, UINT32_MAX));
    // Only the body of `head` is used: the version is 10 here whatever its Version or DeclaredSize
    // say. `head` should have no end record, or a reader stops before the repeated ones.
    ByteVector movie = {'C', 'W', 'S', 10};
    for (int shift = 0; shift < 32; shift += 8) movie.push_back(uint8_t(declared >> shift));
    const ByteVector stream = ZlibStreamOfRepeats(body, record, count, after);
    movie.insert(movie.end(), stream.begin(), stream.end());
    return movie;
}

SwfFixtureBuilder& SwfFixtureBuilder::Version(uint8_t version)
{
    version_ = version;
    return *this;
}

SwfFixtureBuilder& SwfFixtureBuilder::Stage(int32_t xmin, int32_t xmax, int32_t ymin, int32_t ymax)
{
    stage_ = RectBytes(xmin, xmax, ymin, ymax);
    return *this;
}

SwfFixtureBuilder& SwfFixtureBuilder::FrameRate(uint16_t fixed8_8)
{
    frameRate_ = fixed8_8;
    return *this;
}

SwfFixtureBuilder& SwfFixtureBuilder::FrameCount(uint16_t count)
{
    frameCount_ = count;
    return *this;
}

SwfFixtureBuilder& SwfFixtureBuilder::Tag(uint16_t code, const ByteVector& body, bool longForm)
{
    return Raw(TagRecord(code, body, longForm));
}

SwfFixtureBuilder& SwfFixtureBuilder::Raw(const ByteVector& bytes)
{
    records_.insert(records_.end(), bytes.begin(), bytes.end());
    return *this;
}

SwfFixtureBuilder& SwfFixtureBuilder::DeclaredSize(uint32_t size)
{
    declaredSize_ = size;
    // A flag of its own lets a test declare a size of 0.
    sizeSet_ = true;
    return *this;
}

ByteVector SwfFixtureBuilder::Body() const
{
    ByteVector body = stage_;
    PutLe(body, frameRate_, 2);
    PutLe(body, frameCount_, 2);
    body.insert(body.end(), records_.begin(), records_.end());
    return body;
}

uint32_t SwfFixtureBuilder::MovieSize() const
{
    // Must agree with Body: 8 bytes of header, the stage, 2 bytes each for rate and count, then
    // the records.
    return uint32_t(8 + stage_.size() + 4 + records_.size());
}

ByteVector SwfFixtureBuilder::WithHeader(const char* signature, const ByteVector& body) const
{
    ByteVector movie(signature, signature + 3);
    movie.push_back(version_);
    // The default is the uncompressed size for CWS as well, although `body` is then already
    // compressed.
    PutLe(movie, sizeSet_ ? declaredSize_ : MovieSize(), 4);
    movie.insert(movie.end(), body.begin(), body.end());
    return movie;
}

ByteVector SwfFixtureBuilder::Fws() const
{
    return WithHeader("FWS", Body());
}

ByteVector SwfFixtureBuilder::Cws() const
{
    return WithHeader("CWS", Deflate(Body()));
}

ByteVector SpriteBody(uint16_t id, uint16_t claimedFrames, const ByteVector& records)
{
    // The frame count is written as claimed and not compared with the records, so the two may
    // differ.
    return Bytes().U16(id).U16(claimedFrames).Raw(records);
}

SwfFixtureBuilder SpriteChain(uint16_t sprites)
{
    constexpr uint16_t kDefineShape = 2, kPlaceObject2 = 26, kDefineSprite = 39;
    SwfFixtureBuilder builder;
    builder.Tag(kDefineShape, Bytes().U16(1).Raw(RectBytes(0, 20, 0, 20)).U8(0).U8(0).U8(0));
    // The counter is wider than the ids because a 16-bit one could never reach the bound for 65535
    // sprites. Ids stay distinct up to 65534 sprites.
    for (uint32_t id = 2; id < uint32_t(sprites) + 2; ++id) {
        SwfFixtureBuilder records;
        // Flag 0x02 says that a character id follows the depth, here 1. Sprite 2 places shape 1,
        // sprite 3 places sprite 2, and so on.
        records.Tag(kPlaceObject2, Bytes().U8(0x02).U16(1).U16(uint16_t(id - 1))).ShowFrame().End();
        builder.Tag(kDefineSprite, SpriteBody(uint16_t(id), 1, records.Records()));
    }
    builder.Tag(kPlaceObject2, Bytes().U8(0x02).U16(1).U16(uint16_t(sprites + 1))).ShowFrame().End();
    return builder;
}

ByteVector ProjectorFile(const ByteVector& movie, uint32_t offset)
{
    // The offset must be at least 2, as the two letters are written into the padding before the
    // movie.
    ByteVector file(offset, 0);
    file[0] = 'M';
    file[1] = 'Z';
    file.insert(file.end(), movie.begin(), movie.end());
    return file;
}

void WriteFile(const std::filesystem::path& file, const ByteVector& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Flushing here brings a late write error to light, which the stream's destructor would
    // swallow.
    if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
}

} // namespace test

} // namespace kvx
