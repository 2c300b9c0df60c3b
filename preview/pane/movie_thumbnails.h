// The pictures of the thumbnail list: each record of the opened movie drawn
// at 96 by 96 by the character renderer, an edited record from its preview
// movie, kept by caption in the thumbnail cache file until the movie changes. The movie is imported
// into a model of the list's own, so that the shape editor's and the
// replacements' models are never touched; the import reads the movie's file
// on a worker thread, while the list shows its items without pictures.
#pragma once

#include "controls/thumbnail_list.h"
#include "preview/core/thumbnail_cache.h"

#include <future>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

namespace kvx {

class CMySWFParse;
class CSWFTag;
class zelDataKeeper;
class zelSprite;

class MovieThumbnails : public ThumbnailSource {
public:
    MovieThumbnails();
    ~MovieThumbnails() override;

    // What an item shows: a record of the movie, or a frame of its main
    // timeline (from 0).
    struct Subject {
        const CSWFTag* record = nullptr;
        int frame = -1;
    };
    // The subjects of the list's items, by the items' data.
    void SetSubjects(std::unordered_map<int64_t, Subject> subjects) { subjects_ = std::move(subjects); }
    // Drops the kept pictures and the imported movie; a new cache starts.
    void Restart();
    // Forgets the kept pictures (a new background makes them stale) and keeps
    // the ones made from now on in a new cache: the list, which holds only
    // the pictures near its view, would otherwise draw every picture again
    // each time it scrolls back.
    void DropCachedPictures() { cache_.ResetThumbnailCache(); }
    const kvx::ThumbnailCache& Cache() const { return cache_; }

    wxBitmap FindThumbnail(const std::u16string& caption) override;
    void StoreThumbnail(const std::u16string& caption, const wxBitmap& picture) override;
    wxBitmap RenderThumbnail(const ThumbnailItem& item) override;
    // False while the current movie's import runs (it starts it when none does).
    bool CanRender() override;

private:
    struct Import;
    void DropModel();

    std::unordered_map<int64_t, Subject> subjects_;
    kvx::ThumbnailCache cache_;
    bool cacheStarted_ = false;
    // The import running, of the file at importingPath_.
    std::future<std::unique_ptr<Import>> importing_;
    std::string importingPath_;
    std::unique_ptr<Import> imported_;
};

} // namespace kvx
