// Simple actions that move the playhead or wait for frames: gotoAndPlay /
// gotoAndStop and the frame steps, play, stop, stopAllSounds and
// ifFrameLoaded.
#pragma once

#include "model/action/action_tag.h"

// How a goto or ifFrameLoaded names its frame.
namespace kvx {

enum FrameMode : int32_t {
    FrameByNumber = 0,
    FrameByLabel = 1,
    FrameNext = 2,      // goto only
    FramePrevious = 3,  // goto only
};

// The frame of a goto or ifFrameLoaded, streamed as int32 frame number and
// mode, then label, scene and a third string (kept, never shown).
struct FrameReference {
    int32_t frame = 0;
    int32_t mode = FrameByNumber;
    std::string label;
    std::string scene;
    std::string extra;

    void WriteToBinStream(oBinStream& out) const;
    void ReadFromBinStream(iBinStream& in);
    // By number: "scene,frame" or the frame; by label: the label quoted; else empty.
    std::string Text() const;
    // A frame to go to: a number above 0, or a label.
    bool IsNamed() const;
};

class CActionGotoFrame : public CSWFActionTag {
public:
    CActionGotoFrame() : CSWFActionTag(ActionTagGotoFrame) {}

    // Record count, play flag (bool), then the frame reference with the frame and mode first.
    void WriteOwnPart(oBinStream& out) const override;
    bool ReadOwnPart(iBinStream& in) override;
    int CopyTo(CSWFActionTag* target) const override;
    // "prevFrame()", "nextFrame()", or gotoAndPlay / gotoAndStop with the
    // frame (a number only when it is not negative).
    std::string GetText() const override;
    // By number: the frame pushed as a float and GotoFrame2; by label:
    // GotoLabel, and Play when playing; next and previous: the step and Play
    // or Stop. Nothing for an unnamed frame or another mode.
    void BuildRecords(ActionRecordList& records) override;

    bool play = true;
    FrameReference target;
};

class CActionPlay : public CSWFActionTag {
public:
    CActionPlay() : CSWFActionTag(ActionTagPlay) {}
    std::string GetText() const override { return "play()"; }
    void BuildRecords(ActionRecordList& records) override;
};

class CActionStop : public CSWFActionTag {
public:
    CActionStop() : CSWFActionTag(ActionTagStop) {}
    std::string GetText() const override { return "stop()"; }
    void BuildRecords(ActionRecordList& records) override;
};

class CActionStopAllSounds : public CSWFActionTag {
public:
    CActionStopAllSounds() : CSWFActionTag(ActionTagStopAllSounds) {}
    std::string GetText() const override { return "stopAllSounds()"; }
    void BuildRecords(ActionRecordList& records) override;
};

class CActionIfFrameLoaded : public CCompositeActionTag {
public:
    CActionIfFrameLoaded() : CCompositeActionTag(ActionTagIfFrameLoaded) {}

    // After the children: the frame reference.
    void WriteOwnPart(oBinStream& out) const override { target.WriteToBinStream(out); }
    bool ReadOwnPart(iBinStream& in) override;
    int CopyTo(CSWFActionTag* target) const override;
    // "ifFrameLoaded(" the frame ")".
    std::string GetText() const override;
    // A push of the frame number - 1 (as a float) or the label, and
    // WaitForFrame2 skipping the children's records, then those records.
    // Nothing for an unnamed frame, a step mode, or children of more than
    // 255 records (a skip count is one byte).
    void BuildRecords(ActionRecordList& records) override;

    FrameReference target;
};

} // namespace kvx
