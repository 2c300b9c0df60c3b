// Parts of a parsed record in forms the tests compare.
#pragma once

#include "swf/parse/swf_tag.h"

#include <string>
#include <utility>
#include <vector>

namespace kvx {

namespace test {

using Properties = std::vector<std::pair<std::string, std::string>>;

inline Properties PropertiesOf(const CSWFTag& record)
{
    Properties out;
    for (const auto& p : record.Properties()) out.emplace_back(p.name, p.value);
    return out;
}

inline std::vector<uint16_t> ChildIds(const CSWFTag& record)
{
    std::vector<uint16_t> ids;
    for (const CSWFTag* child : record.Children()) ids.push_back(child->characterId);
    return ids;
}

} // namespace test

} // namespace kvx
