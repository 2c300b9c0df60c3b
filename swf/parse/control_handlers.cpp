// Handlers of records that define nothing drawable: movie settings,
// removals, names and labels, metadata, scaling grids, binary data and
// unknown records.
#include "swf/parse/tag_walker.h"
#include "swf/records/tag_code.h"

namespace {

constexpr uint32_t kUseNetwork = 0x01;
constexpr uint32_t kActionScript3 = 0x08;
constexpr uint32_t kHasMetadata = 0x10;
} // namespace

void kvx::TagWalker::OnUnknownTag(uint16_t code)
{
    AddRootRecord(std::make_unique<CSWFTag>(0, code, pendingSequence_, header_.pendingStart, header_.pendingLength));
}

void kvx::TagWalker::OnFreeCharacter()
{
    AddFrameRecord(TagCode::FreeCharacter);
    GetWord();  // the character id; nothing keeps it
}

void kvx::TagWalker::RemoveFromDisplayList(uint16_t depth)
{
    displayList_->erase(depth);
}

void kvx::TagWalker::OnRemoveObject()
{
    AddFrameRecord(TagCode::RemoveObject);
    GetWord();  // the character id; the depth alone decides
    RemoveFromDisplayList(GetWord());
}

void kvx::TagWalker::OnRemoveObject2()
{
    AddFrameRecord(TagCode::RemoveObject2);
    RemoveFromDisplayList(GetWord());
}

void kvx::TagWalker::OnSetBackgroundColor()
{
    movie_.backgroundColor_ = GetColor(false) & 0xFFFFFF;
}

// The password, if any, is not read.
void kvx::TagWalker::OnProtect()
{
    movie_.protected_ = true;
}

// Read and dropped: no record's name changes.
void kvx::TagWalker::OnNameCharacter()
{
    AddFrameRecord(TagCode::NameCharacter);
    GetWord();
    GetString();
}

void kvx::TagWalker::OnProductInfo()
{
    movie_.hasProductInfo_ = true;
    AddPlainRootRecord(TagCode::ProductInfo);
}

void kvx::TagWalker::OnFrameLabel()
{
    CSWFTag* label = AddFrameRecord(TagCode::FrameLabel);
    label->name = SwfStringToUtf8(GetString());
    movie_.frameLabels_.push_back(currentFrame_.get());
}

void kvx::TagWalker::OnEnableDebugger()
{
    GetString();  // the password
}

void kvx::TagWalker::OnDebugId()
{
    AddPlainRootRecord(TagCode::DebugId);
}

void kvx::TagWalker::OnEnableDebugger2()
{
    GetWord();    // reserved
    GetString();  // the password
}

void kvx::TagWalker::OnScriptLimits()
{
    GetWord();  // recursion depth
    GetWord();  // time-out in seconds
}

void kvx::TagWalker::OnSetTabIndex()
{
    GetWord();  // depth
    GetWord();  // tab index
}

void kvx::TagWalker::OnFileAttributes()
{
    const uint32_t flags = GetDWord();
    CSWFTag* record = AddPlainRootRecord(TagCode::FileAttributes);
    record->AddProperty("Access", flags & kUseNetwork ? "network only" : "local files only");
    record->AddProperty("Has Metadata", flags & kHasMetadata ? "yes" : "no");
    record->AddProperty("Using Action Script 3.0", flags & kActionScript3 ? "yes" : "no");
}

// The XML stays in the movie buffer.
void kvx::TagWalker::OnMetadata()
{
    AddPlainRootRecord(TagCode::Metadata);
}

// The grid goes on the record it scales; no record of its own is made.
void kvx::TagWalker::OnDefineScalingGrid()
{
    CSWFTag* target = FindCharacter(GetWord());
    if (!target || target == movie_.root_.get()) return;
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

void kvx::TagWalker::OnDefineSceneAndFrameLabelData()
{
    AddPlainRootRecord(TagCode::DefineSceneAndFrameLabelData);
}

// The payload stays in the movie buffer.
void kvx::TagWalker::OnDefineBinaryData()
{
    const uint16_t id = GetWord();
    AddRootRecord(std::make_unique<CSWFTag>(id, TagCode::DefineBinaryData, 0, header_.pendingStart, header_.pendingLength));
}
