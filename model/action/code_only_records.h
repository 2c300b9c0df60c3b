// The action records without data that the simple actions build: each
// writes its action code alone.
#pragma once

#include "as2/action_codes.h"
#include "swf/write/action_records.h"

#include <cstdint>

namespace kvx {

// Shared base of the records that carry no data: a subclass only supplies its action code, and
// Write is inherited unchanged. Operands travel on the stack instead, so a builder must append the
// pushes an action needs before the action itself.
class FActionCodeOnly : public FActionRecord {
public:
    explicit FActionCodeOnly(uint8_t code) : code_(code) {}
    void Write(FBitStream& out) const override;
    uint8_t Code() const { return code_; }

private:
    uint8_t code_;
};

class FActionNextFrame : public FActionCodeOnly {
public:
    FActionNextFrame() : FActionCodeOnly(kActionNextFrame) {}
};
class FActionPrevFrame : public FActionCodeOnly {
public:
    FActionPrevFrame() : FActionCodeOnly(kActionPrevFrame) {}
};
class FActionPlay : public FActionCodeOnly {
public:
    FActionPlay() : FActionCodeOnly(kActionPlay) {}
};
class FActionStop : public FActionCodeOnly {
public:
    FActionStop() : FActionCodeOnly(kActionStop) {}
};
class FActionStopSounds : public FActionCodeOnly {
public:
    FActionStopSounds() : FActionCodeOnly(kActionStopSounds) {}
};
class FActionAdd : public FActionCodeOnly {
public:
    FActionAdd() : FActionCodeOnly(kActionAdd) {}
};
// Takes the earlier operand minus the later one, so push order matters here as it does for
// FActionDivide.
class FActionSubtract : public FActionCodeOnly {
public:
    FActionSubtract() : FActionCodeOnly(kActionSubtract) {}
};
class FActionMultiply : public FActionCodeOnly {
public:
    FActionMultiply() : FActionCodeOnly(kActionMultiply) {}
};
class FActionDivide : public FActionCodeOnly {
public:
    FActionDivide() : FActionCodeOnly(kActionDivide) {}
};
class FActionSetVariable : public FActionCodeOnly {
public:
    FActionSetVariable() : FActionCodeOnly(kActionSetVariable) {}
};
class FActionGetProperty : public FActionCodeOnly {
public:
    FActionGetProperty() : FActionCodeOnly(kActionGetProperty) {}
};
// Consumes three operands, pushed in the order target, property index, value.
class FActionSetProperty : public FActionCodeOnly {
public:
    FActionSetProperty() : FActionCodeOnly(kActionSetProperty) {}
};
// The number of operands varies: the four edges are expected only when the constrain value is
// nonzero.
class FActionStartDrag : public FActionCodeOnly {
public:
    FActionStartDrag() : FActionCodeOnly(kActionStartDrag) {}
};
class FActionEndDrag : public FActionCodeOnly {
public:
    FActionEndDrag() : FActionCodeOnly(kActionEndDrag) {}
};

} // namespace kvx
