// The sound view of the preview area: the list of the movie's sounds with
// check boxes, wav/mp3 icons and play, pause and stop buttons, and the
// single-sound player (name, description and the same buttons). Both pages
// take the players' invoke-XML calls ("sendData", "setSelected",
// "setSound") and raise the list's requests ("isready", "sendselectdata",
// "itemClick", "getsoundpath", "itemDoubleClick") through the sound view
// model. Sound plays through wxMediaCtrl.
#pragma once

#include "preview/core/sound_panels.h"

#include <memory>
#include <optional>
#include <string>
#include <wx/panel.h>

class wxButton;
class wxListCtrl;
class wxListEvent;
class wxMediaCtrl;
class wxMediaEvent;
class wxSimplebook;
class wxStaticText;

namespace kvx {

class CSoundView : public wxPanel {
public:
    bool Create(wxWindow* parent);

    // The model that answers the list's requests (the program's side).
    void Attach(std::unique_ptr<kvx::SoundViewModel> model) { model_ = std::move(model); }
    kvx::SoundViewModel* Model() const { return model_.get(); }

    // The list page, filled afresh from the model; or the player page.
    void ShowList();
    void ShowSinglePlayer(const std::string& setSoundCall);

    // The calls of the two player movies.
    bool CallSoundList(const std::string& call);
    bool CallSoundPlayer(const std::string& call);

    wxListCtrl* List() const { return list_; }
    wxButton* PlayButton() const { return play_; }
    wxButton* PauseButton() const { return pause_; }
    wxButton* StopButton() const { return stop_; }
    wxMediaCtrl* Media() const { return media_; }
    wxString PlaybackState() const;
    const std::string& LoadedPath() const { return loaded_; }
    bool ShowsList() const;
    // Playback ended on its own at the file's end; counts and the last error.
    int Finished() const { return finished_; }
    const std::string& MediaError() const { return mediaError_; }

private:
    void FillList();
    void SendShowCalls(bool shown);
    std::optional<std::string> Raise(const std::string& request);
    void PlayFile(const std::string& path);
    void OnPlay();
    void OnPause();
    void OnStop();
    void OnItemChecked(wxListEvent& event, bool checked);
    void OnMediaLoaded(wxMediaEvent& event);
    void OnMediaFinished(wxMediaEvent& event);
    void OnShow(wxShowEvent& event);

    std::unique_ptr<kvx::SoundViewModel> model_;
    kvx::SoundListModel listModel_;
    wxSimplebook* pages_ = nullptr;
    wxListCtrl* list_ = nullptr;
    wxStaticText* name_ = nullptr;
    wxStaticText* description_ = nullptr;
    wxButton* play_ = nullptr;
    wxButton* pause_ = nullptr;
    wxButton* stop_ = nullptr;
    wxStaticText* state_ = nullptr;
    wxMediaCtrl* media_ = nullptr;
    std::string singlePath_;
    std::string loaded_;
    bool playWhenLoaded_ = false;
    bool filling_ = false;
    int finished_ = 0;
    std::string mediaError_;
};

} // namespace kvx
