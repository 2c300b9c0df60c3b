// The statements a decompiler made of one block of code (ActionScript 1/2
// actions or an ActionScript 3 method body), and the reads and edits its
// structuring passes make of them. While the passes run (StartPasses to
// EndPasses) the program keeps an index over the list, so that searches by
// offset and kind skip whole runs, and the work the passes' walks may still
// do; every change to the list, to a kind or to an offset then goes through
// the program, which keeps the index exact. Outside the passes the same
// operations walk the list.
#pragma once

#include "script/pass_work.h"
#include "script/statement.h"
#include "script/statement_index.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kvx {

class StatementProgram {
public:
    using Pos = StatementList::iterator;

    // Whether the texts of the statements the passes insert are cut at the
    // expression-text cap (and count against the run's text budget), as
    // every text the ActionScript 3 decompiler makes does.
    enum class InsertedTexts { kAsGiven, kCapped };

    explicit StatementProgram(InsertedTexts insertedTexts = InsertedTexts::kAsGiven);
    ~StatementProgram();
    StatementProgram(const StatementProgram&) = delete;
    StatementProgram& operator=(const StatementProgram&) = delete;

    StatementList& Statements() { return list_; }
    const StatementList& Statements() const { return list_; }
    Pos begin() { return list_.begin(); }
    Pos end() { return list_.end(); }

    // The passes run between these: the index and the work cap live as long.
    void StartPasses();
    void EndPasses();
    // Takes steps from the passes' work; false (and nothing left) once it,
    // or what the searches may look at, is spent.
    bool SpendWork(uint64_t steps) { return work_.Spend(steps, index_ ? index_->Steps() : 0); }
    // The passes stopped for want of work: what they left may not mean what the code does.
    bool WorkSpent() const { return work_.Spent(); }
    // For the nesting repair, which walks the index itself. Only while the passes run.
    StatementIndex& Index() { return *index_; }

    // The first statement from `from` on (itself included) whose offset is
    // not below `offset`; `from` itself for a negative offset.
    Pos FirstAtOrAfter(Pos from, int64_t offset);
    // Walking back from `position` (itself included, the end excluded) over
    // statements whose offset is not below `offset`, the earliest one
    // reached; the end when there is none. The first statement when no
    // statement lies below the offset.
    Pos WalkBackToOffset(Pos position, int64_t offset);
    // Walking back from `position` over the statements before it whose
    // offset is not below `offset`, the earliest one reached: `position`
    // itself when the one before it lies below, whatever its own offset.
    // The first statement when no statement lies below the offset.
    Pos WalkBackFrom(Pos position, int64_t offset);
    // The first statement from `from` on that is printed (not hidden); the end when none is.
    Pos FirstShown(Pos from);
    // The last statement before `position` that is printed; the end when none is.
    Pos PreviousShown(Pos position);
    // Only while the passes run: searches by kind and order through the index.
    Pos FirstOfKinds(Pos from, StatementKindSet kinds) { return index_->FirstOfKinds(from, kinds); }
    Pos LastOfKindsBefore(Pos before, StatementKindSet kinds) { return index_->LastOfKindsBefore(before, kinds); }
    bool Precedes(Pos a, Pos b) { return index_->Precedes(a, b); }

    void SetKind(Pos position, StatementKind kind);
    // The statement becomes a block statement (or break, continue, or a
    // hidden one): its kind and text change and its code is cleared.
    void MakeBlock(Pos position, StatementKind kind, std::string text);
    // A new statement before `before`.
    Pos Insert(Pos before, StatementKind kind, uint16_t code, uint32_t offset, std::string text, uint32_t target);
    // Unlinks the statement and hands it over.
    std::unique_ptr<CSWFStatement> Remove(Pos position);
    void MoveBefore(Pos position, Pos before);
    void SetOffset(Pos position, uint32_t offset);

private:
    StatementList list_;
    InsertedTexts insertedTexts_;
    std::unique_ptr<StatementIndex> index_;
    PassWork work_;
};

} // namespace kvx
