/*
 * Turns a decoded method body into listing entries, one for each instruction. Print sets the
 * shared cursor on an instruction, and ListOperands then reads the operands in their encoded
 * order, looking up names and constants through the writer's file. Where the cursor stops marks
 * the end of the raw bytes, so the operands are read before the text is put together. Branch
 * targets go into the label map as they are met, and an entry gets its line number when the loop
 * reaches that offset.
 */
#include "as3/pcode_listing.h"

#include "as3/constant_pool.h"
#include "script/code_formatter.h"
#include "script/source_text.h"
#include "as3/abc_file.h"
#include "as3/source_writer.h"
#include "util/number_text.h"
#include "util/string_util.h"

#include <sstream>
#include <span>

namespace kvx {

namespace {

// newfunction lists the nested function's text at this level.
constexpr uint8_t kNestedFunctionLevel = 4;

// The brackets tell the kinds of count apart: 2 gives "(param count:2)" for a call and "[array
// size:2]" for an array.
std::string Count(std::string_view open, uint32_t count, std::string_view close)
{
    return std::string(open).append(std::to_string(count)).append(close);
}

} // namespace

// The code and the body are held by span and reference, not copied, so both must outlive the
// printer. The body's offsets index into the code, so the two must belong together.
As3PcodePrinter::As3PcodePrinter(AS3SourceWriter* writer, const AS3MethodInfo* method, std::span<const uint8_t> code,
                                 const As3DecodedBody& body)
    : writer_(writer), file_(writer ? &writer->GetFile() : nullptr), method_(method), code_(code), body_(body)
{
}

void As3PcodePrinter::Print(bool withRawBytes, As3Listing& listing, As3ListingLabels& labels)
{
    listing.clear();
    labels.clear();
    const CCodeFormatter* formatter = CCodeFormatter::GetInstance();
    const bool html = formatter->IsHtmlMode();
    int lineNumber = 0;
    for (const As3Instruction& instruction : body_.Instructions()) {
        // Counts entries from 1, not lines of text: an entry with raw bytes spans two lines of
        // text but adds one here.
        ++lineNumber;
        const uint32_t offset = instruction.offset;
        // Finds only targets that an earlier branch entered, such as that of a forward jump; the
        // provisional 1 gives way to the real number.
        if (const auto label = labels.find(offset); label != labels.end()) label->second = lineNumber;
        cursor_.Begin(body_, instruction);

        // Signed and wider than an offset, so that -1 can mean "no branch". A branch to before the
        // code's start is negative too and makes no label.
        int64_t target = -1;
        std::string tail;
        const std::string operands = ListOperands(As3OpcodeTable[instruction.opcode].listing, target, tail);
        // The line is made in one string: every instruction of every listed body passes here.
        constexpr size_t kNameRoom = 32;
        std::string text;
        if (withRawBytes) {
            // The cursor now stands behind the operands: an instruction at 10 that leaves it at 14
            // shows four bytes.
            text = kvx::RawBytesComment(code_.subspan(offset, cursor_.Pc() - offset));
            text.reserve(text.size() + 2 + kNameRoom + operands.size() + tail.size());
            text += "\r\n";
        } else {
            text.reserve(kNameRoom + operands.size() + tail.size());
        }
        AppendAs3OpcodeName(text, instruction.opcode);
        text += ' ';
        text += operands;
        // The raw bytes comment holds nothing HTML escapes.
        if (html) text = formatter->EscapeHtml(text);
        // Added after the escaping, because nested function text is already final and would be
        // escaped twice.
        text += tail;
        // A target listed already keeps its line number.
        if (target >= 0) labels.emplace(uint32_t(target), 1);
        listing.push_back({offset, instruction.opcode, std::move(text), target >= 0 ? uint32_t(target) : 0});
    }
    cursor_.Clear();
}

// Each form has to read all its operands, shown or not, since Print takes the instruction's length
// from the cursor. Only the two jump forms set target, and only kFunction fills tail.
std::string As3PcodePrinter::ListOperands(As3ListingForm form, int64_t& target, std::string& tail)
{
    using F = As3ListingForm;
    // Without a writer there is no file, and lookups go to this pool instead of through a null
    // pointer.
    static const AS3ConstantPool kEmptyPool;
    const AS3ConstantPool& pool = file_ ? file_->GetConstantPool() : kEmptyPool;
    switch (form) {
    case F::kNone: return {};
    // Read only to move the cursor past it, so that the raw bytes still include it.
    case F::kHidden: cursor_.U30(); return {};
    case F::kRegister: return "<" + std::to_string(cursor_.U30()) + ">";
    case F::kMultiname: return pool.GetMultinameText(cursor_.U30());
    case F::kBranch: {
        const int32_t offset = cursor_.S24();
        // Counts from the end of the instruction: a four-byte branch at 10 with offset 6 goes to
        // 20.
        target = int64_t(cursor_.Pc()) + offset;
        return "offset: " + std::to_string(offset);
    }
    case F::kAbsJump: {
        const uint32_t offset = cursor_.U30();
        // The operand is unsigned here, so this form never goes backwards.
        target = int64_t(cursor_.Pc()) + offset;
        return "offset: " + std::to_string(offset);
    }
    case F::kLookupSwitch: {
        // An instruction cut short takes the rest of the code.
        const As3LookupSwitch operands = cursor_.LookupSwitch();
        std::string text = std::to_string(operands.defaultOffset) + "(" + std::to_string(operands.caseCount) + ")[";
        // Goes by the offsets really decoded, not by caseCount, which a cut-short instruction may
        // not live up to. No label is entered for them.
        for (size_t i = 0; i < operands.caseOffsets.size(); ++i) {
            if (i > 0) text += ", ";
            text += std::to_string(operands.caseOffsets[i]);
        }
        return text + "]";
    }
    // The byte 0xFF prints as -1 here and as 255 under kByte.
    case F::kSignedByte: return std::to_string(int8_t(cursor_.U8()));
    case F::kByte: return std::to_string(cursor_.U8());
    case F::kShort: return std::to_string(int32_t(cursor_.U30()));
    // Escaped, so that a line break in the string cannot end the line.
    case F::kString: return EscapeStringLiteral(pool.GetString(cursor_.U30()), true);
    case F::kInt: return std::to_string(pool.GetInt(cursor_.U30()));
    case F::kUInt: return std::to_string(pool.GetUInt(cursor_.U30()));
    case F::kDouble: return kvx::FormatDoubleConstant(pool.GetDouble(cursor_.U30()));
    case F::kNamespace: return pool.GetNamespaceName(cursor_.U30());
    case F::kPair: {
        // Read in a statement of its own: C++ does not fix which side of a + is evaluated first,
        // and the operands could swap.
        const uint32_t first = cursor_.U30();
        return std::to_string(first) + ", " + std::to_string(cursor_.U30());
    }
    case F::kFunction: {
        const uint32_t index = cursor_.U30();
        const AS3MethodInfo* method = file_ ? file_->GetMethodInfo(index) : nullptr;
        // Both pointers can be null; without the first test an unknown index would pass for the
        // method itself.
        if (method && method == method_) return "[self]";
        std::ostringstream nested;
        if (writer_) writer_->WriteNestedFunction(nested, kNestedFunctionLevel, index);
        else nested << "function ()";
        tail = nested.str();
        return {};
    }
    case F::kMethodCall: {
        const uint32_t index = cursor_.U30();
        const uint32_t count = cursor_.U30();
        const AS3MethodInfo* method = file_ ? file_->GetMethodInfo(index) : nullptr;
        // A method no trait binds has no name of its own.
        const std::string name = method && method->traitName >= 0 ? pool.GetMultinameText(uint32_t(method->traitName))
                                                                   : "_method" + std::to_string(index);
        // An unbound method 7 called with two arguments prints as "_method7(param count:2)".
        return name + Count("(param count:", count, ")");
    }
    case F::kPropertyCall: {
        const std::string name = pool.GetMultinameText(cursor_.U30());
        return name + Count("(param count:", cursor_.U30(), ")");
    }
    case F::kArgumentCount: return Count("(param count:", cursor_.U30(), ")");
    case F::kTypeArguments: return Count("{param count:", cursor_.U30(), "}");
    case F::kObjectCount: return Count("{object count:", cursor_.U30(), "}");
    case F::kArraySize: return Count("[array size:", cursor_.U30(), "]");
    case F::kClass: {
        const uint32_t index = cursor_.U30();
        const AS3ClassSource* created = file_ ? file_->GetClassSource(index) : nullptr;
        return pool.GetMultinameText(created ? created->name : 0);
    }
    case F::kDebug: {
        // The register's name as the string it indexes, as pushstring shows a string.
        const uint8_t type = cursor_.U8();
        const std::string name = EscapeStringLiteral(pool.GetString(cursor_.U30()), true);
        const uint8_t reg = cursor_.U8();
        const uint32_t extra = cursor_.U30();
        return std::to_string(type) + ", " + name + ", " + std::to_string(reg) + ", " + std::to_string(extra);
    }
    case F::kLineNumber: return "line number: " + std::to_string(cursor_.U30());
    }
    return {};
}

} // namespace kvx
