// Helpers of the kit's movie builders.
#pragma once

#include "swf/write/basic_records.h"
#include "swf/write/movie_writer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kvx {

namespace test::kit {

using Movie = std::vector<uint8_t>;

// The whole file, uncompressed, on a 550 x 400 stage at 12 frames a second.
Movie Finish(FMovieWriter& writer, uint8_t version = 10);
// A DefineShape of a w x h twips rectangle filled with the colour; its id.
uint16_t AddRectangle(FMovieWriter& writer, int32_t w, int32_t h, const FColor& color);
FMatrix Translation(int32_t x, int32_t y);
// A DefineMorphShape from a red 50-pixel square to a blue 150-pixel one; its id.
uint16_t AddSquareMorph(FMovieWriter& writer);
// PlaceObject2 of a character, or a move of the depth when id is 0.
std::unique_ptr<FObj> Place(uint16_t depth, uint16_t id, const FMatrix& matrix, uint16_t clipDepth = 0);
std::unique_ptr<FObj> ShowFrame();
// Adds the definition; its id.
uint16_t Add(FMovieWriter& writer, std::unique_ptr<FDT> definition);
// The character placed at depth 1 in the one frame of the finished movie.
Movie PlacedOnce(FMovieWriter& writer, uint16_t id, int32_t x, int32_t y);
// A record the writer has no class for, over its whole body.
std::unique_ptr<FObj> Block(FMovieWriter& writer, uint16_t code, std::vector<uint8_t> body);

} // namespace test::kit

} // namespace kvx
