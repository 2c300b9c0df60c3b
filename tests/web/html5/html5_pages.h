// Small movies for the HTML5 export's tests and a helper that exports one
// and reads its page back.
#pragma once

#include "support/fixtures.h"

#include <json/json.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace kvx {

namespace test::html5 {

using Movie = std::vector<uint8_t>;

// A red rectangle at depth 1 with stop() in frame 1, a second one at depth
// 2 in frame 2.
Movie StopInFirstOfTwoFrames();
// Frame 1 shows depths 1 and 2, frame 2 removes depth 2.
Movie LoopRemovingDepth2();
// A rectangle placed with the instance name "</script><script>alert(1)</script>".
Movie NamedToCloseTheScript();

// Six 400 x 40 pixel edit texts in the device font "_sans", 24 pixels
// high, each holding "WWWW", one under the other at x 50 and y 10, 70, 130,
// 190, 250 and 310 pixels: plain texts aligned left, right and centre by
// their records; HTML texts whose records say right and centre and whose
// paragraphs say the same in lower case, as movies write it; an HTML text
// whose record says left and whose paragraph says "CENTER".
Movie AlignedEditTexts();
// One 400 x 80 pixel HTML edit text in the device font "_sans", its
// record aligned left, holding the HTML.
Movie HtmlEditText(const std::string& html);

// The movie with its version byte set and every top-level record of code
// `from` retagged `to` (an uncompressed movie of the kit).
Movie Retagged(Movie movie, uint8_t version, uint16_t from, uint16_t to);

struct Page {
    bool exported = false;
    std::string text;  // the whole page file
    Json::Value data;  // the document parsed from the page
    std::string summary;
    std::vector<std::pair<int, int>> progress;
    std::filesystem::path path;
};

// Writes the movie into the folder, exports it with a player script of
// `playerScript` in a data folder there, and reads the page back. With
// `cancelAtStage`, the first report of that stage cancels the export.
Page ExportPage(const ScratchDir& folder, const Movie& movie, const std::string& playerScript = "// player\n",
                int cancelAtStage = -1);
// The text between "var data =" and the next "</script>".
std::string DataText(const std::string& page);

} // namespace test::html5

} // namespace kvx
