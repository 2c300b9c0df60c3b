// Compound assignments and steps of properties and elements in the layouts
// newer compilers give them: the key in a register of their own, the object
// pushed again for the store, the value under the object with swap, the
// step kept in a register for the expression around it. Each comes out as
// the one operator the source wrote.
#include "as3_decompile_helpers.h"

#include <gtest/gtest.h>

#include <functional>

namespace kvx {

namespace compound_forms {

namespace op = test::op;
using test::AbcAsm;
using test::AbcCode;

// Opcodes of the AVM2 instruction set. The two local steps take a register number as operand and
// change that register in place, leaving the stack alone. kIfGt pops two values and branches when
// the one pushed first is the greater.
constexpr uint8_t kConvertD = 0x75, kShiftLeft = 0xA5, kIncLocalI = 0xC2, kDecLocalI = 0xC3, kIfGt = 0x17;

// One table row. emit writes the method body without its closing return, and expected lists the
// rendered lines without the final "return;", because Check adds both. name only labels a failure.
struct Case {
    const char* name;
    std::function<void(AbcAsm&, AbcCode&)> emit;
    std::vector<std::string> expected;
};

// Kind 0x1B is a multiname whose name comes from the stack at run time. A kGetProperty with it
// pops the key and then the object, and a kSetProperty pops the value, the key and the object, so
// emitters must push them in the reverse order.
uint32_t AnyElement(AbcAsm& abc) { return abc.Multiname(0x1B, {abc.NamespaceSet({abc.PackageNamespace("")})}); }

// Assembles one case into a method with three parameters, renders it and compares line by line.
// Registers 1 to 3 are param1 to param3, so cases take their scratch registers from 4 upwards.
// EXPECT_EQ does not stop the test, so the rest of a table still runs after a mismatch, and the
// case name tells which row differed.
void Check(const Case& c)
{
    AbcAsm abc;
    AbcCode code;
    c.emit(abc, code);
    code.Op(op::kReturnVoid);
    test::DecompiledMethod method(abc, code.Finish(), test::ThreeParams(), 8);
    std::vector<std::string> expected = c.expected;
    expected.push_back("return;");
    EXPECT_EQ(test::Rendered(method), expected) << c.name;
}

TEST(As3CompoundAssignment, ElementsThroughAKeyRegister)
{
    const Case cases[] = {
        {"o[k] += v with the object looked up twice",
         [](AbcAsm& abc, AbcCode& code) {
             // Register 4 holds the key and register 5 the sum. The object is looked up once for
             // the read and once for the store, yet the text must show balances once and name
             // neither register: the key appears as param2, the value it was copied from.
             const uint32_t element = AnyElement(abc), balances = abc.QName("", "balances");
             code.Op(op::kGetLocal2).Op(op::kSetLocal).U30(4);
             code.Op(op::kGetLex).U30(balances).Op(op::kGetLocal).U30(4).Op(op::kGetProperty).U30(element);
             code.Op(op::kGetLocal3).Op(op::kAdd).Op(op::kSetLocal).U30(5);
             code.Op(op::kGetLex).U30(balances).Op(op::kGetLocal).U30(4).Op(op::kGetLocal).U30(5);
             code.Op(op::kSetProperty).U30(element);
         },
         {"balances[param2] += param3;"}},
        {"m[0][0] <<= 3 with the inner element read twice",
         [](AbcAsm& abc, AbcCode& code) {
             // Only the inner key goes through register 4; the outer 0 is pushed as a literal both
             // times. The two reads of param1[0] have to be matched as the same object before the
             // store can fold into one <<=.
             const uint32_t element = AnyElement(abc);
             code.Op(op::kPushByte).U8(0).Op(op::kSetLocal).U30(4);
             code.Op(op::kGetLocal1).Op(op::kPushByte).U8(0).Op(op::kGetProperty).U30(element);
             code.Op(op::kGetLocal).U30(4).Op(op::kGetProperty).U30(element);
             code.Op(op::kPushByte).U8(3).Op(kShiftLeft).Op(op::kSetLocal).U30(5);
             code.Op(op::kGetLocal1).Op(op::kPushByte).U8(0).Op(op::kGetProperty).U30(element);
             code.Op(op::kGetLocal).U30(4).Op(op::kGetLocal).U30(5).Op(op::kSetProperty).U30(element);
         },
         {"param1[0][0] <<= 3;"}},
        {"o[k] ||= v",
         [](AbcAsm& abc, AbcCode& code) {
             const uint32_t element = AnyElement(abc);
             // At keep both paths must leave object, key and value on the stack for the one store.
             // A truthy value jumps there with the duplicate consumed by the branch; a falsy one
             // is popped and replaced by "d". The store therefore runs on either path, and the key
             // "q" + param2 is computed only once, into register 4.
             const auto keep = code.NewLabel();
             code.Op(op::kPushString).U30(abc.String("q")).Op(op::kGetLocal2).Op(op::kAdd).Op(op::kSetLocal).U30(4);
             code.Op(op::kGetLocal1).Op(op::kGetLocal).U30(4).Op(op::kGetLocal1).Op(op::kGetLocal).U30(4);
             code.Op(op::kGetProperty).U30(element).Op(op::kDup).Branch(op::kIfTrue, keep).Op(op::kPop);
             code.Op(op::kPushString).U30(abc.String("d")).Bind(keep).Op(op::kSetProperty).U30(element);
         },
         {"param1[\"q\" + param2] ||= \"d\";"}},
        {"o.p &&= v",
         [](AbcAsm& abc, AbcCode& code) {
             // The same shape with a fixed name, so no key lies on the stack: object, object, then
             // the read leaves object and value. Branching on false instead of true is what makes
             // this &&= and not ||=.
             const uint32_t name = abc.QName("", "name");
             const auto keep = code.NewLabel();
             code.Op(op::kGetLocal1).Op(op::kGetLocal1).Op(op::kGetProperty).U30(name);
             code.Op(op::kDup).Branch(op::kIfFalse, keep).Op(op::kPop);
             code.Op(op::kGetLocal2).Bind(keep).Op(op::kSetProperty).U30(name);
         },
         {"param1.name &&= param2;"}},
        {"a[k++]++ with the compiler's registers stored before",
         [](AbcAsm& abc, AbcCode& code) {
             // The old key is pushed before kIncLocalI changes register 2, so the copy in register
             // 6 is the old one. With param2 at 3, the stack and register 6 hold 3 while register
             // 2 becomes 4, and both the read and the store address element 3. Rendering the key
             // twice would step param2 twice, hence the single param2++ in the expected line.
             const uint32_t element = AnyElement(abc);
             code.Op(op::kGetLocal1).Op(op::kDup).Op(op::kSetLocal).U30(5);
             code.Op(op::kGetLocal2).Op(kIncLocalI).U30(2).Op(op::kDup).Op(op::kSetLocal).U30(6);
             code.Op(op::kGetProperty).U30(element).Op(kConvertD).Op(op::kIncrement).Op(op::kSetLocal).U30(7);
             code.Op(op::kGetLocal).U30(5).Op(op::kGetLocal).U30(6).Op(op::kGetLocal).U30(7);
             code.Op(op::kSetProperty).U30(element);
         },
         {"param1[param2++]++;"}},
        {"s += o[k] *= 2, the new value read back from its register",
         [](AbcAsm& abc, AbcCode& code) {
             // param3 is pushed first and waits at the bottom of the stack while the whole inner
             // assignment runs. With param3 at 1 and the element at 4, register 5 gets 8, 8 is
             // stored in the element, and 1 + 8 = 9 goes to param3. The inner store must become an
             // operand, not a statement of its own.
             const uint32_t element = AnyElement(abc);
             code.Op(op::kGetLocal3).Op(op::kGetLocal2).Op(op::kSetLocal).U30(4);
             code.Op(op::kGetLocal1).Op(op::kGetLocal).U30(4).Op(op::kGetProperty).U30(element);
             code.Op(op::kPushByte).U8(2).Op(op::kMultiply).Op(op::kSetLocal).U30(5);
             code.Op(op::kGetLocal1).Op(op::kGetLocal).U30(4).Op(op::kGetLocal).U30(5).Op(op::kSetProperty).U30(element);
             code.Op(op::kGetLocal).U30(5).Op(op::kAdd).Op(op::kSetLocal3);
         },
         {"param3 += param1[param2] *= 2;"}},
        {"o[name] *= 2 in a for..in whose name the key register takes from the loop's variable",
         [](AbcAsm& abc, AbcCode& code) {
             // Register 5 holds the object walked and register 6 the position; kHasNext2 updates
             // both and pushes whether a name is left. The dup puts each name into param2 and into
             // key register 4, so the lookups that read register 4 must still come out as
             // totals[param2].
             const uint32_t element = AnyElement(abc), totals = abc.QName("", "totals");
             const auto body = code.NewLabel(), test = code.NewLabel();
             code.Op(op::kPushByte).U8(0).Op(op::kSetLocal).U30(6).Op(op::kGetLocal1).Op(op::kSetLocal).U30(5);
             // The loop is entered at its test, so an object without names never reaches the body.
             // The kLabel marks the body's start as the target of a backward branch, which AVM2
             // requires.
             code.Branch(op::kJump, test).Bind(body).Op(op::kLabel);
             code.Op(op::kGetLocal).U30(5).Op(op::kGetLocal).U30(6).Op(op::kNextName).Op(op::kCoerceS);
             code.Op(op::kDup).Op(op::kSetLocal2).Op(op::kSetLocal).U30(4);
             code.Op(op::kGetLex).U30(totals).Op(op::kGetLocal).U30(4).Op(op::kGetProperty).U30(element);
             code.Op(op::kPushByte).U8(2).Op(op::kMultiply).Op(op::kSetLocal).U30(7);
             code.Op(op::kGetLex).U30(totals).Op(op::kGetLocal).U30(4).Op(op::kGetLocal).U30(7);
             code.Op(op::kSetProperty).U30(element);
             code.Bind(test).Op(op::kHasNext2).U30(5).U30(6).Branch(op::kIfTrue, body);
         },
         {"for (param2 in param1)", "{", "totals[param2] *= 2;", "}// end of for ... in"}},
    };
    for (const Case& c : cases) Check(c);
}

TEST(As3CompoundAssignment, PropertiesStoredUnderTheirValue)
{
    const Case cases[] = {
        {"C.hits += 10 with the class looked up again under the sum",
         [](AbcAsm& abc, AbcCode& code) {
             // The store's object arrives after the value, and kSwap puts the two in the order
             // kSetProperty needs. With hits at 5 the stack goes from 15 to 15, C and then to C,
             // 15.
             const uint32_t owner = abc.QName("", "C"), hits = abc.QName("", "hits");
             code.Op(op::kGetLex).U30(owner).Op(op::kGetProperty).U30(hits).Op(op::kPushByte).U8(10).Op(op::kAdd);
             code.Op(op::kGetLex).U30(owner).Op(op::kSwap).Op(op::kSetProperty).U30(hits);
         },
         {"C.hits += 10;"}},
        {"x.shelf[0].@id += s with the element read again under the sum",
         [](AbcAsm& abc, AbcCode& code) {
             const uint32_t shelf = abc.QName("", "shelf"), element = AnyElement(abc);
             // Kind 0x0D is a qualified attribute name, which is why the property renders with an
             // @ as @id.
             const uint32_t id = abc.Multiname(0x0D, {abc.PackageNamespace(""), abc.String("id")});
             // Emits param1.shelf[0] and leaves the element on the stack. Calling it for both the
             // read and the store keeps the two instruction sequences equal, as the case needs for
             // them to count as one target.
             auto element0 = [&] {
                 code.Op(op::kGetLocal1).Op(op::kGetProperty).U30(shelf).Op(op::kPushByte).U8(0);
                 code.Op(op::kGetProperty).U30(element);
             };
             element0();
             code.Op(op::kGetProperty).U30(id).Op(op::kPushString).U30(abc.String("-e")).Op(op::kAdd);
             element0();
             code.Op(op::kSwap).Op(op::kSetProperty).U30(id);
         },
         {"param1.shelf[0].@id += \"-e\";"}},
        {"w = o.v += 0.5 with the sum kept by dup for the outer store",
         [](AbcAsm& abc, AbcCode& code) {
             // After the dup, two sums lie on the stack. The object is pushed and swapped under
             // the upper one, the store consumes that pair, and the lower sum is left for param2.
             // No register keeps the value in between.
             const uint32_t v = abc.QName("", "v");
             code.Op(op::kGetLocal1).Op(op::kGetProperty).U30(v).Op(op::kPushDouble).U30(abc.Double(0.5)).Op(op::kAdd);
             code.Op(op::kDup).Op(op::kGetLocal1).Op(op::kSwap).Op(op::kSetProperty).U30(v).Op(op::kSetLocal2);
         },
         {"param2 = param1.v += 0.5;"}},
    };
    for (const Case& c : cases) Check(c);
}

TEST(As3CompoundAssignment, StepsOfPropertiesUsedAsValues)
{
    const Case cases[] = {
        {"var g:int = ++C.hits",
         [](AbcAsm& abc, AbcCode& code) {
             // Prefix form: the copy for register 5 is taken after kIncrement. With hits at 7,
             // both the property and the local end up at 8. The int in the expected declaration
             // goes with the kConvertI before the store into register 4.
             const uint32_t owner = abc.QName("", "C"), hits = abc.QName("", "hits");
             code.Op(op::kGetLex).U30(owner).Op(op::kDup).Op(op::kGetProperty).U30(hits).Op(op::kIncrement);
             code.Op(op::kDup).Op(op::kSetLocal).U30(5).Op(op::kSetProperty).U30(hits);
             code.Op(op::kGetLocal).U30(5).Op(op::kConvertI).Op(op::kSetLocal).U30(4);
         },
         {"var _loc_4:int = ++C.hits;"}},
        {"var h:int = C.hits++",
         [](AbcAsm& abc, AbcCode& code) {
             // Postfix form: the copy is taken after kConvertD but before kIncrement. With hits at
             // 7, the property becomes 8 while register 5, and so the local, gets 7. Where the dup
             // stands is all that separates this from the prefix case.
             const uint32_t owner = abc.QName("", "C"), hits = abc.QName("", "hits");
             code.Op(op::kGetLex).U30(owner).Op(op::kDup).Op(op::kGetProperty).U30(hits).Op(kConvertD);
             code.Op(op::kDup).Op(op::kSetLocal).U30(5).Op(op::kIncrement).Op(op::kSetProperty).U30(hits);
             code.Op(op::kGetLocal).U30(5).Op(op::kConvertI).Op(op::kSetLocal).U30(4);
         },
         {"var _loc_4:int = C.hits++;"}},
        {"--o.level passed on",
         [](AbcAsm& abc, AbcCode& code) {
             // The receiver for report is pushed first and stays under the whole step, which must
             // leave the stack as it found it. The new value read from register 5 is then the
             // call's one argument.
             const uint32_t level = abc.QName("", "level"), report = abc.QName("", "report");
             code.Op(op::kFindPropStrict).U30(report);
             code.Op(op::kGetLocal1).Op(op::kDup).Op(op::kGetProperty).U30(level).Op(op::kDecrement);
             code.Op(op::kDup).Op(op::kSetLocal).U30(5).Op(op::kSetProperty).U30(level);
             code.Op(op::kGetLocal).U30(5).Op(op::kCallPropVoid).U30(report).U30(1);
         },
         {"report(--param1.level);"}},
        {"a[1][0]++ passed on, the compiler's registers stored inside the read",
         [](AbcAsm& abc, AbcCode& code) {
             const uint32_t element = AnyElement(abc), report = abc.QName("", "report");
             // The registers served an earlier store already.
             code.Op(op::kGetLocal3).Op(op::kSetLocal).U30(5).Op(op::kGetLocal3).Op(op::kSetLocal).U30(6);
             code.Op(op::kFindPropStrict).U30(report);
             // Object and key are copied into registers 5 and 6 on their way to the read. The dup
             // before kIncrement leaves the old value on the stack as the argument, while the
             // stepped value goes to register 7 for the store. With the element at 4, report gets
             // 4 and the element becomes 5. The earlier stores into 5 and 6 keep their
             // declarations; these later ones must not show.
             code.Op(op::kGetLocal1).Op(op::kPushByte).U8(1).Op(op::kGetProperty).U30(element);
             code.Op(op::kDup).Op(op::kSetLocal).U30(5).Op(op::kPushByte).U8(0).Op(op::kDup).Op(op::kSetLocal).U30(6);
             code.Op(op::kGetProperty).U30(element).Op(kConvertD).Op(op::kDup).Op(op::kIncrement).Op(op::kSetLocal).U30(7);
             code.Op(op::kGetLocal).U30(5).Op(op::kGetLocal).U30(6).Op(op::kGetLocal).U30(7);
             code.Op(op::kSetProperty).U30(element).Op(op::kCallPropVoid).U30(report).U30(1);
         },
         {"var _loc_5:* = param3;", "var _loc_6:* = param3;", "report(param1[1][0]++);"}},
        {"count -= 1 passed on",
         [](AbcAsm& abc, AbcCode& code) {
             const uint32_t count = abc.QName("", "count"), report = abc.QName("", "report");
             code.Op(op::kFindPropStrict).U30(report);
             // Here the step is a pushed 1 and kSubtract instead of kDecrement, so the expected
             // text is count -= 1 and not --count.
             code.Op(op::kFindPropStrict).U30(count).Op(op::kDup).Op(op::kGetProperty).U30(count);
             code.Op(op::kPushByte).U8(1).Op(op::kSubtract).Op(op::kDup).Op(op::kSetLocal).U30(5);
             code.Op(op::kSetProperty).U30(count).Op(op::kGetLocal).U30(5).Op(op::kCallPropVoid).U30(report).U30(1);
         },
         {"report(count -= 1);"}},
    };
    for (const Case& c : cases) Check(c);
}

// A step of a number slot kept for a local with no conversion, as newer
// compilers store it into a local of the slot's own type: the local takes
// that type. The decompiled method is the instance method run of class C,
// whose slots are hits:int, misses:uint and label:String (static) and
// streak:int.
TEST(As3CompoundAssignment, StepsOfNumberSlotsTypeTheirLocals)
{
    // Unlike Case, emit also gets the names of the class and of the slot, since the class is built
    // before the body is written. expected is the single line ahead of "return;".
    struct SlotCase {
        const char* name;
        std::function<void(AbcAsm&, AbcCode&, uint32_t owner, uint32_t slot)> emit;
        const char* slot;
        const char* expected;
    };
    // object, dup, read, [convert_d before a postfix], step, kept in register 5, stored back, read into local 4.
    auto kept = [](bool postfix, uint8_t step) {
        // Expects the object on the stack already and leaves nothing of it behind. Register 5 gets
        // the old value for a postfix and the new one for a prefix, depending on whether the copy
        // comes before or after the step.
        return [postfix, step](AbcAsm&, AbcCode& code, uint32_t, uint32_t slot) {
            code.Op(op::kDup).Op(op::kGetProperty).U30(slot);
            if (postfix) code.Op(kConvertD).Op(op::kDup).Op(op::kSetLocal).U30(5).Op(step);
            else code.Op(step).Op(op::kDup).Op(op::kSetLocal).U30(5);
            // The value moves from register 5 to register 4 with no kConvertI between, so the
            // instructions themselves give the local no type; an int or uint in the expected line
            // has to come from the slot's declaration.
            code.Op(op::kSetProperty).U30(slot).Op(op::kGetLocal).U30(5).Op(op::kSetLocal).U30(4);
        };
    };
    // Static slots: the object is the class itself, found by name.
    auto onClass = [kept](bool postfix, uint8_t step) {
        return [kept, postfix, step](AbcAsm& abc, AbcCode& code, uint32_t owner, uint32_t slot) {
            code.Op(op::kGetLex).U30(owner);
            kept(postfix, step)(abc, code, owner, slot);
        };
    };
    // Instance slots: register 0 is this.
    auto onThis = [kept](bool postfix, uint8_t step) {
        return [kept, postfix, step](AbcAsm& abc, AbcCode& code, uint32_t owner, uint32_t slot) {
            code.Op(op::kGetLocal0);
            kept(postfix, step)(abc, code, owner, slot);
        };
    };
    // param1 has a property named like C's static slot, but it is a different object. The name
    // alone must not lend the slot's int to the local, so the expected type is *.
    auto onParameter = [kept](AbcAsm& abc, AbcCode& code, uint32_t owner, uint32_t slot) {
        code.Op(op::kGetLocal1);
        kept(false, op::kIncrement)(abc, code, owner, slot);
    };
    const SlotCase cases[] = {
        {"var g:int = ++C.hits", onClass(false, op::kIncrement), "hits", "var _loc_4:int = ++C.hits;"},
        {"var m:uint = C.misses++", onClass(true, op::kIncrement), "misses", "var _loc_4:uint = C.misses++;"},
        {"var s:int = this.streak--", onThis(true, op::kDecrement), "streak", "var _loc_4:int = this.streak--;"},
        {"a String slot's step says nothing of the local", onClass(false, op::kIncrement), "label",
         "var _loc_4:* = ++C.label;"},
        {"a slot of another object", onParameter, "hits", "var _loc_4:* = ++param1.hits;"},
    };
    for (const SlotCase& c : cases) {
        AbcAsm abc;
        const uint32_t owner = abc.QName("", "C");
        test::AbcClass type;
        type.name = owner;
        type.instanceInit = abc.AddMethod({});
        type.classInit = abc.AddMethod({});
        // The method decompiled is the next one added.
        const uint32_t run = type.classInit + 1;
        type.instanceTraits = {test::AbcTrait::Slot(abc.QName("", "streak"), abc.QName("", "int")),
                               test::AbcTrait::Method(1, abc.QName("", "run"), run)};
        type.staticTraits = {test::AbcTrait::Slot(abc.QName("", "hits"), abc.QName("", "int")),
                             test::AbcTrait::Slot(abc.QName("", "misses"), abc.QName("", "uint")),
                             test::AbcTrait::Slot(abc.QName("", "label"), abc.QName("", "String"))};
        abc.AddClass(type);
        AbcCode code;
        c.emit(abc, code, owner, abc.QName("", c.slot));
        code.Op(op::kReturnVoid);
        test::DecompiledMethod method(abc, code.Finish(), test::ThreeParams(), 8, {}, {}, 0);
        EXPECT_EQ(test::Rendered(method), (std::vector<std::string>{c.expected, "return;"})) << c.name;
    }
}

// A local whose new value stays on the stack, and a step at a loop's test.
TEST(As3CompoundAssignment, LocalsStepAndSumWhereTheirValueIsUsed)
{
    const Case cases[] = {
        {"text += a; text += b; return text, each sum kept by dup",
         [](AbcAsm& abc, AbcCode& code) {
             // Register 4 is written three times but never read: each sum takes its left operand
             // from the copy that dup left on the stack. That copy must be recognised as _loc_4
             // for the += lines to appear. With "a", "b" and "c" as arguments the text grows from
             // "a" to "a:b" to "a:b/c".
             code.Op(op::kGetLocal1).Op(op::kDup).Op(op::kSetLocal).U30(4);
             code.Op(op::kPushString).U30(abc.String(":")).Op(op::kGetLocal2).Op(op::kAdd).Op(op::kAdd);
             code.Op(op::kCoerceS).Op(op::kDup).Op(op::kSetLocal).U30(4);
             code.Op(op::kPushString).U30(abc.String("/")).Op(op::kGetLocal3).Op(op::kAdd).Op(op::kAdd);
             // Check still appends its kReturnVoid after this return, so the full expected text
             // ends with "return _loc_4;" and then "return;".
             code.Op(op::kCoerceS).Op(op::kDup).Op(op::kSetLocal).U30(4).Op(op::kReturnValue);
         },
         {"var _loc_4:String = param1;", "_loc_4 += \":\" + param2;", "_loc_4 += \"/\" + param3;", "return _loc_4;"}},
        {"while (--i > 0) entered at its test",
         [](AbcAsm& abc, AbcCode& code) {
             // The jump goes straight to the test, so the step runs before the first pass of the
             // body. With param1 at 3, trace gets 2 and then 1, and the loop ends when the step
             // reaches 0.
             const uint32_t trace = abc.QName("", "trace");
             const auto body = code.NewLabel(), test = code.NewLabel();
             code.Branch(op::kJump, test).Bind(body).Op(op::kLabel);
             code.Op(op::kFindPropStrict).U30(trace).Op(op::kGetLocal1).Op(op::kCallPropVoid).U30(trace).U30(1);
             // kDecLocalI changes register 1 without pushing it, and the following kGetLocal1
             // reads the new value. The step must join that read inside the condition as --param1;
             // as a statement in the body it would run after the test instead of before it.
             code.Bind(test).Op(kDecLocalI).U30(1).Op(op::kGetLocal1).Op(op::kPushByte).U8(0).Branch(kIfGt, body);
         },
         {"while (--param1 > 0)", "{", "trace(param1);", "}// end while"}},
    };
    for (const Case& c : cases) Check(c);
}

} // namespace compound_forms

} // namespace kvx
