// Keeps expression texts within the expression-text cap.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace kvx {

// Cuts a text longer than the cap and ends it with the cut marker (a comment).
// The cut never splits a UTF-8 sequence and, in HTML mode, never a tag or an
// entity, and closes the colour spans it leaves open. The text counts against
// the budget open on this thread; once that is spent the cut keeps only a
// short head.
void CapExpressionText(std::string& text);

// Appends as much of the piece as can still show once the text is cut at
// the cap in force (up to one byte past it, so the cut still happens), so
// that building from megabyte operands costs no more than the cap.
void AppendCapped(std::string& out, std::string_view piece);

// Appends `count` items of a list, each after ", " (the first too unless
// `first`), as far as AppendCapped would show them, in a few steps whatever
// the count: a hostile count operand asks for thousands of the same item.
void AppendRepeatedItems(std::string& out, std::string_view item, uint64_t count, bool first);

// The pieces one after another, cut at the cap like any built text.
std::string JoinText(std::initializer_list<std::string_view> pieces);

// The expression text one decompiler run may build in all, open on this
// thread while the scope lives; scopes nest. Each byte of script code can
// only ever build a little text, but a few bytes can build megabytes (a
// count operand of 65,536, values duplicated and added again and again);
// without a bound every later action would copy those megabytes.
class ExpressionTextBudget {
public:
    // The budget for a run over `codeLength` bytes: expressionTextPerCodeByte
    // for each, and at least one expression of the full cap.
    explicit ExpressionTextBudget(uint64_t codeLength);
    ~ExpressionTextBudget();
    ExpressionTextBudget(const ExpressionTextBudget&) = delete;
    ExpressionTextBudget& operator=(const ExpressionTextBudget&) = delete;

private:
    friend void CapExpressionText(std::string& text);
    friend bool SpendExpressionTextBudget(uint64_t bytes);
    friend uint64_t ExpressionTextBudgetLeft();
    friend uint64_t ExpressionTextCap();
    uint64_t remaining_;
    ExpressionTextBudget* previous_;
};

// Takes bytes from the open budget for text made other than by building
// (copies). When they are not left it returns false and the budget is spent.
// True when no budget is open.
bool SpendExpressionTextBudget(uint64_t bytes);
// What the open budget has left; UINT64_MAX when none is open.
uint64_t ExpressionTextBudgetLeft();
// The length CapExpressionText keeps now: the cap, or the short head once
// the budget is spent. Builders of long lists stop there.
uint64_t ExpressionTextCap();

} // namespace kvx
