// E4X filters whose condition holds a filter of its own: compilers expand
// each into its loop, the inner loop inside the outer one's with. Both fold
// back into the filter as the source wrote it, however deep.
#include "as3_decompile_helpers.h"

#include <gtest/gtest.h>

#include <functional>

namespace kvx {

namespace filter_nesting {

namespace op = test::op;
using test::AbcAsm;
using test::AbcCode;

// Both branches are taken when the comparison fails, so falling through means the item passed:
// ifngt jumps unless left > right, ifne jumps when the two values differ.
constexpr uint8_t kCheckFilter = 0x78, kIfNgt = 0x0E, kIfNe = 0x14;

// The registers one filter's loop keeps its parts in.
struct FilterRegisters {
    // Filters that nest need separate sets, since the outer loop's registers stay live while the
    // inner loop runs. The tests use 4-7, 8-11 and 12-15.
    uint32_t source, index, list, item;
};

// source.(condition) as compilers expand it; `source` pushes the filtered
// value, `test` pushes what decides and branches to its label when it fails.
void EmitFilter(AbcAsm& abc, AbcCode& code, FilterRegisters regs, const std::function<void()>& source,
                const std::function<void(AbcCode::Label)>& test)
{
    const uint32_t list = abc.QName("", "XMLList");
    // This multiname has a namespace set but no name string, so the setproperty below takes the
    // name from the stack, which is the index pushed between list and item.
    const uint32_t any = abc.Multiname(0x1B, {abc.NamespaceSet({abc.PackageNamespace("")})});
    const auto body = code.NewLabel(), next = code.NewLabel(), skip = code.NewLabel();
    source();
    code.Op(kCheckFilter).Op(op::kSetLocal).U30(regs.source);
    code.Op(op::kPushByte).U8(0).Op(op::kSetLocal).U30(regs.index);
    code.Op(op::kGetLex).U30(list).Op(op::kPushString).U30(abc.String("")).Op(op::kConstruct).U30(1);
    // Jumping to the check first means an empty source never enters the body.
    code.Op(op::kSetLocal).U30(regs.list).Branch(op::kJump, next);
    // The body is reached by a backward branch from the bottom of the loop, so it has to start
    // with a label instruction.
    code.Bind(body).Op(op::kLabel).Op(op::kGetLocal).U30(regs.source).Op(op::kGetLocal).U30(regs.index);
    // One copy of the item goes to its register and the other onto the scope stack, where names in
    // the condition resolve against it.
    code.Op(op::kNextValue).Op(op::kDup).Op(op::kSetLocal).U30(regs.item).Op(op::kPushWith);
    // A nested filter is emitted from inside this call, while the outer item is still in scope.
    test(skip);
    code.Op(op::kGetLocal).U30(regs.list).Op(op::kGetLocal).U30(regs.index).Op(op::kGetLocal).U30(regs.item);
    code.Op(op::kSetProperty).U30(any);
    // Skip is bound here, before the popscope, so that matching and failing items both leave the
    // with scope and the scope depth agrees at the loop check.
    code.Bind(skip).Op(op::kPopScope);
    // hasnext2 advances both registers in place. When it yields false the loop falls out with the
    // result in regs.list and nothing left on the stack.
    code.Bind(next).Op(op::kHasNext2).U30(regs.source).U30(regs.index).Branch(op::kIfTrue, body);
}

// list.length() > 1 branching to skip when it does not hold.
void EmitLongerThanOne(AbcAsm& abc, AbcCode& code, uint32_t listRegister, AbcCode::Label skip)
{
    code.Op(op::kGetLocal).U30(listRegister).Op(op::kCallProperty).U30(abc.QName("", "length")).U30(0);
    // A length of 2 falls through and keeps the outer item; a length of 1 jumps to skip.
    code.Op(op::kPushByte).U8(1).Branch(kIfNgt, skip);
}

// emit writes a whole method body, its return included, and expected holds the rendered statements
// in order.
struct NestingCase {
    const char* name;
    std::function<void(AbcAsm&, AbcCode&)> emit;
    std::vector<std::string> expected;
};

TEST(As3XmlFilterNesting, InnerFiltersFoldIntoTheOuterCondition)
{
    const NestingCase cases[] = {
        {"a filter counted in the condition of another",
         [](AbcAsm& abc, AbcCode& code) {
             const uint32_t channel = abc.QName("", "channel"), item = abc.QName("", "item");
             // The expected text prints this name with an @, as an attribute of the item.
             const uint32_t score = abc.Multiname(0x0D, {abc.PackageNamespace(""), abc.String("score")});
             EmitFilter(abc, code, {4, 5, 6, 7}, [&] { code.Op(op::kGetLocal1).Op(op::kGetProperty).U30(channel); },
                        [&](AbcCode::Label outerSkip) {
                            // The inner source is a bare name looked up through the outer with, so
                            // it means the children of the current channel.
                            EmitFilter(abc, code, {8, 9, 10, 11}, [&] { code.Op(op::kGetLex).U30(item); },
                                       [&](AbcCode::Label innerSkip) {
                                           code.Op(op::kGetLex).U30(score).Op(op::kGetLocal2).Branch(kIfNgt, innerSkip);
                                       });
                            // Register 10 is the inner filter's list, complete only once its loop
                            // has ended. The branch goes to outerSkip because the count decides
                            // about the channel, not about an item.
                            EmitLongerThanOne(abc, code, 10, outerSkip);
                        });
             code.Op(op::kGetLocal).U30(6).Op(op::kReturnValue);
         },
         {"return param1.channel.(item.(@score > param2).length() > 1);"}},
        {"three filters, each in the condition of the one around it",
         [](AbcAsm& abc, AbcCode& code) {
             const uint32_t channel = abc.QName("", "channel"), item = abc.QName("", "item"), tag = abc.QName("", "tag");
             const uint32_t kind = abc.Multiname(0x0D, {abc.PackageNamespace(""), abc.String("kind")});
             EmitFilter(abc, code, {4, 5, 6, 7}, [&] { code.Op(op::kGetLocal1).Op(op::kGetProperty).U30(channel); },
                        [&](AbcCode::Label outerSkip) {
                            EmitFilter(abc, code, {8, 9, 10, 11}, [&] { code.Op(op::kGetLex).U30(item); },
                                       [&](AbcCode::Label middleSkip) {
                                           // The innermost loop runs under two open with scopes,
                                           // and its list in register 14 is what the middle
                                           // condition counts.
                                           EmitFilter(abc, code, {12, 13, 14, 15}, [&] { code.Op(op::kGetLex).U30(tag); },
                                                      [&](AbcCode::Label innerSkip) {
                                                          code.Op(op::kGetLex).U30(kind).Op(op::kGetLocal2);
                                                          code.Branch(kIfNe, innerSkip);
                                                      });
                                           EmitLongerThanOne(abc, code, 14, middleSkip);
                                       });
                            EmitLongerThanOne(abc, code, 10, outerSkip);
                        });
             code.Op(op::kGetLocal).U30(6).Op(op::kReturnValue);
         },
         {"return param1.channel.(item.(tag.(@kind == param2).length() > 1).length() > 1);"}},
    };
    for (const NestingCase& c : cases) {
        // Each case gets a fresh assembler and code buffer, so names and labels don't carry over.
        AbcAsm abc;
        AbcCode code;
        c.emit(abc, code);
        test::DecompiledMethod method(abc, code.Finish(), test::ThreeParams(), 16);
        EXPECT_EQ(test::Rendered(method), c.expected) << c.name;
    }
}

TEST(As3XmlFilterNesting, AFilteredListStaysInItsLocalOnlyWhenReadAgain)
{
    struct Case {
        bool readAgain;  // else the local is given another value before any read
        std::vector<std::string> expected;
    };
    // With a second read, the local keeps the first filter's result and both uses name it. Without
    // one, the first filter moves into the source of the second, giving two chained conditions in
    // one declaration.
    const Case cases[] = {
        {true,
         {"var _loc_12:* = param1.item.(@score > param2);", "return _loc_12.length() + _loc_12.(@score > param2);"}},
        {false, {"var _loc_12:* = param1.item.(@score > param2).(@score > param2);", "_loc_12.normalize();", "return;"}},
    };
    for (const Case& c : cases) {
        AbcAsm abc;
        AbcCode code;
        const uint32_t item = abc.QName("", "item");
        const uint32_t score = abc.Multiname(0x0D, {abc.PackageNamespace(""), abc.String("score")});
        // Both filters share this condition; only the skip label passed in differs.
        const auto scoreAbove = [&](AbcCode::Label skip) {
            code.Op(op::kGetLex).U30(score).Op(op::kGetLocal2).Branch(kIfNgt, skip);
        };
        EmitFilter(abc, code, {4, 5, 6, 7}, [&] { code.Op(op::kGetLocal1).Op(op::kGetProperty).U30(item); }, scoreAbove);
        code.Op(op::kGetLocal).U30(6).Op(op::kSetLocal).U30(12);
        // The length stays on the operand stack throughout the second filter's loop, until the add
        // below takes it as the left operand.
        if (c.readAgain) code.Op(op::kGetLocal).U30(12).Op(op::kCallProperty).U30(abc.QName("", "length")).U30(0);
        EmitFilter(abc, code, {8, 9, 10, 11}, [&] { code.Op(op::kGetLocal).U30(12); }, scoreAbove);
        if (c.readAgain) {
            code.Op(op::kGetLocal).U30(10).Op(op::kAdd).Op(op::kReturnValue);
        } else {
            // Local 12 was read just once, as the second filter's source, before this store
            // replaces it, so normalize() acts on the second result.
            code.Op(op::kGetLocal).U30(10).Op(op::kSetLocal).U30(12);
            code.Op(op::kGetLocal).U30(12).Op(op::kCallPropVoid).U30(abc.QName("", "normalize")).U30(0);
            code.Op(op::kReturnVoid);
        }
        test::DecompiledMethod method(abc, code.Finish(), test::ThreeParams(), 16);
        EXPECT_EQ(test::Rendered(method), c.expected) << c.readAgain;
    }
}

} // namespace filter_nesting

} // namespace kvx
