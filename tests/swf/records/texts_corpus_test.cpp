// Every font and text of the real movies: its reader takes the body
// exactly, and what the writer makes of the value reads as the same value.
// (The writers choose the narrowest fields, so the bytes may differ.)
#include "swf/parse/swf_parse.h"
#include "swf/records/edit_text.h"
#include "swf/records/font_records.h"
#include "swf/records/tag_code.h"
#include "swf/records/text_records.h"

#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <map>

namespace kvx {

namespace {

// Read must return a value that Write accepts and that can be compared with ==.
template <typename Read, typename Write>
void ExpectReadsWholeAndRoundTrips(std::span<const uint8_t> body, Read read, Write write)
{
    kvx::RecordReader in(body);
    const auto value = read(in);
    // AtEnd catches a reader that stops before the end of the body, Overran one that asks for
    // bytes past it.
    EXPECT_TRUE(in.AtEnd() && !in.Overran()) << "read " << in.Position() << " of " << in.Size();
    FBitStream out;
    write(out, value);
    const std::vector<uint8_t> written = out.TakeBytes();
    kvx::RecordReader again(written.data(), written.size());
    // The second reading uses the same reader, so it must be given the same record version as the
    // first. The lambdas below fix that version by tag code.
    EXPECT_TRUE(read(again) == value);
    EXPECT_TRUE(again.AtEnd() && !again.Overran());
}

TEST(TextsCorpus, EveryFontAndTextReadsWholeAndRoundTrips)
{
    // Counts the checked records by tag code, so that the test cannot pass by finding nothing to
    // check.
    std::map<uint16_t, int> seen;
    for (const auto& movie : test::CorpusMovies()) {
        CMySWFParse parse;
        if (!parse.ParseFile(movie.string(), false)) continue;  // the LZMA movie, checked elsewhere
        // Visits the direct children of the root only.
        for (const CSWFTag* record : parse.GetRoot()->Children()) {
            SCOPED_TRACE(movie.filename().string() + ": " + record->FormatLabel(true, false));
            const std::span<const uint8_t> body = parse.GetRecordBody(*record);
            const uint16_t code = record->tagCode;
            // The default case continues the loop over the records, so the count below the switch
            // is reached only by a record that was checked.
            switch (code) {
            case TagCode::DefineFont2:
            case TagCode::DefineFont3:
                ExpectReadsWholeAndRoundTrips(
                    body, [&](kvx::RecordReader& in) { return kvx::ReadDefineFont2(in, code == TagCode::DefineFont3 ? 3 : 2); },
                    [](FBitStream& out, const kvx::DefineFont2Record& font) { kvx::WriteDefineFont2(out, font); });
                break;
            case TagCode::DefineText:
            case TagCode::DefineText2:
                ExpectReadsWholeAndRoundTrips(
                    body, [&](kvx::RecordReader& in) { return kvx::ReadDefineText(in, code == TagCode::DefineText2 ? 2 : 1); },
                    [](FBitStream& out, const kvx::DefineTextRecord& text) { kvx::WriteDefineText(out, text); });
                break;
            case TagCode::DefineEditText:
                ExpectReadsWholeAndRoundTrips(body, kvx::ReadDefineEditText, kvx::WriteDefineEditText);
                break;
            default: continue;
            }
            ++seen[code];
        }
    }
    // DefineText2 is checked where it occurs but is not required to occur. Indexing the map gives
    // 0 for a code that was never counted, which fails the expectation.
    for (const uint16_t code : {TagCode::DefineFont2, TagCode::DefineFont3, TagCode::DefineText, TagCode::DefineEditText})
        EXPECT_GT(seen[code], 0) << "no record of code " << code;
}

} // namespace

} // namespace kvx
