#include "swf/write/action_records.h"

#include "swf/records/bit_stream.h"

#include <bit>
#include <cstdio>

void kvx::WriteActionHeader(FBitStream& out, uint8_t code, size_t length)
{
    out.WriteByte(code);
    if (code < 0x80) return;
    if (length > 0xFFFF) {
        char name[8];
        std::snprintf(name, sizeof name, "0x%02X", code);
        out.SetError(std::string("action ") + name + " holds more than 65,535 bytes");
    }
    out.WriteWord(static_cast<uint16_t>(length > 0xFFFF ? 0xFFFF : length));
}

void FActionGetURL2::Write(FBitStream& out) const
{
    kvx::WriteActionHeader(out, 0x9A, 1);
    out.WriteByte(method_);
}

void FActionGotoFrame2::Write(FBitStream& out) const
{
    const bool hasSceneBias = (flags_ & 0x02) != 0;
    kvx::WriteActionHeader(out, 0x9F, hasSceneBias ? 3 : 1);
    out.WriteByte(flags_);
    if (hasSceneBias) out.WriteWord(sceneBias_);
}

void FActionGotoLabel::Write(FBitStream& out) const
{
    kvx::WriteActionHeader(out, 0x8C, label_.Length() + 1);
    label_.Write(out, true);
}

void FActionSetTarget::Write(FBitStream& out) const
{
    kvx::WriteActionHeader(out, 0x8B, target_.Length() + 1);
    target_.Write(out, true);
}

void FActionWaitForFrame2::Write(FBitStream& out) const
{
    kvx::WriteActionHeader(out, 0x8D, 1);
    out.WriteByte(skipCount_);
}

FActionPush::FActionPush(std::span<const uint8_t> raw) : kind_(Kind::kRaw), raw_(raw.begin(), raw.end()) {}

FActionPush::FActionPush(std::string text) : kind_(Kind::kString), string_(std::move(text)) {}

FActionPush::FActionPush(float value) : kind_(Kind::kFloat), float_(value) {}

void FActionPush::Write(FBitStream& out) const
{
    switch (kind_) {
    case Kind::kString:
        kvx::WriteActionHeader(out, 0x96, string_.Length() + 2);
        out.WriteByte(0);
        string_.Write(out, true);
        break;
    case Kind::kFloat:
        kvx::WriteActionHeader(out, 0x96, 5);
        out.WriteByte(1);
        out.WriteDWord(std::bit_cast<uint32_t>(float_));
        break;
    case Kind::kRaw:
        kvx::WriteActionHeader(out, 0x96, raw_.size());
        for (const uint8_t b : raw_) out.WriteByte(b);
        break;
    }
}
