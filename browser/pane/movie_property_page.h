// The Movie Info page of the information sheet: the opened movie's file,
// frame and colour facts, or a video's file facts and codecs, in read-only
// property grids (one for movies, one for videos, one shown at a time).
#pragma once

#include "browser/core/movie_properties.h"
#include "browser/pane/info_pages.h"

#include <optional>
#include <vector>

class wxPGProperty;
class wxStaticText;

namespace kvx {

class MoviePropertyGrid;

// What the video player answers once it has a video's metadata; a reply
// it did not give is empty.

struct VideoPlayerReplies {
    std::optional<long long> videoCodec;
    std::vector<std::string> size;  // width, height
    std::optional<long long> audioCodec;
    std::optional<long long> audioChannels;
    std::optional<long long> sampleRate;  // Hz
    std::optional<long long> dataRate;    // kbps
};

class CMoviePropertyBar : public CInfoPage {
public:
    bool Create(wxWindow* parent);

    // Refills the movie grid unless it shows this path already.
    void ShowSwfProperties(const kvx::MovieFacts& facts);
    // "File Type" says "FLEX SWF" or "Normal SWF" (a product record without a
    // Flex application is a normal movie's).
    void SetSwfType(bool flex);
    void ShowVideoFileProperties(const kvx::VideoFacts& facts);
    // Fills what the file's header left open (all of it for an MP4/F4V).
    void ShowFlvProperties(const VideoPlayerReplies& replies);

    bool ShowsVideo() const { return showsVideo_; }
    // A row's value as shown, by its English name; "" for none.
    wxString ValueOf(const wxString& row) const;
    // The name the last audio row has now.
    wxString LastAudioRowName() const;

private:
    MoviePropertyGrid* MakeGrid();
    wxPGProperty* Row(MoviePropertyGrid* grid, const char* name, const wxString& description,
                      const wxString& value);
    void SetText(wxPGProperty* row, const wxString& text);
    void ShowGrid(bool video);

    MoviePropertyGrid* movieGrid_ = nullptr;
    MoviePropertyGrid* videoGrid_ = nullptr;
    wxStaticText* description_ = nullptr;
    struct MovieRows {
        wxPGProperty *fileName, *compressed, *size, *version, *type, *width, *height, *rate, *count, *background;
    } movie_{};
    struct VideoRows {
        wxPGProperty *fileName, *size, *version, *type, *videoType, *width, *height, *audioType, *channel, *sampleRate,
            *lastAudio;
    } video_{};
    bool mp4_ = false;
    bool showsVideo_ = false;
};

} // namespace kvx
