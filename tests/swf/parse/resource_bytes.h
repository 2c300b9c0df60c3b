// Bodies of morph-shape, text, edit-text and button records, and a movie
// holding one resource of every kind, for the export tests.
#pragma once

#include "definition_bytes.h"
#include "placement_bytes.h"

#include "support/media_records.h"

namespace kvx {

namespace test {

// DefineMorphShape of one bitmap fill, no line styles and empty edges.
inline ByteVector MorphBody(uint16_t id, uint16_t bitmapId)
{
    BitBytes body;
    body.U16(id).Rect(0, 100, 0, 100).Rect(0, 200, 0, 200);
    // Past the offset: fill count, the fill, line count, start edges.
    body.U32(1 + 5 + 1 + 2).U8(1).U8(0x41).U16(bitmapId).EmptyMatrix().EmptyMatrix().U8(0);
    body.Bits(1, 4).Bits(0, 4).EndShape();
    return body.U8(0x10).EndShape().Take();
}

// DefineText of one record: the font, a colour and the glyph indexes.
inline ByteVector TextBody(uint16_t id, uint16_t fontId, const std::vector<uint8_t>& glyphs)
{
    BitBytes body;
    body.U16(id).Rect(0, 2000, 0, 400).EmptyMatrix().U8(6).U8(8);
    body.U8(0x8D).U16(fontId).U8(0).U8(0).U8(0).U16(100).U16(240).U8(uint8_t(glyphs.size()));
    for (const uint8_t glyph : glyphs) body.Bits(glyph, 6).Bits(100, 8);
    return body.U8(0).Take();
}

// DefineEditText with a font and a variable name.
inline ByteVector EditTextBody(uint16_t id, uint16_t fontId)
{
    return BitBytes().U16(id).Rect(0, 3000, 0, 500).U16(0x0001).U16(fontId).U16(240).Str("field").Take();
}

// DefineButton2 showing the character in all four states, without actions.
inline ByteVector Button2Body(uint16_t id, uint16_t shownId)
{
    return Bytes().U16(id).U8(0).U16(0).U8(0x0F).U16(shownId).U16(1).U8(0).U8(0).U8(0);
}

// DefineButtonSound playing the sound on the first transition only.
inline ByteVector ButtonSoundBody(uint16_t buttonId, uint16_t soundId)
{
    return Bytes().U16(buttonId).U16(soundId).U8(0).U16(0).U16(0).U16(0);
}

inline ByteVector PlaceNew(uint16_t depth, uint16_t id)
{
    return PlaceBody(NewCharacter(depth, id), 2);
}

// One resource of every kind, placed on two frames (SWF 8) on a background
// of 336699:
//   1 DefineBits (after JPEGTables)  2 DefineBitsLossless
//   3 shape filled with both         4 morph shape filled with 2
//   5 ADPCM sound                    6 DefineFont with its info, 7 DefineFont2
//   8 text in fonts 6 and 7          9 text in font 30, which nothing defines
//  10 edit text in font 7           11 button showing 3, with sound 5
//  12 sprite of 3 and 8 with an action, over two frames
//  13 video stream of two frames    14 binary data
// and a stream sound of two blocks on the main timeline.
inline ByteVector ResourceShowcase(const ByteVector& jpegTables, const ByteVector& jpegImage)
{
    SwfFixtureBuilder movie;
    movie.Version(8);
    movie.Tag(69, Bytes().U32(0));
    movie.Tag(9, Bytes().U8(0x33).U8(0x66).U8(0x99));
    movie.Tag(8, jpegTables, true);
    movie.Tag(6, Bytes().U16(1).Raw(jpegImage), true);
    movie.Tag(20, Bytes().U16(2).U8(5).U16(1).U16(1).Raw(Deflate({0xFF, 1, 2, 3})));
    movie.Tag(2, ShapeBody(3, 1, StyleArrays({BitmapFill(1), BitmapFill(2)}, 0, false)));
    movie.Tag(46, MorphBody(4, 2));
    movie.Tag(14, DefineSoundBody(5, SoundFormatByte(1, 1, true, false), 1, {0x80, 0, 0}));
    movie.Tag(10, Font1Body(6, 3)).Tag(13, FontInfoBody(6, "Serif", 0, {'a', 'b', 'c'}));
    movie.Tag(48, Font2Body(7, 0, "Sans", {'x', 'y'}));
    movie.Tag(11, TextBody(8, 6, {0, 1, 2})).Tag(11, TextBody(9, 30, {0}));
    movie.Tag(37, EditTextBody(10, 7));
    movie.Tag(34, Button2Body(11, 3)).Tag(17, ButtonSoundBody(11, 5));
    SwfFixtureBuilder sprite;
    sprite.Tag(26, PlaceNew(1, 3)).Tag(12, Bytes().U8(0x07).U8(0)).ShowFrame();
    sprite.Tag(26, PlaceNew(2, 8)).ShowFrame().End();
    movie.Tag(39, SpriteBody(12, 2, sprite.Records()));
    movie.Tag(60, VideoStreamBody(13, 2, 8, 6, 0, 2));
    movie.Tag(87, BinaryDataBody(14));
    movie.Tag(18, StreamHeadBody(0, SoundFormatByte(1, 1, true, false), 1));
    movie.Tag(26, PlaceNew(1, 3)).Tag(26, PlaceNew(2, 12)).Tag(26, PlaceNew(3, 11)).Tag(26, PlaceNew(4, 13));
    movie.Tag(61, VideoFrameBody(13, 0, {1, 2, 3})).Tag(19, {0x80, 0, 0}).ShowFrame();
    movie.Tag(26, PlaceNew(5, 10)).Tag(26, PlaceNew(6, 4)).Tag(26, PlaceNew(7, 9));
    movie.Tag(61, VideoFrameBody(13, 1, {4, 5})).Tag(19, {0x80, 0, 0}).ShowFrame();
    return movie.End().Fws();
}

} // namespace test

} // namespace kvx
