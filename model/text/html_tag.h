// A start tag of the HTML text of edit texts, built up attribute by
// attribute and written out in the order of the attribute names.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace kvx {

class HtmlTag {
public:
    // The name upper-cased.
    explicit HtmlTag(std::u16string_view name);
    // The name upper-cased; a value given before is replaced.
    void SetAttribute(std::u16string_view name, std::u16string_view value);
    // "<NAME A=\"v\" B=\"w\">". Values come from the movie: their & < > "
    // are written as entities, so that none can end the value or the tag.
    std::u16string GetText() const;

private:
    std::u16string name_;
    std::map<std::u16string, std::u16string> attributes_;
};

// Appends text with & < > as entities; a space after a space becomes
// "&nbsp;", so that runs of spaces survive.
void HtmlEscapeText(std::u16string& output, std::u16string_view text);

} // namespace kvx
