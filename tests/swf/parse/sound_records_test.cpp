/*
 * Builds small movies in memory, parses them and checks what the parser records about sounds: the
 * properties of sound definitions and stream heads, the head each stream block is attached to, and
 * the timelines that start a sound. Each test chains tags into a SwfFixtureBuilder, closes the
 * movie with End, hands its Fws bytes to a ParsedMovie and requires parsed.ok before it looks up
 * records by tag code and index. Expected values follow from the order in which tags and ShowFrame
 * calls were added, so moving a builder call changes the frame numbers and sequences checked
 * below.
 */
#include "parsed_movie.h"
#include "swf/records/tag_code.h"
#include "record_views.h"

#include "support/media_records.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

using test::Bytes;
using test::ParsedMovie;
using test::Properties;
using test::PropertiesOf;
using test::SoundFormatByte;
using test::SwfFixtureBuilder;


TEST(SoundRecords, DefineSound_DescribesItsFormat)
{
    // Indexed by the format number, so the order matters; numbers expected to have no name of
    // their own read "unknown".
    const char* const names[16] = {
        "uncompressed", "ADPCM", "MP3", "uncompressed little-endian", "Nellymoser 16 kHz", "Nellymoser 8 kHz",
        "Nellymoser", "unknown", "unknown", "unknown", "unknown", "Speex", "unknown", "unknown", "unknown", "MIDI",
    };
    SwfFixtureBuilder movie;
    for (uint16_t format = 0; format < 16; ++format) {
        // Rate, sample size and channels all derive from the format number, so the 16 sounds vary
        // in these fields too. Format 6 gives rate 6 % 4 = 2, bit 0 clear for 8-bit and bit 1 set
        // for stereo.
        const uint8_t fields = SoundFormatByte(format, format % 4, format & 1, format & 2);
        // Ids start at 1 while sequences start at 0, so a mix-up of the two would fail the checks
        // below.
        movie.Tag(TagCode::DefineSound, test::DefineSoundBody(format + 1, fields, 1000u * format));
    }
    const ParsedMovie parsed(movie.ShowFrame().End().Fws());
    ASSERT_TRUE(parsed.ok);
    for (uint16_t format = 0; format < 16; ++format) {
        SCOPED_TRACE(format);
        const CSWFTag* sound = parsed.Record(TagCode::DefineSound, format);
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound->characterId, format + 1);
        EXPECT_EQ(sound->sequence, format);
        EXPECT_EQ(sound->GetPropertyText("Compressed Format"), names[format]);
    }
    // The loop above has already asserted that each of the 16 records exists, and a failed ASSERT
    // leaves the test, so these dereferences cannot meet null.
    EXPECT_EQ(PropertiesOf(*parsed.Record(TagCode::DefineSound, 6)),
              (Properties{{"Compressed Format", "Nellymoser"},
                          {"Sample Rate", "22kHz"},
                          {"Sample Type", "stereo"},
                          {"Sample Size", "8-bits"},
                          {"Sample Count", "6000"}}));
    // Format 15 gives rate 15 % 4 = 3, with both low bits set: 44kHz, 16-bit, stereo, and 15 *
    // 1000 samples.
    EXPECT_EQ(PropertiesOf(*parsed.Record(TagCode::DefineSound, 15)),
              (Properties{{"Compressed Format", "MIDI"},
                          {"Sample Rate", "44kHz"},
                          {"Sample Type", "stereo"},
                          {"Sample Size", "16-bits"},
                          {"Sample Count", "15000"}}));
}

TEST(SoundRecords, StreamHeads_DescribeStreamAndPlayback_Mp3AddsItsLatency)
{
    SwfFixtureBuilder movie;
    // Playback 44kHz 16-bit stereo, stream 11kHz MP3 mono, latency 0xFFFF.
    movie.Tag(TagCode::SoundStreamHead, test::StreamHeadBody(0x0F, SoundFormatByte(2, 1, true, false), 576, 0xFFFF));
    // Playback byte 0 stands for 5.5kHz 8-bit mono, while the stream itself is stereo, so playback
    // and stream fields cannot be swapped unnoticed. No latency is passed, and none is expected
    // among the properties.
    movie.Tag(TagCode::SoundStreamHead2, test::StreamHeadBody(0x00, SoundFormatByte(1, 0, false, true), 1837));
    const ParsedMovie parsed(movie.ShowFrame().End().Fws());
    ASSERT_TRUE(parsed.ok);
    const CSWFTag* mp3 = parsed.Record(TagCode::SoundStreamHead);
    const CSWFTag* adpcm = parsed.Record(TagCode::SoundStreamHead2);
    ASSERT_TRUE(mp3 && adpcm);
    EXPECT_EQ(PropertiesOf(*mp3), (Properties{{"Compressed Format", "MP3"},
                                              {"Sample Rate", "11kHz"},
                                              {"Sample Type", "mono"},
                                              {"Sample Size", "16-bits"},
                                              {"Average Sample Count", "576"},
                                              {"MP3 Latency Seek", "65535"},
                                              {"Playback Rate", "44kHz"},
                                              {"Playback Type", "stereo"},
                                              {"Playback Size", "16-bits"}}));
    EXPECT_EQ(PropertiesOf(*adpcm), (Properties{{"Compressed Format", "ADPCM"},
                                                {"Sample Rate", "5.5kHz"},
                                                {"Sample Type", "stereo"},
                                                {"Sample Size", "8-bits"},
                                                {"Average Sample Count", "1837"},
                                                {"Playback Rate", "5.5kHz"},
                                                {"Playback Type", "mono"},
                                                {"Playback Size", "8-bits"}}));
    // The two heads have different tag codes but share one count, so the second gets sequence 1.
    EXPECT_EQ(mp3->sequence, 0);
    EXPECT_EQ(adpcm->sequence, 1);
    EXPECT_EQ(mp3->FormatLabel(true, false), "streamsound 0");
    // Both heads lie in the first frame; the frame keeps the later one.
    EXPECT_EQ(parsed.Frame(0).streamSoundHead, adpcm);
}

// The main timeline's blocks go to its head, a sprite's to the sprite's own;
// blocks before any head of their timeline go to none.
TEST(SoundRecords, StreamBlocks_JoinTheHeadOfTheirTimeline)
{
    const uint8_t pcm = SoundFormatByte(0, 1, true, false);
    SwfFixtureBuilder inner;
    // Block 1 comes before the sprite's head, in frame 0, so it must end up under no head.
    inner.Tag(TagCode::SoundStreamBlock, Bytes().U8(1)).ShowFrame();
    inner.Tag(TagCode::SoundStreamHead, test::StreamHeadBody(0, pcm, 10)).Tag(TagCode::SoundStreamBlock, Bytes().U8(2)).ShowFrame();
    inner.Tag(TagCode::SoundStreamBlock, Bytes().U8(3)).ShowFrame().End();
    SwfFixtureBuilder movie;
    // The main timeline repeats the pattern: block 4 precedes the head, block 5 follows it in
    // frame 1, frame 2 has only the sprite, and block 6 falls in frame 3.
    movie.Tag(TagCode::SoundStreamBlock, Bytes().U8(4)).ShowFrame();
    movie.Tag(TagCode::SoundStreamHead2, test::StreamHeadBody(0, pcm, 10)).Tag(TagCode::SoundStreamBlock, Bytes().U8(5)).ShowFrame();
    movie.Tag(TagCode::DefineSprite, test::SpriteBody(7, 3, inner.Records()));
    movie.ShowFrame().Tag(TagCode::SoundStreamBlock, Bytes().U8(6)).ShowFrame().End();
    const ParsedMovie parsed(movie.Fws());
    ASSERT_TRUE(parsed.ok);

    const CSWFTag* mainHead = parsed.Record(TagCode::SoundStreamHead2);
    const CSWFTag* spriteHead = parsed.Record(TagCode::SoundStreamHead);
    const CSWFTag* sprite = parsed.Record(TagCode::DefineSprite);
    ASSERT_TRUE(mainHead && spriteHead && sprite);
    // The cast only matches the pointer type that Children() returns; nothing is modified through
    // it.
    EXPECT_EQ(sprite->Children(), (std::vector<CSWFTag*>{const_cast<CSWFTag*>(spriteHead)}));
    EXPECT_EQ(parsed.Frame(1).streamSoundHead, mainHead);
    EXPECT_EQ(parsed.Frame(0).streamSoundHead, nullptr);
    EXPECT_EQ(static_cast<const CSWFSpriteTag*>(sprite)->Frames().at(1)->streamSoundHead, spriteHead);

    // Each block keeps its frame number; its body byte tells which block it is.
    const auto blocks = [&](const CSWFTag& head) {
        std::vector<std::pair<int, int>> out;
        // Reading byte 0 relies on each block having been built with a one-byte body.
        for (const CSWFTag* block : head.Children())
            out.emplace_back(block->sequence, parsed.parse.GetRecordBody(*block)[0]);
        return out;
    };
    // Frame 2 has no block, so the numbers jump from 1 to 3: they are frame numbers, not positions
    // in the list of blocks. Block 4 is absent because its head came later.
    EXPECT_EQ(blocks(*mainHead), (std::vector<std::pair<int, int>>{{1, 5}, {3, 6}}));
    EXPECT_EQ(blocks(*spriteHead), (std::vector<std::pair<int, int>>{{1, 2}, {2, 3}}));
    int blockRecords = 0;
    // Each comparison adds 0 or 1. The six are blocks 4, 5 and 6 of the main timeline and 1, 2 and
    // 3 of the sprite.
    for (const CSWFTag* record : parsed.Root().Children()) blockRecords += record->tagCode == TagCode::SoundStreamBlock;
    EXPECT_EQ(blockRecords, 6) << "every block is under the root, also those of no head";
}

// The movie's StartSound places sound 2 on the main timeline; the fourth
// sprite (index 3) starts sound 2 and an undefined sound 9.
TEST(SoundRecords, StartSound_RecordsWhichTimelinesStartTheSound)
{
    SwfFixtureBuilder inner;
    inner.Tag(TagCode::StartSound, test::StartSoundBody(2)).Tag(TagCode::StartSound, test::StartSoundBody(9));
    inner.Tag(TagCode::StartSound2, Bytes().Str("Bang").U8(0)).ShowFrame().End();
    SwfFixtureBuilder empty;
    empty.ShowFrame().End();
    SwfFixtureBuilder movie;
    movie.Tag(TagCode::DefineSound, test::DefineSoundBody(2, SoundFormatByte(2, 3, true, true), 0));
    // Three empty sprites come first so that the starting sprite has index 3 but id 13, which
    // tells the two apart in placingTimelines.
    for (uint16_t id = 10; id < 13; ++id) movie.Tag(TagCode::DefineSprite, test::SpriteBody(id, 1, empty.Records()));
    movie.Tag(TagCode::DefineSprite, test::SpriteBody(13, 1, inner.Records()));
    movie.Tag(TagCode::StartSound, test::StartSoundBody(2)).ShowFrame().End();
    const ParsedMovie parsed(movie.Fws());
    ASSERT_TRUE(parsed.ok);

    const CSWFTag* sound = parsed.Record(TagCode::DefineSound);
    ASSERT_NE(sound, nullptr);
    // -1 stands for the main timeline, and 3 is the sprite's index rather than its id.
    EXPECT_EQ(sound->placingTimelines, (std::set<int32_t>{-1, 3}));
    const auto& sprite = static_cast<const CSWFSpriteTag&>(*parsed.Record(TagCode::DefineSprite, 3));
    // The undefined id 9 still counts as referenced, but only sound 2, which has a record, becomes
    // a child.
    EXPECT_EQ(sprite.referencedIds, (std::set<uint16_t>{2, 9}));
    EXPECT_EQ(sprite.Children(), (std::vector<CSWFTag*>{const_cast<CSWFTag*>(sound)}));

    std::vector<uint16_t> codes;
    for (const auto& record : sprite.Frames().at(0)->Records()) codes.push_back(record.tagCode);
    // StartSound2 carries a name instead of an id, so it adds nothing to referencedIds, yet the
    // frame still lists its record.
    EXPECT_EQ(codes, (std::vector<uint16_t>{TagCode::StartSound, TagCode::StartSound, TagCode::StartSound2}));
    // The definitions before the first ShowFrame are not among the frame's records; only the
    // StartSound is.
    ASSERT_EQ(parsed.Frame(0).Records().size(), 1u);
    EXPECT_EQ(parsed.Frame(0).Records()[0].tagCode, TagCode::StartSound);
}

} // namespace

} // namespace kvx
