#include "model/text/invoker.h"

namespace kvx {

CInvoker::~CInvoker()
{
    Clear();
}

void CInvoker::Clear()
{
    modified_ = 0;
    while (!undoStack_.empty()) undoStack_.pop_back();
    while (!redoStack_.empty()) redoStack_.pop_back();
}

void CTEInvoker::AddDone(std::unique_ptr<CProtoCommand> command)
{
    undoStack_.push_back(std::move(command));
    while (!redoStack_.empty()) redoStack_.pop_back();
    modified_ = 1;
}

void CTEInvoker::Execute(std::unique_ptr<CProtoCommand> command)
{
    // Running a command may record others (a box change that lengthens the
    // box), so it is in the history, where they find it, before it runs.
    CProtoCommand& executed = *command;
    AddDone(std::move(command));
    executed.Do();
}

void CTEInvoker::Record(std::unique_ptr<CProtoCommand> command)
{
    if (undoStack_.empty()) {
        Execute(std::move(command));
        return;
    }
    if (undoStack_.back()->Kind() == CProtoCommand::kSingle) {
        // The group takes the single command's place before the new one
        // runs, so a command recorded while it runs joins the group too.
        auto group = std::make_unique<CCommandGroup>();
        group->AddDone(std::move(undoStack_.back()));
        undoStack_.pop_back();
        CCommandGroup& grouped = *group;
        AddDone(std::move(group));
        grouped.AddAndDo(std::move(command));
        return;
    }
    if (auto* group = dynamic_cast<CCommandGroup*>(undoStack_.back().get()))
        group->AddAndDo(std::move(command));
    else
        Execute(std::move(command));
}

} // namespace kvx
