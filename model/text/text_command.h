// The commands of a text's undo history: single commands, groups of them,
// and the command that changes the box of a text (the only one layout
// makes: when a character is wider than the box or the lines taller).
#pragma once

#include "model/value/rect.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kvx {

class CTextEditBase;

class CProtoCommand {
public:
    static constexpr int32_t kSingle = 0;
    static constexpr int32_t kGroup = 1;

    virtual ~CProtoCommand() = default;
    virtual void Do() = 0;
    virtual void Undo() = 0;
    virtual int32_t Kind() const = 0;
};

class CCommand : public CProtoCommand {};

// Holds its most recent command first.
class CCommandGroup : public CCommand {
public:
    // Replays the commands in the order they were recorded (last to first),
    // so that the most recent one leaves its effect.
    void Do() override;
    // Undoes the most recent command first, so that the oldest one leaves
    // the state from before the group.
    void Undo() override;
    int32_t Kind() const override { return kGroup; }

    // Puts the command in front of the others, then runs it.
    void AddAndDo(std::unique_ptr<CProtoCommand> command);
    // Puts an already applied command behind the others.
    void AddDone(std::unique_ptr<CProtoCommand> command);
    const std::vector<std::unique_ptr<CProtoCommand>>& Commands() const { return commands_; }

private:
    std::vector<std::unique_ptr<CProtoCommand>> commands_;
};

// A position of the rich-text model: a character offset in a line.
struct TextEditPosition {
    int32_t offset = 0;
    int32_t line = 0;
    friend bool operator==(const TextEditPosition&, const TextEditPosition&) = default;
};

class CTECommand : public CCommand {
public:
    // Saves the edit state of the moment.
    explicit CTECommand(CTextEditBase& editBase);
    int32_t Kind() const override { return kSingle; }
    // Copies the model's selection and caret into the command.
    void SaveState();

    TextEditPosition selectionStart;
    TextEditPosition selectionEnd;
    TextEditPosition caret;

protected:
    CTextEditBase& editBase_;
};

class CTECommand_ChangeRegion : public CTECommand {
public:
    // The given box is the new one, the model's box of the moment the old
    // one; making the command changes nothing.
    CTECommand_ChangeRegion(CTextEditBase& editBase, int32_t left, int32_t top, int32_t right, int32_t bottom);
    void Do() override { Apply(newBox); }
    void Undo() override { Apply(oldBox); }
    // Sets the box, wraps every line into it, copies it into the
    // character's bounds and lengthens it when the lines are taller.
    void Apply(const Rect& box);

    Rect oldBox;
    Rect newBox;
};

} // namespace kvx
