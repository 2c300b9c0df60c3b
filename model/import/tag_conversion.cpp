// The definition records that become library objects: shapes, images,
// buttons, sounds, sprites, morph shapes and videos, and the dispatch by
// tag code. Fonts and texts, and the asset records, have files of their own.
#include "model/import/swf_importer.h"

#include "model/image/image.h"
#include "model/image/image_record.h"
#include "model/library/library.h"
#include "model/shape/morph_shape.h"
#include "model/shape/shape.h"
#include "model/sound/sound.h"
#include "model/timeline/button.h"
#include "model/timeline/sprite.h"
#include "model/video/video.h"
#include "swf/parse/swf_parse.h"
#include "swf/records/record_reader.h"
#include "swf/records/tag_code.h"
#include "swf/records/video_records.h"
#include "util/limits.h"

namespace kvx {

std::unique_ptr<zelObj> SWFImporter::ConvertTag(const CSWFTag& record)
{
    // A record met again while it is converted depends on itself; nesting
    // past the sprite cap can only come from a hostile movie.
    if (inProgress_.contains(&record) || int(inProgress_.size()) >= kvx::GetLimits().spriteNesting.load())
        return nullptr;
    // Insert and erase enclose the conversion, so the size of the set is the current nesting
    // depth. A return placed between them would leave the record refused from then on.
    inProgress_.insert(&record);
    std::unique_ptr<zelObj> object = ConvertDefinition(record);
    inProgress_.erase(&record);
    if (object) FinishObject(*object, record);
    return object;
}

// A null result need not mean failure: records such as DefineButtonSound, ExportAssets and
// SymbolClass are handled by their own methods and give the caller no object to add.
std::unique_ptr<zelObj> SWFImporter::ConvertDefinition(const CSWFTag& record)
{
    switch (record.tagCode) {
    case TagCode::DefineShape:
    case TagCode::DefineShape2:
    case TagCode::DefineShape3:
    case TagCode::DefineShape4: {
        // The images come first, because BitmapIdsAt reads definitions_ and finds no model id for
        // an image that has not been added.
        ConvertDependencies(record);
        auto shape = std::make_unique<zelShape>();
        KeepTag(*shape, record);
        // Say image id 3 is defined at offsets 100 and 900 with model ids 3 and 7, both added. A
        // shape at 500 gets an empty map, but with fillsShownAt_ at 1000 it gets 3 mapped to 7.
        shape->bitmapIds = BitmapIdsAt(record, fillsShownAt_.value_or(record.recordOffset));
        return shape;
    }
    case TagCode::DefineBits:
    case TagCode::DefineBitsJpeg2:
    case TagCode::DefineBitsLossless:
    case TagCode::DefineBitsJpeg3:
    case TagCode::DefineBitsLossless2:
    case TagCode::DefineBitsJpeg4: return MakeImage(record);
    case TagCode::DefineButton:
    case TagCode::DefineButton2: {
        auto button = std::make_unique<zelButton>();
        KeepTag(*button, record);
        // ParseFromSwf is given the movie's version but no record, so KeepTag has to store the
        // button's bytes before it.
        button->ParseFromSwf(parser_.GetVersion());
        return button;
    }
    case TagCode::DefineFont:
    case TagCode::DefineFont2:
    case TagCode::DefineFont3: return MakeFont(record);
    case TagCode::DefineFontInfo:
    case TagCode::DefineFontInfo2: return MakeFontFromInfo(record);
    case TagCode::DefineText:
    case TagCode::DefineText2:
    case TagCode::DefineEditText: return MakeText(record);
    case TagCode::DefineSound: return MakeSound(record);
    case TagCode::DefineButtonSound: ParseButtonSound(record); return nullptr;
    case TagCode::DefineSprite: return MakeSprite(record);
    case TagCode::DefineMorphShape:
    case TagCode::DefineMorphShape2: return MakeMorphShape(record);
    case TagCode::ExportAssets: ApplyExportAssets(record); return nullptr;
    case TagCode::ImportAssets:
    case TagCode::ImportAssets2: MakeImportPlaceholders(record); return nullptr;
    case TagCode::DefineVideoStream: return MakeVideo(record);
    case TagCode::SymbolClass: ApplySymbolClass(record); return nullptr;
    default: return nullptr;
    }
}

void SWFImporter::ConvertDependencies(const CSWFTag& record)
{
    for (const CSWFTag* dependency : record.Children()) ConvertMissing(dependency);
}

void SWFImporter::ConvertMissing(const CSWFTag* record)
{
    // The test is by id, not by record: once the library holds an id, another definition of it is
    // not converted from here. Records of id 0 are skipped too, as 0 means no id in the model.
    if (!record || record->characterId == 0 || library_.FindComponent(record->characterId)) return;
    if (std::unique_ptr<zelObj> object = ConvertTag(*record)) AddDefinition(std::move(object), *record);
}

std::unique_ptr<zelObj> SWFImporter::MakeImage(const CSWFTag& record)
{
    return MakeImageFromRecord(parser_, record, options_.imageForm);
}

std::unique_ptr<zelObj> SWFImporter::MakeSound(const CSWFTag& record)
{
    std::vector<uint8_t> file;
    // The sound is decoded before an object is made, so data that cannot be decoded yields no
    // component.
    if (!parser_.DecodeSoundTag(file, record)) return nullptr;
    auto sound = std::make_unique<zelSound>();
    KeepTag(*sound, record);
    // Replaces the whole tag stored by KeepTag with the body after the id. KeepTag is still needed
    // for the character id and tag code.
    sound->SetTagBytes(CopyTagBody(record, true));
    if (!sound->SetSoundData(std::move(file))) return nullptr;
    return sound;
}

std::unique_ptr<zelObj> SWFImporter::MakeSprite(const CSWFTag& record)
{
    auto sprite = std::make_unique<zelSprite>();
    KeepTag(*sprite, record);
    // The sprite's record is still in inProgress_ while its timeline is built, so a placement that
    // leads back to it gets null from ConvertTag instead of recursing.
    BuildTimeline(record, *sprite);
    return sprite;
}

std::unique_ptr<zelObj> SWFImporter::MakeMorphShape(const CSWFTag& record)
{
    ConvertDependencies(record);
    auto morph = std::make_unique<zelMorphShape>();
    KeepTag(*morph, record);
    morph->SetTagBytes(CopyTagBody(record, true));
    // Bytes and form are both set before ParseFromSwf, which is given no record to read from.
    morph->form = record.tagCode == TagCode::DefineMorphShape2 ? 2 : 1;
    morph->ParseFromSwf();
    return morph;
}

std::unique_ptr<zelObj> SWFImporter::MakeVideo(const CSWFTag& record)
{
    auto video = std::make_unique<zelVideo>();
    KeepTag(*video, record);
    kvx::RecordReader body(parser_.GetRecordBody(record));
    const kvx::DefineVideoStreamRecord stream = kvx::ReadDefineVideoStream(body);
    video->frameCount = stream.frameCount;
    video->width = stream.width;
    video->height = stream.height;
    // Smoothing is bit 0 and deblocking starts at bit 1: deblocking 3 with smoothing gives 3 << 1
    // | 1 = 7.
    video->videoFlags = uint8_t(stream.deblocking << 1 | (stream.smoothing ? 1 : 0));
    // Codec numbers outside 2 to 5 are stored as 0.
    video->codecId = stream.codec >= 2 && stream.codec <= 5 ? stream.codec : 0;
    for (const CSWFTag* child : record.Children()) {
        if (child->tagCode != TagCode::VideoFrame) continue;
        kvx::RecordReader frameBody(parser_.GetRecordBody(*child));
        const kvx::VideoFrameRecord frame = kvx::ReadVideoFrame(frameBody);
        video->frames.emplace_back(frame.data.begin(), frame.data.end());
    }
    // The count in the header may promise more than the movie holds: with 100 announced and 80
    // VideoFrame children, it becomes 80. A count that is too low is left alone.
    if (video->frames.size() < video->frameCount) video->frameCount = uint16_t(video->frames.size());
    return video;
}

} // namespace kvx
