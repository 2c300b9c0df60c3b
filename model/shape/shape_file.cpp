/*
 * Gathers raw SWF tags, a shape and the bitmaps it needs, into a file image and reads such images
 * back. Both directions go through TakeTag, which copies one tag and adds its size to total_, so
 * total_ stays at 10 plus the bytes in tags_: the writer stores it, and the reader compares it
 * with the stored figure. Tags and total carry over between calls, so Init or Clear comes before a
 * new file; ExportShape does both itself. Adding a tag reports failure as 0, while reading and
 * writing files return false and leave a message in error_.
 */
#include "model/shape/shape_file.h"

#include "model/image/image.h"
#include "model/image/image_record.h"
#include "swf/parse/bitmap_files.h"
#include "swf/parse/swf_parse.h"
#include "swf/parse/swf_tag.h"
#include "swf/records/record_reader.h"
#include "util/file_io.h"
#include "util/overwrite_prompt.h"
#include "util/path_name.h"

#include <algorithm>
#include <filesystem>

namespace kvx {

namespace {

constexpr uint64_t kMaxFileBytes = uint64_t(1) << 30;

bool IsImageCode(uint16_t code)
{
    return GetBitmapFileType(code).has_value();
}

void PutU16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    PutU16(out, uint16_t(value));
    PutU16(out, uint16_t(value >> 16));
}

// The importer's image of a lone tag: the tag inside a movie of its own.
std::unique_ptr<zelImage> ImageOfTag(std::span<const uint8_t> tag)
{
    constexpr uint8_t kVersion = 10;
    std::vector<uint8_t> movie{'F', 'W', 'S', kVersion, 0, 0, 0, 0, 0x00, 0x00, 0x0C, 0x01, 0x00};
    movie.insert(movie.end(), tag.begin(), tag.end());
    PutU16(movie, 0);  // End
    const uint32_t size = uint32_t(movie.size());
    // The length is filled in last, once the End tag is on: 300 bytes give 44, 1, 0, 0.
    for (int i = 0; i < 4; ++i) movie[4 + i] = uint8_t(size >> (8 * i));
    CSWFParse parse;
    parse.SetSourceFileName("shape.swf");
    const CSWFTag* root = parse.ParseBytes(movie, false) ? parse.MovieRoot() : nullptr;
    if (root)
        for (const CSWFTag* record : root->Children())
            if (IsImageCode(record->tagCode)) return MakeImageFromRecord(parse, *record);
    return nullptr;
}

// A label as a file name: no folders, no hidden file.
std::string NameFromLabel(const std::string& label)
{
    // For a label of dots alone find_first_not_of gives npos, which min turns into the length, so
    // substr returns an empty name where npos would make it throw.
    const size_t start = std::min(label.find_first_not_of('.'), label.size());
    return label.substr(start);
}

} // namespace

void ShapeFileWriter::Init()
{
    total_ = kHeaderSize;
    version_ = 2;
    objects_.clear();
    tags_.clear();
    error_.clear();
}

// Unlike Init this keeps error_ and version_, so ExportShape can clear up after a failure and
// LastError still tells why.
void ShapeFileWriter::Clear()
{
    objects_.clear();
    tags_.clear();
    total_ = kHeaderSize;
}

bool ShapeFileWriter::Fail(std::string why)
{
    error_ = std::move(why);
    return false;
}

bool ShapeFileWriter::ParseTagHeader(std::span<const uint8_t> tag, uint32_t& wholeSize, uint16_t* code, uint16_t* id)
{
    kvx::RecordReader in(tag);
    const kvx::RecordHeader header = kvx::ReadRecordHeader(in);
    // Added in 64 bits: a body length of 0xFFFFFFFF plus a 6-byte header would wrap to 5 in 32
    // bits and pass the size test.
    const uint64_t whole = uint64_t(header.headerBytes) + header.bodyLength;
    if (in.Overran() || whole > tag.size()) return false;
    wholeSize = uint32_t(whole);
    if (code) *code = header.code;
    // The first two body bytes are taken for the id whatever the tag's code; a shorter body gives
    // 0.
    if (id) *id = header.bodyLength >= 2 ? in.U16() : 0;
    return true;
}

std::optional<ShapeFileWriter::TagEntry> ShapeFileWriter::TakeTag(std::span<const uint8_t> tag, uint16_t& code)
{
    uint32_t size = 0;
    uint16_t id = 0;
    if (!ParseTagHeader(tag, size, &code, &id)) return std::nullopt;
    // The total is a uint32 in the file.
    if (uint64_t(total_) + size > UINT32_MAX) return std::nullopt;
    total_ += size;
    return TagEntry{id, code, std::vector<uint8_t>(tag.begin(), tag.begin() + size)};
}

uint32_t ShapeFileWriter::AddTag(std::span<const uint8_t> tag)
{
    uint16_t code = 0;
    std::optional<TagEntry> entry = TakeTag(tag, code);
    if (!entry) return 0;
    const auto size = uint32_t(entry->bytes.size());
    if (!IsImageCode(code)) {
        tags_.push_back(std::move(*entry));
        return size;
    }
    // The image is made before the entry is moved away below; if none can be made, the tag is kept
    // all the same. Adding images A and B, then shape S, leaves the tags as B, A, S but the
    // objects as A, B, so the two lists do not share indices.
    if (std::unique_ptr<zelImage> image = ImageOfTag(entry->bytes)) objects_.push_back(std::move(image));
    tags_.insert(tags_.begin(), std::move(*entry));
    return size;
}

uint32_t ShapeFileWriter::AppendTag(std::span<const uint8_t> tag)
{
    uint16_t code = 0;
    std::optional<TagEntry> entry = TakeTag(tag, code);
    if (!entry) return 0;
    tags_.push_back(std::move(*entry));
    return uint32_t(tags_.back().bytes.size());
}

uint32_t ShapeFileWriter::AddCharacterWithDependencies(const CSWFBaseParse& parse, const CSWFTag& record)
{
    if (record.GetCategory() != ResourceCategory::Shape) return 0;
    uint32_t sum = 0;
    for (const CSWFTag* child : record.Children())
        if (child->GetCategory() == ResourceCategory::Image) sum += AddTag(parse.GetRecordBytes(*child));
    return sum + AddTag(parse.GetRecordBytes(record));
}

uint32_t ShapeFileWriter::AddCharacterById(const CSWFBaseParse& parse, uint16_t id)
{
    const CSWFTag* root = parse.MovieRoot();
    if (!root) return 0;
    for (const CSWFTag* record : root->Children())
        if (record->characterId == id) return AddCharacterWithDependencies(parse, *record);
    return 0;
}

std::vector<uint8_t> ShapeFileWriter::BuildImage() const
{
    std::vector<uint8_t> image(std::begin(kMagic), std::end(kMagic));
    image.reserve(total_);
    PutU32(image, total_);
    PutU16(image, uint16_t(tags_.size()));
    for (const TagEntry& tag : tags_) image.insert(image.end(), tag.bytes.begin(), tag.bytes.end());
    return image;
}

bool ShapeFileWriter::WriteFile(const std::string& utf8Path)
{
    // BuildImage stores the count in 16 bits, where 65536 tags would come out as 0.
    if (tags_.size() > UINT16_MAX) return Fail("more tags than a shape file can count");
    const std::vector<uint8_t> image = BuildImage();
    if (!WriteBufferToFile(utf8Path, image.data(), image.size(), false))
        return Fail(utf8Path + ": the shape file could not be written");
    return true;
}

bool ShapeFileWriter::AddTags(std::span<const uint8_t> bytes, uint64_t at, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i) {
        // A tag that was taken is at least as long as its 2-byte header, so 0 can only mean
        // failure. The bounds test comes first because subspan past the end is undefined. With
        // tags of 26 and 40 bytes from offset 10, the offset goes 10, 36, 76.
        const uint32_t size = at < bytes.size() ? AddTag(bytes.subspan(at)) : 0;
        if (size == 0) return Fail("tag " + std::to_string(i + 1) + " of " + std::to_string(count) + " at offset " +
                                   std::to_string(at) + " runs past the end of the file");
        at += size;
    }
    return true;
}

bool ShapeFileWriter::ReadImage(std::span<const uint8_t> bytes)
{
    kvx::RecordReader in(bytes);
    uint32_t stored = 0;
    if (bytes.size() >= 3 && std::equal(kMagic, kMagic + 3, bytes.begin())) {
        // The three letters alone rule out an old file, so an unknown fourth byte fails here and
        // the magic is not read as a size.
        if (bytes.size() < 4 || bytes[3] != uint8_t(kMagic[3]))
            return Fail("a shape file of an unknown version");
        version_ = 2;
        in.Seek(4);
        stored = in.U32();
        const uint16_t count = in.U16();
        if (in.Overran()) return Fail("the shape file's header is cut short");
        if (!AddTags(bytes, kHeaderSize, count)) return false;
    } else {
        version_ = 1;
        stored = in.U32();
        if (in.Overran()) return Fail("the shape file's header is cut short");
        if (!AddTags(bytes, 4, 1)) return false;
    }
    // Comes after AddTags, which brings total_ up to date: tags of 26 and 40 bytes need a stored
    // 76.
    if (stored != total_)
        return Fail("the shape file says it holds " + std::to_string(stored) + " bytes, its tags make " +
                    std::to_string(total_));
    return true;
}

bool ShapeFileWriter::LoadFile(const std::string& utf8Path)
{
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(utf8Path, bytes, kMaxFileBytes)) return Fail(utf8Path + ": cannot be read");
    // ReadImage has set error_; its text is joined to the path before Fail replaces it.
    if (!ReadImage(bytes)) return Fail(utf8Path + ": " + error_);
    return true;
}

bool ShapeFileWriter::ExportShape(const CSWFBaseParse& parse, const CSWFTag& record, const std::string& folder,
                                  const std::string& fileName, std::string* outPath)
{
    if (record.GetCategory() != ResourceCategory::Shape)
        return Fail("ZLS v2 just save shape type, just one shape tag and some image tags.");
    const std::string stem = NameFromLabel(fileName.empty() ? record.FormatLabel(true, true) : fileName);
    const std::string path = (std::filesystem::path(folder) / kvx::SafeFileName(stem, "zls")).string();
    if (!ConfirmOverwriteFile(path)) return Fail(path + ": the file was kept");
    if (outPath) *outPath = path;
    // Reached only after the prompt, so a declined overwrite leaves the tags already held in
    // place.
    Init();
    if (AddCharacterWithDependencies(parse, record) == 0) {
        Clear();
        return Fail(path + ": the shape's record could not be read");
    }
    const bool written = WriteFile(path);
    Clear();
    return written;
}

} // namespace kvx
