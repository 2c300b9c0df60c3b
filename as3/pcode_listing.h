// The p-code listing of a method body: one line per decoded instruction, its
// name and its operands as the opcode table's listing form prints them, with
// branch targets entered in a label map that the writer turns into line
// numbers.
#pragma once

#include "as3/decoded_body.h"
#include "as3/opcode_table.h"
#include "as3/operand_cursor.h"

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace kvx {

class AS3AbcFile;
class AS3SourceWriter;
struct AS3MethodInfo;

// One instruction of a listing: where it starts, its opcode, its text and
// the code offset a branch goes to.
struct As3ListingLine {
    uint32_t offset = 0;
    uint8_t code = 0;
    std::string text;
    uint32_t target = 0;
};
using As3Listing = std::vector<As3ListingLine>;
// Code offset of a branch target -> the number of its listing line.
using As3ListingLabels = std::map<uint32_t, int>;

class As3PcodePrinter {
public:
    // The writer (may be null) writes the nested functions of newfunction;
    // the method listed shows as "[self]" where it makes itself as a closure.
    As3PcodePrinter(AS3SourceWriter* writer, const AS3MethodInfo* method, std::span<const uint8_t> code,
                    const As3DecodedBody& body);

    // Lists the whole body, after a comment of each instruction's bytes when withRawBytes.
    void Print(bool withRawBytes, As3Listing& listing, As3ListingLabels& labels);

private:
    // The operands of the instruction in hand, as its listing form prints
    // them; nested function text goes to tail, already final.
    std::string ListOperands(As3ListingForm form, int64_t& target, std::string& tail);

    AS3SourceWriter* writer_;
    const AS3AbcFile* file_;
    const AS3MethodInfo* method_;
    std::span<const uint8_t> code_;
    const As3DecodedBody& body_;
    As3OperandCursor cursor_;
};

} // namespace kvx
