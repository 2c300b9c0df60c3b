#include "browser/core/swc_archive.h"

#include <zip.h>

namespace kvx {

bool SwcArchive::Open(const std::string& path, uint64_t maxInflatedBytes)
{
    inflatedLeft_ = maxInflatedBytes;
    int error = 0;
    archive_ = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!archive_) return false;
    const zip_int64_t count = zip_get_num_entries(archive_, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(archive_, zip_uint64_t(i), 0);
        names_.push_back(name ? name : "");
    }
    return true;
}

SwcArchive::~SwcArchive()
{
    if (archive_) zip_discard(archive_);
}

std::optional<std::vector<uint8_t>> SwcArchive::ReadEntry(size_t index, uint64_t maxBytes)
{
    if (!archive_ || index >= names_.size()) return std::nullopt;
    zip_stat_t stat;
    if (zip_stat_index(archive_, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) || stat.size > maxBytes ||
        stat.size > inflatedLeft_)
        return std::nullopt;
    // Counted whether or not the entry reads whole: the work is done.
    inflatedLeft_ -= stat.size;
    zip_file_t* file = zip_fopen_index(archive_, index, 0);
    if (!file) return std::nullopt;
    std::vector<uint8_t> bytes(size_t(stat.size));
    const zip_int64_t read = bytes.empty() ? 0 : zip_fread(file, bytes.data(), bytes.size());
    // The checksum is checked at the end of the data: one more read must
    // find the end, not more data or a damaged entry.
    uint8_t past = 0;
    const zip_int64_t end = zip_fread(file, &past, 1);
    zip_fclose(file);
    if (read < 0 || uint64_t(read) != stat.size || end != 0) return std::nullopt;
    return bytes;
}

} // namespace kvx
