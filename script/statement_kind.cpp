#include "script/statement_kind.h"

#include <array>
#include <iterator>

namespace kvx {

namespace {

constexpr uint16_t kHighestKind = SK_END_DEFAULT;

// Row number of each kind value, -1 where no kind has that value.
constexpr auto kRowOfKind = [] {
    std::array<int8_t, kHighestKind + 1> rows{};
    rows.fill(-1);
    for (size_t i = 0; i < std::size(kStatementKinds); ++i) rows[kStatementKinds[i].kind] = static_cast<int8_t>(i);
    return rows;
}();

} // namespace

const StatementKindInfo* FindStatementKind(uint16_t kind)
{
    if (kind > kHighestKind || kRowOfKind[kind] < 0) return nullptr;
    return &kStatementKinds[kRowOfKind[kind]];
}

uint16_t GetClosingKind(uint16_t kind)
{
    const StatementKindInfo* info = FindStatementKind(kind);
    return info ? info->closingKind : 0;
}

} // namespace kvx
