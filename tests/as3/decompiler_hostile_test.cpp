#include "swf/records/tag_code.h"
#include "as3/opcode_table.h"
#include "as3_decompile_helpers.h"
#include "util/limits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace kvx {

namespace {

using test::AbcAsm;
using test::AbcCode;
using test::DecompiledMethod;
namespace op = test::op;

// One block whose methods the random bodies borrow: no body at all, a huge
// local count with exception handlers that point anywhere, and parameters.
struct HostileProgram {
    AbcAsm abc;
    std::vector<uint32_t> methods;
    std::unique_ptr<AS3AbcFile> file;

    HostileProgram()
    {
        abc.String("text");
        abc.String(std::string(300, 'L'));
        abc.Int(-5);
        abc.UInt(7);
        abc.Double(0.5);
        const uint32_t ns = abc.PackageNamespace("flash.display");
        const uint32_t set = abc.NamespaceSet({ns});
        const uint32_t sprite = abc.QName(ns, "Sprite");
        abc.Multiname(0x11, {});              // RTQNameL: namespace and name from the stack
        abc.Multiname(0x1B, {set});           // MultinameL: name from the stack
        abc.Multiname(0x0F, {abc.String("n")});  // RTQName
        abc.TypeName(abc.QName("__AS3__.vec", "Vector"), sprite);

        // The order matters to Run, which picks by index modulo three: 0 has no body, 1 has the
        // huge local count, 2 has the parameters and the rest argument.
        methods.push_back(abc.AddMethod({}));
        const uint32_t huge = abc.AddMethod({});
        test::AbcMethod rest;
        rest.paramTypes = {sprite, 0, 0};
        rest.flags = AS3MethodInfo::kNeedRest;
        const uint32_t params = abc.AddMethod(rest);
        methods.push_back(huge);
        methods.push_back(params);

        test::AbcBody hugeBody;
        hugeBody.method = huge;
        hugeBody.localCount = 0x3FFFFFFF;
        hugeBody.code = {op::kReturnVoid};
        // The fields are start, end, target, type and name. The second handler ends before it
        // starts, and the third has a target far past the longest random body of 1,024 bytes.
        hugeBody.exceptions = {{0, 4, 8, sprite, abc.QName("", "e")}, {3, 2, 1, 0, 0}, {0, 900, 0x3FFFFFFF, 0, sprite}};
        abc.AddBody(hugeBody);
        test::AbcBody paramsBody;
        paramsBody.method = params;
        paramsBody.localCount = 12;
        paramsBody.code = {op::kReturnVoid};
        paramsBody.exceptions = {{1, 20, 30, 99, 1}, {0, 0, 0, 0, 0}};
        abc.AddBody(paramsBody);

        const std::vector<uint8_t> bytes = abc.Build();
        file = std::make_unique<AS3AbcFile>(bytes.data(), bytes.size(), TagCode::DoAbc, nullptr);
        file->Parse(false);
    }

    // Decompiles the code as the body of one of the methods.
    size_t Run(const std::vector<uint8_t>& code, size_t methodChoice) const
    {
        AS3SourceWriter writer(*file);
        CAS3Decompiler decompiler(&writer, nullptr, code);
        decompiler.GetContext().InitMethod(nullptr, file->GetMethodInfo(methods[methodChoice % methods.size()]), "f");
        decompiler.Decompile();
        return decompiler.GetStatements().size();
    }
};

// Instructions with operands as the table lays them out, small values mostly.
std::vector<uint8_t> RandomInstructions(std::mt19937& random, size_t size)
{
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<uint32_t> small(0, 12);
    test::AbcBytes out;
    while (out.bytes().size() < size) {
        const auto opcode = uint8_t(byte(random));
        out.U8(opcode);
        // About one value in eight is any 32-bit number, mostly far past the pools; the others are
        // 0 to 12 and often name a real entry.
        auto value = [&] { return random() % 8 == 0 ? uint32_t(random()) : small(random); };
        switch (As3OpcodeTable[opcode].operands) {
        case As3Operands::kNone: break;
        case As3Operands::kU8: out.U8(uint8_t(value())); break;
        case As3Operands::kU30: out.U30(value()); break;
        case As3Operands::kU30U30: out.U30(value()).U30(value()); break;
        case As3Operands::kS24: out.S24(int32_t(small(random)) - 6); break;
        // The count field is one less than the number of cases, and two case offsets follow it.
        // That fits a count of 1; with 0 the last three bytes decode as instructions, and with 2
        // or 3 the table runs on into what follows.
        case As3Operands::kLookupSwitch: out.S24(0).U30(value() % 4).S24(0).S24(4); break;
        case As3Operands::kDebug: out.U8(1).U30(value()).U8(2).U30(value()); break;
        }
    }
    // The last instruction may overshoot the size; cutting it here gives bodies that end inside an
    // operand.
    out.bytes().resize(size);
    return out.bytes();
}

TEST(As3DecompilerHostile, TenThousandRandomBodiesDecodeWithinTheirCode)
{
    const HostileProgram program;
    std::mt19937 random(20261214);
    std::uniform_int_distribution<size_t> length(0, 1024);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int i = 0; i < 10000; ++i) {
        const size_t size = length(random);
        std::vector<uint8_t> code;
        // Even rounds use raw bytes and odd rounds laid-out instructions. With three methods to
        // rotate through, six rounds in a row pair both kinds with every method.
        if (i % 2 == 0) {
            code.resize(size);
            for (uint8_t& b : code) b = uint8_t(byte(random));
        } else {
            code = RandomInstructions(random, size);
        }
        // No instruction appends more than three statements.
        ASSERT_LE(program.Run(code, size_t(i)), 3 * code.size()) << "body " << i;
    }
}

TEST(As3DecompilerHostile, EveryCutOfABodyStopsInsideTheCode)
{
    AbcAsm abc;
    AbcCode code;
    const auto end = code.NewLabel();
    code.Op(op::kGetLocal1).Op(op::kDup).Branch(op::kIfFalse, end).Op(op::kPop);
    code.Op(op::kPushDouble).U30(abc.Double(1.5));
    code.Bind(end).Op(op::kCallPropVoid).U30(abc.QName("", "f")).U30(1).Op(op::kPushShort).U30(0x3FFFFFFF);
    code.Op(0xEF).U8(1).U30(300).U8(2).U30(400);
    const auto next = code.NewLabel();
    code.LookupSwitch(next, {next, next}).Bind(next).Op(op::kReturnVoid);
    const std::vector<uint8_t> whole = code.Finish();
    // Runs from the empty body to the whole one, so cuts fall between opcode and operand, inside
    // the five-byte number and inside the jump table.
    for (size_t n = 0; n <= whole.size(); ++n) {
        AbcAsm each;
        each.Double(1.5);
        DecompiledMethod method(each, std::vector<uint8_t>(whole.begin(), whole.begin() + std::ptrdiff_t(n)));
        (void)method;
    }
}

TEST(As3DecompilerHostile, CaseCountPastTheCodeStopsAtItsEnd)
{
    AbcAsm abc;
    // The count bytes FF FF FF FF 03 read as 0x3FFFFFFF, about a billion cases of three bytes
    // each, while the code holds the bytes of one.
    const std::vector<uint8_t> code = {0x1B, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x03, 1, 2, 3};
    DecompiledMethod method(abc, code);
    EXPECT_TRUE(method.decompiler().EndedInsideInstruction());
}

// dup and add double the expression each time: 3,000 doublings would need
// 2^3000 nodes. Past the budget texts are cut short and copies keep only
// their top node.
TEST(As3DecompilerHostile, DoublingExpressionStaysWithinTheBudget)
{
    AbcAsm abc;
    AbcCode code;
    code.Op(op::kPushString).U30(abc.String("abc"));
    for (int i = 0; i < 3000; ++i) code.Op(op::kDup).Op(op::kAdd);
    code.Op(op::kPushScope);
    // Each read of the scope entry copies it.
    for (int i = 0; i < 3000; ++i) code.Op(op::kGetScopeObject).U8(0).Op(op::kTypeOf).Op(op::kPop);
    const std::vector<uint8_t> bytes = code.Finish();
    DecompiledMethod method(abc, bytes);
    const auto texts = method.Texts();
    ASSERT_EQ(texts.size(), 3000u);
    // Past the run's budget a text keeps a short head.
    size_t total = 0;
    for (const std::string& text : texts) total += text.size();
    const kvx::Limits& limits = kvx::GetLimits();
    // The budget is the larger of a fixed amount and an amount per code byte; 5,000 bytes per text
    // leave room for the heads printed after it is spent.
    EXPECT_LE(total, std::max(limits.expressionTextBytes.load(), limits.expressionTextPerCodeByte * bytes.size()) +
                         5000 * texts.size());
    EXPECT_NE(texts.back().find(kvx::kCutMarker), std::string::npos);
}

} // namespace

} // namespace kvx
