// What the selection dispatch drives: the preview area (player, code view,
// thumbnails, sound view), the caption strip, the information sheet and the
// hex range. The program passes its windows; tests record. Each defaults
// to doing nothing, as a view that does not exist yet.
#pragma once

#include "browser/core/tree_model.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kvx {

class CSWFTag;

class InfoListModel;

// A movie's frame in pixels: each twips edge divided by 20, toward zero.
struct FramePixelRect {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    friend bool operator==(const FramePixelRect&, const FramePixelRect&) = default;
};

struct ThumbnailEntry {
    TreeItemId item = kNoItem;
    std::u16string text;
    CSWFTag* record = nullptr;
    bool marked = false;       // the item is checked
    std::string editedMovie;   // the pending edit's movie, if any
    int frame = -1;            // a frame of the main timeline, from 0
};

// The thumbnail list of a category: what it shows and when it is filled
// again.
struct ThumbnailListState {
    TreeItemId category = kNoItem;
    std::string path;
    bool refill = true;
    int refills = 0;  // how often it was filled
    std::vector<ThumbnailEntry> entries;
};

class SelectionViews {
public:
    virtual ~SelectionViews() = default;

    // A fresh player on the player bar's background, the bar enabled and its
    // playback reset.
    virtual void ResetPlayer() {}
    // Plays the movie file (UTF-8 path) framed by the rectangle.
    virtual void PlayMovie(const std::string&, const FramePixelRect&) {}
    // Halts a playing movie; true when it was playing. ResumePlayer plays on.
    virtual bool PausePlayer() { return false; }
    virtual void ResumePlayer() {}

    // The preview area's display modes.
    virtual void ShowPlayer() {}
    virtual void ShowCodeView() {}
    virtual void ShowThumbnails() {}
    virtual void ShowSoundView() {}
    // A sound of the Sound category plays alone in the sound player.
    virtual void PreviewSound(TreeItemId) {}
    // A video file (UTF-8 path) plays in the preview's video player; a
    // movie opening closes it.
    virtual void PlayVideoFile(const std::string&) {}
    virtual void CloseVideo() {}

    // The source view: its display mode (0 source, 1 p-code, 2 with bytes),
    // its text (UTF-8, shown read-only) and its line count.
    virtual int CodeDisplayMode() const { return 0; }
    virtual void SetCodeText(const std::string&) {}
    virtual int CodeLineCount() const { return 0; }

    // The General page's list; null while the page does not exist. Changed
    // tells the page to show it again.
    virtual InfoListModel* GeneralPage() { return nullptr; }
    virtual void GeneralPageChanged() {}
    // The hex view's marked range; a length of -1 marks nothing.
    virtual void SetHexRange(int64_t, int64_t) {}

    virtual void SetCaption(const std::u16string&) {}
    virtual void RecalcLayout() {}

    // The thumbnail list; null while there is none. Changed after a refill.
    virtual ThumbnailListState* Thumbnails() { return nullptr; }
    virtual void ThumbnailsChanged() {}
    // Makes the pictures of every thumbnail now; `made` hears how many are done.
    virtual void MakeAllThumbnails(const std::function<void(int made)>&) {}
    // Drops every cached thumbnail.
    virtual void RestartThumbnailCache() {}
    // The items of the selected thumbnails in list order, while the preview
    // shows the list; empty otherwise.
    virtual std::vector<TreeItemId> SelectedThumbnailItems() const { return {}; }

    virtual void HideEditPage() {}
    // The item has a pending edit: its edit page shows the display text.
    virtual void ShowEditPage(TreeItemId, const std::u16string&) {}
    // A shape was selected: while the shape editor is open it queues its
    // edit and loads this shape instead. False when no editor took it.
    virtual bool FollowInShapeEditor(TreeItemId) { return false; }

    // The tree was reset or another file opened: every page loses its rows
    // and the hex view its text.
    virtual void ClearPages() {}
    // A movie was parsed in full (the current movie).
    virtual void MovieParsed() {}
};

} // namespace kvx
