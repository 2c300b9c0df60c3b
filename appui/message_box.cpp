#include "appui/message_box.h"

#include "appcore/display_helpers.h"
#include "appcore/error_report.h"
#include "appcore/lang_manager.h"
#include "appui/text_wrap.h"
#include "appui/wx_text.h"

#include <cerrno>
#include <future>
#include <wx/thread.h>
#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/generic/msgdlgg.h>

namespace kvx {

namespace {

constexpr unsigned kAppNameId = 57344;

MessageBoxPresenter& Presenter()
{
    static MessageBoxPresenter presenter;
    return presenter;
}

// How wide a message's lines may grow, in the window's independent pixels.
constexpr int kMessageWidth = 480;

// Wraps a message for the default font at the box's width in `parent`'s pixels.
wxString WrappedMessage(const wxString& text, wxWindow* parent)
{
    const int width = parent ? parent->FromDIP(kMessageWidth) : kMessageWidth;
    return WrapText(text, wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT), width);
}

} // namespace

void SetMessageBoxPresenter(MessageBoxPresenter presenter) { Presenter() = std::move(presenter); }

wxString AppName()
{
    std::u16string name;
    LoadLangString(name, kAppNameId);
    return ToWx(name);
}

int AppMessageBox(std::u16string_view text, long style)
{
    std::u16string translated;
    TranslateText(translated, text);
    wxWindow* parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    if (Presenter()) return Presenter()(parent, ToWx(translated), AppName(), style);
    // wx's own dialog rather than GTK's: it has a dialog's title buttons, and
    // a shut-down can end it (appui/modal_dialogs.h).
    wxGenericMessageDialog dialog(parent, WrappedMessage(ToWx(translated), parent), AppName(), style);
    // wx would let Escape answer Yes to a question without Cancel.
    if ((style & wxYES_NO) && !(style & wxCANCEL)) dialog.SetEscapeId(wxID_NO);
    return dialog.ShowModal();
}

int AppMessageBoxFromAnyThread(const std::u16string& text, long style)
{
    if (wxIsMainThread() || !wxTheApp) return AppMessageBox(text, style);
    auto answer = std::make_shared<std::promise<int>>();
    std::future<int> result = answer->get_future();
    wxTheApp->CallAfter([answer, text, style] { answer->set_value(AppMessageBox(text, style)); });
    return result.get();
}

void InstallErrorReporter()
{
    SetErrorReporter([](const std::u16string& message) {
        // A worker's message waits for the window thread; the worker goes on.
        if (wxIsMainThread() || !wxTheApp) AppMessageBox(message, wxOK | wxICON_ERROR);
        else wxTheApp->CallAfter([message] { AppMessageBox(message, wxOK | wxICON_ERROR); });
    });
}

int MessageBoxFormat(long style, std::u16string_view format, std::initializer_list<kvx::FormatArg> args)
{
    return kvx::AppMessageBox(kvx::SafeFormat(format, format, args), style);
}

int MessageBoxFormatId(long style, unsigned id, std::initializer_list<kvx::FormatArg> args)
{
    return kvx::AppMessageBox(FormatLangString(id, args), style);
}

void ShowLastErrorBox() { kvx::AppMessageBox(GetLastErrorText(), wxOK | wxICON_ERROR); }

void ShowErrorWithLastError(unsigned id)
{
    const std::u16string error = GetLastErrorText();
    MessageBoxFormatId(wxOK | wxICON_ERROR, id, {error});
}

} // namespace kvx
