// Standalone movies of single records and frames, parsed again and checked:
// each defines every character once and shows what it was made for.
#pragma once

#include "swf/parse/swf_parse.h"
#include "swf/parse/swf_tag.h"

#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kvx {

namespace test {

// A movie file parsed whole, with every record its walk met.
struct ReparsedMovie {
    explicit ReparsedMovie(const std::string& path)
    {
        parse.SetTagListener([this](const kvx::TagVisit& visit) { visits.push_back(visit); });
        ok = parse.ParseFile(path, false);
    }

    // The main timeline's codes, up to the first End.
    std::vector<uint16_t> TopCodes() const
    {
        std::vector<uint16_t> codes;
        for (const kvx::TagVisit& visit : visits) {
            if (visit.depth != 0) continue;
            codes.push_back(visit.code);
            if (visit.code == 0) break;
        }
        return codes;
    }
    // The ids defined more than once, at any depth.
    std::vector<int32_t> RepeatedDefinitions() const
    {
        std::map<int32_t, int> count;
        for (const kvx::TagVisit& visit : visits)
            if (visit.characterId >= 0) ++count[visit.characterId];
        std::vector<int32_t> repeated;
        for (const auto& [id, n] : count)
            if (n > 1) repeated.push_back(id);
        return repeated;
    }
    // The code of the first record defining the id; -1 when none does.
    int DefinitionCode(uint16_t id) const
    {
        for (const kvx::TagVisit& visit : visits)
            if (visit.characterId == id) return visit.code;
        return -1;
    }
    const std::vector<std::unique_ptr<CSWFFrame>>& Frames() const { return parse.GetRoot()->Frames(); }

    CMySWFParse parse;
    std::vector<kvx::TagVisit> visits;
    bool ok = false;
};

// (depth, character id) of every character a frame shows.
using Stage = std::vector<std::pair<uint16_t, uint16_t>>;

inline Stage StageOf(const CSWFFrame& frame)
{
    Stage stage;
    for (const auto& entry : frame.Characters()) stage.emplace_back(entry.value->depth, entry.value->characterId);
    return stage;
}

// The one character at depth 1 of the first frame, as a movie of one
// resource places it.
inline void ExpectPlacedAtDepthOne(const ReparsedMovie& movie, uint16_t id)
{
    ASSERT_FALSE(movie.Frames().empty());
    EXPECT_EQ(StageOf(*movie.Frames()[0]), (Stage{{1, id}}));
}

inline size_t CountChildren(const CSWFTag& record, uint16_t code)
{
    size_t count = 0;
    for (const CSWFTag* child : record.Children()) count += child->tagCode == code;
    return count;
}

// What the standalone movie of the record shows, by its category.
inline void ExpectShows(const CSWFTag& record, const ReparsedMovie& movie)
{
    switch (record.GetCategory()) {
    case ResourceCategory::Shape:
    case ResourceCategory::MorphShape:
    case ResourceCategory::Text:
    case ResourceCategory::Button:
        EXPECT_EQ(movie.DefinitionCode(record.characterId), record.tagCode);
        ExpectPlacedAtDepthOne(movie, record.characterId);
        break;
    case ResourceCategory::Image:
        EXPECT_EQ(movie.DefinitionCode(1), record.tagCode);
        EXPECT_EQ(movie.DefinitionCode(2), 2);
        ExpectPlacedAtDepthOne(movie, 2);
        break;
    case ResourceCategory::Sound:
        EXPECT_EQ(movie.DefinitionCode(1), 14);
        EXPECT_EQ(movie.Frames().size(), 1u);
        break;
    case ResourceCategory::StreamSoundHead:
        // A frame a block; a head of no blocks shows one empty frame.
        EXPECT_EQ(movie.Frames().size(), std::max<size_t>(record.Children().size(), 1));
        break;
    case ResourceCategory::VideoStream:
        EXPECT_EQ(movie.DefinitionCode(record.characterId), record.tagCode);
        // A frame a picture; a stream of none shows its placement in one frame.
        EXPECT_EQ(movie.Frames().size(), std::max<size_t>(CountChildren(record, 61), 1));
        ExpectPlacedAtDepthOne(movie, record.characterId);
        break;
    case ResourceCategory::Sprite: {
        const auto& frames = static_cast<const CSWFSpriteTag&>(record).Frames();
        // A sprite of no frames shows one empty frame.
        ASSERT_EQ(movie.Frames().size(), std::max<size_t>(frames.size(), 1));
        for (size_t i = 0; i < frames.size(); ++i)
            EXPECT_EQ(StageOf(*movie.Frames()[i]), StageOf(*frames[i])) << "frame " << i;
        if (frames.empty()) EXPECT_EQ(StageOf(*movie.Frames()[0]), Stage{});
        break;
    }
    case ResourceCategory::Font:
        if (record.tagCode == 13) break;
        EXPECT_EQ(movie.DefinitionCode(record.characterId), record.tagCode);
        // One page a frame; a font of no glyphs shows one empty frame.
        ASSERT_FALSE(movie.Frames().empty());
        if (movie.Frames().size() == 1 && StageOf(*movie.Frames()[0]).empty()) break;
        for (const auto& frame : movie.Frames()) ASSERT_EQ(StageOf(*frame).size(), 1u);
        break;
    default:
        break;
    }
}

// A frame copies every record before it, so a long movie's frames together
// copy it many times over: long timelines are sampled.
constexpr size_t kFramesChecked = 40;

// Every record under the root and the frames of the main timeline, each
// exported as a standalone movie into the folder and parsed again.
inline void ExpectEveryResourceStandsAlone(CMySWFParse& source, const std::filesystem::path& folder)
{
    const std::string path = (folder / "alone.swf").string();
    for (CSWFTag* record : source.GetRoot()->Children()) {
        if (record->isPlaceholder) continue;
        SCOPED_TRACE(record->FormatLabel(true, false) + " (" + std::string(record->GetTagName()) + ")");
        kvx::TwipsRect rect;
        ASSERT_TRUE(source.ExportTagAsSwf(path, *record, rect, true));
        const ReparsedMovie movie(path);
        ASSERT_TRUE(movie.ok) << movie.parse.GetLoadError();
        EXPECT_EQ(movie.RepeatedDefinitions(), std::vector<int32_t>{});
        EXPECT_EQ(movie.parse.GetStageRect(), rect);
        ExpectShows(*record, movie);
    }
    const auto& frames = source.GetRoot()->Frames();
    const auto checkFrame = [&](size_t index) {
        SCOPED_TRACE("frame " + std::to_string(index + 1));
        kvx::TwipsRect rect;
        ASSERT_TRUE(source.ExportTagAsSwf(path, *frames[index], rect, true));
        const ReparsedMovie movie(path);
        ASSERT_TRUE(movie.ok) << movie.parse.GetLoadError();
        EXPECT_EQ(movie.RepeatedDefinitions(), std::vector<int32_t>{});
        ASSERT_EQ(movie.Frames().size(), 1u);
        EXPECT_EQ(StageOf(*movie.Frames()[0]), StageOf(*frames[index]));
    };
    const size_t step = frames.size() / kFramesChecked + 1;
    for (size_t i = 0; i < frames.size(); i += step) checkFrame(i);
    if (!frames.empty() && (frames.size() - 1) % step != 0) checkFrame(frames.size() - 1);
}

} // namespace test

} // namespace kvx
