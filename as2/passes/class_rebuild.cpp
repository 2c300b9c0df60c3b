// The pass that rebuilds an ActionScript 2 class or interface from the
// guarded block the compiler made of it, with what the member handlers
// recorded while decoding: the header with its base class and interfaces,
// the member declarations, and the end of the class.
#include "as2/action_decompiler.h"

#include "script/code_formatter.h"
#include "script/expression_text.h"
#include "script/source_text.h"
#include "as2/action_codes.h"
#include "as2/action_table.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <unordered_set>

namespace {

using kvx::JoinText;
using kvx::Keyword;
using NameSet = std::unordered_set<std::string_view>;

NameSet SetOf(const std::vector<std::string>& names) { return NameSet(names.begin(), names.end()); }

// The names of `used` found in none of the other lists, joined by ", ".
std::string Undeclared(const std::vector<std::string>& used, std::initializer_list<const std::vector<std::string>*> known)
{
    NameSet declared;
    for (const std::vector<std::string>* names : known) declared.insert(names->begin(), names->end());
    std::string joined;
    for (const std::string& name : used) {
        if (declared.count(name)) continue;
        if (!joined.empty()) kvx::AppendCapped(joined, ", ");
        kvx::AppendCapped(joined, name);
    }
    kvx::CapExpressionText(joined);
    return joined;
}

std::string JoinNames(const std::vector<std::string>& names)
{
    std::string joined;
    for (const std::string& name : names) {
        if (!joined.empty()) kvx::AppendCapped(joined, ", ");
        kvx::AppendCapped(joined, name);
    }
    kvx::CapExpressionText(joined);
    return joined;
}

} // namespace

void CSWFActionDecompiler::RebuildClass()
{
    if (!ClassMode || statementList.empty()) return;
    const As2ClassRecord& record = ClassRecord;
    const StatementList::iterator header = FindStatementAtOrAfter(statementList.begin(), ClassGuardOffset);
    if (header == statementList.end()) return;
    // The guard and the package objects made before it.
    for (StatementList::iterator node = statementList.begin(); node != header; ++node) SetKind(node, SK_HIDDEN);

    std::string text = JoinText({Keyword(ClassIsInterface ? "interface" : "class"), " ", record.ClassPath});
    if (record.HasExtends && !record.ExtendsNames.empty())
        text = JoinText({text, " ", Keyword("extends"), " ", JoinNames(record.ExtendsNames)});
    if (record.HasImplements && !record.ImplementsNames.empty())
        text = JoinText({text, " ", Keyword("implements"), " ", JoinNames(record.ImplementsNames)});
    (*header)->text = std::move(text);
    SetKind(header, SK_CLASS);

    // Assignments of the class body declare their members.
    const NameSet staticMembers = SetOf(record.AssignedStaticMembers);
    const NameSet instanceMembers = SetOf(record.AssignedInstanceMembers);
    int functionDepth = 0;
    for (StatementList::iterator node = header; node != statementList.end(); ++node) {
        CSWFStatement& statement = **node;
        if (statement.kind == SK_FUNCTION || statement.kind == SK_FUNCTION_LITERAL) ++functionDepth;
        if (statement.kind == SK_END_FUNCTION) --functionDepth;
        if (functionDepth != 0 || statement.code != kActionSetVariable || statement.children.empty() ||
            !statement.children[0])
            continue;
        const std::string& name = statement.children[0]->text;
        if (staticMembers.count(name))
            statement.text = JoinText({Keyword("static"), " ", Keyword("var"), " ", statement.text});
        if (instanceMembers.count(name)) statement.text = JoinText({Keyword("var"), " ", statement.text});
    }

    // Members only read are declared after the header; a movie clip's own
    // properties are inherited, not declared.
    const StatementList::iterator body = std::next(header);
    std::vector<std::string> inherited;
    if (record.HasExtends && std::count(record.ExtendsNames.begin(), record.ExtendsNames.end(), "MovieClip")) {
        inherited.assign(As2PropertyNames.begin(), As2PropertyNames.end());
        inherited.emplace_back("_parent");
    }
    const std::string instanceNames =
        Undeclared(record.InstanceMemberNames,
                   {&record.AssignedInstanceMembers, &record.MethodNames, &record.AccessorNames, &inherited});
    if (!instanceNames.empty())
        InsertStatement(body, SK_PLAIN, kActionDefineLocal, 0, JoinText({Keyword("var"), " ", instanceNames, ";"}), 0);
    const std::string staticNames = Undeclared(
        record.StaticMemberNames, {&record.AssignedStaticMembers, &record.MethodNames, &record.AccessorNames});
    if (!staticNames.empty())
        InsertStatement(body, SK_PLAIN, kActionDefineLocal, 0,
                        JoinText({Keyword("static"), " ", Keyword("var"), " ", staticNames, ";"}), 0);

    // The class ends where the guard ends; the authoring tool then pops the
    // flags call, or nothing, before the End action.
    const StatementList::iterator last = std::prev(statementList.end());
    if (last == statementList.begin()) return;
    const StatementList::iterator flags = std::prev(last);
    const std::string shown = CCodeFormatter::GetInstance()->StripColorSpans((*flags)->text);
    if (shown == "null;" || shown.starts_with("ASSetPropFlags")) SetKind(flags, SK_HIDDEN);
    const CSWFStatement* guardEnd = (*header)->closingStatement;
    for (StatementList::iterator end = last; guardEnd && end != header; --end) {
        if (end->get() != guardEnd) continue;
        if ((*end)->kind != SK_END_IF) return;
        (*end)->text = kvx::Comment("// End of Class");
        SetKind(end, SK_END_CLASS);
        return;
    }
}
