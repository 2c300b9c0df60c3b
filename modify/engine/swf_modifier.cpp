/*
 * Copies a movie record by record into a new one, swapping in payloads whose target sits at a
 * record's offset, then writes the result and reads it back. WalkTags drives the pass: ReEmit
 * copies or replaces one record, and WalkSprite walks a nested sprite by calling WalkTags again.
 * The walks share header_ and the reading position of movieIn_, so a nested walk must put both
 * back. Add sends tags to the innermost open sprite or to the movie. Once the walk is over,
 * AllTargetsMet tells whether each targeted record turned up.
 */
#include "modify/engine/swf_modifier.h"

#include "modify/engine/apply_run.h"
#include "swf/parse/swf_tag.h"
#include "swf/parse/tag_table.h"
#include "swf/records/bit_stream.h"
#include "swf/records/control_records.h"
#include "swf/records/record_reader.h"
#include "swf/records/tag_code.h"
#include "swf/write/block_tag.h"
#include "swf/write/control_tags.h"
#include "swf/write/sprite_tag.h"
#include "util/file_io.h"
#include "util/limits.h"
#include "util/progress_subjects.h"

#include <algorithm>
#include <cstdio>

namespace kvx {

namespace {

constexpr uint64_t kSpriteHeadBytes = 4;  // id and frame count

std::string RecordName(uint16_t code, uint32_t offset)
{
    // The longest text, " at 0xFFFFFFFF", takes 14 characters and a terminator, so 24 bytes are
    // enough.
    char at[24];
    std::snprintf(at, sizeof at, " at 0x%X", unsigned(offset));
    return std::string(GetTagNameByCode(code)) + at;
}

bool IsTextCode(uint16_t code)
{
    return code == TagCode::DefineText || code == TagCode::DefineText2 || code == TagCode::DefineEditText;
}

} // namespace

// One sprite being rebuilt. It lives on WalkSprite's stack, and outer links it to the enclosing
// sprite, null at the top level.
struct CSWFModifier::SpriteOutput {
    std::unique_ptr<FDTSprite> sprite;
    SpriteOutput* outer = nullptr;
    bool changed = false;
    bool overrun = false;  // a record ran past the sprite's end
};

// Keeps pointers into payloads, so that vector must outlive the modifier and must not be resized.
// When two payloads name the same record offset, try_emplace keeps the first.
CSWFModifier::CSWFModifier(const ReplacePayloadVector& payloads, ApplyRun& run) : run_(run)
{
    for (const ReplacePayload& payload : payloads) {
        if (payload.target)
            byOffset_.try_emplace(payload.target->recordOffset, &payload);
        else
            targetless_.push_back(&payload);
    }
}

CSWFModifier::~CSWFModifier() = default;

// Returns false in every case, so that a caller can record the fault and stop in one statement.
bool CSWFModifier::Fail(Fault fault, std::string text)
{
    fault_ = fault;
    faultText_ = std::move(text);
    return false;
}

std::span<const uint8_t> CSWFModifier::CurrentBody() const
{
    // The body's start is counted back from the record's end, so the header's size does not
    // matter: with recordEnd 166 and bodyLength 60 the body starts at 106. This holds only while
    // header_ describes the record in question.
    return GetBufferBytes(header_.recordEnd - header_.bodyLength, header_.bodyLength);
}

const ReplacePayload* CSWFModifier::FindPayload(uint32_t recordOffset) const
{
    const auto found = byOffset_.find(recordOffset);
    return found == byOffset_.end() ? nullptr : found->second;
}

void CSWFModifier::Add(std::unique_ptr<FObj> tag)
{
    if (currentSprite_) {
        currentSprite_->sprite->AddTag(std::move(tag));
        return;
    }
    movie_.AddTag(std::move(tag));
    // Counts top-level tags only, a sprite as one whatever it holds; ReadsBack later compares this
    // total with the written file.
    ++topLevelTags_;
}

void CSWFModifier::MarkChanged()
{
    // Every enclosing sprite is marked too, because an outer one left unmarked would be copied
    // from the source bytes and lose the change inside it.
    for (SpriteOutput* sprite = currentSprite_; sprite; sprite = sprite->outer) sprite->changed = true;
}

bool CSWFModifier::WalkTags(bool isSprite, int depth, uint32_t endOffset)
{
    // A sprite's walk starts where WalkSprite has already placed the reader.
    if (!isSprite) movieIn_.Seek(GetFirstRecordPosition());
    const std::shared_ptr<CSubject> subject =
        reportProgress_ ? CSubjectManager::GetInstance().Find(kImportSwfSubject) : nullptr;
    // At least 1, so that the progress division below cannot divide by zero. This walk covers 0 to
    // 40 of the progress scale: halfway through the buffer gives 20.
    const uint64_t size = std::max<uint64_t>(GetBufferSize(), 1);
    for (;;) {
        if (subject) subject->Notify(int(movieIn_.Position() * 40 / size));
        uint16_t code = GetTagHeader();
        const bool whole = header_.recordEnd <= GetBufferSize() && (code != TagCode::End || ResolveEndOfMovie(code));
        if (!whole && isSprite) {
            // It runs past the sprite's end too: the sprite can still be
            // copied as it stands.
            currentSprite_->overrun = true;
            return true;
        }
        if (!whole) {
            // The code is read again from the raw header, since the one in hand may be an End that
            // ResolveEndOfMovie could not confirm.
            kvx::RecordReader raw(GetBufferBytes(header_.recordStart, 2));
            const uint16_t ownCode = kvx::ReadRecordHeader(raw).code;
            return Fail(Fault::SourceDamaged,
                        RecordName(ownCode, header_.recordStart) + " runs past the end of the file");
        }
        // Players want FileAttributes first: new tags come after a leading one.
        if (!isSprite && !targetlessAdded_ &&
            !(code == TagCode::FileAttributes && header_.recordStart == GetFirstRecordPosition()))
            AddTargetless();
        // Tested after the targetless tags are added, so a movie whose first record is End still
        // receives them.
        if (code == TagCode::End) return true;
        // Only noted here: WalkSprite fails on it if the sprite has to be rebuilt, and otherwise
        // copies the sprite unchanged.
        if (isSprite && header_.recordEnd > endOffset) currentSprite_->overrun = true;

        if (code == TagCode::ShowFrame) {
            Add(std::make_unique<FCTShowFrame>());
        } else if (code == TagCode::DefineSprite && !FindPayload(header_.recordStart) &&
                   depth < kvx::GetLimits().spriteNesting.load()) {
            // A sprite at the nesting limit goes to ReEmit instead and is copied whole, so a
            // target inside it stays unmet.
            if (!WalkSprite(depth + 1, header_.recordEnd)) return false;
        } else if (!ReEmit(code)) {
            return false;
        }
        movieIn_.Seek(header_.recordEnd);
        // A sprite without its own End ends with its record.
        if (isSprite && header_.recordEnd >= endOffset) return true;
    }
}

// Decides whether a reported End is real, and otherwise puts the record's own code into code. With
// 1000 bytes held, a record at 990 with a 2-byte header and 8 body bytes ends at exactly 1000 and
// is accepted; with 9 it is refused.
bool CSWFModifier::ResolveEndOfMovie(uint16_t& code) const
{
    const uint64_t start = header_.recordStart;
    const uint64_t held = std::min<uint64_t>(GetMovieSize(), GetBufferSize());
    if (start >= held) return true;
    // Six bytes cover the longest record header: two for code and short length, four for a long
    // length.
    kvx::RecordReader raw(GetBufferBytes(start, 6));
    const kvx::RecordHeader header = kvx::ReadRecordHeader(raw);
    if (header.code == TagCode::End) return true;
    // Without End after it, the last record may end exactly where the file does.
    if (raw.Overran() || start + raw.Position() + header.bodyLength > held) return false;
    code = header.code;
    return true;
}

void CSWFModifier::AddTargetless()
{
    // Set even when there are no such payloads, so the walk asks for them just once.
    targetlessAdded_ = true;
    for (const ReplacePayload* payload : targetless_) {
        movie_.AddTag(payload->MakeTag(movie_));
        ++topLevelTags_;
    }
}

bool CSWFModifier::ReEmit(uint16_t code)
{
    const uint32_t offset = header_.recordStart;
    const std::span<const uint8_t> body = CurrentBody();
    const bool definition = IsDefinitionTag(code);
    kvx::RecordReader in(body);
    const uint16_t id = definition || code == TagCode::CsmTextSettings ? in.U16() : 0;

    // The offset alone does not prove the record is the one chosen, so code, id and full length
    // must match as well before its body is replaced.
    if (const ReplacePayload* payload = FindPayload(offset)) {
        const CSWFTag& target = *payload->target;
        if (target.tagCode != code || (definition && target.characterId != id) ||
            target.recordLength != header_.recordEnd - offset)
            return Fail(Fault::SourceChanged, RecordName(code, offset) + " is not the " +
                                                  target.FormatLabel(true, false) + " the movie had when opened");
        metOffsets_.insert(offset);
        // The fonts must be in the movie before the text that uses them.
        if (IsTextCode(code)) EmitModifiedFonts();
        const bool keepCode = payload->tagCode == ReplacePayload::kKeepTagCode;
        Add(kvx::MakeTagFromBody(movie_, keepCode ? code : uint16_t(payload->tagCode), payload->body, definition, id));
        // Remembered so that a CsmTextSettings record with the same id, met before another
        // replacement, is dropped below.
        run_.lastReplacedId = id;
        MarkChanged();
        return true;
    }
    // The settings of a replaced text do not fit its new glyphs.
    if (code == TagCode::CsmTextSettings && run_.lastReplacedId == id) {
        // Dropping a record is a change as well; without this mark an enclosing sprite would be
        // copied with the settings still in it.
        MarkChanged();
        return true;
    }
    Add(kvx::MakeTagFromBody(movie_, code, body, false, 0));
    return true;
}

bool CSWFModifier::WalkSprite(int depth, uint32_t endOffset)
{
    // The nested walk overwrites header_, and both ReEmit below and the caller's seek to the
    // record's end need this sprite's own values.
    const TagHeaderState outer = header_;
    const std::span<const uint8_t> body = CurrentBody();
    kvx::RecordReader head(body);
    const kvx::DefineSpriteHeader spriteHead = kvx::ReadDefineSpriteHeader(head);
    // With nothing after the id and frame count there are no records to walk.
    if (body.size() <= kSpriteHeadBytes) return ReEmit(TagCode::DefineSprite);

    SpriteOutput sprite{std::make_unique<FDTSprite>(movie_, spriteHead.spriteId), currentSprite_};
    currentSprite_ = &sprite;
    // Skips to the first nested record: with recordEnd 200 and bodyLength 60 the body starts at
    // 140 and the records at 144.
    movieIn_.Seek(outer.recordEnd - outer.bodyLength + kSpriteHeadBytes);
    const bool walked = WalkTags(true, depth, endOffset);
    // Restored before the result is looked at, since currentSprite_ would otherwise point at a
    // local that is gone after a failed walk.
    currentSprite_ = sprite.outer;
    header_ = outer;
    movieIn_.Seek(outer.recordEnd);
    if (!walked) return false;
    // Unchanged, the sprite is copied as it stands: what a rebuilt one would
    // lose (its claimed frame count, bytes after its End) stays.
    if (!sprite.changed) return ReEmit(TagCode::DefineSprite);
    if (sprite.overrun)
        return Fail(Fault::SourceDamaged,
                    RecordName(TagCode::DefineSprite, outer.recordStart) + " holds records that run past its end");
    Add(std::move(sprite.sprite));
    return true;
}

void CSWFModifier::EmitModifiedFonts()
{
    // The fonts go in once, ahead of the first replaced text; later texts find the flag set.
    if (fontsEmitted_ || run_.rewrittenFonts.empty()) return;
    fontsEmitted_ = true;
    // At the top level even inside a sprite: the sprite lands after them.
    for (const RewrittenFont& font : run_.rewrittenFonts) {
        movie_.AddTag(kvx::MakeTagFromBody(movie_, font.code, font.body, IsDefinitionTag(font.code), font.id));
        ++topLevelTags_;
    }
}

bool CSWFModifier::AllTargetsMet()
{
    // A target is unmet when the walk never reached a record starting at its offset, for instance
    // one inside a sprite that was copied whole.
    for (const auto& [offset, payload] : byOffset_) {
        if (metOffsets_.count(offset)) continue;
        return Fail(Fault::SourceChanged, payload->target->FormatLabel(true, false) + " is no longer in the movie");
    }
    return true;
}

namespace {

// The written movie must read back whole with as many top-level records as
// were written.
bool ReadsBack(const std::string& path, size_t expectedTags, std::string& error)
{
    // With no payloads and a fresh run the check only copies and counts, so its total can be
    // compared with the writer's.
    const ReplacePayloadVector none;
    ApplyRun run;
    CSWFModifier check(none, run);
    check.SetReportProgress(false);
    if (!check.ParseFile(path, false)) {
        error = "the written movie does not read back: " +
                (check.FaultText().empty() ? check.GetLoadError() : check.FaultText());
        return false;
    }
    if (check.TopLevelTagCount() != expectedTags) {
        error = "the written movie reads back with " + std::to_string(check.TopLevelTagCount()) + " records, not " +
                std::to_string(expectedTags);
        return false;
    }
    return true;
}

} // namespace

bool WriteModifiedSwf(const std::string& outputPath, CSWFModifier& modifier, float frameRate, uint8_t version,
                      int32_t xmin, int32_t xmax, int32_t ymin, int32_t ymax, std::string* error)
{
    std::string why;
    FBitStream out;
    if (!modifier.Movie().BuildMovie(out, xmin, xmax, ymin, ymax, frameRate, version, false)) {
        why = "the movie could not be built: " + modifier.Movie().LastError();
    } else {
        // Left uninitialised: the copy fills it.
        const auto bytes = std::make_unique_for_overwrite<uint8_t[]>(out.GetSize());
        const size_t size = out.CopyTo(bytes.get());
        const size_t expected = modifier.TopLevelTagCount();
        // The check fills why when it refuses the written file, so an empty why below means the
        // write failed for another reason.
        const auto check = [&](const std::string& written) { return ReadsBack(written, expected, why); };
        if (WriteBufferToFileChecked(outputPath, bytes.get(), size, check)) return true;
        if (why.empty()) why = "cannot write the file";
    }
    // The caller may pass null when it does not want the reason.
    if (error) *error = why;
    return false;
}

} // namespace kvx
