// The simple actions run on one event of a frame, a button or a clip: a
// composite whose header text names the event.
#pragma once

#include "model/action/action_tag.h"

#include <vector>

namespace kvx {

enum ActionListKind : int32_t {
    ActionListUnset = 0,  // made for reading
    ActionListFrame = 1,
    ActionListButton = 2,
    ActionListClipEvent = 3,
};

class CSWFActionList : public CCompositeActionTag {
public:
    explicit CSWFActionList(int32_t listKind = ActionListUnset)
        : CCompositeActionTag(ActionTagList), listKind(listKind)
    {
    }

    // After the children: int32 list kind, key character byte, int32 event
    // count and the int32 event codes.
    void WriteOwnPart(oBinStream& out) const override;
    // Replaces the event codes.
    bool ReadOwnPart(iBinStream& in) override;
    int CopyTo(CSWFActionTag* target) const override;
    // "//on(showFrame)" for a frame; "on(" and the event names joined by ","
    // and ")" for a button or a clip event, where a code without a name of
    // the list's kind still leaves its comma; empty for another kind.
    std::string GetText() const override;

    int32_t listKind;
    // The key of a keyPress event; 0 for none.
    uint8_t keyCharacter = 0;
    // Button events 1 to 8, clip events 10 to 18.
    std::vector<int32_t> events;
};

} // namespace kvx
