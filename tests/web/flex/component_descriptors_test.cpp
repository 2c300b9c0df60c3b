/*
 * Checks how nested component descriptors in a compiled Flex class become an MXML tree. Parsing
 * starts from the constructor's statements, finds the document descriptor and follows the
 * functions it names: properties factories give attributes and children, styles factories give
 * styles, and event entries give handler code. The tests set these statements on a DocumentClass
 * and then call Parse. Later tests cover the limits of that walk: a factory that leads back to
 * itself, deep nesting and statements with missing operands.
 */
#include "document_class.h"

#include "util/limits.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

using test::flex::ArrayOf;
using test::flex::Attributes;
using test::flex::Descriptor;
using test::flex::DocumentClass;
using test::flex::DocumentDescriptor;
using test::flex::kCallPropVoid;
using test::flex::kReturnValue;
using test::flex::kSetProperty;
using test::flex::ReturnLiteral;
using Pairs = std::vector<std::pair<std::string, std::string>>;

TEST(ComponentDescriptors, TreeOfNestedDescriptorsUnderTheRenamedRoot)
{
    DocumentClass doc;
    doc.Statements(doc.constructor) = {
        DocumentDescriptor(
            Descriptor({{"type", "Application"}, {"id", "\"app\""}, {"propertiesFactory", doc.Function(0)}})),
    };
    // Plain entries of the returned literal become attributes of the component that named the
    // factory, here width on the root. The entry childDescriptors becomes child nodes instead, and
    // the panel's own factory repeats the step one level down.
    doc.Statements(doc.spare[0]) = {ReturnLiteral({
        {"width", "400"},
        {"childDescriptors",
         ArrayOf({Descriptor({{"type", "Panel"}, {"id", "\"p1\""}, {"propertiesFactory", doc.Function(1)}}),
                  Descriptor({{"type", "Button"}})})},
    })};
    doc.Statements(doc.spare[1]) = {ReturnLiteral({
        {"title", "\"Hi\""},
        {"childDescriptors", ArrayOf({Descriptor({{"type", "Label"}, {"id", "\"l1\""}})})},
    })};

    const CBananaParse& parse = doc.Parse();
    const MxmlNode& root = *parse.root;
    EXPECT_EQ(root.GetQualifiedName(), "mx:Application");
    // The descriptor's id "app" does not appear on the root, whereas the panel and the label keep
    // theirs.
    EXPECT_EQ(Attributes(root), (Pairs{{"xmlns:mx", std::string(kMxml2006Namespace)}, {"width", "400"}}));
    ASSERT_EQ(root.children.size(), 2u);
    const MxmlNode& panel = *root.children[0];
    EXPECT_EQ(panel.GetQualifiedName(), "mx:Panel");
    EXPECT_EQ(Attributes(panel), (Pairs{{"id", "p1"}, {"title", "Hi"}}));
    ASSERT_EQ(panel.children.size(), 1u);
    EXPECT_EQ(panel.children[0]->GetQualifiedName(), "mx:Label");
    EXPECT_EQ(Attributes(*panel.children[0]), (Pairs{{"id", "l1"}}));
    // A descriptor with just a type gives a bare element.
    EXPECT_EQ(root.children[1]->GetQualifiedName(), "mx:Button");
    EXPECT_TRUE(root.children[1]->attributeNames.empty());
}

TEST(ComponentDescriptors, EventHandlersAndRootSettings)
{
    DocumentClass doc;
    // Assignments to this become root attributes with the quotes taken off. A listener becomes one
    // only when the call has exactly two arguments, so "one" and "three" leave nothing behind, and
    // the descriptor stored in _bindings must not add a Ghost element.
    doc.Statements(doc.constructor) = {
        DocumentDescriptor(Descriptor({{"type", "Application"}, {"propertiesFactory", doc.Function(0)}})),
        {kSetProperty, {"this.layout", "\"absolute\""}},
        {kSetProperty, {"this.username", "\"bob\""}},
        // The compiler's binding tables, though they name descriptors too.
        {kSetProperty, {"this._bindings", Descriptor({{"type", "Ghost"}})}},
        {kCallPropVoid,
         {{"this.addEventListener(\"creationComplete\", this.___Main_Application1_creationComplete)",
           {"\"creationComplete\"", "this.___Main_Application1_creationComplete"}}}},
        {kCallPropVoid, {{"this.addEventListener(\"one\")", {"\"one\""}}}},
        {kCallPropVoid, {{"this.addEventListener(\"three\", f, true)", {"\"three\"", "f", "true"}}}},
    };
    // The events text maps event names to method names. Its last entry has a malformed name and
    // yields no attribute, without spoiling the two before it.
    doc.Statements(doc.spare[0]) = {ReturnLiteral({{"childDescriptors", ArrayOf({Descriptor({
        {"type", "Button"},
        {"id", "\"b1\""},
        {"events", "{click:\"___Main_Button1_click\", change:\"___Main_Button1_change\", a b\":\"x\"}"},
        {"stylesFactory", doc.Function(1)},
    })})}})};
    doc.Statements(doc.spare[1]) = {{kSetProperty, {"this.fontSize", "12"}}, {0, {}, "return"}};
    // The closing return is dropped when the body is inlined, so this handler becomes {foo();}.
    doc.Statements(doc.click) = {{0, {}, "foo()"}, {0, {}, "return"}};
    doc.Statements(doc.change) = {{0, {}, "trace(\"changed\")"}};
    doc.Statements(doc.created) = {{0, {}, "init()"}};

    CBananaParse& parse = doc.Parse();
    EXPECT_EQ(Attributes(*parse.root), (Pairs{{"xmlns:mx", std::string(kMxml2006Namespace)},
                                             {"layout", "absolute"},
                                             {"username", "bob"},
                                             {"creationComplete", "{init();}"}}));
    ASSERT_EQ(parse.root->children.size(), 1u);
    // Styles come before event handlers, and the double quotes in the trace call come out as
    // single quotes.
    EXPECT_EQ(Attributes(*parse.root->children[0]),
              (Pairs{{"id", "b1"}, {"fontSize", "12"}, {"click", "{foo();}"}, {"change", "{trace('changed');}"}}));
    // The inlined handlers are markup now, no longer script.
    std::map<std::string, int> roles;
    for (const ScriptMethod& method : parse.methods) roles[method.name] = method.role;
    EXPECT_EQ(roles["___Main_Button1_click"], kComponentHandlerMethod);
    EXPECT_EQ(roles["___Main_Button1_change"], kComponentHandlerMethod);
    EXPECT_EQ(roles["___Main_Application1_creationComplete"], kRootListenerMethod);
    // No handler name may remain in the script once its body is in the markup, while the ordinary
    // function greet must stay.
    const std::string script = parse.GetScriptText();
    EXPECT_EQ(script.find("___Main_"), std::string::npos) << script;
    EXPECT_NE(script.find("function greet"), std::string::npos) << script;
}

TEST(ComponentDescriptors, DefaultStylesTakeOnlyVerticalAlignAndBackgroundColor)
{
    DocumentClass doc;
    doc.Statements(doc.constructor) = {
        {kSetProperty, {"this.styleDeclaration.defaultFactory", doc.Function(0)}},
    };
    // Of the styles set here fontSize is ignored, and the assignment after the return does not
    // replace "middle". The colour 16777215 is FFFFFF in hex and is written with eight digits as
    // #00ffffff.
    doc.Statements(doc.spare[0]) = {
        {kSetProperty, {"this.fontSize", "12"}},
        {kSetProperty, {"this.verticalAlign", "\"middle\""}},
        {kSetProperty, {"this.backgroundColor", "16777215"}},
        {0, {}, "return"},
        {kSetProperty, {"this.verticalAlign", "\"top\""}},
    };
    const CBananaParse& parse = doc.Parse();
    EXPECT_EQ(Attributes(*parse.root), (Pairs{{"xmlns:mx", std::string(kMxml2006Namespace)},
                                             {"verticalAlign", "middle"},
                                             {"backgroundColor", "#00ffffff"}}));
}

TEST(ComponentDescriptors, FactoryThatBuildsItselfAgainEnds)
{
    DocumentClass doc;
    // The factory returns two boxes that both name the same factory again, so following them
    // without a check would never end and would double at each level.
    const auto selfBuilding = [&](size_t i) {
        const auto box = Descriptor({{"type", "Box"}, {"propertiesFactory", doc.Function(i)}});
        return ReturnLiteral({{"childDescriptors", ArrayOf({box, box})}});
    };
    doc.Statements(doc.constructor) = {
        DocumentDescriptor(Descriptor({{"type", "Application"}, {"propertiesFactory", doc.Function(0)}})),
    };
    doc.Statements(doc.spare[0]) = {selfBuilding(0)};
    const CBananaParse& parse = doc.Parse();
    // The factory's statements are asked for once, and the two boxes from that single pass remain
    // as children without descendants of their own.
    EXPECT_EQ(doc.fakes->calls[doc.spare[0]], 1);
    EXPECT_EQ(parse.root->children.size(), 2u);
}

TEST(ComponentDescriptors, NestingDeeperThanTheCapIsCut)
{
    // The cap must be lowered before Parse and stay lowered until it returns; the guard restores
    // it at the end of the test.
    const kvx::ScopedLimit cap(kvx::GetLimits().renderDepth, 3);
    DocumentClass doc;
    doc.Statements(doc.constructor) = {
        DocumentDescriptor(Descriptor({{"type", "Application"}, {"propertiesFactory", doc.Function(0)}})),
    };
    // Each factory builds a box whose factory is the next one.
    for (size_t i = 0; i + 1 < DocumentClass::kSpareMethods; ++i) {
        // Stopping one short of the last spare method keeps the index i + 1 valid. The chain has
        // to be longer than the cap, otherwise it would end by itself and prove nothing.
        const auto box = Descriptor({{"type", "Box"}, {"propertiesFactory", doc.Function(i + 1)}});
        doc.Statements(doc.spare[i]) = {ReturnLiteral({{"childDescriptors", ArrayOf({box})}})};
    }
    const CBananaParse& parse = doc.Parse();
    int depth = 0;
    // Counts the steps from the root down through first children, so the root is depth 0 and three
    // nested boxes give 3.
    for (const MxmlNode* node = parse.root.get(); !node->children.empty(); node = node->children[0].get()) ++depth;
    EXPECT_EQ(depth, 3);
}

TEST(ComponentDescriptors, StatementsWithoutTheirOperandsAreSkipped)
{
    DocumentClass doc;
    // Several statements carry only text or too few operands, and reading an operand without
    // checking the count would run past the end. The descriptor without arguments is passed over,
    // so {type:A, id} becomes the root as mx:A, with the id dropped for lack of a value. The later
    // Application descriptor then becomes its child.
    doc.Statements(doc.constructor) = {
        {kSetProperty, {}, "this.layout = x"},
        {kSetProperty, {"this.layout"}},
        {kSetProperty, {"name", "\"short\""}},
        {kSetProperty, {}, "this.x = Main_logo"},
        {kSetProperty, {"x", "new UIComponentDescriptor()"}},
        // A key without its value is dropped.
        {kSetProperty, {"y", {"new UIComponentDescriptor({type:A, id})", {{"{type:A, id}", {"type", "A", "id"}}}}}},
        {kCallPropVoid, {}, "this.addEventListener()"},
        {kSetProperty, {}, "this.styleDeclaration.defaultFactory = " + doc.Function(1)},
        {kSetProperty, {"z", Descriptor({{"type", "Application"}, {"propertiesFactory", doc.Function(0)},
                                         {"stylesFactory", doc.Function(2)}})}},
    };
    // The first return has no operand and the second literal has a key without a value, so this
    // factory adds neither attributes nor children.
    doc.Statements(doc.spare[0]) = {{kReturnValue, {}, "return"}, {kReturnValue, {{"{a}", {"a"}}}}};
    doc.Statements(doc.spare[1]) = {{kSetProperty, {}, "verticalAlign"}, {kSetProperty, {"backgroundColor"}}};
    doc.Statements(doc.spare[2]) = {{kSetProperty, {}}, {kSetProperty, {"this.color"}}};
    // The asset's name occurs above only in a statement's text, without operands to take a target
    // from, so targetName must stay empty.
    doc.parse->assets.push_back({"Main_logo", "", 1});
    const CBananaParse& parse = doc.Parse();
    EXPECT_EQ(parse.root->GetQualifiedName(), "mx:A");
    EXPECT_EQ(Attributes(*parse.root), (Pairs{{"xmlns:mx", std::string(kMxml2006Namespace)}}));
    ASSERT_EQ(parse.root->children.size(), 1u);
    EXPECT_EQ(parse.root->children[0]->GetQualifiedName(), "mx:Application");
    EXPECT_TRUE(parse.root->children[0]->attributeNames.empty());
    EXPECT_TRUE(parse.root->children[0]->children.empty());
    EXPECT_EQ(parse.assets[0].targetName, "");
}

} // namespace

} // namespace kvx
