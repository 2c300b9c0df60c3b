/*
 * Builds small movies byte by byte and offers helpers to find items in the resource tree made from
 * them. The body functions give the content of single tags, SwfFixtureBuilder strings the tags
 * together, and Fws returns the finished file as bytes. A test passes those bytes to WriteMovie,
 * opens the returned path in a tree, and looks at the result through ChildTexts and FindChild.
 */
#include "tree_fixtures.h"

#include "appcore/string_table.h"
#include "support/action_asm.h"
#include "support/media_records.h"
#include "swf/records/tag_code.h"
#include "util/utf.h"

namespace kvx {

namespace test {

// An id without an English string gives "?", so a missing text shows up in a comparison instead of
// passing as blank.
std::u16string RecordingHost::LoadString(unsigned id)
{
    const auto text = kvx::EnglishString(id);
    return text ? std::u16string(*text) : u"?";
}

namespace {

// The four zero bytes after the bounds are the fill count, the line count, the two index widths,
// and the end record padded to a whole byte.
ByteVector ShapeBody(uint16_t id)
{
    // No styles and an end record at once.
    return Bytes().U16(id).Raw(RectBytes(0, 200, 0, 200)).U8(0).U8(0).U8(0).U8(0);
}

// Format 5 is 32-bit ARGB, so the four compressed bytes are the one opaque pixel of a 1 by 1
// image.
ByteVector PixelImageBody(uint16_t id)
{
    return Bytes().U16(id).U8(5).U16(1).U16(1).Raw(Deflate(ByteVector{0xFF, 0x10, 0x20, 0x30}));
}

// An edit text with the initial text "hello": HasText, no font.
ByteVector EditTextBody(uint16_t id)
{
    // With HasText alone set, no font, colour, length or layout fields follow the flags. The first
    // string fills the variable name field, which comes before the initial text.
    return Bytes().U16(id).Raw(RectBytes(0, 400, 0, 200)).U8(0x80).U8(0).Str("").Str("hello");
}

// Pushes the text and traces it; the closing 0x00 ends the action list.
ByteVector TraceAction(std::string_view text)
{
    return ActionAsm().Push({PushValue::Str(text)}).Op(0x26).Op(0x00).Bytes();
}

} // namespace

ByteVector ResourceMovie()
{
    SwfFixtureBuilder movie;
    // The sprite's two ShowFrame tags sit inside its own body and do not count for the main
    // timeline. The script stands before the first outer ShowFrame, which puts it in frame 1.
    movie.Tag(TagCode::DefineShape, ShapeBody(1))
        .Tag(TagCode::DefineShape, ShapeBody(2))
        .Tag(TagCode::DefineBitsLossless2, PixelImageBody(3))
        .Tag(TagCode::DefineBitsLossless2, PixelImageBody(4))
        .Tag(TagCode::DefineSprite, SpriteBody(5, 2, SwfFixtureBuilder().ShowFrame().ShowFrame().End().Records()))
        .Tag(TagCode::DefineSound, DefineSoundBody(6, SoundFormatByte(0, 0, false, false), 4, {1, 2, 3, 4}))
        .Tag(TagCode::DefineEditText, EditTextBody(7))
        .Tag(TagCode::DoAction, TraceAction("main"))
        .ShowFrame()
        .ShowFrame()
        .ShowFrame()
        .End();
    return movie.Fws();
}

ByteVector MixedResourceMovie()
{
    const ByteVector pixel = Deflate(ByteVector{0xFF, 0x10, 0x20, 0x30});
    SwfFixtureBuilder movie;
    // Id 4 is the video here, not an image as in ResourceMovie, and the font info refers to a font
    // 9 that no tag defines.
    movie.Tag(2, ShapeBody(1))
        .Tag(2, ShapeBody(2))
        .Tag(36, Bytes().U16(3).U8(5).U16(1).U16(1).Raw(pixel))
        .Tag(13, Bytes().U16(9).U8(1).Str("").U8(0))
        .Tag(18, Bytes().U8(0x02).U8(0x02).U16(0))
        .Tag(60, Bytes().U16(4).U16(0).U16(16).U16(16).U8(0).U8(2))
        .Tag(39, SpriteBody(5, 2, SwfFixtureBuilder().ShowFrame().ShowFrame().End().Records()))
        .ShowFrame()
        .ShowFrame()
        .ShowFrame()
        .End();
    return movie.Fws();
}

std::vector<std::string> ChildTexts(const kvx::ResourceTreeModel& tree, kvx::TreeItemId item)
{
    std::vector<std::string> texts;
    for (kvx::TreeItemId child : tree.GetChildren(item)) texts.push_back(WideToNativeUtf8(tree.GetItemText(child)));
    return texts;
}

// Takes the first match in tree order, so a prefix ending in a number also fits longer ones:
// "sprite 1" would match "sprite 10".
kvx::TreeItemId FindChild(const kvx::ResourceTreeModel& tree, kvx::TreeItemId parent, const std::string& prefix)
{
    for (kvx::TreeItemId child : tree.GetChildren(parent))
        if (WideToNativeUtf8(tree.GetItemText(child)).rfind(prefix, 0) == 0) return child;
    return kvx::kNoItem;
}

std::string WriteMovie(const ScratchDir& scratch, const std::string& name, const ByteVector& bytes)
{
    const std::filesystem::path path = scratch / name;
    WriteFile(path, bytes);
    return path.string();
}

} // namespace test

} // namespace kvx
