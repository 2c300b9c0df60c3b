// Writing a movie again through the replacement engine: a real movie as it
// stands, against parsing it alone, and generated movies of many records
// with a new body for each, which must cost the same per record at every
// size (the payload of a record is found by its offset in one lookup).
#include "modify/engine/apply_replacements.h"
#include "modify/engine/apply_run.h"
#include "modify/engine/swf_modifier.h"
#include "support/fixtures.h"
#include "support/swf_fixture_builder.h"
#include "swf/parse/swf_parse.h"
#include "swf/parse/swf_tag.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>

namespace kvx {

namespace {

namespace fs = std::filesystem;

fs::path LargestMovie()
{
    const auto movies = test::CorpusMovies();
    return *std::max_element(movies.begin(), movies.end(),
                             [](const fs::path& a, const fs::path& b) { return fs::file_size(a) < fs::file_size(b); });
}

void ParseRealMovie(benchmark::State& state)
{
    const fs::path movie = LargestMovie();
    for (auto _ : state) {
        CMySWFParse parse;
        benchmark::DoNotOptimize(parse.ParseFile(movie.string(), false));
    }
    state.SetBytesProcessed(int64_t(state.iterations() * fs::file_size(movie)));
    state.SetLabel(movie.filename().string());
}

void ResaveRealMovie(benchmark::State& state)
{
    const fs::path movie = LargestMovie();
    test::ScratchDir dir;
    CMySWFParse parse;
    parse.SetSourcePath(movie.string());
    parse.ParseFile(movie.string(), false);
    for (auto _ : state)
        if (ApplyReplacements(parse, {}, (dir / "out.swf").string()) != ApplyOk) state.SkipWithError("apply failed");
    state.SetBytesProcessed(int64_t(state.iterations() * fs::file_size(movie)));
    state.SetLabel(movie.filename().string());
}

void ReplaceEveryRecord(benchmark::State& state)
{
    const auto count = uint16_t(state.range(0));
    test::ScratchDir dir;
    test::SwfFixtureBuilder builder;
    for (uint16_t id = 1; id <= count; ++id) builder.Tag(2, test::Bytes().U16(id).Fill(40, 0x11));
    builder.ShowFrame().End();
    test::WriteFile(dir / "in.swf", builder.Fws());
    CMySWFParse parse;
    parse.ParseFile((dir / "in.swf").string(), false);
    ReplacePayloadVector payloads;
    for (const CSWFTag* record : parse.GetRoot()->Children())
        if (record->tagCode == 2) payloads.PushBack({record, std::vector<uint8_t>(60, 0x22), 2});
    for (auto _ : state) {
        ApplyRun run(parse);
        CSWFModifier modifier(payloads, run);
        if (!modifier.ParseFile((dir / "in.swf").string(), false) || !modifier.AllTargetsMet())
            state.SkipWithError("walk failed");
        if (!WriteModifiedSwf((dir / "out.swf").string(), modifier, 12, 10, 0, 100, 0, 100, nullptr))
            state.SkipWithError("write failed");
    }
    state.SetItemsProcessed(int64_t(state.iterations() * count));
}

BENCHMARK(ParseRealMovie)->Unit(benchmark::kMillisecond);
BENCHMARK(ResaveRealMovie)->Unit(benchmark::kMillisecond);
BENCHMARK(ReplaceEveryRecord)->Arg(1000)->Arg(10000)->Arg(20000)->Arg(40000)->Arg(60000)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace kvx
