#include "export/core/export_fla.h"

#include "app/core/lang_manager.h"
#include "exportkit/export_context.h"
#include "swf/parse/swf_parse.h"

namespace kvx {

namespace {

constexpr unsigned kLaunchFailed = 147;   // "Failed to launch Macromedia Flash. …"
constexpr unsigned kExported = 148;       // "'%s' has been exported successfully."
constexpr unsigned kExportCaption = 34;   // "Export FLA/FLEX"
constexpr unsigned kOpenTheFile = 23;     // "Open the file"

std::u16string LangString(unsigned id)
{
    std::u16string text;
    LoadLangString(text, id);
    return text;
}

} // namespace

bool CExportFLA::ExportMovie(const CSWFParse& movie, const std::string& target, FlaAfterExportHost* host)
{
    lastOptions_ = FlaWriterOptions(settings_, useMovieVersion_ ? movie.GetVersion() : 0);
    useMovieVersion_ = false;
    error_.clear();
    cancelled_ = false;

    CFLAExportCore writer(context_);
    writer.options = lastOptions_;
    const bool written = writer.ExportFla(movie, target);
    warnings_ = writer.Warnings();
    if (!written) {
        cancelled_ = writer.Result() == FlaExportResult::Cancelled || writer.Result() == FlaExportResult::Stopped;
        if (!cancelled_) error_ = writer.Error().empty() ? "the FLA document was not written" : writer.Error();
        return false;
    }
    if (host) AfterExport(target, *host);
    return true;
}

void CExportFLA::AfterExport(const std::string& target, FlaAfterExportHost& host) const
{
    bool open = settings_.exportedAction == 0;
    if (settings_.exportedAction == 1)
        open = host.AskToOpen(LangString(kExportCaption), FormatLangString(kExported, {target}),
                              LangString(kOpenTheFile));
    if (open && !host.OpenDocument(target)) host.ShowMessage(LangString(kLaunchFailed));
}

} // namespace kvx
