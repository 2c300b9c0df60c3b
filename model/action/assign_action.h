// The simple action that sets a variable to a constant.
#pragma once

#include "model/action/action_tag.h"

// The value types of an assignment: the SWF push types it can push.
namespace kvx {

enum AssignValueType : int32_t {
    AssignString = 0,
    AssignFloat = 1,
    AssignBoolean = 5,
    AssignDouble = 6,
    AssignInteger = 7,
};

class CActionAssign : public CSWFActionTag {
public:
    CActionAssign() : CSWFActionTag(ActionTagAssign) {}

    // Record count, int32 value type, then the value of that type; another
    // type has no value. The variable name is not streamed.
    void WriteOwnPart(oBinStream& out) const override;
    bool ReadOwnPart(iBinStream& in) override;
    int CopyTo(CSWFActionTag* target) const override;
    // name = value: a string quoted, numbers as a standard stream writes
    // them (six significant digits), a boolean as 1 or 0.
    std::string GetText() const override;
    // One push of the name and the value, and SetVariable; nothing for a
    // value type no push has.
    void BuildRecords(ActionRecordList& records) override;

    std::string name;
    int32_t valueType = AssignString;
    std::string stringValue;
    float floatValue = 0;
    bool booleanValue = false;
    double doubleValue = 0;
    int32_t integerValue = 0;
};

} // namespace kvx
