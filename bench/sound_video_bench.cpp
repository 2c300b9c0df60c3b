// Sound decoding and FLV building: a hostile ADPCM DefineSound (a sample
// count of 2^32 - 1 over 100 bytes, 8-bit flag; it must return well within
// 100 ms), a long ADPCM stream, and the MP3 stream and video of the real
// movie that has both. Run build/release/bench/bench_sound_video by hand.
#include "swf/parse/swf_parse.h"
#include "swf/records/tag_code.h"

#include "support/fixtures.h"
#include "support/media_records.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace kvx {

namespace {


struct Movie {
    explicit Movie(const std::filesystem::path& path) { parsed = parse.ParseFile(path.string(), false); }
    // The scratch folder must exist before the bytes are written, so this
    // cannot delegate to the path constructor.
    explicit Movie(const test::ByteVector& bytes) { parsed = parse.ParseFile(Write(bytes).string(), false); }

    const CSWFTag* Record(uint16_t code) const
    {
        for (const CSWFTag* record : parse.GetRoot()->Children())
            if (record->tagCode == code) return record;
        return nullptr;
    }

    std::filesystem::path Write(const test::ByteVector& bytes)
    {
        const auto path = dir / "movie.swf";
        test::WriteFile(path, bytes);
        return path;
    }

    test::ScratchDir dir;
    CMySWFParse parse;
    bool parsed = false;
};

void Run(benchmark::State& state, const Movie& movie, uint16_t code, bool video = false)
{
    const CSWFTag* record = movie.Record(code);
    if (!movie.parsed || !record) return state.SkipWithError("no such record");
    std::vector<uint8_t> out;
    int64_t bytes = 0;
    for (auto _ : state) {
        const bool ok = video ? movie.parse.BuildFlvFromVideoStream(out, *record)
                              : movie.parse.DecodeSoundTag(out, *record);
        if (!ok) return state.SkipWithError("not decoded");
        bytes += int64_t(out.size());
    }
    state.SetBytesProcessed(bytes);
}

void HostileAdpcmDefineSound(benchmark::State& state)
{
    test::SwfFixtureBuilder builder;
    const uint8_t format = test::SoundFormatByte(1, 3, false, false);
    builder.Tag(TagCode::DefineSound, test::DefineSoundBody(1, format, 0xFFFFFFFF, test::ByteVector(100, 0x5A)));
    static const Movie movie(builder.ShowFrame().End().Fws());
    Run(state, movie, TagCode::DefineSound);
}
BENCHMARK(HostileAdpcmDefineSound)->Unit(benchmark::kMicrosecond);

// Ten minutes of 44 kHz stereo 4-bit ADPCM, one block of 3675 frames per
// frame at 12 frames a second.
void LongAdpcmStream(benchmark::State& state)
{
    static const Movie movie = [] {
        test::SwfFixtureBuilder builder;
        builder.Tag(TagCode::SoundStreamHead, test::StreamHeadBody(0x0F, test::SoundFormatByte(1, 3, true, true), 3675));
        test::ByteVector block(3680, 0x6B);  // the header bits and 3674 stereo 4-bit codes
        block[0] = 0x80;  // 4-bit codes
        for (int frame = 0; frame < 7200; ++frame) builder.Tag(TagCode::SoundStreamBlock, block).ShowFrame();
        return Movie(builder.End().Fws());
    }();
    Run(state, movie, TagCode::SoundStreamHead);
}
BENCHMARK(LongAdpcmStream)->Unit(benchmark::kMillisecond);

const Movie& Saturn()
{
    static const Movie movie(test::FixturesDir() / "swf" / "flashmovie__saturn5.swf");
    return movie;
}

void Mp3StreamOfARealMovie(benchmark::State& state)
{
    Run(state, Saturn(), TagCode::SoundStreamHead2);
}
BENCHMARK(Mp3StreamOfARealMovie)->Unit(benchmark::kMicrosecond);

void FlvOfARealMovie(benchmark::State& state)
{
    Run(state, Saturn(), TagCode::DefineVideoStream, true);
}
BENCHMARK(FlvOfARealMovie)->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace kvx
