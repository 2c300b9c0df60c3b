/*
 * Turns one frame of a parsed movie into a sprite and fills the shared library on the way. The
 * root's tags are converted in order, each result joining the library under its character id. The
 * requested frame is laid out only afterwards, because placements look their objects up there by
 * id. A nested sprite lays out its first frame while it is being converted, so whatever it places
 * must have been added before it.
 */
#include "model/render/movie_import_standin.h"

#include "model/image/image.h"
#include "model/library/library.h"
#include "model/object/data_keeper.h"
#include "model/shape/morph_shape.h"
#include "model/shape/shape_parser.h"
#include "model/text/font.h"
#include "model/text/text.h"
#include "model/timeline/button.h"
#include "model/timeline/sprite.h"
#include "model/value/swf_conversions.h"
#include "swf/parse/bitmap_files.h"
#include "swf/parse/swf_parse.h"
#include "swf/parse/timeline_records.h"
#include "swf/records/tag_code.h"

#include <vector>

namespace {

// The one library of the program: an object already there under an id is used in place of the
// movie's own.
zelLibrary& Library()
{
    return zelDataKeeper::Instance().Library();
}

std::vector<uint8_t> Bytes(std::span<const uint8_t> span)
{
    return {span.begin(), span.end()};
}

// One layer per placed character, the highest depth first (drawn on top).
void ShowFrame(const CSWFFrame& frame, zelSprite& sprite)
{
    const auto& characters = frame.Characters();
    for (auto it = characters.rbegin(); it != characters.rend(); ++it) {
        const CSWFCharacterVal& value = *(*it)->value;
        zelObj* object = Library().FindComponent(value.characterId);
        // A character that was not converted has nothing to show. A placement with a clip depth is
        // a mask for other layers, not a picture, and is left out.
        if (!object || value.hasClipDepth) continue;
        zelMatrix matrix;
        MatrixFromSwf(value.matrix, matrix);
        zelCxform cxform;
        ReadSwfCxform(value.colorTransform, cxform);
        auto layer = std::make_unique<zelLayer>(sprite.Timeline().NextLayerName(), 1);
        // The key goes into the layer's first clip, so a new layer must come with one.
        layer->FrameClips().front()->AddCharacterKey(object, matrix, cxform, int16_t(value.ratio), nullptr);
        sprite.Timeline().AddLayer(std::move(layer));
    }
}

std::unique_ptr<zelObj> Convert(const CSWFParse& parse, const CSWFTag& record)
{
    // From SWF 6 on, text is stored as UTF-8; before that, in the system's code page.
    const bool unicode = parse.GetVersion() >= 6;
    switch (record.tagCode) {
    case TagCode::DefineShape:
    case TagCode::DefineShape2:
    case TagCode::DefineShape3:
    case TagCode::DefineShape4: {
        auto shape = std::make_unique<zelShape>();
        zelShapeParser().ParseShape(parse.GetRecordBytes(record), *shape);
        return shape;
    }
    case TagCode::DefineBits:
    case TagCode::DefineBitsJpeg2:
    case TagCode::DefineBitsJpeg3:
    case TagCode::DefineBitsJpeg4:
    case TagCode::DefineBitsLossless:
    case TagCode::DefineBitsLossless2: {
        std::vector<uint8_t> file;
        ImageFileType type;
        // Null makes the import skip this character and carry on with the next.
        if (!parse.DecodeBitmapTag(record, file, type)) return nullptr;
        const int32_t format = type == ImageFileType::Jpeg ? ImageFormatJpeg
                               : type == ImageFileType::Png ? ImageFormatPng
                               : type == ImageFileType::Bmp ? ImageFormatBmp
                                                            : ImageFormatNone;
        if (format == ImageFormatNone) return nullptr;
        auto image = std::make_unique<zelImage>();
        image->SetImageData(std::move(file), format);
        // Bounds are in twips, 20 to a pixel, so an image 100 pixels wide gets 2000. Width and
        // height are read only after SetImageData has received the file.
        image->bounds.Set(0, 0, image->width * 20, image->height * 20);
        return image;
    }
    case TagCode::DefineFont:
    case TagCode::DefineFont2:
    case TagCode::DefineFont3: {
        auto font = std::make_unique<zelFont>();
        // The bytes must be set before the conversion, here and in the cases below.
        font->SetTagBytes(Bytes(parse.GetRecordBytes(record)));
        font->ConvertFontTag(unicode, true);
        // DefineFont3 stores glyph outlines in units 20 times finer than the earlier font tags.
        if (record.tagCode == TagCode::DefineFont3) font->glyphScaleDivisor = 20;
        return font;
    }
    case TagCode::DefineText:
    case TagCode::DefineText2:
    case TagCode::DefineEditText: {
        auto text = std::make_unique<zelText>();
        text->SetTagBytes(Bytes(parse.GetRecordBytes(record)));
        text->ConvertTextTag(unicode, nullptr);
        return text;
    }
    case TagCode::DefineMorphShape:
    case TagCode::DefineMorphShape2: {
        auto morph = std::make_unique<zelMorphShape>();
        const std::span<const uint8_t> body = parse.GetRecordBody(record);
        // Drops the two bytes of the character id that open the tag's body. A body shorter than
        // that is passed whole, since subspan(2) would reach past its end.
        morph->SetTagBytes(Bytes(body.size() >= 2 ? body.subspan(2) : body));
        // The form tells the two morph tags apart and is set before parsing.
        morph->form = record.tagCode == TagCode::DefineMorphShape2 ? 2 : 1;
        morph->ParseFromSwf();
        return morph;
    }
    case TagCode::DefineButton:
    case TagCode::DefineButton2: {
        auto button = std::make_unique<zelButton>();
        button->SetTagBytes(Bytes(parse.GetRecordBytes(record)));
        button->ParseFromSwf(parse.GetVersion());
        return button;
    }
    case TagCode::DefineSprite: {
        auto sprite = std::make_unique<zelSprite>();
        const auto* tag = dynamic_cast<const CSWFSpriteTag*>(&record);
        // Only the first frame is shown. A sprite without frames still becomes an empty object, so
        // placements of it find something.
        if (tag && !tag->Frames().empty()) ShowFrame(*tag->Frames().front(), *sprite);
        return sprite;
    }
    default:
        return nullptr;
    }
}

} // namespace

std::unique_ptr<zelSprite> ImportMovieStandIn(const CSWFParse& parse, uint32_t frame, std::string& error)
{
    const CSWFSpriteTag* root = parse.GetRoot();
    // Frames count from 0 here and from 1 in the message: a request for frame 0 of an empty movie
    // reports frame 1.
    if (!root || frame >= root->Frames().size()) {
        error = "the movie has no frame " + std::to_string(frame + 1);
        return nullptr;
    }
    for (const CSWFTag* record : root->Children()) {
        // Font info completes a font added earlier and carries that font's id. It has to be
        // handled before the check for known ids, which would skip it.
        if (record->tagCode == TagCode::DefineFontInfo || record->tagCode == TagCode::DefineFontInfo2) {
            if (auto* font = dynamic_cast<zelFont*>(Library().FindComponent(record->characterId))) {
                font->SetTagBytes(Bytes(parse.GetRecordBytes(*record)));
                font->ConvertFontInfoTag(parse.GetVersion() >= 6);
            }
            continue;
        }
        // Id 0 marks a tag that defines no character. For a repeated id the first definition
        // stays.
        if (record->characterId == 0 || Library().FindComponent(record->characterId)) continue;
        std::unique_ptr<zelObj> object = Convert(parse, *record);
        if (!object) continue;
        // Set before the object is handed over, because later lookups go by this id.
        object->characterId = record->characterId;
        // Bounds found by the conversion win; the tag's own serve only where none were set.
        if (object->bounds == Rect())
            object->bounds.Set(record->bounds.xmin, record->bounds.ymin, record->bounds.xmax, record->bounds.ymax);
        Library().AddComponent(std::move(object), true);
    }
    auto sprite = std::make_unique<zelSprite>();
    // Runs after the loop so that every character the loop could convert can be found.
    ShowFrame(*root->Frames()[frame], *sprite);
    return sprite;
}
