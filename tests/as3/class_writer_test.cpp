/*
 * Assembles small ABC blocks, parses them and compares the ActionScript source written for their
 * classes, scripts and package variables. A test first puts names, methods and classes into an
 * AbcAsm, then ReadBlock builds and parses the bytes, so whatever a test needs must be added
 * before that step. SourceOf gives the text of one class in a single call; tests of imports,
 * layout or repeated writes keep an AS3SourceWriter and call it several times, as it remembers the
 * imports of a class. Method bodies are mostly raw instruction bytes in which a pool index is cast
 * to one byte, so those indexes have to stay below 128. The last tests cover the texts of
 * constants and access keywords.
 */
#include "as3/class_imports.h"
#include "script/code_formatter.h"
#include "class_writer_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <set>
#include <sstream>
#include <thread>
#include <utility>

namespace kvx {

namespace {

using test::AbcAsm;
using test::AbcTrait;
using test::MethodWithBody;
using test::ReadBlock;
using test::SourceOf;

// Kind bytes of namespaces. The kind decides the modifier of a member: private and protected write
// their keyword, while an internal or a URI namespace writes none by itself, as the last test
// shows.
constexpr uint8_t kPrivateNs = 0x05, kNamespace = 0x08, kInternalNs = 0x17, kProtectedNs = 0x18;

// One class of package "ui" with the given instance traits and a constructor
// with an empty body; the class initialiser has no body.
struct OneClass {
    // Must stand before pub, whose initialiser already adds a namespace to it; members are
    // initialised in the order of their declaration.
    AbcAsm abc;
    uint32_t pub = abc.PackageNamespace("");

    // The index belongs to this object's pool and means nothing in another OneClass.
    uint32_t Public(const char* name) { return abc.QName(pub, name); }
    // The last step of a test's set-up: it adds the class to the pool as the test left it and
    // returns the parsed block. Indexes taken from abc before the call are therefore the ones
    // found in the file. A second call would add a second class.
    std::unique_ptr<AS3AbcFile> Read(std::vector<AbcTrait> traits, uint8_t flags = AS3ClassSource::kSealed,
                                     const char* name = "Main")
    {
        // Empty code still counts as a body, so the constructor is written with braces. A method
        // added by AddMethod alone has none and would end in a semicolon.
        const uint32_t ctor = MethodWithBody(abc, {}, {});
        abc.AddClass({.name = abc.QName("ui", name),
                      .flags = flags,
                      .instanceInit = ctor,
                      .instanceTraits = std::move(traits),
                      .classInit = abc.AddMethod({})});
        return ReadBlock(abc);
    }
};

// Each name of another package is imported by itself (a whole package would
// bring names that clash with others); a short name two packages share is
// written qualified for both.
TEST(AS3ClassSource, TypeNamesAreShortAndImportedOneByOneAndQualifiedWhereTwoPackagesShareOne)
{
    OneClass c;
    AbcAsm& abc = c.abc;
    // Takes the type's pool index; 0 stands for no type and is written as *, as field i shows.
    auto field = [&](const char* name, uint32_t type) { return AbcTrait::Slot(c.Public(name), type); };
    // The types differ in the kind of namespace they come from. Only those of the packages x and y
    // lead to an import; Local is in Main's own package, and the others are in namespaces that are
    // no packages.
    const auto file = c.Read({
        field("a", abc.QName("ui", "Local")),
        field("b", abc.QName("x", "Foo")),
        field("c", abc.QName("y", "Foo")),
        field("d", abc.QName(abc.Namespace(kNamespace, "http://adobe.com/AS3/2006/builtin"), "Math")),
        field("e", abc.QName(abc.Namespace(kPrivateNs, "Main.as$12"), "Helper")),
        field("f", abc.QName(abc.Namespace(kProtectedNs, "Other"), "Base")),
        field("g", abc.QName("x", "Foo")),
        field("h", abc.QName(abc.Namespace(kNamespace, "IThing"), "Thing")),
        field("i", 0),
    });
    // Both Foo types are imported and still written in full, because after two imports the short
    // name alone would fit either. Field g repeats b and adds no import. The other types keep
    // their short names.
    const std::string expected = "package ui\r\n{\r\n    import x.Foo;\r\n    import y.Foo;\r\n\r\n"
                                 "    public class Main\r\n    {\r\n"
                                 "        public var a:Local;\r\n"
                                 "        public var b:x.Foo;\r\n"
                                 "        public var c:y.Foo;\r\n"
                                 "        public var d:Math;\r\n"
                                 "        public var e:Helper;\r\n"
                                 "        public var f:Base;\r\n"
                                 "        public var g:x.Foo;\r\n"
                                 "        public var h:Thing;\r\n"
                                 "        public var i:*;\r\n"
                                 "\r\n        public function Main()\r\n        {\r\n        }// end function\r\n"
                                 "    }\r\n}\r\n";
    EXPECT_EQ(SourceOf(*file, 0), expected);
    // This writer is kept for several calls, unlike the one behind SourceOf, so it can show that
    // its remembered imports do not change a later text.
    AS3SourceWriter writer(*file);
    const AS3ClassSource& main = *file->GetClassSource(0);
    EXPECT_EQ(writer.GetSourceText(main, 1), expected);
    // Only package namespaces are imported: private, protected (a top-level
    // class's is its bare name), interface and URI namespaces never enter the set.
    EXPECT_EQ(writer.ImportsOf(main).GetImports(), (std::set<std::string>{"x.Foo", "y.Foo"}));
    // The second write finds the packages already imported.
    EXPECT_EQ(writer.GetSourceText(main, 1), expected);
}

// A name given short before another package's name of the same short name
// came reads qualified from then on (the class text is then written again);
// importing another name of the package changes nothing.
TEST(AS3ClassSource, ASecondPackageUsingAShortNameQualifiesTheFirstToo)
{
    OneClass c;
    AbcAsm& abc = c.abc;
    // The names go into the pool before Read, since FormatTypeName is given entries of the parsed
    // pool. No member uses them, so the imports hold just what the calls below add.
    const uint32_t xFoo = abc.QName("x", "Foo"), yFoo = abc.QName("y", "Foo"), yBar = abc.QName("y", "Bar");
    const auto file = c.Read({});
    AS3SourceWriter writer(*file);
    AS3ClassImports& imports = writer.ImportsOf(*file->GetClassSource(0));
    const AS3ConstantPool& pool = file->GetConstantPool();
    // The first Foo comes out short, as no other Foo is known yet. This answer is out of date once
    // y.Foo appears.
    EXPECT_EQ(imports.FormatTypeName(pool.GetMultiname(xFoo)), "Foo");
    EXPECT_EQ(imports.FormatTypeName(pool.GetMultiname(yFoo)), "y.Foo");
    // Asking again must give the same name and count no further clash.
    EXPECT_EQ(imports.FormatTypeName(pool.GetMultiname(yFoo)), "y.Foo");
    // Bar has no rival, so a name of package y is short in spite of y.Foo being qualified: the
    // rule works on the short name and not on the package.
    EXPECT_EQ(imports.FormatTypeName(pool.GetMultiname(yBar)), "Bar");
    EXPECT_EQ(imports.FormatTypeName(pool.GetMultiname(yFoo)), "y.Foo");
    EXPECT_EQ(imports.FormatTypeName(pool.GetMultiname(xFoo)), "x.Foo");
    // One clash in spite of four requests for Foo after the first. The number tells that texts
    // written before it may hold a short name that is now ambiguous.
    EXPECT_EQ(imports.GetClashCount(), 1u);
    EXPECT_EQ(imports.GetImports(), (std::set<std::string>{"x.Foo", "y.Bar", "y.Foo"}));
}

// A member of the class hides another package's definition of its short
// name (describeType beside flash.utils.describeType): that one reads qualified.
TEST(AS3ClassSource, AMemberOfTheClassQualifiesAnotherPackagesDefinitionOfItsName)
{
    OneClass c;
    AbcAsm& abc = c.abc;
    // Two functions of one package, of which the class declares just one as a member; the second
    // shows that the package itself is not affected.
    const uint32_t hidden = abc.QName("flash.utils", "describeType"), free = abc.QName("flash.utils", "getTimer");
    const auto file = c.Read({AbcTrait::Slot(c.Public("describeType"), 0)});
    AS3SourceWriter writer(*file);
    AS3ClassImports& imports = writer.ImportsOf(*file->GetClassSource(0));
    const AS3ConstantPool& pool = file->GetConstantPool();
    EXPECT_EQ(imports.FormatTypeName(pool.GetMultiname(hidden)), "flash.utils.describeType");
    EXPECT_EQ(imports.FormatTypeName(pool.GetMultiname(free)), "getTimer");
}

TEST(AS3ClassSource, TopLevelClassAndAttributeName)
{
    AbcAsm abc;
    const uint32_t ctor = MethodWithBody(abc, {}, {});
    // The class is in the unnamed package, and the header keeps the space after the word package
    // with nothing behind it.
    abc.AddClass({.name = abc.QName("", "Top"), .flags = AS3ClassSource::kSealed, .instanceInit = ctor});
    // The name is a multiname of the attribute kind, which prints with a leading @. Both classes
    // share one constructor method, as their bodies do not matter here.
    abc.AddClass({.name = abc.Multiname(0x0D, {abc.PackageNamespace(""), abc.String("at")}), .instanceInit = ctor});
    const auto file = ReadBlock(abc);
    EXPECT_TRUE(SourceOf(*file, 0).starts_with("package \r\n{\r\n\r\n    public class Top\r\n")) << SourceOf(*file, 0);
    EXPECT_EQ(file->GetClassSource(1)->GetName(), "@at");
    // With braces at the end of the line, the package's brace goes there too.
    AS3SourceWriter writer(*file);
    // The second argument moves opening braces to the end of the line, the third is the width of
    // an indent. The options have to be set before the text is asked for.
    writer.SetLayoutOptions(1, 1, 4);
    EXPECT_TRUE(writer.GetSourceText(*file->GetClassSource(0), 1).starts_with("package {\r\n\r\n    public class Top {\r\n"))
        << writer.GetSourceText(*file->GetClassSource(0), 1);
}

TEST(AS3ClassWriter, HeadersByFlagsAndNamespace)
{
    // Pairs the class flags and the kind of the name's namespace with the header line they should
    // give.
    struct Case {
        uint8_t flags;
        uint8_t namespaceKind;
        const char* header;
    };
    // Read from the rows: bit 0x01 means sealed and its absence writes dynamic, 0x02 writes final
    // and 0x04 makes an interface. 0x02 alone thus gives final dynamic, 0x03 only final. The word
    // public depends on the namespace kind and not on the flags.
    const Case cases[] = {
        {0x00, 0x16, "dynamic public class A"},
        {0x01, 0x16, "public class A"},
        {0x02, 0x16, "final dynamic public class A"},
        {0x03, 0x16, "final public class A"},
        {0x06, 0x16, "public interface A"},  // never dynamic or final
        {0x01, kPrivateNs, "class A"},        // outside its package block
        {0x01, kInternalNs, "class A"},
    };
    for (const Case& c : cases) {
        AbcAsm abc;
        abc.AddClass({.name = abc.QName(abc.Namespace(c.namespaceKind, "p"), "A"),
                      .flags = c.flags,
                      .instanceInit = abc.AddMethod({})});
        const std::string text = SourceOf(*ReadBlock(abc), 0);
        // The search starts at the line break and its indent and runs on to the brace, so a header
        // with an extra or a missing modifier does not match.
        EXPECT_NE(text.find("\r\n    " + std::string(c.header) + "\r\n    {\r\n"), std::string::npos) << text;
    }
}

TEST(AS3ClassWriter, BaseClassInterfacesAndTheirImports)
{
    AbcAsm abc;
    // Interfaces are named through namespace sets: bare, their package found
    // from another name of the pool with the same string; each one of another
    // package is imported.
    abc.QName("flash.events", "IEventDispatcher");
    // The set offers two packages for a name, so the multiname alone does not tell where the
    // interface lives. The full name added above to the pool, which nothing else refers to,
    // settles it.
    const uint32_t set = abc.NamespaceSet({abc.PackageNamespace("flash.events"), abc.PackageNamespace("")});
    const uint32_t dispatcher = abc.Multiname(0x09, {abc.String("IEventDispatcher"), set});
    const uint32_t own = abc.Multiname(0x09, {abc.String("IOwn"), set});
    const uint32_t ctor = MethodWithBody(abc, {}, {});
    // Button has a base class from another package, an interface from another package and one from
    // its own. The first two need imports; IOwn belongs to ui and needs none.
    abc.AddClass({.name = abc.QName("ui", "Button"),
                  .superName = abc.QName("flash.display", "Sprite"),
                  .flags = AS3ClassSource::kSealed,
                  .interfaces = {dispatcher, own},
                  .instanceInit = ctor});
    // On an interface the same list is written with extends, as interfaces do not implement.
    abc.AddClass({.name = abc.QName("ui", "IOwn"),
                  .flags = AS3ClassSource::kInterface,
                  .interfaces = {dispatcher},
                  .instanceInit = abc.AddMethod({})});
    const auto file = ReadBlock(abc);
    // The imports come in alphabetical order, and the header then uses the short names.
    EXPECT_TRUE(SourceOf(*file, 0).starts_with(
        "package ui\r\n{\r\n    import flash.display.Sprite;\r\n    import flash.events.IEventDispatcher;\r\n\r\n"
        "    public class Button extends Sprite implements IEventDispatcher, IOwn\r\n    {\r\n"))
        << SourceOf(*file, 0);
    EXPECT_NE(SourceOf(*file, 1).find("    public interface IOwn extends IEventDispatcher\r\n"), std::string::npos);
}

// With no other name of the pool to go by, a player interface is found in
// the set by the player's package; an interface nothing names stays bare.
TEST(AS3ClassWriter, PlayerInterfacesAreFoundInTheirNamespaceSet)
{
    AbcAsm abc;
    // flash.display stands first on purpose of the case: the package taken for IEventDispatcher
    // has to be flash.events, so the first entry of the set will not do.
    const uint32_t set = abc.NamespaceSet({abc.PackageNamespace("flash.display"),
                                           abc.PackageNamespace("flash.events"), abc.PackageNamespace("")});
    abc.AddClass({.name = abc.QName("ui", "Button"),
                  .flags = AS3ClassSource::kSealed,
                  .interfaces = {abc.Multiname(0x09, {abc.String("IEventDispatcher"), set}),
                                 abc.Multiname(0x09, {abc.String("IElsewhere"), set})},
                  .instanceInit = MethodWithBody(abc, {}, {})});
    const std::string text = SourceOf(*ReadBlock(abc), 0);
    // IElsewhere is written in the header, but has no import, since its package cannot be told
    // from the set.
    EXPECT_TRUE(text.starts_with("package ui\r\n{\r\n    import flash.events.IEventDispatcher;\r\n\r\n"
                                 "    public class Button implements IEventDispatcher, IElsewhere\r\n"))
        << text;
}

TEST(AS3ClassWriter, InterfaceMethodsEndWithASemicolonAndNoConstructorIsWritten)
{
    AbcAsm abc;
    // The interface's methods live in a namespace named after the interface itself. It must not be
    // written as a qualifier or declared in the text.
    const uint32_t ns = abc.Namespace(kNamespace, "ui:IShape");
    // Added without a body, so its line ends in a semicolon.
    const uint32_t area = abc.AddMethod({.returnType = abc.QName("", "Number")});
    // Trait kind 2 is a getter, hence function get area(). The initialiser is a method too, but
    // the expected text has area alone.
    abc.AddClass({.name = abc.QName("ui", "IShape"),
                  .flags = AS3ClassSource::kInterface,
                  .instanceInit = abc.AddMethod({}),
                  .instanceTraits = {AbcTrait::Method(2, abc.QName(ns, "area"), area)}});
    // Its initialiser is no constructor a source could declare.
    EXPECT_EQ(SourceOf(*ReadBlock(abc), 0), "package ui\r\n{\r\n\r\n    public interface IShape\r\n    {\r\n"
                                            "\r\n        function get area() : Number;\r\n"
                                            "    }\r\n}\r\n");
}

TEST(AS3ClassWriter, SignaturesAndModifiers)
{
    OneClass c;
    AbcAsm& abc = c.abc;
    const uint32_t intType = abc.QName("", "int");
    const uint32_t voidType = abc.QName("", "void");
    const uint32_t mouseEvent = abc.QName("flash.events", "MouseEvent");
    // Adds a method with an empty body, so the signature is followed by braces and the lines
    // searched for end right after it.
    auto method = [&](test::AbcMethod signature) { return MethodWithBody(abc, std::move(signature), {}); };
    // kind is 1 for a method, 2 for a getter and 3 for a setter; higher bits carry the modifiers.
    auto trait = [&](uint8_t kind, const char* name, uint32_t m) { return AbcTrait::Method(kind, c.Public(name), m); };
    // Optional values belong to the last parameters: with three parameters and two values, param1
    // has no default, param2 gets "a\n" and param3 gets true. The line break in the string must be
    // written as an escape, or the literal would be broken over two lines.
    const uint32_t defaults =
        method({.paramTypes = {intType, abc.QName("", "String"), abc.QName("", "Boolean")},
                .optionalValues = {{abc.String("a\n"), 0x01}, {0x0B, 0x0B}}});
    // Method flag 0x04 adds ... args after the declared parameters. In 1 | 0x30 the bits 0x20 and
    // 0x10 write override and final. hook is protected through its namespace, with no flag for it.
    const auto file = c.Read({
        trait(1, "run", method({.paramTypes = {mouseEvent, intType}, .returnType = voidType})),
        trait(1, "rest", method({.flags = 0x04})),
        trait(1, "restAfter", method({.paramTypes = {intType}, .flags = 0x04})),
        trait(1, "defaults", defaults),
        trait(1, "untyped", method({.paramTypes = {0, 0}, .flags = 0x01})),
        trait(2, "size", method({.returnType = intType})),
        trait(3, "size", method({.paramTypes = {intType}, .returnType = voidType})),
        trait(1 | 0x30, "draw", method({})),
        AbcTrait::Method(1, abc.QName(abc.Namespace(kProtectedNs, "ui:Main"), "hook"), method({})),
    });
    const std::string text = SourceOf(*file, 0);
    // A first parameter of type MouseEvent is called event instead of param1, while the one after
    // it is still param2: the number is the position in the signature. Parameters of untyped print
    // without a type, whereas size is written twice, once as get and once as set.
    for (const char* line : {
             "        public function run(event:MouseEvent, param2:int) : void\r\n",
             "        public function rest(... args)\r\n",
             "        public function restAfter(param1:int, ... args)\r\n",
             "        public function defaults(param1:int, param2:String = \"a\\n\", param3:Boolean = true)\r\n",
             "        public function untyped(param1, param2)\r\n",
             "        public function get size() : int\r\n",
             "        public function set size(param1:int) : void\r\n",
             "        final override public function draw()\r\n",
             "        protected function hook()\r\n",
         })
        EXPECT_NE(text.find(line), std::string::npos) << line << text;
    // Types used in a signature are imported like those of fields.
    EXPECT_NE(text.find("    import flash.events.MouseEvent;\r\n"), std::string::npos);
}

// Members in namespaces that the libraries define keep them, imported: a
// proxy's overrides, the framework's mx_internal. A namespace the class
// declares itself is declared first, then qualifies its members; one that
// nothing declares is declared by the class for them.
TEST(AS3ClassWriter, MembersKeepTheirUserNamespaces)
{
    OneClass c;
    AbcAsm& abc = c.abc;
    // Four namespaces of the same kind that differ in how their name is found: two URIs known from
    // libraries, one declared by the class, and one that nothing declares.
    const uint32_t proxy = abc.Namespace(kNamespace, "http://www.adobe.com/2006/actionscript/flash/proxy");
    const uint32_t internal = abc.Namespace(kNamespace, "http://www.adobe.com/2006/flex/mx/internal");
    const uint32_t local = abc.Namespace(kNamespace, "urn:local");
    const uint32_t tools = abc.Namespace(kNamespace, "urn:acme:tools/2");
    const uint32_t intType = abc.QName("", "int");
    // Methods are added before the class, as its traits refer to them by index. Read is not used
    // here because it takes no static traits.
    const uint32_t any = MethodWithBody(abc, {.paramTypes = {0}}, {});
    const uint32_t ctor = MethodWithBody(abc, {}, {});
    // A namespace declaration is stored as a constant whose value is the namespace; the last two
    // arguments are that value and its kind.
    AbcTrait declaration = AbcTrait::Slot(abc.QName(abc.Namespace(kPrivateNs, "ui:Main"), "local"), 0, local, kNamespace);
    // Slot makes a variable; kind 6 makes the trait a constant, which a declared namespace is.
    declaration.kind = 6;
    abc.AddClass({.name = abc.QName("ui", "Main"),
                  .flags = AS3ClassSource::kSealed,
                  .instanceInit = ctor,
                  .instanceTraits = {AbcTrait::Method(1 | 0x20, abc.QName(proxy, "getProperty"), any),
                                     AbcTrait::Slot(abc.QName(internal, "count"), intType),
                                     AbcTrait::Slot(abc.QName(local, "hidden"), intType),
                                     AbcTrait::Method(1, abc.QName(tools, "run"), MethodWithBody(abc, {}, {}))},
                  .classInit = abc.AddMethod({}),
                  .staticTraits = {declaration}});
    const std::string text = SourceOf(*ReadBlock(abc), 0);
    // Both declarations have to come before the members that use them as modifiers. The undeclared
    // URI gets a made-up name, ns_tools, taken from one of its words, and its method run then uses
    // that name.
    for (const char* line : {
             "    import flash.utils.flash_proxy;\r\n",
             "    import mx.core.mx_internal;\r\n",
             "        private namespace local = \"urn:local\";\r\n        private namespace ns_tools = \"urn:acme:tools/2\";\r\n"
             "        mx_internal var count:int;\r\n        local var hidden:int;\r\n",
             "        override flash_proxy function getProperty(param1)\r\n",
             "        ns_tools function run()\r\n",
         })
        EXPECT_NE(text.find(line), std::string::npos) << line << text;
}

// namespace plumbing; without a URI: the compiler makes it package internal
// under a URI of its own, which no import or declaration may write.
TEST(AS3ClassWriter, ANamespaceDeclaredWithoutUriQualifiesItsMembers)
{
    OneClass c;
    AbcAsm& abc = c.abc;
    // The namespace's own name has a slash in it and is no text a source could hold; the members
    // must use plumbing, the name of the declaration, instead.
    const uint32_t plumbing = abc.Namespace(kInternalNs, "Main/plumbing");
    const uint32_t open = abc.QName(plumbing, "open");
    // The body reads the member, so the qualifier is tested in an expression, plumbing::open, as
    // well as in a declaration. The index goes in as one byte.
    const uint32_t reads = MethodWithBody(abc, {}, {0x60, uint8_t(open), 0x48});  // getlex, returnvalue
    // As before a constant holding the namespace, but its kind is internal, so no value follows
    // the name in the text.
    AbcTrait declaration = AbcTrait::Slot(abc.QName("", "plumbing"), 0, plumbing, kInternalNs);
    declaration.kind = 6;
    abc.AddClass({.name = abc.QName("", "Main"),
                  .flags = AS3ClassSource::kSealed,
                  .instanceInit = MethodWithBody(abc, {}, {}),
                  .instanceTraits = {AbcTrait::Slot(open, abc.QName("", "String")),
                                     AbcTrait::Method(1, abc.QName("", "state"), reads)},
                  .classInit = abc.AddMethod({}),
                  .staticTraits = {declaration}});
    const std::string text = SourceOf(*ReadBlock(abc), 0);
    for (const char* line : {"        public namespace plumbing;\r\n", "        plumbing var open:String;\r\n",
                             "            return plumbing::open;\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << text;
    // The name with the slash looks like a package from the outside; it must not lead to an
    // import.
    EXPECT_EQ(text.find("import"), std::string::npos) << text;
}

TEST(AS3ClassWriter, ABodyThePassesCannotStructureShowsItsPcodeAndThrows)
{
    OneClass c;
    AbcAsm& abc = c.abc;
    // getlocal1, iftrue to past the end, returnvoid: a goto no block can hold.
    const uint32_t lost = MethodWithBody(abc, {.paramTypes = {0}}, {0xD1, 0x11, 100, 0, 0, 0x47});
    // A second method with a plain body, to see that the failure of the first stays inside it.
    const uint32_t fine = MethodWithBody(abc, {}, {0x47});
    const auto file = c.Read({AbcTrait::Method(1, c.Public("lost"), lost), AbcTrait::Method(1, c.Public("fine"), fine)});
    const std::string text = SourceOf(*file, 0);
    // The branch at 1 takes four bytes, and its offset counts from the next instruction: 5 + 100 =
    // 105, past the six bytes of the body. The reason is written twice, as a comment above the
    // p-code and as the message of the thrown error, so the text compiles but the method does not
    // run silently without its code.
    for (const char* line : {
             "            // Not decompiled: the branch at 1 to 105 is not structured. Its p-code:\r\n",
             "            // _as3_iftrue offset: 100[#1]\r\n",
             "            throw new Error(\"Not decompiled: the branch at 1 to 105 is not structured\");\r\n",
             "        public function fine()\r\n        {\r\n        }// end function\r\n",
         })
        EXPECT_NE(text.find(line), std::string::npos) << line << text;
    // goto is no ActionScript, so the jump must not reach the text in that form either.
    EXPECT_EQ(text.find("goto"), std::string::npos) << text;
}

// The return that ends a function is the compiler's, not the source's; an
// earlier one stays.
TEST(AS3ClassWriter, TheReturnEndingAFunctionIsNotWritten)
{
    OneClass c;
    AbcAsm& abc = c.abc;
    const uint32_t step = abc.QName("", "step");
    // if (!param1) return; step(); return;
    const uint32_t body = MethodWithBody(abc, {.paramTypes = {0}},
                                         {0xD1, 0x11, 1, 0, 0, 0x47, 0xD0, 0x4F, uint8_t(step), 0, 0x47});
    const auto file = c.Read({AbcTrait::Method(1, c.Public("tick"), body)});
    // In the bytes the iftrue at 1 ends at 5 and skips one byte to 6, over the first returnvoid.
    // Negated, that is an if around the return.
    const std::string text = SourceOf(*file, 0);
    // The text searched for runs from the if to the end of the function: the return inside the if
    // is there, and after this.step(); the function ends at once.
    EXPECT_NE(text.find("            {\r\n                return;\r\n            }// end if\r\n"
                        "            this.step();\r\n        }// end function\r\n"),
              std::string::npos)
        << text;
}

// Domain memory, sign extension, the runtime's own instructions and unknown
// opcodes compile back from no source: a source without them would drop a
// load or a store, so the body shows its p-code, whose listing names them.
TEST(AS3ClassWriter, AnInstructionWithoutSourceFormShowsThePcode)
{
    struct Case {
        uint8_t opcode;
        const char* name;
        // Begins after getlocal1, which the loop puts in front, so opcode is at index 0 or, after
        // a second push, at index 1.
        std::vector<uint8_t> code;  // after getlocal1; getlocal2 pushes a value to store
    };
    std::vector<Case> cases;
    // Loads and sign extensions take one value and give one, so 0x48, returnvalue, can return the
    // result directly.
    for (const auto& [opcode, name] : {std::pair{0x35, "li8"}, {0x36, "li16"}, {0x37, "li32"}, {0x38, "lf32"},
                                       {0x39, "lf64"}, {0x50, "sxi1"}, {0x51, "sxi8"}, {0x52, "sxi16"}})
        cases.push_back({uint8_t(opcode), name, {uint8_t(opcode), 0x48}});
    // Stores take a value and an address and leave nothing. 0xD2, getlocal2, adds the second
    // operand, and the body ends with 0x47, returnvoid.
    for (const auto& [opcode, name] :
         {std::pair{0x3A, "si8"}, {0x3B, "si16"}, {0x3C, "si32"}, {0x3D, "sf32"}, {0x3E, "sf64"}})
        cases.push_back({uint8_t(opcode), name, {0xD2, uint8_t(opcode), 0x47}});
    // concat takes two operands and leaves one, so it has the extra push of the stores and the
    // return of the loads.
    cases.push_back({0x9A, "concat", {0xD2, 0x9A, 0x48}});
    cases.push_back({0xFB, "doubletoatom", {0xFB, 0x48}});
    // An opcode without a name is listed by its number, so the message still tells which byte it
    // was.
    cases.push_back({0x5B, "OP_0x5B", {0x5B, 0x48}});
    for (const Case& test : cases) {
        OneClass c;
        // Two untyped parameters supply registers 1 and 2. The lambda is called on the spot to
        // join getlocal1 and the case's own bytes.
        const uint32_t method = MethodWithBody(c.abc, {.paramTypes = {0, 0}}, [&] {
            std::vector<uint8_t> code = {0xD1};
            code.insert(code.end(), test.code.begin(), test.code.end());
            return code;
        }());
        const std::string text = SourceOf(*c.Read({AbcTrait::Method(1, c.Public("run"), method)}), 0);
        // The offset in the method is the position in the case plus 1 for the getlocal1 in front:
        // li8 stands at 0 + 1 = 1, si8 after its getlocal2 at 1 + 1 = 2.
        const std::string at = std::to_string(std::find(test.code.begin(), test.code.end(), test.opcode) -
                                              test.code.begin() + 1);
        const std::string reason = std::string("Not decompiled: the instruction ") + test.name + " at " + at +
                                   " has no source form that compiles back to it";
        // The p-code line ends in a space, as the name is followed by an empty operand list.
        for (const std::string& line : {"            // " + reason + ". Its p-code:\r\n",
                                        "            // _as3_" + std::string(test.name) + " \r\n",
                                        "            throw new Error(\"" + reason + "\");\r\n"})
            EXPECT_NE(text.find(line), std::string::npos) << line << text;
    }
}

// The static initialiser is written among the class's members: there too.
TEST(AS3ClassWriter, AStaticInitialiserWithoutSourceFormShowsThePcode)
{
    AbcAsm abc;
    const uint32_t pub = abc.PackageNamespace("");
    // Used three times: as the name of the static variable and, cast to a byte, in the two
    // instructions that find and set it.
    const uint32_t heap = abc.QName(pub, "heap");
    // getlocal0, pushscope, heap = li32(16), returnvoid
    const std::vector<uint8_t> init = {0xD0, 0x30, 0x5E, uint8_t(heap), 0x24, 16, 0x37, 0x68, uint8_t(heap), 0x47};
    // Read gives its class an initialiser without a body, so this class is added by hand.
    abc.AddClass({.name = abc.QName("ui", "Memory"),
                  .flags = AS3ClassSource::kSealed,
                  .instanceInit = MethodWithBody(abc, {}, {}),
                  .classInit = MethodWithBody(abc, {}, init),
                  .staticTraits = {AbcTrait::Slot(heap, abc.QName("", "int"))}});
    const std::string text = SourceOf(*ReadBlock(abc), 0);
    // Counting the bytes above, getlocal0 and pushscope take 0 and 1, findpropstrict 2 and 3,
    // pushbyte 4 and 5, which puts li32 at 6. The listing is indented as a member of the class,
    // since there is no function around it.
    for (const char* line : {"        public static var heap:int;\r\n",
                             "        // Not decompiled: the instruction li32 at 6 has no source form that compiles "
                             "back to it. Its p-code:\r\n",
                             "        // _as3_li32 \r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << text;
    // 16 is the address that li32 loads from. Taking it for the stored value would give the field
    // a wrong constant.
    EXPECT_EQ(text.find("heap:int = 16"), std::string::npos) << text;
}

// this has the class's type: compilers store it into a local of that type
// without a coercion.
TEST(AS3ClassWriter, ALocalHoldingThisHasTheClassType)
{
    OneClass c;
    const uint32_t x = c.Public("x");
    // Numbers below 128 fit in one byte of the variable-length form; a larger index would need two
    // and shift the bytes after it.
    ASSERT_LT(x, 128u);  // one byte as a u30
    // getlocal0, pushscope, getlocal0, setlocal1, getlocal1, pushbyte 1, setproperty x, returnvoid
    const std::vector<uint8_t> code = {0xD0, 0x30, 0xD0, 0xD5, 0xD1, 0x24, 1, 0x61, uint8_t(x), 0x47};
    const auto file = c.Read({AbcTrait::Method(1, c.Public("self"), MethodWithBody(c.abc, {}, code))});
    const std::string text = SourceOf(*file, 0);
    // The bytes contain no instruction that names a type for register 1. Main can come just from
    // the value stored, which is this.
    EXPECT_NE(text.find("            var _loc_1:Main = this;\r\n"), std::string::npos) << text;
}

TEST(AS3ClassWriter, AParameterCopiedIntoAClosureVariableTakesItsName)
{
    // Set-up: getlocal0, pushscope, newactivation, dup, setlocal2, pushscope.
    const std::vector<uint8_t> setUp = {0xD0, 0x30, 0x57, 0x2A, 0xD6, 0x30};
    // A case is the shared set-up, then copy, then rest. present and absent are looked for in the
    // whole class text.
    struct Case {
        const char* name;
        std::vector<uint8_t> copy;  // stores parameter 1 into slot 1 "n"
        std::vector<uint8_t> rest;
        std::vector<const char*> present, absent;
    };
    // Used for nothing but the index of "n", which the byte lists of the table need before the
    // blocks of the single cases exist.
    OneClass c;
    const uint32_t n = c.abc.QName("", "n");
    ASSERT_LT(n, 128u);  // one byte as a u30
    const uint8_t nName = uint8_t(n);
    // The first two cases differ in how the copy is made: by scope object and slot number, or by
    // finding the name. Both give the same signature with n. In the third the register is returned
    // after the copy, so parameter and variable must both remain and the copy is an ordinary
    // statement. In the fourth the copy stands before super(), but as it is hidden it must not
    // count as a statement that forces super() into the text.
    const Case cases[] = {
        {"through the scope object and the slot",
         {0x65, 1, 0xD1, 0x6D, 1},
         {0x65, 1, 0x6C, 1, 0x48},
         {"public function f(n:int) : int\r\n", "            return n;\r\n"},
         {"param1", "var n"}},
        {"through the name",
         {0x5D, nName, 0xD1, 0x61, nName},
         {0x60, nName, 0x48},
         {"public function f(n:int) : int\r\n", "            return n;\r\n"},
         {"param1", "var n"}},
        {"the parameter's register is read again: it stays a parameter of its own",
         {0x5D, nName, 0xD1, 0x61, nName},
         {0xD1, 0x48},
         {"public function f(param1:int) : int\r\n", "            var n:int;\r\n", "            n = param1;\r\n",
          "            return param1;\r\n"},
         {}},
        {"an argument-less super() after the hidden copy stays implicit",
         {0x65, 1, 0xD1, 0x6D, 1},
         {0xD0, 0x49, 0, 0x65, 1, 0x6C, 1, 0x48},
         {"            return n;\r\n"},
         {"super()", "param1"}},
    };
    for (const Case& k : cases) {
        OneClass one;
        const uint32_t slotName = one.abc.QName("", "n");
        // The bytes were made with the index from the other pool. If the order in which names are
        // added changes, this stops the test before it checks a body that names something else.
        ASSERT_EQ(slotName, n);
        const uint32_t intType = one.abc.QName("", "int");
        AbcTrait slot = AbcTrait::Slot(slotName, intType);
        // The slot instructions of the table address the variable by this number, not by its name.
        slot.slotId = 1;
        std::vector<uint8_t> code = setUp;
        code.insert(code.end(), k.copy.begin(), k.copy.end());
        code.insert(code.end(), k.rest.begin(), k.rest.end());
        // Three registers are in use: this, the parameter and the activation object that the
        // set-up stores in register 2. The slot is passed as a trait of the body, since it is a
        // variable of the activation and not a member of the class.
        const uint32_t method = MethodWithBody(one.abc, {.paramTypes = {intType}, .returnType = intType}, code, 3, {},
                                               {slot});
        const auto file = one.Read({AbcTrait::Method(1, one.Public("f"), method)});
        const std::string text = SourceOf(*file, 0);
        // Each message gives the name of the case, as the four share these lines.
        for (const char* line : k.present) EXPECT_NE(text.find(line), std::string::npos) << k.name << "\n" << text;
        for (const char* part : k.absent) EXPECT_EQ(text.find(part), std::string::npos) << k.name << "\n" << text;
    }
}

TEST(AS3ClassWriter, AClosureStoredAtEntryIntoItsNamesSlotIsANestedFunction)
{
    OneClass c;
    const uint32_t inner = c.abc.QName("", "inner");
    ASSERT_LT(inner, 128u);  // one byte as a u30
    // The nested function returns 7, which lets the check below see that its body was written in
    // place.
    const uint32_t closure = MethodWithBody(c.abc, {}, {0x24, 7, 0x48});
    ASSERT_LT(closure, 128u);
    // The variable has type index 0. Its name is the one the closure is stored under, and that
    // makes a nested function declaration of the store.
    AbcTrait slot = AbcTrait::Slot(inner, 0);
    slot.slotId = 1;
    // Set-up with an activation, then findproperty inner, newfunction, setproperty inner; call it, return.
    const std::vector<uint8_t> code = {0xD0, 0x30, 0x57, 0x2A, 0xD6, 0x30, 0x5E, uint8_t(inner), 0x40,
                                       uint8_t(closure), 0x61, uint8_t(inner), 0x60, uint8_t(inner), 0x64,
                                       0x41, 0, 0x48};
    // The body gets the slot as a trait, and its three registers cover this and the activation
    // object in register 2.
    const uint32_t method = MethodWithBody(c.abc, {}, code, 3, {}, {slot});
    const auto file = c.Read({AbcTrait::Method(1, c.Public("f"), method)});
    const std::string text = SourceOf(*file, 0);
    // The declaration is at the depth of the statements of f, with the body of the closure one
    // level further in.
    EXPECT_NE(text.find("            function inner()\r\n            {\r\n                return 7;\r\n"),
              std::string::npos)
        << text;
    // Neither a variable nor the store may remain beside the declaration. The last entry is an
    // empty statement, which would be left if the store lost its text but not its place.
    for (const char* part : {"var inner", "inner =", ";\r\n            ;"})
        EXPECT_EQ(text.find(part), std::string::npos) << part << "\n" << text;
}

TEST(AS3ClassWriter, AClosureStoreThatDeclaresNoFunctionKeepsItsVariable)
{
    // Two indexes that give no nested function: one that no method has, and that of the method
    // being written, which would contain itself without end.
    for (const bool itself : {false, true}) {
        OneClass c;
        const uint32_t inner = c.abc.QName("", "inner");
        ASSERT_LT(inner, 128u);  // one byte as a u30
        AbcTrait slot = AbcTrait::Slot(inner, 0);
        slot.slotId = 1;
        // The method about to be added, or no method at all.
        const uint32_t closure = itself ? MethodWithBody(c.abc, {}, {}) + 1 : 120;
        // The same bytes as in the test above; just the index given to newfunction differs.
        const std::vector<uint8_t> code = {0xD0, 0x30, 0x57, 0x2A, 0xD6, 0x30, 0x5E, uint8_t(inner), 0x40,
                                           uint8_t(closure), 0x61, uint8_t(inner), 0x60, uint8_t(inner), 0x64,
                                           0x41, 0, 0x48};
        const uint32_t method = MethodWithBody(c.abc, {}, code, 3, {}, {slot});
        // The index was guessed before the method was added. In the first round it must not be
        // 120, in the second it must be exactly the next one.
        ASSERT_EQ(method == closure, itself);
        const auto file = c.Read({AbcTrait::Method(1, c.Public("f"), method)});
        const std::string text = SourceOf(*file, 0);
        // With no function to declare, the slot has to stay a variable, or the later read of inner
        // would have no declaration.
        EXPECT_NE(text.find("var inner:*;"), std::string::npos) << itself << "\n" << text;
        EXPECT_EQ(text.find("function inner"), std::string::npos) << itself << "\n" << text;
    }
}

TEST(AS3ClassWriter, ABranchInsideAConditionalExpressionShowsThePcode)
{
    OneClass c;
    // return param1 ? (param3, with an iftrue param2 on its way) : null
    const uint32_t method = MethodWithBody(c.abc, {.paramTypes = {0, 0, 0}},
                                           {0xD1, 0x12, 10, 0, 0, 0xD2, 0x11, 6, 0, 0, 0xD3, 0x10, 1, 0, 0, 0x20, 0x48});
    const auto file = c.Read({AbcTrait::Method(1, c.Public("pick"), method)});
    const std::string text = SourceOf(*file, 0);
    // The iffalse at 1 goes to 5 + 10 = 15, pushnull, and the jump at 11 to 15 + 1 = 16,
    // returnvalue: a conditional expression. The iftrue at 6 goes to 10 + 6 = 16 as well, out of
    // the middle of the first value, and no expression can say that.
    EXPECT_NE(text.find("// Not decompiled: the branch at 6 lies inside an expression. Its p-code:"), std::string::npos)
        << text;
    EXPECT_EQ(text.find("goto"), std::string::npos) << text;
}

TEST(AS3ClassWriter, StaticTraitsAndTheStaticInitialiser)
{
    AbcAsm abc;
    const uint32_t pub = abc.PackageNamespace("");
    const uint32_t limit = abc.QName(pub, "LIMIT");
    const uint32_t names = abc.QName(pub, "names");
    const uint32_t trace = abc.QName(pub, "trace");
    // Holds one statement of each sort: a store of a value the trait has already, a store that
    // alone gives the value, and a call that belongs to no field.
    const std::vector<uint8_t> init = {
        0xD0, 0x30,                                                         // getlocal0, pushscope
        0x5E, uint8_t(limit), 0x24, 0x05, 0x68, uint8_t(limit),             // LIMIT = 5
        0x5E, uint8_t(names), 0x2C, uint8_t(abc.String("a")), 0x56, 0x01,   // names = ["a"]
        0x68, uint8_t(names),
        0x5D, uint8_t(trace), 0x2C, uint8_t(abc.String("x")), 0x4F, uint8_t(trace), 0x01,  // trace("x")
        0x47,                                                               // returnvoid
    };
    const uint32_t make = MethodWithBody(abc, {}, {});
    // The value 5 is given twice, here in the trait and again by the store in the initialiser; it
    // must be written once.
    AbcTrait constant = AbcTrait::Slot(limit, abc.QName("", "int"), abc.Int(5), 0x03);
    // Makes the slot a constant, hence static const for LIMIT beside static var for names.
    constant.kind = 6;
    // The text expected below keeps trace("x"); as a bare statement in the class, after the
    // methods, since code of the static initialiser has no function of its own in the source.
    abc.AddClass({.name = abc.QName("ui", "Config"),
                  .flags = AS3ClassSource::kSealed,
                  .instanceInit = MethodWithBody(abc, {}, {}),
                  .classInit = MethodWithBody(abc, {}, init),
                  .staticTraits = {constant, AbcTrait::Slot(names, abc.QName("", "Array")),
                                   // final is not printed for a static method
                                   AbcTrait::Method(1 | 0x10, abc.QName(pub, "make"), make)}});
    // The stores that give the fields their values are not printed again.
    EXPECT_EQ(SourceOf(*ReadBlock(abc), 0), "package ui\r\n{\r\n\r\n    public class Config\r\n    {\r\n"
                                            "        public static const LIMIT:int = 5;\r\n"
                                            "        public static var names:Array = [\"a\"];\r\n"
                                            "\r\n        public function Config()\r\n        {\r\n"
                                            "        }// end function\r\n"
                                            "\r\n        public static function make()\r\n        {\r\n"
                                            "        }// end function\r\n"
                                            "\r\n        trace(\"x\");\r\n"
                                            "    }\r\n}\r\n");
}

// Static code between field values goes into the value after it (a comma
// expression), so that it runs before it whichever order the compiler gives
// field values and class-body code; a store after code no expression can
// hold stays in place, its field declared without a value.
TEST(AS3ClassWriter, StaticFieldValuesKeepTheirPlaceAmongTheStaticCode)
{
    AbcAsm abc;
    const uint32_t pub = abc.PackageNamespace("");
    const uint32_t table = abc.QName(pub, "table"), check = abc.QName(pub, "CHECK"), late = abc.QName(pub, "late");
    const uint32_t trace = abc.QName(pub, "trace");
    // trace("x") runs between two stores, and the local variable stands before the last one. A
    // call fits into an expression, a declaration does not, so the two stores after them are
    // treated differently.
    const std::vector<uint8_t> init = {
        0xD0, 0x30,                                                         // getlocal0, pushscope
        0x5E, uint8_t(table), 0x56, 0x00, 0x68, uint8_t(table),             // table = []
        0x5D, uint8_t(trace), 0x2C, uint8_t(abc.String("x")), 0x4F, uint8_t(trace), 0x01,  // trace("x")
        0x5E, uint8_t(check), 0x24, 0x09, 0x68, uint8_t(check),             // CHECK = 9
        0x24, 0x01, 0xD5,                                                   // var _loc_1 = 1
        0x5E, uint8_t(late), 0x24, 0x02, 0x68, uint8_t(late),               // late = 2
        0x47,                                                               // returnvoid
    };
    // No value is given in the trait, so 9 can come from the initialiser alone.
    AbcTrait constant = AbcTrait::Slot(check, abc.QName("", "int"));
    constant.kind = 6;
    abc.AddClass({.name = abc.QName("ui", "Codes"),
                  .flags = AS3ClassSource::kSealed,
                  .instanceInit = MethodWithBody(abc, {}, {}),
                  .classInit = MethodWithBody(abc, {}, init),
                  .staticTraits = {AbcTrait::Slot(table, abc.QName("", "Array")), constant,
                                   AbcTrait::Slot(late, abc.QName("", "int"))}});
    const std::string text = SourceOf(*ReadBlock(abc), 0);
    // CHECK becomes (trace("x"), 9): a comma expression runs its left side and gives its right
    // side, so the value is still 9 and the call still comes before it and after table.
    for (const char* line : {"        public static var table:Array = [];\r\n",
                             "        public static const CHECK:int = (trace(\"x\"), 9);\r\n",
                             "        public static var late:int;\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << text;
    // The store to late is the last thing in the class, behind the local variable it followed in
    // the bytes.
    EXPECT_TRUE(text.ends_with("        late = 2;\r\n    }\r\n}\r\n")) << text;
    // The call has moved into the value of CHECK; as a statement beside it, it would run twice.
    EXPECT_EQ(text.find("trace(\"x\");"), std::string::npos) << text;
}

// What a constructor stores before it calls the base class's are the
// instance fields' values (a computed constant can be set nowhere else),
// up to the first store that reads a parameter.
TEST(AS3ClassWriter, InstanceFieldValuesComeFromTheConstructorBeforeTheBaseCall)
{
    OneClass c;
    AbcAsm& abc = c.abc;
    const uint32_t seen = c.Public("seen"), owner = c.Public("owner");
    // Two stores before super(): the first uses nothing but a new array, the second needs param1.
    const std::vector<uint8_t> constructor = {
        0xD0, 0x30,                                 // getlocal0, pushscope
        0xD0, 0x56, 0x00, 0x68, uint8_t(seen),      // seen = []
        0xD0, 0xD1, 0x68, uint8_t(owner),           // owner = param1
        0xD0, 0x49, 0x00,                           // super()
        0x47,                                       // returnvoid
    };
    // As a constant without a value in the trait, seen would have no value at all if the store
    // were not moved to its declaration.
    AbcTrait constant = AbcTrait::Slot(seen, abc.QName("", "Array"));
    constant.kind = 6;
    abc.AddClass({.name = abc.QName("ui", "Node"),
                  .flags = AS3ClassSource::kSealed,
                  .instanceInit = MethodWithBody(abc, {.paramTypes = {abc.QName("", "Object")}}, constructor),
                  .instanceTraits = {constant, AbcTrait::Slot(owner, abc.QName("", "Object"))},
                  .classInit = abc.AddMethod({})});
    const std::string text = SourceOf(*ReadBlock(abc), 0);
    // param1 does not exist where fields are declared, so this store has to stay in the
    // constructor. super() is then printed after it, which keeps the order of the two.
    for (const char* line : {"        public const seen:Array = [];\r\n", "        public var owner:Object;\r\n",
                             "            this.owner = param1;\r\n            super();\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << text;
}

// Package-level variables take their values from the script's initialiser
// (stored through the scope chain or through the global object, this), and
// name their types through imports.
TEST(AS3SourceWriter, PackageVariablesTakeTheirValuesFromTheScriptInitialiser)
{
    AbcAsm abc;
    const uint32_t origin = abc.QName("geo", "ORIGIN");
    const uint32_t count = abc.QName("geo", "COUNT");
    const uint32_t point = abc.QName("shapes", "Point");
    // ORIGIN is stored through findpropstrict, COUNT through getlocal0, which in a script's
    // initialiser is the global object. Both kinds of store have to be matched to their traits.
    const std::vector<uint8_t> init = {
        0xD0, 0x30,                                                         // getlocal0, pushscope
        0x5E, uint8_t(origin), 0x5D, uint8_t(point), 0x4A, uint8_t(point), 0x00,  // ORIGIN = new Point()
        0x68, uint8_t(origin),
        0xD0, 0x24, 0x07, 0x68, uint8_t(count),                             // this.COUNT = 7
        0x47,                                                               // returnvoid
    };
    AbcTrait constant = AbcTrait::Slot(count, abc.QName("", "int"));
    constant.kind = 6;
    // The initialiser and the two variables belong to one script, which is what lets the writer
    // look in that body for the values.
    abc.AddScript(MethodWithBody(abc, {}, init), {AbcTrait::Slot(origin, point), constant});
    const auto file = ReadBlock(abc);
    AS3SourceWriter writer(*file);
    const std::vector<AS3TraitInfo>& traits = file->GetScripts()[0].traits;
    // Each definition is written as a file of its own, with its own package block. The import
    // comes from the type Point, which is in another package.
    EXPECT_EQ(writer.GetDefinitionText(traits[0]),
              "package geo\r\n{\r\n    import shapes.Point;\r\n\r\n    public var ORIGIN:Point = new Point();\r\n}\r\n");
    // For the second trait 7 is found although the store of ORIGIN stands before it in the same
    // body.
    EXPECT_TRUE(writer.GetDefinitionText(traits[1]).ends_with("    public const COUNT:int = 7;\r\n}\r\n"));
}

// Cross-compiled libraries keep their runtime state in package-internal
// variables that every class of the package reads: each needs its file. A
// script-private one is named by its own script only: it follows the package
// block of the script's first file.
TEST(AS3SourceWriter, PackageInternalDefinitionsHaveFilesPrivateOnesFollowTheFirst)
{
    // The names differ in their namespaces: two are internal to the package cmodule.echo and one
    // is private to the script.
    AbcAsm abc;
    const uint32_t state = abc.QName(abc.Namespace(kInternalNs, "cmodule.echo"), "mstate");
    const uint32_t pop = abc.QName(abc.Namespace(kInternalNs, "cmodule.echo"), "pop");
    const uint32_t scratch = abc.QName(abc.Namespace(kPrivateNs, "echo.as$1"), "scratch");
    const std::vector<uint8_t> init = {0xD0, 0x30, 0xD0, 0x24, 0x07, 0x68, uint8_t(state), 0x47}; // this.mstate = 7
    AbcTrait constant = AbcTrait::Slot(state, abc.QName("", "int"));
    constant.kind = 6;
    // The order of the traits matters: mstate comes first, and so its file is the one that takes
    // scratch along.
    abc.AddScript(MethodWithBody(abc, {}, init), {constant, AbcTrait::Method(1, pop, MethodWithBody(abc, {}, {0x47})),
                                                  AbcTrait::Slot(scratch, abc.QName("", "int"))});
    const auto file = ReadBlock(abc);
    AS3SourceWriter writer(*file);
    const std::vector<AS3TraitInfo>& traits = file->GetScripts()[0].traits;
    ASSERT_EQ(traits.size(), 3u);
    // Internal names count as definitions of the package, though without the word public; the
    // private one does not and gets no file.
    EXPECT_TRUE(writer.IsPackageDefinition(traits[0]));
    EXPECT_TRUE(writer.IsPackageDefinition(traits[1]));
    EXPECT_FALSE(writer.IsPackageDefinition(traits[2]));
    // No modifier is written for the internal constant. scratch stands after the closing brace and
    // without indent, as it is in no package.
    EXPECT_EQ(writer.GetDefinitionText(traits[0]),
              "package cmodule.echo\r\n{\r\n    const mstate:int = 7;\r\n}\r\n\r\nvar scratch:int;\r\n");
    // The file of pop has its own package block, but must not repeat scratch, or the variable
    // would be declared twice.
    const std::string second = writer.GetDefinitionText(traits[1]);
    EXPECT_NE(second.find("\r\n    function pop()"), std::string::npos);
    EXPECT_EQ(second.find("scratch"), std::string::npos);
}

TEST(AS3ScriptWriter, InitialiserThenTraits)
{
    AbcAsm abc;
    const uint32_t main = abc.QName("ui", "Main");
    // The initialiser is added without a body, so the constructor in the expected text is a mere
    // line with a semicolon.
    abc.AddClass({.name = main, .flags = AS3ClassSource::kSealed, .instanceInit = abc.AddMethod({})});
    // The class trait refers to the class by its position among the added classes, 0 here.
    abc.AddScript(MethodWithBody(abc, {}, {}), {AbcTrait::Class(main, 0)});
    const auto file = ReadBlock(abc);
    std::ostringstream out;
    AS3SourceWriter(*file).WriteScript(out, 0, file->GetScripts()[0], 0);
    // A script as a whole is written without a package block, so the class starts at the margin.
    // Its initialiser comes out as a function named after the number of the script.
    EXPECT_EQ(out.str(), "\r\nfunction script0$init()\r\n{\r\n}// end function\r\n\r\n"
                         "public class Main\r\n{\r\n\r\n    public function Main();\r\n}\r\n");
}

TEST(AS3ClassSource, ClassesOutsideThePackageBlockFollowIt)
{
    AbcAsm abc;
    const uint32_t main = abc.QName("ui", "Main");
    const uint32_t helper = abc.QName(abc.Namespace(kPrivateNs, "Main.as$1"), "Helper");
    // The order gives Main class index 0 and Helper 1, the numbers used by the script's traits and
    // by trailingClasses.
    for (const uint32_t name : {main, helper})
        abc.AddClass({.name = name,
                      .flags = AS3ClassSource::kSealed,
                      .instanceInit = MethodWithBody(abc, {}, {}),
                      .classInit = abc.AddMethod({})});
    // Both classes are traits of one script; that is how Helper is known to belong to the file of
    // Main.
    abc.AddScript(abc.AddMethod({}), {AbcTrait::Class(main, 0), AbcTrait::Class(helper, 1)});
    const auto file = ReadBlock(abc);
    // The link goes one way: Main lists Helper, while Helper lists nothing, so writing the one
    // cannot lead back to the other.
    EXPECT_EQ(file->GetClassSource(0)->trailingClasses, (std::set<uint32_t>{1}));
    EXPECT_TRUE(file->GetClassSource(1)->trailingClasses.empty());
    // Helper follows the closing brace of the package at the margin, and neither the class nor its
    // constructor has the word public.
    EXPECT_TRUE(SourceOf(*file, 0).ends_with("    }\r\n}\r\n"
                                             "\r\nclass Helper\r\n{\r\n"
                                             "\r\n    function Helper()\r\n    {\r\n    }// end function\r\n"
                                             "}\r\n\r\n"))
        << SourceOf(*file, 0);
}

// The package block's imports do not reach past it.
TEST(AS3ClassSource, ClassesOutsideThePackageBlockImportWhatTheyName)
{
    AbcAsm abc;
    const uint32_t main = abc.QName("ui", "Main");
    const uint32_t helper = abc.QName(abc.Namespace(kPrivateNs, "Main.as$1"), "Helper");
    // One trait is used in both classes, so both need the same import.
    AbcTrait view = AbcTrait::Slot(abc.QName("", "view"), abc.QName("flash.display", "Sprite"));
    for (const uint32_t name : {main, helper})
        abc.AddClass({.name = name,
                      .flags = AS3ClassSource::kSealed,
                      .instanceInit = MethodWithBody(abc, {}, {}),
                      .instanceTraits = {view},
                      .classInit = abc.AddMethod({})});
    abc.AddScript(abc.AddMethod({}), {AbcTrait::Class(main, 0), AbcTrait::Class(helper, 1)});
    const auto file = ReadBlock(abc);
    const std::string text = SourceOf(*file, 0);
    EXPECT_TRUE(text.starts_with("package ui\r\n{\r\n    import flash.display.Sprite;\r\n")) << text;
    // The import is written a second time between the package's closing brace and the class, where
    // it serves Helper.
    EXPECT_NE(text.find("}\r\nimport flash.display.Sprite;\r\n\r\nclass Helper\r\n"), std::string::npos) << text;
}

TEST(AS3ClassSource, LayoutOptions)
{
    OneClass c;
    const auto file = c.Read({});
    // The last argument puts the opening braces at the end of the line, for the class as well as
    // for its methods.
    const std::string sameLine = SourceOf(*file, 0, AS3_SOURCE, 1, 1);
    EXPECT_NE(sameLine.find("    public class Main {\r\n"), std::string::npos) << sameLine;
    EXPECT_NE(sameLine.find("        public function Main() {\r\n        }// end function\r\n"), std::string::npos);
    // An indent of 2 gives two spaces for the class in its package and four for the method; with
    // the default of 4 these are four and eight.
    const std::string narrow = file->GetClassSource(0)->GetSourceText(1, AS3_SOURCE, 1, 0, 2);
    EXPECT_NE(narrow.find("\r\n  public class Main\r\n  {\r\n\r\n    public function Main()\r\n"), std::string::npos)
        << narrow;
}

TEST(AS3ClassSource, InsertAfterTheImportsAndTheImportsAlone)
{
    OneClass c;
    const auto file = c.Read({AbcTrait::Slot(c.Public("s"), c.abc.QName("flash.display", "Sprite"))});
    const AS3ClassSource& main = *file->GetClassSource(0);
    std::ostringstream inserted;
    // The given line goes in after the last import, at the indent of the class, and the blank line
    // that otherwise follows the imports is not there.
    main.WriteSourceWithInsert(inserted, "include \"x.as\";", 1, AS3_SOURCE, 1, 0, 4);
    EXPECT_TRUE(inserted.str().starts_with("package ui\r\n{\r\n    import flash.display.Sprite;\r\n"
                                           "    include \"x.as\";\r\n    public class Main\r\n"))
        << inserted.str();

    // HTML mode is on from here to the end of the test, yet the imports below are expected without
    // markup: WriteImports gives plain text in this mode too.
    const kvx::FormatModeScope html(kvx::FormatMode::kHtml);
    std::ostringstream imports;
    // Depth 2 with an indent of 3 makes the six spaces expected.
    main.WriteImports(imports, 2, AS3_SOURCE, 1, 0, 3);
    EXPECT_EQ(imports.str(), "      import flash.display.Sprite;\r\n");
}

TEST(AS3ClassSource, HtmlTextEscapesNamesFromTheMovie)
{
    AbcAsm abc;
    const uint32_t pub = abc.PackageNamespace("");
    // Package, class, type and string each contain a character that HTML treats as markup, so a
    // name written without escaping shows up in the text.
    abc.AddClass({.name = abc.QName("a&b", "C<D"),
                  .flags = AS3ClassSource::kSealed,
                  .instanceInit = abc.AddMethod({}),
                  .instanceTraits = {AbcTrait::Slot(abc.QName(pub, "v"), abc.QName("x<y", "T"), abc.String("<i>"), 0x01)}});
    const auto file = ReadBlock(abc);
    const kvx::FormatModeScope html(kvx::FormatMode::kHtml);
    // In HTML mode the names are escaped and the writer's own spans are not, so escaping has to be
    // done on each name and not on the finished text.
    const std::string text = SourceOf(*file, 0);
    EXPECT_TRUE(text.starts_with("<span class=\"blue\">package</span> a&amp;b\r\n{\r\n"
                                 "    <span class=\"blue\">import</span> x&lt;y.T;\r\n"))
        << text;
    EXPECT_NE(text.find("<span class=\"blue\">class</span> C&lt;D\r\n"), std::string::npos) << text;
    // The string constant is expected inside two nested spans of the same colour, with its angle
    // brackets escaped and its quotes as they are.
    EXPECT_NE(text.find(":T = <span class=\"brown\"><span class=\"brown\">\"&lt;i&gt;\"</span></span>;"),
              std::string::npos)
        << text;
    std::ostringstream page;
    // WriteSource makes a whole page with the html tag in front, whereas the text from SourceOf
    // begins with the package line.
    file->GetClassSource(0)->WriteSource(page, 1, AS3_SOURCE, 1, 0, 4);
    EXPECT_TRUE(page.str().starts_with("<html>\n")) << page.str();
}

TEST(AS3ClassWriter, MethodOfAClassNamesTypesThroughItsImports)
{
    OneClass c;
    // The method is no trait of the class. It has to be in the block before Read, as it is looked
    // up by index afterwards.
    const uint32_t click = MethodWithBody(c.abc, {.paramTypes = {c.abc.QName("flash.events", "MouseEvent")}}, {});
    const auto file = c.Read({});
    std::ostringstream out;
    AS3SourceWriter writer(*file);
    // The name and the modifiers are given by the caller, since the method has no trait to supply
    // them. Depth 1 shows from the second line on; the first starts at the margin.
    writer.WriteMethodOfClass(out, 1, *file->GetMethodInfo(click), *file->GetClassSource(0), "onClick", "public ",
                              false);
    EXPECT_EQ(out.str(), "public function onClick(event:MouseEvent)\r\n    {\r\n    }// end function\r\n");
    // A class is set for the time of the write, so that types go through its imports, and must be
    // cleared afterwards or later texts would be taken for part of it.
    EXPECT_EQ(writer.GetClassBeingWritten(), nullptr);
    // MouseEvent came out short, so the name has to be among the imports of the class, or a source
    // using this text would lack it.
    EXPECT_TRUE(writer.ImportsOf(*file->GetClassSource(0)).GetImports().contains("flash.events.MouseEvent"));
}

TEST(AS3ClassWriter, WritersOfOneBlockRunSideBySide)
{
    // Twelve classes whose fields and methods name types of several packages.
    AbcAsm abc;
    const uint32_t pub = abc.PackageNamespace("");
    // The body reads p1.T and drops it: getlocal0, pushscope, getlex, pop, returnvoid. It makes
    // the bodies use imports as well as the signatures.
    const std::vector<uint8_t> body = {0xD0, 0x30, 0x60, uint8_t(abc.QName("p1", "T")), 0x29, 0x47};
    for (int k = 0; k < 12; ++k) {
        std::vector<AbcTrait> traits;
        for (int j = 0; j < 6; ++j) {
            // For class 0 the six fields take p0, p1, p2, p3, p0 and p1, for class 1 they begin
            // with p1. The classes all name several types called T, but meet them in another
            // order, so imports shared between writers would show in the text.
            const std::string package = "p" + std::to_string((k + j) % 4);
            traits.push_back(AbcTrait::Slot(abc.QName(pub, "f" + std::to_string(j)), abc.QName(package, "T")));
            traits.push_back(AbcTrait::Method(
                1, abc.QName(pub, "m" + std::to_string(j)),
                MethodWithBody(abc, {.paramTypes = {abc.QName(package, "T")}}, body)));
        }
        abc.AddClass({.name = abc.QName("ui", "C" + std::to_string(k)),
                      .flags = AS3ClassSource::kSealed,
                      .instanceInit = MethodWithBody(abc, {}, body),
                      .instanceTraits = std::move(traits)});
    }
    const auto file = ReadBlock(abc);
    // Gives the texts of all classes in one string. The format is set inside, so each thread sets
    // its own, and threads with HTML and plain text run at the same time.
    auto writeAll = [&file](bool html, int mode) {
        const kvx::FormatModeScope scope(html ? kvx::FormatMode::kHtml : kvx::FormatMode::kPlain);
        std::string all;
        for (size_t i = 0; i < file->GetClassSources().size(); ++i) all += SourceOf(*file, i, mode);
        return all;
    };
    // Each write has a writer of its own: every order of writes, on any
    // thread, gives the same texts.
    const std::string expected[2][3] = {
        {writeAll(false, 1), writeAll(false, 2), writeAll(false, 3)},
        {writeAll(true, 1), writeAll(true, 2), writeAll(true, 3)},
    };
    // One string for each thread, sized before the threads start, so that no two write to the same
    // element and no lock is needed.
    std::vector<std::string> results(6);
    std::vector<std::thread> threads;
    // t from 0 to 5 pairs t % 2 with t % 3, so each of the six combinations of format and mode
    // runs in exactly one thread.
    for (int t = 0; t < 6; ++t)
        threads.emplace_back([&, t] {
            // Each round that differs from the text made before the threads adds an x; the checks
            // are left to the main thread, after the loop that joins them.
            for (int round = 0; round < 4; ++round)
                results[size_t(t)] += writeAll(t % 2 == 1, t % 3 + 1) == expected[t % 2][t % 3] ? "" : "x";
        });
    for (std::thread& thread : threads) thread.join();
    for (const std::string& result : results) EXPECT_EQ(result, "");
}

TEST(AS3SourceWriter, TwoWritersOfOneBlockGiveWhatEachGivesAlone)
{
    // Two classes whose field and method parameter are flash.display's
    // Sprite and whose bodies name other's; a method outside them takes
    // third's. The first Sprite a class text prints is imported, the
    // others stay full: a writer that saw another's imports would differ.
    AbcAsm abc;
    const uint32_t pub = abc.PackageNamespace("");
    const uint32_t sprite = abc.QName("flash.display", "Sprite");
    // The instruction getlex names other.Sprite, so each class meets two types called Sprite: one
    // in its field and parameter, one in its bodies.
    const std::vector<uint8_t> body = {0xD0, 0x30, 0x60, uint8_t(abc.QName("other", "Sprite")), 0x29, 0x47};
    const uint32_t helper = MethodWithBody(abc, {.paramTypes = {abc.QName("third", "Sprite")}}, body);
    for (const char* name : {"Main", "Second"})
        abc.AddClass({.name = abc.QName("ui", name),
                      .flags = AS3ClassSource::kSealed,
                      .instanceInit = MethodWithBody(abc, {}, body),
                      .instanceTraits = {AbcTrait::Slot(abc.QName(pub, "s"), sprite),
                                         AbcTrait::Method(1, abc.QName(pub, "run"),
                                                          MethodWithBody(abc, {.paramTypes = {sprite}}, body))},
                      .classInit = abc.AddMethod({})});
    // The block is held as const: whatever the writers remember about imports has to live in the
    // writers.
    const std::unique_ptr<const AS3AbcFile> file = ReadBlock(abc);
    const AS3ClassSource& main = *file->GetClassSource(0);
    const AS3ClassSource& second = *file->GetClassSource(1);

    using Step = std::function<std::string(AS3SourceWriter&)>;
    const auto source = [](const AS3ClassSource& c) {
        return Step([&c](AS3SourceWriter& w) { return w.GetSourceText(c, 1); });
    };
    // Writes a method of neither class as if it were one of Main, which brings third.Sprite into
    // the imports of Main for that writer alone.
    const Step helperOfMain = [&](AS3SourceWriter& w) {
        std::ostringstream out;
        w.WriteMethodOfClass(out, 1, *file->GetMethodInfo(helper), main, "onClick", "public ", false);
        return out.str();
    };
    // A set of options and the steps run with them. The result of a step can depend on the steps
    // before it, so their order is part of the case.
    struct Writer {
        int mode;
        int braceOnSameLine;
        int indentWidth;
        std::vector<Step> steps;
    };
    // The two differ in mode, braces and indent as well as in their steps. The first writes Main
    // again after Second, the second repeats the helper once the class has been written.
    const Writer writers[2] = {
        {AS3_SOURCE, 0, 4, {source(main), source(second), source(main)}},
        {AS3_PCODE, 1, 2, {helperOfMain, source(main), source(second), helperOfMain}},
    };
    const auto makeWriter = [&file](const Writer& w) {
        auto writer = std::make_unique<AS3SourceWriter>(*file);
        writer->SetOutputMode(w.mode);
        writer->SetLayoutOptions(1, w.braceOnSameLine, w.indentWidth);
        return writer;
    };

    // The texts to compare with: each writer runs through its steps with no other in between.
    std::vector<std::string> alone[2];
    for (int i = 0; i < 2; ++i) {
        const auto writer = makeWriter(writers[i]);
        for (const Step& step : writers[i].steps) alone[i].push_back(step(*writer));
    }
    // The first class's text imports both Sprites it names, and names them qualified.
    EXPECT_NE(alone[0][0].find("    import flash.display.Sprite;\r\n    import other.Sprite;\r\n"),
              std::string::npos)
        << alone[0][0];
    EXPECT_NE(alone[0][0].find("        public var s:flash.display.Sprite;\r\n"), std::string::npos) << alone[0][0];

    // Step by step in turn, the p-code writer first.
    const std::unique_ptr<AS3SourceWriter> both[2] = {makeWriter(writers[0]), makeWriter(writers[1])};
    std::vector<std::string> interleaved[2];
    // 4 is the length of the longer list; the first writer has three steps and sits out the last
    // round.
    for (size_t step = 0; step < 4; ++step)
        for (const int i : {1, 0})
            if (step < writers[i].steps.size()) interleaved[i].push_back(writers[i].steps[step](*both[i]));
    // If imports, options or the class being written were shared, the steps of the other writer in
    // between would change some of these texts.
    EXPECT_EQ(interleaved[0], alone[0]);
    EXPECT_EQ(interleaved[1], alone[1]);
}

TEST(AS3ConstantPool, ConstantTexts)
{
    AbcAsm abc;
    const uint32_t ns = abc.PackageNamespace("flash.events");
    const uint32_t name = abc.QName(ns, "Event");
    const uint32_t set = abc.NamespaceSet({ns});
    // Each key is a pool index and the kind byte that tells which table it belongs to. The same ns
    // appears under two kinds and gives the same text. For false, true and null the kind says all
    // there is to say and the index 1 plays no part; the last two kinds give an empty string.
    const std::pair<std::pair<uint32_t, uint8_t>, std::string> cases[] = {
        {{abc.String("a\"b"), 0x01}, "\"a\\\"b\""},
        {{abc.Int(-3), 0x03}, "-3"},
        {{abc.UInt(4000000000u), 0x04}, "4000000000"},
        {{abc.Double(2.5), 0x06}, "2.5"},
        // All the digits that read back to the value; six would change it.
        {{abc.Double(0.1234567), 0x06}, "0.1234567"},
        {{abc.Double(123456789.0), 0x06}, "123456789"},
        {{abc.Double(std::numeric_limits<double>::quiet_NaN()), 0x06}, "NaN"},
        {{abc.Double(-std::numeric_limits<double>::infinity()), 0x06}, "-Infinity"},
        {{1, 0x0A}, "false"},
        {{1, 0x0B}, "true"},
        {{1, 0x0C}, "null"},
        {{ns, 0x16}, "flash.events"},
        {{ns, 0x08}, "flash.events"},
        {{set, 0x15}, "flash.events"},
        {{name, 0x07}, "flash.events::Event"},
        {{name, 0x1D}, "flash.events::Event"},
        // An optional parameter's default of undefined.
        {{1, 0x00}, "undefined"},
        {{1, 0x02}, ""},
        {{1, 0x1E}, ""},
    };
    const auto file = ReadBlock(abc);
    for (const auto& [key, text] : cases)
        EXPECT_EQ(file->GetConstantPool().FormatConstant(key.first, key.second), text) << int(key.second);
}

TEST(AS3ConstantPool, AccessKeywords)
{
    AbcAsm abc;
    // The keyword follows from the kind of the name's own namespace, so the attribute name f is
    // public like b. g has a set of namespaces and not one of its own, and gets no keyword even
    // though the set holds the public one.
    const std::pair<uint32_t, std::string> cases[] = {
        {abc.QName(abc.Namespace(kPrivateNs, ""), "a"), "private "},
        {abc.QName(abc.PackageNamespace(""), "b"), "public "},
        {abc.QName(abc.Namespace(kProtectedNs, "p:C"), "c"), "protected "},
        // A protected static: subclasses in other packages read it by its bare name.
        {abc.QName(abc.Namespace(0x1A, "p:C"), "s"), "protected "},
        {abc.QName(abc.Namespace(kInternalNs, "p"), "d"), ""},
        {abc.QName(abc.Namespace(kNamespace, "http://x"), "e"), ""},
        {abc.Multiname(0x0D, {abc.PackageNamespace(""), abc.String("f")}), "public "},
        {abc.Multiname(0x09, {abc.String("g"), abc.NamespaceSet({abc.PackageNamespace("")})}), ""},
    };
    const auto file = ReadBlock(abc);
    // A keyword has its trailing space included, so it can be put straight before a declaration;
    // where there is none the string is empty and leaves no stray space.
    for (const auto& [multiname, keyword] : cases) EXPECT_EQ(file->GetAccessKeyword(multiname), keyword) << keyword;
}

} // namespace

} // namespace kvx
