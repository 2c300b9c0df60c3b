/*
 * Turns bytes into a scene and a scene back into the same bytes. The layout has no tags or
 * offsets, so reader and writer must step through the fields in one order, and a field added to
 * one needs its twin in the other. The reader masks, wraps or caps sizes, kinds and the record
 * count, while the writer stores what it is given; a scene survives the round trip only if it
 * already keeps those ranges.
 */
#include "raster_input.h"

#include <algorithm>

namespace kvx {

namespace fuzz {

namespace {

class Writer {
public:
    void U8(uint8_t v) { bytes.push_back(v); }
    void U16(uint16_t v)
    {
        // Low byte first, and U32 builds on this: 0x12345678 is stored as 78 56 34 12.
        U8(uint8_t(v));
        U8(uint8_t(v >> 8));
    }
    void U32(uint32_t v)
    {
        U16(uint16_t(v));
        U16(uint16_t(v >> 16));
    }
    std::vector<uint8_t> bytes;
};

void Read(kvx::RecordReader& in, MatrixInput& m)
{
    for (int32_t* v : {&m.a, &m.b, &m.c, &m.d, &m.tx, &m.ty}) *v = in.S32();
}

void Write(Writer& out, const MatrixInput& m)
{
    for (int32_t v : {m.a, m.b, m.c, m.d, m.tx, m.ty}) out.U32(uint32_t(v));
}

} // namespace

// Accepts any input, however short. Zeros read past the end replace the struct defaults, so an
// empty input gives a 1 x 1 target and an allocation budget of 0, not the unlimited 0xFF.
SceneInput ReadScene(kvx::RecordReader& in)
{
    SceneInput s;
    s.width = in.U8() & 63;
    s.height = in.U8() & 63;
    s.flags = in.U8();
    s.allocations = in.U8();
    for (int8_t& v : s.clip) v = int8_t(in.U8());
    Read(in, s.shape);
    // A count byte of 200 gives 8 records, and the bytes after the eighth are read as edges.
    s.records.resize(std::min<size_t>(in.U8(), 8));
    for (RecordInput& r : s.records) {
        // Every record carries the fields of all three kinds, so the kind byte never shifts what
        // follows.
        r.kind = in.U8() % 3;
        r.code = in.U8();
        r.colour = in.U32();
        Read(in, r.matrix);
        r.spread = in.U8();
        r.linearRgb = in.U8();
        r.focal = in.S16();
        r.stops.resize(in.U8());
        for (auto& [ratio, rgba] : r.stops) {
            ratio = in.U8();
            rgba = in.U32();
        }
        // At most 15 x 15 pixels; a zero side means that no pixel bytes follow.
        r.width = in.U8() & 15;
        r.height = in.U8() & 15;
        r.pixels.resize(size_t(r.width) * r.height);
        for (uint32_t& p : r.pixels) p = in.U32();
        for (int16_t& v : r.cxform) v = in.S16();
    }
    s.edges.resize(in.U8());
    for (EdgeInput& e : s.edges) {
        for (int16_t* v : {&e.x0, &e.y0, &e.cx, &e.cy, &e.x1, &e.y1}) *v = in.S16();
        e.bits = in.U8();
        e.fill0 = in.U8();
        e.fill1 = in.U8();
    }
    s.strokeWidth = in.S32();
    s.strokeRecord = in.U8();
    s.segments.resize(in.U8());
    for (SegmentInput& g : s.segments) {
        for (int32_t* v : {&g.start[0], &g.start[1], &g.control[0], &g.control[1], &g.end[0], &g.end[1]}) *v = in.S32();
        g.straight = in.U8();
    }
    return s;
}

// Counts are stored in one byte, so callers keep to 8 records and to 255 stops, edges or segments.
std::vector<uint8_t> WriteScene(const SceneInput& s)
{
    Writer out;
    out.U8(s.width);
    out.U8(s.height);
    out.U8(s.flags);
    out.U8(s.allocations);
    for (int8_t v : s.clip) out.U8(uint8_t(v));
    Write(out, s.shape);
    out.U8(uint8_t(s.records.size()));
    for (const RecordInput& r : s.records) {
        out.U8(r.kind);
        out.U8(r.code);
        out.U32(r.colour);
        Write(out, r.matrix);
        out.U8(r.spread);
        out.U8(r.linearRgb);
        out.U16(uint16_t(r.focal));
        out.U8(uint8_t(r.stops.size()));
        for (const auto& [ratio, rgba] : r.stops) {
            out.U8(ratio);
            out.U32(rgba);
        }
        out.U8(r.width);
        out.U8(r.height);
        // No count is written: pixels must hold exactly width x height values, or the reader loses
        // its place.
        for (uint32_t p : r.pixels) out.U32(p);
        for (int16_t v : r.cxform) out.U16(uint16_t(v));
    }
    out.U8(uint8_t(s.edges.size()));
    for (const EdgeInput& e : s.edges) {
        for (int16_t v : {e.x0, e.y0, e.cx, e.cy, e.x1, e.y1}) out.U16(uint16_t(v));
        out.U8(e.bits);
        out.U8(e.fill0);
        out.U8(e.fill1);
    }
    out.U32(uint32_t(s.strokeWidth));
    out.U8(s.strokeRecord);
    out.U8(uint8_t(s.segments.size()));
    for (const SegmentInput& g : s.segments) {
        for (int32_t v : {g.start[0], g.start[1], g.control[0], g.control[1], g.end[0], g.end[1]}) out.U32(uint32_t(v));
        out.U8(g.straight);
    }
    return out.bytes;
}

} // namespace fuzz

} // namespace kvx
