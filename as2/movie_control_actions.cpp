// Handlers of the actions that drive the timeline and the player: frame
// navigation, sounds and quality, clip properties, duplicating, removing and
// dragging clips, frame calls, and the tellTarget and ifFrameLoaded blocks.
#include "as2/action_handlers.h"

#include "as2/action_codes.h"
#include "as2/action_table.h"
#include "as2/expression_builders.h"
#include "script/code_formatter.h"
#include "script/expression_text.h"
#include "script/source_text.h"
#include "util/number_text.h"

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

// A computed index stays as the script computes it.
std::string PropertyText(const CSWFOperand& number)
{
    return number.IsConstantLiteral() ? PropertyName(number.GetIntValue()) : number.text;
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

void as2::ActionCallStatement(ActionContext& cx)
{
    const uint8_t code = cx.codeBytes[cx.ActionStart];
    if (const As2CallStatementAction* row = FindActionRow(kAs2CallStatementActions, code))
        AddCallStatement(cx, code, row->name, row->arguments);
}

void as2::ActionGotoFrame(ActionContext& cx)
{
    const int frame = cx.ReadU16() + 1;
    auto operand = std::make_unique<CSWFOperand>();
    operand->valueType = VT_INTEGER;
    operand->SetInt(frame);
    operand->text = kvx::FormatInt(frame);
    CSWFStatement* statement = cx.AddActionStatement(SK_PLAIN, kActionGotoFrame, "gotoAndStop(" + operand->text + ");");
    statement->children.push_back(std::move(operand));
}

void as2::ActionGotoFrame2(ActionContext& cx)
{
    const uint8_t flags = cx.ReadU8();
    // The frame the script names counts from the scene the bias starts.
    // A label names its frame whatever the scene.
    const CSWFOperand* named = cx.PeekOperand();
    const bool label = named->IsConstantLiteral() && named->valueType == VT_STRING;
    if (flags & kGotoFrameSceneBias && !label) {
        auto bias = std::make_unique<CSWFOperand>();
        bias->valueType = VT_INTEGER;
        bias->SetInt(cx.ReadU16());
        bias->text = kvx::FormatInt(bias->GetInt());
        cx.PushOperand(std::move(bias));
        BuildBinaryOperation(cx, OP_ADD, false);
    }
    std::unique_ptr<CSWFOperand> frame = cx.PopOperand();
    frame->text =
        kvx::JoinText({flags & kGotoFramePlay ? "gotoAndPlay(" : "gotoAndStop(", kvx::InsertedText(*frame), ");"});
    CSWFStatement* statement = cx.AddActionStatement(SK_PLAIN, kActionGotoFrame2, frame->text);
    statement->children.push_back(std::move(frame));
}

void as2::ActionGotoLabel(ActionContext& cx)
{
    std::string label = cx.ReadString();
    CSWFStatement* statement =
        cx.AddActionStatement(SK_PLAIN, kActionGotoLabel, kvx::JoinText({"gotoAndStop(", QuotedAsGiven(label), ");"}));
    statement->children.push_back(MovieText(std::move(label)));
}

void as2::ActionGetProperty(ActionContext& cx)
{
    const std::unique_ptr<CSWFOperand> number = cx.PopOperand();
    CSWFOperand* target = cx.PeekOperand();
    const std::string name = PropertyText(*number);
    // A property of the clip the script runs in.
    if (target->text == "\"\"" && number->IsConstantLiteral())
        target->text = name;
    else
        target->text = kvx::JoinText({"getProperty(", kvx::InsertedText(*target), ", ", name, ")"});
    target->flags = OF_SIDE_EFFECT;
}

void as2::ActionSetProperty(ActionContext& cx)
{
    std::unique_ptr<CSWFOperand> value = cx.PopOperand();
    std::unique_ptr<CSWFOperand> number = cx.PopOperand();
    std::unique_ptr<CSWFOperand> target = cx.PopOperand();
    const std::string name = PropertyText(*number);
    CSWFStatement* statement = cx.AddActionStatement(
        SK_PLAIN, kActionSetProperty, kvx::JoinText({"setProperty(", target->text, ", ", name, ", ", value->text, ");"}));
    statement->children.push_back(std::move(target));
    statement->children.push_back(std::move(number));
    statement->children.push_back(std::move(value));
}

void as2::ActionCloneSprite(ActionContext& cx)
{
    CSWFStatement* statement = cx.AddActionStatement(SK_PLAIN, kActionCloneSprite, "");
    std::unique_ptr<CSWFOperand> depth = cx.PopOperand();
    std::unique_ptr<CSWFOperand> name = cx.PopOperand();
    std::unique_ptr<CSWFOperand> source = cx.PopOperand();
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

void as2::ActionStartDrag(ActionContext& cx)
{
    std::unique_ptr<CSWFOperand> target = cx.PopOperand();
    const bool locked = cx.PopOperand()->GetIntValue() != 0;
    auto lock = std::make_unique<CSWFOperand>();
    lock->valueType = VT_BOOLEAN;
    lock->SetBool(locked);
    lock->text = locked ? "true" : "false";
    const bool constrained = cx.PopOperand()->GetIntValue() != 0;
    if (!constrained) {
        cx.PushOperand(std::move(target));
        cx.PushOperand(std::move(lock));
        AddCallStatement(cx, kActionStartDrag, "startDrag", 2);
        return;
    }
    // Stored bottom, right, top, left from the top down; the source reads left, top, right, bottom.
    std::unique_ptr<CSWFOperand> bottom = cx.PopOperand();
    std::unique_ptr<CSWFOperand> right = cx.PopOperand();
    std::unique_ptr<CSWFOperand> top = cx.PopOperand();
    std::unique_ptr<CSWFOperand> left = cx.PopOperand();
    cx.PushOperand(std::move(target));
    cx.PushOperand(std::move(lock));
    cx.PushOperand(std::move(left));
    cx.PushOperand(std::move(top));
    cx.PushOperand(std::move(right));
    cx.PushOperand(std::move(bottom));
    AddCallStatement(cx, kActionStartDrag, "startDrag", 6);
}

void as2::ActionCall(ActionContext& cx)
{
    const std::unique_ptr<CSWFOperand> frame = cx.PopOperand();
    cx.AddActionStatement(SK_PLAIN, kActionCall, kvx::JoinText({"call(", kvx::InsertedText(*frame), ");"}));
}

void as2::ActionSetTarget(ActionContext& cx)
{
    std::string name = cx.ReadString();
    CSWFStatement* statement = nullptr;
    if (name.empty()) {
        statement = cx.AddActionStatement(SK_END_TELL_TARGET, kActionSetTarget, kvx::Comment("// End of TellTarget"));
        --cx.TellTargetDepth;
    } else {
        statement = cx.AddActionStatement(SK_TELL_TARGET, kActionSetTarget,
                                       kvx::JoinText({"tellTarget(", QuotedAsGiven(name), ")"}));
        ++cx.TellTargetDepth;
    }
    statement->children.push_back(MovieText(std::move(name)));
}

void as2::ActionSetTarget2(ActionContext& cx)
{
    std::unique_ptr<CSWFOperand> target = cx.PopOperand();
    CSWFStatement* statement = nullptr;
    // Undefined reads as the empty path: back to the clip itself.
    if (target->text.empty() || target->text == kvx::Keyword("undefined")) {
        statement = cx.AddActionStatement(SK_END_TELL_TARGET, kActionSetTarget2, "// End of TellTarget");
        --cx.TellTargetDepth;
    } else if (target->text == "_target") {
        return; // tellTarget of the clip itself changes nothing
    } else {
        statement = cx.AddActionStatement(SK_TELL_TARGET, kActionSetTarget2,
                                       kvx::JoinText({"tellTarget(", kvx::InsertedText(*target), ")"}));
        ++cx.TellTargetDepth;
    }
    statement->children.push_back(std::move(target));
}

void as2::ActionWaitForFrame(ActionContext& cx)
{
    const int frame = cx.ReadU16() + 1;
    const uint8_t skip = cx.ReadU8();
    cx.AddActionStatement(SK_IF_FRAME_LOADED, kActionWaitForFrame, "ifFrameLoaded(" + kvx::FormatInt(frame) + ")");
    cx.PendingIfFrameLoadedCount = skip;
}

void as2::ActionWaitForFrame2(ActionContext& cx)
{
    const uint8_t skip = cx.ReadU8();
    const std::unique_ptr<CSWFOperand> frame = cx.PopOperand();
    cx.AddActionStatement(SK_IF_FRAME_LOADED, kActionWaitForFrame2, kvx::JoinText({"ifFrameLoaded(", frame->text, ")"}));
    cx.PendingIfFrameLoadedCount = skip;
}

} // namespace kvx
