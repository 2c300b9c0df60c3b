// Records that define nothing drawable: the display-list removals, movie
// settings, names and labels, metadata, scaling grids, binary data and the
// head of a sprite. Strings and payloads are views into the bytes read
// (byte_view.h).
#pragma once

#include "swf/records/byte_view.h"
#include "swf/records/swf_values.h"

#include <cstdint>
#include <string_view>

namespace kvx {

class FBitStream;

class RecordReader;

struct RemoveObjectRecord {
    uint16_t characterId = 0;
    uint16_t depth = 0;
    friend bool operator==(const RemoveObjectRecord&, const RemoveObjectRecord&) = default;
};

RemoveObjectRecord ReadRemoveObject(RecordReader& in);

struct RemoveObject2Record {
    uint16_t depth = 0;
    friend bool operator==(const RemoveObject2Record&, const RemoveObject2Record&) = default;
};

RemoveObject2Record ReadRemoveObject2(RecordReader& in);
void WriteRemoveObject2(FBitStream& out, const RemoveObject2Record& remove);

struct SetBackgroundColorRecord {
    uint32_t color = 0xFF000000;  // 0xAARRGGBB; RGB is stored, alpha is 0xFF
    friend bool operator==(const SetBackgroundColorRecord&, const SetBackgroundColorRecord&) = default;
};

SetBackgroundColorRecord ReadSetBackgroundColor(RecordReader& in);
void WriteSetBackgroundColor(FBitStream& out, const SetBackgroundColorRecord& background);

// A named anchor is marked by a byte after the name (SWF 6 and later).
struct FrameLabelRecord {
    std::string_view name;
    bool namedAnchor = false;
    friend bool operator==(const FrameLabelRecord&, const FrameLabelRecord&) = default;
};

FrameLabelRecord ReadFrameLabel(RecordReader& in);

// The body as stored: empty when the movie may not be imported at all,
// else the MD5 password that allows it.
struct ProtectRecord {
    ByteView password;
    friend bool operator==(const ProtectRecord&, const ProtectRecord&) = default;
};

ProtectRecord ReadProtect(RecordReader& in);

// EnableDebugger (code 58) stores the password alone, EnableDebugger2 (64)
// after a reserved word.
struct EnableDebuggerRecord {
    uint16_t reserved = 0;
    std::string_view password;  // MD5
    friend bool operator==(const EnableDebuggerRecord&, const EnableDebuggerRecord&) = default;
};

// code: TagCode::EnableDebugger or TagCode::EnableDebugger2.
EnableDebuggerRecord ReadEnableDebugger(RecordReader& in, uint16_t code);

struct ScriptLimitsRecord {
    uint16_t maxRecursionDepth = 0;
    uint16_t scriptTimeoutSeconds = 0;
    friend bool operator==(const ScriptLimitsRecord&, const ScriptLimitsRecord&) = default;
};

ScriptLimitsRecord ReadScriptLimits(RecordReader& in);

struct SetTabIndexRecord {
    uint16_t depth = 0;
    uint16_t tabIndex = 0;
    friend bool operator==(const SetTabIndexRecord&, const SetTabIndexRecord&) = default;
};

SetTabIndexRecord ReadSetTabIndex(RecordReader& in);

// The flags are the first byte of a 32-bit word.
struct FileAttributesRecord {
    static constexpr uint32_t kUseNetwork = 0x01;
    static constexpr uint32_t kActionScript3 = 0x08;
    static constexpr uint32_t kHasMetadata = 0x10;
    static constexpr uint32_t kUseGpu = 0x20;
    static constexpr uint32_t kUseDirectBlit = 0x40;
    uint32_t flags = 0;
    friend bool operator==(const FileAttributesRecord&, const FileAttributesRecord&) = default;
};

FileAttributesRecord ReadFileAttributes(RecordReader& in);

// The XML text.
struct MetadataRecord {
    std::string_view xml;
    friend bool operator==(const MetadataRecord&, const MetadataRecord&) = default;
};

MetadataRecord ReadMetadata(RecordReader& in);

// The authoring tool that made the movie.
struct ProductInfoRecord {
    uint32_t productId = 0;
    uint32_t edition = 0;
    uint8_t majorVersion = 0;
    uint8_t minorVersion = 0;
    uint64_t build = 0;
    uint64_t compileDate = 0;  // milliseconds since 1970
    friend bool operator==(const ProductInfoRecord&, const ProductInfoRecord&) = default;
};

ProductInfoRecord ReadProductInfo(RecordReader& in);

// The UUID that ties a movie to its debugging information.
struct DebugIdRecord {
    ByteView uuid;
    friend bool operator==(const DebugIdRecord&, const DebugIdRecord&) = default;
};

DebugIdRecord ReadDebugId(RecordReader& in);

struct NameCharacterRecord {
    uint16_t characterId = 0;
    std::string_view name;
    friend bool operator==(const NameCharacterRecord&, const NameCharacterRecord&) = default;
};

NameCharacterRecord ReadNameCharacter(RecordReader& in);

struct FreeCharacterRecord {
    uint16_t characterId = 0;
    friend bool operator==(const FreeCharacterRecord&, const FreeCharacterRecord&) = default;
};

FreeCharacterRecord ReadFreeCharacter(RecordReader& in);

// The grid of 9-slice scaling, in twips of the character it scales.
struct DefineScalingGridRecord {
    uint16_t characterId = 0;
    TwipsRect splitter;
    friend bool operator==(const DefineScalingGridRecord&, const DefineScalingGridRecord&) = default;
};

DefineScalingGridRecord ReadDefineScalingGrid(RecordReader& in);

struct DefineBinaryDataRecord {
    uint16_t characterId = 0;
    uint32_t reserved = 0;
    ByteView data;
    friend bool operator==(const DefineBinaryDataRecord&, const DefineBinaryDataRecord&) = default;
};

DefineBinaryDataRecord ReadDefineBinaryData(RecordReader& in);

// The head of DefineSprite: its control records follow as a timeline of
// their own. The frame count is the one the sprite claims.
struct DefineSpriteHeader {
    uint16_t spriteId = 0;
    uint16_t frameCount = 0;
    friend bool operator==(const DefineSpriteHeader&, const DefineSpriteHeader&) = default;
};

DefineSpriteHeader ReadDefineSpriteHeader(RecordReader& in);
void WriteDefineSpriteHeader(FBitStream& out, const DefineSpriteHeader& header);

} // namespace kvx
