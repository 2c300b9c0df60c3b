#include "util/path_name.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>

namespace kvx {

namespace fs = std::filesystem;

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

namespace {

// What std::filesystem::weakly_canonical gives: the longest existing leading
// part with its links resolved, the rest joined to it and normalised. Made
// with realpath(3), which resolves a path in one call where the library walks
// it a component at a time with a path object for each: exports check every
// file they write.
bool WeaklyCanonical(const fs::path& path, fs::path& resolved)
{
    std::error_code ec;
    fs::path head = fs::absolute(path, ec);
    if (ec) return false;
    fs::path tail;
    for (;;) {
        const std::unique_ptr<char, decltype(&std::free)> real(realpath(head.c_str(), nullptr), &std::free);
        if (real) {
            resolved = tail.empty() ? fs::path(real.get()) : (fs::path(real.get()) / tail).lexically_normal();
            return true;
        }
        if ((errno != ENOENT && errno != ENOTDIR) || !head.has_relative_path()) return false;
        tail = tail.empty() ? head.filename() : head.filename() / tail;
        head = head.parent_path();
    }
}

} // namespace

bool PathStaysInside(const fs::path& folder, const fs::path& candidate)
{
    fs::path base;
    fs::path full;
    if (!WeaklyCanonical(folder, base) || !WeaklyCanonical(candidate, full)) return false;
    auto b = base.begin();
    auto f = full.begin();
    for (; b != base.end(); ++b, ++f) {
        if (b->empty()) continue;  // trailing separator of the folder
        if (f == full.end() || *b != *f) return false;
    }
    return true;
}

} // namespace kvx
