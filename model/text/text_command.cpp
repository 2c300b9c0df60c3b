/*
 * Runs and reverses recorded edits. A group's list goes from newest to oldest, so Do walks it
 * backwards and Undo forwards, and AddAndDo and AddDone add at opposite ends. A change of a text's
 * box uses Apply in both directions, differing only in the box passed.
 */
#include "model/text/text_command.h"

#include "model/text/text.h"
#include "model/text/text_edit_base.h"

namespace kvx {

void CCommandGroup::Do()
{
    for (auto command = commands_.rbegin(); command != commands_.rend(); ++command) (*command)->Do();
}

void CCommandGroup::Undo()
{
    for (const auto& command : commands_) command->Undo();
}

void CCommandGroup::AddAndDo(std::unique_ptr<CProtoCommand> command)
{
    // The command stays where it is (owned here) if running it records
    // further commands into this group.
    CProtoCommand& added = *command;
    commands_.insert(commands_.begin(), std::move(command));
    added.Do();
}

void CCommandGroup::AddDone(std::unique_ptr<CProtoCommand> command)
{
    // The back counts as oldest: with B, A held, adding X gives B, A, X, so Undo reaches X last
    // and Do runs it first.
    commands_.push_back(std::move(command));
}

CTECommand::CTECommand(CTextEditBase& editBase) : editBase_(editBase)
{
    SaveState();
}

void CTECommand::SaveState()
{
    selectionStart = editBase_.selectionStart;
    selectionEnd = editBase_.selectionEnd;
    caret = editBase_.caret.position;
}

CTECommand_ChangeRegion::CTECommand_ChangeRegion(CTextEditBase& editBase, int32_t left, int32_t top, int32_t right,
                                                 int32_t bottom)
    : CTECommand(editBase), oldBox(editBase.GetBounds()), newBox{left, top, right, bottom}
{
}

void CTECommand_ChangeRegion::Apply(const Rect& box)
{
    editBase_.Lock();
    // The box is set before wrapping, which depends on it, and the height is checked only once the
    // lines are wrapped.
    editBase_.SetBounds(box);
    editBase_.WrapAllLines();
    if (zelText* text = editBase_.Owner()) text->bounds = editBase_.GetBounds();
    editBase_.CheckHeight();
    editBase_.Unlock();
    editBase_.RefreshCaret(1);
    editBase_.NotifyRegionChanged();
    editBase_.NotifyChanged(0);
}

} // namespace kvx
