/*
 * Builds a small ABC class in memory, parses it with CBananaParse, and checks what reaches the
 * script block, the element tree or neither. MainClass supplies two matching halves: the bytecode
 * gives traits and method indexes, and the fake statements, keyed by those indexes, stand in for
 * method bodies. ParseClass gives methods their roles and turns the effect's factory into an
 * element; GetScriptText then writes the remaining members. Fakes must be set before ParseClass.
 * The parse keeps pointers to the class and its AS3AbcFile, so the MainClass must outlive their
 * use.
 */
#include "web/flex/banana_parse.h"

#include "document_class.h"
#include "statement_fakes.h"

#include "as3/abc_file.h"
#include "support/abc_asm.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

using test::AbcAsm;
using test::AbcClass;
using test::AbcTrait;
using test::flex::FakeStatements;

using test::flex::kSetProperty;
constexpr uint8_t kReturnVoid = 0x47;

// Adds a new method on each call, so the returned index can serve as a unique key for fake
// statements. The body just returns, because the tests take the method's content from those
// statements.
uint32_t Method(AbcAsm& abc)
{
    return abc.AddMethodWithBody({kReturnVoid});
}

// class Main with the members and methods of a compiled MXML document.
struct MainClass {
    // The package of the lastEvent type decides which import the script would need. The default
    // equals the class name, and another test passes com.Main, which merely ends in it.
    explicit MainClass(const std::string& eventsPackage = "Main")
    {
        const uint32_t priv = abc.Namespace(0x05, "");
        const uint32_t pub = abc.PackageNamespace("");
        const auto name = [&](uint32_t ns, const char* text) { return abc.QName(ns, text); };
        const uint32_t intType = abc.QName("", "int");
        const uint32_t eventType = abc.QName(eventsPackage, "MainEvent");

        AbcClass c;
        c.name = abc.QName("", "Main");
        c.superName = abc.QName("mx.core", "Application");
        c.instanceInit = Method(abc);
        c.classInit = classInit = Method(abc);
        // The members cover the cases that must be told apart: typed and untyped variables, names
        // the compiler makes, accessors, factories and ordinary methods. The slot
        // _1436838917chatArea has no accessor pair and disappears, whereas _1175537958hideBar has
        // one and comes back as a [Bindable] variable.
        c.instanceTraits = {
            AbcTrait::Slot(name(priv, "count"), intType, abc.Int(5), 0x03),
            AbcTrait::Slot(name(pub, "untyped"), 0),
            AbcTrait::Slot(name(pub, "lastEvent"), eventType),
            AbcTrait::Slot(name(priv, "_Main_Button1"), 0),
            AbcTrait::Slot(name(priv, "_1436838917chatArea"), 0),
            AbcTrait::Method(1, name(pub, "greet"), greet = Method(abc)),
            AbcTrait::Method(2, name(pub, "size"), Method(abc)),
            AbcTrait::Method(3, name(pub, "size"), Method(abc)),
            AbcTrait::Method(1, name(pub, "status"), Method(abc)),
            AbcTrait::Method(1, name(pub, "initialize"), Method(abc)),
            AbcTrait::Method(1, name(pub, "Main"), Method(abc)),
            AbcTrait::Method(1, name(priv, "_Main_StylesInit"), Method(abc)),
            AbcTrait::Method(1, name(priv, "_Main_bindingsSetup"), Method(abc)),
            AbcTrait::Method(1, name(priv, "_Main_bindingExprs"), Method(abc)),
            AbcTrait::Method(1, name(priv, "_Main_Array1_c"), arrayFactory = Method(abc)),
            AbcTrait::Method(1, name(pub, "doStringWork"), stringWork = Method(abc)),
            AbcTrait::Method(1, name(priv, "_Main_XMLList1_i"), Method(abc)),
            AbcTrait::Method(1, name(priv, "_Main_EmailValidator1_i"), Method(abc)),
            // [Bindable] public var hideBar:Boolean; [Bindable] public var message:String = "Ready";
            AbcTrait::Slot(name(priv, "_1175537958hideBar"), abc.QName("", "Boolean")),
            AbcTrait::Method(2, name(pub, "hideBar"), Method(abc)),
            AbcTrait::Method(3, name(pub, "hideBar"), Method(abc)),
            AbcTrait::Slot(name(priv, "_-954925063message"), abc.QName("", "String"), abc.String("Ready"), 0x01),
            AbcTrait::Method(2, name(pub, "message"), Method(abc)),
            AbcTrait::Method(3, name(pub, "message"), Method(abc)),
            // <mx:Fade id="fadeEffect" alphaFrom="0" duration="500"/>
            AbcTrait::Slot(name(pub, "fadeEffect"), abc.QName("mx.effects", "Fade")),
            AbcTrait::Method(1, name(priv, "_Main_Fade1_i"), fadeFactory = Method(abc)),
        };
        // Kind 6 turns the slot into a constant, written as static const. LIMIT has no value in
        // its trait and takes it from the class initializer's statements, while NAME carries its
        // value itself.
        AbcTrait limit = AbcTrait::Slot(name(pub, "LIMIT"), intType);
        limit.kind = 6;
        AbcTrait named = AbcTrait::Slot(name(pub, "NAME"), 0, abc.String("x"), 0x01);
        named.kind = 6;
        c.staticTraits = {limit, named, AbcTrait::Slot(name(pub, "counter"), intType)};
        // The script's class trait needs this index, so the class has to be added first.
        const uint32_t index = abc.AddClass(c);
        abc.AddScript(Method(abc), {AbcTrait::Class(c.name, index)});
        const std::vector<uint8_t> bytes = abc.Build();
        block = std::make_unique<AS3AbcFile>(bytes.data(), bytes.size(), 72, nullptr);
        // The class list read by Class() is filled by this call.
        block->Parse(false);

        fakes = std::make_shared<FakeStatements>();
        // The first statement has a target but no value and must be passed over; the second gives
        // LIMIT:int = 10.
        fakes->statements[classInit] = {{kSetProperty, {"LIMIT"}}, {kSetProperty, {"LIMIT", "10"}}};
        // var _loc_1:Array = ["a", "b"]; items = _loc_1; return _loc_1;
        fakes->statements[arrayFactory] = {{0, {"_loc_1", "[\"a\", \"b\"]"}}, {0, {"items", "_loc_1"}}, {0x48, {}}};
        // One, two and no operands, with no return at the end: statements that must not be
        // mistaken for a declaration being built.
        fakes->statements[stringWork] = {{0, {"x"}}, {0, {"y", "z"}}, {0, {}}};
        // The two property stores become attributes and the store to this.fadeEffect becomes the
        // id. The executeBindings call between store and return must not add anything to the
        // element.
        fakes->statements[fadeFactory] = {{0, {"_loc_1", "new Fade()"}},
                                          {kSetProperty, {"_loc_1.alphaFrom", "0"}},
                                          {kSetProperty, {"_loc_1.duration", "500"}},
                                          {kSetProperty, {"this.fadeEffect", "_loc_1"}},
                                          {0x4F, {"BindingManager.executeBindings(this, \"fadeEffect\", fadeEffect)"}},
                                          {0x48, {"_loc_1"}, "return _loc_1"}};
    }

    // The reference points into block, and at() throws if parsing found no class.
    const AS3ClassSource& Class() const { return block->GetClassSources().at(0); }

    AbcAsm abc;
    // Method indexes saved while the traits are built, so that tests can replace the statements of
    // one method.
    uint32_t classInit = 0, greet = 0, arrayFactory = 0, stringWork = 0, fadeFactory = 0;
    std::unique_ptr<AS3AbcFile> block;
    // Shared with the parse, so a change made through this pointer is seen by a parse created from
    // it.
    std::shared_ptr<FakeStatements> fakes;
};

// Lists method names in parse order. With onlyWritten set, just those with the plain role are
// kept, which are the ones that appear as functions in the script.
std::vector<std::string> MethodNames(const CBananaParse& parse, bool onlyWritten)
{
    std::vector<std::string> names;
    for (const ScriptMethod& method : parse.methods)
        if (!onlyWritten || method.role == kPlainMethod) names.push_back(method.name);
    return names;
}

// The class is parsed first because the name rules depend on it: _Main_Button1 counts as generated
// in class Main, but _MainX_a does not, as no underscore follows the class name.
TEST(ScriptMembers, GeneratedNamesForClassMain)
{
    MainClass main;
    CBananaParse parse(main.fakes);
    ASSERT_TRUE(parse.ParseClass(main.Class()));
    ASSERT_EQ(parse.className, "Main");
    // A number after the underscore must be followed by a name and must not be just zeros: _123abc
    // and _0012ab are generated, _-12 and _000ab are not. Other names match by a fragment, such as
    // _embed_mxml_ in the middle of x_embed_mxml_y.
    const std::pair<const char*, bool> names[] = {
        {"_123abc", true},          {"_abc", false},           {"_abcdef", false},
        {"_Main_Button1", true},    {"_Main_StylesInit_done", true}, {"_watcherSetupUtil", true},
        {"_Main_EmailValidator1", true}, {"_MainX_a", false},   {"myValidator", false},
        {"x_embed_mxml_y", true},   {"_documentDescriptor_", true},  {"_-12", false},
        {"_0012ab", true},          {"_000ab", false},         {"my_bindings", true},
    };
    for (const auto& [name, generated] : names) {
        // A fresh member for each name, since the result is written into its kind and would
        // otherwise carry over to the next case.
        ScriptMember member;
        member.name = name;
        parse.IsGeneratedMember(member);
        EXPECT_EQ(member.kind == ScriptMember::kGenerated, generated) << name;
    }
}

TEST(ScriptMembers, RolesOfTheMethods)
{
    MainClass main;
    CBananaParse parse(main.fakes);
    parse.ParseClass(main.Class());
    // Roles are collected in a list per name because a getter and a setter share one.
    std::map<std::string, std::vector<int>> roles;
    for (const ScriptMethod& method : parse.methods) roles[method.name].push_back(method.role);
    // These methods are not recorded at all, unlike the ones below, which are kept with a role.
    // Using count avoids inserting empty entries, as operator[] would do.
    EXPECT_EQ(roles.count("status") + roles.count("initialize") + roles.count("_Main_bindingExprs"), 0u);
    EXPECT_EQ(roles["size"], (std::vector<int>{kGetterMethod, kSetterMethod}));
    EXPECT_EQ(roles["Main"], std::vector<int>{kClassNamedMethod});
    EXPECT_EQ(roles["_Main_StylesInit"], std::vector<int>{kStylesInitMethod});
    EXPECT_EQ(roles["_Main_bindingsSetup"], std::vector<int>{kBindingsSetupMethod});
    EXPECT_EQ(roles["_Main_Array1_c"], std::vector<int>{kDeclarationFactory});
    EXPECT_EQ(roles["_Main_XMLList1_i"], std::vector<int>{kDeclarationFactory});
    // The ending _i is the same as that of the XMLList factory; the validator in the name decides
    // the role.
    EXPECT_EQ(roles["_Main_EmailValidator1_i"], std::vector<int>{kValidatorFactory});
    // Its name looks like a factory's, but it builds no declaration: the author's method stays.
    EXPECT_EQ(roles["doStringWork"], std::vector<int>{kPlainMethod});
    // Of the methods recorded with a role, just these two reach the script.
    EXPECT_EQ(MethodNames(parse, true), (std::vector<std::string>{"greet", "doStringWork"}));
}

TEST(ScriptMembers, ScriptTextOfMain)
{
    MainClass main;
    CBananaParse parse(main.fakes);
    parse.ParseClass(main.Class());
    const std::string text = parse.GetScriptText();

    // The text begins on a new line and ends with four spaces, which indent whatever closes the
    // script block.
    EXPECT_TRUE(text.starts_with("\r\n")) << text;
    EXPECT_TRUE(text.ends_with("\r\n    ")) << text;
    // The event type's package has the class's own name, so mx.events is imported in its place.
    EXPECT_NE(text.find("        import mx.events.*;\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("import Main.*;"), std::string::npos) << text;
    // The two spaces after var and const are part of the output. The items variable has no trait
    // in the class: its declaration comes from the array factory, which fills _loc_1 and assigns
    // it to items.
    for (const char* line : {
             "        private var  count:int = 5;\r\n",
             "        public var  untyped;\r\n",
             "        public var  lastEvent:MainEvent;\r\n",
             "        public var  items:Array = [\"a\", \"b\"];\r\n",
             "        public static const  LIMIT:int = 10;\r\n",
             "        public static const  NAME = \"x\";\r\n",
             "        public static var  counter:int;\r\n",
             "\r\n        public function greet()",
             "\r\n        public function doStringWork()",
             "        [Bindable]\r\n        public var  hideBar:Boolean;\r\n",
             "        [Bindable]\r\n        public var  message:String = \"Ready\";\r\n",
         })
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    // The size accessors have no numbered slot behind them and are left out, while those of
    // hideBar are folded into its variable. The effect is missing here because it is an element
    // instead.
    for (const char* absent : {"_Main_Button1", "chatArea", "function size", "function status", "function initialize",
                               "function Main", "StylesInit", "bindingsSetup", "Array1_c", "XMLList", "Validator",
                               "_1175537958", "function hideBar", "fadeEffect", "Fade1"})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent << "\n" << text;
}

// An id-ed effect is an element of the document, whose id declares its
// member: the script block declaring it again would not compile.
TEST(ScriptMembers, IdedEffectBecomesAnElementInsteadOfAMember)
{
    MainClass main;
    CBananaParse parse(main.fakes);
    parse.ParseClass(main.Class());
    // Each child is flattened to its name and its attributes as name=value, so one comparison
    // covers names, values and order.
    std::vector<std::pair<std::string, std::vector<std::string>>> elements;
    for (const auto& child : parse.root->children) {
        std::vector<std::string> attributes;
        for (size_t i = 0; i < child->attributeNames.size(); ++i)
            attributes.push_back(child->attributeNames[i] + "=" + child->attributeValues[i]);
        elements.emplace_back(child->GetQualifiedName(), attributes);
    }
    // The id comes first, although the factory stores this.fadeEffect after the other two
    // properties.
    const std::pair<std::string, std::vector<std::string>> fade{"mx:Fade",
                                                                {"id=fadeEffect", "alphaFrom=0", "duration=500"}};
    // The search accepts any position, so further children do not break the test.
    EXPECT_NE(std::find(elements.begin(), elements.end(), fade), elements.end());
    for (const ScriptMember& member : parse.members) EXPECT_NE(member.name, "fadeEffect");
}

TEST(ScriptMembers, ImportOfAPackageEndingInTheClassNameIsRewrittenOnce)
{
    // The package now ends in the class name without being equal to it, and must be replaced by
    // mx.events just the same.
    MainClass main("com.Main");
    CBananaParse parse(main.fakes);
    parse.ParseClass(main.Class());
    const std::string text = parse.GetScriptText();
    EXPECT_NE(text.find("        import mx.events.*;\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("com.Main"), std::string::npos) << text;
}

// A member list holding nothing but generated entries adds its blank line to the script and no
// declaration.
TEST(ScriptMembers, AllMembersGeneratedStillOpenTheMemberSection)
{
    AbcAsm abc;
    AbcClass c;
    c.name = abc.QName("", "Main");
    c.superName = abc.QName("mx.core", "Application");
    c.instanceInit = Method(abc);
    c.classInit = Method(abc);
    c.instanceTraits = {AbcTrait::Slot(abc.QName("", "_Main_Button1"), 0)};
    const uint32_t index = abc.AddClass(c);
    abc.AddScript(Method(abc), {AbcTrait::Class(c.name, index)});
    const std::vector<uint8_t> bytes = abc.Build();
    AS3AbcFile block(bytes.data(), bytes.size(), 72, nullptr);
    block.Parse(false);

    // Built without a statement source, which parsing this class does not need.
    CBananaParse parse;
    parse.ParseClass(block.GetClassSources().at(0));
    // Added by hand so that the list has a generated entry, whatever ParseClass kept of the slot
    // above.
    ScriptMember member;
    member.name = "ghost";
    member.kind = ScriptMember::kGenerated;
    parse.members.push_back(member);
    // The import comes from the superclass. After it, the empty line is the member section and the
    // four spaces are the usual ending.
    EXPECT_EQ(parse.GetScriptText(), "\r\n        import mx.core.Application;\r\n\r\n    ");
}

TEST(ScriptMembers, ShortStatementsAreSkipped)
{
    MainClass main;
    // Statements with fewer operands than the passes read.
    main.fakes->statements[main.classInit] = {{kSetProperty, {}}, {kSetProperty, {"LIMIT"}}};
    // The local has no value and the other statements are empty, so no items declaration can be
    // made from this factory.
    main.fakes->statements[main.arrayFactory] = {{0, {"_loc_1"}}, {0, {}}, {0, {}}};
    CBananaParse parse(main.fakes);
    parse.ParseClass(main.Class());
    const std::string text = parse.GetScriptText();
    // LIMIT is still declared, but without a value, because neither statement supplies one.
    EXPECT_NE(text.find("        public static const  LIMIT:int;\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("items"), std::string::npos) << text;
    // The factory that built nothing is kept as the author's method.
    EXPECT_NE(text.find("public function _Main_Array1_c()"), std::string::npos) << text;
}

// Parses two classes with one object. Each list is filled by hand in between, so anything left
// over from the first class would show after the second parse.
TEST(BananaParse, ParsingAClassReplacesTheClassStateButKeepsTheAssets)
{
    MainClass first;
    MainClass second;
    CBananaParse parse(first.fakes);
    parse.ParseClass(first.Class());
    parse.root->AddChild(std::make_unique<MxmlNode>());
    parse.cssRules.push_back({".a", {"color"}, {"red"}});
    parse.xmlLists.push_back({"list", "<a/>"});
    parse.bindings.push_back({"label1", "text", "input1.text"});
    parse.assets.push_back({"Main_logo", "logo", 5});
    // Confirms that the flags were set; without this, the later checks for false would prove
    // nothing.
    EXPECT_TRUE(parse.HasStyles());
    EXPECT_TRUE(parse.HasXmlLists());

    // The parse still reads the first object's fakes. They fit the second class because both
    // objects add their methods in the same order and so get the same indexes.
    ASSERT_TRUE(parse.ParseClass(second.Class()));
    EXPECT_EQ(parse.currentClass, &second.Class());
    EXPECT_EQ(parse.abcFile, second.block.get());
    // No descriptor pass has named the document: the root as it was created,
    // with only the element of the class's effect factory.
    ASSERT_NE(parse.root, nullptr);
    EXPECT_EQ(parse.root->GetQualifiedName(), "mx:root");
    // The node added by hand is gone, and the one child left is the Fade built during this parse.
    ASSERT_EQ(parse.root->children.size(), 1u);
    EXPECT_EQ(parse.root->children[0]->GetQualifiedName(), "mx:Fade");
    EXPECT_EQ(parse.root->attributeNames, std::vector<std::string>{"xmlns:mx"});
    EXPECT_FALSE(parse.HasStyles());
    EXPECT_FALSE(parse.HasXmlLists());
    EXPECT_TRUE(parse.bindings.empty());
    // The asset added before the second parse is still there, unlike the styles, lists and
    // bindings.
    EXPECT_EQ(parse.assets.size(), 1u);
    EXPECT_EQ(MethodNames(parse, true), (std::vector<std::string>{"greet", "doStringWork"}));
}

TEST(StrategyText, UnquoteAndUnbrace)
{
    // Both ends must be quotes and there must be two of them: a lone quotation mark is first and
    // last character at once, yet stays.
    const std::pair<const char*, const char*> unquote[] = {
        {"\"\"", ""}, {"\"a\"", "a"}, {"\"abc", "\"abc"}, {"abc\"", "abc\""}, {"\"", "\""}, {"", ""}, {"a", "a"}};
    for (const auto& [in, out] : unquote) EXPECT_EQ(kvx::Unquote(in), out) << in;
    // Braces need something between them: "{}" is kept, whereas Unquote turns an empty pair of
    // quotes into an empty string.
    const std::pair<const char*, const char*> unbrace[] = {
        {"{}", "{}"}, {"{a}", "a"}, {"{ab}", "ab"}, {"{a", "{a"}, {"a}", "a}"}, {"", ""}};
    for (const auto& [in, out] : unbrace) EXPECT_EQ(kvx::Unbrace(in), out) << in;
}

} // namespace

} // namespace kvx
