// The document the shape edit window works on: the frame clip (a group of
// type 773) and the library of the images its bitmap fills use, in a model
// keeper of its own so that a thumbnail or an export never shares it.
//
// It loads a shape record of the opened movie through the SWF importer,
// writes itself as an object file (the model's binary stream) and reads it
// back, and writes its drawing as a ".zls" shape file and as a preview movie
// through the model-to-SWF engine.
#pragma once

#include "modify/shapeedit/edit_group.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace kvx {

class CSWFParse;
class CSWFTag;
class zelDataKeeper;
class zelLibrary;
class zelShape;

class EditDocument {
public:
    EditDocument();
    ~EditDocument();
    EditDocument(const EditDocument&) = delete;
    EditDocument& operator=(const EditDocument&) = delete;

    EditGroup& FrameClip() { return frameClip_; }
    const EditGroup& FrameClip() const { return frameClip_; }
    zelLibrary& Library();
    // Empties the frame clip and the library.
    void Clear();

    // The record converted into the model: a shape becomes the main shape,
    // its images go to the library. False, with the document left empty,
    // for a record that gives no shape.
    bool LoadShapeRecord(const CSWFParse& parse, const CSWFTag& record, std::string* error = nullptr);
    // The drawing of a ".zls" shape file as a group (ReadShapeFileDrawing:
    // shapes, texts as outlines, sprites as nested groups, clips applied),
    // its images added to the library; what was left out goes to `notes`.
    // Null, the document unchanged, when the file cannot be read or holds
    // nothing to draw.
    std::unique_ptr<EditGroup> ReadShapeFile(const std::string& utf8Path, std::string* error = nullptr,
                                             std::vector<std::string>* notes = nullptr);

    // The whole drawing, main shape and characters, as one shape (see
    // FlattenDrawing): what the canvas shows, the queueing and Export write.
    std::unique_ptr<zelShape> FlattenAll() const;

    // The object file image: "KFCP", the keeper's version word, int32
    // count and per image its int16 type and stream, the frame clip's stream.
    std::vector<uint8_t> SaveToBytes() const;
    // Replaces the document by the image's; false, the document empty,
    // for a damaged image.
    bool LoadFromBytes(std::span<const uint8_t> bytes, std::string* error = nullptr);

    // Runs `work` with this document's keeper as the thread's current one.
    template <typename Work>
    auto WithModel(Work&& work) const;

private:
    // Mutable: a model run moves the keeper in and back out.
    mutable std::unique_ptr<zelDataKeeper> keeper_;
    EditGroup frameClip_{EditTypeFrameClip};
};

// The shape as a ".zls" file: the images its bitmap fills use, then the
// shape, as the engine writes them. False, with no file left at the path,
// when it cannot be built or written.
bool WriteShapeAsZls(zelShape& shape, const std::string& utf8Path, std::string* error = nullptr);
// A one-frame movie showing the shape at depth 1 on a stage of its bounds.
// False, with no file left, when it cannot be built or written.
bool WriteShapeAsSwf(zelShape& shape, const std::string& utf8Path, std::string* error = nullptr);

} // namespace kvx

#include "model/object/data_keeper.h"

namespace kvx {

template <typename Work>
auto EditDocument::WithModel(Work&& work) const
{
    ModelRun run(keeper_);
    return work();
}

} // namespace kvx
