/*
 * Checks the text helpers first and then whole MXML documents written from hand-built node trees.
 * Values travel from AddAttribute, which may wrap them in @d@ markers, to MxmlDocumentText, which
 * turns marker pairs in attributes into braces. String searches check exact spelling, while XPath
 * checks what an XML parser reads back. The Document helper covers inline styles; the last test
 * calls the writer directly because it needs the css output.
 */
#include "web/flex/mxml_document.h"
#include "web/flex/mxml_node.h"
#include "web/flex/mxml_text.h"

#include "exportkit/xml_check.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

using Pair = std::pair<const char*, const char*>;

TEST(MxmlText, TextFunctions)
{
    for (const auto& [in, out] : {Pair{"aXbXX", "a--b----"}, Pair{"", ""}, Pair{"none", "none"}})
        EXPECT_EQ(kvx::ReplaceAllText(in, "X", "--"), out);
    // Replacement runs left to right and does not rescan its own output: the first "aa" becomes
    // "a" and the remaining "a" stays, giving "aa" and not "a". An empty search text leaves the
    // input unchanged.
    EXPECT_EQ(kvx::ReplaceAllText("aaa", "aa", "a"), "aa");
    EXPECT_EQ(kvx::ReplaceAllText("abc", "", "x"), "abc");

    // Known escapes are decoded; an unknown one and a trailing backslash stay. A doubled backslash
    // is kept as a pair, so its second half does not join the n after it to make a line feed.
    for (const auto& [in, out] : {Pair{"a\\nb", "a\nb"}, Pair{"\\t\\\"\\'", "\t\"'"}, Pair{"\\x", "\\x"},
                                  Pair{"end\\", "end\\"}, Pair{"\\\\n", "\\\\n"}})
        EXPECT_EQ(kvx::UnescapeHtmlText(in), out) << in;

    // Text is escaped between two markers; an opening marker without a partner leaves the rest
    // untouched.
    for (const auto& [in, out] : {Pair{"@d@a<b>@d@ <c>", "@d@a&lt;b&gt;@d@ <c>"}, Pair{"@d@a<b", "@d@a<b"}})
        EXPECT_EQ(kvx::EscapeBindingText(in), out) << in;

    // A double quote touching a marker becomes a single quote, and one is added where there was
    // none. An unclosed binding still has its opening converted.
    for (const auto& [in, out] : {Pair{"v=\"@d@items@d@\" w", "v='{items}' w"}, Pair{"\"@d@x@d@\"", "'{x}'"},
                                  Pair{"\"@d@x\"", "'{x\""}, Pair{"@d@x@d@", "'{x}'"}})
        EXPECT_EQ(kvx::QuoteBindings(in), out) << in;

    // A lone CR gains an LF and an existing CR LF is not doubled, but a lone LF stays as it is.
    for (const auto& [in, out] : {Pair{"a\rb\r\nc\r", "a\r\nb\r\nc\r\n"}, Pair{"\n", "\n"}})
        EXPECT_EQ(kvx::NormalizeLineEnds(in), out);
}

// Writes a document with inline styles and drops the css output. The root is borrowed for the
// duration of the call.
std::string Document(const MxmlNode& root, const std::string& script = "", std::vector<XmlListDecl> lists = {})
{
    kvx::MxmlDocumentParts parts;
    parts.root = &root;
    parts.scriptText = script;
    parts.xmlLists = std::move(lists);
    std::string css;
    return kvx::MxmlDocumentText(parts, false, "", css);
}

TEST(MxmlDocument, BindingsBecomeMxmlBindingSyntaxInAttributesOnly)
{
    auto root = kvx::CreateRootNode();
    root->SetName("mx", "Application");
    MxmlNode& list = root->AddChild(std::make_unique<MxmlNode>());
    list.SetName("mx", "List");
    // AddAttribute stores this value as @d@items@d@, which the writer turns into '{items}'.
    list.AddAttribute("dataProvider", "items");
    list.AddAttribute("id", "say \"hi\" & 'bye'");
    MxmlNode& grid = root->AddChild(std::make_unique<MxmlNode>());
    grid.SetName("mx", "DataGrid");
    // Single quotes around the binding let the expression keep its own double quotes, while < and
    // & must still be escaped.
    grid.AddAttribute("dataProvider", "a<b && f(\"s\")");
    grid.AddAttribute("label", "x @d@y@d@ z");
    // One marker makes no pair, so it stays in the output as plain text.
    grid.AddAttribute("title", "odd @d@");

    // The script holds a marker pair, an entity and the ]]> that would end a CDATA section early;
    // the parsed text must equal it exactly.
    const std::string text = Document(*root, "var s:String = \"@d@kept@d@\"; // &quot; ]]> end");
    EXPECT_EQ(test::XmlWellFormedProblem(text), "") << text;
    EXPECT_NE(text.find("dataProvider='{items}'"), std::string::npos) << text;
    EXPECT_NE(text.find("dataProvider='{a&lt;b &amp;&amp; f(\"s\")}'"), std::string::npos) << text;
    EXPECT_NE(text.find("label=\"x {y} z\""), std::string::npos) << text;
    EXPECT_NE(text.find("title=\"odd @d@\""), std::string::npos) << text;
    // Quotes outside bindings stay entities; the script keeps its text.
    EXPECT_NE(text.find("id=\"say &quot;hi&quot; &amp; &apos;bye&apos;\""), std::string::npos) << text;
    EXPECT_EQ(test::XmlXPath(text, "string(//*[local-name()='Script'])"),
              "var s:String = \"@d@kept@d@\"; // &quot; ]]> end");
    EXPECT_TRUE(text.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<mx:Application xmlns:mx=")) << text;
}

TEST(MxmlDocument, HtmlTextOfAChildBecomesOneElementWithTheLastValue)
{
    auto root = kvx::CreateRootNode();
    // On the root htmlText stays an attribute, unlike on the child below.
    root->AddAttribute("htmlText", "root's");
    MxmlNode& text = root->AddChild(std::make_unique<MxmlNode>());
    text.SetName("mx", "Text");
    text.AddAttribute("htmlText", "first");
    text.AddAttribute("width", "10");
    // The later value replaces "first". Its \n is decoded, while \x and the final backslash
    // survive, and the markup is read back as text rather than as elements.
    text.AddAttribute("htmlText", "<b>a</b>\\nb\\x\\");
    text.AddChild(std::make_unique<MxmlNode>()).SetName("mx", "Inner");
    MxmlNode& bad = root->AddChild(std::make_unique<MxmlNode>());
    // A name with a space is not a valid XML name. The node, like the attribute added below, has
    // to be left out for the document to stay well formed.
    bad.SetName("mx", "Bad Name");
    text.AddAttribute("not a name", "x");

    const std::string doc = Document(*root);
    EXPECT_EQ(test::XmlWellFormedProblem(doc), "") << doc;
    EXPECT_EQ(test::XmlXPath(doc, "count(//*[local-name()='htmlText'])"), "1");
    EXPECT_EQ(test::XmlXPath(doc, "string(//*[local-name()='Text']/*[local-name()='htmlText'])"), "<b>a</b>\nb\\x\\");
    EXPECT_EQ(test::XmlXPath(doc, "string(//*[local-name()='Text']/@htmlText)"), "");
    EXPECT_EQ(test::XmlXPath(doc, "string(/*/@htmlText)"), "root's");
    EXPECT_EQ(test::XmlXPath(doc, "count(//*[local-name()='Inner'])"), "1");
    EXPECT_EQ(doc.find("Bad"), std::string::npos) << doc;
}

TEST(MxmlDocument, XmlListsFollowTheRootStartTag)
{
    auto root = kvx::CreateRootNode();
    // The first list parses once its \" escapes are decoded, so its p element can be queried. The
    // second is not well formed and is written as text instead of breaking the document.
    const std::string doc = Document(*root, "", {{"people", "<p name=\\\"a\\\"/>"}, {"say\"x", "<unclosed>"}});
    EXPECT_EQ(test::XmlWellFormedProblem(doc), "") << doc;
    EXPECT_EQ(test::XmlXPath(doc, "string(//*[local-name()='XMLList'][1]/@id)"), "people");
    EXPECT_EQ(test::XmlXPath(doc, "string(//*[local-name()='XMLList'][1]/p/@name)"), "a");
    EXPECT_EQ(test::XmlXPath(doc, "string(//*[local-name()='XMLList'][2]/@id)"), "say\"x");
    EXPECT_EQ(test::XmlXPath(doc, "normalize-space(//*[local-name()='XMLList'][2])"), "<unclosed>");
    EXPECT_LT(doc.find("<mx:XMLList"), doc.find("<mx:Script"));
    // A doubled CR would mean that an existing CR LF had been converted again.
    EXPECT_EQ(doc.find("\r\r"), std::string::npos);
}

TEST(MxmlDocument, EmptyStrategyGivesAnEmptyRootAndScript)
{
    // No root is set, so the writer has to supply an mx:root element of its own.
    kvx::MxmlDocumentParts parts;
    std::string css;
    const std::string doc = kvx::MxmlDocumentText(parts, true, "Main", css);
    EXPECT_EQ(test::XmlWellFormedProblem(doc), "") << doc;
    EXPECT_EQ(test::XmlXPath(doc, "name(/*)"), "mx:root");
    EXPECT_EQ(doc.find("mx:Style"), std::string::npos);
    EXPECT_TRUE(css.empty());

    parts.hasStyles = true;
    parts.cssText = "Button { color: \"red\"; }\r\n";
    // With separate styles the document holds a link built from the given name, Main.css, and the
    // rules go unchanged to the output argument.
    const std::string separate = kvx::MxmlDocumentText(parts, true, "Main", css);
    EXPECT_NE(separate.find("<mx:Style source=\"Main.css\"/>"), std::string::npos) << separate;
    EXPECT_EQ(css, parts.cssText);
    std::string unused;
    const std::string inline_ = kvx::MxmlDocumentText(parts, false, "", unused);
    // The expected text ends in a bare LF because an XML parser reads CR LF as one LF.
    EXPECT_EQ(test::XmlXPath(inline_, "string(//*[local-name()='Style'])"), "Button { color: \"red\"; }\n");
    EXPECT_TRUE(unused.empty());
}

} // namespace

} // namespace kvx
