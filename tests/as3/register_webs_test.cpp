// One register holding several variables: the stores and reads that reach
// each other are one variable, and a variable of another type than the
// register's first gets a local of its own, with its own declared type, so
// its coercions stay.
#include "as3/register_webs.h"
#include "as3_decompile_helpers.h"
#include "corpus_abc_blocks.h"

#include "as3/abc_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kvx {

namespace {

namespace op = test::op;
using test::AbcAsm;
using test::AbcCode;
using test::DecompiledMethod;
using Lines = std::vector<std::string>;

// Takes the register as a U30 operand and both reads and writes it, so a single instruction is a
// use of the old value and a new store.
constexpr uint8_t kIncrementLocalI = 0xC2;

// One hand-assembled method body and the lines it must render to. An empty expected list selects
// the looser check for stores that a read joins.
struct WebCase {
    const char* name;
    std::function<void(AbcAsm&, AbcCode&)> emit;
    Lines expected;
};

TEST(As3RegisterWebs, VariablesOfOtherTypesInOneRegisterAreLocalsOfTheirOwn)
{
    const WebCase cases[] = {
        {"an int and then a String",
         [](AbcAsm&, AbcCode& code) {
             code.Op(op::kGetLocal1).Op(op::kConvertI).Op(op::kSetLocal).U30(4);
             // This read comes before the second store, so it can only see the int. The String
             // stored next is read only by the return, which leaves two separate variables.
             code.Op(op::kGetLocal).U30(4).Op(op::kPushByte).U8(1).Op(op::kAdd).Op(op::kSetLocal3);
             code.Op(op::kGetLocal2).Op(op::kCoerceS).Op(op::kSetLocal).U30(4);
             code.Op(op::kGetLocal).U30(4).Op(op::kReturnValue);
         },
         {"var _loc_4:int = param1;", "param3 = _loc_4 + 1;", "var _loc_8:String = param2;", "return _loc_8;"}},
        {"an XML and then an Object, each read where stored",
         [](AbcAsm& abc, AbcCode& code) {
             const uint32_t xml = abc.QName("", "XML"), object = abc.QName("", "Object");
             const uint32_t name = abc.QName("", "name");
             code.Op(op::kGetLocal1).Op(op::kCoerce).U30(xml).Op(op::kSetLocal).U30(5);
             code.Op(op::kGetLocal).U30(5).Op(op::kGetProperty).U30(name).Op(op::kSetLocal3);
             code.Op(op::kGetLocal2).Op(op::kCoerce).U30(object).Op(op::kSetLocal).U30(5);
             code.Op(op::kGetLocal).U30(5).Op(op::kReturnValue);
         },
         {"var _loc_5:XML = param1;", "param3 = _loc_5.name;", "var _loc_8:Object = param2;", "return _loc_8;"}},
        {"a loop's counter, then a String",
         [](AbcAsm&, AbcCode& code) {
             // The loop is entered by a jump to its test at the bottom, and the body is reached by
             // the branch back from there.
             const auto test = code.NewLabel(), body = code.NewLabel();
             code.Op(op::kPushByte).U8(0).Op(op::kSetLocal).U30(4).Branch(op::kJump, test);
             code.Bind(body).Op(op::kLabel).Op(op::kGetLocal3).Op(op::kGetLocal).U30(4).Op(op::kAdd);
             // The increment keeps the counter in one piece: the test can read either the starting
             // 0 or the incremented value, so both stores belong to _loc_4.
             code.Op(op::kSetLocal3).Op(kIncrementLocalI).U30(4);
             code.Bind(test).Op(op::kGetLocal).U30(4).Op(op::kGetLocal1).Branch(op::kIfLt, body);
             // Runs only after the loop is left, with no path back to the test, so this String
             // never meets the counter and becomes _loc_8.
             code.Op(op::kGetLocal3).Op(op::kCoerceS).Op(op::kSetLocal).U30(4);
             code.Op(op::kGetLocal).U30(4).Op(op::kReturnValue);
         },
         {"for (var _loc_4:int = 0; _loc_4 < param1; _loc_4++)", "{", "param3 += _loc_4;", "}// end for",
          "var _loc_8:String = param3;", "return _loc_8;"}},
        {"an untyped local started with a number and stored an unconverted sum",
         [](AbcAsm&, AbcCode& code) {
             code.Op(op::kPushByte).U8(0).Op(op::kSetLocal).U30(4);
             // The sum is stored with no conversion, and adding param1 need not give a number.
             // Declaring the local int because it starts at 0 would coerce the sum, hence the
             // expected type of *.
             code.Op(op::kGetLocal).U30(4).Op(op::kGetLocal1).Op(op::kAdd).Op(op::kSetLocal).U30(4);
             code.Op(op::kGetLocal).U30(4).Op(op::kReturnValue);
         },
         {"var _loc_4:* = 0;", "_loc_4 += param1;", "return _loc_4;"}},
        {"stores of one type that do not meet keep one local",
         [](AbcAsm&, AbcCode& code) {
             code.Op(op::kGetLocal1).Op(op::kConvertI).Op(op::kSetLocal).U30(4);
             code.Op(op::kGetLocal).U30(4).Op(op::kSetLocal3);
             // No read sees both stores, yet the types agree, so the second one is expected as a
             // plain assignment to _loc_4 without a new var.
             code.Op(op::kGetLocal2).Op(op::kConvertI).Op(op::kSetLocal).U30(4);
             code.Op(op::kGetLocal).U30(4).Op(op::kReturnValue);
         },
         {"var _loc_4:int = param1;", "param3 = _loc_4;", "_loc_4 = param2;", "return _loc_4;"}},
        {"stores of other types that one read joins stay one local",
         [](AbcAsm&, AbcCode& code) {
             const auto other = code.NewLabel(), end = code.NewLabel();
             code.Op(op::kGetLocal1).Branch(op::kIfFalse, other);
             code.Op(op::kGetLocal2).Op(op::kConvertI).Op(op::kSetLocal).U30(4).Branch(op::kJump, end);
             code.Bind(other).Op(op::kGetLocal2).Op(op::kCoerceS).Op(op::kSetLocal).U30(4);
             // Either branch can lead here, so this one read may see the int or the String.
             // Splitting the register would leave the return with no single name to use.
             code.Bind(end).Op(op::kGetLocal).U30(4).Op(op::kReturnValue);
         },
         {}},
    };
    for (const WebCase& c : cases) {
        AbcAsm abc;
        AbcCode code;
        c.emit(abc, code);
        DecompiledMethod method(abc, code.Finish(), test::ThreeParams(), 8);
        const Lines rendered = test::Rendered(method);
        if (c.expected.empty()) {
            // One name, read where both stores meet.
            EXPECT_EQ(std::count(rendered.begin(), rendered.end(), "return _loc_4;"), 1) << c.name;
            // A _loc_8 on any line would mean that one of the two stores was split off.
            for (const std::string& line : rendered) EXPECT_EQ(line.find("_loc_8"), std::string::npos) << c.name;
        } else {
            EXPECT_EQ(rendered, c.expected) << c.name;
        }
    }
}

// Checks the web finder on its own, without rendering: each web's first store must be an
// instruction that writes the web's register, and looking up that store must lead back to the same
// web.
TEST(As3RegisterWebsCorpus, WebsOfEveryRealMethodStartAtAStore)
{
    size_t webCount = 0;
    for (const auto& [path, movie] : test::CorpusAbcBlocks()) {
        for (const test::MovieAbcBlock& block : movie.blocks) {
            AS3AbcFile file(block.body.data(), block.body.size(), block.code, nullptr);
            file.Parse(false);
            for (const AS3MethodBody& body : file.GetMethodBodies()) {
                const AS3MethodInfo* method = file.GetMethodInfo(body.method);
                // Register 0 holds this and the parameters follow, so three parameters make 4 the
                // first local. Without method info only register 0 is set aside.
                const uint32_t firstLocal = method ? uint32_t(method->paramTypes.size()) + 1 : 1;
                const As3DecodedBody decoded(body.code);
                const As3RegisterWebs webs = FindRegisterWebs(decoded, body.exceptions, firstLocal, {});
                for (const As3RegisterWeb& web : webs.webs) {
                    const size_t at = decoded.IndexAt(web.firstStore);
                    // An assertion rather than an expectation, because the next line indexes with
                    // this value. A failure here ends the whole test.
                    ASSERT_LT(at, decoded.Instructions().size()) << path;
                    EXPECT_EQ(decoded.LocalStoreOf(decoded.Instructions()[at]), int64_t(web.reg)) << path;
                    // The pointer difference is the web's index in the vector, which works only
                    // because the loop variable is a reference to the element and not a copy.
                    EXPECT_EQ(webs.WebOf(web.firstStore, web.reg), &web - webs.webs.data()) << path;
                }
                webCount += webs.webs.size();
            }
        }
    }
    // Keeps the test from passing with nothing checked, as it would if the corpus were empty or no
    // webs were found.
    EXPECT_GT(webCount, 0u);
}

} // namespace

} // namespace kvx
