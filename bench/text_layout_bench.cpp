// Layout of pathological texts: a 10,000-character word in a box 100
// twips wide (widened once, then one line per character or two), the same
// word in a box of width 0 and with negative margins, and 500 paragraphs
// of words wrapped into a narrow box; each laid out and its glyph records
// built. Target: each under 1 s.
//
//   build/release/bench/bench_text_layout
#include "model/library/library.h"
#include "model/object/data_keeper.h"
#include "model/text/font.h"
#include "model/text/text.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

namespace kvx {

namespace {

using Clock = std::chrono::steady_clock;

struct Box {
    int32_t right;
    int16_t leftMargin = 0;
    int16_t rightMargin = 0;
};

// A plain dynamic text in 12-point Times New Roman, laid out; its lines.
size_t LayOut(const std::u16string& initialText, Box box)
{
    zelText text;
    text.kind = zelText::kDynamic;
    text.dynaInfo.SetHasFont(true);
    text.dynaInfo.font = zelDataKeeper::Instance().Library().GetOrCreateFont("Times New Roman", false, false);
    text.dynaInfo.fontHeight = 240;
    text.dynaInfo.leftMargin = box.leftMargin;
    text.dynaInfo.rightMargin = box.rightMargin;
    text.dynaInfo.initialText = initialText;
    text.bounds.Set(0, 0, box.right, 400);
    text.Layout();
    text.RefreshGlyphRecords();
    return text.paragraphs.size();
}

void Time(const char* what, const std::function<size_t()>& run)
{
    double best = 1e30;
    size_t lines = 0;
    for (int i = 0; i < 3; ++i) {
        const auto start = Clock::now();
        lines = run();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::printf("%-52s %7zu lines in %9.3f ms (target < 1 s)\n", what, lines, best * 1e3);
}

} // namespace

} // namespace kvx

using namespace kvx;

int main()
{
    ModelRun run;
    const std::u16string word(10000, u'm');
    std::u16string paragraphs;
    for (int i = 0; i < 500; ++i) paragraphs += u"The quick brown fox jumps over the lazy dog.\r";
    Time("10,000-character word, box 100 twips wide", [&] { return LayOut(word, {100}); });
    Time("10,000-character word, box of width 0", [&] { return LayOut(word, {0}); });
    Time("10,000-character word, margins of -2,000 twips", [&] { return LayOut(word, {100, -2000, -2000}); });
    Time("500 paragraphs, box 1,000 twips wide", [&] { return LayOut(paragraphs, {1000}); });
    Time("500 paragraphs, box 100 twips wide", [&] { return LayOut(paragraphs, {100}); });
    return 0;
}
