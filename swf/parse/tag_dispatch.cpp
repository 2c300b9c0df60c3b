// The record-code table of the walk: one row per code from 0 to 91, with
// the counter bumped before the handler and the handler itself. Records
// whose handler is not written yet are kept as unknown records; a handler
// family plugs in by replacing its rows here.
#include "swf/parse/swf_parse.h"

#include "util/limits.h"

#include <iterator>

// Turns a record code into a call on the parser. Dispatch finds the row for walk.code through
// Lookup, bumps the row's counter if it names one, runs the row's handler and returns its answer.
// The static functions give parser methods with differing parameters one common signature, and
// they hand over what those methods need from the walk (frame number, depth, action order) and
// from the record header (where the record ends). Rows are found by position, so the table has to
// stay dense and in code order.
struct CSWFParse::TagDispatch {
    using Handler = bool (*)(CSWFParse&, WalkState&);
    struct Entry {
        // Has to equal the row's index. Dispatch does not read it; it is there for the
        // compile-time check in Lookup.
        uint16_t code;
        // Several codes may share a counter: 2, 22, 32 and 83 name Shape, so the four shape forms
        // are counted together. None means that Dispatch counts nothing for the row.
        ResourceCounter counter;
        Handler handler;
    };
    using R = ResourceCounter;

    // Reached in three ways: from rows without a handler of their own, from codes past the table
    // and from sprites at the nesting limit. It reports walk.code instead of the row's code,
    // because the row for codes past the table carries a dummy 0.
    static bool Unknown(CSWFParse& parse, WalkState& walk)
    {
        parse.OnUnknownTag(walk.code);
        return true;
    }
    // Passed over without leaving a record.
    static bool Skip(CSWFParse&, WalkState&) { return true; }
    static bool End(CSWFParse& parse, WalkState& walk)
    {
        // GetTagHeader also answers End for a record that reaches or passes the end of the movie,
        // so a cut-off record can lead here as well as a real End.
        parse.EndTimeline(walk);
        return true;
    }
    static bool ShowFrame(CSWFParse& parse, WalkState& walk)
    {
        // The handler gets the number before the increment. With a count that starts at 0, the
        // first ShowFrame closes frame 0 and the records after it belong to frame 1.
        parse.OnShowFrame(walk.frameNumber++, parse.header_.recordEnd);
        return true;
    }
        // Sprites nested deeper than the limit are kept unwalked, as unknown records.
    static bool DefineSprite(CSWFParse& parse, WalkState& walk)
    {
        // With a limit of 4, a sprite met at depth 3 is still walked and one met at depth 4 is
        // kept as unknown. The limit is loaded anew for each sprite.
        if (walk.depth >= kvx::GetLimits().spriteNesting.load()) return Unknown(parse, walk);
        // The one handler whose answer comes from the parser; the others return true whatever
        // their method did.
        return parse.OnDefineSprite(walk.depth, parse.header_.recordEnd);
    }
    static bool ExportAssets(CSWFParse& parse, WalkState& walk)
    {
        // True only on the main timeline before its first ShowFrame; a sprite's own frame 0 does
        // not count.
        parse.OnExportAssets(!walk.isSprite && walk.frameNumber == 0);
        return true;
    }
    static bool PlaceObject2(CSWFParse& parse, WalkState& walk)
    {
        // The number of the frame still being built, the same one its closing ShowFrame will pass.
        // PlaceObject3 and SoundStreamBlock rely on this too, so the increment must stay in
        // ShowFrame alone.
        parse.OnPlaceObject2(walk.frameNumber);
        return true;
    }
    static bool PlaceObject3(CSWFParse& parse, WalkState& walk)
    {
        parse.OnPlaceObject3(walk.frameNumber);
        return true;
    }
    static bool SoundStreamBlock(CSWFParse& parse, WalkState& walk)
    {
        parse.OnSoundStreamBlock(walk.frameNumber);
        return true;
    }
    // Handlers that need nothing from the walk.
    template <void (CSWFParse::*handler)()>
    static bool Plain(CSWFParse& parse, WalkState&)
    {
        (parse.*handler)();
        // The bound methods return void, so a row using Plain has no way to report failure through
        // Dispatch.
        return true;
    }
    static bool ImportAssets(CSWFParse& parse, WalkState&)
    {
        // Code 57 passes 1 here, while code 71 has its own row and goes through OnImportAssets2.
        parse.OnImportAssetsN(1);
        return true;
    }
    static int64_t BodyLeft(const CSWFParse& parse)
    {
        // Both sides are widened to signed 64 bits before subtracting. With the record ending at
        // 120, a read position of 100 gives 20 and one of 126 gives -6, where unsigned arithmetic
        // would wrap to a huge length.
        return int64_t(parse.header_.recordEnd) - int64_t(parse.GetReadPosition());
    }
    static bool DoAction(CSWFParse& parse, WalkState&)
    {
        parse.OnDoAction(BodyLeft(parse));
        return true;
    }
    static bool DoInitAction(CSWFParse& parse, WalkState& walk)
    {
        // Each init action takes the next number of this walk, so the numbers follow the order in
        // which the records are met.
        parse.OnDoInitAction(walk.initOrder++);
        return true;
    }
    // Codes 72 and 82 share one parser method that is told which form it reads. The code is a
    // template argument because the handler signature has no room for it.
    template <uint16_t code>
    static bool DoAbc(CSWFParse& parse, WalkState&)
    {
        parse.OnDoAbc(BodyLeft(parse), code);
        return true;
    }
    static bool DefineBitsLossless(CSWFParse& parse, WalkState&)
    {
        // False marks the form of code 20; code 36 goes through OnDefineBitsLossless2 instead.
        parse.OnDefineBitsLosslessN(false);
        return true;
    }

    // Indexed directly by record code, so a code without a handler still needs its row. A new code
    // 92 would need a row at the end and a raised count in Lookup's check.
    static constexpr Entry kEntries[] = {
        {0, R::None, End},  // End
        {1, R::None, ShowFrame},  // ShowFrame
        {2, R::Shape, Plain<&CSWFParse::OnDefineShape>},  // DefineShape
        {3, R::None, Plain<&CSWFParse::OnFreeCharacter>},  // FreeCharacter
        {4, R::None, Plain<&CSWFParse::OnPlaceObject>},  // PlaceObject
        {5, R::None, Plain<&CSWFParse::OnRemoveObject>},  // RemoveObject
        {6, R::Image, Plain<&CSWFParse::OnDefineBits>},  // DefineBits
        {7, R::Button, Plain<&CSWFParse::OnDefineButton>},  // DefineButton
        {8, R::JpegTables, Plain<&CSWFParse::OnJpegTables>},  // JPEGTables
        {9, R::None, Plain<&CSWFParse::OnSetBackgroundColor>},  // SetBackgroundColor
        {10, R::Font, Plain<&CSWFParse::OnDefineFont>},  // DefineFont
        {11, R::Text, Plain<&CSWFParse::OnDefineText>},  // DefineText
        {12, R::None, DoAction},  // DoAction
        {13, R::None, Plain<&CSWFParse::OnDefineFontInfo>},  // DefineFontInfo
        {14, R::Sound, Plain<&CSWFParse::OnDefineSound>},  // DefineSound
        {15, R::None, Plain<&CSWFParse::OnStartSound>},  // StartSound
        {16, R::None, Unknown},
        {17, R::ButtonSound, Plain<&CSWFParse::OnDefineButtonSound>},  // DefineButtonSound
        {18, R::StreamSound, Plain<&CSWFParse::OnSoundStreamHead>},  // SoundStreamHead
        {19, R::None, SoundStreamBlock},  // SoundStreamBlock
        {20, R::Image, DefineBitsLossless},  // DefineBitsLossless
        {21, R::Image, Plain<&CSWFParse::OnDefineBitsJpeg2>},  // DefineBitsJPEG2
        {22, R::Shape, Plain<&CSWFParse::OnDefineShape2>},  // DefineShape2
        {23, R::None, Plain<&CSWFParse::OnDefineButtonCxform>},  // DefineButtonCxform
        {24, R::None, Plain<&CSWFParse::OnProtect>},  // Protect
        {25, R::None, Unknown},
        {26, R::None, PlaceObject2},  // PlaceObject2
        {27, R::None, Unknown},
        {28, R::None, Plain<&CSWFParse::OnRemoveObject2>},  // RemoveObject2
        {29, R::None, Unknown},
        {30, R::None, Unknown},
        {31, R::None, Unknown},
        {32, R::Shape, Plain<&CSWFParse::OnDefineShape3>},  // DefineShape3
        {33, R::Text, Plain<&CSWFParse::OnDefineText2>},  // DefineText2
        {34, R::Button, Plain<&CSWFParse::OnDefineButton2>},  // DefineButton2
        {35, R::Image, Plain<&CSWFParse::OnDefineBitsJpeg3>},  // DefineBitsJPEG3
        {36, R::Image, Plain<&CSWFParse::OnDefineBitsLossless2>},  // DefineBitsLossless2
        {37, R::Text, Plain<&CSWFParse::ParseDefineEditText>},  // DefineEditText
        {38, R::None, Unknown},
        {39, R::None, DefineSprite},  // DefineSprite
        {40, R::None, Plain<&CSWFParse::OnNameCharacter>},  // NameCharacter
        {41, R::None, Plain<&CSWFParse::OnProductInfo>},  // ProductInfo
        {42, R::None, Unknown},
        {43, R::None, Plain<&CSWFParse::OnFrameLabel>},  // FrameLabel
        {44, R::None, Unknown},
        {45, R::StreamSound, Plain<&CSWFParse::OnSoundStreamHead2>},  // SoundStreamHead2
        {46, R::MorphShape, Plain<&CSWFParse::OnDefineMorphShape>},  // DefineMorphShape
        {47, R::None, Unknown},
        {48, R::Font, Plain<&CSWFParse::OnDefineFont2>},  // DefineFont2
        {49, R::None, Unknown},
        {50, R::None, Unknown},
        {51, R::None, Unknown},
        {52, R::None, Unknown},
        {53, R::None, Unknown},
        {54, R::None, Unknown},
        {55, R::None, Unknown},
        {56, R::None, ExportAssets},  // ExportAssets
        {57, R::None, ImportAssets},  // ImportAssets
        {58, R::None, Plain<&CSWFParse::OnEnableDebugger>},  // EnableDebugger
        {59, R::None, DoInitAction},  // DoInitAction
        {60, R::None, Plain<&CSWFParse::OnDefineVideoStream>},  // DefineVideoStream
        {61, R::None, Plain<&CSWFParse::OnVideoFrame>},  // VideoFrame
        {62, R::None, Plain<&CSWFParse::OnDefineFontInfo2>},  // DefineFontInfo2
        {63, R::None, Plain<&CSWFParse::OnDebugId>},  // DebugID
        {64, R::None, Plain<&CSWFParse::OnEnableDebugger2>},  // EnableDebugger2
        {65, R::None, Plain<&CSWFParse::OnScriptLimits>},  // ScriptLimits
        {66, R::None, Plain<&CSWFParse::OnSetTabIndex>},  // SetTabIndex
        {67, R::None, Unknown},
        {68, R::None, Unknown},
        {69, R::None, Plain<&CSWFParse::OnFileAttributes>},  // FileAttributes
        {70, R::None, PlaceObject3},  // PlaceObject3
        {71, R::None, Plain<&CSWFParse::OnImportAssets2>},  // ImportAssets2
        {72, R::None, DoAbc<72>},  // DoABC (early form)
        {73, R::None, Skip},  // DefineFontAlignZones
        {74, R::None, Plain<&CSWFParse::OnCsmTextSettings>},  // CSMTextSettings
        {75, R::None, Plain<&CSWFParse::OnDefineFont3>},  // DefineFont3 (counted by its handler)
        {76, R::None, Plain<&CSWFParse::OnSymbolClass>},  // SymbolClass
        {77, R::None, Plain<&CSWFParse::OnMetadata>},  // Metadata
        {78, R::None, Plain<&CSWFParse::OnDefineScalingGrid>},  // DefineScalingGrid
        {79, R::None, Unknown},
        {80, R::None, Unknown},
        {81, R::None, Unknown},
        {82, R::None, DoAbc<82>},  // DoABC
        {83, R::Shape, Plain<&CSWFParse::OnDefineShape4>},  // DefineShape4
        {84, R::MorphShape, Plain<&CSWFParse::OnDefineMorphShape2>},  // DefineMorphShape2
        {85, R::None, Unknown},
        {86, R::None, Plain<&CSWFParse::OnDefineSceneAndFrameLabelData>},  // DefineSceneAndFrameLabelData
        {87, R::None, Plain<&CSWFParse::OnDefineBinaryData>},  // DefineBinaryData
        {88, R::None, Plain<&CSWFParse::OnDefineFontName>},  // DefineFontName
        {89, R::None, Plain<&CSWFParse::OnStartSound2>},  // StartSound2
        {90, R::Image, Plain<&CSWFParse::OnDefineBitsJpeg4>},  // DefineBitsJPEG4
        {91, R::None, Plain<&CSWFParse::OnDefineFont4>},  // DefineFont4
    };

    // Gives a row for any 16-bit code: codes 0 to 91 index the table, and a code such as 500 gets
    // kBeyond.
    static const Entry& Lookup(uint16_t code)
    {
        // Proves at compile time that row n holds code n. Without it, a dropped or swapped row
        // would silently send records to a neighbour's handler; swapping rows 5 and 6, for
        // example, fails at row 5.
        static_assert([] {
            for (size_t row = 0; row < std::size(kEntries); ++row)
                if (kEntries[row].code != row) return false;
            return std::size(kEntries) == 92;
        }(), "one row per code, in code order");
        // Its code 0 is only a filler and does not make the record an End, since the handler is
        // Unknown.
        static constexpr Entry kBeyond = {0, R::None, Unknown};
        return code < std::size(kEntries) ? kEntries[code] : kBeyond;
    }
};

// Handles one record whose header has been read: walk.code has to match header_, because the
// handlers take the record's end from there. The result is the handler's.
bool CSWFParse::Dispatch(WalkState& walk)
{
    const TagDispatch::Entry& entry = TagDispatch::Lookup(walk.code);
    // Cleared for each record, so a row with no counter starts its handler with 0 instead of a
    // number left by the record before.
    pendingSequence_ = 0;
    // Counting comes before the handler, so the handler already sees the count with its own record
    // included.
    if (entry.counter != ResourceCounter::None) CountResource(entry.counter);
    return entry.handler(*this, walk);
}
