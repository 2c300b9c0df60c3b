// The statement renderer: indents the statements of one ActionScript 1/2
// block, places the braces of the blocks the decompiler marked, and prints
// each function literal's body where its placeholder stands in a
// statement's text.
#pragma once

#include "as2/function_literal_records.h"
#include "as2/statement_layout.h"
#include "script/statement.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kvx {

// Appends `level` indents of `indentWidth` spaces; none for a width of 0 or less.
void AppendIndent(std::string& out, int indentWidth, uint8_t level);

// One rendering of a statement list into `out`. A body may be printed at
// each of its uses, so literals used twice at every level of a deep nest
// would print 2^depth bodies; the work (statements visited and text
// written) is bounded by what the code's own text may come to plus one
// walk over the list per level of the depth cap, which real code never
// reaches.
class StatementRenderer {
public:
    // codeEnd: the length of the code the statements were decoded from.
    StatementRenderer(const StatementList& statements, const FunctionLiteralRecords& literals, uint32_t codeEnd,
                      const StatementLayout& layout, std::string& out);
    StatementRenderer(const StatementRenderer&) = delete;
    StatementRenderer& operator=(const StatementRenderer&) = delete;

    // Every statement whose offset lies in [first, last], indented from the given block level.
    void WriteStatements(uint32_t first, uint32_t last, uint8_t level);
    // One statement with its function literals expanded, and its line end.
    void WriteStatement(uint8_t level, const CSWFStatement& statement);

private:
    // The statements from position `from` up to `to` whose offsets lie in [first, last].
    void WriteRange(size_t from, size_t to, uint32_t first, uint32_t last, uint8_t level);
    void WriteStatementText(uint8_t level, const CSWFStatement& statement, std::string_view text);
    void WriteLiteralBody(uint8_t level, const CSWFStatement& statement, int number);
    // The position of the end of the function opened at `opening`; the list end when it has none.
    size_t FunctionEnd(size_t opening) const;
    void Spend(uint64_t work) { workLeft_ = work < workLeft_ ? workLeft_ - work : 0; }

    const StatementLayout layout_;
    std::string& out_;
    // The statements in list order and the position of each.
    std::vector<const CSWFStatement*> ordered_;
    std::unordered_map<const CSWFStatement*, size_t> positions_;
    // For a function's opening position, the position of the end that closes
    // it: a body is what lies between, whatever offsets crafted code gave.
    std::unordered_map<size_t, size_t> functionEnds_;
    // Where each literal's opening statement stands; which are being
    // expanded, and how deep.
    std::vector<size_t> literalPositions_;
    std::vector<uint8_t> literalsInProgress_;
    int literalDepth_ = 0;
    uint64_t workLeft_ = 0;
};

} // namespace kvx
