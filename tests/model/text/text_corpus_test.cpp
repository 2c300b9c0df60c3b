// Every font and text tag of the real movies converts into the model as
// the SWF layer's typed records read it.
#include "model/object/data_keeper.h"
#include "model/text/font.h"
#include "model/text/html_text_writer.h"
#include "model/text/text.h"
#include "swf/records/edit_text.h"
#include "swf/records/text_records.h"
#include "util/utf.h"
#include "swf/parse/swf_parse.h"
#include "swf/records/font_records.h"
#include "swf/records/tag_code.h"

#include "model/support/corpus_parses.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <tuple>
#include <vector>

namespace kvx {

namespace {

// Walks the parsed movies, rebuilds each font or text tag as a model object from a copy of its
// record bytes, and compares it with what the typed readers make of the same record's body.
// ForEachRecord finds the tags, and ForEachText adds the conversion into a fresh zelText; the
// tests supply the checks as callbacks. Each conversion has its own ModelRun, so objects are not
// carried from one record to the next. Tests count what they visited and demand a minimum, as an
// empty corpus would otherwise pass.
std::vector<uint8_t> CopyOfBytes(std::span<const uint8_t> span)
{
    return {span.begin(), span.end()};
}

// Calls `visit` with the parsed movie and every record of one of the codes,
// nested ones included.
void ForEachRecord(std::initializer_list<uint16_t> codes,
                   const std::function<void(const CMySWFParse&, const CSWFTag&)>& visit)
{
    for (const auto& [movie, parsed] : test::CorpusParses()) {
        const CMySWFParse& parse = *parsed;
        // An explicit stack takes the place of recursion. Records are taken from its back, so
        // visits do not follow the order of the movie and callbacks must not rely on it.
        std::vector<const CSWFTag*> pending(parse.GetRoot()->Children().begin(), parse.GetRoot()->Children().end());
        std::set<const CSWFTag*> seen;
        while (!pending.empty()) {
            const CSWFTag* record = pending.back();
            pending.pop_back();
            // A record reached a second time is skipped, so it is visited and counted once.
            if (!seen.insert(record).second) continue;
            // Children are added before the code is tested; otherwise matching tags inside a
            // record of another code would be missed.
            pending.insert(pending.end(), record->Children().begin(), record->Children().end());
            if (std::find(codes.begin(), codes.end(), record->tagCode) == codes.end()) continue;
            // Names the movie and the record in each failure that the callback reports.
            SCOPED_TRACE(movie.filename().string() + ": " + record->FormatLabel(true, false));
            visit(parse, *record);
        }
    }
}

// Calls `visit` with every text record of the real movies converted into a
// text of its own model run; returns how many there were.
int ForEachText(const std::function<void(const CMySWFParse&, const CSWFTag&, zelText&)>& visit)
{
    int texts = 0;
    ForEachRecord({TagCode::DefineText, TagCode::DefineText2, TagCode::DefineEditText},
                  [&](const CMySWFParse& parse, const CSWFTag& record) {
                      ++texts;
                      // Declared before the text, so it outlives it; both are gone when the
                      // callback returns, and visitors must not keep references to the text.
                      ModelRun run;
                      zelText text;
                      text.SetTagBytes(CopyOfBytes(parse.GetRecordBytes(record)));
                      // A failed conversion is reported but does not stop here, so the visitor
                      // still runs on that text.
                      EXPECT_TRUE(text.ConvertTextTag(true, nullptr));
                      visit(parse, record, text);
                  });
    return texts;
}

TEST(TextCorpus, EveryFontConvertsWithTheTagsGlyphsAndCodes)
{
    int fonts = 0;
    ForEachRecord({TagCode::DefineFont2, TagCode::DefineFont3}, [&](const CMySWFParse& parse, const CSWFTag& record) {
        ++fonts;
        // The typed reader starts at the record's body, while the font below is given what
        // GetRecordBytes returns.
        kvx::RecordReader body(parse.GetRecordBody(record));
        const kvx::DefineFont2Record typed =
            kvx::ReadDefineFont2(body, record.tagCode == TagCode::DefineFont3 ? 3 : 2);
        ModelRun run;
        zelFont font;
        font.SetTagBytes(CopyOfBytes(parse.GetRecordBytes(record)));
        EXPECT_TRUE(font.ConvertFontTag(true, true));
        EXPECT_EQ(font.ImportedShapes().size(), typed.glyphCount);
        // Guards the dereference in the next check. A failed ASSERT returns from this lambda only,
        // so the remaining fonts are still tested.
        ASSERT_TRUE(typed.codes.has_value());
        EXPECT_EQ(font.CodeTable(), *typed.codes);
        EXPECT_EQ(font.bold, typed.bold);
        EXPECT_EQ(font.italic, typed.italic);
        EXPECT_EQ(font.GetFontName(), typed.name);
        for (const auto& glyph : font.ImportedShapes()) EXPECT_EQ(glyph->valid, 1);
    });
    EXPECT_GE(fonts, 10);
}

// The non-empty runs of the text's lines: line, text and format.
std::vector<std::tuple<size_t, std::u16string, std::u16string, int32_t, int32_t, int32_t, int32_t, std::u16string>>
Runs(const zelText& text)
{
    std::vector<std::tuple<size_t, std::u16string, std::u16string, int32_t, int32_t, int32_t, int32_t, std::u16string>>
        runs;
    // The line index is part of each tuple, so the same runs split into other lines do not compare
    // equal. Alignment and link target are not included.
    for (size_t i = 0; i < text.paragraphs.size(); ++i)
        for (const auto& run : text.paragraphs[i]->runs)
            if (!run->text.empty())
                runs.emplace_back(i, run->text, run->format.fontName, run->format.size, run->format.color,
                                  run->format.bold, run->format.italic, run->format.url);
    return runs;
}

// The HTML read into lines, written and read again gives the same runs.
void ExpectHtmlRoundTrip(zelText& text, int& count)
{
    ++count;
    text.BuildHtmlParagraphs();
    const auto before = Runs(text);
    // Replaces initialText with HTML made from the lines, which the second build then reads.
    HtmlTextWriter().Write(text);
    // With the old lines gone, the runs compared below can come only from the written HTML.
    text.paragraphs.clear();
    text.BuildHtmlParagraphs();
    EXPECT_EQ(Runs(text), before) << WideToUtf8String(text.dynaInfo.initialText);
}

TEST(TextCorpus, EveryTextConvertsWithTheTagsGlyphsAndProperties)
{
    int html = 0;
    const int texts = ForEachText([&](const CMySWFParse& parse, const CSWFTag& record, zelText& text) {
        kvx::RecordReader body(parse.GetRecordBody(record));
        if (record.tagCode == TagCode::DefineEditText) {
            const kvx::DefineEditTextRecord typed = kvx::ReadDefineEditText(body);
            EXPECT_EQ(text.dynaInfo.flags, typed.flags);
            // A height counts only when the text has a font; without one the typed record must
            // hold 0.
            EXPECT_EQ(text.dynaInfo.HasFont() ? text.dynaInfo.fontHeight : 0, typed.fontHeight);
            EXPECT_EQ(text.dynaInfo.initialText.empty(), typed.initialText.empty());
            // This holds for edit texts without a font of their own too: conversion must leave
            // some font set.
            EXPECT_NE(text.dynaInfo.font, nullptr);
            // Has to come after the checks above, since the round trip rewrites initialText and
            // the lines.
            if (text.dynaInfo.IsHtml()) ExpectHtmlRoundTrip(text, html);
            return;
        }
        const kvx::DefineTextRecord typed =
            kvx::ReadDefineText(body, record.tagCode == TagCode::DefineText2 ? 2 : 1);
        // The tag groups glyphs into records while the model keeps one record per glyph: groups of
        // 3 and 2 glyphs must give 5.
        size_t glyphs = 0;
        for (const kvx::TextRecord& line : typed.records) glyphs += line.glyphs.size();
        EXPECT_EQ(text.glyphRecords.size(), glyphs);
    });
    EXPECT_GE(texts, 5);
    EXPECT_GE(html, 1);
}

// Every text of the real movies lays out and gives its characters back:
// a static text its glyph codes in order, a plain dynamic text its initial
// text, every text one glyph record per character but tabs.
TEST(TextCorpus, EveryTextLaysOutAndKeepsItsCharacters)
{
    const int texts = ForEachText([&](const CMySWFParse&, const CSWFTag&, zelText& text) {
        // Codes and initial text are copied before the layout, because RefreshGlyphRecords below
        // updates the text's records, and the comparison needs the state from the conversion.
        std::u16string codes;
        for (const auto& glyph : text.glyphRecords)
            if (glyph->code != 9) codes += char16_t(glyph->code);
        const std::u16string initial = text.dynaInfo.initialText;
        const bool plain = text.kind == zelText::kDynamic && !text.dynaInfo.IsHtml();

        text.Layout();
        text.RefreshGlyphRecords();
        std::u16string characters;
        for (const auto& line : text.paragraphs) {
            EXPECT_FALSE(line->runs.empty());
            for (const auto& run : line->runs)
                for (const char16_t code : run->text)
                    if (code != 9) characters += code;
        }
        // Tabs are left out on both sides: a line of "a", tab, "b" has three characters but two
        // glyph records.
        EXPECT_EQ(text.glyphRecords.size(), characters.size());
        EXPECT_EQ(text.bounds, text.textBounds);
        if (text.kind == zelText::kStatic) {
            EXPECT_EQ(characters, codes);
            // Lines of a static text are all paragraph starts; a 0 here would mean that the layout
            // had wrapped one.
            for (const auto& line : text.paragraphs) EXPECT_EQ(line->newParagraph, 1);
        }
        // HTML texts are excluded, as their initialText holds markup and not just the characters.
        if (plain) {
            EXPECT_EQ(WideToUtf8String(text.dynaInfo.initialText), WideToUtf8String(initial));
        }
    });
    EXPECT_GE(texts, 5);
}

} // namespace

} // namespace kvx
