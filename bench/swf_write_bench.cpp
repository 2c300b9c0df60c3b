// Building a movie of many large raw records: the bodies are referenced, so
// the build costs one copy of the body (and none per record).
#include "swf/records/bit_stream.h"
#include "swf/records/tag_code.h"
#include "swf/write/block_tag.h"
#include "swf/write/movie_writer.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace kvx {

namespace {

void BuildMovieOfRawBlocks(benchmark::State& state)
{
    const auto blocks = static_cast<size_t>(state.range(0));
    const bool compress = state.range(1) != 0;
    const std::vector<uint8_t> raw(64 * 1024, 0x5A);
    size_t built = 0;
    for (auto _ : state) {
        FMovieWriter writer;
        for (size_t i = 0; i < blocks; ++i)
            writer.AddTag(std::make_unique<FDTDefineBlockTag>(writer, TagCode::DefineBinaryData, std::span<const uint8_t>(raw), true, 0));
        FBitStream out;
        if (!writer.BuildMovie(out, 0, 11000, 0, 8000, 24.0f, 10, compress)) state.SkipWithError("build failed");
        benchmark::DoNotOptimize(out.GetSize());
        built += blocks * raw.size();
    }
    state.SetBytesProcessed(static_cast<int64_t>(built));
}

// 1,000 blocks of 64 KB: a 64 MB movie.
BENCHMARK(BuildMovieOfRawBlocks)->Args({1000, 0})->Args({1000, 1})->Unit(benchmark::kMillisecond);

} // namespace

} // namespace kvx
