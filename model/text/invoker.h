// The undo history of a text's rich-text model: the commands done, the
// commands undone, and whether anything was recorded since it was cleared.
#pragma once

#include "model/text/text_command.h"

#include <cstdint>
#include <deque>
#include <memory>

namespace kvx {

class CInvoker {
public:
    CInvoker() = default;
    virtual ~CInvoker();
    CInvoker(const CInvoker&) = delete;
    CInvoker& operator=(const CInvoker&) = delete;

    // Deletes every command, the undo stack's from the top down, then the
    // redo stack's; the history counts as unmodified.
    void Clear();

    // The back is the top, the most recent command.
    const std::deque<std::unique_ptr<CProtoCommand>>& UndoStack() const { return undoStack_; }
    const std::deque<std::unique_ptr<CProtoCommand>>& RedoStack() const { return redoStack_; }
    bool IsModified() const { return modified_ != 0; }

protected:
    std::deque<std::unique_ptr<CProtoCommand>> undoStack_;
    std::deque<std::unique_ptr<CProtoCommand>> redoStack_;
    uint8_t modified_ = 1;
};

class CTEInvoker : public CInvoker {
public:
    // Pushes a command whose effect is already there; nothing can be
    // redone after it.
    void AddDone(std::unique_ptr<CProtoCommand> command);
    // AddDone, then runs the command.
    void Execute(std::unique_ptr<CProtoCommand> command);
    // Runs the command and keeps it: the first stands alone, every later
    // one joins one group on top of the history, at its front.
    void Record(std::unique_ptr<CProtoCommand> command);
};

} // namespace kvx
