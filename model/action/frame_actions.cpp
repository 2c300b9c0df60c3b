/*
 * Builds the records that move or stop the playhead, silence sounds, or run child actions once a
 * frame has loaded. Goto and ifFrameLoaded share FrameReference, whose mode selects between
 * number, label and relative step, and whose IsNamed decides whether there is a frame to build
 * for. Builders set recordCount_ to the number of records they append, and ifFrameLoaded relies on
 * its children's count to know how many records the player must skip.
 */
#include "model/action/frame_actions.h"

#include "model/action/code_only_records.h"
#include "model/stream/i_bin_stream.h"
#include "model/stream/o_bin_stream.h"
#include "util/number_text.h"

namespace kvx {

namespace {

// The skip count is narrowed to uint8_t when the record is made; 256 would wrap to 0 and skip
// nothing.
constexpr int32_t kMaxSkipCount = 255;

// The count is taken by reference: callers pass their own recordCount_, which is overwritten, not
// added to.
template <typename Record>
void AddSingle(ActionRecordList& records, int32_t& count)
{
    records.push_back(std::make_unique<Record>());
    count = 1;
}

} // namespace

void FrameReference::WriteToBinStream(oBinStream& out) const
{
    out.WriteInt32(frame).WriteInt32(mode).WriteText(label).WriteText(scene).WriteText(extra);
}

void FrameReference::ReadFromBinStream(iBinStream& in)
{
    in.ReadInt32(frame).ReadInt32(mode).ReadText(label).ReadText(scene).ReadText(extra);
}

std::string FrameReference::Text() const
{
    if (mode == FrameByLabel) return ActionQuoted(label);
    if (mode != FrameByNumber) return {};
    const std::string number = kvx::FormatInt(frame);
    return scene.empty() ? number : scene + "," + number;
}

// The step modes also give false, so goto handles them in cases of their own and ifFrameLoaded
// builds nothing for them.
bool FrameReference::IsNamed() const
{
    return (mode == FrameByNumber && frame > 0) || (mode == FrameByLabel && !label.empty());
}

void CActionGotoFrame::WriteOwnPart(oBinStream& out) const
{
    CSWFActionTag::WriteOwnPart(out);
    out.WriteBool(play);
    target.WriteToBinStream(out);
}

bool CActionGotoFrame::ReadOwnPart(iBinStream& in)
{
    CSWFActionTag::ReadOwnPart(in);
    in.ReadBool(play);
    target.ReadFromBinStream(in);
    return in.Good();
}

int CActionGotoFrame::CopyTo(CSWFActionTag* to) const
{
    if (CSWFActionTag::CopyTo(to) < 0) return -1;
    auto& copy = static_cast<CActionGotoFrame&>(*to);
    copy.play = play;
    copy.target = target;
    return 1;
}

std::string CActionGotoFrame::GetText() const
{
    if (target.mode == FramePrevious) return "prevFrame()";
    if (target.mode == FrameNext) return "nextFrame()";
    // Hides a negative number only: frame -1 prints as empty parentheses. Frame 0 is printed as 0
    // although IsNamed rejects it and no records are built.
    const bool shown = target.mode != FrameByNumber || target.frame >= 0;
    return std::string(play ? "gotoAndPlay(" : "gotoAndStop(") + (shown ? target.Text() : "") + ")";
}

void CActionGotoFrame::BuildRecords(ActionRecordList& records)
{
    recordCount_ = 0;
    const auto playOrStop = [&] {
        if (play)
            records.push_back(std::make_unique<FActionPlay>());
        else
            records.push_back(std::make_unique<FActionStop>());
    };
    switch (target.mode) {
    case FrameByNumber:
    case FrameByLabel:
        if (!target.IsNamed()) return;
        if (target.mode == FrameByNumber) {
            records.push_back(std::make_unique<FActionPush>(float(target.frame)));
            // Here the play choice travels as a flag inside the record, so no separate Play
            // follows and the count is 2 either way.
            records.push_back(std::make_unique<FActionGotoFrame2>(play ? kvx::ActionGotoFrame2Record::kPlay : 0, 0));
            recordCount_ = 2;
        } else {
            records.push_back(std::make_unique<FActionGotoLabel>(target.label));
            recordCount_ = 1;
            // GotoLabel has no such flag and leaves the clip stopped, so playing takes an extra
            // record: two when playing, one when stopping.
            if (play) {
                records.push_back(std::make_unique<FActionPlay>());
                recordCount_ = 2;
            }
        }
        return;
    case FrameNext:
    case FramePrevious:
        if (target.mode == FrameNext)
            records.push_back(std::make_unique<FActionNextFrame>());
        else
            records.push_back(std::make_unique<FActionPrevFrame>());
        // The step is always followed by an explicit Play or Stop, so the play flag is honoured
        // for relative moves too.
        playOrStop();
        recordCount_ = 2;
        return;
    default: return;
    }
}

void CActionPlay::BuildRecords(ActionRecordList& records)
{
    AddSingle<FActionPlay>(records, recordCount_);
}

void CActionStop::BuildRecords(ActionRecordList& records)
{
    AddSingle<FActionStop>(records, recordCount_);
}

void CActionStopAllSounds::BuildRecords(ActionRecordList& records)
{
    AddSingle<FActionStopSounds>(records, recordCount_);
}

bool CActionIfFrameLoaded::ReadOwnPart(iBinStream& in)
{
    target.ReadFromBinStream(in);
    return in.Good();
}

int CActionIfFrameLoaded::CopyTo(CSWFActionTag* to) const
{
    if (CCompositeActionTag::CopyTo(to) < 0) return -1;
    static_cast<CActionIfFrameLoaded&>(*to).target = target;
    return 1;
}

std::string CActionIfFrameLoaded::GetText() const
{
    return "ifFrameLoaded(" + target.Text() + ")";
}

void CActionIfFrameLoaded::BuildRecords(ActionRecordList& records)
{
    recordCount_ = 0;
    if (!target.IsNamed()) return;
    ActionRecordList body;
    // Built aside because the skip count must be written ahead of the children. If there are too
    // many, the return drops them with the list and recordCount_ stays 0.
    const int32_t skip = BuildChildRecords(body);
    if (skip > kMaxSkipCount) return;
    // The number is pushed one lower than stored, so frame 1 goes out as 0, whereas goto pushes
    // its number unshifted.
    if (target.mode == FrameByNumber)
        records.push_back(std::make_unique<FActionPush>(float(target.frame - 1)));
    else
        records.push_back(std::make_unique<FActionPush>(target.label));
    records.push_back(std::make_unique<FActionWaitForFrame2>(uint8_t(skip)));
    for (auto& record : body) records.push_back(std::move(record));
    // The two extra records are the push and WaitForFrame2: three child records give 5.
    recordCount_ = skip + 2;
}

} // namespace kvx
