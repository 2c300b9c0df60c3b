// Names that one block of a movie looks up through a namespace set and
// another block defines: imported from the package that defines them.
#include "as3/movie_abc_files.h"
#include "swf/records/tag_code.h"

#include "class_writer_helpers.h"
#include "swf/parse/parsed_movie.h"

#include <gtest/gtest.h>

namespace kvx {

namespace {

using test::AbcAsm;
using test::AbcTrait;
using test::MethodWithBody;

// The framework's block: an interface, two classes of its own and a player
// class it names by its package.
AbcAsm FrameworkBlock()
{
    AbcAsm abc;
    const uint32_t init = abc.AddMethodWithBody({0x47});
    const uint32_t factory = abc.QName("mx.core", "IFlexModuleFactory");
    abc.AddClass({.name = factory, .flags = AS3ClassSource::kInterface, .instanceInit = init, .classInit = init});
    const uint32_t bytes = abc.QName("util", "Bytes");
    abc.AddClass({.name = bytes, .flags = AS3ClassSource::kSealed, .instanceInit = init, .classInit = init});
    const uint32_t manifest = abc.QName("util", "Manifest");
    abc.AddClass({.name = manifest, .flags = AS3ClassSource::kSealed, .instanceInit = init, .classInit = init});
    abc.AddScript(init, {AbcTrait::Class(factory, 0), AbcTrait::Class(bytes, 1), AbcTrait::Class(manifest, 2),
                         AbcTrait::Slot(abc.QName("mx.core", "mx_internal"), abc.QName("", "Namespace"))});
    abc.QName("flash.utils", "ByteArray");
    return abc;
}

// The application's block names all of those only through its namespace set.
AbcAsm ApplicationBlock()
{
    AbcAsm abc;
    const uint32_t set = abc.NamespaceSet({abc.PackageNamespace("app"), abc.PackageNamespace("mx.core"),
                                           abc.PackageNamespace("util"), abc.PackageNamespace("flash.utils"),
                                           abc.PackageNamespace("")});
    const auto throughSet = [&](const char* name) { return uint8_t(abc.Multiname(0x09, {abc.String(name), set})); };
    const uint8_t bytes = throughSet("Bytes"), byteArray = throughSet("ByteArray");
    const uint8_t manifest = throughSet("Manifest"), read = throughSet("readNumber");
    // Bytes.readNumber(new ByteArray(), param1.Manifest): Manifest is a property here, no definition.
    const std::vector<uint8_t> constructor = {0xD0, 0x30, 0x60, bytes, 0x5D, byteArray, 0x4A, byteArray, 0,
                                              0xD1, 0x66, manifest, 0x4F, read, 2, 0x47};
    const uint32_t manager = abc.QName("app", "Manager");
    abc.AddClass({.name = manager,
                  .flags = AS3ClassSource::kSealed,
                  .interfaces = {throughSet("IFlexModuleFactory")},
                  .instanceInit = MethodWithBody(abc, {.paramTypes = {0}}, constructor),
                  .classInit = abc.AddMethodWithBody({0x47})});
    abc.AddScript(abc.AddMethodWithBody({0x47}), {AbcTrait::Class(manager, 0)});
    return abc;
}

// The text of the first class of a movie's first block, written with the
// movie's other block beside it.
std::string FirstClassBesideAnotherBlock(const AbcAsm& first, const AbcAsm& second)
{
    test::SwfFixtureBuilder movie;
    movie.Tag(TagCode::DoAbc, first.Build()).Tag(TagCode::DoAbc, second.Build()).ShowFrame().End();
    const test::ParsedMovie parsed(movie.Fws());
    EXPECT_TRUE(parsed.ok);
    const auto files = MakeAbcFiles(parsed.parse);
    if (files.size() != 2) {
        ADD_FAILURE() << files.size() << " blocks";
        return {};
    }
    files[0]->Parse(false);
    return test::SourceOf(*files[0], 0);
}

TEST(AS3MovieDefinitions, NamesThroughASetAreImportedFromThePackageAnotherBlockNamesThemIn)
{
    const std::string text = FirstClassBesideAnotherBlock(ApplicationBlock(), FrameworkBlock());
    EXPECT_TRUE(text.starts_with("package app\r\n{\r\n"
                                 "    import flash.utils.ByteArray;\r\n"
                                 "    import mx.core.IFlexModuleFactory;\r\n"
                                 "    import util.Bytes;\r\n\r\n"
                                 "    public class Manager implements IFlexModuleFactory\r\n"))
        << text;
    EXPECT_NE(text.find("Bytes.readNumber(new ByteArray(), param1.Manifest);"), std::string::npos) << text;
}

// The Flex compiler names mx.core's mx_internal in a namespace whose URI is
// the package's name, not in the package's own namespace.
TEST(AS3MovieDefinitions, ANamespaceNamedLikeAPackageNamesItsDefinitions)
{
    AbcAsm abc;
    const uint8_t internal = uint8_t(abc.QName(abc.Namespace(0x08, "mx.core"), "mx_internal"));
    const uint8_t document = uint8_t(abc.Multiname(0x0F, {abc.String("_document")}));
    const uint8_t asNamespace = uint8_t(abc.QName("", "Namespace"));
    const std::vector<uint8_t> pushInternal = {0x5D, internal, 0x66, internal, 0x80, asNamespace};
    // mx_internal::_document = this;
    std::vector<uint8_t> constructor = {0xD0, 0x30};
    constructor.insert(constructor.end(), pushInternal.begin(), pushInternal.end());
    constructor.insert(constructor.end(), {0x5D, document});
    constructor.insert(constructor.end(), pushInternal.begin(), pushInternal.end());
    constructor.insert(constructor.end(), {0xD0, 0x61, document, 0x47});
    const uint32_t skin = abc.QName("skins", "ButtonSkin");
    abc.AddClass({.name = skin,
                  .flags = AS3ClassSource::kSealed,
                  .instanceInit = MethodWithBody(abc, {}, constructor),
                  .classInit = abc.AddMethodWithBody({0x47})});
    abc.AddScript(abc.AddMethodWithBody({0x47}), {AbcTrait::Class(skin, 0)});

    const std::string text = FirstClassBesideAnotherBlock(abc, FrameworkBlock());
    EXPECT_TRUE(text.starts_with("package skins\r\n{\r\n    import mx.core.mx_internal;\r\n\r\n")) << text;
    EXPECT_NE(text.find("mx_internal::_document = this;"), std::string::npos) << text;
}

// Read alone, the block knows none of the other's definitions.
TEST(AS3MovieDefinitions, ABlockOutsideAMovieImportsNothingItCannotPlace)
{
    const std::string text = test::SourceOf(*test::ReadBlock(ApplicationBlock()), 0);
    EXPECT_TRUE(text.starts_with("package app\r\n{\r\n\r\n    public class Manager implements IFlexModuleFactory\r\n"))
        << text;
}

} // namespace

} // namespace kvx
