/*
 * Keeps rendered thumbnails as raw pixel cells appended to one temporary file, with a map from key
 * to byte offset in memory. A reset must succeed before pictures can be stored. The file and the
 * map are dropped together, so no offset outlives the file it points into.
 */
#include "preview/core/thumbnail_cache.h"

#include <sys/stat.h>

namespace kvx {

namespace {

// 96 x 96 is 9216 pixels, and 4 bytes each make 36864, or 0x9000; changing the side alone stops
// the build.
constexpr size_t kCellPixels = size_t(ThumbnailCache::kSide) * ThumbnailCache::kSide;
static_assert(kCellPixels * 4 == ThumbnailCache::kCellBytes);

} // namespace

bool ThumbnailCache::ResetThumbnailCache(std::string* error)
{
    file_.reset();
    offsets_.clear();
    auto file = std::make_unique<CTempFile>();
    if (!file->OpenFile(false, error)) return false;
    file_ = std::move(file);
    return true;
}

void ThumbnailCache::CloseThumbnailCache()
{
    file_.reset();
    offsets_.clear();
}

const std::string& ThumbnailCache::FilePath() const
{
    static const std::string none;
    return file_ ? file_->GetPath() : none;
}

// A file deleted behind our back still reads on this system; its pictures
// count as gone with it.
bool ThumbnailCache::Usable()
{
    if (!file_) return false;
    struct stat status {};
    if (fstat(fileno(file_->Handle()), &status) == 0 && status.st_nlink > 0) return true;
    CloseThumbnailCache();
    return false;
}

std::unique_ptr<Bitmap32> ThumbnailCache::FindThumbnail(const std::u16string& key)
{
    const auto found = offsets_.find(key);
    if (found == offsets_.end() || !Usable()) return nullptr;
    std::FILE* file = file_->Handle();
    std::unique_ptr<Bitmap32> picture = Bitmap32::Make(kSide, kSide);
    if (!picture || picture->pixels.size() != kCellPixels) return nullptr;
    if (fseeko(file, found->second, SEEK_SET) != 0 ||
        std::fread(picture->pixels.data(), 1, kCellBytes, file) != kCellBytes) {
        // A short read sets the stream's end or error flag, which must not linger for the next use
        // of the handle.
        std::clearerr(file);
        return nullptr;
    }
    return picture;
}

bool ThumbnailCache::StoreThumbnail(const Bitmap32& picture, const std::u16string& key)
{
    if (picture.width != kSide || picture.height != kSide || picture.pixels.size() < kCellPixels) return false;
    if (!Usable()) return false;
    if (offsets_.contains(key)) return true;
    std::FILE* file = file_->Handle();
    // The seek also does what C requires between a read and a write on one stream.
    if (fseeko(file, 0, SEEK_END) != 0) return false;
    const off_t offset = ftello(file);
    if (offset < 0 || std::fwrite(picture.pixels.data(), 1, kCellBytes, file) != kCellBytes ||
        std::fflush(file) != 0) {
        std::clearerr(file);
        return false;
    }
    // Recorded after the flush, so a failed write leaves no key pointing at a partial cell.
    offsets_.emplace(key, int64_t(offset));
    return true;
}

} // namespace kvx
