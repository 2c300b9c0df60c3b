#include "explorer/core/file_type_names.h"

#include <gio/gio.h>
#include <map>
#include <memory>
#include <mutex>

namespace kvx {

namespace {

struct GFreeDeleter {
    void operator()(gchar* text) const { g_free(text); }
};
using GText = std::unique_ptr<gchar, GFreeDeleter>;

std::string Describe(const char* contentType)
{
    const GText description(g_content_type_get_description(contentType));
    return description ? std::string(description.get()) : std::string();
}

// The key of the cache: the lower-case extension, dot included; a name
// without one is its own key, as the MIME database knows some names whole.
std::string CacheKey(std::string_view name)
{
    const size_t dot = name.rfind('.');
    std::string key(dot == std::string_view::npos || dot == 0 ? name : name.substr(dot));
    for (char& c : key)
        if (c >= 'A' && c <= 'Z') c = char(c + ('a' - 'A'));
    return key;
}

} // namespace

std::string FileTypeName(std::string_view name, bool folder)
{
    static std::mutex lock;
    static std::map<std::string, std::string> byKey;
    static std::string folderName;
    const std::lock_guard guard(lock);
    if (folder) {
        if (folderName.empty()) folderName = Describe("inode/directory");
        return folderName;
    }
    const std::string key = CacheKey(name);
    const auto found = byKey.find(key);
    if (found != byKey.end()) return found->second;
    // The guess needs a file name; the key stands for every name with it.
    const std::string sample = key.empty() || key.front() == '.' ? "file" + key : key;
    const GText type(g_content_type_guess(sample.c_str(), nullptr, 0, nullptr));
    std::string text = type ? Describe(type.get()) : std::string();
    return byKey.emplace(key, std::move(text)).first->second;
}

} // namespace kvx
