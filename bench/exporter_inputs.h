// The synthetic movies of the exporter benchmarks, built with the SWF writer.
#pragma once

#include <cstdint>
#include <vector>

namespace kvx {

namespace bench {

using MovieBytes = std::vector<uint8_t>;

// `shapes` shapes of `edges` straight edges each (a star polygon), every one
// placed once on the first frame.
MovieBytes ManyComplexShapes(int shapes, int edges);
// `sprites` sprites, each moving a rectangle along a line over `frames`
// frames, all placed on the first frame.
MovieBytes LongMotionTimelines(int sprites, int frames);
// `shapes` distinct rectangles on the main timeline, each moved every frame
// for `frames` frames along its own straight line that wraps at the edges
// of the 550 x 400 stage.
MovieBytes WrappingMotion(int shapes, int frames);
// `count` 32-bit lossless bitmaps of side x side pixels (noise, so zlib has
// work), each placed as a bitmap-filled rectangle.
MovieBytes LargeBitmaps(int count, int side);
// A morph shape on stage for `frames` frames, its ratio moving every frame,
// beside `bitmaps` lossless bitmaps of about 1 MB each.
MovieBytes LongMorphWithBitmaps(int frames, int bitmaps);
// A Flex application movie of one ABC block with `classes` classes, of
// which `components` are MXML component classes (the first, Main, the
// application): each component's constructor builds its document
// descriptor with three buttons and their click handlers; every other
// class is a plain record class whose constructor sets four fields and
// tests one.
MovieBytes FlexApplication(int classes, int components);
// The stereo 44.1 kHz MP3 sound data of `seconds` seconds at 128 kbit/s.
std::vector<uint8_t> StereoMp3(int seconds);

} // namespace bench

} // namespace kvx
