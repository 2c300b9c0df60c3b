#include "controls/color_button_tip.h"

#include "appcore/app_profile.h"
#include "controls/balloon_tip.h"

namespace {

constexpr unsigned kTipTextId = 276;
constexpr unsigned kTipTitleId = 277;

} // namespace

bool IsColorButtonTipDue()
{
    const kvx::ProfileStore& profile = kvx::AppProfile();
    return profile.GetInt("Options", "Show Context Sensitive Tips", 1) != 0 &&
           profile.GetInt("Tips", "Color Button", 1) != 0;
}

bool ShowColorButtonTip(int x, int y)
{
    if (!IsColorButtonTipDue()) return false;
    BalloonTip::Get().ShowBalloon(x, y, kTipTextId, kTipTitleId, "preview.htm");
    kvx::AppProfile().SetInt("Tips", "Color Button", 0);
    return true;
}
