/*
 * Turns a record into a bitmap by way of a temporary movie file. The movie's exporter writes the
 * file, the player loads, stops and renders it at the cache's thumbnail side, and the file is then
 * removed.
 */
#include "preview/core/thumbnail_renderer.h"

#include "appcore/temp_names.h"
#include "preview/core/thumbnail_cache.h"
#include "swf/parse/swf_parse.h"
#include "swf/parse/tag_table.h"
#include "swf/parse/timeline_records.h"

#include <unistd.h>

namespace kvx {

ThumbnailRenderer::ThumbnailRenderer()
{
    names_[0] = MakeUniqueFileName({}, "~temp", "s");
    // An empty first name leaves both empty, which RenderCharacterThumbnail answers with null.
    if (!names_[0].empty()) names_[1] = names_[0] + "s";
}

std::unique_ptr<Bitmap32> ThumbnailRenderer::RenderFlashFrameToDib(const std::string& path, uint32_t background)
{
    if (!player_.PutMovie(path)) return nullptr;
    player_.Stop();
    player_.SetBackgroundColor(background);
    return player_.RenderTo(ThumbnailCache::kSide, ThumbnailCache::kSide);
}

std::unique_ptr<Bitmap32> ThumbnailRenderer::RenderCharacterThumbnail(CMySWFParse& movie, const CSWFTag& record,
                                                                      uint32_t background)
{
    // Takes the name the player did not load last; with some other movie or none loaded, that is
    // the first name.
    const std::string& name = player_.GetMovie() == names_[0] ? names_[1] : names_[0];
    if (name.empty()) return nullptr;
    TwipsRect rect;
    const auto* sprite = record.GetCategory() == ResourceCategory::Sprite ? dynamic_cast<const CSWFSpriteTag*>(&record)
                                                                          : nullptr;
    const bool written = sprite && !sprite->Frames().empty()
                             ? movie.ExportPlacementsAsMovie(name, record, *sprite->Frames().front(), rect, false)
                             : movie.ExportTagAsSwf(name, record, rect, !sprite);
    std::unique_ptr<Bitmap32> picture = written ? RenderFlashFrameToDib(name, background) : nullptr;
    // Runs after a failed export or load too, so no partial file stays behind.
    unlink(name.c_str());
    return picture;
}

} // namespace kvx
