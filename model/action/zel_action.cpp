#include "model/action/zel_action.h"

#include "as2/action_segment.h"
#include "model/object/data_keeper.h"
#include "model/stream/i_bin_stream.h"
#include "model/stream/o_bin_stream.h"
#include "script/code_formatter.h"

#include <algorithm>

namespace kvx {

namespace {

// A block's length, event flags, key and flag bytes.
constexpr uint64_t kSmallestBlock = 10;
// An event list's child count, list kind, key byte and event count.
constexpr uint64_t kSmallestList = 13;
// The decompiler's byte-code kind of ActionScript 1/2 actions.
constexpr uint8_t kActionScript12 = 1;
constexpr const char* kLineEnd = "\r\n";

// Clone hands back the base type, so ownership is released and taken up again under the list type.
// A null clone stays null, and Copy then leaves that list out.
std::unique_ptr<CSWFActionList> CloneList(const CSWFActionList& list)
{
    std::unique_ptr<CSWFActionTag> copy = list.Clone();
    return std::unique_ptr<CSWFActionList>(static_cast<CSWFActionList*>(copy.release()));
}

} // namespace

zelAction::zelAction()
{
    type = GObjAction;
}

zelAction::~zelAction() = default;

void zelAction::WriteToBinStream(oBinStream& out) const
{
    zelComponent::WriteToBinStream(out);
    out.WriteByte(kind).WriteInt32(swfVersion);
    out.WriteInt32(int32_t(blocks.size()));
    for (const zelActionBlock& block : blocks) {
        out.WriteBytes(block.bytes);
        out.WriteUInt32(block.eventFlags).WriteByte(block.keyCodeOrInitOrder).WriteBool(block.flag != 0);
    }
    out.WriteInt32(int32_t(simpleActions.size()));
    for (const auto& list : simpleActions) list->WriteToBinStream(out);
    out.WriteBool(hasSimpleText != 0).WriteBool(IsClassDefinition()).WriteText(scriptText);
}

// Fields are overwritten as they are read, so a false return leaves the action partly filled.
bool zelAction::ReadFromBinStream(iBinStream& in)
{
    if (!zelComponent::ReadFromBinStream(in)) return false;
    int32_t blockCount = 0;
    in.ReadByte(kind).ReadInt32(swfVersion).ReadInt32(blockCount);
    // Checked before the vector is sized, because a negative count cast to size_t would become a
    // huge one.
    if (!in.CheckCount(blockCount, kSmallestBlock, "action block")) return false;
    blocks.assign(size_t(blockCount), {});
    for (zelActionBlock& block : blocks) {
        bool flag = false;
        in.ReadBlob(block.bytes).ReadUInt32(block.eventFlags).ReadByte(block.keyCodeOrInitOrder).ReadBool(flag);
        block.flag = flag ? 1 : 0;
    }
    int32_t listCount = 0;
    in.ReadInt32(listCount);
    if (!in.CheckCount(listCount, kSmallestList, "event list")) return false;
    simpleActions.clear();
    for (int32_t i = 0; i < listCount; ++i) {
        auto list = std::make_unique<CSWFActionList>();
        if (!list->ReadFromBinStream(in)) {
            in.AddContext("event list " + std::to_string(i));
            return false;
        }
        simpleActions.push_back(std::move(list));
    }
    const zelDataKeeper& keeper = zelDataKeeper::Instance();
    if (!keeper.AtCurrentVersion() && keeper.CompareVersion(1, 0) == 0) {
        if (in.Failed()) return false;
        RebuildScriptText();
        return true;
    }
    bool simpleText = false, definesClass = false;
    in.ReadBool(simpleText).ReadBool(definesClass).ReadText(scriptText);
    hasSimpleText = simpleText ? 1 : 0;
    // The class name is not in the stream, so the last block is rendered again just to set
    // as2ClassFlag and as2ClassName. The returned text is dropped and scriptText stays as read.
    if (in.Good() && definesClass && !blocks.empty()) {
        const kvx::FormatModeScope plain(kvx::FormatMode::kPlain);
        RenderBlock(blocks.back());
    }
    return in.Good();
}

int zelAction::Copy(zelObj* target) const
{
    if (zelComponent::Copy(target) < 0) return -1;
    auto* action = dynamic_cast<zelAction*>(target);
    // A target of another type has received the component part and still counts as success.
    // Copying onto itself must stop here, since clearing the target's simpleActions would empty
    // the source too.
    if (!action || action == this) return 1;
    action->kind = kind;
    action->swfVersion = swfVersion;
    action->hasSimpleText = hasSimpleText;
    action->blocks = blocks;
    action->otherBlocks = otherBlocks;
    action->simpleActions.clear();
    for (const auto& list : simpleActions)
        if (std::unique_ptr<CSWFActionList> copy = CloneList(*list)) action->simpleActions.push_back(std::move(copy));
    action->scriptText = scriptText;
    action->as2ClassFlag = as2ClassFlag;
    action->as2ClassName = as2ClassName;
    return 1;
}

std::unique_ptr<zelObj> zelAction::Clone() const
{
    auto copy = std::make_unique<zelAction>();
    if (Copy(copy.get()) < 0) return nullptr;
    return copy;
}

std::unique_ptr<zelAction> CloneAction(const zelAction* action)
{
    if (!action) return nullptr;
    return std::unique_ptr<zelAction>(static_cast<zelAction*>(action->Clone().release()));
}

void zelAction::BuildScriptText()
{
    // The model keeps plain text, whatever the view's mode is.
    const kvx::FormatModeScope plain(kvx::FormatMode::kPlain);
    scriptText.clear();
    for (const zelActionBlock& block : blocks) scriptText += RenderBlock(block);
}

// Each call replaces the class flag and name, so after a loop over the blocks they describe the
// last one, even if an earlier block defined a class.
std::string zelAction::RenderBlock(const zelActionBlock& block)
{
    // Clamped before narrowing: 300 becomes 255, where a bare cast would give 44.
    const auto version = uint8_t(std::clamp(swfVersion, 0, 255));
    CSWFActionSegment segment(block.bytes.data(), uint32_t(block.bytes.size()), version, kind, block.eventFlags,
                              nullptr, 0, block.keyCodeOrInitOrder, kActionScript12);
    const char* text = segment.GetDecompiledText(1, 0, 4);
    as2ClassFlag = segment.GetClassFlag();
    as2ClassName = as2ClassFlag ? segment.GetClassPath() : std::string();
    return text ? text : "";
}

std::string zelAction::GetSimpleActionsText() const
{
    std::string text;
    for (const auto& list : simpleActions) text += FormatSimpleAction(list.get(), 0);
    return text;
}

// Recurses through composites, raising the level by one each time. A child at level 1 gives one
// tab, its text, ";" and CR LF; a negative level indents like 0.
std::string zelAction::FormatSimpleAction(const CSWFActionTag* action, int level)
{
    if (!action) return {};
    const std::string indent(size_t(std::max(level, 0)), '\t');
    if (!action->IsComposite()) return indent + action->GetText() + ";" + kLineEnd;
    std::string text = indent + action->GetText() + kLineEnd + indent + "{" + kLineEnd;
    for (const auto& child : static_cast<const CCompositeActionTag*>(action)->Children())
        text += FormatSimpleAction(child.get(), level + 1);
    return text + indent + "}" + kLineEnd;
}

// BuildScriptText clears scriptText first, so repeated calls do not pile up the simple actions'
// text.
void zelAction::RebuildScriptText()
{
    BuildScriptText();
    const std::string simple = GetSimpleActionsText();
    if (simple.empty()) {
        hasSimpleText = 0;
        return;
    }
    if (!scriptText.empty()) scriptText += "\r\n\r\n";
    scriptText += "//The action code from version 1.0\r\n";
    scriptText += simple;
    hasSimpleText = 1;
}

} // namespace kvx
