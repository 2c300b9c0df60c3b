// The thumbnail list's pictures kept in one temporary file of fixed-size
// cells, so that a long list keeps only keys and offsets in memory and a
// picture scrolled over again is read back instead of rendered again.
#pragma once

#include "model/render/bitmap_32.h"
#include "preview/core/temp_file.h"

#include <map>
#include <memory>
#include <string>

namespace kvx {

class ThumbnailCache {
public:
    static constexpr int kSide = 96;
    // One 96 x 96 picture of 32-bit pixels, rows as Bitmap32 keeps them.
    static constexpr size_t kCellBytes = 0x9000;

    // Starts an empty cache in a new file, deleting the previous one. False,
    // with the reason, when the file cannot be made: finds then miss and
    // stores fail until the next reset.
    bool ResetThumbnailCache(std::string* error = nullptr);
    // Deletes the file and forgets every key until the next reset.
    void CloseThumbnailCache();
    bool IsOpen() const { return file_ != nullptr; }
    const std::string& FilePath() const;

    // The picture stored under the key; null when it is not there or the
    // file cannot give it back (read errors, the file deleted under us).
    std::unique_ptr<Bitmap32> FindThumbnail(const std::u16string& key);
    // Appends the picture under a new key; a known key keeps its first
    // picture. False without a usable file, for a picture that is not
    // 96 x 96, or when the write fails.
    bool StoreThumbnail(const Bitmap32& picture, const std::u16string& key);

private:
    bool Usable();

    std::unique_ptr<CTempFile> file_;
    std::map<std::u16string, int64_t> offsets_;
};

} // namespace kvx
