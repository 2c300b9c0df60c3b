// The ActionScript of one frame, button, clip event or init clip in the
// model: the raw action blocks as they came from the movie, event lists of
// simple actions built in the model, and the script text shown for both.
#pragma once

#include "model/action/action_list.h"
#include "model/object/component.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One block of action bytes with the event it runs on.
namespace kvx {

struct zelActionBlock {
    std::vector<uint8_t> bytes;
    // The condition word of a button condition, the event flags of a clip event.
    uint32_t eventFlags = 0;
    // The key of a keyPress event, or the init order of init clip actions.
    uint8_t keyCodeOrInitOrder = 0;
    // Set for the blocks of init clip actions.
    uint8_t flag = 0;
    friend bool operator==(const zelActionBlock&, const zelActionBlock&) = default;
};

enum zelActionKind : uint8_t {
    ActionKindFrame = 1,
    ActionKindButton = 2,
    ActionKindClipEvent = 3,
    ActionKindInitClip = 4,
};

class zelAction : public zelComponent {
public:
    zelAction();
    ~zelAction() override;

    // The component part; kind byte; int32 SWF version; int32 block count
    // and per block its bytes (blob), int32 event flags, key byte and flag
    // bool; int32 event-list count and each list; has-simple-text and class
    // flag bools (the class flag: IsClassDefinition); the script text.
    void WriteToBinStream(oBinStream& out) const override;
    // The writer's layout; data of version 1.0 ends after the event lists
    // and rebuilds its script text. A set class flag finds the class again
    // in the blocks.
    bool ReadFromBinStream(iBinStream& in) override;
    // Everything but the component's placements: kind, version, the
    // has-simple-text flag, copies of both block lists and the event lists,
    // the script text and the class found in it.
    int Copy(zelObj* target) const override;
    std::unique_ptr<zelObj> Clone() const override;

    // The last rendered block defines an ActionScript 2 class, and its dotted name.
    bool IsClassDefinition() const { return as2ClassFlag != 0; }
    std::string GetClassName() const { return as2ClassName; }

    // The script text of the raw blocks, each decompiled with its event
    // header (plain text, end-of-block comments, braces on their own
    // lines, indent 4).
    void BuildScriptText();
    // Every event list formatted at level 0, one after the other.
    std::string GetSimpleActionsText() const;
    // A composite's text, a brace line, its children one level deeper and a
    // closing brace; another action's text and ";". Lines end in CR LF,
    // each level indents one tab.
    static std::string FormatSimpleAction(const CSWFActionTag* action, int level);
    // BuildScriptText, then the simple actions' text below the comment
    // "//The action code from version 1.0" (a blank line apart from a
    // script text before it); has-simple-text says whether there was one.
    void RebuildScriptText();

    uint8_t kind = ActionKindFrame;
    int32_t swfVersion = 6;
    std::vector<zelActionBlock> blocks;
    std::vector<std::unique_ptr<CSWFActionList>> simpleActions;
    std::string scriptText;
    // A second list of blocks, copied with the action but not streamed.
    std::vector<zelActionBlock> otherBlocks;
    uint8_t hasSimpleText = 1;
    // Taken from the last rendered block; the name is not streamed.
    uint8_t as2ClassFlag = 0;
    std::string as2ClassName;

private:
    // The block's decompiled text with its event header; takes the class
    // it defines (its flag and name).
    std::string RenderBlock(const zelActionBlock& block);
};

// A copy of the action (its Clone), owned by the caller; null for none.
std::unique_ptr<zelAction> CloneAction(const zelAction* action);

} // namespace kvx
