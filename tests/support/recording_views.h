// Selection views that record what the dispatch asks of them: for the
// dispatch tests and the selection fuzzer.
#pragma once

#include "browser/core/info_list.h"
#include "browser/core/selection_views.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kvx {

namespace test {

// One PlayMovie call with its arguments, kept so that a test can check them later.
struct PlayedMovie {
    std::string path;
    kvx::FramePixelRect rect;
};

// Stands in for the program's views without showing anything. Commands are counted or appended to
// lists in the order they arrive, while mode and caption keep only the latest value. The answers
// that the dispatch asks for come from codeMode and selectedThumbnails, which a test sets
// beforehand, and from the two models below, which the dispatch can change through the returned
// pointers.
struct RecordingViews : kvx::SelectionViews {
    void ResetPlayer() override { ++resets; }
    void PlayMovie(const std::string& path, const kvx::FramePixelRect& rect) override { played.push_back({path, rect}); }
    void ShowCodeView() override { mode = "code"; }
    void ShowPlayer() override { mode = "player"; }
    void ShowThumbnails() override { mode = "thumbnails"; }
    void ShowSoundView() override { mode = "sound"; }
    void PreviewSound(kvx::TreeItemId item) override { previewedSounds.push_back(item); }
    int CodeDisplayMode() const override { return codeMode; }
    void SetCodeText(const std::string& text) override { codeTexts.push_back(text); }
    // A fixed answer that doesn't depend on the text given to SetCodeText.
    int CodeLineCount() const override { return 3; }
    kvx::InfoListModel* GeneralPage() override { return &general; }
    void SetHexRange(int64_t start, int64_t length) override { hexRanges.emplace_back(start, length); }
    void SetCaption(const std::u16string& text) override { caption = text; }
    kvx::ThumbnailListState* Thumbnails() override { return &thumbnails; }
    // Each picture made at once, as the program's list does.
    void MakeAllThumbnails(const std::function<void(int)>& made) override
    {
        ++allThumbnailsMade;
        // The callback gets the number of pictures made so far, counted from 1: three entries give
        // 1, 2 and 3, and an empty list gives no call.
        for (size_t i = 0; i < thumbnails.entries.size(); ++i) made(int(i + 1));
    }
    void RestartThumbnailCache() override { ++cacheRestarts; }
    std::vector<kvx::TreeItemId> SelectedThumbnailItems() const override { return selectedThumbnails; }
    // As the program's: the next category selected fills its list again.
    void ClearPages() override { thumbnails.refill = true; }
    void ShowEditPage(kvx::TreeItemId, const std::u16string& text) override { editPageTexts.push_back(text); }
    // Hiding goes into the same list as the texts, so a test sees the order of showing and hiding.
    void HideEditPage() override { editPageTexts.push_back(u"(hidden)"); }

    int codeMode = 0;
    int resets = 0;
    std::vector<PlayedMovie> played;
    std::vector<kvx::TreeItemId> previewedSounds;
    // The view shown last; empty until one of the four Show calls that set it.
    std::string mode;
    std::vector<std::string> codeTexts;
    kvx::InfoListModel general;
    std::vector<std::pair<int64_t, int64_t>> hexRanges;
    std::u16string caption;
    kvx::ThumbnailListState thumbnails;
    int cacheRestarts = 0;
    int allThumbnailsMade = 0;
    std::vector<kvx::TreeItemId> selectedThumbnails;
    std::vector<std::u16string> editPageTexts;
};

} // namespace test

} // namespace kvx
