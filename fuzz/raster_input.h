// How fuzz_raster reads its input, shared with raster_seeds: one scene of
// colour records, fill edges and a stroke path, every field little-endian
// in the order of the structs below. Reads past the end give zeros.
#pragma once

#include "swf/records/record_reader.h"

#include <cstdint>
#include <vector>

namespace kvx {

namespace fuzz {

struct MatrixInput {
    int32_t a = 0x10000, b = 0, c = 0, d = 0x10000, tx = 0, ty = 0;
};

struct RecordInput {
    uint8_t kind = 0;  // 0 solid, 1 gradient, 2 bitmap
    uint8_t code = 0;  // gradient or bitmap shape code
    uint32_t colour = 0;  // solid: 0xAARRGGBB, premultiplied by the target
    MatrixInput matrix;
    uint8_t spread = 0;
    uint8_t linearRgb = 0;
    int16_t focal = 0;
    std::vector<std::pair<uint8_t, uint32_t>> stops;  // count byte, then (ratio, rgba)
    uint8_t width = 0, height = 0;  // bitmap, then width x height pixels
    std::vector<uint32_t> pixels;
    int16_t cxform[8] = {256, 0, 256, 0, 256, 0, 256, 0};  // alpha, red, green, blue (mul, add)
};

struct EdgeInput {
    int16_t x0 = 0, y0 = 0, cx = 0, cy = 0, x1 = 0, y1 = 0;
    uint8_t bits = 0;  // bit 0 curve, bits 1-2 rule, bit 3 direction -1
    uint8_t fill0 = 0, fill1 = 0;  // 1-based record indexes, 0 none
};

struct SegmentInput {
    int32_t start[2] = {}, control[2] = {}, end[2] = {};
    uint8_t straight = 1;
};

struct SceneInput {
    uint8_t width = 0, height = 0;  // pixels - 1, at most 63
    uint8_t flags = 0;  // bit 0 bottom-up, bit 1 no destination reads, bit 2 quarter-pixel strokes
    uint8_t allocations = 0xFF;  // below 0xFF: the memory gives that many blocks, then none
    int8_t clip[4] = {0, 0, 127, 127};
    MatrixInput shape;
    std::vector<RecordInput> records;  // count byte (at most 8)
    std::vector<EdgeInput> edges;  // count byte
    int32_t strokeWidth = 0;
    uint8_t strokeRecord = 0;
    std::vector<SegmentInput> segments;  // count byte
};

SceneInput ReadScene(kvx::RecordReader& in);
std::vector<uint8_t> WriteScene(const SceneInput& scene);

} // namespace fuzz

} // namespace kvx
