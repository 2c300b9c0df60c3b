// The sound view and the single-sound player as models: the program's side
// (the list and selection it sends, its answers to the panels' requests)
// and the panels' side (what a panel keeps of the calls it was given and
// the requests it raises). Both sides talk the players' invoke XML, so the
// panels keep the call contract of the player movies they stand for.
#pragma once

#include "browser/core/tree_model.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kvx {

class CResourceTree;

// "mp3" or "wav": a pending replacement by its file's extension, otherwise
// by the formats the sound dump writes as WAV.
std::string SoundItemType(const CResourceTree& tree, TreeItemId item);

// The "setSound" call for the single-sound player: the file to play (the
// replacement's file, else the sound dumped), "44khz 1411Kbps Stereo" and
// the file's name. Empty when the item has no sound to play.
std::string BuildSetSoundCall(const CResourceTree& tree, TreeItemId item);

// The program's side of the sound view.
class SoundViewModel {
public:
    struct Actions {
        // "itemClick": the information pages follow the item.
        std::function<void(TreeItemId)> showInfo;
        // "itemDoubleClick": the tree selects the item.
        std::function<void(TreeItemId)> select;
    };
    SoundViewModel(CResourceTree& tree, Actions actions) : tree_(tree), actions_(std::move(actions)) {}

    // "sendData" (names, handles, types, "sound", the colour) and
    // "setSelected" (positions of the checked sounds); empty lists when the
    // view is being hidden, which clears the panel.
    std::vector<std::string> ShowCalls(bool shown, uint32_t faceColour) const;
    // "setSelected" of the positions given.
    static std::string SetSelectedCall(const std::vector<int>& positions);
    // A request from the panel; the reply for "getsoundpath", none otherwise
    // and for a request without its handle or with a handle not listed.
    std::optional<std::string> OnFlashCall(const std::string& request);

private:
    // The Sound category's child with this handle; kNoItem when it is none.
    TreeItemId ListedItem(int64_t handle) const;

    CResourceTree& tree_;
    Actions actions_;
};

// A number as the program writes it ("0x1f") or a movie does ("31").
int64_t ReadCallNumber(const std::string& text);

// The sound list panel's side.
class SoundListModel {
public:
    struct Item {
        std::string name;
        int64_t handle = 0;
        std::string type;
        bool checked = false;
    };

    // "sendData" and "setSelected"; false for any other call.
    bool OnCall(const std::string& call);
    const std::vector<Item>& Items() const { return items_; }
    uint32_t BackgroundColour() const { return colour_; }
    void SetChecked(size_t index, bool checked);

    // The requests the panel raises, as a movie writes them.
    static std::string IsReadyRequest();
    std::string SelectDataRequest() const;  // "sendselectdata"
    std::string ItemRequest(const char* name, size_t index) const;  // "itemClick", "getsoundpath", "itemDoubleClick"
    // The path in a "getsoundpath" reply; empty for none.
    static std::string ReplyPath(const std::string& reply);

private:
    std::vector<Item> items_;
    uint32_t colour_ = 0xFFFFFF;
};

// The single-sound player's side: "setSound" (path, description, name).
struct SoundPlayerCall {
    std::string path;
    std::string description;
    std::string name;
};
std::optional<SoundPlayerCall> ReadSetSoundCall(const std::string& call);

} // namespace kvx
