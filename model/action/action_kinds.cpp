// The class of each simple-action kind, by which composites read their children.
#include "model/action/action_list.h"
#include "model/action/assign_action.h"
#include "model/action/clip_actions.h"
#include "model/action/frame_actions.h"
#include "model/action/url_actions.h"

#include <array>

namespace kvx {

namespace {

using Maker = std::unique_ptr<CSWFActionTag> (*)();

template <typename T>
std::unique_ptr<CSWFActionTag> MakeTag()
{
    return std::make_unique<T>();
}

// Indexed by kind; kind 0 (the base) has no class of its own.
constexpr std::array<Maker, 18> kMakers = {
    nullptr,
    MakeTag<CSWFActionList>,
    MakeTag<CCompositeActionTag>,
    MakeTag<CActionAssign>,
    MakeTag<CActionFSCommand>,
    MakeTag<CActionGetURL>,
    MakeTag<CActionGotoFrame>,
    MakeTag<CActionJavaScript>,
    MakeTag<CActionLoadImgMovie>,
    MakeTag<CActionMailto>,
    MakeTag<CActionPlay>,
    MakeTag<CActionStartDrag>,
    MakeTag<CActionStop>,
    MakeTag<CActionStopAllSounds>,
    MakeTag<CActionStopDrag>,
    MakeTag<CActionTransform>,
    MakeTag<CActionIfFrameLoaded>,
    MakeTag<CActionSetTarget>,
};

} // namespace

std::unique_ptr<CSWFActionTag> CSWFActionTag::Make(uint8_t kind)
{
    if (kind >= kMakers.size() || !kMakers[kind]) return nullptr;
    return kMakers[kind]();
}

} // namespace kvx
