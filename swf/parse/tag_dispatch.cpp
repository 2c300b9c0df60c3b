// The record-code table of the walk: one row per code from 0 to 91, with
// the counter bumped before the handler and the handler itself. Records
// whose handler is not written yet are kept as unknown records; a handler
// family plugs in by replacing its rows here.
#include "swf/parse/swf_parse.h"

#include "swf/util/limits.h"

#include <iterator>

struct CSWFParse::TagDispatch {
    using Handler = bool (*)(CSWFParse&, WalkState&);
    struct Entry {
        uint16_t code;
        ResourceCounter counter;
        Handler handler;
    };
    using R = ResourceCounter;

    static bool Unknown(CSWFParse& parse, WalkState& walk)
    {
        parse.OnUnknownTag(walk.code);
        return true;
    }
    // Passed over without leaving a record.
    static bool Skip(CSWFParse&, WalkState&) { return true; }
    static bool End(CSWFParse& parse, WalkState& walk)
    {
        parse.EndTimeline(walk);
        return true;
    }
    static bool ShowFrame(CSWFParse& parse, WalkState& walk)
    {
        parse.OnShowFrame(walk.frameNumber++, parse.header_.recordEnd);
        return true;
    }
    static bool FreeCharacter(CSWFParse& parse, WalkState&)
    {
        parse.OnFreeCharacter();
        return true;
    }
    // Sprites nested deeper than the limit are kept unwalked, as unknown records.
    static bool DefineSprite(CSWFParse& parse, WalkState& walk)
    {
        if (walk.depth >= kvx::GetLimits().spriteNesting.load()) return Unknown(parse, walk);
        return parse.OnDefineSprite(walk.depth, parse.header_.recordEnd);
    }
    static bool ExportAssets(CSWFParse& parse, WalkState& walk)
    {
        parse.OnExportAssets(!walk.isSprite && walk.frameNumber == 0);
        return true;
    }

    static constexpr Entry kEntries[] = {
        {0, R::None, End},  // End
        {1, R::None, ShowFrame},  // ShowFrame
        {2, R::Shape, Unknown},  // DefineShape
        {3, R::None, FreeCharacter},  // FreeCharacter
        {4, R::None, Unknown},  // PlaceObject
        {5, R::None, Unknown},  // RemoveObject
        {6, R::Image, Unknown},  // DefineBits
        {7, R::Button, Unknown},  // DefineButton
        {8, R::JpegTables, Unknown},  // JPEGTables
        {9, R::None, Unknown},  // SetBackgroundColor
        {10, R::Font, Unknown},  // DefineFont
        {11, R::Text, Unknown},  // DefineText
        {12, R::None, Unknown},  // DoAction
        {13, R::None, Unknown},  // DefineFontInfo
        {14, R::Sound, Unknown},  // DefineSound
        {15, R::None, Unknown},  // StartSound
        {16, R::None, Unknown},
        {17, R::ButtonSound, Unknown},  // DefineButtonSound
        {18, R::StreamSound, Unknown},  // SoundStreamHead
        {19, R::None, Unknown},  // SoundStreamBlock
        {20, R::Image, Unknown},  // DefineBitsLossless
        {21, R::Image, Unknown},  // DefineBitsJPEG2
        {22, R::Shape, Unknown},  // DefineShape2
        {23, R::None, Unknown},  // DefineButtonCxform
        {24, R::None, Unknown},  // Protect
        {25, R::None, Unknown},
        {26, R::None, Unknown},  // PlaceObject2
        {27, R::None, Unknown},
        {28, R::None, Unknown},  // RemoveObject2
        {29, R::None, Unknown},
        {30, R::None, Unknown},
        {31, R::None, Unknown},
        {32, R::Shape, Unknown},  // DefineShape3
        {33, R::Text, Unknown},  // DefineText2
        {34, R::Button, Unknown},  // DefineButton2
        {35, R::Image, Unknown},  // DefineBitsJPEG3
        {36, R::Image, Unknown},  // DefineBitsLossless2
        {37, R::Text, Unknown},  // DefineEditText
        {38, R::None, Unknown},
        {39, R::None, DefineSprite},  // DefineSprite
        {40, R::None, Unknown},  // NameCharacter
        {41, R::None, Unknown},  // ProductInfo
        {42, R::None, Unknown},
        {43, R::None, Unknown},  // FrameLabel
        {44, R::None, Unknown},
        {45, R::StreamSound, Unknown},  // SoundStreamHead2
        {46, R::MorphShape, Unknown},  // DefineMorphShape
        {47, R::None, Unknown},
        {48, R::Font, Unknown},  // DefineFont2
        {49, R::None, Unknown},
        {50, R::None, Unknown},
        {51, R::None, Unknown},
        {52, R::None, Unknown},
        {53, R::None, Unknown},
        {54, R::None, Unknown},
        {55, R::None, Unknown},
        {56, R::None, ExportAssets},  // ExportAssets
        {57, R::None, Unknown},  // ImportAssets
        {58, R::None, Unknown},  // EnableDebugger
        {59, R::None, Unknown},  // DoInitAction
        {60, R::None, Unknown},  // DefineVideoStream
        {61, R::None, Unknown},  // VideoFrame
        {62, R::None, Unknown},  // DefineFontInfo2
        {63, R::None, Unknown},  // DebugID
        {64, R::None, Unknown},  // EnableDebugger2
        {65, R::None, Unknown},  // ScriptLimits
        {66, R::None, Unknown},  // SetTabIndex
        {67, R::None, Unknown},
        {68, R::None, Unknown},
        {69, R::None, Unknown},  // FileAttributes
        {70, R::None, Unknown},  // PlaceObject3
        {71, R::None, Unknown},  // ImportAssets2
        {72, R::None, Unknown},  // DoABC (early form)
        {73, R::None, Skip},  // DefineFontAlignZones
        {74, R::None, Unknown},  // CSMTextSettings
        {75, R::None, Unknown},  // DefineFont3
        {76, R::None, Unknown},  // SymbolClass
        {77, R::None, Unknown},  // Metadata
        {78, R::None, Unknown},  // DefineScalingGrid
        {79, R::None, Unknown},
        {80, R::None, Unknown},
        {81, R::None, Unknown},
        {82, R::None, Unknown},  // DoABC
        {83, R::Shape, Unknown},  // DefineShape4
        {84, R::MorphShape, Unknown},  // DefineMorphShape2
        {85, R::None, Unknown},
        {86, R::None, Unknown},  // DefineSceneAndFrameLabelData
        {87, R::None, Unknown},  // DefineBinaryData
        {88, R::None, Unknown},  // DefineFontName
        {89, R::None, Unknown},  // StartSound2
        {90, R::Image, Unknown},  // DefineBitsJPEG4
        {91, R::None, Unknown},  // DefineFont4
    };

    static const Entry& Lookup(uint16_t code)
    {
        static_assert([] {
            for (size_t row = 0; row < std::size(kEntries); ++row)
                if (kEntries[row].code != row) return false;
            return std::size(kEntries) == 92;
        }(), "one row per code, in code order");
        static constexpr Entry kBeyond = {0, R::None, Unknown};
        return code < std::size(kEntries) ? kEntries[code] : kBeyond;
    }
};

bool CSWFParse::Dispatch(WalkState& walk)
{
    const TagDispatch::Entry& entry = TagDispatch::Lookup(walk.code);
    pendingSequence_ = 0;
    if (entry.counter != ResourceCounter::None) CountResource(entry.counter);
    return entry.handler(*this, walk);
}
