/*
 * Turns the user's POSIX locale into a Windows language id and tests such ids against ranges.
 * UserLangId takes a locale name from the environment and LangIdOfLocale looks it up in a constant
 * table, giving hex text. LangRangeContains parses both sides with ParseLangId and compares
 * numbers, so "0C04" and "c04" are equal. Nothing here keeps state; input that is unknown or
 * cannot be parsed gives an empty result or false.
 */
#include "appcore/lang_id.h"

#include "util/string_util.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace kvx {

namespace {

struct LocaleLangId {
    std::string_view language;
    std::string_view territory;  // empty: the language's default
    uint16_t id;
};

constexpr LocaleLangId kLocaleLangIds[] = {
    {"af", "", 0x0436}, {"ar", "", 0x0401}, {"ar", "EG", 0x0c01}, {"be", "", 0x0423}, {"bg", "", 0x0402},
    {"bn", "", 0x0445}, {"ca", "", 0x0403}, {"cs", "", 0x0405}, {"da", "", 0x0406}, {"de", "", 0x0407},
    {"de", "AT", 0x0c07}, {"de", "CH", 0x0807}, {"de", "LU", 0x1007}, {"el", "", 0x0408}, {"en", "", 0x0409},
    {"en", "AU", 0x0c09}, {"en", "CA", 0x1009}, {"en", "GB", 0x0809}, {"en", "IE", 0x1809}, {"en", "IN", 0x4009},
    {"en", "NZ", 0x1409}, {"en", "ZA", 0x1c09}, {"es", "", 0x0c0a}, {"es", "AR", 0x2c0a}, {"es", "CL", 0x340a},
    {"es", "CO", 0x240a}, {"es", "MX", 0x080a}, {"es", "US", 0x540a}, {"et", "", 0x0425}, {"eu", "", 0x042d},
    {"fa", "", 0x0429}, {"fi", "", 0x040b}, {"fr", "", 0x040c}, {"fr", "BE", 0x080c}, {"fr", "CA", 0x0c0c},
    {"fr", "CH", 0x100c}, {"gl", "", 0x0456}, {"he", "", 0x040d}, {"hi", "", 0x0439}, {"hr", "", 0x041a},
    {"hu", "", 0x040e}, {"hy", "", 0x042b}, {"id", "", 0x0421}, {"is", "", 0x040f}, {"it", "", 0x0410},
    {"it", "CH", 0x0810}, {"ja", "", 0x0411}, {"ka", "", 0x0437}, {"kk", "", 0x043f}, {"ko", "", 0x0412},
    {"lt", "", 0x0427}, {"lv", "", 0x0426}, {"mk", "", 0x042f}, {"ms", "", 0x043e}, {"nb", "", 0x0414},
    {"nl", "", 0x0413}, {"nl", "BE", 0x0813}, {"nn", "", 0x0814}, {"no", "", 0x0414}, {"pl", "", 0x0415},
    {"pt", "", 0x0416}, {"pt", "PT", 0x0816}, {"ro", "", 0x0418}, {"ru", "", 0x0419}, {"sk", "", 0x041b},
    {"sl", "", 0x0424}, {"sq", "", 0x041c}, {"sr", "", 0x0c1a}, {"sv", "", 0x041d}, {"sv", "FI", 0x081d},
    {"sw", "", 0x0441}, {"ta", "", 0x0449}, {"th", "", 0x041e}, {"tr", "", 0x041f}, {"uk", "", 0x0422},
    {"ur", "", 0x0420}, {"vi", "", 0x042a}, {"zh", "", 0x0804}, {"zh", "CN", 0x0804}, {"zh", "HK", 0x0c04},
    {"zh", "MO", 0x1404}, {"zh", "SG", 0x1004}, {"zh", "TW", 0x0404},
};

} // namespace

std::string LangIdOfLocale(std::string_view locale)
{
    // language[_territory][.codeset][@modifier]
    locale = locale.substr(0, locale.find_first_of(".@"));
    if (locale == "C" || locale == "POSIX") locale = "en_US";
    const size_t underscore = locale.find('_');
    const std::string_view language = locale.substr(0, underscore);
    const std::string_view territory = underscore == std::string_view::npos ? "" : locale.substr(underscore + 1);

    // The row with the same territory wins and ends the scan; until then the language's row
    // without a territory is kept, so the order of rows does not matter. "de_CH" gives 0807, while
    // "de_BE" has no row of its own and gets 0407 from "de". Both comparisons mind case.
    const LocaleLangId* fallback = nullptr;
    for (const LocaleLangId& entry : kLocaleLangIds) {
        if (entry.language != language) continue;
        if (entry.territory == territory) {
            fallback = &entry;
            break;
        }
        if (entry.territory.empty()) fallback = &entry;
    }
    if (!fallback) return {};
    char text[8];
    // A 16-bit id takes four digits and the terminating zero, so the eight characters suffice.
    std::snprintf(text, sizeof text, "%04x", static_cast<unsigned>(fallback->id));
    return text;
}

std::string UserLangId()
{
    // A variable set to an empty text counts as unset. The first one with a value decides alone:
    // if its language is not in the table the result is empty, and later variables are not tried.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(variable); value && *value) return LangIdOfLocale(value);
    return LangIdOfLocale("C");
}

std::optional<uint32_t> ParseLangId(std::string_view text)
{
    text = Trimmed(text);
    // Eight hex digits fill 32 bits exactly, so the sum below cannot overflow.
    if (text.empty() || text.size() > 8) return std::nullopt;
    uint32_t value = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return std::nullopt;
        value = value * 16 + static_cast<uint32_t>(digit);
    }
    return value;
}

bool LangRangeContains(std::string_view range, std::string_view id)
{
    const auto wanted = ParseLangId(id);
    // Two empty optionals compare equal, so without this test an id that is no number would match
    // a piece that is none either.
    if (!wanted) return false;
    while (!range.empty()) {
        const size_t bar = range.find('|');
        if (ParseLangId(range.substr(0, bar)) == wanted) return true;
        // For "0804|1004" and the id "1004" the first piece is 2052, five characters go, and the
        // rest gives 4100, a match. The last piece has no bar, so all of it is removed and the
        // loop ends.
        range.remove_prefix(bar == std::string_view::npos ? range.size() : bar + 1);
    }
    return false;
}

} // namespace kvx
