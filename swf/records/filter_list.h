// The FILTERLIST of PlaceObject3 and button records: its filters, owned.
#pragma once

#include "swf/records/filters.h"

#include <memory>
#include <optional>
#include <vector>

namespace kvx {

class RecordReader;

// A copy clones every filter; two lists are equal when their filters are,
// kind by kind and field by field.
struct FilterList {
    FilterList() = default;
    FilterList(const FilterList& other);
    FilterList& operator=(const FilterList& other);
    FilterList(FilterList&&) = default;
    FilterList& operator=(FilterList&&) = default;
    friend bool operator==(const FilterList& a, const FilterList& b);

    std::vector<std::unique_ptr<CSWFFilter>> filters;
    // How many filters came before the first id of no kind, when there was
    // one: what follows it cannot be trusted.
    std::optional<size_t> unknownKindAt;
};

// The FILTERLIST at the reader's position. It ends early at the reader's
// end; an id of no kind is counted but skips nothing.
FilterList ReadFilterList(RecordReader& in);

} // namespace kvx
