/*
 * Assembles a movie in memory from the tags added to the writer and can save it to a file.
 * BuildMovie reserves the file header, encodes the frame rectangle, rate, frame count and tags
 * into a separate body, compresses that body if asked, appends it and fills in the header last.
 * Faults met by tags gather in the body stream and are checked once after the End tag. Add all
 * tags before building, as the frame count is written ahead of them.
 */
#include "swf/write/movie_writer.h"
#include "swf/records/tag_code.h"

#include "util/progress_subjects.h"
#include "swf/write/basic_records.h"
#include "swf/records/bit_stream.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <zlib.h>

namespace kvx {

namespace {

constexpr size_t kHeaderSize = 8;

// 8.8 fixed point, truncated toward zero, low 8 bits of each part kept.
void WriteFrameRate(FBitStream& out, float rate)
{
    // NaN and infinities become 0, and the clamp keeps the casts to int64_t within range.
    double value = std::isfinite(rate) ? rate : 0.0;
    value = std::clamp(value, -1e9, 1e9);
    const double whole = std::trunc(value);
    const auto fraction = static_cast<int64_t>((value - whole) * 256.0);
    // The fraction goes first, as the low byte: a rate of 29.97 has 0.97 * 256 = 248.3, so the
    // bytes are 248 and 29.
    out.WriteByte(static_cast<uint8_t>(fraction & 0xFF));
    out.WriteByte(static_cast<uint8_t>(static_cast<int64_t>(whole) & 0xFF));
}

} // namespace

void FMovieWriter::AddTag(std::unique_ptr<FObj> record)
{
    if (!record) return;
    if (record->IsShowFrame()) ++frameCount_;
    records_.push_back(std::move(record));
}

bool FMovieWriter::Fail(const std::string& message)
{
    // Returns false so that a caller can record the message and leave in one statement.
    error_ = message;
    return false;
}

void FMovieWriter::WriteTags(FBitStream& body)
{
    const std::shared_ptr<CSubject> subject = CSubjectManager::GetInstance().Find(kCreateMovieSubject);
    const size_t count = records_.size();
    for (size_t i = 0; i < count; ++i) {
        records_[i]->Write(body);
        // Covers the last tenth of the progress scale: four tags report 90, 92, 95 and 97. With no
        // tags the loop is skipped, so count is never a zero divisor.
        if (subject) subject->Notify(static_cast<int>(90.0 + 10.0 * double(i) / double(count)));
        if (cancel_ && cancel_->load()) break;
    }
}

bool FMovieWriter::BuildMovie(FBitStream& out, int32_t xmin, int32_t xmax, int32_t ymin, int32_t ymax,
                              float rate, uint8_t version, bool compress)
{
    error_.clear();
    // The numbering restarts however the build ends.
    struct ResetIds {
        uint16_t& counter;
        ~ResetIds() { counter = 0; }
    } resetIds{characterId_};

    // The header is patched at offset 0 afterwards, so the movie must start at the stream's first
    // byte.
    if (out.GetSize() != 0 || !out.IsAligned()) return Fail("the output stream is not empty");
    // A request to compress is ignored below version 6, and the movie is written plain.
    const bool compressed = compress && version >= 6;

    static constexpr uint8_t kPlaceholder[kHeaderSize] = {};
    for (const uint8_t b : kPlaceholder) out.WriteByte(b);

    FBitStream body;
    body.SetSwfVersion(version);
    // FRect takes both minimums first, unlike this method's parameters, which go axis by axis.
    FRect(xmin, ymin, xmax, ymax).Write(body);
    // The rectangle is packed in bits; the rate must start on a byte boundary.
    body.FlushBits();
    WriteFrameRate(body, rate);
    // Held at the field's maximum instead of wrapping: 70,000 frames are stored as 65,535.
    body.WriteWord(static_cast<uint16_t>(std::min<uint32_t>(frameCount_, 0xFFFF)));
    WriteTags(body);
    body.WriteTagHeader(TagCode::End, 0);
    if (!body.Error().empty()) return Fail(body.Error());

    const size_t bodySize = body.GetSize();
    // Leaves room for the header, as the length field below counts it in 32 bits.
    if (bodySize > std::numeric_limits<uint32_t>::max() - kHeaderSize)
        return Fail("the movie is larger than 4 GiB");
    // Left uninitialised: zero-filling tens of megabytes costs more than the copy.
    output_ = std::make_unique_for_overwrite<uint8_t[]>(bodySize);
    outputSize_ = body.CopyTo(output_.get());

    if (compressed) {
        uLongf packedSize = compressBound(static_cast<uLong>(bodySize));
        auto packed = std::make_unique_for_overwrite<uint8_t[]>(packedSize);
        const int result = compress2(packed.get(), &packedSize, output_.get(), static_cast<uLong>(bodySize), 9);
        if (result != Z_OK) return Fail("zlib could not compress the movie (code " + std::to_string(result) + ")");
        output_ = std::move(packed);
        outputSize_ = packedSize;
    }
    out.Append(output_.get(), outputSize_);

    // The length is that of the uncompressed movie in both cases: a body of 1,000 bytes gives
    // 1,008 however small it was packed.
    const auto fileLength = static_cast<uint32_t>(bodySize + kHeaderSize);
    const uint8_t header[kHeaderSize] = {static_cast<uint8_t>(compressed ? 'C' : 'F'),
                                         'W',
                                         'S',
                                         version,
                                         static_cast<uint8_t>(fileLength),
                                         static_cast<uint8_t>(fileLength >> 8),
                                         static_cast<uint8_t>(fileLength >> 16),
                                         static_cast<uint8_t>(fileLength >> 24)};
    out.OverwriteBytes(0, header, kHeaderSize);
    return true;
}

bool FMovieWriter::CreateMovie(const std::string& path, int32_t xmin, int32_t xmax, int32_t ymin, int32_t ymax,
                               float rate, uint8_t version, bool compress)
{
    FBitStream out;
    // The file is opened only after a complete build, so a failed one leaves an existing file
    // untouched.
    if (!BuildMovie(out, xmin, xmax, ymin, ymax, rate, version, compress)) return false;
    if (!out.WriteToFile(path)) return Fail("cannot write the movie to " + path);
    return true;
}

} // namespace kvx
