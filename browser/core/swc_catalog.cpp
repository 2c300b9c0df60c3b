/*
 * Pulls attribute values out of catalog text by string search, without building an element tree.
 * ParseSwcCatalog moves a cursor through the text with FindCatalogAttribute, and ElementAt looks
 * back from that cursor to the nearest opening bracket to learn which element holds the value.
 */
#include "browser/core/swc_catalog.h"

#include <algorithm>

namespace kvx {

namespace {

constexpr std::string_view kPackagesPrefix = "__Packages.";

// The name of the element whose tag holds the position.
std::string_view ElementAt(std::string_view text, size_t position)
{
    const size_t open = text.rfind('<', position);
    if (open == std::string_view::npos) return {};
    const size_t end = text.find(' ', open);
    return text.substr(open + 1, (end == std::string_view::npos ? text.size() : end) - open - 1);
}

} // namespace

bool FindCatalogAttribute(std::string_view text, std::string_view name, size_t& position, std::string& value)
{
    std::string pattern(name);
    pattern += '=';
    const size_t found = text.find(pattern, position);
    if (found == std::string_view::npos) return false;
    const size_t start = found + pattern.size();
    size_t end;
    size_t valueStart = start;
    if (start < text.size() && text[start] == '"') {
        valueStart = start + 1;
        end = text.find('"', valueStart);
    } else {
        end = text.find(' ', start);
    }
    // An unclosed quote, or a bare value with no blank after it, counts as not found and leaves
    // both outputs untouched.
    if (end == std::string_view::npos) return false;
    value.assign(text.substr(valueStart, end - valueStart));
    // Past the match, so a loop always advances: searching c id="Box" from 0 for id matches at 2,
    // reads the value from 6 and leaves the position at 9, the closing quote.
    position = end;
    return true;
}

SwcCatalog ParseSwcCatalog(std::string_view text)
{
    SwcCatalog catalog;
    size_t position = 0;
    FindCatalogAttribute(text, "tooltip", position, catalog.tooltip);
    // Back to the start, since the attributes may come in any order.
    position = 0;
    std::string className;
    if (FindCatalogAttribute(text, "class", position, className)) catalog.className = std::string(kPackagesPrefix) + className;
    position = 0;
    std::string id;
    bool first = true;
    while (FindCatalogAttribute(text, "id", position, id)) {
        // The first id is taken whatever its element is; the test below only decides about
        // collectedIds.
        if (first) catalog.id = id;
        first = false;
        const std::string_view element = ElementAt(text, position);
        if (element != "property" && element != "method" && element != "param") catalog.collectedIds.push_back(id);
    }
    return catalog;
}

} // namespace kvx
