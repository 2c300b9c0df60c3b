#include "export/core/batch_list_file.h"

#include "app/core/app_folders.h"
#include "util/file_io.h"
#include "util/utf.h"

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
    std::u16string line;
    // An odd last byte is no whole code unit and is dropped.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t unit = char16_t(bytes[i] | (bytes[i + 1] << 8));
        if (unit != u'\n') {
            line += unit;
            continue;
        }
        if (!line.empty()) lines.push_back(WideToNativeUtf8(line));
        line.clear();
    }
    if (!line.empty()) lines.push_back(WideToNativeUtf8(line));
    return lines;
}

std::vector<uint8_t> BatchListText(const std::vector<std::string>& paths)
{
    std::vector<uint8_t> bytes;
    for (const std::string& path : paths) {
        if (path.empty()) continue;
        for (char16_t unit : NativeUtf8ToWide(path) + u"\n") {
            bytes.push_back(uint8_t(unit & 0xFF));
            bytes.push_back(uint8_t(unit >> 8));
        }
    }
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
    std::filesystem::remove(path, ec);
    const std::vector<uint8_t> bytes = BatchListText(paths);
    if (bytes.empty()) return true;
    std::filesystem::create_directories(std::filesystem::u8path(path).parent_path(), ec);
    return WriteBufferToFile(path, bytes.data(), bytes.size(), false);
}

} // namespace kvx
