/*
 * Streams, copies, prints and compiles the assignment of one constant to a variable. valueType
 * decides which of the five value fields is live, and the writer, reader, text and record builder
 * each switch on it, so a new type needs a case in all four. CopyTo does not switch: it carries
 * over every value field, live or not. The variable name is copied, printed and pushed but not
 * streamed, so a tag that has just been read keeps the name it had.
 */
#include "model/action/assign_action.h"

#include "model/action/code_only_records.h"
#include "model/stream/i_bin_stream.h"
#include "model/stream/o_bin_stream.h"
#include "util/number_text.h"

namespace kvx {

void CActionAssign::WriteOwnPart(oBinStream& out) const
{
    CSWFActionTag::WriteOwnPart(out);
    out.WriteInt32(valueType);
    switch (valueType) {
    case AssignString: out.WriteText(stringValue); break;
    case AssignFloat: out.WriteFloat(floatValue); break;
    case AssignBoolean: out.WriteBool(booleanValue); break;
    case AssignDouble: out.WriteDouble(doubleValue); break;
    case AssignInteger: out.WriteInt32(integerValue); break;
    default: break;
    }
}

bool CActionAssign::ReadOwnPart(iBinStream& in)
{
    CSWFActionTag::ReadOwnPart(in);
    // The type has to come first because it decides which payload follows; for an unknown type no
    // further bytes are consumed, matching the writer.
    in.ReadInt32(valueType);
    switch (valueType) {
    case AssignString: in.ReadText(stringValue); break;
    case AssignFloat: in.ReadFloat(floatValue); break;
    case AssignBoolean: in.ReadBool(booleanValue); break;
    case AssignDouble: in.ReadDouble(doubleValue); break;
    case AssignInteger: in.ReadInt32(integerValue); break;
    default: break;
    }
    return in.Good();
}

int CActionAssign::CopyTo(CSWFActionTag* target) const
{
    if (CSWFActionTag::CopyTo(target) < 0) return -1;
    // The cast is unchecked, so target must already be a CActionAssign.
    auto& copy = static_cast<CActionAssign&>(*target);
    copy.name = name;
    copy.valueType = valueType;
    copy.stringValue = stringValue;
    copy.floatValue = floatValue;
    copy.booleanValue = booleanValue;
    copy.doubleValue = doubleValue;
    copy.integerValue = integerValue;
    return 1;
}

std::string CActionAssign::GetText() const
{
    std::string value;
    switch (valueType) {
    case AssignString: value = ActionQuoted(stringValue); break;
    case AssignFloat: value = kvx::FormatGeneral(floatValue); break;
    case AssignBoolean: value = booleanValue ? "1" : "0"; break;
    case AssignDouble: value = kvx::FormatGeneral(doubleValue); break;
    case AssignInteger: value = kvx::FormatInt(integerValue); break;
    default: break;
    }
    return name + " = " + value;
}

void CActionAssign::BuildRecords(ActionRecordList& records)
{
    recordCount_ = 0;
    std::vector<uint8_t> value;
    switch (valueType) {
    case AssignString: value = kvx::PushValueBytes(stringValue); break;
    case AssignFloat: value = kvx::PushValueBytes(floatValue); break;
    case AssignBoolean: value = kvx::PushBooleanBytes(booleanValue); break;
    case AssignDouble: value = kvx::PushDoubleBytes(doubleValue); break;
    case AssignInteger: value = kvx::PushIntegerBytes(integerValue); break;
    default: return;
    }
    // SetVariable pops the value first and then the name, so the name goes in underneath: x = 5
    // pushes "x", then 5, in a single push record.
    std::vector<uint8_t> values = kvx::PushValueBytes(name);
    values.insert(values.end(), value.begin(), value.end());
    records.push_back(std::make_unique<FActionPush>(values));
    records.push_back(std::make_unique<FActionSetVariable>());
    recordCount_ = 2;
}

} // namespace kvx
