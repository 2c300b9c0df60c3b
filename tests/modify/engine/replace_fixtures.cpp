/*
 * Builds SWF and WAVE inputs byte by byte, writes them to disk and reads movies back as flat
 * record lists that tests can compare. The body makers return a record's bytes without its header;
 * SpriteBody and WriteMovie put the headers on. A test then opens the file with OpenMovie, picks a
 * tag with FindDefinition and hands it on through FileRecord. Those two pass raw pointers into the
 * parse, so the parse must outlive the records made from it.
 */
#include "replace_fixtures.h"

#include "support/swf_fixture_builder.h"
#include "swf/parse/swf_tag.h"
#include "swf/records/tag_code.h"

#include <cmath>
#include <numbers>

namespace kvx {

namespace test {

namespace {

// Appends the low bytes of the value, lowest first: Put(wav, 16, 4) adds 10 00 00 00.
void Put(Body& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

} // namespace

Body WaveFile(uint32_t rate, int channels, double seconds)
{
    const auto frames = uint32_t(rate * seconds);
    const uint32_t dataBytes = frames * 2 * channels;
    Body wav = {'R', 'I', 'F', 'F'};
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36.
    Put(wav, 36 + dataBytes, 4);
    for (const char c : std::string("WAVEfmt ")) wav.push_back(uint8_t(c));
    Put(wav, 16, 4);
    Put(wav, 1, 2);
    Put(wav, channels, 2);
    Put(wav, rate, 4);
    Put(wav, rate * 2 * channels, 4);
    Put(wav, 2 * channels, 2);
    Put(wav, 16, 2);
    for (const char c : std::string("data")) wav.push_back(uint8_t(c));
    Put(wav, dataBytes, 4);
    for (uint32_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            Put(wav, uint16_t(int16_t(9000 * std::sin(2 * std::numbers::pi * 440 * i / rate))), 2);
    return wav;
}

std::vector<ListedRecord> ListRecords(const std::filesystem::path& movie)
{
    CSWFParse parse;
    std::vector<kvx::TagVisit> visits;
    parse.SetTagListener([&](const kvx::TagVisit& visit) { visits.push_back(visit); });
    if (!parse.ParseFile(movie.string(), false)) return {};
    std::vector<ListedRecord> records;
    for (const kvx::TagVisit& v : visits) {
        // The bytes are copied because the parse goes away on return; the offset is widened first
        // so that the sum is taken in 64 bits.
        const auto body = parse.GetBufferBytes(uint64_t(v.offset) + v.headerLength, v.bodyLength);
        records.push_back({v.depth, v.code, v.headerLength, Body(body.begin(), body.end())});
    }
    return records;
}

void WriteBytes(const std::filesystem::path& file, const Body& bytes)
{
    test::WriteFile(file, bytes);
}

void WriteMovie(const std::filesystem::path& file, uint8_t version, const std::vector<Rec>& records, bool compressed)
{
    SwfFixtureBuilder movie;
    movie.Version(version).Stage(-20, 4000, 40, 3000).FrameRate(0x1880);
    for (const Rec& r : records) movie.Tag(r.code, r.body);
    movie.End();
    test::WriteFile(file, compressed ? movie.Cws() : movie.Fws());
}

Body SpriteBody(uint16_t id, uint16_t frames, const std::vector<Rec>& records, bool withEnd)
{
    ByteVector inner;
    for (const Rec& r : records) {
        const ByteVector one = TagRecord(r.code, r.body);
        inner.insert(inner.end(), one.begin(), one.end());
    }
    // End is a short header of code 0 and length 0, thus two zero bytes.
    if (withEnd) inner.push_back(0), inner.push_back(0);
    return test::SpriteBody(id, frames, inner);
}

Body LosslessBody(uint16_t id)
{
    const ByteVector pixels = Deflate({0xFF, 0x10, 0x20, 0x30});
    return Bytes().U16(id).U8(5).U16(1).U16(1).Raw(pixels).data();
}

Body PcmSoundBody(uint16_t id, uint32_t samples)
{
    // Format 0 (uncompressed), rate 1 (11 kHz), 8-bit, mono.
    return Bytes().U16(id).U8(0x04).U32(samples).Fill(samples, 0x80).data();
}

Body EmptyTextBody(uint16_t id)
{
    // Bounds (a RECT of 1-bit fields), the identity matrix, glyph and advance bits, no text records.
    return Bytes().U16(id).U8(0x08).U8(0).U8(0).U8(1).U8(1).U8(0).data();
}

Body EditTextBody(uint16_t id)
{
    // Bounds, then flags with nothing set, no variable name.
    return Bytes().U16(id).U8(0x08).U8(0).U8(0).U8(0).U8(0).data();
}

Body CsmBody(uint16_t textId)
{
    return Bytes().U16(textId).U8(0x40).U32(0).U32(0).U8(0).data();
}

std::unique_ptr<CMySWFParse> OpenMovie(const std::filesystem::path& file)
{
    auto parse = std::make_unique<CMySWFParse>();
    parse->SetSourcePath(file.string());
    // A failed parse still yields an object, which the resave test relies on to see
    // ApplySourceUnreadable.
    parse->ParseFile(file.string(), false);
    return parse;
}

const CSWFTag* FindDefinition(const CSWFParse& parse, uint16_t id)
{
    // Only the root's children are searched, and the first match wins; null when none of them
    // defines the id.
    for (const CSWFTag* record : parse.GetRoot()->Children())
        if (record->characterId == id && IsDefinitionTag(record->tagCode)) return record;
    return nullptr;
}

CReplaceRecord FileRecord(const CSWFTag* target, int32_t kind, const std::filesystem::path& file)
{
    CReplaceRecord record;
    record.target = target;
    record.kind = kind;
    record.path = file.string();
    return record;
}

} // namespace test

} // namespace kvx
