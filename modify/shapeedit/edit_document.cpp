/*
 * Turns shape records, shape files and object files into the edit group and its image library, and
 * writes them out again. Work that needs the document's images runs inside WithModel, which puts
 * this document's keeper in place for the call, so conversions and reads reach its library and no
 * other. Loading clears the document first, while reading a shape file only adds images, and only
 * once its drawing has succeeded. For output, FlattenAll gives one shape, which the two free
 * functions pass to the engine and save as a shape file or a movie.
 */
#include "modify/shapeedit/edit_document.h"

#include "model/image/image.h"
#include "model/import/swf_importer.h"
#include "model/library/library.h"
#include "model/shape/shape.h"
#include "model/shape/shape_file.h"
#include "model/shape/shape_parser.h"
#include "model/stream/i_bin_stream.h"
#include "model/stream/o_bin_stream.h"
#include "modify/engine/replace_payload.h"
#include "modify/engine/swf_engine.h"
#include "modify/shapeedit/drawing_flattener.h"
#include "modify/shapeedit/shape_file_drawing.h"
#include "swf/parse/standalone_movie.h"
#include "swf/parse/swf_parse.h"
#include "swf/parse/swf_tag.h"
#include "swf/records/bit_stream.h"
#include "swf/records/define_shape.h"
#include "swf/write/control_tags.h"
#include "swf/write/movie_writer.h"
#include "swf/write/place_object.h"

#include <algorithm>
#include <filesystem>
#include <map>

namespace kvx {

namespace {

constexpr uint8_t kObjectFileMagic[4] = {'K', 'F', 'C', 'P'};
// The preview movie's version holds every DefineShape the engine makes.
constexpr uint8_t kPreviewVersion = 10;
// The movie has a single frame, so the rate does not change what is shown.
constexpr float kPreviewRate = 12.0f;


// The error_code overload reports a failed removal without throwing, so the caller can still
// return its own write error.
void RemoveQuietly(const std::string& utf8Path)
{
    std::error_code ignored;
    std::filesystem::remove(std::filesystem::u8path(utf8Path), ignored);
}

// The engine emits only images without an id and numbers them in its own
// movie; the shape's images keep their library ids outside the write.
class ImageIdsForWrite {
public:
    // Needs each image listed once by GetUsedComponents: a second entry would save the 0 just set
    // and restore that.
    explicit ImageIdsForWrite(const zelShape& shape)
    {
        std::vector<zelObj*> used;
        shape.GetUsedComponents(used);
        for (zelObj* image : used) {
            saved_.emplace_back(image, image->characterId);
            image->characterId = 0;
        }
    }
    // Runs on every way out of the scope, early failure returns included, so the library ids come
    // back even when the engine refuses the shape.
    ~ImageIdsForWrite()
    {
        for (auto& [image, id] : saved_) image->characterId = id;
    }
    // A copy would restore the same ids a second time, possibly after they had changed.
    ImageIdsForWrite(const ImageIdsForWrite&) = delete;
    ImageIdsForWrite& operator=(const ImageIdsForWrite&) = delete;

private:
    // Borrowed pointers: the images must outlive this object.
    std::vector<std::pair<zelObj*, uint16_t>> saved_;
};

// Clone returns the base type; the cast holds because the copy of a shape is a shape.
std::unique_ptr<zelShape> CloneShape(const zelShape& shape)
{
    return std::unique_ptr<zelShape>(static_cast<zelShape*>(shape.Clone().release()));
}

// Gives 0 for an empty library, so the first new image there gets id 1.
uint16_t HighestId(const zelLibrary& library)
{
    uint16_t highest = 0;
    for (const auto& component : library.Components()) highest = std::max(highest, component->characterId);
    return highest;
}

// Appends the images of an object file; each is read before it is added,
// so a fill names only images read before it.
bool ReadImages(iBinStream& in, zelLibrary& library)
{
    int32_t count = 0;
    in.ReadInt32(count);
    // Two bytes, the type word, are the least an image can take, so an absurd count is refused
    // before the loop starts.
    if (!in.CheckCount(count, 2, "images")) return false;
    for (int32_t i = 0; i < count; ++i) {
        uint16_t type = 0;
        in.ReadUInt16(type);
        if (in.Failed()) return false;
        if (type != GObjImage) return in.Fail("component " + std::to_string(i) + " is not an image");
        auto image = std::make_unique<zelImage>();
        // A failure here leaves the earlier images in the library; LoadFromBytes clears them.
        if (!image->ReadFromBinStream(in)) return false;
        library.AddComponent(std::move(image), false);
    }
    return true;
}

} // namespace

EditDocument::EditDocument() : keeper_(std::make_unique<zelDataKeeper>()) {}
EditDocument::~EditDocument() = default;

// During a model run keeper_ is empty because the run has moved it out; the thread's current
// keeper is then this document's own.
zelLibrary& EditDocument::Library()
{
    return keeper_ ? keeper_->Library() : zelDataKeeper::Instance().Library();
}

// The shapes go before the images that their bitmap fills use.
void EditDocument::Clear()
{
    frameClip_.Clear();
    WithModel([] { zelDataKeeper::Instance().SetLibrary(nullptr); });
}

bool EditDocument::LoadShapeRecord(const CSWFParse& parse, const CSWFTag& record, std::string* error)
{
    Clear();
    return WithModel([&] {
        SWFImporter importer(parse, zelDataKeeper::Instance().Library());
        std::unique_ptr<zelObj> object = importer.ConvertTag(record);
        if (!object || !object->IsType(GObjShape)) return Fail(error, "the record gives no shape");
        auto& shape = static_cast<zelShape&>(*object);
        // The importer keeps the tag as it is; editing needs its records.
        if (shape.records.empty() && shape.fillStyles.empty() && !shape.TagBytes().empty())
            zelShapeParser().ParseShape(shape.TagBytes(), shape);
        // The converted object dies with this call, so the clip gets a copy of its own.
        frameClip_.SetMainShape(CloneShape(shape));
        return true;
    });
}

std::unique_ptr<EditGroup> EditDocument::ReadShapeFile(const std::string& utf8Path, std::string* error,
                                                       std::vector<std::string>* notes)
{
    return WithModel([&]() -> std::unique_ptr<EditGroup> {
        ShapeFileWriter file;
        if (!file.LoadFile(utf8Path)) {
            Fail(error, file.LastError());
            return nullptr;
        }
        zelLibrary& library = zelDataKeeper::Instance().Library();
        // New images take ids after the library's, so the object file names
        // each image once.
        uint16_t nextId = HighestId(library);
        // Held apart from the library until the drawing is read, so that a failure leaves the
        // document unchanged.
        std::vector<std::unique_ptr<zelObj>> images;
        zelShapeParser parser;
        for (const auto& object : file.Objects()) {
            if (!object->IsType(GObjImage)) continue;
            std::unique_ptr<zelObj> copy = object->Clone();
            // At 0xFFFF the next increment would wrap to 0, so the whole file is refused instead.
            if (!copy || nextId == 0xFFFF) {
                Fail(error, "the shape file's images cannot be taken");
                return nullptr;
            }
            // The parser knows the image by the file's id, which the file's shapes use, while the
            // copy gets a fresh one. With 7 as the library's highest id, file images 3 and 9
            // become 8 and 9. The pointer stays good when the unique_ptr moves.
            parser.AddImage(object->characterId, static_cast<zelImage*>(copy.get()));
            copy->characterId = ++nextId;
            images.push_back(std::move(copy));
        }
        ShapeFileDrawing drawing = ReadShapeFileDrawing(file, parser, error);
        // Notes are passed on even when no drawing results, so the caller can tell what was left
        // out.
        if (notes) notes->insert(notes->end(), drawing.notes.begin(), drawing.notes.end());
        if (!drawing.group) return nullptr;
        for (auto& image : images) library.AddComponent(std::move(image), true);
        // A member of a local is not moved implicitly, so the move must be written out.
        return std::move(drawing.group);
    });
}

// The list borrows the clip's shapes, so it is used up before anything can change the clip.
std::unique_ptr<zelShape> EditDocument::FlattenAll() const
{
    std::vector<PlacedShape> drawing;
    frameClip_.GetDrawing(drawing);
    return FlattenDrawing(drawing);
}

std::vector<uint8_t> EditDocument::SaveToBytes() const
{
    return WithModel([&] {
        oBinStream out;
        for (const uint8_t byte : kObjectFileMagic) out.WriteByte(byte);
        out.WriteUInt16(zelDataKeeper::kVersionWord);
        // The images as they are, sequence numbers included: the library's
        // own stream would number them again on reading.
        const auto& components = zelDataKeeper::Instance().Library().Components();
        // Images come before the frame clip so that they are in the library when the clip's fills
        // are read.
        out.WriteInt32(int32_t(components.size()));
        for (const auto& component : components) {
            out.WriteUInt16(uint16_t(component->Type()));
            component->WriteToBinStream(out);
        }
        frameClip_.WriteToBinStream(out);
        return out.Flatten();
    });
}

bool EditDocument::LoadFromBytes(std::span<const uint8_t> bytes, std::string* error)
{
    Clear();
    // The size test comes first: it keeps the magic comparison and the version bytes below within
    // the data. Six is four magic bytes plus the two of the version word.
    if (bytes.size() < 6 || !std::equal(std::begin(kObjectFileMagic), std::end(kObjectFileMagic), bytes.begin()))
        return Fail(error, "not an object file of the shape edit window");
    // Low byte first: bytes 05 01 give 0x0105, which is 261.
    const uint16_t version = uint16_t(bytes[4] | bytes[5] << 8);
    if (version != zelDataKeeper::kVersionWord) return Fail(error, "an object file of another model version");
    const bool read = WithModel([&] {
        iBinStream in(bytes.subspan(6));
        // The clip is read only after all images were read; either failure leaves its reason in
        // the stream's error.
        if (ReadImages(in, zelDataKeeper::Instance().Library()) && frameClip_.ReadFromBinStream(in)) return true;
        return Fail(error, in.Error());
    });
    // A damaged image may already have added pictures or characters, so the partial result is
    // dropped.
    if (!read) Clear();
    return read;
}

bool WriteShapeAsZls(zelShape& shape, const std::string& utf8Path, std::string* error)
{
    ShapeFileWriter file;
    {
        // The inner block ends the id change before the file is written.
        const ImageIdsForWrite ids(shape);
        FMovieWriter writer;
        if (zelSWFEngine::BuildDefineShape(writer, shape) == 0)
            return Fail(error, "the drawing cannot be written as a shape");
        for (const kvx::WrittenTag& tag : kvx::WrittenTags(writer)) {
            // A shape file takes whole tags, so the header with code and length is put in front of
            // each body.
            FBitStream header;
            header.WriteTagHeader(tag.code, tag.body.size());
            std::vector<uint8_t> bytes = header.TakeBytes();
            bytes.insert(bytes.end(), tag.body.begin(), tag.body.end());
            if (file.AddTag(bytes) == 0) return Fail(error, "the drawing's tags cannot be kept in a shape file");
        }
    }
    if (!file.WriteFile(utf8Path)) {
        RemoveQuietly(utf8Path);
        return Fail(error, utf8Path + ": cannot be written");
    }
    return true;
}

bool WriteShapeAsSwf(zelShape& shape, const std::string& utf8Path, std::string* error)
{
    // Here the ids stay at 0 until the function returns, through CreateMovie as well.
    const ImageIdsForWrite ids(shape);
    FMovieWriter writer;
    const uint16_t id = zelSWFEngine::BuildDefineShape(writer, shape);
    if (id == 0) return Fail(error, "the drawing cannot be written as a shape");
    // The placement must follow the definition it names, and ShowFrame must come last to show it.
    writer.AddTag(kvx::PlaceAtDepthOne(id));
    writer.AddTag(std::make_unique<FCTShowFrame>());
    // Normalized on a copy, so the shape's own bounds stay as they are.
    Rect stage = shape.bounds;
    stage.Normalize();
    // The edges go in as left, right, top, bottom, not in the left, top, right, bottom order of
    // Rect::Set.
    if (!writer.CreateMovie(utf8Path, stage.left, stage.right, stage.top, stage.bottom, kPreviewRate,
                            kPreviewVersion, false)) {
        RemoveQuietly(utf8Path);
        return Fail(error, utf8Path + ": " + writer.LastError());
    }
    return true;
}

} // namespace kvx
