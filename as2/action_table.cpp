#include "as2/action_table.h"

namespace kvx {

using D = CSWFActionDecompiler;

// The last column prints the operands of the p-code line; SetTarget and
// GoToLabel both show one quoted name.
const As2ActionInfo CSWFActionDecompiler::kNamedActions[] = {
    {0x00, "_end", &D::ActionEnd},
    {0x01, "_nop", &D::ActionNop},
    {0x04, "_nextFrame", &D::ActionCallStatement},
    {0x05, "_prevFrame", &D::ActionCallStatement},
    {0x06, "_play", &D::ActionCallStatement},
    {0x07, "_stop", &D::ActionCallStatement},
    {0x08, "_toggleQuality", &D::ActionCallStatement},
    {0x09, "_stopSounds", &D::ActionCallStatement},
    {0x0A, "_add", &D::ActionOperator},
    {0x0B, "_subtract", &D::ActionOperator},
    {0x0C, "_multiply", &D::ActionOperator},
    {0x0D, "_divide", &D::ActionOperator},
    {0x0E, "_equals", &D::ActionOperator},
    {0x0F, "_less", &D::ActionOperator},
    {0x10, "_and", &D::ActionOperator},
    {0x11, "_or", &D::ActionOperator},
    {0x12, "_not", &D::ActionOperator},
    {0x13, "_stringEquals", &D::ActionOperator},
    {0x14, "_stringLength", &D::ActionFunctionStyle},
    {0x15, "_stringExtract", &D::ActionFunctionStyle},
    {0x17, "_pop", &D::ActionPop},
    {0x18, "_toInteger", &D::ActionFunctionStyle},
    {0x1C, "_getVariable", &D::ActionGetVariable},
    {0x1D, "_setVariable", &D::ActionSetVariable},
    {0x20, "_setTarget2", &D::ActionSetTarget2},
    {0x21, "_stringAdd", &D::ActionOperator},
    {0x22, "_getProperty", &D::ActionGetProperty},
    {0x23, "_setProperty", &D::ActionSetProperty},
    {0x24, "_cloneSprite", &D::ActionCloneSprite},
    {0x25, "_removeSprite", &D::ActionCallStatement},
    {0x26, "_trace", &D::ActionCallStatement},
    {0x27, "_startDrag", &D::ActionStartDrag},
    {0x28, "_endDrag", &D::ActionCallStatement},
    {0x29, "_stringLess", &D::ActionOperator},
    {0x2A, "_throw", &D::ActionThrow},
    {0x2B, "_cast", &D::ActionCastOp},
    {0x2C, "_implements", &D::ActionImplements},
    {0x2D, "_flcmd", &D::ActionFunctionStyle},
    {0x30, "_randomNumber", &D::ActionFunctionStyle},
    {0x31, "_mbStringLength", &D::ActionFunctionStyle},
    {0x32, "_charToAscii", &D::ActionFunctionStyle},
    {0x33, "_asciiToChar", &D::ActionFunctionStyle},
    {0x34, "_getTime", &D::ActionFunctionStyle},
    {0x35, "_mbStringExtract", &D::ActionFunctionStyle},
    {0x36, "_mbCharToAscii", &D::ActionFunctionStyle},
    {0x37, "_mbAsciiToChar", &D::ActionFunctionStyle},
    {0x3A, "_delete", &D::ActionDelete},
    {0x3B, "_delete2", &D::ActionDelete2},
    {0x3C, "_var", &D::ActionDefineLocal},
    {0x3D, "_callFunction", &D::ActionCallFunction},
    {0x3E, "_return", &D::ActionReturn},
    {0x3F, "_modulo", &D::ActionOperator},
    {0x40, "_new", &D::ActionNewObject},
    {0x41, "_var2", &D::ActionDefineLocal2},
    {0x42, "_initArray", &D::ActionInitArray},
    {0x43, "_initObject", &D::ActionInitObject},
    {0x44, "_typeof", &D::ActionFunctionStyle},
    {0x45, "_targetPath", &D::ActionFunctionStyle},
    {0x46, "_enumerate", &D::ActionEnumerate},
    {0x47, "_add2", &D::ActionOperator},
    {0x48, "_less2", &D::ActionOperator},
    {0x49, "_equals2", &D::ActionOperator},
    {0x4A, "_toNumber", &D::ActionFunctionStyle},
    {0x4B, "_toString", &D::ActionFunctionStyle},
    {0x4C, "_dup", &D::ActionPushDuplicate},
    {0x4D, "_swap", &D::ActionStackSwap},
    {0x4E, "_getMember", &D::ActionGetMember},
    {0x4F, "_setMember", &D::ActionSetMember},
    {0x50, "_increment", &D::ActionOperator},
    {0x51, "_decrement", &D::ActionOperator},
    {0x52, "_callMethod", &D::ActionCallMethod},
    {0x53, "_newMethod", &D::ActionNewMethod},
    {0x54, "_instanceof", &D::ActionOperator},
    {0x55, "_enumerate2", &D::ActionEnumerate2},
    {0x60, "_bitwiseAnd", &D::ActionOperator},
    {0x61, "_bitwiseOr", &D::ActionOperator},
    {0x62, "_bitwiseXor", &D::ActionOperator},
    {0x63, "_shiftLeft", &D::ActionOperator},
    {0x64, "_shiftRight", &D::ActionOperator},
    {0x65, "_shiftRight2", &D::ActionOperator},
    {0x66, "_strictEquals", &D::ActionOperator},
    {0x67, "_greater", &D::ActionOperator},
    {0x68, "_stringGreater", &D::ActionOperator},
    {0x69, "_extends", &D::ActionExtends},
    {0x81, "_gotoFrame", &D::ActionGotoFrame, &D::ListGotoFrame},
    {0x83, "_getURL", &D::ActionGetUrl, &D::ListGetUrl},
    {0x87, "_storeRegister", &D::ActionStoreRegister, &D::ListStoreRegister},
    {0x88, "_constantPool", &D::ActionConstantPool, &D::ListConstantPool},
    {0x8A, "_waitForFrame", &D::ActionWaitForFrame, &D::ListWaitForFrame},
    {0x8B, "_setTarget", &D::ActionSetTarget, &D::ListQuotedName},
    {0x8C, "_gotoLabel", &D::ActionGotoLabel, &D::ListQuotedName},
    {0x8D, "_waitForFrame2", &D::ActionWaitForFrame2, &D::ListWaitForFrame2},
    {0x8E, "_defineFunction2", &D::ActionDefineFunction2, &D::ListDefineFunction2},
    {0x8F, "_try", &D::ActionTry, &D::ListTry},
    {0x94, "_with", &D::ActionWith, &D::ListWith},
    {0x96, "_push", &D::ActionPush, &D::ListPush},
    {0x99, "_jump", &D::ActionJump, &D::ListJump},
    {0x9A, "_getURL2", &D::ActionGetUrl2, &D::ListGetUrl2},
    {0x9B, "_defineFunction", &D::ActionDefineFunction, &D::ListDefineFunction},
    {0x9D, "_if true", &D::ActionIf, &D::ListIf},
    {0x9E, "_call", &D::ActionCall},
    {0x9F, "_gotoFrame2", &D::ActionGotoFrame2, &D::ListGotoFrame2},
};

std::span<const As2ActionInfo> CSWFActionDecompiler::NamedActions() { return kNamedActions; }

const std::array<ActionHandler, 256>& As2ActionTable()
{
    static const std::array<ActionHandler, 256> table = [] {
        std::array<ActionHandler, 256> handlers;
        handlers.fill(&D::ActionEmpty);
        for (const As2ActionInfo& row : CSWFActionDecompiler::NamedActions())
            if (row.handler) handlers[row.code] = row.handler;
        return handlers;
    }();
    return table;
}

const std::array<ListingOperands, 256>& As2ListingTable()
{
    static const std::array<ListingOperands, 256> table = [] {
        std::array<ListingOperands, 256> printers{};
        for (const As2ActionInfo& row : CSWFActionDecompiler::NamedActions()) printers[row.code] = row.listOperands;
        return printers;
    }();
    return table;
}

const std::array<std::string_view, 256>& As2ActionNames()
{
    static const std::array<std::string_view, 256> names = [] {
        std::array<std::string_view, 256> byCode;
        byCode.fill("_unknown");
        for (const As2ActionInfo& row : CSWFActionDecompiler::NamedActions()) byCode[row.code] = row.name;
        return byCode;
    }();
    return names;
}

} // namespace kvx
