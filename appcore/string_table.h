// The program's English texts by string id, generated from resources/strings.txt.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace kvx {

struct StringTableEntry {
    unsigned id;
    const char16_t* text;
};

// Sorted by id.
extern const StringTableEntry kStringTable[];
extern const size_t kStringTableSize;

std::optional<std::u16string_view> EnglishString(unsigned id);

} // namespace kvx
