// The korvex program. The window-less FLA conversion is decided before any
// part of the user interface starts, so it runs without a display.
#include "appcore/app_profile.h"
#include "appcore/command_line.h"
#include "appcore/display_helpers.h"
#include "appcore/lang_manager.h"
#include "appcore/program_restart.h"
#include "appcore/progress_throttle.h"
#include "appcore/handover_socket.h"
#include "app/shell/korvex_app.h"
#include "browser/core/resource_tree.h"
#include "export/core/fla_conversion.h"
#include "export/core/fla_export_settings.h"
#include "util/out_of_memory.h"
#include "util/utf.h"

#include <unistd.h>

#include <atomic>
#include <csignal>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace kvx;

wxIMPLEMENT_APP_NO_MAIN(CTessalyBrowserApp);

#if defined(__SANITIZE_ADDRESS__)
// GTK and its libraries keep caches until exit that the leak checker would
// report; the program's own objects are still checked.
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
#endif

namespace kvx {

namespace {

// Says why a movie named on the command line cannot be read.
struct CommandLineHost : kvx::ResourceTreeHost {
    void ShowFileError(const std::string& path, int error) override
    {
        std::fprintf(stderr, "korvex: %s: %s\n", path.c_str(), WideToNativeUtf8(GetLastErrorText(error)).c_str());
    }
};

std::atomic<bool> g_abortConversion{false};

extern "C" void AbortConversion(int)
{
    g_abortConversion = true;
}

// Progress of the window-less conversion as one rewritten terminal line.
std::function<void(int, int)> TerminalProgress(unsigned textId)
{
    if (!isatty(STDERR_FILENO)) return {};
    std::u16string text;
    LoadLangString(text, textId);
    return [what = WideToNativeUtf8(text), range = 0, throttle = std::make_shared<kvx::ProgressThrottle>()](
               int stage, int value) mutable {
        if (!throttle->Accept(stage, value)) return;
        if (stage == 0) range = value;
        else if (stage == 1 && range > 0) std::fprintf(stderr, "\r%s %d%%", what.c_str(), int(int64_t(value) * 100 / range));
        else if (stage == 2) std::fprintf(stderr, "\r\033[K");
    };
}

// The movie is converted to "~name.fla" beside it; the messages of the
// dialogs go to standard error and the exit status tells the result.
int ConvertToFla(const std::string& movie)
{
    CommandLineHost host;
    if (!kvx::CanOpenFile(movie, host)) return 1;
    std::signal(SIGINT, AbortConversion);
    kvx::FlaConversionSink sink;
    sink.message = [](const std::u16string& text) { std::fprintf(stderr, "%s\n", WideToNativeUtf8(text).c_str()); };
    sink.warning = [&movie](const std::string& text) {
        std::fprintf(stderr, "korvex: %s: warning: %s\n", movie.c_str(), text.c_str());
    };
    sink.parseProgress = TerminalProgress(62145)  /* "Parsing:" */;
    sink.exportProgress = TerminalProgress(62144)  /* "Exporting:" */;
    const kvx::FlaExportSettings settings = kvx::LoadFlaExportSettings(kvx::AppProfile());
    bool converted = false;
    if (kvx::RanOutOfMemory([&] { converted = kvx::ConvertSwfToFla(movie, {}, settings, g_abortConversion, sink); }))
        std::fprintf(stderr, "korvex: %s: %s\n", movie.c_str(), kvx::kOutOfMemoryText);
    if (g_abortConversion) std::fprintf(stderr, "korvex: the conversion was cancelled\n");
    return converted ? 0 : 1;
}

// The running program has another working folder.
std::string AbsolutePath(const std::string& path)
{
    std::error_code ec;
    return path.empty() || path[0] == '/' ? path : (std::filesystem::current_path(ec) / path).lexically_normal().string();
}

} // namespace

} // namespace kvx

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (kvx::IsFlaConversion(args)) return ConvertToFla(args[1]);
    if (const auto path = kvx::SendOpenPath(args)) {
        if (kvx::SendOpenFileToRunningInstance(AbsolutePath(*path))) return 0;
        std::fprintf(stderr, "korvex: no running korvex took %s\n", path->c_str());
        return 1;
    }
    // A file named while the program runs is opened there; this one ends.
    if (const auto path = kvx::CommandLinePath(args); path && kvx::SendOpenFileToRunningInstance(AbsolutePath(*path)))
        return 0;
    // The program keeps its settings in its own profile. GTK's own (the file
    // chooser's state) stay in memory: a desktop without a settings service
    // would answer each of their writes with a warning.
    setenv("GSETTINGS_BACKEND", "memory", 0);
    // Scroll bars that show only under the pointer leave a long tree label
    // looking cut at the pane's edge.
    setenv("GTK_OVERLAY_SCROLLING", "0", 0);
    const int status = wxEntry(argc, argv);
    // A new language: the window has closed and every setting is saved, so
    // the new process starts with them.
    if (kvx::IsRestartRequested() && !kvx::StartProgramAgain(argv[0]))
        std::fprintf(stderr, "korvex: the program could not be started again\n");
    return status;
}
