// timeline_seeds OUTDIR: writes timeline streams in fuzz_timeline_streams'
// input form to OUTDIR as fuzz seeds: event lists of simple actions of
// every kind, a model action with blocks and lists, character keys shared
// and per frame (one with clip actions), a fitted motion guide, a timeline
// of moving layers, a button, a sprite, a morph shape and a video with a
// sound stream; and a model action in the version 1.0 layout.
#include "model_stream_io.h"
#include "timeline_stream_input.h"

#include "model/action/assign_action.h"
#include "model/action/clip_actions.h"
#include "model/action/frame_actions.h"
#include "model/action/url_actions.h"
#include "model/action/zel_action.h"
#include "model/geometry/edge_list.h"
#include "model/object/data_keeper.h"
#include "model/stream/o_bin_stream.h"
#include "model/shape/morph_shape.h"
#include "model/sound/sound.h"
#include "model/sound/sound_instance.h"
#include "model/timeline/button.h"
#include "model/timeline/character_key.h"
#include "model/timeline/sprite.h"
#include "model/video/video.h"
#include "model/support/model_streams.h"
#include "model/support/moving_layers.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace kvx {

namespace {

using fuzz::TimelineStreamKind;
using Bytes = std::vector<uint8_t>;

// Set once by main before the first Save, which reads it on each call.
std::filesystem::path gOut;
int gWritten = 0;

// Puts one header byte before the stream: the kind in the low four bits, the version index from
// bit 4 up, so Video (8) with version 0 gives 0x08. The count goes up only after a seed has been
// saved.
bool Save(const std::string& name, TimelineStreamKind kind, int version, const Bytes& stream)
{
    if (!fuzz::SaveSeed(gOut, name, fuzz::TimelineStreamHeader(kind, version), stream)) return false;
    ++gWritten;
    return true;
}

// Builds a new list on each call, since whoever takes a list owns it together with its children.
// The deepest branch is three composites: the list, the frame-loaded test, and the tellTarget
// holding a goto and a stop.
std::unique_ptr<CSWFActionList> EventList()
{
    auto list = std::make_unique<CSWFActionList>(ActionListButton);
    // Codes 1, 4 and 8 are press, keyPress and dragOut, so with the key below the header text is
    // on(press,keyPress "x",dragOut).
    list->events = {1, 4, 8};
    list->keyCharacter = 'x';
    // With no reference child and before false, InsertChild appends, so the children stay in the
    // order of the calls.
    const auto add = [&](CCompositeActionTag& to, std::unique_ptr<CSWFActionTag> a) {
        to.InsertChild(std::move(a), false, nullptr);
    };
    auto url = std::make_unique<CActionGetURL>();
    url->url = "http://example.org", url->window = "_blank";
    add(*list, std::move(url));
    auto assign = std::make_unique<CActionAssign>();
    assign->valueType = AssignDouble, assign->doubleValue = 2.5;
    add(*list, std::move(assign));
    auto drag = std::make_unique<CActionStartDrag>();
    drag->target = "this.box", drag->constrain = true, drag->right = 400;
    add(*list, std::move(drag));
    auto transform = std::make_unique<CActionTransform>();
    transform->target = "box", transform->entries = {{3, 2, 0}, {0.5, 1, 6}};
    add(*list, std::move(transform));
    auto wait = std::make_unique<CActionIfFrameLoaded>();
    wait->target.frame = 12;
    auto tell = std::make_unique<CActionSetTarget>();
    tell->target = "clip";
    auto go = std::make_unique<CActionGotoFrame>();
    go->target.mode = FrameByLabel, go->target.label = "end";
    add(*tell, std::move(go));
    add(*tell, std::make_unique<CActionStop>());
    // The tellTarget gets its children before it is moved into its parent; after the move the
    // local pointer is null.
    add(*wait, std::move(tell));
    add(*list, std::move(wait));
    // These keep the defaults of their class. The empty composite streams as its kind byte and a
    // zero int32 count, the five bytes that the reader takes as the smallest child.
    for (const uint8_t kind : {ActionTagFSCommand, ActionTagJavaScript, ActionTagLoadImgMovie, ActionTagMailto,
                               ActionTagPlay, ActionTagStopAllSounds, ActionTagStopDrag, ActionTagComposite})
        add(*list, CSWFActionTag::Make(kind));
    return list;
}

// Moving layers with what else a timeline holds: a label, frame actions,
// a tween's settings, a guide and init-clip actions.
void FillTimeline(zelMovieClip& timeline, zelObj* placed)
{
    zelLayer& circle = test::AddMovingLayer(timeline, placed, test::Motion::Circular, 40);
    test::AddMovingLayer(timeline, placed, test::Motion::SpeedChange, 20);
    timeline.AnalyseFrameClips();
    zelFrameClip& first = *circle.FrameClips().front();
    first.label = "spin";
    first.actions = std::make_unique<zelAction>();
    // SWF action bytes: 0x07 is stop, and 0x00 ends the block.
    first.actions->blocks.push_back({{0x07, 0x00}, 0, 0, 0});
    first.tween.rotationMode = 2;
    first.tween.positionEase = 50;
    timeline.initClipActions = std::make_unique<zelAction>();
    timeline.initClipActions->kind = ActionKindInitClip;
    timeline.storedList1 = {1, 2, 3};
}

// Serves both the stand-alone action and the clip actions of the shared key.
void FillAction(zelAction& action)
{
    action.kind = ActionKindClipEvent;
    action.swfVersion = 7;
    // onClipEvent(enterFrame) { stop(); }, and a block of a push and a trace.
    action.blocks.push_back({{0x07, 0x00}, 0x0002, 0, 0});
    // The push's length, 04 00 with the low byte first, counts the string type byte, 'h', 'i' and
    // the closing zero. A longer text needs a larger length, or the trace code 0x26 after it is
    // read as part of the push.
    action.blocks.push_back({{0x96, 0x04, 0x00, 0x00, 'h', 'i', 0x00, 0x26, 0x00}, 0x0001, 0, 0});
    action.simpleActions.push_back(EventList());
    // Comes last, when the blocks and the simple list are in place, because the call can't see
    // anything added after it.
    action.RebuildScriptText();
}

} // namespace

} // namespace kvx

using namespace kvx;

// Writes the seeds one after another. Once a Save fails, `ok` keeps the later ones from running,
// though their objects are still built. Exit codes: 0 when all are written, 1 after a failed save,
// 2 for a wrong argument count.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: timeline_seeds OUTDIR\n", stderr);
        return 2;
    }
    gOut = argv[1];
    // Existing directories are accepted and missing parents made; a failure throws.
    std::filesystem::create_directories(gOut);
    // Declared ahead of the model objects below, so it is constructed before them and destroyed
    // after them.
    ModelRun run;
    bool ok = Save("event-list", TimelineStreamKind::SimpleActions, 0, fuzz::Written(*EventList()));

    zelAction action;
    FillAction(action);
    ok = ok && Save("action", TimelineStreamKind::Action, 0, fuzz::Written(action));

    zelCharacterKey shared;
    auto entry = std::make_unique<zelCharacter>();
    entry->matrix = zelMatrix(1.5f, 0.5f, 0.25f, 0, -200, 300);
    entry->cxform.redMul = entry->cxform.greenMul = entry->cxform.blueMul = 0.5f;
    entry->cxform.redAdd = 100;
    // One entry stands for all 12 frames here; the key below has an entry for each of its 5
    // frames.
    shared.SetEntries(std::move(entry), 12, false);
    shared.instanceName = "ball";
    shared.clipActions = std::make_unique<zelAction>();
    FillAction(*shared.clipActions);
    ok = ok && Save("key-shared", TimelineStreamKind::CharacterKey, 0, fuzz::Written(shared));
    zelCharacterKey perFrame;
    perFrame.SetEntries(std::make_unique<zelCharacter>(), 5, true);
    // Index 3 is the fourth of the five entries. Changing one alone makes the entries differ,
    // which a shared entry couldn't express.
    perFrame.GetCharacter(3)->ratio = 900;
    ok = ok && Save("key-per-frame", TimelineStreamKind::CharacterKey, 0, fuzz::Written(perFrame));

    // The casts cut towards zero: the first two points are (3000, 0) and (2985, 358). The 20 * i
    // term makes the path drift instead of only swinging.
    std::vector<IntPoint> points;
    for (int i = 0; i < 40; ++i)
        points.push_back({int32_t(3000 * std::cos(i * 0.1)), int32_t(2000 * std::sin(i * 0.17) + 20 * i)});
    CEdgeList guide;
    // Uses the same last argument as the fuzz target's own FitPoints call.
    CEdgeList::FitPoints(points, guide, 6400);
    oBinStream guideStream;
    CEdgeList::WriteToBinStream(guide, guideStream);
    ok = ok && Save("guide", TimelineStreamKind::EdgeList, 0, guideStream.Flatten());

    // Declared before the timeline, sprite and button that are given its address, so it is
    // destroyed after them.
    zelShape placed;
    zelMovieClip timeline;
    FillTimeline(timeline, &placed);
    ok = ok && Save("timeline", TimelineStreamKind::Timeline, 0, fuzz::Written(timeline));
    zelSprite sprite;
    FillTimeline(sprite.Timeline(), &placed);
    sprite.spriteClassName = "Spinner";
    ok = ok && Save("sprite", TimelineStreamKind::Sprite, 0, fuzz::Written(sprite));
    zelButton button;
    button.definedByButton2 = true;
    // One key in each of frames 0 to 3, for the four states of a SWF button. The loop relies on a
    // new button already having layer 0 with a clip at each of these frames.
    for (int frame = 0; frame < 4; ++frame)
        button.States().GetLayer(0)->FindFrameClip(frame)->AddCharacterKeyFront(&placed, zelMatrix(), zelCxform(), 0);
    ok = ok && Save("button", TimelineStreamKind::Button, 0, fuzz::Written(button));

    zelMorphShape morph;
    // A SWF morph pairs the edges of its two shapes one by one, so both get the same records in
    // the same order.
    for (zelShape* shape : {&morph.StartShape(), &morph.EndShape()}) {
        auto fill = std::make_unique<zelFillStyle>();
        fill->type = FillSolid;
        shape->fillStyles.push_back(std::move(fill));
        shape->lineStyles.push_back(std::make_unique<zelLineStyle>());
        auto move = std::make_unique<zelShapeRecordChange>();
        // The two flags say which parts the change record carries. Fill index 1 means the first
        // style pushed above, as SWF style indexes start at 1 and 0 means no fill.
        move->stateMoveTo = move->stateFillStyle1 = 1;
        move->fillStyle1 = 1;
        shape->records.push_back(std::move(move));
        shape->records.push_back(std::make_unique<zelShapeRecordEdgeStraight>(200, 0));
        shape->records.push_back(std::make_unique<zelShapeRecordEdgeCurved>(0, 100, -200, 100));
    }
    ok = ok && Save("morph-shape", TimelineStreamKind::MorphShape, 0, fuzz::Written(morph));

    zelVideo video;
    video.codecId = 2;
    // The frames differ in size, four bytes and three, so a reader can't get by with one size for
    // both.
    video.frames = {{0x00, 0x00, 0x84, 0x00}, {0x00, 0x00, 0x86}};
    auto sound = std::make_unique<zelSound>();
    auto stream = std::make_unique<zelSoundInstance>();
    stream->kind = SoundKindStream;
    // Both pointers are null after this call, so the kind has to be set before it.
    video.SetSoundStream(std::move(stream), std::move(sound));
    ok = ok && Save("video", TimelineStreamKind::Video, 0, fuzz::Written(video));

    // Version 1.0: the action ends after its event lists.
    oBinStream old;
    // Written field by field, because the fields and their order must be those of the old layout.
    test::WriteObjectPartV10(old, 4);
    old.WriteByte(ActionKindFrame).WriteInt32(6).WriteInt32(0).WriteInt32(1);
    EventList()->WriteToBinStream(old);
    // Header 0x11: kind 1, and version index 1, which the fuzz target looks up in kStreamVersions
    // and sets before it reads the stream.
    ok = ok && Save("action-layout-1.0", TimelineStreamKind::Action, 1, old.Flatten());

    if (!ok) return 1;
    std::printf("%d seeds in %s\n", gWritten, gOut.c_str());
    return 0;
}
