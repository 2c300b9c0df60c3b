// Small movies for the importer tests, built record by record, and the
// import of one in a model run of the test's own.
#pragma once

#include "model/import/import_movie.h"
#include "model/library/library.h"
#include "model/object/data_keeper.h"
#include "model/timeline/sprite.h"
#include "support/swf_fixture_builder.h"
#include "swf/parse/swf_parse.h"
#include "swf/records/bit_stream.h"
#include "swf/records/placement_records.h"
#include "swf/records/tag_code.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kvx {

namespace test {

// An empty DefineShape of the id, 20 x 20 twips.
inline ByteVector ShapeBody(uint16_t id)
{
    return Bytes().U16(id).Raw(RectBytes(0, 20, 0, 20)).U8(0).U8(0).U8(0).U8(0);
}

// PlaceObject2 at the depth: the character when one is given, else a move
// of what the depth shows; translated by x.
inline ByteVector PlaceBody(uint16_t depth, uint16_t id, int32_t x = 0, uint16_t clipDepth = 0)
{
    kvx::PlaceObject2Record place;
    place.depth = depth;
    place.flags = kPlaceHasMatrix;
    place.matrix.translateX = x;
    if (id != 0) {
        place.flags |= kPlaceHasCharacter;
        place.characterId = id;
    } else {
        place.flags |= kPlaceMove;
    }
    if (clipDepth != 0) {
        place.flags |= kPlaceHasClipDepth;
        place.clipDepth = clipDepth;
    }
    FBitStream out;
    kvx::WritePlaceObject2(out, place, 10);
    return out.TakeBytes();
}

// The parsed movie and its import, in a model run that ends with it.
class ImportedTestMovie {
public:
    explicit ImportedTestMovie(const SwfFixtureBuilder& movie, kvx::SwfImportOptions options = {},
                               kvx::ImportCancelled cancelled = {})
    {
        // A record after the End record is never read: a second End changes nothing.
        SwfFixtureBuilder ended = movie;
        const ByteVector bytes = ended.End().Fws();
        EXPECT_TRUE(parser.ParseBytes(bytes, false)) << parser.GetLoadError();
        imported = kvx::ImportSWF(parser, options, cancelled);
    }

    zelLibrary& Library() const { return *imported.library; }
    zelMovieClip& Root() const { return imported.root->Timeline(); }
    zelObj* Find(uint16_t id) const { return imported.library->FindComponent(id); }
    // The names of the root timeline's layers, in order.
    std::vector<std::string> LayerNames() const
    {
        std::vector<std::string> names;
        for (const auto& layer : Root().Layers()) names.push_back(layer->name);
        return names;
    }

    CMySWFParse parser;
    ModelRun run;
    kvx::ImportedMovie imported;
};

} // namespace test

} // namespace kvx
