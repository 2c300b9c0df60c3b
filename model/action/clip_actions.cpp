/*
 * Turns drag, property-change and tellTarget actions into stack-based SWF records, and streams and
 * copies their fields. The builders that address a clip resolve the stored path through
 * RecordTarget first, and an empty result means no clip: drag and transform then build nothing,
 * while tellTarget still emits its children. Each builder leaves the number of records it appended
 * in recordCount_, so every change to the emitted sequence needs the matching change to the count.
 * The readers take fields in exactly the order the writers put them out.
 */
#include "model/action/clip_actions.h"

#include "model/action/code_only_records.h"
#include "model/stream/i_bin_stream.h"
#include "model/stream/o_bin_stream.h"
#include "util/number_text.h"

namespace kvx {

namespace {

// An entry's value, its mode and property index.
constexpr uint64_t kEntryBytes = 16;

// Any mode that is not add, subtract or multiply becomes a divide, so the caller has to filter
// first. CActionTransform::BuildRecords does so by skipping modes outside 1 to 5 and handling
// TransformSet on its own.
std::unique_ptr<FActionRecord> Operator(int32_t mode)
{
    switch (mode) {
    case TransformAdd: return std::make_unique<FActionAdd>();
    case TransformSubtract: return std::make_unique<FActionSubtract>();
    case TransformMultiply: return std::make_unique<FActionMultiply>();
    default: return std::make_unique<FActionDivide>();
    }
}

// Joins encoded values so that one push record can carry them all; what is appended last ends on
// top of the stack.
void Append(std::vector<uint8_t>& values, const std::vector<uint8_t>& value)
{
    values.insert(values.end(), value.begin(), value.end());
}

} // namespace

void CActionStartDrag::WriteOwnPart(oBinStream& out) const
{
    CSWFActionTag::WriteOwnPart(out);
    out.WriteBool(constrain).WriteBool(lockCentre);
    out.WriteInt32(bottom).WriteInt32(left).WriteInt32(right).WriteInt32(top).WriteText(target);
}

bool CActionStartDrag::ReadOwnPart(iBinStream& in)
{
    CSWFActionTag::ReadOwnPart(in);
    in.ReadBool(constrain).ReadBool(lockCentre);
    in.ReadInt32(bottom).ReadInt32(left).ReadInt32(right).ReadInt32(top).ReadText(target);
    return in.Good();
}

int CActionStartDrag::CopyTo(CSWFActionTag* to) const
{
    if (CSWFActionTag::CopyTo(to) < 0) return -1;
    auto& copy = static_cast<CActionStartDrag&>(*to);
    copy.constrain = constrain;
    copy.lockCentre = lockCentre;
    copy.bottom = bottom;
    copy.left = left;
    copy.right = right;
    copy.top = top;
    copy.target = target;
    return 1;
}

std::string CActionStartDrag::GetText() const
{
    return "startDrag(" + ActionQuoted(target) + ")";
}

void CActionStartDrag::BuildRecords(ActionRecordList& records)
{
    recordCount_ = 0;
    const std::string clip = RecordTarget(target);
    if (clip.empty()) return;
    std::vector<uint8_t> values;
    // StartDrag pops the target, lock centre and constrain, and takes four edges only if constrain
    // is nonzero. The edges therefore go in first and only when constrained: seven values with
    // them, three without.
    if (constrain)
        for (const int32_t edge : {left, top, right, bottom}) Append(values, kvx::PushIntegerBytes(edge));
    Append(values, kvx::PushIntegerBytes(constrain ? 1 : 0));
    Append(values, kvx::PushIntegerBytes(lockCentre ? 1 : 0));
    Append(values, kvx::PushValueBytes(clip));
    records.push_back(std::make_unique<FActionPush>(values));
    records.push_back(std::make_unique<FActionStartDrag>());
    recordCount_ = 2;
}

void CActionStopDrag::BuildRecords(ActionRecordList& records)
{
    records.push_back(std::make_unique<FActionEndDrag>());
    recordCount_ = 1;
}

void CActionTransform::WriteOwnPart(oBinStream& out) const
{
    CSWFActionTag::WriteOwnPart(out);
    out.WriteInt32(int32_t(entries.size()));
    for (const TransformEntry& entry : entries)
        out.WriteDouble(entry.value).WriteInt32(entry.mode).WriteInt32(entry.property);
    out.WriteText(target);
}

bool CActionTransform::ReadOwnPart(iBinStream& in)
{
    CSWFActionTag::ReadOwnPart(in);
    int32_t count = 0;
    in.ReadInt32(count);
    // Checked before the vector is sized, so a bad count in the stream causes no allocation and
    // leaves the old entries in place. The minimum of 16 bytes is a double (8) plus two int32 (4 +
    // 4).
    if (!in.CheckCount(count, kEntryBytes, "transform entry")) return false;
    entries.assign(size_t(count), {});
    for (TransformEntry& entry : entries) in.ReadDouble(entry.value).ReadInt32(entry.mode).ReadInt32(entry.property);
    in.ReadText(target);
    return in.Good();
}

int CActionTransform::CopyTo(CSWFActionTag* to) const
{
    if (CSWFActionTag::CopyTo(to) < 0) return -1;
    auto& copy = static_cast<CActionTransform&>(*to);
    copy.entries = entries;
    copy.target = target;
    return 1;
}

void CActionTransform::BuildRecords(ActionRecordList& records)
{
    recordCount_ = 0;
    const std::string clip = RecordTarget(target);
    if (clip.empty()) return;
    for (const TransformEntry& entry : entries) {
        // A skipped entry adds neither records nor count; the other entries are still built.
        if (entry.mode < TransformSet || entry.mode > TransformDivide) continue;
        const auto pushTargetAndProperty = [&] {
            records.push_back(std::make_unique<FActionPush>(clip));
            records.push_back(std::make_unique<FActionPush>(float(entry.property)));
        };
        pushTargetAndProperty();
        if (entry.mode == TransformSet) {
            // The value is pushed as text, so it carries only the digits FormatGeneral keeps.
            records.push_back(std::make_unique<FActionPush>(kvx::FormatGeneral(entry.value)));
            recordCount_ += 3;
        } else {
            // The pair is pushed a second time because GetProperty consumes one copy and
            // SetProperty needs the other. Adding 10 gives target, property, target, property,
            // GetProperty, "10", Add, SetProperty: seven records here and the eighth below,
            // against four for a set.
            pushTargetAndProperty();
            records.push_back(std::make_unique<FActionGetProperty>());
            records.push_back(std::make_unique<FActionPush>(kvx::FormatGeneral(entry.value)));
            // The current property value lies under the pushed one, so subtract gives property -
            // value and divide gives property / value.
            records.push_back(Operator(entry.mode));
            recordCount_ += 7;
        }
        records.push_back(std::make_unique<FActionSetProperty>());
        recordCount_ += 1;
    }
}

void CActionSetTarget::WriteOwnPart(oBinStream& out) const
{
    out.WriteText(target);
}

bool CActionSetTarget::ReadOwnPart(iBinStream& in)
{
    in.ReadText(target);
    return in.Good();
}

int CActionSetTarget::CopyTo(CSWFActionTag* to) const
{
    if (CCompositeActionTag::CopyTo(to) < 0) return -1;
    static_cast<CActionSetTarget&>(*to).target = target;
    return 1;
}

std::string CActionSetTarget::GetText() const
{
    return "tellTarget(" + ActionQuoted(target) + ")";
}

void CActionSetTarget::BuildRecords(ActionRecordList& records)
{
    ActionRecordList body;
    // The children go into a list of their own, which yields their count before the opening
    // SetTarget is placed in front of them.
    recordCount_ = BuildChildRecords(body);
    const std::string clip = RecordTarget(target);
    if (!clip.empty()) records.push_back(std::make_unique<FActionSetTarget>(clip));
    for (auto& record : body) records.push_back(std::move(record));
    if (!clip.empty()) {
        // The empty name ends the redirection; without it the actions that follow would still run
        // against the clip. Three child records become five with the surrounding pair.
        records.push_back(std::make_unique<FActionSetTarget>(std::string()));
        recordCount_ += 2;
    }
}

} // namespace kvx
