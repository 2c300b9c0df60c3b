/*
 * Loads a shape file and accepts it only when its header agrees with the tags behind it: LoadFile
 * fetches the bytes and ReadImage walks them, replacing the tags and total of any earlier read.
 */
#include "modify/svg/shape_file_stand_in.h"

#include "swf/records/record_reader.h"
#include "util/file_io.h"

namespace kvx::stand_in {

bool ShapeFileWriter::LoadFile(const std::string& utf8Path)
{
    std::vector<uint8_t> bytes;
    // The count field allows 65535 tags; a tag's length field 4 GiB.
    if (!ReadFileBytes(utf8Path, bytes, UINT32_MAX)) return false;
    return ReadImage(bytes);
}

bool ShapeFileWriter::ReadImage(std::span<const uint8_t> image)
{
    tags_.clear();
    // The header counts towards the total: 4 signature bytes, 4 for the stored total and 2 for the
    // tag count.
    total_ = 10;
    RecordReader in(image);
    if (in.U8() != 'Z' || in.U8() != 'L' || in.U8() != 'S' || in.U8() != '2') return false;
    const uint32_t storedTotal = in.U32();
    const uint16_t count = in.U16();
    for (uint32_t i = 0; i < count && !in.AtEnd(); ++i) {
        const uint64_t start = in.Position();
        const RecordHeader header = ReadRecordHeader(in);
        if (in.Left() < header.bodyLength) return false;
        RecordReader body = in.Sub(header.bodyLength);
        const uint64_t size = in.Position() - start;
        const std::span<const uint8_t> bytes = image.subspan(start, size);
        // The tag's id is the first 16 bits of its body.
        tags_.push_back({header.code, body.U16(), {bytes.begin(), bytes.end()}});
        total_ += uint32_t(size);
    }
    return tags_.size() == count && storedTotal == total_;
}

} // namespace kvx::stand_in
