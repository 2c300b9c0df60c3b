// Handlers of the actions that read, write and delete object members and
// build array and object literals: GetMember, SetMember, Delete, Delete2,
// InitArray and InitObject.
#include "as2/action_handlers.h"

#include "as2/class_mode_hooks.h"
#include "as2/expression_builders.h"
#include "as2/handler_steps.h"
#include "script/expression_text.h"
#include "script/source_text.h"
#include "util/limits.h"

namespace kvx {

void as2::ActionGetMember(ActionContext& cx)
{
    const std::unique_ptr<CSWFOperand> name = cx.PopOperand();
    CSWFOperand* object = cx.PeekOperand();
    HoistAssignedObject(cx, *object, 1);
    // The compiler's guard of a class reads _global.C as the fifth action, after the constant pool.
    constexpr int kGuardMemberAction = 4;
    if (cx.ActionCounter == kGuardMemberAction || cx.ClassMode) RecognizeClass(cx, *object, *name);
    const bool path = !cx.ClassMode && object->IsName() && !object->HasSideEffect() && name->IsIdentifier();
    ReadMember(cx, *object, *name);
    if (path) RecognizeClassGuardedByName(cx, object->text);
}

void as2::ReadMember(ActionContext& cx, CSWFOperand& object, const CSWFOperand& name)
{
    if (cx.ClassMode && ClassGetMember(cx, object, name)) return;
    // A path through a call or an operator is evaluated where it is read.
    const bool evaluated = object.HasSideEffect() || object.IsExpression() || name.HasSideEffect() ||
                           name.IsExpression();
    object.text = kvx::MemberPathText(object, false, name);
    object.flags = OF_NAME | OF_MEMBER_PATH | (evaluated ? OF_SIDE_EFFECT : 0);
    object.valueType = VT_OBJECT;
    // A member access binds tighter than any operator the object had.
    object.operatorCode = OP_NONE;
}

void as2::ActionSetMember(ActionContext& cx)
{
    std::unique_ptr<CSWFOperand> value = cx.PopOperand();
    std::unique_ptr<CSWFOperand> name = cx.PopOperand();
    std::unique_ptr<CSWFOperand> object = cx.PopOperand();
    HoistAssignedObject(cx, *object, 0);
    if (cx.ClassMode && ClassSetMember(cx, object, name, value)) return;
    AssignMember(cx, std::move(object), std::move(name), std::move(value), false);
}

void as2::AssignMember(ActionContext& cx, std::unique_ptr<CSWFOperand> object, std::unique_ptr<CSWFOperand> name,
                                        std::unique_ptr<CSWFOperand> value, bool bracket)
{
    auto path = std::make_unique<CSWFOperand>();
    path->text = kvx::MemberPathText(*object, true, *name, bracket);
    path->valueType = VT_OBJECT;
    path->flags = OF_NAME | OF_MEMBER_PATH;
    path->child1 = std::move(object);
    path->child2 = std::move(name);
    // The assignment forms are SetVariable's.
    cx.PushOperand(std::move(path));
    cx.PushOperand(std::move(value));
    ActionSetVariable(cx);
}

void as2::ActionDelete(ActionContext& cx)
{
    const std::unique_ptr<CSWFOperand> name = cx.PopOperand();
    const std::unique_ptr<CSWFOperand> object = cx.PopOperand();
    if (cx.ClassMode) NoteClassMember(cx, object->text, *name);
    auto deletion = std::make_unique<CSWFOperand>();
    deletion->text = kvx::JoinText({kvx::Keyword("delete"), " ", kvx::MemberPathText(*object, false, *name)});
    deletion->flags = OF_SIDE_EFFECT;
    cx.PushOperand(std::move(deletion));
}

void as2::ActionDelete2(ActionContext& cx)
{
    const std::unique_ptr<CSWFOperand> name = cx.PopOperand();
    auto deletion = std::make_unique<CSWFOperand>();
    // A name the script computes is deleted through eval.
    deletion->text = kvx::JoinText({kvx::Keyword("delete"), " ", name->GetEvalText()});
    deletion->flags = OF_SIDE_EFFECT;
    cx.PushOperand(std::move(deletion));
}

void as2::ActionInitArray(ActionContext& cx)
{
    const uint32_t count = CapElementCount(cx.PopOperand()->GetIntValue());
    auto array = std::make_unique<CSWFOperand>();
    std::string text = "[";
    AppendArgumentList(cx, text, count, true);
    kvx::AppendCapped(text, "]");
    kvx::CapExpressionText(text);
    array->text = std::move(text);
    // A new object each time it is evaluated.
    array->valueType = VT_OBJECT;
    cx.PushOperand(std::move(array));
}

void as2::ActionInitObject(ActionContext& cx)
{
    const uint32_t count = CapElementCount(cx.PopOperand()->GetIntValue());
    // Value and name of each pair, the pair the source wrote last on top.
    const Arguments popped = cx.PopArguments(2 * count);
    auto textOf = [&popped](size_t index, bool name) -> std::string {
        if (index >= popped.size()) return "null";
        return name ? popped[index]->GetUnquotedText() : kvx::InsertedText(*popped[index]);
    };
    std::string text = "{";
    // The pairs the source wrote last were missing from the stack.
    const auto present = static_cast<uint32_t>((popped.size() + 1) / 2);
    kvx::AppendRepeatedItems(text, "null: null", count - present, true);
    const uint64_t limit = kvx::ExpressionTextCap();
    for (uint32_t pair = present; pair-- > 0 && text.size() <= limit;) {
        if (pair + 1 != count) kvx::AppendCapped(text, ", ");
        kvx::AppendCapped(text, textOf(2 * size_t{pair} + 1, true));
        kvx::AppendCapped(text, ": ");
        kvx::AppendCapped(text, textOf(2 * size_t{pair}, false));
    }
    kvx::AppendCapped(text, "}");
    kvx::CapExpressionText(text);
    auto object = std::make_unique<CSWFOperand>();
    object->text = std::move(text);
    object->valueType = VT_OBJECT;
    cx.PushOperand(std::move(object));
}

} // namespace kvx
