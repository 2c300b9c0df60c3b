#include "support/action_asm.h"
#include "support/fixtures.h"
#include "support/run_command.h"
#include "support/swf_fixture_builder.h"
#include "support/action_codes.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

using namespace test::action_codes;

using test::ActionAsm;
using V = test::PushValue;

class KorvexCliAs2 : public ::testing::Test {
protected:
    void SetUp() override
    {
        ActionAsm code;
        // The jump leads to the action right after it, so its offset is 0 and both ways reach the
        // stop. As the third action, the stop is shown as #3 in the listings.
        code.Push({V::Str("a"), V::Int(1)}).If("stop").Label("stop").Op(kStop).Op(kEnd);
        test::WriteFile(block_, code.Bytes());
    }

    test::ScratchDir dir_;
    // Initialised from dir_, so it has to stay declared after it.
    const std::string block_ = (dir_ / "block.bin").string();
};

TEST_F(KorvexCliAs2, ListsPcodeOfAButtonCondition)
{
    // 0x0005 sets two bits, 0x0001 and 0x0004, so two conditions appear in the "on" line.
    const auto r = test::RunCommand(KORVEX_CLI, {"as2", block_, "--version", "6", "--kind", "2", "--event", "0x0005",
                                                 "--pcode"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "on (press, rollOver)\r\n{\r\n\t_push \"a\" 1\r\n\t_if true goto #3\r\n#3\t_stop\r\n\t_end\r\n}\r\n");
}

TEST_F(KorvexCliAs2, ListsRawBytesOfInitClipActions)
{
    const auto r = test::RunCommand(KORVEX_CLI, {"as2", block_, "--bytes", "--kind", "4", "--version", "8"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The push record reads: code 96, length 8 in little-endian order, then type 00 with "a" and
    // its zero byte (3 bytes), then type 07 with a four-byte 1 (5 bytes).
    EXPECT_EQ(r.out, "#initclip 1\r\n"
                     "\t//96 08 00 00 61 00 07 01 00 00 00 \r\n\t_push \"a\" 1\r\n"
                     "\t//9d 02 00 00 00 \r\n\t_if true goto #3\r\n"
                     "#3\t//07 \r\n\t_stop\r\n"
                     "\t//00 \r\n\t_end\r\n"
                     "#endinitclip\r\n");
}

TEST_F(KorvexCliAs2, DecompilesByDefault)
{
    // The event is decimal here, 0x40000 in hex; both notations are accepted.
    const auto r = test::RunCommand(KORVEX_CLI, {"as2", block_, "--version", "6", "--kind", "3", "--event", "262144"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.out.starts_with("onClipEvent (construct)\r\n{\r\n")) << r.out;
    EXPECT_TRUE(r.out.ends_with("}\r\n")) << r.out;
}

TEST_F(KorvexCliAs2, DecompilesFunctionsCallsAndMovieControl)
{
    ActionAsm code;
    // DefineFunction with one parameter; the span from "body" to "end" gives the length of the
    // function's code.
    code.Begin(0x9B).Str("show").U16(1).Str("a").Span("body", "end").End().Label("body");
    code.Push({V::Str("a")}).Op(0x1C).Op(0x26).Label("end");
    // Arguments lie below their count and the name. The new Date stays on the stack as the one
    // argument of show, and the final pop drops the result, which makes the call a statement.
    code.Push({V::Int(0), V::Str("Date")}).Op(0x40).Push({V::Int(1), V::Str("show")}).Op(0x3D).Op(0x17);
    // The "FSCommand:" prefix turns the URL action into fscommand. Frames count from 0 in the
    // action and from 1 in the source, hence gotoAndStop(1).
    code.Begin(0x83).Str("FSCommand:quit").Str("").End().Begin(0x81).U16(0).End().Op(kEnd);
    const std::string block = (dir_ / "functions.bin").string();
    test::WriteFile(block, code.Bytes());
    const auto r = test::RunCommand(KORVEX_CLI, {"as2", block, "--version", "7", "--kind", "1"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "function show(a)\r\n{\r\n    trace (a);\r\n} // End of the function\r\n"
                     "show(new Date());\r\nfscommand(\"quit\");\r\ngotoAndStop(1);\r\n");
}

TEST_F(KorvexCliAs2, EmptyFileIsAnEmptyBlock)
{
    // Not even an end action is present, and the wrapper must still print. Without --event the
    // button condition comes out as "release".
    const std::string empty = (dir_ / "empty.bin").string();
    test::WriteFile(empty, {});
    const auto r = test::RunCommand(KORVEX_CLI, {"as2", empty, "--version", "6", "--kind", "2", "--pcode"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "on (release)\r\n{\r\n}\r\n");
}

TEST_F(KorvexCliAs2, WrongUsageAndUnreadableFiles)
{
    // Covers missing options, kinds on either side of 1 to 4, a version beyond one byte, a
    // negative event, two listing modes at once, an unknown option, a second file and an option
    // without its value.
    const std::vector<std::vector<std::string>> wrong = {
        {"as2", block_},
        {"as2", block_, "--version", "6"},
        {"as2", "--version", "6", "--kind", "1"},
        {"as2", block_, "--version", "6", "--kind", "5"},
        {"as2", block_, "--version", "6", "--kind", "0"},
        {"as2", block_, "--version", "256", "--kind", "1"},
        {"as2", block_, "--version", "6", "--kind", "1", "--event", "-1"},
        {"as2", block_, "--version", "6", "--kind", "1", "--pcode", "--bytes"},
        {"as2", block_, "--version", "6", "--kind", "1", "--html"},
        {"as2", block_, block_, "--version", "6", "--kind", "1"},
        {"as2", block_, "--version", "6", "--kind"},
    };
    const std::string missing = (dir_ / "missing.bin").string();
    // The two well-formed commands go after the wrong ones, so their results stand at wrong.size()
    // and wrong.size() + 1.
    std::vector<std::vector<std::string>> commands = wrong;
    commands.push_back({"as2", missing, "--version", "6", "--kind", "1"});
    commands.push_back({"as2", dir_.path().string(), "--version", "6", "--kind", "1"});
    const auto runs = test::RunBatch(KORVEX_CLI, commands);
    for (size_t i = 0; i < wrong.size(); ++i) {
        EXPECT_EQ(runs[i].exitCode, 2) << wrong[i].size();
        EXPECT_TRUE(runs[i].err.starts_with("usage: korvex-cli as2 FILE.bin")) << runs[i].err;
    }
    const auto& r = runs[wrong.size()];
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "korvex-cli: " + missing + ": cannot open the file\n");
    const auto& folder = runs[wrong.size() + 1];
    // A folder in place of a file has to fail as well; the wording of its error is left open.
    EXPECT_EQ(folder.exitCode, 1);
}

} // namespace

} // namespace kvx
