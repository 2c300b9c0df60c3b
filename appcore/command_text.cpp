#include "appcore/command_text.h"

namespace kvx {

CommandText SplitCommandText(std::u16string_view text)
{
    const size_t feed = text.find(u'\n');
    if (feed == std::u16string_view::npos) return {std::u16string(text), std::u16string(text)};
    return {std::u16string(text.substr(0, feed)), std::u16string(text.substr(feed + 1))};
}

std::u16string TextBeforeBracket(std::u16string_view text)
{
    return std::u16string(text.substr(0, text.find(u'(')));
}

std::u16string WithoutMnemonics(std::u16string_view text)
{
    std::u16string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size()) ++i;
        else if (text[i] == u'&') continue;
        plain.push_back(text[i]);
    }
    return plain;
}

} // namespace kvx
