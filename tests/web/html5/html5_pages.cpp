/*
 * Builds tiny SWF movies record by record and runs one through the HTML5 export. Each builder adds
 * its definitions first, because placing needs the ids they return, then the records of each
 * frame, with ShowFrame closing the frame. Coordinates are in twips, 20 to a pixel. ExportPage
 * puts movie and player script on disk, collects the export's callbacks in a Page and, if a page
 * was written, parses the JSON that DataText cuts out of it.
 */
#include "html5_pages.h"

#include "exportkit/export_context.h"
#include "support/movie_kit/kit_writer.h"
#include "swf/write/edit_text_tag.h"
#include "swf/write/font_tag.h"
#include "swf/write/place_object.h"
#include "web/html5/html5_export.h"

#include <fstream>

namespace kvx {

namespace test::html5 {

namespace {

// Binary mode keeps line ends as given, which the byte comparison of the copied player relies on.
// The temporary stream closes at the end of the statement, so the file is complete before the
// export reads it.
void WriteFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace

Movie StopInFirstOfTwoFrames()
{
    FMovieWriter writer;
    const uint16_t first = kit::AddRectangle(writer, 2000, 1000, FColor(255, 0, 0));
    const uint16_t second = kit::AddRectangle(writer, 1000, 1000, FColor(0, 0, 255));
    writer.AddTag(kit::Place(1, first, kit::Translation(200, 200)));
    // Code 12 is DoAction; its body is the stop action 0x07 and the zero that ends the list. It
    // must come before ShowFrame to belong to frame 1.
    writer.AddTag(kit::Block(writer, 12, {0x07, 0x00}));
    writer.AddTag(kit::ShowFrame());
    writer.AddTag(kit::Place(2, second, kit::Translation(4000, 4000)));
    writer.AddTag(kit::ShowFrame());
    return kit::Finish(writer);
}

Movie LoopRemovingDepth2()
{
    FMovieWriter writer;
    const uint16_t id = kit::AddRectangle(writer, 400, 400, FColor(0, 128, 0));
    writer.AddTag(kit::Place(1, id, kit::Translation(0, 0)));
    writer.AddTag(kit::Place(2, id, kit::Translation(1000, 0)));
    writer.AddTag(kit::ShowFrame());
    // Code 28 is RemoveObject2, whose body is only the depth as a little-endian 16-bit number.
    // Both placements share one character, so the depth alone decides which goes.
    writer.AddTag(kit::Block(writer, 28, {0x02, 0x00}));
    writer.AddTag(kit::ShowFrame());
    return kit::Finish(writer);
}

Movie NamedToCloseTheScript()
{
    FMovieWriter writer;
    const uint16_t id = kit::AddRectangle(writer, 400, 400, FColor(0, 0, 0));
    writer.AddTag(std::make_unique<FCTPlaceObject2>(false, false, true, false, 1, id, kit::Translation(0, 0),
                                                    std::nullopt, 0, "</script><script>alert(1)</script>", 0));
    writer.AddTag(kit::ShowFrame());
    return kit::Finish(writer);
}

Movie AlignedEditTexts()
{
    FMovieWriter writer;
    const uint16_t font = kit::Add(
        writer, std::make_unique<FDTDefineFont2>(writer, "_sans", FDTDefineFont2::kNone, false, false, 0, 0, 0, 1));
    // The record's alignment is 0 for left, 1 for right and 2 for centre. A null paragraphAlign
    // also switches the HTML flag off and selects the bare text.
    const struct {
        uint8_t alignment;
        const char* paragraphAlign;  // null for a plain text
    } texts[] = {{0, nullptr}, {1, nullptr}, {2, nullptr}, {1, "right"}, {2, "center"}, {0, "CENTER"}};
    uint16_t depth = 1;
    for (const auto& text : texts) {
        FDTDefineEditText::Params params;
        params.hasFont = params.hasColor = params.hasText = params.readOnly = params.hasLayout = true;
        params.fontId = font;
        params.height = 480;
        params.alignment = text.alignment;
        params.html = text.paragraphAlign != nullptr;
        params.initialText = params.html ? std::string("<p align=\"") + text.paragraphAlign +
                                               "\"><font face=\"_sans\" size=\"24\" color=\"#000000\">WWWW</font></p>"
                                         : "WWWW";
        const uint16_t id = kit::Add(writer, std::make_unique<FDTDefineEditText>(writer, FRect(0, 0, 8000, 800), params));
        // Boxes are 800 twips high and 1200 apart, so they never overlap: depth 3 lands at 200 +
        // 1200 * 2 = 2600 twips, or 130 pixels.
        writer.AddTag(kit::Place(depth, id, kit::Translation(1000, 200 + 1200 * (depth - 1))));
        ++depth;
    }
    writer.AddTag(kit::ShowFrame());
    return kit::Finish(writer);
}

// Sets no alignment, so the record keeps the default of Params and any other alignment has to come
// from the HTML. The font is added first because the text refers to it by id.
Movie HtmlEditText(const std::string& html)
{
    FMovieWriter writer;
    const uint16_t font = kit::Add(
        writer, std::make_unique<FDTDefineFont2>(writer, "_sans", FDTDefineFont2::kNone, false, false, 0, 0, 0, 1));
    FDTDefineEditText::Params params;
    params.hasFont = params.hasColor = params.hasText = params.readOnly = params.hasLayout = true;
    params.html = params.multiline = true;
    params.fontId = font;
    params.height = 480;
    params.initialText = html;
    const uint16_t id = kit::Add(writer, std::make_unique<FDTDefineEditText>(writer, FRect(0, 0, 8000, 1600), params));
    writer.AddTag(kit::Place(1, id, kit::Translation(1000, 200)));
    writer.AddTag(kit::ShowFrame());
    return kit::Finish(writer);
}

// Walks the top-level records and rewrites only their codes, so no byte moves and the lengths in
// the file stay right. Records inside a sprite are stepped over with its body and keep their
// codes. The new code must fit in ten bits, at most 1023.
Movie Retagged(Movie movie, uint8_t version, uint16_t from, uint16_t to)
{
    movie[3] = version;
    // The frame rectangle starts at byte 8 with a 5-bit field width, followed by four fields of
    // that width. A width of 15 gives 65 bits, rounded up to 9 bytes; with 4 more for frame rate
    // and frame count, the first record is at 21.
    const size_t rectBits = 5 + 4 * size_t(movie[8] >> 3);
    size_t at = 8 + (rectBits + 7) / 8 + 4;
    while (at + 2 <= movie.size()) {
        // A record head is little-endian, with the code in the upper ten bits and the length in
        // the lower six. A length of 0x3F means that the real one follows in 32 bits.
        const uint16_t head = uint16_t(movie[at] | movie[at + 1] << 8);
        size_t length = head & 0x3F, header = 2;
        if (length == 0x3F && at + 6 <= movie.size()) {
            length = movie[at + 2] | movie[at + 3] << 8 | movie[at + 4] << 16 | size_t(movie[at + 5]) << 24;
            header = 6;
        }
        if ((head >> 6) == from) {
            // Keeping the low six bits also keeps the long-length mark. Code 12 with length 2 is
            // 0x0302; retagged to 59 it becomes 0x0EC2.
            const uint16_t retagged = uint16_t(to << 6 | (head & 0x3F));
            movie[at] = uint8_t(retagged);
            movie[at + 1] = uint8_t(retagged >> 8);
        }
        at += header + length;
    }
    return movie;
}

// Gives an empty string when the page has no data script, and runs to the end of the page when the
// end tag is missing. The first end tag wins, as in a browser, so one left unescaped in a name
// would cut the JSON short.
std::string DataText(const std::string& page)
{
    const size_t start = page.find("var data =");
    if (start == std::string::npos) return {};
    const size_t from = start + 10;
    const size_t end = page.find("</script>", from);
    return page.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

Page ExportPage(const ScratchDir& folder, const Movie& movie, const std::string& playerScript, int cancelAtStage)
{
    const std::filesystem::path swf = folder / "movie.swf";
    std::ofstream(swf, std::ios::binary).write(reinterpret_cast<const char*>(movie.data()), std::streamsize(movie.size()));
    std::filesystem::create_directories(folder / "data");
    WriteFile(folder / "data" / "sprite.js", playerScript);

    Page page;
    kvx::ExportContext context;
    context.dataFolder = (folder / "data").string();
    context.summary = [&](std::string_view line) { page.summary += line; };
    context.progress = [&](int stage, int value) {
        // The report is stored before the cancel flag is set, so the one that cancels is itself in
        // the list. The default of -1 matches no stage counted from 0.
        page.progress.emplace_back(stage, value);
        if (stage == cancelAtStage) context.cancel = true;
    };
    page.path = folder / "out" / "movie.html";
    page.exported = kvx::ExportHtml5Movie(context, swf.string(), page.path.string());
    // Without a page file the text and data stay empty, but the result, summary and progress are
    // already filled in for the tests of failed exports.
    if (!std::filesystem::exists(page.path)) return page;
    page.text = ReadText(page.path);
    Json::CharReaderBuilder builder;
    std::string errors;
    const std::string json = DataText(page.text);
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    reader->parse(json.data(), json.data() + json.size(), &page.data, &errors);
    return page;
}

} // namespace test::html5

} // namespace kvx
