#include "preview/core/preview_layout.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

using namespace kvx;
using enum PartState;

TEST(PreviewLayout, EachModeShowsHidesAndZeroesItsParts)
{
    struct Case {
        PreviewFlags flags;
        PreviewMode mode;
        // flash host, bar, code, sound, editor, thumbnails
        std::array<PartState, kPreviewPartCount> parts;
    };
    const Case cases[] = {
        {{.player = true}, PreviewMode::Player, {Shown, Shown, ZeroSize, Hidden, Hidden, Hidden}},
        {{.code = true}, PreviewMode::Code, {ZeroSize, Hidden, Shown, Hidden, Hidden, Hidden}},
        {{.sound = true}, PreviewMode::Sound, {ZeroSize, Hidden, ZeroSize, Shown, Hidden, Hidden}},
        {{.edit = true}, PreviewMode::Edit, {ZeroSize, Shown, ZeroSize, Hidden, Shown, Hidden}},
        {{}, PreviewMode::Thumbnails, {ZeroSize, Hidden, ZeroSize, Hidden, Hidden, Shown}},
        // The flags are tested in the order player, code, sound, edit.
        {{.player = true, .edit = true}, PreviewMode::Player, {Shown, Shown, ZeroSize, Hidden, Hidden, Hidden}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        EXPECT_EQ(ModeOf(c.flags), c.mode);
        EXPECT_EQ(LayoutPreview(c.flags, 800, 600, 30).parts, c.parts);
    }
}

TEST(PreviewLayout, CaptionStripContentAndBarInAn800By600Client)
{
    constexpr int kBar = 30;
    const PreviewLayout player = LayoutPreview({.player = true}, 800, 600, kBar);
    EXPECT_EQ(player.caption, (PreviewRect{1, 1, 798, 21}));
    EXPECT_EQ(player.bar, (PreviewRect{1, 599 - kBar, 798, kBar}));
    // Content from y = 23 to 1 pixel above the bar.
    EXPECT_EQ(player.content, (PreviewRect{1, 23, 798, 599 - kBar - 1 - 23}));
    const PreviewLayout code = LayoutPreview({.code = true}, 800, 600, kBar);
    EXPECT_EQ(code.content, (PreviewRect{1, 23, 798, 599 - 23}));
    // A client smaller than the strip leaves no content, never a negative size.
    EXPECT_EQ(LayoutPreview({.player = true}, 10, 10, kBar).content.height, 0);
}

} // namespace

} // namespace kvx
