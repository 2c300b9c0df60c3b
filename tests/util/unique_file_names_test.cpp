/*
 * Checks that one UniqueFileNames object never repeats a name among these claims; it remembers
 * what it gave out, so the order of the rows matters.
 */
#include "util/unique_file_names.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

TEST(UniqueFileNames, ANameHandedOutAgainTakesTheNextFreeNumber)
{
    kvx::UniqueFileNames names;
    // The number belongs to stem and extension together. "image 0 (2)" was already taken by the
    // second row, so claiming it as a stem adds a further suffix.
    const struct {
        const char* stem;
        const char* extension;
        const char* name;
    } claims[] = {
        {"image 0", "jpg", "image 0.jpg"},
        {"image 0", "jpg", "image 0 (2).jpg"},
        {"image 0", "png", "image 0.png"},
        {"image 0 (2)", "jpg", "image 0 (2) (2).jpg"},
        {"image 0", "jpg", "image 0 (3).jpg"},
        {"a/b", "swf", "a_b.swf"},
        {"a_b", "swf", "a_b (2).swf"},  // the same name once made safe
    };
    for (const auto& c : claims) EXPECT_EQ(names.Claim(c.stem, c.extension), c.name);
}

TEST(UniqueFileNames, ALongStemIsCutToKeepItsSuffix)
{
    kvx::UniqueFileNames names;
    const std::string stem(300, 'a');
    EXPECT_EQ(names.Claim(stem, "jpg"), std::string(251, 'a') + ".jpg");
    // 255 bytes less 4 for ".jpg" and 4 for " (2)" leave 247 of the stem.
    EXPECT_EQ(names.Claim(stem, "jpg"), std::string(247, 'a') + " (2).jpg");
}

} // namespace

} // namespace kvx
