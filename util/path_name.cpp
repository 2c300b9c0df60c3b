#include "util/path_name.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace kvx {

std::string SafePathComponent(std::string_view name, size_t maxBytes)
{
    const size_t limit = std::min(maxBytes, kMaxNameBytes);
    std::string out;
    out.reserve(std::min(name.size(), limit));
    for (char ch : name) {
        const unsigned char c = static_cast<unsigned char>(ch);
        out.push_back(c == '/' || c < 0x20 || c == 0x7F ? '_' : ch);
    }
    if (out.size() > limit) {
        size_t cut = limit;
        // Step back over continuation bytes so no character is split.
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
        out.resize(cut);
    }
    if (out.empty() || out == "." || out == "..") out = std::string(std::max<size_t>(out.size(), 1), '_');
    return out;
}

std::string SafeFileName(std::string_view stem, std::string_view extension)
{
    const std::string safeExtension = SafePathComponent(extension, kMaxNameBytes / 2);
    return SafePathComponent(stem, kMaxNameBytes - safeExtension.size() - 1) + "." + safeExtension;
}

bool PathStaysInside(const fs::path& folder, const fs::path& candidate)
{
    std::error_code ec;
    const fs::path base = fs::weakly_canonical(fs::absolute(folder, ec), ec);
    if (ec) return false;
    const fs::path full = fs::weakly_canonical(fs::absolute(candidate, ec), ec);
    if (ec) return false;
    auto b = base.begin();
    auto f = full.begin();
    for (; b != base.end(); ++b, ++f) {
        if (b->empty()) continue;  // trailing separator of the folder
        if (f == full.end() || *b != *f) return false;
    }
    return true;
}

} // namespace kvx
