// A rebuilt MXML document compiled by a Flex compiler: Apache Royale's
// mxmlc, the one the ActionScript 3 round trip installs, against its
// emulation of the Flex 3 (mx) framework, with the 2006 MXML namespace
// mapped to that framework. Skipped where setup could not install it.
#include "document_class.h"

#include "support/fixtures.h"
#include "support/run_command.h"
#include "web/flex/mxml_document.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace kvx {

namespace {

namespace fs = std::filesystem;
using test::AbcAsm;
using test::AbcTrait;
using test::flex::ArrayOf;
using test::flex::Descriptor;
using test::flex::DocumentClass;
using test::flex::DocumentDescriptor;
using test::flex::FakeOperand;
using test::flex::FakeStatement;
using test::flex::kSetProperty;
using test::flex::kSetSlot;
using test::flex::ReturnLiteral;

// KORVEX_ROYALE_DIR is taken as it stands, while the cache fallbacks get korvex/royale appended.
// With HOME=/home/u and neither other variable set, the SDK is looked for below
// /home/u/.cache/korvex/royale. The path is not checked here; the test does that before it uses
// it.
fs::path RoyaleSdk()
{
    fs::path home;
    // An empty variable counts as unset, so exporting it blank falls through to the cache
    // directory.
    if (const char* dir = std::getenv("KORVEX_ROYALE_DIR"); dir && *dir) {
        home = dir;
    } else {
        const char* cache = std::getenv("XDG_CACHE_HOME");
        const char* user = std::getenv("HOME");
        // The division binds tighter than the conditional, so .cache is appended to the home
        // directory but not to XDG_CACHE_HOME, which already names a cache.
        home = cache && *cache ? fs::path(cache) : fs::path(user ? user : "/") / ".cache";
        home /= "korvex/royale";
    }
    return home / "node_modules/@apache-royale/royale-js/royale-asjs";
}

// _bindings[i] = new Binding(this, the source function, null, "id.property").
FakeStatement BindingTo(const std::string& source, const std::string& destination)
{
    // The call is given both as one text and as its separate arguments. The destination carries
    // its own quotation marks because it stands for a string literal in the script.
    const std::vector<FakeOperand> arguments = {"this", source, "null", "\"" + destination + "\""};
    return {kSetSlot, {"_loc_1[0]", {"new Binding(this, " + source + ", null, \"" + destination + "\")", arguments}}};
}

// The three [Bindable] variables (backing slot, getter, setter), the members
// the compiler declares for the id-ed children (the same three traits) and
// the id-ed effect (its member and factory) of class Main.
void BindableTraitsAndEffect(AbcAsm& abc, std::vector<AbcTrait>& traits, uint32_t& fadeFactory)
{
    const uint32_t priv = abc.Namespace(0x05, ""), pub = abc.PackageNamespace("");
    const auto method = [&] { return abc.AddMethodWithBody({0x47}); };
    // Adds three traits for one variable: the private slot holding type and value, then a getter
    // (2) and a setter (3) that share the public name. The slot's name is a number between
    // underscore and variable name, as in _1175537958hideBar.
    const auto bindable = [&](const char* slot, const char* name, const char* type, uint32_t value, uint8_t kind,
                              const char* package = "") {
        traits.push_back(AbcTrait::Slot(abc.QName(priv, slot), abc.QName(package, type), value, kind));
        traits.push_back(AbcTrait::Method(2, abc.QName(pub, name), method()));
        traits.push_back(AbcTrait::Method(3, abc.QName(pub, name), method()));
    };
    // A zero value and kind leave the variable without an initial value, whereas message passes
    // the pool index of "Ready".
    bindable("_1175537958hideBar", "hideBar", "Boolean", 0, 0);
    bindable("_-954925063message", "message", "String", abc.String("Ready"), 0x01);
    bindable("_2041113471txtAlign", "txtAlign", "String", abc.String("center"), 0x01);
    bindable("_97299bar", "bar", "Button", 0, 0, "mx.controls");
    bindable("_-892481550status1", "status1", "Label", 0, 0, "mx.controls");
    // The effect has a plain public slot and no accessor pair, unlike the variables and children
    // above.
    traits.push_back(AbcTrait::Slot(abc.QName(pub, "fadeEffect"), abc.QName("mx.effects", "Fade")));
    // The factory's index is handed back through the reference so that the test can attach
    // statements to this method later.
    traits.push_back(AbcTrait::Method(1, abc.QName(priv, "_Main_Fade1_i"), fadeFactory = method()));
}

// String checks show that the expected markup is there; the compile then catches what they cannot,
// such as a member declared twice or a binding to an unknown name.
TEST(MxmlCompile, ADocumentWithBindingsBindableVariablesIdedChildrenAndAnEffectCompiles)
{
    const fs::path sdk = RoyaleSdk();
    const fs::path compiler = sdk / "js/bin/mxmlc";
    const fs::path manifest = sdk / "frameworks/projects/MXRoyale/src/main/resources/mx-royale-manifest.xml";
    if (!fs::exists(compiler) || !fs::exists(manifest) || test::InstalledProgram("java").empty())
        GTEST_SKIP() << "Apache Royale's compiler is not installed (scripts/setup installs it)";

    // Captured by reference below and filled in by the callback, which must have run before the
    // effect's statements are attached under this index.
    uint32_t fadeFactory = 0;
    DocumentClass doc(
        [&](AbcAsm& abc, std::vector<AbcTrait>& traits) { BindableTraitsAndEffect(abc, traits, fadeFactory); });
    // Function(n) refers to the method whose statements are set as spare[n]. Function(0) thus
    // yields the root's children, and Function(1), bound to bar.visible, returns !hideBar, which
    // gives visible="{!hideBar}".
    doc.Statements(doc.constructor) = {
        DocumentDescriptor(Descriptor({{"type", "Application"}, {"propertiesFactory", doc.Function(0)}})),
    };
    // The ids are quoted inside the strings because descriptor values are expression text; type
    // names are given bare.
    doc.Statements(doc.spare[0]) = {ReturnLiteral(
        {{"childDescriptors", ArrayOf({Descriptor({{"type", "Button"}, {"id", "\"bar\""}}),
                                       Descriptor({{"type", "Label"}, {"id", "\"status1\""}})})}})};
    doc.Statements(doc.bindingsSetup) = {
        BindingTo(doc.Function(1), "bar.visible"),
        BindingTo(doc.Function(2), "status1.text"),
        BindingTo(doc.Function(3), "status1.textAlign"),
        BindingTo(doc.Function(4), "bar.showEffect"),
    };
    doc.Statements(doc.spare[1]) = {{0x48, {"!hideBar"}, "return !hideBar"}};
    doc.Statements(doc.spare[2]) = {{0x48, {"message"}, "return message"}};
    doc.Statements(doc.spare[3]) = {{0x48, {"txtAlign"}, "return txtAlign"}};
    doc.Statements(doc.spare[4]) = {{0x48, {"fadeEffect"}, "return fadeEffect"}};
    // The store to this.fadeEffect gives the element its id; the two earlier stores become its
    // attributes.
    doc.Statements(fadeFactory) = {{0, {"_loc_1", "new Fade()"}},
                                   {kSetProperty, {"_loc_1.alphaFrom", "0"}},
                                   {kSetProperty, {"_loc_1.duration", "500"}},
                                   {kSetProperty, {"this.fadeEffect", "_loc_1"}},
                                   {0x48, {"_loc_1"}, "return _loc_1"}};
    CBananaParse& parse = doc.Parse();
    kvx::MxmlDocumentParts parts;
    // A borrowed pointer: the parse has to keep its tree alive until the document text has been
    // made.
    parts.root = parse.root.get();
    parts.scriptText = parse.GetScriptText();
    std::string css;
    const std::string text = kvx::MxmlDocumentText(parts, false, "", css);

    // These are non-fatal expectations, so the compile still runs and reports its own errors when
    // a part is missing.
    for (const char* part : {"visible=\"{!hideBar}\"", "textAlign=\"{txtAlign}\"", "showEffect=\"{fadeEffect}\"",
                             "<mx:Fade alphaFrom=\"0\" duration=\"500\" id=\"fadeEffect\"/>",
                             "[Bindable]\r\n        public var  message:String = \"Ready\";"})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    // The children's ids declare them; the script block does not again.
    for (const char* part : {"var  bar", "var  status1"}) EXPECT_EQ(text.find(part), std::string::npos) << text;

    const test::ScratchDir dir;
    fs::create_directories(dir.path() / "src");
    // Binary mode keeps the CR LF pairs as written. The temporary stream closes at the end of this
    // statement, so the file is complete before the compiler opens it.
    std::ofstream(dir.path() / "src/Main.mxml", std::ios::binary) << text;
    const std::string libraries = (sdk / "frameworks/js/libs").string();
    // The += options add to the compiler's configured values instead of replacing them. The
    // namespace option pairs the 2006 URI with the manifest that maps its tags to classes.
    const test::CommandResult compiled = test::RunCommand(
        compiler.string(), {"-targets=JSRoyale", "-debug=true", "-js-library-path+=" + libraries + "/MXRoyaleJS.swc",
                            "-js-library-path+=" + libraries + "/MXRoyaleBaseJS.swc",
                            "-namespace+=" + std::string(kMxml2006Namespace) + "," + manifest.string(),
                            "-js-output=" + (dir.path() / "out").string(), (dir.path() / "src/Main.mxml").string()});
    // On failure the generated document is printed with both output streams, since the scratch
    // file itself is not shown.
    EXPECT_EQ(compiled.exitCode, 0) << text << "\n" << compiled.out << compiled.err;
}

} // namespace

} // namespace kvx
