/*
 * Writes a timeline as a stream: a lead byte, then a page record through a class tag table. The
 * main, symbol and shape entry points all go through WriteTimelineStream with static texts written
 * as symbols. A shape has no timeline, so ShapeSymbolTimeline first builds one by cutting its
 * records wherever new style lists start.
 */
#include "fla/timeline_streams.h"

#include "exportkit/shape_geometry.h"
#include "fla/timeline_records.h"
#include "model/shape/shape.h"
#include "model/timeline/movie_clip.h"

namespace kvx {

namespace {

constexpr uint8_t kStreamLead = 0x01;

bool StartsStyleLists(const zelShapeRecord& record)
{
    return record.Kind() == ShapeRecordStyleChange && static_cast<const zelShapeRecordChange&>(record).stateNewStyles;
}

// Later state changes of the run override earlier ones.
void MergeStateChanges(zelShapeRecordChange& into, const zelShapeRecordChange& change)
{
    // The comma operators put the flag and its values under one condition, so values a change does
    // not state are left alone.
    if (change.stateMoveTo) into.stateMoveTo = 1, into.moveX = change.moveX, into.moveY = change.moveY;
    if (change.stateFillStyle0) into.stateFillStyle0 = 1, into.fillStyle0 = change.fillStyle0;
    if (change.stateFillStyle1) into.stateFillStyle1 = 1, into.fillStyle1 = change.fillStyle1;
    if (change.stateLineStyle) into.stateLineStyle = 1, into.lineStyle = change.lineStyle;
}

} // namespace

bool WriteTimelineStream(CFlaStreamBuffer& buffer, const zelMovieClip& timeline, bool staticTextsAsSymbols)
{
    buffer.stream.WriteByte(kStreamLead);
    CFlaClassTagTable table(buffer.stream, staticTextsAsSymbols);
    table.scriptFolder = buffer.scriptFolder;
    CFLAPage page(timeline);
    const int32_t index = table.WriteObject(page);
    // Warnings are copied before the result is checked, so they reach the buffer even when the
    // write fails.
    buffer.warnings.insert(buffer.warnings.end(), table.warnings.begin(), table.warnings.end());
    return index > 0 && !buffer.stream.Failed();
}

bool WriteMainTimelineStream(CFlaStreamBuffer& buffer, const zelMovieClip& timeline)
{
    return WriteTimelineStream(buffer, timeline, true);
}

bool WriteSymbolTimelineStream(CFlaStreamBuffer& buffer, const zelMovieClip& timeline)
{
    return WriteTimelineStream(buffer, timeline, true);
}

bool WriteShapeSymbolStream(CFlaStreamBuffer& buffer, const zelShape& shape)
{
    // The temporary timeline lives until the call returns, which covers the whole write.
    return WriteTimelineStream(buffer, *ShapeSymbolTimeline(shape), true);
}

std::unique_ptr<zelMovieClip> ShapeSymbolTimeline(const zelShape& shape)
{
    auto timeline = std::make_unique<zelMovieClip>();
    const auto& records = shape.records;
    const auto* fills = &shape.fillStyles;
    const auto* lines = &shape.lineStyles;
    std::unique_ptr<zelShapeRecordChange> opening;
    int number = 0;
    for (size_t i = 0;;) {
        size_t next = i;
        while (next < records.size() && !StartsStyleLists(*records[next])) ++next;
        const bool last = next == records.size();
        // A part needs an opening change or plain records; the last test gives a shape without
        // records one empty layer.
        if (opening || next > i || (last && number == 0)) {
            auto part = std::make_unique<zelShape>();
            // Each part gets its own copy of the lists, while fills and lines only point into the
            // source shape.
            CloneStyleLists(*part, *fills, *lines);
            if (opening) part->records.push_back(std::move(opening));
            for (size_t k = i; k < next; ++k) part->records.push_back(records[k]->Clone());
            auto layer = std::make_unique<zelLayer>("Layer " + std::to_string(++number), 1);
            layer->FrameClips().front()->attachedObject = std::move(part);
            // Inserting before layer 0 puts the newest part first: Layer 2 stands ahead of Layer
            // 1.
            timeline->InsertLayerBefore(timeline->GetLayer(0), std::move(layer));
        }
        if (last) break;
        // The run's last style lists become current; its selections and move open the part.
        opening = std::make_unique<zelShapeRecordChange>();
        // Neighbouring style changes fold into one opening, so edge, change, change, edge gives
        // two layers, not three. Changes at the very end still give a layer, holding only the
        // opening.
        for (; next < records.size() && StartsStyleLists(*records[next]); ++next) {
            const auto& change = static_cast<const zelShapeRecordChange&>(*records[next]);
            fills = &change.newFillStyles;
            lines = &change.newLineStyles;
            MergeStateChanges(*opening, change);
        }
        i = next;
    }
    return timeline;
}

} // namespace kvx
