#include "swf/parse/movie_loader.h"

#include "swf/parse/projector.h"
#include "swf/codec/zlib_fill.h"
#include "swf/records/record_reader.h"
#include "swf/records/tag_code.h"
#include "util/limits.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <sys/mman.h>
#include <zlib.h>

namespace kvx {

namespace {

constexpr uint64_t kHeaderBytes = 8;
constexpr uint32_t kSmallestMovie = 21;
constexpr size_t kInputChunk = 256 * 1024;
constexpr uint64_t kFirstStep = 64 * 1024;
// How far past its declared length a compressed movie is inflated before its
// records are checked: writers get the length slightly wrong (one byte off).
constexpr uint64_t kDeclaredSlack = 64 * 1024;
constexpr uint64_t kLongestRecordHeader = 6;
// The frame rate and frame count after the stage rectangle.
constexpr uint64_t kRateAndCount = 4;
// The header and the longest stage rectangle: records are followed only past them.
constexpr uint64_t kLongestMovieStart = kHeaderBytes + 17 + kRateAndCount;
// Past this many inflated bytes a stream that inflates more than kMostMovieRatio
// times its compressed bytes is taken for a bomb: a movie's images, sounds
// and videos are compressed already, and real movies stay far below it.
constexpr uint64_t kRatioCheckFrom = 64u << 20;
constexpr uint64_t kMostMovieRatio = 256;
// Bytes inflated between two looks at the records and the ratio.
constexpr uint64_t kInflateStep = 4u << 20;

std::string WrongLength(uint32_t declared, const std::string& found)
{
    return "the header's length is wrong: it declares " + std::to_string(declared) + " bytes, " + found;
}

std::string CutShortText(uint64_t held, uint32_t declared)
{
    return "the movie is cut short: " + std::to_string(held) + " of " + std::to_string(declared) + " bytes";
}

uint32_t ReadLe32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Large movies are written once front to back; huge pages spare most of
// the page faults that filling fresh memory costs.
void AdviseHugePages(uint8_t* bytes, uint64_t size)
{
    constexpr uint64_t kHugePage = 2u << 20;
    if (size < 4 * kHugePage) return;
    const uintptr_t start = (reinterpret_cast<uintptr_t>(bytes) + kHugePage - 1) & ~(kHugePage - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(bytes) + size) & ~(kHugePage - 1);
    if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

} // namespace

std::string RecordCapText(uint64_t cap)
{
    return "the movie holds more than " + std::to_string(cap) + " records, past the cap on records: it is not read";
}

bool NamesProjector(const std::string& fileName)
{
    return fileName.size() > 3 && strcasecmp(fileName.c_str() + fileName.size() - 3, "exe") == 0;
}

void MovieBuffer::FreeBytes::operator()(uint8_t* p) const
{
    std::free(p);
}

bool MovieBuffer::Reserve(uint64_t bytes)
{
    if (bytes <= capacity_) return true;
    if (bytes > SIZE_MAX) return false;
    // realloc lets the C library move large blocks by remapping pages.
    auto* grown = static_cast<uint8_t*>(std::realloc(bytes_.get(), size_t(bytes)));
    if (!grown) return false;
    (void)bytes_.release();
    bytes_.reset(grown);
    capacity_ = bytes;
    AdviseHugePages(grown, bytes);
    return true;
}

void MovieBuffer::Release()
{
    bytes_.reset();
    size_ = 0;
    capacity_ = 0;
}

struct MovieLoader::Inflater {
    z_stream stream{};
    bool ready = false;
    ~Inflater()
    {
        if (ready) inflateEnd(&stream);
    }
};

MovieLoader::MovieLoader() = default;
MovieLoader::~MovieLoader() = default;

bool MovieLoader::Fail(std::string message, LoadFailure failure)
{
    error_ = std::move(message);
    failure_ = failure;
    return false;
}

bool MovieLoader::Open(const std::string& path, bool probeProjector, MovieBuffer& buffer)
{
    buffer_ = &buffer;
    buffer.Release();
    std::string reason;
    FilePtr file = OpenFileForReading(path, &reason);
    if (!file) return Fail(std::move(reason));
    return Start(std::move(file), probeProjector);
}

bool MovieLoader::Open(std::span<const uint8_t> bytes, bool probeProjector, MovieBuffer& buffer)
{
    buffer_ = &buffer;
    buffer.Release();
    if (bytes.size() < kHeaderBytes) return Fail("the file is too short for a movie header");
    // A read-only stream over the bytes: the file and memory paths stay one.
    FilePtr file(fmemopen(const_cast<uint8_t*>(bytes.data()), bytes.size(), "rb"));
    if (!file) return Fail(std::string("cannot open the bytes (") + std::strerror(errno) + ")");
    return Start(std::move(file), probeProjector);
}

bool MovieLoader::Start(FilePtr file, bool probeProjector)
{
    file_ = std::move(file);
    if (fseeko(file_.get(), 0, SEEK_END) != 0) return Fail("cannot measure the file");
    const off_t length = ftello(file_.get());
    if (length < 0 || fseeko(file_.get(), 0, SEEK_SET) != 0) return Fail("cannot measure the file");
    fileLength_ = uint64_t(length);
    if (probeProjector && !FindProjectorMovie()) return false;
    return ReadHeader();
}

bool MovieLoader::FindProjectorMovie()
{
    const auto offset = FindProjectorMovieOffset(fileLength_, [this](uint64_t at, uint8_t (&bytes)[3]) {
        return fseeko(file_.get(), off_t(at), SEEK_SET) == 0 && std::fread(bytes, 1, 3, file_.get()) == 3;
    });
    if (!offset) return Fail("no movie found in the projector");
    base_ = *offset;
    return true;
}

bool MovieLoader::ReadHeader()
{
    uint8_t header[kHeaderBytes];
    if (fseeko(file_.get(), off_t(base_), SEEK_SET) != 0 ||
        std::fread(header, 1, sizeof header, file_.get()) != sizeof header)
        return Fail("the file is too short for a movie header");
    if (std::memcmp(header, "ZWS", 3) == 0) return Fail("LZMA-compressed movies are not supported", LoadFailure::LzmaCompressed);
    const bool fws = std::memcmp(header, "FWS", 3) == 0;
    compressed_ = std::memcmp(header, "CWS", 3) == 0;
    if (!fws && !compressed_) return Fail("not a SWF movie");
    version_ = header[3];
    declaredSize_ = ReadLe32(header + 4);
    if (declaredSize_ < kSmallestMovie)
        return Fail("the header declares " + std::to_string(declaredSize_) + " bytes, fewer than a movie needs");

    movieLimit_ = std::min<uint64_t>(GetLimits().inflatedMovieBytes.load(), UINT32_MAX);
    const uint64_t available = fileLength_ - base_;
    if (compressed_) {
        inputLeft_ = available - kHeaderBytes;
        sizeHint_ = std::min<uint64_t>({declaredSize_, movieLimit_, kHeaderBytes + inputLeft_ * kMostDeflateRatio + kFirstStep});
        allowedEnd_ = uint64_t{declaredSize_} + kDeclaredSlack;
        inflater_ = std::make_unique<Inflater>();
        if (inflateInit(&inflater_->stream) != Z_OK) return Fail("out of memory");
        inflater_->ready = true;
        input_.resize(size_t(std::min<uint64_t>(kInputChunk, std::max<uint64_t>(inputLeft_, 1))));
    } else {
        // A file shorter than its declared size loads what it has; the
        // reader gives zeros beyond.
        sizeHint_ = std::min<uint64_t>(declaredSize_, available);
        if (sizeHint_ > movieLimit_)
            return Fail("the movie exceeds the limit of " + std::to_string(movieLimit_) + " bytes");
        // A projector keeps more after its movie.
        if (declaredSize_ > available || (declaredSize_ < available && base_ == 0))
            warning_ = WrongLength(declaredSize_, "the file holds " + std::to_string(available));
        if (declaredSize_ > available) cutShort_ = CutShortText(available, declaredSize_);
    }
    if (!buffer_->Reserve(kHeaderBytes)) return Fail("out of memory");
    std::memcpy(buffer_->data(), header, sizeof header);
    buffer_->data()[0] = 'F';
    buffer_->SetSize(kHeaderBytes);
    complete_ = !compressed_ && sizeHint_ == kHeaderBytes;
    return true;
}

bool MovieLoader::LoadUpTo(uint64_t end)
{
    if (!file_) return Fail("no movie is open");
    if (complete_ || buffer_->size() >= end) return true;
    return compressed_ ? Inflate(end) : ReadPlain(end);
}

bool MovieLoader::ReadPlain(uint64_t end)
{
    const uint64_t want = std::min(end, sizeHint_);
    const uint64_t size = buffer_->size();
    if (want <= size) return true;
    const uint64_t room = want == sizeHint_ ? want : std::min(sizeHint_, std::max({want, size * 2, kFirstStep}));
    if (!buffer_->Reserve(room)) return Fail("out of memory for a movie of " + std::to_string(sizeHint_) + " bytes");
    const uint64_t count = room - size;
    if (std::fread(buffer_->data() + size, 1, size_t(count), file_.get()) != count)
        return Fail("read error at offset " + std::to_string(base_ + size));
    buffer_->SetSize(room);
    complete_ = room == sizeHint_;
    return true;
}

bool MovieLoader::Inflate(uint64_t end)
{
    z_stream& zs = inflater_->stream;
    while (buffer_->size() < end && !complete_) {
        if (buffer_->size() >= allowedEnd_ && !RecordsGoOn()) {
            if (!error_.empty()) return false;
            complete_ = true;
            warning_ = WrongLength(declaredSize_, "but the compressed movie holds more: inflating stopped after " +
                                                      std::to_string(buffer_->size()) + " bytes, past its last record");
            break;
        }
        if (buffer_->size() == buffer_->capacity() && !GrowForInflate(end)) return false;
        if (complete_) break;
        if (zs.avail_in == 0 && !FeedInput()) {
            if (!error_.empty()) return false;
            // The stream ends early: keep what was inflated.
            complete_ = true;
            if (buffer_->size() < declaredSize_) cutShort_ = CutShortText(buffer_->size(), declaredSize_);
            break;
        }
        const uint64_t size = buffer_->size();
        const uInt room = uInt(std::min<uint64_t>({buffer_->capacity() - size, allowedEnd_ - size, kInflateStep}));
        zs.next_out = buffer_->data() + size;
        zs.avail_out = room;
        const uInt inputBefore = zs.avail_in;
        const int result = inflate(&zs, Z_SYNC_FLUSH);
        buffer_->SetSize(size + (room - zs.avail_out));
        if (!FollowRecords() || !RatioIsReal()) return false;
        if (result == Z_STREAM_END) {
            complete_ = true;
        } else if ((result != Z_OK && result != Z_BUF_ERROR) ||
                   (zs.avail_in == inputBefore && zs.avail_out == room && zs.avail_in > 0)) {
            return Fail(std::string("the compressed movie is damaged (") + (zs.msg ? zs.msg : "no progress") +
                        ") after " + std::to_string(buffer_->size()) + " bytes");
        }
    }
    if (complete_ && warning_.empty() && buffer_->size() != declaredSize_)
        warning_ = WrongLength(declaredSize_, "the movie inflates to " + std::to_string(buffer_->size()));
    return true;
}

// Follows the top-level records over the bytes inflated so far, as they
// come, so that a flood of tiny records is refused before it fills memory.
// False, with the error set, past the record cap.
bool MovieLoader::FollowRecords()
{
    const uint64_t size = buffer_->size();
    if (endFound_ || size < kLongestMovieStart) return true;
    RecordReader reader(buffer_->data(), size);
    if (nextRecord_ == 0) {
        reader.Seek(kHeaderBytes);
        reader.Rect();
        reader.Skip(kRateAndCount);
        nextRecord_ = reader.Position();
    }
    const uint64_t cap = GetLimits().movieRecords.load();
    while (nextRecord_ + kLongestRecordHeader <= size) {
        reader.Seek(nextRecord_);
        const RecordHeader header = ReadRecordHeader(reader);
        if (++recordsFollowed_ > cap) return Fail(RecordCapText(cap));
        if (header.code == TagCode::End) {
            endFound_ = true;
            return true;
        }
        nextRecord_ += header.headerBytes + uint64_t{header.bodyLength};
    }
    return true;
}

bool MovieLoader::RatioIsReal()
{
    const uint64_t size = buffer_->size();
    const uint64_t consumed = inflater_->stream.total_in;
    if (size <= kRatioCheckFrom || size <= consumed * kMostMovieRatio) return true;
    return Fail("the compressed movie inflates to more than " + std::to_string(kMostMovieRatio) +
                " times its size (" + std::to_string(size) + " bytes from " + std::to_string(consumed) +
                "): no movie compresses so well, it is not read");
}

// True, with room to inflate further, while the top-level records run past
// the bytes inflated so far; false once the End record comes first: nothing
// the walk reads lies further.
bool MovieLoader::RecordsGoOn()
{
    const uint64_t size = buffer_->size();
    if (!FollowRecords() || endFound_) return false;
    // Geometric steps keep a movie of many small records from being
    // inflated a few bytes at a time.
    allowedEnd_ = std::max(nextRecord_ + kLongestRecordHeader, size + std::max(kDeclaredSlack, size / 2));
    return true;
}

bool MovieLoader::GrowForInflate(uint64_t end)
{
    const uint64_t capacity = buffer_->capacity();
    if (capacity >= movieLimit_) {
        // Full at the limit: the movie fits only when the stream ends here.
        if (StreamEndsHere()) return complete_ = true;
        return error_.empty() ? Fail("the inflated movie exceeds the limit of " + std::to_string(movieLimit_) + " bytes")
                              : false;
    }
    uint64_t grown = std::max({capacity * 2, kFirstStep, std::min(end, sizeHint_)});
    grown = std::min(grown, movieLimit_);
    if (!buffer_->Reserve(grown)) return Fail("out of memory after inflating " + std::to_string(capacity) + " bytes");
    return true;
}

// False when no compressed bytes are left, or on a read error (error_ set).
bool MovieLoader::FeedInput()
{
    if (inputLeft_ == 0) return false;
    const size_t got = std::fread(input_.data(), 1, size_t(std::min<uint64_t>(input_.size(), inputLeft_)), file_.get());
    if (got == 0) return Fail("read error at offset " + std::to_string(fileLength_ - inputLeft_));
    inputLeft_ -= got;
    inflater_->stream.next_in = input_.data();
    inflater_->stream.avail_in = uInt(got);
    return true;
}

// Inflates into a one-byte scratch: true when no byte comes out before the
// stream (or its input) ends; false with error_ set when the stream is damaged.
bool MovieLoader::StreamEndsHere()
{
    z_stream& zs = inflater_->stream;
    for (;;) {
        if (zs.avail_in == 0 && !FeedInput()) return error_.empty();
        uint8_t extra;
        zs.next_out = &extra;
        zs.avail_out = 1;
        const uInt inputBefore = zs.avail_in;
        const int result = inflate(&zs, Z_SYNC_FLUSH);
        if (zs.avail_out == 0) return false;
        if (result == Z_STREAM_END) return true;
        if ((result != Z_OK && result != Z_BUF_ERROR) || zs.avail_in == inputBefore)
            return Fail(std::string("the compressed movie is damaged (") + (zs.msg ? zs.msg : "no progress") + ")");
    }
}

} // namespace kvx
