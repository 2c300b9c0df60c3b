// Every button of the real movies parses into the model with a key for each
// state its records name, and every shortening of its tag stops inside the
// bytes (the sanitizers watch).
#include "model/action/zel_action.h"
#include "model/library/library.h"
#include "model/object/data_keeper.h"
#include "model/shape/shape.h"
#include "model/timeline/button.h"
#include "swf/parse/swf_parse.h"
#include "swf/records/button_records.h"
#include "swf/records/tag_code.h"

#include "model/support/corpus_parses.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <bit>

namespace kvx {

namespace {

// Sums the keys over each layer and frame clip of the button's states. A record that shows its
// character in three states counts three times, which is what the test compares with the record
// flags.
size_t KeyCount(const zelButton& button)
{
    size_t keys = 0;
    for (const auto& layer : button.States().Layers())
        for (const auto& clip : layer->FrameClips()) keys += clip->Keys().size();
    return keys;
}

// Parses each button twice over: once whole, compared with what the SWF record reader finds in the
// same bytes, and then once for each shorter prefix.
TEST(ButtonCorpus, EveryButtonPlacesItsRecordsAndEveryShorteningStopsCleanly)
{
    int seen = 0;
    for (const auto& [movie, parsed] : test::CorpusParses()) {
        const CMySWFParse& parse = *parsed;
        ModelRun run;
        // A stand-in for every character, so that records find what they place.
        for (const CSWFTag* record : parse.GetRoot()->Children()) {
            // Id 0 marks a tag that defines no character, so there is nothing to stand in for.
            if (record->characterId == 0) continue;
            auto shape = std::make_unique<zelShape>();
            shape->characterId = record->characterId;
            zelDataKeeper::Instance().Library().AddComponent(std::move(shape), false);
        }
        for (const CSWFTag* record : parse.GetRoot()->Children()) {
            if (record->tagCode != TagCode::DefineButton && record->tagCode != TagCode::DefineButton2) continue;
            SCOPED_TRACE(movie.filename().string() + ": " + record->FormatLabel(true, false));
            ++seen;
            const std::span<const uint8_t> whole = parse.GetRecordBytes(*record);
            zelButton button;
            // The button gets the whole tag, header included, while the record reader below gets
            // only the body.
            button.SetTagBytes({whole.begin(), whole.end()});
            ASSERT_EQ(button.ParseFromSwf(parse.GetVersion()), record->tagCode);
            EXPECT_EQ(button.characterId, record->characterId);

            // The model holds what the SWF layer's reader finds.
            kvx::RecordReader body(parse.GetRecordBody(*record));
            std::vector<kvx::ButtonRecord> records;
            // A DefineButton tag has one action list without conditions, so one block is expected.
            // DefineButton2 replaces this with its own number of condition records.
            size_t conditions = 1;
            if (record->tagCode == TagCode::DefineButton2) {
                const kvx::DefineButton2Record typed = kvx::ReadDefineButton2(body);
                records = typed.records;
                conditions = typed.conditions.size();
            } else {
                records = kvx::ReadDefineButton(body).records;
            }
            // The low four flag bits name the states, so flags 0x0B add three keys. Records whose
            // character the library lacks place nothing and are left out of the sum.
            size_t states = 0;
            for (const kvx::ButtonRecord& r : records)
                if (zelDataKeeper::Instance().Library().FindComponent(r.characterId))
                    states += size_t(std::popcount(r.flags & 0x0Fu));
            EXPECT_EQ(KeyCount(button), states);
            // A button without condition records has no action object at all, so null counts as 0
            // blocks.
            EXPECT_EQ(button.actions ? button.actions->blocks.size() : 0, conditions);

            // Starts with an empty tag and stops one byte short of the full one, already parsed
            // above. Each prefix is copied into its own buffer, so a read past the cut leaves that
            // buffer instead of landing in the rest of the tag.
            for (size_t length = 0; length < whole.size(); ++length) {
                zelButton cut;
                cut.SetTagBytes({whole.begin(), whole.begin() + std::ptrdiff_t(length)});
                cut.ParseFromSwf(parse.GetVersion());
                // A cut tag may lose records but never gain any, so the full count is the upper
                // limit.
                EXPECT_LE(KeyCount(cut), states) << length;
            }
        }
    }
    // Without this the test would pass on a set of movies that has no buttons, having checked
    // nothing.
    EXPECT_GT(seen, 0) << "no button in the real movies";
}

} // namespace

} // namespace kvx
