#include "util/folder.h"

#include "util/utf.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

std::atomic<FolderPrompt*> g_prompt{nullptr};

bool IsValidFolderPath(const std::u16string& path)
{
    if (path.empty() || path[0] != u'/') return false;
    for (char16_t c : path)
        if (c < 0x20 || c == 0x7F) return false;
    return true;
}

std::u16string Format(const char* pattern, const std::u16string& value)
{
    std::string text = pattern;
    const auto at = text.find("%s");
    std::u16string out = NativeUtf8ToWide(text.substr(0, at));
    out += value;
    out += NativeUtf8ToWide(text.substr(at + 2));
    return out;
}

} // namespace

void SetFolderPrompt(FolderPrompt* prompt) { g_prompt.store(prompt); }

FolderPrompt* GetFolderPrompt() { return g_prompt.load(); }

bool EnsureFolderExists(const std::u16string& path, bool prompt)
{
    FolderPrompt* asker = prompt ? g_prompt.load() : nullptr;
    if (!IsValidFolderPath(path)) return false;
    const fs::path folder(WideToNativeUtf8(path));
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return true;
    if (asker && !asker->ConfirmCreate(Format("Directory \"%s\" does not exist. Would you like to create it now?", path)))
        return false;
    fs::create_directories(folder, ec);
    if (!ec && fs::is_directory(folder, ec)) return true;
    if (asker) {
        std::u16string message = Format("Failed to create directory:\r\n%s", path);
        message += u"\r\n";
        message += NativeUtf8ToWide(ec ? ec.message() : std::strerror(ENOTDIR));
        asker->ReportFailure(message);
    }
    return false;
}
