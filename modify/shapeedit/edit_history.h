// The shape edit window's undo list: the text model's invoker with undo and
// redo, holding snapshots of the frame clip before and after each change.
#pragma once

#include "model/text/invoker.h"
#include "modify/shapeedit/edit_group.h"

#include <functional>
#include <memory>

// Puts the frame clip back to the snapshot taken before or after a change.
namespace kvx {

class EditSnapshotCommand : public CCommand {
public:
    EditSnapshotCommand(EditGroup& target, std::unique_ptr<EditGroup> before, std::unique_ptr<EditGroup> after);
    void Do() override { target_.Copy(*after_); }
    void Undo() override { target_.Copy(*before_); }
    int32_t Kind() const override { return kSingle; }

private:
    EditGroup& target_;
    std::unique_ptr<EditGroup> before_;
    std::unique_ptr<EditGroup> after_;
};

class EditHistory : public CTEInvoker {
public:
    bool CanUndo() const { return !undoStack_.empty(); }
    bool CanRedo() const { return !redoStack_.empty(); }
    // Undoes the newest change and keeps it for redo; false when there is none.
    bool Undo();
    bool Redo();
    // Runs the change on the group and records it; a change that leaves the
    // group's stream as it was records nothing. True when recorded.
    bool Change(EditGroup& group, const std::function<void(EditGroup&)>& change);
};

} // namespace kvx
