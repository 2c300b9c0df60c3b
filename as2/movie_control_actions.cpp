// Handlers of the actions that drive the timeline and the player: frame
// navigation, sounds and quality, clip properties, duplicating, removing and
// dragging clips, frame calls, and the tellTarget and ifFrameLoaded blocks.
#include "as2/action_decompiler.h"

#include "as2/action_table.h"
#include "script/code_formatter.h"
#include "script/expression_text.h"
#include "script/source_text.h"
#include "util/number_text.h"
#include "as2/action_codes.h"

namespace kvx {

namespace {

constexpr uint8_t kGotoFramePlay = 0x01;
// duplicateMovieClip places its copies this far above the depth the script gave.
constexpr int32_t kCloneDepthBias = 16384;

// Numbers past the table have no name: the number itself stands for them.
std::string PropertyName(int number)
{
    if (number >= 0 && static_cast<size_t>(number) < As2PropertyNames.size())
        return std::string(As2PropertyNames[static_cast<size_t>(number)]);
    return kvx::FormatInt(number);
}

// A frame label or target name between quotes as the movie gives it, not escaped.
std::string QuotedAsGiven(const std::string& text)
{
    const CCodeFormatter* formatter = CCodeFormatter::GetInstance();
    return formatter->Colorize("\"" + formatter->EscapeHtml(text) + "\"", CK_STRING);
}

// The text a statement's first operand carries for the exporters: a name or URL as read.
std::unique_ptr<CSWFOperand> MovieText(std::string text)
{
    auto operand = std::make_unique<CSWFOperand>();
    operand->valueType = VT_STRING;
    operand->text = std::move(text);
    return operand;
}

} // namespace

void CSWFActionDecompiler::ActionCallStatement()
{
    const uint8_t code = codeBytes[ActionStart];
    if (const As2CallStatementAction* row = FindActionRow(kAs2CallStatementActions, code))
        AddCallStatement(code, row->name, row->arguments);
}

void CSWFActionDecompiler::ActionGotoFrame()
{
    const int frame = ReadU16() + 1;
    auto operand = std::make_unique<CSWFOperand>();
    operand->valueType = VT_INTEGER;
    operand->SetInt(frame);
    operand->text = kvx::FormatInt(frame);
    CSWFStatement* statement = AddActionStatement(SK_PLAIN, kActionGotoFrame, "gotoAndStop(" + operand->text + ");");
    statement->children.push_back(std::move(operand));
}

void CSWFActionDecompiler::ActionGotoFrame2()
{
    // The scene bias that follows the flags is never shown.
    const uint8_t flags = ReadU8();
    std::unique_ptr<CSWFOperand> frame = PopOperand();
    frame->text =
        kvx::JoinText({flags & kGotoFramePlay ? "gotoAndPlay(" : "gotoAndStop(", kvx::InsertedText(*frame), ");"});
    CSWFStatement* statement = AddActionStatement(SK_PLAIN, kActionGotoFrame2, frame->text);
    statement->children.push_back(std::move(frame));
}

void CSWFActionDecompiler::ActionGotoLabel()
{
    std::string label = ReadString();
    CSWFStatement* statement =
        AddActionStatement(SK_PLAIN, kActionGotoLabel, kvx::JoinText({"gotoAndStop(", QuotedAsGiven(label), ");"}));
    statement->children.push_back(MovieText(std::move(label)));
}

void CSWFActionDecompiler::ActionGetProperty()
{
    const std::unique_ptr<CSWFOperand> number = PopOperand();
    CSWFOperand* target = PeekOperand();
    const std::string name = PropertyName(number->GetIntValue());
    // A property of the clip the script runs in.
    if (target->text == "\"\"")
        target->text = name;
    else
        target->text = kvx::JoinText({"getProperty(", kvx::InsertedText(*target), ", ", name, ")"});
    target->flags = OF_SIDE_EFFECT;
}

void CSWFActionDecompiler::ActionSetProperty()
{
    std::unique_ptr<CSWFOperand> value = PopOperand();
    std::unique_ptr<CSWFOperand> number = PopOperand();
    std::unique_ptr<CSWFOperand> target = PopOperand();
    const std::string name = PropertyName(number->GetIntValue());
    CSWFStatement* statement = AddActionStatement(
        SK_PLAIN, kActionSetProperty, kvx::JoinText({"setProperty(", target->text, ", ", name, ", ", value->text, ");"}));
    statement->children.push_back(std::move(target));
    statement->children.push_back(std::move(number));
    statement->children.push_back(std::move(value));
}

void CSWFActionDecompiler::ActionCloneSprite()
{
    CSWFStatement* statement = AddActionStatement(SK_PLAIN, kActionCloneSprite, "");
    std::unique_ptr<CSWFOperand> depth = PopOperand();
    std::unique_ptr<CSWFOperand> name = PopOperand();
    std::unique_ptr<CSWFOperand> source = PopOperand();
    // The compiler added the bias to the script's depth: show the depth the script gave.
    if (depth->operatorCode == OP_ADD && depth->child1 && depth->child2 && depth->child2->GetInt() == kCloneDepthBias) {
        depth->text = depth->child1->text;
    } else if (depth->valueType == VT_INTEGER && depth->IsPlainValue()) {
        depth->SetInt(static_cast<int32_t>(static_cast<uint32_t>(depth->GetInt()) - kCloneDepthBias));
        depth->text = kvx::FormatInt(depth->GetInt());
    }
    statement->text = kvx::JoinText({"duplicateMovieClip(", kvx::InsertedText(*source), ", ", kvx::InsertedText(*name),
                                     ", ", kvx::InsertedText(*depth), ");"});
    statement->children.push_back(std::move(depth));
    statement->children.push_back(std::move(name));
    statement->children.push_back(std::move(source));
}

void CSWFActionDecompiler::ActionStartDrag()
{
    std::unique_ptr<CSWFOperand> target = PopOperand();
    const bool locked = PopOperand()->GetIntValue() != 0;
    auto lock = std::make_unique<CSWFOperand>();
    lock->valueType = VT_BOOLEAN;
    lock->SetBool(locked);
    lock->text = locked ? "true" : "false";
    const bool constrained = PopOperand()->GetIntValue() != 0;
    if (!constrained) {
        PushOperand(std::move(target));
        PushOperand(std::move(lock));
        AddCallStatement(kActionStartDrag, "startDrag", 2);
        return;
    }
    // Stored bottom, right, top, left from the top down; the source reads left, top, right, bottom.
    std::unique_ptr<CSWFOperand> bottom = PopOperand();
    std::unique_ptr<CSWFOperand> right = PopOperand();
    std::unique_ptr<CSWFOperand> top = PopOperand();
    std::unique_ptr<CSWFOperand> left = PopOperand();
    PushOperand(std::move(target));
    PushOperand(std::move(lock));
    PushOperand(std::move(left));
    PushOperand(std::move(top));
    PushOperand(std::move(right));
    PushOperand(std::move(bottom));
    AddCallStatement(kActionStartDrag, "startDrag", 6);
}

void CSWFActionDecompiler::ActionCall()
{
    const std::unique_ptr<CSWFOperand> frame = PopOperand();
    AddActionStatement(SK_PLAIN, kActionCall, kvx::JoinText({"call(", kvx::InsertedText(*frame), ");"}));
}

void CSWFActionDecompiler::ActionSetTarget()
{
    std::string name = ReadString();
    CSWFStatement* statement = nullptr;
    if (name.empty()) {
        statement = AddActionStatement(SK_END_TELL_TARGET, kActionSetTarget, kvx::Comment("// End of TellTarget"));
        --TellTargetDepth;
    } else {
        statement = AddActionStatement(SK_TELL_TARGET, kActionSetTarget,
                                       kvx::JoinText({"tellTarget(", QuotedAsGiven(name), ")"}));
        ++TellTargetDepth;
    }
    statement->children.push_back(MovieText(std::move(name)));
}

void CSWFActionDecompiler::ActionSetTarget2()
{
    std::unique_ptr<CSWFOperand> target = PopOperand();
    CSWFStatement* statement = nullptr;
    if (target->text.empty()) {
        statement = AddActionStatement(SK_END_TELL_TARGET, kActionSetTarget2, "// End of TellTarget");
        --TellTargetDepth;
    } else if (target->text == "_target") {
        return; // tellTarget of the clip itself changes nothing
    } else {
        statement = AddActionStatement(SK_TELL_TARGET, kActionSetTarget2,
                                       kvx::JoinText({"tellTarget(", kvx::InsertedText(*target), ")"}));
        ++TellTargetDepth;
    }
    statement->children.push_back(std::move(target));
}

void CSWFActionDecompiler::ActionWaitForFrame()
{
    const int frame = ReadU16() + 1;
    const uint8_t skip = ReadU8();
    AddActionStatement(SK_IF_FRAME_LOADED, kActionWaitForFrame, "ifFrameLoaded(" + kvx::FormatInt(frame) + ")");
    PendingIfFrameLoadedCount = skip;
}

void CSWFActionDecompiler::ActionWaitForFrame2()
{
    const uint8_t skip = ReadU8();
    const std::unique_ptr<CSWFOperand> frame = PopOperand();
    AddActionStatement(SK_IF_FRAME_LOADED, kActionWaitForFrame2, kvx::JoinText({"ifFrameLoaded(", frame->text, ")"}));
    PendingIfFrameLoadedCount = skip;
}

} // namespace kvx
