// Handlers of records that define nothing drawable: movie settings,
// removals, names and labels, metadata, scaling grids, binary data and
// unknown records.
#include "swf/parse/swf_parse.h"

namespace {
constexpr uint16_t kFreeCharacter = 3;
constexpr uint16_t kRemoveObject = 5;
constexpr uint16_t kRemoveObject2 = 28;
constexpr uint16_t kNameCharacter = 40;
constexpr uint16_t kProductInfo = 41;
constexpr uint16_t kFrameLabel = 43;
constexpr uint16_t kDebugId = 63;
constexpr uint16_t kFileAttributes = 69;
constexpr uint16_t kMetadata = 77;
constexpr uint16_t kDefineSceneAndFrameLabelData = 86;
constexpr uint16_t kDefineBinaryData = 87;

constexpr uint32_t kUseNetwork = 0x01;
constexpr uint32_t kActionScript3 = 0x08;
constexpr uint32_t kHasMetadata = 0x10;
} // namespace

void CSWFParse::OnUnknownTag(uint16_t code)
{
    AddRootRecord(std::make_unique<CSWFTag>(0, code, pendingSequence_, header_.pendingStart, header_.pendingLength));
}

void CSWFParse::OnFreeCharacter()
{
    AddFrameRecord(kFreeCharacter);
    GetWord();  // the character id; nothing keeps it
}

void CSWFParse::RemoveFromDisplayList(uint16_t depth)
{
    displayList_->erase(depth);
}

void CSWFParse::OnRemoveObject()
{
    AddFrameRecord(kRemoveObject);
    GetWord();  // the character id; the depth alone decides
    RemoveFromDisplayList(GetWord());
}

void CSWFParse::OnRemoveObject2()
{
    AddFrameRecord(kRemoveObject2);
    RemoveFromDisplayList(GetWord());
}

void CSWFParse::OnSetBackgroundColor()
{
    backgroundColor_ = GetColor(false) & 0xFFFFFF;
}

// The password, if any, is not read.
void CSWFParse::OnProtect()
{
    protected_ = true;
}

// Read and dropped: no record's name changes.
void CSWFParse::OnNameCharacter()
{
    AddFrameRecord(kNameCharacter);
    GetWord();
    GetString();
}

void CSWFParse::OnProductInfo()
{
    hasProductInfo_ = true;
    AddPlainRootRecord(kProductInfo);
}

void CSWFParse::OnFrameLabel()
{
    CSWFTag* label = AddFrameRecord(kFrameLabel);
    label->name = SwfStringToUtf8(GetString());
    frameLabels_.push_back(currentFrame_.get());
}

void CSWFParse::OnEnableDebugger()
{
    GetString();  // the password
}

void CSWFParse::OnDebugId()
{
    AddPlainRootRecord(kDebugId);
}

void CSWFParse::OnEnableDebugger2()
{
    GetWord();    // reserved
    GetString();  // the password
}

void CSWFParse::OnScriptLimits()
{
    GetWord();  // recursion depth
    GetWord();  // time-out in seconds
}

void CSWFParse::OnSetTabIndex()
{
    GetWord();  // depth
    GetWord();  // tab index
}

void CSWFParse::OnFileAttributes()
{
    const uint32_t flags = GetDWord();
    CSWFTag* record = AddPlainRootRecord(kFileAttributes);
    record->AddProperty("Access", flags & kUseNetwork ? "network only" : "local files only");
    record->AddProperty("Has Metadata", flags & kHasMetadata ? "yes" : "no");
    record->AddProperty("Using Action Script 3.0", flags & kActionScript3 ? "yes" : "no");
}

// The XML stays in the movie buffer.
void CSWFParse::OnMetadata()
{
    AddPlainRootRecord(kMetadata);
}

// The grid goes on the record it scales; no record of its own is made.
void CSWFParse::OnDefineScalingGrid()
{
    CSWFTag* target = FindCharacter(GetWord());
    if (!target || target == root_.get()) return;
    kvx::TwipsRect grid;
    GetRect(grid);
    target->hasScalingGrid = true;
    target->scalingGrid = grid;
    const int64_t width = int64_t(grid.xmax) - grid.xmin;
    const int64_t height = int64_t(grid.ymax) - grid.ymin;
    target->AddProperty("9-slice scaling grid", "(" + std::to_string(grid.xmin) + "," + std::to_string(grid.ymin) +
                                                    ") [" + std::to_string(width) + " x " + std::to_string(height) +
                                                    "]");
}

void CSWFParse::OnDefineSceneAndFrameLabelData()
{
    AddPlainRootRecord(kDefineSceneAndFrameLabelData);
}

// The payload stays in the movie buffer.
void CSWFParse::OnDefineBinaryData()
{
    const uint16_t id = GetWord();
    AddRootRecord(std::make_unique<CSWFTag>(id, kDefineBinaryData, 0, header_.pendingStart, header_.pendingLength));
}
