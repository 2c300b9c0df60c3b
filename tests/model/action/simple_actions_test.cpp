// Texts, streams, copies and children of the simple actions.
#include "model/support/model_streams.h"

#include "model/action/action_list.h"
#include "model/action/assign_action.h"
#include "model/action/clip_actions.h"
#include "model/action/frame_actions.h"
#include "model/action/url_actions.h"
#include "swf/records/bit_stream.h"
#include "util/limits.h"

#include <gtest/gtest.h>

#include <locale>
#include <set>
#include <sstream>

namespace kvx {

namespace {

using test::ByteVector;

// The object starts from its default constructor and fill changes it in place, so an action with
// its fields set can be written as one expression inside a list or table. fill is handed a
// reference: a lambda that took its parameter by value would change a copy and leave the returned
// object at its defaults.
template <typename T, typename Fill>
std::unique_ptr<T> Made(Fill fill)
{
    auto action = std::make_unique<T>();
    fill(*action);
    return action;
}

// One object of every kind, fields set away from their defaults, kinds 16
// and 17 holding children.
std::unique_ptr<CSWFActionList> EveryKind()
{
    auto list = std::make_unique<CSWFActionList>(ActionListButton);
    list->keyCharacter = 'k';
    // The header test below shows 1 as press and 4 as keyPress. Only 4 makes use of keyCharacter,
    // so the two are set together.
    list->events = {1, 4};
    const auto add = [&](std::unique_ptr<CSWFActionTag> a) { list->InsertChild(std::move(a), false, nullptr); };
    add(std::make_unique<CCompositeActionTag>());
    // One assignment for each of five value types, with valueType and the field that belongs to it
    // set as a pair. All five share one kind, so they count once in the set of kinds the round
    // trip test collects.
    add(Made<CActionAssign>([](auto& a) { a.valueType = AssignDouble, a.doubleValue = -2.25; }));
    // C3 A9 is one two-byte character in UTF-8, so the string is three bytes long for two
    // characters and has to pass through the stream byte by byte.
    add(Made<CActionAssign>([](auto& a) { a.valueType = AssignString, a.stringValue = "s\xC3\xA9"; }));
    add(Made<CActionAssign>([](auto& a) { a.valueType = AssignFloat, a.floatValue = 0.5f; }));
    add(Made<CActionAssign>([](auto& a) { a.valueType = AssignBoolean, a.booleanValue = true; }));
    add(Made<CActionAssign>([](auto& a) { a.valueType = AssignInteger, a.integerValue = -7; }));
    add(Made<CActionFSCommand>([](auto& a) { a.command = "c", a.arguments = "a", a.url = "u", a.method = 1; }));
    add(Made<CActionGetURL>([](auto& a) { a.url = "u", a.window = "w", a.method = 2; }));
    add(Made<CActionGotoFrame>([](auto& a) {
        // The order is frame, mode, label, scene and one more string. Frame and label are both
        // filled although the mode selects the label, so the value that is not in use is present
        // as well.
        a.play = false, a.target = {3, FrameByLabel, "l", "s", "x"};
    }));
    add(Made<CActionJavaScript>([](auto& a) { a.script = "j"; }));
    add(Made<CActionLoadImgMovie>([](auto& a) { a.toLevel = false, a.unload = true, a.level = -4, a.window = "w"; }));
    add(Made<CActionMailto>([](auto& a) { a.to = "t", a.cc = "c", a.subject = "s", a.body = "b"; }));
    add(std::make_unique<CActionPlay>());
    add(Made<CActionStartDrag>([](auto& a) {
        a.constrain = a.lockCentre = true, a.bottom = 1, a.left = 2, a.right = 3, a.top = 4, a.target = "t";
    }));
    add(std::make_unique<CActionStop>());
    add(std::make_unique<CActionStopAllSounds>());
    add(std::make_unique<CActionStopDrag>());
    add(Made<CActionTransform>([](auto& a) { a.target = "t", a.entries = {{1.5, 2, 3}, {-1, 5, 0}}; }));
    auto wait = Made<CActionIfFrameLoaded>([](auto& a) { a.target = {9, FrameByNumber, "", "scene", ""}; });
    // The nesting is built from the inside out: tell gets its play before it is moved into wait,
    // and wait is moved into the list last. After each std::move the local pointer is null, so a
    // later InsertChild through it would dereference null.
    auto tell = Made<CActionSetTarget>([](auto& a) { a.target = "box"; });
    tell->InsertChild(std::make_unique<CActionPlay>(), false, nullptr);
    wait->InsertChild(std::move(tell), false, nullptr);
    add(std::move(wait));
    // A record count that the stream must carry.
    ActionRecordList records;
    // The records themselves are dropped with the vector. The call is made for the count it leaves
    // in each child, which the round trip test compares through RecordCount.
    for (const auto& child : list->Children()) child->BuildRecords(records);
    return list;
}

// The tree is streamed, read into a fresh list and streamed again, and both byte runs must be
// equal. Equal bytes alone would not reveal a field that is neither written nor read, so kind,
// text, record count, events and key are compared on the objects too.
TEST(SimpleActions, TreeOfEveryKindRoundTripsThroughTheStreamAndCopies)
{
    const std::unique_ptr<CSWFActionList> tree = EveryKind();
    const ByteVector bytes = test::Streamed(*tree);
    CSWFActionList back;
    // ReadBack returns the error text, and an empty string means the read succeeded.
    ASSERT_EQ(test::ReadBack(back, bytes), "");
    EXPECT_EQ(test::Streamed(back), bytes);
    // The sizes must agree before the loop, which indexes both child lists with the same i.
    ASSERT_EQ(back.Children().size(), tree->Children().size());
    std::set<uint8_t> kinds;
    for (size_t i = 0; i < tree->Children().size(); ++i) {
        const CSWFActionTag& read = *back.Children()[i];
        kinds.insert(read.Kind());
        EXPECT_EQ(read.Kind(), tree->Children()[i]->Kind());
        EXPECT_EQ(read.GetText(), tree->Children()[i]->GetText());
        // Composites stream their children in place of a record count.
        if (!read.IsComposite()) {
            EXPECT_EQ(read.RecordCount(), tree->Children()[i]->RecordCount());
        }
    }
    EXPECT_EQ(kinds.size(), 15u);  // kinds 2 to 16; the tellTarget (17) sits inside the ifFrameLoaded
    // The static_cast is unchecked and relies on EveryKind adding the ifFrameLoaded last. A new
    // kind added after it there would make this cast wrong.
    const auto& wait = static_cast<const CCompositeActionTag&>(*back.Children().back());
    ASSERT_EQ(wait.Children().size(), 1u);
    EXPECT_EQ(wait.Children()[0]->GetText(), "tellTarget(\"box\")");
    EXPECT_EQ(back.events, tree->events);
    EXPECT_EQ(back.keyCharacter, 'k');

    const std::unique_ptr<CSWFActionTag> clone = tree->Clone();
    ASSERT_TRUE(clone);
    // The clone is held by a base pointer and compared through its stream, which covers the nested
    // children as well as the list's own header fields.
    EXPECT_EQ(test::Streamed(*clone), bytes);
    // The assignment's name is copied, though not streamed.
    CActionAssign named;
    named.name = "n";
    // The clone is a temporary that lives until the end of this statement, so its name can be read
    // through the reference here but not kept for later.
    EXPECT_EQ(static_cast<CActionAssign&>(*named.Clone()).name, "n");

    CActionStop stop;
    // CopyTo reports failure with -1, both for a null target and for a target of another class.
    // Stop and play have no differing fields here, yet a copy from one to the other is still
    // refused.
    EXPECT_EQ(stop.CopyTo(nullptr), -1);
    CActionPlay play;
    EXPECT_EQ(stop.CopyTo(&play), -1);
}

TEST(SimpleActions, CompositeStreamWithAKindNoClassHasFailsCleanly)
{
    // 0 lies below the kinds in use, 18 is the first value above the highest one, 17, and 255 is
    // the largest the kind byte can hold.
    for (const uint8_t kind : {0, 18, 255}) {
        test::StreamBytes s;
        // Two children are announced. The count takes 4 bytes, the stop's kind 1 and its record
        // count 4, so the kind byte of the second child stands at offset 4 + 1 + 4 = 9, the
        // position the message must name.
        s.U32(2).U8(ActionTagStop).U32(1).U8(kind).U32(0);
        CCompositeActionTag composite;
        const std::string error = test::ReadBack(composite, s.bytes());
        EXPECT_NE(error.find("simple action of unknown kind " + std::to_string(kind) + " at byte 9"), std::string::npos)
            << error;
        // The stop that was read before the bad kind stays in the composite. A failed read can
        // therefore leave part of a tree behind, and only the error text tells that it is
        // incomplete.
        EXPECT_EQ(composite.Children().size(), 1u);
    }
    test::StreamBytes lying;
    // The count claims 268,435,456 children while 5 bytes follow. The error has to name the count
    // itself, not a child that ran out of data.
    lying.U32(0x10000000).U8(ActionTagStop).U32(0);
    CCompositeActionTag composite;
    EXPECT_NE(test::ReadBack(composite, lying.bytes()).find("simple action count"), std::string::npos);
}

TEST(SimpleActions, NestingDeeperThanTheCapFailsTheStream)
{
    const kvx::ScopedLimit<int> cap(kvx::GetLimits().simpleActionNesting, 3);
    // depth counts the outermost composite, which has no kind byte because it is the object being
    // read. Each round adds a count of one and a composite kind, and the closing zero is the child
    // count of the innermost. nested(3) is thus 4 + 1 + 4 + 1 + 4 = 14 bytes.
    const auto nested = [](int depth) {
        test::StreamBytes s;
        for (int i = 1; i < depth; ++i) s.U32(1).U8(ActionTagComposite);
        s.U32(0);
        return s.bytes();
    };
    CCompositeActionTag within;
    // The cap is inclusive: three levels pass under a cap of 3, and the fourth fails.
    EXPECT_EQ(test::ReadBack(within, nested(3)), "");
    CCompositeActionTag deeper;
    EXPECT_NE(test::ReadBack(deeper, nested(4)).find("nested deeper than 3"), std::string::npos);
}

TEST(SimpleActions, TextsShowTheStatements)
{
    // The table is a plain array because its unique_ptr elements can only be moved, and a vector
    // filled from an initializer list would have to copy them. Rows that leave fields alone also
    // pin the defaults: a goto plays and goes by number, a load targets a level, an assignment
    // holds a string. Note that the mail body is left out of the text, true is shown as 1, and
    // frame -1 empties the parentheses of a goto while ifFrameLoaded still prints -2.
    const std::pair<std::unique_ptr<CSWFActionTag>, const char*> cases[] = {
        {Made<CActionGetURL>([](auto& a) { a.url = "u", a.window = "w"; }), "getURL(\"u\",\"w\")"},
        {Made<CActionFSCommand>([](auto& a) { a.command = "c", a.arguments = "a"; }), "fscommand(\"c\",\"a\")"},
        {Made<CActionJavaScript>([](auto& a) { a.script = "f()"; }), "javaScript:\"f()\""},
        {Made<CActionMailto>([](auto& a) { a.to = "t", a.cc = "c", a.subject = "s", a.body = "b"; }),
         "mailto:t;CC:c;subject:s"},
        {Made<CActionStartDrag>([](auto& a) { a.target = "t"; }), "startDrag(\"t\")"},
        {Made<CActionSetTarget>([](auto& a) { a.target = "t"; }), "tellTarget(\"t\")"},
        {Made<CActionTransform>([](auto& a) { a.target = "t"; }), "transform:t"},
        {Made<CActionGotoFrame>([](auto& a) { a.target.frame = 5; }), "gotoAndPlay(5)"},
        {Made<CActionGotoFrame>([](auto& a) { a.play = false, a.target = {5, FrameByNumber, "", "s", ""}; }),
         "gotoAndStop(s,5)"},
        {Made<CActionGotoFrame>([](auto& a) { a.target.frame = -1; }), "gotoAndPlay()"},
        {Made<CActionGotoFrame>([](auto& a) { a.target = {0, FrameByLabel, "x", "", ""}; }), "gotoAndPlay(\"x\")"},
        {Made<CActionGotoFrame>([](auto& a) { a.target.mode = FrameNext; }), "nextFrame()"},
        {Made<CActionGotoFrame>([](auto& a) { a.target.mode = FramePrevious; }), "prevFrame()"},
        {Made<CActionIfFrameLoaded>([](auto& a) { a.target = {-2, FrameByNumber, "", "s", ""}; }),
         "ifFrameLoaded(s,-2)"},
        {Made<CActionIfFrameLoaded>([](auto& a) { a.target = {0, FrameByLabel, "x", "", ""}; }),
         "ifFrameLoaded(\"x\")"},
        {Made<CActionLoadImgMovie>([](auto& a) { a.unload = true, a.level = 2; }), "unloadMovieNum(2)"},
        {Made<CActionLoadImgMovie>([](auto& a) { a.unload = true, a.toLevel = false, a.window = "w"; }),
         "unloadMovie(\"w\")"},
        {Made<CActionLoadImgMovie>([](auto& a) { a.url = "u", a.level = 1; }), "loadMovieNum(\"u\",1)"},
        {Made<CActionLoadImgMovie>([](auto& a) { a.url = "u", a.toLevel = false, a.window = "w"; }),
         "loadMovie(\"u\",\"w\")"},
        {Made<CActionAssign>([](auto& a) { a.name = "v", a.stringValue = "s"; }), "v = \"s\""},
        {Made<CActionAssign>([](auto& a) { a.name = "v", a.valueType = AssignBoolean, a.booleanValue = true; }),
         "v = 1"},
        {Made<CActionAssign>([](auto& a) { a.name = "v", a.valueType = AssignInteger, a.integerValue = -3; }),
         "v = -3"},
        {std::make_unique<CActionPlay>(), "play()"},
        {std::make_unique<CActionStop>(), "stop()"},
        {std::make_unique<CActionStopAllSounds>(), "stopAllSounds()"},
        {std::make_unique<CActionStopDrag>(), "stopDrag()"},
        {std::make_unique<CCompositeActionTag>(), ""},
    };
    for (const auto& [action, text] : cases) EXPECT_EQ(action->GetDisplayText(), text);
}

// Numbers read as a standard text stream writes them by default: six
// significant digits, in the C locale whatever the user's is.
TEST(SimpleActions, AssignedNumbersReadAsADefaultStreamWritesThem)
{
    // The expected text comes from a real stream, so the test follows the library's own rounding.
    // Imbuing the classic locale keeps a global locale with another decimal sign or digit grouping
    // out of the reference.
    const auto streamed = [](double value) {
        std::ostringstream out;
        out.imbue(std::locale::classic());
        out << value;
        return out.str();
    };
    // The values lie on both sides of the switch to exponent form: 123456 stays as it is, 1234567
    // becomes 1.23457e+06, 1e21 becomes 1e+21, and 3.14159265 is cut to 3.14159.
    for (const double value : {0.5, 1234567.0, 0.1, 1e-05, 123456.0, -2.75, 1e21, 3.14159265}) {
        CActionAssign assign;
        assign.name = "v";
        assign.valueType = AssignDouble;
        assign.doubleValue = value;
        EXPECT_EQ(assign.GetText(), "v = " + streamed(value));
        assign.valueType = AssignFloat;
        assign.floatValue = float(value);
        // The reference is narrowed to float as well, so both sides start from the same rounded
        // value.
        EXPECT_EQ(assign.GetText(), "v = " + streamed(float(value)));
    }
    CActionTransform transform;
    transform.target = "t";
    transform.entries = {{1234567.0, TransformSet, 0}};
    ActionRecordList records;
    transform.BuildRecords(records);
    // The third record is the one that holds the entry's value, and indexing it below needs this
    // count to hold.
    ASSERT_EQ(records.size(), 4u);
    FBitStream out;
    records[2]->Write(out);
    const ByteVector value = out.TakeBytes();
    const std::string text = "1.23457e+06";
    // In an SWF push record a one-byte action code, a two-byte length and a one-byte value type
    // come before the text, and a zero byte ends it. Cutting 4 bytes from the front and 1 from the
    // back leaves the digits, which must be rounded to six places just like the display text.
    EXPECT_EQ(ByteVector(value.begin() + 4, value.end() - 1), ByteVector(text.begin(), text.end()));
}

TEST(SimpleActions, ChildrenGoWhereInsertChildSaysAndComeOutWhole)
{
    CCompositeActionTag parent;
    auto owned = std::make_unique<CActionPlay>();
    // The raw pointer has to be taken before the move empties owned. It stays valid while the
    // parent holds the child, since the child's address does not change when its siblings are
    // inserted.
    const CSWFActionTag* play = owned.get();
    parent.InsertChild(std::move(owned), false, nullptr);
    parent.InsertChild(std::make_unique<CActionStop>(), true, nullptr);           // front
    parent.InsertChild(std::make_unique<CActionStopDrag>(), false, play);         // after play
    // The flag means before and the pointer names the sibling it refers to; with a null sibling,
    // true means the front and false the end. At this point the order is stop, stopAllSounds,
    // play, stopDrag.
    parent.InsertChild(std::make_unique<CActionStopAllSounds>(), true, play);     // before play
    CActionStop stranger;
    parent.InsertChild(std::make_unique<CActionGotoFrame>(), true, &stranger);    // not a child: front
    std::vector<uint8_t> kinds;
    for (const auto& child : parent.Children()) kinds.push_back(child->Kind());
    EXPECT_EQ(kinds, (std::vector<uint8_t>{ActionTagGotoFrame, ActionTagStop, ActionTagStopAllSounds, ActionTagPlay,
                                           ActionTagStopDrag}));

    // RemoveChild hands ownership back to the caller, and the same object comes out, not a copy.
    // For a pointer that is not among the children it returns null and the list stays as it is.
    std::unique_ptr<CSWFActionTag> removed = parent.RemoveChild(play);
    EXPECT_EQ(removed.get(), play);
    EXPECT_EQ(parent.Children().size(), 4u);
    EXPECT_EQ(parent.RemoveChild(&stranger), nullptr);

    CActionStop leaf;
    // An action that is not a composite refuses the child by returning false, so the result has to
    // be looked at before the child is taken as inserted.
    EXPECT_FALSE(leaf.InsertChild(std::move(removed), false, nullptr));
    EXPECT_FALSE(leaf.IsComposite());
    EXPECT_EQ(leaf.RemoveChild(nullptr), nullptr);
}

TEST(SimpleActions, EventListHeadersNameTheirEvents)
{
    struct Case {
        int32_t kind;
        std::vector<int32_t> events;
        uint8_t key;
        const char* text;
    };
    // Button and clip lists share one range of event codes, but each names only its own. A code
    // the list type does not know leaves an empty name while its comma stays, as {17, 99} giving
    // "on(enterFrame,)" shows. The frame header is the same fixed comment whatever events it
    // holds, a key of 0 gives empty quotes, and a list of unset or unknown type has no header at
    // all.
    const Case cases[] = {
        {ActionListFrame, {1, 2}, 0, "//on(showFrame)"},
        {ActionListButton, {1, 4}, 'a', "on(press,keyPress \"a\")"},
        {ActionListButton, {4}, 0, "on(keyPress \"\")"},
        {ActionListButton, {2, 3, 5, 6, 7, 8}, 0, "on(release,releaseOutside,rollOver,rollOut,dragOver,dragOut)"},
        {ActionListClipEvent, {17, 99}, 0, "on(enterFrame,)"},
        {ActionListClipEvent, {10, 11, 12, 13, 14, 15, 16, 18}, 0,
         "on(data,keyUp,keyDown,mouseUp,mouseDown,mouseMove,unload,load)"},
        {ActionListClipEvent, {1, 17}, 0, "on(,enterFrame)"},  // a button code in a clip list
        {ActionListButton, {}, 0, "on()"},
        {ActionListUnset, {1}, 0, ""},
        {7, {1}, 0, ""},
    };
    for (const Case& c : cases) {
        CSWFActionList list(c.kind);
        list.events = c.events;
        list.keyCharacter = c.key;
        EXPECT_EQ(list.GetText(), c.text);
    }
}

} // namespace

} // namespace kvx
