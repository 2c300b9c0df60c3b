// A new movie built from records of a loaded one, as the single-resource and
// placement exports write it: the loaded movie's stage, rate, version and
// background colour, records copied raw, and tags of the writer's own.
#pragma once

#include "swf/records/swf_values.h"
#include "swf/write/basic_records.h"
#include "swf/write/movie_writer.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CSWFBaseParse;
class CSWFTag;
class FCTPlaceObject2;

namespace kvx {

class StandaloneMovie {
public:
    // Starts with the background colour; `root` is the loaded movie's record
    // tree, null when it has none.
    StandaloneMovie(const CSWFBaseParse& source, CSWFTag* root);

    const CSWFBaseParse& Source() const { return source_; }
    CSWFTag* Root() const { return root_; }
    FMovieWriter& Writer() { return writer_; }

    void Add(std::unique_ptr<FObj> tag);
    // Copies the record raw (CSWFBaseParse::MakeBlockTag) unless a record of
    // the same span was copied before, so a record reached twice defines its
    // character once. A FileAttributes record goes first, where players look
    // for it. Returns the id of the copy, 0 when nothing was added.
    uint16_t AddBlock(const CSWFTag& record, bool keepId);
    // The loaded movie's JPEGTables record, when it has one.
    void AddJpegTables();
    // Places the character at depth 1 without a transform and shows a frame.
    void PlaceAndShow(uint16_t id);

    // Writes the movie with `rect` and `rate`: false when it cannot.
    bool Write(const std::string& path);

    TwipsRect rect;
    float rate;

private:
    const CSWFBaseParse& source_;
    CSWFTag* root_;
    FMovieWriter writer_;
    std::vector<std::unique_ptr<FObj>> tags_;
    std::set<uint32_t> copiedOffsets_;
};

// Stream-sound heads and blocks and video frames, which play only on the
// timeline that holds them and are not copied with the records a character
// needs.
bool IsTimelineMedia(uint16_t code);

// The matrix of no scale, no rotation and no translation.
FMatrix IdentityMatrix();
// PlaceObject2 of the character at depth 1 with the identity matrix.
std::unique_ptr<FCTPlaceObject2> PlaceAtDepthOne(uint16_t id);

} // namespace kvx
