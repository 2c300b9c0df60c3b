// A new movie built from records of a loaded one, as the single-resource and
// placement exports write it: the loaded movie's stage, rate, version and
// background colour (none when it sets none), records copied raw, and tags
// of the writer's own.
#pragma once

#include "swf/parse/record_span.h"
#include "swf/records/swf_values.h"
#include "swf/write/basic_records.h"
#include "swf/write/movie_writer.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace kvx {

class CSWFBaseParse;
class CSWFFrame;
class CSWFParse;
class CSWFTag;
class FCTPlaceObject2;
class FDTDefineBlockTag;

class StandaloneMovie {
public:
    // Starts with the loaded movie's background colour, when it sets one;
    // `root` is the loaded movie's record tree, null when it has none.
    StandaloneMovie(const CSWFBaseParse& source, CSWFTag* root);

    const CSWFBaseParse& Source() const { return source_; }
    // The stage colour players show (0xRRGGBB): the loaded movie's, white
    // when it sets none.
    uint32_t Background() const;
    CSWFTag* Root() const { return root_; }
    FMovieWriter& Writer() { return writer_; }

    void Add(std::unique_ptr<FObj> tag);
    // Copies the record raw (CSWFBaseParse::MakeBlockTag) unless a record of
    // the same span was copied before, so a record reached twice defines its
    // character once. A FileAttributes record goes first, where players look
    // for it. Returns the id of the copy, 0 when nothing was added.
    uint16_t AddBlock(const CSWFTag& record, bool keepId);
    // A control record of a frame (a sound start, frame actions), the same way.
    void AddControlRecord(const RecordSpan& record) { AddSpan(record, false); }
    // The loaded movie's JPEGTables record, when it has one.
    void AddJpegTables();
    // Places the character at depth 1 without a transform and shows a frame.
    void PlaceAndShow(uint16_t id);

    // Writes the movie with `rect` and `rate`: false when it cannot. An
    // empty `rect` becomes the loaded movie's stage (the authoring tool's
    // default stage when that is empty too), and a movie of no frames shows
    // one, so that every movie written is one readers open.
    bool Write(const std::string& path);

    TwipsRect rect;
    float rate;

private:
    uint16_t AddSpan(const RecordSpan& record, bool keepId);

    const CSWFBaseParse& source_;
    CSWFTag* root_;
    FMovieWriter writer_;
    std::vector<std::unique_ptr<FObj>> tags_;
    std::set<uint32_t> copiedOffsets_;
};

// A raw copy of the record for `writer`, its body borrowed from the movie
// buffer: the tag code and body as the record header gives them, the id of
// a definition apart. A definition keeps its id with keepId and takes the
// writer's next id otherwise. Null for a record the buffer does not hold.
std::unique_ptr<FDTDefineBlockTag> MakeRecordBlockTag(const CSWFBaseParse& source, FMovieWriter& writer,
                                                      const RecordSpan& record, bool keepId);
// A movie that shows the one record with what it needs, written to the UTF-8
// path after the overwrite prompt; `rect` receives its frame rectangle in
// twips. Without includeScripts a sprite's scripts are left out. False when
// the prompt declines, when a font's pages would need ids past 65535, or
// when the movie cannot be written.
bool ExportRecordMovie(const CSWFBaseParse& source, const std::string& path, const CSWFTag& record, TwipsRect& rect,
                       bool includeScripts);
// The same for a frame: the definitions before it, its placements (with
// their clip actions when includeScripts is set), sounds and actions.
bool ExportFrameMovie(const CSWFBaseParse& source, const std::string& path, const CSWFFrame& frame, TwipsRect& rect,
                      bool includeScripts);
// The characters a frame shows as a one-frame movie on `stage`, which `rect`
// receives: every record they need, each once (the definition of an id the
// last before the frame; no stream sounds, and of a placed video stream only
// the frames its picture is decoded from), then their placements, with their
// clip actions and the frame's actions when asked.
bool ExportPlacementMovie(const CSWFParse& source, const std::string& path, const CSWFFrame& frame,
                          const TwipsRect& stage, TwipsRect& rect, bool withClipActions);

// Every id's definition in force at the movie offset: the last record
// defining it before the offset, else the first one after.
using ShownDefinitions = std::unordered_map<uint16_t, CSWFTag*>;
ShownDefinitions DefinitionsAt(const CSWFTag& root, uint32_t offset);
// The definition a placement in the frame shows, as DefinitionsAt the
// frame's end gives it. Null when there is none.
CSWFTag* DefinitionShown(const CSWFTag& root, uint16_t id, const CSWFFrame& frame);
// The bitmaps the fills of a shape or morph shape show: for each id they
// name (id 0 and ids defined again too), its definition in `shown`.
std::vector<CSWFTag*> FillBitmaps(const CSWFTag& shape, const ShownDefinitions& shown);
// The VideoFrame records each video stream the frame places needs for the
// picture its placement names, each once and in file order.
void AddShownVideoFrames(StandaloneMovie& movie, const CSWFTag& root, const CSWFFrame& frame);

// Stream-sound heads and blocks and video frames, which play only on the
// timeline that holds them and are not copied with the records a character
// needs.
bool IsTimelineMedia(uint16_t code);

// The matrix of no scale, no rotation and no translation.
FMatrix IdentityMatrix();
// PlaceObject2 of the character at depth 1 with the identity matrix.
std::unique_ptr<FCTPlaceObject2> PlaceAtDepthOne(uint16_t id);

} // namespace kvx
