// An ABC block of test bytes, parsed as a movie's DoABC record would be.
#pragma once

#include "as3/abc_file.h"
#include "swf/records/tag_code.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kvx {

namespace test {

inline std::unique_ptr<AS3AbcFile> Read(const std::vector<uint8_t>& bytes, int tag = TagCode::DoAbc)
{
    auto file = std::make_unique<AS3AbcFile>(bytes.data(), bytes.size(), tag, nullptr);
    file->Parse(false);
    return file;
}

} // namespace test

} // namespace kvx
