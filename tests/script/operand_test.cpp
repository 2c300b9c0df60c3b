/*
 * Checks expression trees: the text they show, how conditions are negated and simplified, how
 * nodes read as names, values and registers, and how they are copied, freed and cut to the text
 * limit. Trees are built from the leaves up, and a parent normally composes its text from its
 * children at that moment, so most tests just compare the root's text. Negate and Simplify take
 * ownership of a node and may hand back that node or one of its descendants. The binary operators
 * keep their left side in child2 and their right side in child1.
 */
#include "operand_builders.h"

#include "script/code_formatter.h"
#include "util/limits.h"
#include "util/utf.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>

namespace kvx {

namespace {

using test::Binary;
using test::Boolean;
using test::Name;
using test::OperandPtr;
using test::Register;
using test::StringLiteral;
using test::Unary;
using test::Value;

OperandPtr Compare(OperatorCode op, const char* left, const char* right) { return Binary(op, Value(left), Value(right)); }
OperandPtr Not(OperandPtr operand) { return Unary(OP_NOT, std::move(operand)); }

// The two overloads let Infix take a built node or a bare name on either side. A node passes
// through unchanged and a name becomes a plain value.
OperandPtr Leaf(OperandPtr node) { return node; }
OperandPtr Leaf(const char* name) { return Value(name); }
// left op right, each side a name or a node.
template <typename Left, typename Right>
OperandPtr Infix(OperatorCode op, Left left, Right right)
{
    return Binary(op, Leaf(std::move(left)), Leaf(std::move(right)));
}

// Each operator's text, and its binding against its neighbours, as the
// source shows a nested expression: a looser operand gets parentheses, an
// equally loose one only on the right.
TEST(Operators, NestedExpressionsShowTextsAndBinding)
{
    // In a - b + c * d the subtraction binds as loosely as the addition but stands on the left,
    // and the product binds tighter, so neither gets parentheses. In a - (b + c) the equally loose
    // sum stands on the right, and dropping its parentheses would change the result.
    const std::pair<OperandPtr, const char*> cases[] = {
        {Infix(OP_MULTIPLY, Infix(OP_ADD, "a", "b"), "c"), "(a + b) * c"},
        {Infix(OP_MODULO, Infix(OP_DIVIDE, "a", "b"), "c"), "a / b % c"},
        {Infix(OP_MULTIPLY, "a", Infix(OP_DIVIDE, "b", "c")), "a * (b / c)"},
        {Infix(OP_ADD, Infix(OP_SUBTRACT, "a", "b"), Infix(OP_MULTIPLY, "c", "d")), "a - b + c * d"},
        {Infix(OP_SUBTRACT, "a", Infix(OP_ADD, "b", "c")), "a - (b + c)"},
        {Infix(OP_SHIFT_LEFT, Infix(OP_ADD, "a", "b"), "c"), "a + b << c"},
        {Infix(OP_SHIFT_RIGHT, "a", Infix(OP_SHIFT_RIGHT_UNSIGNED, "b", "c")), "a >> (b >>> c)"},
        {Infix(OP_SHIFT_LEFT, Infix(OP_LESS, "a", "b"), "c"), "(a < b) << c"},
        {Infix(OP_LESS_EQUAL, Infix(OP_SHIFT_LEFT, "a", "b"), "c"), "a << b <= c"},
        {Infix(OP_EQUAL, Infix(OP_GREATER, "a", "b"), "c"), "a > b == c"},
        {Infix(OP_NOT_EQUAL, "a", Infix(OP_GREATER_EQUAL, "b", "c")), "a != b >= c"},
        {Infix(OP_LESS, Infix(OP_INSTANCEOF, "a", "b"), "c"), "(a instanceof b) < c"},
        {Infix(OP_EQUAL, Infix(OP_INSTANCEOF, "a", "b"), "c"), "a instanceof b == c"},
        {Infix(OP_BIT_AND, Infix(OP_STRICT_EQUAL, "a", "b"), Infix(OP_STRICT_NOT_EQUAL, "c", "d")), "a === b & c !== d"},
        {Infix(OP_BIT_AND, Infix(OP_BIT_XOR, "a", "b"), "c"), "(a ^ b) & c"},
        {Infix(OP_BIT_OR, Infix(OP_BIT_XOR, "a", "b"), "c"), "a ^ b | c"},
        {Infix(OP_LOGICAL_AND, Infix(OP_BIT_OR, "a", "b"), "c"), "a | b && c"},
        {Infix(OP_LOGICAL_AND, Infix(OP_LOGICAL_OR, "a", "b"), "c"), "(a || b) && c"},
        {Infix(OP_LOGICAL_OR, Infix(OP_LOGICAL_AND, "a", "b"), "c"), "a && b || c"},
        {Infix(OP_STRING_EQUAL, Infix(OP_STRING_ADD, "a", "b"), Infix(OP_STRING_NOT_EQUAL, "c", "d")), "a add b eq (c ne d)"},
        {Infix(OP_STRING_LESS, "a", Infix(OP_STRING_GREATER, "b", "c")), "a lt (b gt c)"},
        {Infix(OP_STRING_NOT_EQUAL, Infix(OP_STRING_GREATER_EQUAL, "a", "b"), Infix(OP_STRING_LESS_EQUAL, "c", "d")),
         "a ge b ne c le d"},
        {Infix(OP_LESS, Infix(OP_IS, "a", "b"), Infix(OP_AS, Infix(OP_IN, "c", "d"), "e")), "(a is b) < (c in d as e)"},
        {Infix(OP_MULTIPLY, Unary(OP_NOT, Value("a")), Unary(OP_BIT_NOT, Infix(OP_ADD, "b", "c"))), "!a * ~(b + c)"},
        {Infix(OP_SUBTRACT, Unary(OP_INCREMENT, Value("a"), false), Unary(OP_DECREMENT, Value("b"))), "a++ - --b"},
    };
    for (const auto& [node, source] : cases) EXPECT_EQ(node->text, source);
    // Code 200 must give an empty text and precedence 0 rather than read outside the operator
    // table.
    EXPECT_EQ(OperatorText(200), "");
    EXPECT_EQ(OperatorPrecedence(200), 0);
}

TEST(Operators, NegatedAndMirroredSwapOnlyTheirPairs)
{
    // Negating gives the operator that is true when the first is false: a < b turns into a >= b.
    // Each pair is listed once and holds in both directions.
    const std::pair<OperatorCode, OperatorCode> negated[] = {
        {OP_LESS, OP_GREATER_EQUAL}, {OP_LESS_EQUAL, OP_GREATER}, {OP_EQUAL, OP_NOT_EQUAL},
        {OP_STRICT_EQUAL, OP_STRICT_NOT_EQUAL}, {OP_STRING_EQUAL, OP_STRING_NOT_EQUAL},
        {OP_STRING_GREATER, OP_STRING_LESS_EQUAL}, {OP_STRING_GREATER_EQUAL, OP_STRING_LESS}};
    // Mirroring gives the operator to use once the two sides have changed places: a < b is b > a.
    // Equality reads the same both ways, so it has no pair here.
    const std::pair<OperatorCode, OperatorCode> mirrored[] = {{OP_LESS, OP_GREATER},
                                                              {OP_LESS_EQUAL, OP_GREATER_EQUAL},
                                                              {OP_STRING_GREATER, OP_STRING_LESS},
                                                              {OP_STRING_GREATER_EQUAL, OP_STRING_LESS_EQUAL}};
    auto expected = [](const auto& pairs, OperatorCode code) {
        for (const auto& [a, b] : pairs) {
            if (code == a) return b;
            if (code == b) return a;
        }
        // An operator in no pair must come back unchanged. Callers can then tell from an unchanged
        // code that there is nothing to swap to.
        return code;
    };
    CSWFOperand node;
    // Walking the whole operator table rather than the pairs also catches an operator that is
    // swapped when it should stay as it is.
    for (const OperatorInfo& row : kOperators) {
        node.operatorCode = row.code;
        EXPECT_EQ(node.NegatedOperator(), expected(negated, row.code)) << row.text;
        EXPECT_EQ(node.MirroredOperator(), expected(mirrored, row.code)) << row.text;
    }
}

// One row of the table below. The step consumes the tree it is given, so the row holds a function
// that builds a tree instead of the tree itself.
struct ConditionCase {
    const char* name;
    std::function<OperandPtr()> build;
    std::function<OperandPtr(OperandPtr)> step;
    std::string text;
    // The flag expected on the result. In the table it is false just where Simplify rewrote the
    // condition, and true where the condition was left alone or only negated.
    bool raw;
};

TEST(Conditions, NegateAndSimplifyTable)
{
    auto negate = [](OperandPtr n) { return CSWFOperand::Negate(std::move(n)); };
    auto simplify = [](OperandPtr n) { return CSWFOperand::Simplify(std::move(n)); };
    auto negateThenSimplify = [](OperandPtr n) { return CSWFOperand::Simplify(CSWFOperand::Negate(std::move(n))); };
    // Where a >= b has a byte code of its own, !(a < b) is another test (NaN).
    auto simplifyKeepingOrder = [](OperandPtr n) { return CSWFOperand::Simplify(std::move(n), false); };
    // Simplify moves a literal to the right only when the other side is an expression: 1 < x + y
    // becomes x + y > 1, while 1 < x stays. Negating a boolean flips the words true and false, but
    // one spelled 1 is wrapped as !1. Equality may be negated even when order is kept, because a
    // != b is the exact opposite of a == b for NaN too.
    const ConditionCase cases[] = {
        {"not of equality", [] { return Not(Compare(OP_EQUAL, "a", "b")); }, negate, "a == b", true},
        {"equality", [] { return Compare(OP_EQUAL, "a", "b"); }, negate, "!(a == b)", true},
        {"equality negated and simplified", [] { return Compare(OP_EQUAL, "a", "b"); }, negateThenSimplify, "a != b", false},
        {"name", [] { return Name("x"); }, negate, "!x", true},
        {"sum", [] { return Binary(OP_ADD, Value("a"), Value("b")); }, negate, "!(a + b)", true},
        {"true", [] { return Boolean(true, "true"); }, negate, "false", true},
        {"false", [] { return Boolean(false, "false"); }, negate, "true", true},
        {"boolean spelled 1", [] { return Boolean(true, "1"); }, negate, "!1", true},
        {"double negation", [] { return Not(Not(Name("x"))); }, simplify, "x", false},
        {"negated less", [] { return Not(Compare(OP_LESS, "a", "b")); }, simplify, "a >= b", false},
        {"negated less, order kept", [] { return Not(Compare(OP_LESS, "a", "b")); }, simplifyKeepingOrder, "!(a < b)",
         true},
        {"negated equality, order kept", [] { return Not(Compare(OP_EQUAL, "a", "b")); }, simplifyKeepingOrder, "a != b",
         false},
        {"negated strict equality", [] { return Not(Compare(OP_STRICT_EQUAL, "a", "b")); }, simplify, "a !== b", false},
        {"negated string greater", [] { return Not(Compare(OP_STRING_GREATER, "a", "b")); }, simplify, "a le b", false},
        {"literal against plain", [] { return Compare(OP_LESS, "1", "x"); }, simplify, "1 < x", true},
        {"literal against sum",
         [] { return Binary(OP_LESS, Value("1"), Binary(OP_ADD, Value("x"), Value("y"))); }, simplify, "x + y > 1", false},
        {"negated literal against sum",
         [] { return Not(Binary(OP_LESS, Value("1"), Binary(OP_ADD, Value("x"), Value("y")))); }, simplify,
         "x + y <= 1", false},
        {"negated and", [] { return Not(Binary(OP_LOGICAL_AND, Value("a"), Value("b"))); }, simplify, "!(a && b)", true},
        {"instanceof is no comparison", [] { return Binary(OP_INSTANCEOF, Value("1"), Name("C")); }, simplify,
         "1 instanceof C", true},
    };
    for (const ConditionCase& c : cases) {
        OperandPtr result = c.step(c.build());
        // A null result must end the test here, since the next lines read through the pointer.
        ASSERT_TRUE(result) << c.name;
        EXPECT_EQ(result->text, c.text) << c.name;
        EXPECT_EQ(result->raw, c.raw) << c.name;
    }
}

TEST(Conditions, NegateOfNotReturnsTheOperandItself)
{
    OperandPtr equality = Compare(OP_EQUAL, "a", "b");
    // Kept only to compare addresses. Negating a not must hand back its operand itself, without a
    // copy or a second not around it.
    const CSWFOperand* inner = equality.get();
    OperandPtr result = CSWFOperand::Negate(Not(std::move(equality)));
    EXPECT_EQ(result.get(), inner);
    EXPECT_EQ(result->text, "a == b");

    OperandPtr x = Name("x");
    // Two nested nots are both peeled off in one call, down to the original name node.
    const CSWFOperand* innermost = x.get();
    EXPECT_EQ(CSWFOperand::Simplify(Not(Not(std::move(x)))).get(), innermost);

    OperandPtr literal = Boolean(true, "true");
    const CSWFOperand* same = literal.get();
    result = CSWFOperand::Negate(std::move(literal));
    EXPECT_EQ(result.get(), same);
    // The literal is flipped in place, so its stored value must change together with its text.
    // Otherwise the node would show false and still count as true.
    EXPECT_EQ(result->GetValueByte(), 0);
}

TEST(Formatting, ParenthesesFollowPrecedenceAndSide)
{
    // The first two rows differ only in the side of the inner subtraction. With a = 5, b = 3 and c
    // = 1, a - (b - c) is 3 and a - b - c is 1, so the parentheses have to stay in the first.
    const std::pair<std::function<OperandPtr()>, std::string> cases[] = {
        {[] { return Binary(OP_SUBTRACT, Value("a"), Binary(OP_SUBTRACT, Value("b"), Value("c"))); }, "a - (b - c)"},
        {[] { return Binary(OP_SUBTRACT, Binary(OP_SUBTRACT, Value("a"), Value("b")), Value("c")); }, "a - b - c"},
        {[] { return Binary(OP_MULTIPLY, Binary(OP_ADD, Value("a"), Value("b")), Value("c")); }, "(a + b) * c"},
        {[] { return Binary(OP_ADD, Value("a"), Binary(OP_MULTIPLY, Value("b"), Value("c"))); }, "a + b * c"},
        {[] { return Binary(OP_LOGICAL_OR, Binary(OP_LOGICAL_AND, Value("a"), Value("b")), Value("c")); }, "a && b || c"},
        {[] { return Binary(OP_LOGICAL_AND, Value("a"), Binary(OP_LOGICAL_OR, Value("b"), Value("c"))); }, "a && (b || c)"},
        {[] { return Unary(OP_INCREMENT, Name("x")); }, "++x"},
        {[] { return Unary(OP_INCREMENT, Name("x"), false); }, "x++"},
        {[] { return Unary(OP_BIT_NOT, Binary(OP_ADD, Value("a"), Value("b"))); }, "~(a + b)"},
        {[] {
             // The condition is child1, the value when it holds is child2 and the other value is
             // child3. The builders make nodes with one or two children, so this one is put
             // together by hand, and its text can be rebuilt only after the children are in place.
             auto conditional = std::make_unique<CSWFOperand>();
             conditional->flags = OF_EXPRESSION;
             conditional->operatorCode = OP_CONDITIONAL;
             conditional->child1 = Binary(OP_LESS, Value("a"), Value("b"));
             conditional->child2 = Binary(OP_ADD, Value("a"), Value("1"));
             conditional->child3 = Value("b");
             conditional->RebuildText();
             return Binary(OP_ADD, std::move(conditional), Value("1"));
         },
         "(a < b ? a + 1 : b) + 1"},
    };
    for (const auto& [build, text] : cases) EXPECT_EQ(build()->text, text);

    // The minus belongs to the literal's text and the node is no expression, so it gets no
    // parentheses.
    OperandPtr literal = Value("a - b", VT_STRING);
    EXPECT_EQ(literal->FormatAsOperand(0, true), "a - b");
    // This assignment has a text but no children. Rebuilding must keep the text, as there is
    // nothing to compose it from. As an operand of an addition it needs parentheses, because
    // assignment binds looser.
    OperandPtr assignment = Value("x = 1");
    assignment->flags = OF_EXPRESSION;
    assignment->operatorCode = OP_ASSIGN;
    assignment->RebuildText();
    EXPECT_EQ(assignment->text, "x = 1");
    EXPECT_EQ(assignment->FormatAsOperand(OperatorPrecedence(OP_ADD), false), "(x = 1)");
}

TEST(Formatting, MissingChildGivesEmptyTextInsteadOfCrashing)
{
    auto node = std::make_unique<CSWFOperand>();
    node->flags = OF_EXPRESSION;
    node->operatorCode = OP_ADD;
    // Only the left side is set. The missing right side adds nothing after the operator and its
    // spaces.
    node->child2 = Value("a");
    node->RebuildText();
    EXPECT_EQ(node->text, "a + ");
}

TEST(Names, UnquotedEvalAndNameTexts)
{
    struct Case {
        OperandPtr node;
        std::string unquoted, eval;
    };
    // Quotes come off only when they enclose the text of a string value and something stands
    // between them: a bare pair of quotes stays. A colored literal starts with a tag, so it stays
    // whole. The eval text is the same for string values, while names and expressions are wrapped
    // in eval().
    Case cases[] = {
        {Value("\"\"", VT_STRING), "\"\"", "\"\""},
        {Value("\"abc\"", VT_STRING), "abc", "abc"},
        {Value("ab", VT_STRING), "ab", "ab"},
        {Value("<span class=\"brown\">\"abc\"</span>", VT_STRING), "<span class=\"brown\">\"abc\"</span>",
         "<span class=\"brown\">\"abc\"</span>"},
        {Value("\"span class /span\"", VT_STRING), "span class /span", "span class /span"},
        {Name("x"), "x", "eval(x)"},
        {Binary(OP_ADD, Value("\"a\"", VT_STRING), Name("i")), "\"a\" + i", "eval(\"a\" + i)"},
    };
    for (Case& c : cases) {
        EXPECT_EQ(c.node->GetUnquotedText(), c.unquoted);
        EXPECT_EQ(c.node->GetEvalText(), c.eval);
        // MakeName rewrites the node in place, so it has to come after the two reads above.
        // Whatever the node was before, it ends as a name that shows its former eval text.
        c.node->MakeName();
        EXPECT_EQ(c.node->text, c.eval);
        EXPECT_EQ(c.node->flags, OF_NAME);
    }
}

TEST(Names, IsIdentifierTable)
{
    // A letter, an underscore or a dollar sign may come first, and digits only later. An empty
    // literal and letters outside ASCII are refused.
    const std::pair<std::string, bool> literals[] = {
        {"\"abc\"", true}, {"\"_a1\"", true}, {"\"$x\"", true}, {"\"Z\"", true},
        {"\"a.b\"", false}, {"\"a b\"", false}, {"\"1a\"", false}, {"\"\"", false}, {"\"\xC3\xA9t\xC3\xA9\"", false},
    };
    for (const auto& [text, expected] : literals) EXPECT_EQ(Value(text, VT_STRING)->IsIdentifier(), expected) << text;
    // Each character stands between two letters, as in a~b, so a refusal is due to the character
    // itself and not to its place at the start or the end.
    for (char c : std::string_view("~!@^&*()+`-={}|[];'<>?,.\\/ "))
        EXPECT_FALSE(Value(std::string("\"a") + c + "b\"", VT_STRING)->IsIdentifier()) << c;
    // The number sign is accepted inside a name, unlike the characters in the loop above.
    EXPECT_TRUE(Value("\"a#b\"", VT_STRING)->IsIdentifier());
    // An unquoted object value does not qualify, and neither does a name node, even one whose text
    // has quotes.
    EXPECT_FALSE(Value("abc", VT_OBJECT)->IsIdentifier());
    EXPECT_FALSE(Name("\"abc\"")->IsIdentifier());
}

TEST(Values, GetIntValueTable)
{
    // The text is just n, so a right answer can come only from the stored number. Floats and
    // doubles go through setters of their own.
    auto number = [](double d, OperandValueType type) {
        OperandPtr node = Value("n", type);
        if (type == VT_FLOAT) node->SetFloat(static_cast<float>(d));
        else node->SetDouble(d);
        return node;
    };
    auto integer = [](int32_t i) {
        OperandPtr node = Value(std::to_string(i), VT_INTEGER);
        node->SetInt(i);
        return node;
    };
    // A string is read up to the first character that does not fit: blanks, then a sign, then
    // digits, so -42x gives -42. Fractions are dropped toward zero, NaN gives 0, and what lies
    // outside the int range stops at its nearest end, since converting such a double directly is
    // undefined in C++. Register 3 gives 0 because its stored 3 is the register's number and not
    // the value in it.
    const std::pair<OperandPtr, int> cases[] = {
        {Value("\" \t-42x\"", VT_STRING), -42},
        {Value("\"+7\"", VT_STRING), 7},
        {Value("\"abc\"", VT_STRING), 0},
        {Value("\"99999999999999999999999\"", VT_STRING), INT_MAX},
        {Value("\"-2147483648\"", VT_STRING), INT_MIN},
        {Value("\"-99999999999\"", VT_STRING), INT_MIN},
        {number(-3.9, VT_DOUBLE), -3},
        {number(2.5, VT_FLOAT), 2},
        {number(std::nan(""), VT_DOUBLE), 0},
        {number(1e300, VT_DOUBLE), INT_MAX},
        {number(-std::numeric_limits<double>::infinity(), VT_DOUBLE), INT_MIN},
        {Boolean(true, "true"), 1},
        {integer(-5), -5},
        {Register(3), 0},
        {Name("\"12\""), 0},
    };
    for (const auto& [node, expected] : cases) EXPECT_EQ(node->GetIntValue(), expected) << node->text;
}

TEST(Values, GetTypeNameTable)
{
    // Null is named String and undefined Number. Types without a name of their own give an
    // asterisk, and so do the numbers 15 and 99, which must not lead to a read outside a table.
    const std::pair<OperandValueType, const char*> cases[] = {
        {VT_NULL, "String"}, {VT_UNDEFINED, "Number"}, {VT_STRING, "String"}, {VT_DOUBLE, "Number"},
        {VT_BOOLEAN, "Boolean"}, {VT_INTEGER, "int"}, {VT_UINT, "uint"}, {VT_ARRAY, "Array"},
        {VT_FLOAT, "*"}, {VT_REGISTER, "*"}, {VT_OBJECT, "*"}, {OperandValueType{15}, "*"}, {OperandValueType{99}, "*"},
    };
    for (const auto& [type, name] : cases) EXPECT_EQ(Value("v", type)->GetTypeName(), name) << int(type);
    // Here the name comes from the node's typeName field instead of a fixed text for the type.
    OperandPtr typed = Value("v", VT_TYPED);
    typed->typeName = "flash.display.Sprite";
    EXPECT_EQ(typed->GetTypeName(), "flash.display.Sprite");
    EXPECT_EQ(Name("v")->GetTypeName(), "*");
}

TEST(Copies, CloneIsDeepAndKeepsThePostfixForm)
{
    OperandPtr original = Binary(OP_ADD, Unary(OP_INCREMENT, Name("i"), false), Value("1"));
    original->arguments.push_back(Value("arg"));
    OperandPtr copy = original->Clone();
    EXPECT_EQ(copy->text, "i++ + 1");
    // A clone takes the children along but not the call arguments.
    EXPECT_TRUE(copy->arguments.empty());
    ASSERT_TRUE(copy->child2);
    EXPECT_NE(copy->child2.get(), original->child2.get());
    EXPECT_FALSE(copy->child2->prefix);
    // The copied text alone would hide a lost postfix flag. Rebuilding composes the text anew from
    // the flag and the child, and would then show ++i.
    copy->child2->RebuildText();
    EXPECT_EQ(copy->child2->text, "i++");
    // The original is freed before the copy is read again, so a child shared by the two would show
    // up as a use of freed memory.
    original.reset();
    EXPECT_EQ(copy->child2->child1->text, "i");
}

TEST(Copies, AssignFromOwnDescendantIsSafe)
{
    OperandPtr node = Binary(OP_MULTIPLY, Binary(OP_ADD, Value("a"), Value("b")), Value("c"));
    node->typeName = "kept";
    node->arguments.push_back(Value("kept too"));
    // The source is owned by the node being overwritten. Replacing the children frees the old
    // product's tree, so Assign must take what it needs from the sum before letting go of it.
    node->Assign(*node->child2);
    EXPECT_EQ(node->text, "a + b");
    EXPECT_EQ(node->operatorCode, OP_ADD);
    ASSERT_TRUE(node->child2);
    EXPECT_EQ(node->child2->text, "a");
    // The type name and the arguments stay those of the target. The sum has neither, so copying
    // them would have emptied both.
    EXPECT_EQ(node->typeName, "kept");
    EXPECT_EQ(node->arguments.size(), 1u);
}

TEST(Registers, UsesRegisterLooksThroughExpressionsOnly)
{
    // The register sits two levels down, inside the product on the right, so looking at the direct
    // children alone would miss it.
    OperandPtr sum = Binary(OP_ADD, Value("a"), Binary(OP_MULTIPLY, Register(2), Value("3")));
    EXPECT_TRUE(sum->UsesRegister(2));
    EXPECT_FALSE(sum->UsesRegister(3));
    EXPECT_TRUE(Register(7)->UsesRegister(7));

    // The child does hold register 2, but the parent is a name and not an expression, so the
    // search does not go into it.
    OperandPtr call = Name("f(r:2)");
    call->child1 = Register(2);
    EXPECT_FALSE(call->UsesRegister(2));
}

// Builds a chain that leans to the left with register 1 at the very bottom. The fields are set by
// hand with a fixed short text, because composing the text at each level would copy an ever longer
// string.
OperandPtr SumChain(int depth)
{
    OperandPtr chain = Register(1);
    for (int i = 0; i < depth; ++i) {
        auto sum = std::make_unique<CSWFOperand>();
        sum->flags = OF_EXPRESSION;
        sum->operatorCode = OP_ADD;
        sum->text = "...";
        sum->child2 = std::move(chain);
        sum->child1 = Value("1");
        chain = std::move(sum);
    }
    return chain;
}

// Chains as long as a hostile action block can build: freeing, copying and
// searching them must not recurse once per level.
TEST(DeepTrees, MillionNestedSumsAreFreed)
{
    OperandPtr chain = SumChain(1'000'000);
    chain.reset();
}

TEST(DeepTrees, DeepChainsAreCopiedAndSearched)
{
    OperandPtr chain = SumChain(200'000);
    // Register 1 is found only at the deepest level, and ruling out register 2 takes a visit to
    // the whole tree, so both calls cover the full depth.
    EXPECT_TRUE(chain->UsesRegister(1));
    EXPECT_FALSE(chain->UsesRegister(2));
    OperandPtr copy = chain->Clone();
    // The copy must stand on its own once the source is gone.
    chain.reset();
    EXPECT_TRUE(copy->UsesRegister(1));
}

TEST(TextCap, LongExpressionsAreCutWithTheMarker)
{
    kvx::ScopedLimit cap(kvx::GetLimits().expressionTextBytes, uint64_t{64});
    OperandPtr chain = Value("\"\xE2\x82\xAC\"", VT_STRING); // three-byte characters on the cut
    // The text starts with 5 bytes and each round adds 11, so it passes 64 in the sixth round with
    // 71. The later rounds append to a text that has already been cut.
    for (int i = 0; i < 100; ++i) chain = Binary(OP_ADD, std::move(chain), Value("\"\xE2\x82\xAC\xE2\x82\xAC\"", VT_STRING));
    const std::string marker = kvx::kCutMarker;
    // The marker comes on top of the cap and is not counted in it.
    EXPECT_LE(chain->text.size(), 64 + marker.size());
    ASSERT_TRUE(chain->text.ends_with(marker));
    const std::string head = chain->text.substr(0, chain->text.size() - marker.size());
    EXPECT_FALSE(Utf8ToWideString(head).empty());
    // A character cut in half would not survive the way to wide text and back, so an equal result
    // shows that the cut fell between characters.
    EXPECT_EQ(WideToUtf8String(Utf8ToWideString(head)), head);

    // Negating a text that was already cut must still leave the marker at the very end, with
    // nothing after it.
    OperandPtr negation = CSWFOperand::Negate(std::move(chain));
    EXPECT_TRUE(negation->text.ends_with(marker));
}

TEST(TextCap, HtmlCutKeepsTagsEntitiesAndSpansWhole)
{
    kvx::FormatModeScope html(kvx::FormatMode::kHtml);
    kvx::ScopedLimit cap(kvx::GetLimits().expressionTextBytes, uint64_t{100});
    const CCodeFormatter* formatter = CCodeFormatter::GetInstance();
    // Each < is escaped to the four bytes &lt;, so 90 of them already make 360 bytes and the cut
    // falls inside the literal for every length tried.
    for (int length = 90; length < 110; ++length) {
        OperandPtr literal = Value(formatter->Colorize(formatter->EscapeHtml("\"" + std::string(length, '<') + "\""), CK_STRING),
                                   VT_STRING);
        OperandPtr sum = Binary(OP_ADD, Value("a"), std::move(literal));
        const std::string& text = sum->text;
        // In HTML the marker is colored as a comment, so the text must end with the marker's whole
        // span.
        const std::string tail = formatter->Colorize(kvx::kCutMarker, CK_COMMENT);
        ASSERT_TRUE(text.ends_with(tail)) << length;
        const std::string head = text.substr(0, text.size() - tail.size());
        // The last ampersand must begin a complete &lt;, and the last < must begin a closing span.
        // So no entity is split, and the literal's color ends before the marker begins.
        EXPECT_EQ(head.find_last_of('&'), head.rfind("&lt;")) << head;
        EXPECT_EQ(head.find_last_of('<'), head.rfind("</span>")) << head;
        // Stripping removes the color spans, so any span left over would be a broken piece of a
        // tag.
        EXPECT_EQ(formatter->StripColorSpans(head).find("span"), std::string::npos) << head;
    }
}

} // namespace

} // namespace kvx
