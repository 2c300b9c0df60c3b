// Slots read and written by their names: the global object's slots are the
// traits of the script that declares the class, and the activation's slots
// keep their names in code reached only by branches after a catch handler,
// which ends with other scopes than the code after it.
#include "as3_decompile_helpers.h"
#include "class_writer_helpers.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace kvx {

namespace {

namespace op = test::op;
using test::AbcAsm;
using test::AbcCode;
using test::AbcTrait;
using test::DecompiledMethod;
using test::Rendered;
using SlotLines = std::vector<std::string>;

TEST(As3SlotNames, GlobalObjectSlotsAreTheScriptsTraits)
{
    AbcAsm abc;
    const uint32_t registry = abc.QName("", "Registry"), counter = abc.QName("", "counter");
    test::AbcClass c;
    c.name = registry;
    c.instanceInit = abc.AddMethodWithBody({op::kReturnVoid});
    c.classInit = abc.AddMethodWithBody({op::kReturnVoid});
    abc.AddClass(c);
    AbcTrait classTrait = AbcTrait::Class(registry, 0), variable = AbcTrait::Slot(counter, abc.QName("", "int"));
    classTrait.slotId = 1;
    variable.slotId = 2;
    abc.AddScript(abc.AddMethodWithBody({op::kReturnVoid}), {classTrait, variable});

    AbcCode code;
    code.Op(op::kGetLocal0).Op(op::kPushScope);
    code.Op(op::kGetGlobalScope).Op(op::kGetSlot).U30(1).Op(op::kGetGlobalScope).Op(op::kGetSlot).U30(2);
    code.Op(op::kCallPropVoid).U30(abc.QName("", "make")).U30(1);
    code.Op(op::kGetGlobalScope).Op(op::kPushByte).U8(3).Op(op::kSetSlot).U30(2);
    code.Op(op::kGetGlobalScope).Op(op::kGetSlot).U30(9).Op(op::kReturnValue);
    DecompiledMethod method(abc, code.Finish(), test::ThreeParams(), 8, {}, {}, 0);
    // A slot the script does not declare keeps its number.
    EXPECT_EQ(Rendered(method), (SlotLines{"Registry.make(counter);", "counter = 3;", "return _slot9;"}));
}

// A method keeping its int "total" in the activation's slot 1, up to the
// activation's pushscope.
std::vector<AbcTrait> OpenActivationWithTotal(AbcAsm& abc, AbcCode& code)
{
    std::vector<AbcTrait> traits = {AbcTrait::Slot(abc.QName("", "total"), abc.QName("", "int"))};
    traits[0].slotId = 1;
    code.Op(op::kGetLocal0).Op(op::kPushScope).Op(op::kNewActivation).Op(op::kDup).Op(op::kSetLocal).U30(4);
    code.Op(op::kPushScope);
    return traits;
}

// try { total = param1.count(); } jumping to after, then the compiler's
// handler up to its catch object's scope: its own scopes, the catch object
// kept in register 5. The block's exception entry.
test::AbcException TryCountWithHandler(AbcAsm& abc, AbcCode& code, uint32_t handler, test::AbcCode::Label after)
{
    const uint32_t from = code.Position();
    code.Op(op::kGetScopeObject).U8(1).Op(op::kGetLocal1).Op(op::kCallProperty).U30(abc.QName("", "count")).U30(0);
    code.Op(op::kSetSlot).U30(1);
    const uint32_t to = code.Position();
    code.Branch(op::kJump, after);
    const uint32_t target = code.Position();
    code.Op(op::kGetLocal0).Op(op::kPushScope).Op(op::kGetLocal).U30(4).Op(op::kPushScope);
    code.Op(op::kNewCatch).U30(handler).Op(op::kDup).Op(op::kSetLocal).U30(5).Op(op::kDup).Op(op::kPushScope);
    code.Op(op::kSwap).Op(op::kSetSlot).U30(1).Op(op::kPopScope);
    return {from, to, target, abc.QName("", "Error"), abc.QName("", "e")};
}

const SlotLines kTryCountCatch = {"try", "{", "total = param1.count();", "}// end try", "catch (e:Error)", "{",
                                  "}// end catch"};

TEST(As3SlotNames, ActivationSlotsAfterACatchHandler)
{
    AbcAsm abc;
    AbcCode code;
    const std::vector<AbcTrait> traits = OpenActivationWithTotal(abc, code);
    const auto after = code.NewLabel();
    const test::AbcException handler = TryCountWithHandler(abc, code, 0, after);
    // The handler's scopes are popped again before the jump back and once
    // more in code nothing reaches.
    code.Op(op::kKill).U30(5).Branch(op::kJump, after);
    code.Op(op::kPopScope).Op(op::kKill).U30(5);
    code.Bind(after).Op(op::kGetScopeObject).U8(1).Op(op::kGetSlot).U30(1).Op(op::kReturnValue);
    DecompiledMethod method(abc, code.Finish(), test::ThreeParams(), 8, {handler}, traits);
    SlotLines expected = {"var total:int;"};
    expected.insert(expected.end(), kTryCountCatch.begin(), kTryCountCatch.end());
    expected.push_back("return total;");
    EXPECT_EQ(Rendered(method), expected);
}

TEST(As3SlotNames, SecondCatchReusingTheHandlersRegister)
{
    // Two handlers keep their catch objects in one register, the second
    // without a kill before: its store is still the catch object's.
    AbcAsm abc;
    AbcCode code;
    const std::vector<AbcTrait> traits = OpenActivationWithTotal(abc, code);
    std::vector<test::AbcException> handlers;
    SlotLines expected = {"var total:int;"};
    for (uint32_t handler = 0; handler < 2; ++handler) {
        const auto after = code.NewLabel();
        handlers.push_back(TryCountWithHandler(abc, code, handler, after));
        code.Branch(op::kJump, after).Bind(after);
        expected.insert(expected.end(), kTryCountCatch.begin(), kTryCountCatch.end());
    }
    code.Op(op::kGetScopeObject).U8(1).Op(op::kGetSlot).U30(1).Op(op::kReturnValue);
    DecompiledMethod method(abc, code.Finish(), test::ThreeParams(), 8, handlers, traits);
    expected.push_back("return total;");
    EXPECT_EQ(Rendered(method), expected);
}

// A closure variable stepped while its old (i++) or new (++i) value is used.
TEST(As3SlotNames, ActivationSlotSteppedInsideAnExpression)
{
    for (const bool postfix : {true, false}) {
        AbcAsm abc;
        std::vector<AbcTrait> traits = {AbcTrait::Slot(abc.QName("", "i"), abc.QName("", "int"))};
        traits[0].slotId = 1;
        AbcCode code;
        code.Op(op::kGetLocal0).Op(op::kPushScope).Op(op::kNewActivation).Op(op::kDup).Op(op::kSetLocal).U30(4);
        code.Op(op::kPushScope).Op(op::kGetLocal1).Op(op::kGetScopeObject).U8(1).Op(op::kGetSlot).U30(1);
        if (postfix)
            code.Op(op::kDup).Op(op::kIncrementI);
        else
            code.Op(op::kIncrementI).Op(op::kDup);
        code.Op(op::kGetScopeObject).U8(1).Op(op::kSwap).Op(op::kSetSlot).U30(1);
        code.Op(op::kCallProperty).U30(abc.QName("", "take")).U30(1).Op(op::kReturnValue);
        DecompiledMethod method(abc, code.Finish(), test::ThreeParams(), 8, {}, traits);
        EXPECT_EQ(Rendered(method),
                  (SlotLines{"var i:int;", postfix ? "return param1.take(i++);" : "return param1.take(++i);"}))
            << postfix;
    }
}

// What register 0 holds from the start has slots of its own: an instance
// method's this holds the instance's, a static method's class the class's,
// the script initialiser's global object the script's.
TEST(As3SlotNames, SlotsOfRegisterZeroAreItsTraits)
{
    AbcAsm abc;
    const uint32_t pub = abc.PackageNamespace("");
    const uint32_t count = abc.QName(pub, "count"), total = abc.QName(pub, "total");
    ASSERT_LT(std::max(count, total), 128u);  // one byte as a u30
    AbcTrait instanceSlot = AbcTrait::Slot(count, abc.QName("", "int")), staticSlot = instanceSlot;
    instanceSlot.slotId = 1;
    staticSlot.name = total;
    staticSlot.slotId = 1;
    // getlocal0, pushscope, this's slot 1 = 3, return slot 1 of getscopeobject 0 (this again)
    const std::vector<uint8_t> code = {0xD0, 0x30, 0xD0, 0x24, 3, 0x6D, 1, 0x65, 0, 0x6C, 1, 0x48};
    const uint32_t bump = test::MethodWithBody(abc, {}, code), reset = test::MethodWithBody(abc, {}, code);
    // The global object is no register 0, though its scope is read as the first one's copy:
    // getlocal0, pushscope, slot 1 of getglobalscope (the class), its total = param1
    const uint32_t install = test::MethodWithBody(abc, {.paramTypes = {0}},
                                                  {0xD0, 0x30, 0x64, 0x6C, 1, 0xD1, 0x61, uint8_t(total), 0x47});
    const uint32_t counter = abc.QName("ui", "Counter");
    abc.AddClass({.name = counter,
                  .flags = AS3ClassSource::kSealed,
                  .instanceInit = test::MethodWithBody(abc, {}, {}),
                  .instanceTraits = {instanceSlot, AbcTrait::Method(1, abc.QName(pub, "bump"), bump)},
                  .classInit = abc.AddMethod({}),
                  .staticTraits = {staticSlot, AbcTrait::Method(1, abc.QName(pub, "reset"), reset),
                                   AbcTrait::Method(1, abc.QName(pub, "install"), install)}});
    AbcTrait classTrait = AbcTrait::Class(counter, 0);
    classTrait.slotId = 1;
    abc.AddScript(abc.AddMethodWithBody({0x47}), {classTrait});
    const std::string text = test::SourceOf(*test::ReadBlock(abc), 0);
    for (const char* lines : {"function bump()\r\n        {\r\n            count = 3;\r\n            return count;\r\n",
                              "function reset()\r\n        {\r\n            total = 3;\r\n            return total;\r\n",
                              "function install(param1)\r\n        {\r\n            Counter.total = param1;\r\n"})
        EXPECT_NE(text.find(lines), std::string::npos) << lines << text;
    EXPECT_EQ(text.find("_slot"), std::string::npos) << text;
}

TEST(As3SlotNames, SlotsOfTheScriptInitialisersReceiverAreTheScriptsTraits)
{
    AbcAsm abc;
    const uint32_t pub = abc.PackageNamespace("");
    const uint32_t ready = abc.QName(pub, "ready");
    AbcTrait variable = AbcTrait::Slot(ready, abc.QName("", "Boolean"));
    variable.slotId = 2;
    // getlocal0, pushscope, slot 2 = true, trace slot 2 of getscopeobject 0
    const uint32_t trace = abc.QName(pub, "trace");
    ASSERT_LT(trace, 128u);
    const std::vector<uint8_t> init = {0xD0, 0x30, 0xD0, 0x26, 0x6D, 2, 0x5D, uint8_t(trace), 0x65, 0, 0x6C, 2,
                                       0x4F, uint8_t(trace), 1, 0x47};
    abc.AddScript(test::MethodWithBody(abc, {}, init), {variable});
    const auto file = test::ReadBlock(abc);
    std::ostringstream out;
    AS3SourceWriter(*file).WriteScript(out, 0, file->GetScripts()[0], 0);
    EXPECT_NE(out.str().find("    ready = true;\r\n    trace(ready);\r\n"), std::string::npos) << out.str();
}

} // namespace

} // namespace kvx
