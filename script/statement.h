// One line of decompiled output with its block kind.
#pragma once

#include "script/operand.h"
#include "script/statement_kind.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace kvx {

class CSWFStatement {
public:
    CSWFStatement(StatementKind kind, uint16_t code, uint32_t offset, std::string text, uint32_t target);
    // A plain statement.
    CSWFStatement(uint16_t code, uint32_t offset, std::string text, uint32_t target);
    virtual ~CSWFStatement() = default;

    CSWFStatement(const CSWFStatement&) = delete;
    CSWFStatement& operator=(const CSWFStatement&) = delete;

    std::string GetText() const { return text; }

    bool IsBlockOpen() const;
    bool IsBlockClose() const;

    bool IsForwardJump() const { return offset < target; }
    bool IsBackwardJump() const { return target < offset; }
    // The code is a conditional branch of the ActionScript 3 byte code.
    bool IsConditionalBranch() const;

    bool IsBefore(uint32_t other) const { return offset < other; }
    bool IsAfter(uint32_t other) const { return offset > other; }
    bool IsAtOrBefore(uint32_t other) const { return offset <= other; }
    bool IsAtOrAfter(uint32_t other) const { return offset >= other; }
    bool IsAt(uint32_t other) const { return offset == other; }
    bool IsNotAt(uint32_t other) const { return offset != other; }

    StatementKind kind;
    // Action code (ActionScript 1/2) or opcode (ActionScript 3) of the producing
    // instruction; 0 once a pass has re-kinded the statement.
    uint16_t code;
    uint32_t offset;
    // Source text without indentation or line end; may hold colour spans and
    // function placeholders.
    std::string text;
    // Branch target, or the offset just after the instruction.
    uint32_t target;
    // Offset of the statement that ends a loop or if opener.
    uint32_t endOffset = 0;
    // An if statement's end-if statement; not owned.
    CSWFStatement* closingStatement = nullptr;
    // The first child of a branch, loop or switch is its condition.
    std::vector<std::unique_ptr<CSWFOperand>> children;
};

// A decompiler's statements in output order; the list owns them.
using StatementList = std::list<std::unique_ptr<CSWFStatement>>;

} // namespace kvx
