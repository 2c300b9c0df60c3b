/*
 * Looks operator rows up by code and proves at compile time that each row's index and code agree.
 */
#include "script/operator_code.h"

#include <iterator>

namespace kvx {

const OperatorInfo& GetOperatorInfo(uint8_t code)
{
    return code < std::size(kOperators) ? kOperators[code] : kOperators[OP_NONE];
}

static_assert([] {
    for (size_t i = 0; i < std::size(kOperators); ++i)
        if (kOperators[i].code != i) return false;
    // The loop alone would pass a table cut short at its end.
    return std::size(kOperators) == 40;
}(), "operator rows must stand at their codes");

} // namespace kvx
