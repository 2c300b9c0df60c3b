// The characters a dynamic text embeds: rows of a predefined range table
// (Latin letters, digits, punctuation, scripts and East Asian sets, as the
// authoring tool offers them) and codes of its own.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

namespace kvx {

class zelEmbedCharacterSet {
public:
    // Rows 0 to 24 of the range table.
    static constexpr uint16_t kRowCount = 25;

    zelEmbedCharacterSet() = default;
    virtual ~zelEmbedCharacterSet() = default;

    // Adds the range ids to the target's; the target gets this extra-code list.
    void CopyTo(zelEmbedCharacterSet& target) const;
    // Every code of every row named and every extra code, ascending, each
    // once. An id outside the table names no codes.
    std::set<uint16_t> GetCodes() const;

    std::set<uint16_t> rangeIds;
    std::vector<uint16_t> extraCodes;
};

// The codes of one row, ascending; empty outside the table.
const std::vector<uint16_t>& EmbedRowCodes(uint16_t id);

} // namespace kvx
