// The movie re-writer: reads the source movie once more and re-emits every
// record, in file order, into a new movie. Records that a payload targets
// carry the payload's body instead of their own; payloads without a target
// become new tags ahead of the source's (after a leading FileAttributes);
// the rewritten fonts come just before the first replaced text. Nothing of
// the source is decoded: unchanged records are copied as raw bodies,
// borrowed from the source buffer, and a sprite that holds no change is
// copied whole.
#pragma once

#include "modify/engine/replace_payload.h"
#include "swf/parse/swf_base_parse.h"
#include "swf/write/movie_writer.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace kvx {

class ApplyRun;
class FDTSprite;

class CSWFModifier : public CSWFBaseParse {
public:
    enum class Fault {
        None,
        SourceDamaged,  // a record runs past the end of the file or of its sprite
        SourceChanged,  // a target no longer matches the record at its offset
    };

    // Payloads and run are the caller's and must outlive the modifier; the
    // movie borrows their bodies. Load the source with ParseFile.
    CSWFModifier(const ReplacePayloadVector& payloads, ApplyRun& run);
    ~CSWFModifier() override;

    bool WalkTags(bool isSprite, int depth, uint32_t endOffset) override;
    // Off: the walk does not notify the "ImportSWF" subject.
    void SetReportProgress(bool on) { reportProgress_ = on; }

    // The movie collected; it borrows from this modifier's buffer.
    FMovieWriter& Movie() { return movie_; }
    // Tags added at the top level, sprites counted once.
    size_t TopLevelTagCount() const { return topLevelTags_; }
    // Why the walk failed, or, after a walk that reached the end, whether a
    // payload's target was never met (the file changed since it was opened).
    Fault GetFault() const { return fault_; }
    const std::string& FaultText() const { return faultText_; }
    // Checks after the walk that every target was met.
    bool AllTargetsMet();

private:
    struct SpriteOutput;

    bool WalkSprite(int depth, uint32_t endOffset);
    void EmitModifiedFonts();
    void AddTargetless();
    // The current record, header read: copied, replaced or dropped.
    bool ReEmit(uint16_t code);
    // A code of End that GetTagHeader gave for a record running up to or
    // past the movie end: true for a real End, and with the record's own
    // code when it ends exactly at the end of what the file holds; false
    // when it is cut short.
    bool ResolveEndOfMovie(uint16_t& code) const;
    bool Fail(Fault fault, std::string text);
    void Add(std::unique_ptr<FObj> tag);
    // The sprite being filled has a change (and so has each one around it).
    void MarkChanged();

    std::span<const uint8_t> CurrentBody() const;
    const ReplacePayload* FindPayload(uint32_t recordOffset) const;

    ApplyRun& run_;
    FMovieWriter movie_;
    // The first payload for each target offset, in payload order.
    std::unordered_map<uint32_t, const ReplacePayload*> byOffset_;
    std::vector<const ReplacePayload*> targetless_;
    std::unordered_set<uint32_t> metOffsets_;
    SpriteOutput* currentSprite_ = nullptr;  // null at the top level
    size_t topLevelTags_ = 0;
    bool reportProgress_ = true;
    bool fontsEmitted_ = false;
    bool targetlessAdded_ = false;
    Fault fault_ = Fault::None;
    std::string faultText_;
};

// Builds the movie (uncompressed, with the header values given) and writes it
// to the UTF-8 path: through a temporary file in the same folder that is read
// again before it replaces the path, so a failure leaves any file there as it
// was. False, with the reason, when building, writing or reading fails.
bool WriteModifiedSwf(const std::string& outputPath, CSWFModifier& modifier, float frameRate, uint8_t version,
                      int32_t xmin, int32_t xmax, int32_t ymin, int32_t ymax, std::string* error);

} // namespace kvx
