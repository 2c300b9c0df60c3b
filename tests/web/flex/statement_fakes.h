// Statement lists built by hand, served to the rebuilding passes in place of
// the decompiler's (by method index), so that a pass can be shown any
// statement shape, also ones byte code would rarely give.
#pragma once

#include "web/flex/method_statements.h"

#include "as3/abc_records.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kvx {

namespace test::flex {

// An operand with its argument operands (call arguments, the keys and
// values of an object literal, the elements of an array literal).
struct FakeOperand {
    FakeOperand(const char* operandText) : text(operandText) {}
    FakeOperand(std::string operandText, std::vector<FakeOperand> operandArguments = {})
        : text(std::move(operandText)), arguments(std::move(operandArguments))
    {
    }
    std::string text;
    std::vector<FakeOperand> arguments;

    std::unique_ptr<CSWFOperand> Make() const
    {
        auto operand = std::make_unique<CSWFOperand>();
        operand->text = text;
        for (const FakeOperand& argument : arguments) operand->arguments.push_back(argument.Make());
        return operand;
    }
};

// A plain statement; without a text of its own its text is its operands'
// texts joined by " = ", as an assignment reads.
struct FakeStatement {
    FakeStatement(uint16_t statementCode = 0, std::vector<FakeOperand> statementOperands = {},
                  std::string statementText = {})
        : code(statementCode), operands(std::move(statementOperands)), text(std::move(statementText))
    {
    }
    uint16_t code;
    std::vector<FakeOperand> operands;
    std::string text;
};

class FakeStatements : public MethodStatementsProvider {
public:
    // Methods without statements of their own decompile through the real decompiler.
    std::unique_ptr<DecompiledMethod> Decompile(const AS3ClassSource& classSource, const AS3MethodInfo& method,
                                                const std::string& name) override
    {
        ++calls[method.index];
        const auto found = statements.find(method.index);
        if (found == statements.end()) return real.Decompile(classSource, method, name);
        StatementList list;
        for (const FakeStatement& fake : found->second) {
            std::string text = fake.text;
            for (size_t i = 0; fake.text.empty() && i < fake.operands.size(); ++i)
                text += (i > 0 ? " = " : "") + fake.operands[i].text;
            auto statement = std::make_unique<CSWFStatement>(fake.code, 0, text, 0);
            for (const FakeOperand& operand : fake.operands) statement->children.push_back(operand.Make());
            list.push_back(std::move(statement));
        }
        return std::make_unique<DecompiledMethod>(std::move(list), descriptors.count(method.index) > 0);
    }

    std::map<uint32_t, std::vector<FakeStatement>> statements;
    std::map<uint32_t, bool> descriptors;
    std::map<uint32_t, int> calls;
    As3MethodStatements real;
};

} // namespace test::flex

} // namespace kvx
