// Small movies for the resource tree tests, and a host that records what the
// tree asks of the program.
#pragma once

#include "browser/core/resource_tree.h"
#include "swf/parse/swf_parse.h"
#include "support/fixtures.h"
#include "support/swf_fixture_builder.h"
#include "util/utf.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace kvx {

namespace test {

struct RecordingHost : kvx::ResourceTreeHost {
    std::u16string LoadString(unsigned id) override;
    void ShowError(unsigned id, const std::u16string& argument) override { errors.emplace_back(id, argument); }
    void ShowNotice(unsigned id, const std::u16string& argument) override { notices.emplace_back(id, argument); }
    void ShowFileError(const std::string& path, int error) override { fileErrors.emplace_back(path, error); }
    void ReportParseProgress(int stage, int) override { progressStages.push_back(stage); }
    void SetProgressText(const std::u16string& text) override { progressTexts.push_back(text); }
    void ShowMovieWarning(const std::u16string& text) override { movieWarnings.push_back(WideToNativeUtf8(text)); }
    void ReportExportProgress(int stage, int value) override { exportProgress.emplace_back(stage, value); }
    void SetBusy(bool busy) override { busyCalls.push_back(busy); }
    void AddRecentFile(const std::string& path) override { recentFiles.push_back(path); }
    void ShowSwfProperties(const CMySWFParse* movie) override { shownVersions.push_back(movie ? movie->GetVersion() : -1); }
    void ShowSwfType(bool flex) override { shownTypes.push_back(flex); }
    void SetLastLoadFile(const std::string& path) override { lastLoadFile = path; }
    void ForgetLastLoadFile(const std::string& path) override
    {
        if (lastLoadFile == path) lastLoadFile.clear();
    }
    void MarkThumbnails(kvx::TreeItemId category, bool marked) override { marks.emplace_back(category, marked); }
    void MarkThumbnail(kvx::TreeItemId item, bool marked) override { marks.emplace_back(item, marked); }
    void SelectSounds(const std::vector<int>& indexes) override { soundSelections.push_back(indexes); }

    std::vector<std::pair<unsigned, std::u16string>> errors;
    std::vector<std::pair<unsigned, std::u16string>> notices;
    std::vector<std::pair<std::string, int>> fileErrors;
    std::vector<int> progressStages;
    std::vector<std::u16string> progressTexts;
    std::vector<std::string> movieWarnings;
    std::vector<std::pair<int, int>> exportProgress;  // (stage, value)
    std::vector<bool> busyCalls;
    std::vector<std::string> recentFiles;
    std::string lastLoadFile;
    std::vector<int> shownVersions;  // -1 for a movie that could not be read
    std::vector<bool> shownTypes;  // Flex or not, once read whole
    std::vector<std::pair<kvx::TreeItemId, bool>> marks;
    std::vector<std::vector<int>> soundSelections;
};

// Two shapes, an image, a DefineFontInfo, a stream sound head without
// blocks, a video stream without frames, a sprite of two frames and three
// frames on the main timeline.
ByteVector MixedResourceMovie();

// Shapes 1 and 2, images 3 and 4, sprite 5 of two frames, sound 6, edit
// text 7, and three frames of the main timeline, the first with a script.
ByteVector ResourceMovie();

// The item texts under `item`, in order.
std::vector<std::string> ChildTexts(const kvx::ResourceTreeModel& tree, kvx::TreeItemId item);
// The top-level item's child whose text starts with `prefix`; kNoItem when none.
kvx::TreeItemId FindChild(const kvx::ResourceTreeModel& tree, kvx::TreeItemId parent, const std::string& prefix);

// Writes the movie into the scratch folder under `name`.
std::string WriteMovie(const ScratchDir& scratch, const std::string& name, const ByteVector& bytes);

} // namespace test

} // namespace kvx
