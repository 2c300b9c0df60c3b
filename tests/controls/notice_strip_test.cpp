/*
 * Checks how a notice text is split into lines of limited width, using a table of texts and the
 * lines expected from them.
 */
#include "controls/notice_strip.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

TEST(NoticeStrip, WrapsAtBlanksAndSlashes_CutsWordsTooLongForALine)
{
    struct Case {
        const char* what;
        const char* text;
        int width;  // characters
        std::vector<wxString> lines;
    };
    const Case cases[] = {
        {"fits whole", "Cannot read", 11, {"Cannot read"}},
        {"the last blank that fits; it goes", "Cannot read the folder", 12, {"Cannot read", "the folder"}},
        {"a blank just after what fits", "abc def", 3, {"abc", "def"}},
        {"a path breaks after its slashes", "\"/dev/shm/k/Z\": Permission denied.", 10,
         {"\"/dev/shm/", "k/Z\":", "Permission", "denied."}},
        {"a word longer than a line", "abcdefghij", 4, {"abcd", "efgh", "ij"}},
        {"no room still gives a character a line", "ab", 0, {"a", "b"}},
        {"no text", "", 5, {}},
    };
    // Width is measured by the caller's function; counting characters makes the results
    // independent of fonts. For example, "/dev/shm/ with its opening quote is exactly 10 and fills
    // its line.
    const auto characters = [](const wxString& part) { return int(part.length()); };
    for (const Case& c : cases) EXPECT_EQ(WrapNoticeText(c.text, c.width, characters), c.lines) << c.what;
}

} // namespace

} // namespace kvx
