// The program's message boxes. Every text is translated once more just before
// it is shown, and the application name is the caption.
#pragma once

#include "appcore/safe_format.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <wx/string.h>

class wxWindow;

namespace kvx {

// Shows a box and answers the button pressed: wxID_OK, wxID_YES, wxID_NO or
// wxID_CANCEL. The default one is a wxGenericMessageDialog; tests install their own.
using MessageBoxPresenter =
    std::function<int(wxWindow* parent, const wxString& text, const wxString& caption, long style)>;
void SetMessageBoxPresenter(MessageBoxPresenter presenter);

// String 57344, translated.
wxString AppName();

// The application's message box; `style` holds wxOK, wxYES_NO, wxCANCEL and an icon.
int AppMessageBox(std::u16string_view text, long style);
// The same from any thread: a worker waits while the user-interface thread
// shows the box (a worker never touches a window).
int AppMessageBoxFromAnyThread(const std::u16string& text, long style);

// Sends the headless code's error messages (kvx::ReportError) to error boxes.
void InstallErrorReporter();

} // namespace kvx

// The format is checked against itself, so a stray conversion cannot crash.
namespace kvx {

int MessageBoxFormat(long style, std::u16string_view format, std::initializer_list<kvx::FormatArg> args);
// The string's translation formats the arguments when its conversions match
// the English text's; otherwise the English text does.
int MessageBoxFormatId(long style, unsigned id, std::initializer_list<kvx::FormatArg> args);
// The text of the last system error (errno).
void ShowLastErrorBox();
// The string (one "%s") formatted with the last system error's text, which is
// read before anything else can change errno.
void ShowErrorWithLastError(unsigned id);

} // namespace kvx
