/*
 * Shows the colour button tip when the program option and the stored flag both allow it, then
 * clears the flag.
 */
#include "controls/color_button_tip.h"

#include "appcore/app_profile.h"
#include "appcore/program_options.h"
#include "controls/balloon_tip.h"

namespace kvx {

namespace {

constexpr unsigned kTipTextId = 276;
constexpr unsigned kTipTitleId = 277;

} // namespace

bool IsColorButtonTipDue()
{
    // A missing entry reads as 1, so a new user gets the tip.
    return GetProgramOptions().showContextSensitiveTips != 0 && kvx::AppProfile().GetInt("Tips", "Color Button", 1) != 0;
}

bool ShowColorButtonTip(int x, int y)
{
    if (!IsColorButtonTipDue()) return false;
    BalloonTip::Get().ShowBalloon(x, y, kTipTextId, kTipTitleId, "preview.htm");
    kvx::AppProfile().SetInt("Tips", "Color Button", 0);
    return true;
}

} // namespace kvx
