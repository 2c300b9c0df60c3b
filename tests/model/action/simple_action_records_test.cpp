// The SWF action records each simple action builds, checked against
// records assembled independently, and the counts they leave.
#include "model/action/action_list.h"
#include "model/action/assign_action.h"
#include "model/action/clip_actions.h"
#include "model/action/frame_actions.h"
#include "model/action/url_actions.h"
#include "support/action_asm.h"
#include "swf/records/bit_stream.h"

#include <gtest/gtest.h>

#include <functional>

namespace kvx {

namespace {

using test::ActionAsm;
using V = test::PushValue;
using ByteVector = std::vector<uint8_t>;

// One stream takes all the records in turn, so the result is their bytes joined in list order.
ByteVector Written(const ActionRecordList& records)
{
    FBitStream out;
    for (const auto& record : records) record->Write(out);
    return out.TakeBytes();
}

// Starts from the action's defaults and lets the callback set only what the case is about. T has
// to be named at the call, because a lambda does not let it be deduced from std::function.
template <typename T>
std::unique_ptr<CSWFActionTag> MadeTag(const std::function<void(T&)>& fill)
{
    auto action = std::make_unique<T>();
    fill(*action);
    return action;
}

// Like MadeTag, then gives the action one child, whose ownership passes to it.
template <typename T>
std::unique_ptr<CSWFActionTag> WithChild(const std::function<void(T&)>& fill, std::unique_ptr<CSWFActionTag> child)
{
    std::unique_ptr<CSWFActionTag> action = MadeTag<T>(fill);
    action->InsertChild(std::move(child), false, nullptr);
    return action;
}

// Url and window travel in one push, url first, so this is always two records: the push and action
// 0x9A with its method byte.
ByteVector GetUrl(const std::string& url, const std::string& window, uint8_t method)
{
    return ActionAsm().Push({V::Str(url), V::Str(window)}).Begin(0x9A).U8(method).End().Bytes();
}

// One row of the table. An action that cannot be performed has empty records and a count of 0.
struct Case {
    const char* name;
    // A factory and not a finished action, since a row copied from an initializer list cannot hold
    // a move-only pointer.
    std::function<std::unique_ptr<CSWFActionTag>()> make;
    ByteVector records;
    // Counts records, not bytes or pushed values: startDrag pushes seven values in one record, so
    // its count is 2.
    int32_t count;
};

// Each action's records are built once and checked three ways: their bytes, the count the action
// reports and the growth of the list.
TEST(SimpleActionRecords, EachActionBuildsTheRecordsThatPerformIt)
{
    using Goto = CActionGotoFrame;
    // Frame numbers differ by action: gotoAndPlay(7) pushes 7, while ifFrameLoaded(5) pushes 4,
    // because 0x8D counts frames from zero. Frame 0, the default, builds nothing in either. A
    // tellTarget of "this" builds its child alone; any other target is set with 0x8B and reset
    // afterwards with an empty name, adding two records.
    const Case cases[] = {
        {"play", [] { return std::make_unique<CActionPlay>(); }, ActionAsm().Op(0x06).Bytes(), 1},
        {"stop", [] { return std::make_unique<CActionStop>(); }, ActionAsm().Op(0x07).Bytes(), 1},
        {"stopAllSounds", [] { return std::make_unique<CActionStopAllSounds>(); }, ActionAsm().Op(0x09).Bytes(), 1},
        {"stopDrag", [] { return std::make_unique<CActionStopDrag>(); }, ActionAsm().Op(0x28).Bytes(), 1},
        {"gotoAndPlay(7)", [] { return MadeTag<Goto>([](Goto& g) { g.target.frame = 7; }); },
         ActionAsm().Push({V::Float(7)}).Begin(0x9F).U8(1).End().Bytes(), 2},
        {"gotoAndStop(\"intro\")",
         [] { return MadeTag<Goto>([](Goto& g) { g.play = false, g.target.mode = FrameByLabel, g.target.label = "intro"; }); },
         ActionAsm().Begin(0x8C).Str("intro").End().Bytes(), 1},
        {"gotoAndPlay(\"intro\")",
         [] { return MadeTag<Goto>([](Goto& g) { g.target.mode = FrameByLabel, g.target.label = "intro"; }); },
         ActionAsm().Begin(0x8C).Str("intro").End().Op(0x06).Bytes(), 2},
        {"gotoAndPlay(0)", [] { return std::make_unique<Goto>(); }, {}, 0},
        {"nextFrame and stop", [] { return MadeTag<Goto>([](Goto& g) { g.play = false, g.target.mode = FrameNext; }); },
         ActionAsm().Op(0x04).Op(0x07).Bytes(), 2},
        {"prevFrame and play", [] { return MadeTag<Goto>([](Goto& g) { g.target.mode = FramePrevious; }); },
         ActionAsm().Op(0x05).Op(0x06).Bytes(), 2},
        {"getURL", [] { return MadeTag<CActionGetURL>([](CActionGetURL& a) { a.url = "u", a.window = "_blank", a.method = 2; }); },
         GetUrl("u", "_blank", 2), 2},
        {"getURL of nothing", [] { return std::make_unique<CActionGetURL>(); }, {}, 0},
        {"fscommand",
         [] { return MadeTag<CActionFSCommand>([](CActionFSCommand& a) { a.command = "quit", a.arguments = "now"; }); },
         GetUrl("FSCommand:quit", "now", 0), 2},
        {"javascript", [] { return MadeTag<CActionJavaScript>([](CActionJavaScript& a) { a.script = "go()"; }); },
         GetUrl("javascript:go();void(0);", "", 0), 2},
        {"mailto with a body only",
         [] { return MadeTag<CActionMailto>([](CActionMailto& a) { a.to = "a@b", a.body = "hi"; }); },
         GetUrl("mailto:a@b?body=hi", "", 0), 2},
        {"mailto with every part",
         [] { return MadeTag<CActionMailto>([](CActionMailto& a) { a.to = "a@b", a.cc = "c@d", a.subject = "s", a.body = "b"; }); },
         GetUrl("mailto:a@b?cc=c@d&subject=s&body=b", "", 0), 2},
        {"loadMovieNum",
         [] { return MadeTag<CActionLoadImgMovie>([](CActionLoadImgMovie& a) { a.url = "m.swf", a.level = 3; }); },
         GetUrl("m.swf", "_level3", 0x40), 2},
        {"unloadMovie from a target",
         [] { return MadeTag<CActionLoadImgMovie>([](CActionLoadImgMovie& a) { a.toLevel = false, a.unload = true, a.window = "_root.box", a.url = "x"; }); },
         GetUrl("", "_root.box", 0), 2},
        {"startDrag with a constraint",
         [] {
             return MadeTag<CActionStartDrag>([](CActionStartDrag& a) {
                 // The leading "this." is dropped, leaving "ball". The pushes run left, top,
                 // right, bottom, the constraint flag, a 0 and last the target, so the target is
                 // on top of the stack for 0x27.
                 a.target = "this.ball", a.constrain = true, a.left = 1, a.top = 2, a.right = 3, a.bottom = 4;
             });
         },
         ActionAsm()
             .Push({V::Int(1), V::Int(2), V::Int(3), V::Int(4), V::Int(1), V::Int(0), V::Str("ball")})
             .Op(0x27)
             .Bytes(),
         2},
        {"startDrag of this", [] { return MadeTag<CActionStartDrag>([](CActionStartDrag& a) { a.target = "this"; }); }, {}, 0},
        {"assign a double",
         [] { return MadeTag<CActionAssign>([](CActionAssign& a) { a.name = "v", a.valueType = AssignDouble, a.doubleValue = 1.5; }); },
         ActionAsm().Push({V::Str("v"), V::Double(1.5)}).Op(0x1D).Bytes(), 2},
        {"assign a boolean",
         [] { return MadeTag<CActionAssign>([](CActionAssign& a) { a.name = "b", a.valueType = AssignBoolean, a.booleanValue = true; }); },
         ActionAsm().Push({V::Str("b"), V::Bool(true)}).Op(0x1D).Bytes(), 2},
        {"assign an integer",
         [] { return MadeTag<CActionAssign>([](CActionAssign& a) { a.name = "i", a.valueType = AssignInteger, a.integerValue = -5; }); },
         ActionAsm().Push({V::Str("i"), V::Int(-5)}).Op(0x1D).Bytes(), 2},
        {"assign of a type no push has",
         [] { return MadeTag<CActionAssign>([](CActionAssign& a) { a.name = "x", a.valueType = 2; }); }, {}, 0},
        {"transform: set, add and an entry of mode 0",
         [] {
             // Setting takes four records: target, property, value and 0x23. Adding takes eight,
             // because target and property are pushed twice: 0x22 uses up the second pair to read
             // the old value, and the first pair waits for 0x23. The entry of mode 0 adds none,
             // which makes 12.
             return MadeTag<CActionTransform>([](CActionTransform& a) {
                 a.target = "box";
                 // Each entry is value, mode, property number. The expected pushes hold the value
                 // as a string and the property as a float.
                 a.entries = {{0.5, TransformSet, 2}, {7, TransformNone, 3}, {10, TransformAdd, 0}};
             });
         },
         ActionAsm()
             .Push({V::Str("box")}).Push({V::Float(2)}).Push({V::Str("0.5")}).Op(0x23)
             .Push({V::Str("box")}).Push({V::Float(0)}).Push({V::Str("box")}).Push({V::Float(0)}).Op(0x22)
             .Push({V::Str("10")}).Op(0x0A).Op(0x23)
             .Bytes(),
         12},
        {"tellTarget this", [] { return WithChild<CActionSetTarget>([](CActionSetTarget& a) { a.target = "this"; }, std::make_unique<CActionStop>()); },
         ActionAsm().Op(0x07).Bytes(), 1},
        {"tellTarget this.box",
         [] { return WithChild<CActionSetTarget>([](CActionSetTarget& a) { a.target = "this.box"; }, std::make_unique<CActionStop>()); },
         ActionAsm().Begin(0x8B).Str("box").End().Op(0x07).Begin(0x8B).Str("").End().Bytes(), 3},
        {"ifFrameLoaded(5)",
         [] { return WithChild<CActionIfFrameLoaded>([](CActionIfFrameLoaded& a) { a.target.frame = 5; }, std::make_unique<CActionPlay>()); },
         ActionAsm().Push({V::Float(4)}).Begin(0x8D).U8(1).End().Op(0x06).Bytes(), 3},
        {"ifFrameLoaded(\"end\")",
         [] {
             // A label is pushed as it stands, without the subtraction a frame number gets. The
             // skip count is 1 for the one record the child builds.
             return WithChild<CActionIfFrameLoaded>([](CActionIfFrameLoaded& a) { a.target.mode = FrameByLabel, a.target.label = "end"; },
                                                    std::make_unique<CActionPlay>());
         },
         ActionAsm().Push({V::Str("end")}).Begin(0x8D).U8(1).End().Op(0x06).Bytes(), 3},
        {"ifFrameLoaded(0)", [] { return WithChild<CActionIfFrameLoaded>([](CActionIfFrameLoaded&) {}, std::make_unique<CActionPlay>()); }, {}, 0},
        {"event list", [] { return WithChild<CSWFActionList>([](CSWFActionList&) {}, std::make_unique<CActionPlay>()); }, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CSWFActionTag> action = c.make();
        ActionRecordList records;
        // The method 9 differs from those in the table, so this record is easy to tell apart.
        records.push_back(std::make_unique<FActionGetURL2>(9));  // records already there stay first
        action->BuildRecords(records);
        ByteVector expected = GetUrl("", "", 9);
        // Keeps only the last four bytes, 9A 01 00 09: code, u16 length and method. The push
        // before them is not part of the seeded record.
        expected.erase(expected.begin(), expected.end() - 4);
        expected.insert(expected.end(), c.records.begin(), c.records.end());
        EXPECT_EQ(Written(records), expected);
        // Read after building, as the action keeps the count of its latest build.
        EXPECT_EQ(action->RecordCount(), c.count);
        // Less one for the record seeded above.
        EXPECT_EQ(int32_t(records.size()) - 1, c.count);
    }
}

// A skip count is one byte: an ifFrameLoaded whose children build more
// records than it can skip is not built, rather than built wrong.
TEST(SimpleActionRecords, IfFrameLoadedOverMoreThan255RecordsBuildsNothing)
{
    CActionIfFrameLoaded wait;
    // Frame 0 would build nothing by itself and hide the limit being tested.
    wait.target.frame = 2;
    // Each stop builds one record, so 255 children reach exactly the largest skip count.
    for (int i = 0; i < 255; ++i) wait.InsertChild(std::make_unique<CActionStop>(), false, nullptr);
    ActionRecordList records;
    wait.BuildRecords(records);
    // The push, the 0x8D record and 255 children make 257, so the limit applies to the children
    // and not to the total.
    EXPECT_EQ(wait.RecordCount(), 257);
    // The 256th child no longer fits the byte.
    wait.InsertChild(std::make_unique<CActionStop>(), false, nullptr);
    // Building appends to the list, so the first run's records must go before the list can be
    // checked for being empty.
    records.clear();
    wait.BuildRecords(records);
    // The count has to fall back to 0 and not keep the 257 of the earlier build, or it would
    // disagree with the empty list.
    EXPECT_EQ(wait.RecordCount(), 0);
    EXPECT_TRUE(records.empty());
}

} // namespace

} // namespace kvx
