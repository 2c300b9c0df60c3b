/*
 * Rings the bell unless a hook is set; setter and caller share one function-local static.
 */
#include "appui/message_beep.h"

#include <wx/utils.h>

namespace kvx {

namespace {

std::function<void()>& Hook()
{
    static std::function<void()> hook;
    return hook;
}

} // namespace

void MessageBeep()
{
    if (Hook()) Hook()();
    else wxBell();
}

void SetMessageBeepHook(std::function<void()> hook) { Hook() = std::move(hook); }

} // namespace kvx
