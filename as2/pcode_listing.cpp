// The p-code listing: one line per action record, its name and decoded
// operands, with branch targets and block ends entered in a label map that
// the segment turns into line numbers when it prints the lines.
#include "as2/pcode_listing.h"

#include "as2/action_codes.h"
#include "as2/action_table.h"
#include "as2/constant_pool_paths.h"
#include "as2/reachability.h"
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

std::string Hex(unsigned value, int digits)
{
    // Sixteen bytes hold the eight hex digits of a 32-bit value and the NUL. The digits argument
    // is a minimum width, so a larger value prints in full.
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

// Enters a branch target or block end in the label map.
void AddListingLabel(ListingState& listing, uint32_t offset) { listing.labels.emplace(offset, 1); }

// While an operand printer runs: the end of its payload, never past the code end.
uint32_t PayloadEnd(const ActionContext& cx)
{
    // The 3 covers the code byte and the 16-bit length: an action at 100 with length 10 ends at
    // 113. The sum is taken in 64 bits so that it cannot wrap before the cap applies.
    return static_cast<uint32_t>(std::min<uint64_t>(uint64_t{cx.ActionStart} + 3 + cx.ActionLength, cx.codeLength));
}

// A NUL-terminated string at pc that ends with the payload at the latest,
// so a string without its NUL never runs on through the actions after it.
std::string ReadPayloadString(ActionContext& cx)
{
    const uint32_t end = PayloadEnd(cx);
    if (cx.pc >= end) return {};
    const uint8_t* begin = cx.codeBytes.data() + cx.pc;
    const uint8_t* stop = cx.codeBytes.data() + end;
    const uint8_t* nul = std::find(begin, stop, uint8_t{0});
    // Steps over the NUL when there is one, so that the next read starts on the following operand;
    // otherwise the payload is used up and later string reads return empty.
    cx.pc = nul == stop ? end : static_cast<uint32_t>(nul - cx.codeBytes.data()) + 1;
    return cx.DecodeString(std::string_view(reinterpret_cast<const char*>(begin), static_cast<size_t>(nul - begin)));
}

} // namespace

// Walks the code record by record: picks the constant pool, settles labels and pending skips for
// this line, reads the header, then lets the action's printer append its operands. The printers
// share the pool, labels and pending skip through the listing state, so all of it is reset first.
void as2::WriteListing(ActionContext& cx, ListingState& listing, bool withRawBytes)
{
    listing.lines.clear();
    listing.labels.clear();
    listing.pool.clear();
    listing.pendingSkip = -1;
    listing.pendingSkipLine = nullptr;
    cx.pc = 0;
    // Pool strings pushed again and again are the one way a few bytes make
    // much text; past the budget they print as the cut marker.
    const kvx::ExpressionTextBudget textBudget(cx.codeLength);
    const std::array<std::string_view, 256>& names = As2ActionNames();
    const std::array<ListingOperands, 256>& printers = As2ListingTable();
    const CCodeFormatter* formatter = CCodeFormatter::GetInstance();
    // Each action lists the pool the paths to it ran.
    as2::ConstantPoolSelector pools(as2::ActionFlow(cx.codeBytes.data(), cx.codeLength));
    // Decodes a ConstantPool action again just to refill listing.pool; the text it writes goes to
    // the scratch line and is dropped.
    const auto readPool = [&cx, &listing](uint32_t offset) {
        CSWFStatement scratch(SK_HIDDEN, kActionConstantPool, offset, {}, kNoListingTarget);
        cx.ReadActionAt(offset, [&] { ListConstantPool(cx, listing, scratch); });
    };

    int lineNumber = 0;
    while (cx.pc < cx.codeLength) {
        // Has to come before the printer runs, because ListPush looks its indexes up in
        // listing.pool and checks poolsDisagree.
        listing.poolsDisagree = !pools.Select(cx.pc, listing.pool, readPool);
        cx.ActionStart = cx.pc;
        ++lineNumber;
        // A forward branch printed earlier has already entered this offset, so its label gets its
        // line number now.
        if (const auto label = listing.labels.find(cx.ActionStart); label != listing.labels.end())
            label->second = lineNumber;
        if (listing.pendingSkip == 0) {
            listing.pendingSkipLine->target = cx.ActionStart;
            listing.labels[cx.ActionStart] = lineNumber;
            listing.pendingSkip = -1;
        } else if (listing.pendingSkip > 0) {
            --listing.pendingSkip;
        }

        const uint8_t code = cx.ReadU8();
        // Codes below 0x80 are a single byte with no length field or payload.
        const uint32_t declaredLength = code >= 0x80 ? cx.ReadU16() : 0;
        cx.ActionLength = declaredLength;
        cx.pc = std::min(cx.pc, cx.codeLength);
        const uint32_t payloadStart = cx.pc;
        const auto actionEnd = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{cx.pc} + declaredLength, cx.codeLength));

        auto line = std::make_unique<CSWFStatement>(SK_HIDDEN, code, cx.ActionStart, std::string(names[code]),
                                                     kNoListingTarget);
        // The next record is found from the header's length, not from where the printer stopped
        // reading, so a printer that reads too little or too much cannot shift the lines after it.
        uint32_t next = actionEnd;
        // An action with no payload takes the else branch too, where its zero length makes next
        // the payload start.
        if (declaredLength > 0 && cx.CheckJumpIntoAction()) {
            // A record cut off by the end of the block has no operands to show.
            if (printers[code] && cx.ActionLength > 0) printers[code](cx, listing, *line);
        } else {
            // Refused: the length now leads to the branch target, which may
            // lie inside this action's header (the sum wraps back there).
            next = payloadStart + cx.ActionLength;
        }

        if (code == kActionConstantPool) pools.PoolRead();
        // The printers append plain text and the whole line is escaped once here. The raw byte
        // comment is put in front afterwards and so is not escaped with it.
        line->text = formatter->EscapeHtml(line->text);
        if (withRawBytes) line->text = kvx::RawBytesComment(std::span(cx.codeBytes).subspan(cx.ActionStart, actionEnd - cx.ActionStart)) + "\r\n\t" + line->text;
        listing.lines.push_back(std::move(line));
        cx.pc = next;
    }
}

// Frames are stored counting from 0 and shown counting from 1: a stored 4 prints as 5.
void as2::ListGotoFrame(ActionContext& cx, ListingState&, CSWFStatement& line) { line.text += " " + kvx::FormatInt(cx.ReadU16() + 1); }

void as2::ListGetUrl(ActionContext& cx, ListingState&, CSWFStatement& line)
{
    // Both strings are read in statements of their own, since C++ does not fix the order in which
    // the operands of + are evaluated. A first string without its NUL takes the whole payload and
    // leaves the second empty.
    const std::string url = ReadPayloadString(cx);
    const std::string target = ReadPayloadString(cx);
    line.text += " '" + url + "' '" + target + "'";
}

void as2::ListStoreRegister(ActionContext& cx, ListingState&, CSWFStatement& line) { line.text += " " + kvx::FormatInt(cx.ReadU8()); }

void as2::ListConstantPool(ActionContext& cx, ListingState& listing, CSWFStatement& line)
{
    listing.pool.clear();
    const uint16_t count = cx.ReadU16();
    const size_t operandStart = line.text.size();
    size_t nextWrap = kListingWrap;
    // The strings end with the payload, whatever the count says.
    for (uint32_t i = 0; i < count && cx.pc < PayloadEnd(cx); ++i) {
        // The limit rises by one step per break, not to the current length. After one string of
        // 5000 characters, the next four strings each start a new line, until the limit reaches
        // 5120.
        if (line.text.size() - operandStart > nextWrap) {
            line.text += kPoolContinuation;
            nextWrap += kListingWrap;
        }
        // Stored already quoted, so ListPush can append an entry as it stands.
        listing.pool.push_back(Quoted(ReadPayloadString(cx)));
        line.text += " " + listing.pool.back();
    }
}

void as2::ListWaitForFrame(ActionContext& cx, ListingState& listing, CSWFStatement& line)
{
    const uint16_t frame = cx.ReadU16();
    line.text += " " + kvx::FormatInt(static_cast<uint16_t>(frame + 1)) + " else goto ";
    listing.pendingSkip = cx.ReadU8();
    // The target is not known yet: WriteListing fills it in once the skipped actions have gone by.
    // The pointer stays good because the statement is on the heap and only its unique_ptr moves
    // into listing.lines.
    listing.pendingSkipLine = &line;
}

void as2::ListQuotedName(ActionContext& cx, ListingState&, CSWFStatement& line) { line.text += " '" + ReadPayloadString(cx) + "'"; }

// The record holds only the skip count; the frame comes from the stack at run time, so none is
// shown.
void as2::ListWaitForFrame2(ActionContext& cx, ListingState& listing, CSWFStatement& line)
{
    line.text += " else goto ";
    listing.pendingSkip = cx.ReadU8();
    listing.pendingSkipLine = &line;
}

void as2::ListDefineFunction2(ActionContext& cx, ListingState& listing, CSWFStatement& line)
{
    const std::string name = ReadPayloadString(cx);
    const uint16_t count = cx.ReadU16();
    const uint8_t registerCount = cx.ReadU8();
    const uint16_t flags = cx.ReadU16();
    line.text += " '" + name + "' [" + kvx::FormatInt(count) + " params](";
    for (uint32_t i = 0; i < count && cx.pc < PayloadEnd(cx); ++i) {
        const uint8_t reg = cx.ReadU8();
        line.text += "<reg" + kvx::FormatInt(reg) + ">" + ReadPayloadString(cx);
    }
    line.text += ") //regCount[0x" + Hex(registerCount, 2) + "], flag[0x" + Hex(flags, 1) + "], end offset is: ";
    const uint16_t codeSize = cx.ReadU16();
    // The code size is the last operand, so pc now stands on the first byte of the body: with pc
    // at 40 and a size of 25 the function ends at 65.
    line.target = cx.pc + codeSize;
    AddListingLabel(listing, line.target);
}

void as2::ListTry(ActionContext& cx, ListingState& listing, CSWFStatement& line)
{
    const uint8_t flags = cx.ReadU8();
    const uint16_t trySize = cx.ReadU16();
    const uint16_t catchSize = cx.ReadU16();
    const uint16_t finallySize = cx.ReadU16();
    line.text += " (flag[0x" + Hex(flags, 1) + "], block size[" + kvx::FormatInt(trySize) + ", " +
                 kvx::FormatInt(catchSize) + ", " + kvx::FormatInt(finallySize) + "], ";
    // This flag decides how the next bytes are read, as one register number or as a name, and the
    // try body starts right after them.
    if (flags & kListingCatchInRegister)
        line.text += "catch reg index[" + kvx::FormatInt(cx.ReadU8()) + "])";
    else
        line.text += "catch var[" + ReadPayloadString(cx) + "])";
    line.text += " end offset is: ";
    // The three blocks follow one another: with pc at 50 and sizes 20, 10 and 5 the ends are 70,
    // 80 and 85. An empty block repeats the end before it, and the label map keeps one entry.
    const uint32_t tryEnd = cx.pc + trySize;
    const uint32_t catchEnd = tryEnd + catchSize;
    const uint32_t finallyEnd = catchEnd + finallySize;
    AddListingLabel(listing, tryEnd);
    AddListingLabel(listing, catchEnd);
    AddListingLabel(listing, finallyEnd);
    line.target = finallyEnd;
}

void as2::ListWith(ActionContext& cx, ListingState& listing, CSWFStatement& line)
{
    line.text += " end offset is ";
    const uint16_t size = cx.ReadU16();
    line.target = cx.pc + size;
    AddListingLabel(listing, line.target);
}

void as2::ListPush(ActionContext& cx, ListingState& listing, CSWFStatement& line)
{
    const uint32_t payloadStart = cx.pc;
    bool byIndex = false;
    // The payload is a run of typed values without a count, so the bytes consumed so far decide
    // when to stop.
    while (cx.pc - payloadStart < cx.ActionLength) {
        const uint8_t type = cx.ReadU8();
        switch (type) {
        case VT_STRING: line.text += " " + Quoted(ReadPayloadString(cx)); break;
        case VT_FLOAT: line.text += " " + NumberText(std::bit_cast<float>(cx.ReadU32())); break;
        case VT_NULL: line.text += " NULL"; break;
        case VT_UNDEFINED: line.text += " undefined"; break;
        case VT_REGISTER: line.text += " register" + kvx::FormatInt(cx.ReadU8()); break;
        case VT_BOOLEAN: line.text += cx.ReadU8() == 0 ? " false" : " true"; break;
        case VT_DOUBLE: {
            // The high half of a double is stored first: 1.0 reads as 0x3FF00000 and then 0.
            const uint32_t high = cx.ReadU32();
            const uint32_t low = cx.ReadU32();
            line.text += " " + NumberText(std::bit_cast<double>(uint64_t{high} << 32 | low));
            break;
        }
        case VT_INTEGER: line.text += " " + kvx::FormatInt(cx.ReadU32()); break;
        case VT_CONSTANT8:
        case VT_CONSTANT16: {
            const uint32_t index = type == VT_CONSTANT8 ? cx.ReadU8() : cx.ReadU16();
            byIndex = listing.poolsDisagree;
            // When the paths disagree, no string would be right for all of them, so the index
            // itself is printed. Otherwise an index past the pool prints NULL, and a string the
            // text budget cannot pay for prints the cut marker.
            if (byIndex)
                line.text += " constant" + kvx::FormatInt(index);
            else if (index >= listing.pool.size())
                line.text += " NULL";
            else if (kvx::SpendExpressionTextBudget(listing.pool[index].size()))
                line.text += " " + listing.pool[index];
            else
                line.text += std::string(" ") + kvx::kCutMarker;
            break;
        }
        default: break; // only the type byte is counted
        }
    }
    if (byIndex)
        line.text += " // the paths here set different constant pools";
}

void as2::ListJump(ActionContext& cx, ListingState& listing, CSWFStatement& line)
{
    line.text += " to ";
    const auto distance = static_cast<int16_t>(cx.ReadU16());
    // The distance is signed and counts from the byte after the record: with pc at 105, 0xFFF6 is
    // -10 and leads to 95.
    line.target = static_cast<uint32_t>(int64_t{cx.pc} + distance);
    AddListingLabel(listing, line.target);
}

void as2::ListGetUrl2(ActionContext& cx, ListingState&, CSWFStatement& line) { line.text += " flag " + kvx::FormatInt(cx.ReadU8()); }

void as2::ListDefineFunction(ActionContext& cx, ListingState& listing, CSWFStatement& line)
{
    const std::string name = ReadPayloadString(cx);
    const uint16_t count = cx.ReadU16();
    line.text += " '" + name + "' [" + kvx::FormatInt(count) + " params](";
    for (uint32_t i = 0; i < count && cx.pc < PayloadEnd(cx); ++i) line.text += "<" + ReadPayloadString(cx) + ">";
    line.text += ") //end offset is: ";
    const uint16_t codeSize = cx.ReadU16();
    line.target = cx.pc + codeSize;
    AddListingLabel(listing, line.target);
}

void as2::ListIf(ActionContext& cx, ListingState& listing, CSWFStatement& line)
{
    line.text += " goto ";
    const auto distance = static_cast<int16_t>(cx.ReadU16());
    int64_t target = int64_t{cx.pc} + distance;
    // A target before the start wraps round by 64 KB: pc 20 with distance -30 gives -10, then
    // 65526. The next check pulls whatever lies at or past the code end back to the last byte, so
    // in 200 bytes of code that becomes 199.
    if (target < 0) target += 0x10000;
    if (target >= cx.codeLength) target = int64_t{cx.codeLength} - 1;
    line.target = static_cast<uint32_t>(target);
    AddListingLabel(listing, line.target);
}

void as2::ListGotoFrame2(ActionContext& cx, ListingState&, CSWFStatement& line)
{
    const uint8_t flags = cx.ReadU8();
    line.text += " flag is: " + kvx::FormatInt(flags);
    // The scene bias is stored whenever its flag is set, with or without play.
    if ((flags & kGotoFrameSceneBias) && uint64_t{cx.pc} + 2 <= PayloadEnd(cx))
        line.text += " _scene offset is:" + kvx::FormatInt(cx.ReadU16());
}

} // namespace kvx
