#include "swf/write/clip_actions.h"

#include "swf/records/bit_stream.h"

namespace {

uint32_t ReadLittle(std::span<const uint8_t> bytes, size_t at, size_t width)
{
    uint32_t value = 0;
    for (size_t i = 0; i < width && at + i < bytes.size(); ++i) value |= uint32_t{bytes[at + i]} << (8 * i);
    return value;
}

bool EndsWithZeros(std::span<const uint8_t> bytes, size_t count)
{
    for (size_t i = bytes.size() - count; i < bytes.size(); ++i)
        if (bytes[i] != 0) return false;
    return true;
}

void WriteEventFlags(FBitStream& out, uint32_t flags, bool wide)
{
    if (wide)
        out.WriteDWord(flags);
    else
        out.WriteWord(static_cast<uint16_t>(flags));
}

uint32_t CopyRecords(FBitStream& out, std::span<const uint8_t> raw, bool wide)
{
    const size_t flagBytes = wide ? 4 : 2;
    const size_t header = 2 + flagBytes;
    if (raw.size() < header) return 0;
    size_t end = raw.size();
    if (raw.size() >= header + flagBytes && EndsWithZeros(raw, flagBytes)) end -= flagBytes;
    out.Append(raw.data() + header, end - header);
    return ReadLittle(raw, 2, flagBytes);
}

uint32_t ConvertRecords(FBitStream& out, std::span<const uint8_t> raw, bool sourceWide)
{
    const size_t flagBytes = sourceWide ? 4 : 2;
    size_t pos = 2 + flagBytes;
    if (raw.size() < pos) return 0;
    const uint32_t allEvents = ReadLittle(raw, 2, flagBytes);
    while (raw.size() - pos >= flagBytes + 4) {
        const uint32_t flags = ReadLittle(raw, pos, flagBytes);
        if (flags == 0) break;
        const uint32_t size = ReadLittle(raw, pos + flagBytes, 4);
        pos += flagBytes + 4;
        if (size > raw.size() - pos) break;
        auto actions = raw.subspan(pos, size);
        pos += size;
        if (sourceWide) {
            // Down to 16 bits: the key code goes with the key-press event.
            if ((flags & FClipActionRecord::kKeyPress) && !actions.empty()) actions = actions.subspan(1);
            if ((flags & 0xFFFF) == 0) continue;
        }
        WriteEventFlags(out, sourceWide ? flags & 0xFFFF : flags, !sourceWide);
        out.WriteDWord(static_cast<uint32_t>(actions.size()));
        out.Append(actions.data(), actions.size());
    }
    return sourceWide ? allEvents & 0xFFFF : allEvents;
}

} // namespace

void FClipActionRecord::AddAction(std::unique_ptr<FActionRecord> action)
{
    if (action) actions_.push_back(std::move(action));
}

void FClipActionRecord::Write(FBitStream& out, bool wideEvents) const
{
    const uint32_t flags = EventFlags(wideEvents);
    if (flags == 0) return;
    FBitStream actions;
    for (const auto& action : actions_) action->Write(actions);
    if (!noEndAction_) actions.WriteByte(0);
    const bool keyPress = wideEvents && (flags & kKeyPress);
    WriteEventFlags(out, flags, wideEvents);
    out.WriteDWord(static_cast<uint32_t>(actions.GetSize() + (keyPress ? 1 : 0)));
    if (keyPress) out.WriteByte(keyCode_);
    out.AppendStream(actions);
}

uint32_t kvx::WriteRawClipEvents(FBitStream& out, std::span<const uint8_t> raw, bool sourceWide, bool targetWide)
{
    return sourceWide == targetWide ? CopyRecords(out, raw, sourceWide) : ConvertRecords(out, raw, sourceWide);
}
