/*
 * Remembers whether its own pause took effect, so the destructor resumes only what it stopped.
 */
#include "export/core/scoped_player_pause.h"

#include "browser/core/selection_views.h"

namespace kvx {

// With null views paused_ is false, so the destructor never follows the pointer.
ScopedPlayerPause::ScopedPlayerPause(SelectionViews* views) : views_(views), paused_(views && views->PausePlayer()) {}

ScopedPlayerPause::~ScopedPlayerPause()
{
    if (paused_) views_->ResumePlayer();
}

} // namespace kvx
