// The movie player on a movie of ten blurred, moving rectangles on a
// 1920 x 1080 stage at 24 frames a second, drawn at stage size: each filter
// draws into a layer the size of its object and the blur's reach, not of
// the picture (the goal: at least the movie's frame rate on one core, in
// the release build).
//
//   build/release/bench/bench_filtered_player [FRAMES]
#include "preview/core/movie_player.h"
#include "swf/records/bit_stream.h"
#include "swf/records/tag_code.h"
#include "swf/write/basic_records.h"
#include "swf/write/block_tag.h"
#include "swf/write/control_tags.h"
#include "swf/write/fill_styles.h"
#include "swf/write/movie_writer.h"
#include "swf/write/shape_records.h"
#include "swf/write/shape_tags.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace kvx {

namespace {

constexpr int kObjects = 10, kFrames = 24;
constexpr float kRate = 24.0f;

uint16_t Square(FMovieWriter& writer, int32_t side, const FColor& colour)
{
    auto shape = std::make_unique<FDTDefineShape3>(writer, FRect(0, 0, side, side));
    shape->AddFillStyle(std::make_unique<FFillStyleSolid>(colour));
    shape->FinishStyles();
    shape->AddShapeRec(std::make_unique<FShapeRecChange>(false, false, false, true, true, 0, 0, 1, 0, 0, nullptr, nullptr));
    for (const auto& [dx, dy] : {std::pair{side, 0}, {0, side}, {-side, 0}, {0, -side}})
        shape->AddShapeRec(std::make_unique<FShapeRecEdgeStraight>(dx, dy));
    shape->AddShapeRec(std::make_unique<FShapeRecEnd>());
    const uint16_t id = shape->GetId();
    writer.AddTag(std::move(shape));
    return id;
}

void Put(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

// PlaceObject3 at `depth`, placing `id` on the first frame and moving it
// after, translated to (x, y) twips, with a 14-pixel blur of two passes.
std::unique_ptr<FObj> PlaceBlurred(FMovieWriter& writer, uint16_t depth, uint16_t id, bool first, int32_t x, int32_t y)
{
    std::vector<uint8_t> body = {uint8_t(first ? 0x06 : 0x05), 0x01};
    Put(body, depth, 2);
    if (first) Put(body, id, 2);
    FBitStream bits;
    FMatrix(false, 0, 0, false, 0, 0, x, y).Write(bits);
    bits.FlushBits();
    const std::vector<uint8_t> matrix = bits.TakeBytes();
    body.insert(body.end(), matrix.begin(), matrix.end());
    body.push_back(1);  // one filter: a blur
    body.push_back(1);
    Put(body, 14u << 16, 4);
    Put(body, 14u << 16, 4);
    body.push_back(2 << 3);
    return std::make_unique<FDTDefineBlockTag>(writer, TagCode::PlaceObject3, std::move(body), false, 0);
}

std::vector<uint8_t> FilteredMovie()
{
    FMovieWriter writer;
    std::vector<uint16_t> squares;
    for (int i = 0; i < kObjects; ++i)
        squares.push_back(Square(writer, 2400, FColor(uint8_t(25 * i), 80, uint8_t(250 - 25 * i), 255)));
    for (int frame = 0; frame < kFrames; ++frame) {
        for (int i = 0; i < kObjects; ++i) {
            const int32_t x = 1000 + 3400 * (i % 5) + 200 * frame, y = 2000 + 9000 * (i / 5) + 100 * frame;
            writer.AddTag(PlaceBlurred(writer, uint16_t(i + 1), squares[size_t(i)], frame == 0, x, y));
        }
        writer.AddTag(std::make_unique<FCTShowFrame>());
    }
    FBitStream out;
    if (!writer.BuildMovie(out, 0, 1920 * 20, 0, 1080 * 20, kRate, 10, false)) return {};
    return out.TakeBytes();
}

} // namespace

} // namespace kvx

using namespace kvx;

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 96;
    const std::vector<uint8_t> bytes = FilteredMovie();
    const std::filesystem::path movie = std::filesystem::temp_directory_path() / "korvex-bench-filtered.swf";
    std::ofstream(movie, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    kvx::MoviePlayer player;
    const bool loaded = !bytes.empty() && player.PutMovie(movie.string());
    std::filesystem::remove(movie);
    if (!loaded) {
        std::fprintf(stderr, "the filtered movie does not build or play\n");
        return 1;
    }
    player.Play();
    uint64_t checksum = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        const auto picture = player.RenderTo(1920, 1080);
        checksum += picture ? picture->pixels[picture->pixels.size() / 2] : 0;
        player.AdvanceClock(1000.0 / kRate);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double rate = frames / seconds;
    std::printf("%d blurred objects, %d frames of 1920 x 1080 in %.3f s: %.1f a second, %.2f times the movie's %.0f"
                " (goal >= 1; checksum %llu)\n",
                kObjects, frames, seconds, rate, rate / kRate, double(kRate), static_cast<unsigned long long>(checksum));
    return 0;
}
