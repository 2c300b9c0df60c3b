#include "appcore/application_look.h"

namespace kvx {

namespace {

using enum CaptionGradient;

constexpr ApplicationLook kLooks[] = {
    // id   menu text                          system  active    gradient  inactive  gradient  text      background gradient    smart
    {771, "&Desktop Colours, Shaded Across",   true,  0,        0,        0,        0,        0,        0,         Horizontal, false},
    {772, "Grey and B&eige, Flat",             false, 0x7F7F7F, 0x7F7F7F, 0xD4D0C8, 0xD4D0C8, 0x000000, 0xF7F6F3, None,       false},
    {773, "Desktop Colours, &Flat",            true,  0,        0,        0,        0,        0,        0,         None,       false},
    {774, "Bright Blue, Shaded A&cross",       false, 0x3B6BC4, 0x7FA5E6, 0xA9C4F5, 0xDCE8FB, 0xFFFFFF, 0xC3DAF9, Horizontal, true},
    {775, "Navy and &Khaki, Shaded Across",    false, 0x3D5D8D, 0x6B8FC2, 0xCFCDC4, 0xECE9D8, 0xFFFFFF, 0xECE9D8, Horizontal, true},
    {776, "Pale &Blue, Shaded Down",           false, 0xA8C8F0, 0xDBE7F7, 0xC4D8F2, 0xE5EEF9, 0x15428B, 0xBFDBFF, Vertical,   true},
    {777, "B&lack, Shaded Down",               false, 0x3C3C3C, 0x6E6E6E, 0x7A7A7A, 0xA8A8A8, 0xFFFFFF, 0x535353, Vertical,   true},
    {778, "&Silver, Shaded Down",              false, 0xB9BFC8, 0xE6E9EE, 0xCDD1D8, 0xEEF0F3, 0x3E4A5A, 0xD0D4DD, Vertical,   true},
    {779, "&Aqua, Shaded Down",                false, 0x9FC1C8, 0xD8E8EC, 0xBED6DB, 0xE3EFF1, 0x1F4E58, 0xC9DEE3, Vertical,   true},
};

constexpr char kWorkspaceSection[] = "Workspace";
constexpr char kValue[] = "ApplicationLook";

bool IsLookId(int id) { return id >= kFirstLookId && id <= kLastLookId; }

} // namespace

std::span<const ApplicationLook> ApplicationLooks() { return kLooks; }

const ApplicationLook& FindApplicationLook(int id)
{
    return kLooks[(IsLookId(id) ? id : kDefaultLookId) - kFirstLookId];
}

int ReadApplicationLook(const ProfileStore& profile)
{
    const int id = profile.GetInt(kWorkspaceSection, kValue, kDefaultLookId);
    return IsLookId(id) ? id : kDefaultLookId;
}

void WriteApplicationLook(ProfileStore& profile, int id) { profile.SetInt(kWorkspaceSection, kValue, id); }

} // namespace kvx
