#include "swf/records/tag_code.h"
#include "as3/as3_operand.h"
#include "as3/method_context.h"
#include "as3_decompile_helpers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kvx {

namespace {

using test::AbcAsm;

// The method pointer comes from the file, so the two travel together and the file has to outlive
// any use of the pointer.
struct ParsedMethod {
    std::unique_ptr<AS3AbcFile> file;
    const AS3MethodInfo* method = nullptr;
};

// A block with one method and its body; the method is the static method of a
// class "Widget" when isStatic.
ParsedMethod Parse(AbcAsm& abc, test::AbcMethod signature, uint32_t localCount, bool isStatic = false)
{
    // Added before the class's own two initializers, which take later indices. The index is kept
    // because the trait, the body and the final lookup all refer to it.
    const uint32_t method = abc.AddMethod(std::move(signature));
    if (isStatic) {
        test::AbcClass c;
        c.name = abc.QName("ui", "Widget");
        c.instanceInit = abc.AddMethod({});
        c.classInit = abc.AddMethod({});
        c.staticTraits = {test::AbcTrait::Method(1, abc.QName("", "make"), method)};
        abc.AddClass(c);
    }
    test::AbcBody body;
    body.method = method;
    body.localCount = localCount;
    body.code = {test::op::kReturnVoid};
    abc.AddBody(body);
    const std::vector<uint8_t> bytes = abc.Build();
    ParsedMethod parsed;
    parsed.file = std::make_unique<AS3AbcFile>(bytes.data(), bytes.size(), TagCode::DoAbc, nullptr);
    parsed.file->Parse(false);
    parsed.method = parsed.file->GetMethodInfo(method);
    return parsed;
}

class MethodContext : public ::testing::Test {
protected:
    AS3MethodContext context;
    AbcAsm abc;

    // Returns the text by value, since the operand it is read from is gone at the end of the
    // statement.
    std::string Name(uint32_t index) { return context.GetRegister(index)->text; }
};

TEST_F(MethodContext, NoLocalsMeansNoRegisters)
{
    const ParsedMethod parsed = Parse(abc, {}, 0);
    context.InitMethod(nullptr, parsed.method, "f");
    EXPECT_EQ(context.GetRegisterCount(), 0u);
    EXPECT_EQ(Name(0), "_loc_0");
    // Even register 0 lies outside a method with no locals: the store is refused, and reading
    // still gives a made-up name instead of failing.
    EXPECT_FALSE(context.SetRegister(0, kvx::MakeAs3Operand("x", VT_STRING, 0)));
    EXPECT_EQ(Name(0), "_loc_0");
}

TEST_F(MethodContext, RegisterZeroIsThisOrTheClassOfAStaticMethod)
{
    const ParsedMethod instance = Parse(abc, {}, 1);
    context.InitMethod(nullptr, instance.method, "f");
    EXPECT_EQ(Name(0), "this");

    AbcAsm other;
    const ParsedMethod parsed = Parse(other, {}, 1, true);
    ASSERT_TRUE(parsed.method->isStatic);
    // The class is needed here because register 0 of a static method holds the class, which prints
    // by its short name, without the package.
    context.InitMethod(parsed.file->GetClassSource(0), parsed.method, "make");
    EXPECT_EQ(Name(0), "Widget");
}

TEST_F(MethodContext, ParametersThenRestOrArgumentsThenLocals)
{
    struct Case {
        uint8_t flags;
        const char* third;
    };
    // The first parameter is named after its event type, the second by its position. Register 3
    // follows them and holds the extra arguments; when both flags are set, the rest array wins.
    for (const Case& c : {Case{AS3MethodInfo::kNeedRest, "args"}, Case{AS3MethodInfo::kNeedArguments, "arguments"},
                          Case{AS3MethodInfo::kNeedRest | AS3MethodInfo::kNeedArguments, "args"}}) {
        AbcAsm local;
        test::AbcMethod signature;
        signature.paramTypes = {local.QName("flash.events", "MouseEvent"), local.QName("", "int")};
        signature.flags = c.flags;
        const ParsedMethod parsed = Parse(local, signature, 6);
        context.InitMethod(nullptr, parsed.method, "f");
        EXPECT_EQ(Name(1), "event");
        EXPECT_EQ(Name(2), "param2");
        EXPECT_EQ(Name(3), c.third);
        EXPECT_TRUE(context.GetRegister(3)->IsNamedRegister());
        const std::unique_ptr<CSWFOperand> fourth = context.GetRegister(4);
        EXPECT_EQ(fourth->text, "_loc_4");
        // A local that nothing has assigned yet carries the undeclared mark besides the register
        // flag.
        EXPECT_EQ(fourth->flags, OF_LOCAL_REGISTER | OF_UNDECLARED);
    }
}

TEST_F(MethodContext, HugeLocalCountCostsNothingUntilRegistersAreUsed)
{
    const ParsedMethod parsed = Parse(abc, {}, 0x3FFFFFFF);
    context.InitMethod(nullptr, parsed.method, "f");
    EXPECT_EQ(context.GetRegisterCount(), 0x3FFFFFFFu);
    // Valid registers run from 0 to the count less one, so 0x3FFFFFFE is the last and 0x3FFFFFFF
    // the first outside. Storing there is refused, but reading still makes up a name from the
    // number.
    EXPECT_EQ(Name(0x3FFFFFFE), "_loc_1073741822");
    EXPECT_TRUE(context.SetRegister(0x3FFFFFFE, kvx::MakeAs3Operand("x", VT_STRING, 0)));
    EXPECT_EQ(Name(0x3FFFFFFE), "x");
    EXPECT_FALSE(context.SetRegister(0x3FFFFFFF, kvx::MakeAs3Operand("y", VT_STRING, 0)));
    EXPECT_EQ(Name(0x3FFFFFFF), "_loc_1073741823");

    // The same through a whole decompile: getlocal 5, pop.
    AbcAsm other;
    test::DecompiledMethod method(other, {test::op::kGetLocal, 5, test::op::kPop}, {}, 0x3FFFFFFF);
    EXPECT_TRUE(method.Texts().empty());
}

TEST_F(MethodContext, StoredExpressionKnowsItsRegisterAndNamingRestoresTheName)
{
    test::AbcMethod signature;
    signature.paramTypes = {0};
    const ParsedMethod parsed = Parse(abc, signature, 4);
    context.InitMethod(nullptr, parsed.method, "f");

    auto expression = kvx::MakeAs3Operand("++param1", VT_NULL, OF_EXPRESSION);
    ASSERT_TRUE(context.SetRegister(1, std::move(expression)));
    const std::unique_ptr<CSWFOperand> stored = context.GetRegister(1);
    // The operand went in as a plain expression with no register set. Storing it ties it to
    // register 1, so later reads can tell where the value lives.
    EXPECT_TRUE(stored->IsLocalRegister());
    EXPECT_EQ(stored->GetUInt(), 1u);

    // A parameter reads by its own name again, a local as _loc_ + number.
    context.NameRegisterIfUnnamed(1);
    EXPECT_EQ(Name(1), "param1");
    ASSERT_TRUE(context.SetRegister(2, kvx::MakeAs3Operand("a + b", VT_NULL, OF_EXPRESSION)));
    context.NameRegisterIfUnnamed(2);
    EXPECT_EQ(Name(2), "_loc_2");
    // The exact comparison also shows that the undeclared mark is gone once the register has been
    // stored to.
    EXPECT_EQ(context.GetRegister(2)->flags, OF_LOCAL_REGISTER);

    // An undeclared local keeps its state.
    context.NameRegisterIfUnnamed(3);
    EXPECT_TRUE(context.GetRegister(3)->IsUndeclared());
    context.MarkRegisterDeclared(3);
    EXPECT_FALSE(context.GetRegister(3)->IsUndeclared());
    // NameRegister starts the register afresh, so the declared state set just before is lost.
    // NameRegisterIfUnnamed left an already named register alone.
    context.NameRegister(3);
    EXPECT_TRUE(context.GetRegister(3)->IsUndeclared());
}

TEST_F(MethodContext, EmptyScopeStackYieldsNull)
{
    const ParsedMethod parsed = Parse(abc, {}, 1);
    context.InitMethod(nullptr, parsed.method, "f");
    // Popping an empty stack gives a null operand and leaves the depth at zero, so the push that
    // follows makes a depth of 1, and asking for entry 1 gives null again.
    EXPECT_EQ(context.PopScope()->text, "null");
    context.PushScope(kvx::MakeAs3Operand("this", VT_NULL, 0));
    EXPECT_EQ(context.GetScope(0)->text, "this");
    EXPECT_EQ(context.GetScope(1)->text, "null");
    EXPECT_EQ(context.GetScopeDepth(), 1u);
    EXPECT_EQ(context.PopScope()->text, "this");
    EXPECT_EQ(context.GetScope(0)->valueType, VT_NULL);
}

// Branches between two changes of the scope stack share one kept copy; code
// reached only by a branch gets the kept stack back, whatever happened since.
TEST_F(MethodContext, KeptScopesAreSharedUntilTheStackChangesAndComeBackAfterChanges)
{
    const ParsedMethod parsed = Parse(abc, {}, 1);
    context.InitMethod(nullptr, parsed.method, "f");
    context.PushScope(kvx::MakeAs3Operand("this", VT_OBJECT, 0));
    const auto kept = context.KeepScopes();
    // Nothing changed since the first call, so the same copy comes back; the push below makes the
    // next one differ.
    EXPECT_EQ(context.KeepScopes(), kept);
    context.PushScope(kvx::MakeAs3Operand("with1", VT_OBJECT, 0));
    const auto deeper = context.KeepScopes();
    EXPECT_NE(deeper, kept);
    auto texts = [&] {
        std::vector<std::string> texts;
        for (size_t i = 0; i < context.GetScopeDepth(); ++i) texts.push_back(context.GetScope(i)->text);
        return texts;
    };
    context.PopScope();
    context.PopScope();
    // The stack is again one deep, as when the first copy was kept, but holds another entry.
    // Restoring by depth alone would leave "other" in place.
    context.PushScope(kvx::MakeAs3Operand("other", VT_OBJECT, 0));
    context.RestoreScopes(kept);
    EXPECT_EQ(texts(), std::vector<std::string>{"this"});
    context.RestoreScopes(deeper);
    EXPECT_EQ(texts(), (std::vector<std::string>{"this", "with1"}));
    context.PopScope();
    context.PopScope();
    // The bottom entry now differs from the kept one while the kept stack is deeper, so adding the
    // missing top entry would not be enough.
    context.PushScope(kvx::MakeAs3Operand("other", VT_OBJECT, 0));
    context.RestoreScopes(deeper);
    EXPECT_EQ(texts(), (std::vector<std::string>{"this", "with1"}));
    context.ClearScopeStack();
    context.RestoreScopes(kept);
    EXPECT_EQ(texts(), std::vector<std::string>{"this"});
}

TEST_F(MethodContext, FindsSlotTraitsOfTheFirstBody)
{
    const uint32_t method = abc.AddMethod({});
    test::AbcBody body;
    body.method = method;
    body.code = {test::op::kReturnVoid};
    test::AbcTrait slot = test::AbcTrait::Slot(abc.QName("", "x"), 0);
    // The slot number is 3 although the body has a single trait, which shows that the lookup goes
    // by number and not by position.
    slot.slotId = 3;
    body.traits = {slot};
    abc.AddBody(body);
    const std::vector<uint8_t> bytes = abc.Build();
    AS3AbcFile file(bytes.data(), bytes.size(), TagCode::DoAbc, nullptr);
    file.Parse(false);
    context.InitMethod(nullptr, file.GetMethodInfo(method), "f");
    ASSERT_NE(context.FindSlotTrait(3), nullptr);
    EXPECT_EQ(context.FindSlotTrait(3)->slotId, 3u);
    EXPECT_EQ(context.FindSlotTrait(4), nullptr);
}

} // namespace

} // namespace kvx
