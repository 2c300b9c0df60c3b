// A thin stand-in for the shape file's reader (ShapeFileWriter), which is
// being built elsewhere: only the checks a ".zls" file must pass to be
// loaded, and its tags as read. Once the real one lands, its header
// replaces this include and the namespace goes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kvx::stand_in {

class ShapeFileWriter {
public:
    struct Tag {
        uint16_t code = 0;
        uint16_t id = 0;
        std::vector<uint8_t> bytes;  // the whole tag, header included
    };

    // Opens and reads the file; false when it cannot be read or is refused.
    bool LoadFile(const std::string& utf8Path);
    // "ZLS2", the total size, the tag count and that many whole tags; false
    // when the count or the total does not match what was read.
    bool ReadImage(std::span<const uint8_t> image);

    const std::vector<Tag>& Tags() const { return tags_; }
    uint32_t Total() const { return total_; }

private:
    std::vector<Tag> tags_;
    uint32_t total_ = 10;
};

} // namespace kvx::stand_in
