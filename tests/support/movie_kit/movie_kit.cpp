/*
 * Lists the kit's movies as a table that tests can loop over, each row pairing a name and a
 * builder function with the tag codes its movie must contain. The table holds function pointers,
 * so reading it builds no movie; a movie is made each time a caller calls build.
 */
#include "movie_kit.h"

#include "swf/records/tag_code.h"

namespace kvx {

namespace test::kit {

const std::vector<Entry>& AllMovies()
{
    using T = TagCode;
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The codes are a lower limit, not a full list: ShowFrame, for example, is in none of
    // them.
    static const std::vector<Entry> movies = {
        {"one-rectangle", OneRectangle, {T::DefineShape, T::PlaceObject2}},
        {"linear-motion", LinearMotion, {T::DefineShape, T::DefineSprite, T::PlaceObject2}},
        {"curved-motion", CurvedMotion, {T::DefineShape, T::DefineSprite, T::PlaceObject2}},
        {"mask-two-layers", MaskWithTwoLayers, {T::DefineShape, T::PlaceObject2}},
        {"bitmaps", Bitmaps, {T::DefineBitsJpeg2, T::DefineBitsJpeg3, T::DefineBitsLossless, T::DefineBitsLossless2}},
        {"pictures-under-id-0", PicturesUnderIdZero, {T::DefineShape, T::DefineBitsJpeg2, T::FreeCharacter}},
        {"event-sounds", EventSounds, {T::DefineSound, T::StartSound}},
        {"stream-sound", StreamSound, {T::SoundStreamHead2, T::SoundStreamBlock}},
        {"video-stream", VideoStream, {T::DefineVideoStream, T::VideoFrame, T::PlaceObject2}},
        {"static-text-font", StaticTextWithFont, {T::DefineFont2, T::DefineText2}},
        {"dynamic-html-text", DynamicHtmlText, {T::DefineEditText}},
        {"button-two-actions", ButtonWithTwoActions, {T::DefineShape, T::DefineButton2}},
        {"morph-shape", MorphShape, {T::DefineMorphShape, T::PlaceObject2}},
        {"all-filters", AllFilters, {T::DefineShape, T::PlaceObject3}},
        {"as3-class", As3Class, {T::FileAttributes, T::DoAbc, T::SymbolClass}},
        {"as2-class", As2Class, {T::DefineSprite, T::ExportAssets, T::DoInitAction}},
    };
    return movies;
}

} // namespace test::kit

} // namespace kvx
