// guide-movie: writes the program's "Quick Start Guide.swf" from its text,
// resources/quick-start-guide.txt, at build time:
//   guide-movie quick-start-guide.txt "Quick Start Guide.swf"
// Each page of the text becomes a title and a paragraph box in the
// system's sans-serif face (device fonts: the movie carries no outlines),
// shown for a while before the next; the movie loops.
#include "swf/write/control_tags.h"
#include "swf/write/edit_text_tag.h"
#include "swf/write/font_tag.h"
#include "swf/write/movie_writer.h"
#include "swf/write/place_object.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace kvx {

namespace {

constexpr int32_t kStageWidth = 550 * 20;
constexpr int32_t kStageHeight = 400 * 20;
// The texts keep to a column in the stage's middle: a preview narrower or
// lower than the stage shows the stage's centre at 1:1, and the column
// stays whole in it.
constexpr int32_t kColumnWidth = 380 * 20;
constexpr int32_t kColumnLeft = (kStageWidth - kColumnWidth) / 2;
constexpr int32_t kColumnHeight = 300 * 20;
constexpr int32_t kColumnTop = (kStageHeight - kColumnHeight) / 2;
constexpr int32_t kTitleHeight = 40 * 20;
constexpr int32_t kFooterHeight = 20 * 20;
constexpr int32_t kBodyTop = kColumnTop + kTitleHeight + 15 * 20;
constexpr int32_t kFooterTop = kColumnTop + kColumnHeight - kFooterHeight;
constexpr int kFramesPerPage = 15;  // at one frame a second

struct Page {
    std::string title;
    std::string text;
};

// "== Title" starts a page; "#" lines are notes; the text keeps its
// paragraphs, an empty line between two.
bool ReadPages(const char* path, std::vector<Page>& pages)
{
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    bool blank = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.starts_with("#")) continue;
        if (line.starts_with("== ")) {
            pages.push_back({line.substr(3), {}});
            blank = false;
        } else if (line.empty()) {
            blank = !pages.empty() && !pages.back().text.empty();
        } else if (!pages.empty()) {
            std::string& text = pages.back().text;
            if (blank) text += "\r\r";
            else if (!text.empty()) text += " ";
            text += line;
            blank = false;
        }
    }
    return !pages.empty();
}

uint16_t AddDeviceFont(FMovieWriter& writer, bool bold)
{
    auto font = std::make_unique<FDTDefineFont2>(writer, "_sans", FDTDefineFont2::kAnsi, false, bold, 0, 0, 0, 0);
    const uint16_t id = font->GetId();
    writer.AddTag(std::move(font));
    return id;
}

uint16_t AddText(FMovieWriter& writer, uint16_t font, uint16_t height, const FColor& color, const FRect& box,
                 const std::string& text)
{
    FDTDefineEditText::Params params;
    params.hasFont = params.hasText = params.hasColor = params.readOnly = params.noSelect = true;
    params.multiline = params.wordWrap = true;
    params.fontId = font;
    params.height = height;
    params.color = color;
    params.initialText = text;
    auto record = std::make_unique<FDTDefineEditText>(writer, box, params);
    const uint16_t id = record->GetId();
    writer.AddTag(std::move(record));
    return id;
}

void Place(FMovieWriter& writer, uint16_t depth, uint16_t id, int32_t x, int32_t y, bool replace)
{
    if (replace) writer.AddTag(std::make_unique<FCTRemoveObject2>(depth));
    writer.AddTag(std::make_unique<FCTPlaceObject2>(false, false, true, false, depth, id,
                                                    FMatrix(false, 0, 0, false, 0, 0, x, y), std::nullopt, 0,
                                                    std::nullopt, 0));
}

bool WriteGuide(const std::vector<Page>& pages, const std::string& target, std::string& error)
{
    FMovieWriter writer;
    writer.AddTag(std::make_unique<FCTSetBackgroundColor>(FColor(0xF4, 0xF6, 0xFA)));
    const uint16_t titleFont = AddDeviceFont(writer, true);
    const uint16_t bodyFont = AddDeviceFont(writer, false);
    const int32_t width = kColumnWidth;
    for (size_t i = 0; i < pages.size(); ++i) {
        const bool replace = i != 0;
        const uint16_t title = AddText(writer, titleFont, 26 * 20, FColor(0x1F, 0x3A, 0x68, 255),
                                       FRect(0, 0, width, kTitleHeight), pages[i].title);
        const uint16_t body = AddText(writer, bodyFont, 15 * 20, FColor(0x20, 0x20, 0x20, 255),
                                      FRect(0, 0, width, kFooterTop - kBodyTop), pages[i].text);
        const std::string number = std::to_string(i + 1) + " / " + std::to_string(pages.size());
        const uint16_t footer = AddText(writer, bodyFont, 11 * 20, FColor(0x70, 0x70, 0x70, 255),
                                        FRect(0, 0, width, kFooterHeight), number);
        Place(writer, 1, title, kColumnLeft, kColumnTop, replace);
        Place(writer, 2, body, kColumnLeft, kBodyTop, replace);
        Place(writer, 3, footer, kColumnLeft, kFooterTop, replace);
        for (int frame = 0; frame < kFramesPerPage; ++frame) writer.AddTag(std::make_unique<FCTShowFrame>());
    }
    if (writer.CreateMovie(target, 0, kStageWidth, 0, kStageHeight, 1.0f, 8, true)) return true;
    error = writer.LastError();
    return false;
}

} // namespace

} // namespace kvx

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: guide-movie pages.txt movie.swf\n");
        return 2;
    }
    std::vector<kvx::Page> pages;
    if (!kvx::ReadPages(argv[1], pages)) {
        std::fprintf(stderr, "guide-movie: %s: no pages\n", argv[1]);
        return 1;
    }
    std::string error;
    if (!kvx::WriteGuide(pages, argv[2], error)) {
        std::fprintf(stderr, "guide-movie: %s: %s\n", argv[2], error.c_str());
        return 1;
    }
    return 0;
}
