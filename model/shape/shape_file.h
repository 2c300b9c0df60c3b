// The ".zls" shape file: one vector shape with the bitmaps its fills use,
// kept as raw SWF tags so that a shape can move from one movie to another.
//
// Layout, little-endian: "ZLS2", uint32 total size (10 + the sizes of the
// tags), uint16 tag count, then the tags, each a whole SWF tag (header and
// body): the image tags first, the shape tag last. A file without the magic
// is an older one: uint32 total size and a single tag; it is only read.
//
// The writer both writes such files (from a parsed movie, or tag by tag as
// the SVG import does) and reads them back: the tags, and a zelImage for
// each image tag. Readers parse the shape tags themselves, with those
// images under the ids they need. Files are outside input: every tag is
// checked against the bytes left.
#pragma once

#include "model/object/zel_obj.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kvx {

class CSWFBaseParse;
class CSWFTag;

class ShapeFileWriter {
public:
    static constexpr char kMagic[4] = {'Z', 'L', 'S', '2'};
    static constexpr uint32_t kHeaderSize = 10;

    struct TagEntry {
        uint16_t id = 0;
        uint16_t code = 0;
        std::vector<uint8_t> bytes;  // the whole tag, header included
    };

    ShapeFileWriter() { Init(); }
    ShapeFileWriter(const ShapeFileWriter&) = delete;
    ShapeFileWriter& operator=(const ShapeFileWriter&) = delete;

    // Total 10, version 2, no tags and no objects.
    void Init();
    // Drops the tags and the objects made from them; the total is the header again.
    void Clear();

    // The header of a tag at the start of `tag`: whole size = length + 2
    // (short form) or + 6 (long form); the code and the uint16 after the
    // header. False when the header or the body it announces runs past the
    // bytes given.
    static bool ParseTagHeader(std::span<const uint8_t> tag, uint32_t& wholeSize, uint16_t* code = nullptr,
                               uint16_t* id = nullptr);

    // Adds the whole tag at the start of `tag` and returns its size: image
    // tags go in front of every tag already there, others at the end; the
    // image an image tag makes is appended to Objects(). 0, and nothing
    // added, when the tag runs past the bytes given or the total would pass
    // 4 GiB.
    uint32_t AddTag(std::span<const uint8_t> tag);
    // The same for a writer that has put its tags in order (the SVG import:
    // every bitmap before the shapes that use it): appended, no object made.
    uint32_t AppendTag(std::span<const uint8_t> tag);
    // A shape record: its image children, then itself; the sum of the sizes
    // added. 0 for any other record.
    uint32_t AddCharacterWithDependencies(const CSWFBaseParse& parse, const CSWFTag& record);
    // The first top-level record of the movie with that id, as above.
    uint32_t AddCharacterById(const CSWFBaseParse& parse, uint16_t id);

    // The file image: magic, total, count, the tags in order.
    std::vector<uint8_t> BuildImage() const;
    // Writes the file image to the UTF-8 path; false when it cannot be
    // written whole.
    bool WriteFile(const std::string& utf8Path);

    // Reads a file image into a writer just initialised. False for a
    // version other than 1 or 2, a tag that runs past the end, fewer tags
    // than the count, or a stored total that does not match; what was read
    // stays until Clear.
    bool ReadImage(std::span<const uint8_t> bytes);
    bool LoadFile(const std::string& utf8Path);

    // Writes the shape record with its bitmaps to "<folder>/<name>.zls",
    // the name being fileName or else the record's label made safe, after
    // the overwrite prompt (ConfirmOverwriteFile). `outPath` receives the
    // path. False for a record that is not a shape, a declined prompt or a
    // failed write; LastError says why.
    bool ExportShape(const CSWFBaseParse& parse, const CSWFTag& record, const std::string& folder,
                     const std::string& fileName = {}, std::string* outPath = nullptr);

    uint32_t TotalSize() const { return total_; }
    int32_t Version() const { return version_; }
    const std::vector<TagEntry>& Tags() const { return tags_; }
    const std::vector<std::unique_ptr<zelObj>>& Objects() const { return objects_; }
    const std::string& LastError() const { return error_; }

private:
    bool Fail(std::string why);
    // The entry for the whole tag at the start of `tag`, its total counted;
    // none when it does not fit.
    std::optional<TagEntry> TakeTag(std::span<const uint8_t> tag, uint16_t& code);
    // Adds `count` tags from `at`; false at the first one that does not fit.
    bool AddTags(std::span<const uint8_t> bytes, uint64_t at, uint32_t count);

    uint32_t total_ = kHeaderSize;
    int32_t version_ = 2;
    std::vector<std::unique_ptr<zelObj>> objects_;
    std::vector<TagEntry> tags_;
    std::string error_;
};

} // namespace kvx
