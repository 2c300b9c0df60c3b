// Base classes of the records a movie writer collects: each one becomes one
// complete tag (header and body) when written.
#pragma once

#include <cstdint>

namespace kvx {

class FBitStream;

class FObj {
public:
    FObj() = default;
    FObj(const FObj&) = delete;
    FObj& operator=(const FObj&) = delete;
    virtual ~FObj() = default;
    virtual void Write(FBitStream& out) = 0;
    virtual bool IsShowFrame() const { return false; }
};

// Definition tags carry the character id they took when constructed.
class FDT : public FObj {
public:
    virtual uint16_t GetId() const = 0;
};

// Control tags.
class FCT : public FObj {};

// Writes the body as one tag with the given code into out.
void WriteTag(FBitStream& out, uint16_t code, FBitStream& body);
} // namespace kvx
