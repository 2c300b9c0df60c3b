/*
 * Finds the string ids that C++ sources pass to the string table's loaders, by reading the source
 * text without a real parser. CodeOnly blanks comments and literals, and Scanner then indexes
 * constants, structs and braces in its constructor. Scan first grows the set of loaders by
 * functions that pass a parameter on, then resolves each remaining argument to numbers through
 * constants, locals, returned values and table columns. Arguments that cannot be resolved are
 * listed as undecided. The helpers pass string views into the files' code around, so that text
 * must stay in place during a scan.
 */
#include "string_id_scan.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <utility>

namespace kvx {

namespace test {

namespace {

// The same value that string_view::find returns for no match, so search results can be compared
// with it directly.
constexpr size_t kNone = std::string_view::npos;
// How many variables and function results one id is followed through.
constexpr int kMostSteps = 4;

// The string table's loaders and the position of their id argument.
struct LoaderArgument {
    std::string name;
    size_t argument;
    std::string onlyIn;  // a lambda's file; empty for a function known everywhere
    bool operator<(const LoaderArgument& other) const
    {
        // All three fields take part in the order, so one function can be listed for several
        // argument positions, and a lambda's name can recur in different files.
        return std::tie(name, argument, onlyIn) < std::tie(other.name, other.argument, other.onlyIn);
    }
};
// Positions count from 0: LoadLangString takes its id as the second argument.
const LoaderArgument kLoaders[] = {
    {"LoadLangString", 1, {}},  {"LangString", 0, {}},       {"FormatLangString", 0, {}},
    {"LoadLangText", 0, {}},    {"MessageBoxFormatId", 1, {}}, {"ShowErrorWithLastError", 0, {}},
    {"GetMessageString", 0, {}}, {"LoadString", 0, {}},
};

// Words before a call that still make it a call, not a declaration.
const std::set<std::string_view> kWordsBeforeACall = {"return", "else", "throw", "case", "co_return", "and", "or", "not"};
// These can stand before a parenthesis and a brace just as a function's name does, as in "if (x)
// {".
const std::set<std::string_view> kControlWords = {"if", "for", "while", "switch", "catch", "return", "sizeof", "decltype"};
// May stand between a parameter list and the body, as in "F() const {", and have to be stepped
// over to connect the two.
const std::set<std::string_view> kTrailingQualifiers = {"const", "override", "noexcept", "mutable", "final"};

// The cast matters because the character functions are undefined for negative values, which bytes
// of non-ASCII text have where char is signed.
bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
bool IsOpening(char c) { return c == '(' || c == '[' || c == '{'; }
bool IsClosing(char c) { return c == ')' || c == ']' || c == '}'; }

// Returns a part of the same text and not a copy. LocalValueIds relies on this when it computes a
// position from the view's address.
std::string_view Trimmed(std::string_view s)
{
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Gives the text's length when only blanks follow, so callers check the range before reading the
// character there.
size_t SkipBlanks(std::string_view code, size_t at)
{
    while (at < code.size() && std::isspace(static_cast<unsigned char>(code[at]))) ++at;
    return at;
}

// The last character before `at` that is not blank; kNone for none.
size_t LastBefore(std::string_view code, size_t at)
{
    while (at > 0) {
        --at;
        if (!std::isspace(static_cast<unsigned char>(code[at]))) return at;
    }
    return kNone;
}

// Finds the bracket that closes the one at `open`. The three kinds share one depth count, so in
// "(a[1])" the depth goes 1, 2, 1, 0 and position 5 is returned. Brackets inside literals would
// upset the count, so it needs text that has been through CodeOnly.
size_t Closing(std::string_view code, size_t open)
{
    int depth = 0;
    for (size_t i = open; i < code.size(); ++i) {
        if (IsOpening(code[i])) ++depth;
        else if (IsClosing(code[i]) && --depth == 0) return i;
    }
    return kNone;
}

size_t Opening(std::string_view code, size_t close)
{
    int depth = 0;
    // The test reads i before lowering it, so the walk covers position 0 and stops without the
    // unsigned index wrapping.
    for (size_t i = close + 1; i-- > 0;) {
        if (IsClosing(code[i])) ++depth;
        else if (IsOpening(code[i]) && --depth == 0) return i;
    }
    return kNone;
}

// Splits at separators outside brackets: "a, f(b, c)" gives "a" and "f(b, c)". An empty list gives
// one empty piece and a trailing separator gives an empty last one, so callers have to expect
// empty pieces.
std::vector<std::string_view> SplitTopLevel(std::string_view list, char separator)
{
    std::vector<std::string_view> parts;
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (IsOpening(list[i])) ++depth;
        else if (IsClosing(list[i])) --depth;
        else if (list[i] == separator && depth == 0) {
            parts.push_back(Trimmed(list.substr(start, i - start)));
            start = i + 1;
        }
    }
    parts.push_back(Trimmed(list.substr(start)));
    return parts;
}

// The word that ends at `last` (inclusive).
std::string_view WordEndingAt(std::string_view code, size_t last)
{
    // Accepting kNone lets callers pass the result of LastBefore without checking it first.
    if (last == kNone || !IsWordChar(code[last])) return {};
    size_t first = last;
    while (first > 0 && IsWordChar(code[first - 1])) --first;
    return code.substr(first, last + 1 - first);
}

// Where `word` stands as a whole word in `code`, from `from` on.
size_t FindWord(std::string_view code, std::string_view word, size_t from)
{
    // A hit inside a longer word is passed over: looking for kId in "kIdle, kId" rejects position
    // 0 and returns 7.
    for (size_t at = code.find(word, from); at != kNone; at = code.find(word, at + 1)) {
        const bool before = at == 0 || !IsWordChar(code[at - 1]);
        const bool after = at + word.size() >= code.size() || !IsWordChar(code[at + word.size()]);
        if (before && after) return at;
    }
    return kNone;
}

// The two branches of a conditional expression `a ? b : c` (nested ones
// in c too); empty for any other expression.
std::pair<std::string_view, std::string_view> TernaryBranches(std::string_view expression)
{
    int depth = 0;
    size_t question = kNone;
    // Counts nested conditionals. In "x ? a ? 1 : 2 : 3" it rises to 2, the first colon lowers it
    // to 1 and the second to 0, so the branches are "a ? 1 : 2" and "3".
    int pending = 0;  // the '?' whose ':' is still to come
    for (size_t i = 0; i < expression.size(); ++i) {
        const char c = expression[i];
        if (IsOpening(c)) ++depth;
        else if (IsClosing(c)) --depth;
        else if (depth != 0) continue;
        else if (c == '?') {
            if (question == kNone) question = i;
            ++pending;
        } else if (c == ':' && question != kNone) {
            // The colons of a scope such as kvx::kName do not separate branches. Both are skipped,
            // or the second would be looked at on its own.
            const bool scope = (i + 1 < expression.size() && expression[i + 1] == ':') || (i > 0 && expression[i - 1] == ':');
            if (!scope && --pending == 0)
                return {Trimmed(expression.substr(question + 1, i - question - 1)), Trimmed(expression.substr(i + 1))};
            if (scope && i + 1 < expression.size() && expression[i + 1] == ':') ++i;
        }
    }
    return {};
}

// A decimal number with an optional unsigned suffix.
std::optional<unsigned> Number(std::string_view text)
{
    if (!text.empty() && (text.back() == 'u' || text.back() == 'U')) text.remove_suffix(1);
    // Nine digits at most keep the value below 1000000000, which fits a 32-bit unsigned. "12u"
    // gives 12, while "0x10" and a lone "u" give nothing.
    if (text.empty() || text.size() > 9 || !std::all_of(text.begin(), text.end(), IsDigit)) return std::nullopt;
    return static_cast<unsigned>(std::stoul(std::string(text)));
}

// String ids are kept in whole numbers only.
bool IsWholeNumberType(std::string_view type)
{
    static const std::set<std::string_view> kWholeNumbers = {"unsigned", "int", "uint32_t", "uint16_t", "UINT"};
    // Compares whole words, so "const unsigned" qualifies and a longer name that merely contains
    // "int" does not.
    for (size_t i = 0; i < type.size();) {
        if (!IsWordChar(type[i])) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < type.size() && IsWordChar(type[end])) ++end;
        if (kWholeNumbers.count(type.substr(i, end - i))) return true;
        i = end;
    }
    return false;
}

// Turns "a/b.cpp" into "a/b.h". A name without a dot gives an empty string.
std::string PartnerHeader(const std::string& name)
{
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(0, dot) + ".h";
}

struct StructDef {
    std::string name;  // empty for an anonymous one
    size_t file = 0;
    // The data members' names and types, in order.
    std::vector<std::pair<std::string, std::string>> members;
    // The initialiser of the table declared with an anonymous struct.
    std::string_view anonymousTable;
};

// A member declaration of a struct body: its type and name, or nothing for
// what is no data member (functions, types, access labels).
std::optional<std::pair<std::string, std::string>> DataMember(std::string_view decl)
{
    // The body is split at semicolons, so an access label is still attached to the declaration
    // after it and is cut off here.
    for (std::string_view label : {"public:", "private:", "protected:"})
        if (decl.substr(0, label.size()) == label) decl = Trimmed(decl.substr(label.size()));
    for (std::string_view skip : {"static ", "using ", "enum ", "struct ", "class ", "friend ", "template", "typedef "})
        if (decl.substr(0, skip.size()) == skip) return std::nullopt;
    // Removes a brace initialiser, so "int id{0}" becomes "int id". A function body goes the same
    // way and leaves a closing parenthesis at the end, which is rejected further down.
    if (!decl.empty() && decl.back() == '}') {
        const size_t open = Opening(decl, decl.size() - 1);
        if (open == kNone) return std::nullopt;
        decl = Trimmed(decl.substr(0, open));
    }
    int depth = 0;
    for (size_t i = 0; i < decl.size(); ++i) {
        if (IsOpening(decl[i])) ++depth;
        else if (IsClosing(decl[i])) --depth;
        else if (decl[i] == '=' && depth == 0 && (i + 1 >= decl.size() || decl[i + 1] != '=')) {
            decl = Trimmed(decl.substr(0, i));
            break;
        }
    }
    while (!decl.empty() && decl.back() == ']') decl = Trimmed(decl.substr(0, Opening(decl, decl.size() - 1)));
    if (decl.empty() || decl.back() == ')') return std::nullopt;
    const std::string_view name = WordEndingAt(decl, decl.size() - 1);
    // A single word has no type before it, and a last word such as const belongs to a function, so
    // neither is a data member.
    if (name.empty() || name.size() == decl.size() || kTrailingQualifiers.count(name)) return std::nullopt;
    return std::pair{std::string(name), std::string(Trimmed(decl.substr(0, decl.size() - name.size())))};
}

// A function or a lambda around a call: its name (a lambda's is the
// variable it is kept in) and its parameters' names.
struct Enclosing {
    std::string name;
    bool lambda = false;
    std::vector<std::string> parameters;
    size_t body = 0;  // its opening brace
};

std::vector<std::string> ParameterNames(std::string_view list)
{
    std::vector<std::string> names;
    for (std::string_view parameter : SplitTopLevel(list, ',')) {
        const size_t equals = parameter.find('=');
        if (equals != kNone) parameter = Trimmed(parameter.substr(0, equals));
        const std::string_view name = parameter.empty() ? std::string_view() : WordEndingAt(parameter, parameter.size() - 1);
        // A parameter without a name adds an empty entry and is not left out, because RelayOf uses
        // the index in this list as the argument position. "int" alone has no name, while "int a =
        // 3" gives "a".
        names.emplace_back(name.size() < parameter.size() ? name : std::string_view());
    }
    return names;
}

// Holds the indexes built once from the files and answers questions from them. The const lookups
// work together by file number: constants_, braces_ and files_ share the same index, and the
// stored views point into the files' code.
class Scanner {
public:
    explicit Scanner(const std::vector<CodeFile>& files) : files_(files)
    {
        for (size_t f = 0; f < files_.size(); ++f) {
            fileIndex_[files_[f].name] = f;
            ReadConstants(f);
            ReadStructs(f);
            ReadBraces(f);
        }
    }

    StringIdScan Scan()
    {
        std::set<LoaderArgument> loaders(std::begin(kLoaders), std::end(kLoaders));
        // Functions that hand a parameter on to a loader are loaders of that argument too.
        for (size_t known = 0; known != loaders.size();) {
            // Repeats until a pass adds nothing. If Warn(unsigned id) calls LangString(id), Warn
            // becomes a loader of argument 0, and a function that passes its own parameter to Warn
            // may be recognised in the next pass.
            known = loaders.size();
            // The set grows while it is being walked. That works because inserting into a std::set
            // leaves its iterators valid; a vector would not allow it.
            ForEachLoaderArgument(loaders, [&](size_t file, size_t call, std::string_view argument) {
                if (const auto relay = RelayOf(file, call, argument)) loaders.insert(*relay);
            });
        }
        StringIdScan scan;
        ForEachLoaderArgument(loaders, [&](size_t file, size_t call, std::string_view argument) {
            // A relayed parameter has no fixed value here. Its ids are found at the calls of the
            // relaying function, which is itself in the set by now.
            if (RelayOf(file, call, argument)) return;
            const std::string where = files_[file].name + ": " + std::string(argument);
            std::vector<unsigned> ids;
            // Resolve may have added some ids before it failed. They are dropped with the local
            // vector, so an argument counts either as uses or as undecided.
            if (!Resolve(file, argument, ids)) {
                scan.undecided.push_back(where);
                return;
            }
            // 0 names no string (a table's row without a text); no loader is given it.
            for (unsigned id : ids)
                if (id != 0) scan.uses.push_back({id, where});
        });
        return scan;
    }

private:
    template <typename Visit>
    void ForEachLoaderArgument(const std::set<LoaderArgument>& loaders, Visit visit) const
    {
        for (size_t f = 0; f < files_.size(); ++f) {
            const std::string_view code = files_[f].code;
            for (const LoaderArgument& loader : loaders) {
                // A lambda's name means nothing outside its own file, and the same name elsewhere
                // may be another function.
                if (!loader.onlyIn.empty() && loader.onlyIn != files_[f].name) continue;
                for (size_t at = FindWord(code, loader.name, 0); at != kNone; at = FindWord(code, loader.name, at + 1)) {
                    const size_t open = SkipBlanks(code, at + loader.name.size());
                    if (open >= code.size() || code[open] != '(' || IsDeclaration(code, at)) continue;
                    const size_t close = Closing(code, open);
                    if (close == kNone) continue;
                    const auto arguments = SplitTopLevel(code.substr(open + 1, close - open - 1), ',');
                    // A call with too few arguments, such as one to a shorter overload, has no id
                    // to look at.
                    if (loader.argument < arguments.size() && !arguments[loader.argument].empty())
                        visit(f, at, arguments[loader.argument]);
                }
            }
        }
    }

    // A name with a type before it is declared, not called.
    static bool IsDeclaration(std::string_view code, size_t name)
    {
        // Looks at what stands before the name once qualifiers are stepped over. In "return
        // kvx::LangString(" that is the word return, so it is a call; in "std::string
        // Table::Name(" it is the word string, so it is a declaration.
        size_t before = LastBefore(code, name);
        // Qualifiers: Class::Name, kvx::Name.
        while (before != kNone && before > 0 && code[before] == ':' && code[before - 1] == ':') {
            const size_t word = LastBefore(code, before - 1);
            const std::string_view qualifier = WordEndingAt(code, word);
            if (qualifier.empty()) break;
            before = LastBefore(code, word + 1 - qualifier.size());
        }
        if (before == kNone) return false;
        const char c = code[before];
        // After a dot or an arrow the name is a member being called. This has to come before the
        // last test, which takes a closing angle bracket for the end of a type.
        if (c == '.' || (c == '>' && before > 0 && code[before - 1] == '-')) return false;
        if (IsWordChar(c)) return !kWordsBeforeACall.count(WordEndingAt(code, before));
        // A reference or pointer sign attached to a type, as in "std::string& Name(", makes a
        // declaration. In "a & F(" and "a && F(" the character before it is no word, so they stay
        // calls.
        if (c == '&' || c == '*') return before > 0 && (IsWordChar(code[before - 1]) || code[before - 1] == '>');
        return c == '>' || c == '~';
    }

    // The loader argument a call hands on, when its argument is a parameter
    // of the function or lambda around it.
    std::optional<LoaderArgument> RelayOf(size_t file, size_t call, std::string_view argument) const
    {
        // Only a bare name can be a parameter passed on unchanged; an expression around it goes to
        // Resolve.
        if (argument.empty() || !std::all_of(argument.begin(), argument.end(), IsWordChar)) return std::nullopt;
        const auto enclosing = EnclosingFunction(file, call);
        // A lambda kept in no variable cannot be searched for by name, so it does not become a
        // loader.
        if (!enclosing || enclosing->name.empty()) return std::nullopt;
        const auto& parameters = enclosing->parameters;
        const auto found = std::find(parameters.begin(), parameters.end(), argument);
        if (found == parameters.end()) return std::nullopt;
        // The position among the parameters is the position of the id in calls of the relaying
        // function.
        return LoaderArgument{enclosing->name, size_t(found - parameters.begin()),
                              enclosing->lambda ? files_[file].name : std::string()};
    }

    std::optional<Enclosing> EnclosingFunction(size_t file, size_t at) const
    {
        const std::string_view code = files_[file].code;
        const auto& braces = braces_[file];
        // Innermost first: the later an opening brace, the nearer.
        for (size_t b = braces.size(); b-- > 0;) {
            const auto [open, close] = braces[b];
            // Skips braces that do not surround the position, so what remains are the blocks
            // around it from the inside out.
            if (open > at || close < at) continue;
            size_t last = LastBefore(code, open);
            while (last != kNone && kTrailingQualifiers.count(WordEndingAt(code, last)))
                last = LastBefore(code, last + 1 - WordEndingAt(code, last).size());
            // A function's or lambda's brace follows a parameter list. Without a closing
            // parenthesis it belongs to a class, a namespace, a plain block or an initialiser, and
            // the search goes on outwards.
            if (last == kNone || code[last] != ')') continue;
            const size_t paren = Opening(code, last);
            if (paren == kNone) continue;
            const std::string_view parameters = code.substr(paren + 1, last - paren - 1);
            const size_t before = LastBefore(code, paren);
            if (before == kNone) continue;
            // A square bracket before the parameters is a lambda's capture. For "const auto show =
            // [&](int id) {" the name is the word before the equals sign; a lambda passed straight
            // to a call keeps an empty name.
            if (code[before] == ']') {
                const size_t capture = Opening(code, before);
                const size_t equals = capture == kNone ? kNone : LastBefore(code, capture);
                Enclosing lambda{{}, true, ParameterNames(parameters), open};
                if (equals != kNone && code[equals] == '=') lambda.name = WordEndingAt(code, LastBefore(code, equals));
                return lambda;
            }
            const std::string_view name = WordEndingAt(code, before);
            // A control statement's block lies inside the function looked for, so the walk
            // continues with the next brace outwards.
            if (name.empty() || kControlWords.count(name)) continue;
            return Enclosing{std::string(name), false, ParameterNames(parameters), open};
        }
        return std::nullopt;
    }

    // The ids an argument may carry; false when they are only known at run
    // time. The argument is a part of the file's code.
    bool Resolve(size_t file, std::string_view argument, std::vector<unsigned>& ids, int depth = 0) const
    {
        // The limit also ends chains that lead back to themselves, such as two functions returning
        // each other's result. The argument itself is depth 0, and depth 5 gives up.
        if (argument.empty() || depth > kMostSteps) return false;
        // a ? b : c carries what b and c carry.
        if (const auto [then, otherwise] = TernaryBranches(argument); !then.empty())
            return Resolve(file, then, ids, depth + 1) && Resolve(file, otherwise, ids, depth + 1);
        // A local variable: what the function around sets it to.
        if (std::all_of(argument.begin(), argument.end(), IsWordChar) && !Number(argument) && !IsConstantName(argument))
            return LocalValueIds(file, argument, ids, depth);
        // A function's result: what each of its returns gives.
        if (argument.back() == ')') {
            const size_t open = Opening(argument, argument.size() - 1);
            const size_t before = open == kNone ? kNone : LastBefore(argument, open);
            const std::string_view name = before == kNone ? std::string_view() : WordEndingAt(argument, before);
            // Takes "kvx::IdFor(x)" but not "row.IdFor(x)", whose dot fails the test. A cast such
            // as static_cast<unsigned>(kCaptionId) has no name before its parenthesis and falls
            // through to the word scan below.
            const std::string_view qualifiers = argument.substr(0, name.empty() ? 0 : before + 1 - name.size());
            if (!name.empty() && std::all_of(qualifiers.begin(), qualifiers.end(), [](char c) { return IsWordChar(c) || c == ':'; }))
                return ReturnedIds(name, ids, depth);
        }
        // A column of a table: row.captionId, kRows[i].captionId, question->stringId.
        const size_t last = argument.size() - 1;
        const std::string_view field = WordEndingAt(argument, last);
        // In "row.captionId" the last index is 12 and the field has 9 letters, which puts the dot
        // at 3. When the word fills the whole argument there is no character before it, and the
        // subtraction is avoided.
        const size_t dot = field.empty() || field.size() > last ? kNone : last - field.size();
        if (dot != kNone && (argument[dot] == '.' || (argument[dot] == '>' && dot > 0 && argument[dot - 1] == '-'))) {
            std::string_view object = Trimmed(argument.substr(0, argument[dot] == '.' ? dot : dot - 1));
            while (!object.empty() && object.back() == ']') object = Trimmed(object.substr(0, Opening(object, object.size() - 1)));
            const std::string_view objectName = object.empty() ? object : WordEndingAt(object, object.size() - 1);
            // Tries the struct the object is declared with, then any struct with such a column. A
            // failed first try has added nothing to ids, so the second starts clean.
            return ColumnIds(file, DeclaredStruct(file, objectName), std::string(field), ids) ||
                   ColumnIds(file, {}, std::string(field), ids);
        }
        bool decided = false;
        for (size_t i = 0; i < argument.size();) {
            // The index says which element is taken, not which id, so "kIds[2]" yields the values
            // of kIds and not the 2.
            if (argument[i] == '[') {  // an index picks from the array before it
                const size_t close = Closing(argument, i);
                i = close == kNone ? argument.size() : close + 1;
                continue;
            }
            if (!IsWordChar(argument[i]) || (i > 0 && IsWordChar(argument[i - 1]))) {
                ++i;
                continue;
            }
            size_t end = i;
            while (end < argument.size() && IsWordChar(argument[end])) ++end;
            const std::string_view word = argument.substr(i, end - i);
            const bool member = i > 0 && (argument[i - 1] == '.' || argument[i - 1] == '>');
            const bool called = SkipBlanks(argument, end) < argument.size() && argument[SkipBlanks(argument, end)] == '(';
            if (const auto number = Number(word)) {
                // 0 stands for no text wherever the code passes it.
                if (*number != 0) ids.push_back(*number);
                // A lone 0 adds no id but still counts as known, so the argument is not reported
                // as undecided.
                decided = true;
            } else if (IsConstantName(word) && !member && !called) {
                // One constant without a known value makes the whole argument undecided, as
                // listing the rest would hide the gap.
                if (!ConstantIds(file, word, ids)) return false;
                decided = true;
            }
            i = end;
        }
        return decided;
    }

    // What a local variable is set to (`const unsigned refusal = F(x)`) in
    // the function or lambda around it, before it is used.
    bool LocalValueIds(size_t file, std::string_view name, std::vector<unsigned>& ids, int depth) const
    {
        const std::string_view code = files_[file].code;
        // Works because the name is a view into this file's code. A name copied into a string of
        // its own would give a meaningless position.
        const size_t use = size_t(name.data() - code.data());
        const auto enclosing = EnclosingFunction(file, use);
        if (!enclosing) return false;
        bool found = false;
        // Collects each assignment between the body's start and the use without weighing
        // conditions: "unsigned id = 5; if (x) id = 7;" gives both 5 and 7.
        for (size_t at = FindWord(code, name, enclosing->body); at != kNone && at < use; at = FindWord(code, name, at + 1)) {
            const size_t equals = SkipBlanks(code, at + name.size());
            // Comparisons and other uses of the name set nothing, so just a single equals sign
            // right after it counts.
            if (equals + 1 >= code.size() || code[equals] != '=' || code[equals + 1] == '=') continue;
            const size_t start = SkipBlanks(code, equals + 1);
            size_t end = start;
            // The value ends at a semicolon or comma outside brackets, or at a bracket that was
            // opened before it, as in "if (unsigned id = F(x))".
            for (int level = 0; end < code.size(); ++end) {
                if (IsOpening(code[end])) ++level;
                else if (IsClosing(code[end]) && --level < 0) break;
                else if (level == 0 && (code[end] == ';' || code[end] == ',')) break;
            }
            if (!Resolve(file, Trimmed(code.substr(start, end - start)), ids, depth + 1)) return false;
            found = true;
        }
        // Stays false when nothing is assigned before the use, as with a loop variable, so the
        // argument ends up undecided.
        return found;
    }

    // What every return of a function gives; false when one is decided at
    // run time, or the function is not among the sources.
    bool ReturnedIds(std::string_view name, std::vector<unsigned>& ids, int depth) const
    {
        bool found = false;
        for (size_t f = 0; f < files_.size(); ++f) {
            const std::string_view code = files_[f].code;
            // Bodies in different files and overloads are taken together, since the name alone
            // does not tell which one is called.
            for (size_t at = FindWord(code, name, 0); at != kNone; at = FindWord(code, name, at + 1)) {
                const size_t open = SkipBlanks(code, at + name.size());
                if (open >= code.size() || code[open] != '(' || !IsDeclaration(code, at)) continue;
                const size_t close = Closing(code, open);
                if (close == kNone) continue;
                size_t brace = SkipBlanks(code, close + 1);
                while (brace < code.size() && IsWordChar(code[brace])) {
                    size_t end = brace;
                    while (end < code.size() && IsWordChar(code[end])) ++end;
                    if (!kTrailingQualifiers.count(code.substr(brace, end - brace))) break;
                    brace = SkipBlanks(code, end);
                }
                // A prototype ends in a semicolon and has no returns to read.
                if (brace >= code.size() || code[brace] != '{') continue;
                const size_t bodyEnd = Closing(code, brace);
                for (size_t r = FindWord(code, "return", brace); r != kNone && r < bodyEnd; r = FindWord(code, "return", r + 1)) {
                    const size_t end = code.find(';', r);
                    // Resolves in the file that holds the body, because the constants and locals
                    // it mentions are found from there. The 6 is the length of "return"; a return
                    // without a value is empty and therefore fails.
                    if (end == kNone || !Resolve(f, Trimmed(code.substr(r + 6, end - r - 6)), ids, depth + 1)) return false;
                    found = true;
                }
            }
        }
        return found;
    }

    static bool IsConstantName(std::string_view word)
    {
        // Follows the naming rule for constants: kCaption qualifies, key and k do not.
        return word.size() > 1 && word[0] == 'k' && std::isupper(static_cast<unsigned char>(word[1]));
    }

    // A constant as the file sees it: its own, its header's, anyone's.
    bool ConstantIds(size_t file, std::string_view name, std::vector<unsigned>& ids) const
    {
        // Appends a constant's values when the given file defines it. The map's std::less<> allows
        // the lookup by string_view without building a string.
        const auto in = [&](size_t f) {
            const auto found = constants_[f].find(name);
            if (found == constants_[f].end()) return false;
            ids.insert(ids.end(), found->second.begin(), found->second.end());
            return true;
        };
        if (in(file)) return true;
        if (const auto header = fileIndex_.find(PartnerHeader(files_[file].name)); header != fileIndex_.end() && in(header->second))
            return true;
        bool found = false;
        // The call stands before the "or" on purpose. The other way round, the first hit would
        // short-circuit the rest, and the values from later files would be missed.
        for (size_t f = 0; f < files_.size(); ++f) found = in(f) || found;
        return found;
    }

    // The ids in one column of every table of the structs holding a whole
    // number member of that name (of the struct named, when its name is
    // known); the file's own structs first.
    bool ColumnIds(size_t file, const std::string& structName, const std::string& field, std::vector<unsigned>& ids) const
    {
        std::vector<std::pair<const StructDef*, size_t>> holders;
        // Structs of this file and its header come first; others are considered when those have no
        // fitting member. This keeps same-named columns elsewhere out of the result.
        for (bool own : {true, false}) {
            for (const StructDef& def : structs_) {
                const bool ownFile = def.file == file || files_[def.file].name == PartnerHeader(files_[file].name);
                if (own != ownFile || (!structName.empty() && def.name != structName)) continue;
                for (size_t m = 0; m < def.members.size(); ++m) {
                    const auto& [name, type] = def.members[m];
                    if (name == field && IsWholeNumberType(type)) holders.emplace_back(&def, m);
                }
            }
            if (!holders.empty()) break;
        }
        const size_t before = ids.size();
        for (const auto& [def, column] : holders) {
            // An anonymous struct cannot be named again, so its one table was stored with it. A
            // named one may have tables in several files.
            if (def->name.empty()) {
                RowIds(def->file, def->anonymousTable, column, ids);
                continue;
            }
            for (size_t f = 0; f < files_.size(); ++f)
                for (std::string_view table : TablesOf(f, def->name)) RowIds(f, table, column, ids);
        }
        // Success means that at least one id was added. A column holding nothing but literal zeros
        // therefore counts as not found.
        return ids.size() > before;
    }

    // The struct an object of a file is declared with (`const Row& row`,
    // `std::vector<Row> rows_`, `constexpr std::array<Row, 3> kRows`): the
    // file's own declaration, its header's, then any; empty when unknown.
    std::string DeclaredStruct(size_t file, std::string_view object) const
    {
        if (object.empty()) return {};
        std::vector<size_t> order{file};
        if (const auto header = fileIndex_.find(PartnerHeader(files_[file].name)); header != fileIndex_.end())
            order.push_back(header->second);
        // A table is known everywhere; a loop's variable only where it is.
        if (IsConstantName(object))
            for (size_t f = 0; f < files_.size(); ++f) order.push_back(f);
        for (size_t f : order) {
            const std::string_view code = files_[f].code;
            for (size_t at = FindWord(code, object, 0); at != kNone; at = FindWord(code, object, at + 1)) {
                // Steps back over reference and pointer signs to the end of the type, so "const
                // Row& row" arrives at the word Row.
                size_t before = LastBefore(code, at);
                while (before != kNone && (code[before] == '&' || code[before] == '*')) before = LastBefore(code, before);
                if (before == kNone) continue;
                size_t first = before;
                // For "std::vector<Row> rows_" this walks back to the matching angle bracket, so
                // the words tested below are those between the brackets.
                if (code[before] == '>') {
                    int depth = 0;
                    for (size_t i = before + 1; i-- > 0;) {
                        depth += code[i] == '>' ? 1 : code[i] == '<' ? -1 : 0;
                        if (depth == 0) {
                            first = i;
                            break;
                        }
                    }
                } else if (IsWordChar(code[before])) {
                    first = before + 1 - WordEndingAt(code, before).size();
                } else {
                    continue;
                }
                for (size_t i = first; i <= before; ++i) {
                    if (!IsWordChar(code[i]) || (i > first && IsWordChar(code[i - 1]))) continue;
                    size_t end = i;
                    while (end < code.size() && IsWordChar(code[end])) ++end;
                    const std::string_view word = code.substr(i, end - i);
                    // Words that name no known struct are passed over, so a mere use such as
                    // "return row" does not end the search.
                    if (structNames_.count(word)) return std::string(word);
                }
            }
        }
        return {};
    }

    // The initialisers of the tables of a struct in a file: `Type name[] =
    // {...}`, `std::vector<Type> name[] = {...}` and `Type{...}` alike.
    std::vector<std::string_view> TablesOf(size_t file, std::string_view type) const
    {
        std::vector<std::string_view> tables;
        const std::string_view code = files_[file].code;
        for (size_t at = FindWord(code, type, 0); at != kNone; at = FindWord(code, type, at + 1)) {
            // The struct's own definition also has a brace after the name, but it holds members
            // and not rows.
            if (WordEndingAt(code, LastBefore(code, at)) == "struct") continue;
            size_t i = at + type.size();
            bool declarator = false;
            // Inside template arguments: std::array<Row, 3> kRows.
            const size_t previous = LastBefore(code, at);
            // Starts at 1 when the type is itself a template argument. In "std::array<Row, 3>
            // kRows = {" the comma is then stepped over, and the closing angle bracket brings the
            // count back to 0.
            int angles = previous != kNone && (code[previous] == '<' || code[previous] == ',') ? 1 : 0;
            while (i < code.size()) {
                const char c = code[i];
                if (c == '<' || c == '>') {
                    angles += c == '<' ? 1 : -1;
                    ++i;
                } else if (angles > 0 && (c == ',' || c == ':')) {
                    ++i;
                } else if (c == '[') {
                    const size_t close = Closing(code, i);
                    if (close == kNone) break;
                    i = close + 1;
                } else if (IsWordChar(c)) {
                    declarator = true;
                    ++i;
                } else if (std::isspace(static_cast<unsigned char>(c)) || c == '*' || c == '&') {
                    ++i;
                } else {
                    break;
                }
            }
            // After an equals sign the list may follow directly. Without one, a brace counts when
            // it follows a declared name or the type itself, as in "Row{...}". "Row Make() {"
            // stops at the parenthesis and is dropped.
            if (i < code.size() && code[i] == '=' && code[i + 1] != '=') i = SkipBlanks(code, i + 1);
            else if (!(i < code.size() && code[i] == '{' && (declarator || SkipBlanks(code, at + type.size()) == i)))
                continue;
            if (i >= code.size() || code[i] != '{') continue;
            const size_t close = Closing(code, i);
            // The view keeps both outer braces, because RowIds cuts off the first and last
            // character.
            if (close != kNone) tables.push_back(code.substr(i, close + 1 - i));
        }
        return tables;
    }

    // The column of each row of a brace list; a list whose elements are all
    // braced holds rows (or lists of rows), any other is a row.
    void RowIds(size_t file, std::string_view braced, size_t column, std::vector<unsigned>& ids) const
    {
        // For "{{1, 5}, {2, 6}}" and column 1 the elements are braced, so each is read as a row of
        // its own, giving 5 and 6. An empty list gives one empty element, which counts as no row.
        const auto elements = SplitTopLevel(braced.substr(1, braced.size() - 2), ',');
        const bool rows = std::all_of(elements.begin(), elements.end(),
                                      [](std::string_view e) { return e.empty() || e.front() == '{'; });
        if (rows) {
            for (std::string_view element : elements)
                if (!element.empty()) RowIds(file, element, column, ids);
            return;
        }
        // A row shorter than the column leaves the member at its default and adds nothing. The
        // result is not looked at, so one cell known at run time does not spoil the column.
        if (column < elements.size()) Resolve(file, elements[column], ids);
    }

    // Records names of the form kName that are followed by a number or a list of numbers. A mere
    // use of a constant has neither after it and is skipped.
    void ReadConstants(size_t f)
    {
        const std::string_view code = files_[f].code;
        for (size_t i = 0; i < code.size(); ++i) {
            if (code[i] != 'k' || (i > 0 && IsWordChar(code[i - 1]))) continue;
            size_t end = i;
            while (end < code.size() && IsWordChar(code[end])) ++end;
            const std::string_view name = code.substr(i, end - i);
            // The loop's own step then skips one more character, which cannot start a word because
            // it is the one that ended this name.
            i = end;
            if (!IsConstantName(name)) continue;
            size_t pos = SkipBlanks(code, end);
            while (pos < code.size() && code[pos] == '[') {
                const size_t close = Closing(code, pos);
                if (close == kNone) break;
                pos = SkipBlanks(code, close + 1);
            }
            if (pos + 1 < code.size() && code[pos] == '=' && code[pos + 1] != '=') pos = SkipBlanks(code, pos + 1);
            else if (pos >= code.size() || code[pos] != '{') continue;
            std::vector<unsigned> values;
            if (pos < code.size() && code[pos] == '{') {
                const size_t close = Closing(code, pos);
                if (close == kNone) continue;
                // One element that is no number disqualifies the whole list. Tables of rows thus
                // stay out of the constants and are read by column instead.
                bool numbers = true;
                for (std::string_view element : SplitTopLevel(code.substr(pos + 1, close - pos - 1), ',')) {
                    if (element.empty()) continue;
                    const auto number = Number(element);
                    numbers = numbers && number;
                    if (number) values.push_back(*number);
                }
                if (!numbers) continue;
            } else {
                size_t digits = pos;
                while (digits < code.size() && (IsDigit(code[digits]) || code[digits] == 'u' || code[digits] == 'U')) ++digits;
                const auto number = Number(code.substr(pos, digits - pos));
                const size_t after = SkipBlanks(code, digits);
                // The number has to be the whole value. In "5 + 1" a plus sign follows, and in
                // "0x10" the digits stop at the x, so neither is recorded.
                if (!number || after >= code.size() || std::string_view(";,)}").find(code[after]) == kNone) continue;
                values.push_back(*number);
            }
            // Definitions of the same name in different scopes of one file are pooled, as the
            // scope of a use is not tracked.
            auto& known = constants_[f][std::string(name)];
            known.insert(known.end(), values.begin(), values.end());
        }
    }

    // Records structs that have a body. The search resumes right after each keyword, so a struct
    // nested in another is found as well.
    void ReadStructs(size_t f)
    {
        const std::string_view code = files_[f].code;
        for (size_t at = FindWord(code, "struct", 0); at != kNone; at = FindWord(code, "struct", at + 1)) {
            size_t pos = SkipBlanks(code, at + 6);
            StructDef def;
            def.file = f;
            size_t end = pos;
            while (end < code.size() && IsWordChar(code[end])) ++end;
            def.name = std::string(code.substr(pos, end - pos));
            pos = SkipBlanks(code, end);
            if (pos < code.size() && code[pos] == ':' && (pos + 1 >= code.size() || code[pos + 1] != ':'))
                pos = code.find_first_of("{;", pos);
            // Forward declarations and uses like "struct Row row;" have no brace here and are left
            // out.
            if (pos == kNone || pos >= code.size() || code[pos] != '{') continue;
            const size_t close = Closing(code, pos);
            if (close == kNone) continue;
            for (std::string_view decl : SplitTopLevel(code.substr(pos + 1, close - pos - 1), ';'))
                if (const auto member = DataMember(decl)) def.members.push_back(*member);
            if (def.name.empty()) {
                // struct { ... } name[] = {...};
                size_t next = SkipBlanks(code, close + 1);
                // Steps over the variable's name to reach the brackets, the equals sign and the
                // list behind it.
                while (next < code.size() && (IsWordChar(code[next]) || std::isspace(static_cast<unsigned char>(code[next]))))
                    ++next;
                while (next < code.size() && code[next] == '[') next = SkipBlanks(code, Closing(code, next) + 1);
                if (next < code.size() && code[next] == '=') next = SkipBlanks(code, next + 1);
                if (next < code.size() && code[next] == '{') {
                    const size_t tableEnd = Closing(code, next);
                    if (tableEnd != kNone) def.anonymousTable = code.substr(next, tableEnd + 1 - next);
                }
                // Without a table there is nothing to read a column from, and without a name
                // nothing could refer to the struct later.
                if (def.anonymousTable.empty()) continue;
            }
            if (!def.name.empty()) structNames_.insert(def.name);
            structs_.push_back(std::move(def));
        }
    }

    // Pairs braces with a stack. A closing brace without a partner is ignored, and an opening one
    // left over gets no pair.
    void ReadBraces(size_t f)
    {
        const std::string_view code = files_[f].code;
        std::vector<std::pair<size_t, size_t>> pairs;
        std::vector<size_t> open;
        for (size_t i = 0; i < code.size(); ++i) {
            if (code[i] == '{') open.push_back(i);
            else if (code[i] == '}' && !open.empty()) {
                pairs.emplace_back(open.back(), i);
                open.pop_back();
            }
        }
        // Pairs are found in the order they close, inner ones first. EnclosingFunction needs them
        // ordered by opening brace to walk from the nearest outwards.
        std::sort(pairs.begin(), pairs.end());
        // Appends, so it has to run once for each file and in file order for the index to match
        // files_.
        braces_.push_back(std::move(pairs));
    }

    // A reference, not a copy: the caller's vector must outlive the scanner. It is declared first
    // because the initialiser of constants_ reads its size.
    const std::vector<CodeFile>& files_;
    std::map<std::string, size_t> fileIndex_;
    std::vector<std::map<std::string, std::vector<unsigned>, std::less<>>> constants_ =
        std::vector<std::map<std::string, std::vector<unsigned>, std::less<>>>(files_.size());
    std::vector<StructDef> structs_;
    std::set<std::string, std::less<>> structNames_;
    std::vector<std::vector<std::pair<size_t, size_t>>> braces_;
};

} // namespace

// Returns the text with comments removed and literals emptied, so that brackets, commas and words
// inside them cannot mislead the bracket counts and word searches. Nothing in Scanner does this,
// so its input has to be prepared here first.
std::string CodeOnly(std::string_view text)
{
    std::string code;
    code.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (c == '/' && next == '/') {
            while (i < text.size() && text[i] != '\n') ++i;
            // Puts back the line break that the loop's next step passes over.
            code += '\n';
        } else if (c == '/' && next == '*') {
            const size_t end = text.find("*/", i + 2);
            i = end == kNone ? text.size() : end + 1;
            // The blank keeps the words on both sides of a comment from running together.
            code += ' ';
        } else if (c == 'R' && next == '"') {
            // R"delimiter( ... )delimiter"
            const size_t paren = text.find('(', i + 2);
            if (paren == kNone) break;
            // For R"x(...)x" the delimiter is x, so the literal ends at the sequence )x" and
            // quotes or parentheses before that do not count.
            const std::string close = ")" + std::string(text.substr(i + 2, paren - i - 2)) + "\"";
            const size_t end = text.find(close, paren);
            i = end == kNone ? text.size() : end + close.size() - 1;
            code += "\"\"";
        } else if (c == '"' || (c == '\'' && !(i > 0 && IsDigit(text[i - 1])))) {
            // A quote after a digit separates its digits (1'000).
            size_t end = i + 1;
            while (end < text.size() && text[end] != c && text[end] != '\n') end += text[end] == '\\' ? 2 : 1;
            // Skipping an escape advances by two and can run past the end of the text.
            i = std::min(end, text.size());
            // Two quotes stay behind, so a literal still counts as a non-empty argument and the
            // positions of the others do not shift.
            code += c;
            code += c;
        } else {
            code += c;
        }
    }
    return code;
}

// The scanner lives until the end of this statement. The result holds its own strings, so it does
// not depend on the files afterwards.
StringIdScan ScanStringIds(const std::vector<CodeFile>& files) { return Scanner(files).Scan(); }

} // namespace test

} // namespace kvx
