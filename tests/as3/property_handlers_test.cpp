#include "script/code_formatter.h"
#include "as3_decompile_helpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kvx {

namespace {

using test::AbcAsm;
using test::AbcCode;
using test::DecompiledMethod;
namespace op = test::op;

using Texts = std::vector<std::string>;

TEST(As3PropertyHandlers, ReferencesPrintAsSource)
{
    test::ExpectExpressions({
        {"member of this, short though its package is not imported",
         [](AbcAsm& a, AbcCode& c) { c.Op(op::kGetLocal0).Op(op::kGetProperty).U30(a.QName("com.x", "name")); },
         "this.name"},
        {"member of another object, full",
         [](AbcAsm& a, AbcCode& c) { c.Op(op::kGetLocal2).Op(op::kGetProperty).U30(a.QName("com.x", "name")); },
         "param2.com.x::name"},
        {"runtime name",
         [](AbcAsm& a, AbcCode& c) {
             // The object is pushed first and the name last, so local 3, on top of the stack, ends
             // up between the brackets.
             c.Op(op::kGetLocal2).Op(op::kGetLocal3).Op(op::kGetProperty).U30(a.Multiname(0x1B, {0}));
         },
         "param2[param3]"},
        {"attribute by runtime name",
         [](AbcAsm& a, AbcCode& c) {
             c.Op(op::kGetLocal2).Op(op::kGetLocal3).Op(op::kGetProperty).U30(a.Multiname(0x1C, {0}));
         },
         "param2.@[param3]"},
        {"descendants of any name",
         [](AbcAsm& a, AbcCode& c) { c.Op(op::kGetLocal2).Op(op::kGetDescendants).U30(a.Multiname(0x09, {0, 0})); },
         "param2..*"},
        {"findpropstrict then getproperty: the name alone",
         [](AbcAsm& a, AbcCode& c) {
             // The object that findpropstrict finds is only the place where the name was looked
             // up, so it must not be printed in front of the name.
             const uint32_t name = a.QName("", "stage");
             c.Op(op::kFindPropStrict).U30(name).Op(op::kGetProperty).U30(name);
         },
         "stage"},
        {"runtime namespace",
         [](AbcAsm& a, AbcCode& c) {
             // Only the namespace comes from the stack; the name n is a constant of the multiname.
             c.Op(op::kGetLocal2).Op(op::kGetLocal3).Op(op::kGetProperty).U30(a.Multiname(0x0F, {a.String("n")}));
         },
         "param2.param3::n"},
        {"runtime namespace and name",
         [](AbcAsm& a, AbcCode& c) {
             // Three values are taken here: the object, then the namespace, then the name on top.
             c.Op(op::kGetLocal1).Op(op::kGetLocal2).Op(op::kGetLocal3).Op(op::kGetProperty).U30(a.Multiname(0x11, {}));
         },
         "param1.param2::[param3]"},
        {"runtime namespace and a name that is an identifier, on the scope chain",
         [](AbcAsm& a, AbcCode& c) {
             // Both instructions take a namespace and a name off the stack, so the pair is pushed
             // twice, yet it must print once. The name is a constant string that can be written as
             // an identifier, so it needs no brackets.
             const uint32_t name = a.Multiname(0x11, {}), worker = a.String("Worker");
             c.Op(op::kGetLocal2).Op(op::kPushString).U30(worker).Op(op::kFindPropStrict).U30(name);
             c.Op(op::kGetLocal2).Op(op::kPushString).U30(worker).Op(op::kGetProperty).U30(name);
         },
         "param2::Worker"},
        {"runtime namespace and name, on the scope chain",
         [](AbcAsm& a, AbcCode& c) {
             const uint32_t name = a.Multiname(0x11, {});
             // The same pattern with a name known only at run time, which keeps its brackets.
             c.Op(op::kGetLocal2).Op(op::kGetLocal3).Op(op::kFindPropStrict).U30(name);
             c.Op(op::kGetLocal2).Op(op::kGetLocal3).Op(op::kGetProperty).U30(name);
         },
         "param2::[param3]"},
        {"runtime namespace of an expression",
         [](AbcAsm& a, AbcCode& c) {
             // A sum cannot stand in front of ::, so the name is built with new QName from the
             // namespace expression and the constant name.
             c.Op(op::kGetLocal2).Op(op::kGetLocal3).Op(op::kGetLocal1).Op(op::kAdd);
             c.Op(op::kGetProperty).U30(a.Multiname(0x0F, {a.String("n")}));
         },
         "param2[new QName(param3 + param1, \"n\")]"},
        {"member of an expression",
         [](AbcAsm& a, AbcCode& c) {
             // Member access binds tighter than +, so without the parentheses the text would read
             // x from param3 alone.
             c.Op(op::kGetLocal2).Op(op::kGetLocal3).Op(op::kAdd).Op(op::kGetProperty).U30(a.QName("", "x"));
         },
         "(param2 + param3).x"},
        {"member of an object made without arguments",
         [](AbcAsm& a, AbcCode& c) {
             // The empty argument list has to stay: new Stack.push would construct Stack.push
             // instead of reading push from a new Stack.
             c.Op(op::kGetLex).U30(a.QName("", "Stack")).Op(op::kConstruct).U30(0);
             c.Op(op::kGetProperty).U30(a.QName("", "push"));
         },
         "new Stack().push"},
        {"member of a member of an object made without arguments",
         [](AbcAsm& a, AbcCode& c) {
             // The argument list belongs to the new expression, however many member names follow
             // it.
             c.Op(op::kGetLex).U30(a.QName("", "Stack")).Op(op::kConstruct).U30(0);
             c.Op(op::kGetProperty).U30(a.QName("", "push")).Op(op::kGetProperty).U30(a.QName("", "length"));
         },
         "new Stack().push.length"},
        {"any member",
         [](AbcAsm& a, AbcCode& c) { c.Op(op::kGetLocal2).Op(op::kGetProperty).U30(a.QName("", "")); },
         "param2.*"},
        {"any attribute",
         [](AbcAsm& a, AbcCode& c) {
             c.Op(op::kGetLocal2).Op(op::kGetProperty).U30(a.Multiname(0x0D, {a.PackageNamespace(""), a.String("")}));
         },
         "param2.@*"},
        {"getlex", [](AbcAsm& a, AbcCode& c) { c.Op(op::kGetLex).U30(a.QName("flash.display", "Sprite")); },
         "flash.display::Sprite"},
        {"finddef", [](AbcAsm& a, AbcCode& c) { c.Op(op::kFindDef).U30(a.QName("flash.utils", "getTimer")); },
         "flash.utils::getTimer"},
        {"getsuper of this",
         [](AbcAsm& a, AbcCode& c) { c.Op(op::kGetLocal0).Op(op::kGetSuper).U30(a.QName("com.x", "width")); },
         "super.width"},
        {"descendants",
         [](AbcAsm& a, AbcCode& c) { c.Op(op::kGetLocal2).Op(op::kGetDescendants).U30(a.QName("", "item")); },
         "param2..item"},
        {"delete", [](AbcAsm& a, AbcCode& c) { c.Op(op::kGetLocal2).Op(op::kDeleteProperty).U30(a.QName("", "x")); },
         "delete param2.x"},
        {"Vector.<int>",
         [](AbcAsm& a, AbcCode& c) {
             // The generic type is pushed first and its one type argument after it; the operand of
             // applytype is the number of arguments.
             c.Op(op::kGetLex).U30(a.QName("", "Vector")).Op(op::kGetLex).U30(a.QName("", "int"));
             c.Op(op::kApplyType).U30(1);
         },
         "Vector.<int>"},
    });
}

TEST(As3PropertyHandlers, StoresPrintAssignments)
{
    AbcAsm abc;
    const uint32_t x = abc.QName("", "x");
    const uint32_t p = abc.QName("", "p");
    AbcCode code;
    // One store for each way a property can be written, on this, on another object, through super
    // and on the scope chain, with expected texts in the same order.
    code.Op(op::kGetLocal0).Op(op::kGetLocal1).Op(op::kSetProperty).U30(x);
    code.Op(op::kGetLocal2).Op(op::kPushByte).U8(4).Op(op::kInitProperty).U30(p);
    code.Op(op::kGetLocal0).Op(op::kPushByte).U8(3).Op(op::kSetSuper).U30(x);
    code.Op(op::kFindProperty).U30(x).Op(op::kGetLocal3).Op(op::kSetProperty).U30(x);
    // delete leaves its result on the stack. The pop that drops it makes the statement, which is
    // why the code expected for it below is 0x29, that of pop.
    code.Op(op::kGetLocal2).Op(op::kDeleteProperty).U30(p).Op(op::kPop);
    code.Op(op::kDxns).U30(abc.String("http://a")).Op(op::kGetLocal1).Op(op::kDxnsLate);
    DecompiledMethod method(abc, code.Finish(), test::ThreeParams());
    EXPECT_EQ(method.Texts(), (Texts{"this.x = param1", "param2.p = 4", "super.x = 3", "x = param3", "delete param2.p",
                                     "default xml namespace = \"http://a\"", "default xml namespace = param1"}));
    // The codes tell the kinds of store apart where the texts do not: initproperty is recorded
    // with the same 0x61 as setproperty, while the store to super has 0x05 of its own.
    std::vector<uint16_t> codes;
    for (const auto& statement : method.decompiler().GetStatements()) codes.push_back(statement->code);
    EXPECT_EQ(codes, (std::vector<uint16_t>{0x61, 0x61, 0x05, 0x61, 0x29, 0x06, 0x07}));
    // The tree under the text: a store has its target as the first child and its value as the
    // second.
    const CSWFStatement& store = *method.decompiler().GetStatements().front();
    ASSERT_EQ(store.children.size(), 2u);
    EXPECT_EQ(store.children[0]->text, "this.x");
    EXPECT_EQ(store.children[0]->flags, OF_ENUMERATION);
    EXPECT_EQ(store.children[1]->text, "param1");
}

TEST(As3PropertyHandlers, ChainedStoresPrintOneChainEvaluatedOnce)
{
    AbcAsm abc;
    const uint32_t x = abc.QName("", "x");
    const uint32_t y = abc.QName("", "y");
    const uint32_t make = abc.QName("", "make");
    AbcCode code;
    // param1.x = param2.y = make(): the value kept in a register of the compiler's.
    code.Op(op::kGetLocal1).Op(op::kGetLocal2).Op(op::kFindPropStrict).U30(make).Op(op::kCallProperty).U30(make).U30(0);
    // The stack holds param1, param2 and the result of make. One copy goes to register 5 and the
    // other is stored in param2.y, which leaves param1 waiting for the value read back from
    // register 5. Register 5 must not appear in the text, and make must be called only once there.
    code.Op(op::kDup).Op(op::kSetLocal).U30(5).Op(op::kSetProperty).U30(y);
    code.Op(op::kGetLocal).U30(5).Op(op::kSetProperty).U30(x);
    // Three deep, the register used again.
    code.Op(op::kGetLocal1).Op(op::kGetLocal2).Op(op::kGetLocal3).Op(op::kPushByte).U8(7);
    // Stores run from the innermost object outwards: param3.x takes the 7 first, then param2.y,
    // then param1.x. The middle store both reads register 5 and writes it again, so the chain has
    // to carry on through that.
    code.Op(op::kDup).Op(op::kSetLocal).U30(5).Op(op::kSetProperty).U30(x);
    code.Op(op::kGetLocal).U30(5).Op(op::kDup).Op(op::kSetLocal).U30(5).Op(op::kSetProperty).U30(y);
    code.Op(op::kGetLocal).U30(5).Op(op::kSetProperty).U30(x);
    // x = y = param1: the value kept under the scope objects with swap.
    code.Op(op::kGetLocal1).Op(op::kDup).Op(op::kFindProperty).U30(y).Op(op::kSwap).Op(op::kSetProperty).U30(y);
    // Each swap moves the found object below the value, into the order setproperty needs. The dup
    // before the first store leaves a copy of the value for this one.
    code.Op(op::kFindProperty).U30(x).Op(op::kSwap).Op(op::kSetProperty).U30(x);
    // param1.x = _loc_4 = make(): the local's store is the value.
    code.Op(op::kPushByte).U8(0).Op(op::kSetLocal).U30(4);
    // Local 4 already has a visible store, so unlike register 5 above it is a variable of the
    // source and stays in the chain as _loc_4.
    code.Op(op::kGetLocal1).Op(op::kFindPropStrict).U30(make).Op(op::kCallProperty).U30(make).U30(0);
    code.Op(op::kDup).Op(op::kSetLocal).U30(4).Op(op::kSetProperty).U30(x);
    DecompiledMethod method(abc, code.Finish(), test::ThreeParams());
    EXPECT_EQ(method.Texts(), (Texts{"param1.x = param2.y = make()", "param1.x = param2.y = param3.x = 7",
                                     "x = y = param1", "var _loc_4:int = 0", "param1.x = _loc_4 = make()"}));
}

TEST(As3PropertyHandlers, CompoundStoreThroughALocalReadAgain)
{
    AbcAsm abc;
    const uint32_t p = abc.QName("", "p");
    AbcCode code;
    // o.p += v: o read again under the sum with swap.
    code.Op(op::kGetLocal1).Op(op::kGetProperty).U30(p).Op(op::kGetLocal2).Op(op::kAdd);
    // After the addition only the sum is on the stack; the object is pushed on top of it and
    // swapped below.
    code.Op(op::kGetLocal1).Op(op::kSwap).Op(op::kSetProperty).U30(p);
    // o.p = o.p - v: o read first.
    code.Op(op::kGetLocal1).Op(op::kGetLocal1).Op(op::kGetProperty).U30(p).Op(op::kGetLocal2).Op(op::kSubtract);
    // The object for the store was pushed before the sum was computed, so the statement is written
    // out in full instead of as -=.
    code.Op(op::kSetProperty).U30(p);
    // Swapped under another object it is a plain store.
    code.Op(op::kGetLocal1).Op(op::kGetProperty).U30(p).Op(op::kGetLocal2).Op(op::kAdd);
    // The sum reads param1.p but the store goes to param3, so += would name the wrong object.
    code.Op(op::kGetLocal3).Op(op::kSwap).Op(op::kSetProperty).U30(p);
    DecompiledMethod method(abc, code.Finish(), test::ThreeParams());
    EXPECT_EQ(method.Texts(),
              (Texts{"param1.p += param2", "param1.p = param1.p - param2", "param3.p = param1.p + param2"}));
}

TEST(As3PropertyHandlers, IncrementStoredBackIntoItsPropertyIsAnIncrement)
{
    AbcAsm abc;
    const uint32_t p = abc.QName("", "p");
    const uint32_t q = abc.QName("", "q");
    AbcCode code;
    // The object is evaluated once and duplicated, one copy for the read and one for the store.
    // With no conversion in front of the increment this is the prefix form.
    code.Op(op::kGetLocal1).Op(op::kDup).Op(op::kGetProperty).U30(p).Op(op::kIncrement).Op(op::kSetProperty).U30(p);
    code.Op(op::kGetLocal1).Op(op::kDup).Op(op::kGetProperty).U30(p).Op(op::kDecrement).Op(op::kSetProperty).U30(p);
    // p++ converts the old value to a number first.
    code.Op(op::kGetLocal1).Op(op::kDup).Op(op::kGetProperty).U30(p).Op(0x75).Op(op::kIncrement);
    // The conversion, 0x75, is the only difference from the first statement, and it turns
    // ++param1.p into param1.p++.
    code.Op(op::kSetProperty).U30(p);
    // o.p = o.p + 1 is no o.p++, which would make a number of a string.
    code.Op(op::kGetLocal0).Op(op::kGetLocal0).Op(op::kGetProperty).U30(p).Op(op::kPushByte).U8(1).Op(op::kAdd);
    // The object is pushed twice by separate reads, so the sum stays written out. The next
    // statement duplicates a single read instead and becomes +=.
    code.Op(op::kSetProperty).U30(p);
    // Nor is o.p += 1.
    code.Op(op::kGetLocal1).Op(op::kDup).Op(op::kGetProperty).U30(p).Op(op::kPushByte).U8(1).Op(op::kAdd);
    code.Op(op::kSetProperty).U30(p);
    // Stored into another property it is the sum.
    code.Op(op::kGetLocal1).Op(op::kGetLocal2).Op(op::kGetProperty).U30(p).Op(op::kIncrement);
    // Here increment has no variable of its own to change, so it prints as param2.p + 1;
    // ++param2.p would wrongly suggest that param2.p is modified.
    code.Op(op::kSetProperty).U30(q);
    code.Op(op::kGetLocal1).Op(op::kGetLocal2).Op(op::kGetProperty).U30(p).Op(op::kDecrement);
    code.Op(op::kSetProperty).U30(q);
    DecompiledMethod method(abc, code.Finish(), test::ThreeParams());
    EXPECT_EQ(method.Texts(), (Texts{"++param1.p", "--param1.p", "param1.p++", "this.p = this.p + 1", "param1.p += 1",
                                     "param1.q = param2.p + 1", "param1.q = param2.p - 1"}));
    // The decrement is held as a real subtraction in the tree and not just in the text. The
    // operand printed on the left, param2.p, is in child2.
    const CSWFStatement& sum = *method.decompiler().GetStatements().back();
    ASSERT_EQ(sum.children.size(), 2u);
    EXPECT_EQ(sum.children[1]->operatorCode, OP_SUBTRACT);
    EXPECT_EQ(sum.children[1]->child2->text, "param2.p");
}

// A method with closures keeps its locals in the slots of its activation.
struct ClosureMethod {
    AbcAsm abc;
    std::vector<test::AbcTrait> traits;
    AbcCode code;

    // Sets up slots 1 to 3 as x, s and b, then the code that starts the method. After it, scope 0
    // holds this and scope 1 the activation, which register 1 holds as well. These six one-byte
    // instructions count in all later code offsets.
    ClosureMethod()
    {
        traits = {test::AbcTrait::Slot(abc.QName("", "x"), abc.QName("", "int")),
                  test::AbcTrait::Slot(abc.QName("", "s"), abc.QName("", "String")),
                  test::AbcTrait::Slot(abc.QName("", "b"), abc.QName("", "Boolean"))};
        traits[0].slotId = 1;
        traits[1].slotId = 2;
        traits[2].slotId = 3;
        code.Op(op::kGetLocal0).Op(op::kPushScope).Op(op::kNewActivation).Op(op::kDup).Op(op::kSetLocal1);
        code.Op(op::kPushScope);
    }

    // Call this after all the code has been added, as it finishes the code. Offsets in exceptions
    // count from the start of the method, including the six bytes of the set-up.
    Texts Run(std::vector<test::AbcException> exceptions = {})
    {
        return DecompiledMethod(abc, code.Finish(), {}, 5, std::move(exceptions), traits).Texts();
    }
};

TEST(As3SlotHandlers, ActivationSlotStoresKeepEveryValue)
{
    ClosureMethod m;
    // Three stores into slot 1 must all show, the final 0 included, since it replaces a 7 and is
    // no start value. Slots 2 and 3 are not touched, and s and b are not declared.
    m.code.Op(op::kGetScopeObject).U8(1).Op(op::kPushByte).U8(5).Op(op::kSetSlot).U30(1);
    m.code.Op(op::kGetScopeObject).U8(1).Op(op::kPushByte).U8(7).Op(op::kSetSlot).U30(1);
    m.code.Op(op::kGetScopeObject).U8(1).Op(op::kPushByte).U8(0).Op(op::kSetSlot).U30(1);
    m.code.Op(op::kGetScopeObject).U8(1).Op(op::kGetSlot).U30(1).Op(op::kSetLocal2);
    // The activation is also reached through the register it was kept in.
    m.code.Op(op::kGetLocal1).Op(op::kGetSlot).U30(1).Op(op::kSetLocal3);
    EXPECT_EQ(m.Run(), (Texts{"var x:int", "x = 5", "x = 7", "x = 0", "var _loc_2:* = x", "var _loc_3:* = x"}));
}

// The slots are declared first, with their traits' types; a store of the
// default value shows too, as it resets the value where it runs again.
TEST(As3SlotHandlers, SlotsAreDeclaredFirstAndStoresAfterTheSetUpShowTheirValue)
{
    // The set-up stores of the start values (0, null, false) are not shown;
    // a second store into a slot ends the set-up and shows its value.
    ClosureMethod m;
    // Stores of start values into three different slots: 0, null coerced to String, and false.
    // They show only as declarations, so b is declared although no other code uses it.
    m.code.Op(op::kGetScopeObject).U8(1).Op(op::kPushByte).U8(0).Op(op::kSetSlot).U30(1);
    m.code.Op(op::kGetScopeObject).U8(1).Op(op::kPushNull).Op(op::kCoerce).U30(m.abc.QName("", "String"));
    m.code.Op(op::kSetSlot).U30(2);
    m.code.Op(op::kGetScopeObject).U8(1).Op(op::kPushFalse).Op(op::kSetSlot).U30(3);
    // Slot 1 has been stored into before, so this store ends the set-up. The null stored into slot
    // 2 next is therefore printed, although the same value was left out above.
    m.code.Op(op::kGetScopeObject).U8(1).Op(op::kPushNaN).Op(op::kSetSlot).U30(1);
    m.code.Op(op::kGetScopeObject).U8(1).Op(op::kPushNull).Op(op::kSetSlot).U30(2);
    EXPECT_EQ(m.Run(), (Texts{"var x:int", "var s:String", "var b:Boolean", "x = NaN", "s = null"}));
}

TEST(As3SlotHandlers, CatchVariableLivesInTheCatchObject)
{
    ClosureMethod m;  // 6 bytes
    const uint32_t e = m.abc.QName("", "e");
    const uint32_t trace = m.abc.QName("", "trace");
    const auto end = m.code.NewLabel();
    // The try range is 6 to 12, and the jump at 12 skips the handler. Slot 1 is that of the
    // activation here, so the store is x = 1.
    m.code.Op(op::kGetScopeObject).U8(1).Op(op::kPushByte).U8(1).Op(op::kSetSlot).U30(1);  // 6: try
    m.code.Branch(op::kJump, end);                                                           // 12
    // The scope stack is empty when a handler is entered, so this and the activation are pushed
    // again as scopes 0 and 1. Otherwise the catch object would not be scope 2, where the code
    // below looks for it.
    m.code.Op(op::kGetLocal0).Op(op::kPushScope).Op(op::kGetLocal1).Op(op::kPushScope);     // 16: handler
    m.code.Op(op::kNewCatch).U30(0).Op(op::kDup).Op(op::kSetLocal).U30(4).Op(op::kDup).Op(op::kPushScope);
    // The exception has been on the stack since the handler was entered. The swap puts the catch
    // object below it, so that setslot stores the exception in slot 1 of the catch object.
    m.code.Op(op::kSwap).Op(op::kSetSlot).U30(1);
    // Slot 1 of scope 2 is e, while slot 1 of scope 1 is x: the object read from decides the name,
    // not the slot number.
    m.code.Op(op::kFindPropStrict).U30(trace).Op(op::kGetScopeObject).U8(2).Op(op::kGetSlot).U30(1);
    m.code.Op(op::kCallPropVoid).U30(trace).U30(1);
    m.code.Op(op::kPopScope).Op(op::kKill).U30(4).Bind(end).Op(op::kReturnVoid);
    // Storing the exception prints nothing, and does not take the activation's
    // slot 1 for the catch object's; nor does keeping the catch object in a register.
    EXPECT_EQ(m.Run({{6, 12, 16, m.abc.QName("", "Error"), e}}),
              (Texts{"var x:int", "try", "x = 1", "// end try", "catch (e:Error)", "trace(e)", "// end catch",
                     "return"}));
}

TEST(As3SlotHandlers, SlotsWithoutTraitsHaveNamesOfTheirOwn)
{
    AbcAsm abc;
    AbcCode code;
    // Nothing is known about the slots of param1, so the number alone makes the name and the
    // object is left out. Global slots get a prefix of their own, so that the same number in both
    // kinds gives two names.
    code.Op(op::kGetLocal1).Op(op::kGetSlot).U30(3).Op(op::kSetLocal2);
    code.Op(op::kGetLocal1).Op(op::kGetLocal3).Op(op::kSetSlot).U30(4);
    code.Op(op::kGetGlobalSlot).U30(2).Op(op::kSetLocal2);
    code.Op(op::kGetLocal3).Op(op::kSetGlobalSlot).U30(1);
    EXPECT_EQ(DecompiledMethod(abc, code.Finish(), test::ThreeParams()).Texts(),
              (Texts{"param2 = _slot3", "_slot4 = param3", "param2 = _globalslot2", "_globalslot1 = param3"}));
}

// A class of package com.x with the static traits count and label.
struct ClassWithStatics {
    AbcAsm abc;
    // The statics are added in the order count, label, and the global slot numbers follow it: 1 is
    // count and 2 is label.
    ClassWithStatics()
    {
        test::AbcClass c;
        c.name = abc.QName("com.x", "Main");
        c.instanceInit = abc.AddMethod({});
        c.classInit = abc.AddMethod({});
        c.staticTraits = {test::AbcTrait::Slot(abc.QName("com.x", "count"), 0),
                          test::AbcTrait::Slot(abc.QName("com.x", "label"), 0)};
        abc.AddClass(c);
    }
};

TEST(As3SlotHandlers, GlobalSlotsNameTheClassStatics)
{
    ClassWithStatics owner;
    AbcCode code;
    code.Op(op::kGetGlobalSlot).U30(2).Op(op::kSetLocal2);
    code.Op(op::kGetLocal3).Op(op::kSetGlobalSlot).U30(1);
    // Global slots count from 1 and the class has two statics, so 3 and 0 lie just outside at
    // either end and fall back to numbered names.
    code.Op(op::kGetGlobalSlot).U30(3).Op(op::kSetLocal2).Op(op::kGetGlobalSlot).U30(0).Op(op::kSetLocal2);
    EXPECT_EQ(DecompiledMethod(owner.abc, code.Finish(), test::ThreeParams(), 8, {}, {}, 0).Texts(),
              (Texts{"param2 = label", "count = param3", "param2 = _globalslot3", "param2 = _globalslot0"}));
}

TEST(As3NameTexts, NamesOfAClassBeingWrittenFollowItsImports)
{
    ClassWithStatics owner;
    AbcCode code;
    // Each line tries another origin of a name. This one is in another package, so it is imported
    // and printed short.
    code.Op(op::kGetLex).U30(owner.abc.QName("flash.display", "Sprite")).Op(op::kSetLocal1);
    // Helper is in the package of the class itself, com.x, so it is short without an import.
    code.Op(op::kGetLex).U30(owner.abc.QName("com.x", "Helper")).Op(op::kSetLocal1);
    // The short name Sprite already belongs to flash.display.Sprite, so this one has to stay full.
    code.Op(op::kGetLex).U30(owner.abc.QName("other", "Sprite")).Op(op::kSetLocal1);
    code.Op(op::kGetLex).U30(owner.abc.QName("http://adobe.com/AS3/2006/builtin", "Math")).Op(op::kSetLocal1);
    // Constructing local 0 prints the name of the class being written. With no member access after
    // it, the empty argument list is left out.
    code.Op(op::kGetLocal0).Op(op::kConstruct).U30(0).Op(op::kSetLocal1);
    DecompiledMethod method(owner.abc, code.Finish(), test::ThreeParams(), 8, {}, {}, 0);
    // A name that stays full is spelt as source code qualifies it.
    EXPECT_EQ(method.Texts(), (Texts{"param1 = Sprite", "param1 = Helper", "param1 = other.Sprite", "param1 = Math",
                                     "param1 = new Main"}));
    // other.Sprite is among the imports even though it is printed in full; Helper and Math need
    // none.
    EXPECT_EQ(method.writer().ImportsOf(*method.file().GetClassSource(0)).GetImports(),
              (std::set<std::string>{"flash.display.Sprite", "other.Sprite"}));
}

TEST(As3PropertyHandlers, FindingUIComponentDescriptorMarksAFlexComponent)
{
    AbcAsm abc;
    const uint32_t descriptor = abc.QName("", "UIComponentDescriptor");
    AbcCode code;
    code.Op(op::kFindPropStrict).U30(descriptor).Op(op::kConstructProp).U30(descriptor).U30(0).Op(op::kPop);
    EXPECT_TRUE(DecompiledMethod(abc, code.Finish()).decompiler().HasComponentDescriptor());
    AbcAsm other;
    AbcCode plain;
    // The same lookup with an ordinary class name must leave the flag unset, so findpropstrict
    // alone is not enough.
    plain.Op(op::kFindPropStrict).U30(other.QName("", "Sprite")).Op(op::kPop);
    EXPECT_FALSE(DecompiledMethod(other, plain.Finish()).decompiler().HasComponentDescriptor());
}

} // namespace

} // namespace kvx
