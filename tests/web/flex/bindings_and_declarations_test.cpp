/*
 * Checks how parts of a compiled Flex document class are turned back into MXML: data bindings,
 * validators and XML lists. Each test fills fake statement lists for the methods of a
 * DocumentClass, calls Parse and inspects the resulting tree or declarations. Bindings need the
 * component tree, because they are attached to nodes by id. The statement lists have to be
 * complete before Parse runs.
 */
#include "document_class.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

using test::flex::ArrayOf;
using test::flex::Attributes;
using test::flex::Descriptor;
using test::flex::DocumentClass;
using test::flex::DocumentDescriptor;
using test::flex::FakeOperand;
using test::flex::FakeStatement;
using test::flex::kSetProperty;
using test::flex::kSetSlot;
using test::flex::ReturnLiteral;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// Application holding a text input, a label and an image.
void Components(DocumentClass& doc)
{
    // The constructor only names the root descriptor; its children come from the factory function,
    // whose statements are set next.
    doc.Statements(doc.constructor) = {
        DocumentDescriptor(Descriptor({{"type", "Application"}, {"propertiesFactory", doc.Function(0)}})),
    };
    doc.Statements(doc.spare[0]) = {ReturnLiteral({{"childDescriptors",
                                                    ArrayOf({Descriptor({{"type", "TextInput"}, {"id", "\"input1\""}}),
                                                             Descriptor({{"type", "Label"}, {"id", "\"label1\""}}),
                                                             Descriptor({{"type", "Image"}, {"id", "\"img\""}})})}})};
}

// _bindings[i] = new Binding(this, source function, null, destination).
FakeStatement Binding(const std::vector<FakeOperand>& arguments)
{
    // The statement carries the expression both as joined text and as separate operands, so a
    // reader of either one finds the same arguments.
    std::string text;
    for (const FakeOperand& argument : arguments) text += (text.empty() ? "" : ", ") + argument.text;
    return {kSetSlot, {"_loc_1[0]", {"new Binding(" + text + ")", arguments}}};
}

TEST(Bindings, EachBindingBecomesAnAttributeOfItsTarget)
{
    DocumentClass doc;
    Components(doc);
    const std::string source1 = doc.Function(1), source2 = doc.Function(2), source3 = doc.Function(3);
    // Of these eight statements six are recorded and four end as attributes. "nobody" is no
    // component's id and "nodot" names no property, so neither reaches a node. The img.alpha
    // binding is stored by a property set instead of a slot set and leaves no attribute.
    doc.Statements(doc.bindingsSetup) = {
        Binding({"this", source1, "null", "\"label1.text\""}),
        Binding({"this", source2, "null", "\"label1.toolTip\""}),
        Binding({"this", source3, "null", "\"img.source\""}),
        Binding({"this", source1, "null", "\"nobody.text\""}),
        Binding({"this", source1, "null", "\"nodot\""}),
        Binding({"this", source3, "null", "\"label1.color\""}),
        Binding({"this", source1, "\"label1.text\""}),
        {kSetProperty, Binding({"this", source1, "null", "\"img.alpha\""}).operands},
    };
    // One statement returning the expression; or the expression stored in a
    // local that the function returns.
    doc.Statements(doc.spare[1]) = {{0x48, {"input1.text"}, "return input1.text"}};
    // The returned local has to be traced back to what was stored in it: _loc_1 holds count, so
    // label1.toolTip becomes {count} and not {_loc_1}.
    doc.Statements(doc.spare[2]) = {{0, {"_loc_1", "count"}}, {0x48, {"_loc_1"}}};
    doc.Statements(doc.spare[3]) = {{0, {"_loc_1", "logo"}}, {0x48, {"_loc_1"}}};

    const CBananaParse& parse = doc.Parse();
    ASSERT_EQ(parse.bindings.size(), 6u);
    EXPECT_EQ(parse.bindings[0].targetId, "label1");
    EXPECT_EQ(parse.bindings[0].targetProperty, "text");
    EXPECT_EQ(parse.bindings[0].source, "input1.text");
    const auto& children = parse.root->children;
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(Attributes(*children[0]), (Pairs{{"id", "input1"}}));
    // Attributes follow the order of the binding statements after the id, and the source
    // expression is wrapped in braces.
    EXPECT_EQ(Attributes(*children[1]),
              (Pairs{{"id", "label1"}, {"text", "{input1.text}"}, {"toolTip", "{count}"}, {"color", "{logo}"}}));
    EXPECT_EQ(Attributes(*children[2]), (Pairs{{"id", "img"}, {"source", "{logo}"}}));
}

TEST(Validators, FactoryOfSixStatementsBecomesAnElementBeforeTheComponents)
{
    // Five statements are one too few for a validator factory; with six it is recognised.
    for (const size_t statements : {5u, 6u}) {
        DocumentClass doc;
        Components(doc);
        std::vector<FakeStatement>& factory = doc.Statements(doc.validator);
        // The class name gives the element, the sets on the local give its attributes, and the
        // store into this gives the id. A property name with a space in it yields no attribute.
        factory = {{0, {"_loc_1", "new EmailValidator()"}},
                   {kSetProperty, {"_loc_1.source", "input1"}},
                   {kSetProperty, {"_loc_1.property", "\"text\""}},
                   {kSetProperty, {"_loc_1.bad name", "\"x\""}},
                   {0, {"this._Main_EmailValidator1", "_loc_1"}},
                   {0x48, {"_loc_1"}, "return _loc_1"}};
        // At 5 this cuts off the return; at 6 it changes nothing.
        factory.resize(statements);
        const CBananaParse& parse = doc.Parse();
        const auto& children = parse.root->children;
        if (statements == 5) {
            EXPECT_EQ(children.size(), 3u);
            continue;
        }
        // The validator comes first, which moves the text input from index 0 to index 1.
        ASSERT_EQ(children.size(), 4u);
        EXPECT_EQ(children[0]->GetQualifiedName(), "mx:EmailValidator");
        EXPECT_EQ(Attributes(*children[0]),
                  (Pairs{{"id", "_Main_EmailValidator1"}, {"source", "input1"}, {"property", "text"}}));
        EXPECT_EQ(children[1]->GetQualifiedName(), "mx:TextInput");
    }
}

TEST(XmlLists, IdFromTheStatementAfterTheConstruction)
{
    struct Case {
        std::vector<FakeStatement> statements;
        std::vector<std::pair<std::string, std::string>> lists;
    };
    const FakeStatement construction{0, {"_loc_1", "new XMLList(\"<a/><b/>\")"}};
    const FakeStatement store{0, {"this.list1", "_loc_1"}};
    // The construction is found as the first or second statement but not as the third, and it
    // counts only if a store follows to supply the id. The text must hold a complete new
    // XMLList("..."); an empty string between the quotes still gives a list, with empty xml.
    const Case cases[] = {
        {{construction, store}, {{"list1", "<a/><b/>"}}},
        {{{0, {"x", "1"}}, construction, store}, {{"list1", "<a/><b/>"}}},
        {{{0, {"x", "1"}}, {0, {"y", "2"}}, construction, store}, {}},
        {{construction}, {}},
        {{{0, {"_loc_1", "XMLList(\""}}, store}, {}},
        {{{0, {"_loc_1", "new XMLList(\"\")"}}, store}, {{"list1", ""}}},
        {{{0, {}}, {0, {"x"}}}, {}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        // A new document for each case keeps declarations of one from showing up in the next.
        DocumentClass doc;
        doc.Statements(doc.xmlList) = c.statements;
        const CBananaParse& parse = doc.Parse();
        std::vector<std::pair<std::string, std::string>> lists;
        for (const XmlListDecl& list : parse.xmlLists) lists.emplace_back(list.id, list.xml);
        EXPECT_EQ(lists, c.lists) << c.statements.size();
    }
}

} // namespace

} // namespace kvx
