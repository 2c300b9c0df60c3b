// Renders one record of a movie as a 96 x 96 thumbnail: the record is
// written as a standalone movie and played in a windowless player. Two
// temporary names alternate, so the player always loads a new path.
#pragma once

#include "model/render/bitmap_32.h"
#include "preview/core/movie_player.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kvx {

class CMySWFParse;
class CSWFTag;

class ThumbnailRenderer {
public:
    ThumbnailRenderer();

    // The first frame of a movie file on the background (0x00RRGGBB);
    // null when the player refuses the file.
    std::unique_ptr<Bitmap32> RenderFlashFrameToDib(const std::string& path, uint32_t background);
    // A sprite with frames as its first frame's placements, any other record
    // (and a frameless sprite) alone; null when it cannot be written or played.
    std::unique_ptr<Bitmap32> RenderCharacterThumbnail(CMySWFParse& movie, const CSWFTag& record, uint32_t background);

    // The two names: "~temp<n>.s" and the same with one more "s".
    const std::string& FirstName() const { return names_[0]; }
    const std::string& SecondName() const { return names_[1]; }
    // The movie the player last loaded.
    const std::string& CurrentMovie() const { return player_.GetMovie(); }

private:
    MoviePlayer player_;
    std::string names_[2];
};

} // namespace kvx
