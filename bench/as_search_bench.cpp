// The ActionScript search over every script of the shared movie with the most
// code (goal: under a second once its scripts were decompiled for the first
// search, which writes them to the dump files the later searches read).
// Run build/release/bench/bench_as_search [MOVIE.swf] by hand.
#include "browser/core/as_search_engine.h"
#include "browser/core/current_movie.h"
#include "browser/core/resource_tree.h"
#include "util/utf.h"

#include <chrono>
#include <cstdio>
#include <string>

namespace kvx {

namespace {

int Search(AsSearchEngine& engine, const kvx::CResourceTree& tree, const std::u16string& text)
{
    engine.SetSearchText(text);
    engine.searchState = SEARCH::kSearchRunning;
    engine.CollectActionItems(tree);
    if (engine.SearchFirst(tree) != 0)
        while (engine.SearchNext(tree) != 0) {
        }
    engine.searchState = SEARCH::kSearchEnded;
    return int(engine.GetResults().size());
}

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

} // namespace kvx

using namespace kvx;

int main(int argc, char** argv)
{
    const std::string path = argc > 1 ? argv[1] : std::string(KORVEX_FIXTURES) + "/swf/flashphoner__chat.swf";
    kvx::ResourceTreeHost host;
    kvx::CResourceTree tree(host);
    if (!tree.OpenFile(path, false)) {
        std::fprintf(stderr, "cannot open %s\n", path.c_str());
        return 1;
    }
    AsSearchEngine& engine = GetAsSearchEngine();
    auto start = std::chrono::steady_clock::now();
    const int first = Search(engine, tree, u"function");
    std::printf("first search (decompiles and dumps): %d hits in %.3f s over %s\n", first, Seconds(start),
                path.c_str());
    for (const char16_t* text : {u"function", u"this", u"addEventListener"}) {
        start = std::chrono::steady_clock::now();
        const int hits = Search(engine, tree, text);
        std::printf("search \"%s\": %d hits in %.3f s\n", WideToUtf8String(text).c_str(), hits, Seconds(start));
    }
    ClearSearchResults();
    DeleteSwfParser();
    return 0;
}
