/*
 * Turns the assignments in a clip's initialize and construct handlers into parameter records and
 * writes such records in the target version's form. Collecting flattens arrays and objects into
 * one list of strings, which Write then emits as it stands, so the counts and flags must be set
 * while collecting.
 */
#include "fla/component_param.h"

#include "as2/action_decompiler.h"
#include "as2/init_assignment.h"
#include "fla/fla_stream.h"
#include "fla/fla_target_version.h"
#include "model/action/zel_action.h"

namespace kvx {

namespace {

constexpr uint32_t kInitializeEvent = 0x200;
constexpr uint32_t kConstructEvent = 0x40000;
// Handlers are read as the version that brought clip events.
constexpr int kHandlerSwfVersion = 5;

} // namespace

void CFlaComponentParam::Write(FlaStream& out) const
{
    const bool modern = FlaTargetVersion() >= 7;
    out.WriteByte(modern ? 3 : 1);
    out.WriteText(name);
    out.WriteByte(modern ? 5 : 1);
    out.WriteUInt16(valueKind).WriteInt32(valueCount).WriteInt32(0).WriteInt32(objectFlag);
    // The loop follows the list, not valueCount: an object with 2 keys has valueCount 2 but writes
    // 4 strings.
    for (const std::string& value : values) out.WriteText(value);
    out.WriteText("");
    out.WriteByte(0);
    for (int i = 0; i < 4; ++i) out.WriteInt32(0);
    if (modern) out.WriteText("").WriteInt32(0);
}

std::vector<std::unique_ptr<CFlaComponentParam>> CollectComponentParams(const zelAction& action)
{
    std::vector<std::unique_ptr<CFlaComponentParam>> params;
    for (const zelActionBlock& block : action.blocks) {
        // Either event bit is enough. Parameters keep the order of the blocks and of the
        // assignments in them, and a name assigned twice gives two records.
        if (!(block.eventFlags & (kInitializeEvent | kConstructEvent)) || block.bytes.empty()) continue;
        std::vector<InitAssignment> assignments;
        CSWFActionDecompiler collector(block.bytes.data(), uint32_t(block.bytes.size()), kHandlerSwfVersion);
        collector.CollectInitAssignments(assignments);
        for (InitAssignment& assignment : assignments) {
            auto param = std::make_unique<CFlaComponentParam>();
            param->name = std::move(assignment.name);
            param->valueKind = assignment.kind;
            if (assignment.kind == IAK_ARRAY) {
                param->valueCount = int32_t(assignment.keys.size());
                param->values = std::move(assignment.values);
            } else if (assignment.kind == IAK_OBJECT) {
                // The count is in pairs, and a key or value without a partner is dropped: 3 keys
                // and 2 values give valueCount 2 and the list key, value, key, value.
                param->valueCount = int32_t(std::min(assignment.keys.size(), assignment.values.size()));
                param->objectFlag = 1;
                for (size_t i = 0; i < size_t(param->valueCount); ++i) {
                    param->values.push_back(std::move(assignment.keys[i]));
                    param->values.push_back(std::move(assignment.values[i]));
                }
            } else {
                // A single value leaves valueCount at its default of 1 and objectFlag at 0.
                param->values.push_back(std::move(assignment.value));
            }
            params.push_back(std::move(param));
        }
    }
    return params;
}

} // namespace kvx
