// Writes a dynamic text's lines as the HTML its edit text carries: one P
// element per hard paragraph, FONT elements that say only what changed,
// B, I and A around each run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kvx {

class zelText;

class HtmlTextWriter {
public:
    // The text's lines as HTML, which becomes its initial text (and the
    // writer's output).
    void Write(zelText& text);

    void OpenParagraph(int32_t alignment);
    void CloseParagraph();
    // Size in points, colour 0x00RRGGBB. Opens an element only when the
    // face, size or colour differs from the font open around it, with just
    // the attributes that differ.
    void OpenFont(const std::u16string& face, int32_t size, int32_t color);
    void CloseFont();
    void OpenBold();
    void CloseBold();
    void OpenItalic();
    void CloseItalic();
    void OpenLink(const std::u16string& url, const std::u16string& target);
    void CloseLink();

    const std::u16string& Output() const { return output_; }

private:
    struct FontRecord {
        std::u16string face;
        int32_t size = 0;
        int32_t color = 0;
    };

    std::u16string output_;
    std::vector<FontRecord> fonts_;
    int32_t bold_ = 0;
    int32_t italic_ = 0;
    // Whether each open FONT, A, B and I wrote its start tag.
    std::vector<bool> fontTags_, linkTags_, boldTags_, italicTags_;
};

} // namespace kvx
