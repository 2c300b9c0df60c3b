#include "as3/as3_decompiler.h"

#include "as3/opcode_codes.h"

#include "script/code_formatter.h"
#include "script/expression_text.h"
#include "script/source_text.h"
#include "as3/abc_file.h"
#include "as3/as3_operand.h"
#include "as3/source_writer.h"
#include "script/operand_copy.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <span>
#include <utility>

namespace kvx {

namespace {

// The text is one parenthesised group: its first "(" closes at its last
// character. Parentheses inside string literals do not count.
bool IsParenthesised(std::string_view text)
{
    if (text.size() <= 2 || text.front() != '(' || text.back() != ')') return false;
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '(') ++depth;
        else if (c == ')' && --depth == 0) return i + 1 == text.size();
    }
    return false;
}

} // namespace

CAS3Decompiler::CAS3Decompiler(AS3SourceWriter* writer, std::ostream* out, std::vector<uint8_t> code)
    : writer_(writer), file_(writer ? &writer->GetFile() : nullptr), out_(out), code_(std::move(code)), body_(code_),
      context_(writer)
{
}

CAS3Decompiler::~CAS3Decompiler() = default;

const AS3ConstantPool& CAS3Decompiler::Pool() const
{
    static const AS3ConstantPool kEmptyPool;
    return file_ ? file_->GetConstantPool() : kEmptyPool;
}

void CAS3Decompiler::BeginInstruction(const As3Instruction& instruction)
{
    instructionOffset_ = instruction.offset;
    opcode_ = instruction.opcode;
    cursor_.Begin(body_, instruction);
}

uint8_t CAS3Decompiler::ReadU8() { return cursor_.U8(); }

uint32_t CAS3Decompiler::ReadU30() { return cursor_.U30(); }

int32_t CAS3Decompiler::ReadS24() { return cursor_.S24(); }

bool CAS3Decompiler::WriteListing(bool withRawBytes)
{
    As3PcodePrinter(writer_, context_.GetMethodInfo(), code_, body_).Print(withRawBytes, listing_, labels_);
    return true;
}

std::unique_ptr<CSWFOperand> CAS3Decompiler::NewOperand(std::string text, OperandValueType type, uint16_t flags)
{
    kvx::CapExpressionText(text);
    return kvx::MakeAs3Operand(std::move(text), type, flags);
}

std::unique_ptr<CSWFOperand> CAS3Decompiler::NewInteger(int32_t value)
{
    std::unique_ptr<CSWFOperand> operand = NewOperand(std::to_string(value), VT_INTEGER, 0);
    operand->SetInt(value);
    return operand;
}

std::unique_ptr<CSWFStatement> CAS3Decompiler::NewStatement(StatementKind kind, uint16_t code, uint32_t offset,
                                                            std::string text, uint32_t target)
{
    kvx::CapExpressionText(text);
    if (kind >= SK_BLOCK) ++blockStatements_;
    return std::make_unique<CSWFStatement>(kind, code, offset, std::move(text), target);
}

CSWFStatement* CAS3Decompiler::AddStatement(StatementKind kind, uint16_t code, uint32_t offset, std::string text,
                                            uint32_t target)
{
    StatementList& statements = program_.Statements();
    statements.push_back(NewStatement(kind, code, offset, std::move(text), target));
    return statements.back().get();
}

std::string CAS3Decompiler::OperatorSymbol(OperatorCode op) const
{
    return CCodeFormatter::GetInstance()->EscapeHtml(OperatorText(op));
}

CAS3Decompiler::StatementPos CAS3Decompiler::FindStatementAt(StatementPos start, int64_t offset, bool lastOfEqual)
{
    const StatementPos end = program_.end();
    StatementPos it = program_.FirstAtOrAfter(start, offset);
    if (!lastOfEqual) return it;
    while (it != end && (*it)->offset == offset) {
        const StatementPos next = std::next(it);
        if (next == end || (*next)->offset != offset) break;
        it = next;
    }
    return it;
}

CAS3Decompiler::StatementPos CAS3Decompiler::FindStatementBefore(StatementPos position, int64_t offset)
{
    return program_.WalkBackToOffset(position, offset);
}

void CAS3Decompiler::PushOperand(std::unique_ptr<CSWFOperand> operand)
{
    if (operand) stack_.push_back(std::move(operand));
}

CSWFOperand& CAS3Decompiler::TopOperand()
{
    if (!stack_.empty()) return *stack_.back();
    spares_.push_back(kvx::MakeAs3Operand("", VT_NULL, 0));
    return *spares_.back();
}

std::unique_ptr<CSWFOperand> CAS3Decompiler::PopOperand()
{
    if (stack_.empty()) return kvx::MakeAs3Null();
    std::unique_ptr<CSWFOperand> top = std::move(stack_.back());
    stack_.pop_back();
    // An expression a register holds is used once, in place.
    if (top->IsLocalRegister() && top->IsExpression()) context_.NameRegisterIfUnnamed(top->GetUInt());
    return top;
}

void CAS3Decompiler::WriteText(std::string_view text)
{
    if (out_) out_->write(text.data(), std::streamsize(text.size()));
}

bool CAS3Decompiler::Decompile(bool stopAfterDecoding)
{
    const kvx::ExpressionTextBudget textBudget(code_.size());
    // A handler starts with the scope stack the method started with and the
    // exception alone on the operand stack.
    ScanLocalTypes();
    std::span<const AS3ExceptionInfo> handlers;
    if (const AS3MethodInfo* method = context_.GetMethodInfo(); method && !method->bodies.empty())
        handlers = method->bodies.front()->exceptions;
    branchTargets_ = body_.BranchTargets(handlers);
    // Known before decoding: super() asks whether anything shown precedes it.
    if (const AS3MethodInfo* method = context_.GetMethodInfo()) entryStores_ = kvx::ReadEntryStores(*method);
    bool fallsOff = false;
    std::optional<size_t> unreachableDepth;
    std::map<uint32_t, const AS3ExceptionInfo*> handlerStarts;
    for (const AS3ExceptionInfo& handler : handlers) handlerStarts.emplace(handler.target, &handler);
    const std::vector<As3Instruction>& instructions = body_.Instructions();
    for (size_t next = 0; next < instructions.size();) {
        const As3Instruction& instruction = instructions[next];
        const uint32_t at = instruction.offset;
        if (const auto start = handlerStarts.find(at); start != handlerStarts.end()) {
            context_.ClearScopeStack();
            stack_.clear();
            const std::string variable = ResolveName(start->second->varName);
            PushOperand(variable.empty() ? kvx::MakeAs3Null() : NewOperand(variable, VT_OBJECT, OF_ENUMERATION));
        }
        // At the first instruction at or past the end: an end inside an instruction still ends the block.
        while (!openCatches_.empty() && openCatches_.back().end >= 0 && openCatches_.back().end <= int64_t(at))
            CloseCatch(at);
        CloseExpressionsEndingAt(int64_t(at));

        BeginInstruction(instruction);
        // Code nothing continues at never runs: the values it leaves are not
        // on the stack of the code that is reached next.
        if (branchTargets_[instructionOffset_]) {
            if (unreachableDepth) while (stack_.size() > *unreachableDepth) stack_.pop_back();
            // A catch handler's scopes, popped before its jump out, are not
            // those of the code after it.
            if ((fallsOff || unreachableDepth) && !handlerStarts.contains(at)) TakeScopesKeptFor(at);
            unreachableDepth.reset();
        } else if (fallsOff && !unreachableDepth) {
            unreachableDepth = stack_.size();
        }
        fallsOff = EndsStraightLine(opcode_);
        const size_t afterOpcode = Pc();
        (this->*Row().handler)();
        KeepScopesForTargets(instruction);
        // Every handler reads its instruction's operands: the next one follows.
        ++next;
        if (jumpAdjustment_ != 0) {
            next = body_.IndexAt(std::min(code_.size(), afterOpcode + size_t(jumpAdjustment_)));
            jumpAdjustment_ = 0;
        }
    }
    cursor_.Clear();
    // A block whose end lies past the code ends with it.
    while (!openCatches_.empty()) CloseCatch(uint32_t(code_.size()));
    UntypeRedeclaredLocals();
    HideEntryStores();
    DeclareNestedFunctions();
    // A body listed as p-code needs no structure.
    if (!stopAfterDecoding && withoutSource_ < 0) {
        RunStructuringPasses();
        OrderLocalDeclarations();
        DeclareHoistedLocals();
    }
    return true;
}

void CAS3Decompiler::KeepScopesForTargets(const As3Instruction& instruction)
{
    body_.VisitTargets(instruction, [&](int64_t target) {
        if (target <= int64_t(instruction.offset) || target > int64_t(code_.size())) return;
        const auto order = uint32_t(scopesAtTargets_.size());
        scopesAtTargets_.emplace_back(uint32_t(target), order, context_.KeepScopes());
        std::push_heap(scopesAtTargets_.begin(), scopesAtTargets_.end(), std::greater<>());
    });
}

void CAS3Decompiler::TakeScopesKeptFor(uint32_t offset)
{
    // Targets are reached in rising order: those passed are done with.
    std::optional<uint64_t> version;
    while (!scopesAtTargets_.empty() && std::get<0>(scopesAtTargets_.front()) <= offset) {
        if (std::get<0>(scopesAtTargets_.front()) == offset && !version)
            version = std::get<2>(scopesAtTargets_.front());
        std::pop_heap(scopesAtTargets_.begin(), scopesAtTargets_.end(), std::greater<>());
        scopesAtTargets_.pop_back();
    }
    if (version) context_.RestoreScopes(*version);
}

void CAS3Decompiler::CloseExpressionsEndingAt(int64_t offset)
{
    for (;;) {
        const bool conditionalEnds = !openConditionals_.empty() && openConditionals_.back().endOffset == offset;
        const bool logicalEnds = !pendingLogical_.empty() && pendingLogical_.back().target == offset;
        if (!conditionalEnds && !logicalEnds) return;
        // c ? a : (x || y) ends both at one offset: the inner one first.
        if (conditionalEnds && (!logicalEnds || openConditionals_.back().order > pendingLogical_.back().order)) {
            CloseConditional();
            continue;
        }
        const OperatorCode op = pendingLogical_.back().op;
        pendingLogical_.pop_back();
        BuildBinary(op);
    }
}

void CAS3Decompiler::CloseCatch(uint32_t offset)
{
    if (openCatches_.back().hidden)
        for (auto it = program_.Statements().rbegin();
             it != program_.Statements().rend() && (*it)->offset >= openCatches_.back().handler->target; ++it)
            (*it)->kind = SK_HIDDEN;
    if (openCatches_.back().opened)
        AddStatement(SK_END_CATCH, kBlockCode, offset, kvx::Comment("// end catch"), offset);
    openCatches_.pop_back();
}

std::string CAS3Decompiler::JoinSideTexts(StatementPos from, StatementPos to, std::string& stored)
{
    std::string side;
    stored.clear();
    for (StatementPos it = from; it != to && it != program_.end(); ++it) {
        CSWFStatement& statement = **it;
        if (statement.kind == SK_HIDDEN) continue;
        if (statement.kind == SK_FUNCTION_LITERAL) return statement.text;
        // An expression holds no block: a try found inside afterwards stays.
        if (statement.kind >= SK_BLOCK) continue;
        if (branchInExpression_ < 0 && IsConditionalBranch(statement)) branchInExpression_ = statement.offset;
        UndeclareInExpression(statement);
        const std::string_view text = statement.text;
        side += IsParenthesised(text) ? text.substr(1, text.size() - 2) : text;
        side += ", ";
        const bool localStore = statement.code == kStoreCode && statement.children.size() == 2;
        stored = localStore ? statement.children[0]->text : std::string();
        statement.kind = SK_HIDDEN;
    }
    if (side.ends_with(", ")) side.resize(side.size() - 2);
    return side;
}

void CAS3Decompiler::UndeclareInExpression(CSWFStatement& store)
{
    if (store.code != kStoreCode) return;
    for (const auto& [index, declaration] : localDeclarations_) {
        if (declaration.statement != &store) continue;
        const std::string head = kvx::Keyword("var") + " " + declaration.name + ":" + declaration.type + " = ";
        if (!store.text.starts_with(head)) return;
        // No declaration inside an expression: the local is declared first of all.
        store.text.replace(0, head.size(), declaration.name + " = ");
        declaredFirst_.push_back(kvx::Keyword("var") + " " + declaration.name + ":" + declaration.type);
        return;
    }
}

void CAS3Decompiler::CloseConditional()
{
    const OpenConditional open = openConditionals_.back();
    openConditionals_.pop_back();

    const StatementPos jumpPos = FindStatementAt(open.branch, open.jumpOffset);
    const StatementPos endPos = FindStatementAt(jumpPos, open.endOffset);
    std::string firstStored, secondStored;
    const std::string firstSide =
        JoinSideTexts(open.branch == jumpPos ? jumpPos : std::next(open.branch), jumpPos, firstStored);
    const std::string secondSide = JoinSideTexts(jumpPos, endPos, secondStored);

    const CSWFStatement& branch = **open.branch;
    const CSWFOperand* branchCondition = branch.children.empty() ? nullptr : branch.children.front().get();
    std::unique_ptr<CSWFOperand> condition =
        CSWFOperand::Negate(branchCondition ? kvx::CopyOperandWithinBudget(*branchCondition) : kvx::MakeAs3Null());
    std::unique_ptr<CSWFOperand> second = PopOperand();
    std::unique_ptr<CSWFOperand> first = PopOperand();

    const std::string undefinedText = kvx::Keyword("undefined");
    // A value binding more tightly than ?: needs no parentheses; one with
    // statements of its own becomes a comma expression in them.
    // A side that ends storing the value it leaves is that assignment: (x = v), not (x = v, x).
    auto wrap = [&undefinedText](const std::string& side, const std::string& stored, const CSWFOperand& value,
                                 bool rightSide) {
        if (side.empty()) return value.FormatAsOperand(OperatorPrecedence(OP_CONDITIONAL), rightSide);
        if (value.text == undefinedText || value.text == side || value.text == stored) return "(" + side + ")";
        return "(" + side + ", " + value.text + ")";
    };
    std::string text = condition->text + " ? " + wrap(firstSide, firstStored, *first, false) + " : " +
                       wrap(secondSide, secondStored, *second, true);

    std::unique_ptr<CSWFOperand> node = NewOperand(std::move(text), VT_NULL, OF_EXPRESSION);
    node->operatorCode = OP_CONDITIONAL;
    node->child1 = std::move(condition);
    node->child2 = std::move(first);
    node->child3 = std::move(second);
    PushOperand(std::move(node));
}

void CAS3Decompiler::HandleSkipOperands() { cursor_.SkipRest(); }

void CAS3Decompiler::HandleWithoutSource()
{
    cursor_.SkipRest();
    if (withoutSource_ < 0) withoutSource_ = int64_t(instructionOffset_);
}

} // namespace kvx
