/*
 * Reads a movie's records in order and builds frames and records from them, with one call of Walk
 * for each timeline. Each round reads a header through the movie's reader, opens a second reader
 * over the body alone and lets Dispatch call the handler; the movie's reader then jumps to the
 * record's end, however much the handler read. The handlers find the current header, body, frame
 * and sprite in members that the walk sets. Refusals and cancelling leave through AbandonWalk.
 */
#include "swf/parse/tag_walker.h"

#include "swf/parse/movie_loader.h"
#include "swf/parse/tag_table.h"
#include "swf/records/control_records.h"
#include "util/limits.h"
#include "util/progress_subjects.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace kvx {

namespace {

constexpr uint32_t kShortHeader = 2;

} // namespace

TagWalker::TagWalker(CSWFParse& movie)
    : movie_(movie), currentFrame_(std::make_unique<CSWFFrame>()), displayList_(&movie.mainDisplayList_)
{
}

TagWalker::~TagWalker() = default;

bool TagWalker::WalkMovie()
{
    const bool walked = Walk(false, 0, 0);
    // Frame labels may point into the frame the walk left open.
    if (!walked) movie_.openFrame_ = std::move(currentFrame_);
    return walked;
}

CSWFTag* TagWalker::AddPlainRootRecord(uint16_t code)
{
    return AddRootRecord(std::make_unique<CSWFTag>(0, code, 0, header_.pendingStart, header_.pendingLength));
}

RecordSpan TagWalker::AddFrameRecord(uint16_t code)
{
    // The span takes in the header too: a 2-byte header with a 10-byte body gives a length of 12.
    return AddFrameRecord(code, header_.recordStart, header_.recordEnd - header_.recordStart);
}

RecordSpan TagWalker::AddFrameRecord(uint16_t code, uint32_t start, uint32_t length)
{
    const RecordSpan record{start, length, code};
    currentFrame_->AddRecord(record);
    return record;
}

void TagWalker::CountResource(ResourceCounter counter)
{
    // The counter holds how many were met, and the number is one less: the first shape raises 0 to
    // 1 and gets 0. The cast keeps the low 16 bits.
    pendingSequence_ = uint16_t(++movie_.counters_[size_t(counter)] - 1);
}

int TagWalker::ProgressValue(uint64_t position) const
{
    // Scales the position to steps from 0 to 40: byte 500 of 1000 gives 20.
    const double share = std::trunc(double(position) / double(movie_.movieSize_) * 40.0);
    return int(std::clamp(share, 0.0, 40.0));
}

bool TagWalker::Walk(bool isSprite, int depth, uint32_t endOffset)
{
    RecordReader& movieIn = movie_.movieIn_;
    WalkState walk;
    walk.isSprite = isSprite;
    walk.depth = depth;
    walk.endOffset = endOffset;
    if (isSprite) {
        // The walk counts the sprite's real frames, not those it claims.
        currentCharacterId_ = ReadDefineSpriteHeader(Bytes()).spriteId;
        currentSpriteIndex_ = movie_.counters_[size_t(ResourceCounter::Sprite)] - 1;
        // walk.sprite owns the new sprite until EndTimeline hands it over; currentSprite_ merely
        // points to it.
        walk.sprite = std::make_unique<CSWFSpriteTag>(currentCharacterId_, TagCode::DefineSprite,
                                                      uint16_t(currentSpriteIndex_), header_.pendingStart,
                                                      header_.pendingLength);
        currentSprite_ = walk.sprite.get();
        movie_.RegisterCharacterId(currentCharacterId_, false);
        // The sprite's header was read through in_, so the movie's reader is moved to where that
        // stopped, at the first record inside.
        movieIn.Seek(in_.MovieOffset());
    } else {
        displayList_ = &movie_.mainDisplayList_;
        currentSprite_ = nullptr;
        currentSpriteIndex_ = -1;
        movieIn.Seek(movie_.firstRecordPos_);
    }

    const std::shared_ptr<CSubject> subject = CSubjectManager::GetInstance().Find(kImportSwfSubject);
    for (;;) {
        const uint64_t position = movieIn.Position();
        if (subject) subject->Notify(ProgressValue(position));
        if (movie_.cancel_.load(std::memory_order_relaxed) || !CountRecord()) return AbandonWalk(walk);
        if (movie_.progress_) movie_.progress_(1, int(std::min<uint64_t>(position, INT_MAX)));
        walk.code = movie_.GetTagHeader();
        header_ = movie_.header_;
        const uint64_t bodyStart = header_.recordEnd - header_.bodyLength;
        // Limited to the body, so a handler that reads too far marks the reader as overrun instead
        // of taking bytes of the next record.
        in_ = RecordReader(movie_.GetBufferBytes(bodyStart, header_.bodyLength), bodyStart);
        if (movie_.listener_) ReportVisit(walk);
        if (!Dispatch(walk)) return AbandonWalk(walk);
        if (in_.Overran()) movie_.shortRecords_.push_back(header_.recordStart);
        // Relies on header_ describing this record again once the handler is back, even after a
        // nested sprite.
        movieIn.Seek(header_.recordEnd);
        if (walk.code == TagCode::End) return true;
        if (isSprite && header_.recordEnd >= endOffset) {
            // A sprite without its own End ends with its record.
            EndTimeline(walk);
            return true;
        }
    }
}

void TagWalker::EndTimeline(WalkState& walk)
{
    // Records after the last ShowFrame form one more frame: 3 shown frames and some loose records
    // make 4.
    if (!currentFrame_->Records().empty()) {
        OnShowFrame(walk.frameNumber, header_.recordEnd);
        ++walk.frameNumber;
    }
    if (walk.sprite) {
        // Must precede the move below, which empties walk.sprite.
        walk.sprite->AddProperty("Frame Count", walk.frameNumber);
        AddRootRecord(std::move(walk.sprite));
    }
    OnEnd();
}

bool TagWalker::AbandonWalk(WalkState& walk)
{
    const CSWFSpriteTag* sprite = walk.sprite.get();
    if (!sprite) return false;
    const CSWFFrame* openFrame = currentFrame_.get();
    const auto inSprite = [&](const CSWFFrame* frame) { return frame->owner == sprite || frame == openFrame; };
    // The sprite is destroyed when Walk returns, so pointers to its frames and to the open one are
    // removed first.
    std::erase_if(movie_.frameLabels_, inSprite);
    std::erase_if(movie_.namedInstanceFrames_, inSprite);
    return false;
}

bool TagWalker::CountRecord()
{
    const uint64_t cap = GetLimits().movieRecords.load();
    // With a cap of 1000 the 1000th record passes and the next is refused; Refuse returns false,
    // which becomes the result.
    return ++recordsWalked_ <= cap || Refuse(RecordCapText(cap));
}

bool TagWalker::CountShownCharacters(uint64_t count)
{
    const uint64_t cap = GetLimits().shownCharacters.load();
    charactersShown_ += count;
    return charactersShown_ <= cap ||
           Refuse("the movie's frames show more than " + std::to_string(cap) +
                  " characters in all, past the cap on shown characters: it is not read");
}

bool TagWalker::Refuse(std::string reason)
{
    // The first reason is kept if several follow.
    if (movie_.loadError_.empty()) movie_.loadError_ = std::move(reason);
    movie_.loadFailure_ = LoadFailure::Damaged;
    return false;
}

void TagWalker::ReportVisit(const WalkState& walk) const
{
    const uint32_t span = header_.recordEnd > header_.recordStart ? header_.recordEnd - header_.recordStart : 0;
    const uint32_t headerLength = std::min(span, kShortHeader + (header_.longFormMark - header_.recordStart));
    // An id takes two bytes, so a shorter body reports -1.
    const bool hasId = GetTagInfo(walk.code).definesCharacter && header_.bodyLength >= 2;
    // A copy, so reading the id leaves in_ at the start for the handler.
    RecordReader body = in_;
    movie_.listener_({walk.depth, header_.recordStart, headerLength, header_.bodyLength, walk.code,
                      hasId ? int32_t(body.U16()) : -1});
}

} // namespace kvx
