/*
 * Maps window ids to the program's command numbers, by a table for the single commands and by
 * offset for the two ranges.
 */
#include "explorer/pane/explorer_commands.h"

#include <iterator>

namespace kvx {

namespace explorer_command {

unsigned CommandNumber(int id)
{
    static constexpr unsigned kNumbers[] = {32874, 32876, 59411, 59412, 61252, 143,   32784, 32810, 32811,
                                            32812, 32813, 32814, 32842, 32843, 40016, 40017, 40049, 32809, 32808,
                                            32847, 32848, 32845, 32852, 32853, 32855, 40023, 32788,
                                            0};
    // The table follows the order of the enum. This checks the length alone, so a new command
    // needs its number at the same place.
    static_assert(std::size(kNumbers) == kLast - kBase + 1);
    if (id >= kBase && id <= kLast) return kNumbers[id - kBase];
    // kFavoriteFirst + 5 gives 63006.
    if (id >= kFavoriteFirst && id <= kFavoriteLast) return unsigned(63001 + id - kFavoriteFirst);
    if (id >= kRecentFirst && id <= kRecentLast) return unsigned(63042 + id - kRecentFirst);
    return 0;
}

} // namespace explorer_command

} // namespace kvx
