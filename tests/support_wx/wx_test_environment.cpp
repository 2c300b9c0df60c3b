#include "wx_test_environment.h"

#include "appcore/app_profile.h"
#include "appcore/lang_manager.h"
#include "support/private_display.h"
#include "support/user_folders.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <wx/app.h>
#include <wx/init.h>

// GTK and its libraries keep caches until exit that the leak checker would
using namespace kvx;

// report; the program's own code is still checked.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libgtk-3\nleak:libgdk-3\nleak:libglib-2.0\nleak:libgobject-2.0\nleak:libgio-2.0\n"
           "leak:libfontconfig\nleak:libpango\nleak:libcairo\nleak:libharfbuzz\nleak:libatk\n"
           "leak:libatk-bridge\nleak:libdbus\nleak:libX11\nleak:libwx_gtk3u_core\nleak:libwx_baseu\n"
           "leak:libwx_gtk3u_stc\n"
           // GStreamer's plugins (the sound players) keep theirs too; their
           // stacks end in the codec libraries they load.
           "leak:libgstreamer-1.0\nleak:libsrt-gnutls\nleak:av_packet_add_side_data\nleak:av_malloc\n";
}

namespace kvx {

namespace {

std::string Utf16Le(std::u16string_view text)
{
    std::string bytes;
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

// GTK reads the user's settings.ini when it starts. Two separate clicks of a
// test wait the double-click time apart: GTK's 400 ms made those waits a
// fifth of the shape editor tests' time. A simulated double click comes
// within a few milliseconds, well inside 200.
void WriteGtkSettings()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    ASSERT_NE(config, nullptr);
    const std::filesystem::path folder = std::filesystem::path(config) / "gtk-3.0";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "settings.ini") << "[Settings]\ngtk-double-click-time=200\n";
}

class WxTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        folders_ = std::make_unique<test::ScopedUserFolders>();
        data_ = std::make_unique<test::ScratchDir>();
        const std::filesystem::path languages = *data_ / "Languages";
        std::filesystem::create_directories(languages);
        std::ofstream(languages / "Languages.xml")
            << "<languages><lang elname=\"English\" langrange=\"0409\"/>"
               "<lang elname=\"Français\" ltype=\"fr\" langrange=\"040c\" ltransdatas=\"fr.lng\"/></languages>";
        std::ofstream(languages / "fr.lng", std::ios::binary) << Utf16Le(test::kFrenchFile);
        dataFolder_ = std::make_unique<test::ScopedEnv>("KORVEX_DATA_DIR", data_->path().string());
        // The sound players play through GStreamer: with every real audio
        // output ranked out, its automatic sink falls back to a fake one, so
        // tests make no sound.
        silentAudio_ = std::make_unique<test::ScopedEnv>("GST_PLUGIN_FEATURE_RANK", test::kSilentAudioRanks);
        kvx::AppProfile().SetString("", "Lang.name", "Français");
        WriteGtkSettings();

        wxSetAssertHandler([](const wxString& file, int line, const wxString&, const wxString& cond,
                              const wxString& msg) {
            ADD_FAILURE_AT(file.utf8_str(), line) << "wx assertion " << cond << ": " << msg;
        });
        // Tests click, type and take the focus: a display of their own keeps
        // tests running side by side from covering each other's windows.
        display_ = std::make_unique<test::PrivateDisplay>(1280, 1024);
        ASSERT_FALSE(display_->Name().empty()) << "Xvfb did not start";
        displayName_ = std::make_unique<test::ScopedEnv>("DISPLAY", display_->Name());
        wxApp::SetInstance(new wxApp);
        int argc = 1;
        char name[] = "test_appui";
        char* argv[] = {name, nullptr};
        ASSERT_TRUE(wxEntryStart(argc, argv)) << "GTK could not open the display " << display_->Name();
        ASSERT_TRUE(wxTheApp->CallOnInit());
        started_ = true;
    }

    void TearDown() override
    {
        FreeLangManager();
        if (started_) {
            wxTheApp->OnExit();
            wxEntryCleanup();
        }
        displayName_.reset();
        display_.reset();
        dataFolder_.reset();
        data_.reset();
        folders_.reset();
    }

private:
    std::unique_ptr<test::ScopedUserFolders> folders_;
    std::unique_ptr<test::ScratchDir> data_;
    std::unique_ptr<test::ScopedEnv> dataFolder_;
    std::unique_ptr<test::PrivateDisplay> display_;
    std::unique_ptr<test::ScopedEnv> displayName_;
    std::unique_ptr<test::ScopedEnv> silentAudio_;
    bool started_ = false;
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new WxTestEnvironment);

} // namespace

} // namespace kvx
