// Windows language ids, which the language catalogue's "langrange" lists, and
// the user's POSIX locale mapped to one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kvx {

// The language id of a locale name such as "zh_HK.UTF-8" as four lower-case
// hex digits ("0c04"); "C" and "POSIX" count as US English. Empty when the
// language is not in the table.
std::string LangIdOfLocale(std::string_view locale);

// The id of the user's locale: the first of LC_ALL, LC_MESSAGES and LANG that is set.
std::string UserLangId();

// One to eight hex digits, either case, blanks around them allowed.
std::optional<uint32_t> ParseLangId(std::string_view text);

// True when one of the "|"-separated pieces of `range` has the value of `id`.
// Pieces that are not hex numbers are ignored.
bool LangRangeContains(std::string_view range, std::string_view id);

} // namespace kvx
