// The pass that rebuilds an ActionScript 2 class or interface from the
// guarded block the compiler made of it, with what the member handlers
// recorded while decoding: the header with its base class and interfaces,
// the member declarations, and the end of the class.
#include "as2/passes/structuring_passes.h"

#include "as2/action_codes.h"
#include "as2/action_table.h"
#include "as2/passes/pass_texts.h"
#include "script/expression_text.h"
#include "script/source_text.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <unordered_set>

namespace kvx::as2 {

namespace {

using NameSet = std::unordered_set<std::string_view>;

NameSet SetOf(const std::vector<std::string>& names) { return NameSet(names.begin(), names.end()); }

// The names of `used` found in none of the other lists, joined by ", " in
// lines of about kMemberLineWidth characters: a class of hundreds of members
// would otherwise declare them on one line.
constexpr size_t kMemberLineWidth = 100;

std::vector<std::string> Undeclared(const std::vector<std::string>& used,
                                    std::initializer_list<const std::vector<std::string>*> known)
{
    NameSet declared;
    for (const std::vector<std::string>* names : known) declared.insert(names->begin(), names->end());
    std::vector<std::string> lines;
    for (const std::string& name : used) {
        if (declared.count(name)) continue;
        if (lines.empty() || ShownText(lines.back()).size() + name.size() > kMemberLineWidth) {
            if (!lines.empty()) CapExpressionText(lines.back());
            lines.emplace_back();
        } else {
            AppendCapped(lines.back(), ", ");
        }
        AppendCapped(lines.back(), name);
    }
    if (!lines.empty()) CapExpressionText(lines.back());
    return lines;
}

std::string JoinNames(const std::vector<std::string>& names)
{
    std::string joined;
    for (const std::string& name : names) {
        if (!joined.empty()) AppendCapped(joined, ", ");
        AppendCapped(joined, name);
    }
    CapExpressionText(joined);
    return joined;
}

} // namespace

void RebuildClass(StatementProgram& program, const As2ClassRecord& record, bool isInterface, uint32_t guardOffset)
{
    if (program.Statements().empty()) return;
    const Pos header = program.FirstAtOrAfter(program.begin(), guardOffset);
    if (header == program.end()) return;
    // The guard and the package objects made before it.
    for (Pos node = program.begin(); node != header; ++node) program.SetKind(node, SK_HIDDEN);

    std::string text = JoinText({Keyword(isInterface ? "interface" : "class"), " ", record.ClassPath});
    if (record.HasExtends && !record.ExtendsNames.empty())
        text = JoinText({text, " ", Keyword("extends"), " ", JoinNames(record.ExtendsNames)});
    if (record.HasImplements && !record.ImplementsNames.empty())
        text = JoinText({text, " ", Keyword("implements"), " ", JoinNames(record.ImplementsNames)});
    (*header)->text = std::move(text);
    program.SetKind(header, SK_CLASS);

    // Assignments of the class body declare their members.
    const NameSet staticMembers = SetOf(record.AssignedStaticMembers);
    const NameSet instanceMembers = SetOf(record.AssignedInstanceMembers);
    int functionDepth = 0;
    for (Pos node = header; node != program.end(); ++node) {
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
    const Pos body = std::next(header);
    std::vector<std::string> inherited;
    if (record.HasExtends && std::count(record.ExtendsNames.begin(), record.ExtendsNames.end(), "MovieClip")) {
        inherited.assign(As2PropertyNames.begin(), As2PropertyNames.end());
        inherited.emplace_back("_parent");
    }
    for (const std::string& names :
         Undeclared(record.InstanceMemberNames,
                    {&record.AssignedInstanceMembers, &record.MethodNames, &record.AccessorNames, &inherited}))
        program.Insert(body, SK_PLAIN, kActionDefineLocal, 0, JoinText({Keyword("var"), " ", names, ";"}), 0);
    for (const std::string& names : Undeclared(record.StaticMemberNames, {&record.AssignedStaticMembers,
                                                                          &record.MethodNames, &record.AccessorNames}))
        program.Insert(body, SK_PLAIN, kActionDefineLocal, 0,
                       JoinText({Keyword("static"), " ", Keyword("var"), " ", names, ";"}), 0);

    // The class ends where the guard ends; the authoring tool then pops the
    // flags call, or nothing, before the End action.
    const Pos last = std::prev(program.end());
    if (last == program.begin()) return;
    const Pos flags = std::prev(last);
    const std::string shown = ShownText((*flags)->text);
    if (shown == "null;" || shown.starts_with("ASSetPropFlags")) program.SetKind(flags, SK_HIDDEN);
    const CSWFStatement* guardEnd = (*header)->closingStatement;
    for (Pos end = last; guardEnd && end != header; --end) {
        if (end->get() != guardEnd) continue;
        if ((*end)->kind != SK_END_IF) return;
        (*end)->text = Comment("// End of Class");
        program.SetKind(end, SK_END_CLASS);
        return;
    }
}

} // namespace kvx::as2
