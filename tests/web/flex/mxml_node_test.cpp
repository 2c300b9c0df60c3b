/*
 * Pins down how a node stores names and attributes, how a tree is searched and freed, and how
 * small text helpers treat odd input. Attribute rules act when a value is added, so the tests read
 * attributeNames and attributeValues directly, two lists that share an index. Tree tests attach
 * each child first and fill it through the reference AddChild returns.
 */
#include "web/flex/mxml_node.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

struct AttributeCase {
    const char* name;
    const char* value;
    const char* storedName;
    const char* storedValue;
};

TEST(MxmlNodeAttributes, RulesRenameAndRewriteValues)
{
    // Colours are read as signed 32-bit decimals and written as eight hex digits: 16711680 gives
    // #00ff0000, out-of-range values clamp, and 0xFF stops at the x and gives 0. A percent sign is
    // added to numbers but not to a binding or an empty value. The name Color alone is not treated
    // as a colour.
    const AttributeCase cases[] = {
        {"color", "16711680", "color", "#00ff0000"},
        {"selectedColor", "-1", "selectedColor", "#ffffffff"},
        {"backgroundColor", "0xFF", "backgroundColor", "#00000000"},
        {"color", "99999999999", "color", "#7fffffff"},
        {"color", "  -99999999999x", "color", "#80000000"},
        {"percentWidth", "100", "width", "100%"},
        {"percentHeight", "50.5", "height", "50.5%"},
        {"percentWidth", "{x}", "width", "{x}"},
        {"percentWidth", "", "width", ""},
        {"columns", "[a, b]", "columns", "{[a, b]}"},
        {"fillColors", "[\"0xFF\", \"0x00\"]", "fillColors", "[0xFF, 0x00]"},
        {"dataProvider", "items", "dataProvider", "@d@items@d@"},
        {"Color", "5", "Color", "5"},
        {"label", "Send", "label", "Send"},
    };
    for (const AttributeCase& c : cases) {
        MxmlNode node;
        node.AddAttribute(c.name, c.value);
        // Fatal, because the next lines index element 0.
        ASSERT_EQ(node.attributeNames.size(), 1u);
        EXPECT_EQ(node.attributeNames[0], c.storedName) << c.name << "=" << c.value;
        EXPECT_EQ(node.attributeValues[0], c.storedValue) << c.name << "=" << c.value;
    }
}

TEST(MxmlNodeTree, FreshRootIsMxRootWithTheNamespace)
{
    const auto root = kvx::CreateRootNode();
    EXPECT_EQ(root->GetQualifiedName(), "mx:root");
    ASSERT_EQ(root->attributeNames.size(), 1u);
    EXPECT_EQ(root->attributeNames[0], "xmlns:mx");
    EXPECT_EQ(root->attributeValues[0], kMxml2006Namespace);
    MxmlNode unnamed;
    EXPECT_EQ(unnamed.GetQualifiedName(), ":");
}

TEST(MxmlNodeTree, FindNodeByAttributeSearchesInPreOrder)
{
    auto root = kvx::CreateRootNode();
    MxmlNode& first = root->AddChild(std::make_unique<MxmlNode>());
    // The empty value is there to show that searching for "" finds nothing, even though a node
    // holds it.
    first.AddAttribute("id", "");
    MxmlNode& deep = first.AddChild(std::make_unique<MxmlNode>());
    deep.AddAttribute("id", "button1");
    MxmlNode& second = root->AddChild(std::make_unique<MxmlNode>());
    second.AddAttribute("id", "button1");

    // The flag chooses between attribute names (true) and values (false). The nested node wins
    // over second because a child's subtree is searched before its next sibling.
    EXPECT_EQ(kvx::FindNodeByAttribute(root.get(), "button1", false), &deep);
    EXPECT_EQ(kvx::FindNodeByAttribute(root.get(), "xmlns:mx", true), root.get());
    EXPECT_EQ(kvx::FindNodeByAttribute(root.get(), "", false), nullptr);
    EXPECT_EQ(kvx::FindNodeByAttribute(root.get(), "id", false), nullptr);
    EXPECT_EQ(kvx::FindNodeByAttribute(nullptr, "id", true), nullptr);

    // The match is by the old value, not by name, so passing "id" changes nothing and returns
    // false.
    EXPECT_TRUE(second.ReplaceAttributeValue("button1", "b"));
    EXPECT_EQ(second.attributeValues[0], "b");
    EXPECT_FALSE(second.ReplaceAttributeValue("id", "x"));
}

TEST(MxmlNodeTree, DeletingTheRootFreesADeepTree)
{
    // Deep enough that a recursive destructor would exhaust the stack under ASan.
    auto root = kvx::CreateRootNode();
    // Moving to each new child makes one chain 200,000 levels deep instead of a wide tree.
    MxmlNode* tip = root.get();
    for (int i = 0; i < 200000; ++i) tip = &tip->AddChild(std::make_unique<MxmlNode>());
    tip->AddChild(std::make_unique<MxmlNode>()).AddAttribute("id", "leaf");
    root.reset();
    SUCCEED();
}

TEST(MxmlTextHelpers, SquareBracketsQuotesAndLists)
{
    // The first [ and the first ] are removed when both exist, whatever their order: "[a][b]"
    // keeps its second pair and "b]a[" becomes "ba".
    const std::pair<const char*, const char*> brackets[] = {
        {"[x]", "x"}, {"[a][b]", "a[b]"}, {"[only", "[only"}, {"b]a[", "ba"}, {"", ""}};
    for (const auto& [in, out] : brackets) EXPECT_EQ(kvx::StripSquareBrackets(in), out) << in;
    EXPECT_EQ(kvx::RemoveDoubleQuotes("\"a\"b\""), "ab");

    // The end index is exclusive and doubles as the not-found result, so "c" at index 3 searched
    // up to 2 returns 2. An end past the list is cut to its size, 4.
    const std::vector<std::string> list = {"a", "b", "a", "c"};
    EXPECT_EQ(kvx::FindStringInList(list, 0, list.size(), "a"), 0u);
    EXPECT_EQ(kvx::FindStringInList(list, 1, list.size(), "a"), 2u);
    EXPECT_EQ(kvx::FindStringInList(list, 0, 2, "c"), 2u);
    EXPECT_EQ(kvx::FindStringInList(list, 0, 99, "z"), list.size());
}

} // namespace

} // namespace kvx
