// The SWF importer: turns a parsed movie into the movie model. Every
// definition record becomes a component of the library (its character id, a
// symbol name, its bounds and mostly a copy of its whole tag), and the
// frames of the movie and of every sprite become timelines of layers, frame
// clips and character keys.
#pragma once

#include "model/import/import_options.h"
#include "swf/parse/record_span.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace kvx {

class CSWFCharacterVal;
class CSWFFrame;
class CSWFParse;
class CSWFSpriteTag;
class CSWFTag;
class zelAction;
class zelFont;
class zelFrameClip;
class zelLayer;
class zelLibrary;
class zelMovieClip;
class zelObj;
class zelShape;
class zelSound;
class zelSoundInstance;
class zelSprite;

struct SoundInfo;
}

namespace kvx {

class SWFImporter {
public:
    // One importer serves one conversion of the parsed movie into the
    // library; both must outlive it.
    SWFImporter(const CSWFParse& parser, zelLibrary& library, const kvx::SwfImportOptions& options = {},
                kvx::ImportCancelled cancelled = {});
    SWFImporter(const SWFImporter&) = delete;
    SWFImporter& operator=(const SWFImporter&) = delete;

    // Converts every child record of the movie root in order and builds the
    // root timeline into `root`. False when cancelled after a record: the
    // library keeps what was added. With freeButtonActions the buttons'
    // parsed action lists go once the placements took their copies.
    bool ImportSWF(const CSWFTag& movieRoot, zelSprite& root, bool freeButtonActions);
    // A new object for the record, not yet in the library (except the
    // objects named below that it adds itself); null for records that make
    // none, that are being converted already or lie too deep.
    std::unique_ptr<zelObj> ConvertTag(const CSWFTag& record);
    // The tag body after its header (and after its character id with
    // skipId); empty when the movie buffer does not hold it.
    std::vector<uint8_t> CopyTagBody(const kvx::RecordSpan& record, bool skipId) const;
    // DefineButtonSound: the event sounds of the button's four states.
    bool ParseButtonSound(const CSWFTag& record);

    // The timeline of a movie or sprite record into the sprite. True.
    bool BuildTimeline(const CSWFTag& record, zelSprite& sprite);
    void PrepareLayers(const CSWFTag& record, zelMovieClip& timeline);
    zelLayer* GetOrCreateDepthLayer(zelMovieClip& timeline, int depth);
    static zelLayer* FindStreamSoundLayer(const zelMovieClip& timeline);
    static zelLayer* FindActionLayer(const zelMovieClip& timeline);
    // The placement at frame `frame` of the layer; `offset` is the frame's
    // place in the movie, which decides the definition it shows.
    zelFrameClip* AddPlacement(zelLayer& layer, int frame, const CSWFCharacterVal& placement, uint32_t offset);
    bool ParseStartSound(const kvx::RecordSpan& record, zelSoundInstance& instance);
    // Appends one block per clip event of a CLIPACTIONS block.
    void ParseClipActions(std::span<const uint8_t> block, zelAction& actions) const;

    // The movie's document class, from a SymbolClass entry of id 0.
    const std::string& DocumentClassName() const { return documentClass_; }
    // The shape copies placements show, as ImportedMovie::placedCopies.
    const std::map<std::pair<uint32_t, uint16_t>, uint16_t>& PlacedCopies() const { return placedCopies_; }

private:
    // The record's object named (default name, then its label unless the
    // options keep default names) and added with a sequence number.
    zelObj* AddByLabel(std::unique_ptr<zelObj> object, const CSWFTag& record);
    // Converts and adds by label the record of each id the library lacks.
    void ConvertDependencies(const CSWFTag& record);
    void ConvertMissing(const CSWFTag* record);
    // The object of each definition kind.
    std::unique_ptr<zelObj> ConvertDefinition(const CSWFTag& record);
    std::unique_ptr<zelObj> MakeImage(const CSWFTag& record);
    std::unique_ptr<zelObj> MakeFont(const CSWFTag& record);
    std::unique_ptr<zelObj> MakeFontFromInfo(const CSWFTag& record);
    std::unique_ptr<zelObj> MakeText(const CSWFTag& record);
    std::unique_ptr<zelObj> MakeSound(const CSWFTag& record);
    std::unique_ptr<zelObj> MakeSprite(const CSWFTag& record);
    std::unique_ptr<zelObj> MakeMorphShape(const CSWFTag& record);
    std::unique_ptr<zelObj> MakeVideo(const CSWFTag& record);
    void ApplyExportAssets(const CSWFTag& record);
    void MakeImportPlaceholders(const CSWFTag& record);
    void ApplySymbolClass(const CSWFTag& record);
    // The glyph shapes of a font as shape symbols of their own.
    void AddGlyphSymbols(const zelFont& font, bool numberedNames);
    // The record's whole tag as the object's kept bytes, with its id and code.
    void KeepTag(zelObj& object, const CSWFTag& record) const;
    // Bounds, edge bounds and the notifications of a converted object.
    void FinishObject(zelObj& object, const CSWFTag& record) const;

    // Timeline building.
    void AddInitActions(const CSWFTag& record, zelMovieClip& timeline) const;
    void TakeClassRegistration(zelSprite& sprite) const;
    void PlaceFrame(zelMovieClip& timeline, const CSWFFrame& frame, int w);
    // The first layer of the name in a timeline being built, as FindLayer
    // would give it; null when none. KeptLayer records a layer added.
    zelLayer* BuiltLayer(const zelMovieClip& timeline, const std::string& name) const;
    zelLayer* KeptLayer(const zelMovieClip& timeline, zelLayer* added);
    // Continues the layer's last clip by the placement at frame w, the frame
    // after its end; returns the clip that then holds frame w.
    zelFrameClip* Continue(zelLayer& layer, zelFrameClip& clip, const CSWFCharacterVal& placement, bool modified,
                           int w) const;
    void AddFrameAction(zelMovieClip& timeline, const kvx::RecordSpan& record, int w) const;
    zelFrameClip* MarkerClip(zelMovieClip& timeline, const char* layerName, int w, bool passLabels) const;
    void AddStreamSound(zelMovieClip& timeline, const CSWFFrame& frame, int w);
    void FlushStreamRun(zelMovieClip& timeline, const CSWFTag& head, const std::vector<CSWFTag*>& blocks, int start);
    // The object a placement of the id shows at the movie offset: the
    // model's component of the definition then in force; a shape whose
    // fills then name other images than its own becomes a copy of its own
    // that fills with them.
    zelObj* FindPlacedObject(uint16_t id, uint32_t offset);

    struct Definition;
    // Definitions that the player shows like any other but the model cannot
    // hold under their ids: one of id 0 (the model's "no id"), or of an id
    // the library holds already (a movie may define an id again, as
    // ffmpeg's define every picture under id 0). Such a one takes an id the
    // movie leaves free; placements and fills follow it there. Adds the
    // object by label and returns it; null, the object deleted, when it
    // cannot be held.
    zelObj* AddDefinition(std::unique_ptr<zelObj> object, const CSWFTag& record);
    // An id no record uses and none handed out before; 0 when none is left.
    uint16_t FreshCharacterId();
    // The movie's definition of the id in force at the offset, as added:
    // the last before it, else the first after; null when none was added.
    const Definition* DefinitionAt(uint16_t id, uint32_t offset) const;
    // Its model id; 0 for none.
    uint16_t ModelIdAt(uint16_t id, uint32_t offset) const;
    // The model ids of the images the shape's bitmap fills show at the
    // offset, for the fills whose ids differ from them.
    std::map<uint16_t, uint16_t> BitmapIdsAt(const CSWFTag& shape, uint32_t offset) const;
    // The shape, or its copy that fills with the images shown at the offset;
    // a shape not placed before takes them itself.
    zelObj* ShapeShownAt(zelObj& shape, const CSWFTag& record, uint32_t offset);
    // An event sound of the sound with the SOUNDINFO, its envelope as one
    // of the authoring tool's effects where it is one.
    static void SetEventSound(zelSoundInstance& instance, zelSound& sound, const kvx::SoundInfo& info);

    const CSWFParse& parser_;
    zelLibrary& library_;
    const kvx::SwfImportOptions options_;
    const kvx::ImportCancelled cancelled_;
    zelSprite* root_ = nullptr;
    // Records whose conversion is under way: a malformed movie may make
    // them depend on themselves.
    std::set<const CSWFTag*> inProgress_;
    // The layers of each timeline being built, by name: a movie of thousands
    // of depths would otherwise search its layers at every placement.
    std::unordered_map<const zelMovieClip*, std::unordered_map<std::string, zelLayer*>> layersByName_;
    // Font glyph shapes to their shape symbols in the library, for the glyph
    // placements of static texts.
    std::map<const zelObj*, zelObj*> glyphSymbols_;
    std::string documentClass_;
    // The ids the movie's records use or that were handed out.
    std::vector<bool> usedIds_;
    struct Definition {
        const CSWFTag* record;
        uint16_t modelId;
    };
    // Every definition added, by the movie's id, in file order.
    std::unordered_map<uint16_t, std::vector<Definition>> definitions_;
    // The records converted and added, so that none is added twice.
    std::set<const CSWFTag*> converted_;
    // Where a shape being converted takes its fills' images; its own
    // offset when unset.
    std::optional<uint32_t> fillsShownAt_;
    std::map<std::pair<uint32_t, uint16_t>, uint16_t> placedCopies_;
    // The shapes placed so far.
    std::set<const zelObj*> placedShapes_;
    // The copies of shapes filling with other images, by shape and images.
    std::map<std::pair<const zelObj*, std::map<uint16_t, uint16_t>>, zelObj*> shapesShown_;
};

} // namespace kvx
