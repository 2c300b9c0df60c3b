// The class guard of the other common ActionScript 2 compiler, MTASC: it
// reads the class by its own name, if (!a.b.C), and then defines it with
// _global.a.b.C = function ...; the constructor goes into register 0 and
// the prototype into register 1. The guard is recognised when the code
// right after it defines that very class.
#include "as2/action_handlers.h"

#include "as2/action_codes.h"
#include "as2/class_mode_hooks.h"
#include "script/expression_text.h"

#include <string_view>

namespace kvx {

namespace {

constexpr std::string_view kGuardGlobalPrefix = "_global.";
constexpr uint8_t kFirstActionWithPayload = 0x80;
// An If record: code, length and offset.
constexpr uint64_t kIfSize = 5;

} // namespace

namespace as2 {

namespace {

// One action of the code, read without running it.
struct PeekedAction {
    uint8_t code = 0;
    uint64_t payload = 0;
    uint64_t length = 0;
    uint64_t next = 0;
};

PeekedAction PeekAction(const ActionContext& cx, uint64_t at)
{
    PeekedAction action;
    action.code = cx.ByteAt(at);
    action.payload = at + 1;
    if (action.code >= kFirstActionWithPayload) {
        action.length = cx.ByteAt(at + 1) | cx.ByteAt(at + 2) << 8;
        action.payload = at + 3;
    }
    action.next = action.payload + action.length;
    return action;
}

// The name a Push of one string or pool entry pushes; empty for any other Push.
std::string PushedName(const ActionContext& cx, const PeekedAction& push)
{
    if (push.code != kActionPush || push.length < 2 || push.payload + push.length > cx.codeLength) return {};
    const uint64_t value = push.payload + 1;
    switch (cx.ByteAt(push.payload)) {
    case VT_CONSTANT8:
        if (push.length == 2 && cx.ByteAt(value) < cx.constantPool.size()) return cx.constantPool[cx.ByteAt(value)];
        return {};
    case VT_CONSTANT16: {
        const size_t index = cx.ByteAt(value) | cx.ByteAt(value + 1) << 8;
        if (push.length == 3 && index < cx.constantPool.size()) return cx.constantPool[index];
        return {};
    }
    case VT_STRING: {
        // The whole payload is the one string and its NUL.
        const uint64_t end = push.payload + push.length - 1;
        if (cx.ByteAt(end) != 0) return {};
        const auto* begin = reinterpret_cast<const char*>(cx.codeBytes.data() + value);
        const std::string_view bytes(begin, end - value);
        if (bytes.find('\0') != std::string_view::npos) return {};
        return cx.DecodeString(bytes);
    }
    default: return {};
    }
}

} // namespace

} // namespace as2

void as2::RecognizeClassGuardedByName(ActionContext& cx, std::string_view path)
{
    // A guard of _global.C is the authoring tool's, which only its own place makes one.
    if (cx.ClassMode || !cx.FunctionStack.empty() || path.starts_with(kGuardGlobalPrefix) || !IsDottedName(path)) return;
    if (cx.ByteAt(cx.pc) != kActionNot || cx.ByteAt(uint64_t{cx.pc} + 1) != kActionNot || cx.ByteAt(uint64_t{cx.pc} + 2) != kActionIf) return;

    // _global.a.b.C = function: a read of _global or of the first package,
    // member reads down to the class's package, the class's name, the literal.
    std::string defined;
    uint64_t at = uint64_t{cx.pc} + 2 + kIfSize;
    for (size_t names = 0;; ++names) {
        // No more names than the path has, and _global.
        if (names > path.size()) return;
        const PeekedAction push = PeekAction(cx, at);
        const std::string name = PushedName(cx, push);
        if (name.empty()) return;
        if (names != 0 || name != "_global") {
            if (!defined.empty()) defined += '.';
            defined += name;
        }
        const PeekedAction next = PeekAction(cx, push.next);
        if (next.code == kActionDefineFunction || next.code == kActionDefineFunction2) break;
        if (next.code != (names == 0 ? kActionGetVariable : kActionGetMember)) return;
        at = next.next;
    }
    if (defined != path) return;

    cx.ClassMode = 1;
    As2ClassRecord& record = cx.ClassRecord;
    record = As2ClassRecord();
    record.ClassPath = std::string(path);
    // The definition names both registers: the constructor's store and the prototype's read.
    record.ConstructorRegister = As2ClassRecord::kNoRegister;
    record.PrototypeRegister = As2ClassRecord::kNoRegister;
    cx.ClassGuardOffset = cx.pc + 2;
}

} // namespace kvx
