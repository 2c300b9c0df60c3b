// What the component index reads from a component's catalog ("catalog.xml"
// of a ".swc"): attribute values found by a plain text search, as the
// authoring tools' catalogs are too varied to trust an XML reader with.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kvx {

struct SwcCatalog {
    std::string id;
    // "__Packages." and the class attribute; empty when the catalog has none.
    std::string className;
    std::string tooltip;
    // The values of every "id" attribute from the first on, except those of
    // property, method and param elements.
    std::vector<std::string> collectedIds;
};

// The next value of `name=` from `position` (a longer name ending in it
// matches too): quoted up to the next quote, else up to the next blank.
// False when there is none; `position` then stays.
bool FindCatalogAttribute(std::string_view text, std::string_view name, size_t& position, std::string& value);

// The catalog text with its line breaks removed.
SwcCatalog ParseSwcCatalog(std::string_view text);

} // namespace kvx
