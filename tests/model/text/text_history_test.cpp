// The undo history of the rich-text model: how recording groups commands,
// and region commands that change a text's box.
#include "model/text/text_layout_support.h"

#include "model/text/invoker.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace kvx {

namespace {

// Logs its runs; may record another command while it runs.
class LoggedCommand : public CCommand {
public:
    LoggedCommand(std::string name, std::string& log, std::function<void()> onDo = {})
        : name_(std::move(name)), log_(log), onDo_(std::move(onDo))
    {
    }
    void Do() override
    {
        log_ += "do " + name_ + ";";
        // Emptying onDo_ before the call makes the callback run once only. When a group calls Do()
        // again to redo, the command just logs its name and records nothing a second time.
        if (onDo_) std::exchange(onDo_, {})();
    }
    void Undo() override { log_ += "undo " + name_ + ";"; }
    int32_t Kind() const override { return kSingle; }

private:
    std::string name_;
    // Held by reference, so the string must outlive the command. The tests declare the log before
    // the invoker or group that owns the commands.
    std::string& log_;
    std::function<void()> onDo_;
};

class TestInvoker : public CTEInvoker {
public:
    // Puts a command on the redo stack without running it, so a test gets a filled redo stack
    // without going through an undo.
    void PushRedo(std::unique_ptr<CProtoCommand> command) { redoStack_.push_back(std::move(command)); }
};

// Shows the order in which a group stores its commands, by undoing each from front to back and
// returning what they logged. The log is cleared first and keeps these entries afterwards, so a
// caller clears it before checking later runs.
std::string Names(const CCommandGroup& group, std::string& log)
{
    log.clear();
    for (const auto& command : group.Commands()) command->Undo();
    return log;
}

TEST(TextHistory, LaterRecordsJoinOneGroupAtItsFrontAndLeaveTheRedoStack)
{
    std::string log;
    TestInvoker invoker;
    EXPECT_TRUE(invoker.IsModified());  // a new history counts as modified
    invoker.Record(std::make_unique<LoggedCommand>("1", log));
    EXPECT_EQ(log, "do 1;");
    ASSERT_EQ(invoker.UndoStack().size(), 1u);
    EXPECT_EQ(invoker.UndoStack().back()->Kind(), CProtoCommand::kSingle);

    invoker.Record(std::make_unique<LoggedCommand>("2", log));
    // Still one entry: the second command did not go on top of the first, but the single command
    // gave way to a group that holds both.
    ASSERT_EQ(invoker.UndoStack().size(), 1u);
    // The pointer is used again after the third record, so the check at the end also relies on
    // that record going into this same group and not into a new one.
    const auto* group = dynamic_cast<const CCommandGroup*>(invoker.UndoStack().back().get());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(Names(*group, log), "undo 2;undo 1;");

    invoker.PushRedo(std::make_unique<LoggedCommand>("undone", log));
    log.clear();
    // The redo stack holds a command at this point. Recording runs "3" and puts it at the group's
    // front but leaves that redo entry where it is.
    invoker.Record(std::make_unique<LoggedCommand>("3", log));
    EXPECT_EQ(log, "do 3;");
    EXPECT_EQ(invoker.UndoStack().size(), 1u);
    EXPECT_EQ(invoker.RedoStack().size(), 1u);
    EXPECT_EQ(Names(*group, log), "undo 3;undo 2;undo 1;");

    // Empties both stacks and resets the modified state. The group pointer came from the undo
    // stack, so it must not be used from here on.
    invoker.Clear();
    EXPECT_FALSE(invoker.IsModified());
    EXPECT_TRUE(invoker.UndoStack().empty());
    EXPECT_TRUE(invoker.RedoStack().empty());
}

TEST(TextHistory, AGroupUndoesTheNewestFirstAndRedoesInRecordedOrder)
{
    std::string log;
    CCommandGroup group;
    group.AddAndDo(std::make_unique<LoggedCommand>("1", log));
    group.AddAndDo(std::make_unique<LoggedCommand>("2", log));
    // AddAndDo has already run both commands, and their "do" entries would otherwise stand before
    // the undo entries checked next.
    log.clear();
    group.Undo();
    EXPECT_EQ(log, "undo 2;undo 1;");
    log.clear();
    // Commands are stored newest first, so undoing walks the group from the front and redoing
    // walks it from the back.
    group.Do();
    EXPECT_EQ(log, "do 1;do 2;");
}

TEST(TextHistory, ACommandRecordedWhileAnotherRunsJoinsTheSameGroup)
{
    std::string log;
    TestInvoker invoker;
    // Each command records the next while it runs, as a box change does
    // when it lengthens the box.
    invoker.Record(std::make_unique<LoggedCommand>("1", log, [&] {
        invoker.Record(std::make_unique<LoggedCommand>("2", log, [&] {
            invoker.Record(std::make_unique<LoggedCommand>("3", log));
        }));
    }));
    // Each command logs its name before it calls its callback, so the outer run shows first
    // although it finishes last.
    EXPECT_EQ(log, "do 1;do 2;do 3;");
    ASSERT_EQ(invoker.UndoStack().size(), 1u);
    const auto& group = dynamic_cast<const CCommandGroup&>(*invoker.UndoStack().back());
    // The outer command lies behind the ones recorded during its run. Undoing therefore takes back
    // the nested changes before the change that caused them.
    EXPECT_EQ(Names(group, log), "undo 3;undo 2;undo 1;");
}

class RegionCommand : public test::MonoTexts {};

TEST_F(RegionCommand, MakingOneChangesNothingRecordingItIntoAnEmptyHistoryAppliesIt)
{
    zelText& text = Text(u"ab cd", 10);
    text.Layout();
    const Rect before = text.textBounds;
    // The box is as wide as Right(3) because its left edge moves to 5 as well. That leaves room
    // for three columns, so "ab cd" has to wrap after "ab ". The constructor only notes the
    // present box and the new one.
    auto command = std::make_unique<CTECommand_ChangeRegion>(text.editBase, 5, 6, Right(3) + 5, 5000);
    EXPECT_EQ(text.textBounds, before);
    EXPECT_EQ(command->oldBox, before);
    EXPECT_EQ(command->newBox, (Rect{5, 6, Right(3) + 5, 5000}));
    // The command is moved away here, so oldBox and newBox have to be checked before this line.
    text.editBase.Record(std::move(command));
    EXPECT_EQ(text.textBounds, (Rect{5, 6, Right(3) + 5, 5000}));
    EXPECT_EQ(text.bounds, text.textBounds);
    EXPECT_EQ(Lines(text), (std::vector<std::u16string>{u"ab ", u"cd"}));
    // Any lock taken while the change was applied must have been released again.
    EXPECT_EQ(text.editBase.LockCount(), 0);
}

TEST_F(RegionCommand, UndoingAGroupOfBoxChangesRestoresTheFirstBox)
{
    zelText& text = Text(u"ab cd", 10);
    text.Layout();
    // A copy, since textBounds itself changes with each command below.
    const Rect first = text.textBounds;
    ChangeRight(text, Right(3));
    ChangeRight(text, Right(4));
    EXPECT_EQ(text.textBounds.right, Right(4));
    CProtoCommand& group = *text.editBase.UndoStack().back();
    // Called on the group and not through the history, so the entry stays on the undo stack and
    // the same object can be redone. Undoing goes from Right(4) to Right(3) and then to the first
    // box, which again holds all five characters on one line.
    group.Undo();
    EXPECT_EQ(text.textBounds, first);
    EXPECT_EQ(Lines(text), (std::vector<std::u16string>{u"ab cd"}));
    group.Do();
    EXPECT_EQ(text.textBounds.right, Right(4));
}

TEST_F(RegionCommand, ObserversHearOfTheRegionThenOfTheChange)
{
    struct Observer : CTextEditObserver {
        void OnChanged(int32_t what) override { log += "changed " + std::to_string(what) + ";"; }
        void OnRegionChanged() override { log += "region;"; }
        std::string log;
    } observer;
    zelText& text = Text(u"ab", 10);
    text.Layout();
    // Added after the first layout, so the log holds only what the box change below reports.
    text.editBase.AddObserver(&observer);
    ChangeRight(text, Right(20));
    EXPECT_EQ(observer.log, "region;changed 0;");
}

TEST_F(RegionCommand, ClearingTheHistoryPutsTheCaretBack)
{
    zelText& text = Text(u"ab cd", 2);
    text.editBase.caret.position = {4, 0};
    text.Layout();
    // Guards the last check: if the layout had already put the caret at the default position,
    // ClearHistory could not be seen to move it.
    ASSERT_NE(text.editBase.caret.position, (TextEditPosition{}));
    text.editBase.ClearHistory();
    EXPECT_EQ(text.editBase.caret.position, (TextEditPosition{}));
    EXPECT_FALSE(text.editBase.IsModified());
}

} // namespace

} // namespace kvx
