/*
 * Checks the two status lines shown for no movie, an SWF movie and a video. The texts come through
 * the language manager, which is created on first use and has to be freed before the test ends.
 */
#include "appcore/movie_status_texts.h"

#include "appcore/lang_manager.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

TEST(MovieStatusTexts, MovieVideoAndNothing_ShowTheirFacts)
{
    // For videos the frameRate slot carries the size line instead, which stays Unknown until the
    // dimensions are known.
    const struct {
        kvx::MovieStatusTexts texts;
        std::u16string fileVersion;
        std::u16string frameRate;
    } cases[] = {
        {kvx::NoMovieStatusTexts(), u"File Version: None", u"Frame Rate: 0 fps"},
        {kvx::SwfStatusTexts(8, 24.0), u"File Version: 8.0", u"Frame Rate: 24 fps"},
        {kvx::SwfStatusTexts(10, 29.97), u"File Version: 10.0", u"Frame Rate: 29 fps"},  // cut, not rounded
        {kvx::SwfStatusTexts(255, 0.5), u"File Version: 255.0", u"Frame Rate: 0 fps"},
        {kvx::VideoStatusTexts(true), u"File Type: FLV", u"Video Size: Unknown"},
        {kvx::VideoStatusTexts(false), u"File Type: F4V", u"Video Size: Unknown"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.texts.fileVersion, c.fileVersion);
        EXPECT_EQ(c.texts.frameRate, c.frameRate);
    }
    EXPECT_EQ(kvx::VideoSizeStatusText("320", "240"), u"Video Size: 320x240");
    // One missing dimension is enough to make the whole size Unknown.
    EXPECT_EQ(kvx::VideoSizeStatusText("320", ""), u"Video Size: Unknown");
    FreeLangManager();  // made by the texts; it saves into the profile, which goes at exit
}

} // namespace

} // namespace kvx
