// Handlers of records that define nothing drawable: movie settings,
// removals, names and labels, metadata, scaling grids, binary data and
// unknown records.
#include "swf/parse/control_properties.h"
#include "swf/parse/tag_walker.h"
#include "swf/records/control_records.h"
#include "swf/records/tag_code.h"

namespace kvx {

void TagWalker::OnUnknownTag(uint16_t code)
{
    AddRootRecord(std::make_unique<CSWFTag>(0, code, pendingSequence_, header_.pendingStart, header_.pendingLength));
}

// The character id is read and not kept.
void TagWalker::OnFreeCharacter()
{
    ReadFreeCharacter(Bytes());
    AddFrameRecord(TagCode::FreeCharacter);
}

void TagWalker::RemoveFromDisplayList(uint16_t depth)
{
    displayList_->erase(depth);
}

// The depth alone decides what goes.
void TagWalker::OnRemoveObject()
{
    const RemoveObjectRecord remove = ReadRemoveObject(Bytes());
    AddFrameRecord(TagCode::RemoveObject);
    RemoveFromDisplayList(remove.depth);
}

void TagWalker::OnRemoveObject2()
{
    const RemoveObject2Record remove = ReadRemoveObject2(Bytes());
    AddFrameRecord(TagCode::RemoveObject2);
    RemoveFromDisplayList(remove.depth);
}

void TagWalker::OnSetBackgroundColor()
{
    movie_.backgroundColor_ = ReadSetBackgroundColor(Bytes()).color & 0xFFFFFF;
    movie_.hasBackgroundColor_ = true;
}

// The password is not kept.
void TagWalker::OnProtect()
{
    movie_.protected_ = true;
}

// Read and dropped: no record's name changes.
void TagWalker::OnNameCharacter()
{
    ReadNameCharacter(Bytes());
    AddFrameRecord(TagCode::NameCharacter);
}

void TagWalker::OnProductInfo()
{
    movie_.hasProductInfo_ = true;
    AddPlainRootRecord(TagCode::ProductInfo);
}

void TagWalker::OnFrameLabel()
{
    const FrameLabelRecord read = ReadFrameLabel(Bytes());
    AddFrameRecord(TagCode::FrameLabel);
    currentFrame_->AddLabel(SwfStringToUtf8(read.name));
    movie_.frameLabels_.push_back(currentFrame_.get());
}

void TagWalker::OnEnableDebugger()
{
    ReadEnableDebugger(Bytes(), TagCode::EnableDebugger);
}

void TagWalker::OnDebugId()
{
    AddPlainRootRecord(TagCode::DebugId);
}

void TagWalker::OnEnableDebugger2()
{
    ReadEnableDebugger(Bytes(), TagCode::EnableDebugger2);
}

void TagWalker::OnScriptLimits()
{
    ReadScriptLimits(Bytes());
}

void TagWalker::OnSetTabIndex()
{
    ReadSetTabIndex(Bytes());
}

void TagWalker::OnFileAttributes()
{
    const FileAttributesRecord attributes = ReadFileAttributes(Bytes());
    AddFileAttributesProperties(*AddPlainRootRecord(TagCode::FileAttributes), attributes);
}

// The XML stays in the movie buffer.
void TagWalker::OnMetadata()
{
    AddPlainRootRecord(TagCode::Metadata);
}

// The grid goes on the record it scales; no record of its own is made.
void TagWalker::OnDefineScalingGrid()
{
    const DefineScalingGridRecord grid = ReadDefineScalingGrid(Bytes());
    CSWFTag* target = FindCharacter(grid.characterId);
    if (!target || target == movie_.root_.get()) return;
    target->hasScalingGrid = true;
    target->scalingGrid = grid.splitter;
    AddScalingGridProperties(*target, grid.splitter);
}

void TagWalker::OnDefineSceneAndFrameLabelData()
{
    AddPlainRootRecord(TagCode::DefineSceneAndFrameLabelData);
}

// The payload stays in the movie buffer.
void TagWalker::OnDefineBinaryData()
{
    const DefineBinaryDataRecord binary = ReadDefineBinaryData(Bytes());
    AddRootRecord(std::make_unique<CSWFTag>(binary.characterId, TagCode::DefineBinaryData, 0, header_.pendingStart,
                                            header_.pendingLength));
}

} // namespace kvx
