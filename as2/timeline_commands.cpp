/*
 * Scans a block of action records for the commands that steer its own timeline and returns them in
 * code order. One loop decodes the records while carrying state from one to the next: the constant
 * pool, the literal the previous Push left, and whether a SetTarget has moved to another clip.
 * Branches only note the byte ranges they span; when the scan ends, commands found inside such a
 * range are dropped, as they may not run.
 */
#include "as2/timeline_commands.h"

#include "as2/action_codes.h"
#include "swf/records/action_records.h"
#include "swf/records/record_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace kvx {

namespace {

constexpr uint8_t kPushConstant8 = 8, kPushConstant16 = 9;

TimelineCommand Simple(TimelineCommand::Kind kind)
{
    return {kind, false, 0, ""};
}

// The last literal a Push left on top of the stack.
struct Literal {
    // Selects the field in use: text when set, otherwise number, which also holds booleans and
    // integers.
    bool isText = false;
    std::string text;
    double number = 0;
};

// The value of the last entry of a Push; none for a register, null or undefined.
std::optional<Literal> LastPushed(RecordReader data, const std::vector<std::string>& pool)
{
    // Tracks the top of the stack, so a later entry replaces an earlier one: 5 and then a register
    // gives none, a register and then 5 gives 5.
    std::optional<Literal> last;
    while (!data.AtEnd() && !data.Overran()) {
        const uint8_t type = data.U8();
        Literal value;
        switch (type) {
        case ActionPushRecord::kString: value = {true, std::string(data.String())}; break;
        case ActionPushRecord::kFloat: value.number = data.Float(); break;
        case ActionPushRecord::kBoolean: value.number = data.U8(); break;
        case ActionPushRecord::kDouble: {
            // The high word first.
            const uint64_t high = data.U32(), low = data.U32();
            // The words 0x3FF00000 and 0 join to 0x3FF0000000000000, which is 1.0.
            const uint64_t bits = high << 32 | low;
            double d;
            static_assert(sizeof d == sizeof bits);
            std::memcpy(&d, &bits, sizeof d);
            value.number = d;
            break;
        }
        case ActionPushRecord::kInteger: value.number = data.S32(); break;
        case kPushConstant8:
        case kPushConstant16: {
            const uint16_t index = type == kPushConstant8 ? data.U8() : data.U16();
            if (index >= pool.size()) {
                // The entry is still on top though its value is unknown, so the literal before it
                // must not be reported; continue skips the assignment below the switch.
                last.reset();
                continue;
            }
            value = {true, pool[index]};
            break;
        }
        case 4: data.U8(); last.reset(); continue;  // a register
        case 2: case 3: last.reset(); continue;     // null, undefined
        // The length of an unknown entry is unknown too, so nothing after it can be read.
        default: return std::nullopt;
        }
        last = value;
    }
    return data.Overran() ? std::nullopt : last;
}

// gotoAndPlay/gotoAndStop of a value: a number is a frame counted from 1,
// a text a label, or a frame number written out.
std::optional<TimelineCommand> GotoOf(const Literal& value, bool play)
{
    TimelineCommand command;
    command.play = play;
    double number = value.number;
    if (value.isText) {
        char* end = nullptr;
        const double parsed = std::strtod(value.text.c_str(), &end);
        // Only a text that strtod consumes to its end is a number: "12" leads to frame 11, "12a"
        // to a label.
        if (value.text.empty() || *end != '\0') {
            command.kind = TimelineCommand::Kind::GotoLabel;
            command.label = value.text;
            return command;
        }
        number = parsed;
    }
    // Checked before the cast, which is undefined for a double outside int32_t. The bounds give
    // frames 0 to 65535, the range of the 16-bit field in kActionGotoFrame; 2.9 is cut to 2 and
    // gives frame 1.
    if (!std::isfinite(number) || number < 1 || number > 65536) return std::nullopt;
    command.kind = TimelineCommand::Kind::GotoFrame;
    command.frame = int32_t(number) - 1;
    return command;
}

} // namespace

std::vector<TimelineCommand> TimelineCommandsOf(std::span<const uint8_t> block)
{
    RecordReader in(block);
    // Byte ranges only some runs reach: the bodies of branches and loops.
    std::vector<std::pair<int64_t, int64_t>> guarded;
    struct Found {
        int64_t at;
        TimelineCommand command;
    };
    std::vector<Found> found;
    std::vector<std::string> pool;
    std::optional<Literal> pushed;
    bool elsewhere = false;  // after a SetTarget to another clip
    while (!in.AtEnd() && !in.Overran()) {
        // Taken before ReadActionData moves the reader, so a command is placed by the first byte
        // of its record.
        const int64_t at = int64_t(in.Position());
        const uint8_t code = block[size_t(at)];
        if (code == kActionEnd) break;
        RecordReader data = ReadActionData(in);
        if (in.Overran()) break;
        const int64_t next = int64_t(in.Position());
        // Starts empty for each record and becomes pushed at the end of the round, so a literal
        // lasts for one record: a Stop between Push and GotoFrame2 leaves the goto without a
        // value, and it is not reported.
        std::optional<Literal> top;
        auto add = [&](TimelineCommand command) {
            if (!elsewhere) found.push_back({at, std::move(command)});
        };
        switch (code) {
        case kActionStop: add(Simple(TimelineCommand::Kind::Stop)); break;
        case kActionPlay: add(Simple(TimelineCommand::Kind::Play)); break;
        case kActionNextFrame: add(Simple(TimelineCommand::Kind::NextFrame)); break;
        case kActionPrevFrame: add(Simple(TimelineCommand::Kind::PrevFrame)); break;
        case kActionGotoFrame: {
            // Stops where it lands; a Play after it goes on playing.
            TimelineCommand command = Simple(TimelineCommand::Kind::GotoFrame);
            command.frame = data.U16();
            add(command);
            break;
        }
        case kActionGotoLabel: {
            TimelineCommand command = Simple(TimelineCommand::Kind::GotoLabel);
            command.label = std::string(data.String());
            add(command);
            break;
        }
        case kActionGotoFrame2: {
            const uint8_t flags = data.U8();
            // A scene bias moves the frame into another scene's numbering.
            if (pushed && !(flags & ActionGotoFrame2Record::kHasSceneBias))
                if (auto command = GotoOf(*pushed, flags & ActionGotoFrame2Record::kPlay)) add(*command);
            break;
        }
        // An empty name returns to the block's own clip, and commands count again.
        case kActionSetTarget: elsewhere = !data.String().empty(); break;
        // The target comes from the stack and is not worked out here, so it is taken as another
        // clip until a SetTarget with an empty name.
        case kActionSetTarget2: elsewhere = true; break;
        case kActionPush: top = LastPushed(data, pool); break;
        case kActionConstantPool: {
            pool.clear();
            const uint16_t count = data.U16();
            // The count may promise more strings than the record holds, so the end of the data
            // stops the loop too.
            for (uint16_t i = 0; i < count && !data.AtEnd(); ++i) pool.emplace_back(data.String());
            break;
        }
        case kActionIf:
        case kActionJump: {
            // The signed offset counts from the end of the record. With next at 20, +10 guards
            // bytes 20 to 29 and -15 guards 5 to 19, the loop body already scanned.
            const int64_t target = next + data.S16();
            guarded.emplace_back(std::min(next, target), std::max(next, target));
            break;
        }
        case kActionDefineFunction:
        case kActionDefineFunction2:
        case kActionWith: {
            // The body follows the record; its size is the record's last field.
            const std::span<const uint8_t> fields = data.Rest();
            // Low byte first: 0x2C, 0x01 is 300. Skipping the body keeps its commands out of the
            // result, since a function's run only when it is called.
            const uint16_t size = fields.size() >= 2 ? uint16_t(fields[fields.size() - 2] | fields[fields.size() - 1] << 8) : 0;
            in.Skip(size);
            break;
        }
        default: break;
        }
        pushed = top;
    }
    // Filtering has to wait for the whole scan, because a backward jump guards commands found
    // before it.
    std::vector<TimelineCommand> commands;
    for (Found& f : found) {
        const bool conditional = std::any_of(guarded.begin(), guarded.end(), [&](const auto& range) {
            return f.at >= range.first && f.at < range.second;
        });
        if (!conditional) commands.push_back(std::move(f.command));
    }
    return commands;
}

} // namespace kvx
