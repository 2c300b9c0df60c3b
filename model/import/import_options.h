// What an import makes of a movie. One value per run, handed to the
// importer, never process-wide: a thumbnail and an export may import at the
// same time with different settings.
#pragma once

#include "model/image/image_record.h"

#include <functional>

namespace kvx {

struct SwfImportOptions {
    // Converted objects keep the library's "Symbol n" names instead of the
    // labels of their records. Off by default: the exporters want the labels.
    bool keepDefaultNames = false;
    // Fonts build a shape for each glyph they define, those shapes become
    // shape symbols of their own, and static texts become one-frame sprites
    // of glyph placements.
    bool glyphOutlines = false;
    // Fonts keep the movie's own glyph outlines (glyphOutlines does too)
    // while texts stay texts: what the player and the frame pictures draw
    // them with.
    bool fontOutlines = false;
    // What images made from pixels (lossless bitmaps, JPEGs with alpha)
    // keep: exporters that only want the pixels take them as decoded
    // instead of a PNG file they would decode again.
    RecordImageForm imageForm = RecordImageForm::File;
};

// Asked after each record; true ends the import. The import's progress goes
// through the "ImportSWF" subject only.
using ImportCancelled = std::function<bool()>;

} // namespace kvx
