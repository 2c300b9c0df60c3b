/*
 * Makes sure a folder exists, creating its missing levels and, on request, asking through the
 * installed prompt first. The wide-string entry point converts its path and hands it to the
 * byte-path one, which does the work.
 */
#include "util/folder.h"

#include "util/utf.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace kvx {

namespace fs = std::filesystem;

namespace {

// Holds a plain pointer that is not owned here, so the prompt must outlive its use or be replaced
// with null first.
std::atomic<FolderPrompt*> g_folderPrompt{nullptr};

bool IsValidFolderPath(const std::string& path)
{
    if (path.empty() || path[0] != '/') return false;
    for (char c : path)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    return true;
}

// The pattern must contain "%s": without it find gives npos and replace throws.
std::u16string Format(const char* pattern, const std::string& path)
{
    std::string text = pattern;
    text.replace(text.find("%s"), 2, DisplayText(path));
    return NativeUtf8ToWide(text);
}

} // namespace

void SetFolderPrompt(FolderPrompt* prompt) { g_folderPrompt.store(prompt); }

FolderPrompt* GetFolderPrompt() { return g_folderPrompt.load(); }

bool EnsureFolderExists(const std::u16string& path, bool prompt)
{
    return EnsureNativeFolderExists(WideToNativeUtf8(path), prompt);
}

bool EnsureNativeFolderExists(const std::string& path, bool prompt)
{
    FolderPrompt* asker = prompt ? g_folderPrompt.load() : nullptr;
    if (!IsValidFolderPath(path)) return false;
    const fs::path folder(path);
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return true;
    if (asker && !asker->ConfirmCreate(Format("Directory \"%s\" does not exist. Would you like to create it now?", path)))
        return false;
    fs::create_directories(folder, ec);
    // The second check keeps success tied to a real directory, not just to the absence of an
    // error.
    if (!ec && fs::is_directory(folder, ec)) return true;
    if (asker) {
        std::u16string message = Format("Failed to create directory:\r\n%s", path);
        message += u"\r\n";
        // With no error code recorded, the text for ENOTDIR stands in.
        message += NativeUtf8ToWide(ec ? ec.message() : std::strerror(ENOTDIR));
        asker->ReportFailure(message);
    }
    return false;
}

} // namespace kvx
