// A thin stand-in for the SWF importer, until it is built: the characters
// of a parsed movie in the current run's library, made the way the
// renderer's tests make them, and one frame of a timeline as a one-frame
// sprite. Sprites show their first frame; mask layers are left out.
// Replace the call with the importer's when it lands.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class CSWFParse;
class zelSprite;

// Every shape, image, font, text, morph shape, button and sprite the movie
// defines, in file order, added to the current library; then frame `frame`
// (0 is the first) of the main timeline as a sprite that shows it on its
// frame 0. Null, with the reason, for a frame the movie does not have.
std::unique_ptr<zelSprite> ImportMovieStandIn(const CSWFParse& parse, uint32_t frame, std::string& error);
