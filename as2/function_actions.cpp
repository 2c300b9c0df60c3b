// Handlers of DefineFunction, DefineFunction2 and Return. A definition saves
// the per-function state of the decoder and gives the body fresh registers;
// the decode loop restores it all at the body's end. Named functions become
// declarations; anonymous ones become function literals that the renderer
// prints where they are used.
#include "as2/action_handlers.h"

#include "as2/action_codes.h"
#include "as2/action_segment.h"
#include "as2/expression_builders.h"
#include "as2/handler_steps.h"
#include "script/code_formatter.h"
#include "script/expression_text.h"
#include "script/source_text.h"

#include <algorithm>
#include <bitset>
#include <cstring>
#include <utility>

namespace kvx {

namespace {


// Push register 0, Return: how the authoring tool ends a body.
constexpr uint8_t kReturnRegister0[] = {0x96, 0x02, 0x00, 0x04, 0x00, 0x3E};
// Push undefined, StoreRegister 0, Pop: the result of a body that returns nothing.
constexpr uint8_t kUndefinedIntoRegister0[] = {0x96, 0x01, 0x00, 0x03, 0x87, 0x01, 0x00, 0x00, 0x17};
// A StoreRegister and Pop pair that restores one saved register.
constexpr int64_t kRestoreSize = 5;

struct PreloadedRegister {
    uint16_t flag;
    const char* name;
};

// In register order from register 1, each only when its flag is set.
constexpr PreloadedRegister kPreloadedRegisters[] = {
    {0x0001, "this"},   {0x0004, "arguments"}, {0x0010, "super"},
    {0x0040, "_root"},  {0x0080, "_parent"},   {0x0100, "_global"},
};
constexpr uint16_t kPreloadThis = 0x0001;

} // namespace

namespace as2 {

namespace {

void PreloadRegisters(ActionContext& cx, uint16_t flags);
void PrepareFunctionBody(ActionContext& cx, uint32_t bodyStart, uint16_t codeSize);

// Both function definitions; DefineFunction2 names its registers.
void DefineFunction(ActionContext& cx, bool withRegisters)
{
    const uint64_t payloadEnd = uint64_t{cx.pc} + cx.ActionLength;
    // The body's registers start empty; the loop puts these back at its end.
    SavedRegisters savedRegisters;
    for (size_t number = 0; number < cx.registers.size(); ++number)
        if (!cx.registers[number].IsUnset())
            savedRegisters.emplace_back(static_cast<uint8_t>(number), std::exchange(cx.registers[number], CSWFOperand()));

    const CCodeFormatter* formatter = CCodeFormatter::GetInstance();
    const std::string name = formatter->EscapeHtml(cx.ReadString());
    const uint16_t parameterCount = cx.ReadU16();
    uint16_t preloadFlags = 0;
    if (withRegisters) {
        cx.ReadU8(); // the register count says nothing the names don't
        preloadFlags = cx.ReadU16();
    }
    std::string head = kvx::Keyword("function") + " " + name + "(";
    size_t namesAdded = 0;
    // Parameters are fields of this record: they end with its payload.
    for (uint32_t i = 0; i < parameterCount && cx.pc < payloadEnd; ++i) {
        const uint8_t number = withRegisters ? cx.ReadU8() : 0;
        std::string parameter = formatter->EscapeHtml(cx.ReadString());
        if (withRegisters) {
            cx.registers[number].text = parameter;
            cx.registers[number].flags |= OF_NAMED_REGISTER;
        }
        if (i != 0) kvx::AppendCapped(head, ", ");
        kvx::AppendCapped(head, parameter);
        cx.FunctionNameSet.push_back(std::move(parameter));
        ++namesAdded;
    }
    kvx::AppendCapped(head, ")");
    kvx::CapExpressionText(head);
    const uint16_t codeSize = cx.ReadU16();
    const uint32_t bodyStart = cx.pc;
    const uint32_t bodyEnd = OffsetAfter(bodyStart, codeSize);

    CSWFStatement* opening = nullptr;
    if (name.empty()) {
        const auto number = static_cast<uint32_t>(cx.functionLiterals.openings.size());
        std::string placeholder = CSWFActionSegment::MakeFunctionMarker(head, number);
        auto literal = std::make_unique<CSWFOperand>();
        literal->flags = OF_FUNCTION_LITERAL;
        literal->text = placeholder;
        opening =
            cx.AddStatement(SK_FUNCTION_LITERAL, kActionDefineFunction, cx.ActionStart, std::move(placeholder), bodyStart);
        literal->functionStatement = opening;
        cx.RegisterFunctionLiteral(opening, bodyEnd);
        cx.PushOperand(std::move(literal));
    } else {
        opening = cx.AddStatement(SK_FUNCTION, kActionDefineFunction, cx.ActionStart, std::move(head), bodyStart);
    }

    FunctionEntry entry;
    entry.endOffset = bodyEnd;
    entry.prototypeRegister = std::exchange(cx.ClassRecord.PrototypeRegister, As2ClassRecord::kNoRegister);
    entry.constructorRegister = std::exchange(cx.ClassRecord.ConstructorRegister, As2ClassRecord::kNoRegister);
    entry.namesAdded = namesAdded;
    entry.tellTargetDepth = cx.TellTargetDepth;
    entry.stackFloor = cx.operandStack.size();
    entry.savedRegisters = std::move(savedRegisters);
    entry.opening = opening;
    cx.FunctionStack.push_back(std::move(entry));
    if (cx.ClassMode) ++cx.ClassFunctionDepth;

    if (withRegisters)
        PreloadRegisters(cx, preloadFlags);
    else
        PrepareFunctionBody(cx, bodyStart, codeSize);
}

void PreloadRegisters(ActionContext& cx, uint16_t flags)
{
    // The parameters are stored after the preloads: one given a preloaded
    // register holds it, and only its name reads there.
    std::bitset<256> parameters;
    for (size_t number = 1; number < cx.registers.size(); ++number)
        parameters[number] = (cx.registers[number].flags & OF_NAMED_REGISTER) != 0;
    uint8_t number = 1;
    for (const PreloadedRegister& preload : kPreloadedRegisters) {
        if (!(flags & preload.flag)) continue;
        CSWFOperand& reg = cx.registers[number];
        if (!parameters[number++]) {
            reg.text = preload.name;
            reg.valueType = VT_REGISTER;
            reg.flags |= OF_NAMED_REGISTER;
        }
    }
    // A method's this is the instance; a function made inside a method has a this of its own.
    if ((flags & kPreloadThis) && !parameters[1] && cx.InClassOwnCode()) cx.ClassRecord.PrototypeRegister = 1;
}

// The authoring tool saves the registers a body uses with a Push of them
// at its start and restores them with StoreRegister and Pop pairs at its
// end. All of it becomes Nop bytes, which the source does not show. Every
// write stays inside the body.
void PrepareFunctionBody(ActionContext& cx, uint32_t bodyStart, uint16_t codeSize)
{
    if (codeSize <= 4 || uint64_t{bodyStart} + codeSize >= cx.codeLength) return;
    uint8_t* body = cx.codeBytes.data() + bodyStart;

    int64_t saved = 0;
    if (body[0] == kActionPush && body[3] == VT_REGISTER) {
        const uint32_t length = body[1] | body[2] << 8;
        // A Push running past the body saves nothing of it.
        if (3 + length <= codeSize) {
            while (saved < length / 2 && body[3 + 2 * saved] == VT_REGISTER) ++saved;
            const uint32_t kept = length - 2 * static_cast<uint32_t>(saved);
            body[1] = static_cast<uint8_t>(kept);
            body[2] = static_cast<uint8_t>(kept >> 8);
            std::memmove(body + 3, body + 3 + 2 * saved, kept);
            std::fill(body + 3 + kept, body + 3 + length, kActionNop);
        }
    }

    const bool endsWithReturn = codeSize >= sizeof kReturnRegister0 &&
                                std::equal(std::begin(kReturnRegister0), std::end(kReturnRegister0),
                                           body + codeSize - sizeof kReturnRegister0);
    int64_t rest = endsWithReturn ? codeSize - int64_t{sizeof kReturnRegister0} : codeSize;
    for (int64_t i = 0; i < saved; ++i) {
        if (rest >= kRestoreSize) std::fill(body + rest - kRestoreSize, body + rest, kActionNop);
        rest -= kRestoreSize;
    }
    // Keeps the StoreRegister 0: the epilogue that the Jump handler reads as a return.
    constexpr int64_t kResultSize = sizeof kUndefinedIntoRegister0;
    if (endsWithReturn && rest >= kResultSize &&
        std::equal(std::begin(kUndefinedIntoRegister0), std::end(kUndefinedIntoRegister0), body + rest - kResultSize)) {
        std::fill(body + rest - kResultSize, body + rest - kResultSize + 4, kActionNop);
        body[rest - 1] = kActionNop;
    }
}

} // namespace

} // namespace as2

void as2::ActionDefineFunction(ActionContext& cx) { DefineFunction(cx, false); }

void as2::ActionDefineFunction2(ActionContext& cx) { DefineFunction(cx, true); }

void as2::ActionReturn(ActionContext& cx) { AddCallStatement(cx, kActionReturn, "return", 1); }

} // namespace kvx
