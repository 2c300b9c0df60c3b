#include "export/core/batch_list_file.h"

#include "appcore/app_folders.h"
#include "util/file_io.h"
#include "util/utf.h"
#include "util/utf16le.h"

#include <algorithm>
#include <filesystem>

namespace kvx {

namespace {

// Far more paths than anyone queues; a larger file is not a list.
constexpr uint64_t kMaxListBytes = 64ull << 20;

} // namespace

std::string BatchListFilePath()
{
    // The private temporary folder goes away with the process; the list must
    // outlive it.
    return StateFolder() + "/hstRcd.item";
}

std::vector<std::string> ParseBatchListText(std::span<const uint8_t> bytes)
{
    std::vector<std::string> lines;
    const std::u16string text = Utf16LeUnits(bytes);
    // Empty lines are skipped, and a last line needs no line feed.
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find(u'\n', start), text.size());
        if (end > start) lines.push_back(WideToNativeUtf8(std::u16string_view(text).substr(start, end - start)));
        start = end + 1;
    }
    return lines;
}

std::vector<uint8_t> BatchListText(const std::vector<std::string>& paths)
{
    std::vector<uint8_t> bytes;
    for (const std::string& path : paths)
        if (!path.empty()) AppendUtf16LeLine(bytes, path);
    return bytes;
}

std::vector<std::string> LoadBatchList(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (path.empty() || !ReadFileBytes(path, bytes, kMaxListBytes)) return {};
    std::vector<std::string> paths;
    for (std::string& line : ParseBatchListText(bytes)) {
        // The file system would see only the part before a NUL: no file has that name.
        if (line.find('\0') != std::string::npos) continue;
        std::error_code ec;
        if (std::filesystem::exists(std::filesystem::u8path(line), ec)) paths.push_back(std::move(line));
    }
    return paths;
}

bool SaveBatchList(const std::string& path, const std::vector<std::string>& paths)
{
    if (path.empty()) return false;
    std::error_code ec;
    const std::vector<uint8_t> bytes = BatchListText(paths);
    if (bytes.empty()) {
        std::filesystem::remove(path, ec);
        return true;
    }
    std::filesystem::create_directories(std::filesystem::u8path(path).parent_path(), ec);
    // Replaces the old list only once the new one is whole.
    return WriteBufferToFile(path, bytes.data(), bytes.size(), false);
}

} // namespace kvx
