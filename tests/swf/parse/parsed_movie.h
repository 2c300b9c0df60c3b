// A hand-made movie written to a scratch file and parsed whole.
#pragma once

#include "swf/parse/swf_parse.h"

#include "movie_file.h"

#include <string>
#include <utility>
#include <vector>

namespace test {

// A record's properties as (name, value) pairs, in order.
using Properties = std::vector<std::pair<std::string, std::string>>;

inline Properties PropertiesOf(const CSWFTag& record)
{
    Properties out;
    for (const auto& p : record.Properties()) out.emplace_back(p.name, p.value);
    return out;
}

struct ParsedMovie {
    explicit ParsedMovie(const ByteVector& bytes) : file(bytes) { ok = parse.ParseFile(file.path(), false); }

    const CSWFSpriteTag& Root() const { return *parse.GetRoot(); }
    const CSWFFrame& Frame(size_t index) const { return *Root().Frames().at(index); }
    // The first record under the root with the code, or null.
    const CSWFTag* Record(uint16_t code, size_t skip = 0) const
    {
        for (const CSWFTag* record : Root().Children())
            if (record->tagCode == code && skip-- == 0) return record;
        return nullptr;
    }

    MovieFile file;
    CMySWFParse parse;
    bool ok = false;
};

} // namespace test
