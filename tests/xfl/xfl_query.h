// Reads XFL item text back with xmllint without naming the XFL namespace.
#pragma once

#include "exportkit/xml_check.h"

#include <cctype>
#include <string>

namespace kvx {

namespace test {

// The text xmllint finds at a path of element names, each name after a "/"
// matched whatever its namespace: "//DOMLayer[2]/@name", "count(//Edge)".
inline std::string XflQuery(const std::string& xml, const std::string& path)
{
    std::string expression;
    for (size_t i = 0; i < path.size();) {
        const bool nameFollows = path[i] == '/' && i + 1 < path.size() && std::isalpha(uint8_t(path[i + 1]));
        expression += path[i++];
        if (!nameFollows) continue;
        size_t end = i;
        while (end < path.size() && (std::isalnum(uint8_t(path[end])) || path[end] == '-')) ++end;
        // An axis ("following-sibling::") stays as it is.
        const bool axis = path.compare(end, 2, "::") == 0;
        expression += axis ? path.substr(i, end - i) : "*[local-name()='" + path.substr(i, end - i) + "']";
        i = end;
    }
    return XmlXPath(xml, path.starts_with("count(") ? expression : "string(" + expression + ")");
}

} // namespace test

} // namespace kvx
