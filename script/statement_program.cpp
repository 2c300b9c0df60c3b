/*
 * Runs every list edit or search in one of two ways, depending on whether index_ is set. Between
 * StartPasses and EndPasses changes go to the index, which edits the list and its own records
 * together, and outside them the same call works on the list alone. Both branches of a method have
 * to give the same answer, so change them in pairs.
 */
#include "script/statement_program.h"

#include "script/expression_text.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace kvx {

namespace {

// The index searches by the offsets statements can have.
uint32_t IndexOffset(int64_t offset) { return uint32_t(std::min<int64_t>(offset, UINT32_MAX)); }

} // namespace

StatementProgram::StatementProgram(InsertedTexts insertedTexts) : insertedTexts_(insertedTexts) {}

StatementProgram::~StatementProgram() = default;

void StatementProgram::StartPasses()
{
    // The index is built from the list as it stands, and the work allowance is sized by the
    // statement count at this moment.
    index_ = std::make_unique<StatementIndex>(list_);
    work_ = PassWork(list_.size());
}

// Only the index goes; work_ stays, so WorkSpent still answers for the finished passes until the
// next StartPasses.
void StatementProgram::EndPasses() { index_.reset(); }

StatementProgram::Pos StatementProgram::FirstAtOrAfter(Pos from, int64_t offset)
{
    // Must come before IndexOffset, whose cast would turn -1 into 4294967295.
    if (offset < 0) return from;
    if (index_) return index_->FirstAtOrAfter(from, IndexOffset(offset));
    return std::find_if(from, list_.end(), [offset](const auto& s) { return s->offset >= offset; });
}

StatementProgram::Pos StatementProgram::WalkBackToOffset(Pos position, int64_t offset)
{
    // Also catches every negative offset, so IndexOffset below sees only positive ones.
    if (list_.empty() || list_.front()->offset >= offset) return list_.begin();
    if (index_) {
        // The first statement lies below the offset, so one is found.
        const Pos from = position == list_.end() ? position : std::next(position);
        const Pos below = index_->LastBelowBefore(from, IndexOffset(offset));
        // With offsets 0, 10, 20, 30, a start at 30 and offset 15, the last one below is 10 and
        // the result is 20. If the start itself lies below, nothing was reached.
        return below == position ? list_.end() : std::next(below);
    }
    Pos found = list_.end();
    // The first statement lies below the offset, so the walk stops at it at the latest.
    for (Pos it = position;; --it) {
        // The walk may start at the end, which must not be dereferenced.
        if (it != list_.end()) {
            if ((*it)->offset < offset) break;
            found = it;
        }
        if (it == list_.begin()) break;
    }
    return found;
}

StatementProgram::Pos StatementProgram::WalkBackFrom(Pos position, int64_t offset)
{
    if (list_.empty() || list_.front()->offset >= offset) return list_.begin();
    if (index_) {
        // Unlike WalkBackToOffset, the search excludes `position` itself.
        const Pos below = index_->LastBelowBefore(position, IndexOffset(offset));
        return below == list_.end() ? position : std::next(below);
    }
    while (position != list_.begin()) {
        const Pos before = std::prev(position);
        if ((*before)->offset < offset) break;
        position = before;
    }
    return position;
}

StatementProgram::Pos StatementProgram::FirstShown(Pos from)
{
    if (index_) return index_->FirstOfKinds(from, StatementKindSet{SK_HIDDEN}.Complement());
    return std::find_if(from, list_.end(), [](const auto& s) { return s->kind != SK_HIDDEN; });
}

StatementProgram::Pos StatementProgram::PreviousShown(Pos position)
{
    while (position != list_.begin()) {
        --position;
        if ((*position)->kind != SK_HIDDEN) return position;
    }
    return list_.end();
}

void StatementProgram::SetKind(Pos position, StatementKind kind)
{
    if (index_)
        index_->SetKind(position, kind);
    else
        (*position)->kind = kind;
}

void StatementProgram::MakeBlock(Pos position, StatementKind kind, std::string text)
{
    // Kind changes must pass through the index; code and text are written directly.
    SetKind(position, kind);
    CSWFStatement& statement = **position;
    statement.code = 0;
    statement.text = std::move(text);
}

StatementProgram::Pos StatementProgram::Insert(Pos before, StatementKind kind, uint16_t code, uint32_t offset,
                                               std::string text, uint32_t target)
{
    if (insertedTexts_ == InsertedTexts::kCapped) kvx::CapExpressionText(text);
    auto statement = std::make_unique<CSWFStatement>(kind, code, offset, std::move(text), target);
    if (index_) return index_->InsertBefore(before, std::move(statement));
    return list_.insert(before, std::move(statement));
}

std::unique_ptr<CSWFStatement> StatementProgram::Remove(Pos position)
{
    if (index_) return index_->Remove(position);
    // Ownership is taken out first, since erasing the node would otherwise destroy the statement.
    std::unique_ptr<CSWFStatement> statement = std::move(*position);
    list_.erase(position);
    return statement;
}

void StatementProgram::MoveBefore(Pos position, Pos before)
{
    if (index_)
        index_->MoveBefore(position, before);
    else
        list_.splice(before, list_, position);
}

void StatementProgram::SetOffset(Pos position, uint32_t offset)
{
    if (index_)
        index_->SetOffset(position, offset);
    else
        (*position)->offset = offset;
}

} // namespace kvx
