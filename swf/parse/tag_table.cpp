/*
 * Turns a record code into a row of facts about it and into the function that reads it.
 * TagWalker::Dispatch fetches the row for walk.code, takes the next number from the counter the
 * row names, and calls the row's handler, which forwards to a TagWalker member with whatever that
 * member needs from the walk state or from the template argument. A handler's false travels back
 * through Dispatch and ends the walk. The lookups by code at the end read the same rows without
 * touching a walker. A row's index is its code, a rule checked at compile time.
 */
#include "swf/parse/tag_table.h"

#include "swf/parse/tag_walker.h"
#include "util/limits.h"

#include <array>
#include <iterator>

namespace kvx {

// The handlers' adapters and the rows; a friend of the walker.
struct TagDispatch {
    using C = ResourceCategory;
    using R = ResourceCounter;

    // Serves codes outside the table and also named ones with no reader of their own, such as
    // SyncFrame (29) and DefineVideo (38): their rows still give a name and category, while the
    // walker is handed just the code.
    static bool Unknown(TagWalker& w, WalkState& walk)
    {
        w.OnUnknownTag(walk.code);
        return true;
    }
    // Passed over without leaving a record.
    static bool Skip(TagWalker&, WalkState&) { return true; }
    // EndTimeline gets the whole walk state because it can raise walk.frameNumber and move
    // walk.sprite out. The true does not keep the walk going: Walk tests for the End code itself
    // after the handler returns.
    static bool End(TagWalker& w, WalkState& walk)
    {
        w.EndTimeline(walk);
        return true;
    }
    static bool ShowFrame(TagWalker& w, WalkState& walk)
    {
        // The whole display list is charged again for each frame shown, so 50 characters standing
        // through 3 frames cost 150. The charge comes before the frame is closed, so a movie past
        // the cap stops here with that frame still open.
        if (!w.CountShownCharacters(w.displayList_->size())) return false;
        // The post-increment passes the number of the frame being closed and leaves that of the
        // next one: the first ShowFrame passes 0 and leaves 1. Between frames the number therefore
        // equals the count of frames closed so far, which EndTimeline relies on for the sprite's
        // frame count.
        w.OnShowFrame(walk.frameNumber++, w.header_.recordEnd);
        return true;
    }
    // Sprites nested deeper than the limit are kept unwalked, as unknown records.
    static bool DefineSprite(TagWalker& w, WalkState& walk)
    {
        // The depth is that of the timeline holding the record, 0 for the main one. With a limit
        // of 2, sprites met at depths 0 and 1 are walked and one met at depth 2 is not.
        if (walk.depth >= GetLimits().spriteNesting.load()) return Unknown(w, walk);
        // The result is returned as it is, so a false from reading the sprite also stops the
        // timeline that holds it.
        return w.OnDefineSprite(walk.depth, w.header_.recordEnd);
    }
    static bool ExportAssets(TagWalker& w, WalkState& walk)
    {
        // True just for a record on the main timeline ahead of its first ShowFrame. One inside a
        // sprite, or one met after frame 0 was closed, passes false.
        w.OnExportAssets(!walk.isSprite && walk.frameNumber == 0);
        return true;
    }
    // The frame number is passed without being raised, so the placements up to the next ShowFrame
    // share one number.
    static bool PlaceObject2(TagWalker& w, WalkState& walk)
    {
        w.OnPlaceObjectN(walk.frameNumber, 2);
        return true;
    }
    // Uses the same reader as PlaceObject2; the last argument tells it which of the two layouts to
    // expect.
    static bool PlaceObject3(TagWalker& w, WalkState& walk)
    {
        w.OnPlaceObjectN(walk.frameNumber, 3);
        return true;
    }
    static bool SoundStreamBlock(TagWalker& w, WalkState& walk)
    {
        w.OnSoundStreamBlock(walk.frameNumber);
        return true;
    }
    // Handlers that need nothing from the walk.
    template <void (TagWalker::*handler)()>
    static bool Plain(TagWalker& w, WalkState&)
    {
        (w.*handler)();
        // The member returns void, so a record read this way cannot stop the walk. If it read past
        // its body, Walk finds that out afterwards from the reader.
        return true;
    }
    // The version is a template argument because a TagHandler has no parameter for it: Shape<1> to
    // Shape<4> are four functions of the same signature around one reader, and each row can hold a
    // plain function pointer.
    template <int version>
    static bool Shape(TagWalker& w, WalkState&)
    {
        w.OnDefineShapeN(version);
        return true;
    }
    template <int version>
    static bool MorphShape(TagWalker& w, WalkState&)
    {
        w.OnDefineMorphShapeN(version);
        return true;
    }
    // Takes the record code instead of a version; the rows for 6, 21, 35 and 90 use it, and the
    // reader tells them apart by that code.
    template <uint16_t code>
    static bool Jpeg(TagWalker& w, WalkState&)
    {
        w.AddJpegImage(code);
        return true;
    }
    // False for DefineBitsLossless (20), true for DefineBitsLossless2 (36).
    template <bool alpha>
    static bool Lossless(TagWalker& w, WalkState&)
    {
        w.OnDefineBitsLosslessN(alpha);
        return true;
    }
    template <bool withAlpha>
    static bool Text(TagWalker& w, WalkState&)
    {
        w.OnDefineTextN(withAlpha);
        return true;
    }
    // Counts from 0, unlike the shapes: DefineFontInfo passes 0 and DefineFontInfo2 passes 1.
    // Renumbering here would change what the reader is told.
    template <int version>
    static bool FontInfo(TagWalker& w, WalkState&)
    {
        w.ParseDefineFontInfo(version);
        return true;
    }
    template <int version>
    static bool Font2(TagWalker& w, WalkState&)
    {
        w.OnDefineFont2N(version);
        return true;
    }
    // DefineFont3 counts itself, then reads as DefineFont2 does.
    static bool DefineFont3(TagWalker& w, WalkState&)
    {
        // The row for DefineFont3 names no counter, so Dispatch has not numbered the record.
        // Naming Font in the row as well would use up two numbers for one font. The call has to
        // precede the reader so that the number is pending while the record is read.
        w.CountResource(ResourceCounter::Font);
        w.OnDefineFont2N(3);
        return true;
    }
    // Also counts from 0: SoundStreamHead passes 0 and SoundStreamHead2 passes 1.
    template <int version>
    static bool StreamHead(TagWalker& w, WalkState&)
    {
        w.OnSoundStreamHeadN(version);
        return true;
    }
    // Counts from 1, so the argument matches the record names: StartSound passes 1 and StartSound2
    // passes 2.
    template <int version>
    static bool StartSound(TagWalker& w, WalkState&)
    {
        w.OnStartSoundN(version);
        return true;
    }
    template <int version>
    static bool Import(TagWalker& w, WalkState&)
    {
        w.OnImportAssetsN(version);
        return true;
    }
    static bool DoInitAction(TagWalker& w, WalkState& walk)
    {
        // The counter sits in the walk state, and Walk makes a new one for each timeline, so the
        // numbering covers the DoInitAction records of one timeline and not those of the whole
        // movie.
        w.OnDoInitAction(walk.initOrder++);
        return true;
    }
    // Shared by DoAbc (72) and DoAbc2 (82); the code goes along so that the reader knows which of
    // the two it has.
    template <uint16_t code>
    static bool DoAbc(TagWalker& w, WalkState&)
    {
        w.OnDoAbc(code);
        return true;
    }

    // One row per code from 0 to the last known, in code order.
    static constexpr TagInfo kRows[] = {
        {TagCode::End, "end", nullptr, C::Other, 0, false, R::None, End},
        {TagCode::ShowFrame, "ShowFrame", "frame", C::Frame, 0, false, R::None, ShowFrame},
        {TagCode::DefineShape, "DefineShape", "shape", C::Shape, 0, true, R::Shape, Shape<1>},
        {TagCode::FreeCharacter, "FreeCharacter", nullptr, C::Other, 0, false, R::None, Plain<&TagWalker::OnFreeCharacter>},
        {TagCode::PlaceObject, "PlaceObject", nullptr, C::Other, 0, false, R::None, Plain<&TagWalker::OnPlaceObject>},
        {TagCode::RemoveObject, "RemoveObject", nullptr, C::Other, 0, false, R::None, Plain<&TagWalker::OnRemoveObject>},
        {TagCode::DefineBits, "DefineBits", "image", C::Image, 0, true, R::Image, Jpeg<TagCode::DefineBits>},
        {TagCode::DefineButton, "DefineButton", "button", C::Button, 0, true, R::Button, Plain<&TagWalker::OnDefineButton>},
        {TagCode::JpegTables, "JPEGTable", "jtable", C::JpegTables, 0, false, R::JpegTables, Plain<&TagWalker::OnJpegTables>},
        {TagCode::SetBackgroundColor, "SetBackgroundColor", nullptr, C::Other, 0, false, R::None, Plain<&TagWalker::OnSetBackgroundColor>},
        {TagCode::DefineFont, "DefineFont", "font", C::Font, 0, true, R::Font, Plain<&TagWalker::OnDefineFont>},
        {TagCode::DefineText, "DefineText", "text", C::Text, 0, true, R::Text, Text<false>},
        {TagCode::DoAction, "DoAction", nullptr, C::Other, 0, false, R::None, Plain<&TagWalker::OnDoAction>},
        {TagCode::DefineFontInfo, "DefineFontInfo", "font", C::Font, 0, false, R::None, FontInfo<0>},
        {TagCode::DefineSound, "DefineSound", "sound", C::Sound, 0, true, R::Sound, Plain<&TagWalker::OnDefineSound>},
        {TagCode::StartSound, "StartSound", nullptr, C::Other, 0, false, R::None, StartSound<1>},
        {16, "unknown", nullptr, C::Other, 0, false, R::None, Unknown},
        {TagCode::DefineButtonSound, "DefineButtonSound", "bsound", C::ButtonSound, 0, false, R::ButtonSound, Plain<&TagWalker::OnDefineButtonSound>},
        {TagCode::SoundStreamHead, "SoundStreamHead", "streamsound", C::StreamSoundHead, 0, false, R::StreamSound, StreamHead<0>},
        {TagCode::SoundStreamBlock, "SoundStreamBlock", "streamsound_block", C::StreamSoundBlock, 0, false, R::None, SoundStreamBlock},
        {TagCode::DefineBitsLossless, "DefineBitsLossless", "image", C::Image, 0, true, R::Image, Lossless<false>},
        {TagCode::DefineBitsJpeg2, "DefineBitsJPEG2", "image", C::Image, 0, true, R::Image, Jpeg<TagCode::DefineBitsJpeg2>},
        {TagCode::DefineShape2, "DefineShape2", "shape", C::Shape, 0, true, R::Shape, Shape<2>},
        {TagCode::DefineButtonCxform, "DefineButtonCxform", "bcxform", C::ButtonCxform, 0, false, R::None, Plain<&TagWalker::OnDefineButtonCxform>},
        {TagCode::Protect, "Protect", nullptr, C::Other, 0, false, R::None, Plain<&TagWalker::OnProtect>},
        {TagCode::PathsArePostScript, "PathsArePostScript", nullptr, C::Other, 0, false, R::None, Unknown},
        {TagCode::PlaceObject2, "PlaceObject2", nullptr, C::Other, 0, false, R::None, PlaceObject2},
        {27, "unknown", nullptr, C::Other, 0, false, R::None, Unknown},
        {TagCode::RemoveObject2, "RemoveObject2", nullptr, C::Other, 0, false, R::None, Plain<&TagWalker::OnRemoveObject2>},
        {TagCode::SyncFrame, "SyncFrame", nullptr, C::Other, 0, false, R::None, Unknown},
        {30, "unknown", nullptr, C::Other, 0, false, R::None, Unknown},
        {TagCode::FreeAll, "FreeAll", nullptr, C::Other, 0, false, R::None, Unknown},
        {TagCode::DefineShape3, "DefineShape3", "shape", C::Shape, 0, true, R::Shape, Shape<3>},
        {TagCode::DefineText2, "DefineText2", "text", C::Text, 0, true, R::Text, Text<true>},
        {TagCode::DefineButton2, "DefineButton2", "button", C::Button, 0, true, R::Button, Plain<&TagWalker::OnDefineButton2>},
        {TagCode::DefineBitsJpeg3, "DefineBitsJPEG3", "image", C::Image, 0, true, R::Image, Jpeg<TagCode::DefineBitsJpeg3>},
        {TagCode::DefineBitsLossless2, "DefineBitsLossless2", "image", C::Image, 0, true, R::Image, Lossless<true>},
        {TagCode::DefineEditText, "DefineEditText", "text", C::Text, 0, true, R::Text, Plain<&TagWalker::ParseDefineEditText>},
        {TagCode::DefineVideo, "DefineVideo", "video", C::Video, 0, true, R::None, Unknown},
        {TagCode::DefineSprite, "DefineSprite", "sprite", C::Sprite, 0, true, R::None, DefineSprite},
        {TagCode::NameCharacter, "NameCharacter", nullptr, C::Other, 0, false, R::None, Plain<&TagWalker::OnNameCharacter>},
        {TagCode::ProductInfo, "SerialNumber", nullptr, C::Other, 0, false, R::None, Plain<&TagWalker::OnProductInfo>},
        {TagCode::DefineTextFormat, "DefineTextFormat", "tformat", C::TextFormat, 0, false, R::None, Unknown},
        {TagCode::FrameLabel, "FrameLabel", nullptr, C::Other, 0, false, R::None, Plain<&TagWalker::OnFrameLabel>},
        {44, "unknown", nullptr, C::Other, 0, false, R::None, Unknown},
        {TagCode::SoundStreamHead2, "SoundStreamHead2", "streamsound", C::StreamSoundHead, 0, false, R::StreamSound, StreamHead<1>},
        {TagCode::DefineMorphShape, "DefineMorphShape", "mshape", C::MorphShape, 0, true, R::MorphShape, MorphShape<1>},
        {TagCode::FrameTag, "FrameTag", nullptr, C::Other, 0, false, R::None, Unknown},
        {TagCode::DefineFont2, "DefineFont2", "font", C::Font, 0, true, R::Font, Font2<2>},
        {TagCode::GenCommand, "GenCommand", nullptr, C::Other, 0, false, R::None, Unknown},
        {TagCode::DefineCommandObject, "DefineCommandObj", "command", C::CommandObject, 0, false, R::None, Unknown},
        {TagCode::CharacterSet, "CharacterSet", nullptr, C::Other, 0, false, R::None, Unknown},
        {TagCode::FontRef, "FontRef", nullptr, C::Other, 0, false, R::None, Unknown},
        {53, "unknown", nullptr, C::Other, 0, false, R::None, Unknown},
        {54, "unknown", nullptr, C::Other, 0, false, R::None, Unknown},
        {55, "unknown", nullptr, C::Other, 0, false, R::None, Unknown},
        {TagCode::ExportAssets, "ExportAssets", "Export Assets", C::Other, 0, false, R::None, ExportAssets},
        {TagCode::ImportAssets, "ImportAssets", "import assets", C::Other, 6, false, R::None, Import<1>},
        {TagCode::EnableDebugger, "EnableDebugger", nullptr, C::Other, 6, false, R::None, Plain<&TagWalker::OnEnableDebugger>},
        {TagCode::DoInitAction, "DoInitAction", nullptr, C::Other, 6, false, R::None, DoInitAction},
        {TagCode::DefineVideoStream, "VideoStreamHead", "streamvideo", C::VideoStream, 6, true, R::None, Plain<&TagWalker::OnDefineVideoStream>},
        {TagCode::VideoFrame, "VideoStreamBlock", "streamvideo", C::VideoFrame, 6, false, R::None, Plain<&TagWalker::OnVideoFrame>},
        {TagCode::DefineFontInfo2, "DefineFontInfo2", "font", C::Other, 6, false, R::None, FontInfo<1>},
        {TagCode::DebugId, "DebugID", nullptr, C::Other, 6, false, R::None, Plain<&TagWalker::OnDebugId>},
        {TagCode::EnableDebugger2, "EnableDebugger2", nullptr, C::Other, 6, false, R::None, Plain<&TagWalker::OnEnableDebugger2>},
        {TagCode::ScriptLimits, "ScriptLimits", nullptr, C::Other, 6, false, R::None, Plain<&TagWalker::OnScriptLimits>},
        {TagCode::SetTabIndex, "SetTabIndex", nullptr, C::Other, 6, false, R::None, Plain<&TagWalker::OnSetTabIndex>},
        {67, "unknown", nullptr, C::Other, 6, false, R::None, Unknown},
        {68, "unknown", nullptr, C::Other, 8, false, R::None, Unknown},
        {TagCode::FileAttributes, "stagFileAttributes", "File Attributes", C::Other, 8, false, R::None, Plain<&TagWalker::OnFileAttributes>},
        {TagCode::PlaceObject3, "PlaceObject3", nullptr, C::Other, 8, false, R::None, PlaceObject3},
        {TagCode::ImportAssets2, "ImportAssets2", "import assets", C::Other, 8, false, R::None, Import<2>},
        {TagCode::DoAbc, "unknown", nullptr, C::Other, 8, false, R::None, DoAbc<TagCode::DoAbc>},
        {TagCode::DefineFontAlignZones, "DefineFontAlignZones", "font align zones", C::Other, 8, false, R::None, Skip},
        {TagCode::CsmTextSettings, "CSMTextSettings", "CSM text settings", C::TextSettings, 8, false, R::None, Plain<&TagWalker::OnCsmTextSettings>},
        {TagCode::DefineFont3, "DefineFont3", "font", C::Font, 8, true, R::None, DefineFont3},
        {TagCode::SymbolClass, "SymbolClass", nullptr, C::Other, 9, false, R::None, Plain<&TagWalker::OnSymbolClass>},
        {TagCode::Metadata, "MetaData", "Meta Data", C::Other, 8, false, R::None, Plain<&TagWalker::OnMetadata>},
        {TagCode::DefineScalingGrid, "ScalingGrid", "9 slice scaling grid", C::Other, 8, false, R::None, Plain<&TagWalker::OnDefineScalingGrid>},
        {79, "unknown", nullptr, C::Other, 8, false, R::None, Unknown},
        {80, "unknown", nullptr, C::Other, 8, false, R::None, Unknown},
        {81, "unknown", nullptr, C::Other, 8, false, R::None, Unknown},
        {TagCode::DoAbc2, "DoABC", nullptr, C::Other, 9, false, R::None, DoAbc<TagCode::DoAbc2>},
        {TagCode::DefineShape4, "DefineShape4", "shape", C::Shape, 8, true, R::Shape, Shape<4>},
        {TagCode::DefineMorphShape2, "DefineMorphShape2", "mshape", C::MorphShape, 8, true, R::MorphShape, MorphShape<2>},
        {85, "unknown", nullptr, C::Other, 8, false, R::None, Unknown},
        {TagCode::DefineSceneAndFrameLabelData, "DefineScene", nullptr, C::Other, 8, false, R::None, Plain<&TagWalker::OnDefineSceneAndFrameLabelData>},
        {TagCode::DefineBinaryData, "DefineBinaryData", nullptr, C::BinaryData, 9, true, R::None, Plain<&TagWalker::OnDefineBinaryData>},
        {TagCode::DefineFontName, "DefineFontName", nullptr, C::Other, 9, false, R::None, Plain<&TagWalker::OnDefineFontName>},
        {TagCode::StartSound2, "StartSound2", nullptr, C::Other, 9, false, R::None, StartSound<2>},
        {TagCode::DefineBitsJpeg4, "DefineBitsJPEG4", "image", C::Image, 10, true, R::Image, Jpeg<TagCode::DefineBitsJpeg4>},
        {TagCode::DefineFont4, "DefineFont4", nullptr, C::Other, 10, true, R::None, Plain<&TagWalker::OnDefineFont4>},
    };
    // Kept apart from kRows because a row at index 255 would need a filler row for each code from
    // 92 to 254.
    static constexpr TagInfo kMovieRoot = {TagCode::MovieRoot, "MainMovie", nullptr, C::Other, 0, false, R::None, Unknown};
    // The code field is 0 whatever code was asked for, the same as the End row, so a caller that
    // needs the code must keep its own. The handler returns true, so the walk goes on past such
    // records.
    static constexpr TagInfo kUnknown = {0, "unknown", nullptr, C::Other, 0, false, R::None, Unknown};
};

namespace {

// GetTagInfo uses the code as an index, so a row left out or misplaced would give other codes the
// wrong name, counter and handler. The lambda runs in the compiler and a mismatch stops the build.
static_assert([] {
    // Codes without a name need a row as well. If the row for 16 were dropped, DefineButtonSound
    // (17) would land at index 16 and the comparison would fail.
    for (size_t row = 0; row < std::size(TagDispatch::kRows); ++row)
        if (TagDispatch::kRows[row].code != row) return false;
    // Catches rows missing at the end, which the loop alone accepts: rows 0 to 90 without 91 would
    // still be in order. A new last code therefore needs both its row and a raised kLastKnown.
    return std::size(TagDispatch::kRows) == TagCode::kLastKnown + 1u;
}(), "one row per code, in code order");

} // namespace

// Gives a row for any value. The rows are static constants, so the reference stays valid for as
// long as the program runs.
const TagInfo& GetTagInfo(unsigned code)
{
    if (code < std::size(TagDispatch::kRows)) return TagDispatch::kRows[code];
    // Past the table just the movie root has facts of its own; 92, 254 and 256 all get the one
    // shared unknown row.
    return code == TagCode::MovieRoot ? TagDispatch::kMovieRoot : TagDispatch::kUnknown;
}

// The steps depend on their order: clear the pending number, set it again if the row is counted,
// then run the handler, which may use it.
bool TagWalker::Dispatch(WalkState& walk)
{
    const TagInfo& row = GetTagInfo(walk.code);
    // Without this, an uncounted record would still see the number of the counted record before
    // it.
    pendingSequence_ = 0;
    if (row.counter != ResourceCounter::None) CountResource(row.counter);
    return row.handler(*this, walk);
}

namespace {

// Indexed by ResourceCounter, so the texts must follow the order of the enumerators. The array
// size comes from the enum: one text too many fails to compile, but one too few leaves an empty
// text at the end without an error.
constexpr std::string_view kCounterNames[kResourceCounterCount] = {
    "sprite", "shape", "button", "font", "text", "image", "sound", "bsound", "mshape", "jtable", "streamsound",
};

} // namespace

std::string_view GetResourceCounterName(ResourceCounter counter)
{
    // None comes right after the last real counter, so its value equals the array size. The
    // comparison both keeps the index in range and gives None an empty text.
    return counter < ResourceCounter::None ? kCounterNames[size_t(counter)] : std::string_view();
}

// Codes without a row in the table come back as Other, since the root row and the unknown row both
// carry it.
ResourceCategory GetResourceCategory(unsigned code)
{
    return kvx::GetTagInfo(code).category;
}

// The text does not tell whether a code is handled: DoAbc (72) has a reader, yet its name here is
// "unknown".
std::string_view GetTagNameByCode(unsigned code)
{
    // Codes 92 to 254 have no row of their own, so their texts are "unknown" too.
    return kvx::GetTagInfo(code).name;
}

std::string_view GetResourceTypeName(unsigned code)
{
    // The root's row has the name MainMovie, so it must be stopped before the lookup; 255 and
    // above all give "unknown".
    if (code >= TagCode::MovieRoot) return "unknown";
    // A null typeWord falls back to the record name: code 2 gives "shape", while code 12 gives
    // "DoAction".
    const kvx::TagInfo& row = kvx::GetTagInfo(code);
    return row.typeWord ? row.typeWord : row.name;
}

// The name of a record is no guide here: DefineFontInfo (13) and DefineButtonSound (17) are false.
// ReportVisit depends on the flag when it takes the first two bytes of a body as an id.
bool IsDefinitionTag(unsigned code)
{
    return kvx::GetTagInfo(code).definesCharacter;
}

} // namespace kvx
