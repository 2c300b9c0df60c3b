// The p-code listing: one line per action record, its name and decoded
// operands, with branch targets and block ends entered in a label map that
// the segment turns into line numbers when it prints the lines.
#include "as2/action_decompiler.h"

#include "as2/action_table.h"
#include "script/code_formatter.h"
#include "script/expression_text.h"
#include "script/source_text.h"
#include "util/limits.h"
#include "util/number_text.h"
#include "util/string_util.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>

namespace kvx {

namespace {

// Long constant pools continue on a new line once they pass each multiple
// of this many characters.
constexpr size_t kListingWrap = 1024;
constexpr std::string_view kPoolContinuation = "\r\n\t              ";
constexpr uint8_t kListingCatchInRegister = 0x04;
constexpr uint8_t kGotoFrameSceneBias = 0x02;

std::string Hex(unsigned value, int digits)
{
    char text[16];
    std::snprintf(text, sizeof text, "%0*x", digits, value);
    return text;
}

std::string Quoted(const std::string& text) { return EscapeStringLiteral(text, true); }

// A pushed number: the value it reads back as; the non-finite ones as the
// listing always wrote them.
template <typename Number>
std::string NumberText(Number value)
{
    return std::isfinite(value) ? kvx::FormatActionScriptNumber(value) : kvx::FormatGeneral(value);
}

} // namespace

void CSWFActionDecompiler::WriteListing(bool withRawBytes)
{
    listingLines.clear();
    ListingLabelMap.clear();
    listingPool.clear();
    pendingSkip = -1;
    pendingSkipLine = nullptr;
    pc = 0;
    // Pool strings pushed again and again are the one way a few bytes make
    // much text; past the budget they print as the cut marker.
    const kvx::ExpressionTextBudget textBudget(codeLength);
    const std::array<std::string_view, 256>& names = As2ActionNames();
    const std::array<ListingOperands, 256>& printers = As2ListingTable();
    const CCodeFormatter* formatter = CCodeFormatter::GetInstance();

    int lineNumber = 0;
    while (pc < codeLength) {
        ActionStart = pc;
        ++lineNumber;
        if (const auto label = ListingLabelMap.find(ActionStart); label != ListingLabelMap.end())
            label->second = lineNumber;
        if (pendingSkip == 0) {
            pendingSkipLine->target = ActionStart;
            ListingLabelMap[ActionStart] = lineNumber;
            pendingSkip = -1;
        } else if (pendingSkip > 0) {
            --pendingSkip;
        }

        const uint8_t code = ReadU8();
        const uint32_t declaredLength = code >= 0x80 ? ReadU16() : 0;
        ActionLength = declaredLength;
        pc = std::min(pc, codeLength);
        const uint32_t payloadStart = pc;
        const auto actionEnd = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{pc} + declaredLength, codeLength));

        auto line = std::make_unique<CSWFStatement>(SK_HIDDEN, code, ActionStart, std::string(names[code]),
                                                     kNoListingTarget);
        uint32_t next = actionEnd;
        if (declaredLength > 0 && CheckJumpIntoAction()) {
            // A record cut off by the end of the block has no operands to show.
            if (printers[code] && ActionLength > 0) (this->*printers[code])(*line);
        } else {
            // Refused: the length now leads to the branch target, which may
            // lie inside this action's header (the sum wraps back there).
            next = payloadStart + ActionLength;
        }

        line->text = formatter->EscapeHtml(line->text);
        if (withRawBytes) line->text = kvx::RawBytesComment(std::span(codeBytes).subspan(ActionStart, actionEnd - ActionStart)) + "\r\n\t" + line->text;
        listingLines.push_back(std::move(line));
        pc = next;
    }
}

void CSWFActionDecompiler::AddListingLabel(uint32_t offset) { ListingLabelMap.emplace(offset, 1); }

uint32_t CSWFActionDecompiler::PayloadEnd() const
{
    return static_cast<uint32_t>(std::min<uint64_t>(uint64_t{ActionStart} + 3 + ActionLength, codeLength));
}

std::string CSWFActionDecompiler::ReadPayloadString()
{
    const uint32_t end = PayloadEnd();
    if (pc >= end) return {};
    const uint8_t* begin = codeBytes.data() + pc;
    const uint8_t* stop = codeBytes.data() + end;
    const uint8_t* nul = std::find(begin, stop, uint8_t{0});
    pc = nul == stop ? end : static_cast<uint32_t>(nul - codeBytes.data()) + 1;
    return DecodeString(std::string_view(reinterpret_cast<const char*>(begin), static_cast<size_t>(nul - begin)));
}

void CSWFActionDecompiler::ListGotoFrame(CSWFStatement& line) { line.text += " " + kvx::FormatInt(ReadU16() + 1); }

void CSWFActionDecompiler::ListGetUrl(CSWFStatement& line)
{
    const std::string url = ReadPayloadString();
    const std::string target = ReadPayloadString();
    line.text += " '" + url + "' '" + target + "'";
}

void CSWFActionDecompiler::ListStoreRegister(CSWFStatement& line) { line.text += " " + kvx::FormatInt(ReadU8()); }

void CSWFActionDecompiler::ListConstantPool(CSWFStatement& line)
{
    listingPool.clear();
    const uint16_t count = ReadU16();
    const size_t operandStart = line.text.size();
    size_t nextWrap = kListingWrap;
    // The strings end with the payload, whatever the count says.
    for (uint32_t i = 0; i < count && pc < PayloadEnd(); ++i) {
        if (line.text.size() - operandStart > nextWrap) {
            line.text += kPoolContinuation;
            nextWrap += kListingWrap;
        }
        listingPool.push_back(Quoted(ReadPayloadString()));
        line.text += " " + listingPool.back();
    }
}

void CSWFActionDecompiler::ListWaitForFrame(CSWFStatement& line)
{
    const uint16_t frame = ReadU16();
    line.text += " " + kvx::FormatInt(static_cast<uint16_t>(frame + 1)) + " else goto ";
    pendingSkip = ReadU8();
    pendingSkipLine = &line;
}

void CSWFActionDecompiler::ListQuotedName(CSWFStatement& line) { line.text += " '" + ReadPayloadString() + "'"; }

void CSWFActionDecompiler::ListWaitForFrame2(CSWFStatement& line)
{
    line.text += " else goto ";
    pendingSkip = ReadU8();
    pendingSkipLine = &line;
}

void CSWFActionDecompiler::ListDefineFunction2(CSWFStatement& line)
{
    const std::string name = ReadPayloadString();
    const uint16_t count = ReadU16();
    const uint8_t registerCount = ReadU8();
    const uint16_t flags = ReadU16();
    line.text += " '" + name + "' [" + kvx::FormatInt(count) + " params](";
    for (uint32_t i = 0; i < count && pc < PayloadEnd(); ++i) {
        const uint8_t reg = ReadU8();
        line.text += "<reg" + kvx::FormatInt(reg) + ">" + ReadPayloadString();
    }
    line.text += ") //regCount[0x" + Hex(registerCount, 2) + "], flag[0x" + Hex(flags, 1) + "], end offset is: ";
    const uint16_t codeSize = ReadU16();
    line.target = pc + codeSize;
    AddListingLabel(line.target);
}

void CSWFActionDecompiler::ListTry(CSWFStatement& line)
{
    const uint8_t flags = ReadU8();
    const uint16_t trySize = ReadU16();
    const uint16_t catchSize = ReadU16();
    const uint16_t finallySize = ReadU16();
    line.text += " (flag[0x" + Hex(flags, 1) + "], block size[" + kvx::FormatInt(trySize) + ", " +
                 kvx::FormatInt(catchSize) + ", " + kvx::FormatInt(finallySize) + "], ";
    if (flags & kListingCatchInRegister)
        line.text += "catch reg index[" + kvx::FormatInt(ReadU8()) + "])";
    else
        line.text += "catch var[" + ReadPayloadString() + "])";
    line.text += " end offset is: ";
    const uint32_t tryEnd = pc + trySize;
    const uint32_t catchEnd = tryEnd + catchSize;
    const uint32_t finallyEnd = catchEnd + finallySize;
    AddListingLabel(tryEnd);
    AddListingLabel(catchEnd);
    AddListingLabel(finallyEnd);
    line.target = finallyEnd;
}

void CSWFActionDecompiler::ListWith(CSWFStatement& line)
{
    line.text += " end offset is ";
    const uint16_t size = ReadU16();
    line.target = pc + size;
    AddListingLabel(line.target);
}

void CSWFActionDecompiler::ListPush(CSWFStatement& line)
{
    const uint32_t payloadStart = pc;
    while (pc - payloadStart < ActionLength) {
        const uint8_t type = ReadU8();
        switch (type) {
        case VT_STRING: line.text += " " + Quoted(ReadPayloadString()); break;
        case VT_FLOAT: line.text += " " + NumberText(std::bit_cast<float>(ReadU32())); break;
        case VT_NULL: line.text += " NULL"; break;
        case VT_UNDEFINED: line.text += " undefined"; break;
        case VT_REGISTER: line.text += " register" + kvx::FormatInt(ReadU8()); break;
        case VT_BOOLEAN: line.text += ReadU8() == 0 ? " false" : " true"; break;
        case VT_DOUBLE: {
            const uint32_t high = ReadU32();
            const uint32_t low = ReadU32();
            line.text += " " + NumberText(std::bit_cast<double>(uint64_t{high} << 32 | low));
            break;
        }
        case VT_INTEGER: line.text += " " + kvx::FormatInt(ReadU32()); break;
        case VT_CONSTANT8:
        case VT_CONSTANT16: {
            const uint32_t index = type == VT_CONSTANT8 ? ReadU8() : ReadU16();
            if (index >= listingPool.size())
                line.text += " NULL";
            else if (kvx::SpendExpressionTextBudget(listingPool[index].size()))
                line.text += " " + listingPool[index];
            else
                line.text += std::string(" ") + kvx::kCutMarker;
            break;
        }
        default: break; // only the type byte is counted
        }
    }
}

void CSWFActionDecompiler::ListJump(CSWFStatement& line)
{
    line.text += " to ";
    const auto distance = static_cast<int16_t>(ReadU16());
    line.target = static_cast<uint32_t>(int64_t{pc} + distance);
    AddListingLabel(line.target);
}

void CSWFActionDecompiler::ListGetUrl2(CSWFStatement& line) { line.text += " flag " + kvx::FormatInt(ReadU8()); }

void CSWFActionDecompiler::ListDefineFunction(CSWFStatement& line)
{
    const std::string name = ReadPayloadString();
    const uint16_t count = ReadU16();
    line.text += " '" + name + "' [" + kvx::FormatInt(count) + " params](";
    for (uint32_t i = 0; i < count && pc < PayloadEnd(); ++i) line.text += "<" + ReadPayloadString() + ">";
    line.text += ") //end offset is: ";
    const uint16_t codeSize = ReadU16();
    line.target = pc + codeSize;
    AddListingLabel(line.target);
}

void CSWFActionDecompiler::ListIf(CSWFStatement& line)
{
    line.text += " goto ";
    const auto distance = static_cast<int16_t>(ReadU16());
    int64_t target = int64_t{pc} + distance;
    if (target < 0) target += 0x10000;
    if (target >= codeLength) target = int64_t{codeLength} - 1;
    line.target = static_cast<uint32_t>(target);
    AddListingLabel(line.target);
}

void CSWFActionDecompiler::ListGotoFrame2(CSWFStatement& line)
{
    const uint8_t flags = ReadU8();
    line.text += " flag is: " + kvx::FormatInt(flags);
    // The scene bias is stored whenever its flag is set, with or without play.
    if ((flags & kGotoFrameSceneBias) && uint64_t{pc} + 2 <= PayloadEnd())
        line.text += " _scene offset is:" + kvx::FormatInt(ReadU16());
}

} // namespace kvx
