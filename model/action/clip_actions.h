// Simple actions aimed at a movie clip by its target path: startDrag,
// stopDrag, property changes and tellTarget.
#pragma once

#include "model/action/action_tag.h"

#include <vector>

namespace kvx {

class CActionStartDrag : public CSWFActionTag {
public:
    CActionStartDrag() : CSWFActionTag(ActionTagStartDrag) {}

    // Record count, constrain and lock-centre bools, int32 bottom, left,
    // right and top, the target.
    void WriteOwnPart(oBinStream& out) const override;
    bool ReadOwnPart(iBinStream& in) override;
    int CopyTo(CSWFActionTag* target) const override;
    // startDrag("target").
    std::string GetText() const override;
    // One push of (with the constraint) left, top, right and bottom, then
    // constrain, lock centre and the target, and StartDrag. Nothing
    // without a target.
    void BuildRecords(ActionRecordList& records) override;

    bool constrain = false;
    bool lockCentre = false;
    int32_t bottom = 0;
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    std::string target;
};

class CActionStopDrag : public CSWFActionTag {
public:
    CActionStopDrag() : CSWFActionTag(ActionTagStopDrag) {}
    std::string GetText() const override { return "stopDrag()"; }
    void BuildRecords(ActionRecordList& records) override;
};

// How a property change uses its value.
enum TransformMode : int32_t {
    TransformNone = 0,
    TransformSet = 1,
    TransformAdd = 2,
    TransformSubtract = 3,
    TransformMultiply = 4,
    TransformDivide = 5,
};

struct TransformEntry {
    double value = 0;
    int32_t mode = TransformNone;
    int32_t property = 0;  // GetProperty/SetProperty's property index
    friend bool operator==(const TransformEntry&, const TransformEntry&) = default;
};

class CActionTransform : public CSWFActionTag {
public:
    CActionTransform() : CSWFActionTag(ActionTagTransform) {}

    // Record count, int32 entry count and per entry the double value, int32
    // mode and int32 property, then the target.
    void WriteOwnPart(oBinStream& out) const override;
    bool ReadOwnPart(iBinStream& in) override;
    int CopyTo(CSWFActionTag* target) const override;
    std::string GetText() const override { return "transform:" + target; }
    // Per entry: the target and property pushed, then the value (set) or
    // the property's value and the value combined (add, subtract,
    // multiply, divide), then SetProperty. Entries of mode 0, or of a mode
    // no change has, and a transform without a target, build nothing.
    void BuildRecords(ActionRecordList& records) override;

    std::vector<TransformEntry> entries;
    std::string target;
};

class CActionSetTarget : public CCompositeActionTag {
public:
    CActionSetTarget() : CCompositeActionTag(ActionTagSetTarget) {}

    // After the children: the target.
    void WriteOwnPart(oBinStream& out) const override;
    bool ReadOwnPart(iBinStream& in) override;
    int CopyTo(CSWFActionTag* target) const override;
    // tellTarget("target").
    std::string GetText() const override;
    // The children's records between SetTarget with the target and
    // SetTarget with an empty name; the children's alone for the current clip.
    void BuildRecords(ActionRecordList& records) override;

    std::string target;
};

} // namespace kvx
