// Any bytes taken as a movie, brought into the model by the SWF importer,
// its first and third frames drawn on a small stage and every character it defines
// drawn as a 24 x 24 thumbnail. Seed it with the real movies
// (../shared/fixtures/swf).
#include "model/import/import_movie.h"
#include "model/library/library.h"
#include "model/object/data_keeper.h"
#include "model/render/character_render.h"
#include "model/timeline/sprite.h"
#include "swf/parse/swf_parse.h"
#include "util/limits.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

using namespace kvx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Pictures and decoded images stay small enough for many inputs a second.
    const kvx::ScopedLimit pixels(kvx::GetLimits().imagePixels, uint64_t(1) << 20);
    const kvx::ScopedLimit draws(kvx::GetLimits().renderDraws, uint64_t(4096));
    CMySWFParse parse;
    if (!parse.ParseBytes(std::span<const uint8_t>(data, size), false)) return 0;
    ModelRun run;
    const kvx::ImportedMovie movie = kvx::ImportSWF(parse, {});
    Rect small;
    small.Set(0, 0, 64 * 20, 48 * 20);
    // The first frame, and a later one: masks, morph ratios, filters and
    // sprites part-way through their own timelines.
    for (int frame : {0, 2})
        if (!RenderStageFrame(*movie.root, frame, small, 0xFFFFFF)) __builtin_trap();
    // Drawing an edit text can add its font to the library: the characters
    // are taken first, as the thumbnails take them from the tree.
    std::vector<zelObj*> characters;
    for (const auto& object : zelDataKeeper::Instance().Library().Components()) characters.push_back(object.get());
    for (zelObj* character : characters)
        if (!RenderCharacterToBitmap({0, 0, 24, 24}, character, 0x1E1E1E)) __builtin_trap();
    return 0;
}
