#include "preview/pane/movie_thumbnails.h"

#include "browser/core/current_movie.h"
#include "preview/core/player_background.h"
#include "model/import/import_movie.h"
#include "model/library/library.h"
#include "model/object/data_keeper.h"
#include "model/render/character_render.h"
#include "model/timeline/sprite.h"
#include "swf/parse/swf_parse.h"

#include <algorithm>
#include <wx/image.h>

namespace kvx {

namespace {

constexpr int kSide = 96;
constexpr uint32_t kWhite = 0xFFFFFF;

wxImage ImageOf(const Bitmap32& picture)
{
    wxImage image(picture.width, picture.height, false);
    const std::vector<uint8_t> rgba = picture.RgbaBytes();
    unsigned char* out = image.GetData();
    for (size_t i = 0, o = 0; i + 3 < rgba.size(); i += 4, o += 3) {
        out[o] = rgba[i];
        out[o + 1] = rgba[i + 1];
        out[o + 2] = rgba[i + 2];
    }
    return image;
}

// A stage-sized picture scaled down into the 96 x 96 square, centred on the
// background.
wxBitmap FittedToSquare(const wxImage& stage, uint32_t background)
{
    wxImage square(kSide, kSide, false);
    square.SetRGB(wxRect(0, 0, kSide, kSide), (background >> 16) & 0xFF, (background >> 8) & 0xFF, background & 0xFF);
    if (!stage.IsOk() || stage.GetWidth() <= 0 || stage.GetHeight() <= 0) return wxBitmap(square);
    const double scale = std::min(double(kSide) / stage.GetWidth(), double(kSide) / stage.GetHeight());
    const int w = std::max(1, int(stage.GetWidth() * scale));
    const int h = std::max(1, int(stage.GetHeight() * scale));
    square.Paste(stage.Scale(w, h, wxIMAGE_QUALITY_BOX_AVERAGE), (kSide - w) / 2, (kSide - h) / 2);
    return wxBitmap(square);
}

Rect StageOf(const CMySWFParse& movie)
{
    const kvx::TwipsRect& r = movie.GetStageRect();
    Rect rect;
    rect.Set(r.xmin, r.ymin, r.xmax, r.ymax);
    return rect;
}

// The first frame of an edited record's preview movie.
wxBitmap RenderPreviewMovie(const std::string& path)
{
    CMySWFParse movie;
    if (!movie.ParseFile(path, false)) return {};
    ModelRun run;
    const kvx::ImportedMovie imported = kvx::ImportSWF(movie, {});
    if (!imported.root) return {};
    const uint32_t own = movie.HasBackgroundColor() ? movie.GetBackgroundColor() : kWhite;
    const uint32_t background = kvx::ChosenPlayerBackground().value_or(own);
    const std::unique_ptr<Bitmap32> stage = RenderStageFrame(*imported.root, 0, StageOf(movie), background);
    return stage ? FittedToSquare(ImageOf(*stage), background) : wxBitmap();
}

} // namespace

MovieThumbnails::MovieThumbnails() = default;

MovieThumbnails::~MovieThumbnails() { DropModel(); }

void MovieThumbnails::DropModel()
{
    if (keeper_) {
        // The timeline's objects go while their keeper is the current one.
        ModelRun run(keeper_);
        root_.reset();
    }
    keeper_.reset();
    imported_ = nullptr;
    importedPath_.clear();
}

void MovieThumbnails::Restart()
{
    // Without a file thumbnails are still made, only not kept.
    cache_.ResetThumbnailCache();
    cacheStarted_ = true;
    DropModel();
}

wxBitmap MovieThumbnails::FindThumbnail(const std::u16string& caption)
{
    const std::unique_ptr<Bitmap32> kept = cache_.FindThumbnail(caption);
    return kept ? wxBitmap(ImageOf(*kept)) : wxBitmap();
}

void MovieThumbnails::StoreThumbnail(const std::u16string& caption, const wxBitmap& picture)
{
    if (!cacheStarted_) Restart();
    const wxImage image = picture.ConvertToImage();
    if (image.GetWidth() != kSide || image.GetHeight() != kSide) return;
    std::unique_ptr<Bitmap32> cell = Bitmap32::Make(kSide, kSide);
    if (!cell) return;
    const unsigned char* rgb = image.GetData();
    for (uint32_t& pixel : cell->pixels) {
        pixel = 0xFF000000u | uint32_t(rgb[0]) << 16 | uint32_t(rgb[1]) << 8 | rgb[2];
        rgb += 3;
    }
    cache_.StoreThumbnail(*cell, caption);
}

bool MovieThumbnails::ImportCurrentMovie()
{
    const CMySWFParse* movie = GetSwfParser();
    if (!movie) return false;
    if (movie == imported_ && movie->GetSourcePath() == importedPath_ && keeper_) return true;
    DropModel();
    ModelRun run(keeper_);
    // Fonts with their glyphs: a font's thumbnail draws them, a frame's its texts.
    kvx::ImportedMovie imported = kvx::ImportSWF(*movie, {.fontOutlines = true});
    root_ = std::move(imported.root);
    imported_ = movie;
    importedPath_ = movie->GetSourcePath();
    background_ = movie->HasBackgroundColor() ? movie->GetBackgroundColor() : kWhite;
    return true;
}

wxBitmap MovieThumbnails::RenderThumbnail(const ThumbnailItem& item)
{
    if (!item.sourceMovie.empty()) return RenderPreviewMovie(item.sourceMovie);
    const auto found = subjects_.find(item.data);
    if (found == subjects_.end() || !ImportCurrentMovie()) return {};
    const Subject& subject = found->second;
    ModelRun run(keeper_);
    // The preview's background once the user picked one, as the player shows it.
    const uint32_t background = kvx::ChosenPlayerBackground().value_or(background_);
    if (subject.frame >= 0) {
        if (!root_) return {};
        const std::unique_ptr<Bitmap32> stage = RenderStageFrame(*root_, subject.frame, StageOf(*imported_), background);
        return stage ? FittedToSquare(ImageOf(*stage), background) : wxBitmap();
    }
    if (!subject.record) return {};
    zelObj* object = zelDataKeeper::Instance().Library().FindComponent(subject.record->characterId);
    if (!object) return {};
    const std::unique_ptr<Bitmap32> picture = RenderCharacterToBitmap({0, 0, kSide, kSide}, object, background);
    return picture ? wxBitmap(ImageOf(*picture)) : wxBitmap();
}

} // namespace kvx
