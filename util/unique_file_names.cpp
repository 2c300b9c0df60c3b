#include "util/unique_file_names.h"

#include "util/path_name.h"

#include <algorithm>

namespace kvx {

std::string UniqueFileNames::Claim(std::string_view stem, std::string_view extension)
{
    std::string name = SafeFileName(stem, extension);
    // Each try takes a number no earlier try took, so one past the names
    // taken is always free.
    for (size_t repeat = 2; !taken_.insert(name).second; ++repeat) {
        const std::string suffix = " (" + std::to_string(repeat) + ")";
        const size_t room = kMaxNameBytes - std::min(kMaxNameBytes, extension.size() + 1 + suffix.size());
        name = SafeFileName(SafePathComponent(stem, room) + suffix, extension);
    }
    return name;
}

} // namespace kvx
