// Frame scripts: inline CDATA, include files for long scripts, and what a
// script holding "]]>" becomes.
#include "xfl/xfl_script.h"

#include "exportkit/xml_element.h"
#include "model/action/zel_action.h"
#include "support/fixtures.h"
#include "xfl/xfl_context.h"
#include "xfl/xfl_xml.h"
#include "xfl_query.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kvx {

namespace {

namespace fs = std::filesystem;

// Covers how frame scripts end up in a DOMFrame element. Each test wraps script text in an action,
// hands it to the builder with an empty frame and a context, then reads the result from the
// serialized XML, from the frame's children or from the files on disk. The context supplies the
// root folder for include files and the list that receives problems.
std::unique_ptr<zelAction> ScriptAction(std::string text)
{
    auto action = std::make_unique<zelAction>();
    action->scriptText = std::move(text);
    return action;
}

std::string FrameXml(const kvx::XmlElement& frame)
{
    std::string out, error;
    EXPECT_TRUE(kvx::WriteXflXml(frame, out, error)) << error;
    return out;
}

std::vector<fs::path> IncludeFilesIn(const fs::path& folder)
{
    // Only the folder itself is listed, not its subfolders, and directory_iterator promises no
    // order, so callers may rely on the number of files but not on which comes first.
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".as") files.push_back(entry.path());
    return files;
}

TEST(XflScript, TheTimelineScriptComesFirstWithoutSeparatorAndMarkupStaysWellFormed)
{
    struct Case {
        // A null pointer here means that no action is passed at all, which differs from an action
        // with empty text.
        const char* frame;
        const char* timeline;
        const char* expected;
    };
    const Case cases[] = {
        {"stop();", "init();", "init();stop();"},
        {"stop();", nullptr, "stop();"},
        {nullptr, "init();", "init();"},
        {"if (a]]>b) stop();", nullptr, "if (a]]>b) stop();"},
    };
    for (const Case& c : cases) {
        kvx::XflContext context;
        kvx::XmlElement frame("DOMFrame");
        // std::string cannot be built from a null pointer, so an absent script still gets an
        // action with empty text, and the call below passes null in its place.
        const auto first = ScriptAction(c.frame ? c.frame : "");
        const auto second = ScriptAction(c.timeline ? c.timeline : "");
        kvx::BuildXflFrameScript(c.frame ? first.get() : nullptr, c.timeline ? second.get() : nullptr, frame, context);
        EXPECT_EQ(test::XflQuery(FrameXml(frame), "/DOMFrame/Actionscript/script"), c.expected) << c.expected;
    }
    kvx::XflContext context;
    kvx::XmlElement frame("DOMFrame");
    // An action that is present but empty must leave the frame without children, not with an empty
    // script element.
    const auto empty = ScriptAction("");
    kvx::BuildXflFrameScript(empty.get(), nullptr, frame, context);
    EXPECT_TRUE(frame.Children().empty());
}

TEST(XflScript, LongScriptsGoToIncludeFilesBesideTheXflFolder)
{
    test::ScratchDir dir;
    kvx::XflContext context;
    context.rootFolder = dir.path();
    // One byte under the limit is the longest script that stays inline. The script below with
    // exactly the limit must go to a file.
    const auto longest = ScriptAction(std::string(kvx::kXflIncludeScriptBytes - 1, 'a'));
    kvx::XmlElement inlineFrame("DOMFrame");
    kvx::BuildXflFrameScript(longest.get(), nullptr, inlineFrame, context);
    EXPECT_TRUE(IncludeFilesIn(dir.path()).empty());
    EXPECT_EQ(test::XflQuery(FrameXml(inlineFrame), "/DOMFrame/Actionscript/script").size(), longest->scriptText.size());

    const auto tooLong = ScriptAction(std::string(kvx::kXflIncludeScriptBytes, 'b'));
    kvx::XmlElement first("DOMFrame"), second("DOMFrame");
    kvx::BuildXflFrameScript(tooLong.get(), nullptr, first, context);
    // Building the same action twice must give two files, so the second script cannot overwrite
    // the first.
    kvx::BuildXflFrameScript(tooLong.get(), nullptr, second, context);
    const std::vector<fs::path> files = IncludeFilesIn(dir.path());
    ASSERT_EQ(files.size(), 2u);
    for (const auto& [frame, index] : {std::pair{&first, 0}, std::pair{&second, 1}}) {
        const std::string xml = FrameXml(*frame);
        const size_t start = xml.find("<![CDATA[#include \"xfl");
        const size_t end = xml.find(".as\"\r\n]]>");
        ASSERT_TRUE(start != std::string::npos && end != std::string::npos && start < end) << xml;
        // The opening text up to and including the quote is 19 characters long, so the name starts
        // at "xfl". Adding 3 to the end keeps ".as" and leaves out the closing quote.
        const std::string name = xml.substr(start + 19, end + 3 - (start + 19));
        EXPECT_EQ(test::ReadText(dir.path() / name), "\xEF\xBB\xBF" + tooLong->scriptText) << index;
    }
}

TEST(XflScript, AnIncludeFileThatCannotBeWrittenIsReportedAndNotNamed)
{
    kvx::XflContext context;
    // Folders cannot be created under /proc, so the write fails whatever rights the test runs
    // with.
    context.rootFolder = "/proc/no-such-folder";
    std::vector<std::string> problems;
    context.problems = &problems;
    const auto tooLong = ScriptAction(std::string(kvx::kXflIncludeScriptBytes, 'c'));
    kvx::XmlElement frame("DOMFrame");
    kvx::BuildXflFrameScript(tooLong.get(), nullptr, frame, context);
    // An include line naming a file that does not exist would break the frame, so the builder must
    // add nothing.
    EXPECT_TRUE(frame.Children().empty());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("65536 bytes"), std::string::npos) << problems[0];
}

} // namespace

} // namespace kvx
