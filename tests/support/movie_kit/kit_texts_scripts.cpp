// The kit's movies of texts, buttons and scripts.
#include "kit_writer.h"
#include "movie_kit.h"

#include "support/abc_asm.h"
#include "support/action_asm.h"
#include "support/action_codes.h"
#include "support/swf_fixture_builder.h"
#include "swf/records/asset_records.h"
#include "swf/records/bit_stream.h"
#include "swf/records/tag_code.h"
#include "swf/write/edit_text_tag.h"
#include "swf/write/font_tag.h"
#include "swf/write/shape_records.h"
#include "swf/write/sprite_tag.h"
#include "swf/write/text_tags.h"

namespace kvx {

namespace test::kit {

namespace {

using namespace test::action_codes;
using V = PushValue;

// One button record: the shape in every state at depth 1, no transform.
ByteVector ButtonRecord(uint16_t shape)
{
    FBitStream record;
    // The low four bits are the up, over, down and hit-test states, so the one shape is also the
    // area that reacts to the mouse.
    record.WriteByte(0x0F);
    record.WriteWord(shape);
    record.WriteWord(1);
    FMatrix().Write(record);
    // The matrix is packed in bits, and the colour transform after it has to start on a byte
    // boundary.
    record.FlushBits();
    FCXFormWAlpha(false, false, 256, 256, 256, 256, 0, 0, 0, 0).Write(record);
    record.FlushBits();
    return record.TakeBytes();
}

// BUTTONCONDACTION: the size of the record (0 for the last), the condition, the actions.
ByteVector CondAction(uint16_t condition, uint8_t action, bool last)
{
    const ByteVector actions = {action, kEnd};
    // The size counts from its own first byte to the next record: 2 bytes for itself, 2 for the
    // condition and 2 for the actions make 6.
    return Bytes().U16(last ? 0 : uint16_t(4 + actions.size())).U16(condition).Raw(actions);
}

// class com.example.Main: a constructor calling super() and an empty static initialiser.
std::vector<uint8_t> MainClassBlock()
{
    constexpr uint8_t kGetLocal0 = 0xD0, kPushScope = 0x30, kConstructSuper = 0x49, kReturnVoid = 0x47;
    AbcAsm abc;
    const uint32_t object = abc.QName("", "Object");
    const uint32_t main = abc.QName("com.example", "Main");
    AbcClass c;
    c.name = main;
    c.superName = object;
    c.flags = 0x01;
    // The 0 after kConstructSuper is its operand, the number of arguments passed on to the super
    // constructor.
    c.instanceInit = abc.AddMethodWithBody({kGetLocal0, kPushScope, kGetLocal0, kConstructSuper, 0, kReturnVoid});
    c.classInit = abc.AddMethodWithBody({kReturnVoid});
    const uint32_t index = abc.AddClass(c);
    // The class trait needs the index that AddClass returned, so this script can only be added
    // after the class.
    abc.AddScript(abc.AddMethodWithBody({kGetLocal0, kPushScope, kReturnVoid}), {AbcTrait::Class(main, index)});
    const uint32_t greet = abc.QName("com.example", "greet");
    // Both bodies are added while the arguments are evaluated, in an order C++ leaves open, so
    // their method numbers may differ between compilers; nothing here depends on them, as each use
    // takes the returned value.
    abc.AddScript(abc.AddMethodWithBody({kGetLocal0, kPushScope, kReturnVoid}),
                  {AbcTrait::Method(1, greet, abc.AddMethodWithBody({kReturnVoid}))});
    return abc.Build();
}

// Appends code that leaves one value on the stack, found by walking the path from _global: {"pkg",
// "Widget"} gives _global.pkg.Widget, and an empty path gives _global itself, ready as the target
// of a SetMember.
ActionAsm& Global(ActionAsm& code, std::initializer_list<const char*> path)
{
    code.Push({V::Str("_global")}).Op(kGetVariable);
    for (const char* name : path) code.Push({V::Str(name)}).Op(kGetMember);
    return code;
}

// The guard and constructor of class pkg.Widget as the compiler writes an
// init clip: package object, class function in register 1, its flags.
std::vector<uint8_t> WidgetClassActions()
{
    constexpr uint16_t kPreloadThis = 0x0001;
    ActionAsm code;
    code.ConstantPool({"_global"});
    // Two Nots turn the value into a Boolean of the same truth, and If jumps when it is true, so
    // an existing package object is kept and not replaced by an empty one.
    Global(code, {"pkg"}).Op(kNot).Op(kNot).If("package");
    Global(code, {}).Push({V::Str("pkg"), V::Int(0), V::Str("Object")}).Op(kNewObject).Op(kSetMember);
    code.Label("package").Op(kPop);
    Global(code, {"pkg", "Widget"}).Op(kNot).Op(kNot).If("classEnd");
    // The package object and the member name wait on the stack while the function is made;
    // SetMember later takes all three.
    code.Push({V::Str("pkg")}).Op(kGetVariable).Push({V::Str("Widget")});
    // An anonymous function without parameters and with 4 registers. Both labels of its span stand
    // at the same place, so the body is empty.
    code.Begin(kDefineFunction2).Str("").U16(0).U8(4).U16(kPreloadThis).Span("body", "end").End();
    code.Label("body").Label("end");
    // StoreRegister leaves the value on the stack, so the function is still there for SetMember
    // while register 1 keeps it for the prototype lookup below.
    code.Begin(kStoreRegister).U8(1).End().Op(kSetMember);
    code.Push({V::Register(1), V::Str("prototype")}).Op(kGetMember).Begin(kStoreRegister).U8(2).End().Op(kPop);
    // Arguments are pushed last one first, then their count and the name, so this calls
    // ASSetPropFlags(prototype, null, 1). The Pop after classEnd drops the result.
    code.Push({V::Int(1), V::Null(), V::Register(2), V::Int(3), V::Str("ASSetPropFlags")}).Op(kCallFunction);
    return code.Label("classEnd").Op(kPop).Op(kEnd).Bytes();
}

} // namespace

Movie StaticTextWithFont()
{
    FMovieWriter writer;
    auto font = std::make_unique<FDTDefineFont2>(writer, "KitSans", FDTDefineFont2::kNone, false, false, 800, 200, 0, 1);
    // "A" as a filled triangle in the 1024-unit em square.
    auto glyph = std::make_unique<FShape>();
    // The pen starts at the origin on the baseline, and the edges go to (400, -800), (800, 0) and
    // back to (0, 0); y grows downwards, so the tip is above the baseline.
    glyph->AddShapeRec(std::make_unique<FShapeRecChange>(false, false, true, false, true, 0, 0, 0, 1, 0, nullptr, nullptr));
    glyph->AddShapeRec(std::make_unique<FShapeRecEdgeStraight>(400, -800));
    glyph->AddShapeRec(std::make_unique<FShapeRecEdgeStraight>(400, 800));
    glyph->AddShapeRec(std::make_unique<FShapeRecEdgeStraight>(-800, 0));
    glyph->AddShapeRec(std::make_unique<FShapeRecEnd>());
    font->AddGlyph(std::move(glyph), 'A', 900, FRect(0, -800, 800, 0));
    const uint16_t fontId = Add(writer, std::move(font));
    // The text refers to the font by id, so the font has been added before it. At a height of 480
    // the glyph is 800 * 480 / 1024 = 375 twips tall, which fits the 400 of the bounds.
    auto text = std::make_unique<FDTDefineText2>(writer, FRect(0, -400, 500, 0), FMatrix());
    text->AddTextRecord(std::make_unique<FTextChangeRecord>(true, true, true, true, fontId, 480, FColor(0, 0, 0),
                                                            0, 0, true));
    auto glyphs = std::make_unique<FTextGlyphRecord>();
    // The first number is the glyph's index in the font, not its character code. The advance is
    // the font's 900 scaled to the text height, 900 * 480 / 1024 = 421.9, rounded to 420.
    glyphs->AddGlyphEntry(0, 420);
    text->AddTextRecord(std::move(glyphs));
    return PlacedOnce(writer, Add(writer, std::move(text)), 1000, 1000);
}

Movie DynamicHtmlText()
{
    FMovieWriter writer;
    FDTDefineEditText::Params params;
    params.html = params.hasText = params.multiline = params.wordWrap = params.readOnly = true;
    // The text carries both a variable name and initial HTML; its face "_sans" is a device font,
    // so the movie needs no font tag.
    params.variableName = "message";
    params.initialText = "<p align=\"left\"><font face=\"_sans\" size=\"12\">Hello <b>world</b></font></p>";
    return PlacedOnce(writer, Add(writer, std::make_unique<FDTDefineEditText>(writer, FRect(0, 0, 4000, 800), params)),
                      500, 500);
}

Movie ButtonWithTwoActions()
{
    FMovieWriter writer;
    const uint16_t shape = AddRectangle(writer, 2000, 1000, FColor(0, 128, 0));
    // The button's body is written by hand, so its id has to be taken from the writer here; the
    // same id goes into the body and into the placement.
    const uint16_t id = writer.NextCharacterId();
    // Release (0x0008) plays, roll-over (0x0001) stops.
    const ByteVector records = Bytes().Raw(ButtonRecord(shape)).U8(0);
    Bytes body;
    // The action offset counts from its own field: 2 bytes for itself plus the records with their
    // closing zero byte, which leads to the first condition record.
    body.U16(id).U8(0).U16(uint16_t(2 + records.size())).Raw(records);
    body.Raw(CondAction(0x0008, kPlay, false)).Raw(CondAction(0x0001, kStop, true));
    writer.AddTag(Block(writer, TagCode::DefineButton2, body));
    return PlacedOnce(writer, id, 1000, 1000);
}

Movie As3Class()
{
    FMovieWriter writer;
    // FileAttributes: ActionScript 3.
    writer.AddTag(Block(writer, TagCode::FileAttributes, Bytes().U32(0x08)));
    writer.AddTag(Block(writer, TagCode::DoAbc, MainClassBlock()));
    FBitStream symbols;
    // Character id 0 stands for the main timeline, so no character has to be defined for the
    // class.
    kvx::WriteSymbolClass(symbols, {1, {{0, "com.example.Main"}}});
    writer.AddTag(Block(writer, TagCode::SymbolClass, symbols.TakeBytes()));
    writer.AddTag(ShowFrame());
    return Finish(writer, 10);
}

Movie As2Class()
{
    FMovieWriter writer;
    // A sprite of one empty frame, never placed: it only gives the export name and the init
    // actions an id to refer to, and so must be added before both.
    auto sprite = std::make_unique<FDTSprite>(writer);
    sprite->AddTag(ShowFrame());
    const uint16_t id = Add(writer, std::move(sprite));
    writer.AddTag(Block(writer, TagCode::ExportAssets, Bytes().U16(1).U16(id).Str("__Packages.pkg.Widget")));
    writer.AddTag(Block(writer, TagCode::DoInitAction, Bytes().U16(id).Raw(WidgetClassActions())));
    writer.AddTag(ShowFrame());
    // Version 8 and not the default 10: the class is ActionScript 2 code, and its DefineFunction2
    // needs at least version 7.
    return Finish(writer, 8);
}

} // namespace test::kit

} // namespace kvx
