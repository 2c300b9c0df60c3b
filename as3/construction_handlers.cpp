// Construction: new expressions (with the XML and regular-expression
// literals compilers build through them), super(), type application, object
// and array literals, classes and nested functions.
#include "as3/construction_handlers.h"
#include "as3/as3_operand.h"
#include "as3/call_handlers.h"
#include "as3/local_declarations.h"
#include "as3/property_handlers.h"
#include "as3/vector_literals.h"

#include "script/code_formatter.h"
#include "script/expression_text.h"
#include "script/source_text.h"
#include "as3/abc_file.h"
#include "script/function_placeholder.h"
#include "util/string_util.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>
#include <utility>

namespace kvx {

namespace {

bool IsStringLiteral(const CSWFOperand& operand) { return operand.IsPlainValue() && operand.valueType == VT_STRING; }

// A string literal's text as the script wrote it: no colour, no quotes, no escapes.
std::string LiteralText(std::string_view text)
{
    const CCodeFormatter* formatter = CCodeFormatter::GetInstance();
    return As3NameTexts::StripQuotes(UnescapeStringLiteral(formatter->StripColorSpans(text), false));
}

// Words a key cannot be without its quotes: {null:1} does not compile.
bool IsReservedWord(std::string_view name)
{
    static constexpr std::array<std::string_view, 45> kWords = {
        "as", "break", "case", "catch", "class", "const", "continue", "default", "delete", "do", "else", "extends",
        "false", "finally", "for", "function", "if", "implements", "import", "in", "instanceof", "interface",
        "internal", "is", "native", "new", "null", "package", "private", "protected", "public", "return", "super",
        "switch", "this", "throw", "to", "true", "try", "typeof", "use", "var", "void", "while", "with"};
    return std::find(kWords.begin(), kWords.end(), name) != kWords.end();
}

// A key that is a name prints bare; any other keeps its quotes ({"a b":1, "{":2, "null":3}).
std::string KeyText(const CSWFOperand& key)
{
    if (!IsStringLiteral(key)) return key.text;
    const std::string name = LiteralText(key.text);
    auto nameChar = [](unsigned char c) { return c >= 0x80 || c == '_' || c == '$' || std::isalnum(c); };
    const bool isName = !name.empty() && !std::isdigit(static_cast<unsigned char>(name[0])) &&
                        std::all_of(name.begin(), name.end(), nameChar) && !IsReservedWord(name);
    return isName ? name : key.text;
}

// Literal text an XML literal can hold: a brace there would read as a
// value, but not inside a CDATA section, a comment or a processing instruction.
bool HoldsNoBrace(std::string_view text)
{
    // A page's text has its angle brackets escaped.
    const CCodeFormatter* formatter = CCodeFormatter::GetInstance();
    const std::array<std::pair<std::string, std::string>, 3> quoted = {
        {{formatter->EscapeHtml("<![CDATA["), formatter->EscapeHtml("]]>")},
         {formatter->EscapeHtml("<!--"), formatter->EscapeHtml("-->")},
         {formatter->EscapeHtml("<?"), formatter->EscapeHtml("?>")}}};
    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '{' || text[at] == '}') return false;
        for (const auto& [open, close] : quoted) {
            if (text.substr(at).starts_with(open)) {
                const size_t end = text.find(close, at + open.size());
                if (end == std::string_view::npos) return true;
                at = end + close.size() - 1;
                break;
            }
        }
    }
    return true;
}

// What an XML literal prints: markup from its first < to its last >; some
// compilers keep the white space of the source's lines around it.
bool IsMarkup(std::string_view text)
{
    constexpr std::string_view kSpace = " \t\r\n";
    const size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return false;
    text = text.substr(first, text.find_last_not_of(kSpace) + 1 - first);
    const CCodeFormatter* formatter = CCodeFormatter::GetInstance();
    return text.starts_with(formatter->EscapeHtml("<")) && text.ends_with(formatter->EscapeHtml(">"));
}

// A regular-expression literal holds no line break: control characters
// keep an escape (\b would mean a word boundary there, so it is \x08).
std::string RegExpSource(std::string_view pattern)
{
    constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(pattern.size());
    for (const char c : pattern) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20) out += c;
        else if (c == '\t') out += "\\t";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\f') out += "\\f";
        else out.append("\\x").append(1, kHex[byte >> 4]).append(1, kHex[byte & 0x0F]);
    }
    return out;
}

// The XML literal a text or a concatenation with escaped values was
// compiled from, <a b={x}>{y}</a>; "" for any other value.
std::string XmlLiteralText(const AS3MethodContext& m, const CSWFOperand& value)
{
    // The concatenation's parts left to right: an add node's left operand is its second child.
    std::vector<const CSWFOperand*> pending{&value};
    std::string text;
    bool closingQuote = false;
    bool braces = false;
    while (!pending.empty()) {
        const CSWFOperand* part = pending.back();
        pending.pop_back();
        const auto found = m.xmlEscapes.find(part);
        const bool escaped =
            found != m.xmlEscapes.end() && found->second.valueText == part->text && !part->text.empty();
        if (!escaped && part->operatorCode == OP_ADD && part->IsExpression() && part->child1 && part->child2) {
            pending.push_back(part->child1.get());
            pending.push_back(part->child2.get());
            continue;
        }
        if (escaped) {
            // An attribute's value comes quoted around its escape: attr={value} has no quotes.
            const bool attribute = found->second.attribute;
            if (attribute && (text.ends_with('"') || text.ends_with('\''))) text.pop_back();
            closingQuote = attribute;
            braces = true;
            kvx::AppendCapped(text, "{" + part->text + "}");
        } else if (IsStringLiteral(*part)) {
            std::string piece = LiteralText(part->text);
            if (!HoldsNoBrace(piece)) return {};
            if (closingQuote && (piece.starts_with('"') || piece.starts_with('\''))) piece.erase(0, 1);
            closingQuote = false;
            kvx::AppendCapped(text, piece);
        } else {
            // Text made some other way than a literal's braces.
            return {};
        }
    }
    // Literals joined without an escape are no literal's. The compiler
    // keeps the source's line breaks in the text as they stand: the literal
    // keeps the text's own, whatever the class file's line ends.
    return (braces || IsStringLiteral(value)) && IsMarkup(text) ? text : std::string();
}

// An XMLList literal some compilers join with its braces' values unescaped,
// "<a>" + v + "</a>" for <><a>{v}</a></>; "" for any other value.
std::string JoinedXmlListText(const AS3MethodContext& m, const CSWFOperand& value)
{
    // A concatenation leans left: each add node's right operand is the next part.
    std::vector<const CSWFOperand*> parts;
    const CSWFOperand* first = &value;
    while (first->operatorCode == OP_ADD && first->IsExpression() && first->child1 && first->child2) {
        parts.push_back(first->child1.get());
        first = first->child2.get();
    }
    parts.push_back(first);
    std::string text;
    bool braces = false;
    for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
        if (IsStringLiteral(**part)) {
            const std::string piece = LiteralText((*part)->text);
            if (!HoldsNoBrace(piece)) return {};
            kvx::AppendCapped(text, piece);
        } else if (text.empty() || (*part)->text.empty() || m.xmlEscapes.contains(*part)) {
            return {};
        } else {
            braces = true;
            kvx::AppendCapped(text, "{" + (*part)->text + "}");
        }
    }
    return braces && IsMarkup(text) ? text : std::string();
}
} // namespace

void HandleConstruct(AS3MethodContext& m)
{
    const uint32_t argumentCount = m.ReadU30();
    std::vector<std::unique_ptr<CSWFOperand>> arguments;
    const std::string argumentText = BuildArgumentList(m, argumentCount, false, &arguments);
    const std::unique_ptr<CSWFOperand> constructor = m.PopOperand();
    std::string name = constructor->text;
    if (m.IsThis(*constructor) && m.GetClassSource())
        name = CCodeFormatter::GetInstance()->EscapeHtml(m.GetClassSource()->GetName());

    const bool literals = !arguments.empty() && std::all_of(arguments.begin(), arguments.end(),
                                                            [](const auto& a) { return IsStringLiteral(*a); });
    // An XML literal is compiled as new XML of its text, <>...</> as new XMLList of what is inside.
    std::string text;
    if ((name == "XML" || name == "XMLList") && arguments.size() == 1) text = XmlLiteralText(m, *arguments[0]);
    if (name == "XMLList" && arguments.size() == 1 && text.empty()) text = JoinedXmlListText(m, *arguments[0]);
    if (!text.empty()) {
        const CCodeFormatter* formatter = CCodeFormatter::GetInstance();
        if (name == "XMLList") text = formatter->EscapeHtml("<>") + text + formatter->EscapeHtml("</>");
    } else if (name == "RegExp" && literals && arguments.size() <= 2) {
        // So is /pattern/flags, as new RegExp of the pattern and the flags.
        text = "/" + RegExpSource(LiteralText(arguments[0]->text)) + "/";
        if (arguments.size() == 2) text += LiteralText(arguments[1]->text);
        text = CCodeFormatter::GetInstance()->Colorize(text, CK_STRING);
    } else if (constructor->IsExpression() || constructor->HasSideEffect()) {
        // new binds tighter than a call or an operator: new (f())(), new (c as Class)().
        text = kvx::Keyword("new") + " (" + name + ")" + argumentText;
    } else {
        text = kvx::Keyword("new") + " " + name + (argumentCount > 0 ? argumentText : "");
    }
    std::unique_ptr<CSWFOperand> made = MakeCappedAs3Operand(std::move(text), VT_OBJECT, OF_SIDE_EFFECT);
    MarkVectorLiteral(*made, name, arguments);
    m.PushOperand(std::move(made));
}

void HandleConstructProp(AS3MethodContext& m)
{
    const uint32_t multiname = m.ReadU30();
    BuildPropertyCall(m, m.ReadU30(), multiname, false);
    CSWFOperand& call = *m.operands.back();
    call.text = kvx::Keyword("new") + " " + call.text;
    kvx::CapExpressionText(call.text);
    // What it makes has the type it names.
    call.valueType = VT_TYPED;
    call.typeName = m.names.FormatTypeText(m.names.Pool().GetMultiname(multiname));
    kvx::CapExpressionText(call.typeName);
}

void HandleConstructSuper(AS3MethodContext& m)
{
    const std::string arguments = BuildArgumentList(m, m.ReadU30(), false, nullptr);
    std::unique_ptr<CSWFOperand> receiver = m.PopOperand();
    // super() without arguments is what every constructor starts with; after
    // shown statements (field initialisers run before it) it must stay there.
    const auto shown = [&m](const auto& statement) { return statement->kind != SK_HIDDEN && !IsEntryStore(m, *statement); };
    if (arguments == "()" && std::none_of(m.program.begin(), m.program.end(), shown)) {
        // Kept hidden: the field values a constructor sets end here.
        m.AddStatement(SK_HIDDEN, kOpConstructSuper, uint32_t(m.instructionOffset), {}, uint32_t(m.Pc()));
        return;
    }
    receiver->text = kvx::Keyword("super") + arguments;
    kvx::CapExpressionText(receiver->text);
    receiver->flags = OF_SIDE_EFFECT;
    CSWFStatement* statement =
        m.AddStatement(SK_PLAIN, kOpConstructSuper, uint32_t(m.instructionOffset), receiver->text, uint32_t(m.Pc()));
    statement->children.push_back(std::move(receiver));
}

void HandleApplyType(AS3MethodContext& m)
{
    std::vector<std::unique_ptr<CSWFOperand>> parameters = m.PopValues(m.ReadU30());
    const std::unique_ptr<CSWFOperand> base = m.PopOperand();
    std::string text = base->text;
    const CCodeFormatter* formatter = CCodeFormatter::GetInstance();
    const std::string open = formatter->EscapeHtml(".<");
    const std::string close = formatter->EscapeHtml(">");
    // In pop order: Vector.<int> has one.
    for (auto it = parameters.rbegin(); it != parameters.rend(); ++it) {
        kvx::AppendCapped(text, open);
        kvx::AppendCapped(text, (*it)->text);
        kvx::AppendCapped(text, close);
    }
    m.PushOperand(MakeCappedAs3Operand(std::move(text), VT_OBJECT, 0));
}

void HandleNewObject(AS3MethodContext& m)
{
    const uint64_t pairs = std::min<uint64_t>(m.ReadU30(), m.operands.size() / 2);
    std::vector<std::unique_ptr<CSWFOperand>> values = m.PopValues(2 * pairs);
    std::string text = "{";
    for (size_t i = 0; i + 1 < values.size(); i += 2) {
        if (i > 0) kvx::AppendCapped(text, ", ");
        kvx::AppendCapped(text, KeyText(*values[i]));
        kvx::AppendCapped(text, ":");
        kvx::AppendCapped(text, values[i + 1]->text);
    }
    kvx::AppendCapped(text, "}");
    std::unique_ptr<CSWFOperand> literal = MakeCappedAs3Operand(std::move(text), VT_OBJECT, 0);
    literal->arguments = std::move(values);
    m.PushOperand(std::move(literal));
}

void HandleNewArray(AS3MethodContext& m)
{
    std::vector<std::unique_ptr<CSWFOperand>> values = m.PopValues(m.ReadU30());
    std::string text = "[";
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) kvx::AppendCapped(text, ", ");
        kvx::AppendCapped(text, values[i]->text);
    }
    kvx::AppendCapped(text, "]");
    std::unique_ptr<CSWFOperand> literal = MakeCappedAs3Operand(std::move(text), VT_OBJECT, 0);
    literal->arguments = std::move(values);
    m.PushOperand(std::move(literal));
}

void HandleNewClass(AS3MethodContext& m)
{
    const uint32_t index = m.ReadU30();
    const AS3ClassSource* created = m.names.File() ? m.names.File()->GetClassSource(index) : nullptr;
    const std::string name = m.names.ResolveName(created ? created->name : 0);
    m.PopOperand();  // the base class
    PushName(m, kvx::Keyword("new") + " " + name + "()");
}

void HandleNewFunction(AS3MethodContext& m)
{
    const uint32_t index = m.ReadU30();
    const AS3MethodInfo* method = m.names.File() ? m.names.File()->GetMethodInfo(index) : nullptr;
    std::string text;
    // A method that makes itself as a closure would expand without end.
    if (method && method != m.GetMethodInfo()) text = MakeFunctionMarker("function ()", index);
    m.PushOperand(MakeCappedAs3Operand(std::move(text), VT_OBJECT, OF_SIDE_EFFECT));
}

} // namespace kvx
