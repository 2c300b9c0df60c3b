// The character renderer's entry: one model character as a picture of a
// requested size, scaled to fit, centred, over a background colour. The
// resource views draw their thumbnails with it.
#pragma once

#include "model/render/bitmap_32.h"
#include "model/render/raster_types.h"
#include "model/text/edit_text_display.h"
#include "model/value/rect.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kvx {

class zelImage;
class zelObj;
class zelShape;
class zelText;

// `rect`'s width and height give the picture's size; `background` is
// 0x00RRGGBB (red in bits 16 to 23, as the player's background setting and
// the picture's own pixels have it). Every pixel of the background is
// opaque. A font draws its own glyph outlines in a grid of 8 columns in the
// background's inverse colour; any other character is scaled to fit its
// bounds grown by a pixel on each side. Null when no picture can be made:
// a size of 0 (or less) on either side, or one past the pixel cap.
std::unique_ptr<Bitmap32> RenderCharacterToBitmap(const PixelRect& rect, zelObj* object, uint32_t background);

// Stage pictures are cut to this many pixels a side and in all: whatever
// the stage declares, a picture and its layers stay within a fixed memory.
inline constexpr int32_t kMaxPictureSide = 4096;
inline constexpr int64_t kMaxPicturePixels = int64_t(3840) * 2160;

// Frame `frame` of the timeline of a sprite or button at scale 1 on a
// picture of the stage's size in whole pixels (its top left part where the
// stage is larger than the caps above), with twip (0, 0) at the
// picture's origin whatever the stage rectangle's minimum (players place a
// movie so); background as above. The timeline is taken as played from its
// first frame to this one, as the player shows it. Null as above.
// `leftOutNested`, when given, tells whether sprites nested past the
// sprite-nesting cap were left out.
std::unique_ptr<Bitmap32> RenderStageFrame(zelObj& timeline, int frame, const Rect& stage, uint32_t background,
                                           bool* leftOutNested = nullptr);

// Fills `shape` so that it shows the image over the image's bounds, one
// image pixel to 20 twips: a clipped bitmap fill (smoothed or showing each
// pixel as it is) and the four edges of the bounds. The shape's records
// become exactly those and its bounds the image's.
void MakeImageShape(zelImage& image, zelShape& shape, bool smoothed = false);

// The box of a dynamic text with a border: a white fill and a black line
// one pixel wide around its bounds, where a player draws them.
void MakeTextBorderShape(const zelText& text, zelShape& shape);
// Its bounds filled in white: the area a player shows of its lines.
void MakeTextBoxShape(const zelText& text, zelShape& shape);
// The underlines of a laid out edit text, each a bar filled in its colour.
void MakeUnderlineShape(const std::vector<EditTextDisplay::Underline>& underlines, zelShape& shape);

} // namespace kvx
