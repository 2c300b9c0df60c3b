/*
 * Finds English texts by binary search, which needs kStringTable in ascending id order; an id not
 * in the table gives nullopt.
 */
#include "appcore/string_table.h"

#include <algorithm>

namespace kvx {

std::optional<std::u16string_view> EnglishString(unsigned id)
{
    const StringTableEntry* end = kStringTable + kStringTableSize;
    const StringTableEntry* it =
        std::lower_bound(kStringTable, end, id, [](const StringTableEntry& e, unsigned key) { return e.id < key; });
    if (it == end || it->id != id) return std::nullopt;
    return std::u16string_view(it->text);
}

} // namespace kvx
