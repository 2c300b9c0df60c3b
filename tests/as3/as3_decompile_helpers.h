// Decompiles hand-assembled method bodies for the decompiler's tests.
#pragma once

#include "swf/records/tag_code.h"
#include "as3/abc_file.h"
#include "as3/as3_decompiler.h"
#include "as3/source_writer.h"
#include "support/abc_asm.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace kvx {

namespace test {

// Opcodes the tests assemble.
namespace op {
inline constexpr uint8_t kLabel = 0x09, kJump = 0x10, kIfTrue = 0x11, kIfFalse = 0x12, kIfLt = 0x15,
                         kPushWith = 0x1C, kPopScope = 0x1D, kPushNull = 0x20, kPushUndefined = 0x21,
                         kPushByte = 0x24, kPushShort = 0x25, kPushTrue = 0x26, kPop = 0x29, kDup = 0x2A,
                         kSwap = 0x2B, kPushString = 0x2C, kPushInt = 0x2D, kPushUInt = 0x2E,
                         kPushDouble = 0x2F, kPushScope = 0x30, kPushNamespace = 0x31, kReturnVoid = 0x47,
                         kCallPropVoid = 0x4F, kNewActivation = 0x57, kNewCatch = 0x5A, kGetLocal = 0x62,
                         kSetLocal = 0x63, kGetScopeObject = 0x65, kKill = 0x08, kConvertI = 0x73,
                         kCoerce = 0x80, kNegate = 0x90, kIncrement = 0x91, kIncLocal = 0x92, kDecrement = 0x93,
                         kDecLocal = 0x94, kTypeOf = 0x95, kNot = 0x96, kAdd = 0xA0, kSubtract = 0xA1,
                         kMultiply = 0xA2, kLessThan = 0xAD, kEquals = 0xAB, kStrictEquals = 0xAC,
                         kIsType = 0xB2, kIncrementI = 0xC0, kGetLocal0 = 0xD0, kGetLocal1 = 0xD1,
                         kGetLocal2 = 0xD2, kGetLocal3 = 0xD3, kSetLocal1 = 0xD5, kSetLocal2 = 0xD6,
                         kSetLocal3 = 0xD7, kDebugLine = 0xF0, kGetSuper = 0x04, kSetSuper = 0x05, kDxns = 0x06,
                         kDxnsLate = 0x07, kNewFunction = 0x40, kCall = 0x41, kConstruct = 0x42,
                         kCallMethod = 0x43, kCallStatic = 0x44, kCallSuper = 0x45, kCallProperty = 0x46,
                         kConstructSuper = 0x49, kConstructProp = 0x4A, kCallPropLex = 0x4C, kApplyType = 0x53,
                         kNewObject = 0x55, kNewArray = 0x56, kNewClass = 0x58, kGetDescendants = 0x59,
                         kFindPropStrict = 0x5D, kFindProperty = 0x5E, kFindDef = 0x5F, kGetLex = 0x60,
                         kSetProperty = 0x61, kGetGlobalScope = 0x64, kGetProperty = 0x66, kInitProperty = 0x68,
                         kDeleteProperty = 0x6A, kGetSlot = 0x6C, kSetSlot = 0x6D, kGetGlobalSlot = 0x6E,
                         kSetGlobalSlot = 0x6F, kPushFalse = 0x27, kPushNaN = 0x28, kAsTypeLate = 0x87,
                         kSetLocal0 = 0xD4, kThrow = 0x03, kIfNlt = 0x0C, kIfNe = 0x14, kIfStrictNe = 0x1A,
                         kLookupSwitch = 0x1B, kNextName = 0x1E, kNextValue = 0x23, kHasNext2 = 0x32,
                         kReturnValue = 0x48, kCoerceA = 0x82, kCoerceS = 0x85, kConvertB = 0x76;
} // namespace op

// One method of a block built around a body, decompiled.
class DecompiledMethod {
public:
    // With a class index, the method is decompiled as written for that class;
    // with stopAfterDecoding its branches stay flat.
    DecompiledMethod(AbcAsm& abc, const std::vector<uint8_t>& code, AbcMethod signature = {},
                     uint32_t localCount = 8, std::vector<AbcException> exceptions = {},
                     std::vector<AbcTrait> traits = {}, int classIndex = -1, bool stopAfterDecoding = false)
    {
        const uint32_t method = abc.AddMethod(std::move(signature));
        AbcBody body;
        body.method = method;
        body.localCount = localCount;
        body.code = code;
        body.exceptions = std::move(exceptions);
        body.traits = std::move(traits);
        abc.AddBody(body);
        const std::vector<uint8_t> bytes = abc.Build();
        file_ = std::make_unique<AS3AbcFile>(bytes.data(), bytes.size(), TagCode::DoAbc, nullptr);
        file_->Parse(false);
        writer_ = std::make_unique<AS3SourceWriter>(*file_);
        decompiler_ = std::make_unique<CAS3Decompiler>(writer_.get(), nullptr, code);
        const AS3ClassSource* owner = classIndex < 0 ? nullptr : file_->GetClassSource(size_t(classIndex));
        decompiler_->GetContext().InitMethod(owner, file_->GetMethodInfo(method), "f");
        decompiler_->Decompile(stopAfterDecoding);
    }

    CAS3Decompiler& decompiler() { return *decompiler_; }
    const AS3AbcFile& file() const { return *file_; }
    // The writer the method was decompiled with.
    AS3SourceWriter& writer() { return *writer_; }

    // The texts of the statements a renderer prints.
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const auto& statement : decompiler_->GetStatements())
            if (statement->kind != SK_HIDDEN) texts.push_back(statement->text);
        return texts;
    }

    std::vector<StatementKind> Kinds() const
    {
        std::vector<StatementKind> kinds;
        for (const auto& statement : decompiler_->GetStatements())
            if (statement->kind != SK_HIDDEN) kinds.push_back(statement->kind);
        return kinds;
    }

private:
    std::unique_ptr<AS3AbcFile> file_;
    std::unique_ptr<AS3SourceWriter> writer_;
    std::unique_ptr<CAS3Decompiler> decompiler_;
};

// Three parameters, so registers 1 to 3 read param1 to param3 and can be
// stored without a declaration.
inline AbcMethod ThreeParams()
{
    AbcMethod method;
    method.paramTypes = {0, 0, 0};
    return method;
}

// The expression the code leaves on the stack, stored into a local of its
// own (a store into a parameter it reads would read param1 += ...), after
// another store (as the first store a default would declare it bare).
inline std::string ExpressionOf(AbcAsm& abc, AbcCode code)
{
    AbcCode whole;
    whole.Op(op::kGetLocal3).Op(op::kSetLocal).U30(5);
    for (const uint8_t byte : code.Finish()) whole.U8(byte);
    whole.Op(op::kSetLocal).U30(4);
    const std::vector<std::string> texts = DecompiledMethod(abc, whole.Finish(), ThreeParams()).Texts();
    // "var" may be coloured.
    const size_t local = texts.empty() ? std::string::npos : texts.back().find(" _loc_4:");
    const size_t value = local == std::string::npos ? local : texts.back().find(" = ", local);
    if (value == std::string::npos) return "<no store: " + std::to_string(texts.size()) + ">";
    return texts.back().substr(value + 3);
}

// A named piece of code that leaves one expression, and the text it should read.
struct ExpressionCase {
    const char* name;
    std::function<void(AbcAsm&, AbcCode&)> push;
    const char* expected;
};

inline void ExpectExpressions(const std::vector<ExpressionCase>& cases)
{
    for (const ExpressionCase& c : cases) {
        AbcAsm abc;
        AbcCode code;
        c.push(abc, code);
        EXPECT_EQ(ExpressionOf(abc, code), c.expected) << c.name;
    }
}

// The rendered body, one entry per line that shows something, without its indent.
inline std::vector<std::string> Rendered(DecompiledMethod& method)
{
    std::ostringstream out;
    method.writer().WriteDecompiledBody(out, method.decompiler(), 0);
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t first = line.find_first_not_of(' ');
        if (first != std::string::npos) lines.push_back(line.substr(first));
    }
    return lines;
}

} // namespace test

} // namespace kvx
