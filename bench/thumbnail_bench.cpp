// Thumbnails: 1,000 pictures of 96 x 96 of the characters of a real movie
// (the goal: more than 1,000 a second on one core), importing the movie
// first through the SWF importer.
//
//   build/release/bench/bench_thumbnails [MOVIE.swf]
#include "model/import/import_movie.h"
#include "model/library/library.h"
#include "model/object/data_keeper.h"
#include "model/render/character_render.h"
#include "model/timeline/sprite.h"
#include "swf/parse/swf_parse.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

using namespace kvx;

// Parses and imports the movie, collects the drawable objects its root records point to, then
// renders them in turn. Only the rendering loop is timed. An unreadable movie or one with nothing
// to draw ends with code 1.
int main(int argc, char** argv)
{
    const std::string movie = argc > 1 ? argv[1] : std::string(KORVEX_FIXTURES) + "/swf/dojox__hfp.swf";
    CMySWFParse parse;
    if (!parse.ParseFile(movie, false)) {
        std::fprintf(stderr, "cannot read %s\n", movie.c_str());
        return 1;
    }
    ModelRun run;
    const kvx::ImportedMovie imported = kvx::ImportSWF(parse, {});
    std::vector<zelObj*> characters;
    for (const CSWFTag* record : parse.GetRoot()->Children()) {
        // The lookup may find nothing for a record, hence the null test before the type is asked.
        zelObj* object = zelDataKeeper::Instance().Library().FindComponent(record->characterId);
        if (object && (object->IsType(GObjCharacter) || object->IsType(GObjSprite) || object->IsType(GObjImage)))
            characters.push_back(object);
    }
    // This also protects the loop below, which takes a remainder by the number of characters.
    if (characters.empty()) {
        std::fprintf(stderr, "%s has no characters to draw\n", movie.c_str());
        return 1;
    }
    constexpr int kPictures = 1000;
    const auto start = std::chrono::steady_clock::now();
    uint64_t checksum = 0;
    for (int i = 0; i < kPictures; ++i) {
        // Wraps around the list: with 30 characters, picture 30 draws the first one again.
        const auto picture = RenderCharacterToBitmap({0, 0, 96, 96}, characters[size_t(i) % characters.size()], 0x1E1E1E);
        // Adds the pixel at column 48 of row 48, index 4,656, so that each picture is really used;
        // a failed render adds 0.
        checksum += picture ? picture->pixels[96 * 48 + 48] : 0;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%d thumbnails of %zu characters in %.3f s: %.0f a second (checksum %llu)\n", kPictures,
                characters.size(), seconds, kPictures / seconds, static_cast<unsigned long long>(checksum));
    return 0;
}
