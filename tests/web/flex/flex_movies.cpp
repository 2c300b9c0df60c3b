/*
 * Builds the byte code and SWF records that the Flex export's tests run on. FlexBlock makes
 * skeleton classes whose constructors at most look up the descriptor class, while
 * DescriptorAppBlock spells out a full descriptor tree. The movie functions wrap such blocks in
 * DoABC records between the file attributes and a closing ShowFrame. Names, strings and methods
 * must be added to the assembler before the code that carries their indexes, so everything is
 * built from the inside out.
 */
#include "flex_movies.h"

#include "document_class.h"

#include "support/abc_asm.h"
#include "support/movie_kit/kit_writer.h"
#include "support/swf_fixture_builder.h"
#include "swf/records/asset_records.h"
#include "swf/records/bit_stream.h"
#include "swf/records/tag_code.h"
#include "swf/write/bitmap_tags.h"
#include "swf/write/sprite_tag.h"

namespace kvx {

namespace test::flex {

namespace {

// AVM2 opcodes; those for returning a value, calling and setting a property come from
// document_class.h.
constexpr uint8_t kGetLocal0 = 0xD0, kPushScope = 0x30, kFindPropStrict = 0x5D, kPop = 0x29, kReturnVoid = 0x47;
constexpr uint8_t kPushString = 0x2C, kGetLex = 0x60, kNewFunction = 0x40, kNewObject = 0x55, kNewArray = 0x56,
                  kConstructProp = 0x4A, kConstructSuper = 0x49;

// Opcodes with their u30 operands (each below 128, one byte).
std::vector<uint8_t> Code(std::initializer_list<uint32_t> bytes)
{
    std::vector<uint8_t> code;
    // Each value is cut to its low byte and not encoded as a u30. An operand of 128 or more would
    // read as the start of a longer number and shift everything after it, so blocks built this way
    // must keep their pools small.
    for (uint32_t byte : bytes) code.push_back(uint8_t(byte));
    return code;
}

} // namespace

std::vector<uint8_t> FlexBlock(const std::vector<ClassSpec>& classes)
{
    AbcAsm abc;
    // Added even when no class uses it, so that the descriptor string alone tells the blocks
    // apart.
    abc.String("Application");
    bool anyDescriptor = false;
    for (const ClassSpec& spec : classes) anyDescriptor = anyDescriptor || spec.descriptor;
    // QName puts its strings into the pool, so it is called only when some class needs them.
    // Taking the index before the class names are added also keeps it small enough for the single
    // byte written below, however many classes follow. The 0 is never emitted.
    const uint32_t descriptor = anyDescriptor ? abc.QName("mx.core", "UIComponentDescriptor") : 0;
    std::vector<AbcTrait> scriptTraits;
    for (const ClassSpec& spec : classes) {
        AbcClass c;
        c.name = abc.QName(spec.package, spec.name);
        c.superName = abc.QName(spec.basePackage, spec.base);
        c.flags = 0x01;
        std::vector<uint8_t> code = {kGetLocal0, kPushScope};
        if (spec.descriptor) {
            // The lookup pushes one value and the pop drops it again. The constructor thus refers
            // to the descriptor class without creating one, and the stack is empty at the return.
            code.push_back(kFindPropStrict);
            code.push_back(uint8_t(descriptor));
            code.push_back(kPop);
        }
        code.push_back(kReturnVoid);
        // AddMethod registers a method without a body.
        c.instanceInit = spec.constructorBody ? abc.AddMethodWithBody(code) : abc.AddMethod({});
        c.classInit = abc.AddMethodWithBody({kReturnVoid});
        scriptTraits.push_back(AbcTrait::Class(c.name, abc.AddClass(c)));
    }
    // The script comes last because its traits carry the class indexes returned above. They follow
    // the order of the list, which the tests on block order rely on.
    abc.AddScript(abc.AddMethodWithBody({kGetLocal0, kPushScope, kReturnVoid}), scriptTraits);
    return abc.Build();
}

std::vector<uint8_t> DescriptorAppBlock()
{
    AbcAsm abc;
    abc.String("Application");
    const uint32_t descriptor = abc.QName("mx.core", "UIComponentDescriptor");
    const uint32_t application = abc.QName("mx.core", "Application");
    const uint32_t button = abc.QName("mx.controls", "Button");
    const uint32_t trace = abc.QName("", "trace");
    const auto str = [&](const char* text) { return abc.String(text); };

    // The 1 after the name is the argument count: the string "hi" is the only argument.
    const uint32_t click = abc.AddMethodWithBody(
        Code({kGetLocal0, kPushScope, kFindPropStrict, trace, kPushString, str("hi"), kCallPropVoid, trace, 1,
              kReturnVoid}));
    // function():Object { return {childDescriptors: [new UIComponentDescriptor({type: Button, id: "b1",
    // events: {click: "___Main_Button1_click"}})]}; }
    const uint32_t properties = abc.AddMethodWithBody(Code({
        kGetLocal0, kPushScope, kPushString, str("childDescriptors"), kFindPropStrict, descriptor,
        kPushString, str("type"), kGetLex, button, kPushString, str("id"), kPushString, str("b1"),
        kPushString, str("events"), kPushString, str("click"), kPushString, str("___Main_Button1_click"),
        kNewObject, 1, kNewObject, 3, kConstructProp, descriptor, 1, kNewArray, 1, kNewObject, 1, kReturnValue}));
    // The operand of newobject counts pairs, so 2 takes four stack values: type, Application,
    // propertiesFactory and the function. The object is then the single argument of constructprop.
    // The local pushed before findpropstrict waits underneath as the target of setproperty. The
    // properties method has to exist by now, since newfunction names it by index.
    const uint32_t constructor = abc.AddMethodWithBody(Code({
        kGetLocal0, kPushScope, kGetLocal0, kConstructSuper, 0,
        kGetLocal0, kFindPropStrict, descriptor, kPushString, str("type"), kGetLex, application,
        kPushString, str("propertiesFactory"), kNewFunction, properties, kNewObject, 2,
        kConstructProp, descriptor, 1, kSetProperty, abc.QName("", "_documentDescriptor_"),
        kGetLocal0, kPushString, str("absolute"), kSetProperty, abc.QName("", "layout"), kReturnVoid}));

    AbcClass c;
    c.name = abc.QName("", "Main");
    c.superName = application;
    c.flags = 0x01;
    c.instanceInit = constructor;
    c.classInit = abc.AddMethodWithBody({kReturnVoid});
    // The trait has the same name as the click entry in the descriptor's events; that text is the
    // only link between the two.
    c.instanceTraits = {AbcTrait::Method(1, abc.QName(abc.Namespace(0x05, ""), "___Main_Button1_click"), click)};
    abc.AddScript(abc.AddMethodWithBody({kGetLocal0, kPushScope, kReturnVoid}),
                  {AbcTrait::Class(c.name, abc.AddClass(c))});
    return abc.Build();
}

std::vector<uint8_t> AssetMovie()
{
    FMovieWriter writer;
    writer.AddTag(kit::Block(writer, TagCode::FileAttributes, Bytes().U32(0x08)));
    // The asset classes are built without a descriptor, which keeps them from being collected as
    // MXML components.
    writer.AddTag(kit::Block(writer, TagCode::DoAbc,
                             FlexBlock({{"", "Main"},
                                        {"", "Main__embed_mxml_logo_png_1", "mx.core", "BitmapAsset", false},
                                        {"", "Main_data", "mx.core", "ByteArrayAsset", false},
                                        {"", "Main_sprite", "mx.core", "MovieClipAsset", false}})));
    std::vector<uint8_t> argb;
    // Sixteen opaque pixels whose red rises in steps of 16, from 0 to 240.
    for (int i = 0; i < 4 * 4; ++i) argb.insert(argb.end(), {255, uint8_t(i * 16), 0, 0});
    const uint16_t image =
        kit::Add(writer, std::make_unique<FDTDefineBitsLossless2>(writer, 5, 4, 4, std::span<const uint8_t>(), 0, argb));
    auto spriteTag = std::make_unique<FDTSprite>(writer);
    spriteTag->AddTag(kit::ShowFrame());
    const uint16_t sprite = kit::Add(writer, std::move(spriteTag));
    // This tag is built from raw bytes, so its id is picked by hand and must differ from the ones
    // kit::Add returned.
    constexpr uint16_t kData = 900;
    writer.AddTag(kit::Block(writer, TagCode::DefineBinaryData, Bytes().U16(kData).U32(0).Raw({'D', 'A', 'T', 'A'})));
    FBitStream symbols;
    // The 7 is the number of pairs and must change with the list. The image is bound three times
    // and the data twice, so that names and records differ in number.
    kvx::WriteSymbolClass(symbols, {7,
                                    {{0, "Main"},
                                     {image, "Main__embed_mxml_logo_png_1"},
                                     {kData, "Main_data"},
                                     {sprite, "Main_sprite"},
                                     {image, "_CursorManagerStyle__embed_css_Assets_swf_mx_skins_cursor_BusyCursor"},
                                     {kData, "../evil/x"},
                                     {image, "Main_noclass"}}});
    writer.AddTag(kit::Block(writer, TagCode::SymbolClass, symbols.TakeBytes()));
    FBitStream lonely;
    kvx::WriteSymbolClass(lonely, {1, {{image, "Lonely"}}});
    writer.AddTag(kit::Block(writer, TagCode::SymbolClass, lonely.TakeBytes()));
    writer.AddTag(kit::ShowFrame());
    return kit::Finish(writer, 10);
}

std::vector<uint8_t> MovieOfBlocks(const std::vector<std::vector<uint8_t>>& blocks)
{
    FMovieWriter writer;
    writer.AddTag(kit::Block(writer, TagCode::FileAttributes, Bytes().U32(0x08)));
    // Blocks go in unchecked, so a test may pass a damaged one; an empty list gives a movie
    // without DoABC records.
    for (const auto& block : blocks) writer.AddTag(kit::Block(writer, TagCode::DoAbc, block));
    writer.AddTag(kit::ShowFrame());
    return kit::Finish(writer, 10);
}

} // namespace test::flex

} // namespace kvx
