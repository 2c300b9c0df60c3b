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

namespace test::flex {

struct FakeStatement {
    uint16_t code = 0;
    std::vector<std::string> operands;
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
            auto statement = std::make_unique<CSWFStatement>(fake.code, 0, "", 0);
            for (const std::string& text : fake.operands) {
                auto operand = std::make_unique<CSWFOperand>();
                operand->text = text;
                statement->children.push_back(std::move(operand));
            }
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
