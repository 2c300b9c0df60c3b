/*
 * Keeps undo and redo as snapshots of the whole group. Change clones the group, runs the callback
 * on it and records a before/after pair only when the written streams of the two differ. Undo and
 * Redo take the newest command off one stack, run it and put it on the other.
 */
#include "modify/shapeedit/edit_history.h"

#include "model/stream/o_bin_stream.h"

namespace kvx {

namespace {

std::vector<uint8_t> StreamOf(const EditGroup& group)
{
    oBinStream out;
    group.WriteToBinStream(out);
    return out.Flatten();
}

} // namespace

EditSnapshotCommand::EditSnapshotCommand(EditGroup& target, std::unique_ptr<EditGroup> before,
                                         std::unique_ptr<EditGroup> after)
    : target_(target), before_(std::move(before)), after_(std::move(after))
{
}

bool EditHistory::Undo()
{
    if (undoStack_.empty()) return false;
    std::unique_ptr<CProtoCommand> command = std::move(undoStack_.back());
    undoStack_.pop_back();
    command->Undo();
    redoStack_.push_back(std::move(command));
    return true;
}

bool EditHistory::Redo()
{
    if (redoStack_.empty()) return false;
    std::unique_ptr<CProtoCommand> command = std::move(redoStack_.back());
    redoStack_.pop_back();
    command->Do();
    undoStack_.push_back(std::move(command));
    return true;
}

bool EditHistory::Change(EditGroup& group, const std::function<void(EditGroup&)>& change)
{
    std::unique_ptr<EditGroup> before = group.Clone();
    change(group);
    if (StreamOf(*before) == StreamOf(group)) return false;
    // The command holds a reference to the group, so the group must outlive its history entry.
    AddDone(std::make_unique<EditSnapshotCommand>(group, std::move(before), group.Clone()));
    return true;
}

} // namespace kvx
