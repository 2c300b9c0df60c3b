// ActionScript 1/2 action records written inside clip actions and by the
// movie model. Actions without data derive from FActionRecord and write only
// their code byte.
#pragma once

#include "swf/write/basic_records.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class FBitStream;

class FActionRecord {
public:
    virtual ~FActionRecord() = default;
    virtual void Write(FBitStream& out) const = 0;
};

namespace kvx {
// Code byte, then for codes 0x80 and up the 16-bit length. A length that does
// not fit is reported on the stream.
void WriteActionHeader(FBitStream& out, uint8_t code, size_t length);
} // namespace kvx

class FActionGetURL2 : public FActionRecord {
public:
    explicit FActionGetURL2(uint8_t method) : method_(method) {}
    void Write(FBitStream& out) const override;

private:
    uint8_t method_;
};

class FActionGotoFrame2 : public FActionRecord {
public:
    // Flags: bit 0 play, bit 1 scene bias present.
    FActionGotoFrame2(uint8_t flags, uint16_t sceneBias) : flags_(flags), sceneBias_(sceneBias) {}
    void Write(FBitStream& out) const override;

private:
    uint8_t flags_;
    uint16_t sceneBias_;
};

class FActionGotoLabel : public FActionRecord {
public:
    explicit FActionGotoLabel(std::string label) : label_(std::move(label)) {}
    void Write(FBitStream& out) const override;

private:
    FString label_;
};

class FActionSetTarget : public FActionRecord {
public:
    explicit FActionSetTarget(std::string target) : target_(std::move(target)) {}
    void Write(FBitStream& out) const override;

private:
    FString target_;
};

class FActionWaitForFrame2 : public FActionRecord {
public:
    explicit FActionWaitForFrame2(uint8_t skipCount) : skipCount_(skipCount) {}
    void Write(FBitStream& out) const override;

private:
    uint8_t skipCount_;
};

class FActionPush : public FActionRecord {
public:
    // Raw value bytes (copied) that carry their own type bytes.
    explicit FActionPush(std::span<const uint8_t> raw);
    explicit FActionPush(std::string text);
    explicit FActionPush(float value);
    void Write(FBitStream& out) const override;

private:
    enum class Kind : uint8_t { kString = 0, kFloat = 1, kRaw = 2 };
    Kind kind_;
    FString string_{std::string()};
    float float_ = 0;
    std::vector<uint8_t> raw_;
};
