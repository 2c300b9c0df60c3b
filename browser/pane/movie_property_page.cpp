/*
 * Builds and fills a page of facts about a movie or a video, held in two property grids of which
 * at most one is visible. Create makes both grids once and keeps a pointer to each row, and the
 * Show functions write their values through those pointers. A video is filled in two steps:
 * ShowVideoFileProperties writes what the file gives and sets mp4_, then ShowFlvProperties adds
 * the player's replies, relying on that flag and on the unknown text still standing in the rows.
 */
#include "browser/pane/movie_property_page.h"

#include "appui/window_translation.h"
#include "controls/movie_property_grid.h"
#include "util/utf.h"

#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

namespace kvx {

namespace {

// Ids for LoadLangText, looked up anew each time a label, tip or value is written.
constexpr unsigned kTrue = 32;
constexpr unsigned kFalse = 33;
constexpr unsigned kUnknown = 253;
constexpr unsigned kNormalSwf = 268;
constexpr unsigned kFlexSwf = 269;
constexpr unsigned kMono = 279;
constexpr unsigned kStereo = 280;
constexpr unsigned kSampleSize = 299;
constexpr unsigned kSampleSizeText = 301;
constexpr unsigned kBitRate = 312;
constexpr unsigned kBitRateText = 313;

wxString Tr(const char16_t* english) { return TranslatedText(english); }
// FromUTF8 returns an empty string when the bytes are not valid UTF-8, so such text shows as
// blank.
wxString Utf8(const std::string& text) { return wxString::FromUTF8(text); }

} // namespace

// Sets every row pointer that the Show functions use without a check, so it must have succeeded
// before any of them is called.
bool CMoviePropertyBar::Create(wxWindow* parent)
{
    if (!CInfoPage::Create(parent, "Movie Info")) return false;
    movieGrid_ = MakeGrid();
    MoviePropertyGrid* grid = movieGrid_;
    grid->Append(new wxPropertyCategory(Tr(u"Movie File"), "Movie File"));
    movie_.fileName = Row(grid, "File Name", Tr(u"Specifies the file's location in the disk"), Tr(u"None"));
    movie_.compressed = Row(grid, "Compressed", Tr(u"Views the SWF file is compressed or not"), LoadLangText(kFalse));
    movie_.size = Row(grid, "Movie Size(bytes)", Tr(u"Views the SWF file's size"), "0");
    movie_.version = Row(grid, "File Version", Tr(u"Views the SWF file's version"), Tr(u"None"));
    movie_.type = Row(grid, "File Type", Tr(u"Views the SWF file's type"), Tr(u"None"));
    grid->Append(new wxPropertyCategory(Tr(u"Movie Frame"), "Movie Frame"));
    // These rows are integer properties, so ShowSwfProperties sets them with SetValue, while the
    // string rows go through SetText.
    const auto number = [&](const char* name, const char16_t* description) {
        wxPGProperty* row = grid->Append(new wxIntProperty(TranslatedText(NativeUtf8ToWide(name)), name, 0));
        row->SetHelpString(Tr(description));
        grid->SetPropertyReadOnly(row, true);
        return row;
    };
    movie_.width = number("Frame Width(pixels)", u"Views the movie's original width");
    movie_.height = number("Frame Height(pixels)", u"Views the movies original height");
    movie_.rate = number("Frame Rate", u"Views the frame's original rate");
    movie_.count = number("Frame Count", u"Views frame number in movie");
    grid->Append(new wxPropertyCategory(Tr(u"Movie Color"), "Movie Color"));
    movie_.background = grid->Append(new ShownColourProperty(Tr(u"Background Color"), "Background Color", *wxBLACK));
    movie_.background->SetHelpString(Tr(u"Views the default SWF background color"));

    videoGrid_ = MakeGrid();
    // From here the same local variable stands for the video grid. Names such as "File Name" may
    // occur in both grids because each grid looks up only its own rows.
    grid = videoGrid_;
    grid->Append(new wxPropertyCategory(Tr(u"Video File"), "Video File"));
    video_.fileName = Row(grid, "File Name", Tr(u"Specifies the file's location in the disk"), "");
    video_.size = Row(grid, "File Size(bytes)", Tr(u"Views the video file's size"), "0");
    video_.version = Row(grid, "File Version", Tr(u"Views the video file's version"), Tr(u"None"));
    video_.type = Row(grid, "File Type", Tr(u"Views the video file's type"), Tr(u"None"));
    grid->Append(new wxPropertyCategory(Tr(u"Video"), "Video"));
    video_.videoType = Row(grid, "Video Type", Tr(u"View video type information"), Tr(u"None"));
    video_.width = Row(grid, "Video Width(pixels)", Tr(u"View the video's original width"), Tr(u"None"));
    video_.height = Row(grid, "Video Height(pixels)", Tr(u"View the video's original height"), Tr(u"None"));
    grid->Append(new wxPropertyCategory(Tr(u"Audio"), "Audio"));
    video_.audioType = Row(grid, "Audio Type", Tr(u"View audio type information"), Tr(u"None"));
    video_.channel = Row(grid, "Audio Channel", Tr(u"View audio channel"), Tr(u"None"));
    video_.sampleRate = Row(grid, "Audio Sample Rate", Tr(u"View audio sample rate"), Tr(u"None"));
    video_.lastAudio = Row(grid, "Audio Sample Size", LoadLangText(kSampleSizeText), Tr(u"None"));
    // Only the label of this row changes later, between sample size and bit rate. The name given
    // to Row stays, and the name is what ValueOf searches by.
    video_.lastAudio->SetLabel(LoadLangText(kSampleSize));

    GetSizer()->Add(movieGrid_, 1, wxEXPAND);
    GetSizer()->Add(videoGrid_, 1, wxEXPAND);
    // The selected row's description, two lines under the rows. (The grid
    // manager's own description box draws with negative sizes on GTK.)
    description_ = new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition,
                                    wxSize(-1, GetCharHeight() * 2 + FromDIP(6)), wxST_NO_AUTORESIZE);
    GetSizer()->Add(description_, 0, wxEXPAND | wxALL, FromDIP(4));
    // A new size can cross the limit below which the grids are hidden, so the test is run again.
    // Passing showsVideo_ back in keeps the current choice of grid.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        ShowGrid(showsVideo_);
    });
    ShowGrid(false);
    return true;
}

MoviePropertyGrid* CMoviePropertyBar::MakeGrid()
{
    auto* grid = new MoviePropertyGrid;
    grid->Create(this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(300, 200)));
    grid->SetGridFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    // The handler reads description_ when a row is selected, not when it is bound, so the grids
    // can be made before the description text exists.
    grid->Bind(wxEVT_PG_SELECTED, [this](wxPropertyGridEvent& event) {
        const wxPGProperty* row = event.GetProperty();
        description_->SetLabel(row ? row->GetHelpString() : wxString());
        // Wrap puts line breaks into the label, so it has to follow SetLabel. A negative width
        // would mean no wrapping: a client width of 5 pixels less a margin of 8 gives -3, which
        // becomes 1.
        description_->Wrap(std::max(GetClientSize().x - FromDIP(8), 1));
    });
    return grid;
}

wxPGProperty* CMoviePropertyBar::Row(MoviePropertyGrid* grid, const char* name, const wxString& description,
                                     const wxString& value)
{
    // Found by the English name, shown by its translation.
    wxPGProperty* row = grid->Append(new wxStringProperty(TranslatedText(NativeUtf8ToWide(name)), name, value));
    row->SetHelpString(description);
    // Read-only stops edits by the user; SetText can still change the row from code.
    grid->SetPropertyReadOnly(row, true);
    return row;
}

void CMoviePropertyBar::SetText(wxPGProperty* row, const wxString& text) { row->SetValueFromString(text); }

void CMoviePropertyBar::ShowGrid(bool video)
{
    // The choice is stored even when neither grid fits, so the size handler can show the right one
    // once there is room.
    showsVideo_ = video;
    // A grid squeezed below its margins (the pane closed or tiny) makes GTK
    // complain of negative sizes: it waits hidden until there is room.
    const wxSize room = GetClientSize();
    // At 100% scaling a page of 200 by 50 pixels hides both grids, as 50 is below 60, while one of
    // 200 by 60 shows the chosen grid.
    const bool fits = room.x >= FromDIP(60) && room.y >= FromDIP(60);
    movieGrid_->Show(fits && !video);
    videoGrid_->Show(fits && video);
    Layout();
}

void CMoviePropertyBar::ShowSwfProperties(const kvx::MovieFacts& facts)
{
    // The switch comes before the path test: going back from a video to the same movie must show
    // the movie grid although its rows need no refill.
    ShowGrid(false);
    // The path is the only key compared. Returning here also keeps a type that SetSwfType has
    // written since the last fill.
    if (movie_.fileName->GetValueAsString() == Utf8(facts.path)) return;
    SetText(movie_.fileName, Utf8(facts.path));
    movie_.width->SetValue(facts.width);
    movie_.height->SetValue(facts.height);
    movie_.count->SetValue(facts.frameCount);
    movie_.rate->SetValue(facts.frameRate);
    SetText(movie_.version, Utf8(kvx::VersionText(facts.version)));
    SetText(movie_.compressed, LoadLangText(facts.compressed ? kTrue : kFalse));
    SetText(movie_.type, LoadLangText(facts.flex ? kFlexSwf : kNormalSwf));
    SetText(movie_.size, Utf8(kvx::GroupThousands(facts.fileLength)));
    const uint32_t rgb = facts.background;
    // The colour is packed as 0xRRGGBB and bits above the lowest 24 are ignored: 0x336699 gives
    // red 51, green 102 and blue 153.
    movie_.background->SetValue(WXVARIANT(wxColour((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF)));
    movieGrid_->Refresh();
}

// Overwrites the type taken from facts.flex, so it has to come after ShowSwfProperties; a fill for
// a new path would replace it.
void CMoviePropertyBar::SetSwfType(bool flex)
{
    SetText(movie_.type, LoadLangText(flex ? kFlexSwf : kNormalSwf));
    movieGrid_->Refresh();
}

// Has no early return for a repeated path and rewrites every video row, so no value of the
// previous video can remain.
void CMoviePropertyBar::ShowVideoFileProperties(const kvx::VideoFacts& facts)
{
    ShowGrid(true);
    // True for whatever is not FLV. The flag outlives this call and tells ShowFlvProperties which
    // rows it may overwrite.
    mp4_ = !facts.flv;
    const wxString unknown = LoadLangText(kUnknown);
    SetText(video_.fileName, Utf8(facts.path));
    SetText(video_.size, Utf8(kvx::GroupThousands(facts.fileLength)));
    SetText(video_.version, Utf8(kvx::VersionText(facts.version)));
    SetText(video_.type, facts.flv ? "FLV" : "F4V");
    if (mp4_) {
        for (wxPGProperty* row : {video_.videoType, video_.audioType, video_.sampleRate, video_.channel})
            SetText(row, unknown);
        video_.lastAudio->SetLabel(LoadLangText(kBitRate));
        video_.lastAudio->SetHelpString(LoadLangText(kBitRateText));
        SetText(video_.lastAudio, unknown);
    } else {
        SetText(video_.videoType, Tr(NativeUtf8ToWide(kvx::VideoCodecName(facts.videoCodec)).c_str()));
        SetText(video_.audioType, Tr(NativeUtf8ToWide(kvx::AudioFormatName(facts.audioFormat)).c_str()));
        SetText(video_.sampleRate, kvx::SampleRateName(facts.sampleRateIndex));
        SetText(video_.channel, LoadLangText(facts.stereo ? kStereo : kMono));
        video_.lastAudio->SetLabel(LoadLangText(kSampleSize));
        video_.lastAudio->SetHelpString(LoadLangText(kSampleSizeText));
        SetText(video_.lastAudio, Tr(facts.sixteenBit ? u"16bits" : u"8bits"));
    }
    // Width and height stay unknown for both kinds of file until ShowFlvProperties brings the
    // player's answer.
    SetText(video_.width, unknown);
    SetText(video_.height, unknown);
    videoGrid_->Refresh();
}

// Must follow ShowVideoFileProperties for the same video, since it builds on mp4_ and on the rows
// written there.
void CMoviePropertyBar::ShowFlvProperties(const VideoPlayerReplies& replies)
{
    const wxString unknown = LoadLangText(kUnknown);
    // A missing entry reads as unknown: with only "640" in the list, the width shows 640 and the
    // height shows unknown.
    const auto item = [&](size_t index) {
        return index < replies.size.size() ? Utf8(replies.size[index]) : unknown;
    };
    SetText(video_.width, item(0));
    SetText(video_.height, item(1));
    // Replies that did not come read as 0, as the player's empty answers do.
    const long long videoCodec = replies.videoCodec.value_or(0);
    const long long audioCodec = replies.audioCodec.value_or(0);
    const long long channels = replies.audioChannels.value_or(0);
    const long long rate = replies.sampleRate.value_or(0);
    // For an FLV a row is open only while it shows the unknown text, so values from the file's
    // header win over the player's. The test compares displayed text, so both functions must use
    // the same text id.
    const auto gap = [&](wxPGProperty* row) { return mp4_ || row->GetValueAsString() == unknown; };
    const auto codec = [](long long code, const char* (*name)(int)) {
        // The range is tested before narrowing to int, because a large value could otherwise turn
        // into a valid code: 4294967298 would become 2. Anything outside 0 to 255 is passed as -1.
        return wxString::FromUTF8(name(code < 0 || code > 255 ? -1 : int(code)));
    };
    if (gap(video_.videoType)) SetText(video_.videoType, codec(videoCodec, kvx::VideoCodecName));
    if (gap(video_.audioType)) SetText(video_.audioType, codec(audioCodec, kvx::AudioFormatName));
    if (gap(video_.channel)) {
        // A count of 0, which also stands for a missing reply, reads as mono for an MP4 but as
        // stereo for an FLV.
        const bool stereo = mp4_ ? channels >= 2 : channels != 1;
        SetText(video_.channel, LoadLangText(stereo ? kStereo : kMono));
    }
    if (gap(video_.sampleRate)) SetText(video_.sampleRate, kvx::SampleRateNameOfHz(rate));
    // In an FLV this row holds the sample size and is left alone. For an MP4 a missing data rate
    // shows as "0kbps".
    if (mp4_) SetText(video_.lastAudio, wxString::Format("%lldkbps", replies.dataRate.value_or(0)));
    videoGrid_->Refresh();
}

wxString CMoviePropertyBar::ValueOf(const wxString& row) const
{
    // Only the grid chosen last is searched, even while it is hidden for lack of room. A name
    // found only in the other grid gives an empty string.
    const MoviePropertyGrid* grid = showsVideo_ ? videoGrid_ : movieGrid_;
    const wxPGProperty* property = grid->GetProperty(row);
    return property ? property->GetValueAsString() : wxString();
}

wxString CMoviePropertyBar::LastAudioRowName() const { return video_.lastAudio->GetLabel(); }

} // namespace kvx
