/*
 * Checks WriteXml on small element trees, partly against expected files and partly by reading the
 * output back with xmllint. SampleTree, Write and WriteOne build and serialise the input, and the
 * test helpers judge the result. Covered are attribute order, escaping, character filtering,
 * CDATA, name checks and very deep nesting.
 */
#include "exportkit/xml_element.h"
#include "exportkit/xml_writer.h"

#include "support/fixtures.h"
#include "xml_check.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kvx {

namespace {


std::unique_ptr<XmlElement> SampleTree()
{
    auto root = std::make_unique<XmlElement>("DOMDocument");
    root->SetAttribute("xmlns", "http://ns.adobe.com/xfl/2008/");
    root->SetAttribute("currentTimeline", "1");
    root->SetAttribute("width", "550");
    // Sets an attribute a second time. The written start tag must hold it once, since a repeated
    // attribute makes a document ill-formed.
    root->SetAttribute("currentTimeline", "2");
    // AddElement returns the new child, so the chain descends and both attributes land on
    // DOMBitmapItem.
    root->AddElement("media")
        .AddElement("DOMBitmapItem")
        .SetAttribute("name", "Tom's \"pic\" <1> & co")
        .SetAttribute("href", "a\r\nb");
    root->AddElement("timelines");
    root->AddTextElement("Version", "10");
    root->AddTextElement("LibraryVersions", "");
    // The script contains "]]>", which would close a CDATA section early if it were written
    // unsplit.
    root->AddElement("script").AddCData("if (a < b) x = \"]]>\";");
    return root;
}

std::string Write(const XmlElement& root, const XmlWriteOptions& options = {})
{
    std::string out;
    std::string error;
    EXPECT_TRUE(kvx::WriteXml(root, options, out, &error)) << error;
    return out;
}

std::string WriteOne(const std::string& attribute, const std::string& text)
{
    XmlElement root("a");
    root.SetAttribute("v", attribute);
    root.AddText(text);
    return Write(root);
}

TEST(XmlWriter, OrderedTreeMatchesItsExpectedFile)
{
    const std::string out = Write(*SampleTree(), {.byteOrderMark = true});
    EXPECT_EQ(out, test::ReadText(test::RepoFixturesDir() / "exportkit/tree-ordered.xml"));
    EXPECT_EQ(test::XmlWellFormedProblem(out), "");
}

TEST(XmlWriter, SortedTreeWithDeclarationMatchesItsExpectedFile)
{
    const std::string out = Write(*SampleTree(), {.sortAttributes = true, .declaration = true});
    EXPECT_EQ(out, test::ReadText(test::RepoFixturesDir() / "exportkit/tree-sorted.xml"));
    EXPECT_EQ(test::XmlWellFormedProblem(out), "");
}

TEST(XmlWriter, EscapesAndCharacterFiltering)
{
    struct Case {
        const char* what;
        std::string input;
        std::string inAttribute;
        std::string inText;
    };
    // An attribute needs its tab as a reference because a parser turns a raw one into a space; in
    // text it may stay. C0 80 is a two-byte form of NUL. ED A0 BD ED B8 80 is the pair D83D DE00,
    // which joins to U+1F600. Characters that XML forbids vanish, while a malformed byte becomes
    // U+FFFD. Literals are split before "b" and "c" because those letters would continue the hex
    // escape.
    const Case cases[] = {
        {"markup", "<&>\"'", "&lt;&amp;&gt;&quot;&apos;", "&lt;&amp;&gt;&quot;&apos;"},
        {"line ends stay what they are", "a\rb\nc", "a&#xD;b&#xA;c", "a&#xD;b&#xA;c"},
        {"a tab survives attribute normalisation", "a\tb", "a&#x9;b", "a\tb"},
        {"NUL and 0x01 are dropped", std::string("a\0b\x01" "c", 5), "abc", "abc"},
        {"the program's NUL is dropped", "a\xC0\x80" "b", "ab", "ab"},
        {"U+FFFE is dropped", "a\xEF\xBF\xBE" "b", "ab", "ab"},
        {"a byte that is no UTF-8", "a\xFF" "b", "a\xEF\xBF\xBD" "b", "a\xEF\xBF\xBD" "b"},
        {"the program's surrogate pair", "\xED\xA0\xBD\xED\xB8\x80", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"a lone surrogate is dropped", "a\xED\xA0\xBD" "b", "ab", "ab"},
    };
    for (const Case& c : cases) {
        const std::string out = WriteOne(c.input, c.input);
        EXPECT_EQ(out, "<a v=\"" + c.inAttribute + "\">" + c.inText + "</a>\r\n") << c.what;
        EXPECT_EQ(test::XmlWellFormedProblem(out), "") << c.what;
    }
}

TEST(XmlWriter, CDataHoldingItsEndRoundTrips)
{
    // Holds the end mark once plainly and once after two more brackets, and finishes on "]]",
    // right against the section's own end mark.
    const std::string script = "a]]>b]]]]>c]]";
    XmlElement root("script");
    root.AddCData(script);
    const std::string out = Write(root);
    ASSERT_EQ(test::XmlWellFormedProblem(out), "");
    EXPECT_EQ(test::XmlXPath(out, "string(/script)"), script);
}

TEST(XmlWriter, TextAndAttributesRoundTrip)
{
    // Raw, the CR LF would reach the reader as one line feed in text and as a space in an
    // attribute, so equality proves that references were written. The final "z" keeps XmlXPath's
    // trimming of a line feed away from the value.
    const std::string value = "x < y && \"q\" 'r'\r\n\tz";
    const std::string out = WriteOne(value, value);
    ASSERT_EQ(test::XmlWellFormedProblem(out), "");
    EXPECT_EQ(test::XmlXPath(out, "string(/a/@v)"), value);
    EXPECT_EQ(test::XmlXPath(out, "string(/a)"), value);
}

TEST(XmlWriter, InvalidNamesFailTheWrite)
{
    // The last name has an explicit length of 2 so that its NUL is part of it.
    const std::string bad[] = {"a b", "", "1a", "a>", "a\xFF", std::string("a\0", 2)};
    for (const std::string& name : bad) {
        // Bad names are accepted while the tree is built and refused by WriteXml, so each one is
        // tried both as an attribute and as an element.
        XmlElement attributeOwner("a");
        attributeOwner.SetAttribute(name, "1");
        XmlElement elementOwner("a");
        elementOwner.AddElement(name);
        for (const XmlElement* root : {&attributeOwner, &elementOwner}) {
            // A failed write must leave the caller's text untouched.
            std::string out = "kept";
            std::string error;
            EXPECT_FALSE(kvx::WriteXml(*root, {}, out, &error)) << name;
            EXPECT_EQ(out, "kept");
            EXPECT_NE(error.find("invalid XML"), std::string::npos) << error;
        }
    }
    for (const char* name : {"xmlns:xsi", "a-b.c_d", "\xC3\xA9t\xC3\xA9"}) EXPECT_TRUE(kvx::IsXmlName(name)) << name;
}

// Indentation makes the text grow with the square of the depth, so the
// written tree is shallower than the freed one.
TEST(XmlWriter, DeepTreesAreWrittenAndFreedWithoutRecursion)
{
    // Makes depth + 1 elements: the root and one child inside another below it.
    const auto chain = [](int depth) {
        auto root = std::make_unique<XmlElement>("n");
        XmlElement* deepest = root.get();
        for (int i = 0; i < depth; ++i) deepest = &deepest->AddElement("n");
        return root;
    };
    constexpr int kWritten = 1000;
    std::string out;
    // The temporary tree lives until the end of this full expression, so the writer can use it.
    ASSERT_TRUE(kvx::WriteXml(*chain(kWritten), {}, out));
    // The innermost element sits under 1000 tabs in its short form, and its parent closes under
    // 999.
    EXPECT_NE(out.find(std::string(kWritten, '\t') + "<n/>\r\n" + std::string(kWritten - 1, '\t') + "</n>\r\n"),
              std::string::npos);
    EXPECT_EQ(out.substr(out.size() - 6), "</n>\r\n");
    // Destroying children recursively would take at least one stack frame for each of the 300,000
    // levels.
    chain(300000).reset();
}

} // namespace

} // namespace kvx
