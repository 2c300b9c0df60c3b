// Movies the writer builds, read back by the parser: the walk meets every
// record as written, and placements keep their clip events.
#include "swf/parse/swf_parse.h"
#include "swf/records/tag_code.h"
#include "swf/write/bitmap_tags.h"
#include "swf/write/block_tag.h"
#include "swf/write/control_tags.h"
#include "swf/write/edit_text_tag.h"
#include "swf/write/font_tag.h"
#include "swf/write/movie_writer.h"
#include "swf/write/place_object.h"
#include "swf/write/shape_tags.h"
#include "swf/write/sound_tags.h"
#include "swf/write/sprite_tag.h"
#include "swf/write/text_tags.h"

#include "parsed_build.h"
#include "write_test_util.h"
#include "support/swf_fixture_builder.h"

#include <gtest/gtest.h>

#include <tuple>

namespace kvx {

namespace {

using test::ByteVector;
using test::ParsedBuild;


// A record as the walk reports it.
using Visit = std::tuple<int, uint16_t, uint32_t, int32_t>;  // depth, code, record length, id

// Adds records to a writer or a sprite and notes the visit each will give.
class MovieRecords {
public:
    // Keeps a reference to the list, so several instances can append to one sequence, each with
    // its own depth. The version must be the one the movie is later built with, because record
    // lengths can depend on it.
    MovieRecords(std::vector<Visit>& visits, uint8_t version, int depth)
        : visits_(visits), version_(version), depth_(depth) {}

    // Serialises the record on its own to learn its code and full length, notes them, then hands
    // the record to the owner. The record is written again during the build, so both writes must
    // give the same bytes. Records that are not definitions get the id -1.
    template <typename Owner>
    void Add(Owner& owner, std::unique_ptr<FObj> record)
    {
        const auto* definition = dynamic_cast<const FDT*>(record.get());
        const ByteVector tag = test::TagBytes(*record, version_);
        // A SWF record header starts with a little-endian 16-bit word holding the code in its
        // upper ten bits: ShowFrame's 40 00 reads as 0x0040, and shifting by 6 gives 1.
        const auto code = uint16_t((tag[0] | tag[1] << 8) >> 6);
        visits_.emplace_back(depth_, code, uint32_t(tag.size()), definition ? definition->GetId() : -1);
        owner.AddTag(std::move(record));
    }

private:
    std::vector<Visit>& visits_;
    uint8_t version_;
    int depth_;
};

// A fill of 0 also clears the flag for it, so such a move leaves the current fill as it was.
std::unique_ptr<FShapeRecChange> MoveTo(int32_t x, int32_t y, uint32_t fill)
{
    return std::make_unique<FShapeRecChange>(false, false, false, fill != 0, true, x, y, fill, 0, 0, nullptr, nullptr);
}

// DefineShape3 and 4 take colours with alpha, the earlier ones without.
template <typename Shape>
std::unique_ptr<Shape> Square(FMovieWriter& writer, bool alpha)
{
    auto shape = std::make_unique<Shape>(writer, FRect(0, 0, 400, 400));
    shape->AddFillStyle(std::make_unique<FFillStyleSolid>(alpha ? FColor(10, 20, 30, 255) : FColor(10, 20, 30)));
    shape->AddLineStyle(std::make_unique<FLineStyle>(20, alpha ? FColor(0, 0, 0, 255) : FColor(0, 0, 0)));
    // The format stores the style lists ahead of the shape records, so the styles are closed
    // before the first record goes in.
    shape->FinishStyles();
    shape->AddShapeRec(MoveTo(0, 0, 1));
    shape->AddShapeRec(std::make_unique<FShapeRecEdgeStraight>(400, 0));
    // The curve starts at (400, 0), bends toward (400, 200) and ends 400 left and 200 down from
    // there, at (0, 400), so it stays inside the bounds.
    shape->AddShapeRec(std::make_unique<FShapeRecEdgeCurved>(0, 200, -400, 200));
    shape->AddShapeRec(std::make_unique<FShapeRecEnd>());
    return shape;
}

std::unique_ptr<FShape> Glyph()
{
    // A glyph shape is built without a writer, so it does not take a character id.
    auto glyph = std::make_unique<FShape>();
    glyph->AddShapeRec(MoveTo(0, 0, 1));
    glyph->AddShapeRec(std::make_unique<FShapeRecEdgeStraight>(0, 500));
    glyph->AddShapeRec(std::make_unique<FShapeRecEnd>());
    return glyph;
}

// One record of every kind the writer makes, a sprite among them; returns
// the visits the walk should report.
std::vector<Visit> AddEveryKind(FMovieWriter& writer, uint8_t version)
{
    static const uint8_t kJpeg[] = {0xFF, 0xD8, 0x01, 0x02, 0xFF, 0xD9};
    static const uint8_t kAlpha[] = {0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01};
    static const uint8_t kPayload[] = {'d', 'a', 't', 'a'};
    std::vector<Visit> visits;
    // Calls on this helper must follow the order in which the parser will meet the records, since
    // the list is compared element by element.
    MovieRecords main(visits, version, 0);
    main.Add(writer, std::make_unique<FCTSetBackgroundColor>(FColor(1, 2, 3)));
    main.Add(writer, Square<FDTDefineShape>(writer, false));
    main.Add(writer, Square<FDTDefineShape2>(writer, false));
    main.Add(writer, Square<FDTDefineShape3>(writer, true));
    auto shape4 = Square<FDTDefineShape4>(writer, true);
    // DefineShape4 fails the build unless its edge bounds are set.
    shape4->SetEdgeBounds(FRect(10, 10, 390, 390));
    main.Add(writer, std::move(shape4));
    main.Add(writer, std::make_unique<FDTDefineBitsJPEG2>(writer, kJpeg, false));
    main.Add(writer, std::make_unique<FDTDefineBitsJPEG3>(writer, kJpeg, kAlpha));
    // Two rows of 8 bytes: a format 5 bitmap stores 4 bytes a pixel and is 2 pixels wide.
    const ByteVector pixels(8 * 2, 0x7F);
    main.Add(writer, std::make_unique<FDTDefineBitsLosslessBase>(writer, 5, 2, 2, ByteVector(), 0, pixels));
    const ByteVector palette = {1, 2, 3, 4, 5, 6, 7, 8};
    main.Add(writer, std::make_unique<FDTDefineBitsLossless2>(writer, 3, 2, 2, palette, 2, pixels));
    auto sound = std::make_unique<FDTDefineSound>(writer);
    sound->SetFormat(3, 1, true, false);
    sound->SetSamples(4, ByteVector(8, 0x11));
    // The id is saved before the move because StartSound refers to it further down.
    const uint16_t soundId = sound->GetId();
    main.Add(writer, std::move(sound));
    auto font =
        std::make_unique<FDTDefineFont2>(writer, "Sans", FDTDefineFont2::kUnicode, false, true, 900, 200, 0, 1);
    // Codes go in ascending order, as the font's code table requires. Position in the font, not
    // the code, is what text records use.
    font->AddGlyph(Glyph(), 'A', 500, FRect(0, 0, 0, 500));
    font->AddGlyph(Glyph(), 0x263A, 600, FRect(0, 0, 0, 500));
    const uint16_t fontId = font->GetId();
    main.Add(writer, std::move(font));
    auto text = std::make_unique<FDTDefineText2>(writer, FRect(0, 0, 2000, 600), FMatrix());
    text->AddTextRecord(std::make_unique<FTextChangeRecord>(true, true, true, true, fontId, 400, FColor(0, 0, 0, 255),
                                                            0, 400, true));
    auto glyphs = std::make_unique<FTextGlyphRecord>();
    // Indexes 0 and 1 pick the glyphs for 'A' and 0x263A, with the same advances the font gave
    // them.
    glyphs->AddGlyphEntry(0, 500);
    glyphs->AddGlyphEntry(1, 600);
    text->AddTextRecord(std::move(glyphs));
    main.Add(writer, std::move(text));
    FDTDefineEditText::Params edit;
    edit.hasText = edit.hasFont = edit.hasLayout = true;
    edit.fontId = fontId;
    edit.height = 240;
    edit.variableName = "field";
    edit.initialText = "hello";
    main.Add(writer, std::make_unique<FDTDefineEditText>(writer, FRect(0, 0, 2000, 400), edit));
    main.Add(writer,
             std::make_unique<FDTDefineBlockTag>(writer, TagCode::DefineBinaryData, std::span<const uint8_t>(kPayload), true, 0));

    auto sprite = std::make_unique<FDTSprite>(writer);
    const uint16_t spriteId = sprite->GetId();
    // The parser reports a sprite before the records inside it, so its entry must enter the list
    // first, with the length filled in later.
    visits.emplace_back(0, FDTSprite::kCode, 0, spriteId);  // its length once its records are in
    // An index is kept because later additions may reallocate the vector and leave a reference
    // dangling.
    const size_t spriteVisit = visits.size() - 1;
    MovieRecords inner(visits, version, 1);
    // Character 1 is the first shape above, the first definition constructed with this writer.
    inner.Add(*sprite, std::make_unique<FCTPlaceObject2>(false, false, true, false, 1, 1, FMatrix(), std::nullopt, 0,
                                                         std::nullopt, 0));
    inner.Add(*sprite, std::make_unique<FCTShowFrame>());
    inner.Add(*sprite, std::make_unique<FCTRemoveObject2>(1));
    inner.Add(*sprite, std::make_unique<FCTShowFrame>());
    // The End record that closes the sprite is written without being added here, so its visit is
    // noted by hand: code 0, two bytes, no id.
    visits.emplace_back(1, 0, 2, -1);
    // Measured only now, since the sprite's length includes its inner records and End.
    std::get<2>(visits[spriteVisit]) = uint32_t(test::TagBytes(*sprite, version).size());
    // Added directly, because MovieRecords::Add would note the sprite a second time, after its
    // contents.
    writer.AddTag(std::move(sprite));

    // In SWF's 16.16 fixed point 0x8000 scales by one half, and in the 8.8 colour terms 256 is 1.0
    // and 128 one half. The negative offset also exercises signed fields.
    auto place = std::make_unique<FCTPlaceObject2>(false, false, true, false, 2, spriteId,
                                                   FMatrix(true, 0x8000, 0x8000, false, 0, 0, 100, -100),
                                                   FCXFormWAlpha(true, true, 256, 128, 256, 256, 10, 0, 0, 0), 0,
                                                   std::string("clip"), 0);
    // Clip event flags take 16 bits up to version 5 and 32 bits from version 6, so this
    // placement's length changes with the version.
    auto onLoad = std::make_unique<FClipActionRecord>(0x0001, 0);
    onLoad->AddAction(std::make_unique<FActionGotoFrame2>(1, 0));
    place->AddClipAction(std::move(onLoad));
    main.Add(writer, std::move(place));
    FSoundInfo::Params twice;
    twice.hasLoops = true;
    twice.loopCount = 2;
    main.Add(writer, std::make_unique<FCTStartSound>(soundId, twice));
    main.Add(writer, std::make_unique<FCTShowFrame>());
    main.Add(writer, std::make_unique<FCTRemoveObject2>(2));
    main.Add(writer, std::make_unique<FCTShowFrame>());
    // The End record of the movie itself, at depth 0.
    visits.emplace_back(0, 0, 2, -1);
    return visits;
}

TEST(WriterRoundTrip, ParserMeetsEveryRecordAsWritten)
{
    for (const uint8_t version : {5, 6, 10}) {
        for (const bool compress : {false, true}) {
            SCOPED_TRACE(std::to_string(version) + (compress ? " CWS" : " FWS"));
            FMovieWriter writer;
            const std::vector<Visit> expected = AddEveryKind(writer, version);
            std::vector<Visit> visits;
            // The callback collects each visit as the movie is parsed. Header and body lengths are
            // summed to match the full record length noted by MovieRecords::Add.
            const ParsedBuild movie(writer, version, compress, [&](const kvx::TagVisit& v) {
                visits.emplace_back(v.depth, v.code, v.headerLength + v.bodyLength, v.characterId);
            });
            // Both checks are fatal, since the lines below read the built bytes and the parsed
            // movie.
            ASSERT_TRUE(movie.built) << writer.LastError();
            ASSERT_TRUE(movie.parsed) << movie.parse.GetLoadError();
            // Version 5 stays 'F' even when compression was requested.
            EXPECT_EQ(movie.bytes[0], compress && version >= 6 ? 'C' : 'F');
            const CSWFParse& parse = movie.parse;
            EXPECT_EQ(visits, expected);
            EXPECT_EQ(parse.GetMovieSize(), parse.GetDeclaredSize()) << "the body inflates to the declared length";
            EXPECT_EQ(parse.GetVersion(), version);
            // Counts the main timeline's two ShowFrame records; the sprite has two of its own that
            // must not be added.
            EXPECT_EQ(parse.GetFrameCount(), 2u);
            EXPECT_EQ(parse.GetFrameRate(), 24.0f);
            // FColor(1, 2, 3) packs with red in the highest byte.
            EXPECT_EQ(parse.GetBackgroundColor(), 0x010203u);
            EXPECT_EQ(parse.GetRoot()->Frames().size(), 2u);
        }
    }
}

// One clip event as the parser found it, with its action bytes.
struct FoundEvent {
    uint32_t flags;
    ByteVector actions;
    friend bool operator==(const FoundEvent&, const FoundEvent&) = default;
};

// The clip events of the main timeline, with the segments' own bytes.
std::vector<FoundEvent> EventsOf(const CSWFParse& parse)
{
    // Blocks that are not clip events are skipped. Action bytes are copied out, so the result
    // stays valid without the parser.
    std::vector<FoundEvent> events;
    for (const kvx::ActionBlock& block : parse.GetRoot()->ActionBlocks()) {
        if (block.kind != ASK_CLIP_EVENT) continue;
        const std::span<const uint8_t> bytes = parse.GetBlockBytes(block);
        events.push_back({block.eventFlags, ByteVector(bytes.begin(), bytes.end())});
    }
    return events;
}

TEST(WriterRoundTrip, RawClipActionsOfASwf5Movie_KeepTheirEventsInVersion5And6Movies)
{
    static const uint8_t kPayload[] = {0, 0, 0, 0};
    // The final 5 fixes the id instead of taking the writer's next one, because the placement
    // bytes below name character 5. Each movie needs its own record, made with its own writer.
    const auto binaryData5 = [&](FMovieWriter& writer) {
        return std::make_unique<FDTDefineBlockTag>(writer, TagCode::DefineBinaryData, std::span<const uint8_t>(kPayload), true, 5);
    };
    // A SWF 5 placement of binary data 5, byte by byte: 16-bit event flags,
    // a load and a mouse-down event.
    const ByteVector placement = {0x82, 0x01, 0x00, 0x05, 0x00,  // clip actions, character; depth 1, id 5
                             0x00, 0x00, 0x21, 0x00,        // reserved, all events
                             0x01, 0x00, 0x03, 0x00, 0x00, 0x00, 0x07, 0x06, 0x00,  // load
                             0x20, 0x00, 0x02, 0x00, 0x00, 0x00, 0x07, 0x00,        // mouse down
                             0x00, 0x00};
    // In the bytes above, the combined flags 0x0021 are load 0x0001 plus mouse down 0x0020, and
    // the sizes 3 and 2 count the actions up to and including their closing zero.
    FMovieWriter sourceWriter;
    sourceWriter.AddTag(binaryData5(sourceWriter));
    const std::span<const uint8_t> placementBody(placement);
    // With false the block takes no id, and the bytes go out as the body unchanged; they already
    // hold the depth and the character.
    sourceWriter.AddTag(std::make_unique<FDTDefineBlockTag>(sourceWriter, TagCode::PlaceObject2, placementBody, false, 0));
    sourceWriter.AddTag(std::make_unique<FCTShowFrame>());
    const ParsedBuild source(sourceWriter, 5, false);
    ASSERT_TRUE(source.parsed);
    const std::vector<FoundEvent> original = EventsOf(source.parse);
    // Fatal, because two empty lists would compare equal later and prove nothing.
    ASSERT_EQ(original.size(), 2u);

    // The placement's CLIPACTIONS bytes, as the parsed value points at them.
    const CSWFFrame& frame = *source.parse.GetRoot()->Frames().at(0);
    const CSWFCharacterVal& placed = *frame.Characters().at(0).value;
    // The clip action offset and the record offset share one base, so their difference is the
    // position inside the record. The result is a view into the source movie, which must outlive
    // the loop below.
    const kvx::RecordSpan& record = frame.Records().at(0);
    const auto raw = source.parse.GetRecordBytes(record).subspan(placed.clipActionsOffset - record.recordOffset,
                                                                 placed.clipActionsLength);
    // The first 5 placement bytes are flags, depth and character id, so the clip actions begin at
    // byte 5.
    ASSERT_EQ(ByteVector(raw.begin(), raw.end()), ByteVector(placement.begin() + 5, placement.end()));

    for (const uint8_t version : {5, 6}) {
        SCOPED_TRACE(int(version));
        FMovieWriter writer;
        writer.AddTag(binaryData5(writer));
        auto place = std::make_unique<FCTPlaceObject2>(false, false, true, false, 1, 5, std::nullopt, std::nullopt, 0,
                                                       std::nullopt, 0);
        // The 5 tells the placement which version the bytes were written for. In a version 6 movie
        // the flags must widen, for example 21 00 to 21 00 00 00, while the events and their
        // actions stay the same.
        place->SetClipActionData(raw, 5);
        writer.AddTag(std::move(place));
        writer.AddTag(std::make_unique<FCTShowFrame>());
        const ParsedBuild copy(writer, version, false);
        ASSERT_TRUE(copy.parsed);
        EXPECT_EQ(EventsOf(copy.parse), original);
        // Clip event blocks carry the id of the placed character, here 5.
        for (const kvx::ActionBlock& block : copy.parse.GetRoot()->ActionBlocks()) EXPECT_EQ(block.spriteId, 5);
    }
}

} // namespace

} // namespace kvx
