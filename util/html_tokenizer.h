// A small tokenizer for the HTML text of edit-text records.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace kvx {

struct HtmlToken {
    static constexpr uint16_t kTag = 0;
    static constexpr uint16_t kText = 1;

    uint16_t kind = kText;
    // The tag name in upper case, or the decoded text.
    std::u16string text;
    // Upper-case attribute name to value, its entities decoded; the first
    // value of a name wins.
    std::map<std::u16string, std::u16string> attributes;
};

class HtmlTokenizer {
public:
    explicit HtmlTokenizer(std::u16string_view text) : text_(text) {}

    // False at the end of the text and at a tag without its closing ">".
    bool NextToken(HtmlToken& token);

    static std::u16string ReadTagName(std::u16string_view body);
    static void ReadAttributes(std::u16string_view body, std::map<std::u16string, std::u16string>& attributes);

private:
    std::u16string_view text_;
    size_t pos_ = 0;
};

} // namespace kvx
