// Layouts of newer compilers that must come out as source meaning what the
// byte code means: calls through the global scope, values left for a
// return, increments used as values, local types, exits of loops, both
// switch layouts and try/finally with its selector. The round trip through
// a real compiler (as3/roundtrip) checks the same on whole programs.
#include "as3/function_signature.h"
#include "as3_decompile_helpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace kvx {

namespace {

namespace op = test::op;
using test::AbcAsm;
using test::AbcCode;
using test::AbcException;
using test::AbcMethod;
using test::DecompiledMethod;
using Lines = std::vector<std::string>;
using test::Rendered;

// These are AVM2 opcode bytes that the cases pass to Op and Branch exactly like the op::
// constants. Several are near twins: ifngt jumps when the comparison fails, ifle when it holds,
// and the two differ once NaN is involved. A wrong byte here would still assemble, but the case
// would then exercise a different layout from the one its name describes.
constexpr uint8_t kConvertD = 0x75, kIfNgt = 0x0E, kDivide = 0xA3, kIfLe = 0x16, kIfEq = 0x13, kIfStrictEq = 0x19, kDecLocalI = 0xC3,
                  kIncLocalI = 0xC2,
                  kIfNe = 0x14, kCheckFilter = 0x78, kIfGt = 0x17;

// One row of the tables below. The expected text has one string for each rendered line, with no
// indentation even inside braces, and closing braces carry their trailing remark such as "}// end
// if", which has to match too.
struct Case {
    const char* name;
    // Writes the body under test. It receives both objects because names and strings have to be
    // entered in abc to obtain the index that the instruction in code then carries as its U30
    // operand.
    std::function<void(AbcAsm&, AbcCode&)> emit;
    Lines expected;
};

// Runs one row from start to finish. With ThreeParams, register 0 is this, registers 1 to 3 read
// as param1 to param3, and higher registers appear as _loc_N with their own number. That mapping
// is the key to reading the expected lines in the tables.
void Check(const Case& c, std::vector<AbcException> exceptions = {})
{
    // A new assembler and code buffer for each row keep pool indices, labels and positions of one
    // case out of the next.
    AbcAsm abc;
    AbcCode code;
    // The emitter has to run before the method is built, since it fills the names in abc as well
    // as the instructions that Finish hands over.
    c.emit(abc, code);
    DecompiledMethod method(abc, code.Finish(), test::ThreeParams(), 8, std::move(exceptions));
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the streamed
    // name tells which row failed.
    EXPECT_EQ(Rendered(method), c.expected) << c.name;
}

// Covers single values: where a call or step lands relative to its neighbours, when a register
// becomes a declared local and when it dissolves into the expression that reads it. The rows come
// in contrasting pairs, so a change that makes one pass by being more eager tends to break its
// partner.
TEST(As3RecompiledMeaning, ValuesCallsAndLocals)
{
    const Case cases[] = {
        {"a comma expression's statement inside an argument list runs after the arguments before it",
         [](AbcAsm& abc, AbcCode& code) {
             const uint32_t trace = abc.QName("", "trace");
             code.Op(op::kFindPropStrict).U30(trace);
             // The result of f() stays on the stack, above the receiver of trace, while bump()
             // runs next. Rendering the call in place would give trace(param1.f(), param2) after
             // param1.bump(), which swaps the two calls. The value therefore goes into _loc_8
             // first, a register that no instruction here touches.
             code.Op(op::kGetLocal1).Op(op::kCallProperty).U30(abc.QName("", "f")).U30(0);
             code.Op(op::kGetLocal1).Op(op::kCallPropVoid).U30(abc.QName("", "bump")).U30(0);
             code.Op(op::kGetLocal2).Op(op::kCallPropVoid).U30(trace).U30(2).Op(op::kReturnVoid);
         },
         {"var _loc_8:* = param1.f();", "param1.bump();", "trace(_loc_8, param2);", "return;"}},
        {"a top-level function is called bare, and a call left for the return is kept",
         [](AbcAsm& abc, AbcCode& code) {
             const uint32_t trace = abc.QName("", "trace");
             // The function comes from getlex and its receiver from getglobalscope, which is how a
             // plain call looks when it is made through the call instruction. No pop follows, so
             // the result is still on the stack when returnvoid ends the method. The call must be
             // printed as a statement anyway, or its effect would be lost.
             code.Op(op::kGetLex).U30(trace).Op(op::kGetGlobalScope).Op(op::kPushByte).U8(1).Op(op::kCall).U30(1);
             code.Op(op::kReturnVoid);
         },
         {"trace(1);", "return;"}},
        {"i++ read as a value keeps its old value in place",
         [](AbcAsm&, AbcCode& code) {
             // The old value is pushed before the register is stepped. With param2 at 5 the stack
             // holds 5, the register becomes 6 and the sum is 15, which is what param2++ + 10
             // yields. Reading the register late would give 16.
             code.Op(op::kGetLocal2).Op(op::kIncLocal).U30(2).Op(op::kPushByte).U8(10).Op(op::kAdd);
             code.Op(op::kConvertI).Op(op::kSetLocal).U30(4).Op(op::kReturnVoid);
         },
         {"var _loc_4:int = param2++ + 10;", "return;"}},
        {"i++ + ++i keeps each step where it is, in its order",
         [](AbcAsm&, AbcCode& code) {
             // Two steps lie between the two reads. The first belongs to the read before it and
             // the second to the read after it. Starting from 5, the first read gives 5, the
             // register goes to 6 and 7, the second read gives 7, and the sum is 12.
             code.Op(op::kGetLocal1).Op(kIncLocalI).U30(1).Op(kIncLocalI).U30(1).Op(op::kGetLocal1).Op(op::kAdd);
             code.Op(op::kConvertI).Op(op::kSetLocal).U30(4).Op(op::kReturnVoid);
         },
         {"var _loc_4:int = param1++ + ++param1;", "return;"}},
        {"--a[k - 1] and a[0]++ used as values through the compiler's registers step once and leave k",
         [](AbcAsm& abc, AbcCode& code) {
             // Kind 0x1B is a multiname whose name part comes from the stack at run time, so
             // getproperty and setproperty with it consume an index as well as the object. That is
             // what makes these accesses element accesses in brackets.
             const uint32_t element = abc.Multiname(0x1B, {abc.NamespaceSet({abc.PackageNamespace("")})});
             // Second half of both updates: reloads object, index and new value from registers 5,
             // 6 and 7 for the store, then converts whatever was left beneath them and puts it in
             // the result register. The value left beneath decides between prefix and postfix.
             auto storeBack = [&](uint32_t result) {
                 code.Op(op::kGetLocal).U30(5).Op(op::kGetLocal).U30(6).Op(op::kGetLocal).U30(7);
                 code.Op(op::kSetProperty).U30(element).Op(op::kConvertI).Op(op::kSetLocal).U30(result);
             };
             code.Op(op::kGetLocal1).Op(op::kDup).Op(op::kSetLocal).U30(5);
             // The index is computed once and kept in register 6 for the store, so it must not
             // show up as an assignment to param2. With param2 at 3 and element 2 holding 9, the
             // code reads and writes element 2 and param2 remains 3.
             code.Op(op::kGetLocal2).Op(op::kPushByte).U8(1).Op(op::kSubtract).Op(op::kDup).Op(op::kSetLocal).U30(6);
             // The dup comes after the decrement, so the copy left on the stack is the new value.
             // An element of 9 is stored as 8 and the result is 8 too, hence the prefix form.
             code.Op(op::kGetProperty).U30(element).Op(op::kDecrement).Op(op::kDup).Op(op::kSetLocal).U30(7);
             storeBack(4);
             code.Op(op::kGetLocal1).Op(op::kDup).Op(op::kSetLocal).U30(5);
             code.Op(op::kPushByte).U8(0).Op(op::kDup).Op(op::kSetLocal).U30(6);
             // Here the dup comes before the increment: the number before the step remains as the
             // result and the stepped one goes to register 7. An element of 9 yields 9 and is
             // stored as 10, hence the postfix form.
             code.Op(op::kGetProperty).U30(element).Op(kConvertD).Op(op::kDup).Op(op::kIncrement);
             code.Op(op::kSetLocal).U30(7);
             // The result goes to a parameter's register this time, so the line is a plain
             // assignment without var.
             storeBack(3);
             code.Op(op::kReturnVoid);
         },
         {"var _loc_4:int = --param1[param2 - 1];", "param3 = param1[0]++;", "return;"}},
        {"a store whose kept value the loop tests is an assignment inside the condition",
         [](AbcAsm& abc, AbcCode& code) {
             const auto body = code.NewLabel(), test = code.NewLabel();
             code.Branch(op::kJump, test).Bind(body).Op(op::kLabel).Op(op::kIncLocal).U30(2);
             code.Bind(test).Op(op::kGetLocal1).Op(op::kCallProperty).U30(abc.QName("", "next")).U30(0);
             // The store sits between the call and the comparison, and the copy made by dup is
             // what gets compared with null. It runs at each test, so taking it out as a statement
             // before the loop would call next() once instead of once per pass.
             code.Op(op::kDup).Op(op::kCoerceS).Op(op::kSetLocal3).Op(op::kPushNull).Branch(kIfNe, body);
             code.Op(op::kReturnVoid);
         },
         {"while ((param3 = param1.next()) != null)", "{", "param2++;", "}// end while", "return;"}},
        {"a value converted before its dup is the local's: the store is a statement and the test reads the local",
         [](AbcAsm&, AbcCode& code) {
             const auto small = code.NewLabel();
             // The conversion comes before the dup, so the local and the tested copy are the same
             // int. For 7 and 2 both are 3, the test 3 > 3 fails and 0 is returned. Testing the
             // bare quotient 3.5 would return 1.
             code.Op(op::kGetLocal1).Op(op::kGetLocal2).Op(kDivide).Op(op::kConvertI).Op(op::kDup);
             // Ifngt skips the body when the comparison does not hold, NaN included. The body
             // therefore runs exactly when param3 > 3 is true, and the condition needs no
             // negation.
             code.Op(op::kSetLocal3).Op(op::kPushByte).U8(3).Branch(kIfNgt, small);
             code.Op(op::kPushByte).U8(1).Op(op::kReturnValue).Bind(small).Op(op::kPushByte).U8(0).Op(op::kReturnValue);
         },
         {"param3 = param1 / param2;", "if (param3 > 3)", "{", "return 1;", "}// end if", "return 0;"}},
        {"a body skipped when a <= b runs on !(a <= b), which NaN passes and a > b does not",
         [](AbcAsm&, AbcCode& code) {
             const auto skip = code.NewLabel();
             // With NaN on either side, ifle does not jump, so the body runs and returns 1.
             // Written as param1 > param2 the condition would be false and the method would return
             // 0.
             code.Op(op::kGetLocal1).Op(op::kGetLocal2).Branch(kIfLe, skip);
             code.Op(op::kPushByte).U8(1).Op(op::kReturnValue).Bind(skip).Op(op::kPushByte).U8(0).Op(op::kReturnValue);
         },
         {"if (!(param1 <= param2))", "{", "return 1;", "}// end if", "return 0;"}},
        {"a local's type is its coercion's, and a null start says nothing of it",
         [](AbcAsm&, AbcCode& code) {
             // The conversion right before the store gives the declaration its int type and is not
             // printed as a cast, because storing into an int local converts in the same way. The
             // null stored next has no coercion before it, so that local remains untyped.
             code.Op(op::kGetLocal1).Op(op::kGetLocal2).Op(kDivide).Op(op::kConvertI).Op(op::kSetLocal).U30(4);
             code.Op(op::kPushNull).Op(op::kSetLocal).U30(5).Op(op::kReturnVoid);
         },
         {"var _loc_4:int = param1 / param2;", "var _loc_5:* = null;", "return;"}},
        {"an object literal kept in a local for the return is made once",
         [](AbcAsm&, AbcCode& code) {
             // Register 4 is written but not read again, and the value returned is the other copy
             // on the stack. Printing the literal for both copies would create two objects, so the
             // store disappears and the literal is returned directly.
             code.Op(op::kNewObject).U30(0).Op(op::kDup).Op(op::kSetLocal).U30(4).Op(op::kReturnValue);
         },
         {"return {};"}},
        {"a value kept in a temporary for the return (a catch block's) is returned as it is",
         [](AbcAsm& abc, AbcCode& code) {
             // The kill of another register stands between the store and the read. It must not
             // keep the two from being joined, since it does not touch register 4.
             code.Op(op::kPushString).U30(abc.String("type")).Op(op::kSetLocal).U30(4).Op(op::kKill).U30(5);
             code.Op(op::kGetLocal).U30(4).Op(op::kReturnValue);
         },
         {"return \"type\";"}},
        {"a converted temporary keeps its conversion",
         [](AbcAsm&, AbcCode& code) {
             // Folding this temporary into the return would lose the truncation: 7 / 2 returns 3
             // through the int local but 3.5 as a bare quotient. That is why it remains a declared
             // local, unlike the string in the case before.
             code.Op(op::kGetLocal1).Op(op::kGetLocal2).Op(kDivide).Op(op::kConvertI).Op(op::kSetLocal).U30(4);
             code.Op(op::kGetLocal).U30(4).Op(op::kReturnValue);
         },
         {"var _loc_4:int = param1 / param2;", "return _loc_4;"}},
        {"an E4X filter kept in a local for the return is returned as the filter",
         [](AbcAsm& abc, AbcCode& code) {
             // Registers in this case: 4 holds the list being filtered, 5 the iteration index, 6
             // the current element and 7 the list being built. None of them may appear in the
             // rendered line, because the loop as a whole is the filter expression.
             const uint32_t item = abc.QName("", "item"), list = abc.QName("", "XMLList");
             // Kind 0x0D is a qualified name that denotes an attribute, which is why the lookup of
             // id reads as @id.
             const uint32_t id = abc.Multiname(0x0D, {abc.PackageNamespace(""), abc.String("id")});
             const uint32_t any = abc.Multiname(0x1B, {abc.NamespaceSet({abc.PackageNamespace("")})});
             const auto body = code.NewLabel(), test = code.NewLabel(), skip = code.NewLabel();
             code.Op(op::kGetLocal1).Op(op::kGetProperty).U30(item).Op(kCheckFilter).Op(op::kSetLocal).U30(4);
             code.Op(op::kPushByte).U8(0).Op(op::kSetLocal).U30(5);
             code.Op(op::kGetLex).U30(list).Op(op::kPushString).U30(abc.String("")).Op(op::kConstruct).U30(1);
             code.Op(op::kSetLocal).U30(7).Branch(op::kJump, test);
             code.Bind(body).Op(op::kLabel).Op(op::kGetLocal).U30(4).Op(op::kGetLocal).U30(5).Op(op::kNextValue);
             // Pushwith puts the current element on the scope chain, so the getlex that follows
             // finds the attribute on that element and not on this. That is the meaning a name has
             // inside the parentheses of an E4X filter.
             code.Op(op::kDup).Op(op::kSetLocal).U30(6).Op(op::kPushWith).Op(op::kGetLex).U30(id);
             // The jump leaves out an element when the values differ, so the filter's own
             // condition is the opposite test, @id == param2.
             code.Op(op::kGetLocal2).Branch(kIfNe, skip);
             code.Op(op::kGetLocal).U30(7).Op(op::kGetLocal).U30(5).Op(op::kGetLocal).U30(6);
             code.Op(op::kSetProperty).U30(any);
             // Both the kept and the skipped element arrive here, so the scope pushed for the
             // element is removed on either path before the next test.
             code.Bind(skip).Op(op::kPopScope);
             // Hasnext2 advances the index in register 5, and that same index is used as the key
             // when an element is added to the list in register 7.
             code.Bind(test).Op(op::kHasNext2).U30(4).U30(5).Branch(op::kIfTrue, body);
             code.Op(op::kGetLocal).U30(7).Op(op::kReturnValue);
         },
         {"return param1.item.(@id == param2);"}},
        {"super read through the scope chain stays super",
         [](AbcAsm& abc, AbcCode& code) {
             const uint32_t name = abc.QName("", "name");
             // The receiver is found by a scope lookup instead of coming from register 0. The
             // getsuper instruction decides the meaning all the same; printing a bare name would
             // read the override rather than the inherited property.
             code.Op(op::kFindPropStrict).U30(name).Op(op::kGetSuper).U30(name).Op(op::kReturnValue);
         },
         {"return super.name;"}},
        {"a new object kept twice by dup, dup, setlocal: both later stores go to the local",
         [](AbcAsm& abc, AbcCode& code) {
             const uint32_t layout = abc.QName("", "Layout"), across = abc.QName("", "across"),
                            down = abc.QName("", "down");
             code.Op(op::kFindPropStrict).U30(layout).Op(op::kConstructProp).U30(layout).U30(0);
             // Three references to the same object exist after the two dups. One goes into
             // register 4 and two remain on the stack, each consumed later by one setproperty. The
             // later stores have to name the local, because repeating the constructor expression
             // would create further objects.
             code.Op(op::kCoerce).U30(layout).Op(op::kDup).Op(op::kDup).Op(op::kSetLocal).U30(4);
             // Register 5 merely carries the assigned value from the inner assignment to the outer
             // one and is killed after its read. The pair thus becomes a chained assignment, with
             // across stored first and down second, the order in which such a chain runs.
             code.Op(op::kGetLocal3).Op(op::kDup).Op(op::kSetLocal).U30(5).Op(op::kSetProperty).U30(across);
             code.Op(op::kGetLocal).U30(5).Op(op::kKill).U30(5).Op(op::kSetProperty).U30(down);
             code.Op(op::kGetLocal).U30(4).Op(op::kReturnValue);
         },
         {"var _loc_4:Layout = new Layout();", "_loc_4.down = _loc_4.across = param3;", "return _loc_4;"}},
    };
    for (const Case& c : cases) Check(c);
}

// Sets out when a while layout may be written as a for. The local stored just before the loop has
// to be the one that is stepped, the last action of the body has to count that local up or down,
// and no continue may jump to the test past the step. The last three rows each break one of these
// conditions and must remain while loops.
TEST(As3RecompiledMeaning, ForLoops)
{
    // _loc_4 = start; while (_loc_4 < param1) { body; step }.
    const auto loop = [](AbcCode& code, uint8_t startLocal, const std::function<void(AbcCode&)>& body,
                         const std::function<void(AbcCode&)>& step, uint8_t test = op::kIfLt) {
        // The labels are made inside the helper, so a row may call it on its own code without
        // clashing with labels it made itself.
        const auto top = code.NewLabel(), check = code.NewLabel();
        code.Op(startLocal).Op(op::kConvertI).Op(op::kSetLocal).U30(4);
        // Entry goes to the test first. If the start value already fails it, the body runs zero
        // times, which is what sets this layout apart from a do-while.
        code.Branch(op::kJump, check).Bind(top).Op(op::kLabel);
        body(code);
        step(code);
        // The test compares register 4 with param1, and a true comparison jumps back to the body.
        // Passing another branch opcode turns the direction round, as the counting-down case does.
        code.Bind(check).Op(op::kGetLocal).U30(4).Op(op::kGetLocal1).Branch(test, top);
    };
    const auto addToParam2 = [](AbcCode& code) {
        // The old param2 is pushed before the loop variable, so the sum can be written as param2
        // += _loc_4. The operand order matters, since adding strings joins them left to right.
        code.Op(op::kGetLocal2).Op(op::kGetLocal).U30(4).Op(op::kAdd).Op(op::kSetLocal2);
    };
    const auto increment = [](AbcCode& code) { code.Op(kIncLocalI).U30(4); };
    const Case cases[] = {
        {"a while loop after the store of its local, ending with its step, is a for",
         [&](AbcAsm&, AbcCode& code) {
             // Worked through with param3 at 0, param1 at 3 and param2 at 0: the body adds 0, 1
             // and 2, leaving 3, and the loop ends when the local reaches 3.
             loop(code, op::kGetLocal3, addToParam2, increment);
             code.Op(op::kReturnVoid);
         },
         {"for (var _loc_4:int = param3; _loc_4 < param1; _loc_4++)", "{", "param2 += _loc_4;",
          "}// end for", "return;"}},
        {"a for counting down",
         [&](AbcAsm&, AbcCode& code) {
             loop(code, op::kGetLocal3, addToParam2, [](AbcCode& c) { c.Op(kDecLocalI).U30(4); }, kIfGt);
             code.Op(op::kReturnVoid);
         },
         {"for (var _loc_4:int = param3; _loc_4 > param1; _loc_4--)", "{", "param2 += _loc_4;",
          "}// end for", "return;"}},
        {"a for whose start is its type's default keeps it, the local before it declared bare",
         [&](AbcAsm&, AbcCode& code) {
             const auto top = code.NewLabel(), check = code.NewLabel();
             // Two stores of zero in a row precede the loop, but just the second one is stepped by
             // it. Int locals begin at 0, so the running sum can be declared bare, while the loop
             // variable keeps its visible start in the for head.
             code.Op(op::kPushByte).U8(0).Op(op::kSetLocal).U30(4).Op(op::kPushByte).U8(0).Op(op::kSetLocal).U30(5);
             code.Branch(op::kJump, check).Bind(top).Op(op::kLabel);
             code.Op(op::kGetLocal).U30(4).Op(op::kGetLocal).U30(5).Op(op::kAdd).Op(op::kConvertI).Op(op::kSetLocal).U30(4);
             code.Op(kIncLocalI).U30(5);
             code.Bind(check).Op(op::kGetLocal).U30(5).Op(op::kGetLocal1).Branch(op::kIfLt, top);
             code.Op(op::kGetLocal).U30(4).Op(op::kReturnValue);
         },
         {"var _loc_4:int;", "for (var _loc_5:int = 0; _loc_5 < param1; _loc_5++)", "{", "_loc_4 += _loc_5;",
          "}// end for", "return _loc_4;"}},
        {"a for's start after a local numbered above it stays the for's",
         [&](AbcAsm&, AbcCode& code) {
             // Register 5 is stored before register 4, so the order of the stores and not the
             // register numbers must decide which store becomes the start of the for.
             code.Op(op::kGetLocal2).Op(op::kConvertI).Op(op::kSetLocal).U30(5);
             loop(code, op::kGetLocal3, [](AbcCode& c) { c.Op(kIncLocalI).U30(5); }, increment);
             code.Op(op::kGetLocal).U30(5).Op(op::kReturnValue);
         },
         {"var _loc_5:int = param2;", "for (var _loc_4:int = param3; _loc_4 < param1; _loc_4++)", "{", "_loc_5++;",
          "}// end for", "return _loc_5;"}},
        {"a local declared bare and numbered after the for's is declared first in its body",
         [&](AbcAsm&, AbcCode& code) {
             // ActionScript 3 locals belong to the whole function, and a bare declaration does not
             // reset them. Declared inside the body, _loc_5 still counts across passes and can be
             // read after the loop: with param3 at 0 and param1 at 3 the method returns 3.
             code.Op(op::kPushByte).U8(0).Op(op::kSetLocal).U30(5);
             loop(code, op::kGetLocal3, [](AbcCode& c) { c.Op(kIncLocalI).U30(5); }, increment);
             code.Op(op::kGetLocal).U30(5).Op(op::kReturnValue);
         },
         {"for (var _loc_4:int = param3; _loc_4 < param1; _loc_4++)", "{", "var _loc_5:int;", "_loc_5++;",
          "}// end for", "return _loc_5;"}},
        {"a step that is no count keeps the while",
         [&](AbcAsm&, AbcCode& code) {
             loop(code, op::kGetLocal3, addToParam2, [](AbcCode& c) {
                 // This closing store copies param2 into the loop variable instead of counting it.
                 // It stays an ordinary last statement of the body.
                 c.Op(op::kGetLocal2).Op(op::kConvertI).Op(op::kSetLocal).U30(4);
             });
             code.Op(op::kReturnVoid);
         },
         {"var _loc_4:int = param3;", "while (_loc_4 < param1)", "{", "param2 += _loc_4;", "_loc_4 = param2;",
          "}// end while", "return;"}},
        {"a continue to the test keeps the while: a for would step first",
         [&](AbcAsm&, AbcCode& code) {
             const auto top = code.NewLabel(), check = code.NewLabel();
             code.Op(op::kGetLocal3).Op(op::kConvertI).Op(op::kSetLocal).U30(4);
             code.Branch(op::kJump, check).Bind(top).Op(op::kLabel);
             // The jump goes to the test and misses the increment that follows. With param2 at 3
             // and param3 below param1 the loop repeats without end, because nothing changes. In a
             // for, continue would run _loc_4++ and the loop would finish, so the two forms do not
             // mean the same.
             code.Op(op::kGetLocal2).Op(op::kPushByte).U8(3).Branch(kIfEq, check);
             addToParam2(code);
             increment(code);
             code.Bind(check).Op(op::kGetLocal).U30(4).Op(op::kGetLocal1).Branch(op::kIfLt, top);
             code.Op(op::kReturnVoid);
         },
         {"var _loc_4:int = param3;", "while (_loc_4 < param1)", "{", "if (param2 == 3)", "{", "continue;",
          "}// end if", "param2 += _loc_4;", "_loc_4++;", "}// end while", "return;"}},
        {"a step of another local than the one stored before keeps the while",
         [&](AbcAsm&, AbcCode& code) {
             // The increment is a proper count, but of param2, while the store before the loop set
             // register 4. Joining the two in one for head would present param2 as the loop
             // variable.
             loop(code, op::kGetLocal3, addToParam2, [](AbcCode& c) { c.Op(kIncLocalI).U30(2); });
             code.Op(op::kReturnVoid);
         },
         {"var _loc_4:int = param3;", "while (_loc_4 < param1)", "{", "param2 += _loc_4;", "param2++;",
          "}// end while", "return;"}},
    };
    for (const Case& c : cases) Check(c);
}

// Follows jumps that leave a loop or restart it. What a jump means depends on where it lands: past
// the innermost loop it is a plain break, at that loop's test or step a continue, and beyond an
// outer statement it needs that statement's label.
TEST(As3RecompiledMeaning, LoopExits)
{
    const Case cases[] = {
        {"a loop entered at its body is a do-while",
         [](AbcAsm&, AbcCode& code) {
             const auto body = code.NewLabel();
             // Control falls straight into the body with no jump to the test before it. With
             // param1 at 20 the increment still happens once, giving 21, before the test ends the
             // loop; a while would leave 20.
             code.Bind(body).Op(op::kLabel).Op(op::kIncLocal).U30(1);
             code.Op(op::kGetLocal1).Op(op::kPushByte).U8(10).Branch(op::kIfLt, body).Op(op::kReturnVoid);
         },
         {"do", "{", "param1++;", "}while (param1 < 10)", "return;"}},
        {"a branch to the exit of while (true) is a break",
         [](AbcAsm&, AbcCode& code) {
             const auto body = code.NewLabel(), test = code.NewLabel(), exit = code.NewLabel();
             code.Branch(op::kJump, test).Bind(body).Op(op::kLabel);
             // The taken branch is itself the break, so the condition is printed as it stands,
             // param1 <= 0. Where the same opcode skips a body instead, as in the NaN case above,
             // the condition has to be negated.
             code.Op(op::kGetLocal1).Op(op::kPushByte).U8(0).Branch(kIfLe, exit).Op(kDecLocalI).U30(1);
             // The test is an unconditional jump back, so control cannot fall through to the exit.
             // The one way out is the branch in the body, and the loop's condition is therefore
             // true.
             code.Bind(test).Branch(op::kJump, body).Bind(exit).Op(op::kReturnVoid);
         },
         {"while (true)", "{", "if (param1 <= 0)", "{", "break;", "}// end if", "param1--;", "}// end while",
          "return;"}},
        {"a branch out of the outer loop breaks it by its label",
         [](AbcAsm&, AbcCode& code) {
             const auto outerBody = code.NewLabel(), outerTest = code.NewLabel(), innerBody = code.NewLabel(),
                        innerTest = code.NewLabel(), exit = code.NewLabel();
             code.Branch(op::kJump, outerTest).Bind(outerBody).Op(op::kLabel);
             code.Branch(op::kJump, innerTest).Bind(innerBody).Op(op::kLabel);
             // The target lies beyond the outer loop's test. An unlabelled break would leave just
             // the inner loop and go on to param3++. Starting from param1 at 5 with the others at
             // 0, the jump happens when param2 reaches 3, and param3 is still 0.
             code.Op(op::kGetLocal2).Op(op::kPushByte).U8(3).Branch(kIfEq, exit).Op(op::kIncLocal).U30(2);
             code.Bind(innerTest).Op(op::kGetLocal2).Op(op::kGetLocal1).Branch(op::kIfLt, innerBody);
             code.Op(op::kIncLocal).U30(3);
             code.Bind(outerTest).Op(op::kGetLocal3).Op(op::kGetLocal1).Branch(op::kIfLt, outerBody);
             code.Bind(exit).Op(op::kReturnVoid);
         },
         {"label1:", "while (param3 < param1)", "{", "while (param2 < param1)", "{", "if (param2 == 3)", "{",
          "break label1;", "}// end if", "param2++;", "}// end while", "param3++;", "}// end while", "return;"}},
        {"a label instruction before the init of a loop makes the labelled loop a for",
         [](AbcAsm&, AbcCode& code) {
             const auto outerBody = code.NewLabel(), outerTest = code.NewLabel(), innerBody = code.NewLabel(),
                        innerTest = code.NewLabel(), exit = code.NewLabel();
             // The label instruction stands before the store of the start value. The label
             // therefore belongs to the loop together with its initial store, and label1 is
             // printed in front of the for head instead of between the store and a while.
             code.Op(op::kLabel).Op(op::kPushByte).U8(0).Op(op::kSetLocal).U30(4);
             code.Branch(op::kJump, outerTest).Bind(outerBody).Op(op::kLabel);
             // The inner start is stored inside the outer body, so it is repeated on each outer
             // pass and belongs in the inner for head.
             code.Op(op::kPushByte).U8(0).Op(op::kSetLocal).U30(5);
             code.Branch(op::kJump, innerTest).Bind(innerBody).Op(op::kLabel);
             code.Op(op::kGetLocal).U30(5).Op(op::kPushByte).U8(3).Branch(kIfEq, exit).Op(op::kIncLocal).U30(5);
             code.Bind(innerTest).Op(op::kGetLocal).U30(5).Op(op::kGetLocal1).Branch(op::kIfLt, innerBody);
             code.Op(op::kIncLocal).U30(4);
             code.Bind(outerTest).Op(op::kGetLocal).U30(4).Op(op::kGetLocal1).Branch(op::kIfLt, outerBody);
             code.Bind(exit).Op(op::kReturnVoid);
         },
         {"label1:", "for (var _loc_4:int = 0; _loc_4 < param1; _loc_4++)", "{",
          "for (var _loc_5:int = 0; _loc_5 < param1; _loc_5++)", "{", "if (_loc_5 == 3)", "{", "break label1;",
          "}// end if", "}// end for", "}// end for", "return;"}},
        {"a branch from an inner loop to a labelled outer loop's test is continue with its label",
         [](AbcAsm&, AbcCode& code) {
             const auto outerBody = code.NewLabel(), outerTest = code.NewLabel(), innerBody = code.NewLabel(),
                        innerTest = code.NewLabel();
             // Registers 5 and 6 carry the outer object and its index, registers 7 and 8 the inner
             // ones. Their set-up stores are part of the for each heads and must not be printed as
             // locals.
             code.Op(op::kLabel).Op(op::kPushByte).U8(0).Op(op::kSetLocal).U30(6);
             code.Op(op::kGetLocal1).Op(op::kSetLocal).U30(5).Branch(op::kJump, outerTest);
             code.Bind(outerBody).Op(op::kLabel).Op(op::kGetLocal).U30(5).Op(op::kGetLocal).U30(6);
             code.Op(op::kNextValue).Op(op::kSetLocal).U30(4);
             code.Op(op::kPushByte).U8(0).Op(op::kSetLocal).U30(8);
             code.Op(op::kGetLocal).U30(4).Op(op::kSetLocal).U30(7).Branch(op::kJump, innerTest);
             code.Bind(innerBody).Op(op::kLabel).Op(op::kGetLocal).U30(7).Op(op::kGetLocal).U30(8);
             // The inner element goes into param2, which already exists, so that loop head has no
             // var. The outer element in register 4 gets its declaration in the head.
             code.Op(op::kNextValue).Op(op::kSetLocal2);
             // The branch lands on the outer hasnext2, which moves on to the next outer element.
             // Seen from the inner loop this is a continue of the outer one; an unlabelled
             // continue would merely fetch the next inner element.
             code.Op(op::kGetLocal2).Op(op::kPushByte).U8(0).Branch(op::kIfLt, outerTest).Op(op::kIncLocal).U30(3);
             code.Bind(innerTest).Op(op::kHasNext2).U30(7).U30(8).Branch(op::kIfTrue, innerBody);
             code.Bind(outerTest).Op(op::kHasNext2).U30(5).U30(6).Branch(op::kIfTrue, outerBody);
             code.Op(op::kReturnVoid);
         },
         {"label1:", "for each (var _loc_4:* in param1)", "{", "for each (param2 in _loc_4)", "{",
          "if (param2 < 0)", "{", "continue label1;", "}// end if", "param3++;", "}// end of for each ... in",
          "}// end of for each ... in", "return;"}},
        {"a branch past the end of a labelled statement holding a loop breaks it by its label",
         [](AbcAsm&, AbcCode& code) {
             const auto body = code.NewLabel(), test = code.NewLabel(), out = code.NewLabel();
             code.Op(op::kLabel).Branch(op::kJump, test);
             // The target is past param2++, the statement after the loop, so leaving the loop
             // alone is not enough. With param1 at 3 on entry param2 is unchanged, while with
             // param1 at 12 the loop is not entered and param2 is incremented.
             code.Bind(body).Op(op::kLabel).Op(op::kGetLocal1).Op(op::kPushByte).U8(3).Branch(kIfEq, out);
             code.Op(op::kIncLocal).U30(1);
             code.Bind(test).Op(op::kGetLocal1).Op(op::kPushByte).U8(10).Branch(op::kIfLt, body);
             code.Op(op::kIncLocal).U30(2);
             code.Bind(out).Op(op::kReturnVoid);
         },
         {"label1:", "{", "while (param1 < 10)", "{", "if (param1 == 3)", "{", "break label1;", "}// end if",
          "param1++;", "}// end while", "param2++;", "}// end block", "return;"}},
        {"a jump out of a switch to the step of the loop around it is a continue of a for loop",
         [](AbcAsm&, AbcCode& code) {
             const auto body = code.NewLabel(), test = code.NewLabel(), zero = code.NewLabel(),
                        one = code.NewLabel(), dispatch = code.NewLabel(), after = code.NewLabel(),
                        step = code.NewLabel();
             // The labels matter in this order: after is where the switch ends, step is where the
             // for counts. The difference between break and continue is whether a case body jumps
             // to the one or the other.
             code.Op(op::kPushByte).U8(0).Op(op::kSetLocal).U30(4).Branch(op::kJump, test);
             code.Bind(body).Op(op::kLabel).Op(op::kGetLocal).U30(4).Op(op::kSetLocal).U30(5);
             code.Branch(op::kJump, dispatch);
             code.Bind(zero).Op(op::kLabel).Op(op::kIncLocal).U30(3).Branch(op::kJump, step);
             code.Bind(one).Op(op::kLabel).Op(op::kDecLocal).U30(3).Branch(op::kJump, after);
             // The dispatch sits behind the case bodies and pushes the constant before the value.
             // Register 5 is a copy of the loop variable made for these comparisons, so the switch
             // is printed on _loc_4 itself.
             code.Bind(dispatch).Op(op::kPushByte).U8(0).Op(op::kGetLocal).U30(5).Branch(kIfStrictEq, zero);
             code.Op(op::kPushByte).U8(1).Op(op::kGetLocal).U30(5).Branch(kIfStrictEq, one);
             // No match and no default: control goes to the end of the switch. With param1 at 3
             // the loop sees 0, 1 and 2; case 0 skips param2++, case 1 and the unmatched 2 run it,
             // so param2 grows by 2 and param3 ends where it began.
             code.Branch(op::kJump, after);
             code.Bind(after).Op(op::kIncLocal).U30(2);
             code.Bind(step).Op(kIncLocalI).U30(4);
             code.Bind(test).Op(op::kGetLocal).U30(4).Op(op::kGetLocal1).Branch(op::kIfLt, body).Op(op::kReturnVoid);
         },
         {"for (var _loc_4:int = 0; _loc_4 < param1; _loc_4++)", "{", "switch(_loc_4)", "{", "case 0:", "{",
          "param3++;", "continue;", "}// end case", "case 1:", "{", "param3--;", "break;", "}// end case",
          "}// end switch", "param2++;", "}// end for", "return;"}},
    };
    for (const Case& c : cases) Check(c);
}

// Labels on blocks that are not themselves loops, and jumps that leave or restart an enclosing
// statement. Each jump is read by its landing place, so the rows place statements between the
// possible targets to make a wrong choice change what runs.
TEST(As3RecompiledMeaning, LabelledBlocks)
{
    const Case cases[] = {
        {"jumps past a labelled block break it, from its own level and from a loop inside it",
         [](AbcAsm&, AbcCode& code) {
             const auto notZero = code.NewLabel(), body = code.NewLabel(), test = code.NewLabel(),
                        out = code.NewLabel();
             code.Op(op::kLabel).Op(op::kGetLocal1).Op(op::kPushByte).U8(0).Branch(kIfNe, notZero);
             // This jump leaves an if inside the block, with no loop around it, so an unlabelled
             // break would have nothing to act on. It has to carry the label.
             code.Op(op::kIncLocal).U30(2).Branch(op::kJump, out);
             code.Bind(notZero).Op(op::kPushByte).U8(0).Op(op::kSetLocal).U30(4).Branch(op::kJump, test);
             // The same target is reached from inside the loop. With param1 at 4 the loop stops at
             // _loc_4 equal to 4 and param3++ is skipped; with param1 at 12 the loop runs out at
             // 10 and param3++ is executed.
             code.Bind(body).Op(op::kLabel).Op(op::kGetLocal).U30(4).Op(op::kGetLocal1).Branch(kIfEq, out);
             code.Op(op::kIncLocal).U30(4);
             code.Bind(test).Op(op::kGetLocal).U30(4).Op(op::kPushByte).U8(10).Branch(op::kIfLt, body);
             code.Op(op::kIncLocal).U30(3);
             code.Bind(out).Op(op::kReturnVoid);
         },
         {"label1:", "{", "if (param1 == 0)", "{", "param2++;", "break label1;", "}// end if",
          "for (var _loc_4:int = 0; _loc_4 < 10; _loc_4++)", "{", "if (_loc_4 == param1)", "{", "break label1;",
          "}// end if", "}// end for", "param3++;", "}// end block", "return;"}},
        {"in a loop, a jump to the loop's test stays its continue and one past the block breaks the block",
         [](AbcAsm&, AbcCode& code) {
             const auto body = code.NewLabel(), test = code.NewLabel(), small = code.NewLabel(),
                        out = code.NewLabel();
             // Two label instructions follow one another: the first is the target of the loop's
             // backward branch, the second opens the labelled block in the body. Treating them as
             // one would lose label1.
             code.Branch(op::kJump, test).Bind(body).Op(op::kLabel).Op(op::kLabel);
             // This branch skips param1++ as well as the block, which is what continue does in a
             // while. The jump to out two lines further on still runs param1++, so that one has to
             // be a break of the block.
             code.Op(op::kGetLocal1).Op(op::kPushByte).U8(3).Branch(kIfEq, test);
             // The branch skips a body when param2 < 5 holds, so the body runs on the negated
             // test. Turning it into >= would change the outcome for NaN.
             code.Op(op::kGetLocal2).Op(op::kPushByte).U8(5).Branch(op::kIfLt, small);
             code.Op(op::kIncLocal).U30(2).Branch(op::kJump, out);
             code.Bind(small).Op(op::kIncLocal).U30(3);
             code.Bind(out).Op(op::kIncLocal).U30(1);
             code.Bind(test).Op(op::kGetLocal1).Op(op::kPushByte).U8(10).Branch(op::kIfLt, body);
             code.Op(op::kReturnVoid);
         },
         {"while (param1 < 10)", "{", "label1:", "{", "if (param1 == 3)", "{", "continue;", "}// end if",
          "if (!(param2 < 5))", "{", "param2++;", "break label1;", "}// end if", "param3++;", "}// end block",
          "param1++;", "}// end while", "return;"}},
        {"from an inner loop, a jump to a do-while's test past what follows the inner loop continues the do-while",
         [](AbcAsm&, AbcCode& code) {
             const auto start = code.NewLabel(), body = code.NewLabel(), test = code.NewLabel(),
                        outerTest = code.NewLabel();
             code.Bind(start).Op(op::kLabel).Op(op::kIncLocal).U30(2).Branch(op::kJump, test);
             // The landing place is the do-while's condition, beyond param1++. A plain break of
             // the inner loop would execute that increment first, so the jump has to be a continue
             // naming the outer loop.
             code.Bind(body).Op(op::kLabel).Op(op::kGetLocal1).Op(op::kPushByte).U8(3).Branch(kIfEq, outerTest);
             code.Op(op::kIncLocal).U30(3);
             code.Bind(test).Op(op::kGetLocal1).Op(op::kPushByte).U8(10).Branch(op::kIfLt, body);
             code.Op(op::kIncLocal).U30(1);
             code.Bind(outerTest).Op(op::kGetLocal2).Op(op::kPushByte).U8(5).Branch(op::kIfLt, start);
             code.Op(op::kReturnVoid);
         },
         {"label1:", "do", "{", "param2++;", "while (param1 < 10)", "{", "if (param1 == 3)", "{", "continue label1;",
          "}// end if", "param3++;", "}// end while", "param1++;", "}while (param2 < 5)", "return;"}},
    };
    for (const Case& c : cases) Check(c);
}

// A method with closures keeps its loop variable in a slot of its activation.
TEST(As3RecompiledMeaning, LoopsOverObjectsStoreIntoActivationSlots)
{
    // The same layout is built twice, once fetching names for a for in and once fetching values
    // for a for each.
    for (const bool each : {false, true}) {
        AbcAsm abc;
        std::vector<test::AbcTrait> traits = {test::AbcTrait::Slot(abc.QName("", "k"), abc.QName("", "String"))};
        // Setslot addresses the variable by this number, so it has to match the operand 1 used in
        // the body; the trait then supplies the name k and its type String.
        traits[0].slotId = 1;
        AbcCode code;
        const auto body = code.NewLabel(), test = code.NewLabel();
        // Register 4 keeps the activation object for the later slot stores, while the copy left on
        // the stack goes onto the scope chain. Neither step has a source form, so neither is
        // printed.
        code.Op(op::kGetLocal0).Op(op::kPushScope).Op(op::kNewActivation).Op(op::kDup).Op(op::kSetLocal).U30(4);
        code.Op(op::kPushScope).Op(op::kPushByte).U8(0).Op(op::kSetLocal).U30(5);
        code.Op(op::kGetLocal1).Op(op::kSetLocal).U30(6).Branch(op::kJump, test);
        code.Bind(body).Op(op::kLabel).Op(op::kGetLocal).U30(6).Op(op::kGetLocal).U30(5);
        code.Op(each ? op::kNextValue : op::kNextName).Op(op::kCoerceS);
        // The fetched value is already on the stack when the activation is loaded, so swap puts
        // the object underneath, the order setslot expects. This store is the loop variable's
        // assignment and must end up in the loop head, not as a first statement of the body.
        code.Op(op::kGetLocal).U30(4).Op(op::kSwap).Op(op::kSetSlot).U30(1);
        code.Op(op::kGetLex).U30(abc.QName("", "trace")).Op(op::kGetGlobalScope);
        // The body reads k by name through the scope chain rather than by slot, and it must come
        // out as the same variable that the loop head assigns.
        code.Op(op::kGetLex).U30(abc.QName("", "k")).Op(op::kCall).U30(1).Op(op::kPop);
        code.Bind(test).Op(op::kHasNext2).U30(6).U30(5).Branch(op::kIfTrue, body).Op(op::kReturnVoid);
        DecompiledMethod method(abc, code.Finish(), test::ThreeParams(), 8, {}, traits);
        // The variable is declared ahead of the loop because it comes from the activation's
        // traits. The loop head then names it without a second var.
        EXPECT_EQ(Rendered(method), (Lines{"var k:String;", each ? "for each (k in param1)" : "for (k in param1)", "{",
                                           "trace(k);", each ? "}// end of for each ... in" : "}// end of for ... in",
                                           "return;"}))
            << each;
    }
}

TEST(As3RecompiledMeaning, RestParameterCopiedIntoAClosureVariableIsThatVariable)
{
    AbcAsm abc;
    std::vector<test::AbcTrait> traits = {test::AbcTrait::Slot(abc.QName("", "parts"), abc.QName("", "Array"))};
    traits[0].slotId = 1;
    AbcMethod signature;
    // One untyped parameter occupies register 1, so the rest array arrives in register 2 and
    // register 3 is the first free one.
    signature.paramTypes = {0};
    signature.flags = 0x04;  // the rest parameter follows param1
    AbcCode code;
    code.Op(op::kGetLocal0).Op(op::kPushScope).Op(op::kNewActivation).Op(op::kDup).Op(op::kSetLocal).U30(3);
    // Scope 1 is the activation, pushed after this at scope 0. Register 2, the rest array, is
    // copied into its slot 1, the variable parts. The copy has no statement of its own: the
    // parameter simply takes the variable's name.
    code.Op(op::kPushScope).Op(op::kGetScopeObject).U8(1).Op(op::kGetLocal2).Op(op::kSetSlot).U30(1);
    code.Op(op::kGetScopeObject).U8(1).Op(op::kGetSlot).U30(1).Op(op::kReturnValue);
    DecompiledMethod method(abc, code.Finish(), signature, 8, {}, traits);
    EXPECT_EQ(Rendered(method), (Lines{"return parts;"}));
    const AS3MethodInfo* info = method.decompiler().GetContext().GetMethodInfo();
    // The pointer is dereferenced on the next line, so a null has to stop the test here.
    ASSERT_NE(info, nullptr);
    // Body and signature must agree. If the body said parts and the signature kept another name
    // for the rest parameter, the returned name would refer to nothing.
    EXPECT_EQ(AS3Function::ParamNames(&method.writer(), *info), (Lines{"param1", "parts"}));
}

TEST(As3RecompiledMeaning, ParameterNamesDoNotHideNamesTheBodyLooksUp)
{
    // This local struct hides the table type of the same name above, since the rows need a
    // looked-up name and a parameter list instead of an emitter. The expected lines are the three
    // parameter names in order.
    struct Case {
        const char* lookedUp;
        Lines expected;
    };
    // Without a clash the names are event, after the type Event, then param2 for the untyped one
    // and args for the rest. A clash appends 2 to the one parameter concerned, so param2 becomes
    // param22, and the other two names are left alone.
    const Case cases[] = {
        {"args", {"event", "param2", "args2"}},
        {"event", {"event2", "param2", "args"}},
        {"param2", {"event", "param22", "args"}},
        {"other", {"event", "param2", "args"}},
    };
    for (const Case& c : cases) {
        AbcAsm abc;
        AbcMethod signature;
        signature.paramTypes = {abc.QName("flash.events", "Event"), 0};
        signature.flags = 0x04;  // a rest parameter
        AbcCode code;
        // Getlex searches the scope chain and does not read a parameter's register. A parameter
        // printed with the same name would capture the lookup and change what the method returns.
        code.Op(op::kGetLex).U30(abc.QName("", c.lookedUp)).Op(op::kReturnValue);
        DecompiledMethod method(abc, code.Finish(), signature);
        const AS3MethodInfo* info = method.decompiler().GetContext().GetMethodInfo();
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(AS3Function::ParamNames(&method.writer(), *info), c.expected) << c.lookedUp;
        // The looked-up name itself must remain as it is, since it refers to something outside the
        // method; the renaming is confined to the parameter.
        EXPECT_EQ(Rendered(method), Lines{std::string("return ") + c.lookedUp + ";"}) << c.lookedUp;
    }
}

// Older compilers' switch dispatch after the case bodies: the value (kept
// in register 4) copied into register 5, then each string compared in turn
// with the case index it picks beside it; a null string is the default's
// own index, which a jump leaps over; last the index nothing picks.
struct DispatchCompare {
    // Null marks the default's entry, which is emitted without a comparison.
    const char* value;
    // Position of the body in the lookupswitch that follows at picked, not the position of the
    // comparison in this list.
    uint8_t index;
};

// Leaves exactly one index on the stack on each path to picked. The caller has to load register 4
// beforehand and bind picked directly after this call, because the last push falls through into
// it. With the entries x 0, null 1 and y 2, the value "y" fails the first comparison, leaps over
// the second entry, matches the third and pushes 2.
void OlderDispatch(AbcAsm& abc, AbcCode& code, std::initializer_list<DispatchCompare> compares, uint8_t unmatched,
                   AbcCode::Label picked)
{
    code.Op(op::kGetLocal).U30(4).Op(op::kSetLocal).U30(5);
    for (const DispatchCompare& compare : compares) {
        const AbcCode::Label next = code.NewLabel();
        if (compare.value)
            code.Op(op::kPushString).U30(abc.String(compare.value)).Op(op::kGetLocal).U30(5).Branch(op::kIfStrictNe, next);
        else
            code.Branch(op::kJump, next);
        // After a null entry these two instructions cannot be reached, as the jump just before
        // goes straight to next. They are emitted nonetheless because the recogniser has to cope
        // with them.
        code.Op(op::kPushByte).U8(compare.index).Branch(op::kJump, picked);
        code.Bind(next);
    }
    code.Op(op::kPushByte).U8(unmatched);
}

// Gathers the ways a switch can be laid out: an index into a jump table, strict comparisons that
// jump to the bodies, and comparisons that first choose an index. Two rows about a lone default
// differ just in whether the backward jump can be reached, which separates a switch from a loop.
TEST(As3RecompiledMeaning, SwitchLayouts)
{
    const Case cases[] = {
        {"a jump table after the value, less its lowest case",
         [](AbcAsm&, AbcCode& code) {
             const auto one = code.NewLabel(), shared = code.NewLabel(), other = code.NewLabel(),
                        end = code.NewLabel();
             code.Op(op::kGetLocal1).Op(op::kPushByte).U8(1).Op(op::kSubtract);
             // The table counts from 0 while the cases count from 1, so the subtracted constant is
             // added back to each label and disappears from the switch value. A param1 of 3 gives
             // index 2, the second use of shared, which therefore carries the labels 2 and 3.
             code.LookupSwitch(other, {one, shared, shared});
             code.Bind(one).Op(op::kPushByte).U8(10).Op(op::kReturnValue);
             code.Bind(shared).Op(op::kIncLocal).U30(1).Branch(op::kJump, end);
             // The default body is last and runs into the end without a jump, so it is printed
             // without a break.
             code.Bind(other).Op(op::kPushByte).U8(0).Op(op::kSetLocal1);
             code.Bind(end).Op(op::kGetLocal1).Op(op::kReturnValue);
         },
         {"switch(param1)", "{", "case 1:", "{", "return 10;", "}// end case", "case 2:", "case 3:", "{",
          "param1++;", "break;", "}// end case", "default:", "{", "param1 = 0;", "}// end default", "}// end switch",
          "return param1;"}},
        {"a chain of comparisons after the case bodies",
         [](AbcAsm& abc, AbcCode& code) {
             const uint32_t x = abc.String("x"), y = abc.String("y");
             const auto first = code.NewLabel(), second = code.NewLabel(), other = code.NewLabel(),
                        chain = code.NewLabel();
             code.Op(op::kGetLocal1).Op(op::kSetLocal).U30(4).Branch(op::kJump, chain);
             code.Bind(first).Op(op::kLabel).Op(op::kPushByte).U8(1).Op(op::kReturnValue);
             code.Bind(second).Op(op::kLabel).Op(op::kPushByte).U8(2).Op(op::kReturnValue);
             code.Bind(other).Op(op::kLabel).Op(op::kPushByte).U8(3).Op(op::kReturnValue);
             // Each constant is pushed before the value it is compared with, the reverse of how a
             // hand-written test would read. The strict comparison matches how a switch compares
             // its cases.
             code.Bind(chain).Op(op::kPushString).U30(x).Op(op::kGetLocal).U30(4).Branch(kIfStrictEq, first);
             code.Op(op::kPushString).U30(y).Op(op::kGetLocal).U30(4).Branch(kIfStrictEq, second);
             code.Branch(op::kJump, other);
         },
         {"switch(param1)", "{", "case \"x\":", "{", "return 1;", "}// end case", "case \"y\":", "{", "return 2;",
          "}// end case", "default:", "{", "return 3;", "}// end default", "}// end switch"}},
        {"a default alone: the jump goes past its label into its body, the chain is the jump back to the label",
         [](AbcAsm&, AbcCode& code) {
             const auto label = code.NewLabel(), body = code.NewLabel(), end = code.NewLabel();
             code.Op(op::kGetLocal1).Op(op::kPushByte).U8(1).Op(op::kAdd).Op(op::kSetLocal).U30(4);
             code.Branch(op::kJump, body).Bind(label).Op(op::kLabel);
             code.Bind(body).Op(op::kGetLocal1).Op(op::kPushByte).U8(2).Branch(kIfGt, end);
             // This jump makes the one after it unreachable, and that is the sign of a switch: the
             // jump back to the label is an empty comparison chain and not the end of a loop.
             code.Op(op::kPushByte).U8(7).Op(op::kSetLocal1).Branch(op::kJump, end);
             code.Branch(op::kJump, label);
             code.Bind(end).Op(op::kGetLocal1).Op(op::kReturnValue);
         },
         {"switch(param1 + 1)", "{", "default:", "{", "if (param1 > 2)", "{", "break;", "}// end if", "param1 = 7;",
          "break;", "}// end default", "}// end switch", "return param1;"}},
        {"the same layout whose body falls into the jump back: a loop, not a switch",
         [](AbcAsm&, AbcCode& code) {
             const auto label = code.NewLabel(), body = code.NewLabel(), end = code.NewLabel();
             code.Op(op::kGetLocal1).Op(op::kPushByte).U8(1).Op(op::kAdd).Op(op::kSetLocal2);
             code.Branch(op::kJump, body).Bind(label).Op(op::kLabel);
             code.Bind(body).Op(op::kGetLocal2).Op(op::kPushByte).U8(9).Branch(kIfGt, end);
             // No jump to the end follows the increment, so the jump back is reached and the code
             // repeats. With param1 at 5, param2 starts at 6, counts up to 10, fails to stay
             // within 9 and is returned as 10.
             code.Op(op::kIncLocal).U30(2);
             code.Branch(op::kJump, label);
             code.Bind(end).Op(op::kGetLocal2).Op(op::kReturnValue);
         },
         {"param2 = param1 + 1;", "do", "{", "if (param2 > 9)", "{", "break;", "}// end if", "param2++;", "}while (true)",
          "return param2;"}},
        {"older compilers' dispatch after the bodies, a default amid the cases holding an index no comparison picks",
         [](AbcAsm& abc, AbcCode& code) {
             const uint32_t log = abc.QName("", "log");
             const auto first = code.NewLabel(), other = code.NewLabel(), last = code.NewLabel(),
                        dispatch = code.NewLabel(), picked = code.NewLabel(), end = code.NewLabel();
             code.Op(op::kGetLocal1).Op(op::kSetLocal).U30(4).Branch(op::kJump, dispatch);
             code.Bind(first).Op(op::kLabel).Op(op::kPushByte).U8(1).Op(op::kSetLocal2).Branch(op::kJump, end);
             // The body has no jump at its end and runs on into the next one. The default must
             // therefore be printed between the two cases and without a break, so that an
             // unmatched value calls log() and then still sets param2 to 2.
             code.Bind(other).Op(op::kLabel).Op(op::kGetLocal0).Op(op::kCallPropVoid).U30(log).U30(0);
             code.Bind(last).Op(op::kLabel).Op(op::kPushByte).U8(2).Op(op::kSetLocal2).Branch(op::kJump, end);
             code.Bind(dispatch);
             // The unmatched index is 1, the same as the null entry, and this shared number
             // identifies the body at position 1 as the default. A value of "z" fails both
             // comparisons, pushes 1 and lands in other.
             OlderDispatch(abc, code, {{"x", 0}, {nullptr, 1}, {"y", 2}}, 1, picked);
             code.Bind(picked).Op(op::kKill).U30(5).LookupSwitch(other, {first, other, last});
             code.Bind(end).Op(op::kGetLocal2).Op(op::kReturnValue);
         },
         {"var _loc_4:* = param1;", "switch(_loc_4)", "{", "case \"x\":", "{", "param2 = 1;", "break;", "}// end case",
          "default:", "{",
          "this.log();", "}// end default", "case \"y\":", "{", "param2 = 2;", "break;", "}// end case",
          "}// end switch", "return param2;"}},
        {"older compilers' case body of a label alone falls through: one more label over the next case",
         [](AbcAsm& abc, AbcCode& code) {
             const auto first = code.NewLabel(), second = code.NewLabel(), other = code.NewLabel(),
                        dispatch = code.NewLabel(), picked = code.NewLabel(), end = code.NewLabel();
             code.Op(op::kGetLocal1).Op(op::kSetLocal).U30(4).Branch(op::kJump, dispatch);
             // Nothing but a label instruction belongs to this body, so "a" and "b" both end in
             // the body that sets param2 to 2 and can share it as two labels.
             code.Bind(first).Op(op::kLabel);
             code.Bind(second).Op(op::kLabel).Op(op::kPushByte).U8(2).Op(op::kSetLocal2).Branch(op::kJump, end);
             code.Bind(other).Op(op::kLabel).Op(op::kPushByte).U8(0).Op(op::kSetLocal2).Branch(op::kJump, end);
             code.Bind(dispatch);
             // Index 2 is given by no comparison, just by the final push, which marks the third
             // body as the default.
             OlderDispatch(abc, code, {{"a", 0}, {"b", 1}}, 2, picked);
             code.Bind(picked).Op(op::kKill).U30(5).LookupSwitch(other, {first, second, other});
             code.Bind(end).Op(op::kGetLocal2).Op(op::kReturnValue);
         },
         {"var _loc_4:* = param1;", "switch(_loc_4)", "{", "case \"a\":", "case \"b\":", "{", "param2 = 2;", "break;",
          "}// end case", "default:", "{", "param2 = 0;", "break;", "}// end default", "}// end switch",
          "return param2;"}},
    };
    for (const Case& c : cases) Check(c);
}

// o[k] op= v as newer compilers write it: the object, the name and the new
// value pass through registers before the store.
TEST(As3RecompiledMeaning, CompoundAssignments)
{
    // Builds the multiname that takes its name from the stack, so each row reads and writes an
    // element whose key is a run-time value.
    auto element = [](AbcAsm& abc) { return abc.Multiname(0x1B, {abc.NamespaceSet({abc.PackageNamespace("")})}); };
    const Case cases[] = {
        {"o[0]++ through three registers keeps its number conversion as ++",
         [&](AbcAsm& abc, AbcCode& code) {
             const uint32_t any = element(abc);
             code.Op(op::kGetLocal1).Op(op::kDup).Op(op::kSetLocal).U30(4);
             code.Op(op::kPushByte).U8(0).Op(op::kDup).Op(op::kSetLocal).U30(5);
             // The number conversion followed by increment is what ++ does. On an element holding
             // the string "5" this stores 6, whereas += 1 would store "51", so the two forms must
             // not be exchanged. No copy of the value is left over, so the update is a statement.
             code.Op(op::kGetProperty).U30(any).Op(kConvertD).Op(op::kIncrement).Op(op::kSetLocal).U30(6);
             code.Op(op::kGetLocal).U30(4).Op(op::kGetLocal).U30(5).Op(op::kGetLocal).U30(6);
             code.Op(op::kSetProperty).U30(any).Op(op::kReturnVoid);
         },
         {"param1[0]++;", "return;"}},
        {"o[k] += 10 with the name in a register",
         [&](AbcAsm& abc, AbcCode& code) {
             const uint32_t any = element(abc);
             // Register 4 holds just a copy of the key, read for the load and for the store. Once
             // both accesses are joined in one compound assignment, nothing else needs it and no
             // local is declared.
             code.Op(op::kGetLocal2).Op(op::kSetLocal).U30(4);
             code.Op(op::kGetLocal1).Op(op::kGetLocal).U30(4).Op(op::kGetProperty).U30(any);
             code.Op(op::kPushByte).U8(10).Op(op::kAdd).Op(op::kSetLocal).U30(5);
             code.Op(op::kGetLocal1).Op(op::kGetLocal).U30(4).Op(op::kGetLocal).U30(5);
             code.Op(op::kSetProperty).U30(any).Op(op::kReturnVoid);
         },
         {"param1[param2] += 10;", "return;"}},
        {"adding 1 is no increment: strings join",
         [&](AbcAsm& abc, AbcCode& code) {
             const uint32_t any = element(abc);
             code.Op(op::kGetLocal2).Op(op::kSetLocal).U30(4);
             code.Op(op::kGetLocal1).Op(op::kGetLocal).U30(4).Op(op::kGetProperty).U30(any);
             // A plain add with the constant 1 joins a string: "5" becomes "51". Writing ++ here
             // would give 6 instead.
             code.Op(op::kPushByte).U8(1).Op(op::kAdd).Op(op::kSetLocal).U30(5);
             code.Op(op::kGetLocal1).Op(op::kGetLocal).U30(4).Op(op::kGetLocal).U30(5);
             code.Op(op::kSetProperty).U30(any).Op(op::kReturnVoid);
         },
         {"param1[param2] += 1;", "return;"}},
        {"a register read again after the store keeps its value",
         [&](AbcAsm& abc, AbcCode& code) {
             const uint32_t any = element(abc);
             code.Op(op::kGetLocal2).Op(op::kSetLocal).U30(4);
             code.Op(op::kGetLocal1).Op(op::kGetLocal).U30(4).Op(op::kGetProperty).U30(any);
             code.Op(op::kPushByte).U8(10).Op(op::kMultiply).Op(op::kSetLocal).U30(5);
             code.Op(op::kGetLocal1).Op(op::kGetLocal).U30(4).Op(op::kGetLocal).U30(5);
             // The key's register is read once more by the return, after the store. It therefore
             // has to remain a declared local, while register 5, which holds just the product,
             // still dissolves into the assignment.
             code.Op(op::kSetProperty).U30(any).Op(op::kGetLocal).U30(4).Op(op::kReturnValue);
         },
         {"var _loc_4:* = param2;", "param1[_loc_4] *= 10;", "return _loc_4;"}},
        {"o.x += v through a dup of the object",
         [&](AbcAsm& abc, AbcCode& code) {
             const uint32_t x = abc.QName("", "x");
             // The dup guarantees that the property is read from and written to the same object,
             // so the object expression can be printed once.
             code.Op(op::kGetLocal1).Op(op::kDup).Op(op::kGetProperty).U30(x).Op(op::kGetLocal2).Op(op::kAdd);
             code.Op(op::kSetProperty).U30(x).Op(op::kReturnVoid);
         },
         {"param1.x += param2;", "return;"}},
        {"count -= v on the scope chain through a dup of the found object",
         [&](AbcAsm& abc, AbcCode& code) {
             const uint32_t count = abc.QName("", "count");
             // The same idea with an object found by name: the lookup happens once, its result is
             // duplicated, and the bare name stands for both the read and the write.
             code.Op(op::kFindPropStrict).U30(count).Op(op::kDup).Op(op::kGetProperty).U30(count);
             code.Op(op::kGetLocal2).Op(op::kSubtract).Op(op::kSetProperty).U30(count).Op(op::kReturnVoid);
         },
         {"count -= param2;", "return;"}},
        {"another object's property is a plain sum",
         [&](AbcAsm& abc, AbcCode& code) {
             const uint32_t x = abc.QName("", "x");
             // The duplicate is dropped again and the read goes to param2. A dup and a matching
             // property name alone are not enough for a compound form: the object read has to be
             // the object written.
             code.Op(op::kGetLocal1).Op(op::kDup).Op(op::kPop).Op(op::kGetLocal2).Op(op::kGetProperty).U30(x);
             code.Op(op::kGetLocal2).Op(op::kAdd).Op(op::kSetProperty).U30(x).Op(op::kReturnVoid);
         },
         {"param1.x = param2.x + param2;", "return;"}},
    };
    for (const Case& c : cases) Check(c);
}

// try { param1 = param1 * 2; return param2; } finally { trace(param1); }:
// the selector in register 4 says how the try was left, register 5 keeps the
// exception and register 6 the value to return.
TEST(As3RecompiledMeaning, FinallyWithItsSelector)
{
    // All paths out of the try meet in one copy of the finally body and part again at the
    // lookupswitch. The rendering has to undo this: the selector stores vanish, the saved return
    // value goes back into a return inside the try, and the rethrow is implied by the finally.
    AbcAsm abc;
    const uint32_t trace = abc.QName("", "trace");
    AbcCode code;
    const auto finallyBody = code.NewLabel(), rethrow = code.NewLabel(), returns = code.NewLabel(),
               after = code.NewLabel();
    code.Op(op::kPushByte).U8(0).Op(op::kSetLocal).U30(4);
    // The positions taken with Position mark the protected range and the handler, so the order of
    // the emitting calls fixes the exception entry. Moving an instruction across one of these
    // lines changes what the try covers.
    const uint32_t from = code.Position();
    code.Op(op::kGetLocal1).Op(op::kPushByte).U8(2).Op(op::kMultiply).Op(op::kSetLocal1);
    // The return is split in two: its value is saved before the finally body runs and selector 1
    // asks for it afterwards. With param1 at 3, the body traces 6 and the method then returns
    // param2 as it was when saved.
    code.Op(op::kGetLocal2).Op(op::kSetLocal).U30(6).Op(op::kPushByte).U8(1).Op(op::kSetLocal).U30(4);
    const uint32_t to = code.Position();
    code.Branch(op::kJump, finallyBody);
    const uint32_t target = code.Position();
    // The handler starts with the exception on the stack and saves it for a later rethrow.
    // Selector 2 lies outside the two-entry table below.
    code.Op(op::kSetLocal).U30(5).Op(op::kPushByte).U8(2).Op(op::kSetLocal).U30(4);
    code.Bind(finallyBody).Op(op::kFindPropStrict).U30(trace).Op(op::kGetLocal1).Op(op::kCallPropVoid).U30(trace).U30(1);
    // Index 0 is the normal end, index 1 the saved return, and everything else takes the default,
    // which throws the exception in register 5 again.
    code.Op(op::kGetLocal).U30(4).Op(op::kConvertI).LookupSwitch(rethrow, {after, returns});
    code.Bind(rethrow).Op(op::kGetLocal).U30(5).Op(op::kThrow);
    code.Bind(returns).Op(op::kGetLocal).U30(6).Op(op::kReturnValue);
    code.Bind(after).Op(op::kReturnVoid);
    // Zero for both the type and the name makes this a handler for whatever is thrown, without a
    // variable, which is how a finally appears in the exception table.
    DecompiledMethod method(abc, code.Finish(), test::ThreeParams(), 8, {{from, to, target, 0, 0}});
    EXPECT_EQ(Rendered(method), (Lines{"try", "{", "param1 *= 2;", "return param2;", "}// end try", "finally",
                                       "{", "trace(param1);", "}// end finally", "return;"}));
}

// break and continue out of try/finally in a loop: the selector's value
// says which, and the dispatch after the finally body jumps there.
TEST(As3RecompiledMeaning, JumpsOutOfFinallyThroughItsSelector)
{
    AbcAsm abc;
    const uint32_t trace = abc.QName("", "trace");
    AbcCode code;
    const auto body = code.NewLabel(), test = code.NewLabel(), exit = code.NewLabel(), second = code.NewLabel(),
               last = code.NewLabel(), finallyBody = code.NewLabel(), rethrow = code.NewLabel(),
               continues = code.NewLabel(), breaks = code.NewLabel(), after = code.NewLabel();
    // The selector is reset inside the loop body, so a value from an earlier pass cannot direct a
    // later one.
    code.Branch(op::kJump, test).Bind(body).Op(op::kLabel).Op(op::kPushByte).U8(0).Op(op::kSetLocal).U30(4);
    const uint32_t from = code.Position();
    code.Op(op::kGetLocal1).Op(op::kPushByte).U8(1).Branch(kIfNe, second);
    // Both exits go to the finally body and not to their real targets. Selector 1 stands for the
    // continue and, further down, selector 2 for the break; without following the selector both
    // would look like an ordinary end of the try.
    code.Op(op::kPushByte).U8(1).Op(op::kSetLocal).U30(4).Branch(op::kJump, finallyBody);
    code.Bind(second).Op(op::kGetLocal1).Op(op::kPushByte).U8(2).Branch(kIfNe, last);
    code.Op(op::kPushByte).U8(2).Op(op::kSetLocal).U30(4).Branch(op::kJump, finallyBody);
    code.Bind(last).Op(op::kIncLocal).U30(2);
    const uint32_t to = code.Position();
    code.Branch(op::kJump, finallyBody);
    const uint32_t target = code.Position();
    code.Op(op::kSetLocal).U30(5).Op(op::kPushByte).U8(3).Op(op::kSetLocal).U30(4);
    code.Bind(finallyBody).Op(op::kFindPropStrict).U30(trace).Op(op::kGetLocal1).Op(op::kCallPropVoid).U30(trace).U30(1);
    // Selectors 0, 1 and 2 lead to the normal end, the continue and the break. The 3 set by the
    // handler is past the table and takes the default, which rethrows.
    code.Op(op::kGetLocal).U30(4).Op(op::kConvertI).LookupSwitch(rethrow, {after, continues, breaks});
    code.Bind(rethrow).Op(op::kGetLocal).U30(5).Op(op::kThrow);
    code.Bind(continues).Branch(op::kJump, test);
    code.Bind(breaks).Branch(op::kJump, exit);
    // The normal end and the loop's test are the same place, so a continue cannot be told from
    // running to the end by its destination. The selector value is what keeps the continue in the
    // rendered source.
    code.Bind(after).Bind(test).Op(op::kGetLocal1).Op(op::kPushByte).U8(10).Branch(op::kIfLt, body);
    code.Bind(exit).Op(op::kReturnVoid);
    DecompiledMethod method(abc, code.Finish(), test::ThreeParams(), 8, {{from, to, target, 0, 0}});
    EXPECT_EQ(Rendered(method),
              (Lines{"while (param1 < 10)", "{", "try", "{", "if (param1 == 1)", "{", "continue;", "}// end if",
                     "if (param1 == 2)", "{", "break;", "}// end if", "param2++;", "}// end try", "finally", "{",
                     "trace(param1);", "}// end finally", "}// end while", "return;"}));
}

// A for each whose body is a try and catch, laid out as Flex compiles it: the
// try's way out past its catch jumps straight to the loop's test. Still a for
// each loop, with nothing between the try and its catch.
TEST(As3RecompiledMeaning, ForEachAroundATryWhoseWayOutIsTheLoopsTest)
{
    AbcAsm abc;
    const uint32_t error = abc.QName("", "Error"), e = abc.QName("", "e");
    AbcCode code;
    // There is no separate label for the end of the try. The test of the loop serves as that end,
    // which makes the jump out of the try look like a continue although none is to be printed.
    const auto body = code.NewLabel(), test = code.NewLabel();
    code.Op(op::kPushByte).U8(0).Op(op::kSetLocal).U30(5);
    code.Op(op::kGetLocal1).Op(op::kSetLocal).U30(6).Branch(op::kJump, test);
    code.Bind(body).Op(op::kLabel).Op(op::kGetLocal).U30(6).Op(op::kGetLocal).U30(5).Op(op::kNextValue);
    code.Op(op::kSetLocal).U30(4);
    const uint32_t from = code.Position();
    code.Op(op::kGetLocal2).Op(op::kGetLocal).U30(4).Op(op::kCallPropVoid).U30(abc.QName("", "push")).U30(1);
    const uint32_t to = code.Position();
    code.Branch(op::kJump, test);
    const uint32_t target = code.Position();
    // The exception is on the stack at entry. The catch scope object is created above it, saved in
    // register 7 and pushed as a scope, and the swap and slot store on the next line put the
    // exception into the catch variable e.
    code.Op(op::kGetLocal0).Op(op::kPushScope).Op(op::kNewCatch).U30(0).Op(op::kDup).Op(op::kSetLocal).U30(7);
    code.Op(op::kDup).Op(op::kPushScope).Op(op::kSwap).Op(op::kSetSlot).U30(1);
    code.Op(op::kGetLocal2).Op(op::kCallPropVoid).U30(abc.QName("", "fail")).U30(0).Op(op::kPopScope);
    // The catch ends by falling into the loop's test, while the try reaches it by a jump. Both
    // count as the end of the same loop pass.
    code.Op(op::kKill).U30(7);
    code.Bind(test).Op(op::kHasNext2).U30(6).U30(5).Branch(op::kIfTrue, body).Op(op::kReturnVoid);
    DecompiledMethod method(abc, code.Finish(), test::ThreeParams(), 8, {{from, to, target, error, e}});
    EXPECT_EQ(Rendered(method),
              (Lines{"for each (var _loc_4:* in param1)", "{", "try", "{", "param2.push(_loc_4);", "}// end try",
                     "catch (e:Error)", "{", "param2.fail();", "}// end catch", "}// end of for each ... in", "return;"}));
}

// Two tries in a row, each with an empty catch: the second protects its own
// code and is no part of the first one's catch.
TEST(As3RecompiledMeaning, TriesInARow)
{
    AbcAsm abc;
    const uint32_t error = abc.QName("", "Error"), e = abc.QName("", "e");
    AbcCode code;
    std::vector<AbcException> handlers;
    const auto after = code.NewLabel(), end = code.NewLabel();
    // The first pass builds the try that leads to after, the second the one that leads to end.
    // Whether handlers is still empty tells the passes apart, so the entry must not be added
    // before the last use of that test.
    for (const char* name : {"first", "second"}) {
        const uint32_t from = code.Position();
        code.Op(op::kGetLocal1).Op(op::kCallPropVoid).U30(abc.QName("", name)).U30(0);
        const uint32_t to = code.Position();
        code.Branch(op::kJump, handlers.empty() ? after : end);
        const uint32_t target = code.Position();
        // Newcatch names its entry in the exception table, so the operand has to equal the index
        // this handler is about to get in the vector.
        code.Op(op::kGetLocal0).Op(op::kPushScope).Op(op::kNewCatch).U30(uint32_t(handlers.size()));
        code.Op(op::kDup).Op(op::kSetLocal).U30(5 + uint32_t(handlers.size())).Op(op::kDup).Op(op::kPushScope);
        code.Op(op::kSwap).Op(op::kSetSlot).U30(1).Op(op::kPopScope);
        // Binding after here places it at the first instruction of the second try, so the way out
        // of the first try lands exactly where the next protected range begins.
        if (handlers.empty()) code.Bind(after);
        handlers.push_back({from, to, target, error, e});
    }
    code.Bind(end).Op(op::kReturnVoid);
    DecompiledMethod method(abc, code.Finish(), test::ThreeParams(), 8, handlers);
    EXPECT_EQ(Rendered(method), (Lines{"try", "{", "param1.first();", "}// end try", "catch (e:Error)", "{",
                                       "}// end catch", "try", "{", "param1.second();", "}// end try",
                                       "catch (e:Error)", "{", "}// end catch", "return;"}));
}

// A protected range that ends past the jump over its handler, on a nop (as
// newer compilers leave it before a finally): the catch is still the try's.
TEST(As3RecompiledMeaning, TryEndingOnANopKeepsItsCatch)
{
    AbcAsm abc;
    const uint32_t error = abc.QName("", "Error"), e = abc.QName("", "e");
    AbcCode code;
    const auto end = code.NewLabel();
    const uint32_t from = code.Position();
    code.Op(op::kGetLocal1).Op(op::kCallPropVoid).U30(abc.QName("", "open")).U30(0).Branch(op::kJump, end);
    // The jump over the handler has already been emitted, so it lies inside the range, unlike in
    // the cases above where the range stops before it.
    const uint32_t to = code.Position();
    code.Op(0x02);
    const uint32_t target = code.Position();
    code.Op(op::kGetLocal0).Op(op::kPushScope).Op(op::kNewCatch).U30(0).Op(op::kDup).Op(op::kSetLocal).U30(5);
    code.Op(op::kDup).Op(op::kPushScope).Op(op::kSwap).Op(op::kSetSlot).U30(1);
    code.Op(op::kGetLocal1).Op(op::kCallPropVoid).U30(abc.QName("", "close")).U30(0).Op(op::kPopScope);
    code.Bind(end).Op(op::kReturnVoid);
    // Adding 1 takes in the nop, a single byte, so the range ends exactly where the handler
    // begins. The jump just before the nop still has to be recognised as the way out of the try.
    DecompiledMethod method(abc, code.Finish(), test::ThreeParams(), 8, {{from, to + 1, target, error, e}});
    EXPECT_EQ(Rendered(method), (Lines{"try", "{", "param1.open();", "}// end try", "catch (e:Error)", "{",
                                       "param1.close();", "}// end catch", "return;"}));
}

// A try that ends in a throw: the compiler writes no jump over its
// handlers, only a nop. Each catch is still a block of its own, and the
// code after the last one is no part of it.
TEST(As3RecompiledMeaning, TryEndingInAThrowKeepsItsCatches)
{
    struct ThrowCase {
        const char* name;
        std::vector<const char*> catches;  // the method each catch calls on param1
        Lines expected;
    };
    const std::vector<ThrowCase> cases = {
        {"one catch, then code after it", {"close"},
         {"try", "{", "param2.open();", "throw param3;", "}// end try", "catch (e:Error)", "{", "param1.close();",
          "}// end catch", "param2.done();", "return;"}},
        {"two catches", {"close", "fail"},
         {"try", "{", "param2.open();", "throw param3;", "}// end try", "catch (e:Error)", "{", "param1.close();",
          "}// end catch", "catch (e:Error)", "{", "param1.fail();", "}// end catch", "param2.done();", "return;"}},
    };
    for (const ThrowCase& c : cases) {
        AbcAsm abc;
        const uint32_t error = abc.QName("", "Error"), e = abc.QName("", "e");
        AbcCode code;
        const auto after = code.NewLabel();
        const uint32_t from = code.Position();
        code.Op(op::kGetLocal2).Op(op::kCallPropVoid).U30(abc.QName("", "open")).U30(0);
        // After the throw control goes nowhere, and the nop is the last instruction in the range.
        // The end of the catches can thus not be read from a jump out of the try.
        code.Op(op::kGetLocal3).Op(op::kThrow).Op(0x02);
        const uint32_t to = code.Position();
        std::vector<AbcException> handlers;
        for (const char* call : c.catches) {
            const auto index = uint32_t(handlers.size());
            // The handlers share one range and differ in their start, which is taken before the
            // handler's first instruction is emitted. Entries in the table and catches in the
            // source have the same order.
            handlers.push_back({from, to, code.Position(), error, e});
            code.Op(op::kGetLocal0).Op(op::kPushScope).Op(op::kNewCatch).U30(index).Op(op::kDup).Op(op::kSetLocal).U30(5);
            code.Op(op::kDup).Op(op::kPushScope).Op(op::kSwap).Op(op::kSetSlot).U30(1);
            code.Op(op::kGetLocal1).Op(op::kCallPropVoid).U30(abc.QName("", call)).U30(0);
            code.Op(op::kPopScope).Op(op::kKill).U30(5);
            // Each handler but the last jumps to the code after the catches; the last one falls
            // into it. With a single catch there is no jump at all, and done() must still be
            // printed after the catch and not inside it.
            if (index + 1 < c.catches.size()) code.Branch(op::kJump, after);
        }
        code.Bind(after).Op(op::kGetLocal2).Op(op::kCallPropVoid).U30(abc.QName("", "done")).U30(0).Op(op::kReturnVoid);
        DecompiledMethod method(abc, code.Finish(), test::ThreeParams(), 8, handlers);
        EXPECT_EQ(Rendered(method), c.expected) << c.name;
    }
}

// A return inside a try: newer compilers store the value in a register and
// read it back at once for the return. Inside the try that register is the
// compiler's; outside it, a store read back at once is a local of the source's.
TEST(As3RecompiledMeaning, ReturnKeptInARegisterInsideATry)
{
    const struct {
        const char* name;
        bool protectedRange;
        Lines expected;
    } cases[] = {
        {"inside a try", true,
         {"try", "{", "return param1.f();", "}// end try", "catch (e:Error)", "{", "}// end catch", "return null;"}},
        {"outside a try", false, {"var _loc_4:* = param1.f();", "return _loc_4;", "return null;"}},
    };
    for (const auto& c : cases) {
        AbcAsm abc;
        const uint32_t error = abc.QName("", "Error"), e = abc.QName("", "e");
        AbcCode code;
        const auto end = code.NewLabel();
        const uint32_t from = code.Position();
        code.Op(op::kGetLocal1).Op(op::kCallProperty).U30(abc.QName("", "f")).U30(0);
        // The same three instructions are emitted in both rows, so the rendering can tell them
        // apart just by the protected range around them.
        code.Op(op::kSetLocal).U30(4).Op(op::kGetLocal).U30(4).Op(op::kReturnValue);
        const uint32_t to = code.Position();
        std::vector<AbcException> handlers;
        if (c.protectedRange) {
            code.Branch(op::kJump, end);
            handlers.push_back({from, to, code.Position(), error, e});
            code.Op(op::kGetLocal0).Op(op::kPushScope).Op(op::kNewCatch).U30(0).Op(op::kDup).Op(op::kSetLocal).U30(5);
            code.Op(op::kDup).Op(op::kPushScope).Op(op::kSwap).Op(op::kSetSlot).U30(1);
            code.Op(op::kPopScope).Op(op::kKill).U30(5);
        }
        // In the row without a try this return comes after another return and cannot be reached,
        // yet it is still printed. With a try it is where the empty catch continues.
        code.Bind(end).Op(op::kPushNull).Op(op::kReturnValue);
        DecompiledMethod method(abc, code.Finish(), test::ThreeParams(), 8, handlers);
        EXPECT_EQ(Rendered(method), c.expected) << c.name;
    }
}

// if (!(a >= b)) as newer compilers write it: a jump past the body when
// a >= b. With NaN both a >= b and a < b are false, so the condition stays
// negated; a jump when the comparison fails reads as the comparison.
TEST(As3RecompiledMeaning, NegatedOrderingInAConditionStaysNegated)
{
    const struct {
        const char* name;
        // Opcode of the jump that skips the body. For 0x18 and 0x15 the jump happens when the
        // comparison holds, for 0x0F and ifne when it fails.
        uint8_t jump;
        const char* condition;
    } cases[] = {
        {"ifge", 0x18, "if (!(param1 >= param2))"},
        {"iflt", 0x15, "if (!(param1 < param2))"},
        {"ifnge", 0x0F, "if (param1 >= param2)"},
        {"ifne", kIfNe, "if (param1 == param2)"},
    };
    for (const auto& c : cases) {
        AbcAsm abc;
        AbcCode code;
        const auto skip = code.NewLabel();
        code.Op(op::kGetLocal1).Op(op::kGetLocal2).Branch(c.jump, skip);
        // The two outcomes return different values, so the choice of condition is visible in the
        // result. With NaN and ifge the jump is not taken and false is returned; a condition of
        // param1 < param2 would be false and lead to true. Equality has no such gap, so ifne turns
        // into == without harm.
        code.Op(op::kPushFalse).Op(op::kReturnValue);
        code.Bind(skip).Op(op::kPushTrue).Op(op::kReturnValue);
        DecompiledMethod method(abc, code.Finish(), test::ThreeParams(), 8);
        EXPECT_EQ(Rendered(method), (Lines{c.condition, "{", "return false;", "}// end if", "return true;"})) << c.name;
    }
}

// try/finally without a catch as older compilers lay it out: a handler for
// everything that only throws again covers the try, the finally handler
// keeps the exception and a selector left on the stack picks, after the
// finally body, whether to go on or throw again.
TEST(As3RecompiledMeaning, TryFinallyWithAHandlerThatOnlyThrowsAgain)
{
    AbcAsm abc;
    const uint32_t open = abc.QName("", "open"), close = abc.QName("", "close");
    AbcCode code;
    const auto normal = code.NewLabel(), finally = code.NewLabel(), rethrow = code.NewLabel(), after = code.NewLabel();
    const uint32_t from = code.Position();
    code.Op(op::kGetLocal1).Op(op::kCallPropVoid).U30(open).U30(0);
    const uint32_t to = code.Position();
    code.Branch(op::kJump, normal);
    const uint32_t throwsAgain = code.Position();
    code.Op(op::kGetLocal0).Op(op::kPushScope).Op(op::kNewCatch).U30(0).Op(op::kDup).Op(op::kSetLocal).U30(5);
    // The exception is still on the stack beneath the scope work and is thrown again at once. This
    // handler changes nothing about the exception, so it must not be printed as a catch.
    code.Op(op::kPushScope).Op(op::kThrow).Op(op::kPopScope).Op(op::kKill).U30(5);
    code.Bind(normal);
    // The outer range ends here, after the rethrowing handler, so an exception thrown again by
    // that handler is passed on to the one that runs the finally body.
    const uint32_t finallyTo = code.Position();
    // Pushbyte extends the sign, so 0xFF is the selector -1 for the normal end. It stays on the
    // stack beneath the finally body's own values until the lookupswitch takes it.
    code.Op(op::kPushByte).U8(0xFF).Branch(op::kJump, finally);
    const uint32_t keeps = code.Position();
    code.Op(op::kGetLocal0).Op(op::kPushScope).Op(op::kNewCatch).U30(1).Op(op::kDup).Op(op::kSetLocal).U30(5);
    // The exception is moved into register 6, and selector 0 is then pushed in its place. Both
    // ways into the finally body thus arrive with a single number on the stack.
    code.Op(op::kPushScope).Op(op::kPopScope).Op(op::kKill).U30(5).Op(op::kCoerceA).Op(op::kSetLocal).U30(6);
    code.Op(op::kPushByte).U8(0).Branch(op::kJump, finally);
    code.Bind(rethrow).Op(op::kLabel).Op(op::kPop).Op(op::kLabel).Op(op::kGetLocal).U30(6).Op(op::kKill).U30(6);
    code.Op(op::kThrow);
    code.Bind(finally).Op(op::kGetLocal1).Op(op::kCallPropVoid).U30(close).U30(0);
    // Selector 0 picks the one table entry and rethrows; -1 is outside the table and takes the
    // default, which goes on after the statement.
    code.LookupSwitch(after, {rethrow});
    code.Bind(after).Op(op::kReturnVoid);
    // The entries are listed with the inner handler first. Both cover the call to open(), and the
    // virtual machine takes the first entry that matches, so the order decides which handler sees
    // the exception.
    DecompiledMethod method(abc, code.Finish(), test::ThreeParams(), 8,
                            {{from, to, throwsAgain, 0, 0}, {from, finallyTo, keeps, 0, 0}});
    EXPECT_EQ(Rendered(method), (Lines{"try", "{", "param1.open();", "}// end try", "finally", "{",
                                       "param1.close();", "}// end finally", "return;"}));
}

// o["f"](a) by older compilers: the receiver goes through a register of its
// own, read once for the call and killed; o is called once, with no local.
TEST(As3RecompiledMeaning, ReceiverKeptInARegisterForOneCall)
{
    AbcAsm abc;
    const uint32_t late = abc.Multiname(0x1B, {abc.NamespaceSet({abc.PackageNamespace("")})});
    const uint32_t next = abc.QName("", "next");
    AbcCode code;
    const auto other = code.NewLabel(), end = code.NewLabel();
    code.Op(op::kGetLocal1).Branch(op::kIfFalse, other);
    // The result of next() is needed twice, as the object whose property is fetched and as the
    // receiver of the call. Printing the expression for both uses would call next() twice, hence
    // the copy in register 5.
    code.Op(op::kGetLocal2).Op(op::kCallProperty).U30(next).U30(0).Op(op::kDup).Op(op::kSetLocal).U30(5);
    // The property is fetched by a name from the stack and gives the function. The saved object is
    // then pushed as its receiver, which lets the fetch and the call be joined into one call on
    // the object.
    code.Op(op::kPushString).U30(abc.String("run")).Op(op::kGetProperty).U30(late).Op(op::kGetLocal).U30(5);
    code.Op(op::kGetLocal3).Op(op::kCall).U30(1).Op(op::kKill).U30(5).Branch(op::kJump, end);
    code.Bind(other).Op(op::kPushNull);
    // Both branches arrive with one value on the stack, which makes the whole a conditional
    // expression. A separate statement for register 5 inside one branch would rule that form out.
    code.Bind(end).Op(op::kReturnValue);
    DecompiledMethod method(abc, code.Finish(), test::ThreeParams());
    EXPECT_EQ(Rendered(method), (Lines{"return param1 ? param2.next()[\"run\"](param3) : null;"}));
}

} // namespace

} // namespace kvx
