// Small movies for the replacement tests, opened the way the program opens
// them, and the records of a movie file listed as the program's parser reads
// them. Kept free of the fixture builder's names so that tests can use the
// model tests' image and sound makers beside it.
#pragma once

#include "modify/engine/replace_record.h"
#include "swf/parse/swf_parse.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace kvx {

namespace test {

using Body = std::vector<uint8_t>;

// One record of a movie file: its timeline depth (0 main, 1 in a sprite),
// code, header length and body.
struct ListedRecord {
    int depth;
    uint16_t code;
    uint32_t headerLength;
    Body body;
    friend bool operator==(const ListedRecord&, const ListedRecord&) = default;
};

// Every record the parser reads, in file order; empty when it cannot read the file.
std::vector<ListedRecord> ListRecords(const std::filesystem::path& movie);

void WriteBytes(const std::filesystem::path& file, const Body& bytes);

// A record for a movie: code and body.
struct Rec {
    uint16_t code;
    Body body;
};
// A movie of the version holding the records, then End; written to the file.
void WriteMovie(const std::filesystem::path& file, uint8_t version, const std::vector<Rec>& records,
                bool compressed = false);
// A DefineSprite body: id, the frames it claims, the records, and an End unless told not to.
Body SpriteBody(uint16_t id, uint16_t frames, const std::vector<Rec>& records, bool withEnd = true);

// DefineBitsLossless: a 1 x 1 opaque 32-bit image.
Body LosslessBody(uint16_t id);
// DefineSound: 8-bit mono PCM at 11025 Hz, `samples` samples.
Body PcmSoundBody(uint16_t id, uint32_t samples = 16);
// DefineText and DefineEditText with nothing to show; CSMTextSettings for a text.
Body EmptyTextBody(uint16_t id);
Body EditTextBody(uint16_t id);
Body CsmBody(uint16_t textId);

// A 16-bit PCM WAVE file of a 440 Hz tone.
Body WaveFile(uint32_t rate, int channels, double seconds);

// A movie opened as the program opens it: parsed, with its path set.
std::unique_ptr<CMySWFParse> OpenMovie(const std::filesystem::path& file);
// The definition of the id, as the parse holds it.
const CSWFTag* FindDefinition(const CSWFParse& parse, uint16_t id);

CReplaceRecord FileRecord(const CSWFTag* target, int32_t kind, const std::filesystem::path& file);

} // namespace test

} // namespace kvx
