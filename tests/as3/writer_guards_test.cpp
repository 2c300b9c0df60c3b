// Crafted blocks whose functions and classes contain themselves, nest
// deeper than the cap, or use each other again and again: writing ends,
// with a cut marker where the text would go on.
#include "class_writer_helpers.h"
#include "util/limits.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

using test::AbcAsm;
using test::AbcTrait;
using test::MethodWithBody;
using test::ReadBlock;
using test::SourceOf;

constexpr uint8_t kNewFunction = 0x40, kPop = 0x29;

size_t Count(const std::string& text, std::string_view what)
{
    size_t count = 0;
    for (size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1)) ++count;
    return count;
}

bool TextBalancesBraces(const std::string& text) { return Count(text, "{") == Count(text, "}"); }

// A class whose one method is method 0 of `methods`: method i makes
// closures of the methods `uses(i)` lists.
std::unique_ptr<AS3AbcFile> ClassOfClosures(size_t methods, const std::function<std::vector<uint32_t>(uint32_t)>& uses)
{
    AbcAsm abc;
    for (uint32_t i = 0; i < methods; ++i) {
        std::vector<uint8_t> code;
        for (const uint32_t used : uses(i)) {
            test::AbcBytes operand;
            operand.U30(used);
            code.push_back(kNewFunction);
            code.insert(code.end(), operand.bytes().begin(), operand.bytes().end());
            code.push_back(kPop);
        }
        MethodWithBody(abc, {}, code);
    }
    abc.AddClass({.name = abc.QName("ui", "Main"),
                  .flags = AS3ClassSource::kSealed,
                  .instanceInit = abc.AddMethod({}),
                  .instanceTraits = {AbcTrait::Method(1, abc.QName(abc.PackageNamespace(""), "run"), 0)},
                  .classInit = abc.AddMethod({})});
    return ReadBlock(abc);
}

TEST(As3WriterGuards, FunctionsThatMakeEachOther)
{
    // Method 0 makes a closure of method 1, which makes one of method 0 (that
    // prints with the name of the trait binding it).
    const auto file = ClassOfClosures(2, [](uint32_t i) { return std::vector<uint32_t>{1 - i}; });
    for (const int mode : {AS3_SOURCE, AS3_PCODE, AS3_PCODE_BYTES}) {
        const std::string text = SourceOf(*file, 0, mode);
        EXPECT_EQ(Count(text, kvx::kCutMarker), 1u) << text;
        EXPECT_TRUE(TextBalancesBraces(text)) << text;
    }
    EXPECT_EQ(SourceOf(*file, 0), "package ui\r\n{\r\n\r\n    public class Main\r\n    {\r\n"
                                  "\r\n        public function Main();\r\n"
                                  "\r\n        public function run()\r\n        {\r\n"
                                  "            function ()\r\n            {\r\n"
                                  "                function run()\r\n                {\r\n"
                                  "                    /* ... text cut ... */\r\n"
                                  "                }// end function\r\n"
                                  "                ;\r\n"
                                  "            }// end function\r\n"
                                  "            ;\r\n"
                                  "        }// end function\r\n"
                                  "    }\r\n}\r\n");
}

TEST(As3WriterGuards, ClassTraitOfItsOwnClass)
{
    AbcAsm abc;
    const uint32_t name = abc.QName("ui", "Main");
    abc.AddClass({.name = name,
                  .flags = AS3ClassSource::kSealed,
                  .instanceInit = abc.AddMethod({}),
                  .instanceTraits = {AbcTrait::Class(name, 0)},
                  .classInit = abc.AddMethod({})});
    EXPECT_EQ(SourceOf(*ReadBlock(abc), 0), "package ui\r\n{\r\n\r\n    public class Main\r\n    {\r\n"
                                            "\r\n        public function Main();\r\n"
                                            "        /* ... text cut ... */\r\n"
                                            "    }\r\n}\r\n");
}

TEST(As3WriterGuards, NestingStopsAtTheDepthCap)
{
    // Each method makes a closure of the next, 300 deep.
    const auto file = ClassOfClosures(300, [](uint32_t i) { return i + 1 < 300 ? std::vector<uint32_t>{i + 1} : std::vector<uint32_t>{}; });
    const std::string deep = SourceOf(*file, 0);
    EXPECT_EQ(Count(deep, kvx::kCutMarker), 1u);
    EXPECT_TRUE(TextBalancesBraces(deep));

    const kvx::ScopedLimit<int> shallow(kvx::GetLimits().renderDepth, 5);
    const std::string text = SourceOf(*file, 0);
    EXPECT_EQ(Count(text, kvx::kCutMarker), 1u);
    // The class, run() and three closures in full; the fourth is cut.
    EXPECT_EQ(Count(text, "function ()"), 4u) << text;
}

TEST(As3WriterGuards, FunctionsUsedAgainAndAgainAreWrittenAFewTimes)
{
    // Each of 40 methods makes two closures of the next: 2^40 bodies in full.
    const auto file = ClassOfClosures(40, [](uint32_t i) {
        return i + 1 < 40 ? std::vector<uint32_t>{i + 1, i + 1} : std::vector<uint32_t>{};
    });
    const std::string text = SourceOf(*file, 0);
    EXPECT_TRUE(TextBalancesBraces(text));
    EXPECT_GT(Count(text, kvx::kCutMarker), 0u);
    const int repeats = kvx::GetLimits().nestedRepeats.load();
    EXPECT_LE(Count(text, "function ()"), size_t(40 * 2 * repeats));
    // A second write starts afresh and gives the same text.
    EXPECT_EQ(SourceOf(*file, 0), text);
}

TEST(As3WriterGuards, ClassesUsedAgainAndAgainAreWrittenAFewTimes)
{
    // Each of 30 classes has two class traits of the next: 2^30 class texts in full.
    test::AbcAsm abc;
    for (uint32_t i = 0; i < 30; ++i) {
        const uint32_t next = abc.QName("ui", "C" + std::to_string(i + 1));
        std::vector<test::AbcTrait> traits;
        if (i + 1 < 30) traits = {test::AbcTrait::Class(next, i + 1), test::AbcTrait::Class(next, i + 1)};
        abc.AddClass({.name = abc.QName("ui", "C" + std::to_string(i)),
                      .flags = AS3ClassSource::kSealed,
                      .instanceInit = abc.AddMethod({}),
                      .instanceTraits = std::move(traits)});
    }
    const auto file = test::ReadBlock(abc);
    const std::string text = test::SourceOf(*file, 0);
    EXPECT_GT(Count(text, kvx::kCutMarker), 0u);
    EXPECT_LE(Count(text, "class C"), size_t(30 * kvx::GetLimits().nestedRepeats.load()));
}

TEST(As3WriterGuards, MethodBoundByManyTraitsIsWrittenOnce)
{
    // Twenty method traits of one method with two parameters: real code
    // gives each trait its own; only the first writes it in full.
    AbcAsm abc;
    const uint32_t type = abc.QName(abc.PackageNamespace(""), "int");
    const uint32_t method = MethodWithBody(abc, {.paramTypes = {type, type}}, {0x47}); // returnvoid
    std::vector<AbcTrait> traits;
    for (int i = 0; i < 20; ++i)
        traits.push_back(AbcTrait::Method(1, abc.QName(abc.PackageNamespace(""), "m" + std::to_string(i)), method));
    abc.AddClass({.name = abc.QName("ui", "Main"),
                  .flags = AS3ClassSource::kSealed,
                  .instanceInit = abc.AddMethod({}),
                  .instanceTraits = std::move(traits),
                  .classInit = abc.AddMethod({})});
    const auto file = ReadBlock(abc);
    for (const int mode : {AS3_SOURCE, AS3_PCODE, AS3_PCODE_BYTES}) {
        const std::string text = SourceOf(*file, 0, mode);
        EXPECT_TRUE(TextBalancesBraces(text)) << text;
        EXPECT_EQ(Count(text, "function m0(param1:int, param2:int)"), 1u) << text;
        EXPECT_EQ(Count(text, "(param1:int, param2:int)"), 1u) << text;
        EXPECT_EQ(Count(text, "function m19(/* ... text cut ... */)"), 1u) << text;
        EXPECT_EQ(Count(text, kvx::kCutMarker), 2u * 19) << text;
    }
}

TEST(As3WriterGuards, MethodSharedByClassesIsWrittenByTheFirstOnly)
{
    // Two classes whose traits bind one method: each class is written on its
    // own, yet only the first trait in the block writes the method in full.
    AbcAsm abc;
    const uint32_t type = abc.QName(abc.PackageNamespace(""), "int");
    const uint32_t method = MethodWithBody(abc, {.paramTypes = {type, type}}, {0x47}); // returnvoid
    for (const char* name : {"A", "B"})
        abc.AddClass({.name = abc.QName("ui", name),
                      .flags = AS3ClassSource::kSealed,
                      .instanceInit = abc.AddMethod({}),
                      .instanceTraits = {AbcTrait::Method(1, abc.QName(abc.PackageNamespace(""), "run"), method)},
                      .classInit = abc.AddMethod({})});
    const auto file = ReadBlock(abc);
    for (const int mode : {AS3_SOURCE, AS3_PCODE, AS3_PCODE_BYTES}) {
        const std::string first = SourceOf(*file, 0, mode);
        const std::string second = SourceOf(*file, 1, mode);
        EXPECT_TRUE(TextBalancesBraces(first)) << first;
        EXPECT_TRUE(TextBalancesBraces(second)) << second;
        EXPECT_EQ(Count(first, "function run(param1:int, param2:int)"), 1u) << first;
        EXPECT_EQ(Count(first, kvx::kCutMarker), 0u) << first;
        EXPECT_EQ(Count(second, "function run(/* ... text cut ... */)"), 1u) << second;
        EXPECT_EQ(Count(second, kvx::kCutMarker), 2u) << second;
    }
}

} // namespace

} // namespace kvx
