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
#include <chrono>
#include <future>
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

// The current movie imported into a model of the list's own.
struct MovieThumbnails::Import {
    std::string path;
    std::unique_ptr<zelDataKeeper> keeper;
    std::unique_ptr<zelSprite> root;
    Rect stage;
    uint32_t background = kWhite;  // the movie's own

    // Nothing to draw: a file that cannot be read.
    explicit Import(std::string moviePath) : path(std::move(moviePath)) {}
    Import(const CMySWFParse& movie, std::string moviePath) : path(std::move(moviePath)), stage(StageOf(movie))
    {
        ModelRun run(keeper);
        // Fonts with their glyphs: a font's thumbnail draws them, a frame's its texts.
        root = kvx::ImportSWF(movie, {.fontOutlines = true}).root;
        if (movie.HasBackgroundColor()) background = movie.GetBackgroundColor();
    }
    ~Import()
    {
        // The timeline's objects go while their keeper is the current one.
        if (!keeper) return;
        ModelRun run(keeper);
        root.reset();
    }
};

MovieThumbnails::MovieThumbnails() = default;

MovieThumbnails::~MovieThumbnails() { DropModel(); }

void MovieThumbnails::DropModel()
{
    // An import under way reads no movie of the window's, only its file: it
    // is let finish here.
    if (importing_.valid()) importing_.get();
    importingPath_.clear();
    imported_.reset();
}

void MovieThumbnails::Restart()
{
    // Without a file thumbnails are still made, only not kept.
    cache_.ResetThumbnailCache();
    cacheStarted_ = true;
    DropModel();
}

bool MovieThumbnails::CanRender()
{
    const CMySWFParse* movie = GetSwfParser();
    const std::string& path = movie->GetSourcePath();
    if (imported_ && imported_->path == path) return true;
    if (importing_.valid() && importingPath_ == path) {
        if (importing_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
        imported_ = importing_.get();
        // A file that cannot be read draws nothing, and is not read again.
        if (!imported_) imported_ = std::make_unique<Import>(path);
        return true;
    }
    DropModel();
    // A movie read from its file is read again on a worker, apart from the
    // window's; one made from bytes is imported here.
    if (path.empty()) {
        imported_ = std::make_unique<Import>(*movie, path);
        return true;
    }
    importingPath_ = path;
    importing_ = std::async(std::launch::async, [path]() -> std::unique_ptr<Import> {
        CMySWFParse own;
        if (!own.ParseFile(path, false)) return nullptr;
        return std::make_unique<Import>(own, path);
    });
    return false;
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

wxBitmap MovieThumbnails::RenderThumbnail(const ThumbnailItem& item)
{
    if (!item.sourceMovie.empty()) return RenderPreviewMovie(item.sourceMovie);
    const auto found = subjects_.find(item.data);
    if (found == subjects_.end()) return {};
    // Asked without the list's CanRender first: the import is waited for.
    if (!CanRender()) {
        importing_.wait();
        CanRender();
    }
    if (!imported_) return {};
    const Subject& subject = found->second;
    ModelRun run(imported_->keeper);
    // The preview's background once the user picked one, as the player shows it.
    const uint32_t background = kvx::ChosenPlayerBackground().value_or(imported_->background);
    if (subject.frame >= 0) {
        if (!imported_->root) return {};
        const std::unique_ptr<Bitmap32> stage =
            RenderStageFrame(*imported_->root, subject.frame, imported_->stage, background);
        return stage ? FittedToSquare(ImageOf(*stage), background) : wxBitmap();
    }
    if (!subject.record) return {};
    zelObj* object = zelDataKeeper::Instance().Library().FindComponent(subject.record->characterId);
    if (!object) return {};
    const std::unique_ptr<Bitmap32> picture = RenderCharacterToBitmap({0, 0, kSide, kSide}, object, background);
    return picture ? wxBitmap(ImageOf(*picture)) : wxBitmap();
}

} // namespace kvx
