// The timeline actions of an ActionScript 1/2 frame script that a player
// without a script engine can still honour: stop, play, the frame steps and
// gotos to a literal frame or label of the timeline itself. Nothing else
// of the script runs.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kvx {

struct TimelineCommand {
    enum class Kind : uint8_t { Stop, Play, NextFrame, PrevFrame, GotoFrame, GotoLabel };
    Kind kind = Kind::Stop;
    // Gotos: play on after the jump.
    bool play = false;
    // GotoFrame: counted from 0.
    int32_t frame = 0;
    std::string label;
    friend bool operator==(const TimelineCommand&, const TimelineCommand&) = default;
};

// The commands of one action block (DoAction's body) that run whenever the
// block runs, in order: those of the timeline itself (not after a
// SetTarget to another clip, nor inside a with block or a function body),
// outside every branch and loop, and with literal operands (a goto to a
// frame computed at run time is left out). A block cut short gives what
// was read up to there.
std::vector<TimelineCommand> TimelineCommandsOf(std::span<const uint8_t> block);

} // namespace kvx
