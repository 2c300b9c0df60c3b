/*
 * Hand-built statement lists stand in for the styles initialiser and the factory functions it
 * names, and the CSS rebuilt from them is compared. The walk pairs a declaration with the next
 * factory assignment and reads that function's property assignments as the rule's body. Statements
 * have to be set before Parse, whose result stays reachable through doc.parse.
 */
#include "document_class.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

using test::flex::DocumentClass;
using test::flex::FakeStatement;
using test::flex::kSetProperty;
using test::flex::kSetSlot;

FakeStatement Declaration(const std::string& selector, const std::string& tail = "")
{
    return {kSetSlot, {"_loc_1", "StyleManager.getStyleDeclaration(\"" + selector + "\")"},
            "_loc_1 = StyleManager.getStyleDeclaration(\"" + selector + "\")" + tail};
}

// Without a text of its own the statement reads as its operands joined by " = ", here
// _loc_1.factory and the function.
FakeStatement Factory(const std::string& function)
{
    return {kSetProperty, {"_loc_1.factory", function}};
}

TEST(StyleRules, RulesOfTheStylesInitialiserAsCss)
{
    DocumentClass doc;
    // Three rules come out: Button passes over the if and the second declaration to reach its
    // factory, then .empty and the empty selector follow. NotASlot opens none, as its code is 0
    // and not kSetSlot.
    doc.Statements(doc.stylesInit) = {
        Declaration("Button"),
        {0, {}, "if (_loc_1 == null)"},
        // Between a declaration and its factory nothing is read as a selector.
        Declaration("Skipped"),
        Factory(doc.Function(0)),
        {0, {"_loc_1", "StyleManager.getStyleDeclaration(\"NotASlot\")"}},
        Declaration(".empty"),
        Factory(doc.Function(1)),
        // Too short to hold a selector and its closing.
        {kSetSlot, {}, "StyleManager.getStyleDeclaration(\""},
        Declaration(""),
        Factory(doc.Function(1)),
    };
    // Reading ends at the return, so late is not printed, and the assignment with three operands
    // is passed over.
    doc.Statements(doc.spare[0]) = {
        {kSetProperty, {"this.color", "16711680"}},
        {kSetProperty, {"this.fontSize", "12"}},
        {kSetProperty, {"this.icon", "null"}},
        {kSetProperty, {"this.fontFamily", "[a, b]"}},
        {kSetProperty, {"this.skin", "_embed_css_skin_png_2"}},
        {kSetProperty, {"this.other", "_embed_css_unknown"}},
        {kSetProperty, {"three", "operands", "here"}},
        {0, {}, "return"},
        {kSetProperty, {"this.late", "1"}},
    };
    doc.Statements(doc.spare[1]) = {};
    // The skin's value matches this asset's second name and is printed as a reference to its
    // first; _embed_css_unknown matches no asset and stays bare.
    doc.parse->assets.push_back({"Main__embed_css_skin_png_2", "_embed_css_skin_png_2", 3});

    CBananaParse& parse = doc.Parse();
    ASSERT_TRUE(parse.HasStyles());
    ASSERT_EQ(parse.cssRules.size(), 3u);
    EXPECT_EQ(parse.cssRules[2].selector, "");
    EXPECT_EQ(parse.GetCssText(),
              "\r\n        Button\r\n        {\r\n"
              "            color : 16711680;\r\n"
              "            fontSize : 12;\r\n"
              "            icon : ClassReference(null);\r\n"
              "            fontFamily : a, b;\r\n"
              "            skin : ClassReference(\"Main__embed_css_skin_png_2\");\r\n"
              "            other : _embed_css_unknown;\r\n"
              "        }\r\n    "
              "\r\n        .empty\r\n        {\r\n        }\r\n    "
              "\r\n        \r\n        {\r\n        }\r\n    ");
}

TEST(StyleRules, NoDeclarationNoRuleAndAMissingFactoryEndsTheWalk)
{
    DocumentClass doc;
    // Each statement meets one condition only: a kSetSlot without a declaration, then a
    // declaration's text under code 0.
    doc.Statements(doc.stylesInit) = {{kSetSlot, {"_loc_1", "1"}}, {0, {}, "StyleManager.getStyleDeclaration(\"A\")"}};
    EXPECT_FALSE(doc.Parse().HasStyles());
    EXPECT_EQ(doc.parse->GetCssText(), "");

    // Kept as the walk has always gone: the declaration without a factory
    // takes the rest of the initialiser with it.
    doc.Statements(doc.stylesInit) = {Declaration("Lost"), Declaration("AlsoLost"), Factory("no function")};
    EXPECT_FALSE(doc.Parse().HasStyles());
}

} // namespace

} // namespace kvx
