/*
 * Turns one list of rows into three lookup arrays for the action decoder: what to run for an
 * action code, what to call it, and how to print its operands. Each array has a slot for every
 * value of a byte, so a uint8_t code indexes it without a range check. An array is filled from the
 * rows on the first call of its function and is shared by const reference from then on. A code
 * without a row keeps that array's default, so a new action needs only a new row here to reach all
 * three.
 */
#include "as2/action_table.h"

#include "as2/action_handlers.h"

namespace kvx {

namespace {

using namespace as2;

// Leaves the operand stack and the statements untouched. Reading nothing is enough even for an
// action with a payload, because the loop itself moves pc past it.
void ActionEmpty(ActionContext&) {}

// The last column prints the operands of the p-code line; SetTarget and
// GoToLabel both show one quoted name.
constexpr As2ActionInfo kNamedActions[] = {
    {0x00, "_end", &ActionEnd},
    {0x01, "_nop", &ActionNop},
    {0x04, "_nextFrame", &ActionCallStatement},
    {0x05, "_prevFrame", &ActionCallStatement},
    {0x06, "_play", &ActionCallStatement},
    {0x07, "_stop", &ActionCallStatement},
    {0x08, "_toggleQuality", &ActionCallStatement},
    {0x09, "_stopSounds", &ActionCallStatement},
    {0x0A, "_add", &ActionOperator},
    {0x0B, "_subtract", &ActionOperator},
    {0x0C, "_multiply", &ActionOperator},
    {0x0D, "_divide", &ActionOperator},
    {0x0E, "_equals", &ActionOperator},
    {0x0F, "_less", &ActionOperator},
    {0x10, "_and", &ActionOperator},
    {0x11, "_or", &ActionOperator},
    {0x12, "_not", &ActionOperator},
    {0x13, "_stringEquals", &ActionOperator},
    {0x14, "_stringLength", &ActionFunctionStyle},
    {0x15, "_stringExtract", &ActionFunctionStyle},
    {0x17, "_pop", &ActionPop},
    {0x18, "_toInteger", &ActionFunctionStyle},
    {0x1C, "_getVariable", &ActionGetVariable},
    {0x1D, "_setVariable", &ActionSetVariable},
    {0x20, "_setTarget2", &ActionSetTarget2},
    {0x21, "_stringAdd", &ActionOperator},
    {0x22, "_getProperty", &ActionGetProperty},
    {0x23, "_setProperty", &ActionSetProperty},
    {0x24, "_cloneSprite", &ActionCloneSprite},
    {0x25, "_removeSprite", &ActionCallStatement},
    {0x26, "_trace", &ActionCallStatement},
    {0x27, "_startDrag", &ActionStartDrag},
    {0x28, "_endDrag", &ActionCallStatement},
    {0x29, "_stringLess", &ActionOperator},
    {0x2A, "_throw", &ActionThrow},
    {0x2B, "_cast", &ActionCastOp},
    {0x2C, "_implements", &ActionImplements},
    {0x2D, "_flcmd", &ActionFunctionStyle},
    {0x30, "_randomNumber", &ActionFunctionStyle},
    {0x31, "_mbStringLength", &ActionFunctionStyle},
    {0x32, "_charToAscii", &ActionFunctionStyle},
    {0x33, "_asciiToChar", &ActionFunctionStyle},
    {0x34, "_getTime", &ActionFunctionStyle},
    {0x35, "_mbStringExtract", &ActionFunctionStyle},
    {0x36, "_mbCharToAscii", &ActionFunctionStyle},
    {0x37, "_mbAsciiToChar", &ActionFunctionStyle},
    {0x3A, "_delete", &ActionDelete},
    {0x3B, "_delete2", &ActionDelete2},
    {0x3C, "_var", &ActionDefineLocal},
    {0x3D, "_callFunction", &ActionCallFunction},
    {0x3E, "_return", &ActionReturn},
    {0x3F, "_modulo", &ActionOperator},
    {0x40, "_new", &ActionNewObject},
    {0x41, "_var2", &ActionDefineLocal2},
    {0x42, "_initArray", &ActionInitArray},
    {0x43, "_initObject", &ActionInitObject},
    {0x44, "_typeof", &ActionFunctionStyle},
    {0x45, "_targetPath", &ActionFunctionStyle},
    {0x46, "_enumerate", &ActionEnumerate},
    {0x47, "_add2", &ActionOperator},
    {0x48, "_less2", &ActionOperator},
    {0x49, "_equals2", &ActionOperator},
    {0x4A, "_toNumber", &ActionFunctionStyle},
    {0x4B, "_toString", &ActionFunctionStyle},
    {0x4C, "_dup", &ActionPushDuplicate},
    {0x4D, "_swap", &ActionStackSwap},
    {0x4E, "_getMember", &ActionGetMember},
    {0x4F, "_setMember", &ActionSetMember},
    {0x50, "_increment", &ActionOperator},
    {0x51, "_decrement", &ActionOperator},
    {0x52, "_callMethod", &ActionCallMethod},
    {0x53, "_newMethod", &ActionNewMethod},
    {0x54, "_instanceof", &ActionOperator},
    {0x55, "_enumerate2", &ActionEnumerate2},
    {0x60, "_bitwiseAnd", &ActionOperator},
    {0x61, "_bitwiseOr", &ActionOperator},
    {0x62, "_bitwiseXor", &ActionOperator},
    {0x63, "_shiftLeft", &ActionOperator},
    {0x64, "_shiftRight", &ActionOperator},
    {0x65, "_shiftRight2", &ActionOperator},
    {0x66, "_strictEquals", &ActionOperator},
    {0x67, "_greater", &ActionOperator},
    {0x68, "_stringGreater", &ActionOperator},
    {0x69, "_extends", &ActionExtends},
    {0x81, "_gotoFrame", &ActionGotoFrame, &ListGotoFrame},
    {0x83, "_getURL", &ActionGetUrl, &ListGetUrl},
    {0x87, "_storeRegister", &ActionStoreRegister, &ListStoreRegister},
    {0x88, "_constantPool", &ActionConstantPool, &ListConstantPool},
    {0x8A, "_waitForFrame", &ActionWaitForFrame, &ListWaitForFrame},
    {0x8B, "_setTarget", &ActionSetTarget, &ListQuotedName},
    {0x8C, "_gotoLabel", &ActionGotoLabel, &ListQuotedName},
    {0x8D, "_waitForFrame2", &ActionWaitForFrame2, &ListWaitForFrame2},
    {0x8E, "_defineFunction2", &ActionDefineFunction2, &ListDefineFunction2},
    {0x8F, "_try", &ActionTry, &ListTry},
    {0x94, "_with", &ActionWith, &ListWith},
    {0x96, "_push", &ActionPush, &ListPush},
    {0x99, "_jump", &ActionJump, &ListJump},
    {0x9A, "_getURL2", &ActionGetUrl2, &ListGetUrl2},
    {0x9B, "_defineFunction", &ActionDefineFunction, &ListDefineFunction},
    {0x9D, "_if true", &ActionIf, &ListIf},
    {0x9E, "_call", &ActionCall},
    {0x9F, "_gotoFrame2", &ActionGotoFrame2, &ListGotoFrame2},
};

} // namespace

// The span views a constant array with static storage, so it stays valid for the whole run and
// callers may keep it.
std::span<const As2ActionInfo> As2NamedActions() { return kNamedActions; }

// Every slot holds a callable pointer, so a caller can invoke the entry of any code without a null
// test. Different codes may hold the same pointer: 0x0A and 0x47 both lead to ActionOperator, so
// the pointer alone doesn't identify the action.
const std::array<ActionHandler, 256>& As2ActionTable()
{
    // A local static is initialised once, on the first call, even when several threads arrive
    // together.
    static const std::array<ActionHandler, 256> table = [] {
        std::array<ActionHandler, 256> handlers;
        // The array starts with indeterminate pointers, so the fill has to come before the rows
        // are applied.
        handlers.fill(&ActionEmpty);
        // A row with a null handler must not overwrite the default. Code 0x16 has no row and keeps
        // ActionEmpty, while 0x17 gets ActionPop. If two rows had the same code, the later one
        // would win.
        for (const As2ActionInfo& row : As2NamedActions())
            if (row.handler) handlers[row.code] = row.handler;
        return handlers;
    }();
    return table;
}

// Unlike the handler table, this one has null entries, so a caller must test an entry before
// calling it.
const std::array<ListingOperands, 256>& As2ListingTable()
{
    static const std::array<ListingOperands, 256> table = [] {
        // The braces set every pointer to null; without them the codes that have no row would hold
        // indeterminate values.
        std::array<ListingOperands, 256> printers{};
        // Null is copied as it is, since here it carries meaning: 0x96 gets ListPush, while 0x9E
        // names no printer and ends up null, just like a code without a row.
        for (const As2ActionInfo& row : As2NamedActions()) printers[row.code] = row.listOperands;
        return printers;
    }();
    return table;
}

// The views point at string literals, so they outlive any caller and nothing is allocated. A name
// may contain a space, as 0x9D does with "_if true".
const std::array<std::string_view, 256>& As2ActionNames()
{
    static const std::array<std::string_view, 256> names = [] {
        std::array<std::string_view, 256> byCode;
        // A default string_view is empty, so without this fill an unlisted code would show no name
        // at all.
        byCode.fill("_unknown");
        // The conversion from const char* measures the string, so each row needs a non-null name,
        // even one without a handler.
        for (const As2ActionInfo& row : As2NamedActions()) byCode[row.code] = row.name;
        return byCode;
    }();
    return names;
}

} // namespace kvx
