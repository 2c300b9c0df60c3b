// ActionScript 1/2 action records written inside clip actions and by the
// movie model. Actions without data derive from FActionRecord and write only
// their code byte.
#pragma once

#include "swf/records/action_records.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kvx {

class FBitStream;

class FActionRecord {
public:
    virtual ~FActionRecord() = default;
    virtual void Write(FBitStream& out) const = 0;
};

class FActionGetURL2 : public FActionRecord {
public:
    explicit FActionGetURL2(uint8_t method) : record_{method} {}
    void Write(FBitStream& out) const override;

private:
    kvx::ActionGetUrl2Record record_;
};

class FActionGotoFrame2 : public FActionRecord {
public:
    // Flags: bit 0 play, bit 1 scene bias present.
    FActionGotoFrame2(uint8_t flags, uint16_t sceneBias) : record_{flags, sceneBias} {}
    void Write(FBitStream& out) const override;

private:
    kvx::ActionGotoFrame2Record record_;
};

class FActionGotoLabel : public FActionRecord {
public:
    explicit FActionGotoLabel(std::string label) : label_(std::move(label)) {}
    void Write(FBitStream& out) const override;

private:
    std::string label_;
};

class FActionSetTarget : public FActionRecord {
public:
    explicit FActionSetTarget(std::string target) : target_(std::move(target)) {}
    void Write(FBitStream& out) const override;

private:
    std::string target_;
};

class FActionWaitForFrame2 : public FActionRecord {
public:
    explicit FActionWaitForFrame2(uint8_t skipCount) : record_{skipCount} {}
    void Write(FBitStream& out) const override;

private:
    kvx::ActionWaitForFrame2Record record_;
};

class FActionPush : public FActionRecord {
public:
    // Raw value bytes (copied) that carry their own type bytes.
    explicit FActionPush(std::span<const uint8_t> raw) : values_(raw.begin(), raw.end()) {}
    explicit FActionPush(std::string text) : values_(kvx::PushValueBytes(text)) {}
    explicit FActionPush(float value) : values_(kvx::PushValueBytes(value)) {}
    void Write(FBitStream& out) const override;

private:
    std::vector<uint8_t> values_;  // as stored, type bytes included
};

} // namespace kvx
