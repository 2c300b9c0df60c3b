// Every real movie through the SWF importer and the renderer: its
// first frame at stage size and a thumbnail of every character it defines.
#include "model/support/corpus_parses.h"
#include "support/fixtures.h"

#include "model/import/import_movie.h"
#include "model/library/library.h"
#include "model/object/data_keeper.h"
#include "model/render/character_render.h"
#include "model/timeline/sprite.h"
#include "swf/parse/swf_parse.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

TEST(RenderCorpus, EveryMovieDrawsItsFirstFrameAndEveryCharacter)
{
    for (const auto& [file, parsed] : test::CorpusParses()) {
        SCOPED_TRACE(file.filename().string());
        const CMySWFParse& parse = *parsed;
        ModelRun run;
        const kvx::ImportedMovie movie = kvx::ImportSWF(parse, {});
        ASSERT_NE(movie.root, nullptr);
        Rect rect;
        rect.Set(parse.GetStageRect().xmin, parse.GetStageRect().ymin, parse.GetStageRect().xmax,
                 parse.GetStageRect().ymax);
        const auto frame = RenderStageFrame(*movie.root, 0, rect, 0xFFFFFF);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->width, parse.GetStageWidth());
        EXPECT_EQ(frame->height, parse.GetStageHeight());
        for (const auto& object : zelDataKeeper::Instance().Library().Components())
            ASSERT_NE(RenderCharacterToBitmap({0, 0, 32, 32}, object.get(), 0), nullptr);
    }
}

} // namespace

} // namespace kvx
