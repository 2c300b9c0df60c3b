// Reads the HTML text of a dynamic text into its lines and runs. Only FONT
// (FACE, SIZE, COLOR), B, I, U, A (HREF, TARGET), P (ALIGN) and SBR are
// understood; anything else is skipped. Malformed HTML never fails: an
// unclosed tag ends the reading, an unquoted value is dropped, a bad
// colour is black.
#pragma once

#include "model/text/text_format.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kvx {

class zelText;
struct HtmlToken;

class HtmlTextReader {
public:
    // Fills the text's lines, which are empty, from its initial text; false,
    // and nothing done, unless it is a dynamic text with the HTML flag.
    bool Read(zelText& text);

private:
    struct FontRecord {
        std::u16string face;
        int32_t size = 12;   // points
        int32_t color = 0;   // 0x00BBGGRR
    };
    struct LinkRecord {
        std::u16string url;
        std::u16string target;
    };
    // A stack whose first entry, the text's own, an unmatched end tag
    // cannot remove; entries past the nesting cap are only counted.
    template <typename Record>
    struct Stack {
        void Push(Record record);
        void Pop();
        const Record& Top() const { return records.back(); }
        std::vector<Record> records;
        size_t uncounted = 0;
    };

    void OnTag(const HtmlToken& token);
    void OnText(std::u16string text);
    // A first line of the given alignment, holding an empty run in the
    // base format.
    void AddLine(int32_t alignment);
    int32_t LastAlignment() const;
    bool RunsLeft() const;

    zelText* text_ = nullptr;
    int32_t bold_ = 0;
    int32_t italic_ = 0;
    int32_t underline_ = 0;  // counted, but runs have no underline
    Stack<FontRecord> fonts_;
    Stack<LinkRecord> links_;
    CTextFormat base_;
    uint32_t runs_ = 0;
};

} // namespace kvx
