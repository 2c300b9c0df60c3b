// The record codes of the SWF format, each spelled here and nowhere else.
// A gap is a code that no known record uses. What the program knows of
// each code (its names, category, version and handler) is the tag table's
// (swf/parse/tag_table.h).
#pragma once

#include <cstdint>

namespace kvx {

struct TagCode {
    enum : uint16_t {
        End = 0,
        ShowFrame = 1,
        DefineShape = 2,
        FreeCharacter = 3,
        PlaceObject = 4,
        RemoveObject = 5,
        DefineBits = 6,
        DefineButton = 7,
        JpegTables = 8,
        SetBackgroundColor = 9,
        DefineFont = 10,
        DefineText = 11,
        DoAction = 12,
        DefineFontInfo = 13,
        DefineSound = 14,
        StartSound = 15,
        // 16
        DefineButtonSound = 17,
        SoundStreamHead = 18,
        SoundStreamBlock = 19,
        DefineBitsLossless = 20,
        DefineBitsJpeg2 = 21,
        DefineShape2 = 22,
        DefineButtonCxform = 23,
        Protect = 24,
        PathsArePostScript = 25,
        PlaceObject2 = 26,
        // 27
        RemoveObject2 = 28,
        SyncFrame = 29,
        // 30
        FreeAll = 31,
        DefineShape3 = 32,
        DefineText2 = 33,
        DefineButton2 = 34,
        DefineBitsJpeg3 = 35,
        DefineBitsLossless2 = 36,
        DefineEditText = 37,
        DefineVideo = 38,
        DefineSprite = 39,
        NameCharacter = 40,
        ProductInfo = 41,
        DefineTextFormat = 42,
        FrameLabel = 43,
        // 44
        SoundStreamHead2 = 45,
        DefineMorphShape = 46,
        FrameTag = 47,
        DefineFont2 = 48,
        GenCommand = 49,
        DefineCommandObject = 50,
        CharacterSet = 51,
        FontRef = 52,
        // 53 to 55
        ExportAssets = 56,
        ImportAssets = 57,
        EnableDebugger = 58,
        DoInitAction = 59,
        DefineVideoStream = 60,
        VideoFrame = 61,
        DefineFontInfo2 = 62,
        DebugId = 63,
        EnableDebugger2 = 64,
        ScriptLimits = 65,
        SetTabIndex = 66,
        // 67, 68
        FileAttributes = 69,
        PlaceObject3 = 70,
        ImportAssets2 = 71,
        DoAbc = 72,  // the early form, without flags and name
        DefineFontAlignZones = 73,
        CsmTextSettings = 74,
        DefineFont3 = 75,
        SymbolClass = 76,
        Metadata = 77,
        DefineScalingGrid = 78,
        // 79 to 81
        DoAbc2 = 82,
        DefineShape4 = 83,
        DefineMorphShape2 = 84,
        // 85
        DefineSceneAndFrameLabelData = 86,
        DefineBinaryData = 87,
        DefineFontName = 88,
        StartSound2 = 89,
        DefineBitsJpeg4 = 90,
        DefineFont4 = 91,
        // The root record of a parsed movie; no record of a file has it.
        MovieRoot = 255,
    };
    // The highest code of a known record.
    static constexpr uint16_t kLastKnown = DefineFont4;
};

} // namespace kvx
