/*
 * Imports every movie of the fixture corpus with glyph outlines turned on, and checks that the
 * import completes and that the keys on its timelines place objects held by that movie's own
 * library. The set of owned pointers is gathered once per movie; the root timeline and then each
 * library sprite's timeline are walked against it.
 */
#include "model/import/import_movie.h"
#include "model/library/library.h"
#include "model/object/data_keeper.h"
#include "model/timeline/sprite.h"
#include "model/support/corpus_parses.h"
#include "support/fixtures.h"
#include "swf/parse/swf_parse.h"

#include <gtest/gtest.h>

#include <set>

namespace kvx {

namespace {

// Every key places an object the library owns.
void ExpectKeysInLibrary(const zelMovieClip& timeline, const std::set<const zelObj*>& owned, const std::string& movie)
{
    for (const auto& layer : timeline.Layers())
        for (const auto& clip : layer->FrameClips())
            for (const auto& key : clip->Keys())
                EXPECT_TRUE(owned.contains(key->GetPlacedObject())) << movie << ": " << layer->name;
}

TEST(ImportCorpus, EveryFixtureMovieImportsWhole)
{
    for (const auto& [path, parse] : test::CorpusParses()) {
        const CMySWFParse& movie = *parse;
        const ModelRun run;
        const kvx::ImportedMovie imported = kvx::ImportSWF(movie, {.glyphOutlines = true});
        EXPECT_TRUE(imported.complete) << path;
        // Filled before any walk, since a key may place any component. A null placed object is not
        // in the set and so fails too.
        std::set<const zelObj*> owned;
        for (const auto& component : imported.library->Components()) owned.insert(component.get());
        ExpectKeysInLibrary(imported.root->Timeline(), owned, path.filename().string());
        for (const auto& component : imported.library->Components())
            if (component->IsType(GObjSprite))
                ExpectKeysInLibrary(static_cast<const zelSprite&>(*component).Timeline(), owned,
                                    path.filename().string());
    }
}

} // namespace

} // namespace kvx
