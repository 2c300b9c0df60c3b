/*
 * Checks the XML that a host and a Flash movie exchange through ExternalInterface, in both
 * directions. Value classes build texts with ToXml, ParseReply reads answers, and CXmlFuncDesc
 * takes a request through SetRequest and then gives its name and arguments. Malformed and randomly
 * damaged texts must end in empty results or at least without a crash. The last test covers the
 * document and node wrappers that give access to parsed XML.
 */
#include "preview/core/external_interface_xml.h"
#include "preview/core/xml_document.h"

#include <gtest/gtest.h>

#include <random>

namespace kvx {

namespace {

// Names, not the namespace: test programs build as unity files, where a
// using-directive would reach the next file's kinds.
using XML_FUNC::CXmlArgumentList;
using XML_FUNC::CXmlArray;
using XML_FUNC::CXmlBoolean;
using XML_FUNC::CXmlFuncDesc;
using XML_FUNC::CXmlNumber;
using XML_FUNC::CXmlString;
using XML_FUNC::CXmlDocumentWrapper;
using XML_FUNC::CXmlNodeWrapper;

CXmlString Str(const std::string& text)
{
    CXmlString value;
    value.SetValue(text);
    return value;
}

CXmlNumber Num(int32_t number)
{
    CXmlNumber value;
    value.SetValue(number);
    return value;
}

TEST(ExternalInterfaceXml, ValuesAndCalls_WriteTheMoviesFormat)
{
    CXmlArray empty;
    CXmlArray numbers;
    CXmlNumber reused;
    reused.SetValue(0);
    // AddItem returns the new item's index and keeps a copy, which is why one CXmlNumber can be
    // refilled and added again.
    const int first = numbers.AddItem(reused);
    reused.SetValue(2); // what was added stays as it was
    const int second = numbers.AddItem(reused);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    CXmlFuncDesc play;
    play.SetName("play");
    CXmlFuncDesc selected;
    selected.SetName("setSelected");
    EXPECT_EQ(selected.AddArgument(numbers), 0);
    EXPECT_EQ(selected.AddArgument(CXmlBoolean(true)), 1);

    // Numbers are written as the hex digits of their 32 bits, so -1 becomes 0xffffffff, while text
    // is escaped. Array items carry their index as the property id, and arguments are written in
    // the order they were added.
    const struct {
        std::string written, expected;
    } cases[] = {
        {Str("A&B<1>").ToXml(), "<string>A&amp;B&lt;1&gt;</string>"},
        {Str("").ToXml(), "<string></string>"},
        {Num(255).ToXml(), "<number>0xff</number>"},
        {Num(-1).ToXml(), "<number>0xffffffff</number>"},
        {CXmlNumber().ToXml(), "<number>0x0</number>"},
        {CXmlBoolean(false).ToXml(), "<false/>"},
        {empty.ToXml(), "<array></array>"},
        {play.ToXml(), "<invoke name=\"play\" returntype=\"xml\"><arguments></arguments></invoke>"},
        {selected.ToXml(), "<invoke name=\"setSelected\" returntype=\"xml\"><arguments><array>"
                           "<property id=\"0\"><number>0x0</number></property>"
                           "<property id=\"1\"><number>0x2</number></property></array><true/></arguments></invoke>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.written, c.expected);
}

TEST(ExternalInterfaceXml, Replies_ReadAsNumbersAndItems)
{
    // Replies are read as decimal. A fraction is cut, a value too large stops at 2147483647, and
    // anything but a readable number element gives 0, even a string holding digits.
    const struct {
        std::string reply;
        int32_t number;
    } numbers[] = {
        {"<number>320</number>", 320}, {"<undefined/>", 0}, {"<UNDIFINE>", 0}, {"<number>-5</number>", -5},
        {"<number>12.5</number>", 12}, {"", 0}, {"<string>7</string>", 0}, {"<number>99999999999</number>", 2147483647},
    };
    for (const auto& c : numbers)
        EXPECT_EQ(CXmlNumber::ParseReply(c.reply), c.number) << c.reply;

    CXmlArray size;
    size.ParseReply("<array><property id=\"0\"><number>320</number></property>"
                    "<property id=\"1\"><number>240</number></property></array>");
    ASSERT_EQ(size.ItemCount(), 2);
    // The marker text shows that a failed GetItemText leaves its output untouched, for an index
    // past the end as well as a negative one.
    std::string text = "kept";
    EXPECT_TRUE(size.GetItemText(0, text));
    EXPECT_EQ(text, "320");
    EXPECT_TRUE(size.GetItemText(1, text));
    EXPECT_EQ(text, "240");
    text = "kept";
    EXPECT_FALSE(size.GetItemText(2, text));
    EXPECT_FALSE(size.GetItemText(-1, text));
    EXPECT_EQ(text, "kept");

    // Objects read like arrays; an empty value is no text.
    CXmlArray object;
    object.ParseReply("<object><property id=\"w\"><string>a&amp;b</string></property>"
                      "<property id=\"h\"><string/></property><property id=\"n\"><null/></property></object>");
    // The empty string and the null still count as items, though neither gives a text; "a&b" from
    // item 0 has to survive both attempts.
    ASSERT_EQ(object.ItemCount(), 3);
    EXPECT_TRUE(object.GetItemText(0, text));
    EXPECT_EQ(text, "a&b");
    EXPECT_FALSE(object.GetItemText(1, text));
    EXPECT_FALSE(object.GetItemText(2, text));
    EXPECT_EQ(text, "a&b");
}

TEST(ExternalInterfaceXml, Requests_GiveNameAndArguments)
{
    CXmlFuncDesc request;
    request.SetRequest("<invoke name=\"itemClick\" returntype=\"xml\"><arguments><number>1234</number>"
                       "<array><property id=\"0\"><number>3</number></property>"
                       "<property id=\"1\"><number>-4</number></property></array>"
                       "<true/><string>x &lt; y</string>"
                       "<array><property id=\"0\"><string>a</string></property></array></arguments></invoke>");
    EXPECT_EQ(request.GetName(), "itemClick");
    CXmlArgumentList arguments;
    ASSERT_TRUE(request.ParseArguments(arguments));
    ASSERT_EQ(arguments.size(), 5u);
    // The kind tells which field to read. Arrays have their element's kind with 0x2000 added: 22
    // is 0x16, so an array of numbers is 0x2016, and strings of kind 8 give 0x2008. The number is
    // -1 for both the array and the true element, so it says nothing without the kind.
    EXPECT_EQ(arguments[0].kind, 22u);
    EXPECT_EQ(arguments[0].number, 1234);
    EXPECT_EQ(arguments[1].kind, 0x2016u);
    EXPECT_EQ(arguments[1].number, -1);
    EXPECT_EQ(arguments[1].numbers, (std::vector<int32_t>{3, -4}));
    EXPECT_EQ(arguments[2].kind, 0u);
    EXPECT_EQ(arguments[2].number, -1);
    EXPECT_EQ(arguments[3].kind, 8u);
    EXPECT_EQ(arguments[3].text, "x < y");
    EXPECT_EQ(arguments[4].kind, 0x2008u);
    EXPECT_EQ(arguments[4].strings, (std::vector<std::string>{"a"}));

    // A record reused for the next request reads that request's name.
    request.SetRequest("<invoke name=\"isready\" returntype=\"xml\"/>");
    EXPECT_EQ(request.GetName(), "isready");
    // The list still holds the five arguments from before, so this also checks that parsing
    // empties it first.
    ASSERT_TRUE(request.ParseArguments(arguments));
    EXPECT_TRUE(arguments.empty());
}

TEST(ExternalInterfaceXml, MalformedXml_NoNameNoArgumentsNoItems)
{
    for (const std::string bad : {"", "<invoke name=\"play\"", "not xml", "<a></b>", "<invoke name='x'><arguments>"}) {
        CXmlFuncDesc request;
        request.SetRequest(bad);
        EXPECT_EQ(request.GetName(), "") << bad;
        // Starting with one entry proves that the list is cleared even when the XML can't be read.
        // ParseArguments still returns true, so success alone doesn't mean that a request was
        // understood.
        CXmlArgumentList arguments(1);
        EXPECT_TRUE(request.ParseArguments(arguments));
        EXPECT_TRUE(arguments.empty()) << bad;
        CXmlArray reply;
        reply.ParseReply(bad);
        EXPECT_EQ(reply.ItemCount(), 0) << bad;
    }
}

TEST(ExternalInterfaceXml, MutatedRequestsAndReplies_NeverCrash)
{
    const std::string valid[] = {
        "<invoke name=\"sendselectdata\" returntype=\"xml\"><arguments><array><property id=\"0\"><number>1"
        "</number></property><property id=\"1\"><string>b</string></property></array><number>5</number>"
        "<string>s</string></arguments></invoke>",
        "<array><property id=\"0\"><number>320</number></property><property id=\"1\"><number>240</number>"
        "</property></array>",
    };
    const char pieces[] = "<>/=\"&;:x0-";
    // The fixed seed gives the same sequence on each run, so a crash found here can be repeated.
    std::mt19937 random(1234);
    for (int round = 0; round < 400; ++round) {
        std::string text = valid[round % 2];
        for (int edits = 1 + int(random() % 4); edits > 0; --edits) {
            // The position may equal the length. Inserting and cutting work there, but overwriting
            // needs an existing character, hence the size checks below. The text may also shrink
            // to nothing, and the + 1 keeps the remainder from dividing by zero.
            const size_t at = random() % (text.size() + 1);
            switch (random() % 4) {
            // The - 1 leaves out the terminating zero of the array.
            case 0: text.insert(at, 1, pieces[random() % (sizeof pieces - 1)]); break;
            case 1: if (at < text.size()) text.erase(at, 1 + random() % 8); break;
            // Any byte value can come up here, including zero and bytes that aren't valid UTF-8.
            case 2: if (at < text.size()) text[at] = char(random()); break;
            default: text.resize(at); break;
            }
        }
        CXmlFuncDesc request;
        request.SetRequest(text);
        request.GetName();
        CXmlArgumentList arguments;
        request.ParseArguments(arguments);
        CXmlArray reply;
        reply.ParseReply(text);
        std::string item;
        // The loop goes one index past the last item on purpose, to reach the failing case too.
        for (int i = 0; i <= reply.ItemCount(); ++i)
            reply.GetItemText(i, item);
        CXmlNumber::ParseReply(text);
    }
}

TEST(XmlDocumentWrapper, Nodes_AttributesAndLocalNames)
{
    CXmlDocumentWrapper missing;
    EXPECT_FALSE(missing.Load("/nonexistent/Languages.xml"));
    // After a failed load the node is invalid but can still be asked: counts are 0 and texts are
    // empty, so callers need no check before each call.
    const CXmlNodeWrapper none = missing.AsNode();
    EXPECT_FALSE(none.IsValid());
    EXPECT_EQ(none.NumNodes(), 0);
    EXPECT_EQ(none.NumAttributes(), 0);
    EXPECT_EQ(none.GetValue("name"), "");
    EXPECT_EQ(none.GetAttributeName(0), "");

    CXmlDocumentWrapper document;
    ASSERT_TRUE(document.LoadXml("<invoke name=\"play\" returntype=\"xml\">text<!--note-->"
                                 "<e:number xmlns:e=\"u\">1<b>2</b></e:number></invoke>"));
    const CXmlNodeWrapper root = document.AsNode();
    EXPECT_EQ(root.GetValue("name"), "play");
    EXPECT_EQ(root.GetValue("missing"), "");
    ASSERT_EQ(root.NumAttributes(), 2);
    EXPECT_EQ(root.GetAttributeName(1), "returntype");
    EXPECT_EQ(root.GetAttributeValue(1), "xml");
    EXPECT_EQ(root.GetAttributeValue(2), "");
    EXPECT_EQ(root.NumNodes(), 3); // text, comment and element all count
    EXPECT_FALSE(root.GetNode(3).IsValid());
    const CXmlNodeWrapper number = root.GetNode(2);
    // The name comes without its "e:" prefix.
    EXPECT_EQ(number.GetName(), "number");
    // The text joins that of nested elements: "1" and the "2" inside b.
    EXPECT_EQ(number.GetText(), "12");
    EXPECT_FALSE(root.FindNode("arguments").IsValid());

    // Look-ups in any order find the same nodes as a walk from the first.
    for (const int index : {2, 1, 0, 2, 3, 0}) {
        const CXmlNodeWrapper node = root.GetNode(index);
        EXPECT_EQ(node.IsValid(), index < 3) << index;
        if (index == 2) EXPECT_EQ(node.GetName(), "number");
        if (index == 0) EXPECT_EQ(node.GetText(), "text");
    }

    // A node outlives its document wrapper and the next load.
    ASSERT_TRUE(document.LoadXml("<invoke/>"));
    // The old root still reads its own tree after the wrapper has loaded another, so a node has to
    // keep that tree alive. The new root has no name attribute and gives an empty text.
    EXPECT_EQ(root.GetValue("name"), "play");
    EXPECT_EQ(document.AsNode().GetValue("name"), "");
}

} // namespace

} // namespace kvx
