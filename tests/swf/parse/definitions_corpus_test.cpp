// The shape, font, text and button records of every real movie: readers
// that lose step with a record show as ids no record defines, fonts whose
// glyphs do not end at their codes, or texts that are not UTF-8.
#include "swf/parse/swf_parse.h"
#include "swf/parse/tag_table.h"
#include "util/utf.h"

#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

namespace kvx {

namespace {

bool IsOneOf(uint16_t code, std::initializer_list<uint16_t> codes)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

TEST(DefinitionsCorpus, EveryShapeFontTextAndButtonReadsInStep)
{
    // Counts are kept across the movies, while the set of defined ids starts empty for each one,
    // so an id from one movie cannot satisfy a reference in another.
    std::map<uint16_t, int> seen;
    for (const auto& movie : test::CorpusMovies()) {
        SCOPED_TRACE(movie.filename().string());
        CMySWFParse parse;
        std::set<uint16_t> defined;
        // The listener fills the set while ParseFile runs, and the checks come after the parse. A
        // negative character id marks a record that defines none.
        parse.SetTagListener([&](const kvx::TagVisit& visit) {
            if (visit.characterId >= 0) defined.insert(uint16_t(visit.characterId));
        });
        if (!parse.ParseFile(movie.string(), false)) continue;  // the LZMA movie, checked elsewhere
        for (const CSWFTag* record : parse.GetRoot()->Children()) {
            const uint16_t code = record->tagCode;
            if (!IsOneOf(code, {2, 22, 32, 83, 46, 84, 10, 13, 48, 75, 88, 74, 11, 33, 37, 7, 34, 17})) continue;
            ++seen[code];
            // The sum is taken in 64 bits so that a large offset plus a length cannot wrap and
            // pass by accident.
            EXPECT_LE(uint64_t(record->recordOffset) + record->recordLength, parse.GetMovieSize());
            if (IsOneOf(code, {2, 22, 32, 83, 46, 84, 11, 33, 37, 7, 34})) {
                for (const uint16_t id : record->referencedIds)
                    EXPECT_TRUE(defined.contains(id)) << record->FormatLabel(true, false) << " refers to " << id;
            }
            // A font of no glyphs has no codes to list. Otherwise an empty Code Table means the
            // glyphs did not end where the codes start.
            if (IsOneOf(code, {48, 75}) && record->GetPropertyText("Glyphs Count") != "0") {
                EXPECT_NE(record->GetPropertyText("Code Table"), "") << record->FormatLabel(true, false);
            }
            if (IsOneOf(code, {7, 34})) {
                EXPECT_LE(record->bounds.xmin, 0);
                EXPECT_GE(record->bounds.xmax, 0);
            }
            if (code == 37) {
                EXPECT_NE(record->GetPropertyText("Is HTML"), "");
                EXPECT_NE(record->GetPropertyText("HasFontClass"), "");
            }
            EXPECT_FALSE(record->isPlaceholder);
            for (const auto& property : record->Properties())
                EXPECT_TRUE(NativeUtf8(property.value, true).has_value()) << property.name;
        }
    }
    for (const auto& [code, count] : seen) std::printf("code %u: %d records\n", unsigned(code), count);
    // Indexing creates a zero for a code that was not met, so a corpus without these records fails
    // here instead of passing unchecked.
    EXPECT_GT(seen[83], 0);
    EXPECT_GT(seen[75], 0);
    EXPECT_GT(seen[34], 0);
}

} // namespace

} // namespace kvx
