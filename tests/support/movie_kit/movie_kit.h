// Small movies for the exporters' tests, each showing one kind of thing a
// movie holds, built with the SWF writer (records it has no class for are
// block tags over bodies written here). Shared by every exporter's tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kvx {

namespace test::kit {

using Movie = std::vector<uint8_t>;

// A red 100 x 50 pixel rectangle placed once.
Movie OneRectangle();
// `count` rectangles of different sizes and colours, each placed once on
// the first frame: a library as large as a test needs (not in AllMovies).
Movie ManyRectangles(int count);
// A red 20 x 20 pixel square at (50 + 100 n, 190) pixels on frame n of three.
Movie MovingSquare();
// A sprite moving the rectangle along a line over 10 frames.
Movie LinearMotion();
// A sprite moving it along a quarter circle over 10 frames.
Movie CurvedMotion();
// A mask over depths 2 and 3, each holding a rectangle.
Movie MaskWithTwoLayers();
// DefineBitsJPEG2, DefineBitsJPEG3 (with alpha), DefineBitsLossless
// (8-bit colour-mapped) and DefineBitsLossless2 (32-bit).
Movie Bitmaps();
// An MP3 event sound encoded by libmp3lame from a sine and a 16-bit PCM
// sound, each started in the first frame.
Movie EventSounds();
// A 16-bit PCM stream sound head and one block in each of three frames.
Movie StreamSound();
// A VP6 video stream (codec 4) placed once, with three dummy frames.
Movie VideoStream();
// The same stream defined with character id 0, which the player shows like
// any other, placed at depth 2 beside the rectangle of id 1 at depth 1.
Movie VideoStreamOfIdZero();
// Pictures as ffmpeg writes them: shape 1, a 100-pixel square filled from
// bitmap 0, defined first; then each of three frames frees bitmap 0,
// defines the frame's picture under id 0 (a red, a green, a blue JPEG) and
// places the shape again.
Movie PicturesUnderIdZero();
// The JPEG colours of PicturesUnderIdZero's frames, 0xRRGGBB.
constexpr uint32_t kPicturesUnderIdZero[] = {0xFF0000, 0x00FF00, 0x0000FF};
// A static text of the glyph "A" of an embedded font.
Movie StaticTextWithFont();
// A dynamic text holding HTML.
Movie DynamicHtmlText();
// A button with two condition actions (play on release, stop on roll-over).
Movie ButtonWithTwoActions();
// A morph shape from a small red square to a large blue one.
Movie MorphShape();
// A PlaceObject3 carrying one filter of each of the eight kinds.
Movie AllFilters();
// A DoABC block with the class com.example.Main, the package-level
// function com.example.greet in a script of its own, and the SymbolClass
// record binding the class to the main timeline.
Movie As3Class();
// The init clip of a sprite defining the ActionScript 2 class pkg.Widget.
Movie As2Class();

struct Entry {
    std::string name;
    Movie (*build)();
    // Tag codes the movie must hold (nested ones too).
    std::vector<uint16_t> codes;
};

// Every movie of the kit.
const std::vector<Entry>& AllMovies();

} // namespace test::kit

} // namespace kvx
