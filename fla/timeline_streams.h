// The page and symbol streams of timelines: the main timeline, the
// timelines of movie clips and buttons, and shape items, which become
// graphic symbols with one layer per run of styles.
#pragma once

#include "fla/fla_stream.h"

#include <memory>

namespace kvx {

class zelMovieClip;
class zelShape;

// The byte 01 and the page of the timeline. False when the stream could not
// be written (its error says why); what was left out is in the buffer's warnings.
bool WriteTimelineStream(CFlaStreamBuffer& buffer, const zelMovieClip& timeline, bool staticTextsAsSymbols);
bool WriteMainTimelineStream(CFlaStreamBuffer& buffer, const zelMovieClip& timeline);
bool WriteSymbolTimelineStream(CFlaStreamBuffer& buffer, const zelMovieClip& timeline);
bool WriteShapeSymbolStream(CFlaStreamBuffer& buffer, const zelShape& shape);

// A shape item's timeline: a layer "Layer n" for each run of the shape's
// records under one set of style lists, the newest layer first, each with
// one frame showing its part.
std::unique_ptr<zelMovieClip> ShapeSymbolTimeline(const zelShape& shape);

} // namespace kvx
