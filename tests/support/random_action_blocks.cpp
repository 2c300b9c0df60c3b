/*
 * Makes action bytecode from a caller's random generator, in two styles. RandomActionBlock gives
 * raw bytes or loosely formed records, which may lie about their length or be cut off at the end.
 * RandomBranchingBlock assembles whole pieces with ActionAsm, where only the control flow is wild.
 * The generator is the only state kept between calls, so the order of the draws decides the
 * result: adding or removing one changes what a seed gives from there on.
 */
#include "support/random_action_blocks.h"

#include "support/action_asm.h"

#include <algorithm>
#include <string>

namespace kvx {

namespace test {

namespace {

// Codes the decoder knows, so most records reach a handler.
constexpr uint8_t kKnownCodes[] = {
    0x00, 0x01, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12, 0x13, 0x14,
    0x15, 0x17, 0x18, 0x1C, 0x1D, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D,
    0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x42, 0x43, 0x44,
    0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F, 0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x60, 0x61,
    0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x81, 0x83, 0x87, 0x88, 0x8A, 0x8B, 0x8C, 0x8D, 0x8E, 0x8F, 0x94,
    0x96, 0x99, 0x9A, 0x9B, 0x9D, 0x9E, 0x9F,
};

// Fills the block up to size with records from kKnownCodes. Codes below 0x80 are a single byte;
// the others get a 16-bit length, low byte first, and a payload of 0 to 23 bytes.
void AppendRecords(std::mt19937& random, std::vector<uint8_t>& block, size_t size)
{
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<size_t> pick(0, std::size(kKnownCodes) - 1);
    while (block.size() < size) {
        const uint8_t code = kKnownCodes[pick(random)];
        block.push_back(code);
        if (code < 0x80) continue;
        // Short payloads mostly, now and then one that claims too much.
        const bool lies = byte(random) < 8;
        const size_t length = byte(random) % 24;
        // In about 8 of 256 records the claimed length is random up to 65535 while the payload
        // stays short, so a reader meets lengths that run into later records or past the block.
        const uint16_t claimed = lies ? static_cast<uint16_t>(byte(random) << 8 | byte(random)) : length;
        block.push_back(static_cast<uint8_t>(claimed));
        block.push_back(static_cast<uint8_t>(claimed >> 8));
        for (size_t i = 0; i < length; ++i) {
            // Push payloads favour valid type bytes; branches favour small offsets.
            int value = byte(random);
            // Every fifth byte is where a type byte falls when the values before it take four
            // bytes each, as integers do. The remainder is 0 to 10, and 10 is just above the last
            // type, 9.
            if (code == 0x96 && i % 5 == 0) value %= 11;
            // Byte 1 is the high byte of the signed branch offset: 0 gives 0 to 255 and 0xFF gives
            // -256 to -1.
            if ((code == 0x99 || code == 0x9D) && i == 1) value = value < 128 ? 0 : 0xFF;
            block.push_back(static_cast<uint8_t>(value));
        }
    }
    // The last record may run past size, so this can cut it in the middle; the loop never stops
    // short, so nothing is padded.
    block.resize(size);
}

} // namespace

std::vector<uint8_t> RandomActionBlock(std::mt19937& random, size_t maxSize)
{
    const size_t size = std::uniform_int_distribution<size_t>(0, maxSize)(random);
    std::vector<uint8_t> block;
    block.reserve(size);
    if (random() % 2 == 0) {
        std::uniform_int_distribution<int> byte(0, 255);
        while (block.size() < size) block.push_back(static_cast<uint8_t>(byte(random)));
    } else {
        AppendRecords(random, block, size);
    }
    return block;
}

std::vector<uint8_t> RandomBranchingBlock(std::mt19937& random, size_t units)
{
    using V = PushValue;
    ActionAsm code;
    // Each unit gets a label, and one more follows the last, so any number from 0 to units is a
    // valid target.
    auto label = [](size_t unit) { return "u" + std::to_string(unit); };
    // Mostly near, as compiled branches are; now and then anywhere.
    auto pick = [&](size_t from, int before, int after) {
        if (random() % 8 == 0) return static_cast<size_t>(random() % (units + 1));
        const int64_t step = std::uniform_int_distribution<int>(-before, after)(random);
        // Near the ends the step is clamped: from unit 2, a step of -8 gives 0.
        return static_cast<size_t>(std::clamp<int64_t>(static_cast<int64_t>(from) + step, 0, static_cast<int64_t>(units)));
    };
    for (size_t unit = 0; unit < units; ++unit) {
        code.Label(label(unit));
        const std::string name(1, static_cast<char>('a' + random() % 4));
        switch (random() % 13) {
        case 0: code.Push({V::Str(name), V::Int(static_cast<int32_t>(unit))}).Op(0x1D); break;
        case 1: code.Push({V::Str(name), V::Str(name)}).Op(0x1C).Op(0x50).Op(0x1D); break;
        case 2: code.Push({V::Str(name)}).Op(0x1C).If(label(pick(unit, 2, 8))); break;
        case 3: code.Push({V::Str(name)}).Op(0x1C).Op(0x12).If(label(pick(unit, 8, 8))); break;
        case 4: code.Jump(label(pick(unit, 8, 8))); break;
        case 5:
            // A strict comparison of one variable with a small number and then a forward branch,
            // the form of one case test in a switch.
            code.Push({V::Str("s")}).Op(0x1C).Push({V::Int(static_cast<int32_t>(random() % 4))}).Op(0x66);
            code.If(label(pick(unit, 0, 8)));
            break;
        case 6: code.Push({V::Str(name)}).Op(0x26); break;
        case 7: code.Op(0x06); break;
        case 8: {
            const std::string functionName = random() % 2 ? "f" : "";
            // The body starts at the next unit and mostly ends 0 to 6 units later, so it takes in
            // pieces that later rounds of the loop write, and bodies can nest or overlap.
            code.Begin(0x9B).Str(functionName).U16(0).Span(label(unit + 1), label(pick(unit + 1, 0, 6))).End();
            break;
        }
        case 9:
            code.Push({V::Str("o")}).Op(0x1C).Begin(0x94).Span(label(unit + 1), label(pick(unit + 1, 0, 6))).End();
            break;
        case 10: {
            const size_t tryEnd = pick(unit + 1, 0, 4);
            // The catch part starts where the try part ends; the maximum keeps its end from
            // falling before that, even when pick jumps anywhere.
            const size_t catchEnd = std::max(tryEnd, pick(tryEnd, 0, 3));
            code.Begin(0x8F).U8(random() % 2 ? 0x01 : 0x02).Span(label(unit + 1), label(tryEnd));
            code.Span(label(tryEnd), label(catchEnd)).U16(0).Str("e").End();
            break;
        }
        case 11: code.Push({V::Str(name)}).Op(0x1C).Begin(0x87).U8(1).End().Op(0x17); break;
        default: code.Begin(0x8B).Str(random() % 2 ? name : "").End(); break;
        }
    }
    // The label after the last unit stands on the end action, so a branch to it still lands inside
    // the block.
    code.Label(label(units)).Op(0x00);
    return code.Bytes();
}

} // namespace test

} // namespace kvx
