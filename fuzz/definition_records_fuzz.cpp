// One shape, morph-shape, font, text or button record over any body, in a
// movie that already defines characters 1 to 3 and a DefineFont2 (id 4,
// "Arial") for it to find. The first byte picks the record code and the SWF
// version (4 to 15); the record comes twice, the second time inside a sprite.
// Seeds: the bodies of these records in the real movies (definition_seeds).
#include "definition_codes.h"
#include "swf/records/tag_code.h"
#include "scratch_movie.h"

#include "swf/parse/swf_parse.h"

#include <vector>

namespace kvx {

namespace {


using Bytes = std::vector<uint8_t>;

void PutLe(Bytes& out, uint32_t value, int count)
{
    for (int i = 0; i < count; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

void PutRecord(Bytes& out, uint16_t code, const uint8_t* body, size_t size)
{
    PutLe(out, uint32_t(code) << 6 | 0x3F, 2);
    PutLe(out, uint32_t(size), 4);
    out.insert(out.end(), body, body + size);
}

void PutRecord(Bytes& out, uint16_t code, const Bytes& body)
{
    PutRecord(out, code, body.data(), body.size());
}

// Characters for the handlers to find: three plain ones and a font.
Bytes Prelude()
{
    Bytes out;
    for (uint16_t id = 1; id <= 3; ++id) PutRecord(out, TagCode::DefineBinaryData, {uint8_t(id), 0, 0, 0, 0, 0});
    // Flags, language, "Arial", two glyphs at offsets 6 and 8, codes at 10.
    PutRecord(out, TagCode::DefineFont2, {4, 0, 0, 0, 5, 'A', 'r', 'i', 'a', 'l', 2, 0, 6, 0, 8, 0, 10, 0,
                                  0x10, 0, 0x10, 0, 'a', 'b'});
    return out;
}

} // namespace

} // namespace kvx

using namespace kvx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const uint16_t code = fuzz::kDefinitionCodes[data[0] % fuzz::kDefinitionCodeCount];
    const auto version = uint8_t(fuzz::kFirstVersion + data[0] / fuzz::kDefinitionCodeCount % fuzz::kVersionCount);
    const uint8_t* body = data + 1;
    const size_t bodySize = size - 1;

    Bytes records = Prelude();
    PutRecord(records, code, body, bodySize);
    Bytes sprite = {9, 0, 1, 0};
    PutRecord(sprite, code, body, bodySize);
    PutRecord(sprite, 1, {});
    PutRecord(sprite, 0, {});
    PutRecord(records, TagCode::DefineSprite, sprite);
    PutRecord(records, 1, {});
    PutRecord(records, 0, {});

    Bytes movie = {'F', 'W', 'S', version};
    PutLe(movie, uint32_t(8 + 5 + records.size()), 4);
    movie.insert(movie.end(), {0x00, 0x00, 0x0C, 0x01, 0x00});  // empty stage, 12 fps, 1 frame
    movie.insert(movie.end(), records.begin(), records.end());
    CMySWFParse parse;
    if (!parse.ParseFile(fuzz::WriteScratchMovie(movie.data(), movie.size()), false)) return 0;
    size_t textBytes = 0;
    for (CSWFTag* record : parse.GetRoot()->Children()) {
        for (const auto& property : record->Properties()) textBytes += property.value.size();
        textBytes += record->FormatLabel(true, true).size() + record->GetChildLabels().size();
        std::vector<CSWFTag*> dependencies;
        record->CollectDependencies(dependencies);
        textBytes += dependencies.size();
    }
    return textBytes == size_t(-1) ? 1 : 0;
}
