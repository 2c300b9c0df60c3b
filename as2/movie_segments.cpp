/*
 * Wraps each action block of a parsed movie in an owned segment, then finds segments again by the
 * address of their block.
 */
#include "as2/movie_segments.h"

#include "swf/parse/swf_parse.h"

namespace kvx {

namespace {

constexpr uint8_t kActionRecords = 1;  // the byte-code kind of ActionScript 1/2

} // namespace

MovieSegments::MovieSegments(const CSWFParse& movie)
{
    for (const ActionBlockPlace& place : movie.GetActionBlocks()) {
        const ActionBlock& block = *place.block;
        const std::span<const uint8_t> bytes = movie.GetBlockBytes(block);
        auto segment = std::make_unique<CSWFActionSegment>(bytes.data(), uint32_t(bytes.size()), movie.GetVersion(),
                                                           block.kind, block.eventFlags, &block.owner,
                                                           block.actionOffset, block.keyCodeOrInitOrder,
                                                           kActionRecords);
        // The sign is tested before the cast, which would turn -1 into sprite 65535.
        if (block.spriteId >= 0) segment->SetSpriteAndFrame(uint16_t(block.spriteId), uint16_t(block.frame));
        if (movie.GetDecompileWhileParsing()) segment->GetDecompiledText(1, 0, 4);
        // The raw pointers here and in byBlock_ stay valid when segments_ grows, since only the
        // unique_ptrs move.
        places_.push_back({place.holder, place.frame, segment.get()});
        byBlock_[&block] = segment.get();
        // Comes last: the move leaves segment null.
        segments_.push_back(std::move(segment));
    }
}

CSWFActionSegment* MovieSegments::Find(const ActionBlock& block) const
{
    // Keyed by address, so a copy of a block with equal contents is not found.
    const auto found = byBlock_.find(&block);
    return found == byBlock_.end() ? nullptr : found->second;
}

} // namespace kvx
