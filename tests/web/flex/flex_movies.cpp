#include "flex_movies.h"

#include "support/abc_asm.h"
#include "support/movie_kit/kit_writer.h"
#include "support/swf_fixture_builder.h"
#include "swf/records/tag_code.h"

namespace test::flex {

namespace {

constexpr uint8_t kGetLocal0 = 0xD0, kPushScope = 0x30, kFindPropStrict = 0x5D, kPop = 0x29, kReturnVoid = 0x47;

} // namespace

std::vector<uint8_t> FlexBlock(const std::vector<ClassSpec>& classes)
{
    AbcAsm abc;
    abc.String("Application");
    bool anyDescriptor = false;
    for (const ClassSpec& spec : classes) anyDescriptor = anyDescriptor || spec.descriptor;
    const uint32_t descriptor = anyDescriptor ? abc.QName("mx.core", "UIComponentDescriptor") : 0;
    std::vector<AbcTrait> scriptTraits;
    for (const ClassSpec& spec : classes) {
        AbcClass c;
        c.name = abc.QName(spec.package, spec.name);
        c.superName = abc.QName(spec.basePackage, spec.base);
        c.flags = 0x01;
        std::vector<uint8_t> code = {kGetLocal0, kPushScope};
        if (spec.descriptor) {
            code.push_back(kFindPropStrict);
            code.push_back(uint8_t(descriptor));
            code.push_back(kPop);
        }
        code.push_back(kReturnVoid);
        c.instanceInit = spec.constructorBody ? abc.AddMethodWithBody(code) : abc.AddMethod({});
        c.classInit = abc.AddMethodWithBody({kReturnVoid});
        scriptTraits.push_back(AbcTrait::Class(c.name, abc.AddClass(c)));
    }
    abc.AddScript(abc.AddMethodWithBody({kGetLocal0, kPushScope, kReturnVoid}), scriptTraits);
    return abc.Build();
}

std::vector<uint8_t> MovieOfBlocks(const std::vector<std::vector<uint8_t>>& blocks)
{
    FMovieWriter writer;
    writer.AddTag(kit::Block(writer, TagCode::FileAttributes, Bytes().U32(0x08)));
    for (const auto& block : blocks) writer.AddTag(kit::Block(writer, TagCode::DoAbc, block));
    writer.AddTag(kit::ShowFrame());
    return kit::Finish(writer, 10);
}

} // namespace test::flex
