// A hand-made movie parsed whole from memory.
#pragma once

#include "swf/parse/swf_parse.h"

#include "movie_file.h"
#include "support/swf_fixture_builder.h"

namespace kvx {

namespace test {

struct ParsedMovie {
    explicit ParsedMovie(const ByteVector& bytes) { ok = parse.ParseBytes(bytes, false); }

    const CSWFSpriteTag& Root() const { return *parse.GetRoot(); }
    const CSWFFrame& Frame(size_t index) const { return *Root().Frames().at(index); }
    // The first record under the root with the code, or null.
    const CSWFTag* Record(uint16_t code, size_t skip = 0) const
    {
        for (const CSWFTag* record : Root().Children())
            if (record->tagCode == code && skip-- == 0) return record;
        return nullptr;
    }

    CMySWFParse parse;
    bool ok = false;
};

} // namespace test

} // namespace kvx
